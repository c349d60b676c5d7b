/*
 * Turns the default route and its mode into one editable line and reads such a line back, the
 * first character carrying the mode.
 */
#include "core/workspace/default_route_entry.h"

#include "core/model/language.h"
#include "core/model/route_ids.h"
#include "core/workspace/tree_route_text.h"

std::string DefaultRouteEditText(int32_t mode, const TTOLKROUTEIDS& route) {
    switch (mode) {
        case 0: return " 010000";
        case 1: return " " + route.GetRouteString(0);
        case 2: return "+" + route.GetRouteString(0);
        default: return "=" + route.GetRouteString(0);
    }
}

// "+012345" gives mode 2, "=012345" mode 3 and a leading blank mode 1. The first ID is tested
// before the first character is read, so a text without an ID needs no character at all.
TTypedOutcome TakeDefaultRoute(std::string_view typed, int32_t& mode, TTOLKROUTEIDS& route) {
    TTOLKROUTEIDS taken;
    if (!SetRouteFromTypedText(taken, typed))
        return {TTypedTake::Unreadable, LngText(nullptr, "PopupMenu/RouteNotValid")};
    // The IDs fill the route from its first slot.
    mode = taken.RouteID[0] <= 0 ? 0 : typed[0] == '+' ? 2 : typed[0] == '=' ? 3 : 1;
    route = taken;
    return {};
}
