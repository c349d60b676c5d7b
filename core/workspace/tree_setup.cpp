/*
 * Converts a tree's grouping between a packed mask, the per-level array and settings keys. Loading
 * patches a default mask with the stored keys and applies it through SetByHexMask, which clears
 * the levels and places the kinds one by one. SetLevelMask settles clashes during that placing, so
 * the resulting levels can differ from the requested ones. Saving writes the settled levels.
 */
#include "core/workspace/tree_setup.h"

#include <algorithm>

#include "core/platform/ini_file.h"

namespace {

// One grouping kind: its level bit, where its nibble sits in the mask and its settings key.
struct LevelKind {
    uint8_t bit;
    int shift;
    const char* key;
};

// In the order SetByHexMask places them, which decides who moves down on a clash.
constexpr std::array<LevelKind, 7> kKinds = {{
    {kTreeLevelDeviceGroup, 28, "DeviceGroup"},
    {kTreeLevelSection, 24, "Section"},
    {kTreeLevelFloor, 20, "Floor"},
    {kTreeLevelRoom, 16, "Room"},
    {kTreeLevelFC, 12, "FC"},
    {kTreeLevelObjectType, 8, "ObjectType"},
    {kTreeLevelDevice, 4, "Device"},
}};

constexpr const char* kPlaceDynamicKey = "PlaceDynamic";

int32_t Nibble(uint32_t mask, int shift) { return static_cast<int32_t>((mask >> shift) & 0xF); }

}  // namespace

TTOLKTreeSetup::TTOLKTreeSetup(int32_t nTreeIndex, uint32_t initHexMask) : TreeIndex(nTreeIndex) {
    Clear();
    SetByHexMask(initHexMask);
}

void TTOLKTreeSetup::Clear() {
    DeviceBranch = false;
    LevelMask.fill(0);
    LevelPlaceDynamic = 0;
}

void TTOLKTreeSetup::SetByHexMask(uint32_t hexMask) {
    Clear();
    LevelPlaceDynamic = static_cast<uint8_t>(hexMask & 0xF);
    // A nibble of 0 becomes level -1, which only removes the kind.
    for (const LevelKind& kind : kKinds) SetLevelMask(kind.bit, Nibble(hexMask, kind.shift) - 1, false);
    DeviceBranch = Nibble(hexMask, 4) != 0;
}

void TTOLKTreeSetup::SetLevelMask(uint8_t aBits, int32_t aLevel, bool clearBefore) {
    ClearTreeBeforeRefresh = true;
    if (aLevel < 0) {
        for (uint8_t& level : LevelMask) level = static_cast<uint8_t>(level & ~aBits);
        return;
    }
    // Also ends the push-down below: a kind moved past the last level is dropped.
    if (aLevel >= kLevels) return;
    uint8_t& level = LevelMask[static_cast<size_t>(aLevel)];
    if (clearBefore) level = 0;
    const uint8_t held = level;
    const uint8_t joined = static_cast<uint8_t>(aBits | held);
    // A kind placed again where it already is stays single: the device level would
    // otherwise push a second copy of itself down.
    if (held == 0 || joined == held) {
        level = joined;
        return;
    }
    // True when the device bit meets any other kind, or a type kind meets a place kind. With
    // $1010, level 0 holds 0x08 when 0x02 arrives: 0x08 stays and the device goes to level 1.
    if ((joined & 0x0F) != 0 && (joined & 0xF3) != 0) {
        level = std::max(aBits, held);
        SetLevelMask(std::min(aBits, held), aLevel + 1, false);
        return;
    }
    level = joined;
}

int32_t TTOLKTreeSetup::GetLevelByMask(uint8_t aMask, int32_t aOffset) const {
    // The scan ends at the first empty level, so a kind placed below a gap counts as absent.
    for (int32_t i = 0; i < kLevels && LevelMask[static_cast<size_t>(i)] != 0; ++i)
        if ((LevelMask[static_cast<size_t>(i)] & aMask) != 0) return aOffset + i;
    return aOffset - 1;
}

bool TTOLKTreeSetup::LoadFromIniFile(IniFile& Ini, const std::string& IniSection, uint32_t defaultMask) {
    uint32_t mask = defaultMask;
    const auto take = [&](const char* key, int shift) {
        // A missing key reads as -1 and keeps the default nibble, whereas a stored 0 clears it.
        const int32_t value = Ini.ReadInteger(IniSection, key, -1);
        if (value < 0) return;
        mask &= ~(0xFu << shift);
        if (value > 0) mask |= (static_cast<uint32_t>(value) & 0xF) << shift;
    };
    for (const LevelKind& kind : kKinds) take(kind.key, kind.shift);
    take(kPlaceDynamicKey, 0);
    SetByHexMask(mask);
    return true;
}

void TTOLKTreeSetup::SaveToIniFile(IniFile& Ini, const std::string& IniSection) const {
    // Offset 1 yields the 1-based level, and 0 for an absent kind, which loading takes as left
    // out.
    for (const LevelKind& kind : kKinds) Ini.WriteInteger(IniSection, kind.key, GetLevelByMask(kind.bit, 1) & 15);
    Ini.WriteInteger(IniSection, kPlaceDynamicKey, LevelPlaceDynamic);
}
