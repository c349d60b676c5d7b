/*
 * Converts a pair's time-out between typed text, seconds and a step index. TakePairTime runs the
 * whole path: ParsePairTime, then PairTimeIndex, then PairTimeText to report a time that had to be
 * limited. The up and down functions move the index by one step.
 */
#include "core/devices/transmitters/dyad_pair_time.h"

#include <cmath>
#include <vector>

#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"

std::string PairTimeText(double seconds) {
    std::string text;
    const int64_t hours = static_cast<int64_t>(std::trunc(seconds)) / 3600;
    if (hours > 0) {
        text = std::to_string(hours) + ":";
        seconds -= static_cast<double>(hours) * 3600;
    }
    const int64_t minutes = static_cast<int64_t>(std::trunc(seconds)) / 60;
    if (minutes > 0) {
        text += (minutes < 10 && !text.empty() ? "0" : "") + std::to_string(minutes) + ":";
        seconds -= static_cast<double>(minutes) * 60;
    } else if (!text.empty()) {
        // Once hours are shown, empty minutes need their field too: 3600 seconds gives "1:00:00",
        // not "1:00".
        text += "00:";
    }
    if (seconds > 0) text += (seconds < 10 && !text.empty() ? "0" : "") + FloatToStrFixed(seconds, 15, 2);
    else text += text.empty() ? "0" : "00";
    return text;
}

// Leaves `seconds` untouched on failure, because the sum is kept in `total` until each field has
// been read.
bool ParsePairTime(std::string_view text, double& seconds) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // "5:" is five seconds, "1:5:" one minute five seconds.
    if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
    if (fields.size() > 3) return false;
    double total = 0;
    for (const std::string_view field : fields) {
        double value = 0;
        if (!TryStrToFloat(field, value)) return false;
        // Each further field shifts the earlier ones up by 60: "1:5:7" runs through 1, 65 and
        // 3907. Fields have no upper limit, so "0:90" is 90 seconds.
        total = total * 60 + value;
    }
    seconds = total;
    return true;
}

uint8_t PairTimeIndex(double seconds) {
    int index = kPairTimeIndexMax;
    for (int i = 0; i <= kPairTimeIndexMax; ++i) {
        // The tolerance lets 6 seconds fit step 1 (5 <= 5.12), while 6.5 needs step 2. If no step
        // reaches, the index stays at 255.
        if (seconds - 1 <= i * kPairTimeStep) {
            index = i;
            break;
        }
    }
    return static_cast<uint8_t>(index == 0 ? 1 : index);
}

TTypedOutcome TakePairTime(std::string_view typed, uint8_t& index) {
    double seconds = 0;
    if (!ParsePairTime(typed, seconds)) {
        // The pair's field reads only numbers between colons: the program's general hint would offer units.
        return {TTypedTake::Unreadable, StrReplace(LngText(nullptr, "Dyad/Control/TimeNotRead"), "%s", typed, true)};
    }
    index = PairTimeIndex(seconds);
    // Uses the same one-second tolerance as PairTimeIndex, so the notice appears just when the
    // time lay outside the steps.
    const double reach = seconds - 1;
    if (reach > 0 && reach <= kPairTimeIndexMax * kPairTimeStep) return {};
    const auto text = [](uint8_t i) { return PairTimeText(PairTimeSeconds(i)); };
    return TypedKept(typed, text(1), text(kPairTimeIndexMax), text(index));
}

uint8_t PairTimeIndexUp(uint8_t index) { return index < kPairTimeIndexMax ? static_cast<uint8_t>(index + 1) : index; }

uint8_t PairTimeIndexDown(uint8_t index) {
    const int down = index > 0 ? index - 1 : 0;
    // Index 1 stays at 1, and a stored 0 is lifted to 1.
    return static_cast<uint8_t>(down == 0 ? 1 : down);
}
