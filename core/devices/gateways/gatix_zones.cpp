/*
 * Turns the zones' packed configuration words into grid cells, value lists and panel contents, and
 * puts edited values back. Rows are made from the register map and filled from the image; SetValue
 * then changes a row's words, and WriteConfigs carries the zone configurations to the image. Value
 * and SetValue share one column-to-byte table, so reading and writing stay in step. Day plans and
 * percent emulators are looked up by index in the same element list as the zones, so their names
 * and addresses show only when their rows are there.
 */
#include "core/devices/gateways/gatix_zones.h"

#include <algorithm>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_data_panels.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_level_texts.h"
#include "core/devices/gateways/gatix_object_rows.h"
#include "core/model/language.h"

namespace {

constexpr int32_t kContactType = 5;
constexpr int32_t kPercentEmulatorType = 9;
constexpr int32_t kDayPlanType = 13;
constexpr int32_t kDetectorsMax = 32;

uint16_t Word(const TGatixElement& node, int32_t i) { return static_cast<uint16_t>(node.GetMBConfigReg(i, 2)); }

// Replaces one half of a word and keeps the other, because two columns can share a word. With old
// 0x1234, value 0x56 gives 0x5634 for the high byte and 0x1256 for the low one; value bits above
// the eighth are dropped.
void SetByte(TGatixElement& node, int32_t word, bool high, uint32_t value) {
    const uint16_t old = Word(node, word);
    const auto byte = static_cast<uint16_t>(value & 0xFF);
    node.SetMBConfigReg(word, 2, high ? (old & 0x00FF) | byte << 8 : (old & 0xFF00) | byte);
}

// The register number indexes the image directly; a negative number or one past the end reads as
// 0.
uint16_t ImageWord(std::span<const uint16_t> image, int32_t reg) {
    return reg >= 0 && static_cast<size_t>(reg) < image.size() ? image[static_cast<size_t>(reg)] : 0;
}

// Word and byte of the columns 3..7.
struct BytePlace {
    int32_t word;
    bool high;
};
// The columns do not follow word order: normal and low level share word 1, while the off level
// sits above the day plan in word 0. Column 7, the timer, takes the default branch.
BytePlace PlaceOf(int32_t column) {
    switch (column) {
    case 3: return {0, false};
    case 4: return {1, true};
    case 5: return {1, false};
    case 6: return {0, true};
    default: return {2, false};
    }
}

}  // namespace

void GatixZones::BuildFromMap(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image) {
    GatixBuildObjectRows(list_, map, kGatixZoneType);
    GatixBuildObjectRows(list_, map, kDayPlanType);
    // Runs after the rows are made, since it works on rows in the list; it covers the zone type
    // alone, so the day-plan rows get no configuration here.
    ReadConfigs(map, image);
}

void GatixZones::ReadConfigs(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image) {
    GatixReadObjectConfigs(list_, map, kGatixZoneType, image);
}

void GatixZones::WriteConfigs(const TZ9GatixCfgRegMap& map, std::span<uint16_t> image) {
    GatixWriteObjectConfigs(list_, map, kGatixZoneType, image);
}

std::vector<TGatixElement*> GatixZones::Rows() const { return GatixNodesOfType(list_, kGatixZoneType); }

TGatixElement* GatixZones::Row(int32_t r) const { return GatixNodeOfRow(list_, kGatixZoneType, r); }

// The column must be 3 to 8; unlike SetValue, this does not check it, and any other number would
// read the timer byte.
uint32_t GatixZones::Value(const TGatixElement& zone, int32_t column) {
    // Word 4 is widened to unsigned 32 bits before the shift, so its top bit is kept as a plain
    // mask bit. Word 3 = 0x0001 and word 4 = 0x8000 give 0x80000001, contacts 0 and 31.
    if (column == kGatixZoneDetectorColumn) return uint32_t{Word(zone, 4)} << 16 | Word(zone, 3);
    const BytePlace place = PlaceOf(column);
    const uint16_t word = Word(zone, place.word);
    return place.high ? word >> 8 : word & 0xFFu;
}

