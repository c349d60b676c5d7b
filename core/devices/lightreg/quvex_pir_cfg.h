#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_pir_cfg.h"

class TQuvexSetupModel;

// The PIR parameters of the four-channel regulator's dialog: the edits go into its PIR shadow
// (and, when the PIR switches to ON-only mode, into its regulator shadows); what the device set
// on its own trimmers comes from the PIR state image.

// The PIR object's state image (object index 0); empty without the object.
std::vector<uint8_t> QuvexPirState(const TQuvexSetupModel& m);

// The trimmer indicators over the device picture: the trimmer time and light of a state image of
// at least 4 bytes, else "?" and "? lx".
struct TQuvexTrimTexts {
    std::string Time;
    std::string Light;
};
TQuvexTrimTexts QuvexTrimTexts(const std::vector<uint8_t>& state);

// Everything the PIR group and the indicators show.
struct TQuvexPirView {
    TPirPageView Param;              // the parameter fields; reactions are not this dialog's
    TQuvexTrimTexts Trim;
    TPirBand Band;                   // range and marked band of the sensitivity track
    std::array<TPirPreset, 4> Presets{};
};
TQuvexPirView QuvexPirView(const TQuvexSetupModel& m, const std::vector<uint8_t>& state, bool dbgFcn);

// One edit of the group (time and light take item data, the track its position, a preset its
// Tag, boxes 1 or 0); marks the PIR, and the regulators when ON-only mode cleared their OFF
// reactions. False when nothing was written.
bool QuvexPirBoxClick(TQuvexSetupModel& m, TPirCtl ctl, int32_t value);
// The insensitivities the typed edit holds: those the sensitivity track can show (8..128 in the
// service mode, else its marked band), so that a typed value is one the track and its value
// label show as it is.
struct TQuvexSensRange {
    int32_t Min = kPirSensMin;
    int32_t Max = kPirSensMax;
};
TQuvexSensRange QuvexPirSensRange(const TQuvexSetupModel& m);
// The insensitivity typed into its edit: a number is written, one beyond the edit's range as
// the nearest it holds (noted in `kept` when given); anything else writes nothing and answers
// BadSens. The PIR is marked changed only when its byte changed.
TPirTypedResult QuvexPirSensTyped(TQuvexSetupModel& m, const std::string& text, TTypedOutcome* kept = nullptr);
// The same as the typed field takes it: a text that is no number says "Neplatná hodnota".
TTypedOutcome QuvexPirTakeSens(TQuvexSetupModel& m, const std::string& text);
