/*
 * Turns the raw state bytes of the PIR, light and regulator objects into the texts, colours and
 * flags that the state page shows. Each view starts out invalid and is filled only when the
 * object's state has been taken and is long enough; bytes beyond that minimum are read as 0 or
 * tested for first. The regulator grid takes its row order from one function, which both the
 * captions and the state columns follow, so they stay aligned. Nearly everything only reads the
 * model; taking over a light state is the exception, as it feeds the measured values into the
 * light correction.
 */
#include "core/devices/lightreg/luvo2_state_texts.h"

#include <algorithm>

#include "core/devices/dali_ac_state_text.h"
#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_regli_cfg.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"

namespace {

using Colour = TLuvo2StateColour;

constexpr int32_t kTimeFlags = 252;
constexpr uint8_t kOffsetFollowsDali = 253;
constexpr int32_t kPirDiagFw = 514;
constexpr int32_t kBlueLightFw = 306;
constexpr int32_t kOldPirCmdSlave = 66;
constexpr int32_t kLightCodeMin = 16;
constexpr int32_t kLightCodeMax = 248;
constexpr uint8_t kSensorsValid = 0x70;

std::string L(const TLuvo2SetupModel& m, const std::string& key) {
    // Without an element the lookup gets a null language set.
    return LngText(m.Prvek ? m.Prvek->lngSoubor : nullptr, key);
}

// Reads a missing byte as 0, so a flag in a short state counts as clear and callers need no length
// test of their own.
uint8_t At(const std::vector<uint8_t>& bytes, size_t i) { return i < bytes.size() ? bytes[i] : 0; }

// Most significant byte first: 01 02 03 gives 0x010203.
uint32_t Float24At(const std::vector<uint8_t>& bytes, size_t i) {
    return static_cast<uint32_t>(At(bytes, i)) << 16 | static_cast<uint32_t>(At(bytes, i + 1)) << 8 | At(bytes, i + 2);
}

// Whole seconds are printed without a decimal, others with one: 12.0 gives "12" and 12.5 gives
// "12.5".
std::string Seconds(double seconds) {
    const auto whole = static_cast<int64_t>(seconds);
    return static_cast<double>(whole) == seconds ? std::to_string(whole) : FloatToStrFixed(seconds, 15, 1);
}

// Falls back to the object's own type field when the model has no element.
int32_t TypeOf(const TLuvo2SetupModel& m, const TTOLKObject& obj) {
    return m.Prvek ? m.Prvek->DejTyp(&obj, true) : obj.ObjType;
}

bool IsRegulator(int32_t type) {
    return type == TLuvo2SetupModel::kTypeRegli1 || type == TLuvo2SetupModel::kTypeRegli2;
}

// The offset of output 2 switched off by a command (new layout byte 11 bit 3, else byte 5 bit 7).
bool OffsetDisabled(const TLuvo2SetupModel& m, const std::vector<uint8_t>& s) {
    return m.IsNewLayout(false) ? (At(s, 11) & 0x08) != 0 : (At(s, 5) & 0x80) != 0;
}

std::string EnabledText(const TLuvo2SetupModel& m, bool disabled) {
    return L(m, disabled ? "Base/State/Disabled" : "Base/State/Enabled");
}

}  // namespace

