/*
 * Translates coded numbers of levels, timers, curve inputs and detector masks into display texts,
 * and builds the value lists from the same codings. Level texts get curve descriptions through a
 * callback, so they do not depend on the object list. An empty level text means the value has no
 * meaning there: cells then show the number with "?", and the level list leaves it out.
 */
#include "core/devices/gateways/gatix_level_texts.h"

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_object_rows.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/time_codes.h"

namespace {

constexpr int32_t kLevelMax = 200;
constexpr int32_t kCurveType = 10;
constexpr int32_t kAnalogType = 7;
constexpr int32_t kTimerUnitSeconds = 15;
constexpr int32_t kTimerMinutes = 60;

}  // namespace

GatixCurveName GatixCurveNames(const TGatixElementList& list) {
    // The list is held by reference and must outlive the returned function. Each call looks the
    // node up anew, so a changed description shows at once.
    return [&list](int32_t curve) {
        const TGatixElement* node = GatixNodeOfIndex(list, kCurveType, curve);
        return node ? node->Popis : std::string();
    };
}

std::string GatixLevelText(int32_t level, const GatixCurveName& curveName) {
    if (level >= 0 && level <= kLevelMax) return LevelToPercentText(level);
    // Level 215 asks for curve 5. An empty callback is allowed and leaves the curve levels without
    // text.
    if (level >= kGatixCurveLevelFirst && level <= kGatixCurveLevelLast)
        return curveName ? curveName(level - kGatixCurveLevelFirst) : std::string();
    return {};
}

std::string GatixPlanLevelText(int32_t level, const GatixCurveName& curveName) {
    // 201 lies between the percent levels and the curves, so GatixLevelText, and the level list
    // with it, has no text for it.
    if (level == kGatixLevelAuto) return LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto");
    return GatixLevelText(level, curveName);
}

std::string GatixValueCellText(int32_t value, const std::string& text) {
    return text.empty() ? std::to_string(value) + "?" : text;
}

std::vector<GatixListItem> GatixLevelItems(const GatixCurveName& curveName) {
    std::vector<GatixListItem> items;
    // Curves come first this way, then 200 down to 0; a curve without a description is left out.
    for (int32_t n = 255; n >= 0; --n)
        if (std::string text = GatixLevelText(n, curveName); !text.empty()) items.push_back({std::move(text), n});
    return items;
}

std::string GatixZoneTimerText(int32_t value) {
    // The limit compares units, not seconds: 59 units (885 seconds) still get " s", 60 units (900
    // seconds) do not.
    return SecondsToTimeText(kTimerUnitSeconds * value, 0, false) + (value < kTimerMinutes ? " s" : "");
}

std::vector<GatixListItem> GatixZoneTimerItems() {
    std::vector<GatixListItem> items;
    for (int32_t n = 0; n <= 255; ++n) items.push_back({GatixZoneTimerText(n), n});
    return items;
}

std::string GatixZoneDetectorText(uint32_t mask, int32_t contactCount) {
    std::string text;
    for (int32_t i = 0; i < 32; ++i) {
        if ((mask >> i & 1u) == 0) continue;
        // Mask 0x5 with two contacts gives "1,(3?),"; the trailing comma stays.
        text += i < contactCount ? std::to_string(i + 1) + "," : "(" + std::to_string(i + 1) + "?),";
    }
    return text;
}

std::string GatixCurveInputText(const TZ9GatixCfgRegMap& map, int32_t v) {
    if (v == 0) return "-";
    const TZ9GatixMBECfg& analog = map.MBObj[kAnalogType];
    if (v < 0 || v > analog.Count) return "(" + std::to_string(v) + ")?";
    // Inputs count from 1, with 0 taken by "-", hence v - 1. With DataOffset 300 and DataStep 4,
    // input 3 shows register 300 + 8 + 2 = 310.
    const int64_t reg = int64_t{analog.DataOffset} + int64_t{v - 1} * analog.DataStep + 2;
    return analog.DSObjName + std::to_string(v) + " (" + std::to_string(reg) + ")";
}

std::vector<GatixListItem> GatixCurveInputItems(const TZ9GatixCfgRegMap& map) {
    std::vector<GatixListItem> items{{"-", 0}};
    const TZ9GatixMBECfg& analog = map.MBObj[kAnalogType];
    // These texts lack the register that GatixCurveInputText adds, so a cell matches its item by
    // number, not by text.
    for (int32_t v = 1; v <= analog.Count; ++v) items.push_back({analog.DSObjName + std::to_string(v), v});
    return items;
}
