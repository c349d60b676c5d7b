#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TLuvo2SetupModel;
class TTOLKObject;

// What the state page of the second-generation regulator's setup dialog shows of the live
// states: the PIR (object index 0), the light sensor (index 1), the regulators (index 2..5, as
// columns of a grid), their outputs, the application controller and the bottom warning. The
// states are the objects' state images as the session kernel left them; the configuration bytes
// they are read with are the device's (the objects'), not the dialog's unsaved shadows.

// Colours of the page's shapes and values.
enum class TLuvo2StateColour { Normal, Red, Green, Lime, Blue, Yellow };

struct TLuvo2PirStateView {
    bool Valid = false;  // the state has more than 1 byte
    TLuvo2StateColour PirColour = TLuvo2StateColour::Normal;
    std::string PirText;
    TLuvo2StateColour LightColour = TLuvo2StateColour::Normal;
    std::string LightText;
    // The one error label shown: the lowest sensor with its error bit, -1 for none; the hint
    // lists the captions of every sensor in error, one per line.
    int32_t ErrorSensor = -1;
    std::string ErrorText;
    std::string ErrorHint;
    // The time-to-off bar: shown only online and without an error label.
    bool TimerShown = false;
    int32_t TimerValue = 0;
    std::string TimerHint;
    bool CmdButtonShown = false;
    bool LedTestShown = false;
};
TLuvo2PirStateView Luvo2PirStateView(const TLuvo2SetupModel& m, const TTOLKObject* pir);

// The lowest light code (16..248) whose illuminance is not below lux; 248 above them all.
int32_t Luvo2LightBarCode(double lux);

struct TLuvo2LightStateView {
    bool Valid = false;  // the state has more than 4 bytes
    bool Failure = false;
    uint8_t StateByte = 0;
    double Value = 0;
    std::string ValueText;  // "123 lx"
    TLuvo2StateColour ValueColour = TLuvo2StateColour::Normal;
    bool BarShown = false;
    int32_t BarCode = 16;
    std::string SensorText;  // "LS0".."LS2" for a chosen sensor on new-layout devices
    std::array<bool, 3> SensorPresent{};
    std::array<double, 3> Sensors{};
    std::string ServiceText;  // "12 lx / !3.5 lx / -"
};
TLuvo2LightStateView Luvo2LightStateView(const TLuvo2SetupModel& m, const TTOLKObject* light);
// Takes a valid light state into the dialog: LastLightValue, the actual light and the sensor
// readings of the correction values, which are then worked out again.
void Luvo2TakeLightState(TLuvo2SetupModel& m, const TLuvo2LightStateView& v);

// Rows of the regulator grid (row 0 the header): 11 rows, one more with the new layout (the
// dimming time), one more with the DALI device-group state.
enum class TLuvo2RegliRow {
    Header, PirMode, ActualMode, Light, WantedLevel, Out1, Out2, OffsetDGState, DimmTime, HighTime, LowTime,
    PirAction, OffsetLevel,
};
std::vector<TLuvo2RegliRow> Luvo2RegliRows(const TLuvo2SetupModel& m);
// The captions of the rows, looked up.
std::vector<std::string> Luvo2RegliRowCaptions(const TLuvo2SetupModel& m);

// Whether the regulator's state can be shown: enabled (configuration byte 1 bit 7) and long
// enough for its layout (type 20: more than 11 bytes; type 19: more than 9).
bool Luvo2RegliStateValid(const TLuvo2SetupModel& m, const TTOLKObject& obj);

struct TLuvo2RegliColumn {
    bool Valid = false;
    std::vector<std::string> Cells;  // one per row; "?" below the header of an invalid state
    bool LightMarked = false;        // the light value is flagged invalid by the device
};
// Column `column` (1..4) of a grid with `gridColumns` columns for the regulator object.
TLuvo2RegliColumn Luvo2RegliStateColumn(const TLuvo2SetupModel& m, const TTOLKObject& obj, int32_t column,
                                         int32_t gridColumns);

// The output group: the last regulator object in the list with a state of at least 10 bytes.
struct TLuvo2OutputView {
    bool Valid = false;
    int32_t Out1 = 0, Out2 = 0;      // 0..200
    std::string Out1Text, Out2Text;  // "50.0 %"
    int32_t MinLevel = 0;            // the selected regulator's minimum level
    bool OffsetDisabled = false;
};
TLuvo2OutputView Luvo2OutputView(const TLuvo2SetupModel& m);

// The bottom warning: red when something is changed or the device holds other settings, yellow
// until the states were read once, then plain and empty.
struct TLuvo2StateWarning {
    TLuvo2StateColour Colour = TLuvo2StateColour::Normal;
    std::string Text;
};
TLuvo2StateWarning Luvo2StateWarning(const TLuvo2SetupModel& m);

// Whether command button n (1..4) is offered: the grid has more than n columns, the regulator is
// in use and object n + 1 is enabled with its configuration read.
bool Luvo2RegliButtonShown(const TLuvo2SetupModel& m, int32_t n, int32_t gridColumns);
