// The regulator link editor's rules: stored records in both formats decoded and written back,
// the functions each device offers, what each function writes, and the typed levels.
#include "core/devices/lightreg/regli_sens_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
// Bits 0-11 plus 24 and 25. Tests that need fewer inputs pass 0x0300000F, which leaves bits 4-11
// clear; 0x03000F0F adds bits 8-11 back, and those bring up the condition filter.
constexpr int32_t kAllInputs = 0x03000FFF;

// Each test links a fake transmitter's button to a regulator, opens a model on that record,
// changes it the way the dialog would and compares the bytes OK would store. A nine-byte list in
// these tests stands for record bytes 7 to 15, so index 1 is byte 8, the function, and index 2 is
// byte 9.
class RegliSensModelTest : public ::testing::Test {
protected:
    // The English texts must be loaded before a model is opened, because some tests compare
    // literal wording such as "Always".
    void SetUp() override { LoadEnglishWith(""); }

    // A link from the transmitter to the device's first regulator; bytes 7.. replaced when given.
    TTOLKTxRec& Link(TTOLKElementLuvo2& device, const Bytes& from7 = {}) {
        // Object index 2 is the first regulator, and it shows as bit 2 of byte 7: the records
        // below start with 0x04. An empty from7 leaves the defaults of NewSens in place. A list
        // may hold nine bytes at most, as the record is read only up to byte 15.
        TTOLKTxRec* rec = device.NewSens(device.ObjectOfIndex(2), button);
        EXPECT_NE(rec, nullptr);
        std::copy(from7.begin(), from7.end(), rec->Data() + 7);
        return *rec;
    }
    // The order matters: Prepare takes in the device and the stored record, then SensChanged
    // applies the transmitter's inputs and buttons. A later SensChanged on the same model stands
    // for another choice of transmitter, as the filter test does.
    static TLuvo2RegliSensModel Open(TTOLKElementLuvo2& device, const TTOLKTxRec& rec, int32_t inputs = kAllInputs,
                                     int32_t buttons = 0x0F) {
        TLuvo2RegliSensModel m;
        m.Prepare(device, rec);
        m.SensChanged(inputs, buttons);
        return m;
    }
    // Turns a function code, as stored in byte 8, into the list index that ActionGroupClick and
    // the Item arrays use. A code without a row gives -1, which must not be used as an array
    // index.
    static int ItemOf(uint8_t fnc) {
        for (const TSensSet& s : TLuvo2RegliSensModel::Actions())
            if (s.FNC == fnc) return s.Index;
        return -1;
    }
    // Bytes 7..15 OK writes.
    static Bytes Written(TLuvo2RegliSensModel& m, const TTOLKTxRec& rec) {
        // Write works on a copy that starts with the record's own 16 bytes, so the link keeps its
        // stored form. That lets a test call this repeatedly, compare with Stored, or open a
        // second model on the unchanged record.
        std::array<uint8_t, 16> d{};
        std::copy_n(rec.Data(), 16, d.begin());
        EXPECT_TRUE(m.Write(d.data()));
        return Bytes(d.begin() + 7, d.end());
    }
    static Bytes Stored(const TTOLKTxRec& rec) { return Bytes(rec.Data() + 7, rec.Data() + 16); }

