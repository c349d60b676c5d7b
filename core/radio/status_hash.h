#pragma once
#include <array>
#include <cstdint>
#include <span>

// The hash of a transmitter's status message: a block of the two counter bytes, the type
// byte and bytes 3 up to byte min(length, 15) of the message data, zero-filled to 16 bytes
// and enciphered with the default key; its first two bytes are the hash (high, low).
// Leaves the payload key set to the default key.
std::array<uint8_t, 2> StatusMessageHash(std::span<const uint8_t> msgData, int length, uint8_t cntH,
                                         uint8_t cntL);
