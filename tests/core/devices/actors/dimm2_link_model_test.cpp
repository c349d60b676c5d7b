// The second-generation dimmer link editor's model: which action a record opens on, the record
// read and written back in both layouts, the OK rule, the channel check and the change rules.
#include "core/devices/actors/dimm2_link_model.h"

#include <gtest/gtest.h>

#include "core/devices/actors/dimm2_link_lists.h"
#include "core/devices/actors/dimm2_link_panel.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/time_codes.h"
#include "tests/core/devices/actors/dimm2_link_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks the dimmer link editor's model by opening a nine-byte record, calling the model's
// handlers and comparing its fields, its panel plan and the bytes it writes. Open makes a fresh
// record and model and then reports a transmitter. Written lets the model fill a copy of the
// record, so one opening can be checked after each of several changes. A panel plan is taken from
// the model's state at the time of the call and has to be fetched again after a change. The last
// test needs no model and checks the item lists alone.
class Dimm2LinkModelTest : public Dimm2LinkTest {
protected:
    // The model opened on a record with bytes 7..15, the transmitter reporting buttons.
    TDimm2LinkModel& Open(const std::vector<uint8_t>& bytes, bool colour = false, bool defV3 = true) {
        // Array index i lands in byte 7 + i of the record, so bytes[1] is the function in byte 8
        // and bytes[5] is byte 12. Both top bits of byte 12 set, 0xC0, mark the second-generation
        // layout.
        rec = Record(bytes);
        EXPECT_NE(rec, nullptr);
        model = {};
        model.IsDimm2Color = colour;
        model.DefV3 = defV3;
        model.Prepare(*dimmer);
        model.Load(*rec);
        // The 0x03 in the top byte lets the model keep the security and acknowledgement bits of
        // byte 3; with 0x000000FF it clears them.
        model.SensChanged(0x030000FF, 15, nullptr);
        return model;
    }
    std::vector<uint8_t> Written() {
        std::vector<uint8_t> d(rec->Data(), rec->Data() + 16);
        model.Write(d.data());
        return {d.begin() + 7, d.end()};
    }
    std::string SelectedKey() const {
        return model.Selected < 0 ? std::string() : model.ItemKeys[static_cast<size_t>(model.Selected)];
    }

    TTOLKTxRec* rec = nullptr;
    TDimm2LinkModel model;
};

