#include "gui/main/ident_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/route_ids.h"
#include "core/model/rssi_texts.h"
#include "core/model/time_codes.h"
#include "core/platform/clock.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const char* key) { return Q(LngText(nullptr, key)); }

constexpr int kRefreshMs = 200;
constexpr int kMinWidth = 600;
constexpr int kDefaultWidth = 620;
constexpr int kColumns = 8;
constexpr int kBlanks = 4;
constexpr double kSecondsPerDay = 86400.0;
constexpr int32_t kProjectLists = 15;
// The first three columns are wide enough for their texts until their icons are painted.
const std::array<int, kColumns> kColumnWidths = {90, 70, 80, 72, 168, 94, 179, 61};
const std::array<const char*, kColumns> kColumnKeys = {"Listening/ColBatt", "Listening/ColRssi", "Listening/ColRetr",
                                                       "Listening/ColID",   "Listening/ColName", "Listening/ColType",
                                                       "Listening/ColState", "Listening/ColTime"};
const std::array<const char*, 4> kWaitKeys = {"Listening/WaitToIniProject", "Listening/WaitToIniNewTx",
                                              "Listening/WaitToIni", "Listening/NotWaitToIni"};
const std::array<const char*, 4> kTabKeys = {"Listening/FilterProject", "Listening/FilterNew", "Listening/FilterAll",
                                             "Listening/FilterNone"};

QString Indent(const std::string& text) { return QString(kBlanks, ' ') + Q(text); }

QColor RowColour(TIdentRowColour colour, const QPalette& palette) {
    switch (colour) {
    case TIdentRowColour::Init: return QColor(0xFF, 0xFF, 0x00);
    case TIdentRowColour::Fresh: return QColor(0xA6, 0xCA, 0xF0);
    case TIdentRowColour::Stale: return palette.color(QPalette::Button);
    default: return {};
    }
}

}  // namespace

TIdentForm::TIdentForm(TIdentTable& table, TMainWindowCore& core, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), table_(table), core_(core) {
    setObjectName("IdentForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("Listening/Title"));
    setMinimumWidth(kMinWidth);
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
    IdentFiltrTabControl->setCurrentIndex(table_.FilterTab);
    IdentAdvanceButton = new QPushButton(">>", IdentTopPanel);
    filterRow->addWidget(IdentFiltrLabel);
    filterRow->addWidget(IdentFiltrTabControl, 1);
    filterRow->addWidget(IdentAdvanceButton);
    top->addWidget(IdentHeaderLabel);
    top->addWidget(IdentHeaderProgress);
    top->addLayout(filterRow);
    layout->addWidget(IdentTopPanel);

    IdentGrid = new QTableWidget(0, kColumns, this);
    IdentGrid->setObjectName("IdentGrid");
    IdentGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    IdentGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    IdentGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IdentGrid->verticalHeader()->hide();
    IdentGrid->setWordWrap(false);
    for (int c = 0; c < kColumns; ++c) {
        const QString header = c < 3 ? Indent(LngText(nullptr, kColumnKeys[c])) : L(kColumnKeys[c]);
        IdentGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(header));
        IdentGrid->setColumnWidth(c, kColumnWidths[c]);
    }
    layout->addWidget(IdentGrid, 1);

    IdentInfoTopPanel = new QWidget(this);
    auto* buttons = new QHBoxLayout(IdentInfoTopPanel);
    IdentInfoLeftButton = new QPushButton("<< " + L("Listening/ToTreeBtn"), IdentInfoTopPanel);
    IdentInfoLeftButton->setToolTip(L("Listening/ToTreeBtnHint"));
    IdentInfoAddButton = new QPushButton("<< " + L("Listening/ToPrBtn"), IdentInfoTopPanel);
    IdentInfoAddButton->setToolTip(L("Listening/ToPrBtnHint"));
    IdentInfoDeleteButton = new QPushButton(L("Listening/DeleteBtn"), IdentInfoTopPanel);
    IdentInfoDeleteButton->setToolTip(L("Listening/DeleteBtnHint"));
    buttons->addWidget(IdentInfoLeftButton);
    buttons->addWidget(IdentInfoAddButton);
    buttons->addStretch(1);
    buttons->addWidget(IdentInfoDeleteButton);
    layout->addWidget(IdentInfoTopPanel);

    BuildConfigPopup();
    connect(IdentAdvanceButton, &QPushButton::clicked, this, [this] {
        IdentConfigPopup->popup(IdentAdvanceButton->mapToGlobal(IdentAdvanceButton->rect().bottomRight()));
    });
    connect(IdentFiltrTabControl, &QTabBar::currentChanged, this, [this](int tab) {
        table_.FilterTab = tab < 0 ? kIdentTabAll : tab;
        UpdateStatus();
    });
    connect(IdentInfoLeftButton, &QPushButton::clicked, this, [this] { SelectCurrentInTree(); });
    connect(IdentGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { SelectCurrentInTree(); });
    connect(IdentInfoDeleteButton, &QPushButton::clicked, this, [this] { ClearCurrent(); });
    connect(IdentGrid, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });

    IdentRefreshTimer = new QTimer(this);
    IdentRefreshTimer->setInterval(kRefreshMs);
    connect(IdentRefreshTimer, &QTimer::timeout, this, [this] {
        // Stopped during the step: a slow step must not queue the next one.
        IdentRefreshTimer->stop();
        RefreshStep();
        IdentRefreshTimer->start();
    });
    resize(kDefaultWidth, height());
    RefreshStep();
    IdentRefreshTimer->start();
}

