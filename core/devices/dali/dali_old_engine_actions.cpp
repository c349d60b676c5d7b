// What the older DALI dialog starts in its step engine, and the lamp records it edits: searches,
// stop, group changes, single commands, lamp values, the lamp cache and the persistent-variables
// flags.
#include <vector>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_engine.h"
#include "core/model/element.h"

namespace {
constexpr int32_t kLamps = kDaliLampGroup0;
constexpr int32_t kQueryDeviceType = 153;
constexpr int32_t kDeviceTypeLed = 6;
constexpr int32_t kCmdReset = 0x20;
constexpr int32_t kRequested = kDaliValReadRq | kDaliValWriteRq;
constexpr int32_t kTestRecords = 33;
// The parameters the read-all of the lamp page reads.
constexpr int32_t kReadAllCodes[] = {144, 151, 153, 154, 160, 161, 162, 163, 164, 237, 238, 240, 241};
}  // namespace

// Returns null for an index outside 0..80, so callers test the pointer instead of the range.
TDaliOldLamp* TDaliOldEngine::Lamp(int32_t n) {
    return n >= 0 && n < kLampCount ? &Lamps[static_cast<size_t>(n)] : nullptr;
}

const TDaliOldLamp* TDaliOldEngine::Lamp(int32_t n) const {
    return n >= 0 && n < kLampCount ? &Lamps[static_cast<size_t>(n)] : nullptr;
}

// Clears the lamp, group and broadcast records together with the save flags, so no flag outlives
// the record it was set for.
void TDaliOldEngine::ResetAll() {
    for (int32_t n = 0; n < kLampCount; ++n) Lamps[static_cast<size_t>(n)].Reset(n);
    SearchPerVarChanged = {};
}

void TDaliOldEngine::LoadFromCache() {
    if (!Prvek) return;
    for (int32_t n = 0; n < kLamps; ++n) Lamps[static_cast<size_t>(n)].LoadFromCache(*Prvek);
}

void TDaliOldEngine::SaveToCache() const {
    if (!Prvek) return;
    for (int32_t n = 0; n < kLamps; ++n) Lamps[static_cast<size_t>(n)].SaveToCache(*Prvek);
}

bool TDaliOldEngine::AnyChangesPending() const {
    for (int32_t n = 0; n < kLamps; ++n)
        if (Lamps[static_cast<size_t>(n)].ChangesPending()) return true;
    return false;
}

bool TDaliOldEngine::AnyLostLamps() const {
    for (int32_t n = 0; n < kLamps; ++n)
        if (Lamps[static_cast<size_t>(n)].State == TDaliOldLamp::kStateLost) return true;
    return false;
}

void TDaliOldEngine::DiscardChanges() {
    // The wanted groups fall back to the groups last read, which leaves the group write no
    // difference to send.
    for (int32_t n = 0; n < kLamps; ++n) Lamps[static_cast<size_t>(n)].Groups = Lamps[static_cast<size_t>(n)].GroupsRead;
    LampsChanged();
}

void TDaliOldEngine::EraseLostLamps() {
    for (int32_t n = 0; n < kLamps; ++n)
        if (Lamps[static_cast<size_t>(n)].State == TDaliOldLamp::kStateLost) Lamps[static_cast<size_t>(n)].Reset(n);
    LampsChanged();
}

void TDaliOldEngine::SetLampGroup(int32_t n, int32_t g, bool add) {
    if (n < 0 || n >= kLamps || g < 0 || g > 15) return;
    uint32_t& groups = Lamps[static_cast<size_t>(n)].Groups;
    // Group g sits at bit 8 + g of the group fields: group 3 is 0x800 and group 15 is 0x800000.
    const uint32_t bit = 0x100u << g;
    groups = add ? groups | bit : groups & ~bit;
    LampsChanged();
}

void TDaliOldEngine::FillTestRecords() {
    for (int32_t n = 0; n < kTestRecords; ++n) {
        TDaliOldLamp& lamp = Lamps[static_cast<size_t>(n)];
        lamp.ShortAddr = static_cast<uint8_t>(2 * n + 1);
        // Both fields get the same value, so the test lamps show groups but have none to write.
        // Record 5 gets 0x500, which means groups 0 and 2.
        lamp.GroupsRead = lamp.Groups = static_cast<uint32_t>(n) << 8;
    }
    LampsChanged();
}

