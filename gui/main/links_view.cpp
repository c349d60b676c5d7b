/*
 * Builds and runs the links page: a head, tool buttons, a forward grid for the chosen receiver, a
 * reverse grid for the chosen inputs, and a popup menu. core_.VazbyZpet says which grid is in use.
 * GridUpdate and ZpetGridUpdate turn the trees' selection into rows_ and zpetRows_, which must
 * stay in step with the widgets, because a row number leads back to a record through them.
 * Buttons, drops and popup choices collect input, record and output and hand them to
 * core_.VazbyAkce. ToolRefresh enables the buttons from the action flags of the current selection.
 */
#include "gui/main/links_view.h"

#include <stdexcept>

#include <QCheckBox>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/model/diag_counters.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/link_action_rules.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/links_subtree.h"
#include "core/workspace/links_view_rules.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/main_window_sections.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/link_fcn_icons.h"
#include "gui/main/link_grid_delegate.h"
#include "gui/main/links_popup_menu.h"

namespace {

constexpr int32_t kLinksViewMode = 2;
constexpr uint32_t kDelAll = 0x8000000;       // every unlocked record of the output device
constexpr int32_t kGroupCloneFlags = 0x200080;  // clone and the group descriptor
// Numbers passed to DiagCounterInc: both grid fills count under 6, ToolRefresh under 7.
constexpr int kDiagGridRefresh = 6;
constexpr int kDiagToolRefresh = 7;

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// Gives null for a missing tree, for no selection and for a node without data, so callers need a
// single test.
TEIOClass* SelectedData(TDeviceTree* tree) {
    return tree && tree->Selected() ? tree->Selected()->Data() : nullptr;
}

// Blanks before function texts, so that the stacked icons do not cover the text.
std::string PrefixFor(const QWidget& w) {
    // Blanks are added until they are wider than 16 pixels, the icon width. With blanks of 4
    // pixels that takes 5, since 4 * 4 = 16 is not yet enough. The limit of 40 ends the loop if a
    // font gives a blank no width.
    std::string s;
    while (s.size() < 40 && w.fontMetrics().horizontalAdvance(QString::fromStdString(s)) <= 16) s += ' ';
    return s;
}

QColor BarColour(TUsedBarState state, const QPalette& p) {
    switch (state) {
        case TUsedBarState::Paused: return QColor(0xB0, 0x90, 0x00);
        case TUsedBarState::Error: return QColor(0xC0, 0x00, 0x00);
        case TUsedBarState::Normal: break;
    }
    return p.color(QPalette::Highlight);
}

// The Windows key code of the keys the grids handle, 0 for others.
int32_t KeyCode(int key) {
    // VazbyKeyAction works on these codes, so Qt's keys are translated first. Return and the
    // keypad's Enter both become 13.
    switch (key) {
        case Qt::Key_Menu: return 93;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_W: return 87;
        case Qt::Key_F8: return 119;
        default: return 0;
    }
}

// Selects the node whose data is the given entry; false when the tree has none.
bool SelectDataNode(TDeviceTree* tree, const TEIOClass* data) {
    // Without this test a null entry would match the first node that carries no data.
    if (!tree || !data) return false;
    for (TTreeNode* n = tree->GetFirstNode(); n; n = n->GetNext()) {
        if (n->Data() != data) continue;
        tree->Select(n);
        return true;
    }
    return false;
}

}  // namespace

// Fills a grid with texts and puts the raw values behind them under kValueRole. Column 2 gets the
// colour and column 3 the icon codes, which matches the delegate's default columns. Each row must
// hold at least as many cells as columns asks for, because they are indexed without a check.
void LinksGridShowRows(QTableWidget& grid, const std::vector<TLinksGridRow>& rows, int columns) {
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TLinksGridRow& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(row.cells[static_cast<size_t>(c)]));
            switch (c) {
                case 0: item->setData(TLinkGridDelegate::kValueRole, r); break;
                case 1: item->setData(TLinkGridDelegate::kValueRole, row.txObjectID); break;
                case 2: item->setData(TLinkGridDelegate::kValueRole, qint64(row.colour)); break;
                case 3: item->setData(TLinkGridDelegate::kValueRole, row.image); break;
                case 4: item->setData(TLinkGridDelegate::kValueRole, row.addressValue); break;
                default: item->setData(TLinkGridDelegate::kValueRole, row.ownerID); break;
            }
            // The table owns the item and deletes the one it replaces, so a refill needs no
            // clearing beforehand.
            grid.setItem(r, c, item);
        }
    }
    grid.resizeColumnToContents(0);
}