TLuvo2PirStateView Luvo2PirStateView(const TLuvo2SetupModel& m, const TTOLKObject* pir) {
    TLuvo2PirStateView v;
    // Bytes 0 and 1 are indexed directly below, so a state of fewer than two bytes must leave
    // here.
    if (!pir || pir->MemState.size() <= 1 || !pir->StateTaken()) return v;
    const std::vector<uint8_t>& s = pir->MemState;
    v.Valid = true;
    const bool diagnostics = m.Regli29Used && m.VerzeMaster >= kPirDiagFw;
    // The order sets the priority: motion (bit 3) wins over the lock (bit 7), which counts only in
    // the new layout, and the lock wins over the initialisation shown by byte 6. That last test
    // needs the low two bits to be 1 and the upper half nonzero: 0x31 passes, 0x30 and 0x01 do
    // not.
    if (s[0] & 0x08) {
        v.PirColour = Colour::Red;
        v.PirText = L(m, "State/PIROn");
    } else if ((s[0] & 0x80) && m.IsNewLayout(false)) {
        v.PirColour = Colour::Green;
        v.PirText = L(m, "State/PIROffLock");
    } else if (diagnostics && s.size() > 6 && (s[6] & 0x03) == 1 && (s[6] & 0xF0) != 0) {
        v.PirColour = Colour::Green;
        v.PirText = L(m, "State/PIROffInit");
    } else {
        v.PirColour = Colour::Lime;
        v.PirText = L(m, "State/PIROff");
    }
    const bool high = (s[1] & 0x08) != 0;
    v.LightColour = high ? Colour::Blue : Colour::Yellow;
    v.LightText = L(m, high ? "State/PIRLightHigh" : "State/PIRLightLow");

    static constexpr const char* kErrorKeys[] = {"RxPir/State/Pir0Err", "RxPir/State/Pir1Err", "RxPir/State/Pir2Err"};
    // Bits 4-6 of byte 1 report the sensors 0-2. The first faulty one gives the number and the
    // short text, while the hint collects all of them, one per line. With 0x50 ErrorSensor is 0
    // and the hint names sensors 0 and 2.
    for (int32_t k = 0; k < 3; ++k) {
        if ((s[1] & (0x10 << k)) == 0) continue;
        const std::string caption = L(m, kErrorKeys[k]);
        if (v.ErrorSensor < 0) {
            v.ErrorSensor = k;
            v.ErrorText = caption;
        } else {
            v.ErrorHint += "\n";
        }
        v.ErrorHint += caption;
    }

    const int32_t left = At(s, 5);
    // Has to follow the error loop, since a sensor error hides the timer.
    v.TimerShown = m.Online && v.ErrorSensor < 0;
    if (left > 0) {
        v.TimerValue = left;
        // Here byte 5 holds plain seconds, with 255 standing for anything longer: 40 gives "~ 40
        // s". Without the new layout and lf2RL it is a time code that converts to tenths of a
        // second, hence the division by 10.
        if (m.IsNewLayout(false) || m.HasFeature(lf2RL))
            v.TimerHint = left == 255 ? "> 254 s" : "~ " + std::to_string(left) + " s";
        else
            v.TimerHint = "~ " + Seconds(TimeCodeToTenths(static_cast<uint8_t>(left), 0, 0) / 10.0) + " s";
    }
    v.CmdButtonShown = m.Regli29Used && m.Online;
    // The diagnostic word, little-endian in bytes 6-9: the motion LED's seconds in its upper half.
    v.LedTestShown = m.Regli29Used && m.VerzeMaster > kPirDiagFw - 1 && (At(s, 8) | At(s, 9)) != 0;
    return v;
}

int32_t Luvo2LightBarCode(double lux) {
    // Takes the first code whose value reaches lux, so the bar rounds up to the next step. The
    // result stays within 16..248: a value above all tested steps ends at 248.
    for (int32_t code = kLightCodeMin; code < kLightCodeMax; ++code)
        if (ByteFloatToFloat(code) >= lux) return code;
    return kLightCodeMax;
}