void GatixZones::SetValue(TGatixElement& zone, int32_t column, uint32_t value) {
    // Columns 0 to 2 hold the row number and names, not configuration, so an edit there changes
    // nothing.
    if (column < kGatixZoneDayPlanColumn || column > kGatixZoneDetectorColumn) return;
    if (column == kGatixZoneDetectorColumn) {
        zone.SetMBConfigReg(3, 2, static_cast<int32_t>(value & 0xFFFF));
        zone.SetMBConfigReg(4, 2, static_cast<int32_t>(value >> 16));
        return;
    }
    const BytePlace place = PlaceOf(column);
    SetByte(zone, place.word, place.high, value);
}

std::array<std::string, kGatixZoneColumns> GatixZones::Titles() {
    static constexpr const char* kKeys[kGatixZoneColumns] = {
        nullptr,
        "Gatix/Config/KBSheet/Desc",
        "Gatix/Config/ZoneLRSheet/EPName",
        "Gatix/Config/ZoneLRSheet/DayPlan",
        "Gatix/Config/ZoneLRSheet/NormalLevel",
        "Gatix/Config/ZoneLRSheet/LowLevel",
        "Gatix/Config/ZoneLRSheet/OffLevel",
        "Gatix/Config/ZoneLRSheet/TimerLow",
        "Gatix/Config/ZoneLRSheet/MotionDetectors",
    };
    std::array<std::string, kGatixZoneColumns> titles;
    // Starts at 1 because column 0 has a null key; its title stays empty.
    for (size_t c = 1; c < titles.size(); ++c) titles[c] = LngText(nullptr, kKeys[c]);
    return titles;
}

GatixCurveName GatixZones::CurveNames() const { return GatixCurveNames(list_); }

std::string GatixZones::ValueText(int32_t column, int32_t value, const TZ9GatixCfgRegMap& map) const {
    switch (column) {
    case kGatixZoneDayPlanColumn: {
        if (value == 0) return LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto");
        // Plan numbers are 1-based: with a Count of 2, value 2 looks up index 1 and value 3 has no
        // text. A plan within the count but without a row is named from the map, its object name
        // followed by the number.
        if (value < 0 || value > map.MBObj[kDayPlanType].Count) return {};
        const TGatixElement* plan = GatixNodeOfIndex(list_, kDayPlanType, value - 1);
        return plan ? plan->Popis : map.MBObj[kDayPlanType].DSObjName + std::to_string(value);
    }
    case 4:
    case 5:
    case 6: return GatixLevelText(value, CurveNames());
    case kGatixZoneTimerColumn: return value >= 0 && value <= 255 ? GatixZoneTimerText(value) : std::string();
    default: return {};
    }
}

std::array<GatixGridCell, kGatixZoneColumns> GatixZones::Cells(const TGatixElement& zone, int32_t r,
                                                               const TZ9GatixCfgRegMap& map) const {
    std::array<GatixGridCell, kGatixZoneColumns> cells;
    cells[0].Text = std::to_string(r);
    cells[1] = {zone.Popis, zone.MBIndex};
    // The zone's own index picks the emulator; without one the cell shows a dash and carries 0.
    if (const TGatixElement* emulator = GatixNodeOfIndex(list_, kPercentEmulatorType, zone.MBIndex))
        cells[2] = {emulator->Popis, emulator->MBIndex};
    else
        cells[2] = {"-", 0};
    for (int32_t c = kGatixZoneDayPlanColumn; c <= kGatixZoneTimerColumn; ++c) {
        const auto value = static_cast<int32_t>(Value(zone, c));
        cells[static_cast<size_t>(c)] = {GatixValueCellText(value, ValueText(c, value, map)), value};
    }
    // A mask with bit 31 set becomes a negative cell value; casting it back to uint32_t restores
    // the same bits.
    const uint32_t mask = Value(zone, kGatixZoneDetectorColumn);
    cells[kGatixZoneDetectorColumn] = {GatixZoneDetectorText(mask, map.MBObj[kContactType].Count),
                                       static_cast<int32_t>(mask)};
    return cells;
}

