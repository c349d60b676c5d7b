#pragma once
#include <cstdint>

// Guard values of the IP gateway application's lock registers (register 98, "LockDP",
// "LockSP", "LockRTC"). They are this implementation's choice: the program and the gateway
// simulator read them from here, and a gateway application must use the same values.

// Written into a lock register to open its area for writing (register 98: the
// application is suspended while unlocked).
inline constexpr uint16_t kGatixUnlockCode = 0x55AA;
// Written into "LockDP", "LockSP" or "LockRTC" to store the written area and close it.
inline constexpr uint16_t kGatixSaveLockCode = 0xA55A;
// Register 98 holds it while the application runs; writing it closes the configuration and
// resumes the application.
inline constexpr uint16_t kGatixRunCode = 0x5AA5;
// Register 98 holds it while the application is halted without having been unlocked (it did
// not start after a restart). Only the summary stored in the element records it; nothing
// interprets it.
inline constexpr uint16_t kGatixLockMarker = 0xDEAD;