TLuvo2LightStateView Luvo2LightStateView(const TLuvo2SetupModel& m, const TTOLKObject* light) {
    TLuvo2LightStateView v;
    // Five bytes are the minimum; byte 0 holds the flags and bytes 1-3 the resulting light value.
    // The single sensors may be missing.
    if (!light || light->MemState.size() <= 4 || !light->StateTaken()) return v;
    const std::vector<uint8_t>& s = light->MemState;
    v.Valid = true;
    v.StateByte = s[0];
    v.Failure = (s[0] & 0x80) != 0;
    const uint32_t actual = Float24At(s, 1);
    v.Value = Float24ToFloat(actual);
    v.ValueText = Float24ToStr(actual) + " lx";
    v.BarShown = !v.Failure;
    v.BarCode = Luvo2LightBarCode(v.Value);

    // Bits 4-6 tell which of the three sensors are valid; 0x10 means only the first. Blue is
    // tested first and so excludes red, which needs at least one invalid sensor and a nonzero
    // second correction factor in the dialog's shadow, not in the object's configuration.
    const uint8_t valid = s[0] & kSensorsValid;
    if (valid == 0x10 && m.VerzeMaster >= kBlueLightFw && m.Prvek && m.Prvek->FWVar == 0)
        v.ValueColour = Colour::Blue;
    else if (m.HasFeature(lf2CORRSUN) && valid != kSensorsValid && LightFactorWord(m.NastaveniLight, kLightByteLcorr2) != 0)
        v.ValueColour = Colour::Red;

    if (m.IsNewLayout(false)) {
        // The choice is stored one higher than the sensor number: 1 gives "LS0", 3 gives "LS2",
        // and 0 leaves the text empty.
        const int32_t choice = At(light->MemConfig, 1) & 0x03;
        if (choice > 0) v.SensorText = "LS" + std::to_string(choice - 1);
    }
    for (size_t k = 0; k < 3; ++k) {
        // Sensor k takes three bytes from 5, 8 or 11, so it needs a state of 8, 11 or 14 bytes. A
        // state of 11 bytes gives sensors 0 and 1 and a dash for the third.
        const size_t at = 5 + 3 * k;
        v.SensorPresent[k] = s.size() >= at + 3;
        if (v.SensorPresent[k]) {
            const uint32_t raw = Float24At(s, at);
            v.Sensors[k] = Float24ToFloat(raw);
            // The mark stands before a value whose valid bit is clear; the value itself is still
            // shown.
            if ((s[0] & (0x10 << k)) == 0) v.ServiceText += "!";
            v.ServiceText += Float24ToStr(raw) + " lx";
            if (k < 2) v.ServiceText += " / ";
        } else {
            v.ServiceText += k < 2 ? " - / " : " -";
        }
    }
    return v;
}

void Luvo2TakeLightState(TLuvo2SetupModel& m, const TLuvo2LightStateView& v) {
    // An invalid view must not overwrite the last measured values with defaults.
    if (!v.Valid) return;
    m.LastLightValue = v.Value;
    // Index 3 holds the resulting value and 0-2 the single sensors. A sensor missing from the
    // state keeps its earlier value.
    m.LightCorr.LightSingle[3] = static_cast<float>(v.Value);
    for (size_t k = 0; k < 3; ++k)
        if (v.SensorPresent[k]) m.LightCorr.LightSingle[k] = static_cast<float>(v.Sensors[k]);
    // Comes last so that the correction is computed from the new values.
    LightCorrCompute(m);
}

std::vector<TLuvo2RegliRow> Luvo2RegliRows(const TLuvo2SetupModel& m) {
    using R = TLuvo2RegliRow;
    // The grid has 11 rows at least and 13 when both optional rows are present. A new row needs a
    // case in Luvo2RegliRowCaptions and in Luvo2RegliStateColumn too.
    std::vector<R> rows{R::Header, R::PirMode, R::ActualMode, R::Light, R::WantedLevel, R::Out1, R::Out2};
    if (m.RegliWithDALI215) rows.push_back(R::OffsetDGState);
    if (m.IsNewLayout(false)) rows.push_back(R::DimmTime);
    rows.insert(rows.end(), {R::HighTime, R::LowTime, R::PirAction, R::OffsetLevel});
    return rows;
}

