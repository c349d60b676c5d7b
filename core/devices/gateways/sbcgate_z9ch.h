#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/devices/gateways/sbcgate_chain.h"

class TTOLKElement;
class TTOLKObject;
class TSBCGATEPIDList;

// One radio channel (an object of a project device) that the single-board gateway
// translates into data points: four configuration words and six data-point slots.
//   Cfg[0]: device ID in bits 0-23, object index in bits 24-31.
//   Cfg[1]: 0, or the object's own ID in bits 0-23, its message type in bits 24-27 and
//           bit 28 (the channel is a transmitter).
//   Cfg[2]: a sub-code; its low 16 bits, when not 0, belong to the unique names.
//   Cfg[3]: the object's type code in bits 24-30 (the unit of a sensor), low bits $00858F.
//   PIDs: a value above 10 is the PID of a data point; 0 an empty slot; 1..4 the value type
//         the slot would have.
class TSBCGATEZ9CH : public TSbcgateLinks<TSBCGATEZ9CH> {
public:
    static constexpr uint32_t kCfgTransmitter = 0x10000000;
    static constexpr uint32_t kCfg3LowBits = 0x00858F;

    TTOLKElement* Prvek = nullptr;  // not owned
    TTOLKObject* Kanal = nullptr;   // not owned
    std::array<uint32_t, 4> Cfg{};
    std::array<uint16_t, 6> PIDs{};
    int32_t RowIndex = -1;  // 1-based row in the list; -1 while not in one
    std::string Popis;

    // The message type of Cfg[1] bits 24-27.
    int32_t MsgType() const { return static_cast<int32_t>((Cfg[1] >> 24) & 0xF); }

    // Fills the channel from the object: words, description and the slots' value types.
    // Nothing happens for nullptr.
    void UpdateDataFromObj(TTOLKObject* aKanal);
    // Sets each slot to its value; -1 keeps a slot.
    void SetPIDsType(int32_t Pid0, int32_t Pid1, int32_t Pid2, int32_t Pid3, int32_t Pid4, int32_t Pid5);
    // Makes the message type's default data points in the list and puts their PIDs in the
    // slots; a slot whose point cannot be made (no PID free) keeps its value type.
    void PIDsDefine(TSBCGATEPIDList& PIDarray, uint16_t DrvMask);
    // Frees the slots' data points, each slot getting the point's value type; without
    // TypeStore every slot is then 0.
    void PIDsFree(TSBCGATEPIDList& PIDarray, bool TypeStore);
    // The name the slot's openHAB item gets: unique per device, object and slot.
    std::string GetUnicatePIDName(int32_t PidIndex) const;

    // The "z9ch" line; its field count.
    int32_t EncodeTSVLine(std::string& tsvline) const;
    // Reads a "z9ch" line back; Cfg[0] bits 0-27, or -1 for another kind or a code below 4.
    // Words and slots the line's code does not cover become 0.
    int32_t DecodeTSVLine(std::string_view tsvLine);
};

// The gateway's channels in row order; rows run 1, 2, 3 ... without gaps. At most
// kSbcgateWalkLimit channels.
class TSBCGATEZ9CHList {
public:
    TSBCGATEZ9CH* First() const { return list_.First(); }
    int32_t Count() const { return list_.Count(); }

    // nRowIndex below 1 appends the channel with the row after the last one; else it goes
    // before the first channel with that row or a later one, taking the row, and those
    // channels move down a row. Gives the channel; nullptr when the list is full.
    TSBCGATEZ9CH* Insert(std::unique_ptr<TSBCGATEZ9CH> node, int32_t nRowIndex);
    // Unlinks the channel, later channels moving up a row; the caller gets it (nullptr
    // when it is not in this list).
    std::unique_ptr<TSBCGATEZ9CH> Delete(TSBCGATEZ9CH* node);
    // Puts the channel before the channel that held row nRowIndex (at the end below 1); 1,
    // or 0 when the channel is not in this list.
    int32_t Move(TSBCGATEZ9CH* node, int32_t nRowIndex);
    // The first channel matching both: nExpID an object address (bit 30 set; bits 0-27
    // compared with Cfg[0]), nothing for another positive value, anything for 0 or less;
    // nRowIndex the row, anything below 1.
    TSBCGATEZ9CH* Find(int32_t nExpID, int32_t nRowIndex) const;
    int32_t ClearAll() {
        list_.Clear();
        return 0;
    }

private:
    TSbcgateList<TSBCGATEZ9CH> list_;
};
