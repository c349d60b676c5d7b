/*
 * Turns a gateway's day plan objects into a table of texts and a detail view, and puts edits of
 * them back into the element rows. A single editing model is moved from row to row: attaching row
 * r points it at the plan and the send object of that number, and a preset or setting is then
 * applied and stored in their registers. BuildFromMap has to run first, because without a model
 * the readers return empty results. Edits stay in the elements until WriteConfigs copies them into
 * a register image.
 */
#include "core/devices/gateways/gatix_day_plan_grid.h"

#include <cstdio>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_data_panels.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_level_texts.h"
#include "core/devices/gateways/gatix_object_rows.h"
#include "core/devices/gateways/gatix_two_day_plan.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"

namespace {

constexpr int32_t kTwoDayPlanType = 13;
constexpr int32_t kSevenDayPlanType = 14;
constexpr int32_t kFirstSendColumn = kGatixDayPlanPeriodColumn;
constexpr uint32_t kDaySeconds = 86400;
// StampToString: the time (in the model's steps) and " -> ", then the value with its unit and,
// for colour temperatures, the mired value.
constexpr int32_t kStampTextMode = 0x8107;
// DPValueToString with unit and mired value.
constexpr int32_t kValueTextMode = 7;

uint16_t Word(const TGatixElement& node, int32_t i) { return static_cast<uint16_t>(node.GetMBConfigReg(i, 2)); }

// A register outside the image reads as 0. The 64-bit parameter lets callers add an offset to an
// address without overflowing.
uint16_t ImageWord(std::span<const uint16_t> image, int64_t reg) {
    return reg >= 0 && static_cast<size_t>(reg) < image.size() ? image[static_cast<size_t>(reg)] : 0;
}

std::string AddrText(int32_t addr) { return addr > 0 ? std::to_string(addr) : "-"; }

// The word counts 5-second units: 5400 is 27000 seconds and gives "07:30". The end of the day is
// still accepted, so 17280 gives "24:00", while 17281 is already "Unknown!".
std::string TwoDayTimeText(uint16_t word) {
    const uint32_t seconds = uint32_t{word} * 5;
    if (seconds > kDaySeconds) return "Unknown!";
    char text[16];
    // Seconds appear when dropping them would hide part of the time, and for every time in debug
    // mode.
    if (seconds % 60 != 0 || GetDbgMode() != 0)
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02u:%02u", seconds / 3600, seconds / 60 % 60);
    return text;
}

}  // namespace

GatixDayPlanGrid::GatixDayPlanGrid(TGatixElementList& list) : list_(list) {}

GatixDayPlanGrid::~GatixDayPlanGrid() = default;

// One seven-day object in the map is enough to choose that type; otherwise the answer is the
// two-day type, even when the map has none of those either.
int32_t GatixDayPlanGrid::PlanType(const TZ9GatixCfgRegMap& map) {
    return map.MBObj[kSevenDayPlanType].Count > 0 ? kSevenDayPlanType : kTwoDayPlanType;
}

void GatixDayPlanGrid::BuildFromMap(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image) {
    if (model_) {
        model_->CfgRegMapUpdate(map);
        // The rows may go now: the model must not keep them.
        model_->DPSet(nullptr, nullptr, false);
    } else {
        model_ = std::make_unique<TTOLKWexaDayPlan>(map, nullptr);
    }
    // Both sets of rows have to exist before ReadConfigs fills them from the image.
    GatixBuildObjectRows(list_, map, PlanType(map));
    GatixBuildObjectRows(list_, map, kGatixDayPlanSendType);
    ReadConfigs(map, image);
}

void GatixDayPlanGrid::ReadConfigs(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image) {
    GatixReadObjectConfigs(list_, map, PlanType(map), image);
    GatixReadObjectConfigs(list_, map, kGatixDayPlanSendType, image);
}

void GatixDayPlanGrid::WriteConfigs(const TZ9GatixCfgRegMap& map, std::span<uint16_t> image) {
    GatixWriteObjectConfigs(list_, map, PlanType(map), image);
    GatixWriteObjectConfigs(list_, map, kGatixDayPlanSendType, image);
}

// Rows count from 1. The type comes from the model, not from a map, so the model must have been
// updated for the current map.
TGatixElement* GatixDayPlanGrid::PlanNode(int32_t r) const {
    return model_ && model_->DSZ9Type > 0 ? GatixNodeOfRow(list_, model_->DSZ9Type, r) : nullptr;
}

TGatixElement* GatixDayPlanGrid::SendNode(int32_t r) const { return GatixNodeOfRow(list_, kGatixDayPlanSendType, r); }

// Loads the row into the shared model, replacing whatever edit the model held. A missing plan is
// passed on as null too, so the model does not stay on the previous row.
TGatixElement* GatixDayPlanGrid::AttachRow(int32_t r) {
    if (!model_) return nullptr;
    TGatixElement* plan = PlanNode(r);
    model_->DPSet(plan, SendNode(r), true);
    return plan;
}

