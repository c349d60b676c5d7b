/*
 * Carries one link record through editing: Prepare takes names, outputs and the ramp from the
 * element, Load reads the record over them, the handlers change the fields, and Write puts the
 * result back into the record's bytes. Prepare must come before Load, which relies on its output
 * boxes and ramp. The edit handlers first call SecondGeneration, which moves the record to the
 * newer layout if the device has it, and then test Param to see whether the action uses the value.
 * Evaluate refreshes what may be chosen and whether OK is enabled.
 */
#include "core/devices/actors/dimm2_link_model.h"

#include "core/devices/dimm_objects.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kControllerType = 8;
constexpr int32_t kRampByte = 3;
constexpr int kColourReducedDefault = 113;

bool IsOlderDirect(const TSensSet* r) {
    return r && (r->FNC == 0x4E || r->FNC == 0xCE) && (r->Param & kD2Direct) == 0;
}

}  // namespace

// IsDimm2Color and DefV3 must be set beforehand, since they decide the rows, the captions and
// which channels are usable.
void TDimm2LinkModel::Prepare(TTOLKElement& APrvek) {
    Prvek = &APrvek;
    for (int i = 0; i < kDimm2ListItems; ++i) {
        const TSensSet* row = Dimm2ActionAt(i, IsDimm2Color);
        ItemKeys[static_cast<size_t>(i)] = row ? Dimm2ActionTextKey(*row, DefV3) : std::string();
        ItemIcons[static_cast<size_t>(i)] = row ? row->IconIndex : -1;
    }
    if (const TTOLKObject* first = APrvek.ObjectOfIndex(0)) {
        const uint32_t ramp = first->GetCfgValue(kRampByte, 1, 0xFF, 0);
        // The byte holds the rise in its high half and the decay in its low half: 0x35 gives rise
        // 3 and decay 5.
        Fields.RiseIndex = static_cast<int32_t>(ramp >> 4);
        Fields.DecayIndex = static_cast<int32_t>(ramp & 0x0F);
    }
    for (int i = 0; i < kOutputs; ++i) {
        auto& box = Outputs[static_cast<size_t>(i)];
        // Clearing first leaves an output hidden when it has no object or is a controller.
        box = {false, false, false};
        OutputNames[static_cast<size_t>(i)].clear();
        const TTOLKObject* o = APrvek.ObjectOfIndex(i);
        if (!o || APrvek.DejTypIndex(i, true) == kControllerType) continue;
        box.Visible = true;
        box.Enabled = ChannelUsable(i);
        OutputNames[static_cast<size_t>(i)] = APrvek.Nazev(i, true, false, false);
    }
}

// A usable channel has at least three configuration bytes, bit 7 of byte 1 set, and the same
// colour kind as the link.
bool TDimm2LinkModel::ChannelUsable(int index) const {
    const TTOLKObject* o = Prvek ? Prvek->ObjectOfIndex(index) : nullptr;
    if (!o || o->MemConfig.size() < 3 || (o->MemConfig[1] & 0x80) == 0) return false;
    return DimmObjIsColor(o) == IsDimm2Color;
}

// A record shorter than 16 bytes is ignored and the model stays as it was. Selected becomes a list
// position, so a colour row with Index 103 gives 3.
void TDimm2LinkModel::Load(const TTOLKTxRec& TxRec) {
    const uint8_t* d = TxRec.Data();
    if (!d || TxRec.Length() < 16) return;
    RecV2Used = Dimm2OlderLayout(d);
    RecFunction = d[8];
    const int row = Dimm2FindAction(d, IsDimm2Color);
    Selected = row < 0 ? -1 : Dimm2LinkActions()[static_cast<size_t>(row)].Index - (IsDimm2Color ? kDimm2ColourBase : 0);
    CurSensSet = Selected;
    InvalidNames.clear();
    for (int i = 0; i < kOutputs; ++i) {
        auto& box = Outputs[static_cast<size_t>(i)];
        // Bit i of byte 7 is output i, so 0x05 checks outputs 0 and 2. The bit of a hidden output
        // is dropped here, and Write does not bring it back.
        box.Checked = box.Visible && ((d[7] >> i) & 1) != 0;
        OutputInvalid[static_cast<size_t>(i)] = box.Checked && !box.Enabled;
        if (OutputInvalid[static_cast<size_t>(i)]) {
            // The plain name is kept for the question before the marked one replaces it in the
            // list.
            InvalidNames.push_back(OutputNames[static_cast<size_t>(i)]);
            OutputNames[static_cast<size_t>(i)] = "!!! " + OutputNames[static_cast<size_t>(i)];
        }
    }
    Flags.Load(d[3]);
    // Resetting the fields would lose the ramp that Prepare took from the first channel, so it is
    // carried across before the record is read.
    const int32_t rise = Fields.RiseIndex, decay = Fields.DecayIndex;
    Fields = {};
    Fields.RiseIndex = rise;
    Fields.DecayIndex = decay;
    Fields.Read(d);
    Evaluate();
}

