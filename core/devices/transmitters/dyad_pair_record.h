#pragma once
#include <cstdint>

class TTOLKTxRec;

// The object-link records by which an input of one two-in-two-out device drives an output of
// another: the source record in the device whose input drives, the destination record in the
// device whose output follows. Both are 16 bytes:
//   0-2   ID of the other device
//   3     flags (enabled, locked, security, acknowledge) and message type 15, equal on both sides
//   4     index of the other side's object
//   5     index of this side's object; bit 7 set on the source side
//   6     type of the other side's object
//   7-9   pair configuration, loss-of-signal time-out (5.12 s steps), loss-of-signal output value
//   10-15 up to two repeaters, in travel order in the source record, reversed in the destination
// Bytes 4 and 5 of the two records therefore cross.

inline constexpr int32_t kPairMsgType = 15;
inline constexpr int32_t kPairRecordLength = 16;
inline constexpr uint8_t kPairSourceSide = 0x80;

// Object types of the two ends.
inline constexpr int32_t kPairInputType = 65;
inline constexpr int32_t kPairOutputType = 1;

// Byte 7: what the output does when the link is lost, and the transmission options.
inline constexpr uint8_t kPairCfgActionMask = 0x03;
inline constexpr uint8_t kPairCfgAction = 0x02;
inline constexpr uint8_t kPairCfgDTXQAR = 0x04;
inline constexpr uint8_t kPairCfgDTXQ = 0x08;
inline constexpr uint8_t kPairCfgSTXRepeat = 0x20;
inline constexpr uint8_t kPairCfgSTXChange = 0x40;
// Byte 9: the output values on loss of signal.
inline constexpr uint8_t kPairLossOff = 0;
inline constexpr uint8_t kPairLossOn = 21;

// One end of a pair: the device and its object.
struct TDyadPairEnd {
    int32_t DeviceID = 0;
    int32_t ObjIndex = 0;
    int32_t ObjType = 0;
};

// What both records of a pair share, with the route in travel order (0: no repeater).
struct TDyadPairSetting {
    uint8_t Flags = 0;  // the high nibble of byte 3
    uint8_t Config = 0;
    uint8_t TimeIndex = 0;
    uint8_t LossValue = 0;
    int32_t Repeater1 = 0;
    int32_t Repeater2 = 0;
};

// The route of a pair in travel order, from whichever of its records exist (0: none).
struct TDyadRoute {
    int32_t First = 0;
    int32_t Second = 0;
};

// A record of message type 15 (the low nibble of byte 3).
bool IsPairRecord(const TTOLKTxRec& record);
// A pair record with the 16 bytes of a pair.
bool IsFullPairRecord(const TTOLKTxRec& record);
// A pair record of the input side (bit 7 of byte 5).
bool IsSourcePairRecord(const TTOLKTxRec& record);

// Fills a record NewSens allocated: the partner, the own object (on the source side when
// `source`), the defaults of a new pair (enabled, security, acknowledge; the output switched off
// after 307.2 s without signal) and no route. False when the record has no 16 bytes.
bool FillNewPairRecord(TTOLKTxRec& record, const TDyadPairEnd& partner, int32_t ownIndex, bool source);

// Writes both records of a pair from one setting; a route of one repeater stands first on both
// sides. False (nothing written) when a record has no 16 bytes.
bool WritePairRecords(TTOLKTxRec& sourceRecord, TTOLKTxRec& destRecord, const TDyadPairEnd& source,
                      const TDyadPairEnd& dest, const TDyadPairSetting& setting);

// The route as stored: from the source record, else read backwards from the destination record.
TDyadRoute PairRoute(const TTOLKTxRec* sourceRecord, const TTOLKTxRec* destRecord);
