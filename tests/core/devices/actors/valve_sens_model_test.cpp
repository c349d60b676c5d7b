// The valve link editor's rules without its controls: what OK writes for each kind of action,
// typed and stepped times with their limits and rounding, how a record is loaded, and which
// actions a transmitter allows.
#include "core/devices/actors/valve_sens_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/devices/actors/valve_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Positions in TValveSensModel::Actions(), not the function codes written to byte 8. The loading
// cases tie the two together: code 0x54 selects item 4, 0x58 item 5 and 0x5B item 8.
constexpr int kOff = 4, kTimer = 5, kAddTimer = 8, kUp = 11, kDirect = 14;

// Model() and Written() share the record pointer: Written() writes into the link that the latest
// Model() call loaded, so a test holding several models can check bytes only for the last one
// made.
class ValveSensModelTest : public ValveTest {
protected:
    // A new button link loaded, the transmitter reporting buttons, the item chosen.
    TValveSensModel Model(int item, TTOLKTxRec* rec = nullptr) {
        // Without a given record the model gets a fresh link from the button to the first channel,
        // whose limits are 20..180.
        if (!rec) rec = valve->NewSens(valve->ObjectOfIndex(0), button);
        record = rec;
        TValveSensModel m;
        m.Load(*valve, *rec);
        m.SensChanged(0x030000FF, 15);
        m.EndLoad();
        // The item is set after loading so that it replaces whatever action the record selected.
        // Selected is a plain field, so UpdateActions() has to follow before the captions, enabled
        // fields and CanApply() match the item.
        m.Selected = item;
        m.UpdateActions();
        return m;
    }
    // Writes the model into the shared record and returns its last seven bytes: level, reduced
    // level, three timer bytes and two bytes of delay, added time or reduced-level time. Byte 8,
    // the function code, is checked separately.
    std::vector<uint8_t> Written(const TValveSensModel& m) {
        m.Write(record->Data());
        return std::vector<uint8_t>(record->Data() + 9, record->Data() + 16);
    }
    // Takes the three time fields as OK does: the first whose text cannot be read, "" when each
    // was read (taken as typed or kept at the nearest value its field holds).
    static std::string Unread(TValveSensModel& m, const char* timer, const char* delay, const char* time2) {
        // The three fields are taken in this order and before any result is looked at, so an
        // unreadable timer does not stop the delay from being stored. The order matters for added
        // time too: the timer field is then the maximum, and the added time is limited by the
        // maximum just taken.
        const bool read[] = {m.TakeTimer(timer).Read(), m.TakeDelay(delay).Read(), m.TakeTime2(time2).Read()};
        const char* names[] = {"timer", "delay", "time2"};
        for (size_t i = 0; i < 3; ++i)
            if (!read[i]) return names[i];
        return "";
    }
    TTOLKTxRec* record = nullptr;
};