    // Must stay declared before button, whose initializer reads it: members are built in
    // declaration order. The button is owned by this element and lives as long as it does.
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

// Opening a link and pressing OK without a change must not alter a byte, in either record format
// and for new links as well as stored ones.
TEST_F(RegliSensModelTest, StoredLinksComeBackUnchangedFromOk) {
    struct Case {
        const char* name;
        int32_t id;
        uint8_t type;
        Bytes from7;  // empty: the new link's defaults
        bool firstGeneration;
    };
    const Case cases[] = {
        {"new, type 19 without R2", 0x940000, 19, {}, true},
        {"new, type 19 with R2 keeps its first-generation record", 0x9E2000, 19, {}, true},
        {"new, type 20", 0x9E2000, 20, {}, false},
        // The allowed commands carry their levels too.
        {"commands, second generation", 0x9E2000, 20, {0x04, 0x70, 0xF0, 0x77, 0x05, 0x08, 0x00, 0x4B, 0x41}, false},
        {"commands, first generation", 0x940000, 19, {0x04, 0x70, 0xF0, 0x90, 0x64, 0x08, 0x00, 0x4B, 0x41}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = MakeLuvo2Device(c.id, {c.type});
        TTOLKTxRec& rec = Link(*device, c.from7);
        TLuvo2RegliSensModel m = Open(*device, rec);
        // The regulator's type picks the record format, not the device id: 0x9E2000 with type 19
        // still uses the first-generation record, with type 20 the second-generation one.
        EXPECT_EQ(m.Regli1Mode, c.firstGeneration);
        EXPECT_EQ(m.Selected, ItemOf(rec.Data()[8]));
        EXPECT_TRUE(m.OKEnabled);
        EXPECT_EQ(Written(m, rec), Stored(rec));
    }
}

// The limits are tested on both sides: 0x77 and 0x78 appear at firmware 262, 0x79 at 512, and 0x7A
// is still absent at 512.
TEST_F(RegliSensModelTest, FirmwareDecidesTheFunctionsOfADeviceWithoutTheSecondGeneration) {
    struct Case {
        int32_t fw;
        std::vector<uint8_t> unavailable;
    };
    const Case cases[] = {
        {261, {0x77, 0x78, 0x79, 0x7A}},
        {262, {0x79, 0x7A}},
        {511, {0x79, 0x7A}},
        {512, {0x7A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fw);
        auto device = MakeLuvo2Device(0x940000, {19}, c.fw);
        TTOLKTxRec& rec = Link(*device);
        TLuvo2RegliSensModel m = Open(*device, rec);
        EXPECT_FALSE(m.Regli2Used);
        for (const TSensSet& s : TLuvo2RegliSensModel::Actions()) {
            const bool gone = std::find(c.unavailable.begin(), c.unavailable.end(), s.FNC) != c.unavailable.end();
            EXPECT_EQ(m.ItemAvailable[static_cast<size_t>(s.Index)], !gone) << std::hex << int(s.FNC);
            // An unavailable function must be disabled too. The reverse is not demanded, since an
            // available function can be disabled for another reason.
            if (gone) {
                EXPECT_FALSE(m.ItemEnabled[static_cast<size_t>(s.Index)]) << std::hex << int(s.FNC);
            }
        }
        // 0x7D is in none of the unavailable lists, so the loop has just required it to be
        // available. Here it must be disabled all the same, which shows that the two arrays answer
        // different questions.
        EXPECT_FALSE(m.ItemEnabled[static_cast<size_t>(ItemOf(0x7D))]) << "needs the second generation";
    }
}

// In the first format the upper half of byte 9 is an action code, for example 0x74 gives 0x40. In
// the second format byte 9 keeps the time settings: ON 1 in bits 1-0 and OFF 2 in bits 3-2 make 9,
// hence 0xC9 for every function here.
TEST_F(RegliSensModelTest, EachFunctionWritesItsBytesInBothFormats) {
    // Levels 0xB9 (light) and 0xA0 (output), dimm time settings 1 and 2 for ON and OFF.
    struct Case {
        uint8_t fnc;
        uint8_t byte9First;  // first-generation record
        uint8_t byte9Second;  // second-generation record on a device with R2
        int byte12, byte13;  // -1: as the shadow holds it
    };
    const Case cases[] = {
        {0x71, 0x00, 0xC9, -1, -1},   {0x72, 0x20, 0xC9, -1, -1},   {0x73, 0x30, 0xC9, -1, -1},
        {0x74, 0x40, 0xC9, -1, -1},   {0x75, 0x50, 0xC9, -1, -1},   {0x76, 0x60, 0xC9, -1, -1},
        {0x77, 0x00, 0xC9, 13, 13},   {0x78, 0x20, 0xC9, 13, 13},   {0x7E, 0x00, 0xC9, 12, 2},
        {0x7F, 0x00, 0xC9, 0x5D, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.fnc));
        for (const bool second : {false, true}) {
            SCOPED_TRACE(second ? "second generation" : "first generation");
            auto device = second ? MakeLuvo2Device(0x9E2000, {20}) : MakeLuvo2Device(0x940000, {19});
            // Both records hold the same settings, but the first format keeps the output level
            // 0xA0 in byte 11, while the second leaves that byte zero here and carries the dimm
            // time settings in byte 9.
            const Bytes stored = second ? Bytes{0x04, 0x71, 0xC9, 0xB9, 0x00, 0x04, 0x02, 0x4B, 0x41}
                                        : Bytes{0x04, 0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0x4B, 0x41};
            TTOLKTxRec& rec = Link(*device, stored);
            TLuvo2RegliSensModel m = Open(*device, rec);
            m.ActionGroupClick(ItemOf(c.fnc));
            ASSERT_TRUE(m.OKEnabled);
            const Bytes out = Written(m, rec);
            EXPECT_EQ(out[1], c.fnc);
            EXPECT_EQ(out[2], second ? c.byte9Second : c.byte9First);
            // Only the first format has room for both levels at once, in bytes 10 and 11, so there
            // a change of function must leave both alone.
            if (!second) {
                EXPECT_EQ(out[3], 0xB9);
                EXPECT_EQ(out[4], 0xA0);
            }
            // Bytes 12 and 13 hold the ON and OFF modes in their low bits, with 8 added when the
            // link's level is used: 13 is dimm (5) with the level, 12 is normal (4) with the
            // level, 2 is off.
            if (c.byte12 >= 0) {
                EXPECT_EQ(out[5], c.byte12);
            }
            if (c.byte13 >= 0) {
                EXPECT_EQ(out[6], c.byte13);
            }
            // Bytes 14 and 15 do not depend on the function in these cases and must pass through
            // unchanged.
            EXPECT_EQ(out[7], 0x4B);
            EXPECT_EQ(out[8], 0x41);
        }
    }
}

TEST_F(RegliSensModelTest, SecondGenerationByteTenCarriesTheOutputLevelWhenDimmingWithTheLinksLevel) {
    auto device = MakeLuvo2Device(0x9E2000, {20});
    // 0x77: dimm with the link's level on both groups, byte 10 the output level 120.
    TTOLKTxRec& rec = Link(*device, {0x04, 0x77, 0xC0, 120, 0x07, 0x0D, 0x0D, 0, 0});
    TLuvo2RegliSensModel m = Open(*device, rec);
    // Byte 10 has room for one level only, and the function decides which: under 0x77 the 120 goes
    // to the output level and the light level stays 0. Reading it as a light level would change
    // the link's meaning on the next OK.
    EXPECT_EQ(m.ShadowDOSV, 120);
    EXPECT_EQ(m.ShadowLCV, 0);
    EXPECT_EQ(m.ShadowTMDV, 7);
    EXPECT_EQ(m.Off.NewLevelKey, "Regli/Control/UseZeroLevel");
    EXPECT_TRUE(m.On.DimmTimeVisible);
    EXPECT_EQ(Written(m, rec), Stored(rec));

    // Leaving the dimm-with-level function turns dimm into normal (ON) and off (OFF).
    TTOLKTxRec& dimm = Link(*device, {0x04, 0x78, 0xC5, 120, 0x07, 0x0D, 0x0D, 0, 0});
    TLuvo2RegliSensModel toggle = Open(*device, dimm);
    // Byte 9 is 0xC5, whose low four bits are 0101: dimm time setting 1 for ON and 1 for OFF.
    // Leaving the function has to clear both, because neither group dimms afterwards.
    EXPECT_EQ(toggle.ShadowSTDx, 5);
    toggle.ActionGroupClick(ItemOf(0x72));
    // The click rewrites the shadow record at once: byte 12 goes from 13 to 4 and byte 13 from 13
    // to 2. The group modes checked below must agree with those bytes.
    EXPECT_EQ(toggle.ShadowTxRec[12], 4);
    EXPECT_EQ(toggle.ShadowTxRec[13], 2);
    EXPECT_EQ(toggle.ShadowSTDx, 0);
    EXPECT_EQ(toggle.On.Mode, 4);
    EXPECT_EQ(toggle.Off.Mode, 2);
    const Bytes out = Written(toggle, dimm);
    EXPECT_EQ(out[2], 0xC0);
    EXPECT_EQ(out[3], 0) << "byte 10 is the light level again";
    EXPECT_EQ(out[5], 4);
    EXPECT_EQ(out[6], 2);
}

TEST_F(RegliSensModelTest, AllowedCommandsFollowTheTransmittersButtons) {
    struct Case {
        int32_t buttons;
        uint8_t byte9;
    };
    // The upper half of byte 9 is not a plain sum over the buttons: 0x05 alone allows nothing, yet
    // added to 0x0A it raises 0x70 to 0xF0. The combination counts, so each case is checked as a
    // whole.
    for (const Case& c : {Case{0x0F, 0xF0}, Case{0x0A, 0x70}, Case{0x02, 0x20}, Case{0x05, 0x00}}) {
        SCOPED_TRACE(c.buttons);
        auto device = MakeLuvo2Device(0x9E2000, {20});
        TTOLKTxRec& rec = Link(*device);
        TLuvo2RegliSensModel m = Open(*device, rec, kAllInputs, c.buttons);
        m.ActionGroupClick(ItemOf(0x70));
        EXPECT_TRUE(m.CommandsVisible);
        EXPECT_EQ(m.On.Mode, -1) << "the buttons choose the mode";
        EXPECT_EQ(Written(m, rec)[2], c.byte9);
    }
}

TEST_F(RegliSensModelTest, LightValueAndSensorFunctions) {
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec& rec = Link(*device);
    TLuvo2RegliSensModel m = Open(*device, rec);
    m.ActionGroupClick(ItemOf(0x7E));
    EXPECT_TRUE(m.Level.SourceVisible);
    EXPECT_FALSE(m.Level.LightVisible);
    EXPECT_EQ(m.On.CaptionKey, "Regli/Control/SetLightPos");
    for (const bool lcv : {false, true}) {
        // The source of the level is bit 4 of byte 9: 0xC0 without it, 0xD0 with it. The modes
        // stay at 12 for ON (normal with a level) and 2 for OFF whichever source is chosen.
        m.LevelSourceChange(lcv);
        const Bytes out = Written(m, rec);
        EXPECT_EQ(out[2], lcv ? 0xD0 : 0xC0);
        EXPECT_EQ(out[5], 12);
        EXPECT_EQ(out[6], 2);
    }

    // The same record serves again because nothing was written back to it. Function 0x7D uses
    // neither levels nor modes, so bytes 10 to 15 must come out as zero.
    TLuvo2RegliSensModel sensor = Open(*device, rec);
    sensor.ActionGroupClick(ItemOf(0x7D));
    EXPECT_FALSE(sensor.Off.Visible);
    EXPECT_FALSE(sensor.Level.Visible);
    EXPECT_EQ(Written(sensor, rec), (Bytes{0x04, 0x7D, 0xC0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RegliSensModelTest, SecondGenerationSpecialRecordsComeBackFromOk) {
    auto device = MakeLuvo2Device(0x9E2000, {20});
    // 0x79: requests 0x85, write kind 2, address 0x0A, value 0x64, sub-index 3, key bits 0xA8,
    // mode change 0x152, filter 0x13. No row offers that key with a sub-index: it is kept.
    TTOLKTxRec& rec = Link(*device, {0x04, 0x79, 0xD3, 0xA5, 0x0A, 0x64, 0x03, 0x52, 0xA9});
    TLuvo2RegliSensModel m = Open(*device, rec);
    EXPECT_EQ(m.SpecialVersion, 2);
    EXPECT_EQ(m.ShadowSpecialOn, 0xA5);
    // Built from four record bytes: kind 2 from bits 5-4 of byte 10 goes to the top digit, address
    // 0x0A from byte 11, key bits 0xA8 from byte 15 and sub-index 3 from byte 13. The value 0x64
    // in byte 12 is kept apart.
    EXPECT_EQ(m.ShadowWriteCfg, 0x200AA803u);
    EXPECT_EQ(m.ShadowWriteCfgValue, 0x64);
    // Nine bits wide: byte 14 gives 0x52, and bit 0 of byte 15 gives 0x100. The rest of byte 15
    // (0xA8) belongs to the write key, so the two must be separated on reading and joined again on
    // writing.
    EXPECT_EQ(m.ShadowSpecialMode, 0x152);
    EXPECT_EQ(m.ShadowSpecialCheckCS, 0x13);
    EXPECT_TRUE(m.ItemEnabled[static_cast<size_t>(ItemOf(0x79))]);
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_FALSE(m.On.Visible || m.Off.Visible || m.Level.Visible);
    EXPECT_TRUE(m.SpecialOn.Visible);
    EXPECT_FALSE(m.SpecialOff.Visible);
    // Boxes run from bit 7 downwards, so Boxes[0] is bit 7 and Boxes[3] is bit 4. Of 0xA5, bits
    // 3-2 give PIR action 1 and bits 1-0 give offset 1.
    EXPECT_TRUE(m.SpecialOn.Boxes[0].Checked);
    EXPECT_FALSE(m.SpecialOn.Boxes[1].Checked);
    EXPECT_TRUE(m.SpecialOn.Boxes[2].Checked) << "write kind 2";
    EXPECT_FALSE(m.SpecialOn.Boxes[2].Visible) << "a debug box";
    EXPECT_EQ(m.SpecialOn.PirAction, 1);
    EXPECT_EQ(m.SpecialOn.Offset, 1);
    EXPECT_TRUE(m.ModeChangeVisible && m.WriteCfgVisible && m.WriteCfgEnabled && m.FilterVisible);
    // The parts of 0x152 add up: mode 2, low 0x10, high 0x40 and dimm 0x100.
    EXPECT_EQ(m.ModeChangeMode, 2);
    EXPECT_EQ(m.ModeChangeDimm, 0x100);
    EXPECT_EQ(m.ModeChangeHigh, 0x40);
    EXPECT_EQ(m.ModeChangeLow, 0x10);
    // A key without a row of its own gets an extra item at the end, showing address 0x0A and
    // sub-index 0x03. Without it the list could not show the stored choice.
    EXPECT_EQ(m.ParamItems.back().text, "?(0x0A03)");
    EXPECT_EQ(m.WriteCfgDebugText(), "DBG: 200AA803/64");
    EXPECT_EQ(Written(m, rec), Stored(rec));

    // 0x7A: ON bits in byte 10 (bits 5-4 are not the ON group's), OFF bits in byte 11.
    TTOLKTxRec& both = Link(*device, {0x04, 0x7A, 0xC5, 0xF6, 0x95, 0, 0, 0, 0});
    TLuvo2RegliSensModel a = Open(*device, both);
    EXPECT_TRUE(a.SpecialOn.Visible && a.SpecialOff.Visible);
    EXPECT_EQ(a.SpecialOn.TitleKey, "Regli/Control/SetOn");
    EXPECT_FALSE(a.ModeChangeVisible || a.FilterVisible || a.WriteCfgVisible);
    EXPECT_FALSE(a.SpecialOn.Boxes[3].Visible) << "0x7A writes no configuration";
    EXPECT_EQ(Written(a, both), (Bytes{0x04, 0x7A, 0xC5, 0xC6, 0x95, 0, 0, 0, 0}));
    // The first argument picks the group (true is ON) and the second the bit, while OffsetChange
    // and PirActionChange take the group last. OFF goes from 0x95 to 0x15 without bit 7, then to
    // 0x14 with offset 0. ON goes from 0xC6 to 0xCA with PIR action 2, then to 0x8A without bit 6.
    a.SpecialBoxChange(false, 7, false);
    a.OffsetChange(0, false);
    a.PirActionChange(2, true);
    a.SpecialBoxChange(true, 6, false);
    EXPECT_EQ(a.SpecialOff.Offset, 0);
    EXPECT_EQ(Written(a, both), (Bytes{0x04, 0x7A, 0xC5, 0x8A, 0x14, 0, 0, 0, 0}));
}

// Firmware 270 gives special version 1 and the default device version 2. The same record as in the
// test above shows what the older version drops: filter, sub-index, key bits and mode change
// become zero.
TEST_F(RegliSensModelTest, FirstVersionSpecialLinksStoreNoSubIndexModeChangeOrFilter) {
    auto device = MakeLuvo2Device(0x9E2000, {20}, 270);
    TTOLKTxRec& rec = Link(*device, {0x04, 0x79, 0xD3, 0xA5, 0x0A, 0x64, 0x03, 0x52, 0xA9});
    TLuvo2RegliSensModel m = Open(*device, rec, 0x0300000F);
    EXPECT_EQ(m.SpecialVersion, 1);
    EXPECT_TRUE(m.WriteCfgVisible);
    EXPECT_FALSE(m.ModeChangeVisible || m.FilterVisible);
    EXPECT_EQ(Written(m, rec), (Bytes{0x04, 0x79, 0xC0, 0x95, 0x0A, 0x64, 0, 0, 0})) << "kind 2 stored as 1";

    // Boxes 5 and 4 ask for kind 3 at most; the device knows kind 1.
    m.ParameterChange(0);
    EXPECT_EQ(m.ShadowWriteCfg, 0u);
    EXPECT_FALSE(m.WriteCfgEnabled);
    // Box 5 alone asks for kind 2, which version 1 limits to 1. The key is then kind 1 in the top
    // digit and address 1 below it.
    m.SpecialBoxChange(true, 5, true);
    EXPECT_EQ(m.ShadowWriteCfg, 0x10010000u) << "a new kind starts at address 1";
    m.SpecialBoxChange(true, 4, true);
    EXPECT_EQ(m.ShadowWriteCfg, 0x10010000u);
    EXPECT_FALSE(m.SpecialOn.Boxes[2].Checked);
    EXPECT_TRUE(m.SpecialOn.Boxes[3].Checked);
    EXPECT_TRUE(m.WriteCfgEnabled);
    m.SpecialBoxChange(true, 4, false);
    EXPECT_EQ(m.ShadowWriteCfg >> 28, 0u);
    EXPECT_EQ(Written(m, rec)[3], 0x85) << "no kind, no write";

    // On version 2 a change of kind resets the address.
    auto full = MakeLuvo2Device(0x9E2000, {20});
    // The record comes from the version 1 device, but the model follows the device given to
    // Prepare, so the stored sub-index and filter count again.
    TLuvo2RegliSensModel f = Open(*full, rec);
    f.DebugBoxes = true;  // boxes 5 and 4 as bits
    f.ParameterChange(0x10020000);
    // The parameter's default value adds bits 23 and 22, turning 0x02 into 0xC2; the address
    // itself is in the bits below them.
    EXPECT_EQ(f.ShadowWriteCfg, 0x10C20000u);
    f.SpecialBoxChange(true, 5, true);
    // Kind 1 becomes 2 and address 2 falls back to 1, since the two kinds number their parameters
    // separately. Bits 23 and 22 stay set.
    EXPECT_EQ(f.ShadowWriteCfg, 0x20C10000u);
    f.SpecialBoxChange(true, 4, true);
    EXPECT_EQ(f.ShadowWriteCfg >> 28, 2u) << "kind 3 is not known";
    EXPECT_FALSE(f.SpecialOn.Boxes[3].Checked);

    // Without the debug boxes the write box is any write: ticked for kind 2, and it ends the write.
    f.DebugBoxes = false;
    f.ParameterChange(0x20090000);
    EXPECT_TRUE(f.SpecialOn.Boxes[3].Checked);
    f.SpecialBoxChange(true, 4, false);
    EXPECT_EQ(f.ShadowWriteCfg >> 28, 0u);
    EXPECT_FALSE(f.WriteCfgEnabled);
}

// Every case starts from kind 1, address 1 and value 0x33. Where the default row takes its value
// from elsewhere, 0x33 stays; only the plain rows replace it, with 1 for the curve and 0 for the
// offset.
TEST_F(RegliSensModelTest, ChoosingAParameterWritesItsDefaultUnlessItTakesAnotherValue) {
    struct Case {
        int32_t fw;  // 270: version 1, 300: version 2
        uint32_t key;
        uint32_t stored;
        int32_t value;
    };
    const Case cases[] = {
        {270, 0x10120000, 0x10520000, 1},     // curve, plain row: curve 1 low
        {300, 0x10120000, 0x10520C00, 0x33},  // curve from the transmitter first
        {270, 0x10010000, 0x10C10000, 0x33},  // the measured level first
        {270, 0x10040000, 0x10040000, 0},     // offset, plain row
        {300, 0x20040007, 0x20040C07, 0x33},  // automatic setup from the transmitter
        {300, 0x20090000, 0x20090C00, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << " " << std::hex << c.key);
        auto device = MakeLuvo2Device(0x9E2000, {20}, c.fw);
        TTOLKTxRec& rec = Link(*device, {0x04, 0x79, 0xC0, 0x10, 0x01, 0x33, 0, 0, 0});
        TLuvo2RegliSensModel m = Open(*device, rec, 0x0300000F);
        EXPECT_EQ(m.ShadowWriteCfgValue, 0x33);
        m.ParameterChange(c.key);
        // For the second case 0x10120000 gains bit 22 (apply) and 0x0C00 (value from the
        // transmitter), giving 0x10520C00. Version 1 stores no key bits, so its curve row cannot
        // carry 0x0C00 and takes a plain value.
        EXPECT_EQ(m.ShadowWriteCfg, c.stored);
        EXPECT_EQ(m.ShadowWriteCfgValue, c.value);
        EXPECT_GE(m.ValueIndex, 0) << "the value list shows the choice";
    }

    // A value item sets the value and its key bits; the track bar counts from the bottom.
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec& rec = Link(*device, {0x04, 0x79, 0xC0, 0x10, 0x01, 0x33, 0, 0, 0});
    TLuvo2RegliSensModel m = Open(*device, rec, 0x0300000F);
    m.ParameterChange(0x20090000);
    // The track bar runs against the list: position 0 picks the last item, here the plain value 0.
    const int last = static_cast<int>(m.Values.Items.size()) - 1;
    m.ValueTrackChange(0);
    EXPECT_EQ(m.ValueIndex, last);
    EXPECT_EQ(m.ShadowWriteCfg, 0x20090000u) << "a plain value: no transmitter bits";
    EXPECT_EQ(m.ShadowWriteCfgValue, 0);
    m.ValueRounder();
    EXPECT_EQ(m.ValueIndex, 0) << "after the last the first";
    EXPECT_EQ(m.ShadowWriteCfg, 0x20090C00u);
    EXPECT_FALSE(m.ApplyBox.Visible) << "no row of the minimum level offers it";
    // Shadow key 0x20090C00 spread over the record: kind 2 is 0x20 in byte 10, address 9 in byte
    // 11, value 0 in byte 12 and the key bits 0x0C in byte 15.
    EXPECT_EQ(Written(m, rec), (Bytes{0x04, 0x79, 0xC0, 0x20, 0x09, 0, 0, 0, 0x0C}));
    m.ParameterChange(0x10010000);
    EXPECT_TRUE(m.ApplyBox.Visible && m.ApplyBox.Checked) << "the initial level is applied by default";
    m.ApplyChange(false);
    // Only bit 22 goes: 0xC1 becomes 0x81. Bit 23 and the address stay, so the choice of value
    // survives the box.
    EXPECT_EQ(m.ShadowWriteCfg, 0x10810000u);
}

TEST_F(RegliSensModelTest, ModeChangeCycle) {
    // The array ends with its first value, so neighbouring pairs cover the closed ring, including
    // the step from 5 back to 0. A value outside it also goes to 0, from where the cycle can be
    // entered again.
    const int32_t cycle[] = {0, 2, 0x152, 1, 0xA1, 0x21, 0x150, 0xA0, 0x20, 3, 4, 5, 0};
    for (size_t i = 0; i + 1 < std::size(cycle); ++i)
        EXPECT_EQ(TLuvo2RegliSensModel::NextSpecialMode(cycle[i]), cycle[i + 1]) << std::hex << cycle[i];
    for (const int32_t other : {6, 0x22, 0x3F7, -1}) EXPECT_EQ(TLuvo2RegliSensModel::NextSpecialMode(other), 0) << other;

    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec& rec = Link(*device, {0x04, 0x79, 0xC0, 0, 0, 0, 0, 0, 0});
    TLuvo2RegliSensModel m = Open(*device, rec, 0x0300000F);
    m.SpecialModeCycle();
    m.SpecialModeCycle();
    EXPECT_EQ(m.ShadowSpecialMode, 0x152);
    m.SpecialModeChange(TLuvo2RegliSensModel::TModeField::Low, 0x20);
    m.SpecialModeChange(TLuvo2RegliSensModel::TModeField::Mode, 5);
    // Two steps lead from 0 over 2 to 0x152. Low 0x20 replaces 0x10 (0x162), then mode 5 replaces
    // 2 (0x165); the high and dimm parts stay. In the record 0x65 goes to byte 14 and the ninth
    // bit to byte 15.
    EXPECT_EQ(m.ShadowSpecialMode, 0x165);
    EXPECT_EQ(Written(m, rec), (Bytes{0x04, 0x79, 0xC0, 0, 0, 0, 0, 0x65, 0x01}));
}

TEST_F(RegliSensModelTest, ConditionFilterIsOfferedForValueTransmitters) {
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec& rec = Link(*device, {0x04, 0x79, 0xC0, 0, 0, 0, 0, 0, 0});
    TLuvo2RegliSensModel m = Open(*device, rec, 0x0300000F);
    EXPECT_FALSE(m.FilterVisible) << "buttons and no filter";
    // The callback names the input for -1 and a single value for its number. An empty answer makes
    // the list fall back to the number in brackets, as for 4 below. It is set before SensChanged
    // runs again, and the texts are read after that.
    m.SensText = [](int32_t n) { return n == -1 ? std::string("Value") : n == 3 ? std::string("Above") : std::string(); };
    m.SensChanged(0x03000F0F, 0x0F);
    ASSERT_TRUE(m.FilterVisible);
    EXPECT_FALSE(m.FilterRed);
    // "Always" plus one item for each of the 16 values, so value n is at position n + 1. Position
    // 4 is value 3 and stores 0x13: bit 4 switches the filter on, the low four bits hold the
    // value.
    ASSERT_EQ(m.FilterItems.size(), 17u);
    EXPECT_EQ(m.FilterItems[0].text, "Always");
    EXPECT_EQ(m.FilterItems[4].text, "Only when \"Value\" gives Above");
    EXPECT_EQ(m.FilterItems[5].text, "Only when \"Value\" gives (4)");
    m.FilterChange(m.FilterItems[4].data);
    EXPECT_EQ(m.ShadowSpecialCheckCS, 0x13);
    EXPECT_EQ(Written(m, rec)[2], 0xD3);
    m.SensChanged(0x0300000F, 0x0F);
    // The stored filter is neither dropped nor hidden when the inputs no longer fit. It stays
    // visible and is marked, so the user can see it and change it.
    EXPECT_TRUE(m.FilterVisible && m.FilterRed) << "a filter the buttons cannot satisfy";
}

TEST_F(RegliSensModelTest, FirstGenerationSpecialLinkKeepsItsRequests) {
    auto device = MakeLuvo2Device(0x940000, {19}, 600);
    TTOLKTxRec& rec = Link(*device, {0x04, 0x79, 0xA6, 0x80, 0, 0, 0, 0, 0});
    TLuvo2RegliSensModel m = Open(*device, rec, 0x0300000F);
    EXPECT_TRUE(m.Regli1Mode);
    // The first format splits the requests: 0x80 comes from byte 10, and the low half 6 (PIR
    // action 1, offset 2) from byte 9, whose upper half stays 0xA for this function.
    EXPECT_EQ(m.ShadowSpecialOn, 0x86);
    EXPECT_TRUE(m.SpecialOn.Visible);
    EXPECT_FALSE(m.ModeChangeVisible || m.FilterVisible || m.WriteCfgVisible);
    EXPECT_EQ(Written(m, rec), Stored(rec));
    m.SpecialBoxChange(true, 6, true);
    m.OffsetChange(1);
    // Stores the result in the record, as OK would, so the next model has to read back what this
    // one wrote. Bit 6 arrives in byte 10 (0xC0), offset 1 in byte 9 (0xA5).
    std::copy_n(Written(m, rec).begin(), 9, rec.Data() + 7);
    EXPECT_EQ(Stored(rec), (Bytes{0x04, 0x79, 0xA5, 0xC0, 0, 0, 0, 0, 0}));
    TLuvo2RegliSensModel again = Open(*device, rec, 0x0300000F);
    EXPECT_TRUE(again.SpecialOn.Boxes[1].Checked) << "the request reaches the device";
    EXPECT_EQ(again.SpecialOn.Offset, 1);

    // A light level of another function does not turn into requests.
    TTOLKTxRec& light = Link(*device, {0x04, 0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0, 0});
    TLuvo2RegliSensModel l = Open(*device, light, 0x0300000F);
    l.ActionGroupClick(ItemOf(0x79));
    // Byte 10 held light level 0xB9 under function 0x71. Under 0x79 the same byte holds request
    // bits, so it has to be cleared with the change of function.
    EXPECT_EQ(Written(l, light), (Bytes{0x04, 0x79, 0xA0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RegliSensModelTest, OkNeedsATickedOutputAndAFifthRegulatorFindsNoBox) {
    auto device = MakeLuvo2Device(0x9E2000, {19, 19, 19, 19, 19});
    TTOLKTxRec& rec = Link(*device);
    TLuvo2RegliSensModel m = Open(*device, rec);
    // Four boxes take the first four regulators, object indexes 2 to 5. The fifth has no place,
    // and opening the model must cope with that.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(m.Outputs[i].Visible) << i;
        EXPECT_EQ(m.OutputIndex[i], static_cast<int32_t>(i + 2));
    }
    EXPECT_EQ(m.OutputNames[1], "2");
    EXPECT_TRUE(m.Outputs[0].Checked);
    EXPECT_TRUE(m.OKEnabled);
    m.OutputClick(0, false);
    EXPECT_FALSE(m.OKEnabled);
    std::array<uint8_t, 16> d{};
    EXPECT_FALSE(m.Write(d.data()));
    // With no output ticked Write returns false before touching the buffer, so a caller's record
    // stays as it was.
    EXPECT_EQ(d, (std::array<uint8_t, 16>{})) << "nothing written";
    m.OutputClick(3, true);
    EXPECT_TRUE(m.OKEnabled);
    // Byte 7 is a bit mask of object indexes: the fourth regulator has index 5, and 1 << 5 is
    // 0x20.
    EXPECT_EQ(Written(m, rec)[0], 0x20);
}

TEST_F(RegliSensModelTest, InitialLevelButtonCycles) {
    // 37 and 217 are not steps of the cycle; such values go to 200, the same as 0 does.
    const std::pair<int, int> steps[] = {{200, 160}, {160, 100}, {100, 20}, {20, 0}, {0, 200}, {37, 200}, {217, 200}};
    for (auto [from, to] : steps) EXPECT_EQ(TLuvo2RegliSensModel::NextInitLevel(from), to) << from;
}

TEST_F(RegliSensModelTest, TypedLevelsWithTheLocalesSeparator) {
    Ctx().decimalSeparator = ',';
    auto device = MakeLuvo2Device(0x940000, {19});
    TTOLKTxRec& rec = Link(*device);
    TLuvo2RegliSensModel m = Open(*device, rec);
    EXPECT_EQ(m.InitLevelText(), "80,0");
    EXPECT_EQ(m.LightLevelText(), "800");
    constexpr TTypedTake T = TTypedTake::Taken, K = TTypedTake::Kept;
    struct Case {
        const char* text;
        int value;
        TTypedTake take;
    };
    // Levels are stored in half percents, so 50,5 gives 101. A tie goes to the even number: 0,25
    // is 0.5 and becomes 0, 0,75 is 1.5 and becomes 2. Input outside 0 to 100 is limited and
    // reported as Kept.
    const Case init[] = {{"50,5", 101, T}, {"0,25", 0, T},    {"0,75", 2, T},
                         {"-3", 0, K},     {"100,4", 200, K}, {"250", 200, K}};
    for (const Case& c : init) {
        const TTypedOutcome outcome = m.TakeInitLevel(c.text);
        EXPECT_EQ(outcome.Take, c.take) << c.text;
        EXPECT_EQ(m.ShadowDOSV, c.value) << c.text;
        // Kept means that the number read was not the one stored, so the outcome brings the text
        // the field should show instead.
        if (c.take == K) {
            EXPECT_EQ(outcome.Shown, m.InitLevelText()) << c.text;
        }
    }
    const Case light[] = {{"400", 169, T}, {"384", 168, T}, {"0", 0, T}, {"1000000", 248, K}, {"-5", 0, K}};
    for (const Case& c : light) {
        const TTypedOutcome outcome = m.TakeLightLevel(c.text);
        EXPECT_EQ(outcome.Take, c.take) << c.text;
        EXPECT_EQ(m.ShadowLCV, c.value) << c.text;
        if (c.take == K) {
            EXPECT_EQ(outcome.Shown, m.LightLevelText()) << c.text;
        }
    }
    // Puts both levels on known values first, one of them at its upper limit, so the checks after
    // the loop can tell that unreadable text changed neither. With a comma as separator "5.5" is
    // unreadable too.
    m.TakeLightLevel("1000000");
    m.TakeInitLevel("33");
    for (const char* bad : {"", "5.5", "abc", "1e999"}) {
        EXPECT_EQ(m.TakeInitLevel(bad).Take, TTypedTake::Unreadable) << bad;
        EXPECT_EQ(m.TakeLightLevel(bad).Take, TTypedTake::Unreadable) << bad;
    }
    EXPECT_EQ(m.ShadowDOSV, 66);
    EXPECT_EQ(m.ShadowLCV, 248);
}

TEST_F(RegliSensModelTest, OnGroupRulesFollowTheMode) {
    auto device = MakeLuvo2Device(0x9E2000, {20}, 270);  // R2 without R29
    TTOLKTxRec& rec = Link(*device);
    TLuvo2RegliSensModel m = Open(*device, rec);
    EXPECT_FALSE(m.Regli29Used);
    EXPECT_EQ(m.On.Mode, 4);
    EXPECT_FALSE(m.On.NewLevel.Enabled) << "normal mode with R2 takes no level";
    EXPECT_TRUE(m.Level.SaveBox.Enabled);
    m.ModeChange(true, 3);
    EXPECT_FALSE(m.Level.SaveBox.Enabled) << "low mode offers no overwrite without R29";
    m.ModeChange(true, 5);
    EXPECT_TRUE(m.On.NewLevel.Enabled);
    m.NewLevelChange(true, true);
    // Mode 5 plus bit 3 for the link's level gives 0x0D. The bit has a meaning only together with
    // a mode that takes a level, so leaving dimm must remove it.
    EXPECT_EQ(m.ShadowTxRec[12], 0x0D);
    EXPECT_TRUE(m.Level.InitEnabled);
    EXPECT_FALSE(m.Level.LightEnabled) << "dimm takes the output level";
    // A time argument carries its setting in bits 9-8 and the time code in the low byte: 0x300 |
    // 95 is setting 3 with code 95. Setting 1, used for the low time below, brings no code.
    m.TimeChange(true, TLuvo2RegliSensModel::TTimeList::Dimm, 0x300 | 95);
    m.TimeChange(true, TLuvo2RegliSensModel::TTimeList::Normal, 0x300 | 118);
    m.TimeChange(false, TLuvo2RegliSensModel::TTimeList::Low, 0x100);
    EXPECT_EQ(m.ShadowSTDx, 3);
    EXPECT_EQ(m.ShadowTMDV, 95);
    EXPECT_EQ(m.On.DimmTime, 0x300 | 95);
    EXPECT_EQ(m.On.NormalTime, 0x300 | 118);
    EXPECT_EQ(m.Off.LowTime, 0x100);
    m.ModeChange(true, 4);
    EXPECT_EQ(m.ShadowTxRec[12] & 0x0F, 4) << "the level bit goes with leaving dimm";
    const Bytes out = Written(m, rec);
    EXPECT_EQ(out[2], 0xC3 | 0x10) << "overwrite not allowed, dimm time setting 3";
    EXPECT_EQ(out[4], 95);
    // Byte 12 joins the normal time setting 3 in bits 7-6 with mode 4. Byte 13 joins the low time
    // setting 1 in bits 5-4 with mode 2, giving 0x12. The codes themselves are in bytes 11 and 15.
    EXPECT_EQ(out[5], 0xC4);
    EXPECT_EQ(out[6], 0x12);
    EXPECT_EQ(out[8], 118);
}

TEST_F(RegliSensModelTest, FirstGenerationPirAndOffsetGoIntoByteNine) {
    auto device = MakeLuvo2Device(0x9E2000, {19});
    TTOLKTxRec& rec = Link(*device);
    TLuvo2RegliSensModel m = Open(*device, rec);
    ASSERT_TRUE(m.PirListsVisible);
    m.PirActionChange(2);
    m.OffsetChange(1);
    // PIR action 2 goes to bits 3-2 and offset 1 to bits 1-0, so 8 + 1 is 9. A change of function
    // may replace only the upper half.
    EXPECT_EQ(Written(m, rec)[2], 0x09);
    m.ActionGroupClick(ItemOf(0x74));
    EXPECT_EQ(Written(m, rec)[2], 0x49) << "action code 4 above them";

    auto old = MakeLuvo2Device(0x940000, {19});
    TLuvo2RegliSensModel o = Open(*old, Link(*old));
    EXPECT_FALSE(o.PirListsVisible) << "no second generation and an old slave firmware";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
