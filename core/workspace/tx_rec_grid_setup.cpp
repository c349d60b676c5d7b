/*
 * Maps the columns of a link grid to column types and keeps one width per type, so that a width
 * follows its content when the mode moves, adds or hides columns. The mode's bits decide the
 * column count, the extra column, the swapped sides and the hidden types. GetColType and
 * GetColIndex translate between position and type, and the width and cell methods go through
 * GetColType. Widths are loaded from and saved to an ini section, and RowCells turns a display
 * into the cells of one row.
 */
#include "core/workspace/tx_rec_grid_setup.h"

#include <algorithm>
#include <utility>

#include "core/model/language.h"
#include "core/platform/ini_file.h"

namespace {

using Setup = TTOLKTxRecGridSetup;

// Transmitter and receiver sides trade places: object 1 with device 2, outputs 4 with receiver 5.
int32_t SwapSides(int32_t type) {
    // The swap is its own inverse, which lets both mapping directions use it. Types 0, 3 and 6
    // stay in place.
    switch (type) {
    case 1: return 2;
    case 2: return 1;
    case 4: return 5;
    case 5: return 4;
    default: return type;
    }
}

std::string ColKey(int32_t type) { return "Col" + std::to_string(type); }

bool KnownType(int32_t type) { return type >= 0 && type < Setup::kColTypes; }

}  // namespace

TTOLKTxRecGridSetup::~TTOLKTxRecGridSetup() { FreeTRDArray(); }

// The count never falls below 2, even for mode 0.
int32_t TTOLKTxRecGridSetup::ColCount(int32_t aMode) { return std::max(2, aMode & kModeColCount); }

int32_t TTOLKTxRecGridSetup::GetColType(int32_t aMode, int32_t aCol) {
    if (aCol < 0 || aCol >= ColCount(aMode)) return -1;
    if (aCol == 0) return 0;
    int32_t type = aCol;
    // The extra column takes position 1 and pushes the others right, so position 2 becomes type 1.
    // The swap comes after this, turning that type 1 into 2.
    if (aMode & kModeExtraColumn) type = aCol == 1 ? 6 : aCol - 1;
    if (aMode & kModeSwapSides) type = SwapSides(type);
    return type;
}

int32_t TTOLKTxRecGridSetup::GetColIndex(int32_t aMode, int32_t aColType) {
    if (aColType < 0) return -1;
    if (aColType == 0) return 0;
    int32_t type = aColType;
    // Undoes GetColType in reverse order, swap first and shift second: with both bits set, type 2
    // becomes 1 and then column 2. A type without a column in this mode gives -1.
    if (aMode & kModeSwapSides) type = SwapSides(type);
    int32_t col = type;
    if (aMode & kModeExtraColumn) col = type == 6 ? 1 : type + 1;
    else if (type == 6) return -1;
    return col < ColCount(aMode) ? col : -1;
}

// The bits belong to types, not positions, so a hidden type stays hidden when the sides are
// swapped. 0 marks a type that cannot be hidden.
int32_t TTOLKTxRecGridSetup::HideBit(int32_t aColType) {
    switch (aColType) {
    case 1: return 0x200;
    case 2: return 0x100;
    case 4: return 0x800;
    case 5: return 0x400;
    default: return 0;
    }
}

// The default widths also serve as the minimum widths.
int32_t TTOLKTxRecGridSetup::MinWidth(int32_t aColType) {
    return KnownType(aColType) ? kDefaultWidths[static_cast<size_t>(aColType)] : 0;
}

std::string TTOLKTxRecGridSetup::HeaderText(int32_t aColType) {
    switch (aColType) {
    case 0: return LngTextDef(nullptr, "ControlTab/Col0", "");
    case 1: return LngText(nullptr, "ControlTab/Col1");
    case 2: return LngText(nullptr, "ControlTab/Col2");
    case 3: return LngText(nullptr, "ControlTab/Col3");
    case 4: return LngText(nullptr, "ControlTab/Col4");
    case 5: return LngTextAlt(nullptr, "ControlTab/Col5", "ControlTab/Col2");
    case 6: return LngTextDef(nullptr, "ControlTab/Col6", "");
    default: return {};
    }
}

