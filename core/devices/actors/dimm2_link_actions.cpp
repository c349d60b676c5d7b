/*
 * Holds the table of link actions and matches it against 16-byte link records. The record's
 * function code picks the row, and where two rows of a list share a code, the timer or the record
 * layout decides. Level and colour actions share the table and are told apart by Index, so the
 * lookups take a colour flag.
 */
#include "core/devices/actors/dimm2_link_actions.h"

#include "core/model/hex_texts.h"

namespace {

const std::array<TSensSet, kDimm2ActionRows> kActions = {{
    {0x40, 0, 0, 0x001, 0x02D0},   {0x45, 1, 0, 0x011, 0x10D2},   {0x46, 2, 0, 0x011, 0x02C0},
    {0x47, 3, 0, 0x011, 0x12D2},   {0x48, 4, 0, 0x011, 0x14F3},   {0x49, 5, 0, 0x011, 0x12F3},
    {0x4B, 6, 0, 0x011, 0x04FC},   {0x4C, 7, 0, 0x001, 0x02FC},   {0x4D, 8, 0, 0x011, 0x02FC},
    {0x41, 9, 1, 0x0EE, 0x32D2},   {0x4A, 10, 1, 0x0EE, 0x12D2},  {0x4A, 11, 1, 0x0EE, 0x12F3},
    {0x4E, 12, 3, 0x300, 0x01C2},  {0x4E, 13, 3, 0xBFF, 0x0810},  {0xC5, 100, 0, 0x011, 0x10D2},
    {0xC0, 101, 0, 0x001, 0x02D0}, {0xC7, 102, 0, 0x011, 0x12D2}, {0xC8, 103, 0, 0x011, 0x14F3},
    {0xC9, 104, 0, 0x011, 0x12F3}, {0xC6, 105, 0, 0x011, 0x4000}, {0xCE, 106, 3, 0x300, 0x01C2},
    {0xCE, 107, 3, 0xBFF, 0x0810}, {0xC1, 108, 1, 0x0EE, 0x32D2}, {0xCA, 109, 1, 0x0EE, 0x12D2},
    {0xCA, 110, 1, 0x0EE, 0x12F3}, {0xCB, 111, 0, 0x011, 0x04FC}, {0xCC, 112, 0, 0x001, 0x02FC},
    {0xCD, 113, 0, 0x011, 0x02FC},
}};

bool IsColourRow(const TSensSet& row) { return row.Index >= kDimm2ColourBase; }

// The timer of a record in its layout: byte 14, or the 22 bits of bytes 12-14.
int32_t RecordTimer(const uint8_t* d) {
    // Bits 6 and 7 of byte 12 mark the layout, so the older timer masks them off: bytes 0x01,
    // 0x02, 0x03 give 65536 + 512 + 3 = 66051.
    if (!Dimm2OlderLayout(d)) return d[14];
    return ((d[12] & 0x3F) << 16) | (d[13] << 8) | d[14];
}

// Codes 0x4A and 0xCA have one row with a timer and one without: a 0x4A record with timer 0 fits
// Index 10, another fits 11. Codes 0x4E and 0xCE are split by layout instead.
bool Fits(const TSensSet& row, const uint8_t* d) {
    if (row.FNC != d[8]) return false;
    if (row.FNC == 0x4A || row.FNC == 0xCA) return ((row.Param & kD2Timer) != 0) == (RecordTimer(d) != 0);
    if (row.FNC == 0x4E || row.FNC == 0xCE) return ((row.Param & kD2Direct) != 0) == !Dimm2OlderLayout(d);
    return true;
}

}  // namespace

const std::array<TSensSet, kDimm2ActionRows>& Dimm2LinkActions() { return kActions; }

std::string Dimm2ActionTextKey(const TSensSet& row, bool DefV3) {
    const bool timer = (row.Param & kD2Timer) != 0;
    const bool direct = (row.Param & kD2Direct) != 0;
    switch (row.FNC) {
    case 0x4A:
        if (!timer) return "ObjRelay/TxFnc/TxFnc21";
        break;
    case 0xCA:
        if (!timer) return "ObjDimm/TxFnc/TxFncCAT0";
        break;
    case 0x4E:
        if (direct) return DefV3 ? "ObjDimm/TxFnc/TxFnc4E2" : std::string();
        break;
    case 0xCE:
        if (direct) return DefV3 ? "ObjDimm/TxFnc/TxFncCE2" : std::string();
        break;
    default: break;
    }
    return "ObjDimm/TxFnc/TxFnc" + IntToHexStrAnsi(row.FNC, 2);
}

// Returns a row number of the table, not a list position: the first colour row is number 14 while
// its Index is 100.
int Dimm2FindAction(const uint8_t* d, bool colour) {
    for (size_t i = 0; i < kActions.size(); ++i)
        if (IsColourRow(kActions[i]) == colour && Fits(kActions[i], d)) return static_cast<int>(i);
    return -1;
}

// The test for a negative position matters on the colour list, where -95 would otherwise reach
// Index 5, a level action.
const TSensSet* Dimm2ActionAt(int position, bool colour) {
    const int32_t index = position + (colour ? kDimm2ColourBase : 0);
    for (const TSensSet& row : kActions)
        if (row.Index == index && position >= 0) return &row;
    return nullptr;
}
