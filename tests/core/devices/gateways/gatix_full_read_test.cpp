// The full read of the gateway's configuration against the simulated gateway: the registers
// and blocks it reads, its pauses, its log, and how a failed request ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "core/model/language.h"
#include "tests/core/devices/gateways/gatix_transfer_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

struct Area {
    int32_t type;
    int32_t start;
    std::vector<int32_t> blocks;
    int32_t count() const { return std::accumulate(blocks.begin(), blocks.end(), 0); }
};

// Variant 15's configuration areas of 47, 23, 10 and 20 registers and its day plans of 16,
// 8 and 4, in the blocks a read cuts them into.
std::vector<Area> ReadAreas(bool dayPlans) {
    std::vector<int32_t> area47 = {20, 20};
    const std::vector<int32_t> seven = Singles(7);
    area47.insert(area47.end(), seven.begin(), seven.end());
    std::vector<int32_t> area16 = {10};
    const std::vector<int32_t> six = Singles(6);
    area16.insert(area16.end(), six.begin(), six.end());
    std::vector<Area> areas = {{1, 100, area47}, {2, 200, {20, 1, 1, 1}}, {3, 300, {10}}, {4, 400, {20}}};
    if (dayPlans) {
        areas.push_back({13, 1300, area16});
        areas.push_back({14, 1400, Singles(8)});
        areas.push_back({15, 1500, Singles(4)});
    }
    return areas;
}

TEST_F(GatixTransferTest, AFullReadTakesEveryAreaInItsBlocksAfterItsPause) {
    for (const bool dayPlans : {true, false}) {
        SCOPED_TRACE(dayPlans ? "with the day plans" : "without the day plans");
        StartChecked(15);
        pauses.clear();
        session.DayPlanReadWriteCheck = dayPlans;
        session.ModbusTemp().fill(0);

        const GatixModbusResult result = Run(session.StartModbusRead());

        EXPECT_EQ(result.op, GatixModbusOp::ModbusRead);
        EXPECT_EQ(result.value, 1);
        EXPECT_EQ(result.outcome, ModbusOutcome::Ok);
        // After the connection check: unit ID, visibility, the count registers from kind
        // 1050's address as one block (kinds 1051 and 1052 lie at 62 and 63, 1053 is
        // missing), then the areas.
        std::vector<GatixSimRequest> requests = sim->Requests();
        const int32_t first = IndexOf(requests, 3, 96);
        ASSERT_GE(first, 0);
        requests.erase(requests.begin(), requests.begin() + first);
        std::vector<std::string> expected = {"96/1", "94/1", "50/3"};
        std::vector<Pause> expectedPauses;
        for (const Area& area : ReadAreas(dayPlans)) {
            expectedPauses.push_back({100, static_cast<size_t>(first) + expected.size()});
            AppendBlocks(expected, area.start, area.blocks);
        }
        // The closing connection check is not part of a read.
        EXPECT_EQ(StartsAndCounts(requests), expected);
        EXPECT_EQ(pauses, expectedPauses);
        for (const GatixSimRequest& request : requests) EXPECT_EQ(request.function, 3);

        for (const Area& area : ReadAreas(dayPlans)) {
            for (int32_t a = area.start; a < area.start + area.count(); ++a)
                ASSERT_EQ(session.ModbusTemp()[a], sim->Reg(a)) << a;
        }
        EXPECT_EQ(session.ModbusTemp()[1300], dayPlans ? sim->Reg(1300) : 0);
        EXPECT_EQ(session.ModbusTemp()[50], 1);

        // The read's own lines follow the connection check's.
        const auto own = std::find(view.log.begin(), view.log.end(), "Read 96 - 0001 - UnitID ");
        ASSERT_NE(own, view.log.end());
        view.log.erase(view.log.begin(), own);
        ASSERT_GE(view.log.size(), 6u);
        EXPECT_EQ(view.log[0], "Read 96 - 0001 - UnitID ");
        EXPECT_EQ(view.log[1], "Read 94 - 0001 - Visibility ");
        EXPECT_EQ(view.log[2], "Read 50 - 0001, 0000, 0000, ");
        EXPECT_EQ(view.log[3].substr(0, 23), "Read 100 - 0133, 0136, ");
        EXPECT_EQ(view.log[3].size(), std::string("Read 100 - ").size() + 20 * 6);
        EXPECT_EQ(view.log[5], "Read 140 - 01AB");

        EXPECT_EQ(view.messages, std::vector<std::string>{LngText(nullptr, "Gatix/Config/ModbusSheet/ReadDone")});
        EXPECT_EQ(view.hooks, (std::vector<std::string>{"SelectSearchMode 0", "ModbusTempToGrids", "SetModbusChangeMark 0"}));
        EXPECT_EQ(session.ProgressPosition, 999);
        EXPECT_TRUE(Writes().empty());
    }
}

