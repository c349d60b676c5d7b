// The first-generation dimmer setup without its controls: the tab row and the tab first shown,
// the low-level time read exactly from its text and stepped, base byte 39 (power-on action and
// PWM period), the DALI channels' flags and addresses in the configuration memory, OK writing
// only what was edited, and the channel page's rules by kind and family.
#include "core/devices/actors/dimm1_setup_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/actors/dimm1_channel_view.h"
#include "core/devices/actors/dimm1_pwm_period.h"
#include "core/model/app_mode_flags.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/actors/dimm1_setup_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Each test builds a device image, loads a model from it, edits the model and reads the result
// from its shadows, from a view or, after Write, from the device again. Load takes the start
// object as its last argument, and the edit methods act on the channel then shown, so the start
// chosen in Load decides which channel a test changes.
class Dimm1SetupModelTest : public Dimm1SetupTest {
protected:
    // Flattens the tab row to channel numbers in display order, so one comparison checks which
    // tabs exist and where they stand. The all-channels tab appears as -1 and comes last.
    static std::vector<int32_t> TabChannels(const TDimm1SetupModel& m) {
        std::vector<int32_t> channels;
        for (const TDimm1SetupTab& tab : m.Tabs) channels.push_back(tab.Channel);
        return channels;
    }
};

// Channel 1 has its enable byte at 0 and channel 3 has kind 0 although its enable bit is set, so
// each of the two reasons for leaving out a tab is covered once.
TEST_F(Dimm1SetupModelTest, TabRowHasEnabledChannelsAndSelectsTheStartObject) {
    auto e = Device(0x250010, {Dimmer(), Dimmer(0x00), Dimmer(), {0x00, 0x80, 0, 0, 0, 0, 0}});
    struct Case {
        int32_t start;
        int32_t shown;
    };
    // Start 1 names a channel without a tab and falls back to the first tab, 0. Start 8 also gives
    // 0, while -1, 9 and 104 give the all-channels tab, so numbers beyond the channels are not all
    // treated alike.
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{-1, -1}, Case{9, -1}, Case{104, -1}, Case{8, 0}, Case{1, 0}}) {
        TDimm1SetupModel m;
        m.Load(*e, false, c.start);
        EXPECT_EQ(TabChannels(m), (std::vector<int32_t>{0, 2, -1})) << "a disabled channel and kind 0 get no tab";
        EXPECT_EQ(m.ShownChannel(), c.shown) << "start " << c.start;
    }

    // One channel alone has no all-channels tab and is shown whatever the start; none shows all.
    auto single = Device(0x250011, {Dimmer()});
    TDimm1SetupModel one;
    one.Load(*single, false, -1);
    EXPECT_EQ(TabChannels(one), std::vector<int32_t>{0});
    EXPECT_EQ(one.ShownChannel(), 0);
    // With every channel disabled the row is empty, yet ShownChannel still answers kAllChannels.
    // That answer therefore does not prove that a tab exists; code that indexes Tabs has to check
    // for an empty row first.
    auto none = Device(0x250012, {Dimmer(0x00), Dimmer(0x00)});
    TDimm1SetupModel empty;
    empty.Load(*none, false, 0);
    EXPECT_TRUE(empty.Tabs.empty());
    EXPECT_EQ(empty.ShownChannel(), TDimm1SetupModel::kAllChannels);
}

