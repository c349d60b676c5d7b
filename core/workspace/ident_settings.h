#pragma once
#include <array>
#include <cstdint>

class IniFile;

// "Mode" bits of the identification window.
inline constexpr int32_t kIdentModeInfo = 1;  // the information group
inline constexpr int32_t kIdentModeRssi = 2;  // the signal-strength group
inline constexpr int32_t kIdentModeDbm = 4;   // signal strengths in dBm

// Options of the identification window as the settings file keeps them (section
// "Identification"); every bit has its own default, so a missing key gives the defaults.
struct TIdentSettings {
    int32_t FormWidth = 620;
    // Battery, signal, repeaters, ID, name, type, state, time.
    std::array<int32_t, 8> ColumnWidths = {21, 21, 21, 72, 168, 94, 179, 61};
    int32_t Config = 0;    // move to top, sort, select in tree, close, add on states, erase joined
    int32_t Mode = 0;      // kIdentMode* bits
    int32_t RowCount = 0;  // 1, 4, 8 or 16 rows; 0 none chosen
};

TIdentSettings ReadIdentSettings(const IniFile& ini);
void WriteIdentSettings(IniFile& ini, const TIdentSettings& settings);
// The same through the program's settings file; without one the defaults are read and
// nothing is written.
TIdentSettings LoadIdentSettings();
void SaveIdentSettings(const TIdentSettings& settings);
