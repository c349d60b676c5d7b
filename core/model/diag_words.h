#pragma once
#include <cstdint>
#include <optional>
#include <string>

// 16-bit diagnostic words of devices: bits 12-15 the kind, bits 0-11 the value.
inline constexpr int32_t kDiagTemp12 = 0x8;        // signed 12-bit, 1/16 °C
inline constexpr int32_t kDiagTempByte = 0x9;      // signed low byte, °C
inline constexpr int32_t kDiagHours = 0xC;
inline constexpr int32_t kDiagChipTemp = 0xD;
inline constexpr int32_t kDiagCpuTemp = 0xE;
inline constexpr int32_t kDiagThermistor = 0xF;

// Decodes the 12-bit value of AWord by the kind in bits 12-15 of AKind into AValue and
// AText (the value rounded to whole units and its unit; with AWithRaw also the raw
// reading). An unknown kind, or a thermistor beyond its table, gives "???" and leaves
// AValue unchanged.
void DiagWordToStr(int32_t AKind, int32_t AWord, double& AValue, std::string& AText, bool AWithRaw);

// Resistance of the output-stage thermistor (in a divider with 2200 ohms) of a 12-bit reading.
int32_t ThermistorOhms(int32_t v);
// Temperature of a thermistor resistance; none below the hottest point of its table.
std::optional<double> ThermistorTemperature(int32_t ohms);
