// What a technician types on the data node's test page, as the bytes Send and Write give the
// node: taken as typed, kept shorter with a word, or refused.
#include "core/devices/datanode/datix_test_typed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/datanode/datix_var_values.h"
#include "core/model/hex_texts.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

std::string Hex(const std::vector<uint8_t>& bytes) { return BytesToHexAnsiAll(bytes, " "); }

struct TypedCase {
    const char* text;
    TTypedTake take;
    const char* hex;    // what the command sends
    const char* shown;  // Kept: the start of the typed text the field keeps
    const char* said;   // a piece of the words for the user
};

// A kept text taken again is taken as it stands, with the same bytes: what the field shows is
// what is sent.
template <typename Take>
void Check(const TypedCase& c, Take take) {
    SCOPED_TRACE(c.text);
    std::vector<uint8_t> bytes = {0xA5};
    const TTypedOutcome outcome = take(c.text, bytes);
    EXPECT_EQ(outcome.Take, c.take);
    EXPECT_EQ(Hex(bytes), c.hex);
    EXPECT_NE(outcome.Text.find(c.said), std::string::npos) << outcome.Text;
    if (c.take != TTypedTake::Kept) return;
    EXPECT_EQ(outcome.Shown, c.shown);
    std::vector<uint8_t> again;
    EXPECT_EQ(take(outcome.Shown, again).Take, TTypedTake::Taken);
    EXPECT_EQ(again, bytes);
}

TEST(DatixTestTyped, FramesInHexAndAsTextKeepAtMostNineteenBytes) {
    LoadEnglishWith("");
    using T = TTypedTake;
    const std::string twenty = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13";
    const std::string nineteen = twenty.substr(0, 56);
    const std::string nineteenHex = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12";
    const TypedCase hexCases[] = {
        {"41 0D", T::Taken, "41 0D", "", ""},
        {"41,0d;ff:0-1.2\t3", T::Taken, "41 0D FF 01 23", "", ""},  // lower case and separators
        {"4 1", T::Taken, "41", "", ""},                            // a pair across a blank
        {"%d 41", T::Taken, "25 44 41", "", ""},  // a format specifier as it stands, upper-cased
        {"XX 41", T::Taken, "00 41", "", ""},
        {"41 0D 5", T::Kept, "41 0D", "41 0D", "without its pair"},
        {"abc", T::Kept, "AB", "ab", "without its pair"},
        {twenty.c_str(), T::Kept, nineteenHex.c_str(), nineteen.c_str(), "makes 20 bytes, more than the 19"},
        {"5", T::Unreadable, "", "", "\"5\" is no frame in hexadecimal"},
        {"41 G2", T::Unreadable, "", "", "\"41 G2\" is no frame in hexadecimal"},
        {"-5", T::Unreadable, "", "", "is no frame"},
        {"41 \xC3\xA9", T::Unreadable, "", "", "is no frame"},
    };
    for (const TypedCase& c : hexCases)
        Check(c, [](const std::string& t, std::vector<uint8_t>& b) { return DatixTakeFrameText(t, true, b); });

    const TypedCase textCases[] = {
        {"A\\r", T::Taken, "41 0D", "", ""},
        {"say \"hi\"", T::Taken, "73 61 79 20 22 68 69 22", "", ""},
        {"ABCDEFGHIJKLMNOPQRSTU", T::Kept, "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53",
         "ABCDEFGHIJKLMNOPQRS", "makes 21 bytes"},
        // The cut keeps the typed escape that gives the last byte.
        {"ABCDEFGHIJKLMNOPQR\\x41BC", T::Kept, "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 41",
         "ABCDEFGHIJKLMNOPQR\\x41", "it keeps \"ABCDEFGHIJKLMNOPQR\\x41\""},
        {"\xE2\x98\x83", T::Unreadable, "", "", "cannot store"},  // a snowman the code page lacks
    };
    for (const TypedCase& c : textCases)
        Check(c, [](const std::string& t, std::vector<uint8_t>& b) { return DatixTakeFrameText(t, false, b); });
}

TEST(DatixTestTyped, NewValuesOfNumbersAndTexts) {
    LoadEnglishWith("");
    using T = TTypedTake;
    struct Case {
        int32_t type;
        TypedCase typed;
    } cases[] = {
        {kDatixVarINT32, {"-2", T::Taken, "FF FF FF FE", "", ""}},
        {kDatixVarMSGID, {"300", T::Kept, "00 00 00 FF", "255", "(0 to 255): it keeps 255"}},
        {kDatixVarUINT32, {"-5", T::Kept, "00 00 00 00", "0", "it keeps 0"}},
        {kDatixVarFLOAT, {"1.5", T::Taken, "3F C0 00 00", "", ""}},
        {kDatixVarINT32, {"abc", T::Unreadable, "", "", "\"abc\" is not a number"}},
        {kDatixVarINT32, {"", T::Unreadable, "", "", "is not a number"}},
        {4, {"A\\r\\x01", T::Taken, "41 0D 01", "", ""}},
        {3, {"ABCDE", T::Kept, "41 42 43", "ABC", "makes 5 bytes, more than the 3"}},
        {4, {"\xE2\x82\xAC", T::Taken, "80", "", ""}},  // the euro sign in the node's code page
        {4, {"\xE2\x98\x83", T::Unreadable, "", "", "cannot store"}},
        {0, {"1", T::Taken, "", "", ""}},  // a variable without values takes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Check(c.typed, [&](const std::string& t, std::vector<uint8_t>& b) { return DatixTakeNewValueText(t, c.type, b); });
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
