/*
 * Exports a calibration in two steps: TAnalogExportGrid lays out the cells, and TAnalogExportText
 * joins a grid into tab-separated lines under a line naming the channel. The text function takes
 * its cells from the grid it is given and only the channel's identity from the calibration, so
 * both arguments should belong to the same channel.
 */
#include "core/devices/transmitters/tanalog_calib_export.h"

#include <array>

#include "core/devices/transmitters/tanalog_calib_texts.h"
#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kCandidateColumn = 21;
// Candidates from here up, like those of 0 and below, count as absent.
constexpr int32_t kHexLimit = 0xFFFC;

std::string Num(double value) { return FloatToStrGeneral(value, 5); }

}  // namespace

std::vector<std::vector<std::string>> TAnalogExportGrid(const TTAnalogCalibration& cal) {
    std::vector<std::vector<std::string>> grid(2, std::vector<std::string>(kTAnalogExportColumns));
    // The new set stands above the header in the same columns as the points' candidates, so each
    // coefficient can be compared down its column.
    for (size_t m = 0; m < 6; ++m) grid[0][kCandidateColumn + m] = std::to_string(cal.CalibData.NewSet[m]);
    grid[1] = {"No.",     "Type",    "Ref U [V]", "Ref I [mA]", "Ref R [Ohm]", "MEASTYPE", "RAW Uin",
               "RAW Uhi", "RAW Ulo", "Uin [V]",   "Uin [%]",    "Iin [mA]",    "Iin [%]",  "Uhi [V]",
               "Uhi [%]", "Ulo [V]", "Ulo [%]",   "R [ohm]",    "R [%]",       "Rt [ohm]", "Rt [%]",
               "C Uin",   "C Iin",   "C Uhi",     "C Ulo",      "C R",         "C Rt"};
    int32_t number = 0;
    for (const TTAnalogTestPoint& p : cal.TestPoints) {
        if (!p.Used()) continue;
        std::vector<std::string> row(kTAnalogExportColumns);
        // Counts used points only, so the number differs from the slot number that
        // TAnalogRefGridRows shows once an earlier slot is empty.
        row[0] = std::to_string(++number);
        // The quantity sits in the low four bits of Kind; the voltmeter flag is tested separately.
        const int32_t quantity = p.Kind & 0xF;
        static constexpr std::array<const char*, 4> kTypes{"", "U", "I", "R"};
        row[1] = quantity >= 1 && quantity <= 3 ? kTypes[static_cast<size_t>(quantity)] : "";
        const bool voltmeter = (p.Kind & apkVoltmeter) != 0;
        if (voltmeter) row[1] += "+U";
        // Voltage, current and resistance references take columns 2, 3 and 4.
        if (quantity == apkVoltage) row[2] = Num(p.Ref * kTAnalogValueScale[avUIn]);
        if (quantity == apkCurrent) row[3] = Num(p.Ref * kTAnalogValueScale[avIIn]);
        if (quantity == apkResistance) row[4] = Num(p.Ref * kTAnalogValueScale[avR]);
        // Runs after the voltage reference and replaces it in column 2 when both exist. Ref2 is in
        // the finer U_lo unit, so 16384 stands for 1 V; 0xFFFF and above means there is no second
        // reference.
        if (voltmeter && p.Ref2 < 0xFFFF) row[2] = Num(p.Ref2 * kTAnalogValueScale[avULo]);
        row[5] = "0x" + ByteToHex2(static_cast<uint8_t>(p.Setup));
        row[6] = std::to_string(p.Raw[arUIn]);
        row[7] = std::to_string(p.Raw[arUHi]);
        row[8] = std::to_string(p.Raw[arULo]);
        for (size_t m = 0; m < 6; ++m) {
            const int32_t candidate = p.Candidates[m];
            // Without a usable candidate the value, deviation and coefficient cells all stay
            // empty. For m = 2 these are columns 13, 14 and 23.
            if (candidate <= 0 || candidate >= kHexLimit) continue;
            row[kCandidateColumn + m] = std::to_string(candidate);
            row[9 + 2 * m] = Num(p.ValuesNew[m] * kTAnalogValueScale[m]);
            if (p.RefUsed[m] > 0) row[10 + 2 * m] = TAnalogDeviationText(p.ValuesNew[m], p.RefUsed[m]);
        }
        grid.push_back(std::move(row));
    }
    return grid;
}

std::string TAnalogExportText(const TTAnalogCalibration& cal, const std::vector<std::vector<std::string>>& grid) {
    std::string text = "ID/CH: ";
    // Without both the element and the channel object the line ends after its label, and the grid
    // still follows.
    if (cal.Prvek && cal.CalObject) {
        text += IntToHexStrAnsi(static_cast<uint32_t>(cal.Prvek->ID) & 0xFFFFFF, 6) + "/" +
                std::to_string(cal.CalObject->Index) + "  " + cal.Prvek->Nazev(cal.CalObject->Index, false, true, false);
    }
    text += "\r\n";
    for (const std::vector<std::string>& row : grid) {
        for (const std::string& cell : row) text += cell + "\t";
        text += "\r\n";
    }
    return text;
}