TEST_F(Dimm1SetupModelTest, AdvanceGivesEveryChannelATabAndShowsAllChannels) {
    auto e = Gateway();
    // The enable byte is cleared in the object before Load, because the tab row is built from what
    // the model loads. Channel 1 is then missing until the advance button adds it.
    e->ObjectOfIndex(1)->MemConfig[1] = 0x00;
    TDimm1SetupModel m;
    m.Load(*e, false, 0);
    ASSERT_TRUE(m.AdvanceVisible) << "channel 1 is a DALI channel";
    EXPECT_EQ(TabChannels(m), (std::vector<int32_t>{0, 2, 3, -1}));
    // The click rebuilds the row with the disabled channel in its numeric place, moves the
    // selection from channel 0 to all channels and hides the button.
    m.AdvanceBitBtnClick();
    EXPECT_EQ(TabChannels(m), (std::vector<int32_t>{0, 1, 2, 3, -1}));
    EXPECT_EQ(m.ShownChannel(), TDimm1SetupModel::kAllChannels);
    EXPECT_FALSE(m.AdvanceVisible);

    // Only the four channels have shadows: a fifth object gets no tab to edit beyond them.
    auto five = Gateway({Dali(), Dali(), Dali(), Dali(), Dali()});
    TDimm1SetupModel f;
    f.Load(*five, false, 0);
    f.AdvanceBitBtnClick();
    EXPECT_EQ(TabChannels(f), (std::vector<int32_t>{0, 1, 2, 3, -1}));

    // A plain dimmer offers it only to developers, and only on family 0x2D.
    for (const int32_t id : {0x250010, 0x2D0010}) {
        for (const uint32_t dbg : {0u, 2u}) {
            Ctx().appModeFlags.DbgFcnEn = dbg;
            auto d = Device(id, {Dimmer()});
            TDimm1SetupModel s;
            s.Load(*d, false, 0);
            EXPECT_EQ(s.AdvanceVisible, id == 0x2D0010 && dbg == 2) << std::hex << id << " " << dbg;
        }
    }
}

TEST_F(Dimm1SetupModelTest, LowLevelTimeIsCountedExactlyOnTheTypedText) {
    struct Case {
        const char* text;
        uint32_t tenths;
    };
    // Text is seconds, or fields separated by colons: 1:05 is 65 s, so 650 tenths. A remainder of
    // up to 0.04 s is dropped and anything above it counts as a further tenth: 1.04 gives 10, 1.05
    // gives 11, and 0.0400000001 already gives 1. This is why the text must be read exactly and
    // not through a rounded binary fraction. Results are held within 0 to 65535, the range of two
    // bytes.
    for (const Case c : {Case{"1.05", 11}, Case{"1.04", 10}, Case{"1", 10}, Case{"0.96", 10}, Case{"0.04", 0},
                         Case{"0.0400000001", 1}, Case{"0", 0}, Case{"1:05", 650}, Case{"1:49:13.5", 65535},
                         Case{"6553.5", 65535}, Case{"7000", 65535}, Case{"-3", 0}}) {
        // The preset is a value no case expects, so a call that returned true without storing a
        // result would show up.
        uint32_t tenths = 12345;
        ASSERT_TRUE(TDimm1SetupModel::LowLevelTenths(c.text, tenths)) << c.text;
        EXPECT_EQ(tenths, c.tenths) << c.text;
    }
    // Empty text, letters, a decimal comma and a fourth colon field are refused. The output must
    // then keep its old value, since a caller may pass in the time that is currently valid.
    for (const char* bad : {"", "abc", "1,5", "1:2:3:4"}) {
        uint32_t tenths = 7;
        EXPECT_FALSE(TDimm1SetupModel::LowLevelTenths(bad, tenths)) << bad;
        EXPECT_EQ(tenths, 7u) << bad;
    }
}

