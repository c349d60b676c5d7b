// The data node tester's automaton, stepped as the window's timer steps it, against a fake
// session kernel that finishes each command of the data channel with the reply a node gives.
#include "core/devices/datanode/datix_tester.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_tester_cmds.h"
#include "core/model/hex_texts.h"
#include "core/model/transfer_state.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(const Bytes& bytes) { return BytesToHexAnsiAll(bytes, " "); }

// Couples the tester with one data channel object: a Step may leave a command in data->CMD, Serve
// plays the kernel and the node, and the following Step sees the result. The two calls alternate,
// so a test that leaves out Serve keeps the command pending and can look at its bytes.
class DatixTesterTest : public ::testing::Test {
protected:
    std::unique_ptr<TTOLKElementDatix> node = DatixSetupNode();
    // A borrowed pointer from the node, which the fixture never deletes. SetUp hands the same
    // pointer to the tester, so what a test sets on it is what the automaton meets in its next
    // step.
    TTOLKObject* data = nullptr;
    TDatixTester t;
    std::vector<std::string> memo;
    // The commands in the order Serve took them. Serve empties CMD, so this copy is what remains
    // of the bytes after a run.
    std::vector<Bytes> sent;
    // The node answers a command with a state instead of a reply.
    bool answerWithState = false;

    // The state tsRead means that no command is under way, which the tester needs before it places
    // its first one. The memo callback captures the fixture and collects the lines for the tests.
    void SetUp() override {
        data = node->ObjectOfIndex(0);
        ASSERT_NE(data, nullptr);
        data->MemStateState = tsRead;
        t.DataObject = data;
        t.Online = true;
        t.OnMemoLine = [this](const std::string& line) { memo.push_back(line); };
    }

    // The session kernel sends a pending command; the node answers as a node that stores
    // what is written (a variable write: 0A, the type, 00 FF FF FF ...) and formats a macro as
    // "F" and its characters does.
    void Serve() {
        // A command counts as sent only in the state tsWrite. The pending command of someone else,
        // which a test puts in with tsToWrite, would stay untouched here.
        if (data->MemStateState != tsWrite) return;
        const Bytes cmd = data->CMD;
        sent.push_back(cmd);
        data->CMD.clear();
        data->MemStateState = tsRead;
        // Leaves MemSlaveState as it was while the command is already finished, so an older reply
        // stays in the image. The test of stale replies depends on that.
        if (answerWithState) return;
        // The length alone does not tell a variable write from a macro: "%:3d" also gives 7 + 4 =
        // 11 bytes. Bytes 2 and 3 decide, being 00 FF in a write and 40 00 in a macro. The reply
        // carries the variable from byte 6, the type from byte 1 and the four value bytes.
        if (cmd.size() == 11 && cmd[2] == 0x00 && cmd[3] == 0xFF) {
            data->MemSlaveState = {0x80, cmd[6], cmd[1], 0, 0};
            data->MemSlaveState.insert(data->MemSlaveState.end(), cmd.begin() + 7, cmd.end());
        } else if (cmd.size() == 3 && cmd[1] == 0xFE) {
            // A read, 02 FE and the variable, gets the fixed value 01 02 03 04. It differs from
            // the values the tests write, so a cell shows whether its bytes came from a read.
            data->MemSlaveState = {0x80, cmd[2], 28, 0, 0, 1, 2, 3, 4};
        } else if (cmd.size() > 7 && cmd[6] == 0xA0) {
            // The number 0xFF marks the reply as a frame. The leading "F" makes the formatted text
            // differ from the macro sent, so a test can tell the reply from an echo of the
            // command.
            data->MemSlaveState = {0x80, 0xFF, 0, 0, 0, 'F'};
            data->MemSlaveState.insert(data->MemSlaveState.end(), cmd.begin() + 7, cmd.end());
        }
    }
    // Steps and serves until the automaton stopped (at most `limit` steps).
    int RunToStop(int limit = 400) {
        // The state is looked at after Serve, so a command of the last step is still answered. The
        // result is the number of steps used, at least 1, or -1 when the limit ran out; callers
        // check for more than 0.
        for (int i = 0; i < limit; ++i) {
            t.Step();
            Serve();
            if (t.TestState == 0) return i + 1;
        }
        return -1;
    }
    // Steps until a test finished ($100 or $200), without the rules between tests.
    bool RunToDone(int limit = 400) {
        // Returns before the step that would apply the rules between tests, as that step replaces
        // the done state with a stop or a new start. Grid, memo and TestRow can then be checked as
        // the test left them.
        for (int i = 0; i < limit; ++i) {
            t.Step();
            Serve();
            if (t.TestState == TDatixTester::kValueDone || t.TestState == TDatixTester::kMakroDone) return true;
        }
        return false;
    }
};