bool TDaliOldEngine::IsPerVarChanged() const { return GetFirstPerVarChanged() >= 0; }

// One bit per lamp in two 32-bit words: lamp 40 is bit 8 of word 1. The answer is the flag after
// the change. Group and broadcast records are refused here, so callers may pass their record
// number without checking it.
bool TDaliOldEngine::SetClearPerVarChanged(int32_t nIndex, int32_t nBoolState) {
    if (nIndex < 0 || nIndex >= kLamps) return false;
    uint32_t& word = SearchPerVarChanged[static_cast<size_t>(nIndex / 32)];
    const uint32_t bit = 1u << (nIndex % 32);
    if (nBoolState > 0) word |= bit;
    else if (nBoolState == 0) word &= ~bit;
    return (word & bit) != 0;
}

// The lowest flagged lamp, or -1 when none is; saving starts with this one.
int32_t TDaliOldEngine::GetFirstPerVarChanged() const {
    for (int32_t n = 0; n < kLamps; ++n)
        if (SearchPerVarChanged[static_cast<size_t>(n / 32)] & (1u << (n % 32))) return n;
    return -1;
}

// ---- what the dialog starts ----

void TDaliOldEngine::StartSearch(TSearchMode mode, bool withdraw) {
    if (mode == TSearchMode::All) {
        for (int32_t n = 0; n < kLamps; ++n) Lamps[static_cast<size_t>(n)].Reset(n);
        LampsChanged();
        SearchSHORT = SearchINDEX = SearchINITSA = 0;
        // Bit 0x08 carries the withdraw choice, and StepSearch tests it to tell which driver state
        // reports a found lamp. Bit 0x10 is set in both values, which keeps StepSearch from
        // choosing short addresses itself.
        SearchCFG = withdraw ? 0x5F : 0x57;
        AState = kSearchStart;
        return;
    }
    for (int32_t n = 0; n < kLamps; ++n) {
        TDaliOldLamp& lamp = Lamps[static_cast<size_t>(n)];
        // Known lamps count as lost until LampFound marks them found again; what is still lost
        // after the search did not answer. Free slots keep their state.
        if (lamp.ShortAddr != 0) lamp.State = TDaliOldLamp::kStateLost;
    }
    LampsChanged();
    // 1 is the address byte of lamp 0; the scan goes on in steps of 2.
    SearchSHORT = 1;
    SearchINDEX = 0;
    SearchCFG = 0;
    if (mode == TSearchMode::New) {
        SearchINITSA = 255;
        // A configuration other than 0 makes the scan go on to the device search when the driver
        // reports its end. Bit 0x10 is clear here, so StepSearch gives new devices the free
        // addresses.
        SearchCFG = withdraw ? 0x4E : 0x46;
    }
    AState = kScan;
}

void TDaliOldEngine::StopSearch() {
    SearchCFG = 0;
    AState = kIdle;
    // Forgets the last frame, so that the next request is sent even if it is the same one.
    ResetLastFrame(1);
}

// The bare phase value means lamp 0, step 0: StepGroupWrite starts there and looks for changed
// lamps.
void TDaliOldEngine::WriteChanges() { AState = kGroupWrite; }

void TDaliOldEngine::SendSingleCommand(int32_t frame) {
    NewRqDaliCmd = frame;
    AState = kSingleCmd;
}

void TDaliOldEngine::StartLampValues(int32_t record) {
    if (record < 0 || record >= kLampCount) return;
    // The low byte, the code, is 0 and marks the start of the walk. Record 80 gives 0x25000.
    AState = kLampValues + record * 256;
}

// The common end of the phases. With true, lamps flagged as changed are saved before the engine
// goes idle; the saving phase itself ends with false.
void TDaliOldEngine::ReturnToLockState(bool checkSavePersistentVariables) {
    if (checkSavePersistentVariables && IsPerVarChanged()) {
        ShowProgress(99, 0, "Save Persistent Variables", 100);
        AState = kSaveStart;
    } else {
        ShowProgress(100, 0, " ", 100);
        AState = kIdle;
    }
    NewRqDaliCmd = 0;
}

