#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace/tx_rec_display.h"

class IniFile;

// The layout of a grid that shows link records: which column shows what (column types), in
// which order, how wide, which columns may be hidden, and the texts and values of a row. The
// drawing half lives with the grid widget; this half holds no widget.
//
// Column types: 0 row number or record index + 1, 1 transmitter object, 2 transmitter device
// (its value is the row colour), 3 function (its value the stacked icon indexes), 4 outputs,
// 5 receiver device, 6 the display user's extra text.
class TTOLKTxRecGridSetup {
public:
    static constexpr int32_t kColTypes = 7;
    // Layout mode bits: low nibble the column count; the others as named.
    static constexpr int32_t kModeColCount = 0x0F;
    static constexpr int32_t kModeRecIndexHeader = 0x10;
    static constexpr int32_t kModeExtraColumn = 0x20;
    static constexpr int32_t kModeSwapSides = 0x40;
    static constexpr int32_t kModeRecordObjects = 0x80;
    // The device-copy page's grids of incoming and outgoing links.
    static constexpr int32_t kModeDevCopyIn = 0x436;
    static constexpr int32_t kModeDevCopyOut = 0x27;
    static constexpr std::array<int32_t, kColTypes> kDefaultWidths{25, 120, 120, 300, 120, 120, 100};

    TTOLKTxRecGridSetup() = default;
    TTOLKTxRecGridSetup(const TTOLKTxRecGridSetup&) = delete;
    TTOLKTxRecGridSetup& operator=(const TTOLKTxRecGridSetup&) = delete;
    ~TTOLKTxRecGridSetup();

    // The column count a mode gives a grid (at least 2).
    static int32_t ColCount(int32_t aMode);
    // The type of column aCol, -1 at or beyond the column count.
    static int32_t GetColType(int32_t aMode, int32_t aCol);
    // The column of a type, -1 when the mode has none.
    static int32_t GetColIndex(int32_t aMode, int32_t aColType);
    // The hide bit of a type (types 1, 2, 4, 5), 0 for the others.
    static int32_t HideBit(int32_t aColType);
    // The default and smallest width of a type; 0 for a type beyond the seven.
    static int32_t MinWidth(int32_t aColType);
    // The header text of a type.
    static std::string HeaderText(int32_t aColType);

    // Applies the remembered widths to `widths` (the grid's current width of each column),
    // changing it in place: -1 without mode, 1 when any width was set, else 0. A column beyond
    // the seven types keeps the width it has.
    int32_t GridColWidthUpdate(std::vector<int32_t>& widths, bool forceSet, bool finalRead);
    // Remembers each positive width of a column of a known type.
    void GridColWidthRead(const std::vector<int32_t>& widths);

    // Widths as integer keys "Col0".."Col6" of a section: without file or section the defaults
    // and 0, else the number of keys taken.
    int32_t LoadSetup(const IniFile* aIniFile, std::string_view section) {
        return LoadWidths(aIniFile, section, iColWidth);
    }
    // -1 without file or section, else 0; writes every width above 0.
    int32_t SaveSetup(IniFile* aIniFile, std::string_view section) const {
        return SaveWidths(aIniFile, section, iColWidth);
    }
    using TWidths = std::array<int32_t, kColTypes>;
    static int32_t LoadWidths(const IniFile* aIniFile, std::string_view section, TWidths& widths);
    static int32_t SaveWidths(IniFile* aIniFile, std::string_view section, const TWidths& widths);

    // Texts and values of a row's cells (one per column of the mode): the header text in
    // column 0, the display's texts in the others.
    struct TCell {
        std::string text;
        int64_t value = 0;
    };
    std::vector<TCell> RowCells(const TTOLKTxRecDisplay& display, int32_t aRow) const;

    // Takes the chain to show; gives back the chain shown until now (dropping it frees it).
    std::unique_ptr<TTOLKTxRecDisplay> SetChain(std::unique_ptr<TTOLKTxRecDisplay> chain);
    TTOLKTxRecDisplay* FirstDisplay() const { return firstTxRecDisplay.get(); }
    void FreeTRDArray() { FreeTxRecDisplayChain(firstTxRecDisplay); }

    bool updatedNow = false;
    int32_t iMode = 0;
    std::string FcnPrefixString;
    std::array<int32_t, kColTypes> iColWidth = kDefaultWidths;

private:
    std::unique_ptr<TTOLKTxRecDisplay> firstTxRecDisplay;
};
