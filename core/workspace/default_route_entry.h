#pragma once
#include <cstdint>
#include <string>

struct TTOLKROUTEIDS;

// The session kernel's default route as the developer line edits it: a mode character and
// the route's IDs. Modes: 0 off, 1 for devices without a route of their own, 2 put in front of
// every device's route, 3 route every device through it.

// The text offered for editing: mode 0 " 010000"; mode 1 a blank, mode 2 "+", others "="
// and the route's IDs separated by blanks.
std::string DefaultRouteEditText(int32_t mode, const TTOLKROUTEIDS& route);
// Reads an edited text into route and answers its mode. An empty text, or one that is not
// wholly made of hexadecimal IDs and separators, switches the default route off (0).
int32_t DefaultRouteFromText(const std::string& text, TTOLKROUTEIDS& route);