// Blanks between digits do not count, but the digits must be exactly eight: "1234" is not padded,
// and the "$" that list values may carry is refused here.
TEST(DatixTesterValues, TheValueEditTakesExactlyFourHexBytes) {
    const struct {
        const char* text;
        std::optional<uint32_t> value;
    } cases[] = {
        {"87654321", 0x87654321u}, {"8765 4321", 0x87654321u}, {"00000080", 0x80u}, {"abcdef01", 0xABCDEF01u},
        {"1234", std::nullopt},    {"123456789", std::nullopt}, {"8765432G", std::nullopt},
        {"$8765432", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DatixTesterEditValue(c.text), c.value) << c.text;
}

// Integers keep their low 32 bits, so 4294967297, which is 2^32 + 1, gives 1. Other text is read
// as a float and stored as its bits, 1.5 becoming 3FC00000. Text that is no number, the empty one
// included, counts as 1.0, or 3F800000.
TEST(DatixTesterValues, AListValueReadsAsInteger64OrElseAsSingleFloat) {
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"0", 0},           {"$87654321", 0x87654321u}, {"$0080", 0x80u},       {"$00010000", 0x10000u},
        {"-1", 0xFFFFFFFFu}, {"$100000001", 1},          {"4294967297", 1},      {"", 0x3F800000u},
        {"1.5", 0x3FC00000u}, {"-2.5", 0xC0200000u},     {"abc", 0x3F800000u},   {"12abc", 0x3F800000u},
    };
    for (const auto& c : cases) EXPECT_EQ(DatixTesterListValue(c.text), c.value) << c.text;
    EXPECT_EQ(DatixTesterValueText(0x80), "00000080");
    EXPECT_EQ(DatixTesterValueText(DatixTesterListValue("")), "3F800000");
}

// The digits right after a colon give way to the variable, so "%4.8:1b" with 12 becomes "%4.8:12b"
// and the 4.8 stays. Without digits the number is inserted, "a:b" giving "a:5b", and without a
// colon the text is unchanged. The case of the last letter matters as well: M gives text, m gives
// bytes.
TEST(DatixTesterValues, MacrosTakeTheSlotsVariableAndPresetsSplitAtSlashes) {
    const struct {
        const char* makro;
        int32_t var;
        const char* expected;
    } cases[] = {
        {"%:12d", 3, "%:3d"}, {"%4.8:1b", 12, "%4.8:12b"}, {"%:1x %:2X", 7, "%:7x %:7X"}, {"a:b", 5, "a:5b"},
        {"%d", 4, "%d"},
    };
    for (const auto& c : cases) EXPECT_EQ(DatixTesterMakroFor(c.makro, c.var), c.expected) << c.makro;
    EXPECT_EQ(DatixCmdFormatMakro("%:3d"), (Bytes{0x0A, 0xA4, 0x40, 0x00, 0x00, 0x00, 0xA0, '%', ':', '3', 'd'}));
    EXPECT_EQ(DatixCmdFormatMakro(std::string(25, 'x')).size(), 7u + 19u) << "at most 19 characters";
    EXPECT_TRUE(DatixCmdFormatMakro("").empty());
    EXPECT_TRUE(DatixTesterMakroIsText("%:1d"));
    EXPECT_TRUE(DatixTesterMakroIsText("%:1M"));
    EXPECT_FALSE(DatixTesterMakroIsText("%:1m"));
    EXPECT_FALSE(DatixTesterMakroIsText("%:1W"));
    const std::vector<std::string> w = DatixTesterSplitMakros(DatixTesterPresets()[2].Makros);
    EXPECT_EQ(w.size(), 8u);
    EXPECT_EQ(w.front(), "%:1w");
    EXPECT_EQ(w.back(), "%2.4:1w");
    EXPECT_EQ(DatixTesterPresets()[0].Caption, "0 - default makra");
}

