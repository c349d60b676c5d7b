#pragma once
#include <array>
#include <cstdint>
#include <string>

class IniFile;
class TTOLKTreeFilter;

// Grouping bits of a tree level (the tree cache uses the same bits).
enum : uint8_t {
    kTreeLevelDeviceGroup = 0x80,
    kTreeLevelSection = 0x40,
    kTreeLevelFloor = 0x20,
    kTreeLevelRoom = 0x10,
    kTreeLevelFC = 0x08,
    kTreeLevelObjectType = 0x04,
    kTreeLevelDevice = 0x02,
};

// Grouping and display setup of one device tree. The grouping is kept per level
// (LevelMask, level 0 the root nodes, the first zero entry the object level) and
// exchanged as a 32-bit mask of eight nibbles, each the 1-based level of one kind:
// device group (bits 28-31), section, floor, room, device type, object type, device
// (bits 4-7), and in bits 0-3 the place mode. $1010 groups devices by type; $10 puts
// the devices at the root.
class TTOLKTreeSetup {
public:
    static constexpr int kLevels = 9;

    // Clears the levels and applies the initial mask.
    TTOLKTreeSetup(int32_t nTreeIndex, uint32_t initHexMask);

    // No device level, all levels empty, place mode 0.
    void Clear();
    void SetByHexMask(uint32_t hexMask);
    // Places the kind's bits at a level (a level below 0 removes them from every level).
    // Place kinds share a level with each other, the two type kinds share one, and the
    // device always has a level of its own: of two that cannot share, the smaller moves
    // one level down. Always asks for the tree to be rebuilt.
    void SetLevelMask(uint8_t aBits, int32_t aLevel, bool clearBefore);
    // aOffset plus the first level holding a bit of aMask, or aOffset - 1 when none does.
    int32_t GetLevelByMask(uint8_t aMask, int32_t aOffset) const;

    bool DeviceGroup() const { return HasLevel(kTreeLevelDeviceGroup); }
    bool Section() const { return HasLevel(kTreeLevelSection); }
    bool Floor() const { return HasLevel(kTreeLevelFloor); }
    bool Room() const { return HasLevel(kTreeLevelRoom); }
    bool PlaceBranch() const { return HasLevel(0xF0); }
    bool FC() const { return HasLevel(kTreeLevelFC); }
    bool ObjectType() const { return HasLevel(kTreeLevelObjectType); }
    bool TypeBranch() const { return HasLevel(0x0C); }

    // The grouping from a settings section: a key of 0 or more replaces the kind's nibble
    // of defaultMask (0 leaves the kind out). True when read.
    bool LoadFromIniFile(IniFile& Ini, const std::string& IniSection, uint32_t defaultMask);
    void SaveToIniFile(IniFile& Ini, const std::string& IniSection) const;

    bool iDeferredOnChange = false;
    int32_t iTreeTopItemIndex = 0;
    int32_t iTreeTopRowIndex = 0;
    uint8_t LevelPlaceDynamic = 0;
    std::array<uint8_t, kLevels> LevelMask{};
    bool DeviceBranch = false;
    int32_t TreeIndex = 0;
    // The filter in use; not owned.
    TTOLKTreeFilter* Filter = nullptr;
    bool ClearTreeBeforeRefresh = false;
    int32_t NodeHistoryLevel = 0;
    uint32_t TreeCachePlaceMask = 0;
    uint32_t TreeCacheGroupsMask = 0;
    uint32_t TreeCacheTypeMask = 0;
    bool WasTreeOnChange = false;

private:
    bool HasLevel(uint8_t bits) const { return GetLevelByMask(bits, 0) >= 0; }
};
