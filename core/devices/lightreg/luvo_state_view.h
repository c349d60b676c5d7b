#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the state page of the first-generation sensor shows of the objects' state bytes.

// The seconds of a time code as the state shows it: codes 1..127 are entries of the device time
// table; a code from 128 (the device may report one) is the entry of its low seven bits times ten.
double LuvoStateSeconds(int32_t code);

// Object 0 (PIR), shown when its state has 5 bytes or more.
struct TLuvoPirStateView {
    bool Shown = false;
    std::string DebugText;                                      // "Pir.State[]= 08 08 ..."
    std::vector<std::pair<std::string, std::string>> GridRows;  // caption, value
    bool PirErr[3] = {false, false, false};
    bool LightErr = false;
    bool BarVisible = false;
    int32_t BarPos = 0;  // within 0..kLuvoPirBarMax
    std::string BarHint;
};
inline constexpr int32_t kLuvoPirBarMax = 65;
TLuvoPirStateView LuvoPirStateView(const std::vector<uint8_t>& state);

// Object 1 (light sensor): only its bytes.
std::string LuvoLightStateText(const std::vector<uint8_t>& state);

// Object 2 (regulator), decoded when its state has 10 bytes or more.
struct TLuvoRegliStateView {
    bool Valid = false;
    std::string DebugText;  // "Regli.State[]= ..." or "Regli.State[]= ??"
    bool Presence = false;
    bool LightHigh = false;
    bool Dimm = false;
    bool Automatic = false;
    int32_t Level = 0;  // 0 off, 1 low, 2 normal (not in dimm mode)
    int32_t Out1 = 0, Out2 = 0, DimmLevel = 0;  // half percent
    std::string Out1Text, Out2Text, DimmText;  // "60.0 %"
    bool PirRegDisabled = false;
    bool PirRegBoxVisible = false;
    bool PirRegDisableButton = false;  // "PIR control off" offered
    bool PirRegEnableButton = false;   // "PIR control on" offered
    bool OffsetDisabled = false;
    bool OffsetButtons = false;
    std::string NormalTime, LowTime;  // "- s" or "600 s"
    bool WantedVisible = false;       // while the low or normal level is on
    int32_t Wanted = 0;               // 8-bit float code
    std::string WantedText;           // "400 lx"
    double Lux = 0;
    std::string LuxText;  // "388 lx"
    int32_t LuxBar = 0;   // 16..248
};
// Sensor firmware above this offers the switch commands.
inline constexpr int32_t kLuvoSwitchCmdSlave = 66;
TLuvoRegliStateView LuvoRegliStateView(const std::vector<uint8_t>& state, int32_t verzeSlave);

// "%" text of a half-percent level with one decimal ("60.0 %").
std::string LuvoHalfPercentText(int32_t level);
