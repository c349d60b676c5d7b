/*
 * Builds the outcomes that number and time fields report for typed text. FitTypedCount tells
 * whether a count had to move into its range, and the wording functions fill a language text with
 * the pieces involved. TypedOnStep works on an outcome already made: it reads the typed and the
 * shown text with one reader and changes the outcome to kept when the numbers differ.
 */
#include "core/setup/typed_value.h"

#include <algorithm>
#include <cmath>

#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"
#include "core/model/time_codes.h"

// std::clamp needs min <= max. For 0..255, a count of 300 gives {255, true} and 255 gives {255,
// false}.
TFittedCount FitTypedCount(int64_t count, int64_t min, int64_t max) {
    const int64_t fitted = std::clamp(count, min, max);
    return {fitted, fitted != count};
}

TTypedOutcome TypedNotRead(std::string_view typed, bool time) {
    const char* key = time ? "Base/Config/TimeNotRead" : "Base/Config/NumberNotRead";
    return {TTypedTake::Unreadable, StrReplace(LngText(nullptr, key), "%s", typed, true)};
}

TTypedOutcome TypedKept(std::string_view typed, std::string_view minText, std::string_view maxText,
                        std::string_view keptText) {
    std::string text = LngText(nullptr, "Base/Config/ValueKept");
    // The typed text goes in last, so that a '%' in it is never taken for a placeholder.
    text = StrReplace(text, "%2", minText, true);
    text = StrReplace(text, "%3", maxText, true);
    text = StrReplace(text, "%4", keptText, true);
    text = StrReplace(text, "%1", typed, true);
    return {TTypedTake::Kept, std::move(text), std::string(keptText)};
}

bool TypedStepNumber(std::string_view text, double& value) { return TryStrToFloat(text, value); }

bool TypedStepSeconds(std::string_view text, double& seconds) { return TextToSeconds(text, seconds); }

TTypedOutcome TypedOnStep(const TTypedOutcome& taken, std::string_view typed, std::string_view shown,
                          const TTypedStepRead& read) {
    double typedValue = 0;
    double shownValue = 0;
    // The outcome is tested first, so a kept or unreadable one passes with its own text, and an
    // empty reader is never called. Numbers are compared, not texts: "007" shown as "7" is no
    // step. NaN needs the finite check because it equals nothing, itself included.
    if (taken.Take != TTypedTake::Taken || !read || !read(typed, typedValue) || !read(shown, shownValue) ||
        !std::isfinite(typedValue) || !std::isfinite(shownValue) || typedValue == shownValue)
        return taken;
    std::string text = LngText(nullptr, "Base/Config/ValueStepped");
    // The typed text goes in last, so that a '%' in it is never taken for a placeholder.
    text = StrReplace(text, "%2", shown, true);
    text = StrReplace(text, "%1", typed, true);
    return {TTypedTake::Kept, std::move(text), std::string(shown)};
}