void TDimm2LinkModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns, ISensPanel* panel) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    UniSensGrafika = panel;
    Flags.SensSupport(SensInputType);
    Evaluate();
}

void TDimm2LinkModel::Evaluate() {
    for (int i = 0; i < kDimm2ListItems; ++i) {
        const TSensSet* row = Dimm2ActionAt(i, IsDimm2Color);
        ItemEnabled[static_cast<size_t>(i)] = row && Dimm2ActionAllowed(*row, SensInputType);
    }
    // CurSensSet follows the selection only onto an action the transmitter allows. After a choice
    // that is not allowed the two differ, and CanApply refuses.
    if (Selected >= 0 && Selected < kDimm2ListItems && ItemEnabled[static_cast<size_t>(Selected)]) CurSensSet = Selected;
    OKEnabled = CanApply();
}

bool TDimm2LinkModel::CanApply() const {
    if (Selected < 0 || Selected >= kDimm2ListItems || Selected != CurSensSet) return false;
    if (!ItemEnabled[static_cast<size_t>(Selected)]) return false;
    bool output = false;
    for (const TLinkFlagBox& box : Outputs) output = output || (box.Visible && box.Checked);
    // A layout the device does not know is never written.
    return output && (RecV2Used ? DefV2 : DefV3);
}

void TDimm2LinkModel::UncheckInvalidOutputs() {
    for (TLinkFlagBox& box : Outputs)
        if (box.Visible && box.Checked && !box.Enabled) box.Checked = false;
    // The last checked output may just have gone, so OK has to be worked out again.
    Evaluate();
}

// Returns whether the question was asked, not how it was answered; only a yes unchecks the
// outputs.
bool TDimm2LinkModel::AskInvalidOutputs() {
    if (InvalidNames.empty()) return false;
    std::string names;
    for (const std::string& name : InvalidNames) names += (names.empty() ? "" : "\n") + name;
    const LanguageDocument* doc = Prvek ? Prvek->lngSoubor : nullptr;
    // Line breaks are replaced before the names go in, so a name containing a backslash and an n
    // stays as it is.
    std::string text = StrReplace(StrReplace(LngText(doc, "Messages/SensInvalidChMask"), "\\n", "\n", true), "%i", names, true);
    const std::string caption = Prvek ? Prvek->Nazev(-1, true, false, false) : std::string();
    if (Ctx().messagePort().ShowMessage(MessageRequestFromFlags(std::move(text), caption, MB_YESNO | MB_ICONQUESTION)) == mrYes)
        UncheckInvalidOutputs();
    return true;
}

// Without an action row the record is left untouched. CanApply is not consulted here, so the
// caller has to respect OKEnabled.
void TDimm2LinkModel::Write(uint8_t* d) {
    const TSensSet* row = Row();
    if (!d || !row) return;
    d[3] = Flags.Store(d[3], TLinkFlagWrite::ClearDisabled);
    uint8_t outputs = 0;
    for (int i = 0; i < kOutputs; ++i) {
        const TLinkFlagBox& box = Outputs[static_cast<size_t>(i)];
        if (box.Visible && box.Checked) outputs = static_cast<uint8_t>(outputs | (1u << i));
    }
    d[7] = outputs;
    d[8] = row->FNC;
    Fields.Write(d, *row, RecV2Used);
}

// Gives 0 when no action is selected, so the handlers' parameter tests then fail.
int32_t TDimm2LinkModel::Param() const {
    const TSensSet* row = Row();
    int32_t p = row ? row->Param : 0;
    if ((p & kD2Direct) && Register() != 0x2000 && Register() != 0x3000)
        p &= ~(kD2Timer | kD2Reduced | kD2OffAfterTimer);
    return p;
}

// The result tells whether the device has the newer layout, not whether the record was moved: for
// the older direct action it is true while RecV2Used stays as it was.
bool TDimm2LinkModel::SecondGeneration() {
    if (!DefV3) return false;
    // The older direct action exists only in the older layout; turning it would change the action.
    if (!IsOlderDirect(Row())) RecV2Used = false;
    return true;
}

void TDimm2LinkModel::ValueChosen(int level) {
    SecondGeneration();
    Fields.ValIndex = level < 0 ? TDimm2LinkFields::kDefaultValue : level;
    if (Param() & kD2Direct) Fields.ValDefIndex = Fields.ValIndex;
}

void TDimm2LinkModel::DelayChosen(int tenths) {
    SecondGeneration();
    const int32_t p = Param();
    // The delay wins where an action has one; function 0x4B has none and stores the added time
    // instead.
    if (p & kD2Delay) Fields.DelayIndex = tenths;
    else if (p & kD2AddTime) Fields.AddTimeIndex = tenths;
}

