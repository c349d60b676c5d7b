/*
 * Checks the two setup string parsers and their serial port helpers with tables that pair a text
 * with the values it must give. A positive result is the port number, zero means the text does not
 * begin with that parser's prefix, and a negative one refuses the text. Both table loops therefore
 * compare the device or host fields only for positive results, while the filler character is
 * compared in each row.
 */
#include "core/radio/drv_setup_string.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

namespace {

struct SerialCase {
    const char* setup;
    int32_t result;
    // Holds "" in rows that give no port; device and speed are compared only when result is above
    // zero.
    const char* device;
    uint16_t speed;
    char fillers;
};

TEST(SerialSetupString, Grammar) {
    // Port numbers count from one and ttyS devices from zero, so "COM 3" means /dev/ttyS2. A path
    // goes the other way: /dev/pts/17 gives 18, and a path without closing digits gives 1. SLOW
    // lowers the speed from 57600 to 19200, but not behind a comma, where the note begins, nor
    // inside a path such as /dev/SLOWx. The filler rows accept 09 and 7E and give 0 for 08, 0D, 3A
    // and 80.
    const SerialCase cases[] = {
        {"COM 3 SLOW", 3, "/dev/ttyS2", 19200, 0},
        {"COM 12", 12, "/dev/ttyS11", 57600, 0},
        {"COM 1", 1, "/dev/ttyS0", 57600, 0},
        {"COM 3SLOW", 3, "/dev/ttyS2", 19200, 0},
        {"COM 99", 99, "/dev/ttyS98", 57600, 0},
        {"COM x", -2, "", 57600, 0},
        {"COM 0", -2, "", 57600, 0},
        {"COM ", -2, "", 57600, 0},
        {"COM ,3", -2, "", 57600, 0},
        {"TCP 192.168.1.50", 0, "", 57600, 0},
        {"com 3", 0, "", 57600, 0},
        {"COM3", 0, "", 57600, 0},
        {"", 0, "", 57600, 0},
        {"COM 4 FILLER#3A", 4, "/dev/ttyS3", 57600, 0},
        {"COM 4 FILLER#0D", 4, "/dev/ttyS3", 57600, 0},
        {"COM 4 FILLER#7E", 4, "/dev/ttyS3", 57600, '~'},
        {"COM 4 FILLER#7E,office", 4, "/dev/ttyS3", 57600, '~'},
        {"COM 4 FILLER#08", 4, "/dev/ttyS3", 57600, 0},
        {"COM 4 FILLER#09", 4, "/dev/ttyS3", 57600, '\t'},
        {"COM 4 FILLER#80", 4, "/dev/ttyS3", 57600, 0},
        {"COM 4 FILLER#zz", 4, "/dev/ttyS3", 57600, 0},
        {"COM 4 FILLER#7", 4, "/dev/ttyS3", 57600, 0},
        {"COM FILLER#7E 5 SLOW", 5, "/dev/ttyS4", 19200, '~'},
        {"COM 4,SLOW note", 4, "/dev/ttyS3", 57600, 0},
        // Device paths.
        {"COM /dev/ttyUSB0 SLOW", 1, "/dev/ttyUSB0", 19200, 0},
        {"COM /dev/ttyUSB0", 1, "/dev/ttyUSB0", 57600, 0},
        {"COM /dev/ttyS2", 3, "/dev/ttyS2", 57600, 0},
        {"COM /dev/pts/17,desk", 18, "/dev/pts/17", 57600, 0},
        {"COM /dev/serial/by-id/usb-rf FILLER#7E", 1, "/dev/serial/by-id/usb-rf", 57600, '~'},
        {"COM /dev/SLOWx", 1, "/dev/SLOWx", 57600, 0},
    };
    for (const auto& c : cases) {
        // Adds the setup text to a failure message, as the rows share the same expectations.
        SCOPED_TRACE(c.setup);
        const TSerialSetup s = ParseSerialSetup(c.setup);
        EXPECT_EQ(s.result, c.result);
        if (c.result > 0) {
            EXPECT_EQ(s.device, c.device);
            EXPECT_EQ(s.speed, c.speed);
        }
        EXPECT_EQ(s.fillers, c.fillers);
    }
}

TEST(SerialSetupString, PortTextKeepsPathsWhole) {
    EXPECT_EQ(SerialPortText("3 - ?"), "3");
    EXPECT_EQ(SerialPortText("12 - Lock"), "12");
    // The hyphen inside a path must not be taken for the " - " that separates the port from its
    // description.
    EXPECT_EQ(SerialPortText("/dev/ttyACM0 - ?"), "/dev/ttyACM0");
    EXPECT_EQ(SerialPortText("/dev/ttyACM0,note"), "/dev/ttyACM0");
    EXPECT_EQ(SerialPortText("?? "), "");
    EXPECT_EQ(SerialPortNumber("/dev/ttyUSB12345678901234"), 1);  // no overflow on long digit runs
    EXPECT_EQ(SerialPortDevice("7"), "/dev/ttyS6");
    EXPECT_EQ(SerialPortDevice(""), "");
}

struct TcpCase {
    const char* setup;
    int32_t result;
    const char* host;
    uint16_t limit;
    char fillers;
};

TEST(TcpSetupString, Grammar) {
    // Port 9500 and limit 50 apply when the text names none. The refusals tell the parts apart: -2
    // for the host, -3 for the port and -4 for the limit. The gw rows fix the shortest host: six
    // characters are refused, seven are taken. The filler is removed before the port is read, so
    // "localhost FILLER#7E:9502" still gives 9502.
    const TcpCase cases[] = {
        {"TCP 10.0.0.17", 9500, "10.0.0.17", 50, 0},
        {"TCP 192.168.1.50:9600/80,hall", 9600, "192.168.1.50", 80, 0},
        {"TCP 10.0.0.9:9600 ,hall", 9600, "10.0.0.9", 50, 0},
        {"TCP 10.0.0.17:9600/0", -4, "", 0, 0},
        {"TCP 10.0.0.17/x", -4, "", 0, 0},
        {"TCP 10.0.0.17:x", -3, "", 0, 0},
        {"TCP 10.0.0.17:", -3, "", 0, 0},
        {"TCP 10.0.0.17:70000", -3, "", 0, 0},
        {"TCP 10.0.0.17:0", -3, "", 0, 0},
        {"TCP 10.0.0.17:9601x", 9601, "10.0.0.17", 50, 0},
        {"TCP gw-01", -2, "", 0, 0},
        {"TCP gw-001", -2, "", 0, 0},
        {"TCP gw-0001", 9500, "gw-0001", 50, 0},
        {"TCP ", -2, "", 0, 0},
        {"TCP", 0, "", 0, 0},
        {"COM 3", 0, "", 0, 0},
        {"TCP localhost:9500 FILLER#7E", 9500, "localhost", 50, '~'},
        {"TCP localhost FILLER#7E:9502", 9502, "localhost", 50, '~'},
        {"TCP 127.0.0.1:1234,note:with:colons/and/slashes", 1234, "127.0.0.1", 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        const TTcpSetup t = ParseTcpSetup(c.setup);
        EXPECT_EQ(t.result, c.result);
        if (c.result > 0) {
            EXPECT_EQ(t.host, c.host);
            EXPECT_EQ(t.port, c.result);
            EXPECT_EQ(t.t3AckTimeLimit, c.limit);
        }
        EXPECT_EQ(t.fillers, c.fillers);
    }
}

TEST(TcpSetupString, LongTextIsCutAt200Characters) {
    const std::string host(250, 'h');
    const TTcpSetup t = ParseTcpSetup("TCP " + host + ":9600");
    EXPECT_EQ(t.result, 9500);  // the port lies beyond the 200 characters taken
    // The cut is counted behind "TCP ", so the host keeps the full 200 characters rather than 196.
    EXPECT_EQ(t.host.size(), 200u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
