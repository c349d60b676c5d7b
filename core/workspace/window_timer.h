#pragma once
#include <cstdint>

// One of the main window's timers: the window's event loop calls its tick every Interval ms
// while Enabled; Tag is the tick's own counter.
struct TWindowTimer {
    bool Enabled = false;
    int32_t Interval = 100;
    int32_t Tag = 0;
};
