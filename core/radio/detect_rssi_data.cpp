/*
 * Keeps the table of signal strengths between the interface and its devices, and the numbering of
 * the route through them. Access by ID turns the ID into a table index and the index pair into a
 * cell, with -1 meaning no such station at both stages. The IDs must be filled in before strengths
 * or routes are given, because strengths of unlisted stations are ignored and a route ends at the
 * first empty one.
 */
#include "core/radio/detect_rssi_data.h"

namespace {

constexpr int kCells = 5;
constexpr int kLowestMeasured = -120;
constexpr int kMaxAttempts = 5;
// IDs below this are no devices: the interface is then named by its network byte.
constexpr int32_t kLowestDeviceId = 0x10000;

}  // namespace

TDetectRssiData::TDetectRssiData() { Init(); }

int TDetectRssiData::GetIDindex(int32_t aID) const {
    // Empty cells hold 0, so an ID of 0 would otherwise match one of them.
    if (aID <= 0) return -1;
    for (int i = kCells - 1; i >= 0; --i)
        if (ID[static_cast<size_t>(i)] == aID) return i;
    return -1;
}

// Gives the highest occupied index, not a tally: devices at 1 and 3 with 2 empty give 3.
int TDetectRssiData::GetIDcount() const {
    for (int i = kCells - 1; i >= 1; --i)
        if (ID[static_cast<size_t>(i)] > 0) return i;
    return 0;
}

// Receiver 2 and transmitter 1 give cell 1 + 5 * 2 = 11. Indexes above the highest occupied one
// are refused even though the array has cells for them.
int TDetectRssiData::RssiIndex(int rxIndex, int txIndex) const {
    const int count = GetIDcount();
    if (rxIndex < 0 || txIndex < 0 || rxIndex > count || txIndex > count) return -1;
    return txIndex + kCells * rxIndex;
}

int TDetectRssiData::LastReachedIndex() const {
    for (int k = GetIDcount(); k >= 1; --k)
        for (int other = 0; other < kCells; ++other) {
            if (other == k) continue;
            if (RxTxRssi(k, other) != kRssiUnknown || RxTxRssi(other, k) != kRssiUnknown) return k;
        }
    return 0;
}

int TDetectRssiData::TableIndexOf(int32_t aID) const {
    if (aID > 0 && aID < kLowestDeviceId && aID == Msg.DevID2) return 0;
    return GetIDindex(aID);
}

// A measured value replaces any marker, and a new measurement weighs three times the stored one:
// -60 on top of -80 gives (-180 - 80) / 4 = -65. Values between the markers and -120, or outside
// int8_t, are dropped.
void TDetectRssiData::RxTxRssiSet(int32_t rxID, int32_t txID, int nRssi) {
    const int cell = RssiIndex(TableIndexOf(rxID), TableIndexOf(txID));
    if (cell < 0) return;
    int8_t& value = DetectRssi[static_cast<size_t>(cell)];
    if (nRssi == kRssiUnknown || (nRssi > kRssiHeardOnRoute && nRssi < kLowestMeasured)) return;
    if (nRssi < kRssiUnknown || nRssi > 127) return;
    if (nRssi == kRssiHeard) {
        if (value == kRssiUnknown) value = static_cast<int8_t>(nRssi);
    } else if (nRssi == kRssiHeardOnRoute) {
        if (value == kRssiUnknown || value == kRssiHeard) value = static_cast<int8_t>(nRssi);
    } else if (value >= kLowestMeasured) {
        value = static_cast<int8_t>((3 * nRssi + value) / 4);
    } else {
        value = static_cast<int8_t>(nRssi);
    }
}

int TDetectRssiData::RxTxRssi(int rxIndex, int txIndex) const {
    const int cell = RssiIndex(rxIndex, txIndex);
    return cell < 0 ? kRssiUnknown : DetectRssi[static_cast<size_t>(cell)];
}

int TDetectRssiData::RxTxRssiByID(int32_t rxID, int32_t txID) const {
    return RxTxRssi(TableIndexOf(rxID), TableIndexOf(txID));
}

bool TDetectRssiData::RxTxExists(int32_t rxID, int32_t txID) const {
    return TableIndexOf(rxID) >= 0 && TableIndexOf(txID) >= 0;
}

// Relies on a map without gaps, as UpdateCPPI leaves it: 0x321 has three hops.
int TDetectRssiData::HopsOfMap(int32_t map) {
    if (map > 0xFFF) return 4;
    if (map >= 0x100) return 3;
    if (map > 0xF) return 2;
    return map > 0 ? 1 : 0;
}

void TDetectRssiData::UpdateCPPI(int32_t nCPPImapID, bool incCPPI) {
    // After ClearCPPI entry 0 is -1, which forces a new sequence number here; so does a CPPI
    // changed since the last call.
    bool changed = incCPPI || CPPIshadowID[0] < 0 || CPPIshadowID[0] != CPPI;
    int32_t cut = 0;
    int hops = 0;
    for (; hops < 4; ++hops) {
        const int nibble = (nCPPImapID >> (4 * hops)) & 0x0F;
        // The limit of 4 keeps the index inside ID. With map 0x321 and ID[2] empty, the loop stops
        // after one hop and the cut map is 0x1.
        if (nibble == 0 || nibble > 4 || ID[static_cast<size_t>(nibble)] <= 0) break;
        const int32_t id = ID[static_cast<size_t>(nibble)];
        int32_t& shadow = CPPIshadowID[static_cast<size_t>(hops + 1)];
        if (shadow != id) {
            shadow = id;
            changed = true;
        }
        cut |= nibble << (4 * hops);
    }
    if (changed) {
        for (int k = hops + 1; k < kCells; ++k) CPPIshadowID[static_cast<size_t>(k)] = 0;
        ++CPPI;
    }
    CPPImapID = cut;
    CPPIshadowID[0] = CPPI;
}

void TDetectRssiData::ClearIDs() { ID.fill(0); }

void TDetectRssiData::ClearRssi() { DetectRssi.fill(static_cast<int8_t>(kRssiUnknown)); }

// CPPI itself is left alone, so the numbering goes on from its last value after a clear.
void TDetectRssiData::ClearCPPI() {
    CPPIshadowID.fill(0);
    CPPIshadowID[0] = -1;
    CPPImapID = 0;
}

void TDetectRssiData::Init() {
    ClearIDs();
    ClearRssi();
    ClearCPPI();
    State = 0;
    SearchUsedNow = false;
    Pokusu = kMaxAttempts;
    ErrCount = 0;
    TimeOut = 0;
    ResetTolkMessage(Msg);
    Msg.MsgData.fill(0);
}
