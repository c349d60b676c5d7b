#pragma once
#include <array>
#include <cstdint>
#include <string>

struct TIdentRec;

// One cell of the identification window's signal-strength grid: its text and the icon of
// the window's image list drawn in it (0 none).
struct TIdentRssiCell {
    std::string Text;
    int32_t Icon = 0;
};

// The signal-strength grid of one entry: row 0 the path (label, group), row 1 its signal.
// Eight columns when a message with acknowledge request was heard, else four.
struct TIdentRssiGrid {
    int32_t Columns = 0;
    std::array<std::array<TIdentRssiCell, 8>, 2> Cells;
};

// The value shown for a reception path: its own, or when it has none the first stored
// value that matches the path's mask (bit 19, byte 2 bit 3, always taken into the
// comparison); 0 when none matches.
int32_t IdentRssiPathValue(const std::array<int32_t, 8>& paths, int path);
TIdentRssiGrid IdentRssiGridOf(const TIdentRec& rec, bool dBm);
