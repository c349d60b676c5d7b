// The condition editor of percent-value transmitters (groups 4 and 7: dimmer-like controls,
// regulators): a range of the levels, the first level (as it is, with an offset or replaced by
// a compare value), the second level, or the contact states.
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_text_parts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

using C = TSensControl;

// Kinds of byte 4's high nibble.
constexpr int32_t kKindRange = 0x00;
constexpr int32_t kKindRangeInverted = 0x10;
// The states take the nibbles 0x40 to 0x70, with the way they are linked in bits 4 and 5.
// ShowPercentPanel sorts the kinds by less-than tests, so it relies on the order of these values.
constexpr int32_t kKindStates = 0x40;
constexpr int32_t kKindLevel1 = 0x80;
constexpr int32_t kKindLevel2 = 0xC0;
// $90-$B0 offsets, $D0-$F0 compare values: bit 4 for level 1, bit 5 for level 2.
constexpr int32_t kKindCompare = 0xD0;
// Added to kKindLevel1 these bits mean offsets, added to kKindLevel2 compare values: 0x80 + 0x10 =
// 0x90 is an offset on level 1, 0xC0 + 0x20 = 0xE0 a compare value on level 2.
constexpr int32_t kCorrection1 = 0x10;
constexpr int32_t kCorrection2 = 0x20;
// The state radio button starts a compliance with "on 1".
constexpr uint8_t kFreshStates = 0x68;

// Items of the correction combos.
constexpr int32_t kNoCorrection = 0;
// These numbers serve as item values and also as ItemIndex, so the items must stay in this order
// without gaps.
constexpr int32_t kOffset = 1;
constexpr int32_t kCompareValue = 2;

// Which value controls show (the visibility flags F).
constexpr int32_t kShowConvert = 0x100;
// The low digit belongs to level 1 and the next one to level 2, which lets kFirstValueOnly strip
// the second level in one step: 0x111 & 0xF0F = 0x101.
constexpr int32_t kShowCorrection1 = 0x01;
constexpr int32_t kShowCompare1 = 0x02;
constexpr int32_t kShowOffset1 = 0x04;
constexpr int32_t kShowCorrection2 = 0x10;
constexpr int32_t kShowCompare2 = 0x20;
constexpr int32_t kShowOffset2 = 0x40;
// A channel without a second value shows none of its controls.
constexpr int32_t kFirstValueOnly = 0xF0F;

constexpr int32_t kHalfPercentSteps = 200;

const C kRadios[] = {C::P0Ch1Radio, C::P0Ch2Radio, C::P0StateRadio};
const C kValueCombos[] = {C::P0ConvertCombo,  C::P0Ch1KorekceCombo, C::P0Ch2KorekceCombo, C::P0Ch1CValCombo,
                          C::P0Ch2CValCombo,  C::P0Ch1OffsetCombo,  C::P0Ch2OffsetCombo};

// Compare values: every half percent.
std::vector<TSensItem> CompareItems() {
    // The loop includes its upper end, giving 201 items from 0 to 100 percent; an item's value
    // equals its index.
    std::vector<TSensItem> items;
    for (int32_t i = 0; i <= kHalfPercentSteps; ++i) items.push_back({HalfPercent(static_cast<uint32_t>(i)), i});
    return items;
}

// Offsets: signed bytes in half percent, from + 63,5 % down to - 64,0 %.
std::vector<TSensItem> OffsetItems() {
    std::vector<TSensItem> items;
    for (int32_t n = 255; n >= 0; --n) {
        // Adding 128 turns the falling counter into the stored byte. n = 255 gives 127, or + 63.5
        // %; n = 128 gives 0; n = 127 gives 255, or - 0.5 %; n = 0 gives 128, or - 64 %.
        const int32_t v = (n + 128) % 256;
        const bool plus = n >= 128;
        const auto m = static_cast<uint32_t>(plus ? v : 256 - v);
        items.push_back({(plus ? "+ " : "- ") + HalfPercent(m), v});
    }
    return items;
}

// The value combos of a level: compare value and offset.
bool IsLevel1Value(C c) { return c == C::P0Ch1CValCombo || c == C::P0Ch1OffsetCombo; }
bool IsLevel2Value(C c) { return c == C::P0Ch2CValCombo || c == C::P0Ch2OffsetCombo; }

}  // namespace

