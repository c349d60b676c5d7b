#include "core/devices/datanode/datix_ansi_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/program_context.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

std::string AllHighBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes += static_cast<char>(b);
    return bytes;
}

}  // namespace

TEST(DatixAnsiText, CzechTextAndEveryHighByteSurviveTheRoundTrip) {
    const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    const std::string bytes = DatixTextToAnsi(czech);
    EXPECT_EQ(bytes.size(), 38u) << "one byte a character in windows-1250";
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xF8) << "ř";
    EXPECT_EQ(DatixAnsiToText(bytes), czech);

    const std::string high = AllHighBytes();
    EXPECT_EQ(DatixTextToAnsi(DatixAnsiToText(high)), high);
    const std::string withZero("A\0B\x7F", 4);
    EXPECT_EQ(DatixTextToAnsi(DatixAnsiToText(withZero)), withZero);
}

TEST(DatixAnsiText, UndefinedBytesBecomeTheirControlCharacterNeverAQuestionMark) {
    // windows-1250 leaves 0x81, 0x83, 0x88, 0x90 and 0x98 undefined; templates hold such bytes.
    for (const uint8_t b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
        const std::string byte(1, static_cast<char>(b));
        const std::string text = DatixAnsiToText("x" + byte + "\xE8");
        const std::string control{static_cast<char>(0xC2), static_cast<char>(b)};
        EXPECT_EQ(text, "x" + control + "č") << int{b};
        EXPECT_EQ(DatixTextToAnsi(text), "x" + byte + "\xE8");
    }
    // A character the code page lacks has no byte; the control character of a defined byte
    // (0x80 is the euro sign here) is not taken for that byte either.
    EXPECT_EQ(DatixTextToAnsi("Ж€\xC2\x80"), "?\x80?");
}

TEST(DatixAnsiText, FollowsTheCodePageOfTheContext) {
    Ctx().ansiCodePage = "windows-1253";  // Greek: 0xAA and 0xD2 undefined
    const std::string high = AllHighBytes();
    EXPECT_EQ(DatixTextToAnsi(DatixAnsiToText(high)), high);
    EXPECT_EQ(DatixAnsiToText("\xE1"), "α");
    EXPECT_EQ(DatixAnsiToText("\xAA"), "\xC2\xAA");
}

}  // namespace VORNA_UNITY_ID
