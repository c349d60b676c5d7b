/*
 * Checks the serial port class on pseudo-terminals, where the test holds the far end of the line,
 * and the port listing on a folder tree made to look like the system's tty class. The port tests
 * look at the line settings the kernel really holds, at bytes passing both ways, and at the
 * refusals the constructor reports by throwing. Bytes take a moment to cross, so tests that count
 * on them wait for the input queue first.
 */
#include "core/platform/serial_port.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/sim/pty_pair.h"

namespace VORNA_UNITY_ID {

namespace fs = std::filesystem;

namespace {

// Waits (bounded) until the port has `n` bytes queued.
bool WaitForInput(TSerial& port, uint32_t n) {
    // Polling the queue length takes no byte out, so the caller can still read everything it
    // waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (port.InQueue() < n) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(SerialPort, OpensAPseudoTerminalRawWithTwoStopBits) {
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    TSerial port(pty.SlavePath(), 57600);
    port.SetStopBits(2);
    port.SetRTS(true);  // a pseudo-terminal has no modem lines; this must not fail the port

    // The settings are read back from the kernel through the port's own handle, so they show what
    // took effect and not what was asked for.
    termios tio{};
    ASSERT_EQ(::tcgetattr(port.Handle(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B57600));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(tio.c_cflag & PARENB, 0u);
    // ICRNL would turn CR into LF, and IXON would swallow the bytes 0x11 and 0x13 as flow control.
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | INLCR), 0u);
    // With ICANON, input would be held back until a line end; with ECHO, it would be sent back to
    // the device.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);

    port.SetBaudRate(19200);
    ASSERT_EQ(::tcgetattr(port.Handle(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u) << "changing the baud rate keeps the stop bits";
}

TEST(SerialPort, CarriesFrameBytesUnchangedBothWays) {
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    TSerial port(pty.SlavePath(), 57600);
    // Ten characters, a zero byte and three more make 14 bytes. The zero is added as a character
    // because a literal would end at it, and the others are bytes a terminal in its default mode
    // may alter or swallow.
    const std::string frame = std::string(":S0612E8\r\n") + '\0' + "\x11\x13\xff";
    ASSERT_TRUE(pty.Write(frame));
    // ReadByte does not wait, so the loop below would stop early if part of the frame were still
    // on its way.
    ASSERT_TRUE(WaitForInput(port, static_cast<uint32_t>(frame.size())));
    std::string got;
    uint8_t b = 0;
    while (port.ReadByte(b)) got.push_back(static_cast<char>(b));
    EXPECT_EQ(got, frame);
    EXPECT_FALSE(port.ReadByte(b)) << "reading an empty port returns at once";

    for (char c : std::string(":S.\r")) ASSERT_TRUE(port.WriteByte(static_cast<uint8_t>(c)));
    EXPECT_EQ(pty.Read(1000, 4), ":S.\r");
}

TEST(SerialPort, ClearInBufferDropsWaitingBytes) {
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    TSerial port(pty.SlavePath(), 57600);
    ASSERT_TRUE(pty.Write("stale bytes"));
    // The 11 bytes must have arrived before the clearing; later ones would survive it and the test
    // would prove nothing.
    ASSERT_TRUE(WaitForInput(port, 11));
    port.ClearInBuffer();
    EXPECT_EQ(port.InQueue(), 0u);
}

TEST(SerialPort, RefusesMissingDevicesOtherFilesAndASecondOpener) {
    try {
        TSerial port("/dev/ttyNoSuchPort7", 57600);
        FAIL() << "opened a missing device";
    } catch (const TSerialException& e) {
        EXPECT_STREQ(e.what(), "Port /dev/ttyNoSuchPort7 není k dispozici");
    }
    // This device opens, but it is not a terminal, so it cannot take line settings.
    EXPECT_THROW(TSerial("/dev/null", 57600), TSerialException);

    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    {
        TSerial first(pty.SlavePath(), 57600);
        // Refused whoever runs the tests: the lock stops root too.
        EXPECT_THROW(TSerial(pty.SlavePath(), 57600), TSerialException);
    }
    EXPECT_NO_THROW(TSerial(pty.SlavePath(), 57600)) << "closing releases the port";
    // A fresh pair, so that the refusal can only be due to the baud rate and not to a lock on the
    // first one.
    PtyPair other;
    ASSERT_TRUE(other.Valid());
    EXPECT_THROW(TSerial(other.SlavePath(), 12345), TSerialException) << "a baud rate the line cannot take";
}

class SerialPortListTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vorna_tty_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "drivers" / "ftdi_sio");
        fs::create_directories(root_ / "drivers" / "serial8250");
        fs::create_directories(root_ / "class");
    }
    void TearDown() override { fs::remove_all(root_); }
    // Builds one entry: a device folder, a driver link unless the driver is empty, and a type file
    // unless uartType is null.
    void AddTty(const std::string& name, const std::string& driver, const char* uartType = nullptr) {
        const fs::path dev = root_ / "class" / name;
        fs::create_directories(dev / "device");
        if (!driver.empty()) fs::create_directory_symlink(root_ / "drivers" / driver, dev / "device" / "driver");
        if (uartType) std::ofstream(dev / "type") << uartType << "\n";
    }
    fs::path root_;
};

TEST_F(SerialPortListTest, ListsDevicesWithARealDriverSorted) {
    AddTty("ttyUSB1", "ftdi_sio");
    AddTty("ttyUSB0", "ftdi_sio");
    AddTty("ttyS0", "serial8250", "4");   // a UART chip answered
    AddTty("ttyS1", "serial8250", "0");   // an empty legacy slot
    AddTty("tty5", "");                   // a virtual console, no driver
    // An entry with no device folder at all, which has to be passed over without an error.
    fs::create_directories(root_ / "class" / "ptmx");
    std::vector<std::string> list{"old entry"};
    // Six entries give three ports: ttyS1, tty5 and ptmx drop out. The old content of the list is
    // replaced, not added to.
    EXPECT_EQ(GetSerialPortList(list, (root_ / "class").string()), 3);
    EXPECT_EQ(list, (std::vector<std::string>{"/dev/ttyS0 {serial8250}", "/dev/ttyUSB0 {ftdi_sio}",
                                              "/dev/ttyUSB1 {ftdi_sio}"}));
}

TEST_F(SerialPortListTest, UnreadableFolderLeavesTheListAlone) {
    std::vector<std::string> list{"kept"};
    // Zero comes with an untouched list here, so a caller must not take the list for a fresh
    // result.
    EXPECT_EQ(GetSerialPortList(list, (root_ / "missing").string()), 0);
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

}  // namespace

}  // namespace VORNA_UNITY_ID
