// The first-generation regulator link editor's rules: functions gated by the radio firmware, the
// bytes each function writes, the dimm actions, the level-rewrite memory, the modes the buttons
// choose, the special requests, typed and stepped levels and times, and what the parameter area
// offers per function.
#include "core/devices/lightreg/luvo_regli_sens_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "core/setup/typed_value.h"
#include "tests/core/devices/lightreg/luvo_link_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

using M = TLuvoRegliSensModel;
// These values go to Open in place of the default transmitter and change which action items the
// model enables: a transmitter of light values, for example, cannot regulate.
constexpr int32_t kLightValue = 0x03000400;  // a transmitter of light values
constexpr int32_t kLevelValue = 0x03000100;  // a transmitter of output levels
// Items of the action group.
constexpr int kScene = 0, kRegulate = 1, kDimmUp = 2, kDimm = 3, kLight = 8, kDirect = 9, kModes = 10,
              kSpecial = 11;

// A test builds a link record, opens a model on it, acts as the user would and reads what OK
// writes. Written returns the record from byte 6 on, so w[2] is byte 8 (the function), w[3] is
// byte 9, and w[6] and w[7] are bytes 12 and 13 (the ON and OFF actions). ShadowTxRec uses the
// record's own numbering, so ShadowTxRec[12] and w[6] are the same byte. The bytes handed to Link
// start at byte 7.
class LuvoRegliSensModelTest : public LuvoLinkFixture<TLuvoRegliSensModel> {
protected:
    // The base SetUp comes first because SetMaster writes into the device it prepares. 0x0205 is
    // 517, above the 512 that function 0x79 needs, so the radio firmware holds no item back unless
    // a test lowers the version.
    void SetUp() override {
        LuvoLinkFixture::SetUp();
        SetMaster(0x0205);
    }
    // gtest runs this even when an ASSERT ends a test early, so the debug mode cannot leak into
    // the next test.
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }

    // The version is stored high byte first: 262 is 0x0106, so byte 14 gets 1 and byte 15 gets 6.
    // The base memory must already reach byte 15, because these writes do not grow it.
    void SetMaster(int32_t version) {
        device->MemBase.Mem[14] = static_cast<uint8_t>(version >> 8);
        device->MemBase.Mem[15] = static_cast<uint8_t>(version);
    }
    // A link from the button to the sensor's regulator.
    TTOLKTxRec& Link(const Bytes& from7 = {}) { return LinkTo(2, from7); }
};

TEST_F(LuvoRegliSensModelTest, DefaultRecordComesBackUnchanged) {
    TTOLKTxRec& rec = Link();
    M m = Open(rec);
    EXPECT_EQ(m.Selected, kRegulate);
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_EQ(m.OutputName, "Regulator");
    EXPECT_TRUE(m.SaveBox.Checked) << "a new link lets the controls overwrite the levels";
    // Byte 10 is light code 0xB9 (800), byte 11 is 0xA0, 160 half percents or 80 %, and bytes 12
    // and 13 are the ON action 4 and the OFF action 2. The last two bytes are the low and normal
    // time codes.
    EXPECT_EQ(Written(m, rec), (Bytes{0x80, 0x04, 0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0x4B, 0x41}));
}

// 0x77 and 0x78 need radio firmware 262, 0x79 needs 512; an unknown version offers none of them.
TEST_F(LuvoRegliSensModelTest, RadioFirmwareGatesDimmAndSpecialFunctions) {
    struct Case {
        int32_t master;
        bool dimm, special;
    };
    // The versions stand on both sides of each threshold, 261 against 262 and 511 against 512, so
    // a comparison that is off by one fails here.
    const Case cases[] = {{261, false, false}, {262, true, false}, {511, true, false}, {512, true, true}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        // Cutting the memory to 15 bytes takes away byte 15, the low half of the version; the
        // model then reports -1 and not a number made from byte 14 alone.
        if (c.master < 0) device->MemBase.Mem.resize(15);
        else SetMaster(c.master);
        TTOLKTxRec& rec = Link();
        M m = Open(rec);
        EXPECT_EQ(m.VerzeMaster, c.master);
        for (int item : {kDimmUp, kDimm}) {
            EXPECT_EQ(m.ItemAvailable[item], c.dimm) << item;
            EXPECT_EQ(m.ItemEnabled[item], c.dimm) << item;
        }
        EXPECT_EQ(m.ItemAvailable[kSpecial], c.special);
        EXPECT_TRUE(m.ItemEnabled[kRegulate]);
        // The click is made even where the item is disabled, so the model itself has to refuse OK
        // and cannot rely on the control being greyed.
        m.ActionGroupClick(kDimm);
        EXPECT_EQ(m.OKEnabled, c.dimm) << "a function the device does not know cannot be chosen";
        // SetMaster writes byte 15 without growing the memory, so the room must be back before the
        // version is set again below.
        if (c.master < 0) device->MemBase.Mem.resize(40);
    }

    // A stored dimm link on an older device opens as it is, but cannot be confirmed.
    SetMaster(261);
    // 13 in bytes 12 and 13 is the pair that dimming forces, so this is the record a device with
    // newer firmware would hold.
    TTOLKTxRec& rec = Link({0x04, 0x77, 0x00, 0xB9, 0xA0, 13, 13, 0x4B, 0x41});
    M m = Open(rec);
    EXPECT_EQ(m.Selected, kDimm);
    EXPECT_FALSE(m.OKEnabled);
    m.ActionGroupClick(kRegulate);
    EXPECT_TRUE(m.OKEnabled);
}

