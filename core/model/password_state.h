#pragma once
#include <cstdint>

// Password state of a device.
enum THesloState : int32_t { hsNone, hsPass, hsClear, hsSet, hsChange, hsUnknown };
