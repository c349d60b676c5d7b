/*
 * Builds the item lists for durations and dimmer levels and turns device values into the item data
 * that stands for them. Durations come from the device time codes, filtered by an upper limit and
 * partly for duplicates. For levels the flags choose one of three lists, offset before power-on
 * before plain, and the same flags must be passed to DimLevelComboData and DimLevelComboText for
 * their results to match the list.
 */
#include "core/model/combo_lists.h"

#include <algorithm>

#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/time_codes.h"

namespace {

constexpr int32_t kTenthsPerMinute = 600;

bool HasData(const std::vector<ComboListItem>& items, int data) {
    return std::any_of(items.begin(), items.end(), [data](const ComboListItem& i) { return i.data == data; });
}

}  // namespace

std::string TimeComboText(int32_t tenths) {
    std::string text = SecondsToTimeText(tenths / 10.0, 1, false);
    // 450 tenths get the unit because they are below a minute; 900 tenths do not.
    if (tenths < kTenthsPerMinute) text += " s";
    return text;
}

std::vector<ComboListItem> TimeCodeComboItems(int mode, std::string_view extraText, int32_t maxTenths) {
    std::vector<ComboListItem> items;
    auto add = [&](int32_t tenths, bool once) {
        if (maxTenths > 0 && tenths > maxTenths) return;
        // Different codes can stand for the same duration; with once set, only the first of them
        // becomes an item.
        if (once && HasData(items, tenths)) return;
        items.push_back({TimeComboText(tenths), tenths});
    };
    if (mode != 0) {
        for (int code = 254; code >= 192; --code) add(TimeCodeToTenths(static_cast<uint8_t>(code), mode, 5), true);
    }
    // The table codes are converted with mode 2 whatever mode the caller gave.
    for (int code = 127; code >= 1; --code) add(TimeCodeToTenths(static_cast<uint8_t>(code), 2, 0), true);
    if (mode > 1) {
        // These items are added even when their duration is already listed.
        for (int code = 191; code >= 129; --code) add(TimeCodeToTenths(static_cast<uint8_t>(code), mode, 0), false);
    }
    // Added directly, so neither the limit nor the duplicate check applies to it.
    if (!extraText.empty()) items.push_back({std::string(extraText), 0});
    return items;
}

std::vector<ComboListItem> DimLevelComboItems(int flags) {
    const int kind = flags & dlfKindMask;
    std::vector<ComboListItem> items;
    // Bits 8 and 9 of the data tell the kinds of item apart: 1 is a level (456 is 200 + 256), 2 is
    // REG (764 is 252 + 512) and 3 is ACT (1022 is 254 + 768).
    if (flags & dlfOffset) {
        if (flags & dlfReg) items.push_back({"REG", 764});
        if (flags & dlfAct) items.push_back({"ACT", 1022});
        if (flags & dlfLevels)
            for (int level = 200; level >= 1; --level) items.push_back({LevelToText(level, kind), level + 256});
        if (flags & dlfLevel0) items.push_back({LevelToText(0, kind), 256});
        return items;
    }
    // Any one of the four power-on bits selects this list, even the prefix bit alone.
    if (flags & dlfPwrOnMask) {
        const std::string prefix =
            (flags & dlfPwrOnPrefix) ? LngText(nullptr, "Dimm/Config/DALI2NPON") + " " : std::string();
        items.push_back({prefix + LevelToText(0, kind), 0});
        if (flags & dlfPwrOnBox) items.push_back({LngText(nullptr, "Dimm/Config/PwrOnBox"), 512});
        if (flags & dlfReg) items.push_back({LevelToText(252, kind), 508});
        if (flags & dlfPwrOn200) items.push_back({prefix + LevelToText(200, kind), 456});
        if (flags & dlfPwrOnLevels) {
            for (int level = 199; level >= 1; --level)
                items.push_back({prefix + LevelToText(level, kind), level + 256});
            // Without the level 0 flag this item would repeat the first one.
            const int zeroData = (flags & dlfLevel0) ? 256 : 0;
            if (!HasData(items, zeroData)) items.push_back({prefix + LevelToText(0, kind), zeroData});
        }
        return items;
    }
    if (flags & dlfReg) items.push_back({LevelToText(252, kind), 252});
    if (flags & dlfAct) items.push_back({"ACT", 254});
    if (flags & dlfLevels)
        for (int level = 200; level >= 1; --level) items.push_back({LevelToText(level, kind), level});
    if (flags & dlfLevel0) items.push_back({LevelToText(0, kind), 0});
    return items;
}

int DimLevelComboData(int value, int flags) {
    if (flags & dlfOffset) {
        // Only the two bits decide for REG and ACT, whatever the low byte holds: 0x210 gives 764.
        // A level such as 356, which is 100 + 256, passes unchanged.
        switch ((value >> 8) & 3) {
        case 0: return 0;
        case 2: return 764;
        case 3: return 1022;
        default: return value;
        }
    }
    if (flags & dlfPwrOnBox) {
        // Bit 9 wins over bit 8. With neither set the low byte is dropped and the first item, 0,
        // is meant; with bit 8 alone the value is already level + 256.
        if (value & 0x200) return 512;
        if ((value & 0x300) == 0) return 0;
    }
    return value;
}

std::string DimLevelComboText(int data, int flags) {
    // The low byte is the level in each list, so 456 and 200 give the same text.
    return LevelToText(data & 0xFF, flags & dlfKindMask);
}
