/*
 * Converts between a lamp's name with its known answers and a single text, the writer and the
 * reader sharing one marker and one pair format.
 */
#include "core/devices/dali/dali_lamp_cache_text.h"

#include <string_view>

#include "core/devices/dali/dali_lamp.h"
#include "core/model/hex_texts.h"

namespace {

constexpr std::string_view kStateMarker = "\t #STATE=";

// Two hexadecimal digits at `pos` (0-based), strictly: no prefix characters.
bool StrictHexPair(const std::string& s, size_t pos, uint8_t& b) {
    uint8_t hi = 0;
    uint8_t lo = 0;
    // HexCharToNibble is given positions counted from 1.
    const int p = static_cast<int>(pos) + 1;
    if (!HexCharToNibble(s, hi, p) || !HexCharToNibble(s, lo, p + 1)) return false;
    b = static_cast<uint8_t>(hi << 4 | lo);
    return true;
}

}  // namespace

std::string DaliLampCacheText(const std::string& name, const std::array<int32_t, 256>& values) {
    std::string pairs;
    for (size_t op = 0; op < values.size(); ++op) {
        if (!(values[op] & kDaliValValid)) continue;
        // Opcode 153 with answer 6 is written as "9906"; flag bits are not stored.
        pairs += ByteToHex2(static_cast<uint8_t>(op));
        pairs += ByteToHex2(static_cast<uint8_t>(values[op] & 0xFF));
    }
    return pairs.empty() ? name : name + std::string(kStateMarker) + pairs;
}

void ReadDaliLampCacheText(const std::string& text, std::string& name, std::array<int32_t, 256>& values) {
    const size_t marker = text.find(kStateMarker);
    // Without a marker the length is npos, so the whole text becomes the name.
    name = text.substr(0, marker);
    if (marker == std::string::npos) return;
    for (size_t pos = marker + kStateMarker.size(); pos + 4 <= text.size(); pos += 4) {
        uint8_t op = 0;
        uint8_t value = 0;
        if (!StrictHexPair(text, pos, op) || !StrictHexPair(text, pos + 2, value)) break;
        // Replaces the whole word, so request and error flags held before are dropped.
        values[op] = value | kDaliValValid;
    }
}