TEST_F(Dimm2LinkModelTest, ARecordOpensOnTheRowThatFitsItsFunctionLayoutAndTimer) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool colour;
        int position;
        const char* key;
    };
    // Rows with the same function differ in timer or layout. In the second-generation layout byte
    // 14 is the timer: 0x00 opens ON+OFF at 10, 0x05 the timed action at 11. In the older layout
    // the timer spans the low six bits of byte 12 and bytes 13 and 14, so 0x01 in byte 12 alone
    // makes 0x010000, 65536 tenths, and opens 11. For 0x4E the layout itself separates 12 from 13.
    const Case cases[] = {
        {{0x01, 0x4A, 0xC8, 0x28, 0, 0xC4, 0, 0x00, 0xFF}, false, 10, "ObjRelay/TxFnc/TxFnc21"},
        {{0x01, 0x4A, 0xC8, 0x28, 0, 0xC4, 0, 0x05, 0xFF}, false, 11, "ObjDimm/TxFnc/TxFnc4A"},
        {{0x01, 0x4A, 0xC8, 0, 0, 0x00, 0, 0x00, 0}, false, 10, "ObjRelay/TxFnc/TxFnc21"},
        {{0x01, 0x4A, 0xC8, 0, 0, 0x01, 0, 0x00, 0}, false, 11, "ObjDimm/TxFnc/TxFnc4A"},
        {{0x01, 0x4E, 0xC8, 0, 0, 0x00, 0, 0, 0}, false, 12, "ObjDimm/TxFnc/TxFnc4E"},
        {{0x01, 0x4E, 0xC8, 0, 0, 0xE0, 0, 0, 0xFF}, false, 13, "ObjDimm/TxFnc/TxFnc4E2"},
        {{0x02, 0xCA, 0xC8, 0, 0, 0xC0, 0, 0, 0xFF}, true, 9, "ObjDimm/TxFnc/TxFncCAT0"},
        {{0x02, 0xCE, 0xC8, 0, 0, 0xE0, 0, 0, 0xFF}, true, 7, "ObjDimm/TxFnc/TxFncCE2"},
        {{0x02, 0xC6, 0, 0, 0, 0xC1, 0, 0, 0}, true, 5, "ObjDimm/TxFnc/TxFncC6"},
        // Level functions have no place in a colour link's list, and unknown ones none at all.
        {{0x01, 0x48, 0xC8, 0, 0, 0xC0, 0, 0, 0xFF}, true, -1, ""},
        {{0x01, 0x33, 0xC8, 0, 0, 0xC0, 0, 0, 0xFF}, false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.bytes[1]) << " b12=" << int(c.bytes[5]));
        Open(c.bytes, c.colour);
        EXPECT_EQ(model.Selected, c.position);
        EXPECT_EQ(SelectedKey(), c.key);
        if (c.position < 0) {
            EXPECT_FALSE(model.OKEnabled) << "no action: OK stays disabled";
        }
    }
    // Every caption key of both lists is in the language file.
    for (bool colour : {false, true}) {
        Open({0x01, 0x40, 0xC8, 0, 0, 0xC0, 0, 0, 0xFF}, colour);
        for (const std::string& key : model.ItemKeys) EXPECT_NE(LngText(nullptr, key), "???") << key;
    }
    Open({0x01, 0x4E, 0xC8, 0, 0, 0xE0, 0, 0, 0xFF}, false, false);
    EXPECT_EQ(model.ItemKeys[13], "") << "an older device has no direct-value action";
}

// Nothing is changed between Load and Write, so a mismatch means that the two place a field
// differently. Byte 12 of the first record, 0xE9, is 0xC0 for the layout, 0x20 for the own ramp,
// 0x08 for the reduced value and 0x01 for the OFF mode.
TEST_F(Dimm2LinkModelTest, RecordsReadBackAsTheyWereWritten) {
    const std::vector<std::vector<uint8_t>> records = {
        // timer action, second generation: own ramp, reduced value with its time, OFF mode 1
        {0x01, 0x48, 0xC8, 0x28, 0x45, 0xE9, 0x05, 0x20, 0x0A},
        // the same action in the older layout with an own ramp, 16-bit delay and 22-bit timer
        {0x01, 0x48, 0xC8, 0x00, 0x32, 0x80, 0x07, 0x08, 0x23},
        // older layout with a reduced value in byte 15
        {0x05, 0x49, 0x64, 0x01, 0x00, 0x01, 0x00, 0x00, 0x50},
        // DIMM2 with last on-value, overwrite by holding and OFF mode REG
        {0x01, 0x41, 0xC8, 0x28, 0x23, 0xF6, 0x03, 0x00, 0xFF},
        // add-timer: added time in byte 13, largest time in byte 14
        {0x01, 0x4B, 0xC8, 0x28, 0x23, 0xC0, 0x10, 0xC8, 0xFF},
        // direct value with register 2, curve 9 in mode M4
        {0x01, 0x4E, 0x34, 0x28, 0x01, 0xE0, 0x59, 0x00, 0xFF},
        // a colour add-timer in the older layout keeps its added and largest times
        {0x02, 0xCB, 0x50, 0x00, 0x64, 0x00, 0x01, 0x00, 0x00},
    };
    for (const auto& bytes : records) {
        SCOPED_TRACE(testing::Message() << std::hex << int(bytes[1]) << " b12=" << int(bytes[5]));
        Open(bytes, (bytes[1] & 0xF0) == 0xC0);
        ASSERT_GE(model.Selected, 0);
        EXPECT_TRUE(model.OKEnabled);
        EXPECT_EQ(Written(), bytes);
    }
}

