/*
 * Shows a live list of the radio devices held in a TIdentTable and lets the user filter it, find a
 * device in the project tree, or add one by drag, button or typed ID. A timer runs RefreshStep,
 * which brings grid, status, signal levels and window height in line with the table. The port owns
 * the table and the window: it feeds messages into the table and opens, reuses or closes the
 * window by flag bits. The window is deleted on close while the table stays, so closeEvent resets
 * the shared state and saves the settings.
 */
#include "gui/main/ident_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <string>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/route_ids.h"
#include "core/model/rssi_texts.h"
#include "core/model/time_codes.h"
#include "core/platform/clock.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/ident_add_tx.h"
#include "core/workspace/ident_rssi_grid.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/search_view_input.h"
#include "gui/common/typed_prompt.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/ident_grid_delegate.h"
#include "gui/main/ident_icons.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const char* key) { return Q(LngText(nullptr, key)); }

constexpr int kRefreshMs = 200;
constexpr int kMinWidth = 600;
// The column number is a shared index: kColumnKeys, settings_.ColumnWidths, the cells written in
// FillGrid and the info lines of FillRssiGrid all rely on the same order.
constexpr int kColumns = 8;
// Put before the texts of cells that also carry an icon; CellHint and the info lines trim the
// blanks off again.
constexpr int kBlanks = 4;
constexpr int kDragDistance = 10;
constexpr int kRssiColumnWidth = 72;
constexpr int kMinRowHeight = 26;  // the image list's 24-pixel icons
constexpr double kSecondsPerDay = 86400.0;
// Mask of the low four bits of TxArrayIdent. An entry with any of them set counts as part of the
// project: 4 & 15 is 4, so it belongs; 16 & 15 is 0, so it does not.
constexpr int32_t kProjectLists = 15;
const std::array<const char*, kColumns> kColumnKeys = {"Listening/ColBatt", "Listening/ColRssi", "Listening/ColRetr",
                                                       "Listening/ColID",   "Listening/ColName", "Listening/ColType",
                                                       "Listening/ColState", "Listening/ColTime"};
// Heading icons of the battery, signal and repeater columns.
constexpr std::array<int, 3> kHeaderIcons = {3, 4, 15};
// Indexed by the filter tab, so the order must stay that of kTabKeys below.
const std::array<const char*, 4> kWaitKeys = {"Listening/WaitToIniProject", "Listening/WaitToIniNewTx",
                                              "Listening/WaitToIni", "Listening/NotWaitToIni"};
const std::array<const char*, 4> kTabKeys = {"Listening/FilterProject", "Listening/FilterNew", "Listening/FilterAll",
                                             "Listening/FilterNone"};
constexpr std::array<int32_t, 4> kRowChoices = {1, 4, 8, 16};
const char* const kDragMime = "application/x-ident-grid";

QString Indent(const std::string& text) { return QString(kBlanks, ' ') + Q(text); }

// A row of any other kind gets an invalid colour, which equals what SetCell reads from a cell
// whose colour was never set, so plain rows cause no write.
QColor RowColour(TIdentRowColour colour, const QPalette& palette) {
    switch (colour) {
    case TIdentRowColour::Init: return QColor(0xFF, 0xFF, 0x00);
    case TIdentRowColour::Fresh: return QColor(0xA6, 0xCA, 0xF0);
    case TIdentRowColour::Stale: return palette.color(QPalette::Button);
    default: return {};
    }
}

// Writes a cell only where its text, icon or colour differ.
void SetCell(QTableWidget& grid, int row, int col, const QString& text, int icon, const QColor& colour) {
    QTableWidgetItem* item = grid.item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, col, item);
    }
    if (item->text() != text) item->setText(text);
    // A role that was never set reads as 0, so a new cell with icon 0 is left as it is.
    if (item->data(TIdentGridDelegate::kIconRole).toInt() != icon) item->setData(TIdentGridDelegate::kIconRole, icon);
    if (item->data(TIdentGridDelegate::kColourRole).value<QColor>() != colour)
        item->setData(TIdentGridDelegate::kColourRole, colour);
}

}  // namespace

