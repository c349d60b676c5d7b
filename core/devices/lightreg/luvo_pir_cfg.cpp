#include "core/devices/lightreg/luvo_pir_cfg.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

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

TLuvoPirBoxes LuvoPirBoxesOf(const TLuvoPirView& v) {
    TLuvoPirBoxes b;
    b.ModeIndex = v.ModeIndex;
    b.On = v.On;
    b.Off = v.Off;
    b.TMode = v.TMode;
    b.Sensors = v.Sensors;
    b.Tx = v.Tx.Boxes;
    return b;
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

void LuvoPirStoreLight(TLuvoSetupModel& m, int32_t code) {
    if (TimeLightRead(m)) Store(m, kLightByte, static_cast<uint8_t>(std::clamp(code, 0, kLightCodeMax)));
}

void LuvoPirStoreTime(TLuvoSetupModel& m, int32_t code) {
    if (!TimeLightRead(m)) return;
    const uint8_t time = PirAt(m, kTimeByte);
    Store(m, kTimeByte, static_cast<uint8_t>((time & 0x80) | std::clamp(code, 0, kTimeCodeMax)));
}

void LuvoPirStoreSens(TLuvoSetupModel& m, int32_t value) {
    // The field holds one byte and the device takes an insensitivity of 8..128.
    if (SensRead(m)) Store(m, kSensByte, static_cast<uint8_t>(std::clamp(value, kPirSensMin, kPirSensMax)));
}

TTypedOutcome LuvoPirTakeLight(TLuvoSetupModel& m, const std::string& text) {
    double lux = 0;
    if (!TimeLightRead(m)) return {};
    // A text that still shows the stored code keeps it: the shown value is rounded.
    if (text == ByteFloatToStr(PirAt(m, kLightByte))) return {};
    if (!TryStrToFloat(text, lux)) return LuvoValueNotRead();
    LuvoPirStoreLight(m, PirLightCodeOf(lux));
    if (lux < ByteFloatToFloat(0) || lux > ByteFloatToFloat(kLightCodeMax))
        return TypedKept(text, ByteFloatToStr(0), ByteFloatToStr(kLightCodeMax), ByteFloatToStr(PirAt(m, kLightByte)));
    return {};
}

TTypedOutcome LuvoPirTakeTime(TLuvoSetupModel& m, const std::string& text) {
    double seconds = 0;
    if (!TimeLightRead(m)) return {};
    if (!TextToSeconds(text, seconds)) return LuvoValueNotRead();
    LuvoPirStoreTime(m, PirTimeIndexOf(seconds));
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
    LuvoPirStoreSens(m, static_cast<int32_t>(std::clamp(sens, double{kPirSensMin}, double{kPirSensMax})));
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

namespace {

// A model whose PIR shadow holds the configuration's bytes as the dialog's opening loads them, for
// the page's own code to read and change them; Back puts what it changed into the bytes.
TLuvoSetupModel PirModelOf(const std::vector<uint8_t>& bytes) {
    TLuvoSetupModel m;
    m.NastaveniPIR[0] = static_cast<uint8_t>(std::min<size_t>(bytes.size(), 255));
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), TLuvoSetupModel::kShadow - 1), m.NastaveniPIR.begin() + 1);
    return m;
}

void Back(const TLuvoSetupModel& m, std::vector<uint8_t>& bytes) {
    const size_t end = std::min<size_t>(bytes.size(), TLuvoSetupModel::kShadow - 1);
    for (size_t b = 1; b < end; ++b) bytes[b] = m.NastaveniPIR[b + 1];
}

using TBoxValue = std::function<int64_t(const TLuvoPirBoxes&)>;
using TSetBox = std::function<void(TLuvoPirBoxes&, int64_t)>;

// A box or list of the page's box group as the page clicks it: the group as it stands with one
// of them changed. The click moves others as the page does (ON only drops the OFF action, TMode
// drops TC); with TMode the actions are the trimmer's and a click leaves them.
TSettingControl PirBox(TBoxValue shows, TSetBox set) {
    return TSettingControl(
        [shows](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            TLuvoSetupModel m = PirModelOf(bytes);
            return shows(LuvoPirBoxesOf(LuvoPirView(m)));
        },
        [set](std::vector<uint8_t>& bytes, int64_t value) {
            TLuvoSetupModel m = PirModelOf(bytes);
            TLuvoPirBoxes boxes = LuvoPirBoxesOf(LuvoPirView(m));
            set(boxes, value);
            LuvoPirBoxClick(m, boxes);
            Back(m, bytes);
        },
        true);
}