// Creates the widgets and wires them, but reads no selection: the grids stay empty until
// GridUpdate or ZpetGridUpdate runs. The core is kept by reference and must outlive the view.
TLinksView::TLinksView(TMainWindowCore& core, QWidget* parent) : QWidget(parent), core_(core) {
    setObjectName("VazbyView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    head_ = new QWidget(this);
    head_->setObjectName("VazbyHeadPanel");
    auto* headLayout = new QHBoxLayout(head_);
    auto* labels = new QVBoxLayout;
    mainLabel_ = new QLabel(head_);
    mainLabel_->setObjectName("VazbyMainLabel");
    QFont bold = mainLabel_->font();
    bold.setBold(true);
    mainLabel_->setFont(bold);
    subLabel_ = new QLabel(head_);
    subLabel_->setObjectName("VazbySubLabel");
    labels->addWidget(mainLabel_);
    labels->addWidget(subLabel_);
    headLayout->addLayout(labels, 1);
    usedPanel_ = new QWidget(head_);
    usedPanel_->setObjectName("VazbyUsedPanel");
    usedPanel_->setToolTip(Lng("ControlTab/LinksCountHint"));
    auto* usedLayout = new QVBoxLayout(usedPanel_);
    usedProgress_ = new QProgressBar(usedPanel_);
    usedProgress_->setObjectName("VazbyUsedProgress");
    usedProgress_->setTextVisible(false);
    usedProgress_->setFixedWidth(80);
    usedLabel_ = new QLabel(usedPanel_);
    usedLabel_->setObjectName("VazbyUsedLabel");
    usedLabel_->setAlignment(Qt::AlignCenter);
    usedLayout->addWidget(usedProgress_);
    usedLayout->addWidget(usedLabel_);
    headLayout->addWidget(usedPanel_);
    layout->addWidget(head_);

    auto* tools = new QHBoxLayout;
    // Each tool button starts disabled; ToolRefresh later enables the ones kept in members as the
    // action flags allow.
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setEnabled(false);
        // The page must not widen the middle pages at the trees' cost: buttons shrink instead.
        b->setMinimumWidth(1);
        tools->addWidget(b);
        return b;
    };
    newButton_ = button("VazbyNewButton", Lng("ControlTab/NewButton"));
    editButton_ = button("VazbyEditButton", Lng("ControlTab/EditButton"));
    deleteButton_ = button("VazbyDeleteButton", Lng("ControlTab/DeleteButton"));
    retrButton_ = button("VazbyNewRetrButton", Lng("ControlTab/NewRetrButton"));
    priButton_ = button("VazbyNewPriorityButton", Lng("ControlTab/NewPriButton"));
    // Adding a transmitter to the project is not offered here: the button stays hidden.
    button("VazbyAddToProjectButton", Lng("ControlTab/AddToProjectButton"))->hide();
    advanceButton_ = button("VazbyAdvanceButton", "V");
    advanceButton_->setMaximumWidth(advanceButton_->fontMetrics().horizontalAdvance("VV") + 16);
    // A developer's choice: one reverse-grid row per driven output.
    separateBox_ = new QCheckBox("Vystupy samostatne", this);
    separateBox_->setObjectName("VazbyZpetSeparateOutputBox");
    separateBox_->hide();
    tools->addWidget(separateBox_);
    tools->addStretch(1);
    layout->addLayout(tools);
    connect(newButton_, &QPushButton::clicked, this, [this] { ButtonAction(lafNewTx); });
    connect(editButton_, &QPushButton::clicked, this, [this] {
        if (editButton_->isEnabled()) ButtonAction(lafEdit);
    });
    connect(deleteButton_, &QPushButton::clicked, this, [this] {
        // Holding Shift turns Delete into kDelAll, but only for the forward grid. In the reverse
        // grid the key has no effect and lafDel is sent.
        const bool all = !core_.VazbyZpet && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
        ButtonAction(all ? kDelAll : static_cast<uint32_t>(lafDel));
    });
    connect(retrButton_, &QPushButton::clicked, this, [this] { ButtonAction(lafRetr); });
    connect(priButton_, &QPushButton::clicked, this, [this] { ButtonAction(lafPR); });
    connect(advanceButton_, &QPushButton::clicked, this, [this] { AdvanceButtonClick(false); });
    // ZpetGridUpdate reads the box itself, so a change only has to trigger a rebuild.
    connect(separateBox_, &QCheckBox::toggled, this, [this] { ZpetGridUpdate(); });

    sensGroup_ = new QGroupBox(Lng("ControlTab/Inputs"), this);
    sensGroup_->setObjectName("VazbySensGroup");
    auto* groupLayout = new QVBoxLayout(sensGroup_);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    // The reverse grid has a sixth column, for which NewGrid adds one more header.
    grid_ = NewGrid("VazbyGrid", 5);
    zpetGrid_ = NewGrid("VazbyZpetGrid", 6);
    groupLayout->addWidget(grid_, 1);
    groupLayout->addWidget(zpetGrid_, 1);
    emptyHint_ = new QLabel(sensGroup_);
    emptyHint_->setObjectName("VazbyEmptyHint");
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setWordWrap(true);
    // A disabled label is drawn greyed, which sets the hint apart from real content.
    emptyHint_->setEnabled(false);
    groupLayout->addWidget(emptyHint_, 1);
    layout->addWidget(sensGroup_, 1);
    // The page starts in the forward arrangement; GridsArrange swaps the grids later.
    zpetGrid_->hide();
    usedPanel_->hide();

    // The menu only reports what was chosen. The handlers find the objects it was opened for in
    // the fields that PopupAt fills.
    popup_ = new TLinksPopupMenu(this);
    popup_->OnAction = [this](uint32_t action) { PopupAction(action); };
    popup_->OnLocal = [this](uint32_t id) { PopupLocal(id); };
    popup_->OnToggle = [this](TLinksRecordFlag flag) { PopupToggle(flag); };
}

