/*
 * Builds the items of the level and time lists and finds the quick values among them. An item's
 * data is what ties the functions together: the level list gives its items the same numbers that
 * Dimm2LinkLevelData produces for a stored value, so a value can be looked up by data. The two
 * must therefore change together, above all for the OFF coding.
 */
#include "core/devices/actors/dimm2_link_lists.h"

#include <algorithm>

#include "core/model/level_texts.h"
#include "core/model/time_codes.h"

namespace {

constexpr int kColourKind = 0xC0;
constexpr int kReg = 252;
constexpr int kAct = 254;
// The OFF mode sits in bits 8-9 above the plain code: 0x2FC is mode 2 with 252, and 0x3FE is mode
// 3 with 254.
constexpr int kOffReg = 0x2FC;
constexpr int kOffAct = 0x3FE;
constexpr int32_t kFromSetup = 0xFFFFFF;

int Kind(bool colour) { return colour ? kColourKind : 0; }

}  // namespace

std::vector<ComboListItem> Dimm2LinkLevelItems(int flags, bool colour) {
    const int kind = Kind(colour);
    std::vector<ComboListItem> items;
    const bool off = (flags & kD2LevelOffCoding) != 0;
    if (flags & kD2LevelReg) items.push_back({"REG", off ? kOffReg : kReg});
    if (flags & kD2LevelAct) items.push_back({"ACT", off ? kOffAct : kAct});
    // On a colour link "off" keeps the colour: OFF mode 0 is offered as the lowest level.
    if (off && colour) items.push_back({LevelToText(1, kind), 1});
    // Under the OFF coding a level carries mode 1, so level 50 gets the data 0x100 + 50 = 306.
    if (flags & kD2LevelLevels)
        for (int level = 200; level >= 1; --level) items.push_back({LevelToText(level, kind), (off ? 0x100 : 0) + level});
    if (flags & kD2LevelZero) items.push_back({LevelToText(0, kind), off && colour ? 0x100 : 0});
    return items;
}

// Modes 2 and 3 are folded onto the exact data of their items whatever the low byte holds, so
// 0x200 becomes 0x2FC. Mode 1 passes through unchanged.
int Dimm2LinkLevelData(int value, int flags, bool colour) {
    if (!(flags & kD2LevelOffCoding)) return value;
    switch ((value >> 8) & 3) {
    case 0: return colour ? 1 : 0;
    case 2: return kOffReg;
    case 3: return kOffAct;
    default: return value;
    }
}

std::string Dimm2LinkLevelText(int data, bool colour) { return LevelToText(data & 0xFF, Kind(colour)); }

std::vector<ComboListItem> Dimm2LinkTimeItems(int mode, const std::string& extraText, const std::string& fromSetupText,
                                              int32_t largest) {
    std::vector<ComboListItem> items;
    // A limit of 0 or less means no limit. Duplicates are judged by the time, so the first code
    // that gives it wins. The two text items at the end bypass both checks.
    auto add = [&](int32_t tenths) {
        if (largest > 0 && tenths > largest) return;
        if (std::any_of(items.begin(), items.end(), [tenths](const ComboListItem& i) { return i.data == tenths; }))
            return;
        items.push_back({Dimm2LinkTimeText(tenths), tenths});
    };
    if (mode == 1 || mode == 2)
        for (int code = 254; code >= 192; --code) add(TimeCodeToTenths(static_cast<uint8_t>(code), mode, 0));
    for (int code = 127; code >= 1; --code) add(TimeCodeToTenths(static_cast<uint8_t>(code), mode, 0));
    if (mode == 2)
        for (int code = 191; code >= 129; --code) add(TimeCodeToTenths(static_cast<uint8_t>(code), mode, 0));
    if (!extraText.empty()) items.push_back({extraText, 0});
    if (!fromSetupText.empty()) items.push_back({fromSetupText, kFromSetup});
    return items;
}

std::string Dimm2LinkTimeText(int32_t tenths) { return TimeComboText(tenths); }

std::array<int, kD2QuickItems> Dimm2QuickValueItems(const std::vector<int>& itemData, bool colour) {
    // -1: no such quick value on this kind of link.
    static constexpr std::array<int, kD2QuickItems> kLevel = {0, 20, 100, -1, 200, kReg};
    static constexpr std::array<int, kD2QuickItems> kColour = {10, 32, 64, 113, 179, kReg};
    const auto& levels = colour ? kColour : kLevel;
    std::array<int, kD2QuickItems> found;
    found.fill(-1);
    for (size_t q = 0; q < levels.size(); ++q) {
        if (levels[q] < 0) continue;
        // Comparing the low byte lets the same levels serve plain and OFF-coded lists: 0x114
        // matches 20, and 0x2FC matches 252.
        for (size_t i = 0; i < itemData.size(); ++i)
            if ((itemData[i] & 0xFF) == levels[q]) {
                found[q] = static_cast<int>(i);
                break;
            }
    }
    return found;
}
