/*
 * Decodes and rewrites the three transmit boxes in one configuration byte and tells the settings
 * map which bits and bytes they cover. A click goes from the page through LuvoTxByte into the
 * light shadow, and the view is decoded again from that same byte.
 */
#include "core/devices/lightreg/luvo_tx_boxes.h"

#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/setting_map.h"

namespace {

constexpr uint8_t kEnabledBit = 0x80;
constexpr uint8_t kTxBit = 0x10;
constexpr uint8_t kAckBit = 0x08;
constexpr uint8_t kRepeatBit = 0x04;
constexpr size_t kByte1 = 2;  // shadow index of configuration byte 1
constexpr size_t kCfgByte1 = kByte1 - 1;

}  // namespace

TLuvoTxView LuvoTxView(uint8_t byte1) {
    TLuvoTxView v;
    v.Boxes.Tx = (byte1 & kTxBit) != 0;
    v.Boxes.Repeat = (byte1 & kRepeatBit) != 0;
    v.Boxes.Ack = (byte1 & kAckBit) != 0;
    v.TxEnabled = (byte1 & kEnabledBit) != 0;
    v.RepeatAckEnabled = v.TxEnabled && v.Boxes.Tx;
    return v;
}

uint8_t LuvoTxByte(uint8_t byte1, const TLuvoTxBoxes& boxes) {
    // Clearing the three bits first lets an unchecked box end as 0: 0x83 with Tx and Repeat
    // checked becomes 0x97.
    uint8_t b = byte1 & static_cast<uint8_t>(~(kTxBit | kRepeatBit | kAckBit));
    if (boxes.Tx) b |= kTxBit;
    if (boxes.Repeat) b |= kRepeatBit;
    if (boxes.Ack) b |= kAckBit;
    return b;
}

TSettingMap LuvoTxSettings() {
    TSettingMap map;
    return map.Flags(kCfgByte1, kTxBit | kRepeatBit | kAckBit);
}

TSettingMap LuvoLightSettings() {
    TSettingMap map = LuvoTxSettings();
    map.Bits(kCfgByte1, static_cast<uint8_t>(~(kTxBit | kRepeatBit | kAckBit)));
    // One shadow index is not a configuration byte, so bytes end at kShadow - 2; bytes 0 and 1
    // come off the count.
    return map.EachByte(kCfgByte1 + 1, TLuvoSetupModel::kShadow - 1 - (kCfgByte1 + 1));
}

TLuvoTxView LuvoLightView(const TLuvoSetupModel& m) { return LuvoTxView(m.NastaveniLight[kByte1]); }

void LuvoLightTxClick(TLuvoSetupModel& m, TLuvoTxBoxes boxes, bool txChecked) {
    if (txChecked) boxes.Repeat = true;
    m.NastaveniLight[kByte1] = LuvoTxByte(m.NastaveniLight[kByte1], boxes);
    m.ChangeObjLight = true;
}
