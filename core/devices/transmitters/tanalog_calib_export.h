#pragma once
#include <string>
#include <vector>

class TTAnalogCalibration;

// The reference points of a channel's calibration for a spreadsheet: 27 columns, a row with
// the new set C0-C5 in columns 21-26, a header row, then one row per used point with its
// reference, measurement setup, raw readings, the values the new set gives with their
// deviations, and the coefficients it suggests.
inline constexpr int32_t kTAnalogExportColumns = 27;
std::vector<std::vector<std::string>> TAnalogExportGrid(const TTAnalogCalibration& cal);

// The clipboard text: an "ID/CH: " line naming the channel, then each grid row with every cell
// followed by a tab; lines end with CR LF.
std::string TAnalogExportText(const TTAnalogCalibration& cal, const std::vector<std::vector<std::string>>& grid);
