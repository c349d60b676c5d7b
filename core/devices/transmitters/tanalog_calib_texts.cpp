/*
 * Formats a calibration's readings, coefficients and reference points as display texts, without
 * changing the calibration. Stored values are integers in fine units, which kTAnalogValueScale
 * turns into volts, milliamperes or ohms by value index. The raw grid shows the present reading
 * under both coefficient sets, while the reference grid does the same for each used test point.
 * Missing, over-range and unusable numbers are each caught before formatting, since they would
 * otherwise appear as plausible measurements.
 */
#include "core/devices/transmitters/tanalog_calib_texts.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kHexLimit = 0xFFFC;
// In Rt units of 0.0625 ohm this is 4095 ohm.
constexpr int32_t kRtShownBelow = 65520;

std::string Hex4(int32_t value) { return "0x" + IntToHexStrAnsi(static_cast<uint32_t>(value) & 0xFFFF, 4); }

std::string Num(double value) { return FloatToStrGeneral(value, 5); }

std::string Flag(const char* name, int32_t byte, int32_t bit) {
    return std::string(name) + ((byte >> bit & 1) ? "=1, " : "=0, ");
}

std::string ValueUnit(int32_t index) {
    switch (index) {
    case avIIn: return " mA";
    case avR:
    case avRt: return " " + OhmSignText();
    default: return " V";
    }
}

// The value index a point of this kind measures.
int32_t KindValueIndex(int32_t kind) {
    // A kind that is neither current nor resistance is treated as input voltage.
    switch (kind & 0xF) {
    case apkCurrent: return avIIn;
    case apkResistance: return avR;
    default: return avUIn;
    }
}

double Scaled(int32_t value, int32_t index) { return value * kTAnalogValueScale[static_cast<size_t>(index)]; }

// A value with its unit and, where both are above 0, its deviation from the reference.
std::string ValueWithDeviation(int32_t value, int32_t index, int32_t reference) {
    std::string text = Num(Scaled(value, index)) + ValueUnit(index);
    const std::string deviation = TAnalogDeviationText(value, reference);
    // The deviation text is empty when there is nothing to compare, and the brackets are then left
    // out as well.
    if (!deviation.empty()) text += " (" + deviation + " %)";
    return text;
}

}  // namespace

std::string TAnalogFormatRawValue(int32_t value, bool hex, bool decimal, bool noPrefix, double factor,
                                  const std::string& overRange) {
    std::string hexPart;
    // The mask keeps four digits, so -1 appears as FFFF.
    if (hex) hexPart = (noPrefix ? "" : "0x") + IntToHexStrAnsi(static_cast<uint32_t>(value) & 0xFFFF, 4);
    std::string decimalPart;
    // With a factor of 1/4096, value 0x1000 has the decimal part 1. The over-range text depends on
    // the raw value, not on the scaled one.
    if (decimal) decimalPart = value >= 0xFFFF ? overRange : Num(value * factor);
    if (hex && decimal) return hexPart + " (" + decimalPart + ")";
    // With neither part requested the result is an empty string.
    return hex ? hexPart : decimalPart;
}

std::string TAnalogSetupLabelText(const TTAnalogCalibration& cal) {
    // A negative reading means no value; it is raised to 0 here, so the label then shows cleared
    // flags and zero numbers.
    const int32_t control = std::max(cal.ReadSlaveValue(128, 1), 0);
    const int32_t setup = std::max(cal.ReadSlaveValue(129, 1), 0);
    // A control byte of 0x91 reads as START=1, LOCK=0, DATAREADY=1 and MEASSTATE=1.
    return ByteToHex2(static_cast<uint8_t>(control)) + ":" + Flag("START", control, 7) + Flag("LOCK", control, 6) +
           Flag("DATAREADY", control, 4) + "MEASSTATE=" + std::to_string(control & 0xF) + "    " +
           ByteToHex2(static_cast<uint8_t>(setup)) + ":" + Flag("SWLOAD", setup, 7) + Flag("SWUP", setup, 6) +
           Flag("SWDOWN", setup, 5) + Flag("LOWRANGE", setup, 4) + "MEASTYPE=" + std::to_string(setup & 0xF) +
           ", MEASDELAY=" + std::to_string(std::max(cal.ReadSlaveValue(130, 2), 0)) +
           ", LOCKDELAY=" + std::to_string(std::max(cal.ReadSlaveValue(132, 2), 0)) +
           ", TIMER=" + std::to_string(std::max(cal.ReadSlaveValue(134, 2), 0));
}

std::string TAnalogCoefficientChangeText(int32_t oldValue, int32_t newValue) {
    // Also keeps the division below from dividing by zero.
    if (oldValue == 0 || newValue == 0) return "   ?   ";
    if (oldValue == newValue) return "   =   ";
    // The change in hundredths of a percent, computed in 64 bits because the product can exceed
    // 32. From 2000 to 1990 it is -50, shown as "-0,50%". Division cuts toward zero, so a tiny
    // change can show as "0,00%".
    const int64_t d = (int64_t{newValue} - oldValue) * 10000 / oldValue;
    const int64_t magnitude = d < 0 ? -d : d;
    // One digit needs a leading zero: a change of 5 must read "0,05%", not "0,5%".
    const std::string hundredths = std::to_string(magnitude % 100);
    // The sign stays also where the whole percent is 0 ("-0,50%").
    return (d < 0 ? "-" : "") + std::to_string(magnitude / 100) + "," + (hundredths.size() < 2 ? "0" : "") +
           hundredths + "%";
}