TIdentForm::~TIdentForm() = default;

void TIdentForm::BuildConfigPopup() {
    IdentConfigPopup = new QMenu(this);
    auto* clear = IdentConfigPopup->addAction(L("Listening/PopupClean"));
    clear->setObjectName("IdentPopupClearData");
    connect(clear, &QAction::triggered, this, [this] {
        table_.ClearAll();
        RefreshStep();
    });
    IdentConfigPopup->addSeparator();
    auto option = [this](const char* name, const char* key, int32_t bit) {
        QAction* a = IdentConfigPopup->addAction(L(key));
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, [this, bit](bool on) {
            table_.Config = on ? (table_.Config | bit) : (table_.Config & ~bit);
        });
        return a;
    };
    option("IdentPopupIniTop", "Listening/PopupIniTop", kIdentIniTop);
    option("IdentPopupAutoSetLeftTree", "Listening/PopupSearchInTree", kIdentAutoSetLeftTree);
    option("IdentPopupAutoClose", "Listening/PopupCloseAfterTree", kIdentAutoClose);
    option("IdentPopupAutoErase", "Listening/PopupEraseNews", kIdentAutoErase);
    IdentConfigPopup->addSeparator();
    option("IdentPopupAddNonIni", "Listening/PopupAddStateMsgs", kIdentAddNonIni);
    connect(IdentConfigPopup, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : IdentConfigPopup->actions()) {
            if (a->objectName() == "IdentPopupClearData") a->setEnabled(!table_.Empty());
            const std::pair<const char*, int32_t> bits[] = {{"IdentPopupIniTop", kIdentIniTop},
                                                            {"IdentPopupAutoSetLeftTree", kIdentAutoSetLeftTree},
                                                            {"IdentPopupAutoClose", kIdentAutoClose},
                                                            {"IdentPopupAutoErase", kIdentAutoErase},
                                                            {"IdentPopupAddNonIni", kIdentAddNonIni}};
            for (auto [name, bit] : bits)
                if (a->objectName() == name) a->setChecked((table_.Config & bit) != 0);
        }
    });
}

int32_t TIdentForm::CurrentDevID() const {
    const TIdentRec* rec = table_.EntryAtRow(IdentGrid->currentRow() + 1);
    return rec ? rec->DevID : 0;
}

void TIdentForm::SelectTopRow() {
    FillGrid();
    if (IdentGrid->rowCount() > 0) IdentGrid->setCurrentCell(0, 3);
    IdentGrid->scrollToTop();
}

