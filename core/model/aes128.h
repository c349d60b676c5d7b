#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// AES-128 block cipher (FIPS-197) in electronic code book: every whole 16-byte block of the
// input on its own into the output; trailing bytes that do not fill a block are left alone.
// The key is given as 32 lower-case hexadecimal characters and expanded before every call.
class TBTAES128 {
public:
    // False when the cipher cannot run.
    bool encrypt(std::string_view f_key, std::span<const uint8_t> f_buffer, std::span<uint8_t> f_out);
    bool decrypt(std::string_view f_key, std::span<const uint8_t> f_buffer, std::span<uint8_t> f_out);

    // Reads a key text: "0"-"9" and "a"-"f" only; any other character, and a missing one,
    // counts as 0.
    static std::array<uint8_t, 16> ParseKey(std::string_view f_key);

    uint32_t ByteCounter() const { return byteCounter; }

private:
    bool Run(bool encrypting, std::string_view f_key, std::span<const uint8_t> f_buffer,
             std::span<uint8_t> f_out);

    std::array<uint8_t, 16> state{};
    std::array<uint8_t, 16> initialKey{};
    uint32_t byteCounter = 0;
};
