// The first-generation sensor's PIR and light configurations as their pages edit them: the mode and
// action rules, TC against TMode, the trimmer-driven view, typed values (and what a bad one leaves),
// spins and the light sensor's transmit boxes.
#include "core/devices/lightreg/luvo_pir_cfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/devices/lightreg/luvo_page_boxes.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Option bits of PIR byte 2; bits 0 to 2 below them are the sensor boxes. kTMode and kTc exclude
// each other, and a clear kOnOff means the on-only mode.
constexpr uint8_t kTMode = 0x08, kTrim = 0x10, kOnOff = 0x20, kPon = 0x40, kTc = 0x80;

// The tests work on the model's shadow of the PIR object: they set bytes, ask for the view or pass
// boxes and typed text to a write function, then read the bytes back. What the device reports
// comes in separately through SetState.
class LuvoPirCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        model.Load(*luvo, false);
    }
    // n counts from the object type at 0, and the shadow has one byte ahead of the type, hence n +
    // 1. Pir(1) is shadow element 2.
    uint8_t& Pir(int n) { return model.NastaveniPIR[static_cast<size_t>(n + 1)]; }
    // State byte 2 is the time code, byte 3 the light code and byte 4 the trimmer value, read as
    // MODE under TMode and as twice the insensitivity under TC. Without byte 4 there is no trimmer
    // value.
    void SetState(Bytes state) { luvo->ObjectOfIndex(0)->MemState = std::move(state); }
    // The boxes as the page would hand them over for the current shadow.
    TLuvoPirBoxes Boxes() const { return LuvoPirBoxesShown(model); }

    std::unique_ptr<TTOLKElementLuvo> luvo = MakeLuvoDevice();
    TLuvoSetupModel model;
};

TEST_F(LuvoPirCfgTest, OnOnlyClearsTheOffActionAndSwitchingBackLeavesItClear) {
    Pir(2) = kOnOff;
    // An action byte has the mode in its low bits, the third combo in bits 4 and 5 and the second
    // in bits 6 and 7, so 0x52 reads as {2, 1, 1}.
    Pir(6) = 0x84;  // normal, normal time: configured time
    Pir(7) = 0x52;  // off, both times reset
    TLuvoPirView v = LuvoPirView(model);
    EXPECT_EQ(v.ModeIndex, 0);
    EXPECT_TRUE(v.OffVisible);
    EXPECT_EQ(v.Off, (TLuvoActValues{2, 1, 1}));

    TLuvoPirBoxes b = Boxes();
    b.ModeIndex = 1;
    LuvoPirBoxClick(model, b);
    EXPECT_EQ(Pir(2) & kOnOff, 0);
    EXPECT_EQ(Pir(7), 0);
    EXPECT_EQ(Pir(6), 0x84) << "the on action stays";
    EXPECT_TRUE(model.ChangeObjPIR);
    v = LuvoPirView(model);
    EXPECT_FALSE(v.OffVisible);
    EXPECT_EQ(v.Off, (TLuvoActValues{0, 0, 0}));

    b = Boxes();
    b.ModeIndex = 0;
    LuvoPirBoxClick(model, b);
    EXPECT_EQ(Pir(2) & kOnOff, kOnOff);
    EXPECT_EQ(Pir(7), 0);
}

TEST_F(LuvoPirCfgTest, ActionCombosWriteTheirFieldsAndAComboWithoutItemKeepsItsField) {
    Pir(2) = kOnOff;
    Pir(6) = 0x07;  // a mode no item names
    TLuvoPirBoxes b = Boxes();
    EXPECT_EQ(b.On[0], 7);
    // -1 is a combo with no item selected, so mode 7 survives while the others are written: 2 << 6
    // is 0x80 and 1 << 4 is 0x10.
    b.On = {-1, 2, 1};
    b.Off = {3, 0, 2};
    LuvoPirBoxClick(model, b);
    EXPECT_EQ(Pir(6), 0x07 | 0x80 | 0x10);
    EXPECT_EQ(Pir(7), 0x03 | 0x20);
}

TEST_F(LuvoPirCfgTest, TcAndTModeClearEachOther) {
    Pir(2) = kTMode | kOnOff;
    LuvoPirTrimClick(model, false, true, false);
    EXPECT_EQ(Pir(2), kTc | kOnOff);

    TLuvoPirBoxes b = Boxes();
    b.TMode = true;
    LuvoPirBoxClick(model, b);
    EXPECT_EQ(Pir(2), kTMode | kOnOff);

    LuvoPirTrimClick(model, true, false, true);
    EXPECT_EQ(Pir(2), kTMode | kOnOff | kTrim | kPon) << "unchecked TC leaves TMode";
}

