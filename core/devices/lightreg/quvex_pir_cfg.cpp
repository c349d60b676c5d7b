/*
 * Connects the shared PIR page logic to this dialog's model: it supplies the shadows, the
 * generation flag and the sensitivity band, then turns the outcome of a write into the model's
 * change flags. Boxes and tracks go through QuvexPirBoxClick, typed insensitivities through
 * QuvexPirSensTyped. The state image is used only for display.
 */
#include "core/devices/lightreg/quvex_pir_cfg.h"

#include <algorithm>
#include <span>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/object.h"

namespace {

constexpr size_t kTrimStateBytes = 4;  // the indicators need state bytes 2 and 3

}  // namespace

std::vector<uint8_t> QuvexPirState(const TQuvexSetupModel& m) {
    if (!m.Prvek) return {};
    const TTOLKObject* pir = m.Prvek->ObjectOfIndex(0);
    return pir ? pir->MemState : std::vector<uint8_t>{};
}

TQuvexTrimTexts QuvexTrimTexts(const std::vector<uint8_t>& state) {
    if (state.size() < kTrimStateBytes) return {"?", "? lx"};
    // Bit 7 of state byte 2 is not part of the time and is masked off: 0x85 is passed on as 5.
    return {RegliTimeText(state[2] & 0x7F, 0, false), ByteFloatToStr(state[3]) + " lx"};
}

TQuvexPirView QuvexPirView(const TQuvexSetupModel& m, const std::vector<uint8_t>& state, bool dbgFcn) {
    TQuvexPirView v;
    TPirViewInput in;
    in.State = PirStateOf(state);
    in.DbgFcn = dbgFcn;
    // This dialog marks the narrower band by its regulators alone and its power-up box needs PIR1.
    PirParamView(v.Param, {m.NastaveniPIR, m.DeviceFeatures, m.Prvek, m.Regli2Used, true}, in);
    v.Trim = QuvexTrimTexts(state);
    v.Band = PirSensBand(m.Regli2Used, m.isRegliServiceMode);
    v.Presets = PirPresets(m.Regli2Used || m.HasFeature(lf2RL));
    return v;
}

bool QuvexPirBoxClick(TQuvexSetupModel& m, TPirCtl ctl, int32_t value) {
    // The clamp keeps first() within the shadow array, and regulators the device does not have are
    // not offered for clearing.
    const int32_t regulators = std::clamp(m.PocetRegli, 0, TQuvexSetupModel::kRegulators);
    const TPirWrite done = PirSharedWrite(
        {m.NastaveniPIR, std::span(m.NastaveniRegLi).first(static_cast<size_t>(regulators)), m.Regli2Used}, ctl,
        value);
    if (!done.Written) return false;
    m.ChangeObjPIR = true;
    if (done.RegsChanged) m.ChangeObjRegLi = true;
    // Once set, this stays set through later edits, because Write still has to act on the
    // clearing.
    m.PirReactionsCleared = m.PirReactionsCleared || done.ReactionsCleared;
    return true;
}

TQuvexSensRange QuvexPirSensRange(const TQuvexSetupModel& m) {
    // The same band as in QuvexPirView, so the typed limits and the track agree.
    const TPirBand band = PirSensBand(m.Regli2Used, m.isRegliServiceMode);
    // The track's top is the lowest insensitivity.
    return {PirSensOfTrack(band.Max), PirSensOfTrack(band.Min)};
}

TPirTypedResult QuvexPirSensTyped(TQuvexSetupModel& m, const std::string& text, TTypedOutcome* kept) {
    TPirTyped typed;
    typed.Sens = text;
    const TQuvexSensRange range = QuvexPirSensRange(m);
    typed.SensMin = range.Min;
    typed.SensMax = range.Max;
    // Typing the value already stored also succeeds, so the copy rather than the result decides
    // whether the PIR is marked.
    const TPirShadow before = m.NastaveniPIR;
    const TPirTypedResult result = PirTypedWrite(m.NastaveniPIR, typed, kept);
    if (m.NastaveniPIR != before) m.ChangeObjPIR = true;
    return result;
}

TTypedOutcome QuvexPirTakeSens(TQuvexSetupModel& m, const std::string& text) {
    TTypedOutcome kept;
    // The detailed result is reduced to one message here; `kept` matters only after a successful
    // write.
    if (QuvexPirSensTyped(m, text, &kept) != TPirTypedResult::Ok) return LuvoValueNotRead();
    return kept;
}
