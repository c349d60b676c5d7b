/*
 * Works out the layout of the state panel and the look of its cells. Positions follow from the
 * layout, while cell contents depend only on the controller: the link table decides channel,
 * colour and caption, and the error state decides the glyph.
 */
#include "core/devices/dali/dali_ac_state_cells.h"

#include <algorithm>

#include "core/devices/dali/dali_lamp.h"

namespace {

// Colour of a known gear that no active channel serves.
constexpr int32_t kUnservedColour = 8;
constexpr uint32_t kKnownGear = 0x80;
// Hint form of the channel: address, then the channel and what it serves.
constexpr int32_t kHintForm = 6;

TDaliStateGlyph Glyph(const TDALIAC& ac, int32_t i, bool served, bool scanning) {
    // During a scan the error counts as unknown. A reported error shows even on an unserved
    // address.
    const int32_t err = scanning ? -1 : ac.stCGErr(i);
    switch (err) {
        case -1: return served ? TDaliStateGlyph::Unknown : TDaliStateGlyph::None;
        case 0: return served ? TDaliStateGlyph::Ok : TDaliStateGlyph::None;
        case 1: return TDaliStateGlyph::Err;
        default: return TDaliStateGlyph::None;
    }
}

}  // namespace

TDaliStateLayout DaliStateLayout(int32_t clientWidth) {
    const int32_t w = clientWidth - kDaliStateMargin;
    if (w <= 0) return {};
    int32_t columns = 1;
    // Takes the largest count whose cells stay wide enough: client width 577 leaves 560, giving 10
    // columns of 56. Width 217 fits none of them and gets 3 columns of 66.
    for (int32_t c : {10, 8, 5})
        if (w / c >= kDaliStateMinCell) {
            columns = c;
            break;
        }
    if (columns == 1) columns = std::max(1, w / kDaliStateMinCell);
    return {columns, w / columns};
}

TDaliStatePoint DaliStateCellPos(int32_t i, const TDaliStateLayout& layout, int32_t cellHeight) {
    if (!layout.Draws()) return {};
    // Cell 12 in 10 columns of 56, 20 high, stands at left 118, top 25.
    return {(i % layout.columns) * (layout.cellWidth + 1) + 4, (i / layout.columns) * (cellHeight + 1) + 4};
}

const char* DaliStateGlyphName(TDaliStateGlyph glyph) {
    switch (glyph) {
        case TDaliStateGlyph::Unknown: return "STIMG_UNKNOWN";
        case TDaliStateGlyph::Ok: return "STIMG_OK";
        case TDaliStateGlyph::Err: return "STIMG_ERR";
        default: return "";
    }
}

TDaliStateCell DaliStateCell(TDALIAC& ac, int32_t i, bool scanning) {
    TDaliStateCell cell;
    const std::string addr = "A" + std::to_string(i);
    // The address byte is twice the short address. Inactive channels are left out, so their gear
    // falls through to the known-gear colour.
    cell.channel = ac.GetLocalIDbyAddr(2 * i, false, true);
    const bool served = cell.channel >= 0;
    cell.caption = addr;
    if (served) {
        cell.enabled = true;
        cell.colour = TDALIAC::GrGetDimmChColor(cell.channel);
        // A temporary lamp, needed only to get the name for the hint.
        TDaliLamp lamp(nullptr);
        lamp.index = i;
        lamp.LoadDataFromElement(ac.Prvek);
        std::string name;
        lamp.GetName(false, true, name);
        cell.hint = name + "\r\r<- " + ac.GetAssignedDDString(cell.channel, kHintForm);
    } else if (ac.GetCGConfigData(kCGTableConfig, i, kKnownGear) != 0) {
        cell.colour = TDALIAC::GrGetDimmChColor(kUnservedColour);
    } else {
        cell.panelColour = true;
        cell.caption = "(" + addr + ")";
    }
    cell.glyph = Glyph(ac, i, served, scanning);
    return cell;
}
