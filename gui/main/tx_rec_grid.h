#pragma once
#include <QPixmap>
#include <QTableWidget>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/workspace/tx_rec_grid_setup.h"

class IniFile;
class TLinkGridDelegate;
class TTOLKTxRec;

// A grid of link records laid out by its setup: the setup's mode decides the columns, a chain
// of displays fills the rows (data row k is grid row k - 1), and the link delegate paints each
// row's colour and the function icons. Column 0 of a row names the row's display, or in mode
// $80 its record (by owner and index, looked up again when asked).
class TTxRecGrid final : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;

    explicit TTxRecGrid(const char* name, QWidget* parent = nullptr);
    ~TTxRecGrid() override;

    TTOLKTxRecGridSetup& Setup() { return setup_; }
    const TTOLKTxRecGridSetup& Setup() const { return setup_; }

    // Lays the grid out for a mode (below 0: keep the mode); aRowCount -1 keeps the rows.
    void GridInit(int32_t aMode, int32_t aRowCount, bool aEnabled, bool aVisible);
    // Shows a chain of displays, one per data row; the chain shown before is freed.
    void GridUpdate(std::unique_ptr<TTOLKTxRecDisplay> chain);
    // Fills data row aRow (1-based) from a display, or empties it; -1 for a row below 1.
    int32_t GridRowUpdate(TTOLKTxRecDisplay* aTRD, int32_t aRow);
    // Column widths between the setup and the grid.
    int32_t GridColWidthUpdate(bool forceSet, bool finalRead);
    void GridColWidthRead();
    // The settings section's widths, applied to the grid at once.
    int32_t GridLoadSetup(const IniFile* aIniFile, std::string_view section);
    int32_t GridSaveSetup(IniFile* aIniFile, std::string_view section, bool readFromGrid);

    // The display or record of data row aRow (1-based; -2 the current row); null for a row
    // below 1, an empty row, a display no longer in the chain, and (display) in mode $80.
    TTOLKTxRecDisplay* GetGridTxRecDisplay(int32_t aRow) const;
    TTOLKTxRec* GetGridTxRec(int32_t aRow) const;

    // The function icons (one picture per image index); an empty list is ignored.
    void AssignFcnIcons(std::vector<QPixmap> icons);

private:
    std::vector<int32_t> Widths() const;
    void SetWidths(const std::vector<int32_t>& widths);
    void EmptyRow(int row);
    int32_t DataRowOf(int32_t aRow) const;

    TTOLKTxRecGridSetup setup_;
    TLinkGridDelegate* delegate_ = nullptr;
    bool initialised_ = false;
};
