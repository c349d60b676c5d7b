/*
 * Shows and rewrites the two-bit fields of byte 27; both click functions end in Merge, which
 * replaces the tag's bits and keeps the others.
 */
#include "core/setup/base_en_rules.h"

namespace {

std::optional<uint8_t> Merge(uint8_t byte27, int32_t tag, int32_t mask) {
    // A zero tag or list index -1 gives mask 0.
    if (mask == 0) return std::nullopt;
    return static_cast<uint8_t>(mask | (byte27 & ~tag));
}

}  // namespace

bool BaseEnManProgChecked(uint8_t byte27) { return ((byte27 >> 2) & 3) == 1; }
bool BaseEnManControlChecked(uint8_t byte27) { return (byte27 & 3) == 1; }
int32_t BaseEnSearchIndex(uint8_t byte27) { return ((byte27 >> 6) & 3) - 1; }

std::optional<uint8_t> BaseEnCheckClick(uint8_t byte27, int32_t tag, bool checked) {
    // Tag 0x0C gives 0x04 (01) when checked, 0x08 (10) when not.
    return Merge(byte27, tag, tag & (checked ? 0x55 : 0xAA));
}

std::optional<uint8_t> BaseEnComboClick(uint8_t byte27, int32_t tag, int32_t index) {
    return Merge(byte27, tag, ((index + 1) << 6) & tag);
}