void TIdentForm::RefreshStep() {
    table_.RefreshNames();
    FillGrid();
    UpdateStatus();
    UpdateButtons();
    UpdateLayout();
}

void TIdentForm::FillGrid() {
    const TDateTime now = Ctx().clock().Now();
    const int highest = table_.HighestRow();
    if (highest > 0) table_.Waiting = false;
    IdentGrid->setRowCount(highest);
    auto set = [this](int row, int col, const QString& text, const QColor& colour) {
        QTableWidgetItem* item = IdentGrid->item(row, col);
        if (!item) {
            item = new QTableWidgetItem;
            IdentGrid->setItem(row, col, item);
        }
        if (item->text() != text) item->setText(text);
        item->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
    };
    for (int row = 1; row <= highest; ++row) {
        const TIdentRec* rec = table_.EntryAtRow(row);
        if (!rec || rec->DevID == 0) {
            for (int c = 0; c < kColumns; ++c) set(row - 1, c, {}, {});
            continue;
        }
        const QColor colour = RowColour(IdentRowColour(*rec, now), palette());
        const double age = (now - rec->LastMsgTime) * kSecondsPerDay;
        const QString time = rec->LastMsgTime > 0 && age < kSecondsPerDay ? Q(SecondsToTimeText(age, 0, false)) : QString();
        const uint8_t length = rec->StateData[0];
        QString state;
        if ((rec->LastIniMsgTime > 0 && (now - rec->LastIniMsgTime) * kSecondsPerDay < 2) || (rec->StateData[2] & 0x80))
            state = L("Listening/InitialMessage");
        else if (length != 0)
            state = Q(rec->State);
        const int32_t rssi = rec->ACKUsed ? rec->Rssi[3] : rec->Rssi[7];
        QString battery = QString(kBlanks, ' ');
        if (length != 0)
            battery += (rec->StateData[2] & 0x40) ? L("Listening/BatteryLowLevel") : L("Listening/BatteryGood");
        set(row - 1, 0, battery, colour);
        set(row - 1, 1, rssi < 0 ? Indent(RssiToText(rssi, false, true)) : QString(kBlanks, ' '), colour);
        set(row - 1, 2, Indent(IdentRetrText(rec->B12RT)), colour);
        set(row - 1, 3, Indent(FormatTolkID(rec->DevID)), colour);
        set(row - 1, 4, QString(kBlanks + 1, ' ') + Q(rec->TxName), colour);
        set(row - 1, 5, Q(rec->TxType), colour);
        set(row - 1, 6, state, colour);
        set(row - 1, 7, time, colour);
        const_cast<TIdentRec*>(rec)->Change = false;
    }
}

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

void TIdentForm::UpdateButtons() {
    const TIdentRec* rec = table_.EntryAtRow(IdentGrid->currentRow() + 1);
    const bool has = rec && rec->DevID != 0;
    const bool inProject = has && (rec->TxArrayIdent & kProjectLists) != 0;
    IdentInfoLeftButton->setVisible(!has || inProject);
    IdentInfoAddButton->setVisible(has && !inProject);
    IdentInfoLeftButton->setEnabled(has);
    // Adding to the project goes through the tree's drop handler, not wired here yet.
    IdentInfoAddButton->setEnabled(false);
    IdentInfoDeleteButton->setEnabled(has);
}

void TIdentForm::UpdateLayout() {
    const int highest = table_.HighestRow();
    const bool compact = table_.Waiting && highest == 0;
    IdentGrid->setVisible(!compact);
    IdentInfoTopPanel->setVisible(!compact);
    const int rowHeight = IdentGrid->verticalHeader()->defaultSectionSize();
    const int rows = std::max(highest, 4);
    const int gridHeight = rows * rowHeight + IdentGrid->horizontalHeader()->height() + 5;
    IdentGrid->setFixedHeight(gridHeight);
    int total = IdentTopPanel->height();
    if (!compact) total += gridHeight + IdentInfoTopPanel->sizeHint().height();
    setFixedHeight(total);
}