TEST_F(Dimm1SetupModelTest, LowLevelTimeIsStoredHighByteFirstAndAnUnreadableOneChangesNothing) {
    // Two channels are loaded with the second one shown, so the flags can prove that an edit marks
    // its own channel and leaves channel 0 unmarked.
    auto e = Device(0x250010, {Dimmer(), Dimmer()});
    TDimm1SetupModel m;
    m.Load(*e, false, 1);
    EXPECT_EQ(m.Delay2Index(), 50u);
    EXPECT_EQ(m.ParseLowLevelTime("soon").Take, TTypedTake::Unreadable);
    EXPECT_FALSE(m.ChangeObjConfig[1]);
    // One hour is 36000 tenths, which is 0x8CA0: 0x8C goes to byte 5 and 0xA0 to byte 6. Swapping
    // them would store a different time without any error.
    ASSERT_EQ(m.ParseLowLevelTime("1:00:00").Take, TTypedTake::Taken);
    EXPECT_EQ(m.ChannelCfgShadow[1][5], 0x8C);
    EXPECT_EQ(m.ChannelCfgShadow[1][6], 0xA0) << "36000 tenths";
    EXPECT_TRUE(m.ChangeObjConfig[1]);
    EXPECT_FALSE(m.ChangeObjConfig[0]);
    // Beyond the bytes: the longest they hold, said.
    const TTypedOutcome kept = m.ParseLowLevelTime("99999999");
    // Kept differs from Unreadable: the number was understood but lies outside the range, so the
    // nearest end is stored and the text says which. At the lower end, -5 stores 0.
    EXPECT_EQ(kept.Take, TTypedTake::Kept);
    EXPECT_EQ(kept.Text, "\"99999999\" is outside what this field holds (0 to 1:49:13.5): it keeps 1:49:13.5.");
    EXPECT_EQ(m.Delay2Index(), 65535u);
    EXPECT_EQ(m.ParseLowLevelTime("-5").Take, TTypedTake::Kept);
    EXPECT_EQ(m.Delay2Index(), 0u);
}

TEST_F(Dimm1SetupModelTest, SpinButtonsStepTheLowLevelTimeWithinItsRange) {
    auto e = Device(0x250010, {Dimmer()});
    TDimm1SetupModel m;
    m.Load(*e, false, 0);
    struct Case {
        uint32_t from;
        bool up;
        uint32_t to;
    };
    // The step grows with the time: 50 goes to 51, but 300 (30 s) goes to 310, a whole second.
    // Near the top, 65530 stops at 65535 instead of wrapping round, and stepping down from 65535
    // lands on 64800, the round time 1:48:00.
    for (const Case c : {Case{50, true, 51}, Case{50, false, 49}, Case{0, false, 0}, Case{300, true, 310},
                         Case{65530, true, 65535}, Case{65535, true, 65535}, Case{65535, false, 64800}}) {
        // The starting time is put straight into the shadow bytes, high byte first, because the
        // step works from the shadow and not from any text. 300 becomes 0x01 and 0x2C.
        m.ChannelCfgShadow[0][5] = static_cast<uint8_t>(c.from >> 8);
        m.ChannelCfgShadow[0][6] = static_cast<uint8_t>(c.from);
        m.StepLowLevelTime(c.up);
        EXPECT_EQ(m.Delay2Index(), c.to) << c.from << (c.up ? " up" : " down");
    }
}

TEST_F(Dimm1SetupModelTest, OkWritesOnlyWhatWasEdited) {
    auto e = Gateway();
    // Copies taken before Load, so that the comparison after Write covers the whole base and
    // configuration memories and not just their state.
    const std::vector<uint8_t> base = e->MemBase.Mem;
    const std::vector<uint8_t> config = e->MemConfig.Mem;
    e->NastavNazev(0, "Hall");
    TDimm1SetupModel m;
    // Channel 2 is shown, so the new minimum level must reach only its object. The other three
    // objects have to stay msRead, since msChange marks memory as edited.
    m.Load(*e, false, 2);
    m.SetMinLevel(60);
    m.Write(*e);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e->ObjectOfIndex(i)->MemConfigState, i == 2 ? msChange : msRead) << "channel " << i;
    EXPECT_EQ(e->ObjectOfIndex(2)->MemConfig[4], 60);
    EXPECT_EQ(e->MemBase.Mem, base);
    EXPECT_EQ(e->MemBase.State, msRead);
    EXPECT_EQ(e->MemConfig.Mem, config);
    EXPECT_EQ(e->MemConfig.State, msRead);
    EXPECT_EQ(e->Nazev(0, false, false, false), "Hall");
    EXPECT_TRUE(e->ZmenaZobrazeni);

    // A name edited: the device and channel names are stored, nothing else is marked.
    auto g = Gateway();
    TDimm1SetupModel n;
    n.Load(*g, false, 1);
    // Names are kept apart from the configuration bytes, so renaming channel 1 has to reach the
    // device through Write without marking any channel or base memory as changed.
    n.ChannelLabelEditChange("Stairs");
    n.Write(*g);
    EXPECT_EQ(g->Nazev(1, false, false, false), "Stairs");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g->ObjectOfIndex(i)->MemConfigState, msRead);
    EXPECT_EQ(g->MemBase.State, msRead);
}

