/*
 * Runs a whole logger session in one test: connect, read the header, start, record, stop, read the
 * ring and compare each sample with what the simulated device stored. The steps depend on each
 * other, since a command can only be written once the header has told the length of the memory.
 * After each request the test waits for the transfer to settle and then checks which blocks of
 * memory 9 were moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/radio/diag_log_manager.h"
#include "core/radio/diag_log_show.h"
#include "tests/core/radio/session_rig.h"

namespace VORNA_UNITY_ID {

// The diagnostic logger end to end: the manager's requests go through the session kernel and
// the transceiver simulator on a pseudo-terminal to a simulated device with a logger in its
// memory 9, and the table the program builds is compared with what the device recorded.

namespace {

using Log = std::vector<std::string>;

struct LoggerRig : SessionRig {
    // Bound before the constructor's body runs, so the base rig must already have put a logger
    // manager into the context.
    TTolkDiagLog& log = *Ctx().diagLog;
    SimDiagLogger* logger = nullptr;
    TTolkDiagLogData* data = nullptr;

    LoggerRig() {
        device.EnableMemories();
        dataAnswer = -1;
        logger = &device.memory.diagLogger.emplace();
        data = log.DiagLogDataSwitchTo(&element, true);
    }
    // Logs in and keeps the session, so that the kernel's scheduler serves memory 9.
    bool Connect() {
        element.CMDIHoldTime = Ctx().clock().Now() + 1.0;
        return Open() && kernel->Login(&element, false) == 1 &&
               RunUntil([this] { return kernel->LoginState == lsConnect && kernel->RqMsgType == 0; });
    }
    // Both conditions are needed: state 8 says that the image is finished, and -1 that the kernel
    // is no longer busy with a memory. The wait gives up after 20000 ms.
    bool Settled() {
        return RunUntil([this] { return data->DiagLogMem.State == 8 && kernel->LastMemActive == -1; }, 20000);
    }
    // Returns the accesses to memory 9 since the last call and empties the device's log, so each
    // comparison covers one step only. Accesses to other memories are discarded with it.
    Log Memory9() {
        Log out;
        for (const std::string& e : device.memory.log)
            if (e.find(" 9") != std::string::npos) out.push_back(e);
        device.memory.log.clear();
        return out;
    }
};

TEST(DiagLogSession, CommandWaitsForTheHeaderThenTheSamplesMatchTheDevice) {
    LoggerRig t;
    ASSERT_NE(t.data, nullptr);
    ASSERT_TRUE(t.Connect());

    // The program does not know the length of memory 9 yet: the command finds no room.
    t.log.SendCommand(TTolkDiagLogData::kCmdStart);
    t.Run(1000);
    EXPECT_EQ(t.Memory9(), Log{}) << "nothing written before the header was read";
    EXPECT_TRUE(t.logger->commands.empty());

    t.log.ReadData(dlaReadHeader);
    ASSERT_TRUE(t.Settled());
    EXPECT_EQ(t.Memory9(), (Log{"state 9", "read 9 0000", "read 9 0020"})) << "the header, rounded to 48 bytes";
    EXPECT_TRUE(t.log.Processing());
    EXPECT_EQ(t.data->AState, dlaDone);
    EXPECT_EQ(t.data->DiagLogCmd[0], 0x10) << "the device's configuration in the command block";
    EXPECT_EQ(t.data->GetSampleMemSize(), 100);

    t.log.SendCommand(TTolkDiagLogData::kCmdStart);
    ASSERT_TRUE(t.Settled());
    EXPECT_EQ(t.Memory9(), (Log{"write 9 0000", "state 9"})) << "one 32-byte command, verified";
    ASSERT_EQ(t.logger->commands, (std::vector<uint32_t>{TTolkDiagLogData::kCmdStart}));
    EXPECT_EQ(t.logger->command[0], 0x10) << "the configuration goes with the command";
    EXPECT_EQ(t.logger->state, 128);

    // 70 samples go into a ring that holds 50 (100 bytes, 2 per sample), so the first 20 are
    // overwritten and the start of the ring is no longer its oldest sample.
    for (int i = 0; i < 70; ++i) t.logger->Sample();
    t.log.ReadData(0);
    ASSERT_TRUE(t.Settled());
    EXPECT_EQ(t.Memory9(), (Log{"state 9", "read 9 0000", "read 9 0020"})) << "a running logger: the header only";
    EXPECT_EQ(t.data->GetResultCountRead(), 0);

    t.log.SendCommand(TTolkDiagLogData::kCmdStop);
    ASSERT_TRUE(t.Settled());
    EXPECT_EQ(t.logger->state, 2);
    // Empties the access log, so that the next comparison does not include the stop command.
    t.Memory9();
    t.log.ReadData(0);
    ASSERT_TRUE(t.Settled());
    EXPECT_EQ(t.Memory9(), (Log{"state 9", "read 9 0000", "read 9 0020", "read 9 0040", "read 9 0060", "read 9 0080"}))
        << "header and the whole ring";
    t.log.Processing();
    // 40 header bytes and 100 ring bytes make 140, rounded up to 144. That explains the five reads
    // above: four blocks of 32 bytes and a last one of 16 at 0x80.
    EXPECT_EQ(t.data->FinMemSize, 144);
    EXPECT_EQ(t.data->GetStateString(true), "STOP");

    TTolkDiagLogShow show(t.data);
    show.Update();
    ASSERT_EQ(show.ValueRowCount, 50) << "the ring is full";
    for (int row = 0; row < show.ValueRowCount; ++row) {
        const std::vector<uint8_t> expected = t.logger->RecordedSample(row);
        ASSERT_EQ(expected.size(), 2u);
        for (int col = 0; col < 2; ++col) {
            // The cursor's position is row x 100 + column.
            ASSERT_EQ(show.MoveTo(row, col), row * 100 + col);
            EXPECT_EQ(show.actSrcVal, expected[static_cast<size_t>(col)]) << "row " << row << " column " << col;
        }
    }
    ASSERT_EQ(show.MoveTo(0, 0), 0);
    EXPECT_EQ(show.actTime, 0);
    ASSERT_EQ(show.MoveTo(49, 0), 4900);
    // Row 49 at a period of 100 ms is 4900 ms, which only happens to equal the position returned
    // above.
    EXPECT_EQ(show.actTime, 4900);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
