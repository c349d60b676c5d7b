#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

struct TTOLKROUTEIDS;

// The session kernel's default route as the developer line edits it: a mode character and
// the route's IDs. Modes: 0 off, 1 for devices without a route of their own, 2 put in front of
// every device's route, 3 route every device through it.

// The text offered for editing: mode 0 " 010000"; mode 1 a blank, mode 2 "+", others "="
// and the route's IDs separated by blanks.
std::string DefaultRouteEditText(int32_t mode, const TTOLKROUTEIDS& route);
// Takes an edited text into `mode` and `route` the way a device's own route is typed (up to four
// IDs of six hexadecimal digits between separators), its first character selecting the mode. An
// empty text, or one without an ID, switches the default route off (0). A text that is no route
// leaves both as they were and is said in the words of "PopupMenu/RouteNotValid".
TTypedOutcome TakeDefaultRoute(std::string_view typed, int32_t& mode, TTOLKROUTEIDS& route);
