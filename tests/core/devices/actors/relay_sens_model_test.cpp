// The relay link editor's rules without its controls: which actions a transmitter condition
// allows, what OK writes for each kind of action, typed times, the only-hold option and the
// output mask.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/devices/actors/relay_sens_model.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_apply.h"
#include "tests/core/devices/actors/relay8_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Looks at all kItemsMax slots rather than stopping at ItemCount, so an item wrongly enabled
// beyond the device's own list would also fail the comparison.
std::set<int> Enabled(const TRelaySensModel& m) {
    std::set<int> items;
    for (int i = 0; i < TRelaySensModel::kItemsMax; ++i)
        if (m.ItemEnabled[static_cast<size_t>(i)]) items.insert(i);
    return items;
}

class RelaySensModelTest : public Relay8Test {
protected:
    // A link of channel 1 of the relay whose bytes 7-15 the test gives.
    TTOLKTxRec& Record(TTOLKElementRelay8& relay, const std::vector<uint8_t>& bytes7to15) {
        TTOLKTxRec* rec = relay.NewSens(relay.ObjectOfIndex(0), button);
        EXPECT_NE(rec, nullptr);
        std::copy(bytes7to15.begin(), bytes7to15.end(), rec->Data() + 7);
        return *rec;
    }
    // The editor as the dialog opens it: the panel's first report comes before the record's values.
    TRelaySensModel Open(TTOLKElementRelay8& relay, const TTOLKTxRec& rec, int32_t K = 0x030000FF, int32_t B = 0x0F) {
        TRelaySensModel m;
        m.Prepare(relay);
        m.SensChanged(K, B);
        m.Load(rec);
        return m;
    }
    // Bytes 7 to 15: the output mask, the action code, three timer bytes, two delay bytes and the
    // last two, which only some devices and actions write.
    static std::vector<uint8_t> Tail(const TTOLKTxRec& rec) { return {rec.Data() + 7, rec.Data() + 16}; }
};

TEST_F(RelaySensModelTest, ActionsFollowTheTransmittersInputKindsAndPresses) {
    struct Case {
        int32_t id;
        int32_t K;
        int32_t B;
        std::set<int> enabled;
    };
    // The press bits form two pairs, 0x05 and 0x0A. 0x03 and 0x0C each take one bit from both
    // pairs, so they count as presses of both, while 0x0A alone counts as one pair even though
    // both its bits are set. Items 12 to 14 exist only on the 0xBC0000 device, which has 15 items
    // instead of 12.
    const Case cases[] = {
        // Presses of both pairs: 14 only with both bits of 0x0A.
        {0xBC0000, 0xFF, 0x0F, {0, 1, 2, 3, 4, 6, 7, 8, 13, 14}},
        {0xBC0000, 0xFF, 0x03, {0, 1, 2, 3, 4, 6, 7, 8, 13}},
        {0xBC0000, 0xFF, 0x0C, {0, 1, 2, 3, 4, 6, 7, 8, 13}},
        // Presses of one pair: 5 and 10 only with an input kind of 0x0F.
        {0xBC0000, 0x01, 0x0A, {0, 3, 4, 5, 6, 7, 9, 10, 11, 12}},
        {0xBC0000, 0x10, 0x05, {0, 3, 4, 6, 7, 9, 11, 12}},
        {0x220000, 0x01, 0x02, {0, 3, 4, 5, 6, 7, 9, 10, 11}},
        {0x220000, 0xFF, 0x0F, {0, 1, 2, 3, 4, 6, 7, 8}},
        // Nothing that can drive an output, or no press chosen.
        {0xBC0000, 0x0300, 0x0F, {}},
        {0xBC0000, 0xFF, 0x10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " K " << c.K << " B " << c.B);
        auto relay = Relay(c.id, 2);
        TRelaySensModel m = Open(*relay, Record(*relay, {0x01, 0x00}), c.K, c.B);
        EXPECT_EQ(m.ItemCount, c.id == 0xBC0000 ? 15 : 12);
        EXPECT_EQ(Enabled(m), c.enabled);
    }
}