// Places the controls, fills their items and attaches the handler. Which value combos are seen
// depends on the record and is left to ShowPercentPanel.
int32_t TUniSensGrafika::BuildPercentPanel() {
    const auto st = static_cast<int32_t>(SensType);
    const TSensChangeHandler handler = &TUniSensGrafika::PercentPanelChange;
    const bool second = (st & kSensSecondValue) != 0;
    BSLeftTop = FirstRowTop();
    BSBottom = 80;
    // The value rows stand below the group code controls.
    BSLeftTop = SetupGroupCodeControls(BSLeftTop, st, handler);
    // The rows are moved from the top down, because the group code controls may have taken space
    // and ControlBottom measures from the row just above.
    for (C radio : kRadios) Control(radio).Top = BSLeftTop;
    Control(C::P0ConvertCombo).Top = ControlBottom(C::P0StateRadio, 3);
    for (C c : {C::P0Ch1KorekceCombo, C::P0Ch2KorekceCombo}) Control(c).Top = ControlBottom(C::P0ConvertCombo, 3);
    for (C c : {C::P0Ch1CValCombo, C::P0Ch2CValCombo, C::P0Ch1OffsetCombo, C::P0Ch2OffsetCombo})
        Control(c).Top = ControlBottom(C::P0Ch1KorekceCombo, 3);
    // The four value combos share one row, so any of them could serve as the measure.
    const int32_t combosBottom = ControlBottom(C::P0Ch2OffsetCombo, 3);

    const std::pair<C, const char*> captions[] = {
        {C::P0Ch1Radio, "P0/FirstVal"}, {C::P0Ch2Radio, "P0/SecondVal"}, {C::P0StateRadio, "P0/State"}};
    for (const auto& [radio, key] : captions) {
        Control(radio).Caption = SensText(LngPath, key);
        Control(radio).Visible = radio != C::P0Ch2Radio || second;
        SetHandler(radio, handler);
    }

    // The values are 0 for the first level and 2 for the range. PercentPanelChange decides by
    // these values, not by the position in the list.
    Control(C::P0ConvertCombo).Items = {{SensText(LngPath, "P0/Convert0"), 0}, {SensText(LngPath, "P0/Convert2"), 2}};
    for (C c : {C::P0Ch1KorekceCombo, C::P0Ch2KorekceCombo})
        Control(c).Items = {{LngText(nullptr, "Sens/P0/Modify0"), kNoCorrection},
                            {LngText(nullptr, "Sens/P0/Modify1"), kOffset},
                            {LngText(nullptr, "Sens/P0/Modify2"), kCompareValue}};
    Control(C::P0Ch1CValCombo).Items = Control(C::P0Ch2CValCombo).Items = CompareItems();
    Control(C::P0Ch1OffsetCombo).Items = Control(C::P0Ch2OffsetCombo).Items = OffsetItems();
    // The second column is never shown without a second value, so the first correction combo can
    // take the full width.
    if (!second) Control(C::P0Ch1KorekceCombo).Width = Control(C::P0ConvertCombo).Width;
    for (C c : kValueCombos) SetHandler(c, handler);

    // Converter and boxes right of the value rows: places stored, nothing shown yet.
    const int32_t left = Control(C::P0StateRadio).Left + 20;
    // Starts again just under the radio buttons: the converter and boxes form a second column
    // beside the value combos, not a row below them.
    BSLeftTop = ControlBottom(C::P0StateRadio, 3);
    BSLeftTop = FillConvertCombo(left, BSLeftTop, handler, 0);
    BSLeftTop = ArrangeStateBoxes(left, BSLeftTop, handler, 31);
    // The lower of the two columns sets the group's height. The gap of 3 is already included in
    // combosBottom.
    SetGroupHeight(combosBottom < BSLeftTop ? BSLeftTop + 3 : combosBottom, true);
    return st;
}

