#pragma once
#include <cstdint>

// Bits of a device's combined state (GetElementState) that are read or write work for the
// session kernel and make it log into the device: read requested, to read, to write, write all.
inline constexpr int32_t kWorkToLogIn = 0x63;
