#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSBCGATEPIDList;
class TSBCGATEZ9CHList;
class TTOLKElement;
class TTOLKElements;
class TTOLKObject;

// One entry of the single-board gateway's listen list or add list: a device's header
// (Value the device ID) or one of its channels (Value the object address, bit 30 set).
struct SbcgateListEntry {
    std::string Text;
    int32_t Value = 0;

    bool IsChannel() const { return (Value & 0x40000000) != 0; }
    int32_t DeviceID() const { return Value & 0xFFFFFF; }
};

// The transmitting channels of every project device in any list but the gateway itself,
// each device's channels after its header "<label> All".
std::vector<SbcgateListEntry> FillSbcgateListenList(const TTOLKElements& elements, const TTOLKElement& gateway);

// The listen list without the channels already in the channel list; a device keeps its
// header only while it has a channel left.
std::vector<SbcgateListEntry> FillAddCombo(const std::vector<SbcgateListEntry>& listen,
                                           const TSBCGATEZ9CHList& channels);

// The object addresses that adding from entry `selected` of the add list takes: a header
// takes its device's channels, and with `shiftDown` the following devices' too, to the end
// of the list; a channel entry takes only itself.
std::vector<int32_t> SbcgateChannelsToAdd(const std::vector<SbcgateListEntry>& addList, int32_t selected,
                                          bool shiftDown);

// Appends a channel with its default data points for each address whose object `find`
// gives; returns the addresses it did not find, in order.
std::vector<int32_t> AddSbcgateChannels(const std::vector<int32_t>& addresses, TSBCGATEZ9CHList& channels,
                                        TSBCGATEPIDList& points,
                                        const std::function<TTOLKObject*(int32_t)>& find);

// The message for a channel whose object the project no longer has.
std::string SbcgateChannelNotFoundText(int32_t address);