// Creates a grid with the settings both grids share: whole single rows are selected, cells cannot
// be edited, the icon delegate paints, and this view filters the events. The result is a child of
// the view, and the caller adds it to a layout.
QTableWidget* TLinksView::NewGrid(const char* name, int columns) {
    auto* g = new QTableWidget(0, columns, this);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // Rows of 20 pixels leave room for the 16-pixel icons, which the delegate draws 1 pixel below
    // the cell's top.
    g->verticalHeader()->setDefaultSectionSize(20);
    // The grid is the delegate's parent and deletes it; setItemDelegate alone would not take
    // ownership.
    g->setItemDelegate(new TLinkGridDelegate(g, LinkFcnIcons()));
    QStringList headers{""};
    for (const char* key : {"ControlTab/Col1", "ControlTab/Col2", "ControlTab/Col3", "ControlTab/Col4"})
        headers << Lng(key);
    // Five columns use the blank header and the four texts; the sixth repeats the second caption.
    if (columns > 5) headers << Lng("ControlTab/Col2");
    g->setHorizontalHeaderLabels(headers);
    g->horizontalHeader()->setStretchLastSection(true);
    // Only a flag is set. Filling a grid moves the current cell too, and refreshing directly would
    // run ToolRefresh in the middle of the fill.
    connect(g, &QTableWidget::currentCellChanged, this, [this] { core_.VazbyToolRqUpdate = true; });
    connect(g->horizontalHeader(), &QHeaderView::sectionDoubleClicked, g,
            [g](int column) { g->resizeColumnToContents(column); });
    // Drops come from the trees beside the grids only; the view decides on each move.
    g->setAcceptDrops(true);
    g->viewport()->setAcceptDrops(true);
    g->setDragDropMode(QAbstractItemView::DropOnly);
    // Both objects are watched because key events arrive at the table and mouse and drag events at
    // its viewport; eventFilter tells them apart.
    g->installEventFilter(this);
    g->viewport()->installEventFilter(this);
    return g;
}

// Shows how many of a device's blocks are in use. Without any capacity the whole panel is hidden,
// though its widgets are still set.
void TLinksView::ShowUsed(const TLinksGridFill& fill) {
    usedPanel_->setVisible(fill.sizeBlocks >= 1);
    // A QProgressBar whose range is 0 to 0 shows a busy animation, so the maximum is at least 1.
    // It is set before the value, which would be refused if it lay outside the old range.
    usedProgress_->setMaximum(std::max(fill.sizeBlocks, 1));
    // QProgressBar ignores values above its maximum, so 130 used of 120 is entered as 120 and
    // gives a full bar. The label still receives both real numbers.
    usedProgress_->setValue(std::min(fill.usedBlocks, fill.sizeBlocks));
    QPalette p = usedProgress_->palette();
    p.setColor(QPalette::Highlight, BarColour(UsedBarState(fill.usedBlocks, fill.sizeBlocks), palette()));
    usedProgress_->setPalette(p);
    usedLabel_->setText(QString::fromStdString(UsedBarText(fill.usedBlocks, fill.sizeBlocks)));
}

void TLinksView::GridsArrange(bool reverse) {
    grid_->setVisible(!reverse);
    zpetGrid_->setVisible(reverse);
    separateBox_->setVisible(reverse && DbgModeOn());
    // Comes last, because the hint depends on which grids are hidden by now.
    ShowEmptyHint();
}

void TLinksView::ShowEmptyHint() {
    // isHidden reports the grid's own state. isVisible would also be false while the page itself
    // is not shown, and the hint would then be switched on beside a grid.
    const bool empty = grid_->isHidden() && zpetGrid_->isHidden();
    if (empty)
        emptyHint_->setText(Lng(core_.VazbyZpet ? "ControlTab/ChooseInputsHint" : "ControlTab/ChooseReceiverHint"));
    emptyHint_->setVisible(empty);
}

// Rebuilds the forward grid for the entry selected in the right tree, then the used bar and the
// tools. VazbyIndexSelected is a one-time wish for the current row: a caller sets it beforehand,
// VazbyGridRows turns it into fill.currentRow, and it is reset to -1 here so that the next refresh
// does not repeat it.
void TLinksView::GridUpdate() {
    DiagCounterInc(kDiagGridRefresh);
    TEIOClass* data = SelectedData(core_.ActiveRightTree());
    core_.VazbyOutputSelected = data;
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    if (data) EIOtoTOLK(data, device, object);
    rows_.clear();
    // Without a device there are no records to list. In forward mode the empty grid stays if
    // something is selected; with no selection it is hidden and the hint takes its place.
    if (!device) {
        grid_->setRowCount(0);
        grid_->setVisible(data != nullptr && !core_.VazbyZpet);
        usedPanel_->hide();
        ShowEmptyHint();
        ToolRefresh(false);
        return;
    }
    grid_->show();
    ShowEmptyHint();
    // Measured once and kept in the core, so both grids use the prefix of whichever is filled
    // first.
    if (core_.VazbyPrefixString.empty()) core_.VazbyPrefixString = PrefixFor(*grid_);
    TLinksGridFill fill =
        VazbyGridRows(*device, object, ProjectElements(), core_.VazbyIndexSelected, core_.VazbyPrefixString);
    rows_ = fill.rows;
    LinksGridShowRows(*grid_, rows_, 5);
    if (fill.currentRow >= 0) grid_->selectRow(fill.currentRow);
    core_.VazbyIndexSelected = -1;
    ShowUsed(fill);
    ToolRefresh(false);
}

