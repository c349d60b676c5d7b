#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/route_ids.h"
#include "core/setup/typed_value.h"

struct TSearchParams;

// A typed device ID to enter into the search lists, 0 when the text is to be ignored: exactly
// six hexadecimal characters, above 0, known to the device-type registry, and of an allowed
// family unless the debug functions are on.
int32_t ParseAddSearchID(std::string_view text, bool debugFcn);
// Takes a device ID typed into an add box as ParseAddSearchID reads it (blanks around it
// dropped), with the debug functions as they stand, into `idText`; a text it ignores is said in
// the words of "Listening/AddTxNotValid" and leaves `idText` as it was.
TTypedOutcome TakeAddSearchID(std::string_view typed, std::string& idText);

// The answer to the route query: repeater IDs, optionally ":" and one device ID to search
// through them (0: none, also when it is not hexadecimal).
struct TRouteQuery {
    TTOLKROUTEIDS Route;
    int32_t DeviceID = 0;
};
TRouteQuery ParseRouteQuery(std::string_view text);
// Takes a typed route query into `query`: the route goes the road of a device's own route (up to
// four IDs of six hexadecimal digits between separators), the ID after ":" is up to six
// hexadecimal digits (blank or 0: none). A text that is no such query leaves `query` as it was
// and is said in the words of "PopupMenu/RouteNotValid".
TTypedOutcome TakeRouteQuery(std::string_view typed, TRouteQuery& query);

// Hex mask of the search tree's levels: devices only, grouped by device group and/or family.
uint32_t SearchGroupingMask(bool byDeviceGroup, bool byFamily);

// Position of the search progress bar, 0..100: each finished round steps it by 100 div rounds.
int32_t SearchProgressPercent(const TSearchParams& search);

// Text of the route edit: the interface, each repeater and "?", with " > " between them
// ("Interface > 2F0101 > 2F0102 > ?").
std::string SearchRouteEditText(const TTOLKROUTEIDS& route, const std::string& interfaceText);
