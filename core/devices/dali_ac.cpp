// The DALI application controller model: creation and channel maps, the DALI channels, the AC
// object's configuration (power-on word, shadow for cancelled dialogs) and the lamp-error state.
#include "core/devices/dali_ac.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kMaxChannels = 8;
constexpr int32_t kMsgTypeApp = 4;
constexpr int32_t kMsgTypeAC = 8;
constexpr int32_t kMsgTypeLR = 20;
constexpr uint32_t kAcCfgState = 16;

constexpr int32_t kFamilyMask = 0xFF8000;
constexpr int32_t kDT8Firmware = 0x516;

using Map = std::array<uint16_t, 8>;

}  // namespace

// The walk ends at the first AC object, so AppObjCount and IsDeviceLR cover only the objects
// listed before it. FillChannelMaps depends on both and therefore has to run after the loop.
TDALIAC::TDALIAC(TTOLKElement* nPrvek) : Prvek(nPrvek) {
    if (Prvek) {
        for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
            const int32_t typ = o->DejTyp(true);
            if (typ == kMsgTypeAC) {
                DaliACObject = o;
                break;
            }
            if (typ == kMsgTypeApp || typ == kMsgTypeLR) ++AppObjCount;
            if (typ == kMsgTypeLR) IsDeviceLR = true;
        }
    }
    Mem6Status = -1;
    AnalyseMem6();
    FillChannelMaps();
    ShadowDaliAcCfgClear();
}

// Fills the four selectable maps from DALI channel to application channels. An entry holds one
// channel in its low byte and possibly a second in its high byte: 0xC180 stands for 0x80 and 0xC1.
// Entries not listed become 0, which means no channel.
void TDALIAC::FillChannelMaps() {
    const int32_t family = Prvek ? Prvek->IDwithFC() & kFamilyMask : 0;
    const bool dt8Firmware = Prvek && Prvek->FWVer >= kDT8Firmware;
    const auto set = [this](const Map& m0, const Map& m1, const Map& m2, const Map& m3) {
        DaliACDDMap = {m0, m1, m2, m3};
    };
    if (IsDeviceLR) {
        set({0x82, 0x83, 0x84, 0x85}, {0x82, 0x83, 0x92, 0x93}, {0x82, 0x92, 0x83, 0x93}, {0x82, 0x82, 0x82, 0x82});
    } else if (family == 0x3B0000 && dt8Firmware) {
        IsDeviceWithDT8 = true;
        set({0xC080, 0xC181, 0xC282, 0xC383}, {0xC180, 0xC382}, {0xC280, 0xC381}, {0x80, 0x81, 0x82, 0x83});
    } else if ((family == 0x3A0000 || family == 0x320000) && dt8Firmware) {
        set({0x80, 0x81, 0x82, 0x83}, {0xC180, 0xC382}, {0xC280, 0xC381}, {0x80, 0x81, 0x82, 0x83});
    } else if (family == 0x390000 && dt8Firmware) {
        set({0xC080, 0xC181}, {0xC180}, {0xC180}, {0x80, 0x81});
    } else if (family == 0x330000 && dt8Firmware) {
        set({0x80}, {0xC180}, {0xC280}, {0x80});
    } else {
        // Other devices get plain consecutive channels, the same in all four maps: three
        // application objects give 0x80, 0x81, 0x82 and then zeros.
        Map m{};
        for (int32_t d = 0; d < std::min(AppObjCount, kMaxChannels); ++d) m[static_cast<size_t>(d)] = static_cast<uint16_t>(0x80 + d);
        set(m, m, m, m);
    }
}

bool TDALIAC::IsDaliDevice(int32_t rqLevel) const {
    switch (rqLevel) {
    case 0:
    case 1: return DaliACObject || AppObjCount > 0;
    case 2: return DaliACObject != nullptr;
    case 3: return DaliACObject && IsDrvVersion(0x0605);
    default: return false;
    }
}

// Returns 0 when there is no AC object or too little configuration memory, so IsDrvVersion fails
// for any nonzero 16-bit minimum.
int32_t TDALIAC::GetDaliDrvVersion() const {
    if (!DaliACObject || !Prvek || Prvek->MemConfig.ByteCount() <= 4) return 0;
    return static_cast<int32_t>(MemBytesValue(Prvek->MemConfig.Mem, 2, 2, 0xFFFF));
}

bool TDALIAC::IsDrvVersion(int32_t minDrvVer) const {
    return static_cast<uint16_t>(GetDaliDrvVersion()) >= static_cast<uint16_t>(minDrvVer);
}

// ---- DALI channels ----

uint8_t TDALIAC::AcCfgByte(int32_t address) const { return static_cast<uint8_t>(GetACCfgValue(address, 1, 0, 0xFF)); }