// Hides or shows a reverse column and keeps its width meanwhile. A call that changes nothing
// returns at once, so repeated hiding cannot disturb the remembered width.
void TLinksView::SaveZpetColumn(int column, bool hide) {
    if (hide == zpetGrid_->isColumnHidden(column)) return;
    auto& saved = core_.Layout.VazbyZpetGridWidth[static_cast<size_t>(column)];
    if (hide) {
        // A width of 0 or 1 is not remembered: the older value stays, so a column once 120 wide
        // comes back with 120.
        if (zpetGrid_->columnWidth(column) > 1) saved = zpetGrid_->columnWidth(column);
        zpetGrid_->setColumnHidden(column, true);
    } else {
        zpetGrid_->setColumnHidden(column, false);
        // At least 8 pixels, so that a column with a remembered width of 0 can still be seen and
        // dragged wider.
        zpetGrid_->setColumnWidth(column, std::max(saved, 8));
    }
}

// Rebuilds the reverse grid for the inputs that LinksSubtreeInputs finds from the node selected in
// the left tree. The current row is remembered by transmitter, owner and address and not by its
// number alone, because the new list may have other rows in other places.
void TLinksView::ZpetGridUpdate() {
    DiagCounterInc(kDiagGridRefresh);
    TDeviceTree* left = core_.ActiveLeftTree();
    const TLinksSubtree inputs = LinksSubtreeInputs(left ? left->Selected() : nullptr);
    const TTOLKElements* project = ProjectElements();
    // With no inputs or no project there is nothing to search. The grid is hidden and not just
    // emptied, since the hint appears only while both grids are hidden.
    if (inputs.objects.empty() || !project) {
        zpetRows_.clear();
        zpetGrid_->setRowCount(0);
        zpetGrid_->hide();
        usedPanel_->hide();
        ShowEmptyHint();
        ToolRefresh(false);
        return;
    }
    zpetGrid_->show();
    ShowEmptyHint();
    const TZpetColumns cols = VazbyZpetColumns(static_cast<int32_t>(inputs.objects.size()), inputs.devices,
                                               core_.LeftTreeSetup.DeviceBranch);
    SaveZpetColumn(1, !cols.showTxObject);
    SaveZpetColumn(2, !cols.showTxDevice);
    const int current = zpetGrid_->currentRow();
    int32_t txID = 0, ownerID = 0, address = 0;
    // Must be read before zpetRows_ is replaced further down. If there is no current row, or it
    // lies past the list, the search keys stay 0.
    if (current >= 0 && static_cast<size_t>(current) < zpetRows_.size()) {
        const TLinksGridRow& r = zpetRows_[static_cast<size_t>(current)];
        txID = r.txObjectID;
        ownerID = r.ownerID;
        address = r.addressValue;
    }
    if (core_.VazbyPrefixString.empty()) core_.VazbyPrefixString = PrefixFor(*zpetGrid_);
    zpetRows_ = VazbyZpetGridRows(inputs.objects, *project, separateBox_->isChecked(), core_.VazbyPrefixString).rows;
    LinksGridShowRows(*zpetGrid_, zpetRows_, 6);
    // VazbyZpetGridSelect counts rows from 1 and the widget from 0: current row 2 is passed as 3,
    // and a result of 3 selects row 2. An empty list has no row to select and is skipped.
    if (!zpetRows_.empty())
        zpetGrid_->selectRow(VazbyZpetGridSelect(zpetRows_, txID, ownerID, current + 1, address) - 1);
    usedPanel_->hide();
    HeadUpdate();
    ToolRefresh(false);
}

void TLinksView::SetLinksCaption(const std::string& caption) { sensGroup_->setTitle(QString::fromStdString(caption)); }

// Returns columns 1 to 3 of the current reverse row. Callers must expect std::out_of_range when no
// row is current.
std::array<std::string, 3> TLinksView::ZpetCurrentTexts() const {
    const int current = zpetGrid_->currentRow();
    if (current < 0 || static_cast<size_t>(current) >= zpetRows_.size())
        throw std::out_of_range("no current row in the reverse links grid");
    const TLinksGridRow& r = zpetRows_[static_cast<size_t>(current)];
    return {r.cells[1], r.cells[2], r.cells[3]};
}

// Moves the selection to the row found for these keys, counting from 1 as in ZpetGridUpdate. The
// rows are not rebuilt, so the keys are sought in the list as last filled.
void TLinksView::ZpetSelect(int32_t txID, int32_t ownerID, int32_t address) {
    if (zpetRows_.empty()) return;
    const int current = zpetGrid_->currentRow() + 1;
    zpetGrid_->selectRow(VazbyZpetGridSelect(zpetRows_, txID, ownerID, current, address) - 1);
}

