// The condition editor of push buttons, rockers, keypads and contacts (groups 0-3): which
// buttons or contact states trigger the link, how they are read, and the group code.
#include <algorithm>

#include "core/setup/sens_display_code.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

using C = TSensControl;

// Converter offer by the display code's bits 14-15 and the working kind nibble H.
int32_t ConverterOffer(uint32_t sensType, int32_t H) {
    switch (sensType & 0xC000) {
    case 0: return H ? H + 3 : 0;  // only when the record already uses a converter
    case 0x4000: return H + 2;     // mask and inversion
    default: return H + 3;         // mask, inversion and compliance
    }
}

}  // namespace

int32_t TUniSensGrafika::BuildButtonPanel() {
    BSLeftTop = FirstRowTop();
    BSBottom = 80;
    const auto st = static_cast<int32_t>(SensType);
    const int32_t mode = SensGroupCodeMode(st);
    ShowGroupCodeControls(mode, &TUniSensGrafika::ButtonPanelChange);
    if (mode != 0 && mode != 3) BSLeftTop += 25;
    // The either-off box stays hidden until the editor is shown.
    const int32_t m = (st >> 8) & 0x2F;
    ArrangeStateBoxes(10, BSLeftTop, &TUniSensGrafika::ButtonPanelChange, m + m * 256 + (st & 0xFF0000));
    const TSensControlView& on2 = Control(C::BSOn2Box);
    FillConvertCombo(on2.Right() + 10, BSLeftTop + 15, &TUniSensGrafika::ButtonPanelChange, 0);
    const std::pair<C, int32_t> captions[] = {{C::BSOn1Box, 8},   {C::BSOff1Box, 4},  {C::BSOn2Box, 2},
                                              {C::BSOff2Box, 1},  {C::BSOff12Box, 5}, {C::BSOn12Box, 0xA}};
    for (const auto& [box, mask] : captions) Control(box).Caption = BSBtMaskDesc(st, mask, LngPath);
    SetGroupHeight(BSBottom, true);
    return st;
}

void TUniSensGrafika::ShowButtonPanel() {
    if (Init) return;
    Init = true;
    const auto st = static_cast<int32_t>(SensType);
    BSCodeMaska = static_cast<int32_t>(SensItemMask(st));
    SensUniType = (SensGroupOf(st) <= 1 ? 15 : 240) | (st & (kSensNeedsAck | kSensNeedsSecurity));
    ShowGroupCode(SensGroupCodeMode(st));
    SensBtn = 0;
    const int32_t H = ActTxRecData[4] & 0xF0;
    const int32_t A = ConverterOffer(SensType, H);
    FillConvertCombo(320, BSLeftTop + 15, &TUniSensGrafika::ButtonPanelChange, A);
    ArrangeStateBoxes(10, BSLeftTop, &TUniSensGrafika::ButtonPanelChange,
                      BSCodeMaska + BSCodeMaska * 256 + ((A & 0x30) == 0x10 ? 0x80 : 0) + (st & 0xFF0000));
    // The group code radio buttons stand where the converter is put: it moves right of them.
    const TSensControlView& codeRadio = Control(C::BSCodeRadio0);
    TSensControlView& converter = Control(C::BSConvertCombo);
    if (codeRadio.Visible) converter.Left = std::max(converter.Left, codeRadio.Right() + 10);
    SetStateBoxes(H >> 4, ActTxRecData[4] & 0xF);
    Init = false;
    DoSensChange();
}

void TUniSensGrafika::ButtonPanelChange(TSensControl Sender) {
    if (Init) return;
    uint8_t& b4 = ActTxRecData[4];
    const TSensControlView& sender = Control(Sender);
    if (const uint8_t bits = BoxBits(Sender)) {
        b4 = static_cast<uint8_t>(sender.Checked ? (b4 | bits) : (b4 & ~bits));
    } else if (Sender == C::BSConvertCombo) {
        const int32_t c = ConvertComboCode(0x30);
        if (c < 0) return;
        b4 = static_cast<uint8_t>((b4 & 0xF) | c);
    } else {
        TakeGroupCode(Sender);
    }
    // Only the items the channel offers (and, with group codes, the code allows) stay.
    const auto st = static_cast<int32_t>(SensType);
    int32_t allowed = (st >> 8) & 0xF;
    if (st & kSensEitherOnItem) allowed |= 0xA;
    if (st & kSensEitherOffItem) allowed |= 5;
    if (SensGroupOf(st) == 1 || SensGroupOf(st) == 3) allowed &= BSCodeMaska;
    b4 &= static_cast<uint8_t>(allowed | 0xF0);
    ShowButtonPanel();
}
