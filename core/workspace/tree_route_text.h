#pragma once
#include <string_view>

struct TTOLKROUTEIDS;

// Reads a typed route text into Route only when every group of it is a route ID (at most four
// groups of six hexadecimal digits between separators); otherwise Route is left as it was, so
// a typo never shortens or clears a device's route.
bool SetRouteFromTypedText(TTOLKROUTEIDS& Route, std::string_view text);
