/*
 * Builds the lamp and group popup menus as plain item trees from the present state of the engine
 * and the controller, and carries out what is chosen in them. Nothing is kept between calls: a
 * click on the lamp menu builds the menu again and looks its word up there, so one set of
 * conditions decides both what is shown and what reaches the engine. In the lamp menu an item's
 * word is an engine command, in the group menu a channel number. Group assignments, single or for
 * the following channels, go through one range check before the link table changes.
 */
#include "core/devices/dali/dali_lamp_menus.h"

#include <algorithm>

#include "core/devices/dali/dali_address_texts.h"
#include "core/devices/dali/dali_search.h"
#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kMenuChannels = 6;
constexpr int32_t kLastGroup = 15;
constexpr uint32_t kLocalID = 0xA0;
constexpr uint32_t kSetGroup = 0x03000000;
constexpr uint32_t kTitle = 0x100;
// Words of the two submenu parents, not commands. Being non-zero they keep the parents visible
// without the debug functions, and FindWord does not match them because it compares words on items
// without children.
constexpr uint32_t kSubmenuGroups = 1;
constexpr uint32_t kSubmenuGroups815 = 2;

const LanguageDocument* Lng(const TTOLKElement* element) { return element ? element->lngSoubor : nullptr; }

// At least two hex digits, no leading zeros beyond them.
std::string ShortHex(uint32_t v) {
    std::string s = IntToHexStrAnsi(v, 8);
    // The cut stays at least two digits from the end: 0x105 is "00000105", first non-zero digit at
    // 5, giving "105"; 5 is cut at 6 instead of 7, giving "05"; zero has no such digit and gives
    // "00".
    const size_t first = s.find_first_not_of('0');
    return s.substr(std::min(first == std::string::npos ? s.size() : first, s.size() - 2));
}

struct MenuBuilder {
    const LanguageDocument* lng;
    bool debug;
    TDaliMenuItem Item(std::string name, const std::string& key, uint32_t word, bool visible, bool enabled) const {
        TDaliMenuItem item;
        item.name = std::move(name);
        item.word = word;
        // A key with a blank is a literal text and comes back as it stands.
        item.caption = LngText(lng, key);
        // The top byte is the command and the rest its argument, so 0x41000105 shows as [41:105].
        if (debug) item.caption += " [" + IntToHexStrAnsi(word >> 24, 2) + ":" + ShortHex(word & 0xFFFFFF) + "]";
        item.visible = visible && (word != 0 || debug);
        item.enabled = enabled;
        return item;
    }
};

// Depth first, and a hidden or disabled parent shuts off its whole branch, whatever its children
// say. The result points into the vector passed in, so it is valid only as long as that menu
// lives.
const TDaliMenuItem* FindWord(const std::vector<TDaliMenuItem>& items, uint32_t word) {
    for (const TDaliMenuItem& item : items) {
        if (!item.visible || !item.enabled) continue;
        if (item.items.empty() && item.word == word) return &item;
        if (const TDaliMenuItem* inner = FindWord(item.items, word)) return inner;
    }
    return nullptr;
}

}  // namespace