void TDimm2LinkModel::TimerChosen(int tenths) {
    SecondGeneration();
    const int32_t p = Param();
    if (p & kD2Timer) {
        Fields.TimeIndex = tenths <= 0 ? TDimm2LinkFields::kDefaultTimer : tenths;
    } else if (p & kD2MaxTime) {
        Fields.MaxTimeIndex = tenths <= 0 ? TDimm2LinkFields::kDefaultMaxTime : tenths;
        // The added time may not exceed the largest one: with 50 stored, choosing a maximum of 30
        // lowers it to 30.
        if (Fields.AddTimeIndex > Fields.MaxTimeIndex) Fields.AddTimeIndex = Fields.MaxTimeIndex;
    }
}

void TDimm2LinkModel::ReducedBoxClicked(bool checked) {
    const bool v3 = SecondGeneration();
    if (!(Param() & kD2Reduced)) return;
    if (!checked) {
        Fields.bVal2 = false;
        return;
    }
    // The older layout holds either an own ramp or a reduced value in byte 15.
    if (!v3) Fields.bUserRamp = false;
    // Only switching the box on replaces a zero value; a zero chosen while it is already on is
    // kept.
    if (IsDimm2Color && !Fields.bVal2 && Fields.Val2Index == 0) Fields.Val2Index = kColourReducedDefault;
    Fields.bVal2 = true;
}

void TDimm2LinkModel::ReducedTimeChosen(int tenths) {
    const bool v3 = SecondGeneration();
    if ((Param() & kD2Reduced) && v3) Fields.Time2Index = tenths;
}

void TDimm2LinkModel::ReducedValueChosen(int level) {
    const bool v3 = SecondGeneration();
    // Without the newer layout a reduced value of 0 is replaced by the default.
    if (!v3 && level == 0) level = -1;
    Fields.Val2Index = level < 0 ? TDimm2LinkFields::kDefaultReduced : level;
    // Val2Index doubles as the OFF level in OFF mode 1. Leaving that mode keeps the new reduced
    // value from being taken as the OFF level.
    if (Fields.OffMode() == 1) Fields.SetOffMode(0);
}

// Data 0x132 means mode 1 with level 50. The other modes leave Val2Index alone, so a reduced value
// survives them.
void TDimm2LinkModel::OffChosen(int data) {
    const bool v3 = SecondGeneration();
    if (!v3) data = 0;
    Fields.SetOffMode((data >> 8) & 3);
    if (Fields.OffMode() == 1) Fields.Val2Index = data & 0xFF;
}

void TDimm2LinkModel::OffTrackMoved(int position) {
    const bool v3 = SecondGeneration();
    // Position 0 means OFF mode 0 rather than mode 1 with level 0; position 50 becomes 0x132.
    OffChosen(v3 && position != 0 ? 0x100 + position : 0);
}

void TDimm2LinkModel::RampRadioChosen(bool own) {
    const bool v3 = SecondGeneration();
    if (!(Param() & kD2OwnRamp)) {
        Fields.bUserRamp = false;
        return;
    }
    Fields.bUserRamp = own;
    if (own && !v3) Fields.bVal2 = false;
}

void TDimm2LinkModel::RampChosen(int rampByte) {
    SecondGeneration();
    if (rampByte < 0) return;
    Fields.RiseIndex = (rampByte >> 4) & 0x0F;
    Fields.DecayIndex = rampByte & 0x0F;
}

void TDimm2LinkModel::OverwriteClicked(bool checked) {
    const bool v3 = SecondGeneration();
    // Without the newer layout overwriting stays on whatever the box says, while LastOnClicked
    // keeps its flag off there.
    if (Param() & kD2Overwrite) Fields.bSaveEN = checked || !v3;
}

void TDimm2LinkModel::LastOnClicked(bool checked) {
    const bool v3 = SecondGeneration();
    if (Param() & kD2LastOn) Fields.bLastOnVal = checked && v3;
}

void TDimm2LinkModel::RegisterChosen(int data) {
    SecondGeneration();
    // Bits 12-13 hold the register; the curve and mode in the low seven bits are kept.
    if (Param() & kD2Direct) Fields.DirectCfg = (Fields.DirectCfg & ~0x3000) | (data & 0x3000);
}

void TDimm2LinkModel::CurveChosen(int data) {
    SecondGeneration();
    if (data < 0) return;
    // "By state" keeps a mode already chosen.
    if (((data >> 4) & 7) == 7 && CurveModeSet()) data = (data & 0x0F) | (Fields.DirectCfg & 0x70);
    Fields.DirectCfg = (Fields.DirectCfg & ~0x7F) | (data & 0x7F);
}

// Unlike CurveChosen, this stores the seven bits as given, so it can also return the mode to "by
// state".
void TDimm2LinkModel::ModeChosen(int data) {
    SecondGeneration();
    if (data >= 0) Fields.DirectCfg = (Fields.DirectCfg & ~0x7F) | (data & 0x7F);
}