TEST_F(Dimm2LinkModelTest, FieldsReadFromEitherLayout) {
    Open({0x01, 0x4A, 0xC8, 0x28, 0, 0xC0, 0, 0x85, 0xFF});
    EXPECT_EQ(model.Selected, 11);
    EXPECT_EQ(model.Fields.TimeIndex, 5) << "0x85 counts tenths directly";
    // Written codes come from the table, whose first step is a second: five tenths fall to
    // code 0, "no timer", and the link reopens as ON+OFF.
    EXPECT_EQ(Written()[7], 0x00);

    // Bytes 10 and 11, 0x0032, are the delay 50, and 0x80 in byte 12 marks an own ramp. Bytes 13
    // and 14, 0x0708, are a timer of 1800 tenths, three minutes. Byte 15 then holds the ramp 0x23,
    // rise 2 and decay 3, which is why it does not read as a reduced value.
    Open({0x01, 0x48, 0xC8, 0x00, 0x32, 0x80, 0x07, 0x08, 0x23});
    EXPECT_TRUE(model.RecV2Used);
    EXPECT_TRUE(model.Fields.bUserRamp);
    EXPECT_EQ(model.Fields.RiseIndex, 2);
    EXPECT_EQ(model.Fields.DecayIndex, 3);
    EXPECT_FALSE(model.Fields.bVal2);
    EXPECT_EQ(model.Fields.TimeIndex, 1800);
    EXPECT_EQ(model.Fields.DelayIndex, 50);

    for (uint8_t b12 : {uint8_t{0x00}, uint8_t{0xC0}}) {
        Open({0x01, 0x46, 0x00, 0, 0, b12, 0, 0, 0xFF});
        EXPECT_EQ(model.Fields.ValIndex, 200) << "OFF with value 0 reads as full";
    }
    // Byte 12 carries the reduced-value bit 0x08, but the function 0x45 overrules it. The own-ramp
    // bit 0x20 is clear and no byte of the record is 0x23, so rise 2 and decay 3 must come from
    // kRamp.
    Open({0x01, 0x45, 0xC8, 0x28, 0, 0xC8, 0x05, 0, 0x0A});
    EXPECT_FALSE(model.Fields.bVal2) << "ON takes no reduced value";
    EXPECT_EQ(model.Fields.RiseIndex, 2) << "no own ramp: the first channel's";
    EXPECT_EQ(model.Fields.DecayIndex, 3);

    // Byte 11 is the high part of the direct value and byte 9 the low part: 0x01 and 0x34 give
    // 0x134, 308. DirectCfg is bytes 12 and 13 side by side. In byte 15 the top bit of 0x8A is
    // set, so the low seven bits count 10 tenths.
    Open({0x01, 0x4E, 0x34, 0x28, 0x01, 0xE8, 0x59, 0x20, 0x8A});
    EXPECT_EQ(model.Fields.ValDefIndex, 0x134);
    EXPECT_EQ(model.Fields.ValIndex, 200) << "a direct value above 254 leaves the value";
    EXPECT_EQ(model.Fields.DirectCfg, 0xE859);
    EXPECT_TRUE(model.Fields.bVal2);
    EXPECT_EQ(model.Fields.Time2Index, 10);
}

