/*
 * Checks how panel input becomes register words, how register contents become panel texts, and how
 * writes and reads are run against the gateway. The first tests call conversion functions that
 * need no session. The others use the session's register image, ModbusTemp, together with the
 * block layout in MBConfigMap, or send real requests to the simulated gateway. Data accesses
 * report through a shared result object, in the order writes, optional pause, reads.
 */
#include "core/devices/gateways/gatix_data_panels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/level_texts.h"
#include "tests/core/devices/gateways/gatix_session_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(GatixDataValues, WordsFromTheBoxesAndBars) {
    // Box 0 is the lowest bit, so boxes 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(GatixWordText(GatixRelayWord({true, false, true, false, false, false, false, false})), "$0005");
    // Each bar is subtracted from 200 and fills one byte, the first bar the high one: 200 - 0 =
    // 0xC8 and 200 - 150 = 0x32.
    EXPECT_EQ(GatixWordText(GatixRollWord(0, 150)), "$C832") << "bars are shown reversed";
    EXPECT_EQ(GatixWordText(GatixRollWord(200, 200)), "$0000");
    EXPECT_EQ(GatixWordFromText("$00C8"), 200);
    EXPECT_EQ(GatixWordFromText("17"), 17);
    // -1 lies outside the 16-bit range, so it cannot be mistaken for a word. A lone "$", a bad hex
    // digit and a negative number are all rejected, not read in part.
    for (const char* bad : {"", "$", "-", "$12G4", "-5"}) EXPECT_EQ(GatixWordFromText(bad), -1) << bad;
}

TEST(GatixDataValues, BlindRowsFollowTheSlotValueAndTheDataStep) {
    // The top byte holds the channel count, 4 here. A data step of 5 has room for all four rows, a
    // step of 2 for one; 0x20 would be 32 channels and is cut to fifteen.
    const int32_t sixObjectBlind = 0x04AB0001;  // the slot value keeps four channels
    EXPECT_EQ(GatixRollRows(sixObjectBlind, true, 5), 4);
    EXPECT_EQ(GatixRollRows(sixObjectBlind, true, 2), 1);
    EXPECT_EQ(GatixRollRows(sixObjectBlind, false, 5), 0);
    EXPECT_EQ(GatixRollRows(0x20AB0001, true, 40), 15) << "at most fifteen";
}

TEST(GatixDataValues, AnalogPercentAndContactTexts) {
    struct Case {
        uint32_t raw;
        int32_t kind;
        const char* text;
    };
    // 0x41B40000 is the single-precision pattern of 22.5. The same bits serve for several kinds,
    // so the cases show that the kind alone chooses the unit and the number of decimals.
    const Case cases[] = {
        {0x41B40000, 4, "22.50 °C"}, {0x41B40000, 2, "22.5 %"}, {0x41B40000, 6, "22.50 lux"},
        {0x41B40000, 19, "22.50"},   {0x00000000, 4, "0.00 °C"},
    };
    for (const Case& c : cases) EXPECT_EQ(GatixAnalogText(c.raw, c.kind), c.text) << c.kind;
    // Two levels share the word: the high byte 0x64 is 100 and the low byte 0x32 is 50, shown in
    // that order.
    EXPECT_EQ(GatixPercentText(0x6432), LevelToPercentText(100) + " / " + LevelToPercentText(50));
    EXPECT_EQ(GatixContactText(0x0101), "On");
    EXPECT_EQ(GatixContactText(0x0100), "Off");
}

class GatixDataPanelSession : public GatixSessionTest {
protected:
    void SetUp() override {
        GatixSessionTest::SetUp();
        session.MBConfigMap = Layout(12, 10);  // relays: blocks at 100 step 2, data at 2000 step 2
    }
    // Stores a 32-bit value high word first, the order the panel functions expect: 0x02BC0001 at
    // 102 puts 0x02BC in 102 and 0x0001 in 103. Both registers must lie within the image.
    void SetLong(int32_t reg, uint32_t value) {
        session.ModbusTemp()[static_cast<size_t>(reg)] = static_cast<uint16_t>(value >> 16);
        session.ModbusTemp()[static_cast<size_t>(reg + 1)] = static_cast<uint16_t>(value);
    }
};

