// The condition editor of data transmitters (groups 9 and 14): any data message, one byte
// compared with a value, or the bits of one byte tested against a mask.
#include <algorithm>
#include <bit>
#include <string>

#include "core/model/hex_texts.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_state_items.h"
#include "core/setup/sens_text_parts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

using C = TSensControl;

// Kinds of byte 4's high nibble.
constexpr int32_t kKindCompare = 0x00;
// An inverted kind is its plain kind plus 0x10, which lets DataPanelChange switch inversion by
// changing that one bit.
constexpr int32_t kKindCompareInverted = 0x10;
constexpr int32_t kKindBits = 0x20;
constexpr int32_t kKindBitsInverted = 0x30;
constexpr int32_t kKindAny = 0xF0;

// What the value combo was last filled with (its tag).
constexpr int32_t kValuesCompare = 16;
constexpr int32_t kValuesBits = 32;

// Group 9 counts bytes from 1 (0 is the data header), group 14 from 0.
bool HeaderGroup(uint32_t sensType) { return SensGroupOf(static_cast<int32_t>(sensType)) == 9; }

}  // namespace

// A negative index gives "!!!". Group 14 passes index + 1 to GetDataName, so its stored byte 0 is
// looked up as 1; group 9 passes its index unchanged and names the header itself.
std::string TUniSensGrafika::DataByteName(int32_t index, bool full) const {
    if (index < 0) return "!!!";
    const auto st = static_cast<int32_t>(SensType);
    const int32_t mode = full ? 0x1111 : 0x1100;
    switch (SensGroupOf(st)) {
    case 9:
        if (index == 0) return full ? "H - " + SensText(LngPath, "DATA/DataHeader") : "H";
        return GetDataName(index, mode, SensObj, st, LngPath);
    case 14: return GetDataName(index + 1, mode, SensObj, st, LngPath);
    default: return "?";
    }
}

// In bit mode the value packs the byte number above the low eight bits: 0x0308 is byte 3 with mask
// 8, whose only bit is number 3, so the name looked up is 3 * 256 + 3 = 771. Otherwise only the
// low eight bits count, and 8 reads "8 (0x08)" with names on.
std::string TUniSensGrafika::DataValueText(int32_t value, bool bitMode, bool withNames) const {
    const int32_t B = value >> 8;
    const int32_t V = value & 0xFF;
    if (!bitMode) return std::to_string(V) + (withNames ? " (0x" + ByteToHex2(static_cast<uint8_t>(V)) + ")" : "");
    std::string text = BitMaskToString(V, "1", "0");
    if (withNames && std::has_single_bit(static_cast<uint32_t>(V))) {
        const int32_t N = std::countr_zero(static_cast<uint32_t>(V));
        text += " - " + GetDataName(B * 256 + N, 0x1111, SensObj, static_cast<int32_t>(SensType), LngPath);
    }
    return text;
}