// The part below the type is the column count that Titles produces: 4 fixed columns, the send
// columns and one per stamp. Type 14 with 70 stamps and 3 send columns gives 14077; 0 is left for
// "no model".
int32_t GatixDayPlanGrid::LayoutKey() const {
    if (!model_) return 0;
    return model_->DPAllStampCount() + model_->HasSendPeriod + 1000 * model_->DSZ9Type + 4;
}

// The order of the columns must match RowCells and the positions ColumnKind tests.
std::vector<std::string> GatixDayPlanGrid::Titles() const {
    if (!model_) return {};
    const TTOLKWexaDayPlan& plan = *model_;
    std::vector<std::string> titles = {"", LngText(nullptr, "Gatix/Config/KBSheet/Desc"),
                                       LngText(nullptr, "Gatix/Config/ModbusSheet/GridAddr"), " CfgAddr"};
    const int32_t H = plan.HasSendPeriod;
    if (H >= 1) titles.push_back(plan.DPConfigToString(10, 0, 0));
    if (H >= 2) titles.push_back(plan.DPConfigToString(12, 0, 0));
    if (H >= 3) titles.push_back(plan.DPConfigToString(13, 0, 0));
    // S may be 0, but then there are no stamps and the loop never divides by it. With S = 10, n =
    // 12 gives "2_Time_3 -> 2_Value_3".
    const int32_t S = plan.DayStampCount;
    for (int32_t n = 0; n < plan.DPAllStampCount(); ++n) {
        const std::string day = std::to_string(n / S + 1);
        const std::string stamp = std::to_string(n % S + 1);
        titles.push_back(day + "_Time_" + stamp + " -> " + day + "_Value_" + stamp);
    }
    return titles;
}

// Moves the given plan to row r, so that its index and send fields describe this row when the
// texts are made.
std::vector<GatixGridCell> GatixDayPlanGrid::RowCells(TTOLKWexaDayPlan& plan, int32_t r) const {
    TGatixElement* node = PlanNode(r);
    TGatixElement* send = SendNode(r);
    plan.DPSet(node, send, true);
    if (!node) return {};
    std::vector<GatixGridCell> cells;
    cells.push_back({std::to_string(r), 0});
    cells.push_back({node->Popis, node->MBIndex});
    cells.push_back({AddrText(node->MBAddr), node->MBAddr});
    cells.push_back({AddrText(node->MBCfgAddr), node->MBCfgAddr});
    const int32_t H = plan.HasSendPeriod;
    if (H >= 1) {
        const auto period = static_cast<int32_t>(plan.DPSendPeriod);
        cells.push_back(send ? GatixGridCell{plan.DPConfigToString(0, plan.DPIndex, plan.DPSendPeriod), period}
                             : GatixGridCell{"-", 0});
    }
    if (H >= 2) cells.push_back({plan.DPConfigToString(2, plan.DPIndex, plan.DPSendOnOff), plan.DPSendOnOff});
    if (H >= 3) cells.push_back({plan.DPConfigToString(3, plan.DPIndex, plan.DPSendValType), plan.DPSendValType});
    const int32_t S = plan.DayStampCount;
    const int32_t N = plan.DPAllStampCount();
    for (int32_t n = 0; n < N; ++n) {
        if (plan.DSZ9Type == kSevenDayPlanType) {
            cells.push_back({plan.StampToString(n / S, n % S, kStampTextMode), 0});
        } else {
            // The two-day registers hold all times first and then all levels: with N = 20, stamp 3
            // uses words 3 and 23.
            cells.push_back({TwoDayStampText(Word(*node, n), Word(*node, N + n)), 0});
        }
    }
    return cells;
}

std::vector<std::vector<GatixGridCell>> GatixDayPlanGrid::Cells() const {
    std::vector<std::vector<GatixGridCell>> rows;
    if (!model_ || model_->DPCount <= 0) return rows;
    // A scratch copy goes through the rows: listing them leaves the page's model as it was.
    TTOLKWexaDayPlan plan = *model_;
    // A row without an element still adds an empty entry, which keeps entry r - 1 belonging to row
    // r.
    for (int32_t r = 1; r <= model_->DPCount; ++r) rows.push_back(RowCells(plan, r));
    return rows;
}

// The send columns exist only as far as HasSendPeriod reaches; a position beyond that belongs to
// the stamps. With 0, the stamps start at the period column itself.
GatixDayPlanColumn GatixDayPlanGrid::ColumnKind(int32_t column) const {
    const int32_t H = model_ ? model_->HasSendPeriod : 0;
    if (column == kGatixDayPlanPeriodColumn && H > 0) return GatixDayPlanColumn::Period;
    if (column == kGatixDayPlanOnOffColumn && H > 1) return GatixDayPlanColumn::OnOff;
    if (column == kGatixDayPlanValTypeColumn && H >= 3) return GatixDayPlanColumn::ValType;
    if (column >= kFirstSendColumn) return GatixDayPlanColumn::Stamp;
    return GatixDayPlanColumn::None;
}