void TDaliOldEngine::ResetLastFrame(int32_t n) {
    // Three ways to set the sequence: 80 and above load the low four bits (85 gives 5), 0 and
    // below keep them, and 1..79 count on modulo 8, so 7 + 1 gives 0.
    if (n > 79) DaliCmd.seq = n & 0x0F;
    else if (n <= 0) DaliCmd.seq &= 0x0F;
    else DaliCmd.seq = (DaliCmd.seq + n) & 7;
    // Address 0 with command 255 stands for no frame sent: the state actions compare with it and
    // send their frame anew.
    DaliCmd.addr = 0;
    DaliCmd.cmd = 255;
    DaliCmd.status = 240;
    DaliCmd.data = 0;
}

// ---- lamp page ----

int32_t TDaliOldEngine::RecordOfAddressByte(int32_t addressByte) {
    // Bit 7 clear and bit 0 set is a short address: 0x0B gives lamp 5. The next test takes
    // 0x81..0x9F, odd, as groups: 0x87 gives record 67, group 3.
    if ((addressByte & 0x81) == 1) return (addressByte >> 1) & 0x3F;
    if ((addressByte & 0xE1) == 0x81) return kDaliLampGroup0 + ((addressByte >> 1) & 0x0F);
    return addressByte == 0xFF ? kDaliLampBroadcast : -1;
}

void TDaliOldEngine::QueryLampValue(int32_t record, int32_t code) {
    TDaliOldLamp* rec = Lamp(record);
    if (!rec || code < 0 || code > 255) return;
    // Group and broadcast records get a fixed device type, which DeviceTypeOf then finds as a
    // valid value.
    if (record >= kLamps) rec->Values[kQueryDeviceType] = kDeviceTypeLed | kDaliValValid;
    // The flag is added to what the record holds; requests already pending in it are carried out
    // in the same walk.
    rec->Values[static_cast<size_t>(code)] |= kDaliValReadRq;
    StartLampValues(record);
}

bool TDaliOldEngine::StoreLampValue(int32_t record, int32_t setCode, int32_t queryCode, int32_t value) {
    TDaliOldLamp* rec = Lamp(record);
    if (!rec || setCode < 0 || setCode > 255 || queryCode > 255 || value < 0 || value > 254) return false;
    if (record >= kLamps) rec->Values[kQueryDeviceType] = kDeviceTypeLed | kDaliValValid;
    rec->Values[static_cast<size_t>(setCode)] = value | kDaliValWriteRq;
    if (record < kLamps && queryCode >= 0) {
        int32_t& query = rec->Values[static_cast<size_t>(queryCode)];
        // Keeps the old value byte but drops its valid flag. The walk goes upward through the
        // codes, so a query code above the set code is read after the write.
        query = (query & 0xFF) | kDaliValReadRq;
    }
    StartLampValues(record);
    return true;
}

void TDaliOldEngine::ReadLampState(int32_t lamp) {
    TDaliOldLamp* rec = lamp >= 0 && lamp < kLamps ? Lamp(lamp) : nullptr;
    if (!rec) return;
    // Pending requests are dropped first, otherwise the walk would also send writes left in the
    // record.
    for (int32_t& v : rec->Values) v &= ~kRequested;
    for (const int32_t code : kReadAllCodes) rec->Values[static_cast<size_t>(code)] = kDaliValReadRq;
    StartLampValues(lamp);
}

void TDaliOldEngine::ResetLampsAndSend(int32_t addressByte) {
    const int32_t record = RecordOfAddressByte(addressByte);
    if (record < 0) return;
    std::vector<int32_t> records;
    if (record < kLamps) {
        records.push_back(record);
    } else if (record < kDaliLampBroadcast) {
        const uint32_t bit = 0x100u << (record - kLamps);
        for (int32_t n = 0; n < kLamps; ++n)
            if (Lamps[static_cast<size_t>(n)].GroupsRead & bit) records.push_back(n);
    } else {
        for (int32_t n = 0; n < kLampCount; ++n) records.push_back(n);
    }
    for (const int32_t n : records) {
        TDaliOldLamp& lamp = Lamps[static_cast<size_t>(n)];
        const bool existed = lamp.ShortAddr != 0;
        // A copy is needed because Reset clears the fields that are put back below.
        const TDaliOldLamp kept = lamp;
        lamp.Reset(n);
        if (!existed) continue;
        lamp.State = kept.State;
        lamp.Name = kept.Name;
        lamp.ShortAddr = kept.ShortAddr;
    }
    LampsChanged();
    // The address byte goes into the high byte: 0x0B gives frame 0x0B20.
    SendSingleCommand(addressByte << 8 | kCmdReset);
}
