#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_grid_editing.h"

class TGatixElementList;
struct TZ9GatixCfgRegMap;

// The texts of the IP gateway's level, timer, curve-input and motion-detector codings, as the
// curve, zone and day-plan pages show them in their grids and value lists.

// Light curves stand as levels 210..230 (curve index = level - 210).
inline constexpr int32_t kGatixCurveLevelFirst = 210;
inline constexpr int32_t kGatixCurveLevelLast = 230;
// A day plan's level that leaves the zone automatic.
inline constexpr int32_t kGatixLevelAuto = 201;

// The description of the light curve of an index; empty for a curve the gateway lacks.
using GatixCurveName = std::function<std::string(int32_t curve)>;
// Descriptions of the light-curve nodes (type 10) of the list, by their index.
GatixCurveName GatixCurveNames(const TGatixElementList& list);

// A level: 0..200 in half percent, 210..230 the curve's description; any other value empty.
std::string GatixLevelText(int32_t level, const GatixCurveName& curveName);
// A day plan's level: as GatixLevelText, and 201 automatic.
std::string GatixPlanLevelText(int32_t level, const GatixCurveName& curveName);
// A grid cell: the value's text, or the value and "?" when it has none.
std::string GatixValueCellText(int32_t value, const std::string& text);
// The level list, 255 down to 0, of the values that have a text.
std::vector<GatixListItem> GatixLevelItems(const GatixCurveName& curveName);

// A zone's low-level timer (units of 15 seconds): the time without decimals and unit, " s"
// after it below 60 units (which the time text shows as seconds or minutes alone).
std::string GatixZoneTimerText(int32_t value);
// Every timer value 0..255 with its text.
std::vector<GatixListItem> GatixZoneTimerItems();

// A zone's motion detectors: for each set bit i, ascending, (i+1) + ",", or "(" + (i+1) +
// "?)," for a bit beyond the contact objects the gateway has.
std::string GatixZoneDetectorText(uint32_t mask, int32_t contactCount);

// A curve's input (configuration word 0 of a curve input object): "-" for 0, the analog
// value object and its data register for 1..Count of type 7, "(" + v + ")?" beyond.
std::string GatixCurveInputText(const TZ9GatixCfgRegMap& map, int32_t v);
// The input list: "-" (0) and every analog value object of the map (1..Count of type 7).
std::vector<GatixListItem> GatixCurveInputItems(const TZ9GatixCfgRegMap& map);
