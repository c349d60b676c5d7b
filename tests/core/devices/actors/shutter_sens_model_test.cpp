// The shutter link editor's rules: which actions a transmitter allows, which tabs and values an
// action shows, how typed values are read and stepped, and the bytes OK writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/actors/element_roll6.h"
#include "core/devices/actors/shutter_sens_model.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

using P = TRollSensModel::TParam;

// These codes are what byte 8 of the link record holds for the chosen action. The tables below
// also use codes without a constant here, such as 0x3A and 0x3C, as plain numbers.
constexpr uint8_t kJal = 0x31, kRoll1 = 0x33, kOpen = 0x38, kClose = 0x39, kStop = 0x30, kDirect = 0x3E;

// The fixture joins a drive to one button of a fake transmitter. rec is a raw pointer obtained
// from roll, so a test that replaces the drive has to fetch rec again before it calls Open.
class RollSensModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        roll = Drive(4);
        // The link is made on channel 1, counted from 0. That is why later tests expect Outputs[1]
        // checked and 0x02, bit 1, as the output mask.
        rec = roll->NewSens(roll->ObjectOfIndex(1), button);
        ASSERT_NE(rec, nullptr);
    }
    // The separator lives in the shared context and outlasts a test. Left as a comma, it would
    // make a later test fail to read texts such as "1:30" beside "0.075" or "12.75".
    void TearDown() override { Ctx().decimalSeparator = '.'; }

    static std::unique_ptr<TTOLKElementRoll6> Drive(int channels) {
        ActorDeviceSpec spec;
        spec.id = channels == 1 ? 0x240000 : 0x3C0000;
        spec.classType = ectRoll6;
        spec.channels.assign(static_cast<size_t>(channels), {0x02, 0xA0, 0x00, 0x02, 0x00, 0xB4, 0x06, 0x05, 0x10, 0x20});
        return MakeActorDevice<TTOLKElementRoll6>(spec);
    }

    // The model as the dialog opens it on the record, the transmitter reporting input kinds.
    void Open(int32_t inputKinds = 0x030000FF) {
        // A fresh model lets a loop call Open again without values left from the case before. Load
        // comes after Prepare, so the model knows the drive's channels before it reads the record,
        // and the transmitter's kinds are applied last.
        m = TRollSensModel{};
        m.Prepare(*roll);
        m.Load(*rec);
        m.SensChanged(inputKinds, 15);
    }
    // ActionOfCode returns null for a code that is not in the table, and the result is used
    // unchecked here, so pass only listed codes.
    void Choose(uint8_t code) { m.ActionGroupClick(TRollSensModel::ActionOfCode(code)->Index); }
    // Returns a slice of the 16 bytes Write fills. The default slice, bytes 7 to 15, is the output
    // mask, the action code and the seven bytes of its values. Byte 3 starts at 0x80 so that the
    // flags test can see this bit survive. first plus count must not exceed 16.
    std::vector<uint8_t> Written(int first = 7, int count = 9) {
        std::array<uint8_t, 16> d{};
        d[3] = 0x80;
        m.Write(d.data());
        return std::vector<uint8_t>(d.begin() + first, d.begin() + first + count);
    }

    // button is initialised from tx, so tx has to stay declared before it.
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
    std::unique_ptr<TTOLKElementRoll6> roll;
    TTOLKTxRec* rec = nullptr;
    TRollSensModel m;
};

TEST_F(RollSensModelTest, TableAndCaptions) {
    const auto& table = TRollSensModel::Actions();
    // ItemEnabled is indexed by an entry's Index, so an entry moved in the table without
    // renumbering would enable the wrong item.
    for (int i = 0; i < TRollSensModel::kItems; ++i) EXPECT_EQ(table[static_cast<size_t>(i)].Index, i);
    EXPECT_EQ(TRollSensModel::CaptionKey(0), "ObjRoll/TxFnc/TxFnc31");
    EXPECT_EQ(TRollSensModel::CaptionKey(12), "ObjRoll/TxFnc/TxFnc3E");
    // CaptionKey takes an index and ActionOfCode a code. An unlisted code gives null, not a
    // neighbouring action.
    EXPECT_EQ(TRollSensModel::ActionOfCode(0x36), nullptr);
}