TEST_F(LuvoPirCfgTest, WithTModeTheTrimmerChoosesTheActionsAndTheCombosWriteNothing) {
    Pir(2) = kTMode | kOnOff;
    Pir(6) = 0x44;
    Pir(7) = 0x12;
    struct Case {
        Bytes state;
        TLuvoActValues on, off;
        std::string hint;
    };
    // Both thresholds are tried from either side: on becomes mode 4 from 192, off becomes mode 2
    // from 65. The percentage is value * 100 / 256 cut off, so 255 shows 99. The last state lacks
    // byte 4, which leaves both mode combos without an item.
    const std::vector<Case> cases = {
        {{0, 0, 10, 100, 192}, {4, 0, 0}, {2, 0, 0}, "MODE = 192 (75 %)"},
        {{0, 0, 10, 100, 255}, {4, 0, 0}, {2, 0, 0}, "MODE = 255 (99 %)"},
        {{0, 0, 10, 100, 191}, {0, 0, 0}, {2, 0, 0}, "MODE = 191 (74 %)"},
        {{0, 0, 10, 100, 65}, {0, 0, 0}, {2, 0, 0}, "MODE = 65 (25 %)"},
        {{0, 0, 10, 100, 64}, {0, 0, 0}, {0, 0, 0}, "MODE = 64 (25 %)"},
        {{0, 0, 10, 100}, {-1, 0, 0}, {-1, 0, 0}, "MODE = -1 (0 %)"},  // no state
    };
    for (const Case& c : cases) {
        SetState(c.state);
        const TLuvoPirView v = LuvoPirView(model);
        EXPECT_EQ(v.On, c.on) << c.hint;
        EXPECT_EQ(v.Off, c.off) << c.hint;
        EXPECT_EQ(v.TModeHint, c.hint);
        EXPECT_FALSE(v.OnEnabled);
        EXPECT_FALSE(v.OffEnabled);
    }
    TLuvoPirBoxes b = Boxes();
    b.On = {5, 2, 2};
    b.Off = {1, 1, 1};
    LuvoPirBoxClick(model, b);
    EXPECT_EQ(Pir(6), 0x44);
    EXPECT_EQ(Pir(7), 0x12);
}

TEST_F(LuvoPirCfgTest, TypedLightTimeAndSensitivity) {
    struct Case {
        std::string light, time, sens;
        int light_code, time_code, sens_byte;
    };
    // The light codes fit (16 + low nibble) * 2^(high nibble) / 64: 169 is 0xA9, so 25 * 1024 / 64
    // = 400, and 255 gives 15872, where 16000 is held. Values between codes go up: 0.27 * 64 =
    // 17.28 becomes 18, code 2, and 61 s takes 22 where 60 s takes 21. An insensitivity of 8.9 is
    // cut to 8.
    const std::vector<Case> cases = {
        {"400", "1:00", "20", 169, 21 | 0x80, 20},
        {"0", "2:00:00", "300", 0, 127 | 0x80, 128},
        {"16000", "0.5", "3", 255, 0x80, 8},
        {"15872", "6300", "128", 255, 127 | 0x80, 128},
        {"0.27", "61", "8.9", 2, 22 | 0x80, 8},
    };
    for (const Case& c : cases) {
        Pir(3) = 0x80 | 5;  // bit 7 is kept
        TLuvoPirKept kept;
        EXPECT_EQ(LuvoPirTypedWrite(model, {c.light, c.time, c.sens}, &kept), TLuvoPirTypedResult::Ok) << c.light;
        EXPECT_EQ(Pir(4), c.light_code) << c.light;
        EXPECT_EQ(Pir(3), c.time_code) << c.time;
        EXPECT_EQ(Pir(5), c.sens_byte) << c.sens;
        // An insensitivity beyond 8..128 keeps the nearest and says so.
        const bool beyond = c.sens == "300" || c.sens == "3";
        EXPECT_EQ(kept.Sens.Take, beyond ? TTypedTake::Kept : TTypedTake::Taken) << c.sens;
        if (beyond) {
            EXPECT_EQ(kept.Sens.Text, "\"" + c.sens + "\" is outside what this field holds (8 to 128): it keeps " +
                                          std::to_string(c.sens_byte) + ".");
        }
    }
}