// Returns -1 when no mode is set, 1 when a width in the vector was changed and has to be applied
// to the grid, and 0 otherwise.
int32_t TTOLKTxRecGridSetup::GridColWidthUpdate(std::vector<int32_t>& widths, bool forceSet, bool finalRead) {
    if (iMode == 0) return -1;
    int32_t result = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        const int32_t type = GetColType(iMode, static_cast<int32_t>(c));
        // Only the seven types have a remembered width; any other column keeps its own.
        if (!KnownType(type)) continue;
        int32_t& remembered = iColWidth[static_cast<size_t>(type)];
        int32_t& w = widths[c];
        const int32_t hideBit = HideBit(type);
        // With a minimum of 60 and 90 remembered, a visible column wants 90. If the grid has 120,
        // forceSet puts it back to 90, while finalRead alone remembers 120.
        const int32_t wanted = hideBit && (iMode & hideBit) ? 0 : std::max(remembered, MinWidth(type));
        if (wanted == w) continue;
        if (hideBit && wanted == 0) {
            // A column being hidden keeps its width for its return, also when forced.
            if (w >= MinWidth(type)) remembered = w;
            w = 0;
            result = 1;
        } else if (forceSet) {
            w = wanted;
            // A width of 0 on a column that can be hidden and is no longer hidden means it is
            // coming back, so it gets its remembered width without forceSet.
            result = 1;
        } else if (hideBit && w == 0) {
            w = wanted;
            result = 1;
        } else if (finalRead && w > 0) {
            // The user's own resizing survives.
            remembered = w;
        }
    }
    // Also stores widths that the loop skipped as already right, such as one that equals the
    // minimum while a smaller value was remembered.
    if (finalRead) GridColWidthRead(widths);
    return result;
}

void TTOLKTxRecGridSetup::GridColWidthRead(const std::vector<int32_t>& widths) {
    for (size_t c = 0; c < widths.size(); ++c) {
        const int32_t type = GetColType(iMode, static_cast<int32_t>(c));
        // Hidden columns have width 0 and are passed over, or their remembered width would be
        // lost.
        if (KnownType(type) && widths[c] > 0) iColWidth[static_cast<size_t>(type)] = widths[c];
    }
}

int32_t TTOLKTxRecGridSetup::LoadWidths(const IniFile* aIniFile, std::string_view section, TWidths& widths) {
    // Defaults go in first, so a missing or non-positive entry leaves a usable width. The result
    // counts the entries taken from the file.
    widths = kDefaultWidths;
    if (!aIniFile || section.empty()) return 0;
    int32_t taken = 0;
    for (int32_t type = 0; type < kColTypes; ++type) {
        const int32_t width = aIniFile->ReadInteger(section, ColKey(type), 0);
        if (width <= 0) continue;
        widths[static_cast<size_t>(type)] = width;
        ++taken;
    }
    return taken;
}

int32_t TTOLKTxRecGridSetup::SaveWidths(IniFile* aIniFile, std::string_view section, const TWidths& widths) {
    if (!aIniFile || section.empty()) return -1;
    for (int32_t type = 0; type < kColTypes; ++type) {
        const int32_t width = widths[static_cast<size_t>(type)];
        // A width of 0 or less is not written, so the entry already in the file is left alone.
        if (width > 0) aIniFile->WriteInteger(section, ColKey(type), width);
    }
    return 0;
}

std::vector<TTOLKTxRecGridSetup::TCell> TTOLKTxRecGridSetup::RowCells(const TTOLKTxRecDisplay& d, int32_t aRow) const {
    std::vector<TCell> cells(static_cast<size_t>(ColCount(iMode)));
    for (size_t c = 0; c < cells.size(); ++c) {
        TCell& cell = cells[c];
        switch (GetColType(iMode, static_cast<int32_t>(c))) {
        case 0: cell.text = std::to_string((iMode & kModeRecIndexHeader) ? d.Index + 1 : aRow); break;
        case 1: cell = {d.InObjName, d.InID}; break;
        case 2: cell = {d.InDevName, d.BackgroundColor()}; break;
        case 3: cell = {FcnPrefixString + d.FcnFullText, d.FcnImageIndex}; break;
        // The number is the record's address plus the channel mask: index 3 with mask 5 gives 53.
        // The cast comes before the multiplication so that it runs in 64 bits.
        case 4: cell = {d.OutObjName, static_cast<int64_t>(d.Index) * 16 + d.OutChMask}; break;
        case 5: cell = {d.OutDevName, d.OutDevID}; break;
        case 6: cell.text = d.ExtString; break;
        default: break;
        }
    }
    return cells;
}

std::unique_ptr<TTOLKTxRecDisplay> TTOLKTxRecGridSetup::SetChain(std::unique_ptr<TTOLKTxRecDisplay> chain) {
    // After the swap the parameter holds the previous chain, which passes to the caller; ignoring
    // the result frees it.
    std::swap(chain, firstTxRecDisplay);
    return chain;
}