TEST_F(Dimm1SetupModelTest, ChannelBytesAreWrittenOnlyAsFarAsTheObjectHoldsThem) {
    // The object holds five bytes instead of seven. The minimum level at byte 4 can be edited,
    // while the low-level time at bytes 5 and 6 cannot, and Write must not lengthen the object to
    // make room for it.
    auto e = Device(0x250010, {{0x03, 0x80, 0x02, 0x33, 0x10}});
    TDimm1SetupModel m;
    m.Load(*e, false, 0);
    const TDimm1ChannelView v = Dimm1ChannelView(m, 0);
    EXPECT_FALSE(v.LowLevelEnabled) << "bytes 5-6 are not held";
    EXPECT_TRUE(v.MinLevelEnabled);
    m.SetMinLevel(20);
    m.Write(*e);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig, (Cfg{0x03, 0x80, 0x02, 0x33, 20}));
}

TEST_F(Dimm1SetupModelTest, ChannelEditsSetTheirBitsAndKeepTheOthers) {
    auto e = Device(0x250010, {{0x03, 0x9F, 0x12, 0x33, 0x10, 0x00, 0x32}});
    TDimm1SetupModel m;
    m.Load(*e, false, 0);
    // Byte 2 starts as 0x12. The manual time replaces the low four bits, giving 0x17, and mode
    // bits 7 and 6 add 0xC0, giving 0xD7. The power-on box sets bit 5 of byte 1, so 0x9F becomes
    // 0xBF.
    m.SetManualTime(7);
    m.SetModeBit(7, 1);
    m.SetModeBit(6, 1);
    m.SetPwrOnBox(true);
    m.SetRamp(0xF00 | 0x50);  // rise code 5 from the rise list
    EXPECT_EQ(m.ChannelCfgShadow[0][2], 0xD7) << "bit 4 is kept";
    EXPECT_EQ(m.ChannelCfgShadow[0][3], 0x53) << "the decay code is kept";
    EXPECT_EQ(m.ChannelCfgShadow[0][1], 0xBF);
    // Disabling keeps the power-on bit and the low bits, so enabling again restores the same byte:
    // 0xBF, 0x3F, 0xBF.
    m.SetDisabled(true);
    EXPECT_EQ(m.ChannelCfgShadow[0][1], 0x3F) << "bits 7 and 6 cleared";
    m.SetDisabled(false);
    EXPECT_EQ(m.ChannelCfgShadow[0][1], 0xBF);
}

TEST_F(Dimm1SetupModelTest, DaliChannelKeepsItsFlagsAndAddressInTheConfigurationMemory) {
    // Channel n has its flags in configuration byte 8 + 2n and its address in 9 + 2n, so channel 1
    // uses bytes 10 and 11. Group g is coded as 0x80 + 2g: group 5 is 0x8A, and the 0x9E chosen
    // below is group 15.
    auto e = Gateway();
    TDimm1SetupModel m;
    m.Load(*e, false, 1);
    const TDimm1ChannelView v = Dimm1ChannelView(m, 1);
    ASSERT_TRUE(v.DaliAddressVisible);
    EXPECT_TRUE(v.DaliAddressEnabled) << "family 0x29, channel enabled";
    EXPECT_EQ(v.DaliAddress, 0x82);
    EXPECT_TRUE(v.AddrButtonVisible) << "version 0x0107";
    ASSERT_EQ(m.DaliAddresses.size(), 16u);
    EXPECT_EQ(m.DaliAddresses[5].text, "Group 5");
    EXPECT_EQ(m.DaliAddresses[5].data, 0x8A);

    m.DaliAdresaChange(0x9E);
    // Disabling has to reach two places: the enable byte of the channel object, and the flag byte
    // in the configuration memory, which falls from 0xC0 to 0. The address chosen just before is
    // still written.
    m.SetDisabled(true);
    m.Write(*e);
    EXPECT_EQ(e->MemConfig.Mem[11], 0x9E);
    EXPECT_EQ(e->MemConfig.Mem[10], 0x00);
    EXPECT_EQ(e->MemConfig.State, msChange);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[1], 0x00);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msChange);
    EXPECT_EQ(e->MemConfig.Mem.size(), 32u);

    // Another family shows the address but does not let it change; an address byte outside the
    // list selects nothing.
    auto other = Gateway({Dali(), Dali(), Dali(), Dali()}, 0x280010);
    other->MemConfig.Mem[9] = 0x07;
    TDimm1SetupModel o;
    o.Load(*other, false, 0);
    const TDimm1ChannelView w = Dimm1ChannelView(o, 0);
    EXPECT_FALSE(w.DaliAddressEnabled);
    EXPECT_EQ(w.DaliAddress, -1);
}

