// The condition editor of measured-value transmitters (groups 5 and 6: temperature, humidity,
// light, CO2, analog inputs): any change of the value, a threshold, or the contact states; and
// the check that the receiving device takes links of the group at all.
#include <optional>
#include <string>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/number_format.h"
#include "core/model/program_context.h"
#include "core/setup/analog_threshold.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_text_parts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

using C = TSensControl;

// Kinds of byte 4's high nibble.
constexpr int32_t kKindAnyChange = 0x00;
constexpr int32_t kKindStates = 0x40;
constexpr int32_t kKindThreshold = 0x80;  // bits 4-5 the comparison
constexpr int32_t kKindOneDirection = 0x40;  // within the threshold kinds
// Groups of integer values (5) and of device reals (6).
constexpr int32_t kIntegerGroup = 5;
constexpr int32_t kRealGroup = 6;

// Where the converter and the boxes stand, as the framework's default heights place them:
// the converter level with the kind combo, the boxes below it.
constexpr int32_t kRight = 250;
constexpr int32_t kBoxesBelowConverter = 12;
constexpr int32_t kEditBelowKind = 8;
constexpr int32_t kUnitBelowEditTop = 6;
constexpr int32_t kGroupHeight = 144;

// The comparison texts of the two boxes of contact 1, by bits 4-5 of the kind.
constexpr const char* kComparisons[4][2] = {{"AV/ConvBoxMax", "AV/ConvBoxMin"},
                                            {"AV/ConvBoxMin", "AV/ConvBoxMax"},
                                            {"AV/ConvBoxIs", "AV/ConvBoxIsnt"},
                                            {"AV/ConvBoxIsnt", "AV/ConvBoxIs"}};

// Value range code R: bits 16-19 of the display code.
int32_t RangeCode(uint32_t sensType) { return static_cast<int32_t>((sensType >> 16) & 0xF); }

// The four-bit condition items a channel with these six-bit items offers.
uint8_t OfferedMask(uint32_t items) {
    uint32_t mask = items & 0xF;
    if (items & 0x20) mask |= 0xA;
    if (items & 0x10) mask |= 0x5;
    return static_cast<uint8_t>(mask);
}

}  // namespace

bool TUniSensGrafika::IsPartialNumber(const std::string& text) { return IsPartialThreshold(text); }

bool TUniSensGrafika::CheckIntRange(int64_t& v) const { return ClampIntThreshold(v, RangeCode(SensType)); }

bool TUniSensGrafika::CheckFloatRange(double& x) const {
    bool kept = ClampRealThreshold(x, RangeCode(SensType));
    // Only a receiving device that knows negative thresholds takes them.
    if (x < 0 && !(TxRec && TxRec->IsDeviceFWParam(fwUSMAVnew, fwUSMAVnew))) {
        x = 0;
        kept = false;
    }
    return kept;
}

std::optional<int32_t> TUniSensGrafika::EncodeIntValue(const std::string& text) {
    std::optional<int64_t> v = ReadIntThreshold(text);
    if (!v) return std::nullopt;
    if (!CheckIntRange(*v) && !Init) {
        Control(C::AVValEdit).Caption.clear();
        refillValueEdit_ = true;
    }
    return IntThresholdCode(*v);
}

std::optional<int32_t> TUniSensGrafika::EncodeFloatValue(const std::string& text) {
    std::optional<double> x = ReadRealThreshold(text);
    if (!x) return std::nullopt;
    if (!CheckFloatRange(*x) && !Init && !IsPartialNumber(text)) {
        Control(C::AVValEdit).Caption.clear();
        refillValueEdit_ = true;
    }
    return RealThresholdCode(*x);
}

std::string TUniSensGrafika::ThresholdText() const {
    if (SensGroupNibble(static_cast<int32_t>(SensType)) == kIntegerGroup)
        return std::to_string(IntThresholdValue(AVHodnota));
    return FloatToAutoStr(RealThresholdValue(AVHodnota));
}

void TUniSensGrafika::LeaveValueEdit() {
    if ((ActTxRecData[4] & 0xF0) >= kKindThreshold) Control(C::AVValEdit).Caption = ThresholdText();
}