TIdentForm::TIdentForm(TIdentTable& table, TMainWindowCore& core, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), table_(table), core_(core), settings_(LoadIdentSettings()) {
    setObjectName("IdentForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("Listening/Title"));
    setMinimumWidth(kMinWidth);
    setAcceptDrops(true);
    // While the window is open the table holds the working copy of Config, which the popup menu
    // changes; closeEvent copies it back into the settings. Mode is changed in settings_ directly.
    table_.Config = settings_.Config;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    IdentTopPanel = new QWidget(this);
    IdentTopPanel->setFixedHeight(89);
    auto* top = new QVBoxLayout(IdentTopPanel);
    IdentHeaderLabel = new QLabel(IdentTopPanel);
    IdentHeaderProgress = new QProgressBar(IdentTopPanel);
    IdentHeaderProgress->setRange(0, 100);
    IdentHeaderProgress->setTextVisible(false);
    auto* filterRow = new QHBoxLayout;
    IdentFiltrLabel = new QLabel(L("Listening/Filter"), IdentTopPanel);
    IdentFiltrLabel->setToolTip(L("Listening/FilterHint"));
    IdentFiltrTabControl = new QTabBar(IdentTopPanel);
    IdentFiltrTabControl->setObjectName("IdentFiltrTabControl");
    IdentFiltrTabControl->setToolTip(L("Listening/FilterHint"));
    for (const char* key : kTabKeys) IdentFiltrTabControl->addTab(L(key));
    // Set before currentChanged is connected below, so showing the table's tab does not run
    // UpdateStatus on a half-built window.
    IdentFiltrTabControl->setCurrentIndex(table_.FilterTab);
    IdentAdvanceButton = new QPushButton(">>", IdentTopPanel);
    filterRow->addWidget(IdentFiltrLabel);
    filterRow->addWidget(IdentFiltrTabControl, 1);
    filterRow->addWidget(IdentAdvanceButton);
    top->addWidget(IdentHeaderLabel);
    top->addWidget(IdentHeaderProgress);
    top->addLayout(filterRow);
    layout->addWidget(IdentTopPanel);

    BuildGrid();
    layout->addWidget(IdentGrid, 1);
    BuildLowerPanels();
    layout->addWidget(IdentInfoTopPanel);
    layout->addWidget(IdentInfoGroup);
    layout->addWidget(IdentRssiGroup);

    BuildConfigPopup();
    connect(IdentAdvanceButton, &QPushButton::clicked, this, [this] {
        IdentConfigPopup->popup(IdentAdvanceButton->mapToGlobal(IdentAdvanceButton->rect().bottomRight()));
    });
    connect(IdentFiltrTabControl, &QTabBar::currentChanged, this, [this](int tab) {
        table_.FilterTab = tab < 0 ? kIdentTabAll : tab;
        UpdateStatus();
    });
    connect(IdentInfoLeftButton, &QPushButton::clicked, this, [this] { SelectCurrentInTree(); });
    connect(IdentInfoAddButton, &QPushButton::clicked, this, [this] { AddCurrentToTree(); });
    connect(IdentGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { SelectCurrentInTree(); });
    connect(IdentInfoDeleteButton, &QPushButton::clicked, this, [this] { ClearCurrent(); });
    connect(IdentGrid, &QTableWidget::currentCellChanged, this, [this] {
        // FillGrid can move the current row itself when it changes the row count. Only a move from
        // outside it, by the user or by SelectTopRow, needs the row marker and the signal levels
        // redrawn here.
        if (filling_) return;
        FillGrid();
        FillRssiGrid();
    });

    IdentRefreshTimer = new QTimer(this);
    IdentRefreshTimer->setInterval(kRefreshMs);
    connect(IdentRefreshTimer, &QTimer::timeout, this, [this] {
        // Stopped during the step: a slow step must not queue the next one.
        IdentRefreshTimer->stop();
        RefreshStep();
        // The interval counts from the end of a step, so a step of 300 ms is still followed by a
        // pause of 200 ms.
        IdentRefreshTimer->start();
    });
    // Only the width is restored; the height comes from UpdateLayout within the RefreshStep that
    // follows.
    resize(std::max(settings_.FormWidth, kMinWidth), height());
    RefreshStep();
    IdentRefreshTimer->start();
}

TIdentForm::~TIdentForm() = default;

void TIdentForm::BuildGrid() {
    const std::vector<QPixmap> icons = IdentIconsList();
    IdentGrid = new QTableWidget(0, kColumns, this);
    IdentGrid->setObjectName("IdentGrid");
    IdentGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    IdentGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    IdentGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IdentGrid->verticalHeader()->hide();
    // UpdateLayout multiplies this same section size by the number of rows, so grid height and row
    // height stay in step.
    IdentGrid->verticalHeader()->setDefaultSectionSize(
        std::max(IdentGrid->verticalHeader()->defaultSectionSize(), kMinRowHeight));
    IdentGrid->setWordWrap(false);
    // The icon columns are narrower than a heading with its icon would ask for.
    IdentGrid->horizontalHeader()->setMinimumSectionSize(8);
    IdentGrid->setItemDelegate(new TIdentGridDelegate(IdentGrid, icons));
    for (int c = 0; c < kColumns; ++c) {
        const QString header = c < 3 ? Indent(LngText(nullptr, kColumnKeys[c])) : L(kColumnKeys[c]);
        auto* item = new QTableWidgetItem(header);
        if (c < 3) item->setIcon(QIcon(icons[static_cast<size_t>(kHeaderIcons[static_cast<size_t>(c)])]));
        IdentGrid->setHorizontalHeaderItem(c, item);
        IdentGrid->setColumnWidth(c, settings_.ColumnWidths[static_cast<size_t>(c)]);
    }
    // A double click on a heading fits its column to the texts.
    connect(IdentGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, IdentGrid,
            &QTableWidget::resizeColumnToContents);
    // An item view gets its mouse and tooltip events on the viewport, so the filter has to sit
    // there for GridMouse and GridToolTip to see them.
    IdentGrid->viewport()->installEventFilter(this);
}

void TIdentForm::BuildLowerPanels() {
    IdentInfoTopPanel = new QWidget(this);
    auto* buttons = new QHBoxLayout(IdentInfoTopPanel);
    IdentInfoLeftButton = new QPushButton("<< " + L("Listening/ToTreeBtn"), IdentInfoTopPanel);
    IdentInfoLeftButton->setToolTip(L("Listening/ToTreeBtnHint"));
    IdentInfoAddButton = new QPushButton("<< " + L("Listening/ToPrBtn"), IdentInfoTopPanel);
    IdentInfoAddButton->setToolTip(L("Listening/ToPrBtnHint"));
    IdentInfoDeleteButton = new QPushButton(L("Listening/DeleteBtn"), IdentInfoTopPanel);
    IdentInfoDeleteButton->setToolTip(L("Listening/DeleteBtnHint"));
    // The two share one place: equally wide, so the row does not jump when they swap.
    const int width = std::max(IdentInfoLeftButton->sizeHint().width(), IdentInfoAddButton->sizeHint().width());
    IdentInfoLeftButton->setMinimumWidth(width);
    IdentInfoAddButton->setMinimumWidth(width);
    IdentInfoAddButton->hide();  // shown in place of the select button for a device outside the project
    buttons->addWidget(IdentInfoLeftButton);
    buttons->addWidget(IdentInfoAddButton);
    buttons->addStretch(1);
    buttons->addWidget(IdentInfoDeleteButton);

    IdentInfoGroup = new QGroupBox(L("Listening/AdvanceInfoGroup"), this);
    auto* info = new QVBoxLayout(IdentInfoGroup);
    IdentInfoBottonPanel = new QWidget(IdentInfoGroup);
    auto* inner = new QVBoxLayout(IdentInfoBottonPanel);
    inner->setContentsMargins(0, 0, 0, 0);
    IdentInfoText = new QLabel(IdentInfoBottonPanel);
    IdentInfoText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(IdentInfoText);
    info->addWidget(IdentInfoBottonPanel);

    IdentRssiGroup = new QGroupBox(L("Listening/RFLevelsGroup"), this);
    auto* rssi = new QVBoxLayout(IdentRssiGroup);
    IdentRssiGrid = new QTableWidget(2, 8, IdentRssiGroup);
    IdentRssiGrid->setObjectName("IdentRssiGrid");
    IdentRssiGrid->horizontalHeader()->hide();
    IdentRssiGrid->verticalHeader()->hide();
    IdentRssiGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    IdentRssiGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    IdentRssiGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IdentRssiGrid->setSelectionMode(QAbstractItemView::NoSelection);
    IdentRssiGrid->setFocusPolicy(Qt::NoFocus);
    IdentRssiGrid->setWordWrap(false);
    IdentRssiGrid->setItemDelegate(new TIdentGridDelegate(IdentRssiGrid, IdentIconsList()));
    const int rowHeight = std::max(IdentRssiGrid->verticalHeader()->defaultSectionSize(), kMinRowHeight);
    for (int r = 0; r < 2; ++r) IdentRssiGrid->setRowHeight(r, rowHeight);
    for (int c = 0; c < 8; ++c) IdentRssiGrid->setColumnWidth(c, kRssiColumnWidth);
    // Sized to hold exactly eight columns and two rows, since both scroll bars are off. With rows
    // 30 high and a frame of 1, that is 8 * 72 + 2 = 578 by 2 * 30 + 2 = 62.
    IdentRssiGrid->setFixedSize(8 * kRssiColumnWidth + 2 * IdentRssiGrid->frameWidth(),
                                2 * rowHeight + 2 * IdentRssiGrid->frameWidth());
    rssi->addWidget(IdentRssiGrid, 0, Qt::AlignLeft);
}

void TIdentForm::BuildConfigPopup() {
    IdentConfigPopup = new QMenu(this);
    IdentPopupAddTx = IdentConfigPopup->addAction(L("Listening/PopupAddTx"));
    IdentPopupAddTx->setObjectName("IdentPopupAddTx");
    connect(IdentPopupAddTx, &QAction::triggered, this, [this] { AddTxByID(); });
    auto* clear = IdentConfigPopup->addAction(L("Listening/PopupClean"));
    clear->setObjectName("IdentPopupClearData");
    connect(clear, &QAction::triggered, this, [this] {
        table_.ClearAll();
        RefreshStep();
    });
    IdentConfigPopup->addSeparator();
    // Adds a checkable entry that switches one bit of a settings word. The bit is also kept in the
    // action's data, from which ConfigPopupShow works out the tick. The word is held by pointer,
    // so it must outlive the menu; both words used here do, being members of the table and of this
    // window.
    auto option = [this](const char* name, const char* key, int32_t* word, int32_t bit) {
        QAction* a = IdentConfigPopup->addAction(L(key));
        a->setObjectName(name);
        a->setCheckable(true);
        a->setData(bit);
        // The handler has its own copies of word and bit, as the option helper is gone once the
        // menu is built. With the word at 5 and bit 4, switching off leaves 1 and switching on
        // gives 5 again.
        connect(a, &QAction::triggered, this, [this, word, bit](bool on) {
            *word = on ? (*word | bit) : (*word & ~bit);
            RefreshStep();
        });
        return a;
    };
    int32_t* config = &table_.Config;
    int32_t* mode = &settings_.Mode;
    option("IdentPopupIniTop", "Listening/PopupIniTop", config, kIdentIniTop);
    option("IdentPopupAutoSetLeftTree", "Listening/PopupSearchInTree", config, kIdentAutoSetLeftTree);
    option("IdentPopupAutoClose", "Listening/PopupCloseAfterTree", config, kIdentAutoClose);
    option("IdentPopupAutoErase", "Listening/PopupEraseNews", config, kIdentAutoErase);
    IdentConfigPopup->addSeparator();
    option("IdentPopupAddNonIni", "Listening/PopupAddStateMsgs", config, kIdentAddNonIni);
    IdentConfigPopup->addSeparator();
    IdentPopupSizeMenu = IdentConfigPopup->addMenu(L("Listening/PopupRows"));
    IdentPopupSizeMenu->menuAction()->setObjectName("IdentPopupSizeMenu");
    for (int32_t rows : kRowChoices) {
        // The captions are fixed texts with a leading blank.
        QAction* a = IdentPopupSizeMenu->addAction(" " + QString::number(rows));
        a->setObjectName("IdentPopupSize" + QString::number(rows));
        a->setCheckable(true);
        // Clicking the size already chosen would take its tick away; ConfigPopupShow sets the
        // ticks anew from RowCount before the menu opens again.
        connect(a, &QAction::triggered, this, [this, rows] {
            settings_.RowCount = rows;
            RefreshStep();
        });
    }
    option("IdentPopupSortLastMsg", "Listening/PopupSort", config, kIdentSortLastMsg);
    option("IdentPopupdBm", "Listening/PopupdBm", mode, kIdentModeDbm);
    option("IdentPopupInfoShow", "Listening/PopupShowInfo", mode, kIdentModeInfo);
    option("IdentPopupRssiShow", "Listening/PopupShowRFLevels", mode, kIdentModeRssi);
    connect(IdentConfigPopup, &QMenu::aboutToShow, this, [this] { ConfigPopupShow(); });
}

// Brings the menu in line with the current words each time it is about to open. The table's Config
// can change apart from the menu, so ticks from the last opening are not relied on.
void TIdentForm::ConfigPopupShow() {
    for (QAction* a : IdentConfigPopup->actions()) {
        const QString name = a->objectName();
        if (name == "IdentPopupClearData") a->setEnabled(!table_.Empty());
        if (!a->isCheckable()) continue;
        // Tells by name which word the entry's bit belongs to. A new option on settings_.Mode must
        // be added to this list, or its tick would be read from the table's Config.
        const bool mode = name == "IdentPopupdBm" || name == "IdentPopupInfoShow" || name == "IdentPopupRssiShow";
        const int32_t word = mode ? settings_.Mode : table_.Config;
        // setChecked does not emit triggered, so setting the ticks does not write the words back
        // or start a refresh.
        a->setChecked((word & a->data().toInt()) != 0);
        // Options for developers show while they are on, so they can be switched off.
        if (name == "IdentPopupAddNonIni") a->setVisible(a->isChecked() || DbgFcnTest(8));
        if (name == "IdentPopupSortLastMsg") a->setVisible(a->isChecked() || DbgFcnOn());
        if (name == "IdentPopupdBm" || name == "IdentPopupInfoShow") a->setVisible(a->isChecked() || DbgModeOn());
    }
    IdentPopupAddTx->setVisible(DbgFcnTest(0x10));
    // The sizes form no action group; this comparison is what leaves one ticked at most. A
    // RowCount outside the choices, such as 0, ticks none.
    for (QAction* a : IdentPopupSizeMenu->actions())
        a->setChecked(a->objectName() == "IdentPopupSize" + QString::number(settings_.RowCount));
}

TIdentRec* TIdentForm::CurrentEntry() const {
    // Grid rows count from 0 and table rows from 1, so grid row 2 asks for table row 3, and no
    // current row (-1) asks for row 0.
    TIdentRec* rec = table_.EntryAtRow(IdentGrid->currentRow() + 1);
    // An entry with DevID 0 is an empty slot and is reported as none. The pointer leads into the
    // table's own Entries, so it must not be kept across a call that clears or renumbers them.
    return rec && rec->DevID != 0 ? rec : nullptr;
}

int32_t TIdentForm::CurrentDevID() const {
    const TIdentRec* rec = CurrentEntry();
    return rec ? rec->DevID : 0;
}

// Fills the grid first so that it has the table's present rows before one is chosen. It leaves
// RefreshNames out, because the table calls this through its hook while it is processing an entry.
void TIdentForm::SelectTopRow() {
    FillGrid();
    if (IdentGrid->rowCount() > 0) IdentGrid->setCurrentCell(0, 3);
    IdentGrid->scrollToTop();
}

// The order matters. Names come first, as refreshing them may drop entries. FillGrid then sets the
// rows and ends the waiting state, FillRssiGrid takes its info lines from the cells just written,
// and UpdateLayout measures last, when all texts are final.
void TIdentForm::RefreshStep() {
    table_.RefreshNames();
    FillGrid();
    UpdateStatus();
    FillRssiGrid();
    UpdateLayout();
}

void TIdentForm::FillGrid() {
    // Changing the row count moves the current row, whose signal comes back here.
    if (filling_) return;
    const QScopedValueRollback<bool> guard(filling_, true);
    const TDateTime now = Ctx().clock().Now();
    const int highest = table_.HighestRow();
    // The first entry ends the waiting state, and with it the compact window of UpdateLayout.
    // Emptying the list later does not bring it back; ShowIdentForm can, with flag 4.
    if (highest > 0) table_.Waiting = false;
    IdentGrid->setRowCount(highest);
    // Read after setRowCount, which moves or drops the current row when its row disappears.
    const int current = IdentGrid->currentRow();
    for (int row = 1; row <= highest; ++row) {
        TIdentRec* rec = table_.EntryAtRow(row);
        QTableWidget& g = *IdentGrid;
        // A row without a device below the highest one keeps its place in the grid, so its old
        // texts, icons and colour must be wiped.
        if (!rec || rec->DevID == 0) {
            for (int c = 0; c < kColumns; ++c) SetCell(g, row - 1, c, {}, 0, {});
            continue;
        }
        const QColor colour = RowColour(IdentRowColour(*rec, now), palette());
        // Times are in days, so the difference is scaled to seconds: 0.0005 days are 43.2 seconds.
        // An entry without a message time, or one a day old or more, shows no time.
        const double age = (now - rec->LastMsgTime) * kSecondsPerDay;
        const QString time = rec->LastMsgTime > 0 && age < kSecondsPerDay ? Q(SecondsToTimeText(age, 0, false)) : QString();
        const uint8_t length = rec->StateData[0];
        QString state;
        // The text for an initial message wins for two seconds after LastIniMsgTime, and for as
        // long as bit 0x80 of StateData[2] is set. Otherwise the state text shows, provided
        // StateData[0] is not zero; without state data the cell stays empty.
        if ((rec->LastIniMsgTime > 0 && (now - rec->LastIniMsgTime) * kSecondsPerDay < 2) || (rec->StateData[2] & 0x80))
            state = L("Listening/InitialMessage");
        else if (length != 0)
            state = Q(rec->State);
        const int32_t rssi = rec->ACKUsed ? rec->Rssi[3] : rec->Rssi[7];
        QString battery = QString(kBlanks, ' ');
        // Stays -1 until there is state data. After that, bit 0x40 of StateData[2] chooses between
        // the low and the good battery, in text and icon alike.
        int batteryIcon = -1;
        if (length != 0) {
            const bool low = (rec->StateData[2] & 0x40) != 0;
            battery += low ? L("Listening/BatteryLowLevel") : L("Listening/BatteryGood");
            batteryIcon = low ? 2 : 1;
        }
        const std::string retr = IdentRetrText(rec->B12RT);
        const bool inProject = (rec->TxArrayIdent & kProjectLists) != 0;
        // Icon 8 marks a device outside the project. Within it, 10 marks one that
        // SelectCurrentInTree last failed to find in the tree, and 9 the others.
        const int deviceIcon = !inProject ? 8 : (rec->TreeNotFound ? 10 : 9);
        // Only a negative level counts as a reading; at 0 or above the cell keeps nothing but its
        // leading blanks.
        const QString signal = rssi < 0 ? Q(RssiToText(rssi, (settings_.Mode & kIdentModeDbm) != 0, true)) : QString();
        SetCell(g, row - 1, 0, battery, batteryIcon, colour);
        SetCell(g, row - 1, 1, QString(kBlanks, ' ') + signal, IdentRssiIcon(rssi), colour);
        SetCell(g, row - 1, 2, Indent(retr), retr.empty() ? 0 : 14, colour);
        // Icon 12 marks the current row, which is why a change of row has to fill the grid again.
        SetCell(g, row - 1, 3, Indent(FormatTolkID(rec->DevID)), row - 1 == current ? 12 : 0, colour);
        SetCell(g, row - 1, 4, QString(kBlanks + 1, ' ') + Q(rec->TxName), deviceIcon, colour);
        SetCell(g, row - 1, 5, Q(rec->TxType), 0, colour);
        SetCell(g, row - 1, 6, state, 0, colour);
        SetCell(g, row - 1, 7, time, 0, colour);
        rec->Change = false;
    }
}

void TIdentForm::FillRssiGrid() {
    TIdentRec* rec = CurrentEntry();
    const bool has = rec != nullptr;
    // Without a current entry the empty grid is still written to the cells, which removes the
    // levels of the device shown before.
    const TIdentRssiGrid cells = has ? IdentRssiGridOf(*rec, (settings_.Mode & kIdentModeDbm) != 0) : TIdentRssiGrid{};
    for (int c = 0; c < 8; ++c) {
        // Columns are hidden for an entry only: with Columns at 4, columns 4 to 7 go. Without an
        // entry all eight show, empty and disabled.
        IdentRssiGrid->setColumnHidden(c, has && c >= cells.Columns);
        for (int r = 0; r < 2; ++r) {
            const TIdentRssiCell& cell = cells.Cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            SetCell(*IdentRssiGrid, r, c, Q(cell.Text), cell.Icon, {});
        }
    }
    IdentRssiGrid->setEnabled(has);
    const bool inProject = has && (rec->TxArrayIdent & kProjectLists) != 0;
    // One of the two buttons shows: select for a device in the project, add for one outside it.
    // With no entry the last choice stays, disabled, so the row does not change when the selection
    // is lost; the other branch brings the select button back if both were hidden.
    if (has) {
        IdentInfoLeftButton->setVisible(inProject);
        IdentInfoAddButton->setVisible(!inProject);
    } else if (IdentInfoLeftButton->isHidden() && IdentInfoAddButton->isHidden()) {
        IdentInfoLeftButton->setVisible(true);
    }
    IdentInfoLeftButton->setEnabled(has);
    IdentInfoAddButton->setEnabled(has);
    IdentInfoDeleteButton->setEnabled(has);
    QString title = L("Listening/AdvanceInfoGroup");
    if (has) title += " [ID: " + Q(FormatTolkID(rec->DevID)) + "] ";
    if (IdentInfoGroup->title() != title) IdentInfoGroup->setTitle(title);
    IdentInfoBottonPanel->setVisible(has);
    if (has) {
        // The row's texts at full length, which the grid's columns may cut.
        QStringList lines;
        const int row = IdentGrid->currentRow();
        // Name, type and state first, then battery, signal and repeater. The ID already stands in
        // the group's title, and the time is left out.
        for (int c : {4, 5, 6, 0, 1, 2}) {
            const QTableWidgetItem* item = IdentGrid->item(row, c);
            const QString text = item ? item->text().trimmed() : QString();
            if (!text.isEmpty()) lines << L(kColumnKeys[static_cast<size_t>(c)]) + ": " + text;
        }
        const QString text = lines.join('\n');
        if (IdentInfoText->text() != text) IdentInfoText->setText(text);
    }
}

// Sets the header text and also the sniffer's two search flags, so what the sniffer is asked to
// report follows the tab and the menu at every refresh. A closed port turns both flags off,
// whatever the tab.
void TIdentForm::UpdateStatus() {
    TRF868SnifferKernel& sniffer = *core_.SnifferKernel;
    const int tab = IdentFiltrTabControl->currentIndex();
    const bool open = core_.KomKernel->Opened();
    QString text;
    if (open) {
        const int highest = table_.HighestRow();
        if (highest == 0)
            text = L(kWaitKeys[static_cast<size_t>(std::clamp(tab, 0, 3))]);
        else
            text = highest == 1 ? L("Listening/Listen1Tx") : L("Listening/ListenMoreTx");
        const bool addAll = (table_.Config & kIdentAddNonIni) != 0;
        // The last tab switches both flags off. The project tab leaves SearchListenMode off but
        // still passes the option for all messages on; the other tabs turn the mode on. With no
        // current tab (-1) the flags keep their values.
        if (tab == kIdentTabNone) {
            sniffer.SearchListenMode = false;
            sniffer.SearchListenAll = false;
        } else if (tab >= 0) {
            sniffer.SearchListenMode = tab != kIdentTabProject;
            sniffer.SearchListenAll = addAll;
        }
    } else {
        text = L("Listening/Disconnected");
        sniffer.SearchListenMode = false;
        sniffer.SearchListenAll = false;
    }
    IdentHeaderProgress->setValue(IdentHeaderProgress->maximum() - 1);
    if (IdentHeaderLabel->text() != text) IdentHeaderLabel->setText(text);
}

void TIdentForm::UpdateLayout() {
    const int highest = table_.HighestRow();
    // While waiting for the first device only the top panel shows, whatever the options say.
    const bool compact = table_.Waiting && highest == 0;
    const bool info = !compact && (settings_.Mode & kIdentModeInfo) != 0;
    const bool rssi = !compact && (settings_.Mode & kIdentModeRssi) != 0;
    int gridHeight = 0;
    if (!compact) {
        const int rowHeight = IdentGrid->verticalHeader()->defaultSectionSize();
        // A chosen row count fixes the grid's height; at 0 the grid grows with the list, and with
        // an empty list it has no height and is hidden.
        const int rows = settings_.RowCount > 0 ? settings_.RowCount : highest;
        // Room for the heading and a spare row besides the chosen rows.
        if (rows * rowHeight > 0) gridHeight = (rows + 2) * rowHeight + 5;
    }
    IdentGrid->setVisible(gridHeight > 0);
    if (gridHeight > 0) IdentGrid->setFixedHeight(gridHeight);
    IdentInfoTopPanel->setVisible(!compact);
    IdentInfoGroup->setVisible(info);
    IdentRssiGroup->setVisible(rssi);
    // Texts changed in this step: the parts' layouts must know before their heights are taken.
    for (QWidget* part : {IdentInfoTopPanel, IdentInfoBottonPanel, static_cast<QWidget*>(IdentInfoGroup),
                          static_cast<QWidget*>(IdentRssiGroup)})
        if (part->isVisibleTo(this)) part->layout()->activate();
    // Adds up the shown parts. Four rows of 30 make a grid of (4 + 2) * 30 + 5 = 185.
    int total = IdentTopPanel->height() + gridHeight;
    if (!compact) total += IdentInfoTopPanel->sizeHint().height();
    if (info) total += IdentInfoGroup->sizeHint().height();
    if (rssi) total += IdentRssiGroup->sizeHint().height();
    // The height is dictated by the content, so the user can change only the width; that is why
    // closeEvent saves the width alone.
    setFixedHeight(total);
}

void TIdentForm::SelectCurrentInTree() {
    TIdentRec* rec = CurrentEntry();
    // Devices outside the project are not searched for; this also covers a double click on their
    // row, where no disabled button stands in the way.
    if (!rec || !(rec->TxArrayIdent & kProjectLists)) return;
    const bool found = core_.LeftTreeSearchAndSelectID(rec->DevID, nullptr) >= 0;
    // Kept in the entry so that the next FillGrid shows the matching device icon.
    rec->TreeNotFound = !found;
    // Closing empties the table, so rec must not be used after this. The window itself is deleted
    // later, from the event loop, which lets the button's handler finish first.
    if (found && (table_.Config & kIdentAutoClose)) close();
}

// Does by button what a drag of the row does: it asks the tree view for a drop with the grid as
// source, at a fixed point near its top left corner. The left tree takes it if visible, otherwise
// the project tree; with neither there, only the refresh happens.
void TIdentForm::AddCurrentToTree() {
    if (!CurrentEntry() || !parentWidget()) return;
    auto* left = parentWidget()->findChild<TDeviceTreeView*>("LeftTreeView");
    TDeviceTreeView* target = left && left->isVisible() ? left : parentWidget()->findChild<TDeviceTreeView*>("ProjectTreeView");
    if (target) target->DragDecision(IdentGrid, QPoint(10, 10), true);
    RefreshStep();
}

void TIdentForm::ClearCurrent() {
    TIdentRec* rec = CurrentEntry();
    if (!rec) return;
    // The entry's index is its distance from the start of Entries: a pointer to the third entry
    // gives 2.
    table_.ClearAndRenumber(static_cast<int>(rec - table_.Entries.data()));
    RefreshStep();
}

void TIdentForm::AddTxByID() {
    std::string id;
    // The check function leaves the accepted ID in id while the prompt runs; a prompt that is
    // given up ends here with nothing added.
    if (!AskTypedValue(this, L("SearchTab/AddElement"), L("SearchTab/InputID"), "??????",
                       [&id](const std::string& typed) { return TakeAddSearchID(typed, id); }))
        return;
    TTOLKObject* obj = IdentAddTxByID(*core_.RFKernel, id);
    if (!obj) {
        Ctx().messagePort().ShowMessage(MessageRequestFromFlags(LngText(nullptr, "Listening/AddTxNotValid"),
                                                                LngText(nullptr, "Listening/Title"),
                                                                MB_OK | MB_ICONWARNING));
        return;
    }
    // The port connects this to ShowIdentForm, which puts the object into the table.
    if (OnAddObject) OnAddObject(obj);
}

// Serves both the question during a drag and the drop itself; the answer is the same, but only
// with drop set is the object added. The tree's drag carries no data, so the object is taken from
// the node selected in the source tree. Drags from other widgets or other trees are turned down.
bool TIdentForm::TreeDrop(QObject* source, bool drop) {
    auto* view = qobject_cast<TDeviceTreeView*>(source);
    if (!view || (view->objectName() != "LeftTreeView" && view->objectName() != "ProjectTreeView")) return false;
    const TTreeNode* node = view->Tree() ? view->Tree()->Selected() : nullptr;
    TTOLKObject* obj = node ? IdentDropObject(node->Data()) : nullptr;
    if (!obj) return false;
    if (drop && OnAddObject) OnAddObject(obj);
    return true;
}

void TIdentForm::dragEnterEvent(QDragEnterEvent* event) {
    if (TreeDrop(event->source(), false)) event->acceptProposedAction();
    else event->ignore();
}

void TIdentForm::dragMoveEvent(QDragMoveEvent* event) {
    if (TreeDrop(event->source(), false)) event->acceptProposedAction();
    else event->ignore();
}

void TIdentForm::dropEvent(QDropEvent* event) {
    if (TreeDrop(event->source(), true)) event->acceptProposedAction();
    else event->ignore();
}

bool TIdentForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == IdentGrid->viewport()) {
        // Tooltip events end here even when there is no hint, so the view's own tooltip handling
        // does not follow. Mouse events go on to the grid unless a drag was carried out.
        if (event->type() == QEvent::ToolTip) return GridToolTip(event);
        if (GridMouse(event)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A drag of the grid starts after 10 pixels of movement with the left button down; the
// trees ask the window for the row's transmitter when it drops.
bool TIdentForm::GridMouse(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The press is only noted and passed on, so the grid makes the pressed row current before
        // a drag reads CurrentEntry.
        dragArmed_ = mouse->button() == Qt::LeftButton;
        dragStart_ = mouse->position().toPoint();
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        dragArmed_ = false;
        return false;
    }
    if (event->type() != QEvent::MouseMove || !dragArmed_) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The distance is the sum of both directions: a move of 6 across and 4 down gives 10 and
    // starts the drag, 5 and 4 give 9 and do not.
    if (!(mouse->buttons() & Qt::LeftButton) || (mouse->position().toPoint() - dragStart_).manhattanLength() < kDragDistance)
        return false;
    // Disarmed before exec, which takes over the mouse until the drop; the release may never
    // arrive here, and a later move must not start a second drag.
    dragArmed_ = false;
    if (!CurrentEntry()) return false;
    // The grid is the drag's source, the same object AddCurrentToTree passes, so a tree's handler
    // sees one source for both ways.
    auto* drag = new QDrag(IdentGrid);
    auto* mime = new QMimeData;
    mime->setData(kDragMime, QByteArray::number(CurrentDevID()));
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    return true;
}

// The hint of a cell is its text without the leading blanks, but only when it does not fit.
QString TIdentForm::CellHint(int row, int col) const {
    const QTableWidgetItem* item = IdentGrid->item(row, col);
    if (!item) return {};
    const QString text = item->text().trimmed();
    // Measured with the leading blanks, as the cell holds them, plus 5 pixels. In a column 72 wide
    // a text of 66 gives 71 and no hint, while 67 gives 72 and shows one.
    const int needed = IdentGrid->fontMetrics().horizontalAdvance(item->text()) + 5;
    return needed < IdentGrid->columnWidth(col) ? QString() : text;
}

bool TIdentForm::GridToolTip(QEvent* event) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = IdentGrid->indexAt(help->pos());
    const QString hint = index.isValid() ? CellHint(index.row(), index.column()) : QString();
    // Hides a hint left from another cell when the pointer comes to one that needs none.
    if (hint.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), hint, IdentGrid->viewport());
    return true;
}

