#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct TTOLKMessage;

// The message log grid's texts and colours of one message row. Columns: 0 running number,
// 1 time, 2 time difference (see log_time_column.h), 3 type, 4 and 5 the type's hex parts,
// 6 RSSI, 7 LQI, 8 empty.
inline constexpr int kLogColumns = 9;
using TLogRowTexts = std::array<std::string, kLogColumns>;

// Column 2 holds "-" until the time column is computed.
TLogRowTexts LogRowTexts(const TTOLKMessage& msg);
// The flags of a device message's byte 2 ("INI,RQACK,ERR"; empty when none applies).
std::string LogFlagText(uint8_t flags);

// Background of the row's cells by message type as a Windows BGR value; none: the system
// window colour.
std::optional<uint32_t> LogRowColour(uint8_t msgType);
// Text colour (BGR) of reference group 1..6 in the time column; none outside.
std::optional<uint32_t> LogGroupColour(int group);
