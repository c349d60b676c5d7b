// The first-generation dimmer link editor's rules without its controls: how records of each kind
// read and write back, typed and stepped times with their limits, rounding and coupling, the level
// and reduced level, the ramp in byte 15, and which actions and flags a transmitter allows.
#include "core/devices/actors/dimm_sens_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/devices/actors/dimm_sens_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Drives the link editor's model the way its dialog would: load a record, tell the model what the
// transmitter can send, choose an action, type or step values, then write the record back and
// compare bytes. The constants are positions in the model's action list, not the function codes in
// the record; position 0 stands for code 0x40 and position 11 for 0x4E. Times are held in tenths
// of a second and levels in half percents. Setting Selected alone changes nothing else:
// UpdateActions or SensChanged must follow to refresh what is enabled and shown.
constexpr int kDimm = 0, kOn = 2, kOff = 3, kTimer = 5, kAddTimer = 8, kDirect = 11;

// Remembers the record loaded last, since the model is returned by value and is handed the
// record's bytes again only on writing. A test with several models therefore writes into the
// record of the latest one.
class DimmSensModelTest : public DimmSensTest {
protected:
    // The record loaded, the transmitter reporting `kinds`.
    TDimmSensModel Loaded(TTOLKTxRec* rec, int32_t kinds = 0x030000FF) {
        record = rec;
        TDimmSensModel m;
        m.Load(*dimmer, *rec);
        // In the kinds word, 0x300 stands for percent values and 0x03000000 for acknowledged and
        // secured links. The default has no percent bits, so DIRECT is not on offer unless a test
        // asks for it.
        m.SensChanged(kinds, 15);
        return m;
    }
    // A new button link loaded with the item chosen.
    TDimmSensModel Chosen(int item) {
        TDimmSensModel m = Loaded(dimmer->NewSens(dimmer->ObjectOfIndex(0), button));
        m.Selected = item;
        m.UpdateActions();
        return m;
    }
    // Returns record bytes 7 to 15, so index 5 of the result is byte 12 and index 8 is byte 15.
    std::vector<uint8_t> Written(const TDimmSensModel& m) {
        m.Write(record->Data());
        return std::vector<uint8_t>(record->Data() + 7, record->Data() + 16);
    }
    TTOLKTxRec* record = nullptr;
};

// A fresh link has no action, so nothing can be confirmed or edited until one is chosen; the
// defaults of the timer action appear only then.
TEST_F(DimmSensModelTest, ANewLinkHasNoActionAndTheTimerActionOffersThreeMinutes) {
    TDimmSensModel m = Loaded(dimmer->NewSens(dimmer->ObjectOfIndex(0), button));
    EXPECT_EQ(m.Selected, -1);
    EXPECT_EQ(m.CurSensSet, nullptr);
    EXPECT_FALSE(m.OKEnabled);
    EXPECT_FALSE(m.TimerEdit.Enabled);
    EXPECT_FALSE(m.LevelEnabled);
    EXPECT_TRUE(m.Outputs[0].Checked && m.Outputs[0].Enabled);
    EXPECT_TRUE(m.Outputs[2].Visible && !m.Outputs[2].Enabled) << "a disabled channel stays in sight";
    EXPECT_FALSE(m.Outputs[3].Visible) << "the dimmer has three channels";

    m.Selected = kTimer;
    m.UpdateActions();
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_TRUE(m.TimerEdit.Enabled);
    // 1800 tenths are the three minutes.
    EXPECT_EQ(m.TimeIndex, 1800);
    EXPECT_EQ(m.TimerEdit.Text, TDimmSensModel::TimeText(1800));
    EXPECT_STREQ(m.TimerEdit.CaptionKey, "Control/TimeSettings/Timer");
    EXPECT_EQ(m.LevelPosition, 200) << "the new record's full level";
    EXPECT_EQ(TDimmSensModel::LevelText(m.LevelPosition), "100.0 %");
    EXPECT_TRUE(m.PresetRamp);
    // Rise 3 and decay 4 are the two halves of the channel's ramp byte 0x34. They are shown for
    // information while the preset ramp is in use, so the lists stay disabled.
    EXPECT_EQ(m.RiseShown, 3);
    EXPECT_EQ(m.DecayShown, 4);
    EXPECT_FALSE(m.RampListsEnabled);

    // The tick is a plain field too, so OKEnabled follows only after UpdateActions.
    m.Outputs[0].Checked = false;
    m.UpdateActions();
    EXPECT_FALSE(m.OKEnabled) << "no output ticked";
}