TEST_F(Dimm2LinkModelTest, FixedAndUnusedBytesAreWrittenAsTheDeviceExpects) {
    Open({0x0A, 0xC6, 0x50, 0x20, 0x11, 0xE3, 0x05, 0x05, 0x05}, true);
    EXPECT_EQ(model.Selected, 5);
    EXPECT_EQ(Written(), (std::vector<uint8_t>{0x0A, 0xC6, 0, 0, 0, 0xC1, 0, 0, 0}));

    // A reduced value whose time is the channel's own writes 0xFF.
    Open({0x01, 0x48, 0xC8, 0x28, 0x23, 0xC8, 0x05, 0x20, 0x0A});
    model.ReducedTimeChosen(TDimm2LinkFields::kTimeFromSetup);
    EXPECT_EQ(Written()[8], 0xFF);

    // Register 1 of a direct value has no timer and no reduced value.
    Open({0x01, 0x4E, 0x34, 0x28, 0x01, 0xE8, 0x59, 0x20, 0x0A});
    // For a direct value, bits 0x10 and 0x20 of byte 12 name the register instead of a ramp. Code
    // 0x1000 gives 0xC0 + 0x10 = 0xD0, which also drops the reduced-value bit 0x08 of the former
    // 0xE8.
    model.RegisterChosen(0x1000);
    const std::vector<uint8_t> w = Written();
    EXPECT_EQ(w[5], 0xD0);
    EXPECT_EQ(w[7], 0x00);
    EXPECT_EQ(w[8], 0xFF);

    // Curve 9 in mode M4.
    Open({0x01, 0x4E, 0x34, 0x28, 0x01, 0xE0, 0x00, 0x00, 0xFF});
    // 0x79 and 0x59 have the same curve, 9, in the low four bits and differ in the mode above it.
    model.CurveChosen(0x79);
    EXPECT_EQ(model.Fields.DirectCfg & 0x7F, 0x79) << "by state: mode M6";
    model.ModeChosen(0x59);
    model.CurveChosen(0x79);
    EXPECT_EQ(model.Fields.DirectCfg & 0x7F, 0x59) << "by state keeps the mode already chosen";
    EXPECT_EQ(Written()[6], 0x59);
}

TEST_F(Dimm2LinkModelTest, LargestTimeBoundsTheAddedTimeButNotTheOtherWay) {
    Open({0x01, 0x4B, 0xC8, 0x28, 0x23, 0xC0, 0x10, 0x20, 0xFF});
    // For an add-timer DelayChosen sets the added time and TimerChosen the largest one. A largest
    // time of 600 pulls the added 3000 down to 600, but adding 9000 later leaves the largest at
    // 600. A largest time of 0 becomes 36000 tenths, one hour.
    model.DelayChosen(3000);
    model.TimerChosen(600);
    EXPECT_EQ(model.Fields.MaxTimeIndex, 600);
    EXPECT_EQ(model.Fields.AddTimeIndex, 600) << "lowered with the largest time";
    model.DelayChosen(9000);
    EXPECT_EQ(model.Fields.AddTimeIndex, 9000) << "raising the added time is allowed";
    EXPECT_EQ(model.Fields.MaxTimeIndex, 600);
    model.TimerChosen(0);
    EXPECT_EQ(model.Fields.MaxTimeIndex, 36000);
}

TEST_F(Dimm2LinkModelTest, OkNeedsAnAllowedActionAVisibleChannelAndALayoutTheDeviceKnows) {
    Open({0x01, 0x48, 0xC8, 0x28, 0x23, 0xC0, 0x05, 0x20, 0xFF});
    EXPECT_TRUE(model.OKEnabled);
    model.Outputs[0].Checked = false;
    // Setting Checked directly recalculates nothing; the handler has to run before OKEnabled
    // follows the boxes.
    model.ActionGroupClick();
    EXPECT_FALSE(model.OKEnabled) << "no channel";
    model.Outputs[2].Checked = true;
    model.ActionGroupClick();
    EXPECT_TRUE(model.OKEnabled);
    model.SensChanged(0x100, 0, nullptr);
    EXPECT_FALSE(model.OKEnabled) << "a value input cannot drive a timer";
    EXPECT_TRUE(model.ItemEnabled[13]);

    Open({0x01, 0x48, 0xC8, 0x28, 0x23, 0xC0, 0x05, 0x20, 0xFF}, false, false);
    EXPECT_FALSE(model.OKEnabled) << "a second-generation record on an older device";
    Open({0x01, 0x48, 0xC8, 0x00, 0x32, 0x00, 0x07, 0x08, 0x00}, false, false);
    EXPECT_TRUE(model.OKEnabled);
}

