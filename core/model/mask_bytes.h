#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Writes a template over bytes: each pair of characters is one byte, high half first. A
// lower-case "x" keeps that half byte as it was; any other character is a hexadecimal digit,
// one that is none counts as 0. Stops at the end of the bytes or of the last whole pair;
// returns the number of bytes written.
size_t WriteMaskBytes(std::span<uint8_t> bytes, std::string_view mask);
