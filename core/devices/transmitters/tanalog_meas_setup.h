#pragma once
#include <array>
#include <cstdint>
#include <string>

// The measurement setup of a channel in service: START and LOCK of the measurement control
// (service-memory byte 128), the switches and measurement type of the setup byte (129), the
// trigger delay and the lock time. The calibration tool's measurement group edits it; its
// command writes service-memory block 16.

// Values of the measurement type list by item: off, "U", "I", "R", "T". Bits 7, 6 and 5 are
// the switches the type wants (load, pull-up, pull-down), bits 0-2 the measurement type.
inline constexpr std::array<int32_t, 5> kTAnalogMeasTypeValues{0, 33, 130, 67, 68};
// Lock time in tenths of a second that never ends.
inline constexpr int32_t kTAnalogLockForever = 0xFFFF;

struct TTAnalogMeasSetup {
    bool Start = false;
    bool Lock = false;
    bool SwLoad = false;
    bool SwUp = false;
    bool SwDown = false;
    int32_t TypeItem = 1;
    // Tenths of a second; -1 when none is chosen.
    int32_t TriggerDelay = 2;
    int32_t LockDelay = 52 * 600;

    // Chooses a measurement type: the switches follow the bits of its value.
    void ChooseType(int32_t item);
    // "0AFEA0", the control and setup bytes, the trigger delay (10 when none is chosen) and
    // the lock time (600 when none is chosen) low byte first, "0000": hexadecimal text.
    std::string CommandText() const;

    bool operator==(const TTAnalogMeasSetup&) const = default;
};