TEST_F(RelaySensModelTest, ASelectionTheConditionNoLongerAllowsIsDroppedAndOkDisabled) {
    auto relay = Relay(0x220000, 4);
    // Output 1 with code 0x29, which is item 9, a timer of 0x1770 = 6000 tenths (10 minutes) and a
    // delay of 0x32 = 50 tenths (5 s). Press bit 0x02 lies in one pair only, which item 9 needs.
    TRelaySensModel m = Open(*relay, Record(*relay, {0x01, 0x29, 0, 0x17, 0x70, 0, 0x32}), 0xFF, 0x02);
    EXPECT_EQ(m.Selected, 9);
    EXPECT_STREQ(m.TimerLabelKey, "Control/TimeSettings/TimerMax");
    EXPECT_STREQ(m.DelayLabelKey, "Control/TimeSettings/AddTime");
    EXPECT_TRUE(m.OKEnabled);
    m.SensChanged(0xFF, 0x0F);  // ADDTIMER needs presses of one pair
    EXPECT_EQ(m.Selected, -1);
    EXPECT_FALSE(m.OKEnabled);
    EXPECT_STREQ(m.TimerLabelKey, "Control/TimeSettings/TimerMax") << "labels stay with nothing selected";

    m.Selected = 1;  // ON+OFF
    // Setting Selected changes nothing else by itself; this handler brings the labels, the enabled
    // time fields and the OK state into line with it.
    m.ActionGroupClick();
    EXPECT_STREQ(m.TimerLabelKey, "Control/TimeSettings/Timer");
    EXPECT_FALSE(m.TimerEnabled);
    EXPECT_TRUE(m.DelayEnabled);
    // The record has only this output checked, so unchecking it leaves the action with nothing to
    // switch. The same handler notices it.
    m.Outputs[0].Checked = false;
    m.ActionGroupClick();
    EXPECT_FALSE(m.OKEnabled) << "no output checked";
}

