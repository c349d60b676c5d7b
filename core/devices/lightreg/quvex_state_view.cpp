/*
 * Translates the raw state bytes of the PIR and light-sensor objects into colours, texts and flags
 * ready for display. Both view functions return a default view with Valid false when the object is
 * null, its state is too short or StateTaken does not hold, so Valid must be checked before other
 * fields are used. The model supplies the language, the online flag and the device generation, and
 * nothing is written back to it.
 */
#include "core/devices/lightreg/quvex_state_view.h"

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"

namespace {

constexpr size_t kPirLeftByte = 5;
constexpr int32_t kMoreThanSeconds = 255;

std::string L(const TQuvexSetupModel& m, const std::string& key) {
    return LngText(m.Prvek ? m.Prvek->lngSoubor : nullptr, key);
}

// "~ 42 s"; a second-generation device or one with RL counts in seconds, others by a code of the
// time table.
std::string TimeLeftHint(int32_t left, bool inSeconds) {
    // 255 is the top of the byte and stands for any longer time, so it gets no exact number.
    if (inSeconds) return left == kMoreThanSeconds ? "> 254 s" : "~ " + std::to_string(left) + " s";
    // The table gives tenths of a second; the integer division drops the fraction, so 125 tenths
    // reads "~ 12 s".
    return "~ " + std::to_string(TimeCodeToTenths(static_cast<uint8_t>(left), 0, 0) / 10) + " s";
}

}  // namespace

TQuvexPirStateView QuvexPirStateView(const TQuvexSetupModel& m, const TTOLKObject* pir) {
    TQuvexPirStateView v;
    if (!pir || pir->MemState.size() < 2 || !pir->StateTaken()) return v;
    const std::vector<uint8_t>& s = pir->MemState;
    v.Valid = true;
    const bool moving = (s[0] & 0x08) != 0;
    v.PirColour = moving ? TLuvo2StateColour::Red : TLuvo2StateColour::Green;
    v.PirText = L(m, moving ? "State/PIROn" : "State/PIROff");
    const bool high = (s[1] & 0x08) != 0;
    v.LightColour = high ? TLuvo2StateColour::Blue : TLuvo2StateColour::Yellow;
    v.LightText = L(m, high ? "State/PIRLightHigh" : "State/PIRLightLow");
    for (size_t k = 0; k < v.ElementError.size(); ++k) v.ElementError[k] = (s[1] & (0x10 << k)) != 0;
    v.SensorFault = (s[1] & 0x80) != 0;

    // Only two bytes were required above, so a state without byte 5 counts as no time left.
    const int32_t left = s.size() > kPirLeftByte ? s[kPirLeftByte] : 0;
    if (left > 0) {
        v.TimerValue = left;
        v.TimerHint = TimeLeftHint(left, m.Regli2Used || m.HasFeature(lf2RL));
        v.TimerShown = !v.ElementError[0] && m.Online;
    }
    return v;
}

int32_t QuvexLightTrack(double lux) {
    // The last code is left out of the loop because it is also the fallback result.
    for (int32_t code = 0; code < kQuvexLightTrackMax; ++code)
        if (ByteFloatToFloat(code) >= lux) return code;
    return kQuvexLightTrackMax;
}

TQuvexLightStateView QuvexLightStateView(const TQuvexSetupModel& m, const TTOLKObject* light, bool pirFault) {
    TQuvexLightStateView v;
    if (!light || light->MemState.size() <= 4 || !light->StateTaken()) return v;
    const std::vector<uint8_t>& s = light->MemState;
    v.Valid = true;
    v.StatusByte = s[0];
    v.NoSensor = (s[0] & 0x80) != 0;
    v.StateCode = s[0] & 0x0F;
    v.ErrorShown = v.NoSensor || pirFault;

    // The three bytes are joined with the highest first: 0x01, 0x02, 0x03 give 0x010203.
    const uint32_t raw = static_cast<uint32_t>(s[1]) << 16 | static_cast<uint32_t>(s[2]) << 8 | s[3];
    v.Value = Float24ToFloat(raw);
    v.ValueText = v.Value < kQuvexLightTextMax ? Float24ToStr(raw) + " lx" : "> 32000 lx";
    v.Track = QuvexLightTrack(v.Value);
    v.TrackShown = !v.ErrorShown;

    const int32_t choice = light->MemConfig.size() > 1 ? light->MemConfig[1] & 0x03 : 0;
    // Choice 0 selects no sensor and leaves the text empty; choices 1 to 3 become LS0 to LS2.
    if (m.Regli2Used && choice > 0) v.SensorText = "LS" + std::to_string(choice - 1);
    return v;
}
