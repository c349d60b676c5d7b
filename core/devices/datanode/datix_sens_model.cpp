/*
 * Holds the state behind the dialog for a data-channel link: it unpacks a 16-byte link record into
 * shadow values, keeps the views of the controls in step with them, and packs the result again.
 * Load comes first, since it sets the node, the lists and the shadows that the rest reads. Change
 * handlers such as MsgOnChange update a shadow value or a byte of ShadowTxRec and then rebuild the
 * views through Refresh. Write picks the stored fields by the parameter bits of the current
 * action, CurSensSet.
 */
#include "core/devices/datanode/datix_sens_model.h"

#include <algorithm>

#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"

namespace {

bool Listed(const std::vector<ComboListItem>& items, int32_t value) {
    return std::any_of(items.begin(), items.end(), [value](const ComboListItem& i) { return i.data == value; });
}

void SetBit7(uint8_t& byte, bool on) { byte = static_cast<uint8_t>(on ? (byte | 0x80) : (byte & 0x7F)); }

// Keys of the message lists' labels by the action's message bits.
struct TMsgCaptions {
    int32_t bit;
    const char* first;
    const char* second;  // null: one list
};
// RefreshMessages takes the first row whose bit is set, so the order decides when an action has
// several of these bits.
constexpr TMsgCaptions kMsgCaptions[] = {
    {kDatixParamOneMsg, "ObjData/Control/MsgSendIndex", nullptr},
    {kDatixParamOnOff, "ObjData/Control/MsgSendOnIndex", "ObjData/Control/MsgSendOffIndex"},
    {kDatixParamShortHold, "ObjData/Control/MsgSendShortIndex", "ObjData/Control/MsgSendHoldIndex"},
    {kDatixParamHold, "ObjData/Control/MsgSendHoldIndex", "ObjData/Control/MsgSendAfterHoldIndex"},
    {kDatixParamOnOffShort, "ObjData/Control/MsgSendOnIndex", "ObjData/Control/MsgSendOffIndex"},
};

}  // namespace

void TDatixSensModel::Load(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    node_ = &Prvek;
    const LanguageDocument* doc = Prvek.lngSoubor;
    FWVer = Prvek.FWVer;
    for (int32_t item = 0; item < kDatixSensItems; ++item) {
        // When several sets share an item, the first in table order gives its label and icon.
        for (const TSensSet& set : DatixSensSets()) {
            if (set.Index != item) continue;
            ItemTexts[static_cast<size_t>(item)] =
                "      " + LngText(doc, "ObjData/Control/Action/A" + IntToHexStrAnsi(set.FNC, 2));
            ItemIcons[static_cast<size_t>(item)] = set.IconIndex;
            break;
        }
    }

    // The data channel: the last one when the node has several.
    const TTOLKObject* data = nullptr;
    for (const TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next())
        if (o->ObjType == kDatixObjData) data = o;
    DataObjectIndex = data ? data->Index : -1;
    OutputName = data ? Prvek.Nazev(data->Index, true, false, false) : std::string();
    Lists = DatixSensLists(Prvek, data);

    ShadowTxRec.fill(0);
    // A record shorter than 16 bytes loads as zeros, so the function code is 0 and the fields
    // below take their defaults.
    if (const uint8_t* d = TxRec.Data(); d && TxRec.Length() >= 16) std::copy(d, d + 16, ShadowTxRec.begin());
    const auto& b = ShadowTxRec;
    const uint8_t fnc = b[8];
    ShadowRepeatCnt = kAsConfigured;
    ShadowRepeatTimer = kAsConfigured;
    ShadowMsgIdOn = b[9];
    ShadowMsgIdOff = 0;
    ShadowValSize = 0;
    ShadowValSel = 0;
    ShadowFixVal32 = 0;
    // The meaning of bytes 11 to 14 depends on the function code, so each field is read just for
    // the codes that carry it; elsewhere it keeps its default.
    if ((fnc >= 0x80 && fnc <= 0x87) || fnc == 0x8C || fnc == 0x8D) {
        ShadowRepeatCnt = b[11];
        ShadowRepeatTimer = b[12];
    }
    if (fnc == 0x81 || fnc == 0x82 || fnc == 0x8C || fnc == 0x8D) ShadowMsgIdOff = b[13];
    if (fnc == 0x83) {
        ShadowValSize = b[13];
        ShadowValSel = b[14];
    }
    ShadowShortMsgUse = (fnc == 0x8C || fnc == 0x8D) ? kShortNone : kShortOnce;
    // Bit 7 is split off as a flag of ShadowShortMsgUse, leaving a number in 0 to 127: 0x85
    // becomes message 5 with flag 1.
    if (ShadowMsgIdOn & 0x80) {
        ShadowShortMsgUse |= 1;
        ShadowMsgIdOn &= 0x7F;
    }
    if (ShadowMsgIdOff & 0x80) {
        ShadowShortMsgUse |= 2;
        ShadowMsgIdOff &= 0x7F;
    }
    // The constant is stored high byte first: 0x00, 0x00, 0x01, 0xF4 in bytes 11 to 14 read as
    // 500. The codes up to 0x87 use bytes 13 and 14, as 11 and 12 hold their repeat values.
    if (fnc >= 0x88 && fnc <= 0x8B)
        ShadowFixVal32 = (uint32_t{b[11]} << 24) | (uint32_t{b[12]} << 16) | (uint32_t{b[13]} << 8) | b[14];
    else if (fnc >= 0x84 && fnc <= 0x87)
        ShadowFixVal32 = (uint32_t{b[13]} << 8) | b[14];

    Flags.Load(b[3]);
    OutputBox.Visible = OutputBox.Enabled = DataObjectIndex >= 0;
    // Byte 7 is a mask of eight outputs; the index tests come before the shift because -1 or 8 and
    // above name no bit.
    OutputBox.Checked = DataObjectIndex >= 0 && DataObjectIndex < 8 && ((b[7] >> DataObjectIndex) & 1) != 0;
    SensInputType = kStartInputType;
    SensBtns = kStartBtns;
    Flags.SensSupport(SensInputType);
    // The record's action is looked up by function code, without the input type; UpdateActions
    // then swaps it for the set that fits the start input type when the item has one.
    CurSensSet = DatixSensSetOfFnc(fnc);
    SelectedItem = CurSensSet && CurSensSet->Index < kDatixSensItems ? CurSensSet->Index : -1;
    UpdateActions();
}

