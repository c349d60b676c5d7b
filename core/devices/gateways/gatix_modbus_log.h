#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Lines of the IP gateway dialog's communication log (numbers in decimal, hex digits in
// upper case).

// "Read <addr> - <4 or 8 hex digits> - <text>", or " error!" in place of the value.
std::string ReadValueLogLine(int32_t addr, std::span<const uint16_t> words, bool ok, std::string_view logText);
// "Read <addr> - " then per register 4 hex digits and "," (per pair 8 hex digits and ","),
// or " error!", then " - <text>".
std::string ReadBlockLogLine(int32_t addr, std::span<const uint16_t> words, bool isLong, bool ok,
                             std::string_view logText);
// "Read <start> - " then per register 4 hex digits and ", ".
std::string ReadRegsLogLine(int32_t start, std::span<const uint16_t> words);
// "Read <start>:<last> -  Error!!!".
std::string ReadRegsErrorLogLine(int32_t start, int32_t count);
// "Read <start> - " then 4 hex digits (one register) or per register 4 hex digits and ", ".
std::string ReadWordsLogLine(int32_t start, std::span<const uint16_t> words);
// "Read <start> - Error".
std::string ReadErrorLogLine(int32_t start);
// "Write <start> - " then 4 hex digits (one register) or per register 4 hex digits and ", ".
std::string WriteRegsLogLine(int32_t start, std::span<const uint16_t> words);
// Connect to hostname "<host>:<port>" with UID = <unit>
std::string ConnectLogLine(std::string_view host, uint16_t port, int32_t unitId);
