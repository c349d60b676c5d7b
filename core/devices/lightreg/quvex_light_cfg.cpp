/*
 * Shows and edits two correction factors and the sensor chip, all kept in the light shadow.
 * QuvexLightRows settles which rows exist, QuvexLightView derives values, texts and track
 * positions from the shadow, and QuvexLightBoxClick puts an edit back into it. The view has to be
 * built again after an edit, since nothing here caches it.
 */
#include "core/devices/lightreg/quvex_light_cfg.h"

#include <algorithm>
#include <cmath>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/element.h"
#include "core/model/language.h"

namespace {

// A length of 7 means bytes 0..6 are present, so both bytes of the factor word fit.
constexpr int32_t kLcorr2MinLength = 7;  // the shadow holds bytes 5-6
constexpr int32_t kLcorr3MinLength = 9;  // the shadow holds bytes 7-8

// The factor at bytes b and b + 1; a negative one (or no number) shows as 0.
double ShownFactor(const TLightShadow& s, int32_t b) {
    const double v = FactorWordToSingle(LightFactorWord(s, b));
    return std::isnan(v) || v < 0 ? 0.0 : v;
}

}  // namespace

TQuvexLightRows QuvexLightRows(const TQuvexSetupModel& m) {
    TQuvexLightRows rows;
    rows.Lcorr3 = Lcorr3RowShown(m.DeviceFeatures, m.Regli2Used);
    rows.Lcorr2 = Lcorr2RowShown(m.DeviceFeatures, m.Regli2Used);
    rows.LabelHints = m.Regli2Used && m.HasFeature(lf2LCORRNEW | lf2LCS);
    return rows;
}

std::string QuvexLcorr2Caption(bool dbgFcn) {
    if (dbgFcn) return "Korekce bočního přísvitu (LCORR2)";
    return LngText(nullptr, "Light/Config/LightMultiplier") + " 2";
}

TQuvexLightView QuvexLightView(const TQuvexSetupModel& m) {
    TQuvexLightView v;
    const TLightShadow& s = m.NastaveniLight;
    v.Lcorr3Enabled = m.HasFeature(lf2LIGHT2);
    // Without the feature the bytes are not read as a factor at all; the row shows 0 and its track
    // follows from that.
    v.Lcorr3 = v.Lcorr3Enabled ? ShownFactor(s, kLightByteLcorr3) : 0;
    v.Lcorr3Text = LightFactorText(v.Lcorr3);
    v.Lcorr3Track = LightTrackPosition(SingleUpperHalf(static_cast<float>(v.Lcorr3)));

    // LCORR2 needs its own feature and, besides that, either second-generation regulators or the
    // LIGHT2 feature.
    v.Lcorr2Enabled = m.HasFeature(lf2CORRSUN) && (m.Regli2Used || m.HasFeature(lf2LIGHT2));
    v.Lcorr2 = v.Lcorr2Enabled ? ShownFactor(s, kLightByteLcorr2) : 0;
    v.Lcorr2Text = LightFactorText(v.Lcorr2);
    v.Lcorr2Track = Lcorr2TrackPosition(v.Lcorr2);

    v.Chip = LightCfgByte(s, kLightByteFlags) & 0x03;
    v.ChipShown = LightSensorChoiceShown(m.Regli2Used, m.Prvek ? m.Prvek->FWVer : 0);
    return v;
}

bool QuvexLightBoxClick(TQuvexSetupModel& m, TQuvexLightCtl ctl, int32_t value) {
    TLightShadow& s = m.NastaveniLight;
    const int32_t length = s[0];
    // The feature alone is not enough: a device can report it and still have a configuration too
    // short for the factor's two bytes.
    const bool lcorr2 = m.HasFeature(lf2CORRSUN) && length >= kLcorr2MinLength;
    const bool lcorr3 = m.HasFeature(lf2LIGHT2) && length >= kLcorr3MinLength;
    // Only what is written is marked: an edit the device has no room for changes nothing.
    switch (ctl) {
    case TQuvexLightCtl::Lcorr3Track:
        if (!lcorr3) return false;
        SetLightFactorWord(s, kLightByteLcorr3, LightTrackWord(value));
        break;
    case TQuvexLightCtl::Lcorr3Def:
        // Pressing the button when the default is already stored must not mark the shadow as
        // changed.
        if (!lcorr3 || LightFactorWord(s, kLightByteLcorr3) == kLightFactorDefault) return false;
        SetLightFactorWord(s, kLightByteLcorr3, kLightFactorDefault);
        break;
    case TQuvexLightCtl::Lcorr2Track:
        if (!lcorr2) return false;
        SetLightFactorWord(s, kLightByteLcorr2, Lcorr2TrackWord(value));
        break;
    case TQuvexLightCtl::Lcorr2Def:
        if (!lcorr2) return false;
        SetLightFactorWord(s, kLightByteLcorr2, kLcorr2Default);
        break;
    case TQuvexLightCtl::Chip:
        // A negative index means no item is chosen, so there is nothing to store.
        if (!m.Regli2Used || value < 0) return false;
        // The choice takes only part of this byte, so the current value is passed in to be merged
        // with it.
        SetLightCfgByte(s, kLightByteFlags, WithLightSensorChoice(LightCfgByte(s, kLightByteFlags), value));
        break;
    }
    m.ChangeObjLight = true;
    return true;
}

std::vector<std::string> QuvexLightChipItems() {
    return {"Use default sensor", "Use light sensor 0 (OPT3001-GND)", "Use light sensor 1 (OPT3001-VDD)",
            "Use light sensor 2 (OPT3001-SDA)"};
}
