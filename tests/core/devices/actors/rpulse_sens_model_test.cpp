// The pulse relay's link editor rules without controls: what a link opens with, how typed
// times are read and bounded, and what OK writes.
#include "core/devices/actors/rpulse_sens_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "tests/core/devices/actors/rpulse_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Tests drive the model as the dialog would: a record from the device's NewSens goes through Load,
// then SensChanged brings in the transmitter's capabilities, then come clicks or typed texts. The
// outcome is read from the model's fields or from the bytes that Write puts out.
class RPulseSensModelTest : public RPulseTest {
protected:
    void SetUp() override {
        RPulseTest::SetUp();
        // The expected texts, such as "2.0", are written with a point, so the separator is fixed
        // here after the base set-up.
        Ctx().decimalSeparator = '.';
    }
    // A new link of output `output` loaded into the model.
    void Open(TTOLKElementRPulse& device, int output = 0) {
        rec = device.NewSens(device.ObjectOfIndex(output), button);
        ASSERT_NE(rec, nullptr);
        model.Load(device, *rec);
        // What is enabled depends on the transmitter's inputs as well as on the record, so this
        // follows Load.
        model.SensChanged(tx->InputKinds, tx->Presses);
    }
    // Write works on a copy of the record's first 16 bytes, so the record stays as it was and a
    // test can call this repeatedly. Bytes the model leaves alone show the record's own values.
    // The sum of first and count must not exceed 16.
    std::vector<uint8_t> Written(int first, int count) {
        std::vector<uint8_t> d(rec->Data(), rec->Data() + 16);
        model.Write(d.data());
        return {d.begin() + first, d.begin() + first + count};
    }
    // Ticking a box is a plain field write; ActionGroupClick makes the model act on it. Both boxes
    // are set before the one call, so no half-made choice is evaluated.
    void Choose(bool first, bool second) {
        model.Outputs[0].Checked = first;
        model.Outputs[1].Checked = second;
        model.ActionGroupClick();
    }

    // In tenths of a second: widths 10 and 20, both delays 5, and a longest pulse of 0x000064 =
    // 100.
    std::unique_ptr<TTOLKElementRPulse> pulse = Pulse();
    // Comes from the device that NewSens was called on and is not freed here. A test that makes
    // another device must fetch a new record before it uses Written.
    TTOLKTxRec* rec = nullptr;
    TRPulseSensModel model;
};

// Index 1 picks the second channel, so width 20 reads "2.0" and delay 5 reads "0.5". The
// configured times are shown although the presets keep the edits disabled.
TEST_F(RPulseSensModelTest, NewLinkShowsTheChosenOutputsConfiguredTimesDisabled) {
    Open(*pulse, 1);
    EXPECT_TRUE(model.Selected);
    EXPECT_EQ(model.CurSensSet, &TRPulseSensModel::Action());
    EXPECT_TRUE(model.TimePreset && model.DelayPreset);
    EXPECT_EQ(model.ChosenOutputs(), 1);
    EXPECT_TRUE(model.TimeView.PresetEnabled && model.DelayView.PresetEnabled);
    EXPECT_FALSE(model.TimeView.EditEnabled || model.DelayView.EditEnabled);
    EXPECT_EQ(model.TimeView.Text, "2.0") << "output 2's width";
    EXPECT_EQ(model.DelayView.Text, "0.5");
    EXPECT_EQ(model.TimerMaxIndex, 100);
    EXPECT_TRUE(model.OKEnabled);
    EXPECT_EQ(model.OutputNames[1], pulse->Nazev(1, true, false, false));
}