TEST_F(RelaySensModelTest, OkWritesTheActionsBytes) {
    struct Case {
        const char* name;
        int32_t id;
        std::vector<uint8_t> before;  // bytes 7-15
        int item;                     // -1: as loaded
        int32_t K, B;
        std::vector<uint8_t> after;
    };
    // Items 0 to 12 would be too broad a reading of the code rule: the cases show 0x20 plus the
    // item for 3, 5, 6 and 7, but item 13 is 0x2E and item 14 is 0x2F. An action clears the times
    // it does not use: ON drops the timer, TIMER/OFF the delay, PUSH both. A zero timer under
    // TIMER becomes 6000 tenths (0x1770). Items 13 and 14 put fixed bytes where the delay would
    // be, and item 14 also fills bytes 14 and 15, which the other cases leave alone.
    const Case cases[] = {
        {"new TIMER", 0x220000, {0x01, 0, 0, 0, 0, 0, 0, 0, 0}, 6, 0xFF, 0x0F,
         {0x01, 0x26, 0x00, 0x17, 0x70, 0, 0, 0, 0}},
        {"ON keeps the delay", 0x220000, {0x01, 0x26, 0, 0x02, 0x58, 0, 0x32, 0, 0}, 3, 0xFF, 0x0F,
         {0x01, 0x23, 0, 0, 0, 0, 0x32, 0, 0}},
        {"PUSH", 0x220000, {0x01, 0x26, 0, 0x02, 0x58, 0, 0x32, 0, 0}, 5, 0x01, 0x05,
         {0x01, 0x25, 0, 0, 0, 0, 0, 0, 0}},
        {"TIMER/OFF", 0x220000, {0x01, 0x26, 0, 0x02, 0x58, 0, 0x32, 0xAB, 0xCD}, 7, 0xFF, 0x0F,
         {0x01, 0x27, 0, 0x02, 0x58, 0, 0, 0xAB, 0xCD}},
        {"TIMER keeps its timer", 0x220000, {0x01, 0x20, 0, 0x02, 0x58, 0, 0x32, 0, 0}, 6, 0xFF, 0x0F,
         {0x01, 0x26, 0, 0x02, 0x58, 0, 0x32, 0, 0}},
        {"0x2E opens item 13 with no delay", 0xBC0000, {0x03, 0x2E, 0, 0, 0x0A, 0x55, 0x55, 0, 0}, -1, 0xFF, 0x0F,
         {0x03, 0x2E, 0, 0, 0x0A, 0x13, 0x00, 0, 0}},
        {"action 14", 0xBC0000, {0x03, 0x20, 0, 0, 0x0A, 0, 0, 0, 0}, 14, 0xFF, 0x0F,
         {0x03, 0x2F, 0, 0, 0x0A, 0x44, 0x02, 0xFF, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto relay = Relay(c.id, 2);
        TTOLKTxRec& rec = Record(*relay, c.before);
        TRelaySensModel m = Open(*relay, rec, c.K, c.B);
        // With -1 the selection that Load derived from the record is written back, so this covers
        // an OK without any change to the action.
        if (c.item >= 0) {
            m.Selected = c.item;
            m.ActionGroupClick();
        }
        ASSERT_TRUE(m.CanApply());
        EXPECT_FALSE(m.OnlyHoldBox.Visible);
        // The fields are read back from the text they show, as at OK. That text must be accepted
        // without correction, otherwise merely opening and confirming the editor would alter the
        // times.
        ASSERT_EQ(m.TakeTimer(m.TimerText()).Take, TTypedTake::Taken);
        ASSERT_EQ(m.TakeDelay(m.DelayText()).Take, TTypedTake::Taken);
        // Write only fills bytes, so it is passed as a callback; the record must also end up
        // marked as edited.
        EXPECT_EQ(LinkEditorApply(rec, button, nullptr, [&m](uint8_t* d) { m.Write(d); }), TLinkApplyResult::Applied);
        EXPECT_EQ(Tail(rec), c.after);
        EXPECT_EQ(rec.State, trsEDIT);
    }
}

TEST_F(RelaySensModelTest, TypedTimesAreTruncatedTenthsWithinTheirRangesAndSayWhatTheyKeep) {
    auto relay = Relay(0x220000, 2);
    TRelaySensModel m = Open(*relay, Record(*relay, {0x01, 0x26, 0, 0x02, 0x58, 0, 0x32}));
    EXPECT_EQ(m.TimerText(), SecondsToTimeText(60.0, 1, false));
    // The limits are one below the largest values the bytes could hold: 0xFFFFFE for the timer and
    // 0xFFFE for the delay.
    const std::string maxTimer = SecondsToTimeText(0xFFFFFE * 0.1, 1, false);
    const std::string maxDelay = SecondsToTimeText(0xFFFE * 0.1, 1, false);
    const std::string zero = SecondsToTimeText(0, 1, false);
    // OK turns a zero timer of this action into the default one: a zero typed is kept as it.
    const std::string tenMinutes = SecondsToTimeText(600.0, 1, false);
    struct Case {
        const char* timer;
        const char* delay;
        int32_t timeIndex;
        int32_t delayIndex;
        std::string timerShown;  // the value the field keeps, when it is not the typed one
        std::string delayShown;
    };
    // A timer that is zero after the cut to tenths falls back to 6000, so 0.09 and -0.05 both show
    // ten minutes. The delay may be zero: 0 is taken as typed, and only a negative such as -0.1 is
    // reported as kept. 6553.4 s is 65534 tenths, exactly the delay's limit, so it is taken.
    const Case cases[] = {
        {"0", "1:30", 6000, 900, tenMinutes, ""},
        {"0.15", "0.3", 1, 3, "", ""},
        {"99999999", "99999", 0xFFFFFE, 0xFFFE, maxTimer, maxDelay},
        {"-5", "-0.1", 6000, 0, tenMinutes, zero},
        {"-0.05", "-1:00", 6000, 0, tenMinutes, zero},
        {"0.09", "0", 6000, 0, tenMinutes, ""},
        {"1:0:0", "6553.4", 36000, 65534, "", ""},
    };
    // One model runs through all the cases, so each starts from the previous values. After the
    // largest timer, -5 must give 6000 and not the 0xFFFFFE left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        const TTypedOutcome timer = m.TakeTimer(c.timer);
        const TTypedOutcome delay = m.TakeDelay(c.delay);
        EXPECT_EQ(m.TimeIndex, c.timeIndex);
        EXPECT_EQ(m.DelayIndex, c.delayIndex);
        // Shown is filled only when the field keeps another value than the typed one, so an empty
        // expectation stands for Taken.
        EXPECT_EQ(timer.Take, c.timerShown.empty() ? TTypedTake::Taken : TTypedTake::Kept);
        EXPECT_EQ(timer.Shown, c.timerShown);
        EXPECT_EQ(delay.Take, c.delayShown.empty() ? TTypedTake::Taken : TTypedTake::Kept);
        EXPECT_EQ(delay.Shown, c.delayShown);
    }
    {
        // An action whose zero timer OK keeps as it is holds a zero timer.
        auto big = Relay(0xBC0000, 2);
        TRelaySensModel fixed = Open(*big, Record(*big, {0x03, 0x2E, 0, 0, 0x0A, 0x55, 0x55, 0, 0}), 0xFF, 0x0F);
        ASSERT_EQ(fixed.Selected, 13);
        EXPECT_EQ(fixed.TakeTimer("0").Take, TTypedTake::Taken);
        EXPECT_EQ(fixed.TimeIndex, 0);
    }
    // The two reasons for keeping a value have separate wording: one names the range, the other
    // says that the action replaces a zero timer by its default.
    const TTypedOutcome kept = m.TakeTimer("99999999");
    EXPECT_EQ(kept.Text, "\"99999999\" is outside what this field holds (" + zero + " to " + maxTimer + "): it keeps " +
                             maxTimer + ".");
    EXPECT_EQ(m.TakeTimer("0").Text,
              "\"0\" is no timer this action runs; it runs its default timer instead: it keeps " + tenMinutes + ".");
    // 7 and 8 match no earlier result, so a failed read that stored anything would show.
    m.TimeIndex = 7;
    m.DelayIndex = 8;
    EXPECT_EQ(m.TakeTimer("a:5").Take, TTypedTake::Unreadable);
    EXPECT_EQ(m.TakeDelay("x").Take, TTypedTake::Unreadable);
    EXPECT_EQ(m.TimeIndex, 7) << "nothing stored from a failed read";
    EXPECT_EQ(m.DelayIndex, 8);

    m.TimeIndex = TRelaySensModel::kMaxTimer;
    m.TimerSpin(true);
    EXPECT_EQ(m.TimeIndex, TRelaySensModel::kMaxTimer);
    m.TimeIndex = 1;
    m.TimerSpin(false);
    EXPECT_EQ(m.TimeIndex, 1) << "no step to a zero timer OK would make the default one";
    // Unlike the timer, the delay can be stepped down to zero and rests there.
    m.DelayIndex = 0;
    m.DelaySpin(false);
    EXPECT_EQ(m.DelayIndex, 0);
    m.DelaySpin(true);
    EXPECT_EQ(m.DelayIndex, 1);
}

TEST_F(RelaySensModelTest, OnlyHoldBoxByDeviceAndFirmwareAndByte15UntouchedWhenHidden) {
    struct Case {
        int32_t id;
        int32_t fw;
        bool shown;
    };
    // The same firmware can give different answers: 0x0500 shows the box on 0xB10000 but not on
    // 0x208000 or 0x240000. Two devices have a threshold, 0x0407 for 0x200000 and 0x0367 for
    // 0x2E0000, and each is tried one version below it. 0x208000 differs from 0x200000 only in its
    // lower bits, so the top byte of the id alone does not decide.
    const Case cases[] = {{0x200000, 0x0406, false}, {0x200000, 0x0407, true}, {0xB10000, 0x0500, true},
                          {0x2E0000, 0x0366, false}, {0x2E0000, 0x0367, true}, {0x208000, 0x0500, false},
                          {0x240000, 0x0500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << c.fw);
        ActorDeviceSpec spec;
        spec.id = c.id;
        spec.classType = ectRelay8;
        spec.channels.assign(2, {0x01, 0x80});
        spec.fwVer = c.fw;
        auto relay = MakeActorDevice<TTOLKElementRelay8>(spec);
        TTOLKTxRec& rec = Record(*relay, {0x01, 0x23, 0, 0, 0, 0, 0, 0x00, 0x13});
        TRelaySensModel m = Open(*relay, rec);
        EXPECT_EQ(m.OnlyHoldBox.Visible, c.shown);
        EXPECT_TRUE(m.OnlyHoldBox.Checked) << "high nibble 1";
        m.OnlyHoldBox.Checked = false;
        m.Write(rec.Data());
        // Unchecking a visible box clears only the high nibble, turning 0x13 into 0x03. With the
        // box hidden the unchecked state is ignored and the byte stays 0x13.
        EXPECT_EQ(rec.Data()[15], c.shown ? 0x03 : 0x13);
    }
}

TEST_F(RelaySensModelTest, OnlyRelayChannelsAreOutputsAndAHiddenBoxNeverSetsItsBit) {
    auto relay = Relay(0x220000, 3);
    // Object types decide what counts as an output: type 17 still does, type 2 does not. They are
    // set before Open because the model takes its outputs from the relay there.
    relay->ObjectOfIndex(1)->ObjType = 17;
    relay->ObjectOfIndex(2)->ObjType = 2;
    TTOLKTxRec& rec = Record(*relay, {0xFF, 0x23});
    TRelaySensModel m = Open(*relay, rec);
    EXPECT_TRUE(m.Outputs[0].Visible && m.Outputs[1].Visible);
    EXPECT_FALSE(m.Outputs[2].Visible);
    EXPECT_TRUE(m.Outputs[2].Checked && m.Outputs[7].Checked) << "as the record holds them";
    EXPECT_EQ(m.OutputNames[0], relay->Nazev(0, true, false, false));
    m.Write(rec.Data());
    // The record's 0xFF is cut to the two visible outputs: bits 0 and 1 give 0x03, although the
    // other boxes are still checked.
    EXPECT_EQ(rec.Data()[7], 0x03);

    m.Outputs[0].Checked = m.Outputs[1].Checked = false;
    m.ActionGroupClick();
    EXPECT_FALSE(m.CanApply()) << "hidden checked boxes do not count";
}

TEST_F(RelaySensModelTest, FlagsAreWrittenAsTheBoxesStandHiddenOrNot) {
    auto relay = Relay(0x220000, 1);
    TTOLKTxRec& rec = Record(*relay, {0x01, 0x23});
    rec.Data()[3] = 0xB0;  // enabled, security, acknowledgement
    // The panel's first report comes before the flags are loaded: with no support the boxes are
    // hidden (still unchecked then) and then checked from the record.
    TRelaySensModel m = Open(*relay, rec, 0xFF, 0x0F);
    EXPECT_FALSE(m.Flags.ACKBox.Visible);
    EXPECT_FALSE(m.Flags.SecurityBox.Visible);
    EXPECT_TRUE(m.Flags.ACKBox.Checked && m.Flags.SecurityBox.Checked);
    m.Write(rec.Data());
    // The flags sit in the high nibble of byte 3. Being hidden does not clear them, so opening the
    // editor for a transmitter without this support loses none of them.
    EXPECT_EQ(rec.Data()[3] & 0xF0, 0xB0);
    // A later report with support shows the boxes with the checks loaded earlier; SensChanged must
    // not reset them.
    m.SensChanged(0xFF | kSensSupportsAck, 0x0F);
    EXPECT_TRUE(m.Flags.ACKBox.Visible && m.Flags.ACKBox.Enabled);
    EXPECT_TRUE(m.Flags.SecurityBox.Visible && !m.Flags.SecurityBox.Enabled) << "checked: shown, disabled";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