TEST_F(Dimm1SetupModelTest, ShortConfigurationMemoryKeepsNoAddressItDoesNotHold) {
    // With 12 bytes the memory ends at byte 11, so channels 0 and 1 have their pairs and channel
    // 2, which needs bytes 12 and 13, has none. Its edits must neither grow the memory nor mark it
    // as changed.
    auto e = Gateway({Dali(), Dali(), Dali(), Dali()}, 0x290010, 12);
    TDimm1SetupModel m;
    m.Load(*e, false, 2);
    EXPECT_FALSE(Dimm1ChannelView(m, 2).DaliAddressEnabled) << "byte 13 is not held";
    m.DaliAdresaChange(0x90);
    m.SetDisabled(true);
    m.Write(*e);
    EXPECT_EQ(e->MemConfig.Mem.size(), 12u);
    EXPECT_EQ(e->MemConfig.State, msRead) << "nothing the memory holds changed";
    EXPECT_EQ(e->ObjectOfIndex(2)->MemConfig[1], 0x00) << "the channel itself is disabled";
}

TEST_F(Dimm1SetupModelTest, PowerOnActionOfTheDaliFamilyFromSecondFirmware0x201) {
    for (const int fw2 : {0x0200, 0x0201}) {
        Cfg config(16, 0);
        config[2] = static_cast<uint8_t>(fw2 >> 8);
        config[3] = static_cast<uint8_t>(fw2);
        auto e = Device(0x380010, {Dali()}, config);
        // In 0xF7 bits 2-3 hold 4. Choosing 8 replaces the low four bits and keeps the upper four,
        // giving 0xF8. With 0x0200 the action is still read but not shown, and the choice is not
        // written.
        e->MemBase.Mem[39] = 0xF7;
        TDimm1SetupModel m;
        m.Load(*e, false, 0);
        EXPECT_EQ(m.PwrOnActionVisible, fw2 == 0x0201);
        EXPECT_EQ(m.PwrOnActionData, 4) << "bits 2-3 of byte 39";
        m.PwrOnActionChange(8);
        m.Write(*e);
        EXPECT_EQ(e->MemBase.Mem[39], fw2 == 0x0201 ? 0xF8 : 0xF7) << std::hex << fw2;
    }

    // An action the list does not hold stays when only another option of the page is edited.
    Cfg config(16, 0);
    config[3] = 0x01;
    config[2] = 0x03;
    auto e = Device(0x380010, {Dali()}, config);
    e->MemBase.Mem[39] = 0xF4;
    TDimm1SetupModel m;
    m.Load(*e, false, 0);
    // The option is set first and ConfigClick then takes it over. In base byte 27 bits 2-3 change
    // from 01 to 10, turning 0x45 into 0x49, while byte 39 must come through the same Write
    // unchanged.
    m.Page.ManProg = false;
    m.Page.ConfigClick();
    m.Write(*e);
    EXPECT_EQ(e->MemBase.Mem[27], 0x49);
    EXPECT_EQ(e->MemBase.Mem[39], 0xF4);
}

