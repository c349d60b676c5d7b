// The groups page of the DALI configuration dialog: which lamps stand in which list, the texts
// of items and channel captions, the short panel's commands on the simulated bus, and the add
// and remove buttons.
#include "core/devices/dali/dali_groups_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_groups_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr uint32_t G(int n) { return 1u << n; }
std::string En(const char* key) { return LngText(nullptr, key); }

std::vector<int32_t> Lamps(const TDaliGroupList& list) {
    std::vector<int32_t> out;
    for (const TDaliGroupItem& i : list.items) out.push_back(i.lamp);
    return out;
}

TDaliGroupList Refreshed(DaliGroupsRig& rig, int32_t list, TDaliGroupList shown = {}) {
    DaliRefreshGroupList(*rig.engine, DaliChannelDAs(*rig.engine->DaliACMB2), list, shown);
    return shown;
}

TEST(DaliGroupsPage, ALampInTwoChannelsGroupsStandsInBothListsMarked) {
    DaliGroupsRig rig(2, 0x03, {{1, 0}, {3, 1}});
    rig.Gear(5, G(1) | G(3), 4, "Hall");
    rig.Gear(6, G(1));
    rig.Gear(7, G(9));
    rig.Gear(8, 0);
    for (int32_t list : {0, 1}) {
        const TDaliGroupList shown = Refreshed(rig, list);
        ASSERT_FALSE(shown.items.empty()) << list;
        EXPECT_EQ(shown.items[0].lamp, 5);
        EXPECT_EQ(shown.items[0].text, "!* A5 : Hall ( G1 G3 )");
    }
    EXPECT_EQ(Lamps(Refreshed(rig, 0)), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(Lamps(Refreshed(rig, 1)), (std::vector<int32_t>{5}));
    // Lamps of no shown channel's group, and those without groups, are unassigned.
    const TDaliGroupList free = Refreshed(rig, kDaliUnassignedList);
    EXPECT_EQ(Lamps(free), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(free.items[0].text, "   A7 : (A7) ( G9 )");
    EXPECT_EQ(free.items[1].text, "   A8 : (A8) ( )");
}

TEST(DaliGroupsPage, StateMarksOfTheItems) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    const std::pair<uint8_t, char> cases[] = {{0, '-'}, {1, '?'}, {3, ' '}, {4, '*'}, {5, '@'}, {7, '?'}};
    for (const auto& [state, mark] : cases) {
        const std::string text = DaliGroupItemText(rig.Gear(2, G(0), state));
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text[1], mark) << int(state);
        EXPECT_EQ(text[0], ' ');
    }
}

TEST(DaliGroupsPage, AChannelWithoutEnabledApplicationObjectHasNoListAndItsLampsAreUnassigned) {
    DaliGroupsRig rig(3, 0x07, {{1, 0}, {3, 1}, {4, 2}});
    rig.device->ObjectOfIndex(1)->MemConfig[1] = 0;  // channel 1's object is off
    rig.Gear(5, G(3));
    rig.Gear(6, G(4));
    TDALIAC& ac = *rig.engine->DaliACMB2;
    const TDaliChannelDA da = DaliChannelDAs(ac);
    EXPECT_EQ(da[1], 0u);
    EXPECT_NE(da[2], 0u);
    EXPECT_FALSE(DaliChannelHeader(ac, da, 1).shown);
    EXPECT_TRUE(DaliChannelHeader(ac, da, 2).shown);
    EXPECT_TRUE(Refreshed(rig, 1).items.empty());
    EXPECT_EQ(Lamps(Refreshed(rig, kDaliUnassignedList)), (std::vector<int32_t>{5}));
    EXPECT_EQ(Lamps(Refreshed(rig, 2)), (std::vector<int32_t>{6}));
    // An inactive channel is not shown either.
    ACObject(*rig.device)->MemConfig[6] = 0x03;
    EXPECT_EQ(DaliChannelDAs(ac)[2], 0u);
}

