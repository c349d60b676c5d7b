/*
 * Translates between the raw bytes of link records and the values their dialogs show. The readers
 * leave the record untouched; the writers change its bytes in place and mark it as edited, or do
 * nothing when it has no data. The device functions work on a single byte of the base memory image
 * and check its size first.
 */
#include "core/workspace/link_actions_dialog_records.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/link_record.h"

namespace {

constexpr size_t kRetrByte = 29;
constexpr uint8_t kRetrFnc = 1;
constexpr uint8_t kRetrParam = 0x42;

void WriteFlags(uint8_t& byte3, const TLinkRecordFlags& f) {
    // The low four bits are kept: 0x8D with Enabled and Ack set becomes 0x9D.
    byte3 = static_cast<uint8_t>((byte3 & 0x0F) | (f.Enabled ? 0x80 : 0) | (f.Locked ? 0x40 : 0) |
                                 (f.Security ? 0x20 : 0) | (f.Ack ? 0x10 : 0));
}

}  // namespace

TLinkRecordFlags ReadLinkRecordFlags(const TTOLKTxRec& record) {
    return {record.GetEnabled(), record.GetLocked(), record.GetSecurity(), record.GetAck()};
}

TRetrRecordView ReadRetrRecord(const TTOLKTxRec& record, int32_t ownerID) {
    TRetrRecordView view;
    view.Flags = ReadLinkRecordFlags(record);
    const uint8_t* d = record.Data();
    const uint8_t group = d ? d[10] : 0;
    const uint8_t slot = d ? d[11] : 0;
    view.Manual = group != 0 || slot > 31;
    if (view.Manual) {
        // Bytes that cannot be decoded still count as manual, but show a default setting.
        view.Setting = DecodeRetrSetting(group, slot).value_or(TRetrSetting{});
    } else {
        view.Setting.Group = std::max(ownerID & 0x7FF, kRetrGroupMin);
        // The two low ID bits can give 3, which is capped at 2.
        view.Setting.Repeater = std::min(ownerID & 3, 2);
    }
    return view;
}

void WriteRetrRecord(TTOLKTxRec& record, const TLinkRecordFlags& flags, const std::optional<TRetrSetting>& manual) {
    uint8_t* d = record.Data();
    if (!d) return;
    TLinkRecordFlags f = flags;
    f.Ack = false;
    WriteFlags(d[3], f);
    d[7] = 0;
    d[8] = kRetrFnc;
    d[9] = kRetrParam;
    const TRetrBytes bytes = EncodeRetrSetting(manual);
    d[10] = bytes.Group;
    d[11] = bytes.Slot;
    record.State = trsEDIT;
}

TAutoRetrState AutoRetrState(const TTOLKElement& device) {
    // A base image of 24 bytes passes the device's length rule without holding byte 29.
    if (device.MemBase.Mem.size() <= kRetrByte) return TAutoRetrState::NotLoaded;
    // Both bits are compared: 0x42 is on, while 0xC2 is off.
    return (device.MemBase.Mem[kRetrByte] & 0xC0) == 0x40 ? TAutoRetrState::On : TAutoRetrState::Off;
}

void SwitchAutoRetrOn(TTOLKElement& device) {
    if (device.MemBase.Mem.size() <= kRetrByte) return;
    uint8_t& b = device.MemBase.Mem[kRetrByte];
    // Bits 2 to 5 survive: 0xFF becomes 0x3C | 0x42 = 0x7E, which AutoRetrState reads as on.
    b = static_cast<uint8_t>((b & 0x3C) | 0x42);
    device.MemBase.State = msChange;
}

void WriteDestRecord(TTOLKTxRec& record, const TLinkRecordFlags& flags) {
    uint8_t* d = record.Data();
    if (!d) return;
    WriteFlags(d[3], flags);
    d[7] = 0;
    d[8] = 0;
    record.State = trsEDIT;
}
