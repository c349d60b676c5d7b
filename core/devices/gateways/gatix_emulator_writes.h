#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GatixModbusSession;

// What the emulator and transmitted-data panels of the IP gateway dialog write straight into
// the gateway's data registers: the words they compose, the texts of their edits, the log
// lines and the write itself (a connection check, then one request).

// The percent emulator's controls: two levels in half percent (0..200), state bits 8, 4, 2, 1
// and the initial message.
struct GatixEPercState {
    int32_t Val1 = 0;
    int32_t Val2 = 0;
    std::array<bool, 4> Bits{};  // 8, 4, 2, 1
    bool Init = false;
};
// Word A: value 1 in the high byte, value 2 in the low byte. Word A+1: the state bits in bits
// 11..8, the initial message in bit 1, bit 0 always set.
std::pair<uint16_t, uint16_t> GatixEPercWords(const GatixEPercState& state);
// The controls that follow written words: both values and the state bits (Init stays).
GatixEPercState GatixEPercStateOf(uint16_t word1, uint16_t word2, bool init);

// The number a panel's word edit holds: empty (or a lone "#" or "$") 0; "#" or "$" and the hex
// digits of characters 2 to 5; else decimal. None for a text that is no number or does not fit
// a register: nothing is then written rather than a wrong word.
std::optional<uint16_t> GatixEmulatorEditWord(const std::string& text);

std::string GatixEPercLogLine(int32_t A, uint16_t word1, uint16_t word2);
std::string GatixEkbdLogLine(int32_t A, uint16_t word);
std::string GatixTDataLogLine(int32_t A, const std::vector<uint16_t>& words);

// The write of a panel: the connection check with progress; when it holds, the words from
// `start` in one request (function 16 when `multiple`, else 6 for one word), up to 3
// attempts, `logLine` logged on success; the progress then stands at its end. The operation's
// value: 1 written, 0 failed, -1 the check failed (with its message). With no words only the
// check runs. False while another operation runs.
bool StartGatixEmulatorWrite(GatixModbusSession& session, int32_t start, std::vector<uint16_t> words, bool multiple,
                             std::string logLine);