TEST_F(Dimm1SetupModelTest, PwmPeriodChosenIsWrittenToByte39) {
    struct Case {
        int code;
        const char* text;
    };
    // Codes below 128 fit steps of 0.8 s, rounded for display: 13 is 10.4 s and shows 10 s, 127 is
    // 101.6 s and shows 102 s. From 128 on, the part above 128 is minutes: 130 is 2 min and 248 is
    // 120 min. Code 0 gives no text.
    for (const Case c : {Case{13, " (10 s)"}, Case{130, " (2 min)"}, Case{1, " (1 s)"}, Case{127, " (102 s)"},
                         Case{248, " (120 min)"}, Case{0, ""}})
        EXPECT_EQ(DimmPwmPeriodText(c.code), c.text) << c.code;

    auto e = Device(0x2D0010, {{0x03, 0x80, 0x20, 0x33, 0x10, 0x00, 0x32}});
    e->MemBase.Mem[39] = 25;
    TDimm1SetupModel m;
    m.Load(*e, false, 0);
    EXPECT_EQ(m.PwmPeriod(), 25);
    const TDimm1ChannelView v = Dimm1ChannelView(m, 0);
    ASSERT_TRUE(v.Mode5.Visible);
    EXPECT_EQ(v.Mode5.Items[1], "Set period (20 s)");
    EXPECT_TRUE(v.PwmPeriod.Visible);
    // A view is a snapshot, so it has to be built again to show the new period. The choice also
    // sets Page.ChangeConfig, and Write then stores the code in byte 39.
    m.Mode25ComboChange(130);
    EXPECT_EQ(Dimm1ChannelView(m, 0).Mode5.Items[1], "Set period (2 min)");
    EXPECT_TRUE(m.Page.ChangeConfig);
    m.Write(*e);
    EXPECT_EQ(e->MemBase.Mem[39], 130);
    EXPECT_EQ(e->MemBase.State, msChange);

    // Without byte 39 the chooser holds no period and nothing is written beyond the image.
    auto shortBase = Device(0x2D0011, {{0x03, 0x80, 0x20, 0x33, 0x10, 0x00, 0x32}});
    // The memory and its recorded length are shortened together so that they agree; byte 39 then
    // lies past the end. A period of -1 means there is none, and the item loses its bracketed
    // time.
    shortBase->MemBase.Mem.resize(32);
    shortBase->MemBase.Length = 32;
    TDimm1SetupModel s;
    s.Load(*shortBase, false, 0);
    EXPECT_EQ(s.PwmPeriod(), -1);
    EXPECT_EQ(Dimm1ChannelView(s, 0).Mode5.Items[1], "Set period");
    s.Mode25ComboChange(13);
    s.Write(*shortBase);
    EXPECT_EQ(shortBase->MemBase.Mem.size(), 32u);
}