TEST_F(LuvoPirCfgTest, ABadFieldWritesNothingAtAll) {
    Pir(3) = 12;
    Pir(4) = 100;
    Pir(5) = 40;
    const struct {
        TLuvoPirTyped typed;
        TLuvoPirTypedResult result;
    } cases[] = {
        {{"abc", "1:00", "20"}, TLuvoPirTypedResult::BadLight},
        {{"400", "1:xx", "20"}, TLuvoPirTypedResult::BadTime},
        {{"400", "1:00", ""}, TLuvoPirTypedResult::BadSens},
    };
    // The bad field moves from first to last. In the last case light and time are valid, so their
    // unchanged bytes prove that all texts are read before one is stored.
    for (const auto& c : cases) {
        EXPECT_EQ(LuvoPirTypedWrite(model, c.typed), c.result);
        EXPECT_EQ(Pir(3), 12);
        EXPECT_EQ(Pir(4), 100);
        EXPECT_EQ(Pir(5), 40);
    }
    EXPECT_FALSE(model.ChangeObjPIR);
}

TEST_F(LuvoPirCfgTest, ValuesTheDeviceSetsItselfAreNotRead) {
    Pir(2) = kTrim | kTc;
    Pir(3) = 12;
    Pir(4) = 100;
    Pir(5) = 40;
    // "?" is what the view shows while the trimmers set time and light, so kTrim must keep it from
    // being read as a number. 9 is a valid insensitivity, so only kTc protects the 40.
    EXPECT_EQ(LuvoPirTypedWrite(model, {"?", "?", "9"}), TLuvoPirTypedResult::Ok);
    EXPECT_EQ(Pir(3), 12);
    EXPECT_EQ(Pir(4), 100);
    EXPECT_EQ(Pir(5), 40) << "with TC the edit shows the device's value, not the stored one";
}

TEST_F(LuvoPirCfgTest, AShownLightThatIsNotTouchedKeepsItsCode) {
    Pir(4) = 1;  // 0.27 lx shown, 0.2656 stored
    const TLuvoPirView v = LuvoPirView(model);
    ASSERT_EQ(v.Light, "0.27");
    // The write has to recognise the text it showed: converted again, 0.27 would round up to code
    // 2 and a page nobody edited would change the light.
    EXPECT_EQ(LuvoPirTypedWrite(model, {v.Light, v.Time, "20"}), TLuvoPirTypedResult::Ok);
    EXPECT_EQ(Pir(4), 1);
}

// A stored insensitivity beyond 8..128 is shown as it is; a value typed into another field
// neither changes it nor says it was kept.
TEST_F(LuvoPirCfgTest, AShownInsensitivityThatIsNotTouchedKeepsItsByte) {
    // 0 is below the lowest accepted 8, so it survives only because the text equals the one shown.
    // The 5 further down differs and is therefore limited.
    Pir(5) = 0;
    const TLuvoPirView v = LuvoPirView(model);
    TLuvoPirKept kept;
    EXPECT_EQ(LuvoPirTypedWrite(model, {"400", v.Time, "0"}, &kept), TLuvoPirTypedResult::Ok);
    EXPECT_EQ(Pir(5), 0);
    EXPECT_EQ(kept.Sens.Take, TTypedTake::Taken);
    EXPECT_EQ(LuvoPirTypedWrite(model, {"400", v.Time, "5"}, &kept), TLuvoPirTypedResult::Ok);
    EXPECT_EQ(Pir(5), 8) << "typed anew, it keeps the nearest the device takes";
    EXPECT_EQ(kept.Sens.Take, TTypedTake::Kept);
}

TEST_F(LuvoPirCfgTest, TrimmersAndSensitivityOnTheDeviceShowTheState) {
    Pir(3) = 21;
    Pir(4) = 169;
    Pir(5) = 30;
    TLuvoPirView v = LuvoPirView(model);
    EXPECT_EQ(v.Time, "1:00");
    EXPECT_EQ(v.Light, "400");
    EXPECT_TRUE(v.TimeLightEnabled);
    EXPECT_EQ(v.Sens, 30);

    Pir(2) = kTrim | kTc;
    v = LuvoPirView(model);
    EXPECT_EQ(v.Time, "?");
    EXPECT_EQ(v.Light, "?");
    EXPECT_FALSE(v.TimeLightEnabled);
    EXPECT_EQ(v.Sens, 8) << "no state";
    EXPECT_FALSE(v.SensEnabled);

    SetState({0, 0, 0, 0, 10});
    EXPECT_EQ(LuvoPirView(model).Sens, 8) << "at least 8";
    // Under TC the view halves state byte 4 and shows at least 8: 10 gives 5 and so 8, 90 gives
    // 45. Light code 185 is 16 above 169, which doubles 400.
    SetState({0, 0, 10, 185, 90});
    v = LuvoPirView(model);
    EXPECT_EQ(v.Time, "10.0");
    EXPECT_EQ(v.Light, "800");
    EXPECT_EQ(v.Sens, 45);
}