// The table and the sniffer outlive the window, so listening, the tab and the search flags are
// switched off here. The timer stops first, as a further step would set the flags again from the
// tab still shown. Config and the widths are collected before saving. Deleting the window without
// closing it skips all of this.
void TIdentForm::closeEvent(QCloseEvent* event) {
    IdentRefreshTimer->stop();
    table_.Listening = false;
    table_.FilterTab = kIdentTabNone;
    core_.SnifferKernel->SearchListenMode = false;
    core_.SnifferKernel->SearchListenAll = false;
    settings_.Config = table_.Config;
    settings_.FormWidth = width();
    for (int c = 0; c < kColumns; ++c) settings_.ColumnWidths[static_cast<size_t>(c)] = IdentGrid->columnWidth(c);
    SaveIdentSettings(settings_);
    table_.ClearAll();
    QWidget::closeEvent(event);
}

// ---- the main window's port -----------------------------------------------------------------

TQtIdentFormPort::TQtIdentFormPort(TMainWindowCore& core, QWidget* mainForm)
    : core_(core), mainForm_(mainForm), table_(std::make_unique<TIdentTable>(Ctx().clock())) {
    table_->Hooks.FindID = [this](int32_t id) { return core_.RFKernel->HledejID(id); };
    table_->Hooks.SelectInLeftTree = [this](int32_t id) { return core_.LeftTreeSearchAndSelectID(id, nullptr) >= 0; };
    // The window is the timer's context object, so if it is deleted before the timer fires, the
    // call is dropped.
    table_->Hooks.CloseWindow = [this] {
        // Not while the table is at work: the window goes once the message is done.
        if (form_) QTimer::singleShot(0, form_.data(), &QWidget::close);
    };
    table_->Hooks.TopRowSelected = [this] {
        // The grid only: a name refresh here could drop the entry being processed.
        if (form_) form_->SelectTopRow();
    };
}