int32_t TUniSensGrafika::BuildValuePanel() {
    const auto st = static_cast<int32_t>(SensType);
    const TSensChangeHandler handler = &TUniSensGrafika::ValuePanelChange;
    TSensControlView& value = Control(C::P0Ch1Radio);
    value.Caption = SensText(LngPath, "AV/Value");
    value.Visible = true;
    value.Width = 200;
    SetHandler(C::P0Ch1Radio, handler);
    Control(C::P0Ch2Radio).Caption = value.Caption;
    TSensControlView& states = Control(C::P0StateRadio);
    states.Caption = SensText(LngPath, "AV/State");
    states.Visible = SensItemMask(st) != 0;
    SetHandler(C::P0StateRadio, handler);

    TSensControlView& kind = Control(C::P0ConvertCombo);
    kind.Items.clear();
    for (int32_t i = 0; i <= 4; ++i) kind.Items.push_back({SensText(LngPath, "AV/Convert" + std::to_string(i)), i});
    SetHandler(C::P0ConvertCombo, handler);
    SetHandler(C::AVValEdit, handler);
    TSensControlView& edit = Control(C::AVValEdit);
    edit.Top = ControlBottom(C::P0ConvertCombo, kEditBelowKind);
    Control(C::AVValUnitLabel).Top = edit.Top + kUnitBelowEditTop;

    FillConvertCombo(kRight, kind.Top, handler, 0);
    ArrangeStateBoxes(kRight, ControlBottom(C::BSConvertCombo, kBoxesBelowConverter), handler, 31);
    SetGroupHeight(kGroupHeight, true);

    const uint8_t* d = ActTxRecData.data();
    if ((d[4] & 0xC0) == kKindStates) {
        AVCSMask = d[4] & 0xF;
        AVHodnota = 0;
    } else {
        AVCSMask = 15;
        AVHodnota = ThresholdCodeOf(d[4], d[5], d[6]);
    }
    return st;
}

void TUniSensGrafika::ShowValuePanel() {
    if (Init) return;
    Init = true;
    const auto st = static_cast<int32_t>(SensType);
    const TSensChangeHandler handler = &TUniSensGrafika::ValuePanelChange;
    const int32_t G = SensGroupNibble(st);
    SensUniType = 0xF0 | (st & (kSensNeedsAck | kSensNeedsSecurity));
    if (G == kIntegerGroup) SensUniType += 0x400;
    if (G == kRealGroup) SensUniType += 0x800;
    SensBtn = 0;

    const uint8_t* d = ActTxRecData.data();
    const int32_t H = d[4] & 0xF0;
    const int32_t L = d[4] & 0x0F;
    TSensControlView& kind = Control(C::P0ConvertCombo);
    TSensControlView& edit = Control(C::AVValEdit);
    const bool threshold = H >= kKindThreshold;
    if (H < kKindStates) {
        SensUniType &= H == kKindAnyChange ? 0x7F000C00 : 0x7F000000;
        CheckRadio(C::P0Ch1Radio);
        kind.ItemIndex = H == kKindAnyChange ? 0 : -1;
        kind.Enabled = true;
        kind.Visible = H == kKindAnyChange;
        FillConvertCombo(0, 0, handler, 0);
        ArrangeStateBoxes(0, 0, handler, 0x10000);
    } else if (!threshold) {
        SensUniType &= 0x7F0000F0;
        CheckRadio(C::P0StateRadio);
        kind.ItemIndex = -1;
        kind.Enabled = kind.Visible = false;
        const std::pair<C, const char*> boxes[] = {{C::BSOn1Box, "AV/CSOn1"},     {C::BSOff1Box, "AV/CSOff1"},
                                                   {C::BSOn2Box, "AV/CSOn2"},     {C::BSOff2Box, "AV/CSOff2"},
                                                   {C::BSOff12Box, "AV/CSOff12"}, {C::BSOn12Box, "AV/CSOn12"}};
        for (const auto& [box, key] : boxes) Control(box).Caption = SensText(LngPath, key);
        AVCSMask = L;
        const int32_t converter = (H >> 4) & 3;
        FillConvertCombo(0, 0, handler, converter * 16 + 3);
        ArrangeStateBoxes(0, 0, handler, static_cast<int32_t>(SensItemMask(st)) * 257 + 0x10000);
        SetStateBoxes(converter, AVCSMask);
    } else {
        SensUniType &= 0x7F0000F0;
        CheckRadio(C::P0Ch1Radio);
        const int32_t comparison = (H >> 4) & 3;
        kind.ItemIndex = comparison + 1;
        kind.Enabled = kind.Visible = true;
        AVHodnota = ThresholdCodeOf(d[4], d[5], d[6]);
        // The stored value is written into the edit unless its text already stands for it (a
        // number still being typed stays as it is); always into the first "?", into an edit
        // emptied for a value its range changed, which may read as the stored value, and over a
        // text that is no number, which stored nothing.
        const bool refill = edit.Caption == "?" || refillValueEdit_;
        refillValueEdit_ = false;
        const std::string T = ThresholdText();
        const bool partial = IsPartialNumber(edit.Caption);
        if (G == kIntegerGroup) {
            const std::optional<int32_t> typed = EncodeIntValue(edit.Caption);
            if (refill || (typed ? *typed != AVHodnota : !partial)) edit.Caption = T;
        } else {
            const std::optional<int32_t> typed = EncodeFloatValue(edit.Caption);
            if (refill || (!partial && typed != AVHodnota)) edit.Caption = T;
        }
        const std::string tail = " " + T + " " + Control(C::AVValUnitLabel).Caption;
        Control(C::BSOn1Box).Caption = SensText(LngPath, kComparisons[comparison][0]) + tail;
        Control(C::BSOff1Box).Caption = SensText(LngPath, kComparisons[comparison][1]) + tail;
        FillConvertCombo(0, 0, handler, 0);
        // The two boxes of contact 1 in a double-width column; only "both directions" is the user's.
        ArrangeStateBoxes(0, 0, handler, 0x20C04);
        SetStateBoxes(0, (H & 0xC0) == kKindThreshold ? 12 : 8);
    }
    edit.Visible = Control(C::AVValUnitLabel).Visible = threshold;
    FitGroupToShownControls();

    // The receiving device must take links of this group.
    const TTOLKElement* receiver = TxRec ? TxRec->Parent() : nullptr;
    if (!receiver || !receiver->IsUSMCompatibleMsgType(G)) {
        SensUniType = 0;
        SensBtn = 0;
        if (ShowWarning) {
            ShowWarning = false;
            Ctx().messagePort().ShowMessage(MessageRequestFromFlags(LngText(nullptr, "Sens/InvalidCoupl"),
                                                                    MainWindowCaption(), MB_OK | MB_ICONWARNING));
        }
    }
    Init = false;
    DoSensChange();
}

