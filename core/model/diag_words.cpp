/*
 * Turns 12-bit device readings into a number and a display text. DiagWordToStr chooses a formula
 * by kind; a thermistor reading goes through ThermistorOhms to a resistance and then through
 * ThermistorTemperature, which interpolates in a table of falling resistances.
 */
#include "core/model/diag_words.h"

#include <algorithm>
#include <array>

#include "core/model/hex_texts.h"
#include "core/model/number_format.h"

namespace {

constexpr int32_t kTableFirstDegrees = -35;
constexpr int32_t kTableStepDegrees = 5;
// Resistance in ohms from -35 °C to 110 °C in steps of 5 °C.
constexpr std::array<int32_t, 30> kThermistorOhms = {
    175199, 157050, 116251, 87080, 65963, 50497, 39045, 30475, 23999, 19060,
    15258,  12308,  10000,  8181,  6736,  5581,  4652,  3899,  3286,  2783,
    2369,   2026,   1740,   1501,  1301,  1131,  988,   866,   761,   671};

std::string Degrees(double value) { return std::to_string(DelphiRound(value)) + " °C"; }
std::string AdcRaw(int32_t v) { return "(ADC=" + IntToHexStrAnsi(static_cast<uint32_t>(v), 4) + "h)"; }

}  // namespace

// The mask keeps the divisor at 1 or more and the product within 32 bits. A reading of 2048 gives
// 2048 * 2200 / 2048 = 2200 ohms.
int32_t ThermistorOhms(int32_t v) {
    v &= 0xFFF;
    return v * 2200 / (4096 - v);
}

// The first entry not above the resistance closes the interval: 9000 ohms stops at 8181 (30 °C)
// and gives 30 - 5 * 819 / 1819, about 27.7. The search starts at index 1 so that entry i - 1
// exists; above 175199 ohms the first interval is extended below -35 °C.
std::optional<double> ThermistorTemperature(int32_t ohms) {
    for (size_t i = 1; i < kThermistorOhms.size(); ++i) {
        if (kThermistorOhms[i] > ohms) continue;
        const double t = kTableFirstDegrees + static_cast<int32_t>(i) * kTableStepDegrees;
        return t - kTableStepDegrees * static_cast<double>(ohms - kThermistorOhms[i]) /
                       (kThermistorOhms[i - 1] - kThermistorOhms[i]);
    }
    return std::nullopt;
}

void DiagWordToStr(int32_t AKind, int32_t AWord, double& AValue, std::string& AText, bool AWithRaw) {
    const int32_t v = AWord & 0xFFF;
    AText = "???";
    switch ((AKind >> 12) & 0xF) {
    case kDiagTemp12:
        // Bit 11 is the sign: 0xFF0 becomes 4080 - 4096 = -16, which is -1 °C.
        AValue = ((v & 0x800) ? v - 0x1000 : v) * 0.0625;
        AText = Degrees(AValue);
        break;
    case kDiagTempByte:
        AValue = static_cast<int8_t>(v & 0xFF);
        AText = Degrees(AValue);
        break;
    case kDiagHours:
        AValue = v;
        AText = std::to_string(v) + "h";
        if (AWithRaw) AText += AdcRaw(v);
        break;
    case kDiagChipTemp:
        // The integer division truncates before the offset: 1236 gives 248 - 224 = 24.
        AValue = std::min(v * 5000 / 24823 - 224, 127);
        AText = Degrees(AValue);
        if (AWithRaw) AText += AdcRaw(v);
        break;
    case kDiagCpuTemp:
        AValue = (v - 2473) * 0.12017729;
        AText = Degrees(AValue);
        if (AWithRaw) AText += "(U=" + std::to_string(v * 1250 / 4095) + "mV)";
        break;
    case kDiagThermistor: {
        const int32_t ohms = ThermistorOhms(v);
        const auto t = ThermistorTemperature(ohms);
        if (!t) break;
        AValue = *t;
        AText = Degrees(AValue);
        if (AWithRaw) AText += "(R=" + std::to_string(ohms) + ")";
        break;
    }
    default:
        break;
    }
}
