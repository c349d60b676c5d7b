// The six condition boxes every condition editor shares: where they stand for a button layout,
// and what a four-bit condition mask checks and reports.
#include <algorithm>
#include <array>
#include <utility>

#include "core/setup/sens_state_items.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

using C = TSensControl;

// The boxes in the order of the offset table, with their item bits.
constexpr std::array<std::pair<C, uint32_t>, 6> kBoxes = {{{C::BSOn1Box, kCSOn1},
                                                           {C::BSOff1Box, kCSOff1},
                                                           {C::BSOn2Box, kCSOn2},
                                                           {C::BSOff2Box, kCSOff2},
                                                           {C::BSOn12Box, kCSOn12},
                                                           {C::BSOff12Box, kCSOff12}}};

struct Offset {
    int32_t x = 0;
    int32_t y = 0;
};
using Offsets = std::array<Offset, 6>;  // order of kBoxes

// Offsets of the boxes by layout code C (its low bit cleared), column width W and row step R.
Offsets LayoutOffsets(int32_t C, int32_t W, int32_t R) {
    switch (C & 0xFE) {
    case 4:  // turned: the off items on the left
        return {{{W + 10, 0}, {0, 0}, {W + 10, R}, {0, R}, {W + 10, R / 2}, {0, R / 2}}};
    case 6:  // four in a column
        return {{{0, 0}, {0, R}, {0, 3 * R}, {0, 4 * R}, {0, R}, {0, R}}};
    case 8:  // cross
        return {{{W / 2, 0}, {W / 2, 2 * R}, {W + 10, R}, {0, R}, {0, R}, {0, R}}};
    case 10:  // three in a column
        return {{{0, 0}, {0, 2 * R}, {0, R}, {0, 2 * R}, {0, R}, {0, 2 * R}}};
    default:  // standard four fields
        return {{{0, 0}, {0, R}, {W + 10, 0}, {W + 10, R}, {W / 2, 0}, {W / 2, R}}};
    }
}

// SensUniType keeps these bits for the item bits of SensBtn.
int32_t UniTypeMask(int32_t items) {
    switch (items) {
    case 0:
    case 6:
    case 9: return 0x7F000000;
    case 3:
    case 7:
    case 12:
    case 13: return 0x7F000022;
    case 11:
    case 14:
    case 15: return 0x7F0000CC;
    default: return 0x7F000011;
    }
}

}  // namespace

int32_t TUniSensGrafika::ArrangeStateBoxes(int32_t X0, int32_t Y0, TSensChangeHandler handler, int32_t flags) {
    BSRefBoxPoint.TakeOrKeep(X0, Y0);
    const int32_t layout = (flags >> 16) & 0x3F;
    int32_t W = (layout & 0xFE) == 2 ? 300 : 150;
    // A font wider than the one the columns were made for widens them instead of cutting a
    // caption off.
    for (const auto& [box, bit] : kBoxes)
        if (static_cast<uint32_t>(flags) & (bit << 8)) W = std::max(W, CaptionWidth(box));
    const int32_t boxHeight = Control(C::BSOn1Box).Height;
    const int32_t R = boxHeight + 3;
    Offsets offsets = LayoutOffsets(layout, W, R);
    if ((layout & 1) && (flags & 0x80))
        for (size_t i = 0; i < offsets.size(); i += 2) std::swap(offsets[i], offsets[i + 1]);

    int32_t lowest = 0;
    int32_t rightmost = 0;
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        const auto [box, bit] = kBoxes[i];
        TSensControlView& v = Control(box);
        v.Left = X0 + offsets[i].x;
        v.Top = Y0 + offsets[i].y;
        v.Width = W;
        v.Enabled = (static_cast<uint32_t>(flags) & bit) != 0;
        v.Visible = (static_cast<uint32_t>(flags) & (bit << 8)) != 0;
        SetHandler(box, handler);
        lowest = std::max(lowest, offsets[i].y);
        rightmost = std::max(rightmost, v.Left + W + 20);
    }
    BSBottom = Y0 + lowest + boxHeight;

    // Radio buttons of group codes stand in a column right of the boxes.
    if (Control(C::BSCodeRadio0).Visible) {
        int32_t top = Y0;
        for (C radio : {C::BSCodeRadio0, C::BSCodeRadio1, C::BSCodeRadio2, C::BSCodeRadio3}) {
            Control(radio).Left = rightmost;
            Control(radio).Top = top;
            top += R;
        }
        BSBottom = std::max(BSBottom, Control(C::BSCodeRadio3).Bottom());
    }
    return BSBottom;
}

uint8_t TUniSensGrafika::BoxBits(TSensControl box) {
    if (box == C::BSOff12Box) return kCSBothOff;
    if (box == C::BSOn12Box) return kCSBothOn;
    for (const auto& [b, bit] : kBoxes)
        if (b == box) return static_cast<uint8_t>(bit);
    return 0;
}

int32_t TUniSensGrafika::SetStateBoxes(int32_t kind, int32_t mask) {
    const auto m = static_cast<uint32_t>(mask);
    Control(C::BSOn1Box).Checked = (m & kCSOn1) != 0;
    Control(C::BSOff1Box).Checked = (m & kCSOff1) != 0;
    Control(C::BSOn2Box).Checked = (m & kCSOn2) != 0;
    Control(C::BSOff2Box).Checked = (m & kCSOff2) != 0;
    Control(C::BSOff12Box).Checked = (m & kCSBothOff) != 0;
    Control(C::BSOn12Box).Checked = (m & kCSBothOn) != 0;

    // SensBtn: 16 for each reported item, plus the items' bits (inversion reports each
    // item as the other of its pair).
    SensBtn = 0;
    if (kind == 0 || kind == 1) {
        for (uint32_t bit : {kCSOn1, kCSOff1, kCSOn2, kCSOff2}) {
            if (!(m & bit)) continue;
            const uint32_t reported = kind == 0 ? bit : SwapStatePairs(bit);
            SensBtn = (SensBtn | static_cast<int32_t>(reported)) + 16;
        }
    } else if (kind == 2) {
        SensBtn = 24;
        SensUniType = (SensUniType & 0x7F000000) | 0x10;
    }
    SensUniType &= UniTypeMask(SensBtn & 0xF);
    return SensUniType;
}
