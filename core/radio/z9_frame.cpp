/*
 * Builds and checks the text frames exchanged with the transceiver, and maps frame slots to their
 * type characters. ComposeDataFrame and ValidateFrame are counterparts: the first appends a
 * checksum that brings the byte sum to a multiple of 256, the second tests for that sum. The
 * functions keep no state between calls.
 */
#include "core/radio/z9_frame.h"

#include <array>

std::string DrvStateToStr(int32_t state) {
    static constexpr std::array<const char*, 9> kTexts = {
        "None (thread nebyl spusten)", "Created", "Opening", "Identifying", "Opened",
        "Closing", "Closed", "Error", "Terminated"};
    if (state < 0 || state >= static_cast<int32_t>(kTexts.size())) return "?";
    return kTexts[static_cast<size_t>(state)];
}

char FrameTypeOfSlot(int32_t slot) {
    if (slot < 1 || slot > kFrameSlotCount) return '?';
    return kFrameTypes[static_cast<size_t>(slot - 1)];
}

int32_t FrameSlotOfType(char type) {
    const size_t pos = kFrameTypes.find(type);
    // Slots count from 1, which leaves 0 free for an unknown type; '#' is at position 3 and so is
    // slot 4.
    return pos == std::string_view::npos ? 0 : static_cast<int32_t>(pos) + 1;
}

namespace {

int32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

int32_t HexPairValue(std::string_view text, size_t pos) {
    if (pos + 2 > text.size()) return -1;
    const int32_t hi = HexDigit(text[pos]);
    const int32_t lo = HexDigit(text[pos + 1]);
    if (hi < 0 || lo < 0) return -1;
    return hi * 16 + lo;
}

std::string HexByte(uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
}

int32_t CheckPayload(std::string_view payload) {
    if (payload.size() < 2 || payload.size() > kMaxPayloadDigits || payload.size() % 2 != 0)
        return -2;
    for (size_t i = 0; i < payload.size(); i += 2)
        if (HexPairValue(payload, i) < 0) return -3;
    return 0;
}

uint8_t PayloadChecksum(std::string_view payload) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < payload.size(); i += 2) {
        const int32_t v = HexPairValue(payload, i);
        // A pair that is not hex yields -1 and is left out of the sum.
        if (v > 0) sum += static_cast<uint32_t>(v);
    }
    // For 0102 the sum is 3 and the checksum FD. A sum whose low byte is 0 gives 0x100, which the
    // cast turns into 0.
    return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

std::string ComposeDataFrame(char type, std::string_view payload) {
    std::string frame;
    // The five extra characters are the start, the type, two checksum digits and the end.
    frame.reserve(payload.size() + 5);
    frame += kFrameStart;
    frame += type;
    for (char c : payload) frame += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 32) : c;
    frame += HexByte(PayloadChecksum(payload));
    frame += kFrameEnd;
    return frame;
}

std::string ComposeControlFrame(char type, char control) {
    return {kFrameStart, type, control, kFrameEnd};
}

int32_t ValidateFrame(std::string_view frame, int32_t length) {
    // The size is tested first because the lines below read up to the third character.
    if (length < 4 || frame.size() < 4 || frame.size() < static_cast<size_t>(length)) return -4;
    if (frame[0] != kFrameStart) return -3;
    // Taken as unsigned, so that the results with 256 or 512 added stay positive and their ranges
    // cannot overlap.
    const auto third = static_cast<unsigned char>(frame[2]);
    if (length == 4) {
        switch (frame[2]) {
            case '!': case '.': case '?': case '@': return frame[2];
            default: return third + 256;
        }
    }
    // Start, type and CR make three characters and hex digits come in pairs, so a data frame has
    // an odd length.
    if (length % 2 == 0) return third + 512;
    if (length == 5) return -2;
    uint32_t sum = 0;
    // The sum covers payload and checksum but not the CR: in ":S0102FD" plus CR, 01, 02 and FD add
    // up to 0x100.
    for (size_t i = 2; i + 1 < static_cast<size_t>(length); i += 2) {
        const int32_t v = HexPairValue(frame, i);
        if (v < 0) return -1;
        sum += static_cast<uint32_t>(v);
    }
    return (sum & 0xFF) == 0 ? 0 : -1;
}
