#include "core/devices/datanode/datix_msg_typed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/datanode/datix_msg_forms.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/support/source_paths.h"

namespace VORNA_UNITY_ID {

namespace {

class DatixMsgTyped : public testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = SourceDir();
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    }
    const std::string kHeld = "PING\r\n";
};

// Byte strings the forms must carry back whole: zero bytes, cut-off macros, percent runs, every byte.
std::vector<std::string> Templates() {
    std::vector<std::string> all{"", std::string(1, '\0'), "%", "AB%", "AB%5", "%%", "% A", std::string(230, '%'),
                                 "%5.2:3\x81", std::string("%-3\0x", 5), "%\xE8" "A", "PING\r\n"};
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    all.push_back(every.substr(0, 230));
    all.push_back(every.substr(26));
    return all;
}

}  // namespace

// A hex text that does not read leaves the template as it held and names the word at fault;
// a text that reads is taken whole.
TEST_F(DatixMsgTyped, HexTextsThatDoNotReadAreRefusedNamingTheWord) {
    struct Case {
        const char* typed;
        const char* word;  // the word said, nullptr: taken
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"abc", "abc", ""},
        {"-5", "-5", ""},
        {"4a", "4a", ""},                 // lower case is no digit here
        {"41 4", "4", ""},                // a lone digit at the end
        {"414", "414", ""},               // an odd count of digits
        {"41 4 %d", "4", ""},             // a lone digit before a macro
        {"0x41", "0x41", ""},             // a "0x" prefix: no byte, no kept byte
        {"41 X5", "X5", ""},
        {"41 42 G", "G", ""},
        {"$41", "$41", ""},
        {"41 \xC4\x8D", "\xC4\x8D", ""},  // "č" outside a macro
        {"garbage <<>> \"", "garbage", ""},
        {"41 42 %3:2d 43", nullptr, "AB%3:2dC"},
        {"4 1", nullptr, "A"},            // pairs may stand apart, as the form is read
        {"XX 42", nullptr, "PB"},         // XX keeps the byte held there
        {"xx xX", nullptr, "PI"},
        {"%%41", nullptr, "%%A"},
        {"41 %\xC4\x8D 42", nullptr, "A%\xE8" "B"},  // a macro's type in the node's code page
        {"", nullptr, ""},
        {"   ", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string data = kHeld;
        const TTypedOutcome outcome = TakeDatixMsgHexForm(c.typed, data);
        if (c.word) {
            EXPECT_EQ(outcome.Take, TTypedTake::Unreadable);
            EXPECT_EQ(data, kHeld) << "the template keeps what it held";
            EXPECT_EQ(outcome.Text.rfind("\"" + std::string(c.word) + "\" cannot be read", 0), 0u) << outcome.Text;
        } else {
            EXPECT_EQ(outcome.Take, TTypedTake::Taken) << outcome.Text;
            EXPECT_EQ(data, c.bytes);
        }
    }
}

TEST_F(DatixMsgTyped, TextsThatDoNotReadAreRefusedNamingThePiece) {
    struct Case {
        const char* typed;
        const char* said;  // the start of the message, nullptr: taken
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"LAMP\\x4", "\"\\x4\" cannot be read", ""},
        {"A\\xZZ B", "\"\\xZZ\" cannot be read", ""},
        {"\\x", "\"\\x\" cannot be read", ""},
        {"A\\x00B", "\"\\x00\" cannot be in the text", ""},  // the reader would make it "?"
        {"price \xE2\x82\xAC \xE6\xBC\xA2", "The node cannot send the character \"\xE6\xBC\xA2\"", ""},
        {"OK\\r\\n", nullptr, "OK\r\n"},
        {"\\\\x41", nullptr, "\\x41"},  // an escaped backslash before an x
        {"\\x4a\\x0D", nullptr, "J\r"},
        {"P\xC5\x99\xC3\xAD", nullptr, "P\xF8\xED"},
        {"end\\", nullptr, "end\\"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string data = kHeld;
        const TTypedOutcome outcome = TakeDatixMsgTextForm(c.typed, data);
        if (c.said) {
            EXPECT_EQ(outcome.Take, TTypedTake::Unreadable);
            EXPECT_EQ(data, kHeld);
            EXPECT_EQ(outcome.Text.rfind(c.said, 0), 0u) << outcome.Text;
        } else {
            EXPECT_EQ(outcome.Take, TTypedTake::Taken) << outcome.Text;
            EXPECT_EQ(data, c.bytes);
        }
    }
}

// More bytes than a template holds: the first 230 are kept, shown as the field then shows them, and said.
TEST_F(DatixMsgTyped, TooManyBytesKeepTheFirstAndSaySo) {
    std::string hex;
    for (int i = 0; i < 231; ++i) hex += "41 ";
    std::string data = kHeld;
    TTypedOutcome outcome = TakeDatixMsgHexForm(hex, data);
    EXPECT_EQ(outcome.Take, TTypedTake::Kept);
    EXPECT_EQ(data, std::string(230, 'A'));
    EXPECT_EQ(outcome.Shown, DatixMsgHexForm(data));
    EXPECT_EQ(outcome.Text, "A template holds at most 230 bytes: the first 230 were kept.");

    data = kHeld;
    outcome = TakeDatixMsgTextForm(std::string(231, 'z'), data);
    EXPECT_EQ(outcome.Take, TTypedTake::Kept);
    EXPECT_EQ(data, std::string(230, 'z'));
    EXPECT_EQ(outcome.Shown, std::string(230, 'z'));

    data = kHeld;
    EXPECT_EQ(TakeDatixMsgHexForm(hex.substr(3), data).Take, TTypedTake::Taken) << "230 bytes fit";
    EXPECT_EQ(data, std::string(230, 'A'));
}

// Whatever a template holds, the text each form shows of it is taken back unchanged.
TEST_F(DatixMsgTyped, EveryFormShownReadsBack) {
    for (const std::string& bytes : Templates()) {
        const std::string hex = DatixMsgHexForm(bytes);
        std::string data = "old";
        EXPECT_EQ(TakeDatixMsgHexForm(hex, data).Take, TTypedTake::Taken) << hex;
        EXPECT_EQ(data, bytes) << hex;
        bool hasZero = false;
        const std::string text = DatixMsgTextForm(bytes, hasZero);
        if (hasZero) continue;  // read-only then
        data = "old";
        EXPECT_EQ(TakeDatixMsgTextForm(text, data).Take, TTypedTake::Taken) << text;
        EXPECT_EQ(data, bytes) << text;
    }
}

}  // namespace VORNA_UNITY_ID
