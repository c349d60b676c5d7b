// What the state page of the second-generation regulator shows of live states: the PIR's shapes,
// error labels and time to off; the light value with its colours, bar and sensor readings feeding
// the correction values; the regulator grid's cells by layout, control type and DALI device-group
// state; the output group; the bottom warning; and which command buttons are offered.
#include "core/devices/lightreg/luvo2_state_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/device_floats.h"
#include "core/model/object.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
using Colour = TLuvo2StateColour;

// 0x07: second layout (R2, R29), CORRSUN, PIREN0. 0x94: first layout, no RL, no LIGHT2.
// 0x9E: DALI controller, bit 17; above firmware 532 the device-group state.
constexpr int32_t kIdR2 = 0x070000;
constexpr int32_t kIdPlain = 0x940100;
constexpr int32_t kIdDali = 0x9E2456;

class Luvo2StateTextsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    TLuvo2SetupModel& Open(int32_t id, std::vector<uint8_t> regulators, int32_t fw = 300, bool online = true) {
        device = MakeLuvo2Device(id, regulators, fw);
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            // The states the tests give are the device's answers.
            o->MemStateTime = 45000.5;
            if (o->Index < 2) continue;
            o->MemConfig.assign(regulators[static_cast<size_t>(o->Index - 2)] == 20 ? 22 : 12, 0);
            o->MemConfig[0] = regulators[static_cast<size_t>(o->Index - 2)];
            o->MemConfig[1] = 0x80;
        }
        model = std::make_unique<TLuvo2SetupModel>();
        model->Load(*device, online, 100);
        return *model;
    }
    TTOLKObject& Obj(int32_t index) { return *device->ObjectOfIndex(index); }
    // The cells of the regulator at `index` below the header, by row.
    std::vector<std::string> Cells(int32_t index, int32_t gridColumns = 2) {
        const TLuvo2RegliColumn c = Luvo2RegliStateColumn(*model, Obj(index), index - 1, gridColumns);
        return c.Cells;
    }
    std::string Cell(int32_t index, TLuvo2RegliRow row) {
        const std::vector<TLuvo2RegliRow> rows = Luvo2RegliRows(*model);
        const std::vector<std::string> cells = Cells(index);
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r] == row) return cells[r];
        return "(no row)";
    }

    std::unique_ptr<TTOLKElementLuvo2> device;
    std::unique_ptr<TLuvo2SetupModel> model;
};

