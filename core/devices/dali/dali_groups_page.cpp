/*
 * Sorts lamps into the page's lists, describes the channels and translates between button Tags and
 * group commands. DaliChannelDAs reads the channel words once, and the list, caption and note
 * functions work on that array, so it has to be fetched again when the device's configuration
 * changes. DaliRefreshGroupList merges the engine's lamps into a list the caller keeps. The add
 * and remove Tags made here come back to DaliGroupButtonCmd, which computes the lamp's new groups
 * and passes them to the engine.
 */
#include "core/devices/dali/dali_groups_page.h"

#include <algorithm>
#include <bit>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_lamp_menus.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"

namespace {

constexpr uint32_t kActive = 0x80000000u;
constexpr uint32_t kAppEnabled = 0x40000000u;
// Group g is bit 8 + g, so G0 is 0x100 and G15 is 0x800000. Lamp records and channel words use the
// same places and can be compared by AND.
constexpr uint32_t kGroupBits = 0xFFFF00;
constexpr uint32_t kLocalID = 0xA0;
constexpr int32_t kShownMode = 5;
constexpr uint32_t kLevelOnly = 0x40000000;
constexpr uint32_t kFlash = 0x41000000;
constexpr uint32_t kRecallMax = 0x105;
// Bits 4-7 of the two Tags have to equal kAddKind and kRemoveKind, which DaliGroupButtonCmd looks
// for; bits 0-3 stay free for the group number.
constexpr uint32_t kAddTag = 0x1000060;
constexpr uint32_t kRemoveTag = 0x70;
constexpr uint32_t kGroupsCmd = 0x02000000;
constexpr uint32_t kAddKind = 6;
constexpr uint32_t kRemoveKind = 7;

uint32_t GroupBits(const TDaliLamp& lamp) { return lamp.Groups & kGroupBits; }

// The channel commands a group: its first command address is a group byte.
bool CommandsGroup(uint32_t channelDA) { return (channelDA & 0xE0) == 0x80; }
uint32_t GroupOfDA(uint32_t channelDA) { return (channelDA >> 1) & 0x0F; }

char StateMark(uint8_t configState) {
    switch (configState) {
    case 0: return '-';
    case 3: return ' ';
    case 4: return '*';
    case 5: return '@';
    default: return '?';
    }
}

// The lamp's short-address slot, which also names the lamp in the Tags: bits 8-15 carry the
// address byte.
uint32_t AddressBits(const TDaliLamp& lamp) { return static_cast<uint32_t>(lamp.ShortAddr) << 8; }
uint32_t LampBits(const TDaliLamp& lamp) { return static_cast<uint32_t>(lamp.index) << 16; }

}  // namespace

TDaliChannelDA DaliChannelDAs(TDALIAC& ac) {
    TDaliChannelDA da{};
    for (int32_t d = 0; d < kDaliChannelsDA; ++d) {
        const uint32_t w = ac.GetDimmConfig(d, kShownMode);
        // Both bits are required; any other channel keeps the 0 from the initialization, which the
        // list and caption functions rely on.
        if ((w & kActive) && (w & kAppEnabled)) da[static_cast<size_t>(d)] = w;
    }
    return da;
}

// Bit 7 clear means a short address and bit 0 set a command, so the odd bytes 0x01..0x7F pass:
// 0x0B is short address 5, while 0 and 0xFF fail.
bool DaliLampHasGear(const TDaliLamp& lamp) { return (lamp.ShortAddr & 0x81) == 1; }

bool DaliLampInList(const TDaliLamp& lamp, const TDaliChannelDA& da, int32_t list) {
    if (!DaliLampHasGear(lamp)) return false;
    const uint32_t b = GroupBits(lamp);
    if (list == kDaliUnassignedList) {
        // GroupBits has cleared the low byte, so the command address in the channel word cannot
        // match here. One shared group is enough to leave this list, while a channel's own list
        // asks for all its groups: with G2 and G3 on the channel, a lamp in G2 alone stands in
        // neither.
        for (int32_t d = 0; d < kDaliGroupChannels; ++d)
            if (b & da[static_cast<size_t>(d)]) return false;
        return true;
    }
    if (list < 0 || list >= kDaliGroupChannels) return false;
    const uint32_t m = da[static_cast<size_t>(list)] & kGroupBits;
    // Without the test for 0, a channel with no groups would take in every gear.
    return m != 0 && (b & m) == m;
}

