#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_grid_editing.h"
#include "core/devices/gateways/gatix_level_texts.h"
#include "core/devices/gateways/gatix_light_curves.h"

class TGatixElement;
class TGatixElementList;
struct TZ9GatixCfgRegMap;

// The IP gateway's zones (object type 12): words 0..4 of a zone's block hold the off level
// and the day plan (0 automatic, n the two-day plan of index n-1), the normal and the low
// level, the low-level timer (units of 15 s) and the 32-bit motion-detector mask (bit i the
// contact object of index i, low word first). Zone z goes with the percent emulator (type
// 9) of the same index, whose data register carries the zone's current level in its high byte.

inline constexpr int32_t kGatixZoneType = 12;
inline constexpr int32_t kGatixZoneColumns = 9;
inline constexpr int32_t kGatixZoneDayPlanColumn = 3;
inline constexpr int32_t kGatixZoneTimerColumn = 7;
inline constexpr int32_t kGatixZoneDetectorColumn = 8;

// One item of the motion-detector panel: its text, its bit and whether it is ticked.
struct GatixZoneDetectorItem {
    std::string Text;
    uint32_t Bit = 0;
    bool Checked = false;
};

// A row of the contact page's grid: its address and description texts.
struct GatixContactRowText {
    std::string Addr;
    std::string Text;
};

// The zone's data panel: its day plan's current level and its emulator's level.
struct GatixZoneDataView {
    bool HasZone = false;
    std::string Name;
    std::string DayPlanLabel = "-";
    std::string DayPlanAddr = "?";
    std::string DayPlanEdit = "-";
    bool DayPlanComboShown = false;
    std::vector<GatixListItem> DayPlanItems;
    int32_t DayPlanValue = 0;
    std::string ValueLabel;
    std::string ValueAddr = "-";
    std::string ValueEdit = "-";
    std::string ValueText;
};

class GatixZones {
public:
    explicit GatixZones(TGatixElementList& list) : list_(list) {}

    // The zone rows from the map, then their configurations from the image. The day plans'
    // rows are made too, for their names and data addresses (their blocks are the day-plan
    // page's).
    void BuildFromMap(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image);
    void ReadConfigs(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image);
    void WriteConfigs(const TZ9GatixCfgRegMap& map, std::span<uint16_t> image);

    std::vector<TGatixElement*> Rows() const;
    // The zone of grid row r (1-based); null when none.
    TGatixElement* Row(int32_t r) const;

    // The coded value of column 3..8 (the mask for column 8) and its change.
    static uint32_t Value(const TGatixElement& zone, int32_t column);
    static void SetValue(TGatixElement& zone, int32_t column, uint32_t value);

    static std::array<std::string, kGatixZoneColumns> Titles();
    std::array<GatixGridCell, kGatixZoneColumns> Cells(const TGatixElement& zone, int32_t r,
                                                       const TZ9GatixCfgRegMap& map) const;
    // The text of a value in column 3..7; empty when the value has none.
    std::string ValueText(int32_t column, int32_t value, const TZ9GatixCfgRegMap& map) const;
    // The value list of column 3..7: the levels from 255 down, the day plans and timers from 0 up.
    std::vector<GatixListItem> ValueItems(int32_t column, const TZ9GatixCfgRegMap& map) const;
    // The motion-detector panel: one item per contact object (at most 32), with the
    // description of the contact grid's row that shows its data address.
    static std::vector<GatixZoneDetectorItem> DetectorItems(const TGatixElement& zone, const TZ9GatixCfgRegMap& map,
                                                            const std::vector<GatixContactRowText>& contactRows);

    GatixZoneDataView DataView(const TGatixElement* zone, std::span<const uint16_t> image) const;

private:
    GatixCurveName CurveNames() const;

    TGatixElementList& list_;
};
