// What becomes of a typed value: the count a field keeps, and the words that say what happened.
#include "core/setup/typed_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(TypedValue, ACountOutsideItsFieldKeepsTheNearestEnd) {
    struct Case {
        int64_t count, min, max, kept;
        bool outside;
    };
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    const Case cases[] = {
        {5, 1, 255, 5, false},       {1, 1, 255, 1, false},    {255, 1, 255, 255, false},
        {0, 1, 255, 1, true},        {-5, 1, 255, 1, true},    {256, 1, 255, 255, true},
        {kHuge, 0, 0xFFFF, 0xFFFF, true}, {-kHuge - 1, 0, 0xFF, 0, true},
    };
    for (const Case& c : cases) {
        const TFittedCount fitted = FitTypedCount(c.count, c.min, c.max);
        EXPECT_EQ(fitted.Count, c.kept) << c.count;
        EXPECT_EQ(fitted.Kept, c.outside) << c.count;
    }
}

TEST(TypedValue, WordsNameTheTextTheRangeAndWhatIsKept) {
    LoadEnglishWith("");
    const TTypedOutcome time = TypedNotRead("abc", true);
    EXPECT_EQ(time.Take, TTypedTake::Unreadable);
    EXPECT_FALSE(time.Read());
    EXPECT_EQ(time.Text.rfind("\"abc\" is not a time.", 0), 0u) << time.Text;
    EXPECT_EQ(TypedNotRead("zz", false).Text,
              "\"zz\" is not a number. Correct it, or press Cancel to leave the settings as they were.");

    const TTypedOutcome kept = TypedKept("99999999", "1", "4:15", "4:15");
    EXPECT_EQ(kept.Take, TTypedTake::Kept);
    EXPECT_TRUE(kept.Read());
    EXPECT_EQ(kept.Text, "\"99999999\" is outside what this field holds (1 to 4:15): it keeps 4:15.");
    // What the user typed is put in as it stands, placeholders and all.
    EXPECT_EQ(TypedKept("%2%4", "0", "9", "9").Text, "\"%2%4\" is outside what this field holds (0 to 9): it keeps 9.");
}

// A field whose device holds steps: what it shows after the take decides whether the typed
// number was kept at another step, read as the field reads it (a number, or a duration).
TEST(TypedValue, ATakenNumberShownAsAnotherStepIsSaidAsKept) {
    LoadEnglishWith("");
    struct Case {
        const char* typed;
        const char* shown;
        bool time;
        bool kept;
    };
    const Case cases[] = {
        {"1700", "1728", false, true},  {"1728", "1728", false, false}, {"1728.00", "1728", false, false},
        {"0.27", "0.27", false, false}, {"50.3", "50.5", false, true},  {"11", "12.0", true, true},
        {"1:00", "60.0", true, false},  {"60 s", "1:00", true, false},  {"1700", "?", false, false},
        {"x", "1728", false, false},    {"nan", "1728", false, false},
    };
    for (const Case& c : cases) {
        const TTypedOutcome outcome = TypedOnStep({}, c.typed, c.shown, c.time ? TypedStepSeconds : TypedStepNumber);
        EXPECT_EQ(outcome.Take, c.kept ? TTypedTake::Kept : TTypedTake::Taken) << c.typed << " / " << c.shown;
        if (c.kept) {
            EXPECT_EQ(outcome.Text, std::string("\"") + c.typed + "\" is not a value this field holds: it keeps " + c.shown + ".");
            EXPECT_EQ(outcome.Shown, c.shown);
        }
    }
    // An outcome not taken as typed stays as it is: its own words are said.
    const TTypedOutcome beyond = TypedKept("20000", "0", "12288", "12288");
    EXPECT_EQ(TypedOnStep(beyond, "20000", "12288", TypedStepNumber).Text, beyond.Text);
    EXPECT_EQ(TypedOnStep(TypedNotRead("x", false), "x", "1728", TypedStepNumber).Take, TTypedTake::Unreadable);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
