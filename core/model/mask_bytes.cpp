/*
 * Overlays a hexadecimal template on existing bytes, half byte by half byte.
 */
#include "core/model/mask_bytes.h"

#include <algorithm>

#include "core/model/hex_texts.h"

size_t WriteMaskBytes(std::span<uint8_t> bytes, std::string_view mask) {
    const size_t count = std::min(bytes.size(), mask.size() / 2);
    const auto half = [](char c, int kept) { return c == 'x' ? kept : std::max(HexDigitValue(c), 0); };
    for (size_t i = 0; i < count; ++i) {
        const uint8_t old = bytes[i];
        // Template "1x" over 0xAB gives 0x1B: the high half is replaced, the low half kept.
        bytes[i] = static_cast<uint8_t>(half(mask[2 * i], old >> 4) << 4 | half(mask[2 * i + 1], old & 0x0F));
    }
    return count;
}
