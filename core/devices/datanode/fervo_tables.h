#pragma once
#include <array>
#include <cstdint>
#include <string_view>

class TTOLKElement;

// Object types of the floor-heating regulator.
inline constexpr int32_t kFervoObjRelay = 17;
inline constexpr int32_t kFervoObjTemp = 80;  // transmits analog values
inline constexpr int32_t kFervoObjRH = 81;    // transmits analog values
inline constexpr int32_t kFervoObjInput = 68; // an input whose panel shows sensor type 0

// Link functions of the relay: link byte 8 = kFervoFirstAction + the action's index.
inline constexpr int32_t kFervoFirstAction = 32;
inline constexpr std::array<std::string_view, 12> FervoActionNames = {
    "ON/OFF", "ON+OFF", "OFF+ON", "ON", "OFF", "PUSH", "TIMER", "TIMER/OFF", "TIMER+OFF",
    "ADDTIMER", "ADDTIMER/LTOFF", "ADDTIMER/OFF",
};

// The action name of a link function; empty for a code outside the table.
std::string_view FervoActionName(uint32_t fnc);

// Panel sensor-type code of an object type: the analog-value group for the temperature and
// the humidity, 0 for every other type.
int32_t FervoSensType(int32_t objType);

// The reduced second generation (firmware above 31).
bool IsFervoLight(const TTOLKElement& element);
