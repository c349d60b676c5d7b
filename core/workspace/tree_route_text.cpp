/*
 * Counts the groups in typed text first, then lets the route parser work on a copy, which replaces
 * the route only when the parser reports the same number.
 */
#include "core/workspace/tree_route_text.h"

#include <cctype>
#include <string>

#include "core/model/route_ids.h"

namespace {
constexpr int kRouteSlots = 4;
constexpr size_t kGroupLength = 6;

bool IsSeparator(char c) { return c == ' ' || c == '+' || c == ',' || c == '/' || c == ';' || c == '='; }

// The number of groups, or -1 when a group is not six hexadecimal digits.
int CountGroups(std::string_view text) {
    int groups = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Leading, doubled or trailing separators add no group, so empty text counts 0, while
        // "12AB" gives -1 for its length.
        if (IsSeparator(text[pos])) {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < text.size() && !IsSeparator(text[end])) {
            // The cast matters because isxdigit is undefined for a negative char.
            if (!std::isxdigit(static_cast<unsigned char>(text[end]))) return -1;
            ++end;
        }
        if (end - pos != kGroupLength) return -1;
        ++groups;
        pos = end;
    }
    return groups;
}
}  // namespace

bool SetRouteFromTypedText(TTOLKROUTEIDS& Route, std::string_view text) {
    const int groups = CountGroups(text);
    if (groups < 0 || groups > kRouteSlots) return false;
    TTOLKROUTEIDS scratch = Route;
    if (scratch.SetRouteByString(text) != groups) return false;
    Route = scratch;
    return true;
}