TEST_F(Luvo2StateTextsTest, PirShapesErrorsAndTimeToOff) {
    struct Case {
        int32_t id;
        int32_t fw;
        bool online;
        Bytes state;
        Colour pir;
        std::string pirText, lightText;
        int32_t errorSensor;
        std::string hint, timer;
        bool timerShown;
    };
    const std::vector<Case> cases = {
        {kIdR2, 300, true, {0x08, 0x08, 0, 0, 0, 30}, Colour::Red, "Motion", "Light above the threshold", -1, "", "~ 30 s",
         true},
        {kIdR2, 300, true, {0x80, 0x00, 0, 0, 0, 255}, Colour::Green, "Locked", "Light below the threshold", -1, "",
         "> 254 s", true},
        // The first layout counts the time in table entries: 255 is entry 127.
        {kIdPlain, 300, true, {0x80, 0x00, 0, 0, 0, 255}, Colour::Lime, "No motion", "Light below the threshold", -1,
         "", "~ 6300 s", true},
        {kIdPlain, 300, true, {0x00, 0x00, 0, 0, 0, 22}, Colour::Lime, "No motion", "Light below the threshold", -1, "",
         "~ 65 s", true},
        // Start phase 1 with a value: the sensor is starting (extended layout from firmware 514).
        {kIdR2, 514, true, {0x00, 0x00, 0, 0, 0, 0, 0x31, 0, 0, 0}, Colour::Green, "Starting",
         "Light below the threshold", -1, "", "", true},
        {kIdR2, 513, true, {0x00, 0x00, 0, 0, 0, 0, 0x31, 0, 0, 0}, Colour::Lime, "No motion",
         "Light below the threshold", -1, "", "", true},
        // Sensors 2 and 3 fail: one label (the lowest), the hint names both; no timer then.
        {kIdR2, 300, true, {0x00, 0x60, 0, 0, 0, 30}, Colour::Lime, "No motion", "Light below the threshold", 1,
         "Sensor 2 failure\nSensor 3 failure", "~ 30 s", false},
        {kIdR2, 300, false, {0x00, 0x00, 0, 0, 0, 30}, Colour::Lime, "No motion", "Light below the threshold", -1, "",
         "~ 30 s", false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Open(c.id, {static_cast<uint8_t>(c.id == kIdPlain ? 19 : 20)}, c.fw, c.online);
        Obj(0).MemState = c.state;
        const TLuvo2PirStateView v = Luvo2PirStateView(*model, &Obj(0));
        ASSERT_TRUE(v.Valid) << i;
        EXPECT_EQ(v.PirColour, c.pir) << i;
        EXPECT_EQ(v.PirText, c.pirText) << i;
        EXPECT_EQ(v.LightColour, c.state[1] & 0x08 ? Colour::Blue : Colour::Yellow) << i;
        EXPECT_EQ(v.LightText, c.lightText) << i;
        EXPECT_EQ(v.ErrorSensor, c.errorSensor) << i;
        EXPECT_EQ(v.ErrorHint, c.hint) << i;
        EXPECT_EQ(v.TimerHint, c.timer) << i;
        EXPECT_EQ(v.TimerShown, c.timerShown) << i;
    }
    Obj(0).MemState = {0x08};
    EXPECT_FALSE(Luvo2PirStateView(*model, &Obj(0)).Valid) << "one byte is no state";
}

TEST_F(Luvo2StateTextsTest, PirCommandButtonAndLedTestOnTheExtendedLayout) {
    Open(kIdR2, {20}, 514);
    Obj(0).MemState = {0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x00};
    TLuvo2PirStateView v = Luvo2PirStateView(*model, &Obj(0));
    EXPECT_TRUE(v.CmdButtonShown);
    EXPECT_TRUE(v.LedTestShown);
    Obj(0).MemState[8] = 0;
    EXPECT_FALSE(Luvo2PirStateView(*model, &Obj(0)).LedTestShown);
    Open(kIdPlain, {19});
    Obj(0).MemState = {0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x00};
    v = Luvo2PirStateView(*model, &Obj(0));
    EXPECT_FALSE(v.CmdButtonShown);
    EXPECT_FALSE(v.LedTestShown);
}

// Light state: byte 0 flags, actual light in bytes 1-3, LS0..LS2 from byte 5.
Bytes LightState(uint8_t flags, double actual, std::vector<double> sensors) {
    Bytes s{flags};
    const auto put = [&s](double v) {
        const uint32_t f = FloatToFloat24(v);
        s.insert(s.end(), {static_cast<uint8_t>(f >> 16), static_cast<uint8_t>(f >> 8), static_cast<uint8_t>(f)});
    };
    put(actual);
    s.push_back(0);
    for (double v : sensors) put(v);
    return s;
}

TEST_F(Luvo2StateTextsTest, LightValueColoursBarAndReadings) {
    struct Case {
        int32_t fw;
        uint16_t lcorr2;  // the light shadow's side-light factor word
        uint8_t flags;
        Colour colour;
    };
    // CORRSUN device: red while not every sensor is valid and LCORR2 is set; blue when only S0 is
    // valid on firmware 306 and later of variant 0.
    const std::vector<Case> cases = {
        {300, 0x3D85, 0x70, Colour::Normal}, {300, 0x3D85, 0x30, Colour::Red}, {300, 0x0000, 0x30, Colour::Normal},
        {300, 0x3D85, 0x10, Colour::Red},    {306, 0x3D85, 0x10, Colour::Blue}, {306, 0x0000, 0x10, Colour::Blue},
    };
    for (const Case& c : cases) {
        TLuvo2SetupModel& m = Open(kIdR2, {20}, c.fw);
        m.NastaveniLight[6] = static_cast<uint8_t>(c.lcorr2 >> 8);
        m.NastaveniLight[7] = static_cast<uint8_t>(c.lcorr2);
        Obj(1).MemState = LightState(c.flags, 400, {250, 300, 280});
        EXPECT_EQ(Luvo2LightStateView(m, &Obj(1)).ValueColour, c.colour) << c.fw << " " << int(c.flags);
    }

    TLuvo2SetupModel& m = Open(kIdR2, {20});
    Obj(1).MemConfig = {83, 0x82};  // sensor LS1 chosen
    Obj(1).MemState = LightState(0x50, 400, {250, 300});
    const TLuvo2LightStateView v = Luvo2LightStateView(m, &Obj(1));
    ASSERT_TRUE(v.Valid);
    EXPECT_FALSE(v.Failure);
    EXPECT_EQ(v.ValueText, "400 lx");
    EXPECT_EQ(v.SensorText, "LS1");
    EXPECT_TRUE(v.BarShown);
    EXPECT_GE(ByteFloatToFloat(v.BarCode), 400);
    EXPECT_LT(ByteFloatToFloat(v.BarCode - 1), 400);
    EXPECT_EQ(v.ServiceText, "250 lx / !300 lx /  -") << "S1 not valid, LS2 missing";
    m.LightCorr.LightSingle[11] = 500;  // the user's reference
    Luvo2TakeLightState(m, v);
    EXPECT_DOUBLE_EQ(m.LastLightValue, 400);
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[3], 400);
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[0], 250);
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[10], 250) << "LSm is LS0 on this device";
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[12], 2.0f) << "500 / 250";
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[13], 1.25f) << "500 / 400";

    Obj(1).MemState = LightState(0x80, 100000, {});
    const TLuvo2LightStateView failed = Luvo2LightStateView(m, &Obj(1));
    EXPECT_TRUE(failed.Failure);
    EXPECT_FALSE(failed.BarShown);
    EXPECT_EQ(failed.BarCode, 248);
    EXPECT_EQ(failed.ServiceText, " - /  - /  -");
    EXPECT_EQ(Luvo2LightBarCode(0), 16);
    Obj(1).MemState = {0x70, 0, 0, 0};
    EXPECT_FALSE(Luvo2LightStateView(m, &Obj(1)).Valid) << "four bytes are no state";
}

