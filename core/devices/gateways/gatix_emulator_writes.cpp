/*
 * Turns the panels' controls and edit texts into register words and log lines, and sends words as
 * one operation of the session. The composing functions keep no state; StartGatixEmulatorWrite
 * nests its callbacks so that the connection check, the range test, the request and the finish
 * follow one another.
 */
#include "core/devices/gateways/gatix_emulator_writes.h"

#include <algorithm>
#include <charconv>

#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_operation_steps.h"
#include "core/model/hex_texts.h"

namespace {

constexpr int32_t kAttempts = 3;
constexpr int32_t kProgressMax = 999;
constexpr int32_t kLevelMax = 200;

// The clamp keeps both levels inside a byte, so value 1 shifted left by 8 can't spill out of the
// word.
uint16_t Level(int32_t value) { return static_cast<uint16_t>(std::clamp(value, 0, kLevelMax)); }

}  // namespace

std::pair<uint16_t, uint16_t> GatixEPercWords(const GatixEPercState& state) {
    const auto word1 = static_cast<uint16_t>(Level(state.Val1) << 8 | Level(state.Val2));
    uint16_t word2 = 0x0001;
    // Index 0 is bit 11 and index 3 is bit 8. Levels 100 and 50 with Bits[0] and Init give the
    // words 0x6432 and 0x0803.
    for (size_t i = 0; i < state.Bits.size(); ++i)
        if (state.Bits[i]) word2 = static_cast<uint16_t>(word2 | (0x0800u >> i));
    if (state.Init) word2 |= 0x0002;
    return {word1, word2};
}

GatixEPercState GatixEPercStateOf(uint16_t word1, uint16_t word2, bool init) {
    GatixEPercState state;
    // There is no clamp here: a byte of 255 comes back as 255, though GatixEPercWords would send
    // it as 200.
    state.Val1 = word1 >> 8;
    state.Val2 = word1 & 0xFF;
    for (size_t i = 0; i < state.Bits.size(); ++i) state.Bits[i] = (word2 & (0x0800u >> i)) != 0;
    state.Init = init;
    return state;
}

std::optional<uint16_t> GatixEmulatorEditWord(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    if (!text.empty() && (text.front() == '#' || text.front() == '$')) {
        // At most four digits are taken, so "#12345" reads as 0x1234 and the hex form can't exceed
        // a register.
        digits = digits.substr(1, 4);
        base = 16;
    }
    if (digits.empty()) return uint16_t{0};
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The whole text must be consumed, so "12a" is refused as well as "70000"; from_chars also
    // takes no leading blank or plus sign.
    if (ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::string GatixEPercLogLine(int32_t A, uint16_t word1, uint16_t word2) {
    const uint32_t value = uint32_t{word1} << 16 | word2;
    return "EPerc Write " + std::to_string(A) + " - #" + IntToHexStrAnsi(value, 8) + " (" + std::to_string(value) + ")";
}

std::string GatixEkbdLogLine(int32_t A, uint16_t word) {
    return "Ekbd Write " + std::to_string(A) + " - #" + IntToHexStrAnsi(word, 4) + " (" + std::to_string(word) + ")";
}

std::string GatixTDataLogLine(int32_t A, const std::vector<uint16_t>& words) {
    std::string line = "TData Write " + std::to_string(A) + " - ";
    for (const uint16_t word : words) line += IntToHexStrAnsi(word, 4) + ", ";
    return line;
}

bool StartGatixEmulatorWrite(GatixModbusSession& session, int32_t start, std::vector<uint16_t> words, bool multiple,
                             std::string logLine) {
    // The callbacks can run after this call has returned, so they hold the words and the log line
    // by value. The session is held by reference and must outlive the operation.
    return session.StartOperation(GatixModbusOp::Other, [&session, start, words = std::move(words), multiple,
                                                         logLine = std::move(logLine)] {
        session.SetProgress(0, kProgressMax, GatixProgressState::Normal);
        GatixCheckThen(session, false, [&session, start, words, multiple, logLine] {
            const auto end = [&session](bool ok) {
                session.SetProgress(kProgressMax, kProgressMax, session.ProgressState);
                session.Finish(ok ? 1 : 0, ok, ok ? std::string() : kGatixCauseBadAddress);
            };
            if (words.empty()) return end(true);
            // The sum is taken in 64 bits so that a large start can't overflow; a range that
            // doesn't fit ends in failure before a request is built.
            if (start < 1 || int64_t{start} + static_cast<int64_t>(words.size()) > kGatixRegisterCount) return end(false);
            ModbusRequest request;
            request.function = multiple || words.size() > 1 ? ModbusFunction::WriteMultipleRegisters
                                                            : ModbusFunction::WriteSingleRegister;
            request.start = start;
            request.count = static_cast<int32_t>(words.size());
            request.words = words;
            session.Exchange(request, kAttempts, {}, [&session, logLine, end](const ModbusReply& reply) {
                const bool ok = reply.outcome == ModbusOutcome::Ok;
                if (ok) session.View().AddLogLine(logLine);
                end(ok);
            });
        });
    });
}