TEST(DaliGroupsPage, ThePageSaysWhichChannelsItDoesNotShowAndWhy) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const auto note = [](DaliGroupsRig& rig) {
        TDALIAC& ac = *rig.engine->DaliACMB2;
        return DaliChannelsNote(ac, DaliChannelDAs(ac), nullptr);
    };
    const auto inactive = [](const std::string& channels) {
        return LngGetTextRepl(nullptr, "DALIConfig/ChannelsInactive", "%A", channels);
    };
    const auto disabled = [](const std::string& channels) {
        return LngGetTextRepl(nullptr, "DALIConfig/ChannelsDisabled", "%A", channels);
    };
    {
        // Every channel inactive: G0's lamps stand unassigned, and the page says why.
        DaliGroupsRig rig(2, 0x00, {{0, 0}, {1, 1}});
        rig.Gear(0, G(0));
        EXPECT_EQ(Lamps(Refreshed(rig, kDaliUnassignedList)), (std::vector<int32_t>{0}));
        const std::string text = note(rig);
        EXPECT_EQ(text, inactive("AC0, AC1"));
        EXPECT_NE(text.find("AC0, AC1"), std::string::npos) << text;
    }
    {
        DaliGroupsRig rig(3, 0x05, {{0, 0}, {1, 1}, {2, 2}});
        EXPECT_EQ(note(rig), inactive("AC1"));
        rig.device->ObjectOfIndex(2)->MemConfig[1] = 0;  // channel 2 active, its output switched off
        EXPECT_EQ(note(rig), inactive("AC1") + "\r" + disabled("AC2"));
    }
    {
        DaliGroupsRig rig(2, 0x03, {{0, 0}, {1, 1}});
        EXPECT_EQ(note(rig), "") << "every channel shown: nothing to say";
    }
    {
        // A shown channel that commands no group (its caption red) drives no lamp either: the
        // page says so in words, after the channels it does not show.
        const auto noGroup = [](const std::string& channels) {
            return LngGetTextRepl(nullptr, "DALIConfig/ChannelsNoGroup", "%A", channels);
        };
        DaliGroupsRig rig(4, 0x0D, {{1, 0}});
        rig.Gear(3, G(5));
        EXPECT_EQ(note(rig), inactive("AC1") + "\r" + noGroup("AC2, AC3") + " " + En("DALIConfig/ChannelsNoGroupButton"));
        EXPECT_NE(noGroup("AC2, AC3").find("AC2, AC3"), std::string::npos);
        EXPECT_TRUE(Refreshed(rig, 2).items.empty());
        EXPECT_EQ(Lamps(Refreshed(rig, kDaliUnassignedList)), (std::vector<int32_t>{3}));
    }
}

// The note names the way a group can be given to a channel that commands none, as the device
// stands: the " ! " button while its menu (of G0) offers a channel, else the group menus of the
// lamp page while the link table is there, else why no group can be given at all: the device was
// read and holds no link table (it refused memory type 6, or sent it empty), or its table has
// not been read yet (the device not read, the memory's read waiting or failed).
TEST(DaliGroupsPage, TheNoteSaysHowAGroupIsAssignedWhenTheWarningButtonCanDoNothing) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    enum class Table { Held, Refused, ReadEmpty, DeviceUnread, ReadWaiting, ReadFailed };
    struct Case {
        const char* what;
        bool g0OnAC0;
        Table table;
        bool usable;
        const char* remedy;
    };
    const Case cases[] = {
        {"G0 free", false, Table::Held, true, "DALIConfig/ChannelsNoGroupButton"},
        {"G0 already on AC0", true, Table::Held, false, "DALIConfig/ChannelsNoGroupMenu"},
        {"device read, memory 6 refused", false, Table::Refused, false, "DALIConfig/ChannelsNoGroupNoTable"},
        {"device read, memory 6 empty", false, Table::ReadEmpty, false, "DALIConfig/ChannelsNoGroupNoTable"},
        {"device not read", false, Table::DeviceUnread, false, "DALIConfig/ChannelsNoGroupTableUnread"},
        {"memory 6 still to read", false, Table::ReadWaiting, false, "DALIConfig/ChannelsNoGroupTableUnread"},
        {"memory 6 read failed", false, Table::ReadFailed, false, "DALIConfig/ChannelsNoGroupTableUnread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaliGroupsRig rig(3, 0x07, {{1, 1}});
        if (c.g0OnAC0) SetMem6(*rig.device, DaliGroupTables({{0, 0}, {1, 1}}));
        TTOLKMem& m6 = rig.device->MemType6;
        if (c.table != Table::Held) m6 = TTOLKMem{};
        rig.device->MemBase.ReadDate = c.table == Table::DeviceUnread ? 0 : 45000.5;
        if (c.table == Table::ReadEmpty) m6.State = msRead;
        if (c.table == Table::ReadWaiting) m6.State = msPresent;
        if (c.table == Table::ReadFailed) m6.ReadFault = kReadFaultShort;
        TDALIAC& ac = *rig.engine->DaliACMB2;
        ac.AnalyseMem6();
        const TDaliChannelDA da = DaliChannelDAs(ac);
        EXPECT_TRUE(DaliChannelHeader(ac, da, 2).warning);
        EXPECT_EQ(DaliAssignButtonUsable(ac), c.usable);
        EXPECT_EQ(ac.Mem6KnownAbsent(), std::string(c.remedy) == "DALIConfig/ChannelsNoGroupNoTable");
        const std::string note = DaliChannelsNote(ac, da, nullptr);
        EXPECT_TRUE(note.ends_with(" " + En(c.remedy))) << note;
        // What the note tells to do is what can be done: a device read already is not sent to
        // be read, and one that may hold a table is not said to hold none.
        EXPECT_EQ(note.find("Read the device") != std::string::npos, std::string(c.remedy).ends_with("TableUnread"))
            << note;
        EXPECT_FALSE(note.ends_with(":")) << note;
    }
}

