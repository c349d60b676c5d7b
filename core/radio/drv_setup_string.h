#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Setup strings of the transceiver transports.
//
// Serial: "COM " then the port, then in any order "SLOW" and "FILLER#" with two hex
// digits; a "," starts a note. The port is a device path ("COM /dev/ttyUSB0 SLOW") or, in
// settings written on Windows, a number n that stands for /dev/ttyS(n-1).
//
// TCP: "TCP " host [":" port] ["/" receipt latency limit] ["FILLER#" xx] ["," note].

inline constexpr uint16_t kSerialSpeed = 57600;
inline constexpr uint16_t kSerialSpeedSlow = 19200;
inline constexpr int32_t kDefaultTcpPort = 9500;
inline constexpr uint16_t kDefaultT3AckTimeLimit = 50;

struct TSerialSetup {
    // > 0 accepted (the port number, see SerialSetupPortNumber); -2 "COM " without a
    // usable port; 0 not a serial setup string.
    int32_t result = 0;
    // The device to open.
    std::string device;
    uint16_t speed = kSerialSpeed;
    // Character written before every frame, 0 for none.
    char fillers = 0;
};

struct TTcpSetup {
    // > 0 accepted (the TCP port); 0 not a TCP setup string; -2 host of 6 characters or
    // fewer; -3 bad port; -4 receipt latency limit 0.
    int32_t result = 0;
    std::string host;
    int32_t port = kDefaultTcpPort;
    uint16_t t3AckTimeLimit = kDefaultT3AckTimeLimit;
    char fillers = 0;
};

TSerialSetup ParseSerialSetup(std::string_view setup);
TTcpSetup ParseTcpSetup(std::string_view setup);

// Removes "FILLER#" and the two characters after it from `text` and returns the filler
// character they name (hex 09..7F except CR and ':'), 0 when there is none or it is not usable.
char TakeFillerOption(std::string& text);

// The port part of the text after "COM ": the device path up to a blank or ",", or the
// one or two digits of a port number; empty when neither is there.
std::string SerialPortText(std::string_view afterCom);

// The number that stands for a serial port: n for a port number, and for a device path
// the number it ends with plus one (so /dev/ttyS2 is 3, as "COM 3"), 1 when it ends with
// none; -1 for an empty or unusable port text.
int32_t SerialPortNumber(std::string_view portText);

// The device of a serial port text: the path itself, or /dev/ttyS(n-1) for a number n.
std::string SerialPortDevice(std::string_view portText);