// Devices without an AC object keep channels 0..3 in the element's configuration memory.
bool TDALIAC::ElementCfgChannel(int32_t ddindex, uint8_t& flags, uint8_t& addr) const {
    // Each channel takes two bytes from offset 8, flags then address. Channel 3 ends at byte 15,
    // hence the minimum of 16.
    if (!Prvek || ddindex < 0 || ddindex > 3 || Prvek->MemConfig.ByteCount() < 16) return false;
    flags = Prvek->MemConfig.Mem[static_cast<size_t>(8 + 2 * ddindex)];
    addr = Prvek->MemConfig.Mem[static_cast<size_t>(9 + 2 * ddindex)];
    return true;
}

// Byte 7 is shared: the low nibble is the channel count, bits 6 and 7 the map index. 0x82 means
// two channels with map 2. A count of 0, also read when there is no AC object, falls back to
// AppObjCount.
int32_t TDALIAC::GetNumOfDDimm() const {
    const int32_t n = AcCfgByte(7) & 0x0F;
    return std::min(n != 0 ? n : AppObjCount, kMaxChannels);
}

int32_t TDALIAC::GetNumOfDDimmFix() const {
    const int32_t n = GetNumOfDDimm();
    return n > 1 && Prvek && Prvek->IsFCCompatible(0x9E3000, true) ? 1 : n;
}

int32_t TDALIAC::GetNumOfInst() const { return AcCfgByte(5) & 0x0F; }

bool TDALIAC::IsDDActive(int32_t ddindex) const {
    if (DaliACObject) return ddindex >= 0 && ddindex < GetNumOfDDimm() && (AcCfgByte(6) >> ddindex) & 1;
    uint8_t flags = 0, addr = 0;
    return ElementCfgChannel(ddindex, flags, addr) && (flags & 0x80);
}

// Returns 0 both when the channel was switched off and when the call was refused, so the result
// alone does not tell them apart.
int32_t TDALIAC::SetDDActive(int32_t ddindex, int32_t nActive) {
    if (!DaliACObject || DaliACObject->MemConfig.size() < 7 || ddindex < 0 || ddindex >= GetNumOfDDimm()) return 0;
    uint8_t& b = DaliACObject->MemConfig[6];
    const auto bit = static_cast<uint8_t>(1u << ddindex);
    b = static_cast<uint8_t>(nActive ? b | bit : b & ~bit);
    // Marked even when unchanged, so that the session writes what the dialog confirmed.
    DaliACObject->MemConfigState = kAcCfgState;
    return nActive;
}

// Counts the unbroken run from channel 0, which is the pattern SetNumOfDDActive writes. With four
// channels and 0x0B in byte 6 the result is 2, because channel 2 is off.
int32_t TDALIAC::GetNumOfDDActive() const {
    if (!DaliACObject) return GetNumOfDDimm();
    int32_t n = 0;
    while (n < GetNumOfDDimm() && IsDDActive(n)) ++n;
    return n;
}

void TDALIAC::SetNumOfDDActive(int32_t nNoDDA) {
    if (!DaliACObject) return;
    for (int32_t d = 0; d < GetNumOfDDimm(); ++d) SetDDActive(d, d < nNoDDA ? 1 : 0);
}

// The low byte marks channels that are active but not wanted, the next byte those wanted but not
// active. Channels 0 and 1 active against a mask of 0x06 give 0x401. Mask bits beyond the channel
// count are ignored.
uint32_t TDALIAC::CompareDDActive(uint32_t ddMask) const {
    uint32_t r = 0;
    for (int32_t d = 0; d < GetNumOfDDimmFix(); ++d) {
        const bool active = IsDDActive(d);
        const bool wanted = (ddMask >> d) & 1;
        if (active && !wanted) r |= 1u << d;
        if (wanted && !active) r |= 1u << (8 + d);
    }
    return r;
}

bool TDALIAC::IsValidDDIndex(int32_t ddindex, bool bOnlyEnabled) const {
    return DaliACObject && ddindex >= 0 && ddindex < GetNumOfDDimmFix() && (!bOnlyEnabled || IsDDActive(ddindex));
}

int32_t TDALIAC::GetDDMapIndex() const { return DaliACObject ? (AcCfgByte(7) >> 6) & 3 : 0; }

void TDALIAC::SetDDMap(int32_t nDDMap) {
    // The cast turns a negative index into a huge one, so it ends up as map 3 just like any value
    // above 3.
    const uint32_t m = std::min(static_cast<uint32_t>(nDDMap), 3u);
    SetACCfgByte(7, m << 6, 0xC0);
}

