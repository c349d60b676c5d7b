/*
 * Turns the 16 data bytes of a link record into the fields of the pulse editor and back. Load
 * fills outputs, flags, times and presets, then hands over to UpdateActions, which settles the
 * action, refreshes both time views through ShowTimes and decides whether OK is allowed. Typed and
 * spun values change TimeIndex and DelayIndex, counted in tenths of a second, and are shown again
 * at once. Write packs the same fields into the bytes Load read, so the two must agree on the
 * layout.
 */
#include "core/devices/actors/rpulse_sens_model.h"

#include <algorithm>

#include "core/devices/actors/element_rpulse.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_times.h"

namespace {

const TSensSet kPulse{TTOLKElementRPulse::kPulseFnc, 0, 0, 0xFF, kRPulseParamTime | kRPulseParamDelay};

// What the panel is taken to report until it reports: every input kind, every press.
constexpr int32_t kSensInputTypeAll = 0x7F00FFFF;
constexpr int32_t kSensBtnsAll = 15;

std::string TenthsText(int32_t tenths) {
    if (tenths < 0) return {};
    // Four significant digits would drop the tenth from 1000 s on, and OK would store the
    // shown value instead of the link's.
    if (tenths >= 10000) return FloatToStrFixed(tenths * 0.1, 10, 1);
    return SecondsToText(tenths * 0.1, 1);
}
std::string TenthsText64(int64_t tenths) { return TenthsText(static_cast<int32_t>(tenths)); }

// Stores the value with its highest byte first, filling from the last position backwards: 300 in
// three bytes becomes 0, 1, 44.
void Put(uint8_t* d, int first, int count, uint32_t value) {
    for (int i = count - 1; i >= 0; --i, value >>= 8) d[first + i] = static_cast<uint8_t>(value);
}

}  // namespace

const TSensSet& TRPulseSensModel::Action() { return kPulse; }

// The firmware parameters are refreshed before FWVer is copied, because the only-hold box depends
// on it. A record shorter than 16 bytes is read as all zeros, so no index below can run past its
// end.
void TRPulseSensModel::Load(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    Prvek.GetFWParams(true);
    FWVer = Prvek.FWVer;
    OnlyHoldBox = {false, true, FWVer > kOnlyHoldFirmware};
    SensInputType = kSensInputTypeAll;
    SensBtns = kSensBtnsAll;
    const uint8_t* d = TxRec.Length() >= 16 ? TxRec.Data() : nullptr;
    static constexpr uint8_t kEmpty[16] = {};
    if (!d) d = kEmpty;

    CurSensSet = d[8] == kPulse.FNC ? &kPulse : nullptr;
    Selected = CurSensSet != nullptr;

    Outputs.fill({false, false, false});
    OutputNames.fill({});
    // -1 stands for no configured value; TenthsText turns it into an empty text.
    TimeCfgIndex.fill(-1);
    DelayCfgIndex.fill(-1);
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        // Two outputs only: a device reporting more objects has no box for them.
        if (o->Index < 0 || o->Index >= kOutputs) continue;
        const auto i = static_cast<size_t>(o->Index);
        const std::vector<uint8_t>& cfg = o->MemConfig;
        Outputs[i] = {((d[7] >> i) & 1) != 0, cfg.size() > 1 && (cfg[1] & 0x80) != 0, true};
        OutputNames[i] = Prvek.Nazev(o->Index, true, false, false);
        if (cfg.size() > 3) {
            TimeCfgIndex[i] = cfg[2];
            DelayCfgIndex[i] = cfg[3];
        }
    }
    // The third entry serves links that pulse both outputs. With 20 and 20 it becomes 20, with 20
    // and 30 it stays -1 and the preset shows no time.
    if (TimeCfgIndex[0] == TimeCfgIndex[1]) TimeCfgIndex[2] = TimeCfgIndex[0];
    if (DelayCfgIndex[0] == DelayCfgIndex[1]) DelayCfgIndex[2] = DelayCfgIndex[0];

    Flags.Load(d[3]);
    // The time is a three-byte count, so 0, 1, 44 gives 300, which is 30 s. The all-ones value
    // means the preset and is replaced by the default, so that clearing the preset starts from a
    // usable time.
    TimeIndex = (d[9] << 16) | (d[10] << 8) | d[11];
    TimePreset = TimeIndex == kAllTime;
    if (TimePreset) TimeIndex = kDefaultTime;
    DelayIndex = (d[12] << 8) | d[13];
    DelayPreset = DelayIndex == kAllDelay;
    if (DelayPreset) DelayIndex = 0;
    TimerMaxIndex = PulseMaxTime(&Prvek);
    OnlyHoldBox.Checked = (d[15] & 0xF0) == 0x10;
    // Runs last, since it reads the outputs, presets and configured times set above.
    UpdateActions();
}

void TRPulseSensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
    UpdateActions();
}

// CurSensSet is set here but not cleared when the item is deselected, which is why CanApply tests
// Selected separately.
void TRPulseSensModel::UpdateActions() {
    ItemEnabled = SensSetAllowed(kPulse, SensInputType);
    if (Selected && ItemEnabled) CurSensSet = &kPulse;
    ShowTimes();
    OKEnabled = CanApply();
}