TEST_F(Dimm1SetupModelTest, ModeGroupsFollowTheChannelKindAndFamily) {
    struct Case {
        int32_t id;
        Cfg channel;
        uint32_t dbg;
        bool curve, mode, period, dali;
        const char* modeTitle;
    };
    // On family 0x2D a plain channel hides the PWM groups. They appear when the mode byte already
    // has bits 5 and 6 set (0x60), so a setting in use stays visible, or when the developer flag
    // is 2. The last row leaves the flag at 0 for the device built after the loop.
    const Case cases[] = {
        {0x250010, Dimmer(), 0, true, true, false, false, "Output mode"},
        {0x2D0010, Dimmer(), 0, true, false, false, false, ""},
        {0x2D0010, {0x03, 0x80, 0x60, 0, 0, 0, 0}, 0, true, true, true, false, "PWM mode"},
        {0x2D0010, Dimmer(), 2, true, true, true, false, "PWM mode"},
        {0x380010, Dali(), 0, false, true, false, true, "Output mode"},
        {0x250010, {0x05, 0x80, 0, 0, 0, 0, 0}, 0, true, true, false, false, "Output mode"},
        {0x250010, {0x07, 0x80, 0, 0, 0, 0, 0}, 0, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        Ctx().appModeFlags.DbgFcnEn = c.dbg;
        auto e = Device(c.id, {c.channel});
        TDimm1SetupModel m;
        m.Load(*e, false, 0);
        const TDimm1ChannelView v = Dimm1ChannelView(m, 0);
        const std::string where = std::to_string(c.id) + " kind " + std::to_string(c.channel[0]);
        EXPECT_EQ(v.Mode7.Visible, c.curve) << where;
        EXPECT_EQ(v.Mode6.Visible, c.mode) << where;
        EXPECT_EQ(v.Mode5.Visible, c.period) << where;
        EXPECT_EQ(v.DaliAddressVisible, c.dali) << where;
        if (c.mode) {
            EXPECT_EQ(v.Mode6.Title, c.modeTitle) << where;
        }
    }

    // The load type of kind 5 needs configuration byte 30 equal to 1.
    Cfg config(31, 0);
    config[30] = 1;
    auto e = Device(0x250010, {{0x05, 0x80, 0x20, 0, 0, 0, 0}}, config);
    TDimm1SetupModel m;
    m.Load(*e, false, 0);
    const TDimm1ChannelView v = Dimm1ChannelView(m, 0);
    EXPECT_TRUE(v.Mode5.Visible);
    EXPECT_EQ(v.Mode5.Index, 1);
}

TEST_F(Dimm1SetupModelTest, FirstChannelsDisableBoxShowsOnlyWhileItIsDisabled) {
    auto e = Device(0x250010, {Dimmer(), Dimmer()});
    TDimm1SetupModel m;
    m.Load(*e, false, 0);
    // The first channel hides its box while enabled, but once disabled it must show it, or the
    // user could not enable the channel again there. The second channel offers the box from the
    // start.
    EXPECT_FALSE(Dimm1ChannelView(m, 0).DisabledVisible);
    EXPECT_TRUE(Dimm1ChannelView(m, 1).DisabledVisible);
    m.SetDisabled(true);
    const TDimm1ChannelView v = Dimm1ChannelView(m, 0);
    EXPECT_TRUE(v.DisabledVisible);
    EXPECT_TRUE(v.DisabledChecked);
    EXPECT_FALSE(v.MinLevelEnabled);
    EXPECT_FALSE(v.LowLevelEnabled);
    EXPECT_FALSE(v.ModesEnabled);
}

TEST_F(Dimm1SetupModelTest, DaliButtonNeedsSecondFirmware0x105AndOnlineOrDeveloperOnAChannel) {
    struct Case {
        int fw2;
        bool online;
        uint32_t dbg;
        int start;
        bool visible, enabled;
    };
    // Visibility depends on the second firmware alone, from 0x0105 on. On a channel the button
    // also needs a connection or the developer flag; on the all-channels tab (start -1) it is
    // enabled without either.
    for (const Case c : {Case{0x0104, true, 0, 0, false, false}, Case{0x0105, true, 0, 0, true, true},
                         Case{0x0105, false, 0, 0, true, false}, Case{0x0105, false, 1, 0, true, true},
                         Case{0x0105, false, 0, -1, true, true}, Case{0x0104, false, 0, -1, false, false}}) {
        Ctx().appModeFlags.DbgFcnEn = c.dbg;
        Cfg config(16, 0);
        config[2] = static_cast<uint8_t>(c.fw2 >> 8);
        config[3] = static_cast<uint8_t>(c.fw2);
        // Two channels are needed for the start -1 rows: a device with one channel has no
        // all-channels tab and would show channel 0.
        auto e = Device(0x280010, {Dali(), Dali()}, config);
        TDimm1SetupModel m;
        m.Load(*e, c.online, c.start);
        EXPECT_EQ(m.DaliButtonVisible(), c.visible) << std::hex << c.fw2 << " start " << c.start;
        EXPECT_EQ(m.DaliButtonEnabled(), c.enabled) << std::hex << c.fw2 << " online " << c.online;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
