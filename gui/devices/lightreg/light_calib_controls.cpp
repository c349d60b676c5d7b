/*
 * Relays between a dialog's widgets and a calibration object. Widget signals call into calib_, and
 * calib_ calls back through OnUpdate to have the tools, the grid or both redrawn. Redrawing raises
 * calib_.UpdateNow, so that signals caused by the code's own writes can be told from the user's.
 * GraphicsAssign has to come before Init, which fills only the controls already bound.
 */
#include "gui/devices/lightreg/light_calib_controls.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "core/devices/lightreg/light_calib.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Setting an equal text would still drop the selection and move the cursor, which would show on
// repeated updates.
void SetTextIfDiffers(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

// Cells of a newly added row have no item, so one is made on first use and handed to the grid,
// which then owns it. The flags leave out editing.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    if (item->text() != text) item->setText(text);
}

void SetHeader(QTableWidget* grid, int column, const QString& text) {
    QTableWidgetItem* item = grid->horizontalHeaderItem(column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setHorizontalHeaderItem(column, item);
    }
    if (item->text() != text) item->setText(text);
}

QColor ExtColor(TLIGHTCALIB::TExtColor c) {
    switch (c) {
    case TLIGHTCALIB::TExtColor::Yellow:
        return Qt::yellow;
    case TLIGHTCALIB::TExtColor::Red:
        return Qt::red;
    default:
        return Qt::white;
    }
}

}  // namespace

// The callback holds this object's address, so the calibration must outlive the object: the
// destructor still writes to it to take the callback away.
TLightCalibControls::TLightCalibControls(TLIGHTCALIB& calib, QObject* parent) : QObject(parent), calib_(calib) {
    calib_.OnUpdate = [this](bool utool, bool ugrid) { Update(utool, ugrid); };
}

TLightCalibControls::~TLightCalibControls() { calib_.OnUpdate = nullptr; }

// Call it once for a set of widgets: each call adds connections, and a repeated one would make a
// click act twice. A null widget is skipped.
void TLightCalibControls::GraphicsAssign(QPushButton* nStartBtn, QComboBox* nOutCombo, QTableWidget* nGrid,
                                         QPushButton* nAddMinus, QPushButton* nAddPlus, QLineEdit* nOutLight,
                                         QLineEdit* nIntLight) {
    cStartBtn = nStartBtn;
    cOutCombo = nOutCombo;
    cGrid = nGrid;
    cAddMinus = nAddMinus;
    cAddPlus = nAddPlus;
    cExtLight = nOutLight;
    cIntLight = nIntLight;
    if (cStartBtn) connect(cStartBtn, &QPushButton::clicked, this, [this] { calib_.StartStopClick(); });
    if (cAddPlus) connect(cAddPlus, &QPushButton::clicked, this, [this] { Step(20); });
    if (cAddMinus) connect(cAddMinus, &QPushButton::clicked, this, [this] { Step(-20); });
    if (cOutCombo)
        connect(cOutCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Clearing the combo, or selecting a level it does not list, reports index -1, which
            // is no choice of the user. The level comes from the item data, not from the row.
            if (index >= 0) calib_.OutChange(cOutCombo->itemData(index).toInt());
        });
    if (cExtLight) {
        // Each keystroke is passed on as typed, and the finished text once more when the edit is
        // left or Enter is pressed.
        connect(cExtLight, &QLineEdit::textEdited, this,
                [this](const QString& text) { calib_.ExtLightChange(text.toStdString()); });
        connect(cExtLight, &QLineEdit::editingFinished, this,
                [this] { calib_.ExtLightExit(cExtLight->text().toStdString()); });
    }
    if (cIntLight) cIntLight->setReadOnly(true);
}