TEST_F(RPulseSensModelTest, BothOutputsShowOnlyACommonConfiguredValue) {
    Open(*pulse);
    Choose(true, true);
    EXPECT_EQ(model.ChosenOutputs(), 2);
    EXPECT_EQ(model.TimeView.Text, "") << "widths 10 and 20 differ";
    EXPECT_EQ(model.DelayView.Text, "0.5") << "both delays 5";
    // Preset times are written as all ones: FF FF FF in bytes 9 to 11 for the pulse, FF FF in
    // bytes 12 and 13 for the delay. The configured values on show are not copied into the link.
    EXPECT_EQ(Written(7, 7), (std::vector<uint8_t>{0x03, 0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    // ChosenOutputs gives -1 for no output, where one output gives its index and both give 2.
    Choose(false, false);
    EXPECT_EQ(model.ChosenOutputs(), -1);
    EXPECT_FALSE(model.TimeView.PresetEnabled || model.TimeView.EditEnabled);
    EXPECT_EQ(model.TimeView.Text, "");
    EXPECT_FALSE(model.OKEnabled) << "no output";
}

TEST_F(RPulseSensModelTest, TypedTimesAreRoundedToTenthsAndBounded) {
    struct Case {
        const char* time;
        const char* delay;
        std::vector<uint8_t> bytes9to13;
    };
    // Both times are stored in tenths, high byte first: "3:00" is 180 s = 1800 = 0x0708. Rounding
    // is to the nearest tenth, so "9.96" becomes 100. The delay stops at 0xFFFE because 0xFFFF
    // marks the preset: "1:49:13.4" is 6553.4 s = 65534, exactly that limit.
    const Case cases[] = {
        {"2.5", "0", {0x00, 0x00, 0x19, 0x00, 0x00}},
        {"15", "3:00", {0x00, 0x00, 0x64, 0x07, 0x08}},   // at most the device's 10.0 s
        {"0", "-1", {0x00, 0x00, 0x01, 0x00, 0x00}},      // no zero pulse; a negative delay is none
        {"-1", "0.05", {0x00, 0x00, 0x01, 0x00, 0x00}},   // a negative pulse is the shortest, not FF FF FF
        {"-0.1", "0.15", {0x00, 0x00, 0x01, 0x00, 0x02}}, // ties to even
        {"0.25", "0.35", {0x00, 0x00, 0x02, 0x00, 0x04}},
        {"0.04", "7000", {0x00, 0x00, 0x01, 0xFF, 0xFE}},
        {"1:0.06", "1:49:13.4", {0x00, 0x00, 0x64, 0xFF, 0xFE}},
        {"9.96", "1:49:13.3", {0x00, 0x00, 0x64, 0xFF, 0xFD}},
        {"1", "0.0500000001", {0x00, 0x00, 0x0A, 0x00, 0x01}},  // past the tie below a nanosecond
    };
    Open(*pulse);
    // The first argument is the pulse preset, the second the delay preset. Both must be off, or
    // the typed texts would not be read.
    model.PresetClick(false, false);
    EXPECT_TRUE(model.TimeView.EditEnabled && model.DelayView.EditEnabled);
    EXPECT_EQ(model.TimeView.Text, "1.0") << "a link that took the width starts from 1 s";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " / " + c.delay);
        // Read() also holds for a value that was moved into the range, such as "15", so it fails
        // here just for unreadable text.
        ASSERT_TRUE(model.TakeTime(c.time).Read());
        ASSERT_TRUE(model.TakeDelay(c.delay).Read());
        EXPECT_EQ(Written(9, 5), c.bytes9to13);
    }
}

// TimeIndex and DelayIndex hold tenths, so "2" is 20 and "3" is 30; an unreadable text leaves them
// there.
TEST_F(RPulseSensModelTest, UnreadableOrDisabledEditsKeepTheirValues) {
    Open(*pulse);
    model.PresetClick(false, false);
    ASSERT_EQ(model.TakeTime("2").Take, TTypedTake::Taken);
    ASSERT_EQ(model.TakeDelay("3").Take, TTypedTake::Taken);
    EXPECT_EQ(model.TakeTime("x").Take, TTypedTake::Unreadable);
    EXPECT_EQ(model.TakeDelay("1:2:3:4").Take, TTypedTake::Unreadable);
    EXPECT_EQ(model.TimeIndex, 20);
    EXPECT_EQ(model.DelayIndex, 30);
    // Beyond the range: the nearest the field holds, said with the range.
    const TTypedOutcome longest = model.TakeTime("15");
    EXPECT_EQ(longest.Take, TTypedTake::Kept);
    EXPECT_EQ(longest.Shown, "10.0");
    EXPECT_EQ(model.TimeView.Text, "10.0");
    EXPECT_EQ(model.TakeTime("0").Shown, "0.1") << "no pulse of 0";
    EXPECT_EQ(model.TakeDelay("-1").Shown, "0");
    ASSERT_EQ(model.TakeTime("3").Take, TTypedTake::Taken);
    ASSERT_EQ(model.TakeDelay("3").Take, TTypedTake::Taken);

    // With the pulse preset on, even "x" counts as taken and the index stays at 30, but Write puts
    // out FF FF FF in its place. The delay is still read: "1" gives 10 = 0x000A.
    model.PresetClick(true, false);
    EXPECT_EQ(model.TakeTime("x").Take, TTypedTake::Taken) << "a preset edit is not read";
    ASSERT_EQ(model.TakeDelay("1").Take, TTypedTake::Taken);
    EXPECT_EQ(model.TimeIndex, 30);
    EXPECT_EQ(model.DelayIndex, 10);
    EXPECT_EQ(Written(9, 5), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x00, 0x0A}));

    model.CurSensSet = nullptr;
    EXPECT_EQ(model.TakeDelay("2").Take, TTypedTake::Taken);
    EXPECT_EQ(model.DelayIndex, 10) << "nothing is taken without an action";
}

// The shown text is fed back as typed input, so a format that dropped the tenth would change 12345
// on the second reading.
TEST_F(RPulseSensModelTest, LongDelaysKeepTheirTenthWhenShownAndReadAgain) {
    Open(*pulse);
    model.PresetClick(false, false);
    ASSERT_EQ(model.TakeDelay("1234.5").Take, TTypedTake::Taken);
    EXPECT_EQ(model.DelayView.Text, "1234.5");
    ASSERT_EQ(model.TakeDelay(model.DelayView.Text).Take, TTypedTake::Taken);
    EXPECT_EQ(model.DelayIndex, 12345);
}

