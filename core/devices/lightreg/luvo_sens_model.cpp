/*
 * Edits a shadow of one PIR link record and turns it into the dialog's view and, on Write, into
 * record bytes. Prepare loads the shadow, the row and the remembered options; item clicks and
 * input reports go through UpdateActions, option changes go straight to ControlUpdate. The
 * remembered values outlive a switch to a function that does not use them, so they can be put back
 * later. Write finally clears the option bits that the chosen function does not use.
 */
#include "core/devices/lightreg/luvo_sens_model.h"

#include <algorithm>

#include "core/devices/lightreg/element_luvo.h"

namespace {

// Searched in this order; the first applying row of an item is used.
const std::vector<TSensSet> kActions = {
    {0x60, 0, 0, 0xFF, 0xC1}, {0x61, 1, 0, 0xFF, 0xD0}, {0x63, 2, 0, 0x0F, 0xE6},
    {0x62, 2, 0, 0xFF, 0xE4}, {0x65, 3, 0, 0x0F, 0xF6}, {0x64, 3, 0, 0xFF, 0xF4},
};

}  // namespace

const std::vector<TSensSet>& TLuvoSensModel::Actions() { return kActions; }

int32_t TLuvoSensModel::Param() const {
    return CurSensSet >= 0 ? kActions[static_cast<size_t>(CurSensSet)].Param : 0;
}

void TLuvoSensModel::Prepare(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    LoadLink(Prvek, TxRec, TTOLKElementLuvo::kObjPir);
    const auto& s = ShadowTxRec;
    RememberedLongOff = (s[10] & 2) != 0;
    RememberedPirLight = (s[10] & 1) != 0;
    // Codes below 5 are no usable time, so a record with 0 offers 75 once a timer is chosen, while
    // 30 stays 30.
    RememberedTime = s[11] < kTimeMin ? kDefaultTime : s[11];

    CurSensSet = RowOfFunction(kActions, s[8]);
    Selected = CurSensSet >= 0 ? kActions[static_cast<size_t>(CurSensSet)].Index : -1;
    UpdateActions();
}

bool TLuvoSensModel::RowApplies(int row) const {
    return row >= 0 && (kActions[static_cast<size_t>(row)].SITMask & SensInputType) != 0;
}

// Row order decides for items 2 and 3, which have two rows each: input type 0x01 finds 0x63 first,
// while 0x10 passes its mask 0x0F and gets 0x62.
int TLuvoSensModel::FirstApplyingRow(int item) const {
    for (size_t r = 0; r < kActions.size(); ++r)
        if (kActions[r].Index == item && RowApplies(static_cast<int>(r))) return static_cast<int>(r);
    return -1;
}

void TLuvoSensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    ReportSens(ASensInputType, ASensBtns);
    UpdateActions();
}

void TLuvoSensModel::ActionGroupClick(int item) {
    Selected = item >= 0 && item < kItems ? item : -1;
    UpdateActions();
}

void TLuvoSensModel::UpdateActions() {
    for (int i = 0; i < kItems; ++i) ItemEnabled[static_cast<size_t>(i)] = FirstApplyingRow(i) >= 0;
    // A loaded 0x62 moves to 0x63 when the input type allows it, which makes long off selectable;
    // Write turns it back if the option stays off.
    const int row = Selected >= 0 ? FirstApplyingRow(Selected) : -1;
    if (row >= 0 && row != CurSensSet) {
        CurSensSet = row;
        const int32_t P = Param();
        auto& s = ShadowTxRec;
        // Functions without a time store 0, and a timer function takes the remembered time again:
        // 30 becomes 0 for item 1 and 30 once more for item 2.
        if ((P & kTime) == 0) s[11] = 0;
        else if (s[11] == 0) s[11] = RememberedTime;
        if ((P & kPirLight) != 0) s[10] = (s[10] & ~1) | (RememberedPirLight ? 1 : 0);
        if ((P & kLongOff) != 0) s[10] = (s[10] & ~2) | (RememberedLongOff ? 2 : 0);
    }
    ControlUpdate();
}

