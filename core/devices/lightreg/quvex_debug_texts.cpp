/*
 * Turns the dialog's shadows, object states and last command into the texts and grid rows of the
 * debug panel, changing nothing in the model. Configuration texts take their size from the
 * shadow's own length byte, whereas state texts and rows test the size of the state vector before
 * reading from it. Row numbers are fixed grid positions, so a row that does not apply is left out
 * and the later ones keep their numbers.
 */
#include "core/devices/lightreg/quvex_debug_texts.h"

#include <algorithm>
#include <cmath>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/quvex_light_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/quvex_state_cmds.h"
#include "core/devices/lightreg/quvex_state_view.h"
#include "core/devices/lightreg/regli_service_rows.h"
#include "core/devices/lightreg/regli_setup_shadows.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/object.h"

namespace {

constexpr size_t kStateShownAbove = 4;
constexpr size_t kRegliStateMin = 10;
constexpr int32_t kPirRows = 10;  // the rows without the diagnostic word
constexpr size_t kSensorLuxFirst = 5;  // sensors 0..2 at bytes 5..7, 8..10, 11..13
constexpr size_t kSensors = 3;
constexpr size_t kFloat24Bytes = 3;
constexpr uint8_t kRegShadowMin = 21;   // an enabled second-generation regulator's shadow is longer
constexpr size_t kRegStateValid = 11;   // more bytes than this (type 19: 9)
constexpr size_t kRegli1StateValid = 9;
constexpr double kLcorr1Min = 0.1;

std::string Hex(std::span<const uint8_t> bytes) {
    return BytesToHexAnsi(bytes, static_cast<int>(bytes.size()), " ");
}

// The illuminance of sensor k, when the state holds its three bytes.
bool SensorLux(const std::vector<uint8_t>& s, size_t k, std::string& text) {
    // Sensor 1 starts at 5 + 3 = 8 and therefore needs a state of at least 11 bytes.
    const size_t at = kSensorLuxFirst + k * kFloat24Bytes;
    if (s.size() < at + kFloat24Bytes) return false;
    // The three bytes are stored highest first; 0x12, 0x34, 0x56 give 0x123456.
    const uint32_t raw = static_cast<uint32_t>(s[at]) << 16 | static_cast<uint32_t>(s[at + 1]) << 8 | s[at + 2];
    text = Float24ToStr(raw);
    return true;
}

double ShadowFactor(const TQuvexSetupModel& m, int32_t b) {
    const double v = FactorWordToSingle(LightFactorWord(m.NastaveniLight, b));
    // A NaN would fail the comparison with kLcorr1Min and reach the grid, so it becomes 0 here.
    return std::isnan(v) ? 0.0 : v;
}

void AddRegulatorRows(const TQuvexSetupModel& m, std::vector<TQuvexDebugRow>& rows) {
    const TTOLKObject* reg = QuvexCommandTarget(m, false);
    const TQuvexSetupModel::RegShadow& cfg = m.NastaveniRegLi[0];
    // cfg[0] is the shadow's length and cfg[2] is configuration byte 1, whose bit 7 enables the
    // regulator. A shadow that was never loaded has length 0 and ends here too.
    if (!reg || cfg[0] <= kRegShadowMin || (cfg[2] & 0x80) == 0) return;
    const bool first = m.Prvek->DejTyp(reg, true) == kRegliTypeRegli1;
    const std::vector<uint8_t>& s = reg->MemState;
    // This test guards the indexing below: 12 bytes make s[11] readable, while a first-generation
    // regulator keeps its flag in s[4] and needs only 10.
    const bool valid = s.size() > (first ? kRegli1StateValid : kRegStateValid);
    rows.push_back({11, "RegOut", valid ? LevelToPercentText(s[1]) : "?"});
    // Row 11 is already in the list at this point, so a device without this feature still shows
    // the output level.
    if (!(m.Regli2Used || m.VerzeSlave > 66) || !m.HasFeature(lf2PIREN0)) return;
    std::string toReg = "-";
    if (valid) {
        const bool disabled = first ? (s[4] & 0x80) != 0 : (s[11] & 0x10) != 0;
        toReg = LngText(m.Prvek->lngSoubor, disabled ? "Base/State/Disabled" : "Base/State/Enabled");
    }
    rows.push_back({12, "PirToReg", toReg});
}

}  // namespace

std::vector<std::string> QuvexPirOffTimeItems() {
    // This device counts 0 as the firmware's own time and 1 as no suppression.
    std::vector<std::string> items{std::string("0 = ") + kPirOffTimeFirmwareText, "1 = Bez potlačení"};
    for (int32_t n = 2; n < kPirOffTimeCodes; ++n) items.push_back(PirOffTimeStepText(n));
    return items;
}

std::string QuvexShadowText(std::string_view title, std::span<const uint8_t> shadow) {
    if (shadow.empty()) return std::string(title);
    // The length byte is shown as well, hence the + 1: a length of 14 gives 15 values. A length of
    // 255 gives 256 without wrapping, and the span's size then limits it.
    const size_t count = std::min<size_t>(shadow[0] + 1u, shadow.size());
    return std::string(title) + Hex(shadow.first(count));
}