TEST_F(RollSensModelTest, InputKindsEnableTheirActions) {
    struct Case {
        int32_t kinds;
        std::vector<uint8_t> enabled;  // codes
    };
    // Rows set one bit of the input kinds, or none. Bit 0x04 allows what 0x02 allows plus 0x32,
    // 0x35 and 0x3B, while 0x3E needs bit 0x100, which the default of Open does not contain.
    const Case cases[] = {
        {0x10, {0x33, 0x38, 0x39, 0x30, 0x3C, 0x3D}},
        {0x02, {0x31, 0x34, 0x3A}},
        {0x04, {0x31, 0x32, 0x34, 0x35, 0x3A, 0x3B}},
        {0x100, {0x3E}},
        {0x00, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        Open(c.kinds);
        for (const TSensSet& s : TRollSensModel::Actions()) {
            // The whole action table is walked, not just the expected codes, so an action enabled
            // by mistake fails as well as one that is missing.
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), s.FNC) != c.enabled.end();
            EXPECT_EQ(m.ItemEnabled[static_cast<size_t>(s.Index)], expected) << std::hex << int(s.FNC);
        }
    }
}

TEST_F(RollSensModelTest, NewLinkOpensWithJalByTimeForThreeMinutes) {
    Open();
    ASSERT_NE(m.CurSensSet, nullptr);
    EXPECT_EQ(m.Selected, 0);
    EXPECT_FALSE(m.ZadaniPolohou);
    EXPECT_TRUE(m.TabsVisible);
    EXPECT_EQ(m.TabCount, 2);
    EXPECT_EQ(m.TabIndex, 0);
    EXPECT_TRUE(m.TimeGroupVisible);
    // Times count in units of 0.05 s: three minutes are 180 s, or 3600 units, which is 0x0E10 and
    // appears as the bytes 0x0E, 0x10 in the written link below.
    EXPECT_EQ(m.ParamText(P::Time), "3:00");
    EXPECT_EQ(m.ParamText(P::ReversTime), "0");
    EXPECT_EQ(m.ParamText(P::Delay), "0");
    EXPECT_TRUE(m.Outputs[1].Checked);
    EXPECT_TRUE(m.OKEnabled);
    // Unchanged, OK writes what the new link holds.
    EXPECT_EQ(Written(), (std::vector<uint8_t>{0x02, 0x31, 0x05, 0x00, 0x00, 0x0E, 0x10, 0x00, 0x00}));
}

