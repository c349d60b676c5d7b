#pragma once
#include <cstdint>

// The part of the application settings record that the device model reads: the language in
// use and the mode flags that switch views, commands and texts on and off. The application
// frame's record (TAppSetup) extends it.
struct TAppModeFlags {
    int32_t Language = 0;  // packed language code, 0 = none yet
    bool Service = false;
    bool FWView = false;
    bool DbgMode = false;
    bool BetaFcn = false;
    bool VazbyDebug = false;
    uint32_t DbgFcnEn = 0;  // bit 0 = debug functions on
};