// Derives the whole panel from the record: the high nibble of byte 4 selects the kind, and each
// kind fills B with what the converter and boxes offer and F with the value combos to show. The
// layout and visibility steps after the branches work from these two.
void TUniSensGrafika::ShowPercentPanel() {
    if (Init) return;
    // Writing to the controls may raise change events; with Init set, PercentPanelChange ignores
    // them and a nested call of this method returns at once.
    Init = true;
    const auto st = static_cast<int32_t>(SensType);
    const TSensChangeHandler handler = &TUniSensGrafika::PercentPanelChange;
    const bool second = (st & kSensSecondValue) != 0;
    const bool group7 = SensGroupNibble(st) == 7;
    // Starts with all of 0x3F0. The branches then keep either 0xF0, for ranges, states and
    // unedited kinds, or 0x300, for the levels.
    SensUniType = 0x3F0 | (st & (kSensNeedsAck | kSensNeedsSecurity));
    SensBtn = 0;
    ShowGroupCode(SensGroupCodeMode(st));

    const int32_t b4 = ActTxRecData[4];
    const int32_t H = b4 & 0xF0;
    const int32_t L = b4 & 0x0F;
    TSensControlView& convert = Control(C::P0ConvertCombo);
    int32_t B = 0;  // offer of the converter (bits 8-15) and the boxes (bits 0-5)
    int32_t F = 0;  // value controls shown
    // The correction combos offer the compare value, or not.
    auto offerCompare = [this](bool offered) {
        // The size tests make repeated calls harmless: the item is added only when missing and
        // removed only when present. It is the last one, so the indices of the other two do not
        // move.
        for (C c : {C::P0Ch1KorekceCombo, C::P0Ch2KorekceCombo}) {
            std::vector<TSensItem>& items = Control(c).Items;
            if (offered && items.size() < 3) items.push_back({LngText(nullptr, "Sens/P0/Modify2"), kCompareValue});
            if (!offered && items.size() == 3) items.pop_back();
        }
    };
    auto firstValue = [&] {
        SensUniType &= 0x7F000300;
        CheckRadio(C::P0Ch1Radio);
        SelectConvertItem(0);
        convert.Enabled = true;
    };

    if (H == kKindRange || H == kKindRangeInverted) {
        SensUniType &= 0x7F0000F0;
        CheckRadio(C::P0Ch1Radio);
        SelectConvertItem(2);
        convert.Enabled = true;
        F = kShowConvert | kShowCompare1 | kShowCompare2;
        // The two values differ in bit 12, which is later passed to SetStateBoxes as link 1
        // instead of 0 and marks the offer as inverted.
        B = H == kKindRange ? 0x20F : 0x120F;
        const std::string first = "(" + Control(C::P0Ch1Radio).Caption + ") ";
        const std::string secondName = "(" + Control(C::P0Ch2Radio).Caption + ") ";
        // In a range, bytes 5 and 6 are the limits of the two levels and go into the box captions,
        // so the captions must be rebuilt whenever a limit changes.
        const std::string V5 = HalfPercent(ActTxRecData[5]);
        const std::string V6 = HalfPercent(ActTxRecData[6]);
        Control(C::BSOn1Box).Caption = first + "> " + V5;
        Control(C::BSOff1Box).Caption = first + "<= " + V5;
        Control(C::BSOn2Box).Caption = secondName + "> " + V6;
        Control(C::BSOff2Box).Caption = secondName + "<= " + V6;
        if (!second) {
            // Drops the box offers in bits 0 and 1 and keeps bits 2 and 3, while the converter's
            // part in the high byte is unchanged.
            B &= 0xFF0C;
            F &= kFirstValueOnly;
        }
    } else if (H < kKindStates) {
        SensUniType &= 0x7F0000F0;  // kinds this editor does not edit
    } else if (H < kKindLevel1) {
        SensUniType &= 0x7F0000F0;
        CheckRadio(C::P0StateRadio);
        SelectConvertItem(-1);
        convert.Enabled = false;
        // Moves the link from bits 4 and 5 of byte 4 to bits 12 and 13: 0x60 gives 2 * 4096 =
        // 0x2000. Bits 20 and 21 of the type land in bits 10 and 11, where the warning below tests
        // them.
        B = ((H >> 4) & 3) * 4096 + 0x300 + static_cast<int32_t>(SensItemMask(st)) + ((st >> 10) & 0xC00);
        const std::pair<C, const char*> boxes[] = {{C::BSOn1Box, "P0/CSOn1"},     {C::BSOff1Box, "P0/CSOff1"},
                                                   {C::BSOn2Box, "P0/CSOn2"},     {C::BSOff2Box, "P0/CSOff2"},
                                                   {C::BSOff12Box, "P0/CSOff12"}, {C::BSOn12Box, "P0/CSOn12"}};
        // A range leaves level texts in four of these boxes, so the captions are written anew for
        // the states.
        for (const auto& [box, key] : boxes) Control(box).Caption = SensText(LngPath, key);
    } else if (H == kKindLevel1) {
        firstValue();
        offerCompare(true);
        Control(C::P0Ch1KorekceCombo).ItemIndex = Control(C::P0Ch2KorekceCombo).ItemIndex = kNoCorrection;
        F = group7 ? 0 : kShowConvert | kShowCorrection1 | kShowCorrection2;
    } else if (H == kKindLevel2) {
        SensUniType &= 0x7F000300;
        CheckRadio(C::P0Ch2Radio);
        SelectConvertItem(1);  // no such item: nothing selected
        convert.Enabled = false;
        F = group7 ? 0 : kShowConvert;
    } else {
        // Offsets ($90-$B0) or compare values ($D0-$F0) on the levels of bits 4 and 5.
        const bool compare = H > kKindLevel2;
        const int32_t item = compare ? kCompareValue : kOffset;
        firstValue();
        offerCompare(compare);
        F = kShowConvert | kShowCorrection1 | kShowCorrection2;
        // H = 0xE0 is a compare kind with bit 5 alone: level 1 shows no correction, level 2 its
        // compare combo, and F becomes 0x111 + 0x20 = 0x131. H = 0xB0 shows both offsets, giving
        // 0x155.
        Control(C::P0Ch1KorekceCombo).ItemIndex = (H & kCorrection1) ? item : kNoCorrection;
        Control(C::P0Ch2KorekceCombo).ItemIndex = (H & kCorrection2) ? item : kNoCorrection;
        if (H & kCorrection1) F += compare ? kShowCompare1 : kShowOffset1;
        if (H & kCorrection2) F += compare ? kShowCompare2 : kShowOffset2;
    }
    if (H >= kKindLevel1 && !second) F &= kFirstValueOnly;

    Control(C::P0Ch1Radio).Left = 8;
    Control(C::P0Ch2Radio).Left = 120;
    const int32_t left = Control(C::P0StateRadio).Left + 20;
    BSLeftTop = ControlBottom(C::P0StateRadio, 3);
    const int32_t A = (B >> 8) & 0xFF;
    BSLeftTop = FillConvertCombo(left, BSLeftTop, handler, A);
    // Bit 7 marks an inverted offer, and the byte is then doubled into the next one. The range
    // offer 0x20F gives 0x0F, 0x0F0F and finally 0x10F0F; the inverted 0x120F gives 0x8F, 0x8F8F
    // and 0x18F8F.
    int32_t E = (B & 0x2F) + ((A & 0xF0) == 0x10 ? 128 : 0);
    E += E * 256;
    BSLeftTop = ArrangeStateBoxes(left, BSLeftTop, handler, E + ((E & 3) ? 0x10000 : 0x30000));
    if (B & 0xFFFF) SetStateBoxes((B >> 12) & 3, L);

    // A channel offering compliance with all its states, linked by a plain or inverted mask.
    TSensControlView& warning = Control(C::SensUni2Label);
    // The mask 0xE0 leaves out bit 4, so the kinds 0x40 and 0x50 pass while 0x60 and 0x70 do not.
    // With no state chosen there is nothing to warn about.
    warning.Visible = (B & 0xC00) == 0xC00 && (b4 & 0xE0) == kKindStates && L != 0;
    if (warning.Visible) {
        warning.Caption = SensText(LngPath, "P0/WarnCSAll") + " ";
        warning.Hint = LngUnescape(SensText(LngPath, "P0/WarnCSAllhint"), false);
        warning.ShowHint = true;
        warning.Bold = warning.Italic = true;
        warning.FontColor = kSensWarningColor;
        // CreateControls made this label right-aligned; unless that is switched off, its text
        // would grow to the left instead of starting at Left.
        warning.AlignRight = false;
        warning.Top = BSLeftTop;
        warning.Left = Control(C::BSConvertCombo).Left + 20;
    }

    const std::pair<C, int32_t> shown[] = {
        {C::P0ConvertCombo, kShowConvert},   {C::P0Ch1KorekceCombo, kShowCorrection1},
        {C::P0Ch2KorekceCombo, kShowCorrection2}, {C::P0Ch1CValCombo, kShowCompare1},
        {C::P0Ch1OffsetCombo, kShowOffset1}, {C::P0Ch2CValCombo, kShowCompare2},
        {C::P0Ch2OffsetCombo, kShowOffset2}};
    // A shown value combo takes its selection from byte 5 or 6. A byte without an item, such as
    // 220 among the compare values, leaves the combo with nothing selected.
    for (const auto& [combo, flag] : shown) {
        TSensControlView& v = Control(combo);
        v.Visible = (F & flag) != 0;
        if (!v.Visible) continue;
        if (IsLevel1Value(combo)) v.SelectValue(ActTxRecData[5]);
        if (IsLevel2Value(combo)) v.SelectValue(ActTxRecData[6]);
    }
    // Must follow the visibility loop, since it measures only the controls that are shown.
    FitGroupToShownControls();
    Init = false;
    DoSensChange();
}

