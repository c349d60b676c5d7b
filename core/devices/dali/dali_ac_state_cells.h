#pragma once
#include <cstdint>
#include <string>

#include "core/devices/dali_ac.h"

// The state panel of a DALI controller: one cell per short address A0..A63, laid out in columns
// over the panel's width, coloured by the DALI channel that serves the address and marked by the
// controller's lamp errors.
inline constexpr int32_t kDaliStateCells = 64;
// The panel's width that no cell uses, and the narrowest cell a column is given.
inline constexpr int32_t kDaliStateMargin = 17;
inline constexpr int32_t kDaliStateMinCell = 56;
// The tag a laid-out panel carries.
inline constexpr int32_t kDaliStateLaidOut = 147854;

// Columns and cell width for a panel's client width. A panel narrower than one cell still gets
// one column; one with no width left draws nothing (no columns).
struct TDaliStateLayout {
    int32_t columns = 0;
    int32_t cellWidth = 0;
    bool Draws() const { return columns > 0; }
    bool operator==(const TDaliStateLayout&) const = default;
};
TDaliStateLayout DaliStateLayout(int32_t clientWidth);

// Where cell i stands in a drawing layout (cells `cellHeight` high).
struct TDaliStatePoint {
    int32_t left = 0;
    int32_t top = 0;
    bool operator==(const TDaliStatePoint&) const = default;
};
TDaliStatePoint DaliStateCellPos(int32_t i, const TDaliStateLayout& layout, int32_t cellHeight);

enum class TDaliStateGlyph { None, Unknown, Ok, Err };
// The program's picture of a glyph ("STIMG_UNKNOWN", "STIMG_OK", "STIMG_ERR"; empty for none).
const char* DaliStateGlyphName(TDaliStateGlyph glyph);

// How cell i looks: served by an active channel (`channel` not negative) it takes the channel's
// colour and is enabled; a known gear that no channel serves takes colour 8; an unknown one keeps
// the panel's colour (`panelColour`) and shows its address in parentheses.
struct TDaliStateCell {
    int32_t channel = -1;
    bool enabled = false;
    bool panelColour = false;
    TDaliChColor colour;
    std::string caption;
    TDaliStateGlyph glyph = TDaliStateGlyph::None;
    std::string hint;
};
// `scanning`: a lamp-error scan is running, so no error bit is final yet.
TDaliStateCell DaliStateCell(TDALIAC& ac, int32_t i, bool scanning);
