#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TGatixElement;
class TGatixElementList;
struct TZ9GatixCfgRegMap;

// The IP gateway's light curves: object type 10 (the points, input lux -> output level) and
// type 11 (word 0: the analog value object feeding the curve of the same index), one node
// of each per curve in the dialog's object list. A curve of P points (P = ConfigStep of type
// 10 div 2) holds X of points 1..P in words 0..P-1 and Y in words P..2P-1; points beyond the
// last one in use repeat it.

inline constexpr int32_t kGatixCurveType = 10;
inline constexpr int32_t kGatixCurveInputType = 11;
inline constexpr int32_t kGatixCurveColumns = 20;
// The grid and the curve editor take at most this many points.
inline constexpr int32_t kGatixCurvePointsMax = 16;

// One cell of a page's grid: its text and the number it stands for (the in-grid list
// preselects by it).
struct GatixGridCell {
    std::string Text;
    int32_t Object = 0;
};

// The points of a curve as the curve editor takes and gives them.
struct GatixCurvePoints {
    // Points the curve's words hold, at most kGatixCurvePointsMax (the editor's room).
    int32_t Room = 0;
    // Points in use: 1 + the index of the last point that differs from the one before it.
    int32_t Count = 0;
    std::array<uint16_t, kGatixCurvePointsMax> X{};
    std::array<uint16_t, kGatixCurvePointsMax> Y{};
};

class GatixLightCurves {
public:
    explicit GatixLightCurves(TGatixElementList& list) : list_(list) {}

    // Points per curve of the map (P).
    static int32_t PointWords(const TZ9GatixCfgRegMap& map);
    // The rows of both types from the map, then their configurations from the image.
    void BuildFromMap(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image);
    void ReadConfigs(const TZ9GatixCfgRegMap& map, std::span<const uint16_t> image);
    void WriteConfigs(const TZ9GatixCfgRegMap& map, std::span<uint16_t> image);

    std::vector<TGatixElement*> Rows() const;
    // The curve of grid row r (1-based); null when none.
    TGatixElement* Row(int32_t r) const;

    // The curve's input (word 0 of its input node; 0 without one) and its change.
    int32_t Input(const TGatixElement& curve) const;
    void SetInput(const TGatixElement& curve, int32_t v);

    // Titles of the 20 columns and the cells of a curve's row r (1-based); a point's output as
    // CurveLevelText shows it.
    static std::array<std::string, kGatixCurveColumns> Titles();
    std::array<GatixGridCell, kGatixCurveColumns> Cells(const TGatixElement& curve, int32_t r,
                                                        const TZ9GatixCfgRegMap& map) const;

    // The curve's points for the editor, and the editor's points back into its words: the
    // first Count points, the last of them repeated in every further point (all zero for
    // Count 0). StorePoints answers whether a word changed.
    static GatixCurvePoints Points(const TGatixElement& curve, const TZ9GatixCfgRegMap& map);
    // Whether two sets of points hold the same points in use.
    static bool SamePoints(const GatixCurvePoints& a, const GatixCurvePoints& b);
    static bool StorePoints(TGatixElement& curve, const TZ9GatixCfgRegMap& map, const GatixCurvePoints& points);

private:
    TGatixElementList& list_;
};
