#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/dali/dali_old_channels.h"
#include "core/devices/dali/dali_old_lamp.h"

// What the older DALI dialog shows of its lamp records: the items of the four channel lists and
// of the list of unassigned lamps, and the nodes of the lamp tree. The dialog keeps its controls
// in step with these.

using TDaliOldLamps = std::array<TDaliOldLamp, 81>;
inline constexpr int32_t kDaliOldUnassignedList = kDaliOldChannels;

struct TDaliOldListItem {
    int32_t lamp = 0;
    std::string text;
    bool operator==(const TDaliOldListItem&) const = default;
};

// The items of list 0..3 (channels) or kDaliOldUnassignedList, ordered by lamp number.
std::vector<TDaliOldListItem> DaliOldGroupListItems(const TDaliOldLamps& lamps,
                                                    const std::array<int32_t, kDaliOldChannels>& channelDA,
                                                    int32_t list);
// A list item's text: "!" for a lamp in two or more groups, "?" for one not found, the name (or
// lamp number), the wanted groups; "*" in front while group changes are pending.
std::string DaliOldListItemText(const TDaliOldLamp& lamp);

// Node images of the lamp tree.
enum TDaliOldTreeImage : int32_t {
    kDaliOldImgInterface = 0,
    kDaliOldImgGroupUsed = 2,
    kDaliOldImgGroupEmpty = 3,
    kDaliOldImgLamp = 4,
    kDaliOldImgUnknown = 5,
};

// One node of the lamp tree: its data is a DALI address byte (0xFF the interface root, 0x81 + 2g a
// group, 2n + 1 a lamp); `parent` is the parent's data, -1 for the root.
struct TDaliOldTreeNode {
    int32_t parent = -1;
    int32_t data = 0;
    std::string text;
    int32_t image = 0;
    bool operator==(const TDaliOldTreeNode&) const = default;
};

// The lamp tree, parents before their children: the root, the 16 groups, the found and lost lamps
// under the groups they read as members of (or under the root) and every other address, free or
// unknown, under the root.
std::vector<TDaliOldTreeNode> DaliOldLampTree(const TDaliOldLamps& lamps,
                                              const std::array<int32_t, kDaliOldChannels>& channelDA,
                                              const std::array<std::string, kDaliOldChannels>& channelNames);
