/*
 * Builds the controls of three debug pages and turns their signals into calls on an attached
 * engine. The engine writes rows into the shared texts_ buffer, and a grid's Show displays them
 * before the next grid reuses the buffer. The constructor builds the pages and then attaches no
 * engine, so the command buttons start disabled; SetTexts supplies captions and lamp combo
 * entries, and Attach brings in the engine. The engine and the language document are held as plain
 * pointers, so both must stay alive while they are set.
 */
#include "gui/devices/dali/dali_debug_pages.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>
#include <vector>

#include "core/devices/dali/dali_dbg_cmd_items.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"
#include "gui/common/grid_columns.h"
#include "gui/devices/dali/dali_driver_cmd_page.h"
#include "gui/devices/dali/dali_text_grid.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The lamp commands act on the short-address slots only.
constexpr int kLampSlots = 64;

TDaliTextGrid* AddGrid(QWidget* parent, QBoxLayout* layout, const char* name) {
    auto* grid = new TDaliTextGrid(parent);
    grid->setObjectName(name);
    // Stretch 1 gives the grid whatever height the rest of the column leaves over.
    layout->addWidget(grid, 1);
    return grid;
}

QPushButton* AddButton(QWidget* parent, QBoxLayout* row, const char* name, const QString& caption = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Inside a dialog, Qt would otherwise let Enter press a push button with auto-default on, and
    // several of these act on the device.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

QComboBox* AddCombo(QWidget* parent, QBoxLayout* row, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // Entries are added after creation, and some change with the language, so the width has to
    // follow the contents.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(c);
    return c;
}

}  // namespace

TDaliDebugPages::TDaliDebugPages(QWidget* cachePage, QWidget* lampsPage, QWidget* diagPage) {
    BuildCachePage(cachePage);
    BuildLampsPage(lampsPage);
    BuildDiagPage(diagPage);
    // Has to come after all three builders: Attach touches the command panel, the diagnostics
    // buttons and the lamp grid and combos, which are null until built.
    Attach(nullptr);
}

TDaliDebugPages::~TDaliDebugPages() = default;

void TDaliDebugPages::BuildCachePage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    auto* tools = new QHBoxLayout;
    dbgMem6ReadBtn = AddButton(page, tools, "dbgMem6ReadBtn", "M6Rd");
    dbgMem6WriteBtn = AddButton(page, tools, "dbgMem6WriteBtn", "M6Wr");
    // This button and the next two stay blank until SetTexts, while M6Rd and M6Wr are fixed texts.
    dbgRCacheRefreshBtn = AddButton(page, tools, "dbgRCacheRefreshBtn");
    dbgShowCmdBtn = AddButton(page, tools, "dbgShowCmdBtn");
    dbgShowLogBtn = AddButton(page, tools, "dbgShowLogBtn");
    tools->addStretch(1);
    column->addLayout(tools);
    connect(dbgMem6ReadBtn, &QPushButton::clicked, this, &TDaliDebugPages::dbgMem6ReadBtnClick);
    connect(dbgMem6WriteBtn, &QPushButton::clicked, this, &TDaliDebugPages::dbgMem6WriteBtnClick);
    connect(dbgRCacheRefreshBtn, &QPushButton::clicked, this, &TDaliDebugPages::dbgRCacheRefreshBtnClick);
    connect(dbgShowCmdBtn, &QPushButton::clicked, this, &TDaliDebugPages::dbgShowCmdBtnClick);
    connect(dbgShowLogBtn, &QPushButton::clicked, this, [this] {
        // The callback is looked up at click time, so the owner may set it after construction or
        // leave it empty.
        if (OnShowLog) OnShowLog();
    });

    auto* body = new QHBoxLayout;
    dbgRCacheGroup = new QGroupBox(page);
    dbgRCacheGroup->setObjectName("dbgRCacheGroup");
    auto* cache = new QVBoxLayout(dbgRCacheGroup);
    dbgRCacheGrid = AddGrid(dbgRCacheGroup, cache, "dbgRCacheGrid");
    body->addWidget(dbgRCacheGroup, 1);
    dbgCmdPanel = new TDaliDriverCmdPage(page);
    body->addWidget(dbgCmdPanel);
    column->addLayout(body, 1);
}

