#pragma once
#include <cstdint>
#include <string>

// The program file's version as "major.minor.release.build"; empty without one.
std::string GetExeFileVersion();
// Fixed texts of the splash and about windows and the update check, by index AND 127;
// with translate a non-empty text is taken as a language key.
std::string BrandValueText(int index, bool translate);
// Fixed numbers of the splash and about windows; `def` for any other index.
int32_t BrandValueInt(int index, int32_t def);