// A regulator state of the second layout: mode byte, outputs, times, light, wanted value, byte 11.
Bytes RegliState(uint8_t mode, uint8_t out1, uint8_t out2, uint32_t light, uint8_t wanted, uint8_t b11 = 0) {
    return {mode, out1, out2, 0, 21, 0, static_cast<uint8_t>(light >> 16), static_cast<uint8_t>(light >> 8),
            static_cast<uint8_t>(light), wanted, 0, b11};
}

TEST_F(Luvo2StateTextsTest, RegulatorColumnOfTheSecondLayout) {
    Open(kIdR2, {20, 20});
    Obj(2).MemState = RegliState(0x06, 120, 40, FloatToFloat24(321), 169);
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"Regulator", "Automatic", "Normal", "321 lx", "400 lx", "60.0 %",
                                                  "20.0 %", "- s", "1 min", "- s", "Enabled", "Enabled"}))
        << "rows: header, PIR mode, level, light, set point, out 1, out 2, dimm, normal and low time, PIR, offset";
    EXPECT_EQ(Cells(2, 3)[0], "[1]") << "three columns and more show the column number";

    Obj(2).MemState = RegliState(0x01, 0, 0, 0x800000, 169, 0x18);
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::Light), "Not measured yet");
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::PirMode), "Manual");
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::PirAction), "Disabled");
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::OffsetLevel), "Disabled");

    // Not enabled in the device: not shown, whatever the state holds.
    Obj(3).MemConfig[1] = 0x00;
    Obj(3).MemState = RegliState(0x06, 120, 40, FloatToFloat24(321), 169);
    const TLuvo2RegliColumn off = Luvo2RegliStateColumn(*model, Obj(3), 2, 3);
    EXPECT_FALSE(off.Valid);
    EXPECT_EQ(off.Cells, (std::vector<std::string>{"[2]", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?"}));
    Obj(3).MemConfig[1] = 0x80;
    Obj(3).MemState.resize(11);
    EXPECT_FALSE(Luvo2RegliStateValid(*model, Obj(3))) << "eleven bytes are too short for type 20";
}

TEST_F(Luvo2StateTextsTest, WantedLevelFollowsTheControlTypeOfTheMode) {
    struct Case {
        uint8_t cfg3;  // bits 4-5 low, 6-7 normal: 0 regulation, 1 curve, 2 fixed level
        uint8_t mode;
        uint8_t wanted;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0x00, 0, 169, "-"},         {0x00, 1, 169, "400 lx"},   {0x00, 2, 169, "400 lx"},
        {0x40, 2, 3, "Curve 2 - low"}, {0x10, 1, 2, "Curve 2 - normal"},    {0x80, 2, 120, "60.0 %"},
        {0x20, 1, 40, "20.0 %"},     {0x00, 3, 100, "50.0 %"},
    };
    for (const Case& c : cases) {
        Open(kIdR2, {20});
        Obj(2).MemConfig[3] = c.cfg3;
        Obj(2).MemState = RegliState(c.mode, 0, 0, 0, c.wanted);
        EXPECT_EQ(Cell(2, TLuvo2RegliRow::WantedLevel), c.text) << int(c.cfg3) << "/" << int(c.mode);
    }
    // The first layout: lux for low and normal, the level of byte 3 in the dimmer mode.
    Open(kIdPlain, {19});
    Obj(2).MemState = {0x02, 0, 0, 60, 0, 0, 0, 0, 0, 169};
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::WantedLevel), "400 lx");
    Obj(2).MemState[0] = 0x03;
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::WantedLevel), "30.0 %");
    Obj(2).MemState[0] = 0x80;  // the device flags its light value
    Obj(2).MemState[6] = 0x80;
    const TLuvo2RegliColumn c = Luvo2RegliStateColumn(*model, Obj(2), 1, 2);
    EXPECT_TRUE(c.LightMarked);
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::Light), "Invalid value Not measured yet");
    EXPECT_EQ(Luvo2RegliRows(*model).size(), 11u);
}