TEST_F(Dimm2LinkModelTest, ChannelsOfTheOtherKindAreMarkedAndCanBeUnchecked) {
    // Byte 7 is the channel mask. 0x0F names all four channels, and once the level channels 0 and
    // 2 are unchecked, bits 1 and 3 remain, 0x0A.
    Open({0x0F, 0xC5, 0xC8, 0x28, 0x23, 0xC0, 0x05, 0x00, 0xFF}, true);
    EXPECT_TRUE(model.Outputs[1].Enabled && model.Outputs[3].Enabled);
    EXPECT_FALSE(model.Outputs[0].Enabled || model.Outputs[2].Enabled);
    EXPECT_TRUE(model.OutputInvalid[0] && model.OutputInvalid[2]);
    EXPECT_EQ(model.OutputNames[0].rfind("!!! ", 0), 0u);
    ASSERT_EQ(model.InvalidNames.size(), 2u);
    EXPECT_EQ(model.InvalidNames[0], dimmer->Nazev(0, true, false, false));
    model.UncheckInvalidOutputs();
    EXPECT_FALSE(model.Outputs[0].Checked || model.Outputs[2].Checked);
    EXPECT_TRUE(model.Outputs[1].Checked && model.Outputs[3].Checked);
    EXPECT_EQ(Written()[0], 0x0A);
}

TEST_F(Dimm2LinkModelTest, ByteThreeKeepsSecurityAndAcknowledgementOnlyWhereTheTransmitterHasThem) {
    Open({0x01, 0x48, 0xC8, 0x28, 0x23, 0xC0, 0x05, 0x20, 0xFF});
    // Open fills only bytes 7 to 15, so byte 3 is set here and the record loaded again. 0x35 is
    // 0x30 for security and acknowledgement over the low nibble 5; the checked enable box adds
    // 0x80.
    rec->Data()[3] = 0x35;
    model.Load(*rec);
    model.SensChanged(0x000000FF, 15, nullptr);
    model.Flags.EnableBox.Checked = true;
    std::vector<uint8_t> d(rec->Data(), rec->Data() + 16);
    model.Write(d.data());
    EXPECT_EQ(d[3], 0x85) << "security and acknowledgement cleared, low nibble kept";
    model.SensChanged(0x030000FF, 15, nullptr);
    // The same array is written a second time and its byte 3 is already 0x85, so the 0x30 that
    // returns must come from the model, which kept it while the transmitter could not use it.
    model.Write(d.data());
    EXPECT_EQ(d[3], 0xB5);
}

// ---- the parameter panel ----

TEST_F(Dimm2LinkModelTest, OlderDeviceOffersNoOffValueAndNoReducedValueBesideAnOwnRamp) {
    Open({0x01, 0x48, 0xC8, 0x00, 0x00, 0x80, 0x07, 0x08, 0x23}, false, false);
    TDimm2PanelPlan plan = PlanDimm2Panel(model);
    EXPECT_FALSE(plan.Off.Enabled);
    EXPECT_EQ(plan.Off.Value, 0);
    EXPECT_EQ(plan.Off.Flags, 0x111);
    EXPECT_TRUE(plan.OwnRamp);
    EXPECT_EQ(plan.RampValue, 0x23);
    EXPECT_EQ(plan.RampFlags, 0x33);

    // In the older layout byte 15 holds either the own ramp or the reduced value, so choosing one
    // has to switch the other off, whichever comes first.
    model.ReducedBoxClicked(true);
    EXPECT_FALSE(model.Fields.bUserRamp);
    model.RampRadioChosen(true);
    EXPECT_FALSE(model.Fields.bVal2);
    model.OffChosen(0x150);
    EXPECT_EQ(model.Fields.OffMode(), 0) << "an older device has only OFF";
    EXPECT_TRUE(model.RecV2Used) << "an older device keeps the older layout";
}