int32_t TDatixSensModel::TransmitterId() const {
    return (int32_t{ShadowTxRec[0]} << 16) | (int32_t{ShadowTxRec[1]} << 8) | ShadowTxRec[2];
}

void TDatixSensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = DatixSensInputType(ASensInputType, TransmitterId());
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
    UpdateActions();
}

void TDatixSensModel::OutputClick() {
    // The output is the data channel: a click that clears it sets it again.
    if (DataObjectIndex >= 0 && DataObjectIndex < 8) OutputBox.Checked = true;
    UpdateActions();
}

void TDatixSensModel::ActionGroupClick(int32_t item) {
    SelectedItem = item >= 0 && item < kDatixSensItems ? item : -1;
    UpdateActions();
}

void TDatixSensModel::UpdateActions() {
    for (int32_t item = 0; item < kDatixSensItems; ++item)
        ItemEnabled[static_cast<size_t>(item)] = DatixSensSetOfItem(item, SensInputType) != nullptr;
    // When the selected item has no set for the input type, the former CurSensSet stays, so the
    // views still follow it while CanApply refuses.
    if (SelectedItem >= 0)
        if (const TSensSet* set = DatixSensSetOfItem(SelectedItem, SensInputType)) CurSensSet = set;
    Refresh();
}

int32_t TDatixSensModel::VarCapacity() const {
    return (Param() & kDatixParamConstant) ? kDatixMaxVarSet : kDatixMaxVarStep;
}

TDatixConstKind TDatixSensModel::ConstKind() const {
    if (!(Param() & kDatixParamConstant)) return TDatixConstKind::None;
    return DatixConstKindOf(CurSensSet->FNC);
}

bool TDatixSensModel::MessageChosen() const {
    // A second message left over from another action does not count when the current one has no
    // field for it.
    return ShadowMsgIdOn != 0 || ((Param() & kDatixParamSecondMsg) && ShadowMsgIdOff != 0);
}

bool TDatixSensModel::CanApply() const {
    // The index comparison catches a CurSensSet that stayed behind when another item was selected.
    if (!CurSensSet || SelectedItem < 0 || CurSensSet->Index != SelectedItem) return false;
    if (!ItemEnabled[static_cast<size_t>(SelectedItem)] || !DatixSensSetApplies(*CurSensSet, SensInputType)) return false;
    if (DataObjectIndex < 0 || DataObjectIndex >= 8 || !OutputBox.Checked) return false;
    // Byte 15 cannot hold a larger variable for this action: writing would name another one.
    return ShadowValIndex <= VarCapacity();
}