TEST_F(GatixDataPanelSession, ARowIsAssignedWhenItsConfigurationBlockHoldsItsValue) {
    SetLong(102, 0x02BC0001);  // relay block 1: data 2002
    // The data address leads to the configuration block: (2002 - 2000) / 2 = 1, and block 1 starts
    // at 100 + 1 * 2 = 102, where the value was stored.
    EXPECT_TRUE(GatixRowAssigned(session, 1, 2002, 0x02BC0001, true));
    EXPECT_FALSE(GatixRowAssigned(session, 1, 2002, 0x01BC0001, true)) << "a receiver compares the whole slot value";
    // The two values differ only in the top byte; the low 24 bits, BC0001, are the ID and are all
    // that counts for a transmitter.
    EXPECT_TRUE(GatixRowAssigned(session, 1, 2002, 0x01BC0001, false)) << "a transmitter only its ID";
    EXPECT_FALSE(GatixRowAssigned(session, 1, 2004, 0x02BC0001, true)) << "another block";
    // The value 0 would equal an empty block, so only the range check can refuse it. 2016 is
    // likewise block 8, one past the last of 0 to 7.
    EXPECT_FALSE(GatixRowAssigned(session, 1, 1998, 0, true)) << "below the first data block";
    EXPECT_FALSE(GatixRowAssigned(session, 1, 2016, 0, true)) << "beyond the last block (eight relays)";
}

TEST_F(GatixDataPanelSession, ReceivedDataTableAndTheMismatchText) {
    // Received data: blocks at 260 step 4, data at 2700 step 11, four objects.
    SetLong(260, 0x00400F10);
    session.ModbusTemp()[2700] = 0x0001;
    session.ModbusTemp()[2703] = 0x00FF;
    GatixRDataView view = GatixRDataState(session, 2700, 1, "400F10");
    EXPECT_TRUE(view.Shown);
    EXPECT_EQ(view.AddrLabel, "2700");
    EXPECT_EQ(view.CommText, "$0001");
    EXPECT_EQ(view.CommColour, GatixRDataView::Colour::Read);
    // A step of 11 leaves ten rows after the command register 2700, so row i shows register 2701 +
    // i and row 2 is 2703. With the step of 4 set further down, three rows remain.
    ASSERT_EQ(view.Rows.size(), 10u);
    EXPECT_EQ(view.Rows[2], (std::array<std::string, 3>{"2703", "$00FF", "255"}));
    EXPECT_EQ(GatixRDataState(session, 2700, -1, "400F10").Rows[2][2], "255?") << "not read now";

    view = GatixRDataState(session, 2700, 1, "3A0001");
    EXPECT_FALSE(view.Shown);
    // The label names the ID the row expects and then the one found in the block; on such a
    // mismatch the values are replaced by dashes and question marks.
    EXPECT_EQ(view.IdLabel, "!!! 3A0001 >> 400F10!!!");
    EXPECT_EQ(view.CommText, "-");
    EXPECT_EQ(view.Rows[0], (std::array<std::string, 3>{"-", "?", ""}));
    EXPECT_TRUE(GatixRDataState(session, 2700, 1, view.IdLabel).Shown) << "the spelled-out label is no number";

    EXPECT_EQ(GatixRDataState(session, -1, -1, "ID").AddrLabel, "-");
    session.MBConfigMap.MBObj[18].DataStep = 4;
    EXPECT_EQ(GatixRDataState(session, 2700, 1, "400F10").Rows.size(), 3u);
}