TEST_F(RollSensModelTest, TabsAndGroupsFollowTheAction) {
    struct Case {
        uint8_t code;
        bool byPosition;  // the position tab chosen where there are two
        int tabs;         // 0 hidden
        int tag;
        std::array<bool, TRollSensModel::kParams> used;  // Time, Revers, Delay, OpenPos, OpenIncl, ClosePos, CloseIncl
        bool steps;
    };
    // The rows pin down which fields take part. A time tab uses the travel time, reverse time and
    // delay, a position tab the delay and the pairs that suit the action, and stop uses none, so
    // its tabs are hidden.
    const Case cases[] = {
        {kJal, false, 2, 0, {true, true, true, false, false, false, false}, true},
        {kJal, true, 2, 0, {false, false, true, true, true, true, true}, false},
        {kOpen, true, 2, 0, {false, false, true, true, true, false, false}, false},
        {kClose, true, 2, 0, {false, false, true, false, false, true, true}, false},
        {kRoll1, false, 1, 0, {true, true, true, false, false, false, false}, true},
        {kStop, false, 0, 0, {false, false, false, false, false, false, false}, false},
        {kDirect, false, 1, 1, {false, false, true, false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.byPosition ? " pos" : " time"));
        // These kinds include the bits 0x02, 0x04, 0x10 and 0x100, so the actions in the table are
        // allowed and OK depends only on the rest of the state.
        Open(0x7F00FFFF);
        Choose(c.code);
        if (c.tabs == 2) m.TabChanged(c.byPosition ? 1 : 0);
        EXPECT_EQ(m.TabsVisible, c.tabs != 0);
        if (c.tabs) {
            EXPECT_EQ(m.TabCount, c.tabs);
            // The count alone cannot tell which single tab is shown: kRoll1 and kDirect both have
            // one, with tags 0 and 1.
            EXPECT_EQ(m.TabTag, c.tag);
        }
        for (int i = 0; i < TRollSensModel::kParams; ++i)
            EXPECT_EQ(m.ParamUsed(static_cast<P>(i)), c.used[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(m.StartStepBox.Enabled, c.steps);
        EXPECT_TRUE(m.OKEnabled);
    }
}

// By time, byte 9 is 0x05, then come the delay and travel time, high byte first, and the reverse
// time: 100 is 0x00 0x64, 2400 is 0x09 0x60 and 20 is 0x14. By position, byte 9 is 0x07 or 0x09
// depending on the action, and the delay is followed by the open pair and the close pair.
TEST_F(RollSensModelTest, OKBytesOfEachAction) {
    struct Case {
        uint8_t code;
        bool byPosition;
        bool steps;
        std::vector<uint8_t> bytes;  // 9-15
    };
    // Delay 100 (5 s), travel 2400, reverse 20, open 100 %/100 %, close 0 %/50 %.
    const Case cases[] = {
        {kJal, true, false, {0x07, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x64}},
        {kJal, true, true, {0x27, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x64}},
        {kJal, false, false, {0x05, 0x00, 0x64, 0x09, 0x60, 0x14, 0x00}},
        {kOpen, true, false, {0x09, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x00}},
        {kClose, true, false, {0x09, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x64}},
        {kStop, false, false, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {kDirect, false, false, {0x09, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x00}},
        {kRoll1, false, true, {0x25, 0x00, 0x64, 0x09, 0x60, 0x14, 0x00}},
        {kRoll1, false, false, {0x05, 0x00, 0x64, 0x09, 0x60, 0x14, 0x00}},
        {0x3A, true, false, {0x07, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x64}},
        {0x3C, true, false, {0x09, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.byPosition ? " pos" : " time") + (c.steps ? " steps" : ""));
        Open(0x7F00FFFF);
        Choose(c.code);
        if (m.TabCount == 2) m.TabChanged(c.byPosition ? 1 : 0);
        m.DelayIndex = 100;
        m.TimeIndex = 2400;
        m.ReversTimeIndex = 20;
        // CloseIncl is 100 in the model, yet the kOpen and kDirect rows end in 0x00: a close pair
        // the action does not use is written as zeros, not copied. Stop likewise drops the delay.
        m.OpenPos = 200, m.OpenIncl = 200, m.ClosePos = 0, m.CloseIncl = 100;
        // The box adds 0x20 to byte 9, turning 0x05 into 0x25. It counts by its checked state:
        // kJal by position expects 0x27 although the box is disabled on that tab.
        m.StartStepBox.Checked = c.steps;
        ASSERT_TRUE(m.CanApply());
        const std::vector<uint8_t> all = Written(7, 9);
        EXPECT_EQ(all[0], 0x02) << "the output mask";
        EXPECT_EQ(all[1], c.code);
        EXPECT_EQ(std::vector<uint8_t>(all.begin() + 2, all.end()), c.bytes);
    }
}

TEST_F(RollSensModelTest, RecordByPositionLoadsItsPairs) {
    // These go to bytes 8 to 15 of the record. 0x29 is 0x09, a link by position, plus 0x20 for the
    // start step. The open pair 0x50, 0x60 is there to prove that Close ignores it.
    const std::vector<uint8_t> action = {kClose, 0x29, 0x01, 0x02, 0x50, 0x60, 0x10, 0x20};
    std::copy(action.begin(), action.end(), rec->Data() + 8);
    Open();
    EXPECT_TRUE(m.ZadaniPolohou);
    EXPECT_EQ(m.TabIndex, 1);
    EXPECT_TRUE(m.StartStepBox.Checked);
    EXPECT_EQ(m.DelayIndex, 0x0102);
    EXPECT_EQ(m.OpenPos, 200) << "Close has no open pair: the default";
    EXPECT_EQ(m.ClosePos, 0x10);
    EXPECT_EQ(m.CloseIncl, 0x20);
    // A record by position carries no travel time, so the time tab falls back to the three minutes
    // of a new link.
    EXPECT_EQ(m.TimeIndex, 3600);
    // Positions count in half percents: 0x20 is 32, shown as 16.0, and 0x10 is 16, shown as 8.0.
    EXPECT_EQ(m.ParamText(P::CloseIncl), "16.0");
    // The model is not reloaded, so the separator has to be looked up when the text is made.
    Ctx().decimalSeparator = ',';
    EXPECT_EQ(m.ParamText(P::ClosePos), "8,0");
}

TEST_F(RollSensModelTest, TypedValuesAreTakenOrKeptAtTheNearestTheFieldHolds) {
    Open();
    constexpr TTypedTake T = TTypedTake::Taken, K = TTypedTake::Kept, U = TTypedTake::Unreadable;
    struct Case {
        P param;
        const char* text;
        TTypedTake take;
        int32_t value;
    };
    // A text is rounded to whole units before the range is checked, with ties going to the even
    // count. 0.075 s is 1.5 units and gives 2, 0.125 s is 2.5 and also gives 2, and 0.025 s is
    // 0.5, gives 0 and is then raised to the minimum of 1. In the same way 100.2 % is 200.4,
    // rounds to 200 and counts as taken, while 120 % is kept at 200.
    const Case cases[] = {
        {P::Time, "0", K, 1},           {P::Time, "1:30", T, 1800},       {P::Time, "0.025", K, 1},
        {P::Time, "0.075", T, 2},       {P::Time, "4000", K, 65535},      {P::Time, "-1", K, 1},
        {P::ReversTime, "13", K, 255},  {P::ReversTime, "12.75", T, 255}, {P::ReversTime, "0.125", T, 2},
        {P::Delay, "-2", K, 0},         {P::Delay, "0", T, 0},            {P::Delay, "2,5", U, 0},
        {P::Delay, "2.5", T, 50},       {P::Time, "x", U, 3600},          {P::OpenPos, "49.7", T, 99},
        {P::OpenPos, "120", K, 200},    {P::ClosePos, "-3", K, 0},        {P::OpenIncl, "abc", U, 200},
        {P::ClosePos, "100.2", T, 200}, {P::ClosePos, "-0.2", T, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Working on a copy gives every case the values of the new link, which is what an
        // unreadable text must leave: 3600 for the time, 200 for the open inclination.
        TRollSensModel copy = m;
        const TTypedOutcome outcome = copy.TakeParam(c.param, c.text);
        EXPECT_EQ(outcome.Take, c.take);
        EXPECT_EQ(copy.Value(c.param), c.value);
        // A kept value is said as the field shows it.
        if (c.take == K) {
            EXPECT_EQ(outcome.Shown, copy.ParamText(c.param));
        }
    }
    // Every text the dialog shows reads back to its value.
    for (int32_t v : {1, 19, 20, 599, 1199, 1200, 1201, 3601, 65535}) {
        TRollSensModel copy = m;
        copy.TimeIndex = v;
        // The values lie around changes in the text, such as 1199, 1200 and 1201 for 59.95 s, one
        // minute and 60.05 s. A format that lost the last 0.05 s would fail here.
        ASSERT_EQ(copy.TakeParam(P::Time, copy.ParamText(P::Time)).Take, TTypedTake::Taken);
        EXPECT_EQ(copy.TimeIndex, v);
    }
}

TEST_F(RollSensModelTest, SpinStepsAndBars) {
    Open();
    struct Case {
        P param;
        int32_t from;
        bool up;
        int32_t to;
    };
    // The time step grows with the value: one unit at 599, 20 units (1 s) at 600, and from 2410 up
    // to 2500, a multiple of 100. Results are cut to the field's range, which starts at 1 for the
    // travel time but at 0 for the delay and reverse time.
    const Case cases[] = {
        {P::Time, 1, false, 1},         {P::Time, 599, true, 600},         {P::Time, 600, true, 620},
        {P::Time, 65500, true, 65535},  {P::Delay, 1, false, 0},           {P::Delay, 65530, true, 65535},
        {P::ReversTime, 255, true, 255}, {P::ReversTime, 0, false, 0},      {P::Time, 2410, true, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from));
        TRollSensModel copy = m;
        if (c.param == P::Time) copy.TimeIndex = c.from;
        if (c.param == P::Delay) copy.DelayIndex = c.from;
        if (c.param == P::ReversTime) copy.ReversTimeIndex = c.from;
        copy.Spin(c.param, c.up);
        EXPECT_EQ(copy.Value(c.param), c.to);
    }
    // Positions step by half a percent within 0..200, and only on the position tab.
    m.Spin(P::OpenPos, false);
    EXPECT_EQ(m.OpenPos, 200) << "not used by time";
    m.TabChanged(1);
    m.Spin(P::OpenPos, false);
    m.Spin(P::ClosePos, false);
    EXPECT_EQ(m.OpenPos, 199);
    EXPECT_EQ(m.ClosePos, 0);
    // The bar runs against the value: position 50 means 200 - 50 = 150, and BarPosition turns it
    // back.
    m.BarChanged(P::OpenIncl, 50);
    EXPECT_EQ(m.OpenIncl, 150);
    EXPECT_EQ(m.BarPosition(P::OpenIncl), 50);
}

TEST_F(RollSensModelTest, OKRule) {
    Open(0x7F00FFFF);
    EXPECT_TRUE(m.CanApply());
    // A new link has only output 1 checked, so this leaves none. Checking output 3 then gives the
    // mask 1 << 3, or 0x08.
    m.OutputClick(1, false);
    EXPECT_FALSE(m.OKEnabled) << "no output";
    m.OutputClick(3, true);
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_EQ(Written(7, 1), std::vector<uint8_t>{0x08});

    Choose(kRoll1);
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_FALSE(m.ZadaniPolohou) << "a time-only action shows the time tab";

    // The chosen action no longer allowed by the transmitter.
    m.SensChanged(0x02, 15);
    EXPECT_FALSE(m.ItemEnabled[2]);
    EXPECT_FALSE(m.OKEnabled);
    // OK returns without a new choice, so losing permission disables the action but keeps it
    // selected.
    m.SensChanged(0x10, 15);
    EXPECT_TRUE(m.OKEnabled);
}

TEST_F(RollSensModelTest, FlagsWrittenOnlyWhereTheTransmitterSupportsThem) {
    // Bits 0x30 of byte 3 hold the two flags. Loading checks the boxes from them even if the
    // transmitter lacks support, so the choice comes back once support is reported: 0x80 | 0x30 is
    // 0xB0.
    rec->Data()[3] = static_cast<uint8_t>(rec->Data()[3] | 0x30);
    Open(0x000000FF);  // neither security nor acknowledgement
    EXPECT_TRUE(m.Flags.SecurityBox.Checked);
    EXPECT_FALSE(m.Flags.SecurityBox.Enabled);
    EXPECT_EQ(Written(3, 1)[0] & 0xF0, 0x80) << "checked but disabled boxes clear their bits";
    m.SensChanged(0x030000FF, 15);
    EXPECT_EQ(Written(3, 1)[0] & 0xF0, 0xB0);
}

TEST_F(RollSensModelTest, OneChannelDriveKeepsItsOutput) {
    // Assigning a new drive destroys the old one, so rec is taken anew from the new drive before
    // Open reads it.
    roll = Drive(1);
    rec = roll->NewSens(roll->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    Open();
    EXPECT_TRUE(m.OneObject);
    EXPECT_EQ(m.ChCount, 1);
    // The click is ignored on a drive with a single output. Otherwise the link would be left with
    // no output and OK would be disabled.
    m.OutputClick(0, false);
    EXPECT_TRUE(m.Outputs[0].Checked);
    EXPECT_TRUE(m.OKEnabled);
}

TEST_F(RollSensModelTest, ChannelsNotInUseCannotBeChosen) {
    // 0x20 is the usual 0xA0 with bit 7 cleared, which marks the channel as not in use. A
    // configuration cut to two bytes counts the same. Both keep a visible, named box that is
    // merely disabled.
    roll->ObjectOfIndex(2)->MemConfig[1] = 0x20;
    roll->ObjectOfIndex(3)->MemConfig.resize(2);
    Open();
    EXPECT_EQ(m.ChCount, 4);
    EXPECT_FALSE(m.OneObject);
    const std::array<bool, 4> enabled = {true, true, false, false};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(m.Outputs[i].Visible);
        EXPECT_EQ(m.Outputs[i].Enabled, enabled[i]) << i;
        EXPECT_FALSE(m.OutputNames[i].empty());
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
