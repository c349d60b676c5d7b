#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// Numbers kept in device byte images. The caller makes sure the field lies inside the bytes.

// `size` (1..4) bytes at `at`, least significant first.
inline uint32_t ReadUIntLE(std::span<const uint8_t> bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return value;
}

inline void WriteUIntLE(std::span<uint8_t> bytes, size_t at, int size, uint32_t value) {
    for (int i = 0; i < size; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// IEEE single, least significant byte first.
inline float ReadSingleLE(std::span<const uint8_t> bytes, size_t at) {
    return std::bit_cast<float>(ReadUIntLE(bytes, at, 4));
}

inline void WriteSingleLE(std::span<uint8_t> bytes, size_t at, float value) {
    WriteUIntLE(bytes, at, 4, std::bit_cast<uint32_t>(value));
}

// IEEE single, most significant byte first.
inline float ReadSingleBE(std::span<const uint8_t> bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | bytes[at + i];
    return std::bit_cast<float>(value);
}

// The first N bytes of a device image, zero where the image is shorter.
template <size_t N>
std::array<uint8_t, N> LeadingBytes(std::span<const uint8_t> image) {
    std::array<uint8_t, N> bytes{};
    std::copy_n(image.begin(), std::min(image.size(), N), bytes.begin());
    return bytes;
}

// Writes them back over the image, never beyond its length.
template <size_t N>
void StoreLeadingBytes(const std::array<uint8_t, N>& bytes, std::span<uint8_t> image) {
    std::copy_n(bytes.begin(), std::min(image.size(), N), image.begin());
}