void TUniSensGrafika::ValuePanelChange(TSensControl Sender) {
    if (Init) return;
    uint8_t* d = ActTxRecData.data();
    const int32_t A = d[4] & 0xF0;
    const int32_t L = d[4] & 0x0F;
    const TSensControlView& sender = Control(Sender);
    auto writeThreshold = [&](int32_t kind) {
        d[4] = static_cast<uint8_t>(kind + ((AVHodnota >> 16) & 0xF));
        d[5] = static_cast<uint8_t>(AVHodnota >> 8);
        d[6] = static_cast<uint8_t>(AVHodnota);
    };

    switch (Sender) {
    case C::P0Ch1Radio:
        if (!sender.Checked) return;
        writeThreshold(kKindAnyChange);
        break;
    case C::P0StateRadio:
        if (!sender.Checked) return;
        d[4] = static_cast<uint8_t>((AVCSMask & 0xF) + kKindStates);
        d[5] = d[6] = 0;
        break;
    case C::P0ConvertCombo: {
        const int32_t item = sender.ItemIndex;
        if (item < 0 || item > 4) return;
        d[4] = static_cast<uint8_t>(L + (item == 0 ? kKindAnyChange : kKindThreshold + (item - 1) * 0x10));
        break;
    }
    case C::AVValEdit: {
        const std::optional<int32_t> code = SensGroupNibble(static_cast<int32_t>(SensType)) == kIntegerGroup
                                                 ? EncodeIntValue(sender.Caption)
                                                 : EncodeFloatValue(sender.Caption);
        // A text that is no number stores nothing; the refill shows what is stored.
        if (!code) break;
        AVHodnota = *code;
        writeThreshold(A);
        break;
    }
    case C::BSOn1Box:
    case C::BSOff1Box:
    case C::BSOn2Box:
    case C::BSOff2Box:
    case C::BSOff12Box:
    case C::BSOn12Box:
        if ((A & 0xC0) == kKindStates) {
            // The box's items follow its check mark, limited to what the channel offers.
            const uint8_t offered = OfferedMask(SensItemMask(static_cast<int32_t>(SensType)));
            const uint8_t bits = BoxBits(Sender) & offered;
            const int32_t mask = (sender.Checked ? (L | bits) : (L & ~bits)) & offered;
            d[4] = static_cast<uint8_t>(A + mask);
        } else if (A >= kKindThreshold) {
            // "Both directions" is the box of off 1.
            const bool both = Control(C::BSOff1Box).Checked;
            d[4] = static_cast<uint8_t>((d[4] & 0x3F) + (both ? kKindThreshold : kKindThreshold + kKindOneDirection));
        }
        break;
    case C::BSConvertCombo: {
        if ((A & 0xC0) != kKindStates) break;
        const int32_t code = ConvertComboCode(0x30);
        if (code < 0) return;
        d[4] = static_cast<uint8_t>(L + kKindStates + code);
        break;
    }
    default: break;
    }
    ShowValuePanel();
}
