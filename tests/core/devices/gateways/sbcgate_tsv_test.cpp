/*
 * Checks the helpers that build and read the gateway's tab-separated lines field by field. The
 * setters and getters share one rule: a single delimiter at the end closes the last field and
 * doesn't start another. The number helpers write decimal or hex text and read it back, with a
 * default for what isn't a number.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/devices/gateways/sbcgate_tsv.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr char T = kSbcgateDelim;

// "a" with two delimiters has two fields, "a" and an empty one, as only the last delimiter is a
// closing one.
TEST(SbcgateTsvTest, FieldCountIgnoresAClosingDelimiter) {
    const struct {
        const char* line;
        int32_t count;
    } cases[] = {
        {"", 0}, {"a", 1}, {"a\tb", 2}, {"a\t", 1}, {"a\t\t", 2}, {"\t", 1}, {"\t\tx", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(TSVFieldCount(c.line, T), c.count) << c.line;
}

// Index -1 appends, and a closing delimiter already there is used instead of doubled. An index
// past the end fills the gap with empty fields: x at 5 after "a" and "b" makes 2 to 4 empty.
TEST(SbcgateTsvTest, SetFieldReplacesAddsAndAppends) {
    const struct {
        const char* line;
        int32_t index;
        const char* value;
        const char* expected;
    } cases[] = {
        {"a\tb", 5, "x", "a\tb\t\t\t\tx"},
        {"a\tb\tc", 1, "X", "a\tX\tc"},
        {"a\tb", -1, "z", "a\tb\tz"},
        {"a\tb\t", -1, "z", "a\tb\tz"},
        {"", 0, "k", "k"},
        {"", 2, "k", "\t\tk"},
        // An empty last field is not written, yet later fields keep their places.
        {"a\t", 2, "c", "a\t\tc"},
        {"a\tb", 1, "", "a\t"},
        // A delimiter or line break in a value would move the fields after it.
        {"a", 1, "x\ty\r\nz", "a\tx y  z"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        // The result is the index as given, so an append returns -1 and not the new field's place.
        EXPECT_EQ(TSVSetField(line, c.index, c.value, T), c.index) << c.line;
        EXPECT_EQ(line, c.expected) << c.line << " [" << c.index << "]";
    }

    std::string line = "a\tb";
    TSVSetField(line, 5, "x", T);
    EXPECT_EQ(TSVFieldCount(line, T), 6);
    for (int32_t i = 2; i <= 4; ++i) EXPECT_EQ(TSVGetField(line, i, "default", T), "") << i;
    TSVSetField(line, 5, "y", T);
    EXPECT_EQ(line, "a\tb\t\t\t\ty") << "a second write replaces the first";
}

TEST(SbcgateTsvTest, NumberFieldsAreWrittenAsTheGatewayReadsThem) {
    std::string line;
    EXPECT_EQ(TSVLineStart(line, "z9ch", T), 1);
    TSVSetIntField(line, 1, -90, T);
    // The last argument is the least number of digits: 8 pads 1F with zeros, 2 doesn't shorten
    // ABCDEF12, and 0 still writes one digit.
    TSVSetHexField(line, 2, 0x1F, T, 8);
    TSVSetHexField(line, 3, 0xABCDEF12, T, 2);
    TSVSetHexField(line, 4, 0, T, 0);
    EXPECT_EQ(line, "z9ch\t-90\t0x0000001F\t0xABCDEF12\t0x0");
}

TEST(SbcgateTsvTest, GetFieldGivesTheDefaultOnlyForMissingFields) {
    const std::string line = "k\t\tv\t";
    EXPECT_EQ(TSVGetField(line, 0, "d", T), "k");
    EXPECT_EQ(TSVGetField(line, 1, "d", T), "");
    EXPECT_EQ(TSVGetField(line, 2, "d", T), "v");
    // The delimiter after "v" closes field 2, so field 3 is missing, while the empty field 1
    // exists and gives "".
    EXPECT_EQ(TSVGetField(line, 3, "d", T), "d");
    EXPECT_EQ(TSVGetField(line, -1, "d", T), "d");
    EXPECT_EQ(TSVGetField("", 0, "d", T), "d");
}

// Hex fields are read as 32 bits and kept as signed, so 0xFFFFFFFF is -1.
TEST(SbcgateTsvTest, GetIntFieldReadsHexDecimalAndFallsBack) {
    const struct {
        const char* field;
        int32_t expected;
    } cases[] = {
        {"0x1F", 31},
        {"$1F", 31},
        {"", 77},
        {"text", 77},
        {"12", 12},
        {"+12", 12},
        {"-5", -5},
        {"0xFFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"0x1FFFFFFFF", 77},     // more than 32 bits
        {"0x0000000012", 1},     // only the nine characters after "0x" count
        {"0x", 77},
        {"$", 77},
        {"0xZ1", 77},
        {"12abc", 77},
        {" 5", 77},
        {"--5", 77},
        {"+-5", 77},
        {"99999999999", 77},
        {"0X1F", 77},
    };
    for (const auto& c : cases) {
        // The closing "z" makes an empty field a present one; the missing field is checked after
        // the loop.
        const std::string line = std::string("k\t") + c.field + "\tz";
        EXPECT_EQ(TSVGetIntField(line, 1, 77, T), c.expected) << '"' << c.field << '"';
    }
    EXPECT_EQ(TSVGetIntField("k", 1, 77, T), 77);
}

TEST(SbcgateTsvTest, LeftCharsCountsUtf16Units) {
    EXPECT_EQ(TSVLeftChars("Osvětlení", 4), "Osvě");
    EXPECT_EQ(TSVLeftChars("Osvětlení", 9), "Osvětlení");
    EXPECT_EQ(TSVLeftChars("ab", 5), "ab");
    // A character outside the basic plane takes two units and is never cut in half.
    EXPECT_EQ(TSVLeftChars("a\xF0\x9F\x98\x80" "b", 2), "a");
    // The literal is split before "b" because b is a hex digit and would be read as part of the
    // \x80 escape.
    EXPECT_EQ(TSVLeftChars("a\xF0\x9F\x98\x80" "b", 3), "a\xF0\x9F\x98\x80");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
