// The second-generation dimmer setup without its controls: the tab row and the tab first shown,
// names on OK (the controller's and those beyond the eight shadows), the second-generation layout
// taken from long configurations, the power-on action and slowing-changes step in base byte 39,
// curves that no longer fit, the controller restored on close, and the DT8 colour table.
#include "core/devices/actors/dimm_setup_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/actors/dimm_channel_page.h"
#include "core/devices/actors/dimm_color_table.h"
#include "core/devices/dali_ac.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/actors/dimm_setup_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Runs the setup dialog's model against dimmers built in memory: Load takes the device into the
// model, setters stand for the user's changes, Write is OK and Close ends the dialog. Tabs are
// compared by the object they stand for, where -1 is the tab for all channels, -2 the DALI
// controller and other numbers are channel indexes. Some tests look at device bytes and memory
// states after Write, others at the view that DimmChannelView computes from the model for one
// channel.
std::vector<int32_t> TabObjects(const TDimmSetup2Model& m) {
    std::vector<int32_t> objects;
    for (const TDimmSetupTab& tab : m.Tabs) objects.push_back(tab.Object);
    return objects;
}

TEST_F(DimmSetupTest, TabRowHasEnabledChannelsUntilAdvanceAndSelectsTheStartObject) {
    std::vector<uint8_t> none(11, 0);
    // Channel 1 is a disabled level channel and channel 3 has kind 0. The first gets its tab once
    // AdvanceBitBtnClick is called, the second not even then.
    auto e = Gateway({Level(), Level(0x00), Level(), none});
    TDimmSetup2Model m;
    m.Load(*e, false, 0, true, true);
    EXPECT_EQ(TabObjects(m), (std::vector<int32_t>{0, 2, -1, -2}));
    EXPECT_TRUE(m.AdvanceVisible) << "channel 0 is a DALI channel";
    // The argument is a position in the row, here the tab of channel 2. Advance inserts channel 1
    // before it and moves it to position 2, so the selection has to follow the object and not the
    // position.
    m.SelectTab(1);
    m.AdvanceBitBtnClick();
    EXPECT_EQ(TabObjects(m), (std::vector<int32_t>{0, 1, 2, -1, -2})) << "a channel of kind 0 never gets a tab";
    EXPECT_EQ(m.ShownChannel(), 2) << "the shown channel stays shown";
    EXPECT_FALSE(m.AdvanceVisible);

    struct Case {
        int32_t start;
        int32_t shown;
    };
    // 104 opens the controller tab, and 100 and -1 the one for all channels. Channels 1 and 3 have
    // no tab, so those starts fall back to the first tab.
    for (const Case c : {Case{2, 2}, Case{104, -2}, Case{100, -1}, Case{-1, -1}, Case{1, 0}, Case{3, 0}}) {
        TDimmSetup2Model s;
        s.Load(*e, false, c.start, true, true);
        EXPECT_EQ(s.ShownObject(), c.shown) << "start " << c.start;
    }

    // One channel alone has no all-channels tab; a device without a controller no DALI tab.
    auto single = Dimmer(0x3E0010, 0x0416, {{0x03, 0x80, 0, 0, 0, 0, 0}});
    TDimmSetup2Model s;
    s.Load(*single, false, -1, true, false);
    EXPECT_EQ(TabObjects(s), std::vector<int32_t>{0});
    EXPECT_FALSE(s.AdvanceVisible);
}

// The length of the configuration decides how its bytes are read. With 8 bytes the maximum is byte
// 5; with 7 bytes, bytes 5 and 6 are the low-level time, and a maximum written there would damage
// it.
TEST_F(DimmSetupTest, LongConfigurationsTakeTheSecondGenerationLayout) {
    auto e = Dimmer(0x3E0010, 0x0416, {{0x03, 0x80, 0, 0, 0x10, 0x20, 0x30, 0x40}});
    TDimmSetup2Model m;
    m.Load(*e, false, 0, true, false);
    EXPECT_TRUE(m.DefV3) << "more than 7 configuration bytes";
    m.SetMaxLevel(150);
    m.Write(*e);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig[5], 150) << "byte 5 is the maximum, not the low-level time";
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig.size(), 8u) << "written only as far as the configuration reaches";
}