TEST_F(LuvoPirCfgTest, BoxesShownByFirmwareAndFamily) {
    struct Case {
        int32_t family_id, slave, master;
        uint8_t option;
        bool pon, tmode, tc;
    };
    // On family 0x95 the rows with 58 and 59 show neither PON nor TMode, while TC is there
    // throughout. On 0x97 TMode and TC appear only when their bit is already set, which leaves a
    // stored option visible.
    const std::vector<Case> cases = {
        {0x950101, 67, 260, 0, true, true, true},
        {0x950101, 58, 260, 0, false, false, true},
        {0x950101, 59, 259, 0, false, false, true},
        {0x950101, 66, 300, kTMode, true, true, true},
        {0x970101, 70, 300, 0, true, false, false},
        {0x970101, 70, 300, kTMode, true, true, false},
        {0x970101, 70, 300, kTc, true, false, true},
    };
    for (const Case& c : cases) {
        luvo = MakeLuvoDevice(c.family_id);
        model.Load(*luvo, false);
        model.VerzeSlave = c.slave;
        model.VerzeMaster = c.master;
        Pir(2) = c.option;
        const TLuvoPirView v = LuvoPirView(model);
        EXPECT_EQ(v.PonVisible, c.pon) << c.slave << " " << c.master;
        EXPECT_EQ(v.TModeVisible, c.tmode) << std::hex << c.family_id << " " << std::dec << c.slave;
        EXPECT_EQ(v.TcVisible, c.tc) << std::hex << c.family_id;
    }
}

TEST_F(LuvoPirCfgTest, SpinsStayInTheirRangesAndKeepBitSeven) {
    // The time code fills bits 0 to 6, so the spin has to stop at 127 and at 0 instead of carrying
    // into bit 7 or borrowing from it.
    Pir(3) = 0x80 | 127;
    LuvoPirTimeSpin(model, true);
    EXPECT_EQ(Pir(3), 0x80 | 127);
    LuvoPirTimeSpin(model, false);
    EXPECT_EQ(Pir(3), 0x80 | 126);
    Pir(3) = 0;
    LuvoPirTimeSpin(model, false);
    EXPECT_EQ(Pir(3), 0);
    Pir(4) = 255;
    LuvoPirLightSpin(model, true);
    EXPECT_EQ(Pir(4), 255);
    Pir(4) = 0;
    LuvoPirLightSpin(model, false);
    EXPECT_EQ(Pir(4), 0);
    LuvoPirLightSpin(model, true);
    EXPECT_EQ(Pir(4), 1);
    EXPECT_TRUE(model.ChangeObjPIR);
}

TEST_F(LuvoPirCfgTest, SensorAndTransmitBoxes) {
    Pir(1) = 0x80;
    TLuvoPirBoxes b = Boxes();
    EXPECT_TRUE(LuvoPirView(model).Tx.TxEnabled);
    EXPECT_FALSE(LuvoPirView(model).Tx.RepeatAckEnabled);
    // The first and third sensor boxes are bits 0 and 2, giving 0x05. The first and third transmit
    // boxes are 0x10 and 0x08 in byte 1.
    b.Sensors = {true, false, true};
    b.Tx = {true, false, true};
    LuvoPirBoxClick(model, b);
    EXPECT_EQ(Pir(2) & 0x07, 0x05);
    EXPECT_EQ(Pir(1), 0x80 | 0x10 | 0x08);
    EXPECT_TRUE(LuvoPirView(model).Tx.RepeatAckEnabled);
}

TEST(LuvoLightTx, ACheckedTxChecksRepeatToo) {
    LoadEnglishWith("");
    auto luvo = MakeLuvoDevice();
    TLuvoSetupModel model;
    model.Load(*luvo, false);
    uint8_t& b1 = model.NastaveniLight[2];
    b1 = 0x80;
    // The last argument says that the Tx box was the one clicked. Only then is Repeat (0x04) added
    // although its box is passed unchecked; with false the boxes are taken as they stand.
    LuvoLightTxClick(model, {true, false, false}, true);
    EXPECT_EQ(b1, 0x80 | 0x10 | 0x04);
    EXPECT_TRUE(model.ChangeObjLight);
    LuvoLightTxClick(model, {true, false, true}, false);
    EXPECT_EQ(b1, 0x80 | 0x10 | 0x08) << "unchecking Repeat alone is taken";
    LuvoLightTxClick(model, {false, false, true}, false);
    EXPECT_EQ(b1, 0x80 | 0x08);
    b1 = 0x00;
    EXPECT_FALSE(LuvoLightView(model).TxEnabled);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