// Names the entry whose links are listed: it comes from the left tree in reverse mode and from the
// right tree otherwise. Without a selection the head is hidden; a selection without a device
// leaves it shown with empty labels.
void TLinksView::HeadUpdate() {
    TEIOClass* data = SelectedData(core_.VazbyZpet ? core_.ActiveLeftTree() : core_.ActiveRightTree());
    head_->setVisible(data != nullptr);
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    if (data) EIOtoTOLK(data, device, object);
    // The bar belongs to the forward grid; ShowUsed brings it back at the next GridUpdate.
    if (core_.VazbyZpet) usedPanel_->hide();
    if (!device) {
        mainLabel_->clear();
        subLabel_->clear();
        usedPanel_->hide();
        return;
    }
    const int32_t index = object ? object->Index : -1;
    mainLabel_->setText(QString::fromStdString(device->Nazev(index, true, false, false)));
    // The second line asks Nazev with the index raised by 256: object 3 gives 259, and a device
    // without an object gives -1 + 256 = 255.
    std::string sub = device->Nazev(object ? index + 256 : 255, true, false, false);
    if (GetVazbyDebug()) sub += "    [" + device->GetFWParamsString(false, false, true) + "]";
    subLabel_->setText(QString::fromStdString(sub));
}

QTableWidget* TLinksView::ActiveGrid() const { return core_.VazbyZpet ? zpetGrid_ : grid_; }

// Must test the same flag as ActiveGrid, so that a row number from one fits the other.
const std::vector<TLinksGridRow>& TLinksView::ActiveRows() const { return core_.VazbyZpet ? zpetRows_ : rows_; }

// Looks the current row's record up afresh at each call. It gives null in another view mode, for a
// hidden grid and when no listed row is current, so callers must test the result.
TTOLKTxRec* TLinksView::SelectedTxRec() const {
    if (core_.ViewMode != kLinksViewMode) return nullptr;
    QTableWidget* g = ActiveGrid();
    const auto& rows = ActiveRows();
    const int r = g->currentRow();
    if (g->isHidden() || r < 0 || static_cast<size_t>(r) >= rows.size()) return nullptr;
    return LinksRowRecord(rows[static_cast<size_t>(r)]);
}

// Finds the record under a viewport point and, if select is set, makes its row current. A point
// below the rows selects the last row but still returns null: with 5 rows, row 4 becomes current
// and the caller gets no record.
TTOLKTxRec* TLinksView::TxRecAtPos(QTableWidget& grid, bool select, QPoint pos) {
    if (core_.ViewMode != kLinksViewMode) return nullptr;
    const int r = grid.rowAt(pos.y());
    if (select && grid.rowCount() > 0) grid.selectRow(r >= 0 ? r : grid.rowCount() - 1);
    const auto& rows = &grid == zpetGrid_ ? zpetRows_ : rows_;
    // Records are given out only for the grid in use, even though the row may already have been
    // selected above.
    if (&grid != ActiveGrid() || r < 0 || static_cast<size_t>(r) >= rows.size()) return nullptr;
    return LinksRowRecord(rows[static_cast<size_t>(r)]);
}

// Works only in the links debug mode, where it replaces the group's title with the flags worked
// out last.
void TLinksView::SetDebugCaption(const char* where, int32_t flags) {
    if (!GetVazbyDebug()) return;
    sensGroup_->setTitle(QString("Vazby - %1 - CrossAnalyse: %2")
                             .arg(where, QString::fromStdString(LinkActionFlagsToStr(flags))));
}

// Works out the flags from both trees' selection and the current row's record. The right-click and
// drop handlers call GetLinkActionFlags themselves, because they need the record under the
// pointer.
int32_t TLinksView::CurrentFlags(const char* debugWhere) {
    int32_t flags = GetLinkActionFlags(SelectedData(core_.ActiveLeftTree()), SelectedData(core_.ActiveRightTree()),
                                       SelectedTxRec(), core_.VazbyZpet);
    SetDebugCaption(debugWhere, flags);
    return flags;
}

// Sets the buttons' enabled state from the action flags. With clear the flags are taken as 0 and
// neither the trees nor the record are read, which is how GridsClear calls it when hiding.
void TLinksView::ToolRefresh(bool clear) {
    DiagCounterInc(kDiagToolRefresh);
    const int32_t flags = clear ? 0 : CurrentFlags("VazbyToolRefresh");
    const TLinksTools t = VazbyToolStates(flags);
    // Every tool runs a link action: without the routine nothing is possible.
    const bool connected = static_cast<bool>(core_.VazbyAkce);
    newButton_->setEnabled(connected && t.newTx);
    editButton_->setEnabled(connected && t.edit);
    deleteButton_->setEnabled(connected && t.del);
    retrButton_->setEnabled(connected && t.retr);
    priButton_->setEnabled(connected && t.priority);
    advanceButton_->setEnabled(connected && t.advance);
}

// Empties both grids and forgets what the popup was opened for. The row lists are cleared before
// the widgets, so no row number can lead to an old record while the tables shrink. With show,
// GridsArrange brings back the grid of the current mode, even if hide has just hidden both.
void TLinksView::GridsClear(bool hide, bool show) {
    rows_.clear();
    zpetRows_.clear();
    // Nothing may act on the old project's devices any more.
    popup_->close();
    popupRecord_ = {};
    core_.VazbyPopupInputSelected = nullptr;
    core_.VazbyPopupOutputSelected = nullptr;
    core_.VazbyPopupTxRecSelected = nullptr;
    if (hide || !show) {
        grid_->hide();
        zpetGrid_->hide();
    }
    grid_->setRowCount(0);
    zpetGrid_->setRowCount(0);
    if (show) GridsArrange(core_.VazbyZpet);
    usedPanel_->hide();
    ToolRefresh(hide);
}