TEST_F(DimmSetupTest, NamesOnOkEmptyTheControllerAndObjectsBeyondTheChannels) {
    auto e = Gateway();
    e->NastavNazev(4, "controller");
    TDimmSetup2Model m;
    // The dialog opens on channel 1, so the label typed next is that channel's.
    m.Load(*e, false, 1, true, true);
    m.ChannelLabelEditChange("Hall");
    m.Write(*e);
    EXPECT_EQ(e->Nazev(1, false, false, false), "Hall");
    // The element names the controller by its type; its stored label is empty.
    EXPECT_EQ(e->TTOLKElement::Nazev(4, false, false, false), "");

    // A device-type row may give more objects than there are names: those get empty labels and
    // nothing is read past the eight names.
    std::vector<std::vector<uint8_t>> channels(10, Level());
    auto many = Dimmer(0x320035, 0x0516, channels);
    ASSERT_EQ(many->ObjNum, 10);
    // Object 9 gets a name first, so that an empty label afterwards shows that Write cleared it.
    many->NastavNazev(9, "ninth");
    TDimmSetup2Model n;
    n.Load(*many, false, 0, true, true);
    n.ChannelLabelEditChange("First");
    n.Write(*many);
    EXPECT_EQ(many->Nazev(0, false, false, false), "First");
    EXPECT_EQ(many->Nazev(9, false, false, false), "");
}

TEST_F(DimmSetupTest, ByteThirtyNineKeepsWhatTheDialogDoesNotChoose) {
    struct Case {
        const char* what;
        int32_t id;
        int32_t fwVer;
        std::vector<uint8_t> channel;
        uint8_t before;
        uint8_t after;
    };
    // Byte 39 means different things by device and firmware. The power-on action replaces the low
    // half (0xF3 becomes 0xF8), the slowing step 3 goes into bits 4 and 5 (0x85 becomes 0xB5), and
    // the PWM period takes the whole byte. The rows marked too old are one firmware number below
    // the first that has the setting, and their byte must stay as it was.
    const Case cases[] = {
        {"power-on action on 0x3F", 0x3F0010, 0x0410, {0x03, 0x80, 0, 0, 0, 0, 0}, 0xF3, 0xF8},
        {"power-on action too old", 0x3F0010, 0x040F, {0x03, 0x80, 0, 0, 0, 0, 0}, 0xF3, 0xF3},
        {"slowing step", 0x3E0010, 0x0414, {0x03, 0x80, 0x10, 0, 0, 0, 0}, 0x85, 0xB5},
        {"slowing step too old", 0x3E0010, 0x0413, {0x03, 0x80, 0x10, 0, 0, 0, 0}, 0x85, 0x85},
        {"PWM period", 0x2D0010, 0x0416, {0x03, 0x80, 0x20, 0, 0, 0, 0}, 0x85, 138},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Dimmer(c.id, c.fwVer, {c.channel});
        e->MemBase.Mem[39] = c.before;
        TDimmSetup2Model m;
        m.Load(*e, false, 0, true, false);
        // All three values are set in each case, so a row passes only if Write picks the one its
        // device has and ignores the other two.
        m.PwrOnActionChange(8);
        m.SetSlowStep(3);
        m.SetPwmPeriod(138);
        m.Write(*e);
        EXPECT_EQ(e->MemBase.Mem[39], c.after);
        // The device options stay as read: only a changed byte 39 is something to write.
        EXPECT_EQ(e->MemBase.State, c.after != c.before ? msChange : msRead);
    }
}

TEST_F(DimmSetupTest, CurvesThatNoLongerFitLeaveTheConfigurationMemoryUnmarked) {
    auto e = Gateway();
    // The configuration memory is only 12 bytes long, so the 40 data bytes given to the curve
    // record below cannot fit.
    SetReadMemory(e->MemConfig, std::vector<uint8_t>(12, 0xFF));
    e->MemConfig.DataAllocType = 256;
    TDimmSetup2Model m;
    m.Load(*e, false, 0, true, true);
    ASSERT_NE(m.CurveRecords(), nullptr);
    TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRecIndex(*m.CurveRecords(), 1, 1, 7);
    ASSERT_NE(rec, nullptr);
    rec->SetDataLen(40);
    // Tells the model that the curves have changed, so Write tries to store them. When that fails
    // it returns false and must leave bytes and state alone, otherwise a half-made memory would
    // count as something to send to the device.
    m.CurveWritten();
    EXPECT_FALSE(m.Write(*e));
    EXPECT_EQ(e->MemConfig.State, msRead);
    EXPECT_EQ(e->MemConfig.Mem, std::vector<uint8_t>(12, 0xFF));
}

// Without Write, Close must put back the controller's bytes and also their state, or a cancelled
// dialog would leave a change waiting. After Write it must leave both alone.
TEST_F(DimmSetupTest, CloseRestoresTheControllerUnlessOkKeptIt) {
    for (const bool ok : {false, true}) {
        auto e = Gateway();
        TTOLKObject* controller = e->ObjectOfIndex(4);
        TDimmSetup2Model m;
        m.Load(*e, false, 0, true, true);
        m.DaliAC->SetPOnConfig(0x1234);
        m.ChangeObjDaliAC = true;
        if (ok) m.Write(*e);
        m.Close();
        // 0x1234 is stored low byte first, 0x34 in byte 8 and 0x12 in byte 9.
        EXPECT_EQ(controller->MemConfig[8], ok ? 0x34 : 0x00) << (ok ? "OK" : "Cancel");
        EXPECT_EQ(controller->MemConfig[9], ok ? 0x12 : 0x00);
        EXPECT_EQ(controller->MemConfigState, ok ? msChange : msRead);
    }
}

