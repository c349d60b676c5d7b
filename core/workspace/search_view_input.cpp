/*
 * Turns typed search input into values, and search state into values for display. The Parse
 * functions fall back to 0 for an ID they cannot use; the Take functions refuse with a message
 * instead and write their output only after all checks have passed. TakeAddSearchID builds on
 * ParseAddSearchID, whereas TakeRouteQuery reads ID and route by its own stricter checks.
 */
#include "core/workspace/search_view_input.h"

#include <cctype>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/text_helpers.h"
#include "core/radio/search_params.h"
#include "core/workspace/tree_route_text.h"

namespace {

constexpr size_t kIdDigits = 6;

// Value of up to eight hexadecimal characters; nullopt-like -1 for anything else.
int64_t HexValue(std::string_view s) {
    // Eight digits reach at most 0xFFFFFFFF, which int64_t holds as a positive number, so -1
    // cannot be mistaken for a value.
    if (s.empty() || s.size() > 8) return -1;
    int64_t v = 0;
    for (const char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
        v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    return v;
}

bool AllowedFamily(int32_t id) {
    // The family is the top byte of a six-digit ID: 0x410203 gives 0x41 and passes, 0x2F0101 gives
    // 0x2F and does not.
    const int32_t fc = (id >> 16) & 0xFF;
    return (fc >= 0x40 && fc <= 0x7F) || (fc >= 0x80 && fc <= 0x83) || (fc >= 0x88 && fc <= 0x89) ||
           (fc >= 0x90 && fc <= 0x91);
}

}  // namespace

int32_t ParseAddSearchID(std::string_view text, bool debugFcn) {
    if (text.size() != 6) return 0;
    const int64_t v = HexValue(text);
    // Covers both the -1 of unreadable text and a typed 000000.
    if (v <= 0) return 0;
    const auto id = static_cast<int32_t>(v);
    if (!IdIsRFSysCompatible(id)) return 0;
    if (!AllowedFamily(id) && !debugFcn) return 0;
    return id;
}

TTypedOutcome TakeAddSearchID(std::string_view typed, std::string& idText) {
    const size_t first = typed.find_first_not_of(' ');
    const std::string_view id = first == std::string_view::npos ? std::string_view()
                                                                : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    if (ParseAddSearchID(id, DbgFcnOn()) == 0)
        return {TTypedTake::Unreadable, LngText(nullptr, "Listening/AddTxNotValid")};
    idText = std::string(id);
    return {};
}

TRouteQuery ParseRouteQuery(std::string_view text) {
    TRouteQuery q;
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        // At most six characters after the colon are read and the rest is dropped; a blank among
        // them makes the ID 0.
        const int64_t v = HexValue(text.substr(colon + 1, 6));
        q.DeviceID = v > 0 ? static_cast<int32_t>(v & 0xFFFFFF) : 0;
        text = text.substr(0, colon);
    }
    q.Route.SetRouteByString(text);
    return q;
}

TTypedOutcome TakeRouteQuery(std::string_view typed, TRouteQuery& query) {
    TRouteQuery taken;
    const size_t colon = typed.find(':');
    if (colon != std::string_view::npos) {
        std::string_view id = typed.substr(colon + 1);
        while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
        while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
        const int64_t v = HexValue(id);
        // HexValue accepts eight digits, so the length needs its own test; a blank ID also gives
        // -1 but is let through as no ID.
        if (!id.empty() && (v < 0 || id.size() > kIdDigits))
            return {TTypedTake::Unreadable, LngText(nullptr, "PopupMenu/RouteNotValid")};
        taken.DeviceID = v > 0 ? static_cast<int32_t>(v) : 0;
    }
    if (!SetRouteFromTypedText(taken.Route, typed.substr(0, colon)))
        return {TTypedTake::Unreadable, LngText(nullptr, "PopupMenu/RouteNotValid")};
    query = taken;
    return {};
}

uint32_t SearchGroupingMask(bool byDeviceGroup, bool byFamily) {
    uint32_t mask = byDeviceGroup ? 0x10000010u : 0x10u;
    // Neither start value contains 0x1000, so adding it works like setting a bit: both groupings
    // give 0x10001010.
    if (byFamily) mask += 0x1000;
    return mask;
}

int32_t SearchProgressPercent(const TSearchParams& search) {
    if (search.SearchRoundCount < 1) return 100;
    // The integer division comes first, so three rounds give 33, 66 and 99.
    return 100 / search.SearchRoundCount * (search.SearchRound + 1);
}

std::string SearchRouteEditText(const TTOLKROUTEIDS& route, const std::string& interfaceText) {
    // The route's own text form 2 ends each ID with " >" and no blank after it; the edit reads
    // as one line, with the same " > " between every two steps.
    std::string text = interfaceText + " > ";
    if (route.GetRouteID(-1, 0) != 0) text += StrReplace(route.GetRouteString(0), " ", " > ", true) + " > ";
    return text + "?";
}
