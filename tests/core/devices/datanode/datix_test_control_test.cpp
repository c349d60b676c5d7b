// The working part of the data node's test page: which object a command goes to, nothing
// offline, and the steps of the page's state timer (the re-read after a write, the ready
// counter and the read-all run) called as the timer calls them.
#include "core/devices/datanode/datix_test_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/hex_texts.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

std::string Hex(const std::vector<uint8_t>& bytes) { return BytesToHexAnsiAll(bytes, " "); }

class DatixTestControlTest : public ::testing::Test {
protected:
    // Must stay declared before the control, which is built from *node: members are initialised in
    // the order of their declaration.
    std::unique_ptr<TTOLKElementDatix> node = DatixSetupNode();
    TDatixTestControl c{*node};

    void SetUp() override {
        // In state 8 an object accepts a command, and queuing one changes the state. A test can
        // therefore tell from an 8 that nothing was queued.
        for (TTOLKObject* o = node->Objects.get(); o; o = o->Next()) o->MemStateState = 8;
    }
    // The index must exist, as the pointer is not checked. With the default channels 0 is the data
    // channel, 1 to 3 are the transmit channels, and 4 and 5 are the relays.
    TTOLKObject& Obj(int32_t index) { return *node->ObjectOfIndex(index); }
    // The session kernel finished every command: the states are read again.
    void Done() {
        for (TTOLKObject* o = node->Objects.get(); o; o = o->Next()) {
            // The buffer is emptied too, otherwise a later check could match the previous command.
            o->CMD.clear();
            o->MemStateState = 8;
        }
    }
    // A tick with the device reachable or in a session.
    TDatixTestControl::Tick Step(bool ready, int32_t selected, const std::vector<int32_t>& rows = {}) {
        // The state is set before the step because the control decides from it whether this tick
        // is a ready one. The rows are the variable types of the table, row 1 first.
        node->CMDIState = ready ? stCMDIOff : stCMDIConnect;
        return c.Step(selected, rows);
    }
};

// Online is left at its initial value, and each request must be refused without touching an
// object.
TEST_F(DatixTestControlTest, OfflineNothingIsQueued) {
    const std::vector<uint8_t> frame = {1};
    EXPECT_FALSE(c.SwitchRelay(1, true));
    EXPECT_FALSE(c.ReadRelays());
    EXPECT_FALSE(c.ReadDataState());
    EXPECT_FALSE(c.ReadVariable(1));
    EXPECT_FALSE(c.WriteVariable(1, 30, frame));
    EXPECT_FALSE(c.Send(1, 255, 255, 255, {}, true));
    EXPECT_FALSE(c.ResetCounters());
    // A refused write must not leave a re-read waiting.
    EXPECT_FALSE(c.ReadValueState);
    for (const TTOLKObject* o = node->Objects.get(); o; o = o->Next()) {
        EXPECT_EQ(o->MemStateState, 8);
        EXPECT_TRUE(o->CMD.empty());
    }
    // A run asked for offline reads no row even on a ready tick, and the buttons stay disabled.
    c.StartReadAll();
    const TDatixTestControl::Tick t = Step(true, 1, {30});
    EXPECT_FALSE(t.Enabled);
    EXPECT_EQ(t.ReadRow, 0);
}

