// Reading the DALI driver's diagnostic records on 200 ms ticks of the manual clock against the
// simulated gateway: which records the mask makes the engine read, older drivers, records the
// driver leaves unanswered, and the diagnostics grid filled from what the simulator sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/devices/dali/dali_engine_grids.h"
#include "core/platform/date_time_text.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/object.h"
#include "core/radio/driver_diag_records.h"
#include "tests/core/devices/dali/dali_engine_rig.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Starts the diagnostic read with this action and ticks the engine until its state leaves the
// read's range. On the way the engine sends one 1E command per record, and the replies are kept in
// the channel object's MemSlaveData, each with the time it came. The grid is then built from that
// memory, so it can be refilled later without another read. RecordRows and ReceivedAt pick one
// record out of the grid and the memory.
constexpr int32_t kReadDiag = 50;

// Runs the diagnostic read to its end; false when it is still under way after `limit` ticks.
bool ReadDiag(DaliEngineRig& rig, int limit = 100) {
    // This only sets the state; commands go out on the ticks that follow.
    rig.engine->ControlAction(kReadDiag);
    for (int i = 0; i < limit; ++i) {
        rig.Tick();
        // The read owns the states 1280 to 1535, and leaving them on either side ends it. True
        // does not mean that records came: a read that never started also returns true, after one
        // tick.
        if (rig.engine->AState < 1280 || rig.engine->AState > 1535) return true;
    }
    return false;
}

// The rows of the record with this code, from its RecID row to the next record's.
std::vector<std::vector<std::string>> RecordRows(const TDaliGridText& grid, const std::string& code) {
    std::vector<std::vector<std::string>> rows;
    bool in = false;
    for (const auto& row : grid.rows) {
        // Just the first row of a record has text in the RecID column, so the flag keeps its value
        // over the rows that follow until another record begins.
        if (!row[0].empty()) in = row[0].starts_with(code + ":");
        if (in && (!row[0].empty() || !row[2].empty())) rows.push_back(row);  // not the cleared rows at the end
    }
    return rows;
}

// Each record has a slot of kDiagRecordBytes that begins with its receive time. Call it only after
// a read has sized MemSlaveData, as the offset is not checked. The copy avoids reading a TDateTime
// from an unaligned address.
TDateTime ReceivedAt(const TTOLKObject& obj, int32_t code) {
    TDateTime t = 0;
    std::memcpy(&t, obj.MemSlaveData.data() + (code - kDiagRecordFirst) * kDiagRecordBytes, sizeof t);
    return t;
}

struct MaskCase {
    uint16_t mask;
    DaliTexts reads;
};

TEST(DaliDiagRead, TheMaskOfRecordD0NamesTheRecordsRead) {
    // Bit n of the mask stands for record D0 + n: 0x0015 has bits 0, 2 and 4 and so names D0, D2
    // and D4. D0 is read even for an empty mask, since the mask itself comes in it.
    const MaskCase cases[] = {
        {0x0001, {"1E 00 01 D0"}},
        {0x8001, {"1E 00 01 D0", "1E 00 01 DF"}},
        {0x0015, {"1E 00 01 D0", "1E 00 01 D2", "1E 00 01 D4"}},
        {0x0000, {"1E 00 01 D0"}},
    };
    for (const MaskCase& c : cases) {
        DaliEngineRig rig;
        rig.gateway.diagMask = c.mask;
        TDALISEARCH& e = rig.Start();
        ASSERT_TRUE(ReadDiag(rig)) << c.mask;
        EXPECT_EQ(rig.Commands("1E"), c.reads) << c.mask;
        EXPECT_EQ(e.AState, 0) << "a driver in normal mode stays there";
        EXPECT_EQ(rig.obj->MemSlaveData.size(), static_cast<size_t>(kDiagAreaBytes));
    }
}

TEST(DaliDiagRead, ReadingShowsItsProgressAndALockedDriverGoesBackToConfigurationMode) {
    DaliEngineRig rig;
    rig.gateway.diagMask = 0x0003;
    DaliRecordingView view;
    TDALISEARCH& e = rig.Start();
    e.View = &view;
    rig.Lock();
    // Drops the bars drawn while locking, so that those left belong to the read.
    view.bars.clear();
    ASSERT_TRUE(ReadDiag(rig));
    std::vector<int32_t> positions;
    for (const TDaliProgressView& b : view.bars)
        if (b.position < 100) positions.push_back(b.position);
    // One step for each of the two records that mask 0x0003 names, D0 and D1.
    EXPECT_EQ(positions, (std::vector<int32_t>{17, 18}));
    EXPECT_EQ(e.AState, 2) << "the step ends as the engine's steps end";
    ASSERT_TRUE(rig.RunToLocked(50));
}