void TDatixSensModel::Refresh() {
    // The order matters: RefreshVariable sets ShadowValIndex and ShadowValType, which
    // RefreshConstant reads, and CanApply tests the same index.
    RefreshVariable();
    RefreshConstant();
    RefreshMessages();
    RefreshTimes();
    OKEnabled = CanApply();
}

void TDatixSensModel::RefreshVariable() {
    const LanguageDocument* doc = node_ ? node_->lngSoubor : nullptr;
    TDatixSensListView& v = VariableView;
    v.Items = {{LngText(doc, "ObjData/Control/ValueIndexNone"), 0}};
    v.Enabled = (Param() & kDatixParamVariable) != 0;
    // The index is derived from byte 15 on each refresh and is 0 for an action without a variable.
    // The byte itself stays, so going back to a variable action brings the choice back.
    ShadowValIndex = v.Enabled ? DatixByte15Var(ShadowTxRec[15]) : 0;
    if (v.Enabled) {
        // Only numbers the action can hold are offered.
        const int32_t capacity = VarCapacity();
        for (const TDatixSensVar& var : Lists.Variables)
            if (var.Number <= capacity) v.Items.push_back({var.Text, var.Number});
        // A number the record holds but the list lacks gets an entry of its own, so the selection
        // can be shown; CanApply still refuses one beyond the capacity.
        if (!Listed(v.Items, ShadowValIndex)) {
            const TDatixSensVar* var = Lists.Variable(ShadowValIndex);
            v.Items.push_back({var ? var->Text : DatixSensMissingVarText(*node_, ShadowValIndex), ShadowValIndex});
        }
    }
    v.Selected = ShadowValIndex;
    const TDatixSensVar* var = Lists.Variable(ShadowValIndex);
    ShadowValType = var ? var->VarType : 0;
}

void TDatixSensModel::RefreshConstant() {
    const LanguageDocument* doc = node_ ? node_->lngSoubor : nullptr;
    const int32_t p = Param();
    const uint8_t b15 = ShadowTxRec[15];
    const int32_t op = DatixByte15Op(b15);
    const TDatixSensVar* var = Lists.Variable(ShadowValIndex);
    const bool numeric = DatixVarIsNumeric(ShadowValType);
    const bool enumerated = numeric && var && var->HasEnum;
    TDatixSensListView& o = OperationView;
    o.Items = {{LngText(doc, "ObjData/Control/NewData"), kDatixOpSet},
               {LngText(doc, "ObjData/Control/InitValue"), kDatixOpInit},
               {LngText(doc, enumerated ? "ObjData/Control/SetPreviousValue" : "ObjData/Control/SubbValue"), kDatixOpSub},
               {LngText(doc, enumerated ? "ObjData/Control/SetNextValue" : "ObjData/Control/IncValue"), kDatixOpAdd}};
    o.DisabledValues.clear();
    if (ShadowValIndex > kDatixMaxVarStep) o.DisabledValues = {kDatixOpSub, kDatixOpAdd};
    ValueGroupEnabled = (p & kDatixParamConstant) != 0;
    if (!ValueGroupEnabled) {
        o.Selected = kDatixOpSet;
        o.Enabled = false;
        ConstText.clear();
        ConstHexText.clear();
        ConstVisible = true;
        ConstEnabled = ConstRed = false;
        RotateBox = {false, false, false};
        return;
    }
    o.Selected = op;
    // A text variable takes only "set": another operation the record holds is shown to be changed.
    o.Enabled = numeric || op != kDatixOpSet;
    ConstRed = !numeric && op != kDatixOpSet;
    const TDatixConstKind kind = ConstKind();
    // For an enumerated variable the constant is not typed: DatixConstStep overwrites
    // ShadowFixVal32 with one step, for instance 1 for an integer. The tests before it guard that
    // overwrite, and the texts below come after it so that they show the new value.
    const bool step = enumerated && op >= kDatixOpSub && DatixConstStep(kind, FWVer, ShadowFixVal32);
    ConstText = DatixConstToText(kind, FWVer, ShadowFixVal32);
    ConstHexText = DatixConstHexText(kind, ShadowFixVal32);
    ConstVisible = op != kDatixOpInit;
    ConstEnabled = ConstVisible && !step;
    RotateBox.Visible = RotateBox.Enabled = FWVer >= kRotateFw && op >= kDatixOpSub;
    RotateBox.Checked = DatixByte15Rotate(b15);
}