// ---- commands --------------------------------------------------------------------------

void TLinksView::RunAction(uint32_t action, TEIOClass* input, TTOLKTxRec* record, TEIOClass* output) {
    // Link actions from buttons, popup and drops all pass through here; with no routine set the
    // call has no effect.
    if (core_.VazbyAkce) core_.VazbyAkce(action, input, record, output);
}

// Reads the selection at the moment of the click, whereas PopupAction uses what PopupAt stored at
// opening.
void TLinksView::ButtonAction(uint32_t action) {
    RunAction(action, SelectedData(core_.ActiveLeftTree()), SelectedTxRec(), SelectedData(core_.ActiveRightTree()));
}

// Stores what the menu is about, then prepares and opens it. popup() returns at once and the
// choice arrives later, so the handlers must find their objects in the core and in popupRecord_.
void TLinksView::PopupAt(QPoint global, int32_t tag, TEIOClass* input, TEIOClass* output, TTOLKTxRec* record) {
    core_.VazbyPopupInputSelected = input;
    core_.VazbyPopupOutputSelected = output;
    core_.VazbyPopupTxRecSelected = record;
    popupRecord_ = {};
    if (record) {
        // Owner and address are enough for LinksRowRecord to find the record again, so PopupAction
        // need not use the old pointer. A null owner means that there was no record.
        popupRecord_.owner = record->Parent();
        popupRecord_.address = record->Address();
    }
    // The check marks follow the current row, because PopupToggle changes that row's record and
    // not the stored one.
    popup_->Prepare(tag, SelectedTxRec(), static_cast<bool>(core_.VazbyAkce));
    popup_->popup(global);
}

void TLinksView::PopupAction(uint32_t action) {
    // The record may have left its list while the menu was open.
    TTOLKTxRec* record = popupRecord_.owner ? LinksRowRecord(popupRecord_) : nullptr;
    core_.VazbyPopupTxRecSelected = record;
    // Action 0 names nothing to do, and at least one of input, output and record must be there to
    // act on.
    if (action == 0 || (!core_.VazbyPopupInputSelected && !core_.VazbyPopupOutputSelected && !record)) return;
    RunAction(action, core_.VazbyPopupInputSelected, record, core_.VazbyPopupOutputSelected);
}

// Starts a new link whose input is one of the receiver's own function blocks, taken from
// GetLFBObject in place of the left tree's selection. The output must be an object; a device alone
// is not enough.
void TLinksView::PopupLocal(uint32_t lfbID) {
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    if (core_.VazbyPopupOutputSelected) EIOtoTOLK(core_.VazbyPopupOutputSelected, device, object);
    if (!object || !device) return;
    TTOLKObject* input = device->GetLFBObject(static_cast<int32_t>(lfbID), false);
    TTOLKTxRec* record = popupRecord_.owner ? LinksRowRecord(popupRecord_) : nullptr;
    RunAction(lafNewTx, input, record, core_.VazbyPopupOutputSelected);
}

// Flips a flag of the current record and rebuilds the grid in use, so that its cells show the new
// state. Both branches take care that the same record is current again afterwards.
void TLinksView::PopupToggle(TLinksRecordFlag flag) {
    TTOLKTxRec* record = SelectedTxRec();
    if (!record) return;
    VazbyToggleRecordFlag(*record, flag);
    if (core_.VazbyZpet) {
        const int32_t txID = record->GetID();
        const int32_t ownerID = record->Parent() ? record->Parent()->ID : 0;
        // Drops the low four bits, so 0x1235 becomes 0x1230; in a row's addressValue GridLeftClick
        // reads those bits as an output index. This and the other keys are collected before the
        // rebuild, which may move the current row.
        const int32_t address = record->Address() & 0xFFFF0;
        const int current = zpetGrid_->currentRow() + 1;
        ZpetGridUpdate();
        if (!zpetRows_.empty())
            zpetGrid_->selectRow(VazbyZpetGridSelect(zpetRows_, txID, ownerID, current, address) - 1);
    } else {
        // The toggled record stays the current row.
        core_.VazbyIndexSelected = record->Address() / 16;
        // The index just set counts addresses in steps of 16, so address 0x30 gives 3. GridUpdate
        // uses it up and puts -1 back.
        GridUpdate();
    }
}

// Opens the action menu without a right click: below the V button with the full flags, or at the
// pointer when the request comes from a tree.
void TLinksView::AdvanceButtonClick(bool fromTree) {
    const int32_t flags = CurrentFlags("AdvanceBtn");
    TEIOClass* input = SelectedData(core_.ActiveLeftTree());
    TEIOClass* output = SelectedData(core_.ActiveRightTree());
    TTOLKTxRec* record = SelectedTxRec();
    if (fromTree) {
        // From a tree a menu opens only for a multiple selection, and the mask leaves just the
        // clone and group bits in the tag, so other actions do not reach the menu.
        if (flags & lafInOutMulti) PopupAt(QCursor::pos(), flags & kGroupCloneFlags, input, output, record);
        return;
    }
    PopupAt(advanceButton_->mapToGlobal(QPoint(0, advanceButton_->height())), flags, input, output, record);
}

