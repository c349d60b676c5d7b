// The IP gateway dialog's grids: the in-grid list, their keys and mouse, the copy menu.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

#include "core/model/language.h"
#include "gui/devices/gateways/modbus_combo.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The tag travels as the action's data, which the triggered handlers read back when the user picks
// the entry.
void ShowItem(QAction* action, const GatixCopyItem& item) {
    action->setText(Q(item.Caption));
    action->setData(item.Tag);
    action->setEnabled(item.Enabled);
    action->setVisible(item.Visible);
}

void CopyToClipboard(const std::string& text) { QGuiApplication::clipboard()->setText(Q(text)); }

}  // namespace

// Creates the one list and the one copy menu that all registered grids share. Must run before any
// grid is registered for its menu or a list is shown, as those use the pointers set here.
void TPCBSetupForm::BuildGridEditing() {
    ModbusCombo = new TModbusCombo(this);
    ModbusCombo->setObjectName("ModbusCombo");
    ModbusCombo->hide();
    ModbusCombo->OnCloseUp = [this] { ModbusComboCloseUp(); };
    // Leaving the list only hides it; a choice is taken over solely through OnCloseUp.
    ModbusCombo->OnExit = [this] { ModbusCombo->hide(); };

    GridExportIDPopupMenu = new QMenu(this);
    GridExportIDPopupMenu->setObjectName("GridExportIDPopupMenu");
    // Captions stay empty here because GridExportIDPopupMenuPopup sets them, with tag and state,
    // at each opening.
    GridExportIDPopup = GridExportIDPopupMenu->addAction(QString());
    GridExportIDdecPopup = GridExportIDPopupMenu->addAction(QString());
    GridExportCODEPopup = GridExportIDPopupMenu->addAction(QString());
    GridExportIDPopup->setObjectName("GridExportIDPopup");
    GridExportIDdecPopup->setObjectName("GridExportIDdecPopup");
    GridExportCODEPopup->setObjectName("GridExportCODEPopup");
    connect(GridExportIDPopup, &QAction::triggered, this,
            [this] { CopyToClipboard(GatixCopyIdText(GridExportIDPopup->data().toInt())); });
    connect(GridExportIDdecPopup, &QAction::triggered, this,
            [this] { CopyToClipboard(GatixCopyIdDecText(GridExportIDdecPopup->data().toInt())); });
    connect(GridExportCODEPopup, &QAction::triggered, this,
            [this] { CopyToClipboard(GatixCopyCodeText(GridExportCODEPopup->data().toInt())); });
}

// Registering a grid again only swaps its hooks. Connecting a second time would run DblClick twice
// per double click, so the signals and filters from the first call stay, and so does the copy menu
// choice made then.
void TPCBSetupForm::RegisterModbusGrid(QTableWidget* grid, ModbusGridHooks hooks) {
    const auto known = std::find_if(modbusGrids_.begin(), modbusGrids_.end(), [grid](const auto& g) { return g.first == grid; });
    if (known != modbusGrids_.end()) {
        known->second = std::move(hooks);
        return;
    }
    // Read before the move below, after which hooks may no longer be relied on.
    const bool copyMenu = hooks.CopyMenu;
    modbusGrids_.emplace_back(grid, std::move(hooks));
    // Looks the hooks up at click time instead of capturing them, so hooks replaced later take
    // effect.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid] {
        for (const auto& [g, h] : modbusGrids_)
            if (g == grid && h.DblClick) h.DblClick();
    });
    grid->installEventFilter(this);
    // Mouse events of a scroll area arrive at its viewport while keys go to the grid itself, hence
    // two filters.
    grid->viewport()->installEventFilter(this);
    if (copyMenu) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& pos) {
            GridExportIDPopupMenuPopup();
            GridExportIDPopupMenu->popup(grid->viewport()->mapToGlobal(pos));
        });
    }
}

// Reads and clears the step left by ModbusGridKeyUp, so one keypad plus or minus moves the choice
// once and a later opening starts at 0.
int32_t TPCBSetupForm::TakeModbusStep() {
    const int32_t step = ActiveModbusChangeMBAddr;
    ActiveModbusChangeMBAddr = 0;
    return step;
}

void TPCBSetupForm::SetModbusComboItems(const std::vector<GatixListItem>& items) {
    // Kept in the same order as the combo's entries, because ModbusComboCloseUp uses the combo's
    // index to look up the item here.
    comboItems_ = items;
    ModbusCombo->clear();
    for (const GatixListItem& item : items) ModbusCombo->addItem(Q(item.Text), item.Object);
}

// Opens the list over a cell, preselecting the entry that matches the cell's object or text. A
// null Grid means the last active one, and a negative column or row the current cell.
// SetModbusComboItems has to come first, since the match is sought in comboItems_.
void TPCBSetupForm::ShowModbusCombo(QTableWidget* Grid, int ACol, int ARow, bool ByObject, bool DropDown,
                                    int32_t Step, int32_t MinIndex) {
    if (Grid) ActiveModbusGrid = Grid;
    QTableWidget* grid = ActiveModbusGrid;
    if (!grid) return;
    if (ACol < 0) ACol = grid->currentColumn();
    if (ARow < 0) ARow = grid->currentRow();
    QWidget* parent = grid->parentWidget();
    // setParent hides a widget, so it is called only on a real change, and before the geometry,
    // which is relative to the parent.
    if (ModbusCombo->parentWidget() != parent) ModbusCombo->setParent(parent);
    // Over the cell, one pixel inside it.
    const QRect cell = grid->visualRect(grid->model()->index(ARow, ACol));
    const QPoint at = grid->viewport()->mapTo(parent, cell.topLeft());
    ModbusCombo->setGeometry(at.x() + 1, at.y() + 1, cell.width(), cell.height());
    const QTableWidgetItem* item = grid->item(ARow, ACol);
    const int32_t found = GatixListIndexOf(comboItems_, ByObject, item ? item->data(Qt::UserRole).toInt() : 0,
                                           item ? item->text().toStdString() : std::string());
    ModbusCombo->setCurrentIndex(GatixListStep(found, static_cast<int32_t>(comboItems_.size()), Step, MinIndex));
    ModbusCombo->show();
    // The list is a sibling of the grid, so it has to be lifted above it to be seen.
    ModbusCombo->raise();
    ModbusCombo->setFocus();
    if (DropDown) ModbusCombo->showPopup();
}

