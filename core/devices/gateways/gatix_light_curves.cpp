/*
 * Reads, shows and rewrites light curves held as configuration words in nodes of a shared object
 * list. Each curve node carries the points, and a second node with the same MBIndex carries the
 * input number. The nodes must be built from the map before configurations are read from or
 * written to the register image. Edits change only the node words; WriteConfigs carries them into
 * the image. The X and Y halves are split by the map's point count, so reading and storing must
 * use the same map.
 */
#include "core/devices/gateways/gatix_light_curves.h"

#include <algorithm>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_level_texts.h"
#include "core/devices/gateways/gatix_object_rows.h"
#include "core/model/language.h"
#include "core/setup/curve_values.h"

namespace {

constexpr int32_t kFirstPointColumn = 4;

// The cast drops everything above 16 bits, so words compare equal to the unsigned point values.
uint16_t Word(const TGatixElement& node, int32_t i) { return static_cast<uint16_t>(node.GetMBConfigReg(i, 2)); }

}  // namespace

int32_t GatixLightCurves::PointWords(const TZ9GatixCfgRegMap& map) {
    // A ConfigStep of 32 gives 16 points. A negative step counts as 0, which makes the point loops
    // do nothing.
    return std::max(map.MBObj[kGatixCurveType].ConfigStep, 0) / 2;
}

void GatixLightCurves::BuildFromMap(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image) {
    // Both kinds of node have to exist before ReadConfigs fills them.
    GatixBuildObjectRows(list_, map, kGatixCurveType);
    GatixBuildObjectRows(list_, map, kGatixCurveInputType);
    ReadConfigs(map, image);
}

void GatixLightCurves::ReadConfigs(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image) {
    GatixReadObjectConfigs(list_, map, kGatixCurveType, image);
    GatixReadObjectConfigs(list_, map, kGatixCurveInputType, image);
}

void GatixLightCurves::WriteConfigs(const TZ9GatixCfgRegMap& map, std::span<uint16_t> image) {
    GatixWriteObjectConfigs(list_, map, kGatixCurveType, image);
    GatixWriteObjectConfigs(list_, map, kGatixCurveInputType, image);
}

std::vector<TGatixElement*> GatixLightCurves::Rows() const { return GatixNodesOfType(list_, kGatixCurveType); }

TGatixElement* GatixLightCurves::Row(int32_t r) const { return GatixNodeOfRow(list_, kGatixCurveType, r); }

int32_t GatixLightCurves::Input(const TGatixElement& curve) const {
    // The pair is found by index, not by grid row.
    const TGatixElement* input = GatixNodeOfIndex(list_, kGatixCurveInputType, curve.MBIndex);
    return input ? Word(*input, 0) : 0;
}

void GatixLightCurves::SetInput(const TGatixElement& curve, int32_t v) {
    // Without an input node the value is dropped, and Input goes on answering 0.
    if (TGatixElement* input = GatixNodeOfIndex(list_, kGatixCurveInputType, curve.MBIndex))
        input->SetMBConfigReg(0, 2, v & 0xFFFF);
}

std::array<std::string, kGatixCurveColumns> GatixLightCurves::Titles() {
    std::array<std::string, kGatixCurveColumns> titles;
    titles[1] = LngText(nullptr, "Gatix/Config/KBSheet/Desc");
    titles[2] = LngText(nullptr, "Gatix/Config/ModbusSheet/GridAddr");
    titles[3] = LngText(nullptr, "Light/Config/Title");
    // Sixteen points fill columns 4 to 19, the last of the 20; column 0 keeps an empty title.
    for (int32_t i = 1; i <= kGatixCurvePointsMax; ++i) {
        const std::string n = std::to_string(i);
        titles[static_cast<size_t>(kFirstPointColumn + i - 1)] = "X" + n + " -> Y" + n;
    }
    return titles;
}