std::vector<std::string> Luvo2RegliRowCaptions(const TLuvo2SetupModel& m) {
    std::vector<std::string> captions;
    for (TLuvo2RegliRow row : Luvo2RegliRows(m)) {
        // Each case must add exactly one caption; a row without one would shift all later captions
        // against their cells.
        switch (row) {
        case TLuvo2RegliRow::Header: captions.emplace_back(); break;
        case TLuvo2RegliRow::PirMode: captions.push_back(L(m, "Luvo/RxPir/Config/PIRMode")); break;
        case TLuvo2RegliRow::ActualMode: captions.push_back(L(m, "Regli/State/ActualMode")); break;
        case TLuvo2RegliRow::Light: captions.push_back(L(m, "Light/Config/Title")); break;
        case TLuvo2RegliRow::WantedLevel: captions.push_back(L(m, "Regli/Config/WantedLevel")); break;
        case TLuvo2RegliRow::Out1: captions.push_back(L(m, "Regli/State/Out1")); break;
        case TLuvo2RegliRow::Out2:
            // With RegliWithDALI215 the caption also names the offset state, because the cell may
            // carry that number in brackets behind the level.
            captions.push_back(m.RegliWithDALI215 ? " " + L(m, "Regli/State/Out2") + " (" +
                                                        L(m, "Regli/Config/OffsetDGState") + ")"
                                                  : L(m, "Regli/State/Out2"));
            break;
        case TLuvo2RegliRow::OffsetDGState: captions.push_back(L(m, "Regli/Config/OffsetDGState")); break;
        case TLuvo2RegliRow::DimmTime: captions.push_back(L(m, "Regli/State/DimmTime")); break;
        case TLuvo2RegliRow::HighTime: captions.push_back(L(m, "Regli/State/HighTime")); break;
        case TLuvo2RegliRow::LowTime: captions.push_back(L(m, "Regli/State/LowTime")); break;
        case TLuvo2RegliRow::PirAction: captions.push_back(L(m, "Regli/Control/PirAction")); break;
        case TLuvo2RegliRow::OffsetLevel: captions.push_back(L(m, "Regli/Config/OffsetLevel")); break;
        }
    }
    return captions;
}

bool Luvo2RegliStateValid(const TLuvo2SetupModel& m, const TTOLKObject& obj) {
    if ((At(obj.MemConfig, 1) & 0x80) == 0 || !obj.StateTaken()) return false;
    const int32_t type = TypeOf(m, obj);
    const size_t n = obj.MemState.size();
    // The second type needs 12 bytes and the first 10; an object of another type is never valid.
    // Bytes 10 and 11 may therefore be missing for the first type, and the column reads them as 0.
    return (type == TLuvo2SetupModel::kTypeRegli2 && n > 11) || (type == TLuvo2SetupModel::kTypeRegli1 && n > 9);
}

