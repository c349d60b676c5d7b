#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/devices/dali/dali_search_view.h"

class TDALISEARCH;

inline constexpr int32_t kDaliAddressMarks = 64;

enum class TDaliMarkShape { Rectangle, Ellipse };

// How one of the 64 address marks looks: fill and outline as Windows BGR colours, the shape and
// the hint (lines separated by CR).
struct TDaliMarkLook {
    uint32_t brush = 0xC0C0C0;
    uint32_t pen = 0x000000;
    TDaliMarkShape shape = TDaliMarkShape::Rectangle;
    std::string hint;
    bool operator==(const TDaliMarkLook&) const = default;
};

// The look of mark `index` (0..63) in a mode: the lamp states, the records of a record scan or
// those of a search.
TDaliMarkLook DaliMarkLook(const TDALISEARCH& engine, TDaliPanelMode mode, int32_t index);

// Which properties of a mark a refresh changed.
enum TDaliMarkChange : uint32_t {
    dmcBrush = 1,
    dmcPen = 2,
    dmcShape = 4,
    dmcHint = 8,
};

// The marks as they were last drawn, so that a refresh writes only what changed: a tick redraws
// the panel at least once, and 64 marks repainted every 200 ms would keep the dialog busy.
class TDaliAddressMarks {
public:
    TDaliAddressMarks();
    // Takes the looks of the mode; per mark the properties that differ from the last ones (all of
    // them on the first refresh).
    std::array<uint32_t, kDaliAddressMarks> Refresh(const TDALISEARCH& engine, TDaliPanelMode mode);
    const TDaliMarkLook& Look(int32_t index) const { return looks_[static_cast<size_t>(index)]; }

private:
    std::array<TDaliMarkLook, kDaliAddressMarks> looks_;
    bool drawn_ = false;
};