// Ends the in-grid choice: a Commit hook gets the chosen item and does the writing itself; without
// one the text goes into the current cell. With no valid index no cell is touched.
void TPCBSetupForm::ModbusComboCloseUp() {
    QTableWidget* grid = ActiveModbusGrid;
    const int index = ModbusCombo->currentIndex();
    // Focus goes back before the list hides; hiding a focused widget would let Qt pass the focus
    // on to some other control.
    if (grid) grid->setFocus();
    ModbusCombo->hide();
    if (grid && index >= 0 && index < static_cast<int>(comboItems_.size())) {
        // A copy, since a Commit hook that refills the list would replace comboItems_ and leave a
        // reference dangling.
        const GatixListItem item = comboItems_[static_cast<size_t>(index)];
        const auto hooks = std::find_if(modbusGrids_.begin(), modbusGrids_.end(), [grid](const auto& g) { return g.first == grid; });
        if (hooks != modbusGrids_.end() && hooks->second.Commit) {
            hooks->second.Commit(item);
        } else if (grid->currentRow() >= 0 && grid->currentColumn() >= 0) {
            QTableWidgetItem* cell = grid->item(grid->currentRow(), grid->currentColumn());
            if (!cell) grid->setItem(grid->currentRow(), grid->currentColumn(), cell = new QTableWidgetItem);
            cell->setText(Q(item.Text));
        }
    }
    // The dialog now holds an assignment not yet written, even when nothing was chosen.
    SetModbusChangeMarkShown(1);
}

// Handles the events of registered grids; true means the event is consumed and the grid doesn't
// see it. Key releases are acted on but still passed along, and of the mouse presses only the
// right button is held back.
bool TPCBSetupForm::ModbusGridEvent(QObject* watched, QEvent* event) {
    for (const auto& [grid, hooks] : modbusGrids_) {
        if (event->type() == QEvent::KeyRelease && watched == grid) {
            ModbusGridKeyUp(grid, static_cast<const QKeyEvent&>(*event));
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress && watched == grid->viewport()) {
            const auto& mouse = static_cast<const QMouseEvent&>(*event);
            if (mouse.button() != Qt::RightButton) return false;
            // Moves to the clicked cell before the copy menu opens, so a menu built from the
            // current cell matches what was clicked.
            if (hooks.RightClickSelects) ModbusGridMouseDown(grid, mouse);
            return true;  // the copy menu follows; the view's own selection would take column 0 too
        }
    }
    return false;
}

void TPCBSetupForm::ModbusGridKeyUp(QTableWidget* grid, const QKeyEvent& key) {
    const auto open = [this, grid](int32_t step) {
        // Set before the hook runs, so the hook can fetch it with TakeModbusStep: 1 for keypad
        // plus, -1 for keypad minus, 0 for the plain opening keys.
        ActiveModbusChangeMBAddr = step;
        for (const auto& [g, h] : modbusGrids_)
            if (g == grid && h.DblClick) h.DblClick();
    };
    // Qt gives both plus keys the same code; only this modifier tells the keypad's from the main
    // block's.
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_F2:
    case Qt::Key_F4:
    case Qt::Key_Insert: open(0); break;
    case Qt::Key_Plus:
        if (keypad) open(1);
        break;
    case Qt::Key_Minus:
        if (keypad) open(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter goes one row down and Ctrl+Enter one column right, stopping at the last.
        // With both held, Shift wins until the last row, where Ctrl takes over.
        if ((key.modifiers() & Qt::ShiftModifier) && grid->currentRow() + 1 < grid->rowCount())
            grid->setCurrentCell(grid->currentRow() + 1, grid->currentColumn());
        else if ((key.modifiers() & Qt::ControlModifier) && grid->currentColumn() + 1 < grid->columnCount())
            grid->setCurrentCell(grid->currentRow(), grid->currentColumn() + 1);
        break;
    default: break;
    }
}

void TPCBSetupForm::ModbusGridMouseDown(QTableWidget* grid, const QMouseEvent& mouse) {
    // The event comes from the viewport, so its position is already in the coordinates indexAt
    // expects.
    const QModelIndex index = grid->indexAt(mouse.position().toPoint());
    // The number column stands for the grid's fixed column.
    if (index.isValid() && index.column() >= 1) grid->setCurrentCell(index.row(), index.column());
}

// Refreshes the three entries from the page now showing, so it has to run before each popup. If
// the current tab isn't a setup page, the menu is built without a grid.
void TPCBSetupForm::GridExportIDPopupMenuPopup() {
    const std::string copyText = LngText(nullptr, "Gatix/Config/ModbusSheet/CopyToClipboard");
    const auto* page = dynamic_cast<const TPCBSetupPage*>(PageControl1->currentWidget());
    const GatixCopyMenu menu = page ? page->CopyMenu(copyText) : GatixGridCopyMenu(nullptr, 0, copyText);
    ShowItem(GridExportIDPopup, menu.Id);
    ShowItem(GridExportIDdecPopup, menu.IdDec);
    ShowItem(GridExportCODEPopup, menu.Code);
}