TEST(DaliGroupsPage, ListsKeepLampOrderAndTheirSelection) {
    DaliGroupsRig rig(1, 0x01, {{2, 0}});
    for (int32_t n : {3, 6, 9}) rig.Gear(n, G(2));
    TDaliGroupList shown = Refreshed(rig, 0);
    EXPECT_EQ(Lamps(shown), (std::vector<int32_t>{3, 6, 9}));
    EXPECT_EQ(shown.selected, 0);  // a list without selection gets its first item

    shown.selected = 2;  // lamp 9
    rig.Gear(1, G(2));   // new before the selection: it moves along
    shown = Refreshed(rig, 0, shown);
    EXPECT_EQ(Lamps(shown), (std::vector<int32_t>{1, 3, 6, 9}));
    EXPECT_EQ(shown.selected, 3);

    rig.Gear(3, G(5));  // gone before the selection: the selection stays on its row
    shown = Refreshed(rig, 0, shown);
    EXPECT_EQ(Lamps(shown), (std::vector<int32_t>{1, 6, 9}));
    EXPECT_EQ(shown.selected, 2);

    rig.Gear(9, 0);  // the selected last one gone: the last item
    shown = Refreshed(rig, 0, shown);
    EXPECT_EQ(Lamps(shown), (std::vector<int32_t>{1, 6}));
    EXPECT_EQ(shown.selected, 1);

    rig.engine->Lamp(6)->ShortAddr = 0;  // the record knows no gear any more
    rig.engine->Lamp(1)->Name = "Desk";
    shown = Refreshed(rig, 0, shown);
    ASSERT_EQ(Lamps(shown), (std::vector<int32_t>{1}));
    EXPECT_EQ(shown.items[0].text, "   A1 : Desk ( G2 )");
    EXPECT_EQ(shown.selected, 0);

    rig.Gear(1, 0);
    shown = Refreshed(rig, 0, shown);
    EXPECT_TRUE(shown.items.empty());
    EXPECT_EQ(shown.selected, -1);
}