// For a map entry of 0xC180, mode 1 gives 0x80, mode 2 gives 0xC1, mode 3 gives 0xC100 and any
// other mode the whole word. Without an AC object the maps are not used and channel d is simply
// 0x80 + d.
uint32_t TDALIAC::GetDimmAppCh(int32_t ddindex, int32_t aMode) const {
    uint32_t w = 0;
    if (!DaliACObject) w = static_cast<uint32_t>(0x80 + ddindex) & 0xFFFF;
    else if (ddindex >= 0 && ddindex < kMaxChannels)
        w = DaliACDDMap[static_cast<size_t>(GetDDMapIndex())][static_cast<size_t>(ddindex)];
    switch (aMode) {
    case 1: return w & 0xFF;
    case 2: return (w >> 8) & 0xFF;
    case 3: return w & 0xFF00;
    default: return w;
    }
}

// Packs the channels into 24 bits: 0x80 to 0x87 in bits 0 to 7, 0x90 to 0x97 in bits 8 to 15, 0xC0
// to 0xC7 in bits 16 to 23. Any other value, such as the 0 of an empty map byte, leaves the mask
// as it was.
uint32_t TDALIAC::AppChToMask(uint32_t aDAPCh, uint32_t aMask) {
    const uint32_t i = aDAPCh & 0x07;
    switch (aDAPCh & 0xF8) {
    case 0x80: return aMask | (1u << i);
    case 0x90: return aMask | (1u << (8 + i));
    case 0xC0: return aMask | (1u << (16 + i));
    default: return aMask;
    }
}

uint32_t TDALIAC::GetDimmAppChMask(int32_t ddindex, bool bOnlyEnabled) const {
    if (ddindex < 0 || ddindex >= GetNumOfDDimmFix() || (bOnlyEnabled && !IsDDActive(ddindex))) return 0;
    // Both bytes of the entry are merged: 0xC180 gives 0x20001.
    return AppChToMask(GetDimmAppCh(ddindex, 1), AppChToMask(GetDimmAppCh(ddindex, 2), 0));
}

uint32_t TDALIAC::GetDimmAppChMaskAll(bool bOnlyEnabled) const {
    uint32_t r = 0;
    for (int32_t d = 0; d < GetNumOfDDimmFix(); ++d) r |= GetDimmAppChMask(d, bOnlyEnabled);
    return r;
}

int32_t TDALIAC::GetDimmOfAppCh(uint32_t nAppCh, bool ignoreSubType) const {
    if (nAppCh < 0x80 || nAppCh > 0xFF) return -1;
    if (!DaliACObject) {
        const auto d = static_cast<int32_t>(nAppCh & 0x0F);
        return d < GetNumOfDDimm() ? d : -1;
    }
    // 0x8F drops bits 4 to 6, so 0x92 and 0xC2 both match 0x82. Bit 7 stays in either mask, which
    // keeps an empty map byte from matching.
    const uint32_t mask = ignoreSubType ? 0x8F : 0xFF;
    for (int32_t d = 0; d < GetNumOfDDimm(); ++d) {
        // The multiplication copies the channel into both bytes, so a byte that becomes 0 is a
        // match: 0xC1C1 ^ 0xC180 is 0x0041, a hit in the high byte. When several DALI channels
        // share an application channel, the lowest is returned.
        const uint32_t x = GetDimmAppCh(d, 0) ^ (nAppCh * 0x101);
        if ((x & mask) == 0 || ((x >> 8) & mask) == 0) return d;
    }
    return -1;
}

// Reverses the packing of AppChToMask: bit 17 becomes 0xC1 again. Because GetDimmOfAppCh returns a
// single channel, others sharing the same application channel are not reported.
uint32_t TDALIAC::GetDimmMaskOfAppChMask(uint32_t appChMask) const {
    uint32_t r = 0;
    for (uint32_t bit = 0; bit < 24; ++bit) {
        if (!((appChMask >> bit) & 1)) continue;
        const uint32_t kind = bit < 8 ? 0x80 : bit < 16 ? 0x90 : 0xC0;
        const int32_t d = GetDimmOfAppCh(kind + (bit & 7), false);
        if (d >= 0) r |= 1u << d;
    }
    return r;
}

// ---- AC configuration ----

uint32_t TDALIAC::GetACCfgValue(int32_t address, int32_t ByteCount, uint32_t DefaultResult, uint32_t ResultMask) const {
    // GetCfgValue takes the mask before the default, the reverse of this method's own order.
    return DaliACObject ? DaliACObject->GetCfgValue(address, ByteCount, ResultMask, DefaultResult) : DefaultResult;
}

