#include "core/workspace/default_route_entry.h"

#include <cctype>
#include <string_view>

#include "core/model/route_ids.h"

namespace {

constexpr int kRouteSlots = 4;
constexpr size_t kIdDigits = 6;

bool IsSeparator(char c) { return c == ' ' || c == '+' || c == ',' || c == '/' || c == ';' || c == '='; }

// Whether the text is nothing but separators and at most four IDs of up to six hex digits,
// each group read as the route reader reads it (six characters at a time).
bool IsWholeRoute(std::string_view text) {
    int ids = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (IsSeparator(text[pos])) {
            ++pos;
            continue;
        }
        if (ids == kRouteSlots) return false;
        const std::string_view group = text.substr(pos, kIdDigits);
        size_t digits = 0;
        while (digits < group.size() && std::isxdigit(static_cast<unsigned char>(group[digits]))) ++digits;
        // A group ends at a separator or after six digits; anything else is a stray character.
        if (digits == 0 || (digits < group.size() && !IsSeparator(group[digits]))) return false;
        pos += digits;
        ++ids;
    }
    return ids > 0;
}

}  // namespace

std::string DefaultRouteEditText(int32_t mode, const TTOLKROUTEIDS& route) {
    switch (mode) {
        case 0: return " 010000";
        case 1: return " " + route.GetRouteString(0);
        case 2: return "+" + route.GetRouteString(0);
        default: return "=" + route.GetRouteString(0);
    }
}

int32_t DefaultRouteFromText(const std::string& text, TTOLKROUTEIDS& route) {
    if (text.empty()) return 0;
    const int32_t mode = text[0] == '+' ? 2 : text[0] == '=' ? 3 : 1;
    if (!IsWholeRoute(text)) {
        route.SetRouteByString({});
        return 0;
    }
    return route.SetRouteByString(text) > 0 ? mode : 0;
}
