// The full write of the gateway's configuration inside its lock sequence, against the
// simulated gateway (which refuses writes into closed areas): the order of the lock steps
// and blocks, the pauses, and what a step that fails three times stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/model/language.h"
#include "tests/core/devices/gateways/gatix_transfer_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr uint16_t kVisibility = 2;

uint16_t Pattern(int32_t addr) { return static_cast<uint16_t>(0x4000 + addr); }

class GatixFullWriteTest : public GatixTransferTest {
protected:
    // The grids put a pattern into every configuration area and the visibility into 94.
    void PatternFromGrids() {
        view.gridsToImage = [this] {
            for (int32_t type = 1; type <= kGatixObjTypeMax; ++type) {
                const TZ9GatixMBECfg& obj = session.MBConfigMap.MBObj[static_cast<size_t>(type)];
                for (int32_t a = obj.ConfigOffset; obj.Count > 0 && a < obj.ConfigOffset + obj.Count * obj.ConfigStep; ++a)
                    session.ModbusTemp()[a] = Pattern(a);
            }
            session.ModbusTemp()[94] = kVisibility;
            return true;
        };
    }

    // The log lines of the named steps (block lines carry no name).
    std::vector<std::string> StepLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : view.log)
            if (line.starts_with("Write ") && line.find(" - ", line.find(" - ") + 3) != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    std::string Message(const char* name) const { return LngText(nullptr, std::string("Gatix/Config/ModbusSheet/") + name); }
};

const std::vector<std::string> kUnlockLines = {"Write 98 - 55AA - Unlock CFG", "Write 97 - 55AA - Unlock DP",
                                               "Write 97 - 55AA - Unlock DP2", "Write 79 - 55AA - Unlock SP"};
const std::vector<std::string> kSaveLines = {"Write 97 - A55A - Save and Lock DP", "Write 97 - A55A - Save and Lock DP2",
                                             "Write 79 - A55A - Save and Lock SP"};