TTAnalogRawGridTexts TAnalogRawGridTexts(const TTAnalogCalibration& cal, const std::string& overRange) {
    // Not value-initialised with {}: the strings start empty anyway, and that form of the
    // initialisation crashes the fuzz build's compiler (clang 14 at -O1 with the sanitizers).
    TTAnalogRawGridTexts g;
    const std::optional<double> reference = cal.ReferenceVoltage();
    g[0] = {reference ? Num(*reference) + " V" : "-", "RAW [hex]",    "U_ADC [V]",   "Val (old Cx)",
            "Val (new Cx)",                         "Val (old Cx)", "Val (new Cx)"};
    static constexpr std::array<const char*, 6> kNames{"U_In", "I_In", "U_Hi", "U_Lo", "R_16k", "Rt_2k"};
    // Offsets of the raw words, in the same order as kNames and the value indexes. Several values
    // share one word: U_In and R_16k both read offset 4, and I_In joins them unless UlowOnInput
    // moves it to offset 2.
    const std::array<int32_t, 6> offsets{4, cal.UlowOnInput ? 2 : 4, 0, 2, 4, 2};
    for (int32_t i = 0; i < kTAnalogValueCount; ++i) {
        auto& row = g[static_cast<size_t>(i) + 1];
        const int32_t raw = cal.ReadSlaveValue(offsets[static_cast<size_t>(i)], 2);
        row[0] = kNames[static_cast<size_t>(i)];
        // Negative means no reading and shows "-"; words from 0xFFFC up show the over-range text
        // instead of digits.
        row[1] = raw < 0 ? "-" : raw < kHexLimit ? Hex4(raw) : overRange;
        // The two resistance rows leave this cell empty. The full word 65535 corresponds to about
        // 3.3 V.
        if (i < 4 && raw >= 0) row[2] = Num(static_cast<double>(static_cast<float>(raw) * kTAnalogAdcVolts)) + " V";
        const auto decimal = [&](int32_t value) {
            // Tested on the unscaled value, before the conversion to physical units.
            if (value >= kTAnalogOverRange) return overRange;
            const bool unit = i != avR && i != avRt;
            return Num(Scaled(value, i)) + (unit ? ValueUnit(i) : "");
        };
        const int32_t device = cal.CalibData.ValuesDevice[static_cast<size_t>(i)];
        const int32_t fresh = cal.CalibData.ValuesNew[static_cast<size_t>(i)];
        row[3] = decimal(device);
        row[4] = decimal(fresh);
        // The hexadecimal cells show the stored word even where the decimal cell says over range.
        row[5] = Hex4(device);
        row[6] = Hex4(fresh);
    }
    return g;
}

std::vector<std::vector<std::string>> TAnalogRefGridRows(const TTAnalogCalibration& cal) {
    std::vector<std::vector<std::string>> rows;
    for (int32_t n = 1; n <= kTAnalogPointCount; ++n) {
        const TTAnalogTestPoint& p = cal.TestPoints[static_cast<size_t>(n - 1)];
        if (!p.Used()) continue;
        std::vector<std::string> row(kTAnalogRefGridColumns);
        const int32_t index = KindValueIndex(p.Kind);
        // The slot number, so it keeps its gaps when slots are unused.
        row[0] = std::to_string(n);
        row[1] = Num(Scaled(p.Ref, index)) + ValueUnit(index);
        // The second reference is a U_lo voltage and uses that scale, not the one of the point's
        // own quantity.
        if ((p.Kind & apkVoltmeter) && p.Ref2 < 0xFFFF) row[1] += ", " + Num(Scaled(p.Ref2, avULo)) + " V";
        row[2] = ValueWithDeviation(p.ValuesDevice[static_cast<size_t>(index)], index, p.Ref);
        row[3] = ValueWithDeviation(p.ValuesNew[static_cast<size_t>(index)], index, p.Ref);
        // Resistance points also show the Rt result while it is below the limit. Rt counts are
        // four times finer than R counts, so the reference is multiplied by 4: 100 ohm is 400 in R
        // units and 1600 in Rt units.
        if (index == avR && p.ValuesNew[avRt] < kRtShownBelow)
            row[3] += "  / " + ValueWithDeviation(p.ValuesNew[avRt], avRt, 4 * p.Ref);
        row[4] = IntToHexStrAnsi(static_cast<uint32_t>(p.Ref) & 0xFFFF, 4);
        for (size_t m = 0; m < p.Candidates.size(); ++m) {
            const int32_t candidate = p.Candidates[m];
            if (candidate <= 0 || candidate >= kHexLimit) continue;
            // Candidates C0 to C5 fill columns 5 to 10. Without a reference for the value, the
            // cell holds only a space and the hexadecimal candidate.
            std::string& cell = row[5 + m];
            if (p.RefUsed[m] > 0) cell = TAnalogDeviationText(p.ValuesNew[m], p.RefUsed[m]) + "%";
            cell += " " + IntToHexStrAnsi(static_cast<uint32_t>(candidate), 4);
        }
        // The raw words go in the order U_hi, U_lo, U_in, whereas the export grid puts U_in first.
        row[11] = IntToHexStrAnsi(static_cast<uint32_t>(p.Raw[arUHi]) & 0xFFFF, 4);
        row[12] = IntToHexStrAnsi(static_cast<uint32_t>(p.Raw[arULo]) & 0xFFFF, 4);
        row[13] = IntToHexStrAnsi(static_cast<uint32_t>(p.Raw[arUIn]) & 0xFFFF, 4);
        rows.push_back(std::move(row));
    }
    return rows;
}
