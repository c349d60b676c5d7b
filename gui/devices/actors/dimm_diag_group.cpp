/*
 * Shows the diagnostic words of a dimmer in a read-only grid, with a list of sixteen status bits
 * and a reload button beside it. Fill picks one of two grid fillers by the kind of channel 0 and
 * the PWM family, and both write into the same grid and list. Selecting a row copies its
 * description into the grid's tooltip. The reload button is only created here; its click is left
 * to the owner of the box.
 */
#include "gui/devices/actors/dimm_diag_group.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/model/element.h"
#include "gui/common/dimmer_diag_grids.h"

namespace {

// Counted from 0, so this is the fifth column; it has to match the column where the grid fillers
// put the description.
constexpr int kDescriptionColumn = 4;

// The status bits of the power-stage controller as its firmware names them.
constexpr const char* kStatusBits[] = {
    ".0 = OVERHEAT1 (Překročena 1. mez teploty)",
    ".1 = OVERHEAT2 (Překročena 2. mez teploty)",
    ".2 = UNAP (Podkročeno minimální napěti)",
    ".3 = SYNC (nejdou obe synchronizace)",
    ".4 = ZKRAT (Vyhodnocen zkrat zátěže)",
    ".5 = ADD (stmívač přidává na úhlu)",
    ".6 = DEC (stmívač ubírá na úhlu)",
    ".7 = rezerva 0x0080",
    ".8 = MINUTA (1. minuta po resetu)",
    ".9 = SYNCERR (nefunguje synchronizace)",
    ".10 = DVOUDRAT (dvoudrátové zapojení )",
    ".11 = rezerva 0x0800",
    ".12 = rezerva 0x1000",
    ".13 = rezerva 0x2000",
    ".14 = rezerva 0x4000",
    ".15 = ERR (stmívač byl vypnut na poruchu)",
};

}  // namespace

TDimmDiagGroupBox::TDimmDiagGroupBox(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("DimmDiagGroup"));
    auto* layout = new QHBoxLayout(this);
    DimmStringGrid = new QTableWidget(this);
    DimmStringGrid->setObjectName(QStringLiteral("DimmStringGrid"));
    DimmStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DimmStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DimmStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DimmStringGrid->verticalHeader()->hide();
    DimmStringGrid->horizontalHeader()->hide();
    DimmStringGrid->verticalHeader()->setDefaultSectionSize(DimmStringGrid->fontMetrics().height() + 4);
    DimmStringGrid->setMinimumSize(480, 220);
    // The signal follows the current cell, so moving with the arrow keys updates the tooltip as
    // well as a mouse click does.
    connect(DimmStringGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { DimmStringGridSelectCell(row); });
    layout->addWidget(DimmStringGrid, 1);

    auto* side = new QVBoxLayout;
    DimmCheckListBox = new QListWidget(this);
    DimmCheckListBox->setObjectName(QStringLiteral("DimmCheckListBox"));
    // Items are appended in table order, so the row in the list equals the bit number: row 4 is
    // bit .4. The texts hold Czech letters and are therefore read as UTF-8.
    for (const char* text : kStatusBits) {
        auto* item = new QListWidgetItem(QString::fromUtf8(text), DimmCheckListBox);
        // Shows the device's bits; the user cannot change them.
        item->setFlags(Qt::ItemIsEnabled);
        // An item draws its check box only once it has a check state, so the unchecked state must
        // be set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    DimmCheckListBox->setMinimumWidth(DimmCheckListBox->sizeHintForColumn(0) + 30);
    side->addWidget(DimmCheckListBox, 1);
    DimmReloadButton = new QPushButton(this);
    DimmReloadButton->setObjectName(QStringLiteral("DimmReloadButton"));
    side->addWidget(DimmReloadButton);
    layout->addLayout(side);
}

// Keeps the same condition as the branches of Fill, and the two must change together. Kind 5
// applies with either family value; kind 3 applies only with pwmFamily set.
bool TDimmDiagGroupBox::Applies(int kind0, bool pwmFamily) { return kind0 == 5 || (kind0 == 3 && pwmFamily); }

// For a kind that Applies rejects, neither branch runs and the grid keeps its earlier contents.
void TDimmDiagGroupBox::Fill(const TTOLKElement& element, int kind0, bool pwmFamily) {
    if (kind0 == 5) {
        DimmCheckListBox->show();
        DimmControllerDiagToGrid(&element, DimmStringGrid, DimmCheckListBox);
    } else if (kind0 == 3 && pwmFamily) {
        DimmRadioCpuDiagToGrid(&element, DimmStringGrid, DimmCheckListBox);
    }
}

void TDimmDiagGroupBox::DimmStringGridSelectCell(int row) {
    // The row is -1 when no cell is current, and item() gives null for a cell that was never
    // filled; both cases clear the tooltip.
    const QTableWidgetItem* item = row >= 0 ? DimmStringGrid->item(row, kDescriptionColumn) : nullptr;
    DimmStringGrid->setToolTip(item ? item->text() : QString());
}