TEST_F(Dimm2LinkModelTest, SecondGenerationPanelFollowsTheAction) {
    Open({0x01, 0x48, 0xC8, 0x28, 0x23, 0xC9, 0x05, 0x20, 0xFF});
    TDimm2PanelPlan plan = PlanDimm2Panel(model);
    EXPECT_TRUE(plan.TimeGroupVisible);
    EXPECT_FALSE(plan.DirectGroupVisible);
    EXPECT_EQ(plan.Value.Flags, 0x17);
    EXPECT_TRUE(plan.Value.Enabled);
    EXPECT_EQ(plan.Timer.Value, TimeCodeToTenths(0x20, 2, 0));
    EXPECT_EQ(plan.Timer.Largest, 630000);
    EXPECT_EQ(plan.Delay.Value, 50);
    EXPECT_EQ(plan.Delay.ExtraText, "0");
    EXPECT_TRUE(plan.Off.Enabled) << "OFF after the timer";
    // An OFF code has its mode in the high byte and its level in the low one: 0x128 is mode 1 with
    // level 40.
    EXPECT_EQ(plan.Off.Value, 0x128);
    EXPECT_FALSE(plan.OwnRamp);
    EXPECT_EQ(plan.RampValue, kRamp) << "the channel's ramp";
    EXPECT_EQ(plan.RampFlags, 0x26);
    EXPECT_TRUE(plan.ReducedBox.Enabled && plan.ReducedBox.Checked);
    EXPECT_TRUE(plan.Reduced.Visible && plan.ReducedTime.Enabled);
    EXPECT_TRUE(plan.ReducedSetupVisible);
    EXPECT_EQ(plan.ReducedSetupText, "(" + TimeComboText(TimeCodeToTenths(10, 1, 0)) + ")");

    // OFF mode 1 and the reduced value share Val2Index. Choosing a reduced value therefore takes
    // OFF back to mode 0, while moving the OFF track sets mode 1 and overwrites the reduced value,
    // here with 30.
    model.ReducedValueChosen(60);
    EXPECT_EQ(model.Fields.OffMode(), 0) << "the OFF value was the reduced value";
    model.OffChosen(0x2FC);
    EXPECT_EQ(model.Fields.OffMode(), 2);
    model.OffTrackMoved(30);
    EXPECT_EQ(model.Fields.OffMode(), 1);
    EXPECT_EQ(model.Fields.Val2Index, 30);

    // An older record turns into the second-generation layout on the first change.
    Open({0x01, 0x48, 0xC8, 0x00, 0x32, 0x80, 0x07, 0x08, 0x23});
    // The plan is discarded, since the call only has to show that planning does not convert an
    // untouched record.
    PlanDimm2Panel(model);
    EXPECT_TRUE(model.RecV2Used) << "drawing alone changes nothing";
    model.ValueChosen(100);
    EXPECT_FALSE(model.RecV2Used);
    EXPECT_EQ(Written()[5] & 0xE0, 0xE0) << "second-generation layout with the own ramp";

    // The older direct action has no other layout.
    Open({0x01, 0x4E, 0xC8, 0x00, 0x32, 0x00, 0x07, 0x08, 0x00});
    model.DelayChosen(100);
    EXPECT_TRUE(model.RecV2Used);
}