TEST_F(DimmSensModelTest, RecordsReadAndWriteBackThroughOk) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stored;  // bytes 7-15
        const char *timer, *delay;    // typed; nullptr keeps what is shown
        std::vector<uint8_t> written;
    };
    // Bytes 10 and 11 hold the delay; the low six bits of byte 12 with bytes 13 and 14 hold the
    // timer. For the actions with added time the same fields hold the added time and the maximum:
    // 0x2328 = 9000 is 15 minutes and 0x8CA0 = 36000 an hour. The top two bits of byte 12 tell how
    // byte 15 is read, with 0x80 meaning a user ramp. Typed 1.15 s is 11.5 tenths and becomes 12,
    // while 0.25 s is 2.5 and becomes 2.
    const Case cases[] = {
        {"timer of 22 bits, delay of 16", {0x03, 0x48, 150, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF, 0x00}, nullptr, nullptr,
         {0x03, 0x48, 150, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF, 0x00}},
        {"typed timer beyond 22 bits", {0x01, 0x48, 150, 0, 0, 0, 0, 10, 0}, "200:00:00", "7000",
         {0x01, 0x48, 150, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF, 0x00}},
        {"timer typed as 0", {0x01, 0x48, 150, 0, 0, 0, 0, 10, 0}, "0", "0", {0x01, 0x48, 150, 0, 0, 0, 0, 1, 0}},
        {"rounded to tenths, ties to even", {0x01, 0x49, 150, 0, 0, 0, 0, 10, 0}, "1.15", "0.25",
         {0x01, 0x49, 150, 0, 2, 0, 0, 12, 0}},
        {"maximum and added time", {0x01, 0x4B, 100, 0x23, 0x28, 0x00, 0x8C, 0xA0, 0x00}, nullptr, nullptr,
         {0x01, 0x4B, 100, 0x23, 0x28, 0x00, 0x8C, 0xA0, 0x00}},
        {"maximum at least 10 s, added at least 2 s", {0x01, 0x4C, 100, 0x23, 0x28, 0x00, 0x8C, 0xA0, 0x00}, "1",
         "0.5", {0x01, 0x4C, 100, 0, 20, 0, 0, 100, 0}},
        {"no times kept by OFF", {0x01, 0x46, 150, 0x12, 0x34, 0x00, 0x56, 0x78, 0x00}, nullptr, nullptr,
         {0x01, 0x46, 0, 0, 0, 0, 0, 0, 0}},
        {"DIRECT keeps its level", {0x01, 0x4E, 77, 0x00, 0x32, 0, 0, 0, 0}, nullptr, nullptr,
         {0x01, 0x4E, 77, 0x00, 0x32, 0, 0, 0, 0}},
        {"DIRECT without level takes full", {0x01, 0x4E, 0, 0, 0, 0, 0, 0, 0}, nullptr, nullptr,
         {0x01, 0x4E, 200, 0, 0, 0, 0, 0, 0}},
        {"ON keeps the reduced level byte clear", {0x01, 0x45, 120, 0, 0, 0, 0, 0, 60}, nullptr, nullptr,
         {0x01, 0x45, 120, 0, 0, 0, 0, 0, 0}},
        {"reduced level after the timer", {0x01, 0x48, 120, 0, 0, 0, 0x01, 0x00, 60}, nullptr, nullptr,
         {0x01, 0x48, 120, 0, 0, 0, 0x01, 0x00, 60}},
        {"user ramp", {0x01, 0x48, 120, 0, 0, 0x80, 0x01, 0x00, 0x9A}, nullptr, nullptr,
         {0x01, 0x48, 120, 0, 0, 0x80, 0x01, 0x00, 0x9A}},
        {"user ramp of DIRECT", {0x01, 0x4E, 77, 0, 0, 0x80, 0, 0, 0x21}, nullptr, nullptr,
         {0x01, 0x4E, 77, 0, 0, 0x80, 0, 0, 0x21}},
        {"another layout takes no ramp", {0x01, 0x48, 120, 0, 0, 0xC0, 0x01, 0x00, 0x33}, nullptr, nullptr,
         {0x01, 0x48, 120, 0, 0, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The percent bits are added to the kinds because the DIRECT rows could not be applied
        // without them.
        TDimmSensModel m = Loaded(Link(0x80, c.stored), 0x03000300 | 0xFF);
        ASSERT_TRUE(m.CanApply());
        // Where nothing is typed, the text on show is handed back as if typed. The bytes can then
        // only match if each shown time reads back to the very value it was made from.
        const std::string timer = c.timer ? c.timer : m.TimerEdit.Text;
        const std::string delay = c.delay ? c.delay : m.DelayEdit.Text;
        // Taken as typed or kept at the nearest the field holds: either way read.
        ASSERT_TRUE(m.TakeTimer(timer).Read());
        ASSERT_TRUE(m.TakeDelay(delay).Read());
        EXPECT_EQ(Written(m), c.written);
    }
}

// The added time must stay below the maximum. The edit being changed wins and pushes the other one
// away by a step, except that a typed added time gives way to the maximum.
TEST_F(DimmSensModelTest, AddedTimeStaysOneStepBelowTheMaximum) {
    TDimmSensModel m = Chosen(kAddTimer);
    EXPECT_STREQ(m.TimerEdit.CaptionKey, "Control/TimeSettings/TimerMax");
    EXPECT_STREQ(m.DelayEdit.CaptionKey, "Control/TimeSettings/AddTime");
    EXPECT_EQ(m.MaxTimeIndex, 36000);
    EXPECT_EQ(m.AddTimeIndex, 9000);

    ASSERT_EQ(m.TakeTimer("3600").Take, TTypedTake::Taken);
    // 4000 s would be 40000, above the maximum of 36000. The value is cut to 36000 and then
    // stepped down by 600, which gives 35400.
    const TTypedOutcome added = m.TakeDelay("4000");
    EXPECT_EQ(m.MaxTimeIndex, 36000);
    EXPECT_EQ(m.AddTimeIndex, 35400) << "3600 s stepped down once by a minute";
    EXPECT_EQ(m.DelayEdit.Text, TDimmSensModel::TimeText(35400));
    EXPECT_EQ(added.Take, TTypedTake::Kept) << "the added time typed is not the one kept: it is said";
    EXPECT_EQ(added.Shown, TDimmSensModel::TimeText(35400));

    // Stepping the maximum down to the added time pushes the added time down with it.
    m.TimeSpin(false);
    // The maximum steps from 36000 to 35400 and meets the added time, which therefore moves on to
    // 35100. The step is 600 from an hour but only 300 below it.
    EXPECT_EQ(m.MaxTimeIndex, 35400);
    EXPECT_EQ(m.AddTimeIndex, 35100) << "30 s steps below an hour";
    // Stepping the added time up to the maximum pushes the maximum up.
    m.DelaySpin(true);
    // The reverse case: 35100 + 300 reaches the maximum of 35400, so the maximum goes up one step
    // to 35700.
    EXPECT_EQ(m.AddTimeIndex, 35400);
    EXPECT_EQ(m.MaxTimeIndex, 35700);

    ASSERT_EQ(m.TakeTimer("10").Take, TTypedTake::Taken);
    EXPECT_LT(m.AddTimeIndex, m.MaxTimeIndex) << "a maximum typed below the added time pushes it down";
    ASSERT_EQ(m.TakeDelay("2").Take, TTypedTake::Taken);
    // The maximum already stands at its floor of 100 tenths, so further steps down leave it there
    // and cannot drag it onto the added time.
    for (int i = 0; i < 3; ++i) m.TimeSpin(false);
    EXPECT_EQ(m.MaxTimeIndex, 100) << "at least 10 s";
    EXPECT_LT(m.AddTimeIndex, m.MaxTimeIndex);
    for (int i = 0; i < 3; ++i) m.DelaySpin(false);
    EXPECT_EQ(m.AddTimeIndex, 20) << "at least 2 s";
}

TEST_F(DimmSensModelTest, SpinButtonsStepWithinTheirLimits) {
    TDimmSensModel m = Chosen(kTimer);
    // One tenth is the shortest timer, and 6553.5 s is 65535 tenths, the most the 16 bits of the
    // delay hold. Each spin below starts at a limit and must not pass it or wrap round.
    ASSERT_EQ(m.TakeTimer("0.1").Take, TTypedTake::Taken);
    ASSERT_EQ(m.TakeDelay("6553.5").Take, TTypedTake::Taken);
    m.TimeSpin(false);
    EXPECT_EQ(m.TimeIndex, 1) << "a timer never reaches 0";
    m.TimeSpin(true);
    EXPECT_EQ(m.TimeIndex, 2);
    m.DelaySpin(true);
    EXPECT_EQ(m.DelayIndex, 0xFFFF);
    // A minute is 600 tenths, and the step there is 20, hence 620.
    ASSERT_EQ(m.TakeTimer("1:00").Take, TTypedTake::Taken);
    ASSERT_EQ(m.TakeDelay("0").Take, TTypedTake::Taken);
    m.TimeSpin(true);
    EXPECT_EQ(m.TimeIndex, 620) << "two seconds a step above a minute";
    m.DelaySpin(false);
    EXPECT_EQ(m.DelayIndex, 0);
    // 200 hours are 7200000 tenths, more than 22 bits can hold, so the largest timer is kept and
    // its text reported.
    const TTypedOutcome beyond = m.TakeTimer("200:00:00");
    EXPECT_EQ(beyond.Take, TTypedTake::Kept);
    EXPECT_EQ(beyond.Shown, TDimmSensModel::TimeText(TDimmSensModel::kMaxTimer));
    EXPECT_EQ(m.TimeIndex, TDimmSensModel::kMaxTimer);
    m.TimeSpin(true);
    EXPECT_EQ(m.TimeIndex, TDimmSensModel::kMaxTimer);

    // OFF has no times, so the spin buttons must leave both values at 0.
    TDimmSensModel off = Chosen(kOff);
    EXPECT_FALSE(off.TimerEdit.Enabled || off.DelayEdit.Enabled);
    off.TimeSpin(true);
    off.DelaySpin(true);
    EXPECT_EQ(off.TimeIndex, 0);
    EXPECT_EQ(off.DelayIndex, 0);
}

// Three outcomes are told apart: Taken stores the value as typed, Kept stores the nearest value
// allowed and reports its text, and Unreadable leaves the earlier value alone.
TEST_F(DimmSensModelTest, AnUnreadableTimeChangesNothingAndATimeBeyondItsFieldIsKeptAndSaid) {
    TDimmSensModel m = Chosen(kTimer);
    ASSERT_EQ(m.TakeTimer("20").Take, TTypedTake::Taken);
    ASSERT_EQ(m.TakeDelay("3").Take, TTypedTake::Taken);
    // A number followed by other characters is refused as a whole; the leading 3 is not used.
    EXPECT_EQ(m.TakeDelay("3 x").Take, TTypedTake::Unreadable);
    EXPECT_EQ(m.TakeTimer("half a minute").Take, TTypedTake::Unreadable);
    EXPECT_EQ(m.TimeIndex, 200);
    EXPECT_EQ(m.DelayIndex, 30);
    // A timer of 0 is no timer: the field holds the shortest and says so; a negative delay is 0.
    const TTypedOutcome zero = m.TakeTimer("0");
    EXPECT_EQ(zero.Take, TTypedTake::Kept);
    EXPECT_EQ(zero.Shown, TDimmSensModel::TimeText(1));
    EXPECT_EQ(m.TimeIndex, 1);
    EXPECT_EQ(m.TakeDelay("-5").Take, TTypedTake::Kept);
    EXPECT_EQ(m.DelayIndex, 0);
    EXPECT_EQ(m.DelayEdit.Text, TDimmSensModel::TimeText(0));
    // A disabled edit is not taken; nor is one without an action.
    TDimmSensModel on = Chosen(kOn);
    // Taken here means only that there is nothing to object to: the text of a disabled edit is not
    // read, so leftover text in it raises no complaint.
    EXPECT_EQ(on.TakeTimer("rubbish").Take, TTypedTake::Taken);
    TDimmSensModel none = Loaded(dimmer->NewSens(dimmer->ObjectOfIndex(0), button));
    EXPECT_EQ(none.TakeTimer("rubbish").Take, TTypedTake::Taken);
    EXPECT_EQ(none.TimeIndex, 0);
}

// The level last set is stored apart from the one shown. OFF shows 0, yet going back to ON brings
// 150 back.
TEST_F(DimmSensModelTest, LevelIsRememberedAcrossActionsAndIsAtLeastOneStep) {
    TDimmSensModel m = Chosen(kTimer);
    m.LevelBarChange(0);
    EXPECT_EQ(m.LevelPosition, 1) << "an editable level is at least 0.5 %";
    m.LevelBarChange(150);
    m.Selected = kOff;
    m.UpdateActions();
    EXPECT_FALSE(m.LevelEnabled);
    EXPECT_EQ(m.LevelPosition, 0);
    m.LevelBarChange(30);  // a disabled bar takes nothing
    m.Selected = kOn;
    m.UpdateActions();
    EXPECT_EQ(m.LevelPosition, 150);
    m.Selected = kDirect;
    // SensChanged works out the actions again by itself, so the new choice takes effect without a
    // call of UpdateActions.
    m.SensChanged(0x030003FF, 15);  // the transmitter now gives a percent value too
    EXPECT_EQ(m.CurSensSet, &TDimmSensModel::Actions()[kDirect]);
    EXPECT_FALSE(m.LevelEnabled) << "DIRECT keeps the level, it does not edit it";
    EXPECT_EQ(m.LevelPosition, 150);

    // A DIMM record without a level opens at the smallest level.
    TDimmSensModel dimm = Loaded(Link(0x80, {0x01, 0x40, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(dimm.Selected, kDimm);
    EXPECT_EQ(dimm.LevelPosition, 1);
}

// One byte serves two purposes, so the reduced level and the user ramp exclude each other, and the
// top bits of byte 12 must always agree with what byte 15 holds.
TEST_F(DimmSensModelTest, ByteFifteenHoldsEitherTheReducedLevelOrTheUserRamp) {
    TDimmSensModel m = Chosen(kTimer);
    EXPECT_TRUE(m.UserRampEnabled);
    m.RiseChange(7);  // the preset lists take nothing
    EXPECT_EQ(m.RiseShown, 3);
    m.RampRadioClick(true);
    EXPECT_TRUE(m.RampListsEnabled);
    m.RiseChange(5);
    m.DecayChange(2);
    EXPECT_EQ(Written(m)[5] & 0xC0, 0x80);
    // Rise 5 goes in the upper half and decay 2 in the lower half, giving 0x52.
    EXPECT_EQ(Written(m)[8], 0x52);

    m.Level2CheckBoxClick(true);
    EXPECT_TRUE(m.PresetRamp && !m.UserRamp) << "a reduced level takes the channel's ramp";
    EXPECT_FALSE(m.UserRampEnabled);
    EXPECT_FALSE(m.RampListsEnabled);
    EXPECT_EQ(m.RiseShown, 3);
    EXPECT_EQ(m.Level2Position, 40) << "20 % when none was set";
    // The channel's configuration ends in 0x01 0x2C, which is 300 tenths or 30 s. The time belongs
    // to the channel and is only shown here.
    EXPECT_EQ(m.Time2Text, TDimmSensModel::TimeText(300)) << "the channel's low-level time";
    m.Level2BarChange(70);
    // The user ramp mark in byte 12 must go when the reduced level moves in, or 70 would read back
    // as a ramp of rise 4 and decay 6.
    std::vector<uint8_t> w = Written(m);
    EXPECT_EQ(w[5] & 0xC0, 0x00);
    EXPECT_EQ(w[8], 70);
    m.RampRadioClick(true);
    EXPECT_FALSE(m.UserRamp) << "the user ramp stays off while the reduced level is ticked";

    m.Level2CheckBoxClick(false);
    EXPECT_EQ(m.Time2Text, "-");
    EXPECT_EQ(TDimmSensModel::Level2Text(m.Level2Position), "- %");
    // Unticking does not bring the user ramp back; byte 15 ends up empty.
    EXPECT_EQ(Written(m)[8], 0);

    // An action without a reduced level unticks it and cannot tick it.
    m.Level2CheckBoxClick(true);
    // ON has no reduced level, so changing the action also drops a tick made under the timer
    // action.
    m.Selected = kOn;
    m.UpdateActions();
    EXPECT_FALSE(m.Level2Checked || m.Level2BoxEnabled);
    m.Level2CheckBoxClick(true);
    EXPECT_FALSE(m.Level2Checked);
    EXPECT_EQ(Written(m)[8], 0);
}

// What the transmitter reports limits both the actions on offer and the link flags that survive
// writing, whatever the record held before.
TEST_F(DimmSensModelTest, TheTransmitterDecidesActionsAndFlags) {
    // A percent transmitter without acknowledged or secured links; the record asks for both.
    TDimmSensModel m = Loaded(Link(0xF0, {0x01, 0x45, 120, 0, 0, 0, 0, 0, 0}), 0x00000300);
    for (int i = 0; i < TDimmSensModel::kItems; ++i)
        EXPECT_EQ(m.ItemEnabled[static_cast<size_t>(i)], i == kDirect) << "item " << i;
    // The record's action stays selected although its item is disabled, so applying is blocked
    // until an available one is chosen.
    EXPECT_FALSE(m.CanApply()) << "the record's ON is no percent action";
    EXPECT_TRUE(m.Flags.ACKBox.Visible && !m.Flags.ACKBox.Enabled) << "a ticked box stays in sight";
    m.Selected = kDirect;
    m.UpdateActions();
    ASSERT_TRUE(m.CanApply());
    m.Write(record->Data());
    // 0xF0 loses 0x20 and 0x10, while the two upper bits are kept.
    EXPECT_EQ(record->Data()[3] & 0xF0, 0xC0) << "security and acknowledgement cleared";

    TDimmSensModel unticked = Loaded(Link(0x80, {0x01, 0x45, 120, 0, 0, 0, 0, 0, 0}), 0x00000011);
    EXPECT_FALSE(unticked.Flags.ACKBox.Visible) << "an unticked box the transmitter cannot honour is hidden";
    EXPECT_TRUE(unticked.ItemEnabled[kOn] && !unticked.ItemEnabled[kDirect] && !unticked.ItemEnabled[1]);

    // With both abilities reported, 0xB0 is written back unchanged.
    TDimmSensModel both = Loaded(Link(0xB0, {0x01, 0x45, 120, 0, 0, 0, 0, 0, 0}), 0x03000011);
    both.Write(record->Data());
    EXPECT_EQ(record->Data()[3] & 0xF0, 0xB0);
}

TEST_F(DimmSensModelTest, CaptionsAndTexts) {
    EXPECT_EQ(TDimmSensModel::CaptionKey(0), "ObjDimm/TxFnc/TxFnc40");
    EXPECT_EQ(TDimmSensModel::CaptionKey(kDirect), "ObjDimm/TxFnc/TxFnc4E");
    // Positions run from 0 to 11, and one past the end gives an empty key.
    EXPECT_EQ(TDimmSensModel::CaptionKey(12), "");
    EXPECT_EQ(TDimmSensModel::RampText(0), "<0.5");
    EXPECT_EQ(TDimmSensModel::RampText(5), "10");
    EXPECT_EQ(TDimmSensModel::RampText(15), "5:00");
    EXPECT_EQ(TDimmSensModel::LevelText(3), "1.5 %");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