void TDatixSensModel::RefreshMessages() {
    const LanguageDocument* doc = node_ ? node_->lngSoubor : nullptr;
    const int32_t p = Param();
    const TMsgCaptions* captions = nullptr;
    for (const TMsgCaptions& c : kMsgCaptions)
        if (p & c.bit) {
            captions = &c;
            break;
        }
    TDatixSensListView& on = MsgOnView;
    TDatixSensListView& off = MsgOffView;
    on.Visible = on.Enabled = captions != nullptr;
    off.Visible = off.Enabled = captions && captions->second;
    on.Caption = captions ? LngText(doc, captions->first) : std::string();
    off.Caption = captions && captions->second ? LngText(doc, captions->second) : std::string();

    on.Items = Lists.Messages;
    if (!Listed(on.Items, ShadowMsgIdOn)) on.Items.push_back({DatixSensMissingMsgText(*node_, ShadowMsgIdOn), ShadowMsgIdOn});
    on.Selected = ShadowMsgIdOn;

    // Stopping is stored as an off message equal to the on message, so that number is labelled as
    // stop and left out of the others to avoid two entries with the same value. With on message 5
    // the list is none, stop 5, then the rest.
    if ((p & kDatixParamStop) && ShadowMsgIdOn != 0) {
        // The second entry stops the on message; the others follow in index order.
        std::string stop = LngText(doc, "ObjData/Control/MsgSendIndexStop");
        if (ShadowMsgIdOn < 65) stop += " " + std::to_string(ShadowMsgIdOn);
        off.Items = {Lists.Messages.front(), {stop, ShadowMsgIdOn}};
        for (const ComboListItem& item : Lists.Messages)
            if (item.data != 0 && item.data != ShadowMsgIdOn) off.Items.push_back(item);
    } else {
        off.Items = Lists.Messages;
    }
    if (!Listed(off.Items, ShadowMsgIdOff))
        off.Items.push_back({DatixSensMissingMsgText(*node_, ShadowMsgIdOff), ShadowMsgIdOff});
    off.Selected = ShadowMsgIdOff;

    TDatixSensListView& s = ShortView;
    s.Items = {{LngText(doc, "ObjData/Control/MsgSendIndexNone"), kShortNone},
               {LngText(doc, "ObjData/Control/MsgSendShortOnce"), kShortOnce}};
    if (!Listed(s.Items, ShadowShortMsgUse))
        s.Items.push_back({"(" + std::to_string(ShadowShortMsgUse) + ")", ShadowShortMsgUse});
    s.Selected = ShadowShortMsgUse;
    s.Visible = s.Enabled = (p & kDatixParamShortFlags) && MessageChosen();
}

void TDatixSensModel::RefreshTimes() {
    const int32_t p = Param();
    const bool chosen = MessageChosen();
    DelayView.Visible = (p & kDatixParamDelay) != 0;
    DelayView.Enabled = DelayView.Visible && chosen;
    DelayView.Selected = ShadowTxRec[10];
    // The views fall back to kAsConfigured while no message is chosen, but the shadows keep their
    // values for when one is chosen again.
    const bool repeat = (p & kDatixParamRepeat) && chosen;
    CountView.Enabled = RepeatTimeView.Enabled = repeat;
    CountView.Selected = repeat ? ShadowRepeatCnt : kAsConfigured;
    RepeatTimeView.Selected = repeat ? ShadowRepeatTimer : kAsConfigured;
}

void TDatixSensModel::MsgOnChange(int32_t value) {
    if (value < 0 || value > 127) return;
    // The stop choice follows the on message and has to be compared before ShadowMsgIdOn changes:
    // on 5, off 5 and a new on 9 give off 9. Equal zeros count too, so going from none to a first
    // on message also selects stop.
    if ((Param() & kDatixParamStop) && ShadowMsgIdOff == ShadowMsgIdOn) ShadowMsgIdOff = value;
    ShadowMsgIdOn = value;
    Refresh();
}

void TDatixSensModel::MsgOffChange(int32_t value) {
    if (value < 0 || value > 127) return;
    ShadowMsgIdOff = value;
    Refresh();
}

void TDatixSensModel::DelayChange(int32_t value) {
    if (value < 0 || value > 255) return;
    // The delay has no shadow of its own; it lives in byte 10, and Write copies it from there.
    ShadowTxRec[10] = static_cast<uint8_t>(value);
    Refresh();
}

void TDatixSensModel::CountChange(int32_t value) {
    if (value < 0 || value > 255) return;
    ShadowRepeatCnt = value;
    Refresh();
}

void TDatixSensModel::RepeatTimeChange(int32_t value) {
    if (value < 0 || value > 255) return;
    ShadowRepeatTimer = value;
    Refresh();
}

void TDatixSensModel::ShortChange(int32_t value) {
    if (value < 0 || value > 3) return;
    ShadowShortMsgUse = value;
    Refresh();
}

