#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The kinds of reference a service technician can put on an analog input while calibrating
// it: how the input's measurement is set up for each, what the device reports once it has
// locked that setup, and the range a typed reference must lie in.
struct TTAnalogRefType {
    int32_t Kind;        // point kind (tanalog_calibration.h): 1, 2, 3, 0x13, 0x12
    int32_t StartState;  // the protocol state that configures it; the next three states follow
    int32_t MeasItem;    // item of the measurement type list: 1 "U", 2 "I", 3 "R"
    bool SwLoad;         // 165 Ω load switched in
    bool SwUp;           // 10 kΩ pull-up switched in
    int32_t Expected;    // word at service-memory offset 128 AND kTAnalogLockMask once locked
    int32_t Stage;       // instruction of the reference panel once locked
    double Min, Max;     // reference range (V, mA or Ω)
    double Min2, Max2;   // second (voltmeter) reference range in V; both 0 without one
    int32_t ValueIndex;  // the computed value shown as measured (TTAnalogValueIndex)

    bool WithVoltmeter() const { return Max2 > 0; }
};

// START and LOCK of the measurement control byte, the switches and LOWRANGE of the setup byte.
inline constexpr int32_t kTAnalogLockMask = 0xF0C0;

std::span<const TTAnalogRefType> TAnalogRefTypes();
// The type of a point kind; null for another kind.
const TTAnalogRefType* TAnalogRefTypeOfKind(int32_t kind);
// The type whose four protocol states hold `state`; null outside them.
const TTAnalogRefType* TAnalogRefTypeOfState(int32_t state);

// A typed reference: its value when it reads as a number within min..max, else -1.
float TAnalogReadReference(std::string_view text, double min, double max);
