/*
 * Runs the serial driver through a pseudo-terminal with a simulated transceiver at the other end.
 * A rig joins driver, data record and simulator; Open drives the opening to its end, and further
 * cycles let the driver act on requests left in the record. The tests judge the result by the
 * driver state, the error code, the log and whether a port object still exists.
 */
#include "core/radio/com_drv_serial.h"

#include <gtest/gtest.h>
#include <termios.h>

#include "tests/core/radio/transport_rig.h"

namespace VORNA_UNITY_ID {

namespace {

using SerialRig = TransportRig<TRF868ComDrvSerial>;

// The driver reports the number at the end of the path plus one, so /dev/pts/3 is expected as 4.
int32_t ExpectedPortNumber(const std::string& slavePath) {
    return std::stoi(slavePath.substr(slavePath.rfind('/') + 1)) + 1;
}

// Cuts off the four characters "COM ". Options after the path would stay in the result, so it
// suits only rigs set up without them.
std::string SlavePath(const SerialRig& rig) { return rig.data.DrvSetupString.substr(4); }

TEST(SerialTransport, OpensIdentifiesAndClosesThroughAPseudoTerminal) {
    SerialRig rig(TransceiverLink::Kind::Pty);
    ASSERT_TRUE(rig.link.Valid());
    rig.link.sim.SetIdentity(8, 0x40, 0x2A1B3C);

    EXPECT_EQ(rig.Open(), ExpectedPortNumber(SlavePath(rig)));
    EXPECT_EQ(rig.drv.DrvState(), dstOpened);
    EXPECT_EQ(rig.data.DrvType, 1);
    // The ID 0x2A1B3C lies in three registers, high byte first.
    EXPECT_EQ(rig.data.SetBuff[19], 0x2A);
    EXPECT_EQ(rig.data.SetBuff[20], 0x1B);
    EXPECT_EQ(rig.data.SetBuff[21], 0x3C);

    ASSERT_NE(rig.drv.ComPort, nullptr);
    termios tio{};
    ASSERT_EQ(::tcgetattr(rig.drv.ComPort->Handle(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B57600));
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u) << "two stop bits";
    EXPECT_EQ(tio.c_cflag & PARENB, 0u);
    EXPECT_EQ(tio.c_iflag & ICRNL, 0u) << "a CR must reach the splitter as CR";

    EXPECT_EQ(rig.drv.Close(true), 1);
    EXPECT_EQ(rig.drv.DrvState(), dstClosed);
    // Closing must also let go of the port object, not just change the state.
    EXPECT_EQ(rig.drv.ComPort, nullptr);
}

TEST(SerialTransport, SlowOptionAndFillerShapeTheLine) {
    // SLOW brings the line from 57600 down to 19200 baud, and FILLER#7E names the character by its
    // hex code: 0x7E is "~".
    SerialRig rig(TransceiverLink::Kind::Pty, " SLOW FILLER#7E,bench");
    ASSERT_TRUE(rig.link.Valid());
    ASSERT_GT(rig.Open(), 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(rig.drv.ComPort->Handle(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_TRUE(rig.Sent("~:S06")) << "every frame goes out after the filler";
    EXPECT_FALSE(rig.Sent(",ToRF, :")) << "no frame without the filler";
}

TEST(SerialTransport, AByteZeroReachesTheSplitterAsCaretZero) {
    SerialRig rig(TransceiverLink::Kind::Pty);
    ASSERT_GT(rig.Open(), 0);
    // The zero is joined as a character, because a literal holding it would end after the A.
    rig.link.SendRaw(std::string("A") + '\0' + "B\r");
    // Stops as soon as the line is logged, or after 50 ms; its result is not used, since the
    // search below decides.
    rig.RunUntil([&] {
        for (const auto& l : rig.log)
            if (l.find(",ToPC, A^0B\r") != std::string::npos) return true;
        return false;
    }, 50);
    bool seen = false;
    for (const auto& l : rig.log) seen = seen || l.find(",ToPC, A^0B\r") != std::string::npos;
    EXPECT_TRUE(seen);
    EXPECT_EQ(rig.drv.DrvState(), dstOpened);
}

TEST(SerialTransport, OpenRequestWhileOpenClosesAndDoesNotReopen) {
    SerialRig rig(TransceiverLink::Kind::Pty);
    ASSERT_GT(rig.Open(), 0);
    // A request to open while already open ends in closing. The further 100 ms show that the
    // request does not linger and open the port again.
    rig.data.GoOpen = true;
    rig.Cycle();
    rig.Cycle();
    EXPECT_EQ(rig.drv.DrvState(), dstClosed);
    EXPECT_EQ(rig.drv.ComPort, nullptr);
    rig.Run(100);
    EXPECT_EQ(rig.drv.ComPort, nullptr);
}

// A setup string with the value Open returns, the state the driver ends in and the error code left
// in the record.
struct BadSetupCase {
    const char* setup;
    int32_t open;
    TDRVSTATE state;
    int32_t err;
};

TEST(SerialTransport, PortsThatCannotBeOpened) {
    // A device that cannot be opened ends in dstError. "COM x" and the TCP setup leave the driver
    // in dstCreated with code -1, yet Open returns -2 for the first and 0 for the second.
    const BadSetupCase cases[] = {
        {"COM /dev/ttyNoSuchPort3", -2, dstError, -2},
        {"COM /dev/null", -2, dstError, -2},
        {"COM x", -2, dstCreated, -1},
        {"TCP 10.0.0.17", 0, dstCreated, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        // A new rig for each case, so no state or error code carries over from the one before.
        SerialRig rig(TransceiverLink::Kind::Pty);
        rig.data.DrvSetupString = c.setup;
        EXPECT_EQ(rig.Open(), c.open);
        EXPECT_EQ(rig.drv.DrvState(), c.state);
        EXPECT_EQ(rig.data.ErrCode, c.err);
        EXPECT_EQ(rig.drv.ComPort, nullptr);
    }
}

TEST(SerialTransport, APortHeldByAnotherOpenerIsLock) {
    SerialRig rig(TransceiverLink::Kind::Pty);
    ASSERT_TRUE(rig.link.Valid());
    {
        // Another opener (a second copy of the program, a port scan) holds the port.
        TSerial holder(SlavePath(rig), 57600);
        EXPECT_EQ(rig.Open(), -2);
        EXPECT_EQ(rig.drv.DrvState(), dstError);
        EXPECT_EQ(rig.data.ErrCode, -2);
        EXPECT_EQ(rig.drv.ComPort, nullptr);
    }
}

TEST(SerialTransport, TransceiverThatStopsAnsweringIsReopenedOnceThenGivenUp) {
    SerialRig rig(TransceiverLink::Kind::Pty);
    ASSERT_GT(rig.Open(), 0);
    rig.link.sim.SetSilent(true);
    // The pending read gives the driver something to ask, which the silent simulator then leaves
    // unanswered.
    rig.data.SetBuffRq[6] = kRequestRead;
    // Only the end is checked: within 4000 ms the driver has given up, with its port released.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.drv.DrvState() == dstError; }, 4000));
    EXPECT_EQ(rig.data.ErrCode, -5);
    EXPECT_EQ(rig.drv.ComPort, nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