TEST_F(LuvoRegliSensModelTest, DimmForcesBothActionsAndRegulateTurnsThemBack) {
    TTOLKTxRec& rec = Link();
    M m = Open(rec);
    m.ActionGroupClick(kDimm);
    // The forced actions reach the shadow record at the click, before anything is written, and the
    // locked ON and OFF groups keep the user from changing them.
    EXPECT_EQ(m.ShadowTxRec[12], 13);
    EXPECT_EQ(m.ShadowTxRec[13], 13);
    EXPECT_FALSE(m.On.Enabled);
    EXPECT_FALSE(m.Off.Enabled);
    EXPECT_TRUE(m.On.NewLevel.Checked);
    EXPECT_EQ(m.Off.NewLevelKey, "Regli/Control/UseZeroLevel");
    EXPECT_FALSE(m.LightEnabled) << "dimming carries a start level, no illuminance";
    EXPECT_TRUE(m.InitEnabled);
    Bytes w = Written(m, rec);
    EXPECT_EQ(w[2], 0x77);
    EXPECT_EQ(w[6], 13);
    EXPECT_EQ(w[7], 13);

    // Leaving dimm must not leave 13 behind: bytes 12 and 13 return to 4 and 2, the actions the
    // link was opened with.
    m.ActionGroupClick(kRegulate);
    w = Written(m, rec);
    EXPECT_EQ(w[2], 0x71);
    EXPECT_EQ(w[6], 4);
    EXPECT_EQ(w[7], 2);
    EXPECT_EQ(m.Off.NewLevelKey, "Regli/Control/UseRecLevel");
}

