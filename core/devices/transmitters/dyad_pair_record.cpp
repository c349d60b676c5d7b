/*
 * Builds and reads the 16-byte records that tie a source object to a destination object. WriteSide
 * alone lays out the bytes: FillNewPairRecord calls it once with defaults, WritePairRecords twice
 * with the ends swapped. PairBytes stands before both and before PairRoute, yielding null for a
 * record shorter than 16 bytes.
 */
#include "core/devices/transmitters/dyad_pair_record.h"

#include "core/model/link_record.h"

namespace {

constexpr uint8_t kNewPairFlags = 0xB0;  // enabled, security, acknowledge; not locked
constexpr uint8_t kNewPairConfig = kPairCfgAction | kPairCfgDTXQAR | kPairCfgDTXQ | kPairCfgSTXChange;
constexpr uint8_t kNewPairTimeIndex = 60;

// Stores the low 24 bits, highest byte first: 0x01A2B3 becomes 01 A2 B3. IDAt reads the same order
// back, so its result is never negative.
void PutID(uint8_t* d, int32_t id) {
    d[0] = static_cast<uint8_t>(id >> 16);
    d[1] = static_cast<uint8_t>(id >> 8);
    d[2] = static_cast<uint8_t>(id);
}

int32_t IDAt(const uint8_t* d, int at) { return (d[at] << 16) | (d[at + 1] << 8) | d[at + 2]; }

uint8_t* PairBytes(TTOLKTxRec& record) {
    return record.Length() >= kPairRecordLength ? record.Data() : nullptr;
}

const uint8_t* PairBytes(const TTOLKTxRec* record) {
    return record && record->Length() >= kPairRecordLength ? record->Data() : nullptr;
}

// Writes one side: the other end, this end and the route as this side stores it.
void WriteSide(uint8_t* d, const TDyadPairEnd& other, const TDyadPairEnd& own, uint8_t sideBit,
               const TDyadPairSetting& s, int32_t route1, int32_t route2) {
    PutID(d, other.DeviceID);
    d[3] = static_cast<uint8_t>((s.Flags & 0xF0) | kPairMsgType);
    d[4] = static_cast<uint8_t>(other.ObjIndex);
    d[5] = static_cast<uint8_t>(own.ObjIndex | sideBit);
    d[6] = static_cast<uint8_t>(other.ObjType);
    d[7] = s.Config;
    d[8] = s.TimeIndex;
    d[9] = s.LossValue;
    PutID(d + 10, route1);
    PutID(d + 13, route2);
}

}  // namespace

bool IsPairRecord(const TTOLKTxRec& record) { return record.GetMsgType() == kPairMsgType; }

bool IsFullPairRecord(const TTOLKTxRec& record) {
    return record.Length() >= kPairRecordLength && IsPairRecord(record);
}

bool IsSourcePairRecord(const TTOLKTxRec& record) {
    return IsPairRecord(record) && (record.GetRecData(5, 0xFF) & kPairSourceSide) != 0;
}

bool FillNewPairRecord(TTOLKTxRec& record, const TDyadPairEnd& partner, int32_t ownIndex, bool source) {
    uint8_t* d = PairBytes(record);
    if (!d) return false;
    TDyadPairSetting setting;
    setting.Flags = kNewPairFlags;
    setting.Config = kNewPairConfig;
    setting.TimeIndex = kNewPairTimeIndex;
    // The own end needs only its index, since WriteSide reads neither its ID nor its type. The
    // loss value keeps its default 0, which is kPairLossOff.
    WriteSide(d, partner, TDyadPairEnd{0, ownIndex, 0}, source ? kPairSourceSide : 0, setting, 0, 0);
    return true;
}

bool WritePairRecords(TTOLKTxRec& sourceRecord, TTOLKTxRec& destRecord, const TDyadPairEnd& source,
                      const TDyadPairEnd& dest, const TDyadPairSetting& setting) {
    // Both buffers are fetched and tested before the first write, so one short record leaves the
    // other untouched.
    uint8_t* s = PairBytes(sourceRecord);
    uint8_t* d = PairBytes(destRecord);
    if (!s || !d) return false;
    // A single repeater is the first of the route, seen from either side.
    const int32_t first = setting.Repeater1 > 0 ? setting.Repeater1 : setting.Repeater2;
    // If only Repeater2 is set, it moves to first place and the second becomes 0.
    const int32_t second = setting.Repeater1 > 0 ? setting.Repeater2 : 0;
    WriteSide(s, dest, source, kPairSourceSide, setting, first, second);
    // Two repeaters are swapped for the destination. A single one must not be, or the destination
    // would start with an empty place.
    if (second > 0) WriteSide(d, source, dest, 0, setting, second, first);
    else WriteSide(d, source, dest, 0, setting, first, 0);
    return true;
}

TDyadRoute PairRoute(const TTOLKTxRec* sourceRecord, const TTOLKTxRec* destRecord) {
    if (const uint8_t* s = PairBytes(sourceRecord)) return {IDAt(s, 10), IDAt(s, 13)};
    // A lone repeater comes back here as First 0 and Second set; WritePairRecords moves it to the
    // front again.
    if (const uint8_t* d = PairBytes(destRecord)) return {IDAt(d, 13), IDAt(d, 10)};
    return {};
}