std::string DaliGroupItemText(const TDaliLamp& lamp) {
    const uint32_t b = GroupBits(lamp);
    std::string text = std::popcount(b) >= 2 ? "!" : " ";
    text += StateMark(lamp.ConfigState);
    std::string name;
    lamp.GetName(true, true, name);
    text += " " + name + " (";
    for (int32_t g = 0; g < 16; ++g)
        if (b & (0x100u << g)) text += " G" + std::to_string(g);
    return text + " )";
}

void DaliRefreshGroupList(const TDALISEARCH& engine, const TDaliChannelDA& da, int32_t list, TDaliGroupList& shown) {
    std::vector<TDaliGroupItem>& items = shown.items;
    // The list is changed in place so that the selection can be followed. It has to arrive sorted
    // by lamp index with one item per lamp, an order the insertion below keeps. The engine must
    // have a record for each of these indices, as the pointer is dereferenced at once.
    for (int32_t j = 0; j < kDaliLampGroup0; ++j) {
        const TDaliLamp& lamp = *engine.Lamp(j);
        const auto at = std::find_if(items.begin(), items.end(), [j](const TDaliGroupItem& i) { return i.lamp == j; });
        // The row is kept as a number, because erase makes the iterator unusable.
        const auto k = static_cast<int32_t>(at - items.begin());
        if (!DaliLampInList(lamp, da, list)) {
            if (at == items.end()) continue;
            items.erase(at);
            // The selection stays on its row, or the last one when that row is gone.
            if (k <= shown.selected) shown.selected = std::min(shown.selected, static_cast<int32_t>(items.size()) - 1);
            continue;
        }
        TDaliGroupItem item{j, DaliGroupItemText(lamp)};
        if (at != items.end()) {
            *at = std::move(item);
            continue;
        }
        const auto before = std::find_if(items.begin(), items.end(), [j](const TDaliGroupItem& i) { return i.lamp > j; });
        const auto p = static_cast<int32_t>(before - items.begin());
        items.insert(before, std::move(item));
        // An insertion at or before the selected row pushes it down, so the same lamp stays
        // selected: row 1 becomes 2 after an insertion at 1. A selection of -1 does not move,
        // since p is at least 0.
        if (p <= shown.selected) ++shown.selected;
    }
    if (shown.selected < 0 && !items.empty()) shown.selected = 0;
    if (items.empty()) shown.selected = -1;
}

TDaliChannelHeader DaliChannelHeader(TDALIAC& ac, const TDaliChannelDA& da, int32_t d) {
    TDaliChannelHeader h;
    if (d < 0 || d >= kDaliGroupChannels || da[static_cast<size_t>(d)] == 0) return h;
    h.shown = true;
    h.caption = ac.GetAssignedDDString(static_cast<int32_t>(kLocalID) + d, 2);
    h.listColor = TDALIAC::GrGetDimmChColor(d);
    // A missing address is recognised by the beginning of the caption itself, so the warning
    // depends on the wording GetAssignedDDString gives. Blue is considered only when there is no
    // warning.
    if (h.caption.starts_with(" << AC")) {
        h.color = TDaliCaptionColor::Red;
        h.warning = true;
    } else if (ac.ChangeAssignedGroupAvailable(d, true)) {
        h.color = TDaliCaptionColor::Blue;
    }
    return h;
}

bool DaliAssignButtonUsable(TDALIAC& ac) {
    // The menu is built after this call, and one visible entry is enough. DaliChannelsNote can
    // come through here as well, so asking for the note may run the analysis too.
    ac.AnalyseMem6();
    const std::vector<TDaliMenuItem> menu = DaliGroupMenu(ac, 0);
    return std::any_of(menu.begin(), menu.end(), [](const TDaliMenuItem& item) { return item.visible; });
}