std::vector<GatixListItem> GatixZones::ValueItems(int32_t column, const TZ9GatixCfgRegMap& map) const {
    if (column >= 4 && column <= 6) return GatixLevelItems(CurveNames());
    if (column == kGatixZoneTimerColumn) return GatixZoneTimerItems();
    std::vector<GatixListItem> items;
    if (column != kGatixZoneDayPlanColumn) return items;
    // Tries each value a byte can hold and lets ValueText decide: numbers past the plan count give
    // an empty text and drop out, so the list needs no count of its own.
    for (int32_t n = 0; n <= 255; ++n)
        if (std::string text = ValueText(column, n, map); !text.empty()) items.push_back({std::move(text), n});
    return items;
}

std::vector<GatixZoneDetectorItem> GatixZones::DetectorItems(const TGatixElement& zone, const TZ9GatixCfgRegMap& map,
                                                             const std::vector<GatixContactRowText>& contactRows) {
    const TZ9GatixMBECfg& contacts = map.MBObj[kContactType];
    const uint32_t mask = Value(zone, kGatixZoneDetectorColumn);
    std::vector<GatixZoneDetectorItem> items;
    // Stops at 32 contacts because the mask has one bit for each and a larger shift would be
    // undefined.
    for (int32_t i = 0; i < std::min(kDetectorsMax, contacts.Count); ++i) {
        const std::string addr = std::to_string(GetMBObjDataAddr(map, kContactType, i));
        GatixZoneDetectorItem item;
        item.Text = contacts.DSObjName + "_" + std::to_string(i + 1) + " (" + addr + ")";
        // The first contact row whose address text contains this address supplies the description;
        // with no match the item keeps its bare name.
        for (const GatixContactRowText& row : contactRows) {
            if (row.Addr.find(addr) == std::string::npos) continue;
            item.Text += " <== " + row.Text;
            break;
        }
        item.Bit = 1u << i;
        item.Checked = (mask & item.Bit) != 0;
        items.push_back(std::move(item));
    }
    return items;
}

GatixZoneDataView GatixZones::DataView(const TGatixElement* zone, std::span<const uint16_t> image) const {
    GatixZoneDataView view;
    view.ValueLabel = LngText(nullptr, "Gatix/Config/ZoneLRSheet/EPName");
    // Without a zone the view keeps its default dashes, and HasZone stays false.
    if (!zone) return view;
    view.HasZone = true;
    view.Name = zone->Popis;

    // Three outcomes: 0 is the automatic plan, a plan with a row fills the label, address, value
    // and level list, and a number without a row leaves the day-plan defaults.
    const auto n = static_cast<int32_t>(Value(*zone, kGatixZoneDayPlanColumn));
    if (n == 0) {
        view.DayPlanLabel = LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto");
        view.DayPlanAddr = "-";
    } else if (const TGatixElement* plan = GatixNodeOfIndex(list_, kDayPlanType, n - 1)) {
        const GatixCurveName curves = CurveNames();
        for (int32_t level = 255; level >= 0; --level)
            if (std::string text = GatixPlanLevelText(level, curves); !text.empty())
                view.DayPlanItems.push_back({std::move(text), level});
        view.DayPlanLabel = LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlan") + ": " + plan->Popis;
        view.DayPlanAddr = std::to_string(plan->MBAddr);
        // An address below 1 counts as no register and gives 0 without reading the image.
        view.DayPlanValue = plan->MBAddr >= 1 ? ImageWord(image, plan->MBAddr) : 0;
        view.DayPlanEdit = GatixWordText(static_cast<uint32_t>(view.DayPlanValue));
        view.DayPlanComboShown = true;
    }

    if (const TGatixElement* emulator = GatixNodeOfIndex(list_, kPercentEmulatorType, zone->MBIndex)) {
        view.ValueLabel += ": " + emulator->Popis;
        view.ValueAddr = std::to_string(emulator->MBAddr);
        // The level is the high byte of the emulator's register: 0x6400 gives 100.
        const int32_t c = emulator->MBAddr >= 1 ? ImageWord(image, emulator->MBAddr) >> 8 : 0;
        view.ValueEdit = GatixWordText(static_cast<uint32_t>(c));
        view.ValueText = GatixLevelText(c, CurveNames());
    }
    return view;
}