// Lays out the controls and fills the byte combo from the display code. The value combo is left
// empty, because its items depend on the record's kind and are filled by ShowDataPanel.
int32_t TUniSensGrafika::BuildDataPanel() {
    const auto st = static_cast<int32_t>(SensType);
    const bool header = HeaderGroup(SensType);
    DataCntMin = (st >> 8) & 0x1F;
    DataCntMax = SensDataByteCount(st);
    // Group 14 is limited to 19 bytes. Group 9 is limited to 18 unless its display code has the
    // flag for more.
    if (!header) DataCntMax = std::min(DataCntMax, 19);
    else if (!(st & kSensStateCaption)) DataCntMax = std::min(DataCntMax, 18);
    // Keeps the range ordered when the lowest byte index exceeds the capped count.
    DataCntMin = std::min(DataCntMin, DataCntMax);
    BSLeftTop = FirstRowTop();
    BSBottom = 80;
    TSensControlView& byteCombo = Control(C::P0ConvertCombo);
    TSensControlView& valueCombo = Control(C::P0Ch1KorekceCombo);
    // The row pitch is 120 percent of the combo height, so a height of 20 gives rows 24 apart.
    const int32_t R = byteCombo.Height * 120 / 100;

    const std::pair<C, const char*> radios[] = {
        {C::P0Ch1Radio, "DATA/Convert0"}, {C::P0Ch2Radio, "DATA/Convert1"}, {C::P0StateRadio, "DATA/Convert2"}};
    const TSensControlView& first = Control(C::P0Ch1Radio);
    int32_t top = first.Top;
    for (const auto& [radio, key] : radios) {
        TSensControlView& v = Control(radio);
        v.Visible = true;
        v.Caption = SensText(LngPath, key);
        v.Left = first.Left;
        v.Top = top;
        top += R;
        SetHandler(radio, &TUniSensGrafika::DataPanelChange);
    }

    byteCombo.Items.clear();
    byteCombo.Left = first.Right() + 200;
    byteCombo.Top = first.Top;
    if (header) byteCombo.Items.push_back({DataByteName(0, true), 0});
    // The item value k is what goes into byte 5. With a count of 3, group 9 offers 0 (the header)
    // to 3, and group 14 offers 0 to 2.
    for (int32_t i = 0, k = header ? 1 : 0; i < DataCntMax; ++i, ++k) byteCombo.Items.push_back({DataByteName(k, true), k});
    valueCombo.Items.clear();
    valueCombo.Left = byteCombo.Left;
    valueCombo.Width = byteCombo.Width;
    valueCombo.Top = byteCombo.Top + R;
    // The captions end 10 pixels left of their combos, level with their bottoms.
    const std::pair<C, const TSensControlView*> labels[] = {{C::SensUni1Label, &byteCombo},
                                                             {C::SensUni2Label, &valueCombo}};
    for (const auto& [label, combo] : labels) {
        TSensControlView& v = Control(label);
        v.Left = combo->Left - 10 - v.Width;
        v.Top = combo->Bottom() - v.Height;
    }
    Control(C::SensUni1Label).Caption = SensText(LngPath, "DATA/SelectByte");
    SetHandler(C::P0ConvertCombo, &TUniSensGrafika::DataPanelChange);
    SetHandler(C::P0Ch1KorekceCombo, &TUniSensGrafika::DataPanelChange);

    BSLeftTop = valueCombo.Top + R;
    BSConvertLeftTop = {valueCombo.Left - 160, BSLeftTop};
    // A code of 0 hides the converter combo until ShowDataPanel asks for its items.
    FillConvertCombo(0, 0, &TUniSensGrafika::DataPanelChange, 0);
    ArrangeStateBoxes(valueCombo.Left, BSLeftTop, &TUniSensGrafika::DataPanelChange, 31);
    SetGroupHeight(BSBottom, true);
    return st;
}