void TLightCalibControls::Init() {
    if (cOutCombo) {
        // clear and the first addItem change the current index and so reach OutChange; the flag is
        // up while they do.
        calib_.UpdateNow = true;
        cOutCombo->clear();
        for (const auto& [level, text] : calib_.OutputChoices()) cOutCombo->addItem(Q(text), level);
        calib_.UpdateNow = false;
    }
    if (cGrid) {
        const auto headers = TLIGHTCALIB::GridHeaders();
        const auto widths = TLIGHTCALIB::GridWidths();
        // The columns must exist before their header items can be set.
        cGrid->setColumnCount(static_cast<int>(headers.size()));
        for (int c = 0; c < static_cast<int>(headers.size()); ++c) {
            SetHeader(cGrid, c, Q(headers[static_cast<size_t>(c)]));
            // The widths are the least; a header text wider than its column widens it.
            const int text = cGrid->horizontalHeader()->fontMetrics().horizontalAdvance(Q(headers[static_cast<size_t>(c)]));
            // With a least width of 50, a text 60 pixels wide gets 76, while one of 20 needs only
            // 36 and keeps 50.
            cGrid->setColumnWidth(c, std::max(widths[static_cast<size_t>(c)], text + 16));
        }
        cGrid->verticalHeader()->hide();
        cGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        cGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Comes last, so that any update the calibration asks for finds the list and the columns
    // ready.
    calib_.Init();
}

void TLightCalibControls::Process(int interval) { calib_.Process(interval); }

void TLightCalibControls::Update(bool utool, bool ugrid) {
    calib_.UpdateNow = true;
    if (utool) UpdateTools();
    if (ugrid) UpdateGrid();
    calib_.UpdateNow = false;
}

void TLightCalibControls::UpdateTools() {
    const bool running = calib_.Running();
    if (cStartBtn && cStartBtn->text() != Q(calib_.StartCaption())) cStartBtn->setText(Q(calib_.StartCaption()));
    if (cOutCombo) {
        // While the drop-down list is open the selection is left alone, or an update would move it
        // under the user's hand.
        if (!cOutCombo->view()->isVisible()) {
            const int index = cOutCombo->findData(calib_.OutputLevelRQ);
            if (index != cOutCombo->currentIndex()) cOutCombo->setCurrentIndex(index);
        }
        cOutCombo->setEnabled(running);
    }
    if (cIntLight) {
        SetTextIfDiffers(cIntLight, Q(calib_.IntLightText()));
        cIntLight->setEnabled(running);
    }
    if (cExtLight) {
        // Text being entered is not overwritten while LightExtChange is set; the colour and the
        // enabled state still follow the calibration.
        if (!calib_.LightExtChange) SetTextIfDiffers(cExtLight, Q(calib_.ExtLightText()));
        QPalette palette = cExtLight->palette();
        palette.setColor(QPalette::Base, ExtColor(calib_.ExtLightColor()));
        cExtLight->setPalette(palette);
        cExtLight->setEnabled(running);
    }
    const bool store = calib_.StoreEnabled();
    if (cAddPlus) cAddPlus->setEnabled(store);
    if (cAddMinus) cAddMinus->setEnabled(store);
    // The state cell follows every step, as the controls do.
    if (cGrid && cGrid->columnCount() > 0) SetHeader(cGrid, 0, Q(calib_.StateText()));
}

void TLightCalibControls::UpdateGrid() {
    if (!cGrid) return;
    const auto rows = calib_.GridCells();
    // Shrinking deletes the items of the surplus rows; growing leaves empty cells that SetCell
    // fills.
    if (cGrid->rowCount() != static_cast<int>(rows.size())) cGrid->setRowCount(static_cast<int>(rows.size()));
    // Limited by the grid's columns as well as the row's cells, so nothing is written while Init
    // has not yet set the columns up.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()) && c < cGrid->columnCount(); ++c)
            SetCell(cGrid, r, c, Q(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
    // The header of column 0 doubles as the state display and replaces the title that Init put
    // there.
    if (cGrid->columnCount() > 0) SetHeader(cGrid, 0, Q(calib_.StateText()));
}

// Selects the row that took the step. A negative row means there is none to show, and one beyond
// the grid's present rows is ignored.
void TLightCalibControls::Step(int step) {
    const int row = calib_.AddStepClick(step);
    if (row >= 0 && cGrid && row < cGrid->rowCount()) cGrid->selectRow(row);
}

void TLightCalibControls::TabelToClipboard() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(Q(calib_.TabelToClipboard()));
}
