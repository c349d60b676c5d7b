#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_day_plan.h"
#include "core/devices/gateways/gatix_grid_editing.h"
#include "core/devices/gateways/gatix_light_curves.h"

class TGatixElement;
class TGatixElementList;
struct TZ9GatixCfgRegMap;

// The IP gateway's day plans as the dialog's day-plan page lists them: the plans (object type
// 14 when the map has seven-day plans, else the two-day plans of type 13) with the send
// settings of the day plan send object (type 15) of the same row, one node of each per row in
// the dialog's object list. One editing model serves the page: it is attached to a row's
// nodes before each use.

inline constexpr int32_t kGatixDayPlanSendType = 15;
// Columns: row number, description, data and configuration address, then H send-setting
// columns (period, on/off target, value type) and the stamps.
inline constexpr int32_t kGatixDayPlanPeriodColumn = 4;
inline constexpr int32_t kGatixDayPlanOnOffColumn = 5;
inline constexpr int32_t kGatixDayPlanValTypeColumn = 6;
inline constexpr int32_t kGatixDayPlanPresets = 4;

// What a double click on a column of the grid does.
enum class GatixDayPlanColumn { None, Period, OnOff, ValType, Stamp };

// The page's data panel and chart panel for a row.
struct GatixDayPlanDataView {
    bool HasPlan = false;
    bool SevenDay = false;
    int32_t Index = -1;
    std::string StateLabel;
    std::string StateAddr;
    int32_t DataAddr = 0;
    std::string StateEdit;
    std::vector<GatixListItem> StateItems;
    int32_t StateValue = 0;
    // The seven-day plan's level given to its percent emulator.
    bool PercentShown = false;
    std::string PercentLabel;
    std::string PercentAddr;
    std::string PercentEdit;
    std::string PercentHint;
    std::string PercentItem;
    // Chart panel: the plan's description and the captions of the presets its value type has
    // (empty: the button is hidden).
    std::string EditLabel;
    std::array<std::string, kGatixDayPlanPresets> PresetCaptions;
};

class GatixDayPlanGrid {
public:
    explicit GatixDayPlanGrid(TGatixElementList& list);
    ~GatixDayPlanGrid();

    // 14 when the map has seven-day plans, else 13.
    static int32_t PlanType(const TZ9GatixCfgRegMap& map);
    // The model on the map the first time, later updated from it (it lets go of its rows);
    // then the rows of the plan type and the send type from the map, and their configurations
    // from the image.
    void BuildFromMap(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image);
    void ReadConfigs(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image);
    void WriteConfigs(const TZ9GatixCfgRegMap& map, std::span<uint16_t> image);

    // The page's model; null before the rows were first built.
    TTOLKWexaDayPlan* Model() const { return model_.get(); }
    // Attaches the model (reading them) to the plan and send nodes of grid row r (1-based);
    // the plan node, null when there is none.
    TGatixElement* AttachRow(int32_t r);
    // The plan node of grid row r; null when there is none.
    TGatixElement* PlanNode(int32_t r) const;

    // Plan stamps N + send columns H + 1000 * plan type + 4: titles and column count change
    // with it.
    int32_t LayoutKey() const;
    std::vector<std::string> Titles() const;
    // The cells of every plan row; none without plans.
    std::vector<std::vector<GatixGridCell>> Cells() const;

    GatixDayPlanColumn ColumnKind(int32_t column) const;
    // The in-grid list of a send-setting column.
    std::vector<GatixListItem> SendItems(int32_t column) const;
    // A choice from the in-grid list for the column of row r: the period into words 0-1 and
    // the on/off target into word 2 of the send node; a new value type converts the plan's
    // values and writes the plan and its send settings. False when nothing was stored.
    bool SetSendSetting(int32_t r, int32_t column, int32_t v);
    // Preset 1..4 of the plan's value type into every day of row r's plan, written into its
    // words; false when the value type has no such preset.
    bool ApplyPreset(int32_t r, int32_t preset);

    // The level texts a two-day plan's stamps and data take: 255 down to 0, with the light
    // curves by their descriptions.
    std::vector<TDayPlanComboItem> LevelItems() const;
    // A two-day stamp: its time word (5-second units) and level as a cell shows them.
    std::string TwoDayStampText(uint16_t time, uint16_t level) const;

    // The data and chart panels for row r, from the register image; the model stays attached
    // to the row.
    GatixDayPlanDataView DataView(int32_t r, const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image);

private:
    TGatixElement* SendNode(int32_t r) const;
    std::vector<GatixGridCell> RowCells(TTOLKWexaDayPlan& plan, int32_t r) const;

    TGatixElementList& list_;
    std::unique_ptr<TTOLKWexaDayPlan> model_;
};