TEST_F(Luvo2StateTextsTest, OffsetFollowingTheDaliGroupState) {
    Open(kIdDali, {20}, 600);
    ASSERT_TRUE(model->RegliWithDALI215);
    const std::vector<std::string> captions = Luvo2RegliRowCaptions(*model);
    ASSERT_EQ(captions.size(), 13u);
    EXPECT_EQ(captions[6], " Output - low (Follows the DALI group state)");
    EXPECT_EQ(captions[7], "Follows the DALI group state");
    Obj(2).MemConfig[10] = 253;
    Obj(2).MemState = RegliState(0x02, 200, 100, 0, 169, 0x81);  // group state 8 + 1
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::Out2), "50.0 %(9)");
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::OffsetLevel), "-");
    Obj(2).MemState[11] = 0x89;  // offset switched off by a command
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::OffsetLevel), "Disabled");
    Obj(2).MemConfig[10] = 0;
    EXPECT_EQ(Cell(2, TLuvo2RegliRow::Out2), "50.0 %");
}

TEST_F(Luvo2StateTextsTest, OutputGroupShowsTheLastRegulatorWithAState) {
    TLuvo2SetupModel& m = Open(kIdR2, {20, 20});
    EXPECT_FALSE(Luvo2OutputView(m).Valid);
    Obj(2).MemState = RegliState(0x02, 200, 100, 0, 169);
    Obj(3).MemState = RegliState(0x02, 51, 0, 0, 169, 0x08);
    m.NastaveniRegLi[0][9] = 40;  // no effect: the selected regulator's minimum is read below
    const TLuvo2OutputView v = Luvo2OutputView(m);
    ASSERT_TRUE(v.Valid);
    EXPECT_EQ(v.Out1, 51);
    EXPECT_EQ(v.Out1Text, "25.5 %");
    EXPECT_EQ(v.Out2Text, "0.0 %");
    EXPECT_TRUE(v.OffsetDisabled);
}

TEST_F(Luvo2StateTextsTest, BottomWarningByChangeFlagsAndTheFirstStableRound) {
    TLuvo2SetupModel& m = Open(kIdR2, {20});
    m.DifferentCfgInDevice = false;
    EXPECT_EQ(Luvo2StateWarning(m).Colour, Colour::Yellow);
    EXPECT_EQ(Luvo2StateWarning(m).Text, "The states shown are not current");
    m.OldState = 1;
    EXPECT_EQ(Luvo2StateWarning(m).Colour, Colour::Normal);
    EXPECT_EQ(Luvo2StateWarning(m).Text, "");
    for (bool* flag : {&m.ChangeCfgRec, &m.ChangeObjPIR, &m.ChangeObjLight, &m.ChangeObjRegLiX[3],
                       &m.DifferentCfgInDevice}) {
        *flag = true;
        EXPECT_EQ(Luvo2StateWarning(m).Colour, Colour::Red);
        EXPECT_EQ(Luvo2StateWarning(m).Text, "The settings differ from the device; write them into the device first");
        *flag = false;
    }
    m.ChangeConfig = true;
    EXPECT_EQ(Luvo2StateWarning(m).Colour, Colour::Normal) << "the device box is not what the states show";
}

TEST_F(Luvo2StateTextsTest, CommandButtonsNeedAColumnAnEnabledReadRegulatorInUse) {
    TLuvo2SetupModel& m = Open(kIdR2, {20, 20});
    m.NastaveniRegLi[0][2] = 0x80;
    m.NastaveniRegLi[1][2] = 0x80;
    EXPECT_TRUE(Luvo2RegliButtonShown(m, 1, 3));
    EXPECT_TRUE(Luvo2RegliButtonShown(m, 2, 3));
    EXPECT_FALSE(Luvo2RegliButtonShown(m, 2, 2)) << "no column for it";
    EXPECT_FALSE(Luvo2RegliButtonShown(m, 3, 5)) << "no third regulator";
    m.StateObjEnabled &= static_cast<uint16_t>(~(1u << 11));
    EXPECT_FALSE(Luvo2RegliButtonShown(m, 2, 3)) << "configuration not read";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