TLuvo2RegliColumn Luvo2RegliStateColumn(const TLuvo2SetupModel& m, const TTOLKObject& obj, int32_t column,
                                         int32_t gridColumns) {
    TLuvo2RegliColumn c;
    c.Valid = Luvo2RegliStateValid(m, obj);
    const std::vector<uint8_t>& s = obj.MemState;
    const std::vector<uint8_t>& cfg = obj.MemConfig;
    const int32_t type = TypeOf(m, obj);
    const bool newLayout = m.IsNewLayout(false);
    // Old-layout devices get texts in the two command rows only from slave version 67 on; below
    // that the rows remain but their cells are empty.
    const bool commandRows = newLayout || m.VerzeSlave > kOldPirCmdSlave;
    // Two bits give 0..3, which matches the four entries of kModeKeys.
    const int32_t mode = At(s, 0) & 0x03;
    const bool longTimes = type == TLuvo2SetupModel::kTypeRegli2;
    const bool offsetFollowsDali = m.RegliWithDALI215 && At(cfg, 10) == kOffsetFollowsDali;
    // Joins bit 7 of byte 11, moved down to bit 3, with its bits 0-2: 0x85 gives 8 + 5 = 13. Bits
    // 3 and 4 are left out because they are the command flags of the new layout.
    const int32_t dgState = ((At(s, 11) & 0x80) >> 4) | (At(s, 11) & 0x07);
    static constexpr const char* kModeKeys[] = {"Regli/State/ModeOff", "Regli/State/ModeLow", "Regli/State/ModeNormal",
                                                "Regli/State/ModeDimm"};

    for (TLuvo2RegliRow row : Luvo2RegliRows(m)) {
        if (row == TLuvo2RegliRow::Header) {
            // The header is filled even for an invalid state: the object's name while the grid has
            // fewer than three columns, otherwise the column number in square brackets.
            c.Cells.push_back(gridColumns < 3 && m.Prvek ? m.Prvek->Nazev(obj.Index, true, false, false)
                                                         : "[" + std::to_string(column) + "]");
            continue;
        }
        // Each remaining row still gets a cell, so the column stays as long as the captions. From
        // here on s has at least 10 bytes, which is why s[0] can be indexed directly.
        if (!c.Valid) {
            c.Cells.emplace_back("?");
            continue;
        }
        std::string text;
        switch (row) {
        case TLuvo2RegliRow::Header: break;
        case TLuvo2RegliRow::PirMode: text = L(m, (s[0] & 0x04) ? "Regli/State/ModeAuto" : "Regli/State/ModeManual"); break;
        case TLuvo2RegliRow::ActualMode: text = L(m, kModeKeys[mode]); break;
        case TLuvo2RegliRow::Light: {
            const uint32_t raw = Float24At(s, 6);
            // The top bit of the 24-bit value marks a light value that is still initialising, so
            // it must be tested before the number is formatted.
            text = (raw & 0x800000) ? L(m, "Luvo/Regli/State/LightInit") : Float24ToStr(raw) + " lx";
            // Only the first type uses bit 7 of byte 0 this way; the value stays visible behind
            // the invalid note and the cell is marked.
            if (type == TLuvo2SetupModel::kTypeRegli1 && (s[0] & 0x80)) {
                text = L(m, "Base/Sens/InvalidValue") + " " + text;
                c.LightMarked = true;
            }
            break;
        }
        // In the old layout the mode decides the source: off shows a dash, dimming shows the
        // output level in byte 3, and the low and normal modes show the lux value coded in byte 9.
        case TLuvo2RegliRow::WantedLevel:
            if (newLayout)
                text = RegliLevelText(At(cfg, 3), mode, At(s, 9), m.DeviceFeatures);
            else if (mode == 0)
                text = "-";
            else if (mode == 3)
                text = RegliOutLevelText(At(s, 3), false);
            else
                text = ByteFloatToStr(At(s, 9)) + " lx";
            break;
        case TLuvo2RegliRow::Out1: text = RegliOutLevelText(At(s, 1), false); break;
        case TLuvo2RegliRow::Out2:
            text = RegliOutLevelText(At(s, 2), false);
            // The number is added only when configuration byte 10 is 253, the setting that makes
            // the offset follow the DALI state.
            if (offsetFollowsDali) text += "(" + std::to_string(dgState) + ")";
            break;
        case TLuvo2RegliRow::OffsetDGState: text = DimmChStatusText(static_cast<uint8_t>(dgState), &obj); break;
        case TLuvo2RegliRow::DimmTime:
            // The row exists in every new layout, but its cell stays empty when only the light
            // object has the new layout.
            if (m.Regli2Used) text = RegliTimeText(At(s, 10), kTimeFlags, longTimes);
            break;
        case TLuvo2RegliRow::HighTime: text = RegliTimeText(At(s, 4), kTimeFlags, longTimes); break;
        case TLuvo2RegliRow::LowTime: text = RegliTimeText(At(s, 5), kTimeFlags, longTimes); break;
        case TLuvo2RegliRow::PirAction:
            // A set bit means disabled. In the old layout it shares byte 4 with the high time.
            if (commandRows && m.HasFeature(lf2PIREN0))
                text = EnabledText(m, newLayout ? (At(s, 11) & 0x10) != 0 : (At(s, 4) & 0x80) != 0);
            break;
        case TLuvo2RegliRow::OffsetLevel:
            if (commandRows) {
                const bool disabled = OffsetDisabled(m, s);
                // A switched-off offset is reported first; the dash appears only when the offset
                // is on and follows the DALI state.
                text = !disabled && offsetFollowsDali ? "-" : EnabledText(m, disabled);
            }
            break;
        }
        c.Cells.push_back(text);
    }
    return c;
}

