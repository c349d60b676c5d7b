/*
 * Keeps four times in one 32-bit word, a byte per parameter, and moves that word to and from the
 * shadow configuration memory. GetInpAnCfg fetches the word, TInpAnalyseCfg reads or edits single
 * bytes of a copy, and SetInpAnCfg stores the result. An edit therefore reaches the shadow only
 * once the whole word is handed back. The remaining functions supply captions, presets and ranges
 * in the same 20 ms units.
 */
#include "core/devices/transmitters/octin_setup.h"

#include <string>

namespace {

constexpr int32_t kAnalyserAddress = TInpAnalyseCfg::kAddress;
constexpr size_t kAnalyserEnd = TInpAnalyseCfg::kAddress + TInpAnalyseCfg::kBytes;

// p must be 0 to 3, as a shift by 32 bits or more is undefined; byte 1 of 0x19190382 is 0x03.
uint8_t ByteOf(uint32_t word, int32_t p) { return static_cast<uint8_t>(word >> (8 * p)); }

void SetByte(uint32_t& word, int32_t p, uint8_t v) {
    word = (word & ~(0xFFu << (8 * p))) | (uint32_t{v} << (8 * p));
}

}  // namespace

int32_t TInpAnalyseCfg::GetCfgValX(int32_t aParamType) const {
    if (aParamType < 0 || aParamType > 3) return 0;
    const uint8_t b = ByteOf(Value, aParamType);
    return aParamType < 2 ? (b & 0x7F) : b;
}

void TInpAnalyseCfg::SetCfgValX(int32_t aParamType, int32_t newVal) {
    // Only the low byte of newVal counts, so 256 is stored as 0.
    const uint8_t v = static_cast<uint8_t>(newVal);
    switch (aParamType) {
    case 0:
        SetByte(Value, 0, static_cast<uint8_t>((v & 0x7F) | 0x80));
        // With filter 2 and long time 25, writing filter 30 lifts the long time to 30 as well. The
        // nested call then finds the pair in order, so the recursion ends after one step.
        if (GetCfgValX(0) > GetCfgValX(2)) SetCfgValX(2, v);
        break;
    case 1:
        SetByte(Value, 1, v & 0x7F);
        if (GetCfgValX(1) > GetCfgValX(3)) SetCfgValX(3, v);
        break;
    case 2:
        SetByte(Value, 2, v);
        // A long time below its filter is below 128, so it fits the filter's seven bits unchanged.
        if (GetCfgValX(2) < GetCfgValX(0)) SetCfgValX(0, v);
        break;
    case 3:
        SetByte(Value, 3, v);
        if (GetCfgValX(3) < GetCfgValX(1)) SetCfgValX(1, v);
        break;
    default:
        break;
    }
}

std::string InpAnalyseValueCaption(int32_t units) { return std::to_string(units * 20) + " ms"; }

std::array<int32_t, 4> InpAnalysePresets(int32_t aParamType) {
    switch (aParamType) {
    case 0: return {2, 3, 4, 5};
    case 1: return {3, 4, 5, 6};
    default: return {25, 50, 100, 250};
    }
}

TInpAnalyseRange InpAnalyseRange(int32_t aParamType, bool developer) {
    const bool filter = aParamType < 2;
    // 127 is the most a seven-bit filter can hold and 255 the most a long time's full byte can.
    if (developer) return filter ? TInpAnalyseRange{2, 127} : TInpAnalyseRange{2, 255};
    return filter ? TInpAnalyseRange{2, 10} : TInpAnalyseRange{5, 250};
}

uint32_t TTOLKElementSetupOctin::GetInpAnCfg() const {
    return static_cast<uint32_t>(GetCfgMemValue(kAnalyserAddress, -4, -1, 0));
}

bool TTOLKElementSetupOctin::SetInpAnCfg(uint32_t nCfg) {
    // The size is checked before any byte is written, so a word is never stored in part. An equal
    // word returns early and leaves ChangeCfgMem as it was.
    if (ShadowCfgMem.size() < kAnalyserEnd || nCfg == GetInpAnCfg()) return false;
    for (int32_t k = 0; k < TInpAnalyseCfg::kBytes; ++k) ShadowCfgMem[static_cast<size_t>(kAnalyserAddress + k)] = ByteOf(nCfg, k);
    ChangeCfgMem = true;
    return true;
}

bool TTOLKElementSetupOctin::IsContactInput(int32_t i) const {
    if (i < 0 || i >= kObjSlots) return false;
    const auto& block = ShadowObjConfig[static_cast<size_t>(i)];
    return block[0] != 0 && block[1] == kContactInputType;
}