TEST(DaliDiagRead, ADriverBelowVersion5ReadsNothingAndEndsAtOnce) {
    DaliEngineRig rig({}, 0, 0x04);
    TDALISEARCH& e = rig.Start();
    ASSERT_EQ(e.DaliDrvVersion, 0x0400u);
    e.ControlAction(kReadDiag);
    // The action is accepted whatever the version; the first tick finds the driver too old and
    // goes back to idle without a command.
    EXPECT_EQ(e.AState, 1280);
    rig.Tick();
    EXPECT_EQ(e.AState, 0);
    EXPECT_TRUE(rig.Commands("1E").empty());
    EXPECT_TRUE(rig.obj->CMD.empty());
}

TEST(DaliDiagRead, WithoutChannelObjectNothingStarts) {
    DaliEngineRig rig(DaliDeviceSpec{}.Apps(0).WithAC(false));
    TDALISEARCH& e = rig.Start();
    e.ControlAction(kReadDiag);
    EXPECT_EQ(e.AState, 0);
    TDaliGridText grid;
    EXPECT_EQ(e.dDiagGridUpdate(grid), 0);
    // With no object to read from, the grid still gets one blank row across its six columns.
    ASSERT_EQ(grid.rows.size(), 1u);
    EXPECT_EQ(grid.rows[0], std::vector<std::string>(6));
}

TEST(DaliDiagRead, RecordsTheDriverLeavesUnansweredEndTheReadAndShowNothing) {
    DaliEngineRig rig;
    rig.gateway.diagMask = 0x0007;
    rig.gateway.diagUnanswered = 0x0004;
    TDALISEARCH& e = rig.Start();
    ASSERT_TRUE(ReadDiag(rig));
    // The silent D2, bit 2 of diagUnanswered, is asked for once and not repeated.
    EXPECT_EQ(rig.Commands("1E"), (DaliTexts{"1E 00 01 D0", "1E 00 01 D1", "1E 00 01 D2"}));
    TDaliGridText grid;
    e.dDiagGridUpdate(grid);
    const auto d2 = RecordRows(grid, "D2");
    ASSERT_EQ(d2.size(), 1u);
    EXPECT_EQ(d2[0][0], "D2: ---   ------------ ");
    EXPECT_EQ(RecordRows(grid, "D1")[0][0], "D1: new  ");
}

TEST(DaliDiagRead, DownloadFillsTheGridFromTheSimulatorsRecordsWithTheirTimes) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    const TDateTime before = TestCtx().clock->Now();
    ASSERT_TRUE(ReadDiag(rig));
    const TDateTime after = TestCtx().clock->Now();
    TDaliGridText grid;
    e.dDiagGridUpdate(grid);
    EXPECT_EQ(grid.headers, (std::vector<std::string>{"RecID", "RecData", "Name", "Value", "RAW Value", "Desc"}));
    EXPECT_EQ(grid.widths, (std::vector<int32_t>{55, 5, 200, 50, 100, 200}));

    const auto d0 = RecordRows(grid, "D0");
    ASSERT_EQ(d0.size(), 2u);
    // The version is the first two bytes joined: 06 02 is 0x0602, or 1538.
    EXPECT_EQ(d0[0], (std::vector<std::string>{"D0: new  ", "06 02 00 00 FF 00 00 00", "DaliDrv_Ver", "06,02",
                                               "1538 (0x0602)", "uplna verze driveru DALI"}));
    EXPECT_EQ(d0[1][2], "Diag. mask");
    EXPECT_EQ(d0[1][3], "00FF");
    const auto d1 = RecordRows(grid, "D1");
    ASSERT_EQ(d1.size(), 5u);
    EXPECT_EQ(d1[0][3], "41");
    EXPECT_EQ(d1[1][5], "ADC16b: 0x1A2B");
    const auto d2 = RecordRows(grid, "D2");
    ASSERT_EQ(d2.size(), 8u);
    EXPECT_EQ(d2[0][3], "3296");
    EXPECT_EQ(d2[2][3], "1995") << "155 of 256 steps of 3296 mV";
    // The division rounds down first: 155 * 3296 / 256 is 1995.6, taken as 1995, and 1995 * 8 is
    // 15960. Scaling before rounding would give 15965.
    EXPECT_EQ(d2[3][3], "15960") << "through the 1:8 divider";
    // Records the mask does not name were not read.
    const auto d8 = RecordRows(grid, "D8");
    ASSERT_EQ(d8.size(), 2u);
    EXPECT_EQ(d8[0][0], "D8: ---   ------------ ");
    EXPECT_EQ(d8[0][4], "---");

    // The times are those of the manual clock when the replies came.
    for (int32_t code = 0xD0; code <= 0xD7; ++code) {
        const TDateTime t = ReceivedAt(*rig.obj, code);
        EXPECT_GT(t, before);
        EXPECT_LE(t, after);
    }
    // No new read is made: the stored time alone turns the record from new to old, and its receive
    // time then appears beside it.
    TestCtx().clock->Advance(31000);
    e.dDiagGridUpdate(grid);
    EXPECT_EQ(RecordRows(grid, "D3")[0][0], "D3: old  " + DottedDateTimeText(ReceivedAt(*rig.obj, 0xD3)));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