TEST(DaliGroupsPage, ChannelCaptionsByCommandAddress) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    DaliGroupsRig rig(2, 0x03, {{1, 0}});  // channel 1 has no command address
    TDALIAC& ac = *rig.engine->DaliACMB2;
    const TDaliChannelDA da = DaliChannelDAs(ac);
    const TDaliChannelHeader with = DaliChannelHeader(ac, da, 0);
    EXPECT_TRUE(with.caption.starts_with("G1 << AC0: ")) << with.caption;
    EXPECT_NE(with.color, TDaliCaptionColor::Red);
    EXPECT_FALSE(with.warning);
    EXPECT_EQ(with.listColor, TDALIAC::GrGetDimmChColor(0));

    const TDaliChannelHeader without = DaliChannelHeader(ac, da, 1);
    EXPECT_TRUE(without.shown);
    EXPECT_TRUE(without.caption.starts_with(" << AC1: ")) << without.caption;
    EXPECT_EQ(without.color, TDaliCaptionColor::Red);
    EXPECT_TRUE(without.warning);
    // Nothing to add to or remove from: the channel commands no group.
    EXPECT_EQ(DaliAddButtonTag(rig.Gear(4, 0), da[1]), 0);
    EXPECT_EQ(DaliRemoveButtonTag(rig.Gear(4, 0), da[1]), 0);
}

TEST(DaliGroupsPage, ShortPanelTagsCombineTheAddressByOr) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    const TDaliShortTags t = DaliShortTags(rig.Gear(5, 0));
    EXPECT_EQ(t.on, 0x40050B05);
    EXPECT_EQ(t.off, 0x40050B00);
    EXPECT_EQ(t.blink, 0x41050B05);
    EXPECT_EQ(t.popup, 5);
}

// ON, OFF and blink of the short panel go to the engine as they are and reach the bus at A5.
TEST(DaliGroupsPage, ShortPanelSwitchesTheLampOnTheSimulatedBus) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    rig.gateway.bus.gear = {DaliGear(5)};
    rig.Lock();
    const TDaliShortTags t = DaliShortTags(rig.Gear(5, 0));
    for (const auto& [tag, frame] : {std::pair{t.on, "0B05"}, std::pair{t.off, "0B00"}}) {
        rig.gateway.bus.frames.clear();
        rig.engine->RCFLASHCmd(tag, 0);
        for (int i = 0; i < 100 && rig.gateway.bus.FrameTexts().empty(); ++i) rig.Tick();
        EXPECT_EQ(rig.gateway.bus.FrameTexts(), (DaliTexts{frame}));
        ASSERT_TRUE(rig.RunToState(1, 100));
    }
    EXPECT_EQ(rig.gateway.bus.gear[0].level, 0);
}

TEST(DaliGroupsPage, AddAndRemoveButtons) {
    struct Case {
        const char* name;
        bool withAC;
        bool add;
        uint32_t groupsAfter;
    };
    const Case cases[] = {
        {"add with controller object: only the channel's group", true, true, G(2)},
        {"add without controller object: the group joins", false, true, G(2) | G(7) | G(9)},
        {"remove: the channel's group goes", true, false, G(7) | G(9)},
    };
    for (const Case& c : cases) {
        DaliGroupsRig rig(1, 0x01, {{2, 0}}, c.withAC);
        TDaliLamp& lamp = rig.Gear(12, G(7) | G(9) | (c.add ? 0 : G(2)));
        // Channel 0 commanding G2, as the link table or the element configuration says.
        const uint32_t da = 0xC0000000u | (G(2) << 8) | 0x84;
        const int32_t tag = c.add ? DaliAddButtonTag(lamp, da) : DaliRemoveButtonTag(lamp, da);
        EXPECT_EQ(tag, c.add ? 0x010C1962 : 0x000C1972) << c.name;
        EXPECT_TRUE(DaliGroupButtonCmd(*rig.engine, tag)) << c.name;
        EXPECT_EQ(lamp.Groups, c.groupsAfter << 8) << c.name;
        EXPECT_TRUE(rig.engine->LampsChanged) << c.name;
    }
}

TEST(DaliGroupsPage, OtherTagsAreNoGroupButtons) {
    DaliGroupsRig rig(1, 0x01, {{2, 0}});
    TDaliLamp& lamp = rig.Gear(12, G(7));
    for (int32_t tag : {0, -1, 0x40191905, 0x0C1900, 0x0C9962, 0x0C1952}) {
        EXPECT_FALSE(DaliGroupButtonCmd(*rig.engine, tag)) << std::hex << tag;
        EXPECT_EQ(lamp.Groups, G(7) << 8);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
