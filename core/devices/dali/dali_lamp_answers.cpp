// DALI answers handed to the lamp table, and the persistent-variable bits of the gear.
#include "core/devices/dali/dali_frame_classify.h"
#include "core/devices/dali/dali_search.h"

namespace {
constexpr int32_t kOpSavePersistent = 34;
constexpr int32_t kOpStatus = 144;
constexpr int32_t kOpGearPresent = 145;
constexpr int32_t kOpDeviceType = 153;
constexpr int32_t kOpGroups0_7 = 192;
constexpr int32_t kOpGroups8_15 = 193;
// Covers the read and write request bits, among others.
constexpr int32_t kPendingFlags = 0xF00000;
}  // namespace

// The status bits are tested by priority: 0xC0 is a failure, 0x20 a valid answer, 0x10 no answer.
// With none of them set the stored value stays as it was.
void TDALISEARCH::StoreAnswer(int32_t nIndex, int32_t opcode, int32_t status, int32_t answer) {
    TDaliLamp* lamp = Lamp(nIndex);
    if (!lamp || opcode < 0 || opcode > 255) return;
    auto& values = lamp->Values;
    const uint32_t word = DaliFwdClassify(0x0100u | static_cast<uint32_t>(opcode), lamp->GetDeviceType());
    int32_t paired = opcode;
    // Where the classification names a command for this query, the pending flags are cleared on
    // that command's word instead.
    if ((word & kDaliFwdAnswer) && DaliFwdCommandOf(word) != 0) paired = static_cast<int32_t>(DaliFwdCommandOf(word));
    int32_t& value = values[static_cast<size_t>(opcode)];
    const bool answered = !(status & 0xC0) && (status & 0x20);
    if (status & 0xC0) {
        // The last low byte is kept, but the valid and request bits go: 0x100FE becomes 0x400FE,
        // which the cache text then leaves out.
        value = (value & static_cast<int32_t>(0xFF00FFFFu)) | kDaliValFailed;
        ++lamp->BWDCollCount;
    } else if (status & 0x20) {
        value = (answer & 0xFF) | kDaliValValid;
        if (opcode == kOpDeviceType && answer != 6 && answer != 252 && answer != 254) {
            // Gear of another device type does not answer the device type 6 queries asked for it.
            for (size_t k = 224; k <= 254; ++k)
                if (values[k] == kDaliValReadRq) values[k] = 0;
        }
        lamp->BWDCollCount = 0;
    } else if (status & 0x10) {
        value = (answer & 0xFF) | kDaliValNoAnswer;
    }
    // The opcode's own word lost its flags when it was rewritten above; this also reaches the
    // paired command's word.
    if (status & 0xF0) values[static_cast<size_t>(paired)] &= ~kPendingFlags;
    if (answered && (opcode == kOpStatus || opcode == kOpGearPresent)) lamp->ScanPresent();
    if (answered && (opcode == kOpGroups0_7 || opcode == kOpGroups8_15)) {
        if (opcode == kOpGroups0_7) lamp->ScanGroups(answer & 0xFF, -1);
        else lamp->ScanGroups(-1, answer & 0xFF);
        LampsChanged = true;
    }
    if (opcode == kOpSavePersistent) SetClearPerVarChanged(nIndex, 0);
}

// One bit per short address, 32 to a word: slot 37 is bit 5 of word 1. A negative nBoolState only
// asks, 0 clears and a positive value sets. Clearing and an index out of range return false.
bool TDALISEARCH::SetClearPerVarChanged(int32_t nIndex, int32_t nBoolState) {
    if (nIndex < 0 || nIndex >= 64) return false;
    uint32_t& word = SearchPerVarChanged[static_cast<size_t>(nIndex / 32)];
    const uint32_t bit = 1u << (nIndex % 32);
    if (nBoolState < 0) return (word & bit) != 0;
    if (nBoolState == 0) word &= ~bit;
    else word |= bit;
    return nBoolState > 0;
}

int32_t TDALISEARCH::GetFirstPerVarChanged() const {
    for (int32_t n = 0; n < 64; ++n)
        if ((SearchPerVarChanged[static_cast<size_t>(n / 32)] >> (n % 32)) & 1u) return n;
    return -1;
}

bool TDALISEARCH::IsPerVarChanged() const { return SearchPerVarChanged[0] != 0 || SearchPerVarChanged[1] != 0; }

// Completes a pending move once the address is written: the lamp forgets its old address and the
// slot it came from becomes free.
void TDALISEARCH::LampWriteSAFin(int32_t aLampIndex) {
    TDaliLamp* lamp = aLampIndex >= 0 && aLampIndex < kDaliLampGroup0 ? Lamp(aLampIndex) : nullptr;
    if (!lamp) return;
    SetClearPerVarChanged(aLampIndex, 1);
    const uint8_t old = lamp->OldShortAddr;
    lamp->OldShortAddr = 0;
    if ((old & 0x81) == 1) {
        // The test above limits old to odd values up to 127, so the index stays within 0..63.
        TDaliLamp& vacated = *Lamps[static_cast<size_t>(old >> 1)];
        // Other gear may have moved in meanwhile; then the address is no longer 255 and the slot
        // must not be freed.
        if (vacated.ShortAddr == 255) {
            vacated.ShortAddr = 0;
            vacated.StateAnalyse(true);
        }
    }
    lamp->BWDCollCount = 0;
    // Has to follow the clearing of OldShortAddr, since a valid old address would keep the state
    // at 4.
    lamp->StateAnalyse(true);
    LampsChanged = true;
}
