/*
 * Formats register traffic and connection attempts as text lines for a log, without sending or
 * storing anything. The read and write lines begin with the verb and the address, followed by the
 * words as hex digits or by an error text. The caller passes the words of a finished request and
 * either tells whether it succeeded or picks the function for the failed case.
 */
#include "core/devices/gateways/gatix_modbus_log.h"

#include "core/model/hex_texts.h"

namespace {

// The first word is the high half. A word past the end counts as 0, so the odd last word of a
// block still prints: {0x0001} gives 0x00010000.
uint32_t Pair(std::span<const uint16_t> words, size_t i) {
    const uint32_t high = i < words.size() ? words[i] : 0;
    const uint32_t low = i + 1 < words.size() ? words[i + 1] : 0;
    return high << 16 | low;
}

std::string WordList(std::span<const uint16_t> words, std::string_view separator) {
    std::string text;
    for (const uint16_t word : words) text += IntToHexStrAnsi(word, 4) + std::string(separator);
    return text;
}

std::string Head(std::string_view verb, int32_t addr) { return std::string(verb) + std::to_string(addr) + " - "; }

}  // namespace

std::string ReadValueLogLine(int32_t addr, std::span<const uint16_t> words, bool ok, std::string_view logText) {
    std::string value = " error!";
    // The number of words received, not a flag, picks the width: two or more print the first pair,
    // one prints 4 digits, none counts as 0.
    if (ok) value = words.size() >= 2 ? IntToHexStrAnsi(Pair(words, 0), 8) : IntToHexStrAnsi(words.empty() ? 0 : words[0], 4);
    return Head("Read ", addr) + value + " - " + std::string(logText);
}

std::string ReadBlockLogLine(int32_t addr, std::span<const uint16_t> words, bool isLong, bool ok,
                             std::string_view logText) {
    std::string values = " error!";
    if (ok && isLong) {
        values.clear();
        for (size_t i = 0; i < words.size(); i += 2) values += IntToHexStrAnsi(Pair(words, i), 8) + ",";
    } else if (ok) {
        values = WordList(words, ",");
    }
    return Head("Read ", addr) + values + " - " + std::string(logText);
}

std::string ReadRegsLogLine(int32_t start, std::span<const uint16_t> words) {
    return Head("Read ", start) + WordList(words, ", ");
}

std::string ReadRegsErrorLogLine(int32_t start, int32_t count) {
    // The last address is inclusive: start 100 and count 10 give "100:109".
    return "Read " + std::to_string(start) + ":" + std::to_string(start + count - 1) + " - " + " Error!!!";
}

std::string ReadWordsLogLine(int32_t start, std::span<const uint16_t> words) {
    // A single register is printed without the trailing separator that WordList puts after each
    // word.
    if (words.size() == 1) return Head("Read ", start) + IntToHexStrAnsi(words[0], 4);
    return ReadRegsLogLine(start, words);
}

std::string ReadErrorLogLine(int32_t start) { return Head("Read ", start) + "Error"; }

std::string WriteRegsLogLine(int32_t start, std::span<const uint16_t> words) {
    if (words.size() == 1) return Head("Write ", start) + IntToHexStrAnsi(words[0], 4);
    return Head("Write ", start) + WordList(words, ", ");
}

std::string ConnectLogLine(std::string_view host, uint16_t port, int32_t unitId) {
    return "Connect to hostname \"" + std::string(host) + ":" + std::to_string(port) + "\" with UID = " +
           std::to_string(unitId);
}