TEST_F(DatixTestControlTest, CommandsGoToTheirObjects) {
    c.Online = true;
    EXPECT_EQ(c.DataObject(), &Obj(0));
    EXPECT_EQ(c.RelayCount(), 2);
    // Relays are counted from 1 among the relay objects alone, so relay 2 is object 5.
    ASSERT_TRUE(c.SwitchRelay(2, true));
    EXPECT_EQ(Hex(Obj(5).CMD), "01 1F");
    EXPECT_TRUE(Obj(4).CMD.empty());
    EXPECT_FALSE(c.SwitchRelay(3, true)) << "there is no third relay";
    // An object with a pending command refuses another, so each command has to be finished before
    // the next one to the same object.
    Done();
    ASSERT_TRUE(c.ReadRelays());
    EXPECT_EQ(Hex(Obj(4).CMD), "00");
    EXPECT_EQ(Hex(Obj(5).CMD), "00");
    EXPECT_EQ(Obj(0).MemStateState, 8) << "the relay read asks the relays only";
    Done();
    // Items below 1000 are template numbers, here 4. The three values of 255 travel as FF and
    // leave the settings to the template's configuration.
    ASSERT_TRUE(c.Send(4, 255, 255, 255, {}, true));
    EXPECT_EQ(Hex(Obj(0).CMD), "05 20 04 FF FF FF");
    Done();
    const std::vector<uint8_t> frame = {0x01, 0x02};
    // An old reply is planted here. If it stayed, it could be taken for the answer to the frame
    // sent next.
    Obj(0).MemSlaveState = {0x80, 1, 2, 3, 4, 5};
    ASSERT_TRUE(c.Send(1001, 255, 255, 255, frame, true));
    // Item 1001 uses the short form: 03 bytes follow, then 0x80 plus the frame length 2, then the
    // frame.
    EXPECT_EQ(Hex(Obj(0).CMD), "03 82 01 02");
    EXPECT_TRUE(Obj(0).MemSlaveState.empty()) << "a frame's reply is awaited afresh";
    Done();
    EXPECT_FALSE(c.Send(2001, 255, 255, 255, frame, false)) << "the new form needs firmware 0x0112";
    EXPECT_FALSE(c.Send(0, 255, 255, 255, frame, true)) << "no template chosen";
    ASSERT_TRUE(c.Flush());
    EXPECT_EQ(Hex(Obj(0).CMD), "06 A0 10 00 00 00 00");
    // Both commands go to the data channel, whose buffer still holds the flush.
    EXPECT_FALSE(c.StopSending()) << "the flush is not sent yet";
}

TEST_F(DatixTestControlTest, ATypedFrameIsReadAsItsItemSaysAndSent) {
    c.Online = true;
    // Odd item values hold hex digits, even ones a text: the same typed text, other bytes.
    ASSERT_EQ(c.TakeFrame(2001, "01 02").Take, TTypedTake::Taken);
    EXPECT_EQ(Hex(c.Frame), "01 02");
    ASSERT_TRUE(c.Send(2001, 255, 255, 255, c.Frame, true));
    EXPECT_EQ(Hex(Obj(0).CMD), "08 A2 40 64 00 05 00 01 02");
    Done();
    ASSERT_EQ(c.TakeFrame(2000, "01 02").Take, TTypedTake::Taken);
    // Item 2000 takes the characters themselves, so the space is sent as 20 and the digits as 30,
    // 31 and 32.
    EXPECT_EQ(Hex(c.Frame), "30 31 20 30 32");
    // G is no hex digit. The bytes of the earlier frame must be dropped as well, or a later send
    // would repeat them.
    EXPECT_EQ(c.TakeFrame(1001, "01 0G").Take, TTypedTake::Unreadable);
    EXPECT_TRUE(c.Frame.empty()) << "a frame that does not read sends nothing";

    ASSERT_EQ(c.TakeNewValue(30, "-2").Take, TTypedTake::Taken);
    ASSERT_TRUE(c.WriteVariable(3, 30, c.NewValue));
    // Type 30 is 1E in the command, followed by variable number 03 and -2 as four bytes, highest
    // first.
    EXPECT_EQ(Hex(Obj(0).CMD), "0A 1E 00 FF FF FF 03 FF FF FF FE");
}

TEST_F(DatixTestControlTest, AWriteIsReadAgainOnceItIsDone) {
    c.Online = true;
    const std::vector<uint8_t> value = {0xFF, 0xFF, 0xFF, 0xFE};
    Obj(0).MemSlaveState = {0x80, 3, 30, 0, 0, 1, 2, 3, 4};
    ASSERT_TRUE(c.WriteVariable(3, 30, value));
    EXPECT_EQ(Hex(Obj(0).CMD), "0A 1E 00 FF FF FF 03 FF FF FF FE");
    EXPECT_TRUE(Obj(0).MemSlaveState.empty());
    EXPECT_TRUE(c.ReadValueState);

    // A re-read needs two things on the same tick: the buttons enabled by an earlier tick and a
    // data channel free of commands. The ticks below supply them one at a time.
    EXPECT_FALSE(Step(true, 3).ReadAfterWrite) << "the buttons were not enabled before this tick";
    EXPECT_FALSE(Step(true, 3).ReadAfterWrite) << "the write is still pending";
    EXPECT_EQ(Hex(Obj(0).CMD), "0A 1E 00 FF FF FF 03 FF FF FF FE");
    EXPECT_FALSE(Step(false, 3).ReadAfterWrite);
    Done();
    EXPECT_FALSE(Step(true, 3).ReadAfterWrite) << "not while in a session: the buttons were disabled";
    // The tick before enabled the buttons and the write is done, so the read of variable 3 goes
    // out now. The request is then cleared, so it is sent once.
    EXPECT_TRUE(Step(true, 3).ReadAfterWrite);
    EXPECT_EQ(Hex(Obj(0).CMD), "02 FE 03");
    EXPECT_FALSE(c.ReadValueState);
}