// A request that fails three times ends the read there: nothing after it is read, the
// message is ReadError, and the grids still take what was read; the pending-change mark is
// cleared only by a read that went through (the dialog does not match the gateway otherwise).
TEST_F(GatixTransferTest, AFullReadEndsAtTheFirstRequestThatFailsThreeTimes) {
    const struct {
        const char* what;
        int32_t start;
        int32_t failures;
        const char* lastRequest;  // the last request sent
        std::vector<std::string> errorLines;
        bool done;
    } cases[] = {
        {"unit ID", 96, 3, "96/1", {}, false},
        {"visibility", 94, 3, "94/1", {}, false},
        {"counts, once", 50, 1, "400/20", {"Read 50 - Error"}, true},
        {"counts", 50, 3, "50/3", {"Read 50 - Error", "Read 50 - Error", "Read 50 - Error"}, false},
        {"a block of 20", 120, 3, "120/20", {"Read 120 - Error", "Read 120 - Error", "Read 120 - Error"}, false},
        {"a block of 10", 300, 2, "400/20", {"Read 300 - Error", "Read 300 - Error"}, true},
        {"a single register", 141, 3, "141/1", {}, false},
    };
    StartChecked(15);
    session.DayPlanReadWriteCheck = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Check().value, 1);
        sim->ClearRequests();
        view.log.clear();
        view.messages.clear();
        view.hooks.clear();
        sim->ArmFaultOn(GatixSimFault::Exception, c.failures, 4,
                        [start = c.start](const GatixSimRequest& request) { return request.function == 3 && request.start == start; });

        const GatixModbusResult result = Run(session.StartModbusRead());

        EXPECT_EQ(result.value, c.done ? 1 : 0);
        EXPECT_EQ(result.outcome, c.done ? ModbusOutcome::Ok : ModbusOutcome::Failed);
        if (!c.done) {
            EXPECT_EQ(result.cause, "exception 4");
        }
        EXPECT_EQ(StartsAndCounts(sim->Requests()).back(), c.lastRequest);
        std::vector<std::string> errors;
        for (const std::string& line : view.log)
            if (line.ends_with("Error")) errors.push_back(line);
        EXPECT_EQ(errors, c.errorLines);
        EXPECT_EQ(view.messages, std::vector<std::string>{LngText(nullptr, c.done ? "Gatix/Config/ModbusSheet/ReadDone"
                                                                                 : "Gatix/Config/ModbusSheet/ReadError")});
        ASSERT_GE(view.hooks.size(), c.done ? 2u : 1u);
        const std::vector<std::string> ending(view.hooks.end() - (c.done ? 2 : 1), view.hooks.end());
        const std::vector<std::string> expected =
            c.done ? std::vector<std::string>{"ModbusTempToGrids", "SetModbusChangeMark 0"} : std::vector<std::string>{"ModbusTempToGrids"};
        EXPECT_EQ(ending, expected);
        EXPECT_EQ(std::count(view.hooks.begin(), view.hooks.end(), "SetModbusChangeMark 0"), c.done ? 1 : 0);
        sim->ClearFault();
    }
}

TEST_F(GatixTransferTest, AReadWhoseConnectionCheckFailsReadsNothingMore) {
    StartChecked(15);
    session.ModbusUnitIDText = "7";  // a unit the gateway does not answer
    const GatixModbusResult result = Run(session.StartModbusRead());
    EXPECT_EQ(result.value, -1);
    EXPECT_EQ(IndexOf(sim->Requests(), 3, 96), -1);
    // Only the check's own message; the grids are left alone.
    EXPECT_EQ(view.messages, std::vector<std::string>{LngText(nullptr, "Gatix/Config/ModbusSheet/ReadError")});
    EXPECT_TRUE(view.hooks.empty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