// Byte 9 bits 4-7 of 0x71: 1 only while the level-rewrite box applies and is unchecked.
TEST_F(LuvoRegliSensModelTest, LevelRewriteMemory) {
    struct Case {
        const char* name;
        uint8_t byte9, byte12;
        int uncheck;    // -1 leave, else the box's new state (0 unchecked)
        int onModeTo;   // -1 leave, else the ON mode chosen
        uint8_t written9;
    };
    // The low nibble is carried over, so 0x12 comes back as 0x12. In ON mode 2 the box does not
    // apply and a stored 1 is written as 0. The last row shows that opening in mode 2 does not
    // lose the memory: once mode 1 makes the box apply, the stored 0x10 is written again.
    const Case cases[] = {
        {"allowed", 0x00, 0x04, -1, -1, 0x00},
        {"not allowed remembered", 0x12, 0x04, -1, -1, 0x12},
        {"user forbids", 0x00, 0x04, 0, -1, 0x10},
        {"user allows again", 0x10, 0x04, 1, -1, 0x00},
        {"ON mode off", 0x10, 0x02, -1, -1, 0x00},
        {"ON mode turned off", 0x10, 0x04, -1, 2, 0x00},
        {"ON mode automatic", 0x10, 0x02, -1, 1, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTOLKTxRec& rec = Link({0x04, 0x71, c.byte9, 0xB9, 0xA0, c.byte12, 0x02, 0x4B, 0x41});
        M m = Open(rec);
        if (c.uncheck >= 0) m.SaveBoxChange(c.uncheck != 0);
        if (c.onModeTo >= 0) m.ModeChange(true, c.onModeTo);
        EXPECT_EQ(Written(m, rec)[3], c.written9);
    }
}

TEST_F(LuvoRegliSensModelTest, LightLinkKeepsItsActionsAndTheSourceRadio) {
    for (const bool lcv : {false, true}) {
        SCOPED_TRACE(lcv);
        // Byte 9 starts at 0x08 to show that the switch bits survive, and the OFF action at 5 to
        // show that choosing the light item sets it to 2.
        TTOLKTxRec& rec = Link({0x04, 0x71, 0x08, 0xB9, 0xA0, 0x04, 0x05, 0x4B, 0x41});
        M m = Open(rec, kLightValue);
        EXPECT_FALSE(m.ItemEnabled[kRegulate]) << "a light transmitter cannot regulate";
        EXPECT_FALSE(m.OKEnabled);
        m.ActionGroupClick(kLight);
        EXPECT_TRUE(m.SourceVisible);
        EXPECT_FALSE(m.LightVisible);
        EXPECT_FALSE(m.InitVisible);
        EXPECT_EQ(m.On.Mode, 4);
        EXPECT_EQ(m.Off.Mode, 2);
        EXPECT_EQ(m.On.CaptionKey, "Regli/Control/SetLightPos");
        m.LevelSourceChange(lcv);
        // The source choice is bit 4 of byte 9, so 0x08 becomes 0x18 when it is set. The ON action
        // is shown as mode 4 but stored as 12, which is 4 with bit 3 added; OFF stays a plain 2.
        const Bytes w = Written(m, rec);
        EXPECT_EQ(w[2], 0x7E);
        EXPECT_EQ(w[3], lcv ? 0x18 : 0x08) << "the switch bits stay";
        EXPECT_EQ(w[6], 12);
        EXPECT_EQ(w[7], 2);

        // The stored choice comes back.
        std::copy(w.begin() + 1, w.end(), rec.Data() + 7);
        EXPECT_EQ(Open(rec, kLightValue).LightUseLCV, lcv);
    }
}

// 0x70: the modes the transmitter's buttons can choose; byte 9 has no bit for off.
TEST_F(LuvoRegliSensModelTest, ModesFromTheButtons) {
    struct Case {
        int32_t buttons;
        uint8_t byte9;
    };
    // The upper nibble is not a plain copy of the buttons. 0x02 gives 0x20 and 0x08 gives 0x40,
    // but both together (0x0A) give 0x70, with bit 4 added, and all four give 0xF0. 0x05 alone
    // gives 0, although its off box is shown.
    const Case cases[] = {{0x0F, 0xF4}, {0x0A, 0x74}, {0x05, 0x04}, {0x02, 0x24}, {0x08, 0x44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        TTOLKTxRec& rec = Link();
        M m = Open(rec, kButtons, c.buttons);
        m.ActionGroupClick(kModes);
        EXPECT_TRUE(m.CommandsVisible);
        EXPECT_FALSE(m.Off.Visible);
        EXPECT_EQ(m.On.Mode, -1);
        EXPECT_TRUE(m.On.Enabled);
        EXPECT_FALSE(m.On.ModeEnabled);
        EXPECT_EQ(m.Commands[1], (c.buttons & 0x05) != 0) << "the off box is shown";
        // Action 1 goes into bits 2-3 of byte 9 as 0x04, which is the low nibble expected in every
        // row.
        m.PirActionChange(1);
        const Bytes w = Written(m, rec);
        EXPECT_EQ(w[2], 0x70);
        EXPECT_EQ(w[3], c.byte9);
    }
}

TEST_F(LuvoRegliSensModelTest, SpecialRequestsFillByte10AndClearTheRest) {
    // 0x0200 is 512, the lowest version that offers 0x79, so the test runs right at the threshold.
    SetMaster(0x0200);
    TTOLKTxRec& rec = Link();
    M m = Open(rec);
    m.ActionGroupClick(kSpecial);
    ASSERT_TRUE(m.OKEnabled);
    EXPECT_TRUE(m.SpecialVisible);
    EXPECT_FALSE(m.Off.Visible);
    EXPECT_FALSE(m.On.Enabled);
    EXPECT_EQ(m.On.CaptionKey, "");
    EXPECT_TRUE(m.SpecialBoxes[0].Visible);
    EXPECT_TRUE(m.SpecialBoxes[1].Visible);
    // Box i stands for bit 7 - i, so the two boxes that show without debug mode are bits 7 and 6.
    for (size_t i = 2; i < 8; ++i) EXPECT_FALSE(m.SpecialBoxes[i].Visible) << "bit " << 7 - i << " without debug mode";
    // SpecialBoxChange takes the bit number, not the index of the box. Bits 7 and 0 make 0x81, and
    // bit 0 is accepted although its box is hidden. The offset 2 goes into the low nibble of byte
    // 9, giving 0xA2.
    m.SpecialBoxChange(7, true);
    m.SpecialBoxChange(0, true);
    m.OffsetChange(2);
    Bytes w = Written(m, rec);
    EXPECT_EQ(Bytes(w.begin() + 2, w.end()), (Bytes{0x79, 0xA2, 0x81, 0, 0, 0, 0, 0}));

    // Opened again, the boxes show byte 10; the debug mode shows bits 5-0.
    std::copy(w.begin() + 1, w.end(), rec.Data() + 7);
    Ctx().appModeFlags.DbgMode = true;
    m = Open(rec);
    EXPECT_EQ(m.Selected, kSpecial);
    EXPECT_TRUE(m.SpecialBoxes[0].Checked);
    EXPECT_FALSE(m.SpecialBoxes[1].Checked);
    EXPECT_TRUE(m.SpecialBoxes[7].Checked);
    EXPECT_TRUE(m.SpecialBoxes[7].Visible);
    // 0x81 reads the same from either end, so the first half could not tell a bit number from a
    // box index. Clearing bit 7 and setting bit 6 gives 0x41; taken as box indexes, the same calls
    // would give 0x82.
    m.SpecialBoxChange(7, false);
    m.SpecialBoxChange(6, true);
    w = Written(m, rec);
    EXPECT_EQ(w[4], 0x41);
}

TEST_F(LuvoRegliSensModelTest, DirectLevelUsesTheLevelOfTheLink) {
    TTOLKTxRec& rec = Link();
    M m = Open(rec, kLevelValue);
    m.ActionGroupClick(kDirect);
    ASSERT_TRUE(m.OKEnabled);
    EXPECT_FALSE(m.LightVisible);
    EXPECT_TRUE(m.InitVisible);
    EXPECT_TRUE(m.InitEnabled);
    EXPECT_FALSE(m.On.Enabled);
    EXPECT_EQ(m.On.CaptionKey, "Regli/Control/SetUni");
    const Bytes w = Written(m, rec);
    EXPECT_EQ(w[2], 0x7F);
    // 0x0D is 13, the value that dimming puts in the same byte; the mask leaves the upper nibble
    // out of the check.
    EXPECT_EQ(w[6] & 0x0F, 0x0D) << "dimm with the link's level";
    EXPECT_EQ(w[6] & 0x08, 0x08);
}

TEST_F(LuvoRegliSensModelTest, CaptionsOfTheToggleFollowTheOnMode) {
    TTOLKTxRec& rec = Link();
    M m = Open(rec);
    m.ActionGroupClick(kScene);
    EXPECT_EQ(m.On.CaptionKey, "Regli/Control/SetOnOff4");
    EXPECT_EQ(m.Off.CaptionKey, "Regli/Control/SetOnOffElse");
    m.ModeChange(true, 3);
    EXPECT_EQ(m.On.CaptionKey, "Regli/Control/SetOnOff3");
    EXPECT_FALSE(m.SaveBox.Visible);
    // For this function the upper nibble of byte 9 is 2, not the 0 or 1 of the level-rewrite
    // memory, which fits the hidden box.
    EXPECT_EQ(Written(m, rec)[3], 0x20);
}

// Typed values, each only while its edit applies: taken, kept at the nearest value the byte holds
// and said with the field's range, or no number (the byte kept).
TEST_F(LuvoRegliSensModelTest, TypedLevelsAndTimes) {
    using T = TTypedTake;
    struct Case {
        M::TEdit edit;
        const char* text;
        char separator;
        TTypedTake take;
        size_t byte;
        int32_t value;
        const char* said;  // a part of what is said, or nothing
    };
    // Light codes are logarithmic: 800 is 185 and half of it, 400, is 16 codes lower at 169. Start
    // levels are half percents, so 80.5 is 161 and 100 is 200. The low time's byte starts at 0xCB,
    // and its bit 7 must survive a typed time: code 15 is written as 0x8F.
    const Case cases[] = {
        {M::TEdit::Light, "400", '.', T::Taken, 10, 169, ""},
        {M::TEdit::Light, "800", '.', T::Taken, 10, 0xB9, ""},
        {M::TEdit::Light, "20000", '.', T::Kept, 10, 248, "(0 to 12288): it keeps 12288."},
        {M::TEdit::Light, "-5", '.', T::Kept, 10, 0, "it keeps 0."},
        {M::TEdit::Light, "0", '.', T::Taken, 10, 0, ""},
        {M::TEdit::Light, "4OO", '.', T::Unreadable, 10, 0xB9, "\"4OO\" is not a number"},
        {M::TEdit::InitLevel, "80,5", ',', T::Taken, 11, 161, ""},
        {M::TEdit::InitLevel, "150", '.', T::Kept, 11, 200, "(0.0 to 100.0): it keeps 100.0."},
        {M::TEdit::InitLevel, "-3", '.', T::Kept, 11, 0, "it keeps 0.0."},
        {M::TEdit::InitLevel, "", '.', T::Unreadable, 11, 0xA0, "is not a number"},
        {M::TEdit::NormalTime, "1200", '.', T::Taken, 15, 85, ""},
        {M::TEdit::NormalTime, "-5", '.', T::Kept, 15, 0, "(0.5 to 1:45:00): it keeps 0.5."},
        {M::TEdit::NormalTime, "x", '.', T::Unreadable, 15, 0x41, "\"x\" is not a time"},
        {M::TEdit::LowTime, "0:30", '.', T::Taken, 14, 0x80 | 15, ""},
        {M::TEdit::LowTime, "2:", '.', T::Taken, 14, 0x80 | 2, ""},
        {M::TEdit::LowTime, "99999999", '.', T::Kept, 14, 0x80 | 127, "it keeps 1:45:00."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ctx().decimalSeparator = c.separator;
        TTOLKTxRec& rec = Link({0x04, 0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0xCB, 0x41});
        M m = Open(rec);
        EXPECT_FALSE(m.LightEnabled);
        EXPECT_EQ(m.LightText, "");
        // Taken is also the answer of a disabled edit, so the check that the byte still equals the
        // record's is what proves that nothing was stored.
        const TTypedOutcome disabled = m.Take(c.edit, c.text);
        EXPECT_EQ(disabled.Take, T::Taken) << "a disabled edit takes nothing";
        EXPECT_EQ(disabled.Text, "");
        EXPECT_EQ(m.ShadowTxRec[c.byte], rec.Data()[c.byte]);
        m.NewLevelChange(true, true);
        // The normal time is switched on with false here and with true in the spin test, so its
        // edit has to work either way.
        m.NormalTimeChange(false, M::kNewTime);
        m.LowTimeChange(true, M::kNewTime);
        const TTypedOutcome outcome = m.Take(c.edit, c.text);
        EXPECT_EQ(outcome.Take, c.take);
        // An empty c.said is found in any text, so the next check is needed to prove that a taken
        // value says nothing.
        EXPECT_NE(outcome.Text.find(c.said), std::string::npos) << outcome.Text;
        EXPECT_EQ(outcome.Text.empty(), c.take == T::Taken);
        EXPECT_EQ(m.ShadowTxRec[c.byte], c.value);
    }
    // TearDown resets the debug mode but not the separator, so it is put back here.
    Ctx().decimalSeparator = '.';
}

TEST_F(LuvoRegliSensModelTest, SpinsStayWithinTheirRanges) {
    struct Case {
        M::TEdit edit;
        size_t byte;
        int32_t from;
        bool up;
        int32_t to;
    };
    // The rows start one step from a limit. The light spin stops at 16 although a typed 0 is
    // stored as 0, and bit 7 of a time byte is kept: 0x80 | 126 steps up to 0x80 | 127.
    const Case cases[] = {
        {M::TEdit::Light, 10, 17, false, 16},         {M::TEdit::Light, 10, 247, true, 248},
        {M::TEdit::InitLevel, 11, 1, false, 0},       {M::TEdit::InitLevel, 11, 199, true, 200},
        {M::TEdit::NormalTime, 15, 0x80 | 126, true, 0x80 | 127}, {M::TEdit::LowTime, 14, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edit) * 1000 + c.from);
        TTOLKTxRec& rec = Link();
        M m = Open(rec);
        m.NewLevelChange(true, true);
        m.NormalTimeChange(true, M::kNewTime);
        m.LowTimeChange(true, M::kNewTime);
        // The start value is set after the Change calls, so none of them can move it.
        m.ShadowTxRec[c.byte] = c.from;
        // The first step reaches the limit and the other two must stay there; a single step would
        // not show an overrun.
        for (int i = 0; i < 3; ++i) m.Spin(c.edit, c.up);
        EXPECT_EQ(m.ShadowTxRec[c.byte], c.to);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
