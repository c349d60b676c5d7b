// The values of the correction-table generator: what each typed text becomes, and the correction
// worked out from the two lights in measurement mode.
#include "core/devices/lightreg/luvo2_corr_gen_values.h"

#include <gtest/gtest.h>

#include <string>

namespace VORNA_UNITY_ID {

namespace {

// Typed texts go into a fresh TLuvo2CorrGenValues, and after each one the outcome, the stored
// number, the correction and its text are compared. Open seeds the correction and the measured
// light. StartMeasuring drops the correction until a reference arrives, and from then on it is
// Reference minus Measured. kNone marks a number that is absent, so it is compared exactly.
constexpr double kNone = TLuvo2CorrGenValues::kNoValue;

}  // namespace

TEST(Luvo2CorrGenValues, EachTypedTextIsTakenKeptAtTheNearestOrLeavesNoValue) {
    enum TField { kValue, kReference, kMeasured };
    struct Case {
        TField field;
        const char* text;
        TTypedTake take;
        double value;  // what the field's value becomes
        const char* shown;
        double delta;  // the correction after it (measurement mode for the lights, 150 lx measured)
        const char* newValue;
    };
    // The light rows show the clamp and the subtraction together: 99999 is kept at 16380, and
    // 16380 - 150 gives 16230. A measured -5 is kept at 0, so 400 - 0 leaves 400. The correction
    // itself may be negative, down to -16380.
    const Case cases[] = {
        {kValue, "-50", TTypedTake::Taken, -50, "", -50, "-50"},
        {kValue, "16380", TTypedTake::Taken, 16380, "", 16380, "16380"},
        {kValue, "16381", TTypedTake::Kept, 16380, "16380", 16380, "16380"},
        {kValue, "-1e9", TTypedTake::Kept, -16380, "-16380", -16380, "-16380"},
        {kValue, "-50 lx", TTypedTake::Unreadable, kNone, "", kNone, "-50 lx"},
        {kValue, " ", TTypedTake::Taken, kNone, "", kNone, " "},
        {kReference, "400", TTypedTake::Taken, 400, "", 250, "250.00"},
        {kReference, "99999", TTypedTake::Kept, 16380, "16380", 16230, "16230"},
        {kReference, "abc", TTypedTake::Unreadable, kNone, "", kNone, ""},
        {kReference, "", TTypedTake::Taken, kNone, "", kNone, ""},
        {kMeasured, "-5", TTypedTake::Kept, 0, "0", 400, "400.00"},
        {kMeasured, "15x", TTypedTake::Unreadable, kNone, "", kNone, ""},
    };
    for (const Case& c : cases) {
        TLuvo2CorrGenValues values;
        values.Open("10", "150");
        EXPECT_EQ(values.Delta, 10);
        EXPECT_EQ(values.Measured, 150);
        if (c.field != kValue) {
            values.StartMeasuring();
            EXPECT_EQ(values.Delta, kNone) << "no reference yet";
            EXPECT_EQ(values.NewValue, "");
            // Without a reference the correction would stay at kNone whatever was measured, so the
            // rows for the measured light could not show a difference.
            if (c.field == kMeasured) values.TakeReference("400");
        }
        const TTypedOutcome outcome = c.field == kValue       ? values.TakeValue(c.text)
                                      : c.field == kReference ? values.TakeReference(c.text)
                                                              : values.TakeMeasured(c.text);
        const double value = c.field == kValue ? values.Delta : c.field == kReference ? values.Reference : values.Measured;
        EXPECT_EQ(outcome.Take, c.take) << c.text;
        EXPECT_EQ(outcome.Shown, c.shown) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(values.Delta, c.delta) << c.text;
        // An unreadable correction stays in NewValue as typed while Delta has no value; an
        // unreadable light empties NewValue instead.
        EXPECT_EQ(values.NewValue, c.newValue) << c.text;
        EXPECT_EQ(TLuvo2CorrGenValues::Valid(values.Delta), c.delta != kNone) << c.text;
    }
}

TEST(Luvo2CorrGenValues, AnEmptyOfferIsZeroAndAnOfferThatIsNoNumberGivesNoValue) {
    TLuvo2CorrGenValues values;
    values.Open("", "");
    EXPECT_EQ(values.NewValue, "0");
    EXPECT_EQ(values.Delta, 0);
    EXPECT_EQ(values.Measured, kNone);
    // Opening the same object again must replace both earlier values, including the absent
    // measured light.
    values.Open("411.8 lx", "12.5");
    EXPECT_EQ(values.Delta, kNone);
    EXPECT_EQ(values.NewValue, "411.8 lx");
    EXPECT_EQ(values.Measured, 12.5);
}

}  // namespace VORNA_UNITY_ID