TQtIdentFormPort::~TQtIdentFormPort() {
    // The window holds a reference to the table owned by this port, so it has to go before the
    // port's members are destroyed.
    if (form_) delete form_.data();
}

void TQtIdentFormPort::CloseIdentForm() {
    table_->Listening = false;
    if (form_) {
        form_->close();
        // close only schedules the deletion. Deleting at once leaves form_ empty, which
        // ShowIdentForm needs in order to build a new window right after this call.
        delete form_.data();
    }
}

// Opens the window or reuses the open one. Bit 1 forces a new window, 2 clears the last table
// slot, 4 and 8 switch the waiting state on and off, 0x10 to 0x40 choose the tab, and 0x100 stands
// for a call from the tree. A window that is no longer listening is replaced too.
void TQtIdentFormPort::ShowIdentForm(TTOLKObject* object, int32_t flags) {
    if (form_ && (!table_->Listening || (flags & 1))) CloseIdentForm();
    table_->Listening = false;
    bool created = false;
    if (!form_) {
        form_ = new TIdentForm(*table_, core_, mainForm_);
        // Called from within the window's own methods. With flags 0 and Listening still on,
        // ShowIdentForm reuses the window, so it is not deleted while one of its methods is
        // running.
        form_->OnAddObject = [this](TTOLKObject* obj) {
            if (form_ && table_->Listening) ShowIdentForm(obj, 0);
        };
        created = true;
        flags |= 2;
    }
    if (flags & 2) table_->ClearAndRenumber(TIdentTable::kEntries - 1);
    if (flags & 4) table_->Waiting = true;
    // Tested after bit 4, so with both bits set the waiting state ends up off.
    if (flags & 8) table_->Waiting = false;
    if (created) {
        // Fixes the height before the window is centred; otherwise the position would be worked
        // out from an outdated size.
        form_->RefreshStep();
        if (mainForm_) form_->move(mainForm_->geometry().center() - form_->rect().center());
        form_->show();
    }
    int tab = form_->IdentFiltrTabControl->currentIndex();
    if (flags & 0x10) tab = kIdentTabNone;
    // Bits 0x20 and 0x40 add to the present tab: new plus project makes all. Both bits on the last
    // tab first give project, then all; with 0x10 also set the old tab is dropped before that.
    if (flags & 0x20) tab = (tab == kIdentTabNew || tab == kIdentTabAll) ? kIdentTabAll : kIdentTabProject;
    if (flags & 0x40) tab = (tab == kIdentTabProject || tab == kIdentTabAll) ? kIdentTabAll : kIdentTabNew;
    form_->IdentFiltrTabControl->setCurrentIndex(tab);
    // Set directly as well, because the tab bar sends no signal when its index does not change.
    table_->FilterTab = tab;
    table_->Listening = true;
    if (object) table_->ProcessMessage(nullptr, object, true);
    // Set after the object has been processed, so the value from this call applies to the messages
    // that follow.
    table_->AutoSelectClose = (flags & 0x100) != 0;
    // Holds only for a window this call created; one that was already open is not marked for
    // closing.
    table_->CloseAfterSelect = (flags & 0x100) && created;
    openedFromTree_ = (flags & 0x100) != 0;
    form_->RefreshStep();
}

int32_t TQtIdentFormPort::IdentFormSelectedID() const { return form_ && form_->isVisible() ? form_->CurrentDevID() : 0; }

bool TQtIdentFormPort::IdentFormActive() const { return form_ && table_->Listening; }

// openedFromTree_ keeps its value when the window closes, so it counts only together with an
// existing window.
bool TQtIdentFormPort::IdentFormOpenedFromTree() const { return form_ && openedFromTree_; }

void TQtIdentFormPort::IdentFormAddMessage(TTOLKMessage& message, TTOLKObject* object, int32_t) {
    // Without a window messages are not collected, so a new window does not start with devices
    // heard before it opened.
    if (form_) table_->ProcessMessage(&message, object, false);
}
