#pragma once
#include <string>

#include "core/model/app_mode_flags.h"

// The application settings record: the language and mode flags (the device model's part),
// the style and internet access.
struct TAppSetup : TAppModeFlags {
    std::string StyleName;         // style to apply at start; nothing fills it
    std::string AccessToInternet;  // "NO", "YES", anything else = ask

    void Clear() { *this = TAppSetup{}; }
};