// Redraws the panel from bytes 4-6 of the working record, which hold the condition; the controls
// only mirror them. Init stays set during the redraw so that change handlers return at once
// instead of writing half-updated controls back. It is cleared before DoSensChange.
void TUniSensGrafika::ShowDataPanel() {
    if (Init) return;
    Init = true;
    const auto st = static_cast<int32_t>(SensType);
    const bool header = HeaderGroup(SensType);
    // Starts with both the group bit and 0xF0 set; the branch for the kind then masks away what
    // does not apply. The acknowledgement and security bits survive each of those masks.
    SensUniType = 0xF0 + (header ? 0x2000 : 0x4000) + (st & (kSensNeedsAck | kSensNeedsSecurity));
    SensBtn = 0;
    const int32_t B5 = ActTxRecData[5];
    const int32_t B6 = ActTxRecData[6];
    const int32_t H = ActTxRecData[4] & 0xF0;
    const int32_t L = ActTxRecData[4] & 0x0F;
    // The byte number as GetDataName counts it: a stored 2 stays 2 for group 9 and becomes 3 for
    // group 14.
    const int32_t I = (B5 & 0x1F) + (header ? 0 : 1);
    // Packs the layout: low bits for the state boxes, bits 8-11 for the converter items, bits
    // 12-13 for the selected converter. Zero leaves the converter hidden and the boxes unset.
    int32_t W = 0;
    TSensControlView& byteCombo = Control(C::P0ConvertCombo);
    TSensControlView& valueCombo = Control(C::P0Ch1KorekceCombo);
    TSensControlView& valueLabel = Control(C::SensUni2Label);
    // The byte and value combos with their captions.
    auto showByteAndValue = [&](bool shown) {
        // Visibility matters beyond looks: DataPanelChange takes a value from either combo only
        // while it is visible.
        byteCombo.Enabled = byteCombo.Visible = shown;
        Control(C::SensUni1Label).Visible = valueCombo.Visible = valueLabel.Visible = shown;
        if (shown) byteCombo.SelectValue(B5 & 0x1F);
    };
    auto boxCaptions = [this](const std::string& on1, const std::string& off1, const std::string& on2,
                              const std::string& off2) {
        Control(C::BSOn1Box).Caption = on1;
        Control(C::BSOff1Box).Caption = off1;
        Control(C::BSOn2Box).Caption = on2;
        Control(C::BSOff2Box).Caption = off2;
    };

    if (H == kKindCompare || H == kKindCompareInverted) {
        SensUniType &= 0x7F0000F0;
        CheckRadio(C::P0Ch2Radio);
        showByteAndValue(true);
        // 0x20F offers the mask and inversion items with the mask selected; 0x120F offers the same
        // two and selects inversion.
        W = H == kKindCompare ? 0x20F : 0x120F;
        const std::string N = DataByteName(B5 & 0x1F, false);
        const std::string T = DataValueText(B6, false, false);
        boxCaptions(N + " == " + T, N + " <> " + T, N + " > " + T, N + " <= " + T);
        // The tag tells which list the combo holds, so its 256 items are rebuilt only after a
        // change of kind or a tag reset by DataPanelChange.
        if (valueCombo.Tag != kValuesCompare) {
            valueCombo.Tag = kValuesCompare;
            valueCombo.Items.clear();
            for (int32_t i = 0; i < 256; ++i) valueCombo.Items.push_back({DataValueText(i, false, true), i});
            valueLabel.Caption = SensText(LngPath, "DATA/ComparisonValue");
        }
        valueCombo.SelectValue(B6);
    } else if (H == kKindBits || H == kKindBitsInverted) {
        SensUniType &= 0x7F0000F0;
        CheckRadio(C::P0StateRadio);
        showByteAndValue(true);
        W = H == kKindBits ? 0x20F : 0x120F;
        const std::string N = DataByteName(B5, false);
        const std::string M1 = BitMaskToString(B6, "1", "0");
        const std::string M2 = BitMaskToString(B6, "1", "x");
        // The first pair asks whether at least one masked bit is set, the second compares the byte
        // with a pattern in which the unmasked bits are shown as x.
        boxCaptions("(" + N + " and " + M1 + ") > 0 ", "(" + N + " and " + M1 + ") == 0 ", N + " == " + M2,
                    N + " <> " + M2);
        if (valueCombo.Tag != kValuesBits) {
            valueCombo.Tag = kValuesBits;
            valueCombo.Items.clear();
            // The single bits with their names first, then every mask.
            for (int32_t bit = 1; bit < 256; bit <<= 1)
                valueCombo.Items.push_back({DataValueText(I * 256 + bit, true, true), bit});
            // Single-bit masks therefore appear twice, once with a name and once without. Mask 0
            // is not offered.
            for (int32_t i = 1; i < 256; ++i) valueCombo.Items.push_back({DataValueText(I * 256 + i, true, false), i});
            valueLabel.Caption = SensText(LngPath, "DATA/BitsForTesting");
        }
        valueCombo.SelectValue(B6);
    } else if (H == kKindAny) {
        // Any data message needs no byte or value, so this keeps the group bits and drops 0xF0,
        // the reverse of the two kinds above.
        SensUniType &= 0x7F006000;
        CheckRadio(C::P0Ch1Radio);
        showByteAndValue(false);
    } else {
        // Kinds this editor does not edit.
        SensUniType &= 0x7F000000;
        showByteAndValue(false);
    }

    FillConvertCombo(0, 0, &TUniSensGrafika::DataPanelChange, (W >> 8) & 0xFF);
    // For the plain kinds E is 0x0F and the layout code 0x10F0F; inversion adds 0x80, giving 0x8F
    // and 0x18F8F. With W = 0 the code is 0x30000.
    int32_t E = W & 0x2F;
    if ((W >> 12) == 1) E += 0x80;
    ArrangeStateBoxes(0, 0, &TUniSensGrafika::DataPanelChange, (E & 3) ? E + E * 256 + 0x10000 : 0x30000);
    if (W) SetStateBoxes((W >> 12) & 3, L);
    Init = false;
    DoSensChange();
}