TEST_F(DatixTestControlTest, ReadAllReadsRowByRowAndStopsAtAVariableWithoutType) {
    c.Online = true;
    // Types by row, 0 meaning a variable without type. Row 5 has a type again, so only the stop at
    // row 4 can keep it from being read.
    const std::vector<int32_t> rows = {30, 4, 31, 0, 31};
    c.StartReadAll();
    // The first tick of a run blanks the old values and reads row 1 at once. Later ticks must not
    // blank again, or they would wipe values already read.
    TDatixTestControl::Tick t = Step(true, 0, rows);
    EXPECT_TRUE(t.BlankRows);
    EXPECT_EQ(t.ReadRow, 1);
    EXPECT_FALSE(t.Enabled) << "the buttons stay disabled while the run reads";
    EXPECT_TRUE(t.StopVisible);
    EXPECT_EQ(Hex(Obj(0).CMD), "02 FE 01");

    // The next row waits for the first ready tick after the session.
    t = Step(true, 1, rows);
    // Ready, but no session has come between, so the answer for row 1 cannot be in yet and the run
    // waits.
    EXPECT_EQ(t.ReadRow, 0);
    EXPECT_TRUE(t.Enabled);
    t = Step(false, 1, rows);
    EXPECT_FALSE(t.Enabled);
    Done();
    t = Step(true, 1, rows);
    EXPECT_FALSE(t.BlankRows);
    EXPECT_EQ(t.ReadRow, 2);
    EXPECT_EQ(Hex(Obj(0).CMD), "02 FE 02");

    // A data channel still busy on the first ready tick: the row is read on the next one.
    Step(false, 2, rows);
    t = Step(true, 2, rows);
    // The buffer still holds the read of row 2. The run neither skips row 3 nor ends, but keeps it
    // for the next tick.
    EXPECT_EQ(t.ReadRow, 0);
    EXPECT_TRUE(t.StopVisible);
    EXPECT_EQ(Hex(Obj(0).CMD), "02 FE 02");
    Done();
    EXPECT_EQ(Step(true, 2, rows).ReadRow, 3) << "the counter started again: this is a first ready tick";

    // Row 4 has no type: the run ends there and row 5 is never read.
    Done();
    Step(false, 3, rows);
    t = Step(true, 2, rows);
    EXPECT_EQ(t.ReadRow, 0);
    EXPECT_FALSE(t.StopVisible);
    // A tag of 0 means that no run is active. The data channel stays at 8, so no read was queued
    // for row 4.
    EXPECT_EQ(c.ReadAllTag, 0);
    EXPECT_EQ(Obj(0).MemStateState, 8);
}

TEST_F(DatixTestControlTest, ReadAllEndsPastTheLastRowAndStopEndsIt) {
    c.Online = true;
    c.StartReadAll();
    // With no rows, row 1 is already past the end, so the run finishes on its first tick.
    EXPECT_EQ(Step(true, 0, {}).ReadRow, 0);
    EXPECT_EQ(c.ReadAllTag, 0);
    c.StartReadAll();
    EXPECT_EQ(Step(true, 0, {30, 30}).ReadRow, 1);
    c.StopReadAll();
    Done();
    // This session and the ready tick after it would make a live run read row 2, so the empty
    // buffer below shows that the stop worked.
    Step(false, 0, {30, 30});
    const TDatixTestControl::Tick t = Step(true, 0, {30, 30});
    EXPECT_EQ(t.ReadRow, 0);
    EXPECT_FALSE(t.StopVisible);
    EXPECT_TRUE(Obj(0).CMD.empty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
