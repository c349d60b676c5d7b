#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo_tx_boxes.h"
#include "core/setup/typed_value.h"

class TLuvoSetupModel;
class TSettingMap;

// The PIR and light-sensor configurations of the first-generation presence and light sensor as
// its PIR and light pages edit them, in the setup model's shadows (index k holds configuration
// byte k - 1). Every write sets the change flag of what it changed; nothing reaches the device.

// Where the PIR page keeps its settings in the PIR configuration (configuration byte numbers):
// the page's boxes and lists as it reads and clicks them, and the bits a template writes that no
// control shows.
TSettingMap LuvoPirSettings();

// Configuration byte n of the PIR shadow (0 outside 0..14).
uint8_t LuvoPirByte(const TLuvoSetupModel& m, int32_t n);

// The three fields of an action byte (PIR bytes 6 and 7) in the order of their combos.
enum class TLuvoActField : int32_t { Mode = 0, NormalTime = 1, LowTime = 2 };
constexpr int32_t kLuvoActFields = 3;
using TLuvoActValues = std::array<int32_t, kLuvoActFields>;  // -1: no item selected
TLuvoActValues LuvoActFields(uint8_t action);

// What the PIR page shows.
struct TLuvoPirView {
    bool Trim = false;
    std::string Time;  // "?" with the trimmers but no state
    std::string Light;
    bool TimeLightEnabled = true;
    bool Tc = false;
    bool TcVisible = true;
    int32_t Sens = 0;
    bool SensEnabled = true;
    int32_t ModeIndex = 0;  // 0 on and off, 1 on only
    bool OnOff = false;
    bool Pon = false;
    bool PonVisible = false;
    std::array<bool, 3> Sensors{};
    TLuvoTxView Tx;
    bool TMode = false;
    bool TModeVisible = false;
    std::string TModeHint;
    TLuvoActValues On{};
    TLuvoActValues Off{};
    bool OnEnabled = true;
    bool OffVisible = true;
    bool OffEnabled = true;
};
// The PIR object's state image is read from the model's element.
TLuvoPirView LuvoPirView(const TLuvoSetupModel& m);

// The mode, action, TMode, sensor and Tx controls as they stand after a click.
struct TLuvoPirBoxes {
    int32_t ModeIndex = 0;  // 0 on and off, 1 on only
    TLuvoActValues On{-1, -1, -1};
    TLuvoActValues Off{-1, -1, -1};
    bool TMode = false;
    std::array<bool, 3> Sensors{};
    TLuvoTxBoxes Tx;
};
void LuvoPirBoxClick(TLuvoSetupModel& m, const TLuvoPirBoxes& boxes);
// The boxes as the page hands them over for the view it shows.
TLuvoPirBoxes LuvoPirBoxesOf(const TLuvoPirView& v);
// The TRIM, TC and PON boxes.
void LuvoPirTrimClick(TLuvoSetupModel& m, bool trim, bool tc, bool pon);
void LuvoPirTimeSpin(TLuvoSetupModel& m, bool up);
void LuvoPirLightSpin(TLuvoSetupModel& m, bool up);

// The typed light threshold, time and insensitivity.
struct TLuvoPirTyped {
    std::string Light;
    std::string Time;
    std::string Sens;
};
enum class TLuvoPirTypedResult { Ok, BadLight, BadTime, BadSens };
// Every field is read before anything is written: on a field that is no value nothing changes and
// the field is named, so the page can say so and focus it. Fields the device sets itself (light
// and time with TRIM, the insensitivity with TC) are not read.
// A light threshold, time or insensitivity beyond its field's ends keeps the nearest, noted in
// `kept` when given.
struct TLuvoPirKept {
    TTypedOutcome Light;
    TTypedOutcome Time;
    TTypedOutcome Sens;
};
TLuvoPirTypedResult LuvoPirTypedWrite(TLuvoSetupModel& m, const TLuvoPirTyped& typed, TLuvoPirKept* kept = nullptr);

// The typed fields one by one, as the page takes each: the value (or the nearest its field holds)
// goes into its byte and the PIR is marked changed when a byte changed. A text that is no value
// leaves its byte and says kLuvoInvalidValue. A field the device sets itself (light and time with
// TRIM, the insensitivity with TC) is not read. A text that still shows the stored value keeps it.
TTypedOutcome LuvoPirTakeLight(TLuvoSetupModel& m, const std::string& text);
TTypedOutcome LuvoPirTakeTime(TLuvoSetupModel& m, const std::string& text);
TTypedOutcome LuvoPirTakeSens(TLuvoSetupModel& m, const std::string& text);
// What a take stores of the value it read: the light code, the time code (bit 7 kept) and the
// insensitivity (8..128), each only where the page reads its field (not set on the device).
void LuvoPirStoreLight(TLuvoSetupModel& m, int32_t code);
void LuvoPirStoreTime(TLuvoSetupModel& m, int32_t code);
void LuvoPirStoreSens(TLuvoSetupModel& m, int32_t value);

// What the first-generation sensor's pages say of a typed value they cannot read (a text of its
// own, in every language).
inline constexpr char kLuvoInvalidValue[] = "Neplatná hodnota";
// The outcome of such a text.
TTypedOutcome LuvoValueNotRead();

// The time of a time code (bits 0-6) as the edits show it: hours and minutes, seconds with the
// given decimals, no unit.
std::string LuvoTimeText(int32_t code, int32_t decimals);
