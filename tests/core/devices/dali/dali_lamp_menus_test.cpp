// The lamp and group menus of the DALI configuration dialog: what they offer by the lamp's
// state and the debug functions, what a chosen word does, and the assignment of groups to the
// DALI channels with the following channels.
#include "core/devices/dali/dali_lamp_menus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/devices/dali/dali_groups_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Group n is bit n of a mask, so G(4) is 0x10. The lamp's wanted groups use the same bits moved up
// by eight, which is why the tests below write G(3) << 8 for group 3.
constexpr uint32_t G(int n) { return 1u << n; }
constexpr uint32_t kRCache = 0x01;

class DaliLampMenus : public testing::Test {
protected:
    // The expected captions are English or come from LngText, so a failed language load has to
    // stop the test before captions are compared.
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
    static void Debug(bool on) { Ctx().appModeFlags.DbgFcnEn = on ? 1 : 0; }
};

// Walks the submenus recursively and files every item under its name, so a test can reach a nested
// item without knowing its depth. Of two items with the same name the later one would replace the
// earlier.
void Flatten(const std::vector<TDaliMenuItem>& items, std::map<std::string, TDaliMenuItem>& out) {
    for (const TDaliMenuItem& i : items) {
        out[i.name] = i;
        Flatten(i.items, out);
    }
}

// The map holds copies, so it stays valid after the menu vector is gone. Tests read it with at(),
// which throws on a missing name: an absent item fails the test, while a hidden one is still
// found.
std::map<std::string, TDaliMenuItem> Menu(const TDALISEARCH& e, int32_t lamp, bool debug) {
    std::map<std::string, TDaliMenuItem> out;
    Flatten(DaliLampMenu(e, lamp, debug), out);
    return out;
}

// Gives the group address now assigned to channel d, whose own address is 0xA0 + d. The low byte
// is 0x80 plus twice the group: G2 reads as 0x84, G15 as 0x9E.
uint32_t ChannelGroup(TDALIAC& ac, int32_t d) { return ac.GetAssignedCmdAddr(0, 0xA0u + static_cast<uint32_t>(d), true) & 0xFF; }

TEST_F(DaliLampMenus, WordZeroItemsStandOnlyWithTheDebugFunctions) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    rig.engine->RCacheAvailable = kRCache;
    rig.Gear(5, G(1) | G(2), 5, "Hall");  // a group collision
    const char* wordZero[] = {"LampPopupGroupCollision", "LampPopupGroupRead", "LampPopupReadConfig", "LampPopupShortClear"};
    const auto plain = Menu(*rig.engine, 5, false);
    for (const char* name : wordZero) EXPECT_FALSE(plain.at(name).visible) << name;
    EXPECT_TRUE(plain.at("LampPopupOn").visible);
    EXPECT_EQ(plain.at("LampPopupOn").caption, LngText(nullptr, "DALIConfig/LampOn"));
    EXPECT_EQ(plain.at("LampPopupTitle").caption, "A5 : Hall");
    EXPECT_FALSE(plain.at("LampPopupTitle").enabled);
    EXPECT_EQ(plain.at("LampPopupGroupSet").caption, " Groups (G1,G2)");
    EXPECT_EQ(plain.at("LampPopupGroupClear").caption, " Remove from all groups");
    EXPECT_TRUE(plain.at("LampPopupGroupSetG2").checked);
    EXPECT_FALSE(plain.at("LampPopupGroupSetG3").checked);
    EXPECT_TRUE(plain.at("LampPopupGroupSetG15").visible);

    // With the debug functions each caption also shows its menu word in brackets, the top byte
    // before the low part: the word 0x24000005 of the lamp-on item appears as [24:05].
    const auto debug = Menu(*rig.engine, 5, true);
    for (const char* name : wordZero) EXPECT_TRUE(debug.at(name).visible) << name;
    EXPECT_EQ(debug.at("LampPopupGroupRead").caption, " Nacist skupiny z CG [00:00]");
    EXPECT_EQ(debug.at("LampPopupTitle").caption, "A5 : Hall [00:105]");
    EXPECT_EQ(debug.at("LampPopupGroupFromMB2").caption, LngText(nullptr, "DALIConfig/RepareGroupsAsAC") + " [03:83]");
    EXPECT_EQ(debug.at("LampPopupOn").caption, LngText(nullptr, "DALIConfig/LampOn") + " [24:05]");
}

