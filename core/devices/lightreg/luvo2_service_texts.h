#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/lightreg/regli_service_rows.h"

class TLuvo2SetupModel;
class TTOLKObject;

// What the service panel of the second-generation regulator's setup dialog shows and changes:
// the raw shadows and states, the PIR grid and caption, the off-time of base byte 39, the
// simulated PIR error, the regulator command of the REGLI tab and the light grid.

// The "Obj" tab: the shadows and the states in hex.
struct TLuvo2ObjTexts {
    std::string PirCfg;                // "PirCfg:" + the PIR shadow
    std::string LightCfg;              // "LigCfg:" + the light shadow
    std::vector<std::string> RegCfg;   // "RegCfg[n]: " + each regulator object's shadow
    std::string PirState;              // "Pir.State:" + line break + the state bytes
    std::string LightState;            // "Light.State:" ...
    std::string RegliState;            // "Regli.State[]:" ... of object 2; "?" below 10 bytes
};
TLuvo2ObjTexts Luvo2ObjTexts(const TLuvo2SetupModel& m);

// The PIR tab: the caption (the device model and its three sensors, CR LF between) and the grid.
std::string Luvo2PirServiceCaption(const TLuvo2SetupModel& m);
TPirServiceEnv Luvo2PirServiceEnv(const TLuvo2SetupModel& m);
std::vector<TServiceRow> Luvo2PirServiceRows(const TLuvo2SetupModel& m, const TTOLKObject* pir);

// The off-time list: item index = the off-time code of base byte 39.
std::vector<std::string> Luvo2PirOffTimeItems();
// The off-time combo (index, -1 for none) or the LED box changed: base byte 39 is to be written.
void Luvo2SetPirOffTime(TLuvo2SetupModel& m, int32_t index, bool ledStartOff);

// The simulated PIR error: offered while the PIR state has more than 4 bytes; its default is the
// error bits 4-6 of state byte 1. Puts value (0..7) into those bits of the dialog's state image
// only; nothing is sent and the next state read replaces it.
bool Luvo2PirErrOffered(const TTOLKObject* pir);
int32_t Luvo2PirErrDefault(const TTOLKObject& pir);
void Luvo2SimulatePirErr(TTOLKObject& pir, int32_t value);
inline constexpr char kPirErrButtonText[] = "Debug simulace PIR.ERR";
inline constexpr char kPirErrCaption[] = "Podvrh stavu bitu EPIR2,EPIR1,EPIR0 ve stavu PIR";
inline constexpr char kPirErrPrompt[] = "Zadej hodnotu 0-7:";

// The REGLI tab: the command words (no action) and the button codes, whose choice sets the third
// value of ControlRegliCmd: the hex number of characters 3-4 of the item text, $18 without a
// choice, 48 when they are no hex number.
std::vector<std::string> Luvo2RegliCmdWordItems();
std::vector<std::string> Luvo2RegliButtonItems();
int32_t Luvo2RegliButtonCode(const std::string& itemText, bool selected);

// The LIGHT tab: the sensor choices and the grid. The rows that show a control of another page
// take its text as the page shows it.
std::vector<std::string> Luvo2SensorChoiceItems();
struct TLuvo2LightServiceInput {
    std::string SensorChoice;
    std::string Lcorr3, Lcorr2, Lcorr;  // the edit texts
    bool LcorrNew = false;              // the new LCORR row is the one shown
    std::string ActualLight;
};
// Rows 1..18 of the light grid (row 13 empty); light-state rows empty while the state is short.
std::vector<TServiceRow> Luvo2LightServiceRows(const TLuvo2SetupModel& m, const TTOLKObject* light,
                                               const TLuvo2LightServiceInput& in);