// The indexes are set directly to place each spin at an edge. The pulse stays within 1 to 100 and
// the delay within 0 to 0xFFFE. A step is one tenth for small values and ten tenths from 300 on.
TEST_F(RPulseSensModelTest, SpinsStepWithinTheirRanges) {
    Open(*pulse);
    model.PresetClick(false, false);
    model.TimeIndex = 1;
    model.TimeSpin(false);
    EXPECT_EQ(model.TimeIndex, 1);
    model.TimeSpin(true);
    EXPECT_EQ(model.TimeIndex, 2);
    EXPECT_EQ(model.TimeView.Text, "0.2");
    model.TimeIndex = 99;
    model.TimeSpin(true);
    EXPECT_EQ(model.TimeIndex, 100) << "at most the device's longest pulse";
    model.DelayIndex = 0;
    model.DelaySpin(false);
    EXPECT_EQ(model.DelayIndex, 0);
    model.DelayIndex = 0xFFFE;
    model.DelaySpin(true);
    EXPECT_EQ(model.DelayIndex, 0xFFFE);
    model.DelayIndex = 300;  // 30 s: whole seconds from here
    model.DelaySpin(true);
    EXPECT_EQ(model.DelayIndex, 310);
}

TEST_F(RPulseSensModelTest, OutputBoxesFollowTheFirstTwoObjects) {
    // Output 2 is not usable; a third object has no box; short configurations tell no times.
    auto device = Pulse({{0x01, 0x80, 7}, {0x01, 0x00, 20, 5}, {0x01, 0x80, 30, 6}});
    Open(*device);
    EXPECT_TRUE(model.Outputs[0].Visible && model.Outputs[0].Enabled && model.Outputs[0].Checked);
    EXPECT_TRUE(model.Outputs[1].Visible);
    EXPECT_FALSE(model.Outputs[1].Enabled);
    // The first configuration has three bytes, so even its width byte 7 is not used. The second is
    // read although its output is disabled. The last entry is the value common to both outputs,
    // not the third object's 30, and is -1 as the two differ.
    EXPECT_EQ(model.TimeCfgIndex, (std::array<int32_t, 3>{-1, 20, -1}));
    EXPECT_EQ(model.DelayCfgIndex, (std::array<int32_t, 3>{-1, 5, -1}));
    EXPECT_EQ(model.TimeView.Text, "");

    auto single = Pulse({{0x01}});
    Open(*single);
    EXPECT_TRUE(model.Outputs[0].Visible);
    EXPECT_FALSE(model.Outputs[0].Enabled) << "one configuration byte";
    EXPECT_FALSE(model.Outputs[1].Visible);
    EXPECT_EQ(model.TimeCfgIndex, (std::array<int32_t, 3>{-1, -1, -1}));
}

TEST_F(RPulseSensModelTest, OnlyHoldOptionOnlyAbove278) {
    struct Case {
        int32_t fwVer;
        bool shown;
        uint8_t byte15;
    };
    const Case cases[] = {{278, false, 0x27}, {279, true, 0x17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fwVer);
        auto device = Pulse({{0x01, 0x80, 10, 5}}, {0x00, 0x00, 0x64}, c.fwVer);
        // Open is not used, because bytes 14 and 15 must be set between NewSens and Load.
        rec = device->NewSens(device->ObjectOfIndex(0), button);
        rec->Data()[14] = 0x5A;
        rec->Data()[15] = 0x27;
        model.Load(*device, *rec);
        EXPECT_EQ(model.OnlyHoldBox.Visible, c.shown);
        EXPECT_FALSE(model.OnlyHoldBox.Checked);
        // The box is ticked for both versions. While it is hidden the tick has no effect and 0x27
        // stays; when it is shown, the high nibble becomes 1, giving 0x17.
        model.OnlyHoldBox.Checked = true;
        EXPECT_EQ(Written(14, 2), (std::vector<uint8_t>{0x5A, c.byte15})) << "byte 14 and the low nibble stay";
    }
}

TEST_F(RPulseSensModelTest, FlagsTheTransmitterCannotKeepAreCleared) {
    Open(*pulse);
    // 0xF5 has bits 4 and 5 set. Without bits 24 and 25 in the input kinds, Write clears these
    // two, giving 0xC5. The loaded flags are kept in the model, so the later call with 0x030000FF
    // brings back 0xF5 without a new Load.
    rec->Data()[3] = 0xF5;
    model.Load(*pulse, *rec);
    model.SensChanged(0x000000FF, 0x0F);  // no acknowledgement, no security
    EXPECT_TRUE(model.Flags.ACKBox.Visible);
    EXPECT_FALSE(model.Flags.ACKBox.Enabled);
    EXPECT_EQ(Written(3, 1), std::vector<uint8_t>{0xC5});
    model.SensChanged(0x030000FF, 0x0F);
    EXPECT_EQ(Written(3, 1), std::vector<uint8_t>{0xF5});

    // Capability bits alone are not enough: with the low byte empty no input kind fits, which
    // disables the action and OK with it.
    model.SensChanged(0x7F000000, 0x0F);  // no input kind the pulse takes
    EXPECT_FALSE(model.ItemEnabled);
    EXPECT_FALSE(model.OKEnabled);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