std::string DaliChannelsNote(TDALIAC& ac, const TDaliChannelDA& da, const LanguageDocument* lng) {
    std::string inactive;
    std::string disabled;
    std::string unaddressed;
    const int32_t channels = std::min(ac.GetNumOfDDimm(), kDaliGroupChannels);
    for (int32_t d = 0; d < channels; ++d) {
        std::string* list = nullptr;
        // A zero word has two reasons, which IsDDActive tells apart. A channel with a word and no
        // warning leaves the pointer null and is not mentioned.
        if (da[static_cast<size_t>(d)] == 0) list = ac.IsDDActive(d) ? &disabled : &inactive;
        else if (DaliChannelHeader(ac, da, d).warning) list = &unaddressed;
        if (list) *list += (list->empty() ? "AC" : ", AC") + std::to_string(d);
    }
    std::string note;
    const auto add = [&](const std::string& channelList, const char* key) {
        if (channelList.empty()) return;
        note += (note.empty() ? "" : "\r") + LngGetTextRepl(lng, key, "%A", channelList);
    };
    add(inactive, "DALIConfig/ChannelsInactive");
    add(disabled, "DALIConfig/ChannelsDisabled");
    add(unaddressed, "DALIConfig/ChannelsNoGroup");
    if (!unaddressed.empty()) {
        // The button is asked about last, once the table is neither known absent nor unread. The
        // sentence joins the line on unaddressed channels, which must therefore be the last one
        // added.
        const char* how = ac.Mem6KnownAbsent()          ? "DALIConfig/ChannelsNoGroupNoTable"
                          : !ac.HasMem6()               ? "DALIConfig/ChannelsNoGroupTableUnread"
                          : DaliAssignButtonUsable(ac) ? "DALIConfig/ChannelsNoGroupButton"
                                                       : "DALIConfig/ChannelsNoGroupMenu";
        note += " " + LngText(lng, how);
    }
    return note;
}

TDaliShortTags DaliShortTags(const TDaliLamp& lamp) {
    // With index 5 and ShortAddr 0x0B, on becomes 0x40050B05, off 0x40050B00 and blink 0x41050B05.
    const uint32_t frame = LampBits(lamp) | AddressBits(lamp);
    TDaliShortTags t;
    t.on = static_cast<int32_t>(kLevelOnly | frame | kRecallMax);
    t.off = static_cast<int32_t>(kLevelOnly | frame);
    t.blink = static_cast<int32_t>(kFlash | frame | kRecallMax);
    t.popup = lamp.index;
    return t;
}

int32_t DaliAddButtonTag(const TDaliLamp& lamp, uint32_t channelDA) {
    if (!DaliLampHasGear(lamp) || !CommandsGroup(channelDA)) return 0;
    // Index 5, ShortAddr 0x0B and channel address 0x85, which is group 2, give 0x01050B62; the
    // remove Tag for them is 0x00050B72.
    return static_cast<int32_t>(LampBits(lamp) | kAddTag | AddressBits(lamp) | GroupOfDA(channelDA));
}

int32_t DaliRemoveButtonTag(const TDaliLamp& lamp, uint32_t channelDA) {
    if (!DaliLampHasGear(lamp) || !CommandsGroup(channelDA)) return 0;
    return static_cast<int32_t>(LampBits(lamp) | AddressBits(lamp) | kRemoveTag | GroupOfDA(channelDA));
}

bool DaliGroupButtonCmd(TDALISEARCH& engine, int32_t tag) {
    const auto t = static_cast<uint32_t>(tag);
    // Zero is the Tag of a button that is off. The two bit tests repeat DaliLampHasGear on the
    // address byte in bits 8-15.
    if (tag <= 0 || !(t & 0x100) || (t & 0x8000)) return false;
    const uint32_t kind = (t >> 4) & 0x0F;
    if (kind != kAddKind && kind != kRemoveKind) return false;
    // The record is picked by the short address in bits 9-14, at most 63, and not by the index in
    // bits 16 and up: 0x01050B62 gives 5.
    const auto lampIndex = static_cast<int32_t>((t >> 9) & 0x3F);
    const TDaliLamp& lamp = *engine.Lamp(lampIndex);
    const uint32_t bit = 0x100u << (t & 0x0F);
    uint32_t groups = 0;
    // The engine gets the whole new set, not the change, so groups to be kept must be in it:
    // removing G2 from G2 and G5 leaves 0x2000.
    if (kind == kRemoveKind) groups = GroupBits(lamp) & ~bit;
    // The controller's gear table keeps one group per gear; an older dimmer keeps them all.
    else if (TDALIAC::HasDaliACObj(engine.DaliACMB2.get())) groups = bit;
    else groups = GroupBits(lamp) | bit;
    engine.LampConfigCmd(lampIndex, kGroupsCmd | groups);
    // Any flashing is left to the engine: a command word below 1 asks it for nothing.
    engine.RCFLASHCmd(-1, 0);
    // True says that the Tag was understood; no result of the two engine calls is looked at.
    return true;
}