TEST_F(DaliLampMenus, ItemsByTheLampsState) {
    struct Case {
        const char* name;
        uint8_t configState;
        bool pendingMove;  // the gear is to move into the slot
        bool groupsChanged;
        bool usable;
        bool free;
    };
    // The two flags separate two conditions. A pending move still lets commands reach the lamp,
    // but blocks edits of its name and groups until the move is done.
    const Case cases[] = {
        {"known, nothing to write", 3, false, false, true, true},
        {"groups changed", 4, false, true, true, true},
        {"a move pending", 3, true, false, true, false},
    };
    for (const Case& c : cases) {
        DaliGroupsRig rig(1, 0x01, {{0, 0}});
        TDaliLamp& lamp = rig.Gear(7, G(0), c.configState);
        if (c.pendingMove) lamp.OldShortAddr = 0x21;
        // Only the wanted groups change here. The gear was set up as reading G0, so wanting G3
        // (0x800) leaves a difference still to be written.
        if (c.groupsChanged) lamp.Groups = G(3) << 8;
        const auto m = Menu(*rig.engine, 7, false);
        EXPECT_EQ(m.at("LampPopupOn").enabled, c.usable) << c.name;
        // Removing the groups needs both conditions, while the lamp-on item above needs only a
        // usable lamp; the pending move is the case that tells them apart.
        EXPECT_EQ(m.at("LampPopupGroupClear").enabled, c.usable && c.free) << c.name;
        EXPECT_EQ(m.at("LampPopupNameChange").enabled, c.free) << c.name;
        EXPECT_TRUE(m.at("LampPopupSetup").enabled) << c.name;
        EXPECT_FALSE(m.at("LampPopupShortSet").visible) << c.name;  // no address cache
        EXPECT_FALSE(m.at("LampPopupEraseLost").visible) << c.name;
    }
    // A lost lamp is one the engine remembers but no longer finds. It gets the erase item, and its
    // commands are hidden rather than greyed out.
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    rig.Gear(9, 0, 1);  // lost
    rig.engine->Lamp(9)->ShortAddr = 255;
    const auto lost = Menu(*rig.engine, 9, false);
    EXPECT_TRUE(lost.at("LampPopupEraseLost").visible);
    EXPECT_FALSE(lost.at("LampPopupOn").visible);
    // A slot without gear offers nothing but its title.
    const auto empty = Menu(*rig.engine, 20, true);
    // The menu is built with the debug functions on, so this also shows that they reveal nothing
    // for an empty slot.
    for (const auto& [name, item] : empty) EXPECT_EQ(item.visible, name == "LampPopupTitle") << name;
    // Lamps have the indexes 0 to 63. Index 64 is already the first group record, so no menu is
    // built at all, not even a title.
    EXPECT_TRUE(DaliLampMenu(*rig.engine, 64, false).empty());
}

TEST_F(DaliLampMenus, AChosenWordGoesToTheEngineOnlyWhereTheMenuOffersIt) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    TDaliLamp& lamp = rig.Gear(7, G(0));
    // The low part of the word is the group. Choosing G4 replaces the lamp's groups instead of
    // adding to them: the lamp began with G0 (0x100) and ends with 0x1000 alone.
    EXPECT_TRUE(DaliLampMenuClick(*rig.engine, 7, 0x03000004, false));
    EXPECT_EQ(lamp.Groups, G(4) << 8);
    EXPECT_TRUE(DaliLampMenuClick(*rig.engine, 7, 0x02000000, false));
    EXPECT_EQ(lamp.Groups, 0u);
    // Not offered: the repair without collision, a word of no item, any word to an empty slot.
    EXPECT_FALSE(DaliLampMenuClick(*rig.engine, 7, 0x03000082, false));
    // 0x10 would be group 16, one past G15, the last group the menu has.
    EXPECT_FALSE(DaliLampMenuClick(*rig.engine, 7, 0x03000010, false));
    EXPECT_FALSE(DaliLampMenuClick(*rig.engine, 20, 0x03000004, true));
    // A refused word must leave the slot as it was: no wanted groups, no address and, after the
    // lamp-on word below, no command waiting for the bus.
    EXPECT_EQ(rig.engine->Lamp(20)->Groups, 0u);
    EXPECT_EQ(rig.engine->Lamp(20)->ShortAddr, 0);
    EXPECT_FALSE(DaliLampMenuClick(*rig.engine, 20, 0x24000005, true));
    EXPECT_EQ(rig.engine->NewRqDaliCmd, 0);
}