TEST_F(GatixFullWriteTest, AFullWriteUnlocksWritesEveryAreaSavesAndResumesInOrder) {
    const struct {
        const char* what;
        uint16_t variant;
        bool dayPlans;
        std::vector<std::string> writes;  // start/count
        std::vector<std::string> steps;   // the named steps' log lines
        std::vector<int32_t> typeStarts;  // the first write of each type, after its pause
    } cases[] = {
        {"day plans with their locks",
         15,
         true,
         {"98/1", "97/1", "97/1", "79/1", "94/1", "100/20", "120/20", "140/7", "200/20", "220/1", "221/1", "222/1",
          "300/10", "400/20", "1300/16", "1400/8", "1500/1", "1501/1", "1502/1", "1503/1", "97/1", "97/1", "79/1", "98/1"},
         {kUnlockLines[0], kUnlockLines[1], kUnlockLines[2], kUnlockLines[3], "Write 94 - 0002 - Visibility ",
          kSaveLines[0], kSaveLines[1], kSaveLines[2], "Write 98 - 5AA5 - Lock "},
         {100, 200, 300, 400, 1300, 1400, 1500}},
        {"without the day plans",
         15,
         false,
         {"98/1", "94/1", "100/20", "120/20", "140/7", "200/20", "220/1", "221/1", "222/1", "300/10", "400/20", "98/1"},
         {kUnlockLines[0], "Write 94 - 0002 - Visibility ", "Write 98 - 5AA5 - Lock "},
         {100, 200, 300, 400}},
        {"a day plan whose map has no lock for it",
         16,
         true,
         {"98/1", "94/1", "100/1", "101/1", "102/1", "103/1", "1300/16", "98/1"},
         {kUnlockLines[0], "Write 94 - 0002 - Visibility ", "Write 98 - 5AA5 - Lock "},
         {100, 1300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartChecked(c.variant);
        pauses.clear();
        PatternFromGrids();
        session.DayPlanReadWriteCheck = c.dayPlans;

        const GatixModbusResult result = Run(session.StartModbusWrite());

        EXPECT_EQ(result.op, GatixModbusOp::ModbusWrite);
        EXPECT_EQ(result.value, 1);
        EXPECT_EQ(result.outcome, ModbusOutcome::Ok) << result.cause;
        const std::vector<GatixSimRequest> requests = sim->Requests();
        const std::vector<GatixSimRequest> writes = Writes();
        EXPECT_EQ(StartsAndCounts(writes), c.writes);
        for (const GatixSimRequest& write : writes) EXPECT_EQ(write.function, write.count == 1 ? 6 : 16);
        EXPECT_EQ(StepLines(), c.steps);

        // 200 ms before each type's first write; 5000 ms between the last save and the run code.
        const int32_t firstWrite = IndexOf(requests, 6, 98);
        std::vector<Pause> expected;
        for (const int32_t start : c.typeStarts) {
            const int32_t single = IndexOf(requests, 6, start, static_cast<size_t>(firstWrite));
            const int32_t block = IndexOf(requests, 16, start, static_cast<size_t>(firstWrite));
            expected.push_back({200, static_cast<size_t>(std::max(single, block))});
        }
        const int32_t runCode = IndexOf(requests, 6, 98, static_cast<size_t>(firstWrite) + 1);
        expected.push_back({5000, static_cast<size_t>(runCode)});
        EXPECT_EQ(pauses, expected);

        // The gateway holds what the grids gave, runs again and has closed every lock.
        for (int32_t type = 1; type <= kGatixObjTypeMax; ++type) {
            const TZ9GatixMBECfg& obj = session.MBConfigMap.MBObj[static_cast<size_t>(type)];
            const bool sent = c.dayPlans || type < 13 || type > 15;
            for (int32_t a = obj.ConfigOffset; obj.Count > 0 && a < obj.ConfigOffset + obj.Count * obj.ConfigStep; ++a)
                ASSERT_EQ(sim->Reg(a), sent ? Pattern(a) : GatixModbusSim::BlockWord(a)) << a;
        }
        EXPECT_EQ(sim->Reg(94), kVisibility);
        EXPECT_EQ(sim->Reg(98), kGatixRunCode);
        if (c.variant == 15) {
            EXPECT_EQ(sim->Reg(97), kGatixSaveLockCode);
            EXPECT_EQ(sim->Reg(79), kGatixSaveLockCode);
        }
        EXPECT_EQ(session.ModbusAppRunState, 0);
        EXPECT_EQ(view.messages, std::vector<std::string>{Message("WriteDone")});
        EXPECT_EQ(view.hooks, (std::vector<std::string>{"GridsToModbusTemp", "SetModbusChangeMark 0"}));
        EXPECT_EQ(session.ProgressPosition, 999);
        // The closing connection check read the lock register after the run code.
        EXPECT_GE(IndexOf(requests, 3, 98, static_cast<size_t>(runCode)), runCode);
    }
}

// A step that fails three times stops the visibility, the later types and the run code for
// good: a later day-plan lock step that goes through does not undo it, and the write ends
// in WriteError with the gateway left as the failure found it.
TEST_F(GatixFullWriteTest, AStepFailedThreeTimesStopsTheRestWhateverLockStepsFollow) {
    const auto writesAt = [](int start, uint16_t word) {
        return [start, word](const GatixSimRequest& request) {
            return request.function != 3 && request.start == start && !request.words.empty() && request.words[0] == word;
        };
    };
    const struct {
        const char* what;
        bool dayPlans;
        std::function<bool(const GatixSimRequest&)> which;
        std::vector<std::string> writes;
        uint16_t visibility;  // register 94 at the end
        uint16_t lockAfter;   // register 98 at the end
        int32_t runState;     // read by the closing connection check
    } cases[] = {
        {"unlock of 98, with day-plan steps",
         true,
         writesAt(98, kGatixUnlockCode),
         {"98/1", "98/1", "98/1", "97/1", "97/1", "79/1", "97/1", "97/1", "79/1"},
         1,
         kGatixRunCode,
         0},
        {"unlock of 98, without day-plan steps",
         false,
         writesAt(98, kGatixUnlockCode),
         {"98/1", "98/1", "98/1"},
         1,
         kGatixRunCode,
         0},
        {"a type's writes",
         true,
         writesAt(200, Pattern(200)),
         {"98/1", "97/1", "97/1", "79/1", "94/1", "100/20", "120/20", "140/7", "200/20", "200/20", "200/20", "97/1", "97/1", "79/1"},
         kVisibility,
         kGatixUnlockCode,
         3},
        {"a day plan's unlock",
         true,
         writesAt(97, kGatixUnlockCode),
         {"98/1", "97/1", "97/1", "97/1", "97/1", "79/1", "97/1", "97/1", "79/1"},
         1,
         kGatixUnlockCode,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartChecked(15);
        pauses.clear();
        PatternFromGrids();
        session.DayPlanReadWriteCheck = c.dayPlans;
        sim->ArmFaultOn(GatixSimFault::Exception, 3, 4, c.which);

        const GatixModbusResult result = Run(session.StartModbusWrite());

        EXPECT_EQ(result.value, 0);
        EXPECT_EQ(result.outcome, ModbusOutcome::Failed);
        EXPECT_EQ(result.cause, "exception 4");
        EXPECT_EQ(StartsAndCounts(Writes()), c.writes);
        for (const Pause& pause : pauses) EXPECT_NE(pause.ms, 5000u) << "no pause before a run code that is not sent";
        EXPECT_EQ(sim->Reg(98), c.lockAfter);
        EXPECT_EQ(sim->Reg(94), c.visibility);
        EXPECT_EQ(session.ModbusAppRunState, c.runState);
        EXPECT_EQ(view.messages, std::vector<std::string>{Message("WriteError")});
        for (const std::string& line : StepLines()) EXPECT_EQ(line.find(" - Lock "), std::string::npos) << line;
        EXPECT_EQ(view.hooks, std::vector<std::string>{"GridsToModbusTemp"}) << "the changes stay marked as unwritten";
    }
}

// A gateway that goes away in the middle of the write: the write ends there and the dialog's
// changes stay marked as unwritten, as after a refused step.
TEST_F(GatixFullWriteTest, AGatewayLostMidWriteLeavesTheChangesMarked) {
    const struct {
        const char* what;
        GatixSimFault fault;
    } cases[] = {
        {"the connection closed before the reply", GatixSimFault::DropBeforeReply},
        {"the connection closed in the middle of the reply", GatixSimFault::DropMidReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartChecked(15);
        PatternFromGrids();
        // From the first block of type 2 on, the gateway answers nothing whole any more.
        sim->ArmFaultOn(c.fault, 1000, 0, [gone = false](const GatixSimRequest& request) mutable {
            gone = gone || (request.function == 16 && request.start == 200);
            return gone;
        });

        const GatixModbusResult result = Run(session.StartModbusWrite());

        EXPECT_NE(result.value, 1);
        EXPECT_NE(result.outcome, ModbusOutcome::Ok);
        EXPECT_EQ(sim->Reg(98), kGatixUnlockCode) << "never resumed: the run code was not sent";
        EXPECT_EQ(view.hooks, std::vector<std::string>{"GridsToModbusTemp"});
        for (const std::string& message : view.messages) EXPECT_NE(message, Message("WriteDone"));
    }
}

TEST_F(GatixFullWriteTest, WhatAWriteSentAReadBringsBack) {
    StartChecked(15);
    PatternFromGrids();
    session.DayPlanReadWriteCheck = true;
    ASSERT_EQ(Run(session.StartModbusWrite()).value, 1);

    session.ModbusTemp().fill(0);
    view.hooks.clear();
    ASSERT_EQ(Run(session.StartModbusRead()).value, 1);
    for (int32_t type = 1; type <= kGatixObjTypeMax; ++type) {
        const TZ9GatixMBECfg& obj = session.MBConfigMap.MBObj[static_cast<size_t>(type)];
        for (int32_t a = obj.ConfigOffset; obj.Count > 0 && a < obj.ConfigOffset + obj.Count * obj.ConfigStep; ++a)
            ASSERT_EQ(session.ModbusTemp()[a], Pattern(a)) << a;
    }
    EXPECT_EQ(session.ModbusTemp()[94], kVisibility);
    EXPECT_EQ(view.hooks.front(), "SelectSearchMode 1");
}

// Grids that could not all be put into the image would send a half-built configuration:
// nothing is written.
TEST_F(GatixFullWriteTest, GridsThatCannotBeTakenSendNothing) {
    StartChecked(15);
    view.gridsToImage = [] { return false; };
    const GatixModbusResult result = Run(session.StartModbusWrite());
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(result.outcome, ModbusOutcome::Failed);
    EXPECT_FALSE(result.cause.empty());
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(view.messages, std::vector<std::string>{Message("WriteError")});
    EXPECT_EQ(sim->Reg(98), kGatixRunCode);
    EXPECT_EQ(view.hooks, std::vector<std::string>{"GridsToModbusTemp"}) << "nothing written, the mark stays";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
