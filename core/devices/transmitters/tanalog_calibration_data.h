#pragma once
#include <array>
#include <cstdint>
#include <span>

// Coefficients C0-C7 of a channel's converter as the devices leave the factory.
inline constexpr std::array<uint16_t, 8> kTAnalogFactoryCoefficients{
    0xD337, 0x1011, 0xD339, 0xD201, 0x42EF, 0x8888, 0x0100, 0x0100,
};

// A reference point measured on a sample device, for trying the coefficient arithmetic
// without a device: the reference (V or Ω), the voltmeter reading (V) and the raw readings.
struct TTAnalogDemoPoint {
    int32_t Kind;
    int32_t Setup;
    float Reference;
    float SecondReference;
    int32_t UHi;
    int32_t ULo;
    int32_t UIn;
};
std::span<const TTAnalogDemoPoint> TAnalogDemoPoints();
