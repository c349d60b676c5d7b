#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/lightreg/luvo_tx_boxes.h"
#include "core/model/combo_lists.h"
#include "core/setup/typed_value.h"

class TLuvoSetupModel;
class TSettingMap;

// The constant-light regulator's configuration of the first-generation presence and light sensor
// as its regulator page (and the regulator-control group of the PIR page) edits it, in the setup
// model's regulator shadow (index k holds configuration byte k - 1). Every write sets the change
// flag; nothing reaches the device.

// Where the regulator page keeps its settings in the regulator configuration of a sensor with
// this firmware version (what its boxes offer): the page's box group as it reads and clicks it,
// the levels and times it takes typed, the low level never laid above the normal one where the
// device kept them in order, and the bits a template writes that no control shows.
TSettingMap LuvoRegliSettings(int32_t verzeSlave);

// Configuration byte n of the regulator shadow (0 outside 0..14).
uint8_t LuvoRegliByte(const TLuvoSetupModel& m, int32_t n);

// Configuration bytes of the fields that several controls reach.
enum TLuvoRegliByte : int32_t {
    lrbNone = 0,
    lrbLowLevel = 3,
    lrbNormalLevel = 4,
    lrbInitLevel = 5,
    lrbOffLevel = 6,
    lrbOffTime = 7,
    lrbMinLevel = 8,
    lrbLowTime = 9,
    lrbNormalTime = 10,
    lrbPreload = 11,
};

// Items of the power-on choice: off, automatic, low, normal, restore.
constexpr int32_t kLuvoPwrRestore = 4;

// What the page shows.
struct TLuvoRegliView {
    TLuvoTxView Tx;
    bool PeriodVisible = false;
    int32_t Hysteresis = 0, Step = 0, Period = 0;  // item indices
    bool PwrEnabled = false;
    int32_t PwrItem = 0;
    int32_t MinLevel = 0;  // bar position
    std::string MinText;
    std::string InitLevel;
    int32_t OffsetPos = 100;
    std::string OffsetText;
    int32_t Ramp1 = 0, Ramp2 = 0;
    int32_t Auto = -1;  // item index, -1 none
    bool PreloadEnabled = false;
    std::string Preload;
    int32_t Normal = 0, Low = 0, OffLevel = 0;  // bar positions
    std::string NormalText, LowText, OffLevelText;
    std::string OffTime, LowTime, NormalTime;
    bool OffVisible = true;  // the switch-off level and time (with a minimum level above 0)
    bool RampManualCaption = false;
    bool HysteresisPercent = false;
};
TLuvoRegliView LuvoRegliView(const TLuvoSetupModel& m);

// ---- lists and captions by the sensor firmware version ----
std::vector<std::string> LuvoHysteresisItems(bool percent);
std::vector<std::string> LuvoStepItems();
std::vector<std::string> LuvoPeriodItems();
std::vector<std::string> LuvoRampItems();
std::vector<std::string> LuvoPwrItemKeys();
std::vector<std::string> LuvoAutoItemKeys(int32_t verzeSlave);

// ---- edits ----
// The combos, boxes and the minimum and offset bars as they stand after a click.
struct TLuvoRegliBoxes {
    int32_t Period = 0, PwrItem = -1, Step = 0, Hysteresis = 0;
    int32_t MinPos = 0, OffsetPos = 100;
    int32_t Ramp1 = 0, Ramp2 = 0;
    int32_t Auto = -1;
    TLuvoTxBoxes Tx;
};
void LuvoRegliBoxClick(TLuvoSetupModel& m, const TLuvoRegliBoxes& boxes);
// The box group as the page hands it over for the view it shows.
TLuvoRegliBoxes LuvoRegliBoxesOf(const TLuvoRegliView& v);

// A time spin button of one of the time bytes (preload, normal, low, switch-off time).
void LuvoRegliTimeSpin(TLuvoSetupModel& m, TLuvoRegliByte field, bool up);
// A level bar (normal, low, switch-off level) moved to a position 16..248.
void LuvoRegliLevelBar(TLuvoSetupModel& m, TLuvoRegliByte field, int32_t position);
// A level spin button: the normal level never goes below the low one, and the low level raises
// the normal one when it passes it.
void LuvoRegliLevelSpin(TLuvoSetupModel& m, TLuvoRegliByte field, bool up);
void LuvoRegliInitLevelSpin(TLuvoSetupModel& m, bool up);

// The eight typed values. A text that is no number leaves its byte.
struct TLuvoRegliTyped {
    std::string InitLevel, Normal, Low, OffLevel;
    std::string Preload, OffTime, NormalTime, LowTime;
};
// The typed values kept as the nearest their field holds (a level, time or percentage beyond the
// field's ends), each with its hint.
using TLuvoRegliKept = std::vector<std::pair<TLuvoRegliByte, TTypedOutcome>>;
// Writes what can be read; the field that could not be read first, in the order of the struct
// (so the page can keep and mark it), lrbNone when all could. A value beyond its field keeps the
// nearest end, noted in `kept` when given.
TLuvoRegliByte LuvoRegliTypedWrite(TLuvoSetupModel& m, const TLuvoRegliTyped& typed, TLuvoRegliKept* kept = nullptr);

// Takes the typed text of one of the eight fields (start level, the three levels, the four times)
// into its byte: the value, or the nearest its field holds, said as the page shows it. A text that
// is no number leaves the byte and says kLuvoInvalidValue. The regulator is marked changed only
// when a byte changed.
TTypedOutcome LuvoRegliTake(TLuvoSetupModel& m, TLuvoRegliByte field, const std::string& text);

// The low-level time preload as its edit shows it: without decimals, "0" for code 0.
std::string LuvoPreloadText(uint8_t code);

// The start level of a typed percentage: twice the number, rounded half to even, within 0..200.
int32_t LuvoInitLevelOf(double percent);
// The first light code 0..247 whose value is not below lux, 248 when none.
int32_t LuvoRegliLevelCodeOf(double lux);