// Writes one control's change into bytes 4-6, then redraws everything from them. The Init check
// stops the redraw from coming back here.
void TUniSensGrafika::DataPanelChange(TSensControl Sender) {
    if (Init) return;
    uint8_t* d = ActTxRecData.data();
    const int32_t A = d[4] & 0xF0;
    const int32_t L = d[4] & 0x0F;
    const TSensControlView& sender = Control(Sender);
    TSensControlView& valueCombo = Control(C::P0Ch1KorekceCombo);
    const auto firstByte = static_cast<uint8_t>(HeaderGroup(SensType) ? 1 : 0);
    // A kind this editor edits keeps its condition items; any other starts afresh.
    const bool edited = A <= kKindBitsInverted;
    // A new kind: from an edited one its items carry over, else it starts with items 8 and 4
    // on the first byte and the fresh value.
    auto startKind = [&](int32_t kind, uint8_t freshValue) {
        // Only the low nibble is carried over, so inversion is dropped: 0x1C switched to the bit
        // test becomes 0x2C. Bytes 5 and 6 stay as they are.
        if (edited) {
            d[4] = static_cast<uint8_t>(L + kind);
        } else {
            d[4] = static_cast<uint8_t>(kind + kCSOn1 + kCSOff1);
            d[5] = firstByte;
            d[6] = freshValue;
        }
        // Zero matches neither list, which forces ShowDataPanel to refill the value combo.
        valueCombo.Tag = 0;
    };
    switch (Sender) {
    case C::P0Ch1Radio:
        // A radio that is not checked must not write its kind into the record.
        if (!sender.Checked) break;
        // Filling all three bytes makes the high nibble 0xF0, the kind for any data message.
        d[4] = d[5] = d[6] = 0xFF;
        valueCombo.Tag = 0;
        break;
    case C::P0Ch2Radio:
        if (sender.Checked) startKind(kKindCompare, 0);
        break;
    case C::P0StateRadio:
        if (sender.Checked) startKind(kKindBits, 0xFF);
        break;
    case C::P0ConvertCombo:
        // A negative value means no usable selection; storing it would put a wrong byte number
        // into the record.
        if (!sender.Visible || sender.SelectedValue() < 0) break;
        d[5] = static_cast<uint8_t>(sender.SelectedValue());
        // The bit names of the value combo belong to the byte.
        valueCombo.Tag = 0;
        break;
    case C::P0Ch1KorekceCombo:
        if (sender.Visible && sender.SelectedValue() >= 0) d[6] = static_cast<uint8_t>(sender.SelectedValue());
        break;
    case C::BSOn1Box:
    case C::BSOff1Box:
    case C::BSOn2Box:
    case C::BSOff2Box:
    case C::BSOff12Box: {
        const uint8_t bits = BoxBits(Sender);
        // Touches only the bits of this box, so the kind and the other items survive.
        d[4] = static_cast<uint8_t>(sender.Checked ? (d[4] | bits) : (d[4] & ~bits));
        break;
    }
    case C::BSConvertCombo:
        // Elsewhere bit 0x10 belongs to the kind itself: clearing it in 0xFF would give 0xEF, a
        // kind this panel does not edit.
        if (!edited) break;
        d[4] = static_cast<uint8_t>(ConvertComboCode(0x30) == 16 ? (d[4] | 0x10) : (d[4] & ~0x10));
        break;
    default: break;
    }
    // Runs even when nothing was stored, so the controls return to what the record holds.
    ShowDataPanel();
}