TEST_F(DatixTesterTest, AValueTestWritesEachSlotWithTheCommandBytesAndHoldsTheSession) {
    ASSERT_TRUE(t.StartValueTest());
    EXPECT_EQ(t.TestState, TDatixTester::kSameStart);
    t.Step();  // the header row
    EXPECT_EQ(t.Grid.Cell(2, 0), "VAL=87654321");
    EXPECT_EQ(t.Grid.Cell(2, 4), "31 FLOAT");
    EXPECT_EQ(t.TestRow, 3);
    EXPECT_TRUE(data->CMD.empty());
    // Moves the clock between start and sending, so the hold time checked below must be counted
    // from the step that sends, 2000 ms ahead of its clock, and not from the start of the test.
    TestCtx().clock->Advance(500);
    t.Step();
    EXPECT_EQ(data->CMD, (Bytes{0x0A, 0x1C, 0x00, 0xFF, 0xFF, 0xFF, 0x01, 0x87, 0x65, 0x43, 0x21}));
    EXPECT_EQ(data->MemStateState, tsWrite);
    EXPECT_EQ(t.StateText(), "TestState:00010600");
    EXPECT_DOUBLE_EQ(node->CMDIHoldTime, TestCtx().clock->Now() + 2000.0 / kMsPerDay);
    EXPECT_TRUE(t.WaitObjReplyState);
    EXPECT_EQ(t.WaitObjQueryVal, 1);
    // Serve was not called, so the command is still pending and the step must neither advance nor
    // write a second one.
    t.Step();
    EXPECT_EQ(t.TestState, 0x10600u) << "waits for the reply";
}

TEST_F(DatixTesterTest, ASameTypeRunFillsItsRowsAndWritesOneMemoLine) {
    t.SetSlotVar(2, 7);
    ASSERT_TRUE(t.StartValueTest());
    ASSERT_TRUE(RunToDone());
    ASSERT_EQ(sent.size(), 4u);
    // Slots 0 to 3 use the fixed types 28 to 31, whatever their variables are. The 7 comes from
    // SetSlotVar above; the other slots keep their defaults 1, 2 and 4.
    const uint8_t types[] = {28, 29, 30, 31}, vars[] = {1, 2, 7, 4};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sent[i][1], types[i]);
        EXPECT_EQ(sent[i][6], vars[i]);
    }
    EXPECT_EQ(t.Grid.Cell(3, 0), "Set by same VT");
    EXPECT_EQ(t.Grid.Cell(3, 1), "87 65 43 21");
    EXPECT_EQ(t.Grid.Cell(4, 0), " Desitkove:");
    // The same four bytes read by type: 0x87654321 is 2271560481 unsigned, and less 2^32 it is
    // -2023406815 as INT32.
    EXPECT_EQ(t.Grid.Cell(4, 1), "2271560481") << "UINT32 as text";
    EXPECT_EQ(t.Grid.Cell(4, 3), "-2023406815") << "INT32 as text";
    EXPECT_EQ(t.ReplyText, "Reply VAR4: 87 65 43 21");
    EXPECT_EQ(t.SlotValueText[2], "-2023406815 (87 65 43 21)");
    ASSERT_EQ(memo.size(), 1u);
    EXPECT_EQ(memo[0], "TV: \"Set by same VT\": 87 65 43 21 / 87 65 43 21 / 87 65 43 21 / 87 65 43 21");
    // The header took row 2, the bytes row 3 and the decimal texts row 4, so the next test begins
    // at row 5.
    EXPECT_EQ(t.TestRow, 5);
    t.Step();
    EXPECT_EQ(t.TestState, 0u) << "no check box: the automaton stops";
}

