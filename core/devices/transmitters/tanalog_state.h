#pragma once
#include <cstdint>
#include <optional>
#include <span>

// Comparator result of a value state (bits 2-3 of byte 0).
enum TTAnalogComparator : int32_t {
    acUndefined = 0,
    acOff = 1,
    acOn = 2,
};

// The last state of a channel's value object, decoded: at least 9 bytes are needed.
struct TTAnalogState {
    static constexpr size_t kMinLength = 9;

    static std::optional<TTAnalogState> Decode(std::span<const uint8_t> MemState);

    int32_t Comparator = acUndefined;
    bool Valid = false;        // bits 4-5 of byte 0 are 01
    bool Calibrating = false;  // bit 6 of byte 0
    float Value = 0;           // bytes 1-4, big-endian
    int32_t Unit = 0;          // unit byte, as configuration byte 9
    bool InputOff = false;     // bits 0-3 of byte 6 all 0
    int32_t PercentHalves = 0; // byte 7: 0..200 in steps of 0.5 %

    double Percent() const { return PercentHalves * 0.5; }
};

// A state reply of a value object whose first byte has bit 7 set and which carries at least 10
// bytes holds a block of the channel's service memory, not a state.
bool IsTAnalogServiceBlock(std::span<const uint8_t> reply);