bool TRPulseSensModel::CanApply() const {
    if (!CurSensSet || !SensSetAllowed(*CurSensSet, SensInputType) || !Selected || !ItemEnabled) return false;
    return std::any_of(Outputs.begin(), Outputs.end(), [](const TLinkFlagBox& b) { return b.Visible && b.Checked; });
}

// TimeIndex and DelayIndex are left alone, so clearing a preset brings back the value held before
// it.
void TRPulseSensModel::PresetClick(bool timePreset, bool delayPreset) {
    TimePreset = timePreset;
    DelayPreset = delayPreset;
    ShowTimes();
}

// The result from 0 to 2 is also the index into TimeCfgIndex and DelayCfgIndex; -1 must be caught
// before indexing.
int TRPulseSensModel::ChosenOutputs() const {
    const bool first = Outputs[0].Checked;
    const bool second = Outputs[1].Checked;
    if (first && second) return 2;
    if (first) return 0;
    if (second) return 1;
    return -1;
}

void TRPulseSensModel::ShowTimes() {
    const int k = ChosenOutputs();
    const int32_t param = CurSensSet ? CurSensSet->Param : 0;
    const auto show = [k, param](TTimeView& view, int32_t bit, bool preset, int32_t value,
                                 const std::array<int32_t, 3>& configured) {
        // Clearing the view first leaves its controls disabled and its text empty when the action
        // lacks the parameter or no output is chosen.
        view = {};
        if ((param & bit) == 0 || k < 0) return;
        view.PresetEnabled = true;
        view.EditEnabled = !preset;
        view.Text = TenthsText(preset ? configured[static_cast<size_t>(k)] : value);
    };
    show(TimeView, kRPulseParamTime, TimePreset, TimeIndex, TimeCfgIndex);
    show(DelayView, kRPulseParamDelay, DelayPreset, DelayIndex, DelayCfgIndex);
}

// Relies on EditEnabled from the last ShowTimes. The view is refreshed even when the text could
// not be read, so it shows the value still held.
TTypedOutcome TRPulseSensModel::TakeTime(std::string_view text) {
    if (!CurSensSet || !TimeView.EditEnabled || (CurSensSet->Param & kRPulseParamTime) == 0) return {};
    // No pulse of 0 or less: the shortest one.
    const TTypedOutcome outcome =
        TakeTypedTime(text, 1, std::max(TimerMaxIndex, 1), RoundedTenths, TenthsText64, TimeIndex);
    ShowTimes();
    return outcome;
}

TTypedOutcome TRPulseSensModel::TakeDelay(std::string_view text) {
    if (!CurSensSet || !DelayView.EditEnabled || (CurSensSet->Param & kRPulseParamDelay) == 0) return {};
    const TTypedOutcome outcome = TakeTypedTime(text, 0, kMaxDelay, RoundedTenths, TenthsText64, DelayIndex);
    ShowTimes();
    return outcome;
}

void TRPulseSensModel::TimeSpin(bool up) {
    if (!CurSensSet) return;
    auto v = static_cast<uint32_t>(std::max(TimeIndex, 0));
    StepTimeValue(v, kTenthsPerSecond, up);
    // The limit is at least 1 even when the device gives a longest pulse of 0, so the result
    // cannot fall to an empty pulse.
    TimeIndex = static_cast<int32_t>(std::min<uint32_t>(v, static_cast<uint32_t>(std::max(TimerMaxIndex, 1))));
    if (TimeIndex < 1) TimeIndex = 1;
    ShowTimes();
}

void TRPulseSensModel::DelaySpin(bool up) {
    if (!CurSensSet) return;
    auto v = static_cast<uint32_t>(std::max(DelayIndex, 0));
    StepTimeValue(v, kTenthsPerSecond, up);
    // The cap lies one below kAllDelay, so stepping up cannot turn a delay into the preset marker.
    DelayIndex = static_cast<int32_t>(std::min<uint32_t>(v, kMaxDelay));
    ShowTimes();
}

// The caller must supply at least 16 bytes, as the length is not checked; a null pointer or a
// missing action writes nothing.
void TRPulseSensModel::Write(uint8_t* d) const {
    if (!d || !CurSensSet) return;
    d[3] = Flags.Store(d[3], TLinkFlagWrite::ClearDisabled);
    d[7] = static_cast<uint8_t>((Outputs[0].Checked ? 1 : 0) | (Outputs[1].Checked ? 2 : 0));
    d[8] = kPulse.FNC;
    const int32_t param = CurSensSet->Param;
    uint32_t time = 0;
    if (param & kRPulseParamTime) time = static_cast<uint32_t>(TimePreset ? kAllTime : TimeIndex);
    uint32_t delay = 0;
    if (param & kRPulseParamDelay) delay = static_cast<uint32_t>(DelayPreset ? kAllDelay : DelayIndex);
    Put(d, 9, 3, time);
    Put(d, 12, 2, delay);
    // Only the high nibble is replaced: 0x35 becomes 0x15 with the box checked and 0x05 without.
    if (FWVer > kOnlyHoldFirmware) d[15] = static_cast<uint8_t>((d[15] & 0x0F) | (OnlyHoldBox.Checked ? 0x10 : 0));
}