void TDaliDebugPages::BuildLampsPage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    dbgLampsPanel = new QWidget(page);
    dbgLampsPanel->setObjectName("dbgLampsPanel");
    // A plain QWidget has no double-click signal, so double clicks on the panel are caught in
    // eventFilter.
    dbgLampsPanel->installEventFilter(this);
    auto* row = new QHBoxLayout(dbgLampsPanel);
    row->setContentsMargins(0, 0, 0, 0);
    dbgLampsRefreshBtn = AddButton(dbgLampsPanel, row, "dbgLampsRefreshBtn");
    connect(dbgLampsRefreshBtn, &QPushButton::clicked, this, &TDaliDebugPages::dbgLampsPanelDblClick);
    dbgLampsGrCombo = AddCombo(dbgLampsPanel, row, "dbgLampsGrCombo");
    dbgLampsRSCombo = AddCombo(dbgLampsPanel, row, "dbgLampsRSCombo");
    dbgLampsCSCombo = AddCombo(dbgLampsPanel, row, "dbgLampsCSCombo");
    // activated fires only for a user's choice, so FillLampCombos and the reset to index 0 can
    // change the index without sending a lamp command. The lambda passes the combo along because
    // one handler serves all three.
    for (QComboBox* c : {dbgLampsGrCombo, dbgLampsRSCombo, dbgLampsCSCombo})
        connect(c, &QComboBox::activated, this, [this, c](int index) { dbgLampsCmdComboChange(c, index); });
    row->addStretch(1);
    column->addWidget(dbgLampsPanel);
    dbgLampsGrid = AddGrid(page, column, "dbgLampsGrid");
    connect(dbgLampsGrid, &QTableWidget::currentCellChanged, this, &TDaliDebugPages::UpdateLampCombos);
}

void TDaliDebugPages::BuildDiagPage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    DDiagReadDrvDataBtn = AddButton(page, row, "DDiagReadDrvDataBtn", "ReadData");
    connect(DDiagReadDrvDataBtn, &QPushButton::clicked, this, &TDaliDebugPages::DDiagReadDrvDataBtnClick);
    DDiagCmd1Btn = AddButton(page, row, "DDiagCmd1Btn", "DiagCmd");
    connect(DDiagCmd1Btn, &QPushButton::clicked, this, &TDaliDebugPages::DDiagCmd1BtnClick);
    DDiagCmdRstPwrCombo = AddCombo(page, row, "DDiagCmdRstPwrCombo");
    DDiagCmdMeasCombo = AddCombo(page, row, "DDiagCmdMeasCombo");
    DDiagCmdTestCombo = AddCombo(page, row, "DDiagCmdTestCombo");
    DDiagCmdClrCombo = AddCombo(page, row, "DDiagCmdClrCombo");
    for (auto [combo, items] : {std::pair{DDiagCmdRstPwrCombo, DDiagResetItems()}, std::pair{DDiagCmdMeasCombo, DDiagMeasureItems()},
                                std::pair{DDiagCmdTestCombo, DDiagTestItems()}, std::pair{DDiagCmdClrCombo, DDiagClearItems()}})
        for (const std::string& item : items) combo->addItem(Q(item));
    // Connected after the fill, because adding the first item to an empty combo already changes
    // its index; the handler then runs only for later changes.
    connect(DDiagCmdRstPwrCombo, &QComboBox::currentIndexChanged, this, &TDaliDebugPages::DDiagCmdRstPwrComboChange);
    row->addStretch(1);
    column->addLayout(row);
    DDiagDataGrid = AddGrid(page, column, "DDiagDataGrid");
    connect(DDiagDataGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TDaliDebugPages::DDiagDataGridDblClick);
}

