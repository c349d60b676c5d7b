/*
 * Drives the session kernel through attaching, login, reply filtering, resending and timer ticks,
 * with no air or device simulated behind it. A test starts a session through Login or
 * SetLastPrvek, looks at the frames the send hook stored as hex text, and answers by passing a
 * built message to ProcessMsg. Time moves only when a test advances the manual clock, and the
 * kernel's timer is ticked by calling ProcessTimerTimer directly. The last test checks instead how
 * the program-wide diagnostic log manager lives and dies with the kernel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "core/radio/diag_log_manager.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// The session kernel on its own: a send hook that records frames, replies made by hand.

namespace {

constexpr int32_t kDevice = 0x2A0011;

// A kernel with one attachable device. The hook captures this bench's address, so a bench must
// stay where it was built and not be copied or moved.
struct Bench {
    TTOLKKernel kernel;
    TTOLKElement element;
    std::vector<std::string> sent;
    // What the hook reports for the next frames; a test changes it to make the message layer
    // refuse a send.
    int32_t hookResult = kMsgHandedOver;

    Bench() {
        kernel.RMSendCmd = [this](TTOLKMessage* m) {
            std::string hex;
            // Byte 0 holds the count of the bytes after it, hence the <=. Byte n lands at hex
            // position 2n, so substr(14, 4) reads bytes 7 and 8.
            for (int i = 0; i <= m->MsgData[0]; ++i) {
                static const char digits[] = "0123456789ABCDEF";
                hex += digits[m->MsgData[static_cast<size_t>(i)] >> 4];
                hex += digits[m->MsgData[static_cast<size_t>(i)] & 15];
            }
            sent.push_back(hex);
            m->DecodeState = hookResult;
            return hookResult;
        };
        // SetLastPrvek refuses a device with ArrayIdent 1 as virtual, so the bench device needs
        // another value here.
        element.Platny = true;
        element.ArrayIdent = 2;
        element.ID = kDevice;
    }

    // A reply as the message layer hands it over, deciphered.
    TTOLKMessage Reply(uint8_t type, uint8_t status, uint16_t counter) const {
        // Call it after the command has gone out: PassData is copied from the kernel's last
        // command, so a reply built earlier would carry an older value.
        TTOLKMessage m;
        ResetTolkMessage(m);
        m.DecodeState = kMsgReplied;
        m.MsgType = type;
        m.DevID = kDevice;
        m.PassData = kernel.LastCmdMsg.PassData;
        m.MsgData[0] = 9;
        m.MsgData[1] = type;
        m.MsgData[6] = status;
        // The counter goes high byte first: 0x0500 becomes 05 in byte 7 and 00 in byte 8.
        m.MsgData[7] = static_cast<uint8_t>(counter >> 8);
        m.MsgData[8] = static_cast<uint8_t>(counter);
        return m;
    }
};

TEST(TolkKernel, AttachingRefusesNilVirtualAndASecondDevice) {
    Bench b;
    TTOLKElement virtualDevice;
    virtualDevice.Platny = true;
    virtualDevice.ArrayIdent = 1;
    TTOLKElement other;
    other.Platny = true;
    other.ArrayIdent = 2;

    EXPECT_EQ(b.kernel.SetLastPrvek(nullptr), -1);
    EXPECT_EQ(b.kernel.SetLastPrvek(&virtualDevice), -1);
    EXPECT_EQ(b.kernel.SetLastPrvek(&b.element), 0);
    EXPECT_EQ(b.kernel.SetLastPrvek(&other), -1);
    EXPECT_EQ(b.kernel.Login(&other, true), -1);
    // A refused login must leave no lock behind on the device it did not take.
    EXPECT_EQ(other.Lock, 0);
    EXPECT_EQ(b.kernel.SetLastPrvek(&b.element), 0) << "the session device may be attached again";
    // Attaching the same device twice still counts as one lock, so the single ClearLastPrvek below
    // brings it back to 0.
    EXPECT_EQ(b.element.Lock, 1);
    EXPECT_TRUE(b.kernel.IsTheElementUsed(&b.element));
    EXPECT_FALSE(b.kernel.IsTheElementUsed(nullptr));

    EXPECT_EQ(b.kernel.Logout(&other), -1);
    EXPECT_EQ(b.kernel.Logout(&b.element), 2) << "nothing has gone out yet";
    EXPECT_TRUE(b.sent.empty());
    b.kernel.ClearLastPrvek(stCMDILost);
    EXPECT_EQ(b.element.Lock, 0);
    EXPECT_EQ(b.element.CMDIState, stCMDILost);
    // The same device was refused above, which shows that the refusal came from the occupied
    // session and not from the device.
    EXPECT_EQ(b.kernel.SetLastPrvek(&other), 0);
}

TEST(TolkKernel, LoginFrameAndRouteLimits) {
    Bench b;
    EXPECT_EQ(b.kernel.GetMaxMessageLen(nullptr), 32);
    EXPECT_EQ(b.kernel.GetMaxMessageLen(&b.element), 45);
    b.element.RID.SetRouteIDs(0x2B0001, 0, 0, 0);
    // One repeater in the route costs 4 bytes of the frame: 45 - 4 = 41.
    EXPECT_EQ(b.kernel.GetMaxMessageLen(&b.element), 41);

    b.element.Heslo = "pw";
    ASSERT_EQ(b.kernel.Login(&b.element, true), 1);
    ASSERT_EQ(b.sent.size(), 1u);
    EXPECT_EQ(b.sent[0].substr(0, 2), "09");
    // Bytes 7 to 9 are zero: the two counter bytes, as no reply has brought a counter yet, and the
    // single payload byte.
    EXPECT_EQ(b.sent[0].substr(14, 6), "000000");
    EXPECT_EQ(b.kernel.LastCmdMsg.MsgType, 0x92);
    EXPECT_EQ(b.kernel.LastCmdMsg.RouteState, 0xC1);
    EXPECT_EQ(b.kernel.LastCmdMsg.RID.RouteID[0], 0x2B0001);
    EXPECT_EQ(b.kernel.LastCmdMsg.ReplyTimeout, 255u);
    EXPECT_EQ(b.kernel.LastCMDReplyTime, 5455);
    EXPECT_EQ(b.kernel.LastCMDAtt, 1);
    EXPECT_EQ(b.element.TraficOut, 1);
    EXPECT_EQ(b.element.CMDIState, stCMDILogin);

    b.hookResult = kMsgBusy;
    // Detaches the device first, so that the next login starts afresh and its -1 comes from the
    // hook's answer.
    b.kernel.ClearLastPrvek(stCMDIOff);
    EXPECT_EQ(b.kernel.Login(&b.element, true), -1) << "the message layer refused the frame";
    b.kernel.RMSendCmd = nullptr;
    b.kernel.ClearLastPrvek(stCMDIOff);
    EXPECT_EQ(b.kernel.Login(&b.element, true), -1);
}

// One reply and whether the kernel should take it. The length is only what byte 0 claims; the
// message itself is built the same way for each case.
struct IgnoredCase {
    const char* name;
    int32_t devId;
    uint8_t type;
    uint8_t length;
    uint8_t routeState;
    bool taken;
};

class TolkKernelIgnores : public testing::TestWithParam<IgnoredCase> {};

TEST_P(TolkKernelIgnores, RepliesThatAreNotTheAnswer) {
    const IgnoredCase& c = GetParam();
    Bench b;
    ASSERT_EQ(b.kernel.Login(&b.element, true), 1);
    TTOLKMessage reply = b.Reply(c.type, 0, 0x0101);
    reply.DevID = c.devId;
    reply.MsgData[0] = c.length;
    reply.RouteState = c.routeState;
    b.kernel.ProcessMsg(nullptr, &reply);
    const bool taken = c.taken;
    // An ignored reply must leave the session waiting for its login answer and must not count as
    // incoming traffic.
    EXPECT_EQ(b.kernel.LoginState, taken ? lsConnect : lsLoginHeslo);
    EXPECT_EQ(b.element.TraficIn, taken ? 1 : 0);
    if (taken) {
        EXPECT_EQ(b.kernel.LastCMDI, 0x0101);
    }
}

// The refused cases each differ from the first in one field. Lengths 7 and 46 lie on either side
// of what is accepted, 46 being one over the 45 bytes of a direct frame; route states 0xD8 and
// 0xD9 differ in the lowest bit alone.
INSTANTIATE_TEST_SUITE_P(Replies, TolkKernelIgnores,
                         testing::Values(IgnoredCase{"Answer", kDevice, 0x91, 9, 0, true},
                                         IgnoredCase{"AnswerDeliveredOverARoute", kDevice, 0x91, 9, 0xD8, true},
                                         IgnoredCase{"OtherDevice", 0x2A0012, 0x91, 9, 0, false},
                                         IgnoredCase{"OtherFrameType", kDevice, 0x99, 9, 0, false},
                                         IgnoredCase{"EchoOfTheCommand", kDevice, 0x90, 9, 0, false},
                                         IgnoredCase{"TooShort", kDevice, 0x91, 7, 0, false},
                                         IgnoredCase{"TooLong", kDevice, 0x91, 46, 0, false},
                                         IgnoredCase{"StillOnItsWay", kDevice, 0x91, 9, 0xD9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TolkKernel, TheSessionClockTakesTheWantedInterval) {
    Bench b;
    EXPECT_TRUE(b.kernel.ProcessTimer.Enabled);
    EXPECT_EQ(b.kernel.ProcessTimer.Interval, 200);
    b.kernel.SetProcessInterval(50);
    // The interval is looked at after a tick, with the clock running at the new pace from then on.
    b.kernel.ProcessTimerTimer();
    EXPECT_EQ(b.kernel.ProcessTimer.Interval, 100) << "never below 100 ms";
    b.kernel.SetProcessInterval(300);
    b.kernel.ProcessTimerTimer();
    EXPECT_EQ(b.kernel.ProcessTimer.Interval, 300);
    EXPECT_TRUE(b.kernel.ProcessTimer.Enabled);
}

TEST(TolkKernel, RequestWaitsForTheLoginAndAnUnansweredFrameIsResent) {
    Bench b;
    ASSERT_EQ(b.kernel.SetLastPrvek(&b.element), 0);
    // A request is left in the Rq fields before any login; the tick finds it there and has to log
    // in first.
    b.kernel.RqMsgType = 0x98;
    b.kernel.RqData[0] = 0x00;
    b.kernel.RqDataLength = 3;
    b.kernel.ProcessTimerTimer();
    ASSERT_EQ(b.sent.size(), 1u) << "the login goes first";
    EXPECT_EQ(b.sent[0].substr(18, 2), "00");
    EXPECT_EQ(b.kernel.LoginState, lsLoginHeslo);

    // The frame is still under way: nothing before the wait is over.
    TestCtx().clock->Advance(5000);
    b.kernel.ProcessTimerTimer();
    EXPECT_EQ(b.sent.size(), 1u);
    // Stands in for the message layer giving up on the frame. The clock is not moved again, so the
    // resend comes from this state alone.
    b.kernel.LastCmdMsg.DecodeState = kMsgNoReply;
    b.kernel.ProcessTimerTimer();
    EXPECT_EQ(b.sent.size(), 2u) << "the message layer heard no reply";
    EXPECT_EQ(b.kernel.LastCMDAtt, 2);

    TTOLKMessage reply = b.Reply(0x91, 0, 0x0500);
    b.kernel.ProcessMsg(nullptr, &reply);
    ASSERT_EQ(b.sent.size(), 3u) << "the request follows the login reply";
    // Eight header bytes and the 3 of RqDataLength make 11, or 0B; the login with its one payload
    // byte made 09.
    EXPECT_EQ(b.sent[2].substr(0, 2), "0B");
    // The request carries the counter that the login reply brought.
    EXPECT_EQ(b.sent[2].substr(14, 4), "0500");
    EXPECT_EQ(b.kernel.LastCmdMsg.MsgType, 0x98);
    EXPECT_EQ(b.kernel.RqMsgType, 0x98) << "the login reply does not answer the request";
}

TEST(TolkKernel, OwnsTheDiagnosticLogManager) {
    // Holds only if no kernel is alive at this point, so a kernel left over from another test
    // would fail here.
    ASSERT_EQ(Ctx().diagLog, nullptr);
    {
        TTOLKKernel kernel;
        TTolkDiagLog* manager = Ctx().diagLog;
        ASSERT_NE(manager, nullptr);
        TTOLKElement element;
        TTOLKMem mem;
        EXPECT_EQ(manager->GetMemPtr(&element), nullptr);
        EXPECT_EQ(manager->GetMemState(&element), 0);
        EXPECT_EQ(manager->GetCmdByte(&element, 3), 0);
        EXPECT_EQ(manager->DiagLogMemUsageSize(&mem), 40);
        {
            // The second kernel finds a manager in place and neither replaces it nor takes it away
            // when it is destroyed; only the end of the first kernel clears the pointer.
            TTOLKKernel second;
            EXPECT_EQ(Ctx().diagLog, manager) << "one manager for the program";
        }
        EXPECT_EQ(Ctx().diagLog, manager);
    }
    EXPECT_EQ(Ctx().diagLog, nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