// ---- the grids' events -----------------------------------------------------------------

bool TLinksView::eventFilter(QObject* watched, QEvent* event) {
    // Stays null for objects other than the grids and their viewports, whose events go straight to
    // the base class.
    QTableWidget* grid = nullptr;
    for (QTableWidget* g : {grid_, zpetGrid_})
        if (watched == g || watched == g->viewport()) grid = g;
    if (!grid) return QWidget::eventFilter(watched, event);
    const bool onViewport = watched == grid->viewport();
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (onViewport) {
                auto* e = static_cast<QMouseEvent*>(event);
                GridMouseUp(*grid, e->button(), e->position().toPoint());
            }
            // Not consumed: the table still finishes its own handling of the release after the
            // view has acted.
            break;
        case QEvent::MouseButtonDblClick:
            if (onViewport) {
                GridDblClick(*grid, static_cast<QMouseEvent*>(event)->position().toPoint());
                return true;
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (onViewport) {
                auto* e = static_cast<QDropEvent*>(event);
                const bool drop = event->type() == QEvent::Drop;
                // Enter and move only ask whether the source is acceptable; a drop also acts on
                // it.
                if (DragDrop(*grid, e->source(), e->position().toPoint(), e->modifiers() & Qt::ShiftModifier, drop))
                    e->acceptProposedAction();
                else
                    e->ignore();
                // Consumed even when refused, so the table's own way of dropping items does not
                // run.
                return true;
            }
            break;
        case QEvent::KeyRelease:
            if (!onViewport) {
                auto* e = static_cast<QKeyEvent*>(event);
                // A key held down can send repeated releases marked as auto-repeat; skipping them
                // runs the action once, when the key is really let go.
                if (!e->isAutoRepeat()) GridKeyUp(*grid, KeyCode(e->key()), e->modifiers() & Qt::ControlModifier);
            }
            break;
        case QEvent::ContextMenu:
            // The context-menu key acts on its release; the mouse's menu opens on the button's.
            return true;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void TLinksView::GridMouseUp(QTableWidget& grid, Qt::MouseButton button, QPoint pos) {
    if (button == Qt::LeftButton) {
        GridLeftClick(grid);
        return;
    }
    if (button == Qt::RightButton) {
        TEIOClass* input = SelectedData(core_.ActiveLeftTree());
        TEIOClass* output = SelectedData(core_.ActiveRightTree());
        // Selects the row before the menu opens, since PopupAt takes the check marks from the
        // current row. Below the rows the last one becomes current while record stays null, so the
        // flags are worked out without a record.
        TTOLKTxRec* record = TxRecAtPos(grid, true, pos);
        const int32_t flags = GetLinkActionFlags(input, output, record, core_.VazbyZpet);
        SetDebugCaption("Mouse Up", flags);
        // Viewport points lie below the header row: the menu opens also on an empty part.
        PopupAt(grid.viewport()->mapToGlobal(pos), flags, input, output, record);
    }
    ToolRefresh(false);
}

// Jumps to the other end of the link: forward mode selects the transmitter in the left tree,
// reverse mode the driven output in the right tree. Tools are refreshed only if a node was found.
void TLinksView::GridLeftClick(QTableWidget& grid) {
    if (&grid != ActiveGrid()) return;
    TTOLKTxRec* record = SelectedTxRec();
    TTOLKElement* owner = record ? record->Parent() : nullptr;
    if (!owner) return;
    constexpr int32_t kInProject = 15;
    if (!core_.VazbyZpet) {
        TTOLKObject* tx = LinksTxObject(*owner, *record, ProjectElements());
        if (tx && SelectDataNode(core_.ActiveLeftTree(), tx)) ToolRefresh(false);
        return;
    }
    // The index needs no new check: SelectedTxRec returned a record only after testing this row
    // against the same list.
    const int r = grid.currentRow();
    const TLinksGridRow& row = zpetRows_[static_cast<size_t>(r)];
    // The low four bits of the address value give the output, so 0x123A yields 10; a row with no
    // text in column 4 uses output 0.
    const int32_t outputIndex = row.cells[4].empty() ? 0 : row.addressValue % 16;
    TTOLKObject* out = VazbyClickOutputObject(*record, outputIndex);
    if (out && owner->IsInArray(kInProject) && SelectDataNode(core_.ActiveRightTree(), out)) ToolRefresh(false);
}

// A double-click on a row acts as the Edit button and so obeys its enabled state; below the rows
// it does nothing.
void TLinksView::GridDblClick(QTableWidget& grid, QPoint pos) {
    if (grid.rowAt(pos.y()) < 0) return;
    if (editButton_->isEnabled()) editButton_->click();
}

// Shared by drag enter, move and drop. True means that the source was accepted, not that a link
// was made: GridDrop may still decide to do nothing.
bool TLinksView::DragDrop(QTableWidget& grid, QObject* source, QPoint pos, bool shift, bool drop) {
    if (!GridDragAccepted(source)) return false;
    if (drop) GridDrop(grid, pos, shift);
    return true;
}

// Accepts a drag only from the tree opposite the listed side: the left one in forward mode, the
// right one in reverse mode. What is dragged is taken to be that tree's selection. On success it
// is also stored in the core, so merely moving over the grid already sets it.
bool TLinksView::GridDragAccepted(QObject* source) {
    if (core_.ViewMode != kLinksViewMode) return false;
    // The source is null for a drag from another program, and qobject_cast then gives null as
    // well.
    auto* view = qobject_cast<TDeviceTreeView*>(source);
    if (!view || !view->Tree()) return false;
    TDeviceTree* from = core_.VazbyZpet ? core_.ActiveRightTree() : core_.ActiveLeftTree();
    if (view->Tree() != from) return false;
    TEIOClass* selection = SelectedData(from);
    if (!VazbyDragAccepted(selection)) return false;
    (core_.VazbyZpet ? core_.VazbyOutputSelected : core_.VazbyInputSelected) = selection;
    return true;
}

void TLinksView::GridDrop(QTableWidget& grid, QPoint pos, bool shift) {
    TEIOClass* input = SelectedData(core_.ActiveLeftTree());
    TEIOClass* output = SelectedData(core_.ActiveRightTree());
    // A link needs both ends, so the tree on the grid's own side must have a selection too.
    if (!input || !output) return;
    TTOLKTxRec* record = TxRecAtPos(grid, true, pos);
    const int32_t flags = GetLinkActionFlags(input, output, record, core_.VazbyZpet);
    SetDebugCaption("DragDrop", flags);
    // The decision may open the menu, create a link at once or do neither. A link created at once
    // gets no record, even if the drop hit a row.
    const TLinksDrop drop = VazbyDropDecision(flags, record != nullptr, shift);
    if (drop.openPopup) PopupAt(QCursor::pos(), drop.popupTag, input, output, record);
    else if (drop.runNewTx) RunAction(lafNewTx, input, nullptr, output);
}

// Edit and Delete go through the buttons, so a key works only while its button is shown and
// enabled.
void TLinksView::GridKeyUp(QTableWidget& grid, int32_t key, bool ctrl) {
    switch (VazbyKeyAction(key, ctrl)) {
        case TLinksKey::Advance: AdvanceButtonClick(false); break;
        case TLinksKey::Edit:
            if (editButton_->isVisible() && editButton_->isEnabled()) editButton_->click();
            break;
        case TLinksKey::Delete: {
            if (!deleteButton_->isVisible() || !deleteButton_->isEnabled()) break;
            // The key asks before deleting, while a mouse click on the button goes straight to
            // ButtonAction. The question carries the head's name as its title.
            const int answer = Ctx().messagePort().ShowMessage(
                MessageRequestFromFlags(LngText(nullptr, "ControlTab/DeleteSelectedQuery"),
                                        mainLabel_->text().toStdString(), MB_YESNO | MB_ICONQUESTION));
            if (answer == mrYes) deleteButton_->click();
            break;
        }
        case TLinksKey::Click: GridLeftClick(grid); break;
        case TLinksKey::WriteNow: {
            TTOLKTxRec* record = SelectedTxRec();
            // SelectedTxRec may return null, so VazbyMayWriteNow has to turn a null record down
            // before Parent() is called on it.
            if (VazbyMayWriteNow(record, core_.RFInterfaceReady))
                core_.DeviceReadWrite(record->Parent(), false);
            break;
        }
        case TLinksKey::None: break;
    }
}

// ---- column widths ---------------------------------------------------------------------

void TLinksView::ApplyWidths(const TMainWindowLayout& layout) {
    for (size_t c = 0; c < layout.VazbyGrid.size(); ++c)
        grid_->setColumnWidth(static_cast<int>(c), layout.VazbyGrid[c]);
    // Takes the remembered widths, the list that SaveZpetColumn also updates, and not
    // VazbyZpetGrid, where a hidden column stands as 0.
    for (size_t c = 0; c < layout.VazbyZpetGridWidth.size(); ++c)
        zpetGrid_->setColumnWidth(static_cast<int>(c), layout.VazbyZpetGridWidth[c]);
}

void TLinksView::StoreWidths(TMainWindowLayout& layout) const {
    for (size_t c = 0; c < layout.VazbyGrid.size(); ++c)
        layout.VazbyGrid[c] = grid_->columnWidth(static_cast<int>(c));
    // A hidden column counts as 0: the settings keep its remembered width.
    for (size_t c = 0; c < layout.VazbyZpetGrid.size(); ++c)
        layout.VazbyZpetGrid[c] = zpetGrid_->isColumnHidden(static_cast<int>(c))
                                      ? 0
                                      : zpetGrid_->columnWidth(static_cast<int>(c));
}

namespace {

// Lets a tree setup open the group menu through a port interface: the request goes on to
// AdvanceButtonClick with fromTree set, and the sender is not used.
class TLinksGroupMenu final : public ILinksGroupMenuPort {
public:
    explicit TLinksGroupMenu(TLinksView& view) : view_(&view) {}
    void VazbyAdvanceButtonClick(TTOLKTreeSetup& /*sender*/) override {
        if (view_) view_->AdvanceButtonClick(true);
    }

private:
    // Turns null by itself when the view is deleted, so a port that outlives the view does nothing
    // instead of calling a dead object.
    QPointer<TLinksView> view_;
};

}  // namespace

// The caller owns the port, and the port does not own the view.
std::unique_ptr<ILinksGroupMenuPort> LinksGroupMenuPort(TLinksView& view) {
    return std::make_unique<TLinksGroupMenu>(view);
}