std::array<GatixGridCell, kGatixCurveColumns> GatixLightCurves::Cells(const TGatixElement& curve, int32_t r,
                                                                      const TZ9GatixCfgRegMap& map) const {
    std::array<GatixGridCell, kGatixCurveColumns> cells;
    cells[0].Text = std::to_string(r);
    cells[1] = {curve.Popis, curve.MBIndex};
    cells[2] = {curve.MBAddr > 0 ? std::to_string(curve.MBAddr) : "-", curve.MBAddr};
    const int32_t v = Input(curve);
    // The raw number goes along because the cell's text, with its register, differs from the input
    // list's texts.
    cells[3] = {GatixCurveInputText(map, v), v};
    const int32_t P = PointWords(map);
    // Columns past the map's points stay empty. Y is read at P + i even when P exceeds the 16
    // shown.
    for (int32_t i = 0; i < std::min(P, kGatixCurvePointsMax); ++i) {
        cells[static_cast<size_t>(kFirstPointColumn + i)].Text =
            std::to_string(Word(curve, i)) + " lux" + " -> " + CurveLevelText(Word(curve, P + i));
    }
    return cells;
}

GatixCurvePoints GatixLightCurves::Points(const TGatixElement& curve, const TZ9GatixCfgRegMap& map) {
    GatixCurvePoints points;
    const int32_t P = PointWords(map);
    points.Room = std::min(P, kGatixCurvePointsMax);
    for (int32_t i = 0; i < points.Room; ++i) {
        points.X[static_cast<size_t>(i)] = Word(curve, i);
        points.Y[static_cast<size_t>(i)] = Word(curve, P + i);
        // X 100, 200, 200, 200 with Y 10, 50, 50, 50 gives Count 2. Equal neighbours followed by a
        // different point still count, because the last difference decides. The first point always
        // counts, so an all-zero curve has Count 1.
        const bool differs = i == 0 || points.X[static_cast<size_t>(i)] != points.X[static_cast<size_t>(i - 1)] ||
                             points.Y[static_cast<size_t>(i)] != points.Y[static_cast<size_t>(i - 1)];
        if (differs) points.Count = i + 1;
    }
    return points;
}

bool GatixLightCurves::SamePoints(const GatixCurvePoints& a, const GatixCurvePoints& b) {
    if (a.Count != b.Count) return false;
    // Keeps the comparison inside the arrays whatever Count holds. Room and the entries after
    // Count play no part.
    const int32_t count = std::clamp(a.Count, 0, kGatixCurvePointsMax);
    return std::equal(a.X.begin(), a.X.begin() + count, b.X.begin()) &&
           std::equal(a.Y.begin(), a.Y.begin() + count, b.Y.begin());
}

bool GatixLightCurves::StorePoints(TGatixElement& curve, const TZ9GatixCfgRegMap& map, const GatixCurvePoints& points) {
    const int32_t P = PointWords(map);
    const int32_t count = std::clamp(points.Count, 0, kGatixCurvePointsMax);
    bool changed = false;
    // Every point word of the curve, also beyond the editor's room: the gateway takes the
    // points after the last one in use as repetitions of it.
    for (int32_t j = 0; j < P; ++j) {
        uint16_t x = 0;
        uint16_t y = 0;
        if (count > 0) {
            // With Count 2 and P = 4, points 2 and 3 take index 1 again. Points reads that tail
            // back as repetition, so a curve stored with equal last points returns a smaller
            // Count.
            const auto k = static_cast<size_t>(std::min(j, count - 1));
            x = points.X[k];
            y = points.Y[k];
        }
        // The comparison must come before the two writes, which replace the old words. Once a
        // change is found the comparing stops, but the writing goes on.
        changed = changed || Word(curve, j) != x || Word(curve, P + j) != y;
        curve.SetMBConfigReg(j, 2, x);
        curve.SetMBConfigReg(P + j, 2, y);
    }
    return changed;
}