std::vector<TDaliMenuItem> DaliLampMenu(const TDALISEARCH& engine, int32_t lampIndex, bool debugFunctions) {
    const TDaliLamp* lamp = lampIndex >= 0 && lampIndex < kDaliLampGroup0 ? engine.Lamp(lampIndex) : nullptr;
    if (!lamp) return {};
    const MenuBuilder m{Lng(engine.Prvek), debugFunctions};
    const int32_t s = engine.GetLampSAState(lampIndex);
    const bool usable = s >= 0 && s != 4;
    // Free is the narrower condition: states 0 and 1 are also usable. In any other usable state
    // the items tied to it still stand in the menu but are greyed.
    const bool free = s == 0 || s == 1;
    const bool rcache = engine.isDaliDrvWithRCache();
    const auto L = static_cast<uint32_t>(lampIndex);
    std::string name;
    lamp->GetName(true, true, name);
    std::string groups;
    DaliGroupMaskToText(lamp->GetGroups(false), false, true, groups);

    std::vector<TDaliMenuItem> menu;
    TDaliMenuItem title = m.Item("LampPopupTitle", "", kTitle + L, true, false);
    // The name goes in front of what Item made, so that the debug suffix stays at the end.
    title.caption = name + title.caption;
    menu.push_back(std::move(title));
    menu.push_back(m.Item("LampPopupOn", "DALIConfig/LampOn", 0x24000005, usable, usable));
    menu.push_back(m.Item("LampPopupOff", "DALIConfig/LampOff", 0x24000000, usable, usable));
    menu.push_back(m.Item("LampPopupFlash", "DALIConfig/LampFlash", 0x41000105, usable, usable));
    const bool lost = lamp->ConfigState == 1;
    menu.push_back(m.Item("LampPopupEraseLost", "DALIConfig/RemoveLampBtn", 0x01000000, lost, lost));
    const bool collision = lamp->ConfigState == 5;
    TDaliMenuItem repair = m.Item("LampPopupGroupCollision", "DALIConfig/RepareGroups", 0, collision, collision);
    // These words share the top byte with the group items, but their low bytes start at 0x81 and
    // so cannot meet groups 0 to 15.
    repair.items = {m.Item("LampPopupGroupFromRead", "DALIConfig/RepareGroupsAsCG", 0x03000082, collision, collision),
                    m.Item("LampPopupGroupFromChange", "DALIConfig/RepareGroupsAsPA", 0x03000081, collision, collision),
                    m.Item("LampPopupGroupFromMB2", "DALIConfig/RepareGroupsAsAC", 0x03000083, collision, collision)};
    menu.push_back(std::move(repair));
    menu.push_back(m.Item("LampPopupGroupClear", " Remove from all groups", 0x02000000, usable, usable && free));
    TDaliMenuItem set = m.Item("LampPopupGroupSet", "", kSubmenuGroups, usable, usable && free);
    set.caption = " Groups (" + groups + ")" + set.caption;
    TDaliMenuItem more = m.Item("LampPopupGroupSetG0815", " ...", kSubmenuGroups815, usable, true);
    // One pass fills both lists, G0 to G7 in the submenu and G8 to G15 in its "..." part. Bit n of
    // the group mask ticks item n.
    for (uint32_t n = 0; n <= kLastGroup; ++n) {
        TDaliMenuItem g = m.Item("LampPopupGroupSetG" + std::to_string(n), " Change to G" + std::to_string(n), kSetGroup + n,
                                 usable, usable && free);
        g.checkable = true;
        g.checked = (lamp->GetGroups(false) >> n) & 1;
        (n < 8 ? set.items : more.items).push_back(std::move(g));
    }
    // Moved in only after the loop, since items added to it later would not reach the menu.
    set.items.push_back(std::move(more));
    menu.push_back(std::move(set));
    menu.push_back(m.Item("LampPopupGroupRead", " Nacist skupiny z CG", 0, usable, free));
    menu.push_back(m.Item("LampPopupReadConfig", " Nacist nastaveni CG", 0, usable, free));
    menu.push_back(m.Item("LampPopupNameChange", "DALIConfig/LampMenuName", 0x06000000, usable, free));
    menu.push_back(m.Item("LampPopupSetup", "DALIConfig/LampMenuConfig", 0x07000000, usable, true));
    menu.push_back(m.Item("LampPopupShortClear", "DALIConfig/LampMenuClearAddress", 0, usable && rcache, free));
    menu.push_back(m.Item("LampPopupShortSet", "DALIConfig/LampMenuChangeAddress", 0x04000000, usable && rcache, free));
    return menu;
}

bool DaliLampMenuClick(TDALISEARCH& engine, int32_t lampIndex, uint32_t word, bool debugFunctions) {
    // Looking the word up in a fresh menu catches a lamp whose state changed while the popup was
    // open. The debug flag must be the one the menu was shown with, as it changes which items are
    // visible.
    if (!FindWord(DaliLampMenu(engine, lampIndex, debugFunctions), word)) return false;
    engine.LampConfigCmd(lampIndex, word);
    return true;
}

std::vector<TDaliMenuItem> DaliGroupMenu(TDALIAC& ac, int32_t group) {
    std::vector<TDaliMenuItem> menu;
    const bool offered = ac.HasMem6() && ac.ChangeAssignedGroupAvailable(group, false);
    for (int32_t d = 0; d < kMenuChannels; ++d) {
        TDaliMenuItem item;
        item.name = "GroupPopupDD" + std::to_string(d) + "Assign";
        item.word = static_cast<uint32_t>(d);
        item.visible = offered && d < ac.GetNumOfDDimm() && ac.IsDDActive(d);
        item.enabled = true;
        if (item.visible) {
            const std::string text = LngText(Lng(ac.Prvek), "Dimm/Config/DALIConfig/GroupMenuAssignCh");
            item.caption = StrReplace(StrReplace(text, "%G", "G" + std::to_string(group), true), "%D",
                                      ac.GetAssignedDDString(static_cast<int32_t>(kLocalID) + d, 4), true);
        }
        // Channels that are not offered are added too, hidden and without caption, so the list has
        // six items and the index equals the channel.
        menu.push_back(std::move(item));
    }
    return menu;
}

bool DaliAssignGroup(TDALIAC& ac, int32_t channel, int32_t group) {
    // The table cannot take a group above G15: such an index would be read as an address list.
    if (!ac.HasMem6() || channel < 0 || group < 0 || group > kLastGroup) return false;
    ac.ChangeAssignedGroup(static_cast<uint32_t>(channel), static_cast<uint32_t>(group), false);
    return true;
}

bool DaliAskFollowingGroups(const TDALIAC& ac, int32_t channel) { return channel == 0 && ac.GetNumOfDDimmFix() > 1; }

std::string DaliFollowingGroupsQuestion(TDALIAC& ac, int32_t group) {
    const std::string text = LngText(Lng(ac.Prvek), "Dimm/Config/DALIConfig/GroupMenuAssignAsk");
    return StrReplace(StrReplace(text, "%G", "G" + std::to_string(group), true), "%D",
                      ac.GetAssignedDDString(static_cast<int32_t>(kLocalID), 4), true);
}

void DaliAssignFollowingGroups(TDALIAC& ac, int32_t group) {
    // With group 13 on channel 0, channels 1 and 2 get G14 and G15; channel 3 would need 16, which
    // ends the loop.
    for (int32_t c = 1; c < ac.GetNumOfDDimm() && group + c <= kLastGroup; ++c) DaliAssignGroup(ac, c, group + c);
}
