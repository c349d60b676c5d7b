/*
 * Turns the power-on word of a DALI controller into list entries and back. The item functions
 * build the timer and mode lists, whose data values are already the bits of the word.
 * DaliPOnChanged then merges a chosen value into the current word. DaliPOnEditable tells
 * beforehand whether the configuration can hold the result.
 */
#include "core/devices/dali_ac_power_on.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/devices/dali_ac.h"
#include "core/model/language.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kHighByte = 9;

bool IsTimerCode(int32_t n) { return (n >= 16 && n <= 31) || (n >= 40 && n <= 63) || n >= 232; }

// The padding to three characters lets a comparison of texts put the levels in numeric order, "
// 0" before " 32" before "224".
std::string Level3(int32_t level) {
    char t[8];
    std::snprintf(t, sizeof t, "%3d", level);
    return t;
}

}  // namespace

std::string DaliPOnTimerText(uint8_t code) {
    static constexpr std::array<const char*, 8> kDelays{"  0 s", "  5 s", " 10 s", " 15 s",
                                                        " 30 s", " 60 s", " 90 s", "120 s"};
    // Bits 5-7 are the level, bits 3-4 choose what follows and bits 0-2 index the delay. Code 43
    // (0x2B) has level 32, selector 0x08 and delay 3, which gives " 15 s /  32 ->  32".
    const int32_t level = code & 0xE0;
    std::string after;
    switch (code & 0x18) {
        case 0x00: after = "-"; break;
        case 0x08: after = Level3(level); break;
        case 0x10: after = "  0"; break;
        default: after = "254"; break;
    }
    return std::string(kDelays[code & 7]) + " / " + Level3(level) + " -> " + after;
}

std::vector<ComboListItem> DaliPOnTimerItems() {
    std::vector<ComboListItem> items;
    for (int32_t n = 255; n >= 0; --n)
        if (IsTimerCode(n)) items.push_back({DaliPOnTimerText(static_cast<uint8_t>(n)), n});
    // A sorted list: by text, equal texts in the order they were added.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
    return items;
}

std::vector<ComboListItem> DaliPOnModeItems(const LanguageDocument* lng) {
    std::vector<ComboListItem> items;
    for (int32_t m = 0; m < 4; ++m)
        items.push_back({LngText(lng, "DALIAC/DACPONMode" + std::to_string(m)), m << 8});
    return items;
}

std::optional<uint32_t> DaliPOnChanged(uint32_t word, int32_t tag, int32_t value) {
    switch (tag) {
        case kDaliPOnTagTimer:
            if (value < 0) return std::nullopt;
            // Clears only the field's own bits before setting them, so the others survive: mode
            // 512 on word 0x8110 gives 0x8210.
            return (word & ~kDaliPOnTimerMask) | (static_cast<uint32_t>(value) & kDaliPOnTimerMask);
        case kDaliPOnTagMode:
            if (value < 0) return std::nullopt;
            return (word & ~kDaliPOnModeMask) | (static_cast<uint32_t>(value) & kDaliPOnModeMask);
        case kDaliPOnTagOption:
            return value != 0 ? word | kDaliPOnOptionBit : word & ~kDaliPOnOptionBit;
        default:
            return std::nullopt;
    }
}

bool DaliPOnEditable(const TDALIAC* ac) {
    // Byte 9 is the last one needed, so at least 10 bytes must be there. The object test comes
    // first because DaliACObject is dereferenced after it.
    return TDALIAC::HasDaliACObj(ac) && ac->DaliACObject->MemConfig.size() > static_cast<size_t>(kHighByte);
}