TEST_F(DaliLampMenus, GroupMenuOffersTheActiveChannels) {
    // The mask 0x05 activates channels 0 and 2 of the three, and the link table ties group 4 to
    // channel 0.
    DaliGroupsRig rig(3, 0x05, {{4, 0}});
    TDALIAC& ac = *rig.engine->DaliACMB2;
    const std::vector<TDaliMenuItem> menu = DaliGroupMenu(ac, 0);
    // The menu keeps a fixed six entries and hides those that do not apply, so an entry's position
    // and its word both equal the channel number.
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_TRUE(menu[0].visible);
    EXPECT_FALSE(menu[1].visible);  // inactive
    EXPECT_TRUE(menu[2].visible);
    EXPECT_FALSE(menu[3].visible);  // no such channel
    EXPECT_EQ(menu[2].word, 2u);
    EXPECT_NE(menu[0].caption.find("G0"), std::string::npos) << menu[0].caption;
    EXPECT_NE(menu[0].caption.find("AC0 <- "), std::string::npos) << menu[0].caption;
    // Without a link table nothing is offered and nothing assigned.
    DaliEngineRig bare(DaliDeviceSpec().Apps(3).AcCfg(DaliChannelsConfig(0x07, 3)));
    bare.Start();
    for (const TDaliMenuItem& i : DaliGroupMenu(*bare.engine->DaliACMB2, 0)) EXPECT_FALSE(i.visible);
    EXPECT_FALSE(DaliAssignGroup(*bare.engine->DaliACMB2, 0, 3));
}

TEST_F(DaliLampMenus, FollowingChannelsTakeTheFollowingGroupsUpToG15) {
    struct Case {
        int32_t group;
        std::vector<uint32_t> channelAddr;  // channels 0..2 afterwards
    };
    // In the first case channels 0 to 2 get G2, G3 and G4. In the second, channels 0 and 1 get G14
    // and G15; channel 2 would need G16, which does not exist, so its old link to G8 (0x90) stays.
    const Case cases[] = {
        {2, {0x84, 0x86, 0x88}},
        {14, {0x9C, 0x9E, 0x90}},  // channel 2 keeps G8
    };
    for (const Case& c : cases) {
        DaliGroupsRig rig(3, 0x07, {{0, 0}, {1, 1}, {8, 2}});
        TDALIAC& ac = *rig.engine->DaliACMB2;
        // The chosen channel is assigned first and the question about the others comes after, the
        // same order as in the dialog's flow: channel 0 asks, channel 1 does not, although channel
        // 2 follows it.
        ASSERT_TRUE(DaliAssignGroup(ac, 0, c.group));
        ASSERT_TRUE(DaliAskFollowingGroups(ac, 0));
        EXPECT_FALSE(DaliAskFollowingGroups(ac, 1));
        EXPECT_NE(DaliFollowingGroupsQuestion(ac, c.group).find("G" + std::to_string(c.group)), std::string::npos);
        // The group passed is the one channel 0 already has. The following channels count up from
        // it, so channel 1 takes group + 1.
        DaliAssignFollowingGroups(ac, c.group);
        for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(ChannelGroup(ac, d), c.channelAddr[static_cast<size_t>(d)]) << c.group << " " << d;
        // Nothing was written beyond the table's 16 groups.
        EXPECT_EQ(ac.GCCount, 16);
    }
    // A single channel has none after it, so there is nothing to ask.
    DaliGroupsRig one(1, 0x01, {{0, 0}});
    EXPECT_FALSE(DaliAskFollowingGroups(*one.engine->DaliACMB2, 0));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