void TLuvoSensModel::ControlUpdate() {
    const int32_t P = Param();
    const auto& s = ShadowTxRec;
    TimeCaptionKey = (P & 0xF0) == kAddedTime ? "RxPir/Control/AddTime" : "RxPir/Control/Time";
    TimeEnabled = (P & kTime) != 0;
    TimeText.clear();
    if (TimeEnabled) {
        TimeText = LuvoTimeCodeText(s[11]);
        // Stored only while the time applies, so the 0 of other functions never replaces it.
        RememberedTime = s[11];
    }
    // An option that does not apply shows a fixed state: the light condition ticked, long off
    // unticked.
    PirLightBox = (P & kPirLight) != 0 ? TLinkFlagBox{(s[10] & 1) != 0, true, true} : TLinkFlagBox{true, false, true};
    LongOffBox = (P & kLongOff) != 0 ? TLinkFlagBox{(s[10] & 2) != 0, true, true} : TLinkFlagBox{false, false, true};
    ShowSwitches();
    OKEnabled = CanApply();
}

void TLuvoSensModel::PirLightChange(bool checked) {
    if (!PirLightBox.Enabled) return;
    // The remembered copy changes together with the bit, so that UpdateActions can restore it
    // after a change of function.
    ShadowTxRec[10] = (ShadowTxRec[10] & ~1) | (checked ? 1 : 0);
    RememberedPirLight = checked;
    ControlUpdate();
}

void TLuvoSensModel::LongOffChange(bool checked) {
    if (!LongOffBox.Enabled) return;
    ShadowTxRec[10] = (ShadowTxRec[10] & ~2) | (checked ? 2 : 0);
    RememberedLongOff = checked;
    ControlUpdate();
}

void TLuvoSensModel::TimeSpin(bool up) {
    if (!TimeEnabled) return;
    int32_t& b = ShadowTxRec[11];
    // Stays within 5 to 127 and keeps bit 7: 0x85 stepped down remains 0x85.
    const int32_t code = std::clamp((b & 0x7F) + (up ? 1 : -1), kTimeMin, kTimeMax);
    b = (b & 0x80) | code;
    ControlUpdate();
}

TTypedOutcome TLuvoSensModel::TakeTime(std::string_view text) {
    if (!TimeEnabled) return {};
    const TTypedOutcome outcome = TakeLuvoTimeCode(text, kTimeMin, ShadowTxRec[11]);
    // Runs for unreadable text too, so TimeText is rebuilt from byte 11.
    ControlUpdate();
    return outcome;
}

bool TLuvoSensModel::CanApply() const {
    return CurSensSet >= 0 && RowApplies(CurSensSet) && Selected >= 0 && ItemEnabled[static_cast<size_t>(Selected)] &&
           kActions[static_cast<size_t>(CurSensSet)].Index == Selected && OutputWritable();
}

// The marker for the upper nibble of byte 9 equals the upper nibble of the row's Param, such as
// 0xE for 0xE6, so the two must be changed together. The masks clear only bits 0 and 1 of byte 10;
// its other bits are kept.
bool TLuvoSensModel::Write(uint8_t* data) {
    if (!data || !CanApply()) return false;
    auto& s = ShadowTxRec;
    WriteFlagsAndOutput(data);
    int32_t fnc = kActions[static_cast<size_t>(CurSensSet)].FNC;
    int32_t marker = 0;
    switch (fnc) {
        case 0x60: marker = 0xC; s[10] &= ~2; break;
        case 0x61: marker = 0xD; s[10] &= ~3; break;
        case 0x62: marker = 0xE; s[10] &= ~3; break;
        case 0x63:
            marker = 0xE;
            s[10] &= ~1;
            if ((s[10] & 2) == 0) fnc = 0x62;  // without long off it is the plain timer
            break;
        case 0x64: marker = 0xF; s[10] &= ~3; break;
        case 0x65:
            marker = 0xF;
            s[10] &= ~1;
            if ((s[10] & 2) == 0) fnc = 0x64;
            break;
        default: break;
    }
    // fnc can differ from the row's code here: row 0x63 without long off is stored as 0x62, while
    // CurSensSet stays on 0x63.
    s[8] = fnc;
    s[9] = (s[9] & 0x0F) | (marker << 4);
    data[8] = static_cast<uint8_t>(fnc);
    for (size_t i = 9; i < 16; ++i) data[i] = static_cast<uint8_t>(s[i]);
    ShowTxRecDebug(data);
    return true;
}
