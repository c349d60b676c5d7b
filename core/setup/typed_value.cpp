#include "core/setup/typed_value.h"

#include <algorithm>

#include "core/model/language.h"
#include "core/model/text_helpers.h"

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
