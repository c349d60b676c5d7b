#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LanguageDocument;
class TTOLKElement;
class TTOLKObject;

// The live state of the floor-heating regulator as its setup dialog shows it.
//
// Relay state byte 4, the regulator state.
inline constexpr uint8_t kFervoRegOut = 0x01;      // relay wanted on
inline constexpr uint8_t kFervoFloorOver = 0x02;   // floor limit exceeded, relay forced off
inline constexpr uint8_t kFervoOffline = 0x04;
inline constexpr uint8_t kFervoRelayOut = 0x08;    // relay actually on
inline constexpr uint8_t kFervoOffRegOut = 0x10;
inline constexpr uint8_t kFervoDutyCycle = 0x20;   // fallback heating running
inline constexpr uint8_t kFervoFloorError = 0x40;
// Sensor state byte 0 (the value follows in bytes 1-4).
inline constexpr uint8_t kFervoSensorInvalid = 0x20;
inline constexpr uint8_t kFervoSensorOverLimit = 0x02;

// The regulator state of the relay object: only a state read (state 8) of more than 4 bytes.
std::optional<uint8_t> FervoRegState(const TTOLKObject& relay);
// "FervoState = 0x09 (FloorError=0, DutyCycle=0, ..., RegOut=1)".
std::string FervoRegStateText(uint8_t state);

struct TFervoSensorState {
    float value = 0;
    bool invalid = false;
    bool overLimit = false;
};
// A temperature or humidity object's reading: only a state read of at least 5 bytes.
std::optional<TFervoSensorState> FervoSensorState(const TTOLKObject& sensor);

// Rows of the state list, in the order shown; the ambient rows only on first-generation firmware.
enum class TFervoStateRow { RequiredRelay, ActualRelay, FloorTemp, AmbientTemp, AmbientRH };
std::vector<TFervoStateRow> FervoStateRows(bool light);
// The language key that names the row.
const char* FervoStateRowKey(TFervoStateRow row);
// The row a sensor object's reading goes to: the floor temperature is temperature object 1 on
// the second generation and 3 on the first, whose temperature object 1 is the ambient one and
// whose humidity object is the ambient humidity. None for other objects.
std::optional<TFervoStateRow> FervoSensorRow(TTOLKElement& element, const TTOLKObject& object, bool light);

// The texts of the rows: the relay's from its regulator state, a sensor's from its reading
// ("21.5 °C", with " " and the invalid or over-limit texts); "?" without a valid state.
std::string FervoRelayRowText(const LanguageDocument* lng, TFervoStateRow row, std::optional<uint8_t> state);
std::string FervoSensorRowText(const LanguageDocument* lng, TFervoStateRow row, const TTOLKObject& sensor);
