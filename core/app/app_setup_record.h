#pragma once
#include <cstdint>
#include <string>

// The application settings record: language in use, style, internet access and
// the mode flags that switch views, commands and texts on and off.
struct TAppSetup {
    int32_t Language = 0;          // packed language code, 0 = none yet
    std::string StyleName;         // style to apply at start; nothing fills it
    std::string AccessToInternet;  // "NO", "YES", anything else = ask
    bool Service = false;
    bool FWView = false;
    bool DbgMode = false;
    bool BetaFcn = false;
    bool VazbyDebug = false;
    uint32_t DbgFcnEn = 0;  // bit 0 = debug functions on

    void Clear() { *this = TAppSetup{}; }
};
