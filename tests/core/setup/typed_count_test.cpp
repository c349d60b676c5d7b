// A whole number typed where a count of a range is asked: taken, kept at the nearer end, or not read.
#include "core/setup/typed_count.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/program_context.h"
#include "tests/support/english_language.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(TypedCount, ATypedNumberIsTakenKeptAtTheNearerEndOrLeftAsItWas) {
    std::string error;
    // The outcome's words are compared in English, so the language file has to be in place before
    // the first call; if it cannot be loaded, the test stops here.
    Ctx().lngDocument = EnglishLanguageFile(error);
    ASSERT_NE(Ctx().lngDocument, nullptr) << error;
    struct Case {
        const char* typed;
        bool hex;
        TTypedTake take;
        int64_t count;  // afterwards, in 1..247; 5 is the count before
    };
    // Digits too long for 64 bits still count as a number and go to the end their sign points to,
    // 247 or 1. Hex needs both the flag and a prefix: $F7 is 247, #1a is 26, and 0x12C is 300 and
    // so kept at 247, while a plain 12 stays decimal even with the flag.
    const Case cases[] = {
        {"17", false, TTypedTake::Taken, 17},
        {" 247 ", false, TTypedTake::Taken, 247},
        {"+1", false, TTypedTake::Taken, 1},
        {"0", false, TTypedTake::Kept, 1},
        {"-3", false, TTypedTake::Kept, 1},
        {"248", false, TTypedTake::Kept, 247},
        {"99999999999999999999999", false, TTypedTake::Kept, 247},
        {"-99999999999999999999999", false, TTypedTake::Kept, 1},
        {"abc", false, TTypedTake::Unreadable, 5},
        {"", false, TTypedTake::Unreadable, 5},
        {"-", false, TTypedTake::Unreadable, 5},
        {"12a", false, TTypedTake::Unreadable, 5},
        {"1 2", false, TTypedTake::Unreadable, 5},
        {"$F7", false, TTypedTake::Unreadable, 5},
        {"$F7", true, TTypedTake::Taken, 247},
        {"#1a", true, TTypedTake::Taken, 26},
        {"0x12C", true, TTypedTake::Kept, 247},
        {"12", true, TTypedTake::Taken, 12},
        {"$", true, TTypedTake::Unreadable, 5},
        {"0xG1", true, TTypedTake::Unreadable, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.hex ? " (hex)" : ""));
        // 5 lies inside the range and no readable row ends at it, so a count still at 5 shows that
        // unreadable text wrote nothing.
        int64_t count = 5;
        const TTypedOutcome outcome = TakeTypedCount(c.typed, 1, 247, count, c.hex);
        EXPECT_EQ(outcome.Take, c.take);
        EXPECT_EQ(count, c.count);
        // Shown is the kept count as text, 247 after 248 was typed, while the message still quotes
        // the text as it was typed.
        if (c.take == TTypedTake::Kept) {
            EXPECT_EQ(outcome.Shown, std::to_string(c.count));
            EXPECT_NE(outcome.Text.find("\"" + std::string(c.typed) + "\" is outside what this field holds (1 to 247): it keeps " +
                                        std::to_string(c.count)),
                      std::string::npos)
                << outcome.Text;
        }
        if (c.take == TTypedTake::Unreadable) {
            EXPECT_NE(outcome.Text.find("\"" + std::string(c.typed) + "\" is not a number"), std::string::npos) << outcome.Text;
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