void TDatixSensModel::VariableChange(int32_t value) {
    if (value < 0 || value > VarCapacity()) return;
    // A new variable starts with "set".
    ShadowTxRec[15] = static_cast<uint8_t>(value);
    Refresh();
}

void TDatixSensModel::OperationChange(int32_t value) {
    if (value != kDatixOpSet && value != kDatixOpInit && value != kDatixOpSub && value != kDatixOpAdd) return;
    if (value >= kDatixOpSub && ShadowValIndex > kDatixMaxVarStep) return;
    const uint8_t b15 = ShadowTxRec[15];
    // Rotate belongs to subtract and add; moving to set or initialise must not turn it into a variable bit.
    const bool rotate = value >= kDatixOpSub && DatixByte15Op(b15) >= kDatixOpSub && DatixByte15Rotate(b15);
    ShadowTxRec[15] = DatixByte15(ShadowValIndex, value, rotate);
    Refresh();
}

void TDatixSensModel::RotateChange(bool checked) {
    // Bit 0x20 means rotation for subtract and add, where the box is visible; elsewhere it can
    // belong to the variable number, so it is left alone.
    if (FWVer < kRotateFw || !RotateBox.Visible) return;
    ShadowTxRec[15] = static_cast<uint8_t>(checked ? (ShadowTxRec[15] | 0x20) : (ShadowTxRec[15] & ~0x20));
    Refresh();
}

TTypedOutcome TDatixSensModel::TakeConstant(std::string_view text) {
    const TDatixConstKind kind = ConstKind();
    // An action without a constant hides the field: nothing typed there counts.
    if (kind == TDatixConstKind::None) return {};
    const TTypedOutcome outcome = DatixTakeConstText(kind, FWVer, text, ShadowFixVal32);
    // Refreshing replaces the typed text by the stored value in its own format; an unreadable text
    // leaves the value and the views as they were.
    if (outcome.Read()) Refresh();
    return outcome;
}

void TDatixSensModel::Write(uint8_t* data) const {
    // The target needs at least 16 bytes. Bytes 0 to 2 and 4 to 6 are not written, so the caller's
    // values stay.
    if (!data || !CurSensSet) return;
    const int32_t p = Param();
    std::array<uint8_t, 16> b = ShadowTxRec;
    data[3] = Flags.Store(data[3], TLinkFlagWrite::ClearDisabled);
    // The link gets exactly one output: channel index 2 gives 0x04. CanApply is what requires an
    // index in 0 to 7; the mask just bounds the shift.
    data[7] = static_cast<uint8_t>(1u << (DataObjectIndex & 7));
    data[8] = CurSensSet->FNC;
    // Clearing first keeps parameters of a former action out of the bytes the new one does not
    // use.
    b[11] = b[12] = b[13] = b[14] = 0;
    b[9] = static_cast<uint8_t>(ShadowMsgIdOn);
    if (p & kDatixParamRepeat) {
        b[11] = static_cast<uint8_t>(ShadowRepeatCnt);
        b[12] = static_cast<uint8_t>(ShadowRepeatTimer);
    }
    if (p & kDatixParamSecondMsg) b[13] = static_cast<uint8_t>(ShadowMsgIdOff);
    if (p & kDatixParamShortFlags) {
        // The flags come after the message numbers, whose assignments replace the whole byte.
        SetBit7(b[9], (ShadowShortMsgUse & 1) != 0);
        SetBit7(b[13], (ShadowShortMsgUse & 2) != 0);
    }
    if (p & kDatixParamValueSel) {
        b[13] = static_cast<uint8_t>(ShadowValSize);
        b[14] = static_cast<uint8_t>(ShadowValSel);
    }
    if (p & kDatixParamConstant) {
        b[13] = static_cast<uint8_t>(ShadowFixVal32 >> 8);
        b[14] = static_cast<uint8_t>(ShadowFixVal32);
        // Bytes 11 and 12 take the upper half when the action has no repeat values there:
        // 0x12345678 is stored as 12 34 56 78, while a repeating action stores just 56 78.
        if (!(p & kDatixParamRepeat)) {
            b[11] = static_cast<uint8_t>(ShadowFixVal32 >> 24);
            b[12] = static_cast<uint8_t>(ShadowFixVal32 >> 16);
        }
    } else {
        // Without a constant there is no operation either, so the five low bits remain, enough for
        // variables 0 to 31.
        b[15] &= 0x1F;
    }
    std::copy(b.begin() + 9, b.end(), data + 9);
}
