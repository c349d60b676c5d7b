/*
 * Checks how signal strength bytes and correction codes turn into numbers and display text.
 */
#include "core/model/rssi_texts.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

namespace {

// The byte is two's complement: 0xBA is 186, and 186 - 256 = -70.
TEST(RssiTexts, ByteIsSigned) {
    EXPECT_EQ(ByteToRssi(0x80), -128);
    EXPECT_EQ(ByteToRssi(0xBA), -70);
    EXPECT_EQ(ByteToRssi(0x7F), 127);
}

// The dBm-only flag has an effect only together with the dBm flag; without it the percentage is
// shown. The values -128 and -127 have signs of their own, checked before the range.
TEST(RssiTexts, Text) {
    const struct {
        int rssi;
        bool withDbm;
        bool dbmOnly;
        const char* text;
    } cases[] = {
        {-70, true, false, "40%(-70dBm)"}, {-70, true, true, "-70dBm"}, {-70, false, true, "40%"},
        {-128, true, true, "?"},           {-127, false, false, "-"},   {-40, false, false, "100%"},
        {-100, false, false, "0%"},        {-1, false, false, "100%"},  {-119, true, false, "0%(-119dBm)"},
        {0, true, false, ""},              {-120, true, true, ""},      {5, false, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RssiToText(c.rssi, c.withDbm, c.dbmOnly), c.text) << c.rssi;
}

// Codes 64 to 127 give code - 194 as an absolute level, codes 160 to 191 give code - 168 as a
// correction. The remaining codes shown print as hex on request.
TEST(RssiTexts, CorrectionText) {
    const struct {
        int code;
        bool showHex;
        const char* text;
    } cases[] = {
        {0, true, "-"},           {64, false, "=-130dBm"},  {127, false, "=-67dBm"},
        {160, false, "corr-8dBm"}, {167, false, "corr-1dBm"}, {168, false, "corr+0dBm"},
        {191, false, "corr+23dBm"}, {5, true, "0x05"},       {5, false, ""},
        {200, true, "0xC8"},
    };
    for (const auto& c : cases) EXPECT_EQ(RssiCorrectionText(c.code, c.showHex), c.text) << c.code;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