TEST_F(DatixTesterTest, AMixedRunWritesInItsOrderAndFourMemoLines) {
    t.MixedTypes = true;
    ASSERT_TRUE(t.StartValueTest());
    EXPECT_EQ(t.TestState, TDatixTester::kMixedStart);
    ASSERT_TRUE(RunToDone());
    // The high digit is the type counted from 28, the low digit the slot: 0x30 writes type 31 to
    // variable 1. Each pair occurs once, and a slot gets its four types in a row before the next
    // slot begins.
    const uint8_t order[] = {0x30, 0x20, 0x10, 0x00, 0x31, 0x21, 0x01, 0x11,
                             0x32, 0x12, 0x02, 0x22, 0x03, 0x13, 0x23, 0x33};
    ASSERT_EQ(sent.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(sent[i][1], 28 + (order[i] >> 4)) << i;
        EXPECT_EQ(sent[i][6], 1 + (order[i] & 0x0F)) << i;
    }
    EXPECT_EQ(t.Grid.Cell(3, 0), "Set by VT UINT32");
    EXPECT_EQ(t.Grid.Cell(6, 0), "Set by VT FLOAT32");
    EXPECT_EQ(t.Grid.Cell(6, 4), "87 65 43 21");
    ASSERT_EQ(memo.size(), 4u);
    EXPECT_EQ(memo[0].substr(0, 25), "TV0: \"Set by VT UINT32\": ");
    EXPECT_EQ(memo[1].substr(0, 24), "TV1: \"Set by VT UINT8\": ");
    EXPECT_EQ(memo[3], "TV3: \"Set by VT FLOAT32\": 87 65 43 21 / 87 65 43 21 / 87 65 43 21 / 87 65 43 21");
    // Header in row 2 and one row for each of the four types, without a row of decimal texts,
    // which leaves row 7 free.
    EXPECT_EQ(t.TestRow, 7);
}

TEST_F(DatixTesterTest, AMacroTestFormatsEverySlotWithItsVariable) {
    t.SetSlotVar(0, 3);
    t.MakroText = "%:12d";
    ASSERT_TRUE(t.StartMakroTest());
    t.Step();
    EXPECT_EQ(t.TestState, 0x20100u);
    t.Step();
    EXPECT_EQ(data->CMD, (Bytes{0x0A, 0xA4, 0x40, 0x00, 0x00, 0x00, 0xA0, '%', ':', '3', 'd'}));
    // A macro is answered by a frame, whose number is 255, so the tester waits for that and not
    // for the slot's variable.
    EXPECT_EQ(t.WaitObjQueryVal, 255);
    EXPECT_EQ(t.TestState, 0x20600u) << "a text result";
    Serve();
    ASSERT_TRUE(RunToDone());
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(Hex(sent[1]), "0A A4 40 00 00 00 A0 25 3A 32 64") << "slot 1: variable 2";
    // The first column keeps the macro as typed, with its 12, while the slot columns show what
    // came back for the slot's own variable.
    EXPECT_EQ(t.Grid.Cell(2, 0), "%:12d");
    EXPECT_EQ(t.Grid.Cell(2, 1), "\"F%:3d\"");
    EXPECT_EQ(t.ReplyText, "Reply Frame: 46 25 3A 34 64 \"F%:4d\"");
    ASSERT_EQ(memo.size(), 1u);
    EXPECT_EQ(memo[0], "TM:\"%:12d\": \"F%:3d\" / \"F%:2d\" / \"F%:3d\" / \"F%:4d\"");
    EXPECT_EQ(t.TestRow, 3);

    // A byte result shows the bytes in hex.
    memo.clear();
    // The small b gives bytes, so the cell holds hex without quotes. Column 2 is slot 1 with
    // variable 2, hence 32 62 for "2b" at the end.
    t.MakroText = "%:1b";
    ASSERT_TRUE(t.StartMakroTest());
    ASSERT_TRUE(RunToDone());
    EXPECT_EQ(t.Grid.Cell(3, 2), "46 25 3A 32 62");
    EXPECT_EQ(memo.size(), 1u);
}