std::vector<GatixListItem> GatixDayPlanGrid::SendItems(int32_t column) const {
    int32_t type = -1;
    switch (ColumnKind(column)) {
    case GatixDayPlanColumn::Period: type = 0; break;
    case GatixDayPlanColumn::OnOff: type = 2; break;
    case GatixDayPlanColumn::ValType: type = 3; break;
    default: return {};
    }
    std::vector<GatixListItem> items;
    // A send column implies a model, since ColumnKind reports none without one. The choices are
    // those for the row attached last.
    for (const TDayPlanComboItem& item : model_->DPConfigComboItems(type, model_->DPIndex))
        items.push_back({item.text, static_cast<int32_t>(item.value)});
    return items;
}

// Only a seven-day plan with a send object can be changed. Period and on/off go straight to the
// send registers, so the model's own copies follow at the next attach; the value type goes through
// the model, which is then written back as a whole.
bool GatixDayPlanGrid::SetSendSetting(int32_t r, int32_t column, int32_t v) {
    const GatixDayPlanColumn kind = ColumnKind(column);
    if (!AttachRow(r) || !model_->iDPSend || model_->DSZ9Type != kSevenDayPlanType) return false;
    switch (kind) {
    case GatixDayPlanColumn::Period:
        // The high word comes first: 70000 is stored as 1 and 4464. The unsigned cast keeps a
        // negative v from spreading its sign in the shift.
        model_->iDPSend->SetMBConfigReg(0, 2, static_cast<int32_t>(static_cast<uint32_t>(v) >> 16));
        model_->iDPSend->SetMBConfigReg(1, 2, v & 0xFFFF);
        return true;
    case GatixDayPlanColumn::OnOff: model_->iDPSend->SetMBConfigReg(2, 2, v & 0xFFFF); return true;
    case GatixDayPlanColumn::ValType:
        model_->DPConfigChangeValType(static_cast<uint16_t>(v), 0);
        model_->DPWriteToElm();
        return true;
    default: return false;
    }
}

// Attaching first matters, because the value type just read from the row decides which preset is
// meant. Nothing is written when the model refuses it.
bool GatixDayPlanGrid::ApplyPreset(int32_t r, int32_t preset) {
    if (!AttachRow(r)) return false;
    if (!model_->DPPreset(model_->DPSendValType, preset)) return false;
    model_->DPWriteToElm();
    return true;
}

std::vector<TDayPlanComboItem> GatixDayPlanGrid::LevelItems() const { return TwoDayPlanLevelItems(GatixCurveNames(list_)); }

std::string GatixDayPlanGrid::TwoDayStampText(uint16_t time, uint16_t level) const {
    return TwoDayTimeText(time) + " -> " + GatixPlanLevelText(level, GatixCurveNames(list_));
}

// Leaves the model attached to row r. Without a plan the view comes back with its defaults.
GatixDayPlanDataView GatixDayPlanGrid::DataView(int32_t r, const TZ9GatixCfgRegMap& map,
                                                std::span<const uint16_t> image) {
    GatixDayPlanDataView view;
    const TGatixElement* plan = AttachRow(r);
    if (!plan) return view;
    const TTOLKWexaDayPlan& model = *model_;
    view.HasPlan = true;
    view.Index = plan->MBIndex;
    view.StateLabel = plan->Popis;
    const int32_t A = plan->MBAddr;
    view.DataAddr = A;
    view.StateAddr = std::to_string(A);
    view.SevenDay = model.DSZ9Type == kSevenDayPlanType;
    if (view.SevenDay) {
        // The state takes two registers, high word first: 0x41A8 and 0x0000 make "$41A80000", the
        // float 21.0. An address below 1 shows 0.
        const uint32_t v = A >= 1 ? (uint32_t{ImageWord(image, A)} << 16) | ImageWord(image, int64_t{A} + 1) : 0;
        view.StateEdit = "$" + IntToHexStrAnsi(v, 8);
        view.StateItems.push_back({model.DPValueToString(v, kValueTextMode), static_cast<int32_t>(v)});
        view.StateValue = static_cast<int32_t>(v);
        // As the gateway's maps have it: the send objects' data offset decides.
        view.PercentShown = map.MBObj[kGatixDayPlanSendType].DataOffset > 2;
        if (view.PercentShown) {
            // The percent word follows directly after the two state registers.
            const uint16_t p = ImageWord(image, int64_t{A} + 2);
            view.PercentLabel = plan->Popis + "_Perc";
            view.PercentAddr = std::to_string(int64_t{A} + 2);
            view.PercentEdit = GatixWordText(p);
            view.PercentHint = model.DPZ9PercentString(p, 1);
            view.PercentItem = model.DPZ9PercentString(p, 0);
        }
        view.EditLabel = plan->Popis;
        // Presets count from 1, the captions from 0.
        for (int32_t n = 1; n <= kGatixDayPlanPresets; ++n)
            view.PresetCaptions[static_cast<size_t>(n - 1)] = model_->DayPresetAvailable(n);
    } else {
        // A two-day state is a single word, offered with the full list of levels instead of one
        // formatted value.
        const uint16_t word = A >= 1 ? ImageWord(image, A) : 0;
        view.StateEdit = GatixWordText(word);
        for (const TDayPlanComboItem& item : LevelItems())
            view.StateItems.push_back({item.text, static_cast<int32_t>(item.value)});
        view.StateValue = word;
    }
    return view;
}
