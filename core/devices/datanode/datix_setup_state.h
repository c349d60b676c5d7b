#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/model/cfg_record.h"

class TTOLKElement;
class TTOLKObject;

// The shadow configuration of a relay: its stored length and up to 15 bytes.
struct TDatixRelayCfg {
    static constexpr int32_t kMaxBytes = 15;
    int32_t Length = 0;
    std::array<uint8_t, kMaxBytes> Bytes{};
};

// What the data node's setup dialog works on between opening and OK: shadow copies of the
// data objects and relays, the decoded record list, the device box and the repeater setting.
// Nothing reaches the element before Apply, and Apply writes only what the change flags mark.
class TDatixSetupState {
public:
    static constexpr int32_t kBlocks = 4;          // shadow blocks of each table
    static constexpr int32_t kCfgMemHead = 33;     // bytes of the configuration image kept as loaded
    static constexpr int32_t kObjectsScanned = 8;  // objects with index 0 to 7 are loaded
    static constexpr int32_t kModeByte = 27;
    static constexpr int32_t kRetrByte = 29;       // bytes 29 to 31, most significant first
    static constexpr int32_t kManualControlFw = 0x0118;
    static constexpr int32_t kSearchModes = 3;

    enum class ApplyResult { Applied, CfgMemFull };

    // Fills every field from the element and clears the change flags. Returns the fixed
    // messages about wrong configuration lengths, one per object, in object order.
    std::vector<std::string> Load(TTOLKElement& element);
    // Writes what the flags mark into the element and sets its redisplay mark. When the record
    // list is to be written but does not fit the configuration memory, nothing is written.
    ApplyResult Apply(TTOLKElement& element);
    // Whether the record list fits the element's configuration memory (records and markers).
    bool CfgRecFits(const TTOLKElement& element);

    // The data channel object (the one loaded into block 0), null without one.
    TTOLKObject* DataObject(TTOLKElement& element) const;
    // The data block of an object index, -1 when that object was not loaded into one.
    int32_t DataBlockOf(int32_t objIndex) const;
    // Whether the manual control box is offered (firmware 0x0118 and later).
    bool ManualControlShown() const { return FWVer >= kManualControlFw; }

    // Change flags.
    bool ChangeLabels = false;
    bool ChangeConfig = false;
    bool ChangeObjDATA = false;
    bool ChangeObjRELAY = false;
    bool ChangeCfgMem = false;

    TDatixCapacities Caps;
    int32_t CfgMemSize = 0;
    int32_t FWVer = 0;
    bool IsFw0112 = false;

    // Block 0: the data channel; blocks 1 to 3: the data transmit channels in list order.
    std::array<TDatixObjCfg, kBlocks> NastaveniDATA{};
    std::array<TDatixRelayCfg, kBlocks> NastaveniRELAY{};
    int32_t ObjDataCount = 0;
    int32_t ObjRelayCount = 0;
    // Object index each block was loaded from, -1 for an empty block.
    std::array<int32_t, kBlocks> DataObjIndex{-1, -1, -1, -1};
    std::array<int32_t, kBlocks> RelayObjIndex{-1, -1, -1, -1};

    std::array<uint8_t, kCfgMemHead> CfgMem{};
    TTOLKCfgRecord::Head CfgRec;
    int32_t RetrCfgData = 0;
    // Whether the device's base image holds bytes 29 to 31.
    bool RetrAble = false;
    // Whether RetrCfgData is a repeater setting (retransmission switched on or off). Otherwise bytes 29-31 are no repeater value, and the dialog says so
    // instead of showing them as one.
    bool RetrGiven() const;

    // The device box: labels (device, then channels 0 to 3), byte 27's options.
    std::string DeviceLabel;
    std::array<std::string, kBlocks> ChannelLabels;
    bool ManProg = false;
    bool ManControl = false;
    int32_t SearchMode = -1;  // -1: none stored
};