// Turns one user action into a change of the record and then redraws the panel from it, so the
// controls hold no state of their own. The early returns leave both the record and the panel as
// they were.
void TUniSensGrafika::PercentPanelChange(TSensControl Sender) {
    if (Init) return;
    uint8_t* d = ActTxRecData.data();
    const int32_t A = d[4];
    const int32_t K = A & 0xF0;
    const int32_t L = A & 0x0F;
    const TSensControlView& sender = Control(Sender);
    auto setByte4 = [d](int32_t value) { d[4] = static_cast<uint8_t>(value); };
    // No correction on a level: its bit goes; a compare kind left without compare values is
    // the first level as it is (not the second level, which the nibble would then read).
    auto clearCorrection = [&](int32_t bit) {
        // Taking bit 4 from 0xD5 leaves 0xC5, which would read as the second level, so it becomes
        // 0x85. From 0xF5 the result 0xE5 still has a compare value and stays.
        int32_t b4 = d[4] & ~bit;
        if (K >= kKindCompare && (b4 & 0xF0) == kKindLevel2) b4 = kKindLevel1 + (b4 & 0x0F);
        setByte4(b4);
    };

    if (TakeGroupCode(Sender)) {
        // bytes 5 and 6 hold the code
    } else if (Sender == C::P0Ch1Radio || Sender == C::P0Ch2Radio || Sender == C::P0StateRadio) {
        // The button that loses its check may report a change too; only the newly checked one may
        // write the kind.
        if (!sender.Checked) return;
        // The level kinds keep the low nibble, whereas the state button replaces the whole byte,
        // its states included.
        if (Sender == C::P0Ch1Radio) setByte4(L + kKindLevel1);
        else if (Sender == C::P0Ch2Radio) setByte4(L + kKindLevel2);
        else setByte4(kFreshStates);
    } else if (Sender == C::P0ConvertCombo) {
        const int32_t v = sender.SelectedValue();
        if (v < 0) return;
        setByte4(L + (v == 0 ? kKindLevel1 : v == 1 ? kKindLevel2 : kKindRange));
    } else if (Sender == C::P0Ch1KorekceCombo || Sender == C::P0Ch2KorekceCombo) {
        const bool level1 = Sender == C::P0Ch1KorekceCombo;
        const int32_t item = sender.ItemIndex;
        if (item < 0) return;
        const int32_t bit = level1 ? kCorrection1 : kCorrection2;
        // The other level's correction stays while it is of the same sort.
        const int32_t other = A & (level1 ? kCorrection2 : kCorrection1);
        // Offsets and compare values cannot be mixed. Choosing an offset on level 1 turns 0xA3
        // into 0xB3, keeping the offset on level 2, but turns 0xE3 into 0x93, dropping the compare
        // value there.
        if (item == kNoCorrection) clearCorrection(bit);
        else if (item == kOffset) setByte4((K <= 0xB0 ? other : 0) + L + kKindLevel1 + bit);
        else setByte4((K >= kKindCompare ? other : 0) + L + kKindLevel2 + bit);
    } else if (IsLevel1Value(Sender) || IsLevel2Value(Sender)) {
        const int32_t v = sender.SelectedValue();
        if (v < 0) return;
        d[IsLevel1Value(Sender) ? 5 : 6] = static_cast<uint8_t>(v);
    } else if (const uint8_t bits = BoxBits(Sender)) {
        // Touches just the bits of this box, so the kind and the other states in byte 4 survive.
        setByte4(sender.Checked ? (d[4] | bits) : (d[4] & ~bits));
    } else if (Sender == C::BSConvertCombo) {
        const int32_t code = ConvertComboCode(0x3F);
        if (code < 0) return;
        // A range takes only the codes below 0x20, which switch it between plain and inverted. For
        // the states, a code above 0x20 brings its own low nibble: 0x28 gives 0x68. Other codes
        // keep the chosen states, so 0x45 with code 0x10 becomes 0x55.
        if (A < 0x20 && code < 0x20) setByte4(L + (code & 0x30));
        else if ((A & 0xC0) == kKindStates) setByte4(code > 0x20 ? (code & 0x3F) + kKindStates : L + (code & 0x30) + kKindStates);
    }
    // Reached for a sender that matched no branch as well; the redraw then simply restores what
    // the record says.
    ShowPercentPanel();
}