void TDaliDebugPages::SetTexts(const LanguageDocument* lng) {
    // Stored before FillLampCombos runs, as that method reads lng_ and takes no argument.
    lng_ = lng;
    dbgRCacheRefreshBtn->setText(Q(LngText(lng, "DALIConfig/DbgShowCacheBtn")));
    dbgShowCmdBtn->setText(Q(LngText(lng, "DALIConfig/DbgShowCmdBtn")));
    dbgShowLogBtn->setText(Q(LngText(lng, "DALIConfig/DbgShowLogBtn")));
    dbgMem6ReadBtn->setToolTip(Q(LngText(lng, "DALIConfig/DbgMem6ReadHint")));
    dbgMem6WriteBtn->setToolTip(Q(LngText(lng, "DALIConfig/DbgMem6WriteHint")));
    dbgLampsRefreshBtn->setText(Q(LngText(lng, "DALIConfig/DbgLampsRefreshBtn")));
    DDiagCmd1Btn->setToolTip(Q(LngText(lng, "DALIConfig/DDiagCmdHint")));
    dbgCmdPanel->SetTexts(lng);
    FillLampCombos();
}

// Index 0 of each combo holds its title, and the commands start at index 1 with their code as item
// data. dbgLampsCmdComboChange relies on this layout.
void TDaliDebugPages::FillLampCombos() {
    for (auto [combo, title, items] :
         {std::tuple{dbgLampsGrCombo, "DALIConfig/DbgLampsGroupTitle", DbgLampsGroupItems(lng_)},
          std::tuple{dbgLampsRSCombo, "DALIConfig/DbgLampsReplaceTitle", DbgLampsReplaceItems()},
          std::tuple{dbgLampsCSCombo, "DALIConfig/DbgLampsChangeTitle", DbgLampsChangeItems()}}) {
        // Each SetTexts call comes through here again; without the clear the entries would pile
        // up.
        combo->clear();
        combo->addItem(Q(LngText(lng_, title)));
        for (const TDaliComboItem& item : items) combo->addItem(Q(item.text), item.data);
        combo->setCurrentIndex(0);
    }
}

void TDaliDebugPages::Attach(TDALISEARCH* engine) {
    engine_ = engine;
    dbgCmdPanel->Attach(engine);
    // Sampled once: if DaliACObject appears or goes later, Attach must be called again for the
    // buttons to follow.
    const bool canSend = engine_ && engine_->DaliACObject;
    for (QPushButton* b : {dbgMem6ReadBtn, dbgMem6WriteBtn, DDiagReadDrvDataBtn, DDiagCmd1Btn}) b->setEnabled(canSend);
    // Reloading the lamp table is gated on the engine alone, so it stays usable where the sending
    // buttons are off.
    dbgLampsRefreshBtn->setEnabled(engine_ != nullptr);
    UpdateLampCombos();
}

// isVisible is also false for a grid on a hidden page or in a hidden group, so only what is on
// screen costs engine work. Each section refills texts_ right before its Show, as the buffer may
// still hold another grid's rows.
void TDaliDebugPages::Refresh(TDALISEARCH& engine) {
    if (dbgRCacheGrid->isVisible()) {
        engine.RCShowInGrid(texts_);
        dbgRCacheGrid->Show(texts_);
        std::string caption;
        engine.GetDbgStateStr(0, caption);
        if (caption != cacheCaption_) {
            cacheCaption_ = caption;
            dbgRCacheGroup->setTitle(QString::fromStdString(caption));
        }
    }
    if (dbgLampsGrid->isVisible()) {
        engine.LampsToGrid(texts_, 0xFFFF);
        dbgLampsGrid->Show(texts_);
    }
    if (DDiagDataGrid->isVisible()) {
        engine.dDiagGridUpdate(texts_);
        DDiagDataGrid->Show(texts_);
    }
}

void TDaliDebugPages::dbgMem6ReadBtnClick() {
    // DaliACMB2 is tested here because Attach enables the button on DaliACObject, which is a
    // different member.
    if (engine_ && engine_->DaliACMB2) engine_->DaliACMB2->ReadFromDevice();
}

void TDaliDebugPages::dbgMem6WriteBtnClick() {
    if (engine_ && engine_->DaliACMB2) engine_->DaliACMB2->WriteToDevice();
}

void TDaliDebugPages::dbgRCacheRefreshBtnClick() {
    // isVisibleTo the parent reports the group's own shown or hidden state even when the page is
    // off screen, where isVisible would be false whatever that state is. The Refresh that follows
    // fills the grid at once if it has just appeared and skips it if it was hidden.
    dbgRCacheGroup->setVisible(!dbgRCacheGroup->isVisibleTo(dbgRCacheGroup->parentWidget()));
    if (engine_) Refresh(*engine_);
}

