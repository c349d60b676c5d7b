/*
 * Lays out the signal-strength grid of one table entry. IdentRssiGridOf walks the eight reception
 * paths, finds each one's column in kPaths and writes a path cell above a signal cell.
 * IdentRssiPathValue supplies the path value, borrowing from another slot when the path's own is
 * zero.
 */
#include "core/workspace/ident_rssi_grid.h"

#include <algorithm>

#include "core/model/rssi_texts.h"
#include "core/workspace/ident_table.h"

namespace {

struct TPath {
    const char* label;
    int columnWithAck;
    int columnWithout;  // -1: not shown
    int32_t icon;
    int32_t mask;
};

constexpr int32_t kIconRepeater = 14;
constexpr int32_t kIconTx = 12;
constexpr int32_t kIconAck = 13;
constexpr int32_t kNoAckBit = 0x80000;

// The position here is the path index that IdentPathIndex gives, so the order must match it: 0 to
// 3 with acknowledge request, 4 to 7 without.
constexpr std::array<TPath, 8> kPaths = {{{"[1]", 1, -1, kIconRepeater, 0x1},
                                          {"[2]", 2, -1, kIconRepeater, 0x2},
                                          {"[3]", 3, -1, kIconRepeater, 0x4},
                                          {"Tx", 0, -1, kIconTx, 0xFFFF},
                                          {"[1]", 5, 1, kIconRepeater, 0x80001},
                                          {"[2]", 6, 2, kIconRepeater, 0x80002},
                                          {"[3]", 7, 3, kIconRepeater, 0x80004},
                                          {"ACK", 4, 0, kIconAck, 0x8FFFF}}};

const std::string kBlanks = "    ";

}  // namespace

int32_t IdentRssiPathValue(const std::array<int32_t, 8>& paths, int path) {
    if (path < 0 || path >= static_cast<int>(paths.size())) return 0;
    if (paths[static_cast<size_t>(path)] != 0) return paths[static_cast<size_t>(path)];
    const int32_t mask = kPaths[static_cast<size_t>(path)].mask;
    // Path 0 (mask 0x1) takes a value with bit 0 set and bit 19 clear; path 4 (mask 0x80001) needs
    // both set.
    for (int32_t w : paths)
        if ((w & (mask | kNoAckBit)) == mask) return w;
    return 0;
}

TIdentRssiGrid IdentRssiGridOf(const TIdentRec& rec, bool dBm) {
    TIdentRssiGrid grid;
    grid.Columns = rec.ACKUsed ? 8 : 4;
    for (int path = 0; path < static_cast<int>(kPaths.size()); ++path) {
        const TPath& p = kPaths[static_cast<size_t>(path)];
        const int column = rec.ACKUsed ? p.columnWithAck : p.columnWithout;
        if (column < 0) continue;
        // Without acknowledged messages the last path is the transmitter's own.
        const bool asTx = !rec.ACKUsed && path == 7;
        const std::string label = asTx ? "Tx" : p.label;
        const int32_t icon = asTx ? kIconTx : p.icon;
        const int32_t v = IdentRssiPathValue(rec.B12RT, path);
        TIdentRssiCell& head = grid.Cells[0][static_cast<size_t>(column)];
        TIdentRssiCell& level = grid.Cells[1][static_cast<size_t>(column)];
        if (v != 0) {
            head.Text = kBlanks;
            // The group sits in bits 5 to 15, so low bytes 0x0145 show "10 "; it is left out when
            // the low byte is zero.
            if ((v & 0xFF) != 0) head.Text += std::to_string((v >> 5) & 0x7FF) + " ";
            head.Text += label;
            head.Icon = icon;
        }
        const int32_t rssi = rec.Rssi[static_cast<size_t>(path)];
        const std::string signal = rssi < 0 ? RssiToText(rssi, dBm, true) : std::string();
        // A path that is known but has no signal shows a dash; with neither, the cell stays empty.
        if (!signal.empty())
            level.Text = kBlanks + signal;
        else if (!head.Text.empty())
            level.Text = kBlanks + "-";
        // IdentRssiIcon answers -1 for no signal, while 0 means no icon in a cell.
        level.Icon = std::max(IdentRssiIcon(rssi), 0);
    }
    return grid;
}
