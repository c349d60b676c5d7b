/*
 * Keeps the table that maps origin IDs to new IDs, together with the mode, the active switch and
 * the result lines. Setup starts it afresh for one device; AddID and AddDeviceIDs extend it.
 * OriginIDs and NewIDs are parallel, so they must grow and be cleared together.
 */
#include "core/model/replace_id_setup.h"

void TTOLKReplaceIDSetup::Reset() {
    ClearIDs();
    Mode = eridsDELETE;
    Active = false;
    Results.clear();
}

void TTOLKReplaceIDSetup::Setup(TTOLKRIDSMODE nMode, bool nActive, int32_t nOriginDevice, int32_t nNewDevice,
                                int32_t nIDNum) {
    // Must come first, as it also resets the mode and the switch set below.
    Reset();
    Mode = nMode;
    Active = nActive;
    AddDeviceIDs(nOriginDevice, nNewDevice, nIDNum);
}

void TTOLKReplaceIDSetup::ClearIDs() {
    OriginIDs.clear();
    NewIDs.clear();
}

int32_t TTOLKReplaceIDSetup::AddID(int32_t nOrigin, int32_t nNew) {
    OriginIDs.push_back(nOrigin);
    NewIDs.push_back(nNew);
    return IDCount() - 1;
}

void TTOLKReplaceIDSetup::AddDeviceIDs(int32_t nOriginDevice, int32_t nNewDevice, int32_t nIDNum) {
    if (nOriginDevice == 0) return;
    // Only the low byte counts: 258 adds two IDs, 256 none.
    const int32_t count = nIDNum & 0xFF;
    // A new device of 0 gives 0 for each ID instead of counting up.
    for (int32_t i = 0; i < count; ++i) AddID(nOriginDevice + i, nNewDevice == 0 ? 0 : nNewDevice + i);
}

int32_t TTOLKReplaceIDSetup::GetOriginID(int32_t index) const {
    return index >= 0 && index < IDCount() ? OriginIDs[static_cast<size_t>(index)] : 0;
}

int32_t TTOLKReplaceIDSetup::GetNewID(int32_t index) const {
    return index >= 0 && index < IDCount() ? NewIDs[static_cast<size_t>(index)] : 0;
}

int32_t TTOLKReplaceIDSetup::IndexOfOriginID(int32_t nSearchID) const {
    for (int32_t i = 0; i < IDCount(); ++i)
        if (OriginIDs[static_cast<size_t>(i)] == nSearchID) return i;
    return -1;
}

int32_t TTOLKReplaceIDSetup::FirstIndexOfDeviceID(int32_t nOriginDevice, int32_t nIDNum) const {
    for (int32_t i = 0; i < IDCount(); ++i) {
        // The 64-bit difference cannot overflow. Device 100 with three IDs matches 100 to 102.
        const int64_t d = static_cast<int64_t>(OriginIDs[static_cast<size_t>(i)]) - nOriginDevice;
        if (d >= 0 && d < nIDNum) return i;
    }
    return -1;
}

int32_t TTOLKReplaceIDSetup::AddResult(const std::string& nResStr, int32_t nObj) {
    Results.push_back({nResStr, nObj});
    return static_cast<int32_t>(Results.size()) - 1;
}