TEST_F(DatixTesterTest, WithoutAVariableOrWhileACommandIsUnfinishedNothingIsSent) {
    t.SetSlotVar(0, 0);
    ASSERT_TRUE(t.StartValueTest());
    for (int i = 0; i < 20; ++i) {
        t.Step();
        Serve();
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(t.TestState, 0x10500u) << "stays at the slot without variable";
    EXPECT_EQ(t.Grid.Cell(0, 1), "-");

    // A command of someone else is pending: the tester waits for it instead of overwriting it.
    t.SetSlotVar(0, 5);
    data->CMD = {0x00};
    data->MemStateState = tsToWrite;
    t.Step();
    EXPECT_EQ(data->CMD, Bytes{0x00});
    EXPECT_EQ(t.TestState, 0x10500u);
    // CMD still holds the foreign byte, so it is the state, not an empty CMD, that lets the tester
    // place its own command.
    data->MemStateState = tsRead;
    t.Step();
    EXPECT_EQ(data->CMD[6], 5);
}

// The order matters: the old reply has to be in place before the step that sends. It names
// variable 1, just as the expected one does, so the number alone could not tell them apart. The
// cell must end with the 01 02 03 04 of the repeated read and not with the old 09 bytes.
TEST_F(DatixTesterTest, AReplyOfAnotherCommandIsAskedForAgainAndAnOldOneNeverEndsTheWait) {
    ASSERT_TRUE(t.StartValueTest());
    t.Step();
    // An old reply of the same variable is still there when the write goes out.
    data->MemSlaveState = {0x80, 0x01, 28, 0, 0, 9, 9, 9, 9};
    t.Step();
    answerWithState = true;
    Serve();  // the node answered with its state
    t.Step();
    EXPECT_TRUE(t.WaitObjReplyState);
    EXPECT_EQ(data->CMD, (Bytes{0x02, 0xFE, 0x01})) << "the read is sent again";
    EXPECT_EQ(t.TestState, 0x10600u);
    answerWithState = false;
    Serve();
    t.Step();
    EXPECT_FALSE(t.WaitObjReplyState);
    EXPECT_EQ(t.Grid.Cell(3, 1), "01 02 03 04");
}

TEST_F(DatixTesterTest, TheRulesBetweenTestsMoveOnAndStopAfterTheWrap) {
    // Taken from the loaded lists, so the wrap cases keep testing the last entry when a list
    // changes its length.
    const int32_t lastValue = static_cast<int32_t>(t.Values.size()) - 1;
    const int32_t lastMakro = static_cast<int32_t>(t.Makros.size()) - 1;
    const struct {
        const char* name;
        uint32_t done;
        bool allValues, allMakros;
        int32_t valueIndex, makroIndex;
        uint32_t state;  // after one step
        int32_t valueAfter, makroAfter;
        const char* valueText;
        const char* makroText;
    } cases[] = {
        {"value, none", TDatixTester::kValueDone, false, false, 0, 0, 0, 0, 0, "87654321", "%:0b"},
        {"value, next value", TDatixTester::kValueDone, true, false, 0, 0, TDatixTester::kSameStart, 1, 0, "87654321", "%:0b"},
        {"value, values wrap", TDatixTester::kValueDone, true, false, lastValue, 0, 0, 0, 0, "87654321", "%:0b"},
        {"value, macros next", TDatixTester::kValueDone, true, true, lastValue, 2, TDatixTester::kMakroStart, 0, 2, "87654321", "%:1m"},
        {"value, macros only", TDatixTester::kValueDone, false, true, 3, 1, TDatixTester::kMakroStart, 3, 1, "87654321", "%:1w"},
        {"macro, next macro", TDatixTester::kMakroDone, false, true, 0, 0, TDatixTester::kMakroStart, 0, 1, "87654321", "%:1w"},
        {"macro, macros wrap", TDatixTester::kMakroDone, false, true, 0, lastMakro, 0, 0, 0, "87654321", "%:0b"},
        {"macro, wrap to values", TDatixTester::kMakroDone, true, true, 3, lastMakro, TDatixTester::kSameStart, 3, 0, "00000080", "%:0b"},
        {"macro, none", TDatixTester::kMakroDone, true, false, 0, 0, 0, 0, 0, "87654321", "%:0b"},
        {"other", 0x300, true, true, 0, 0, 0, 0, 0, "87654321", "%:0b"},
    };
    // One tester serves all cases, so each sets every field the rules read. When values hand over
    // to macros, the macro index is used as it stands, and likewise the other way round: value 3
    // gives "00000080". A wrap that stops resets the index but leaves the text alone.
    for (const auto& c : cases) {
        t.TestState = c.done;
        t.AllValues = c.allValues;
        t.AllMakros = c.allMakros;
        t.ValueIndex = c.valueIndex;
        t.MakroIndex = c.makroIndex;
        t.ValueText = "87654321";
        t.MakroText = "%:0b";
        t.Step();
        EXPECT_EQ(t.TestState, c.state) << c.name;
        EXPECT_EQ(t.ValueIndex, c.valueAfter) << c.name;
        EXPECT_EQ(t.MakroIndex, c.makroAfter) << c.name;
        EXPECT_EQ(t.ValueText, c.valueText) << c.name;
        EXPECT_EQ(t.MakroText, c.makroText) << c.name;
    }
}

TEST_F(DatixTesterTest, AllValuesRunsEachValueOnceAndStops) {
    t.AllValues = true;
    t.StartListValue(0);
    ASSERT_EQ(t.ValueText, "00000000");
    ASSERT_GT(RunToStop(), 0);
    EXPECT_EQ(memo.size(), t.Values.size());
    // Each value takes three rows, header, bytes and texts, so the ninth begins at row 2 + 3 * 8 =
    // 26. The empty line reads as 1.0.
    EXPECT_EQ(t.Grid.Cell(2 + 3 * 8, 0), "VAL=3F800000") << "the empty line last";
    EXPECT_EQ(t.ValueIndex, 0) << "wrapped";
}

TEST_F(DatixTesterTest, RestartClearsTheResultsAndTestsTheFirstValue) {
    // Starts at the second value, so that the index 0 after Restart is a real change.
    t.StartListValue(1);
    ASSERT_TRUE(RunToDone());
    EXPECT_GT(t.Grid.RowCount(), 3);
    t.Restart();
    EXPECT_EQ(t.Grid.RowCount(), 3);
    EXPECT_EQ(t.Grid.Cell(2, 0), "");
    EXPECT_EQ(t.Grid.Cell(0, 1), "1") << "the slot rows stay";
    EXPECT_EQ(t.TestRow, 2);
    EXPECT_EQ(t.ValueIndex, 0);
    EXPECT_EQ(t.MakroIndex, 0);
    EXPECT_EQ(t.ValueText, "00000000");
    EXPECT_EQ(t.TestState, TDatixTester::kSameStart);
}

TEST_F(DatixTesterTest, StoppedOrOfflineItSendsNothing) {
    ASSERT_TRUE(t.StartValueTest());
    t.Step();
    t.Step();
    // The reply is already there when Stop comes, so a tester that still looked at it would go on
    // to the next slot.
    Serve();
    t.Stop();
    sent.clear();
    for (int i = 0; i < 10; ++i) {
        t.Step();
        Serve();
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(t.TestState, 0u);

    t.Online = false;
    EXPECT_FALSE(t.StartValueTest());
    EXPECT_FALSE(t.StartMakroTest());
    t.Online = true;
    t.DataObject = nullptr;
    EXPECT_FALSE(t.StartValueTest());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