TEST_F(GatixDataPanelSession, EachWriteIsItsOwnRequestAndTheReadFollowsEvenARefusal) {
    StartGateway();
    ASSERT_EQ(Check().value, 1);
    // The layout is set again because the check has just loaded the variant's own map over the one
    // from SetUp. The request list is then emptied so that it holds only the accesses under test.
    session.MBConfigMap = Layout(12, 10);
    sim->ClearRequests();
    auto result = std::make_shared<GatixDataAccess>();
    Run(StartGatixDataAccess(session, {{2201, 0x0064}, {2203, 0x0032}}, 2200, 6, result));
    EXPECT_EQ(result->Written, (std::vector<bool>{true, true}));
    EXPECT_TRUE(result->Read);
    std::vector<std::pair<int, int>> requests;
    for (const GatixSimRequest& r : sim->Requests()) requests.push_back({r.function, r.start});
    EXPECT_EQ(requests, (std::vector<std::pair<int, int>>{{6, 2201}, {6, 2203}, {3, 2200}}));
    EXPECT_EQ(sim->Regs(2201, 1).front(), 0x0064);
    EXPECT_EQ(sim->Regs(2203, 1).front(), 0x0032);

    sim->ClearRequests();
    sim->ArmFault(GatixSimFault::Exception, 3, 4, 2001);
    Run(StartGatixDataAccess(session, {{2001, 0x0005}}, 2000, 2, result));
    // The result object is reused, and a single entry shows that Written is replaced by each
    // access and not appended to.
    EXPECT_EQ(result->Written, (std::vector<bool>{false}));
    EXPECT_TRUE(result->Read) << "the read follows the refused write";
    EXPECT_EQ(sim->Requests().back().function, 3);
}

TEST_F(GatixDataPanelSession, StepsWaitOnTheClockAfterTheirWritesAndReadEachBlock) {
    StartGateway();
    ASSERT_EQ(Check().value, 1);
    session.MBConfigMap = Layout(12, 10);
    sim->ClearRequests();
    pauses.clear();
    auto result = std::make_shared<GatixDataAccess>();
    std::vector<bool> writtenWhenTold;
    GatixDataSteps steps;
    steps.Writes = {{2830, 0x00C9}};
    // The callback stores into a local variable by reference, so that variable has to outlive both
    // runs of these steps.
    steps.Written = [&writtenWhenTold](const GatixDataAccess& done) { writtenWhenTold = done.Written; };
    // This switch reverses the behaviour of the previous test: a refused write now ends the steps,
    // so neither the pause nor the reads take place.
    steps.ReadAfterFailedWrite = false;
    steps.PauseMs = 2000;
    steps.Reads = {{2830, 1}, {3100, 3}};
    EXPECT_EQ(Run(StartGatixDataSteps(session, steps, result)).outcome, ModbusOutcome::Ok);
    EXPECT_EQ(writtenWhenTold, std::vector<bool>{true});
    EXPECT_EQ(result->Reads, (std::vector<bool>{true, true}));
    EXPECT_TRUE(result->Read);
    EXPECT_EQ(pauses, (std::vector<Pause>{{2000, 1}})) << "the pause follows the write, the reads follow the pause";
    std::vector<std::pair<int, int>> requests;
    for (const GatixSimRequest& r : sim->Requests()) requests.push_back({r.function, r.start});
    EXPECT_EQ(requests, (std::vector<std::pair<int, int>>{{6, 2830}, {3, 2830}, {3, 3100}}));

    sim->ClearRequests();
    pauses.clear();
    sim->ArmFault(GatixSimFault::Exception, 3, 4, 2830);
    Run(StartGatixDataSteps(session, steps, result));
    // The value was true after the first run, so false here shows that the callback is also called
    // when the write is refused, before the steps end.
    EXPECT_EQ(writtenWhenTold, std::vector<bool>{false});
    EXPECT_FALSE(result->Read);
    EXPECT_TRUE(pauses.empty());
    for (const GatixSimRequest& r : sim->Requests()) EXPECT_EQ(r.function, 6) << "nothing read after the refusal";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
