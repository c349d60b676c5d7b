/*
 * Takes a driver from creation to opened, error or closed against the simulated transceiver.
 * Settings that shape the opening are made on the simulator or the channel first, because
 * identification during Open works from them. Open then waits through the pump, which runs driver
 * cycles on the test thread. The outcome is read from the return code, the driver state, ErrCode
 * and the register mirror in SetBuff.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/radio/driver_rig.h"

namespace VORNA_UNITY_ID {

namespace {

// Clamps n to the list size, so a driver that wrote too few frames gives a failed comparison and
// not a read past the end.
std::vector<std::string> FirstPayloads(const std::vector<std::string>& all, size_t n) {
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(n, all.size()))};
}

TEST(DriverOpen, OpensThroughIdentificationToOpened) {
    DriverRig rig;
    EXPECT_EQ(rig.Open(), 1);
    EXPECT_EQ(rig.drv.DrvState(), dstOpened);
    // The whole trail is compared, so a skipped or repeated state fails the test even when the
    // driver ends opened.
    const std::vector<TDRVSTATE> trail = {dstCreated, dstOpening, dstIdentifying, dstOpened};
    EXPECT_EQ(rig.drv.stateTrail, trail);
    EXPECT_EQ(rig.data.SetBuff[19], 0x12);
    EXPECT_EQ(rig.data.SetBuff[20], 0x34);
    EXPECT_EQ(rig.data.SetBuff[21], 0x56);
    EXPECT_EQ(rig.data.ErrCode, 0);
    EXPECT_NE(rig.data.OpenTime.load(), 0.0);
}

struct IdentifyCase {
    const char* name;
    int firmware;
    int readAll;
    std::vector<std::string> reads;  // the first register frames the program writes
    int readAllCount;                // the mirror's read-all count once opened
};

TEST(DriverOpen, IdentificationReadsWhatTheTransceiverOffers) {
    // The mirror entry is the offered count plus one: 24 gives 25, 20 gives 21, and -1 gives 0.
    // With 20 offered, the registers left over are read singly: 14 to 17 in hex are 20 to 23.
    const IdentifyCase cases[] = {
        {"full read-all", 8, 24, {"06", "FF"}, 25},
        {"short read-all", 9, 20, {"06", "FF", "14", "15", "16", "17"}, 21},
        {"old firmware without read-all", 5, -1, {"06", "00", "01", "02", "03", "04", "05", "07"}, 0},
        {"level 7 needs the ID registers", 7, -1,
         {"06", "00", "01", "02", "03", "04", "05", "07", "08", "09", "0A", "0B", "0C", "0D", "0E",
          "0F", "10", "11", "12", "13", "14", "15", "16", "17"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriverRig rig;
        rig.sim.SetIdentity(c.firmware, 0x80, 0xABCDEF);
        rig.sim.SetReadAllCount(c.readAll);
        ASSERT_EQ(rig.Open(), 1);
        const auto reads = rig.sim.ProgramPayloads('S');
        EXPECT_EQ(FirstPayloads(reads, c.reads.size()), c.reads);
        EXPECT_EQ(rig.data.SetBuff[kReadAllEntry], c.readAllCount);
        EXPECT_EQ(rig.data.SetBuff[6], c.firmware);
        EXPECT_EQ(rig.data.SetBuff[7], 0x80);
        // Once opened, every register still unknown is read one by one.
        rig.DrainRegisters();
        for (int32_t r = 0; r < kRegisterCount; ++r) EXPECT_EQ(rig.data.SetBuff[r], rig.sim.Register(r)) << r;
    }
}

TEST(DriverOpen, OnlyRegisterFramesCountWhileIdentifying) {
    DriverRig rig;
    // A silent simulator leaves the driver in dstIdentifying, so the test alone decides which
    // frames arrive.
    rig.sim.SetSilent(true);
    ASSERT_TRUE(rig.thread.SetDriver(&rig.drv));
    ASSERT_EQ(rig.drv.Open(false), 1);
    rig.Cycle();
    ASSERT_EQ(rig.drv.DrvState(), dstIdentifying);
    rig.sim.SendFrame('M', "0102");
    rig.Cycle();
    rig.Cycle();
    EXPECT_EQ(rig.Slot(2).InFrameState.load(), kFrameFree);
    EXPECT_EQ(rig.sim.ProgramControls(), "");
    // The answer to register 6 below level 7 is enough together with register 7.
    rig.sim.SendFrame('S', "0603");
    rig.sim.SendFrame('S', "0740");
    EXPECT_TRUE(rig.RunUntil([&] { return rig.drv.DrvState() == dstOpened; }, 10));
}

TEST(DriverOpen, MissingChannelFailsTheOpenWithCodeMinus2) {
    DriverRig rig;
    rig.channel.SetAvailable(false);
    EXPECT_EQ(rig.Open(), -2);
    EXPECT_EQ(rig.drv.DrvState(), dstError);
}

TEST(DriverOpen, AnOpenAfterAFailedOneWaitsForItsOwnResult) {
    DriverRig rig;
    rig.channel.SetAvailable(false);
    ASSERT_EQ(rig.Open(), -2);
    rig.channel.SetAvailable(true);
    // The thread is slow to take the request: the error state of the last attempt must not
    // be taken for the answer.
    int pumps = 0;
    // Replaces the rig's pump: calls 1 to 3 return without a cycle and the fourth is the first to
    // run the thread. The rig's destructor removes this hook.
    TestCtx().pump->onPump = [&](uint32_t ms) {
        if (++pumps > 3) rig.Run(ms);
    };
    EXPECT_EQ(rig.drv.Open(true), 1);
    EXPECT_EQ(rig.drv.DrvState(), dstOpened);
}

TEST(DriverOpen, BadSetupIsRefusedBeforeAnyRequest) {
    DriverRig rig;
    rig.data.DrvSetupString = "TCP 1.2.3.4";
    EXPECT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.data.ErrCode, -1);
    EXPECT_FALSE(rig.data.GoOpen);
    TRF868ComDrvData other;
    // This driver was never handed to a thread. Its setup string is one that opens elsewhere, so
    // -1001 comes from the missing lock.
    ChannelComDrv unlocked(&other, rig.channel);
    other.DrvSetupString = "SIM 1";
    EXPECT_EQ(unlocked.Open(false), -1001);
}

TEST(DriverOpen, TransceiverThatStopsAnsweringIsReopenedOnceThenGivenUp) {
    DriverRig rig;
    ASSERT_EQ(rig.OpenAndSettle(), 1);
    rig.sim.SetSilent(true);
    TRF868ComDrv::DrvDataInitSetBuff(&rig.data, 5);  // the monitor asks for register 4 again
    ASSERT_TRUE(rig.RunUntil([&] { return rig.drv.DrvState() == dstError; }, 2000));
    EXPECT_EQ(rig.data.ErrCode, -5);
    // The first open counts as one and the single retry as the second.
    EXPECT_EQ(rig.drv.opens, 2);
}

TEST(DriverOpen, CloseWaitsForTheClosedState) {
    DriverRig rig;
    ASSERT_EQ(rig.Open(), 1);
    EXPECT_EQ(rig.drv.Close(true), 1);
    EXPECT_EQ(rig.drv.DrvState(), dstClosed);
    EXPECT_EQ(rig.drv.GetInterfaceAddress(), 0u);
    EXPECT_TRUE(rig.thread.ClearDriver());
    EXPECT_FALSE(rig.drv.FThreadLock);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