// Times are stored in tenths of a second, high byte first. 10:00 is 600 s, so 6000 or 0x1770 in
// bytes 12-13, and 7:00:00 is 252000 or 0x03D860, which reaches into byte 11. Bit 7 of byte 11
// marks the reduced level, leaving 22 bits for the timer.
TEST_F(ValveSensModelTest, OkWritesLevelsAndTimesOfEachKindOfAction) {
    struct Case {
        const char* name;
        int item;
        int level;
        bool level2;
        bool keep;
        const char *timer, *delay, *time2;
        std::vector<uint8_t> bytes9to15;
    };
    // The limits show in the bytes: a timer of 0 or below becomes 1 tenth, 200:00:00 stops at
    // 0x3FFFFF and a delay of 6553.6 s, 65536 tenths, stops at 0xFFFF. An added time of 2:00:00
    // over a maximum of 1:00:00 is stored as 35400 (0x8A48), one minute below it. A kept reduced
    // level writes 0 in bytes 14-15.
    const Case cases[] = {
        {"reduced level kept", kTimer, 150, true, true, "10:00", "", "", {150, 40, 0x80, 0x17, 0x70, 0x00, 0x00}},
        {"reduced level for 2 min", kTimer, 150, true, false, "10:00", "", "2:00",
         {150, 40, 0x80, 0x17, 0x70, 0x04, 0xB0}},
        {"delay", kTimer, 150, false, false, "10:00", "5", "", {150, 0, 0x00, 0x17, 0x70, 0x00, 0x32}},
        {"timer 0", kTimer, 150, false, false, "0", "0", "", {150, 0, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"negative", kTimer, 150, false, false, "-5", "-5", "", {150, 0, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"long delay", kTimer, 150, false, false, "7:00:00", "6553.6", "", {150, 0, 0x03, 0xD8, 0x60, 0xFF, 0xFF}},
        {"22-bit timer", kTimer, 200, false, false, "200:00:00", "0", "", {200, 0, 0x3F, 0xFF, 0xFF, 0x00, 0x00}},
        {"added time", kAddTimer, 100, false, false, "1:00:00", "15:00", "", {100, 0, 0x00, 0x8C, 0xA0, 0x23, 0x28}},
        {"added above maximum", kAddTimer, 100, false, false, "1:00:00", "2:00:00", "",
         {100, 0, 0x00, 0x8C, 0xA0, 0x8A, 0x48}},
        {"add with reduced level", kAddTimer, 100, true, false, "1:00:00", "15:00", "",
         {100, 40, 0x80, 0x8C, 0xA0, 0x23, 0x28}},
        {"up", kUp, 0, false, false, "", "1", "", {20, 0, 0x00, 0x00, 0x00, 0x00, 0x0A}},
        {"off", kOff, 0, false, false, "", "", "", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TValveSensModel m = Model(c.item);
        ASSERT_TRUE(m.CanApply());
        // A level of 0 in the table leaves the bar alone, so "up" writes the step the model starts
        // with, 20, while "off" writes 0 for its level.
        if (c.level) m.LevelBarChange(c.level);
        m.Level2CheckBoxClick(c.level2);
        if (c.level2) {
            m.Level2BarChange(40);
            m.Level2notimeCheckBoxClick(c.keep);
        }
        // Empty texts in the table belong to fields the action does not use, and those count as
        // read. "up", for instance, has no timer field.
        ASSERT_EQ(Unread(m, c.timer, c.delay, c.time2), "");
        EXPECT_EQ(Written(m), c.bytes9to15);
        EXPECT_EQ(record->Data()[8], TValveSensModel::Actions()[static_cast<size_t>(c.item)].FNC);
    }
}

// The value is rounded in tenths: 0.15 s is 1.5 and goes to 2, 0.25 s is 2.5 and also goes to 2,
// while 0.2500001 s lies just past the half and goes to 3.
TEST_F(ValveSensModelTest, TypedTimesRoundHalvesToEvenAndUnreadableOnesFail) {
    struct Case {
        const char* delay;
        int32_t tenths;
    };
    for (const Case& c : {Case{"0.05", 0}, Case{"0.15", 2}, Case{"0.25", 2}, Case{"0.2500001", 3}, Case{"1:00", 600}}) {
        TValveSensModel m = Model(kTimer);
        ASSERT_EQ(Unread(m, "1", c.delay, ""), "");
        EXPECT_EQ(m.DelayIndex, c.tenths) << c.delay;
    }
    TValveSensModel m = Model(kTimer);
    EXPECT_EQ(Unread(m, "?", "5", ""), "timer") << "an unreadable timer is said, not passed over";
    // The failed text leaves the timer at its default instead of turning it into 0.
    EXPECT_EQ(m.TimeIndex, TValveSensModel::kDefaultTimer);
    EXPECT_EQ(Unread(m, "90 s", "5 s", ""), "") << "times are read with their unit";
    EXPECT_EQ(m.TimeIndex, 900);
    EXPECT_EQ(m.DelayIndex, 50);
    EXPECT_EQ(Unread(m, "1", "x", ""), "delay");
    // Ticking the reduced level takes the delay out of use and brings the second time in, so "x"
    // in the delay is now passed over and "y" is what fails.
    m.Level2CheckBoxClick(true);
    EXPECT_EQ(Unread(m, "1", "x", "y"), "time2") << "the delay is not in use";
    EXPECT_EQ(Unread(m, "1", "x", "1"), "");
    EXPECT_EQ(m.Time2Index, TValveSensModel::kMinTime2) << "at least 1 s";
}

// In the add-time action the maximum and the added time are a pair in which the added time stays
// below the maximum. Typing limits only the added time, whereas stepping either one moves the
// other when they would meet.
TEST_F(ValveSensModelTest, MaximumAndAddedTimeStepTogether) {
    TValveSensModel m = Model(kAddTimer);
    ASSERT_EQ(Unread(m, "1:00:00", "2:00:00", ""), "");
    const TTypedOutcome added = m.TakeDelay("2:00:00");
    EXPECT_EQ(added.Take, TTypedTake::Kept) << "an added time at or above the maximum is kept below it, and said";
    EXPECT_EQ(added.Shown, m.DelayEdit.Text);
    EXPECT_EQ(m.AddTimeIndex, 35400);
    // A step here is 300 tenths, 30 s. The first one, to 35700, still fits under 36000, so the
    // maximum does not move.
    m.DelaySpin(true);
    EXPECT_EQ(m.AddTimeIndex, 35700);
    EXPECT_EQ(m.MaxTimeIndex, 36000);
    // The second step reaches the old maximum of 36000, so the maximum goes up by one minute to
    // 36600.
    m.DelaySpin(true);
    EXPECT_EQ(m.AddTimeIndex, 36000);
    EXPECT_EQ(m.MaxTimeIndex, 36600) << "pushed up once";
    // Two steps of one minute take the maximum from 36600 to 35400, under the added time of 36000,
    // which has to follow and ends 30 s below it.
    m.TimerSpin(false);
    m.TimerSpin(false);
    EXPECT_EQ(m.MaxTimeIndex, 35400);
    EXPECT_EQ(m.AddTimeIndex, 35100) << "pulled down below the maximum";
    EXPECT_EQ(m.DelayEdit.Text, "58:30");

    // The ends of the fields.
    TValveSensModel t = Model(kTimer);
    ASSERT_EQ(Unread(t, "0.1", "0", ""), "");
    // The timer is already at its smallest value of 1 tenth, so a step down must leave it there.
    t.TimerSpin(false);
    EXPECT_EQ(t.TimeIndex, 1) << "never no timer";
    t.DelaySpin(false);
    EXPECT_EQ(t.DelayIndex, 0);
    ASSERT_EQ(Unread(t, "1", "6553.5", ""), "");
    t.DelaySpin(true);
    EXPECT_EQ(t.DelayIndex, 0xFFFF);
    // The add-time pair has higher lower ends than the plain timer: 1 s typed in both fields
    // becomes a maximum of 10 s and an added time of 2 s.
    TValveSensModel a = Model(kAddTimer);
    ASSERT_EQ(Unread(a, "1", "1", ""), "");
    EXPECT_EQ(a.MaxTimeIndex, 100);
    EXPECT_EQ(a.AddTimeIndex, 20);
}

// A value the record's action does not use must come out as its default and not as the stray byte.
// The "delay" case has 7 in byte 10 but bit 7 of byte 11 clear, so the reduced level stays 100,
// and "step" reads byte 9 as the step, leaving the level at 200.
TEST_F(ValveSensModelTest, LoadingReadsLevelsTimesAndTheReducedLevel) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes7to15;
        int selected;
        int32_t level, step, level2;
        bool used, timer2;
        int32_t time, maxTime, delay, addTime, time2;
    };
    const Case cases[] = {
        {"timer with reduced level for 2 min", {1, 0x58, 150, 40, 0x81, 0x00, 0x00, 0x04, 0xB0}, kTimer, 150, 20, 40,
         true, true, 0x10000, 36000, 0, 9000, 1200},
        {"timer with kept reduced level", {1, 0x58, 150, 40, 0x80, 0x17, 0x70, 0, 0}, kTimer, 150, 20, 40, true, false,
         6000, 36000, 0, 9000, 6000},
        {"delay", {1, 0x53, 90, 7, 0x00, 0, 0, 0x00, 0x32}, 3, 90, 20, 100, false, true, 0, 36000, 50, 9000, 6000},
        {"add timer", {1, 0x5B, 90, 0, 0x00, 0x8C, 0xA0, 0x23, 0x28}, kAddTimer, 90, 20, 100, false, true, 6000, 36000,
         0, 9000, 9000},
        {"step", {1, 0x56, 30, 0, 0, 0, 0, 0, 0}, 12, 200, 30, 100, false, true, 0, 36000, 0, 9000, 6000},
        {"off", {1, 0x54, 30, 0, 0, 0, 0, 0, 0}, kOff, 200, 20, 100, false, true, 0, 36000, 0, 9000, 6000},
        {"no valve code", {1, 0x23, 30, 0, 0, 0, 0, 0, 0}, -1, 30, 20, 100, false, true, 0, 36000, 0, 9000, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTOLKTxRec* rec = Link(0x80, c.bytes7to15);
        TValveSensModel m;
        m.Load(*valve, *rec);
        // These checks come before EndLoad() and UpdateActions(), so they see what Load() alone
        // made of the record.
        EXPECT_EQ(m.Selected, c.selected);
        EXPECT_EQ(m.LevelIndex, c.level);
        EXPECT_EQ(m.LevelDeltaIndex, c.step);
        EXPECT_EQ(m.Level2Index, c.level2);
        EXPECT_EQ(m.Level2Used, c.used);
        EXPECT_EQ(m.Timer2Used, c.timer2);
        EXPECT_EQ(m.TimeIndex, c.time);
        EXPECT_EQ(m.MaxTimeIndex, c.maxTime);
        EXPECT_EQ(m.DelayIndex, c.delay);
        EXPECT_EQ(m.AddTimeIndex, c.addTime);
        EXPECT_EQ(m.Time2Index, c.time2);
        EXPECT_EQ(m.MinLevel, 20);
        EXPECT_EQ(m.MaxLevel, 180);
        EXPECT_TRUE(m.Outputs[0].Enabled && m.Outputs[0].Checked && m.Outputs[0].Visible);
        EXPECT_FALSE(m.Outputs[1].Enabled) << "byte 1 bit 7 clear";
        EXPECT_FALSE(m.Outputs[2].Visible);
        m.EndLoad();
        m.UpdateActions();
        // No SensChanged() call was made here, so only a missing selection, -1 for the unknown
        // code, prevents applying.
        EXPECT_EQ(m.CanApply(), c.selected >= 0) << "every action allowed until the panel reports";
    }
}

TEST_F(ValveSensModelTest, ParametersShowWhatTheActionUses) {
    TValveSensModel m = Model(kTimer);
    EXPECT_TRUE(m.LevelBarEnabled && m.LevelRangeMarked);
    EXPECT_EQ(m.TimerEdit.Text, "10:00") << "no timer yet: 10 minutes";
    EXPECT_TRUE(m.DelayEdit.Enabled);
    EXPECT_TRUE(m.Level2UseVisible);
    EXPECT_FALSE(m.Level2PanelVisible);
    m.Level2CheckBoxClick(true);
    EXPECT_FALSE(m.DelayEdit.Enabled) << "the reduced level replaces the delay";
    EXPECT_TRUE(m.Level2PanelVisible && m.Level2KeepEnabled && m.Time2Edit.Enabled);
    m.Level2notimeCheckBoxClick(true);
    EXPECT_FALSE(m.Time2Edit.Enabled || m.Time2Edit.Visible);

    // The same model goes on from here, with the reduced level and its keep box still ticked, so
    // hidden fields must follow from the action and not from the boxes.
    m.Selected = kUp;
    m.UpdateActions();
    EXPECT_STREQ(m.LevelCaptionKey, "Valve/Control/LevelDelta");
    EXPECT_FALSE(m.LevelRangeMarked);
    EXPECT_EQ(m.LevelBarPosition, 20);
    EXPECT_FALSE(m.TimerEdit.Enabled || m.TimerEdit.Visible);
    EXPECT_FALSE(m.Level2UseVisible);

    m.Selected = kAddTimer;
    m.UpdateActions();
    EXPECT_STREQ(m.TimerEdit.CaptionKey, "Control/TimeSettings/TimerMax");
    EXPECT_STREQ(m.DelayEdit.CaptionKey, "Control/TimeSettings/AddTime");
    // The keep box was ticked under the timer action. Here it is shown unticked and disabled,
    // because the reduced level lasts as long as the added time.
    EXPECT_TRUE(m.Level2KeepVisible && !m.Level2KeepEnabled && !m.Level2KeepChecked);
    EXPECT_FALSE(m.Time2Edit.Enabled);
    EXPECT_EQ(m.Time2Edit.Text, m.DelayEdit.Text) << "the added time is the reduced level's";
    // Levels count half percents, 0..200, so 151 is 75.5 %.
    EXPECT_EQ(TValveSensModel::LevelText(151), "75.5 %");
}

// Item 14 is allowed only when a bit of 0x300 is set, and those bits rule out the items before it.
// With 0x01 or 0x10 it is the other way round, and 0x10 also disables item 9.
TEST_F(ValveSensModelTest, TransmitterInputKindsDecideTheActions) {
    struct Case {
        int32_t inputKinds;
        std::vector<int> disabled;
    };
    const Case cases[] = {
        {0x300, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {0x01, {1, 2, 7, 13, 14}},
        {0x10, {1, 2, 7, 9, 13, 14}},
        {0x0200, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        // Model() has already reported a transmitter, so the call below also checks that a later
        // report replaces the earlier one while the selected item stays.
        TValveSensModel m = Model(kDirect);
        m.SensChanged(c.inputKinds, 15);
        std::vector<int> disabled;
        for (int i = 0; i < TValveSensModel::kItems; ++i)
            if (!m.ItemEnabled[static_cast<size_t>(i)]) disabled.push_back(i);
        EXPECT_EQ(disabled, c.disabled) << std::hex << c.inputKinds;
        EXPECT_EQ(m.CanApply(), (c.inputKinds & 0x300) != 0);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
