#pragma once
#include <cstdint>

class IniFile;

// Options of the identification window as the settings file keeps them (section
// "Identification"); every bit has its own default, so a missing key gives the defaults.
struct TIdentSettings {
    int32_t Config = 0;    // move to top, sort, select in tree, close, add on states, erase joined
    int32_t Mode = 0;      // 1 information group, 2 signal-strength group, 4 dBm
    int32_t RowCount = 0;  // 1, 4, 8 or 16 rows
};

TIdentSettings ReadIdentSettings(const IniFile& ini);
void WriteIdentSettings(IniFile& ini, const TIdentSettings& settings);
