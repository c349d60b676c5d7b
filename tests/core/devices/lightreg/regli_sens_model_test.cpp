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

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kAllInputs = 0x03000FFF;

class RegliSensModelTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // A link from the transmitter to the device's first regulator; bytes 7.. replaced when given.
    TTOLKTxRec& Link(TTOLKElementLuvo2& device, const Bytes& from7 = {}) {
        TTOLKTxRec* rec = device.NewSens(device.ObjectOfIndex(2), button);
        EXPECT_NE(rec, nullptr);
        std::copy(from7.begin(), from7.end(), rec->Data() + 7);
        return *rec;
    }
    static TLuvo2RegliSensModel Open(TTOLKElementLuvo2& device, const TTOLKTxRec& rec, int32_t inputs = kAllInputs,
                                     int32_t buttons = 0x0F) {
        TLuvo2RegliSensModel m;
        m.Prepare(device, rec);
        m.SensChanged(inputs, buttons);
        return m;
    }
    static int ItemOf(uint8_t fnc) {
        for (const TSensSet& s : TLuvo2RegliSensModel::Actions())
            if (s.FNC == fnc) return s.Index;
        return -1;
    }
    // Bytes 7..15 OK writes.
    static Bytes Written(TLuvo2RegliSensModel& m, const TTOLKTxRec& rec) {
        std::array<uint8_t, 16> d{};
        std::copy_n(rec.Data(), 16, d.begin());
        EXPECT_TRUE(m.Write(d.data()));
        return Bytes(d.begin() + 7, d.end());
    }
    static Bytes Stored(const TTOLKTxRec& rec) { return Bytes(rec.Data() + 7, rec.Data() + 16); }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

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
        EXPECT_EQ(m.Regli1Mode, c.firstGeneration);
        EXPECT_EQ(m.Selected, ItemOf(rec.Data()[8]));
        EXPECT_TRUE(m.OKEnabled);
        EXPECT_EQ(Written(m, rec), Stored(rec));
    }
}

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
            if (gone) {
                EXPECT_FALSE(m.ItemEnabled[static_cast<size_t>(s.Index)]) << std::hex << int(s.FNC);
            }
        }
        EXPECT_FALSE(m.ItemEnabled[static_cast<size_t>(ItemOf(0x7D))]) << "needs the second generation";
    }
}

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
            const Bytes stored = second ? Bytes{0x04, 0x71, 0xC9, 0xB9, 0x00, 0x04, 0x02, 0x4B, 0x41}
                                        : Bytes{0x04, 0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0x4B, 0x41};
            TTOLKTxRec& rec = Link(*device, stored);
            TLuvo2RegliSensModel m = Open(*device, rec);
            m.ActionGroupClick(ItemOf(c.fnc));
            ASSERT_TRUE(m.OKEnabled);
            const Bytes out = Written(m, rec);
            EXPECT_EQ(out[1], c.fnc);
            EXPECT_EQ(out[2], second ? c.byte9Second : c.byte9First);
            if (!second) {
                EXPECT_EQ(out[3], 0xB9);
                EXPECT_EQ(out[4], 0xA0);
            }
            if (c.byte12 >= 0) {
                EXPECT_EQ(out[5], c.byte12);
            }
            if (c.byte13 >= 0) {
                EXPECT_EQ(out[6], c.byte13);
            }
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
    EXPECT_EQ(m.ShadowDOSV, 120);
    EXPECT_EQ(m.ShadowLCV, 0);
    EXPECT_EQ(m.ShadowTMDV, 7);
    EXPECT_EQ(m.Off.NewLevelKey, "Regli/Control/UseZeroLevel");
    EXPECT_TRUE(m.On.DimmTimeVisible);
    EXPECT_EQ(Written(m, rec), Stored(rec));

    // Leaving the dimm-with-level function turns dimm into normal (ON) and off (OFF).
    TTOLKTxRec& dimm = Link(*device, {0x04, 0x78, 0xC5, 120, 0x07, 0x0D, 0x0D, 0, 0});
    TLuvo2RegliSensModel toggle = Open(*device, dimm);
    EXPECT_EQ(toggle.ShadowSTDx, 5);
    toggle.ActionGroupClick(ItemOf(0x72));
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
        m.LevelSourceChange(lcv);
        const Bytes out = Written(m, rec);
        EXPECT_EQ(out[2], lcv ? 0xD0 : 0xC0);
        EXPECT_EQ(out[5], 12);
        EXPECT_EQ(out[6], 2);
    }

    TLuvo2RegliSensModel sensor = Open(*device, rec);
    sensor.ActionGroupClick(ItemOf(0x7D));
    EXPECT_FALSE(sensor.Off.Visible);
    EXPECT_FALSE(sensor.Level.Visible);
    EXPECT_EQ(Written(sensor, rec), (Bytes{0x04, 0x7D, 0xC0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RegliSensModelTest, SpecialFunctionFieldsAreDecodedButNotYetEditable) {
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec& rec = Link(*device, {0x04, 0x79, 0xD3, 0xA5, 0x0A, 0x64, 0x03, 0x52, 0xA9});
    TLuvo2RegliSensModel m = Open(*device, rec);
    EXPECT_EQ(m.ShadowSpecialOn, 0xA5);
    EXPECT_EQ(m.ShadowWriteCfg, 0x200AA803u);
    EXPECT_EQ(m.ShadowWriteCfgValue, 0x64);
    EXPECT_EQ(m.ShadowSpecialMode, 0x152);
    EXPECT_EQ(m.ShadowSpecialCheckCS, 0x13);
    EXPECT_EQ(m.SpecialVersion, 2);
    EXPECT_EQ(m.Selected, ItemOf(0x79));
    EXPECT_FALSE(m.ItemEnabled[static_cast<size_t>(ItemOf(0x79))]);
    EXPECT_FALSE(m.OKEnabled);
    EXPECT_FALSE(m.On.Visible || m.Off.Visible || m.Level.Visible);

    auto first = MakeLuvo2Device(0x940000, {19}, 600);
    TTOLKTxRec& old = Link(*first, {0x04, 0x7A, 0xA6, 0xB0, 0, 0, 0, 0, 0});
    TLuvo2RegliSensModel f = Open(*first, old);
    EXPECT_TRUE(f.Regli1Mode);
    EXPECT_EQ(f.ShadowSpecialOn, 6);
    EXPECT_EQ(f.ShadowLCV, 0xB0);
}

TEST_F(RegliSensModelTest, OkNeedsATickedOutputAndAFifthRegulatorFindsNoBox) {
    auto device = MakeLuvo2Device(0x9E2000, {19, 19, 19, 19, 19});
    TTOLKTxRec& rec = Link(*device);
    TLuvo2RegliSensModel m = Open(*device, rec);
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
    EXPECT_EQ(d, (std::array<uint8_t, 16>{})) << "nothing written";
    m.OutputClick(3, true);
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_EQ(Written(m, rec)[0], 0x20);
}

TEST_F(RegliSensModelTest, InitialLevelButtonCycles) {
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
    const std::pair<const char*, int> init[] = {{"50,5", 101}, {"0,25", 0}, {"0,75", 2},
                                                {"-3", 0},     {"100,4", 200}, {"250", 200}};
    for (auto [text, level] : init) {
        EXPECT_TRUE(m.TypedInitLevel(text)) << text;
        EXPECT_EQ(m.ShadowDOSV, level) << text;
    }
    const std::pair<const char*, int> light[] = {{"400", 169}, {"384", 168}, {"0", 0}, {"1000000", 248}};
    for (auto [text, code] : light) {
        EXPECT_TRUE(m.TypedLightLevel(text)) << text;
        EXPECT_EQ(m.ShadowLCV, code) << text;
    }
    m.TypedInitLevel("33");
    for (const char* bad : {"", "5.5", "abc", "1e999"}) {
        EXPECT_FALSE(m.TypedInitLevel(bad)) << bad;
        EXPECT_FALSE(m.TypedLightLevel(bad)) << bad;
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
    EXPECT_EQ(m.ShadowTxRec[12], 0x0D);
    EXPECT_TRUE(m.Level.InitEnabled);
    EXPECT_FALSE(m.Level.LightEnabled) << "dimm takes the output level";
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
    EXPECT_EQ(Written(m, rec)[2], 0x09);
    m.ActionGroupClick(ItemOf(0x74));
    EXPECT_EQ(Written(m, rec)[2], 0x49) << "action code 4 above them";

    auto old = MakeLuvo2Device(0x940000, {19});
    TLuvo2RegliSensModel o = Open(*old, Link(*old));
    EXPECT_FALSE(o.PirListsVisible) << "no second generation and an old slave firmware";
}

}  // namespace