void TDaliDebugPages::dbgShowCmdBtnClick() { dbgCmdPanel->setVisible(!dbgCmdPanel->isVisibleTo(dbgCmdPanel->parentWidget())); }

// Callers must have checked engine_, which is used here without a test. Unlike Refresh, this draws
// whether or not the grid is visible.
void TDaliDebugPages::ShowLamps() {
    engine_->LampsToGrid(texts_, 0xFFFF);
    dbgLampsGrid->Show(texts_);
    if (OnLampsChanged) OnLampsChanged();
}

void TDaliDebugPages::dbgLampsPanelDblClick() {
    if (!engine_) return;
    // Runs before ShowLamps so that the grid is drawn from the updated lamp table.
    engine_->MB2ToLamps();
    ShowLamps();
}

void TDaliDebugPages::UpdateLampCombos() {
    const int row = dbgLampsGrid->currentRow();
    // currentRow is -1 when no cell is current. Rows 0 to 63 enable the combos; row 64 and above
    // leave them disabled.
    const bool lamp = engine_ && row >= 0 && row < kLampSlots;
    for (QComboBox* c : {dbgLampsGrCombo, dbgLampsRSCombo, dbgLampsCSCombo}) c->setEnabled(lamp);
}

// The grid row serves as the lamp's slot number: with row 5 current, choosing entry 2 sends the
// code stored in entry 2 to slot 5. Choosing the title, index 0, sends nothing.
void TDaliDebugPages::dbgLampsCmdComboChange(QComboBox* combo, int index) {
    const int row = dbgLampsGrid->currentRow();
    if (engine_ && index > 0 && row >= 0 && row < kLampSlots) {
        engine_->LampConfigCmd(row, combo->itemData(index).toUInt());
        ShowLamps();
    }
    // Done whether or not a command was sent, so that each combo shows its title again and not the
    // last choice.
    for (QComboBox* c : {dbgLampsGrCombo, dbgLampsRSCombo, dbgLampsCSCombo}) c->setCurrentIndex(0);
}

void TDaliDebugPages::DDiagReadDrvDataBtnClick() {
    if (!engine_) return;
    engine_->dDiagRead();
    Refresh(*engine_);
}

void TDaliDebugPages::DDiagCmd1BtnClick() {
    if (!engine_) return;
    // The word is built from the displayed texts, not from indexes, so the item texts must stay in
    // the form DDiagCmdWord understands. All four are passed, even those of hidden combos.
    const uint32_t word = DDiagCmdWord(DDiagCmdRstPwrCombo->currentText().toStdString(), DDiagCmdMeasCombo->currentText().toStdString(),
                                       DDiagCmdTestCombo->currentText().toStdString(), DDiagCmdClrCombo->currentText().toStdString());
    engine_->dbgSetCmd(0, 0xFFFFFFFFu, word);
    engine_->dbgProcess(true);
}

void TDaliDebugPages::DDiagCmdRstPwrComboChange() {
    // A power reset is a command of its own: the measurement, test and clear choices do not count.
    const bool reset = DDiagResetValue(DDiagCmdRstPwrCombo->currentText().toStdString()) != 0;
    for (QComboBox* c : {DDiagCmdMeasCombo, DDiagCmdTestCombo, DDiagCmdClrCombo}) c->setVisible(!reset);
}

void TDaliDebugPages::DDiagDataGridDblClick(int column) {
    const QTableWidgetItem* header = DDiagDataGrid->horizontalHeaderItem(column);
    // A column without a header item gives a null pointer, for which an empty caption is passed.
    AutoSizeGridColumn(DDiagDataGrid, column, 0, header ? header->text() : QString());
}

bool TDaliDebugPages::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgLampsPanel && event->type() == QEvent::MouseButtonDblClick) dbgLampsPanelDblClick();
    // The double click is passed on, not consumed, so the panel still gets its normal handling.
    return QObject::eventFilter(watched, event);
}