TEST_F(DimmSetupTest, ChannelPageFollowsTheKindAndLayout) {
    auto gateway = Gateway({Level(), Colour(), Level(), Level()});
    TDimmSetup2Model m;
    m.Load(*gateway, false, 0, true, true);
    const TDimmChannelView level = DimmChannelView(m, 0);
    EXPECT_FALSE(level.Colour);
    EXPECT_EQ(level.RampFlags, 0x36) << "a DALI controller: fade times";
    EXPECT_TRUE(level.Mode6.Visible);
    EXPECT_FALSE(level.Mode7.Visible);
    EXPECT_TRUE(level.CurveVisible);
    EXPECT_FALSE(level.DisabledVisible) << "channel 0 while enabled";
    const TDimmChannelView colour = DimmChannelView(m, 1);
    EXPECT_TRUE(colour.Colour);
    EXPECT_TRUE(colour.DT8ButtonVisible);
    EXPECT_EQ(colour.RampFlags, 0x3F);
    EXPECT_EQ(colour.Min.Flags, 0xC2 | dlfAddMissing) << "colour values; one the list lacks shown as read";
    EXPECT_EQ(colour.DerivedName, "Channel 2") << "no names to derive from and no DALI address known";
    // A view is worked out afresh on each call, so the name set now appears only in a new view.
    // The colour channel derives its name from the level channel before it.
    m.JmenoKanalu[0] = "Hall";
    EXPECT_EQ(DimmChannelView(m, 1).DerivedName, "Hall (TEMP.)");
    EXPECT_TRUE(colour.PwrOnLevel.Flags & 0xC0);

    // An older single-output layout: maximum fixed, low-level time in tenths.
    auto older = Dimmer(0x3F0010, 0x0414, {{0x03, 0x80, 0x00, 0x22, 0x05, 0x00, 0x96}});
    TDimmSetup2Model o;
    o.Load(*older, false, 0, true, false);
    const TDimmChannelView v = DimmChannelView(o, 0);
    EXPECT_FALSE(v.Max.Enabled);
    EXPECT_EQ(v.Max.Value, 200);
    // The last two configuration bytes, 0x00 and 0x96, make 150 tenths, or 15 s.
    EXPECT_EQ(v.LowLevel.Value, 150);
    EXPECT_TRUE(v.MinMode.Visible) << "minimum 5";
    EXPECT_FALSE(v.MinModeEnabled);
    EXPECT_FALSE(v.CurveVisible);
    EXPECT_EQ(v.Mode6.Items[0], "1-10 V");
    EXPECT_TRUE(v.SlowingVisible);
    EXPECT_EQ(v.PwrOnLevel.Flags, 0x8000);
    EXPECT_FALSE(v.PwrOnLevel.Enabled);
}

// The 200 values fill two halves of 100 rows. The left half runs down and the right half runs back
// up, so from 101 the row is 201 minus the value: 101 is beside 100, and 200 beside 1. Kelvin is a
// million divided by the mirek value and rounded, for example 1000000 / 270 = 3704.
TEST(Dimm2ColorTable, MirekKelvinAndPlaces) {
    struct Case {
        int value;
        const char* mirek;
        const char* kelvin;
        int row;
        bool right;
    };
    const Case cases[] = {
        {1, "143 MIREK", "6993 K", 1, false},
        {100, "269 MIREK", "3717 K", 100, false},
        {101, "270 MIREK", "3704 K", 100, true},
        {200, "396 MIREK", "2525 K", 1, true},
    };
    for (const Case& c : cases) {
        const TDimm2ColorCells cells = Dimm2ColorCells(c.value);
        EXPECT_EQ(cells.mirek, c.mirek) << c.value;
        EXPECT_EQ(cells.kelvin, c.kelvin) << c.value;
        EXPECT_EQ(Dimm2ColorRow(c.value), c.row) << c.value;
        EXPECT_EQ(Dimm2ColorOnRight(c.value), c.right) << c.value;
    }
    // A larger mirek value is a warmer white, so the sequence must never fall from one value to
    // the next.
    for (int v = 2; v <= 200; ++v) EXPECT_GE(Dimm2ColorMirek(v), Dimm2ColorMirek(v - 1)) << "warmer as it rises";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
