/*
 * Derives the texts and nodes of the dialog's channel lists and lamp tree from the 81 lamp
 * records, without changing them. The lists go by the wanted groups, so a pending change moves a
 * lamp at once, while the tree goes by the groups read from the lamps and marks pending changes
 * only with a star. Both visit lamps by number, which keeps their order stable.
 */
#include "core/devices/dali/dali_old_lamp_views.h"

#include <bit>

#include "core/model/language.h"

namespace {
constexpr int32_t kLamps = 64;
constexpr int32_t kGroups = 16;
constexpr uint32_t kGroupBits = 0xFFFF00;
constexpr int32_t kRoot = 0xFF;

// Drops the address byte and leaves the group bits laid out as in TDaliOldLamp::Groups, so the two
// can be compared directly.
uint32_t ChannelGroupBits(int32_t channelDA) { return static_cast<uint32_t>(channelDA) & kGroupBits; }

std::string LampName(const TDaliOldLamp& lamp, const std::string& defaultLabel) {
    return !lamp.Name.empty() ? lamp.Name : defaultLabel + " " + std::to_string(lamp.index);
}
}  // namespace

std::string DaliOldListItemText(const TDaliOldLamp& lamp) {
    // A found lamp named Desk in groups 0 and 3 reads "! Desk ( G0 G3 )", with "*" in front while
    // changes are pending.
    std::string text = std::popcount(lamp.Groups & kGroupBits) >= 2 ? "!" : " ";
    if (lamp.State != TDaliOldLamp::kStateFound) text += "?";
    text += " " + LampName(lamp, LngText(nullptr, "DALIConfig/LampNo")) + " (";
    for (int32_t g = 0; g < kGroups; ++g)
        if (lamp.Groups & (0x100u << g)) text += " G" + std::to_string(g);
    text += " )";
    return lamp.ChangesPending() ? "*" + text : text;
}

std::vector<TDaliOldListItem> DaliOldGroupListItems(const TDaliOldLamps& lamps,
                                                    const std::array<int32_t, kDaliOldChannels>& channelDA,
                                                    int32_t list) {
    std::vector<TDaliOldListItem> items;
    // Must come before channelDA is indexed with the list number.
    if (list < 0 || list > kDaliOldUnassignedList) return items;
    uint32_t anyChannel = 0;
    // A lamp whose groups belong to no channel still counts as unassigned, because only groups
    // some channel uses are collected here.
    for (const int32_t da : channelDA) anyChannel |= ChannelGroupBits(da);
    uint32_t wanted = 0;
    bool unassigned = list == kDaliOldUnassignedList;
    if (!unassigned) {
        const int32_t da = channelDA[static_cast<size_t>(list)];
        // A value of 0 gives an empty list, unlike a nonzero value without group bits, which falls
        // through to the unassigned lamps.
        if (da == 0) return items;
        wanted = ChannelGroupBits(da);
        unassigned = wanted == 0;  // a channel without a group address shows the unassigned lamps
    }
    for (int32_t n = 0; n < kLamps; ++n) {
        const TDaliOldLamp& lamp = lamps[static_cast<size_t>(n)];
        if (lamp.ShortAddr == 0) continue;
        // A channel with several groups needs them all: for wanted bits 0x900 a lamp with only
        // 0x800 is no member.
        const bool member = unassigned ? (lamp.Groups & anyChannel) == 0 : (lamp.Groups & wanted) == wanted;
        if (member) items.push_back({n, DaliOldListItemText(lamp)});
    }
    return items;
}

std::vector<TDaliOldTreeNode> DaliOldLampTree(const TDaliOldLamps& lamps,
                                              const std::array<int32_t, kDaliOldChannels>& channelDA,
                                              const std::array<std::string, kDaliOldChannels>& channelNames) {
    const std::string lampLabel = LngTextDef(nullptr, "DALIConfig/LampNo", "Lamp ");
    // Lost lamps count as known; an address of 0 or an unknown state does not.
    const auto known = [&](int32_t n) {
        const TDaliOldLamp& lamp = lamps[static_cast<size_t>(n)];
        return lamp.ShortAddr != 0 && lamp.State != TDaliOldLamp::kStateUnknown;
    };
    // The data depends on the lamp alone, so a lamp in two groups yields two nodes with equal data
    // that differ only in their parent.
    const auto lampNode = [&](int32_t parent, const TDaliOldLamp& lamp) {
        std::string text = "A" + std::to_string(lamp.index) + " " + LampName(lamp, lampLabel) + " ( )";
        return TDaliOldTreeNode{parent, 2 * lamp.index + 1, lamp.ChangesPending() ? "*" + text : text, kDaliOldImgLamp};
    };
    std::vector<TDaliOldTreeNode> nodes{{-1, kRoot, "Interface", kDaliOldImgInterface}};
    for (int32_t g = 0; g < kGroups; ++g) {
        std::string text = "G" + std::to_string(g) + " Group";
        // When several channels share a group, the last one gives the name, since the loop runs on
        // after a match.
        for (size_t c = 0; c < channelDA.size(); ++c)
            if (DaliOldChannelGroup(channelDA[c]) == g) text = "G" + std::to_string(g) + " " + channelNames[c];
        bool used = false;
        // Stops at the first known lamp that reads as a member; one is enough for the used image.
        for (int32_t n = 0; n < kLamps && !used; ++n) used = known(n) && (lamps[static_cast<size_t>(n)].GroupsRead & (0x100u << g));
        nodes.push_back({kRoot, 0x81 + 2 * g, text, used ? kDaliOldImgGroupUsed : kDaliOldImgGroupEmpty});
    }
    // Runs after all group nodes exist, so each parent precedes its children. Group 3 is found
    // under 0x87.
    for (int32_t g = 0; g < kGroups; ++g)
        for (int32_t n = 0; n < kLamps; ++n)
            if (known(n) && (lamps[static_cast<size_t>(n)].GroupsRead & (0x100u << g)))
                nodes.push_back(lampNode(0x81 + 2 * g, lamps[static_cast<size_t>(n)]));
    // Known lamps without any group read hang directly under the root, so none is missing from the
    // tree.
    for (int32_t n = 0; n < kLamps; ++n)
        if (known(n) && (lamps[static_cast<size_t>(n)].GroupsRead & kGroupBits) == 0)
            nodes.push_back(lampNode(kRoot, lamps[static_cast<size_t>(n)]));
    // Every other address is free or unknown: it stays in the tree, so that gear answering there
    // can be queried and set before a search has found it.
    for (int32_t n = 0; n < kLamps; ++n)
        if (!known(n)) nodes.push_back({kRoot, 2 * n + 1, "(A" + std::to_string(n) + " Ballast)", kDaliOldImgUnknown});
    return nodes;
}
