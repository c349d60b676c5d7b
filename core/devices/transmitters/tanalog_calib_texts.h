#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TTAnalogCalibration;

// What the calibration tool of an analog input channel shows of its calibration: the raw
// readings with the values both coefficient sets give, the measurement setup, the old and new
// coefficients and the reference points, as the texts of their grid cells.

// Physical units per value unit of the computed values (V, mA, V, V, Ω, Ω) by index.
inline constexpr std::array<double, 6> kTAnalogValueScale{1.0 / 4096, 1.0 / 2048, 1.0 / 4096, 1.0 / 16384, 0.25, 0.0625};
// A raw reading times this is the converter voltage in volts.
inline constexpr float kTAnalogAdcVolts = 0.000050354770f;

// "0x" and four hexadecimal digits (without the prefix on request), and/or the value times
// `factor` in general format; the decimal part is `overRange` at $FFFF and above. Both parts
// together as "hex (decimal)".
std::string TAnalogFormatRawValue(int32_t value, bool hex, bool decimal, bool noPrefix, double factor,
                                  const std::string& overRange);

// The measurement control and setup bytes (128, 129) spelt out, with the delays and the timer.
std::string TAnalogSetupLabelText(const TTAnalogCalibration& cal);

// How far a new coefficient lies from the old one: "   ?   " when either is 0, "   =   " when
// equal, else the change in percent with two decimals ("-0,50%").
std::string TAnalogCoefficientChangeText(int32_t oldValue, int32_t newValue);

// The raw grid, 7 x 7: headers in row 0 and column 0 (the corner the reference voltage, "-"
// while it is unknown), then per value its raw word, converter voltage and the values of the
// device and the new set.
using TTAnalogRawGridTexts = std::array<std::array<std::string, 7>, 7>;
TTAnalogRawGridTexts TAnalogRawGridTexts(const TTAnalogCalibration& cal, const std::string& overRange);

// One row of the reference grid per used point in slot order, 14 cells each: number,
// reference, value with the device set and with the new set (with their deviations), then the
// developer's columns (reference in hexadecimal, the candidates C0-C5, raw U_hi, U_lo, U_in).
inline constexpr int32_t kTAnalogRefGridColumns = 14;
std::vector<std::vector<std::string>> TAnalogRefGridRows(const TTAnalogCalibration& cal);