TEST_F(Dimm2LinkModelTest, DirectValueGroupListsCurvesModesAndInputs) {
    std::vector<uint8_t> config = {0x05, 0x11, 0x00, 0x00, 0x00, 0xFF};  // curve record 1: a percent curve
    // The dimmer is replaced before Open, which makes the record with the current dimmer and
    // prepares the model from it.
    dimmer = Dimmer(0x0500, config);
    Open({0x01, 0x4E, 0x34, 0x28, 0x01, 0xE0, 0x09, 0x00, 0xFF});
    TDimm2PanelPlan plan = PlanDimm2Panel(model);
    EXPECT_FALSE(plan.TimeGroupVisible);
    EXPECT_TRUE(plan.DirectGroupVisible);
    EXPECT_EQ(plan.Register, 0x2000);
    EXPECT_TRUE(plan.CurveVisible);
    EXPECT_EQ(plan.CurveSelect, 0x09);
    // none, x N/L, then outputs 1..4 N/L (the controller counts as an object)
    std::vector<int> data;
    for (const auto& item : plan.CurveItems) data.push_back(item.data);
    // Outputs 1 to 4 have the curve numbers 8 to 11, and 0x10 marks the L variant, so output 3
    // gives 10 and 0x1A.
    EXPECT_EQ(data, (std::vector<int>{0, 1, 0x11, 8, 0x18, 9, 0x19, 10, 0x1A, 11, 0x1B}));
    EXPECT_FALSE(plan.ModeVisible);

    model.CurveChosen(0x79);
    model.ModeChosen(0x59);
    plan = PlanDimm2Panel(model);
    EXPECT_TRUE(plan.ModeVisible && plan.ModeEnabled);
    EXPECT_EQ(plan.ModeSelect, 0x59);
    EXPECT_EQ(plan.CurveSelect, 0x79);
    EXPECT_TRUE(plan.WarningText.empty()) << "no warning beside the mode";
    ASSERT_EQ(plan.ModeItems.size(), 6u);
    EXPECT_EQ(plan.ModeItems[3].data, 0x59);
    int shown = 0;
    for (const auto& row : plan.InputRows) shown += row.Visible;
    EXPECT_EQ(shown, 4) << "all four buttons";
    EXPECT_EQ(plan.InputRows[0].Caption, "8") << "no panel: the buttons' number";
    EXPECT_EQ(plan.InputRows[2].Use, LevelToPercentText(0)) << "M4: the off buttons go to 0 %";

    // Curve 0x08 is output 1, which the configuration record describes, while 0x0A further down is
    // output 3. The first warning thus depends on the input type, the second on the curve.
    model.CurveChosen(0x08);
    EXPECT_TRUE(PlanDimm2Panel(model).WarningText.empty()) << "a percent curve suits push buttons";
    model.SensChanged(0x0C00, 0, nullptr);
    EXPECT_EQ(PlanDimm2Panel(model).WarningText, LngText(nullptr, "Control/FncDirect/InvalidTypeCrv"));
    model.CurveChosen(0x0A);
    model.RegisterChosen(0x1000);
    plan = PlanDimm2Panel(model);
    EXPECT_FALSE(plan.ModeVisible);
    EXPECT_FALSE(plan.InputRows[0].Visible);
    EXPECT_EQ(plan.WarningText, LngText(nullptr, "Control/FncDirect/UndefinedCrv")) << "no record for output 3";
}

TEST(Dimm2LinkListsTest, OffListCodesTheModeAndQuickValuesFindTheirItems) {
    // Two special codes come first, then the levels from 200 down to 0, which makes 2 + 201 = 203.
    // Level L stands at index 202 - L, and level 0 has the code 0 instead of 0x100.
    const auto level = Dimm2LinkLevelItems(0x11F, false);
    ASSERT_EQ(level.size(), 203u);
    EXPECT_EQ(level[0].data, 0x2FC);
    EXPECT_EQ(level[1].data, 0x3FE);
    EXPECT_EQ(level[2].data, 0x1C8);
    EXPECT_EQ(level.back().data, 0);
    const auto colour = Dimm2LinkLevelItems(0x11F, true);
    EXPECT_EQ(colour[2].data, 1);
    EXPECT_EQ(colour.back().data, 0x100);
    EXPECT_EQ(Dimm2LinkLevelData(0x028, 0x11F, true), 1);
    EXPECT_EQ(Dimm2LinkLevelData(0x028, 0x11F, false), 0);
    EXPECT_EQ(Dimm2LinkLevelData(0x128, 0x11F, false), 0x128);
    EXPECT_EQ(Dimm2LinkLevelData(0x228, 0x11F, false), 0x2FC);

    std::vector<int> data;
    for (const auto& i : level) data.push_back(i.data);
    const auto quick = Dimm2QuickValueItems(data, false);
    // Quick values are indexes into the list: 202 is level 0, 182 level 20, 102 level 100, 2 level
    // 200, and 0 the mode 2 item. -1 marks a quick value without an item.
    EXPECT_EQ(quick, (std::array<int, 6>{202, 182, 102, -1, 2, 0}));

    const auto times = Dimm2LinkTimeItems(1, "perm", "setup", 630000);
    EXPECT_EQ(times.front().data, TimeCodeToTenths(254, 1, 0));
    EXPECT_EQ(times[times.size() - 2].data, 0);
    EXPECT_EQ(times.back().data, 0xFFFFFF);
    const auto shortTimes = Dimm2LinkTimeItems(0, "0", "", 0xFFFF);
    EXPECT_EQ(shortTimes.front().data, 63000);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