TLuvo2OutputView Luvo2OutputView(const TLuvo2SetupModel& m) {
    TLuvo2OutputView v;
    if (!m.Prvek) return v;
    const TTOLKObject* last = nullptr;
    // Walks the whole list, so with several regulators the last one with a taken state of at least
    // 10 bytes supplies the levels.
    for (const TTOLKObject* o = m.Prvek->Objects.get(); o; o = o->Next())
        if (IsRegulator(TypeOf(m, *o)) && o->MemState.size() >= 10 && o->StateTaken()) last = o;
    if (!last) return v;
    const std::vector<uint8_t>& s = last->MemState;
    v.Valid = true;
    // The level bytes count half percents: 75 reads as 37.5 %, and the bar ends at 200, which is
    // 100 %.
    v.Out1 = std::min<int32_t>(s[1], 200);
    v.Out2 = std::min<int32_t>(s[2], 200);
    v.Out1Text = FloatToStrFixed(s[1] / 2.0, 3, 1) + " %";
    v.Out2Text = FloatToStrFixed(s[2] / 2.0, 3, 1) + " %";
    // The minimum level comes from the shadow of the regulator selected in the dialog; the clamp
    // keeps the index within its four entries.
    const auto r = static_cast<size_t>(std::clamp(m.VybranaRegli, 0, TLuvo2SetupModel::kRegulators - 1));
    v.MinLevel = RegliMinLevel(m.NastaveniRegLi[r]);
    v.OffsetDisabled = OffsetDisabled(m, s);
    return v;
}

TLuvo2StateWarning Luvo2StateWarning(const TLuvo2SetupModel& m) {
    const bool changed = m.ChangeCfgRec || m.ChangeObjPIR || m.ChangeObjLight ||
                         std::any_of(m.ChangeObjRegLiX.begin(), m.ChangeObjRegLiX.end(), [](bool c) { return c; });
    // Differing settings take precedence over old states: while the shadows differ from the
    // device, the red text shows even if the states are current.
    if (changed || m.DifferentCfgInDevice) return {TLuvo2StateColour::Red, L(m, "State/DifferentSettings")};
    // OldState becomes 1 only once the polling has found all slots current; both -1 (nothing
    // requested) and 0 (still waiting) give the yellow text.
    if (m.OldState > 0) return {};
    return {TLuvo2StateColour::Yellow, L(m, "Base/State/OldStates")};
}

bool Luvo2RegliButtonShown(const TLuvo2SetupModel& m, int32_t n, int32_t gridColumns) {
    // The range test on n also keeps the shifts below within 16 bits.
    if (n < 1 || n > TLuvo2SetupModel::kRegulators || gridColumns <= n || n > ActiveRegliCount(m)) return false;
    // Button n belongs to object n + 1, which must be enabled and have its configuration read. For
    // n = 1 these are bits 2 and 10 (0x0404), for n = 4 bits 5 and 13 (0x2020).
    const auto mask = static_cast<uint16_t>(1u << (n + 1) | 1u << (n + 9));
    return (m.StateObjEnabled & mask) == mask;
}
