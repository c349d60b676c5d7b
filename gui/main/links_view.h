#pragma once
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

#include "core/workspace/links_grid_rows.h"
#include "core/workspace/links_group_menu_port.h"
#include "core/workspace/links_view_rules.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TEIOClass;
class TLinksPopupMenu;
class TMainWindowCore;
class TTOLKTxRec;
struct TMainWindowLayout;

// Shows rows in a link grid: texts, and the values the painting and the view read.
void LinksGridShowRows(QTableWidget& grid, const std::vector<TLinksGridRow>& rows, int columns);

// The links page: the links grid of the receiver selected in the right tree, or the reverse
// grid of the transmitters selected in the left tree, the head with the used link memory, the
// tool buttons and the popup menu. The window core calls its fills through the registered
// view steps; every command goes to the window core's link action routine (VazbyAkce), and
// the tools and items that need it stay disabled while it is not connected.
class TLinksView final : public QWidget {
    Q_OBJECT
public:
    TLinksView(TMainWindowCore& core, QWidget* parent);

    void GridsArrange(bool reverse);
    void GridUpdate();
    void ZpetGridUpdate();
    void HeadUpdate();
    void ToolRefresh(bool clear);
    void GridsClear(bool hide, bool show);

    // The record of the active grid's current row, looked up again in its owner's list.
    TTOLKTxRec* SelectedTxRec() const;
    // The record of the row under a point of a grid's viewport; with select the row (or,
    // outside the data rows, the last row) becomes current.
    TTOLKTxRec* TxRecAtPos(QTableWidget& grid, bool select, QPoint pos);
    // Opens the popup menu at a global point for a flag tag, remembering what it acts on.
    void PopupAt(QPoint global, int32_t tag, TEIOClass* input, TEIOClass* output, TTOLKTxRec* record);
    // A drag from source over a point of a grid's viewport: whether it may drop there, and with
    // drop the drop done (shift: the Shift key held at the drop).
    bool DragDrop(QTableWidget& grid, QObject* source, QPoint pos, bool shift, bool drop);
    // The Advance button; from a tree's group node (fromTree) only the group clone, at the cursor.
    void AdvanceButtonClick(bool fromTree);

    // What the link actions ask of the view: the links group's caption, columns 1-3 of the
    // reverse grid's current row (throws without one), and a record's row selected after a refill.
    void SetLinksCaption(const std::string& caption);
    std::array<std::string, 3> ZpetCurrentTexts() const;
    void ZpetSelect(int32_t txID, int32_t ownerID, int32_t address);

    // Column widths from and to the settings file's values.
    void ApplyWidths(const TMainWindowLayout& layout);
    void StoreWidths(TMainWindowLayout& layout) const;

    QTableWidget* Grid() const { return grid_; }
    QTableWidget* ZpetGrid() const { return zpetGrid_; }
    QProgressBar* UsedProgress() const { return usedProgress_; }
    TLinksPopupMenu* PopupMenu() const { return popup_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowEmptyHint();
    QTableWidget* NewGrid(const char* name, int columns);
    void ShowUsed(const TLinksGridFill& fill);
    QTableWidget* ActiveGrid() const;
    const std::vector<TLinksGridRow>& ActiveRows() const;
    int32_t CurrentFlags(const char* debugWhere);
    void SetDebugCaption(const char* where, int32_t flags);
    void RunAction(uint32_t action, TEIOClass* input, TTOLKTxRec* record, TEIOClass* output);
    void ButtonAction(uint32_t action);
    // The grids' shared handlers.
    void GridMouseUp(QTableWidget& grid, Qt::MouseButton button, QPoint pos);
    void GridLeftClick(QTableWidget& grid);
    void GridDblClick(QTableWidget& grid, QPoint pos);
    bool GridDragAccepted(QObject* source);
    void GridDrop(QTableWidget& grid, QPoint pos, bool shift);
    void GridKeyUp(QTableWidget& grid, int32_t key, bool ctrl);
    void PopupAction(uint32_t action);
    void PopupLocal(uint32_t lfbID);
    void PopupToggle(TLinksRecordFlag flag);
    void SaveZpetColumn(int column, bool hide);

    TMainWindowCore& core_;
    QLabel* mainLabel_ = nullptr;
    QLabel* subLabel_ = nullptr;
    QWidget* head_ = nullptr;
    QWidget* usedPanel_ = nullptr;
    QProgressBar* usedProgress_ = nullptr;
    QLabel* usedLabel_ = nullptr;
    // Says where to choose while neither grid has anything to list.
    QLabel* emptyHint_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* retrButton_ = nullptr;
    QPushButton* priButton_ = nullptr;
    QPushButton* advanceButton_ = nullptr;
    QCheckBox* separateBox_ = nullptr;
    QGroupBox* sensGroup_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTableWidget* zpetGrid_ = nullptr;
    TLinksPopupMenu* popup_ = nullptr;
    std::vector<TLinksGridRow> rows_;
    std::vector<TLinksGridRow> zpetRows_;
    // The popup's record by owner and address: it is looked up again when an item is chosen.
    TLinksGridRow popupRecord_;
};

// The group menu a tree's group node opens through the links view (the group clone).
std::unique_ptr<ILinksGroupMenuPort> LinksGroupMenuPort(TLinksView& view);
