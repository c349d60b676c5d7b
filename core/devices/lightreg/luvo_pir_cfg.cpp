#include "core/devices/lightreg/luvo_pir_cfg.h"

#include <algorithm>

#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/device_floats.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"
#include "core/model/time_codes.h"

namespace {

// Configuration byte numbers.
constexpr int32_t kTxByte = 1;
constexpr int32_t kOptionByte = 2;
constexpr int32_t kTimeByte = 3;
constexpr int32_t kLightByte = 4;
constexpr int32_t kSensByte = 5;
constexpr int32_t kOnByte = 6;
constexpr int32_t kOffByte = 7;

// Bits of the option byte.
constexpr uint8_t kSensorBits = 0x07;
constexpr uint8_t kTModeBit = 0x08;
constexpr uint8_t kTrimBit = 0x10;
constexpr uint8_t kOnOffBit = 0x20;
constexpr uint8_t kPonBit = 0x40;
constexpr uint8_t kTcBit = 0x80;

constexpr int32_t kTimeCodeMax = 127;
constexpr int32_t kLightCodeMax = 255;
constexpr int32_t kFamilyWithoutTMode = 0x97;
constexpr int32_t kTModeFromSlave = 67;
constexpr int32_t kPonFromMaster = 260;
constexpr int32_t kPonAboveSlave = 58;

// Trimmer values of the mode trimmer that choose the actions.
constexpr int32_t kTrimOnOff = 192;
constexpr int32_t kTrimNone = 64;
constexpr int32_t kModeNormal = 4;
constexpr int32_t kModeOff = 2;

struct FieldBits {
    int32_t shift;
    int32_t mask;
};
constexpr std::array<FieldBits, kLuvoActFields> kActFields = {{{0, 7}, {6, 3}, {4, 3}}};

uint8_t& PirAt(TLuvoSetupModel& m, int32_t n) { return m.NastaveniPIR[static_cast<size_t>(n + 1)]; }

void SetBit(uint8_t& byte, uint8_t mask, bool on) {
    byte = static_cast<uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

// The action byte with the fields of the combos; a combo without a selection keeps its field.
uint8_t ActionByte(uint8_t old, const TLuvoActValues& values) {
    int32_t b = old;
    for (size_t f = 0; f < kActFields.size(); ++f) {
        if (values[f] < 0) continue;
        b = (b & ~(kActFields[f].mask << kActFields[f].shift)) | ((values[f] & kActFields[f].mask) << kActFields[f].shift);
    }
    return static_cast<uint8_t>(b);
}

TPirState PirState(const TLuvoSetupModel& m) {
    const TTOLKObject* pir = m.Object(0);
    return pir ? PirStateOf(pir->MemState) : TPirState{};
}

// The mode-trimmer's actions: m >= 192 switch on normal and off, m <= 64 none, else only off.
void TrimmerActions(TLuvoPirView& v, const TPirState& state) {
    v.On = {-1, 0, 0};
    v.Off = {-1, 0, 0};
    if (!state.Valid) return;
    const int32_t trimmer = state.Mode;
    v.On[0] = trimmer >= kTrimOnOff ? kModeNormal : 0;
    v.Off[0] = trimmer <= kTrimNone ? 0 : kModeOff;
}

}  // namespace

TSettingMap LuvoPirSettings() {
    TSettingMap map = LuvoTxSettings();
    // Every bit of the option byte is a box of its own: the sensors, TMode, TRIM, the mode, PON, TC.
    map.Flags(kOptionByte, 0xFF);
    map.Bits(kTimeByte, static_cast<uint8_t>(kTimeCodeMax)).Bytes(kLightByte, 1).Bytes(kSensByte, 1);
    for (const int32_t action : {kOnByte, kOffByte})
        for (const FieldBits& field : kActFields)
            map.Bits(static_cast<size_t>(action), static_cast<uint8_t>(field.mask << field.shift));
    return map;
}

uint8_t LuvoPirByte(const TLuvoSetupModel& m, int32_t n) {
    if (n < 0 || n + 1 >= TLuvoSetupModel::kShadow) return 0;
    return m.NastaveniPIR[static_cast<size_t>(n + 1)];
}

TLuvoActValues LuvoActFields(uint8_t action) {
    TLuvoActValues v{};
    for (size_t f = 0; f < kActFields.size(); ++f) v[f] = (action >> kActFields[f].shift) & kActFields[f].mask;
    return v;
}

std::string LuvoTimeText(int32_t code, int32_t decimals) {
    return SecondsToTimeText(TimeTableTenths(code & 0x7F) / 10.0, decimals, false);
}

TLuvoPirView LuvoPirView(const TLuvoSetupModel& m) {
    TLuvoPirView v;
    const TPirState state = PirState(m);
    const uint8_t b2 = LuvoPirByte(m, kOptionByte);
    const int32_t family = m.Family();

    v.Trim = (b2 & kTrimBit) != 0;
    v.TimeLightEnabled = !v.Trim;
    if (!v.Trim) {
        v.Time = LuvoTimeText(LuvoPirByte(m, kTimeByte), 1);
        v.Light = ByteFloatToStr(LuvoPirByte(m, kLightByte));
    } else if (state.Valid) {
        v.Time = LuvoTimeText(state.TrimTime, 1);
        v.Light = ByteFloatToStr(state.TrimLight);
    } else {
        v.Time = v.Light = "?";
    }

    v.Tc = (b2 & kTcBit) != 0;
    v.TcVisible = v.Tc || family != kFamilyWithoutTMode;
    v.SensEnabled = !v.Tc;
    v.Sens = v.Tc ? (state.Valid ? std::max(state.Mode / 2, kPirSensMin) : kPirSensMin) : LuvoPirByte(m, kSensByte);

    v.OnOff = (b2 & kOnOffBit) != 0;
    v.ModeIndex = v.OnOff ? 0 : 1;
    v.Pon = (b2 & kPonBit) != 0;
    v.PonVisible = m.VerzeMaster >= kPonFromMaster && m.VerzeSlave > kPonAboveSlave;
    for (size_t i = 0; i < v.Sensors.size(); ++i) v.Sensors[i] = (b2 & (1u << i)) != 0;
    v.Tx = LuvoTxView(LuvoPirByte(m, kTxByte));

    v.TMode = (b2 & kTModeBit) != 0;
    v.TModeVisible = v.TMode || (m.VerzeSlave >= kTModeFromSlave && family != kFamilyWithoutTMode);
    const int32_t trimmer = state.Valid ? state.Mode : -1;
    v.TModeHint = "MODE = " + std::to_string(trimmer) + " (" + std::to_string(trimmer * 100 / 256) + " %)";
    if (v.TMode) {
        TrimmerActions(v, state);
    } else {
        v.On = LuvoActFields(LuvoPirByte(m, kOnByte));
        v.Off = LuvoActFields(LuvoPirByte(m, kOffByte));
    }
    v.OnEnabled = !v.TMode;
    v.OffVisible = v.OnOff;
    v.OffEnabled = v.OnOff && !v.TMode;
    return v;
}

void LuvoPirBoxClick(TLuvoSetupModel& m, const TLuvoPirBoxes& boxes) {
    uint8_t& b2 = PirAt(m, kOptionByte);
    TLuvoActValues off = boxes.Off;
    if (boxes.ModeIndex == 1) {
        // Without a switch-off the off action has nothing to do: it goes back to "no effect".
        if ((b2 & kOnOffBit) != 0) {
            PirAt(m, kOffByte) = 0;
            off = {0, 0, 0};
        }
        SetBit(b2, kOnOffBit, false);
    } else if (boxes.ModeIndex == 0) {
        SetBit(b2, kOnOffBit, true);
    }
    // With TMode the mode trimmer rules the actions; the combos only show what it chose.
    if ((b2 & kTModeBit) == 0) {
        PirAt(m, kOnByte) = ActionByte(PirAt(m, kOnByte), boxes.On);
        PirAt(m, kOffByte) = ActionByte(PirAt(m, kOffByte), off);
    }
    SetBit(b2, kTModeBit, boxes.TMode);
    if (boxes.TMode) SetBit(b2, kTcBit, false);
    b2 = static_cast<uint8_t>((b2 & ~kSensorBits) | (boxes.Sensors[0] ? 1 : 0) | (boxes.Sensors[1] ? 2 : 0) |
                              (boxes.Sensors[2] ? 4 : 0));
    PirAt(m, kTxByte) = LuvoTxByte(PirAt(m, kTxByte), boxes.Tx);
    m.ChangeObjPIR = true;
}

void LuvoPirTrimClick(TLuvoSetupModel& m, bool trim, bool tc, bool pon) {
    uint8_t& b2 = PirAt(m, kOptionByte);
    SetBit(b2, kTrimBit, trim);
    SetBit(b2, kTcBit, tc);
    SetBit(b2, kPonBit, pon);
    // The sensitivity set on the device and the mode trimmer share one trimmer: one at a time.
    if (tc) SetBit(b2, kTModeBit, false);
    m.ChangeObjPIR = true;
}

void LuvoPirTimeSpin(TLuvoSetupModel& m, bool up) {
    uint8_t& b = PirAt(m, kTimeByte);
    const int32_t code = std::clamp((b & 0x7F) + (up ? 1 : -1), 0, kTimeCodeMax);
    b = static_cast<uint8_t>((b & 0x80) | code);
    m.ChangeObjPIR = true;
}

void LuvoPirLightSpin(TLuvoSetupModel& m, bool up) {
    uint8_t& b = PirAt(m, kLightByte);
    b = static_cast<uint8_t>(std::clamp(b + (up ? 1 : -1), 0, kLightCodeMax));
    m.ChangeObjPIR = true;
}

namespace {

bool TimeLightRead(TLuvoSetupModel& m) { return (PirAt(m, kOptionByte) & kTrimBit) == 0; }
bool SensRead(TLuvoSetupModel& m) { return (PirAt(m, kOptionByte) & kTcBit) == 0; }

// Stores a byte the way every take does: the PIR is marked changed only when it changed.
void Store(TLuvoSetupModel& m, int32_t n, uint8_t value) {
    uint8_t& b = PirAt(m, n);
    if (b == value) return;
    b = value;
    m.ChangeObjPIR = true;
}

}  // namespace

TTypedOutcome LuvoValueNotRead() { return {TTypedTake::Unreadable, kLuvoInvalidValue}; }

TTypedOutcome LuvoPirTakeLight(TLuvoSetupModel& m, const std::string& text) {
    double lux = 0;
    if (!TimeLightRead(m)) return {};
    // A text that still shows the stored code keeps it: the shown value is rounded.
    if (text == ByteFloatToStr(PirAt(m, kLightByte))) return {};
    if (!TryStrToFloat(text, lux)) return LuvoValueNotRead();
    Store(m, kLightByte, static_cast<uint8_t>(PirLightCodeOf(lux)));
    if (lux < ByteFloatToFloat(0) || lux > ByteFloatToFloat(kLightCodeMax))
        return TypedKept(text, ByteFloatToStr(0), ByteFloatToStr(kLightCodeMax), ByteFloatToStr(PirAt(m, kLightByte)));
    return {};
}

TTypedOutcome LuvoPirTakeTime(TLuvoSetupModel& m, const std::string& text) {
    double seconds = 0;
    if (!TimeLightRead(m)) return {};
    if (!TextToSeconds(text, seconds)) return LuvoValueNotRead();
    const uint8_t time = PirAt(m, kTimeByte);
    Store(m, kTimeByte, static_cast<uint8_t>((time & 0x80) | PirTimeIndexOf(seconds)));
    if (seconds < 0 || seconds > TimeTableTenths(kTimeCodeMax) / 10.0)
        return TypedKept(text, LuvoTimeText(0, 1), LuvoTimeText(kTimeCodeMax, 1), LuvoTimeText(PirAt(m, kTimeByte), 1));
    return {};
}

TTypedOutcome LuvoPirTakeSens(TLuvoSetupModel& m, const std::string& text) {
    double sens = 0;
    // A text that still shows the stored byte keeps it, also one beyond the range the device
    // takes: the user typed elsewhere.
    if (!SensRead(m) || text == std::to_string(PirAt(m, kSensByte))) return {};
    if (!TryStrToFloat(text, sens)) return LuvoValueNotRead();
    // The field holds one byte and the device takes an insensitivity of 8..128.
    Store(m, kSensByte, static_cast<uint8_t>(std::clamp(sens, double{kPirSensMin}, double{kPirSensMax})));
    if (sens < kPirSensMin || sens > kPirSensMax)
        return TypedKept(text, std::to_string(kPirSensMin), std::to_string(kPirSensMax),
                         std::to_string(PirAt(m, kSensByte)));
    return {};
}

TLuvoPirTypedResult LuvoPirTypedWrite(TLuvoSetupModel& m, const TLuvoPirTyped& typed, TLuvoPirKept* kept) {
    // Every field is read before anything is written, so a bad one loses nothing.
    double number = 0;
    if (TimeLightRead(m)) {
        if (!TryStrToFloat(typed.Light, number) && typed.Light != ByteFloatToStr(PirAt(m, kLightByte)))
            return TLuvoPirTypedResult::BadLight;
        if (!TextToSeconds(typed.Time, number)) return TLuvoPirTypedResult::BadTime;
    }
    if (SensRead(m) && !TryStrToFloat(typed.Sens, number) && typed.Sens != std::to_string(PirAt(m, kSensByte)))
        return TLuvoPirTypedResult::BadSens;
    TLuvoPirKept outcomes{LuvoPirTakeLight(m, typed.Light), LuvoPirTakeTime(m, typed.Time), LuvoPirTakeSens(m, typed.Sens)};
    if (kept) *kept = std::move(outcomes);
    return TLuvoPirTypedResult::Ok;
}