void TDALIAC::SetACCfgByte(int32_t address, uint32_t nCfgValue, uint32_t nValueMask) {
    if (DaliACObject)
        DaliACObject->SetCfgByte(address, static_cast<uint8_t>(nCfgValue), static_cast<uint8_t>(nValueMask));
}

uint32_t TDALIAC::GetPOnConfig() const { return GetACCfgValue(8, -2, 0, 0xFFFF); }

// The low byte goes first: 0x1234 puts 0x34 at address 8 and 0x12 at 9.
void TDALIAC::SetPOnConfig(uint32_t Value) {
    SetACCfgByte(8, Value & 0xFF, 0xFF);
    SetACCfgByte(9, (Value >> 8) & 0xFF, 0xFF);
}

void TDALIAC::ShadowDaliAcCfgClear() {
    ShadowDaliAcMemState = -1;
    ShadowDaliAcCfg.fill(0);
}

// Slot 0 keeps the configuration's size and the bytes follow from slot 1, so at most 31 are saved.
void TDALIAC::ShadowDaliAcCfgCreate() {
    ShadowDaliAcCfgClear();
    if (!DaliACObject) return;
    const auto& cfg = DaliACObject->MemConfig;
    ShadowDaliAcMemState = DaliACObject->MemConfigState;
    ShadowDaliAcCfg[0] = static_cast<uint8_t>(cfg.size());
    const size_t n = std::min(cfg.size(), ShadowDaliAcCfg.size() - 1);
    std::copy_n(cfg.begin(), n, ShadowDaliAcCfg.begin() + 1);
}

// Does nothing unless a shadow was taken with a state above 0; the cleared state is -1. Putting
// MemConfigState back also takes away a write mark set since, so a cancelled change is not sent.
void TDALIAC::ShadowDaliAcCfgRestore() {
    if (!DaliACObject || ShadowDaliAcMemState <= 0) return;
    auto& cfg = DaliACObject->MemConfig;
    if (cfg.size() < 2 || ShadowDaliAcCfg[0] < 2) return;
    // Bytes the shadow never held (the configuration grew since) keep their values.
    const size_t n = std::min({cfg.size(), size_t{ShadowDaliAcCfg[0]}, ShadowDaliAcCfg.size() - 1});
    std::copy_n(ShadowDaliAcCfg.begin() + 1, n, cfg.begin());
    DaliACObject->MemConfigState = ShadowDaliAcMemState;
}

// ---- lamp-error state ----

bool TDALIAC::stIsRead(bool onlyBaseState) const {
    // A state image not taken from the device says nothing of the lamps now.
    if (!DaliACObject || DaliACObject->MemStateState != msRead || DaliACObject->MemState.size() < 8 ||
        !DaliACObject->StateTaken())
        return false;
    return !onlyBaseState || !(DaliACObject->MemState[0] & 0x10);
}

// Returns -1 while the state is not usable, otherwise the lamp's error bit. Lamp 10 is bit 2 of
// byte 7. 0 also covers an index out of range or a lamp beyond the end of the image.
int32_t TDALIAC::stCGErr(int32_t aShortIndex) const {
    if (!stIsRead(true)) return -1;
    if (aShortIndex < 0 || aShortIndex > 63) return 0;
    const auto at = static_cast<size_t>(6 + aShortIndex / 8);
    if (at >= DaliACObject->MemState.size()) return 0;
    return (DaliACObject->MemState[at] >> (aShortIndex % 8)) & 1;
}

int32_t TDALIAC::cmdCGErrStart(int32_t ddMask, uint32_t advCmd) {
    if (!IsDaliDevice(3) || DaliACObject->MemStateState != msRead) return 0;
    // A negative mask selects every channel: four channels give 0x0F.
    const auto mask = static_cast<uint8_t>(ddMask < 0 ? (1u << GetNumOfDDimm()) - 1 : static_cast<uint32_t>(ddMask));
    DaliACObject->CMD = {8,
                         0x80,
                         mask,
                         static_cast<uint8_t>(advCmd),
                         static_cast<uint8_t>(advCmd >> 8),
                         static_cast<uint8_t>(advCmd >> 16),
                         static_cast<uint8_t>(advCmd >> 24),
                         0,
                         0};
    // From here stIsRead fails and a second start returns 0, until the state is back at msRead.
    DaliACObject->MemStateState = msWrite;
    const int32_t t1 = mask != 0 ? 4400 + 400 * GetNumOfKnownCG(true) : 4400;
    const uint32_t e = advCmd & 0xFF;
    const int32_t t2 = e >= 0x80 ? 4800 : e != 0 ? 4400 + 400 * static_cast<int32_t>(e) : t1;
    // The larger estimate wins: three known lamps give 5600, a low command byte of 5 gives 6400,
    // so 6400 is returned.
    return std::max(t1, t2);
}
