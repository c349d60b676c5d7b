#pragma once
#include <cstdint>
#include <optional>

#include "core/model/retranslator_value.h"

class TTOLKElement;
class TTOLKTxRec;

// What the link dialogs of the link actions read from and write to a record: the flag bits of
// byte 3, and the fixed parts of retransmission and destination records.

// Byte 3 bits 7, 6, 5 and 4.
struct TLinkRecordFlags {
    bool Enabled = false;
    bool Locked = false;
    bool Security = false;
    bool Ack = false;
    bool operator==(const TLinkRecordFlags&) const = default;
};
TLinkRecordFlags ReadLinkRecordFlags(const TTOLKTxRec& record);

// A retransmission record as its dialog shows it: manual assignment when byte 10 is set or
// byte 11 is above 31, with the group and repeater of bytes 10-11; otherwise automatic, shown
// with the group and repeater the owner's ID suggests.
struct TRetrRecordView {
    TLinkRecordFlags Flags;
    bool Manual = false;
    TRetrSetting Setting;
};
TRetrRecordView ReadRetrRecord(const TTOLKTxRec& record, int32_t ownerID);
// Byte 3 from the flags with acknowledge cleared, byte 7 0, byte 8 1 (retransmission), byte 9
// $42, bytes 10-11 the manual setting (none: both 0, automatic); the record becomes changed.
void WriteRetrRecord(TTOLKTxRec& record, const TLinkRecordFlags& flags, const std::optional<TRetrSetting>& manual);

// Whether a device's automatic retransmission (base byte 29 bits 6-7 01) can be checked and is on.
enum class TAutoRetrState { NotLoaded, On, Off };
TAutoRetrState AutoRetrState(const TTOLKElement& device);
// Switches it on: base byte 29 := (byte 29 AND $3C) OR $42, the base memory changed. Nothing
// when the image does not hold byte 29.
void SwitchAutoRetrOn(TTOLKElement& device);

// A destination record: byte 3 from the flags, bytes 7 and 8 0; the record becomes changed.
void WriteDestRecord(TTOLKTxRec& record, const TLinkRecordFlags& flags);
