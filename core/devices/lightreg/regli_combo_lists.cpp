/*
 * Builds the item lists for levels and times, pairing each text with the number stored when it is
 * picked. The order in which items are pushed is the order in the list, so the loops count
 * downwards.
 */
#include "core/devices/lightreg/regli_combo_lists.h"

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/regli_texts.h"

void FillRegliLevelCombo(std::vector<ComboListItem>& Box, int32_t Flags, uint32_t Features) {
    if (Flags & 1) Box.clear();
    int32_t regulators = 0;
    // Four regulators take precedence when both capability bits are present.
    if (Features & lf2R29) regulators = (Features & lf2FourLR) ? 4 : (Features & lf2OneLR) ? 1 : 0;
    auto special = [&Box](int32_t value) { Box.push_back({RegliOutLevelText(value, true), value}); };
    if (Flags & 8) {
        // The highest regulator comes first: with four, the codes run 238, 239, 236, 237 and so on
        // down to 232, 233.
        for (int32_t r = regulators - 1; r >= 0; --r) {
            special(232 + 2 * r);
            special(233 + 2 * r);
        }
        for (int32_t r = regulators - 1; r >= 0; --r) {
            special(216 + 2 * r);
            special(217 + 2 * r);
        }
    }
    if (Flags & 4) {
        for (int32_t r = regulators - 1; r >= 0; --r) {
            special(209 + 2 * r);
            special(208 + 2 * r);
        }
    }
    if (Flags & 2)
        for (int32_t v = 200; v >= 0; --v) Box.push_back({RegliOutLevelText(v, false), v});
}

void FillRegliTimeCombo(std::vector<ComboListItem>& Box, int32_t Flags, bool Ext) {
    Box.clear();
    if (!Ext) Flags &= ~0x60;
    const int32_t selectorBits = Flags & 0xFF03;
    auto add = [&](int32_t code, int32_t sel) {
        // Multiplying by 0x5501 copies the two-bit selection into bits 0-1 and into the four pairs
        // of bits 8-15, and the mask keeps the wanted ones. With selector bits 0x300, code 127 and
        // selection 3 give 0x37F, and code 0 with selection 2 gives 0x200.
        const int32_t value = code + ((sel * 0x5501) & selectorBits);
        Box.push_back({RegliTimeText(value, Flags, Ext), value});
    };
    if (Flags & 0x40) add(255, 3);
    if (Flags & 0x20)
        for (int32_t code = 254; code >= 195; --code) add(code, 3);
    if (Flags & 0x10)
        for (int32_t code = 127; code >= 10; --code) add(code, 3);
    if (Flags & 0x08)
        for (int32_t code = 9; code >= 1; --code) add(code, 3);
    if (Flags & 0x04) add(0, 3);
    if (selectorBits != 0)
        for (int32_t sel = 2; sel >= 0; --sel) add(0, sel);
}

std::vector<ComboListItem> CopyRegliTimeCombo(const std::vector<ComboListItem>& Source, int32_t Mask) {
    std::vector<ComboListItem> target = Source;
    if ((Mask & 0xFF00) == 0) return target;
    for (ComboListItem& item : target) {
        const int32_t upper = (item.data >> 8) & 0xFF;
        int32_t bits;
        switch (upper) {
            case 0: bits = 0; break;
            // The upper byte holds either one two-bit pair or the same value in all four. Each
            // case finds that value and writes it into the pairs of Mask: 0x0105 with Mask 0x0C00
            // becomes 0x0405.
            case 0x01: case 0x04: case 0x10: case 0x40: case 0x55: bits = Mask & 0x5500; break;
            case 0x02: case 0x08: case 0x20: case 0x80: case 0xAA: bits = Mask & 0xAA00; break;
            case 0x03: case 0x0C: case 0x30: case 0xC0: case 0xFF: bits = Mask & 0xFF00; break;
            // Pairs with differing values have no single selection to move, so the item stays
            // unchanged.
            default: continue;
        }
        item.data = (item.data & ~0xFF00) | bits;
    }
    return target;
}