void TIdentForm::SelectCurrentInTree() {
    TIdentRec* rec = table_.EntryAtRow(IdentGrid->currentRow() + 1);
    if (!rec || rec->DevID == 0 || !(rec->TxArrayIdent & kProjectLists)) return;
    const bool found = core_.LeftTreeSearchAndSelectID(rec->DevID, nullptr) >= 0;
    rec->TreeNotFound = !found;
    if (found && (table_.Config & kIdentAutoClose)) close();
}

void TIdentForm::ClearCurrent() {
    TIdentRec* rec = table_.EntryAtRow(IdentGrid->currentRow() + 1);
    if (!rec || rec->DevID == 0) return;
    table_.ClearAndRenumber(static_cast<int>(rec - table_.Entries.data()));
    RefreshStep();
}

void TIdentForm::closeEvent(QCloseEvent* event) {
    IdentRefreshTimer->stop();
    table_.Listening = false;
    table_.FilterTab = kIdentTabNone;
    core_.SnifferKernel->SearchListenMode = false;
    core_.SnifferKernel->SearchListenAll = false;
    table_.ClearAll();
    QWidget::closeEvent(event);
}

// ---- the main window's port -----------------------------------------------------------------

TQtIdentFormPort::TQtIdentFormPort(TMainWindowCore& core, QWidget* mainForm)
    : core_(core), mainForm_(mainForm), table_(std::make_unique<TIdentTable>(Ctx().clock())) {
    table_->Hooks.FindID = [this](int32_t id) { return core_.RFKernel->HledejID(id); };
    table_->Hooks.SelectInLeftTree = [this](int32_t id) { return core_.LeftTreeSearchAndSelectID(id, nullptr) >= 0; };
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
    if (form_) delete form_.data();
}

void TQtIdentFormPort::CloseIdentForm() {
    table_->Listening = false;
    if (form_) {
        form_->close();
        delete form_.data();
    }
}

void TQtIdentFormPort::ShowIdentForm(TTOLKObject* object, int32_t flags) {
    if (form_ && (!table_->Listening || (flags & 1))) CloseIdentForm();
    table_->Listening = false;
    bool created = false;
    if (!form_) {
        form_ = new TIdentForm(*table_, core_, mainForm_);
        created = true;
        flags |= 2;
    }
    if (flags & 2) table_->ClearAndRenumber(TIdentTable::kEntries - 1);
    if (flags & 4) table_->Waiting = true;
    if (flags & 8) table_->Waiting = false;
    if (created) {
        form_->RefreshStep();
        if (mainForm_) form_->move(mainForm_->geometry().center() - form_->rect().center());
        form_->show();
    }
    int tab = form_->IdentFiltrTabControl->currentIndex();
    if (flags & 0x10) tab = kIdentTabNone;
    if (flags & 0x20) tab = (tab == kIdentTabNew || tab == kIdentTabAll) ? kIdentTabAll : kIdentTabProject;
    if (flags & 0x40) tab = (tab == kIdentTabProject || tab == kIdentTabAll) ? kIdentTabAll : kIdentTabNew;
    form_->IdentFiltrTabControl->setCurrentIndex(tab);
    table_->FilterTab = tab;
    table_->Listening = true;
    if (object) table_->ProcessMessage(nullptr, object, true);
    table_->AutoSelectClose = (flags & 0x100) != 0;
    table_->CloseAfterSelect = (flags & 0x100) && created;
    openedFromTree_ = (flags & 0x100) != 0;
    form_->RefreshStep();
}

int32_t TQtIdentFormPort::IdentFormSelectedID() const { return form_ && form_->isVisible() ? form_->CurrentDevID() : 0; }

bool TQtIdentFormPort::IdentFormActive() const { return form_ && table_->Listening; }

bool TQtIdentFormPort::IdentFormOpenedFromTree() const { return form_ && openedFromTree_; }

void TQtIdentFormPort::IdentFormAddMessage(TTOLKMessage& message, TTOLKObject* object, int32_t) {
    if (form_) table_->ProcessMessage(&message, object, false);
}