// An action field: what its byte holds, also while the trimmer rules the actions and the page
// shows the trimmer's; clicked, the page writes it only without TMode.
TSettingControl ActionBox(int32_t action, size_t field) {
    const FieldBits bits = kActFields[field];
    const bool on = action == kOnByte;
    TSettingControl control = PirBox(nullptr, [on, field](TLuvoPirBoxes& b, int64_t value) {
        (on ? b.On : b.Off)[field] = static_cast<int32_t>(value);
    });
    control.shows = [action, bits](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
        return (LuvoPirByte(PirModelOf(bytes), action) >> bits.shift) & bits.mask;
    };
    return control;
}

// The TRIM, TC and PON boxes as the page clicks them: TC drops TMode.
TSettingControl TrimBox(int32_t which) {
    const auto value = [which](const TLuvoPirView& v) { return which == 0 ? v.Trim : which == 1 ? v.Tc : v.Pon; };
    return TSettingControl(
        [value](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            return value(LuvoPirView(PirModelOf(bytes))) ? 1 : 0;
        },
        [which](std::vector<uint8_t>& bytes, int64_t on) {
            TLuvoSetupModel m = PirModelOf(bytes);
            const TLuvoPirView v = LuvoPirView(m);
            LuvoPirTrimClick(m, which == 0 ? on != 0 : v.Trim, which == 1 ? on != 0 : v.Tc, which == 2 ? on != 0 : v.Pon);
            Back(m, bytes);
        },
        true);
}

// A typed field: its byte (the time's bits 0-6), stored as a take stores it; nothing where the
// device sets the value itself.
TSettingControl TypedField(int32_t byte, uint8_t mask, void (*store)(TLuvoSetupModel&, int32_t)) {
    return TSettingControl(
        [byte, mask](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            return LuvoPirByte(PirModelOf(bytes), byte) & mask;
        },
        [store](std::vector<uint8_t>& bytes, int64_t value) {
            TLuvoSetupModel m = PirModelOf(bytes);
            store(m, static_cast<int32_t>(value));
            Back(m, bytes);
        });
}

}  // namespace

TSettingMap LuvoPirSettings() {
    TSettingMap map;
    // The boxes the group's click writes, the mode before the actions it gives a meaning to.
    map.Control(PirBox([](const TLuvoPirBoxes& b) { return b.ModeIndex; },
                       [](TLuvoPirBoxes& b, int64_t v) { b.ModeIndex = static_cast<int32_t>(v); }));
    for (const int32_t action : {kOnByte, kOffByte})
        for (size_t f = 0; f < kActFields.size(); ++f) map.Control(ActionBox(action, f));
    map.Control(PirBox([](const TLuvoPirBoxes& b) { return b.TMode ? 1 : 0; },
                       [](TLuvoPirBoxes& b, int64_t v) { b.TMode = v != 0; }));
    for (size_t i = 0; i < 3; ++i)
        map.Control(PirBox([i](const TLuvoPirBoxes& b) { return b.Sensors[i] ? 1 : 0; },
                           [i](TLuvoPirBoxes& b, int64_t v) { b.Sensors[i] = v != 0; }));
    map.Control(PirBox([](const TLuvoPirBoxes& b) { return b.Tx.Tx ? 1 : 0; },
                       [](TLuvoPirBoxes& b, int64_t v) { b.Tx.Tx = v != 0; }));
    map.Control(PirBox([](const TLuvoPirBoxes& b) { return b.Tx.Repeat ? 1 : 0; },
                       [](TLuvoPirBoxes& b, int64_t v) { b.Tx.Repeat = v != 0; }));
    map.Control(PirBox([](const TLuvoPirBoxes& b) { return b.Tx.Ack ? 1 : 0; },
                       [](TLuvoPirBoxes& b, int64_t v) { b.Tx.Ack = v != 0; }));
    for (int32_t which = 0; which < 3; ++which) map.Control(TrimBox(which));
    map.Control(TypedField(kTimeByte, 0x7F, LuvoPirStoreTime))
        .Control(TypedField(kLightByte, 0xFF, LuvoPirStoreLight))
        .Control(TypedField(kSensByte, 0xFF, LuvoPirStoreSens));
    // What a template writes beside them: the enable and spare bits of byte 1, bit 7 of the time
    // and bit 3 of each action byte.
    map.Bits(kTxByte, 0xE3).Bits(kTimeByte, 0x80).Bits(kOnByte, 0x08).Bits(kOffByte, 0x08);
    return map;
}
