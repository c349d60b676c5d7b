#pragma once
#include <cstdint>
#include <string>

// Signal strength bytes and their texts. -128 marks an unknown value.

int ByteToRssi(uint8_t b);
// "?" unknown, "-" none, "40%" or "40%(-70dBm)" or "-70dBm"; empty outside -119..-1.
std::string RssiToText(int rssi, bool withDbm, bool dbmOnly);
// Text of an RSSI threshold or correction byte.
std::string RssiCorrectionText(int code, bool showHex);
