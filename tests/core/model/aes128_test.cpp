/*
 * Checks the 16-byte block cipher behind encrypt and decrypt, with keys passed as hex text.
 * Published vectors pin both directions, a longer buffer shows that blocks are handled
 * independently, and the key parser is tested alone. Hex turns the expected texts into bytes for
 * the comparisons.
 */
#include "core/model/aes128.h"

#include <gtest/gtest.h>

#include <vector>

namespace VORNA_UNITY_ID {

namespace {

// Reads two digits at a time, so an odd last digit is dropped; std::stoi throws on a pair that
// does not start with a hex digit.
std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(Aes128, StandardVectorsBothWays) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        // FIPS-197 appendix B and appendix C.1.
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    };
    for (const Case& c : cases) {
        TBTAES128 aes;
        const std::vector<uint8_t> plain = Hex(c.plain);
        std::vector<uint8_t> out(16);
        ASSERT_TRUE(aes.encrypt(c.key, plain, out));
        EXPECT_EQ(out, Hex(c.cipher));
        std::vector<uint8_t> back(16);
        ASSERT_TRUE(aes.decrypt(c.key, out, back));
        EXPECT_EQ(back, plain);
    }
}

// Equal plain blocks must give equal cipher blocks, so chaining the blocks would break this test.
TEST(Aes128, EachWholeBlockOnItsOwnTrailingBytesAlone) {
    const char* key = "000102030405060708090a0b0c0d0e0f";
    std::vector<uint8_t> buffer = Hex("00112233445566778899aabbccddeeff");
    buffer.insert(buffer.end(), buffer.begin(), buffer.end());  // the same block twice
    buffer.insert(buffer.end(), {0xA1, 0xA2, 0xA3});
    // The 0x5E fill makes an untouched output byte visible: of 35 bytes, two blocks (32) are
    // written and the last three keep the fill.
    std::vector<uint8_t> out(buffer.size(), 0x5E);
    TBTAES128 aes;
    ASSERT_TRUE(aes.encrypt(key, buffer, out));
    const std::vector<uint8_t> cipher = Hex("69c4e0d86a7b0430d8cdb78070b4c55a");
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 16), cipher);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 16, out.begin() + 32), cipher);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 32, out.end()), (std::vector<uint8_t>{0x5E, 0x5E, 0x5E}));
    EXPECT_EQ(aes.ByteCounter(), 32u);

    // In place: the output may be the input.
    ASSERT_TRUE(aes.decrypt(key, out, out));
    // Only 32 bytes are compared, because the tail of out still holds the fill and not the input's
    // A1 A2 A3.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 32),
              std::vector<uint8_t>(buffer.begin(), buffer.begin() + 32));
}

TEST(Aes128, KeyTextKnowsLowerCaseHexOnly) {
    EXPECT_EQ(TBTAES128::ParseKey("0f1e2d3c4b5a69788796a5b4c3d2e1f0"),
              (std::array<uint8_t, 16>{0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78, 0x87, 0x96, 0xA5, 0xB4,
                                       0xC3, 0xD2, 0xE1, 0xF0}));
    // Other characters and missing ones read as 0.
    EXPECT_EQ(TBTAES128::ParseKey("Ff1"), (std::array<uint8_t, 16>{0x0F, 0x10}));
    EXPECT_EQ(TBTAES128::ParseKey(""), (std::array<uint8_t, 16>{}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