std::string QuvexStateBytesText(std::string_view title, const std::vector<uint8_t>& state) {
    return std::string(title) + "\r" + (state.size() > kStateShownAbove ? Hex(state) : std::string());
}

std::string QuvexRegliStateText(const std::vector<uint8_t>& state) {
    return std::string("Regli.State[]:\r") + (state.size() < kRegliStateMin ? std::string("?") : Hex(state));
}

std::string QuvexCmdText(const std::vector<uint8_t>& cmd) { return "CMD:" + Hex(cmd); }

std::vector<TQuvexDebugRow> QuvexPirDebugRows(const TQuvexSetupModel& m, const std::vector<uint8_t>& s) {
    // The four-channel PIR sends no diagnostic word: the shared grid without its last rows.
    const TPirServiceEnv env{.SecondsLayout = m.Regli2Used || m.HasFeature(lf2RL), .Diagnostics = false};
    // Grid row n is taken from shared[n - 1], so the shared grid has to supply at least kPirRows
    // rows even when the state is empty; this loop does not look at the state itself.
    const std::vector<TServiceRow> shared = PirServiceRows(s, env);
    std::vector<TQuvexDebugRow> rows;
    for (int32_t row = 1; row <= kPirRows; ++row) {
        const TServiceRow& r = shared[static_cast<size_t>(row - 1)];
        rows.push_back({row, r.Name, r.Value});
    }
    return rows;
}

std::vector<TQuvexDebugRow> QuvexLightCfgDebugRows(const TQuvexSetupModel& m) {
    const TQuvexLightView v = QuvexLightView(m);
    const std::vector<std::string> chips = QuvexLightChipItems();
    // QuvexLightView masks the chip to 0..3, which matches the four items of the list.
    std::vector<TQuvexDebugRow> rows{{1, "ALS (senzor)", chips[static_cast<size_t>(v.Chip)]}};
    // The old correction is tested first and wins if both features are reported. With neither, row
    // 2 is left out.
    if (m.Regli2Used && m.HasFeature(lf2LCORROLD)) {
        rows.push_back({2, "LightCorr", LightFactorText(ShadowFactor(m, kLightByteLcorr))});
    } else if (m.Regli2Used && m.HasFeature(lf2LCORRNEW | lf2LCS)) {
        const double lcorr = ShadowFactor(m, kLightByteLcorr);
        // A factor below 0.1 is shown as 1.0, which includes an unreadable one that ShadowFactor
        // turned into 0; 0.5 is shown as it is.
        rows.push_back({2, "LightCorr1", LightFactorText(lcorr < kLcorr1Min ? 1.0 : lcorr)});
    }
    rows.push_back({3, "LightCorr2", v.Lcorr2Text});
    rows.push_back({4, "LightCorr3", v.Lcorr3Text});
    return rows;
}

std::vector<TQuvexDebugRow> QuvexLightStateDebugRows(const TQuvexSetupModel& m, const TTOLKObject* light) {
    std::vector<TQuvexDebugRow> rows;
    const TQuvexLightStateView v = QuvexLightStateView(m, light, false);
    if (v.Valid) {
        // The status byte is state byte 0: bytes 1..3 carry the illuminance.
        std::string errors;
        if (v.NoSensor) errors += "NOSEN! ";
        // Bits 4, 5 and 6 stand for sensors 0, 1 and 2: a status of 0x50 adds "Sens0! Sens2! ".
        for (size_t k = 0; k < kSensors; ++k)
            if (v.StatusByte & (0x10 << k)) errors += "Sens" + std::to_string(k) + "! ";
        rows.push_back({5, "NOSEN,S2,S1,S0", errors});
        rows.push_back({6, "CState", LightCStateRowText(v.StatusByte)});
        rows.push_back({7, "Act. light", v.ValueText});
        for (size_t k = 0; k < kSensors; ++k) {
            std::string lux;
            // The view can be valid with as few as 5 bytes, so each sensor is checked again and
            // gets a dash if its bytes are missing.
            rows.push_back({static_cast<int32_t>(8 + k), "LS" + std::to_string(k),
                            SensorLux(light->MemState, k, lux) ? lux + " lx" : std::string("-")});
        }
    }
    AddRegulatorRows(m, rows);
    return rows;
}

std::string QuvexSensorsLuxText(const std::vector<uint8_t>& state) {
    std::string text;
    for (size_t k = 0; k < kSensors; ++k) {
        const bool last = k + 1 == kSensors;
        std::string lux;
        // A 10-byte state holds sensor 0 whole in bytes 5..7 but only two bytes of sensor 1, so
        // sensors 1 and 2 show dashes.
        if (SensorLux(state, k, lux))
            text += lux + (last ? " lx" : " lx / ");
        else
            text += last ? " -" : " - / ";
    }
    return text;
}
