/*
 * Shows a fixed conversion table between channel values and colour temperature, with an explaining
 * text above it and formulas that a button reveals. The constructor builds the widgets and fills
 * the table at once from the conversion functions in core. The column widths wait for showEvent,
 * because they depend on the real width of the viewport.
 */
#include "gui/devices/actors/dimm_color_convert_form.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

#include "core/devices/actors/dimm_color_table.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int kTableWidth = 660;
constexpr int kTableHeight = 420;
// Number of spaces put before the explaining text, which indents its first line only.
constexpr int kTextIndent = 7;

// Texts of the language file write a line break as "\n".
QString Lines(const std::string& text) { return QString::fromStdString(StrReplace(text, "\\n", "\n", true)); }

// With ItemIsEnabled as the only flag a cell can be neither selected nor edited. Header cells are
// ordinary cells in bold, since the table's own headers are hidden. The table takes ownership of
// the item in setItem.
QTableWidgetItem* Cell(const QString& text, bool header = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    if (header) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

}  // namespace

TDimm2ColorConvertForm::TDimm2ColorConvertForm(QWidget* owner, const LanguageDocument* lng)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName("Dimm2ColorConvertForm");
    setModal(true);
    // A window title holds one line.
    setWindowTitle(Lines(LngText(lng, "Dimm/Config/DALIDT8INFO/DALIDT8Title")).replace('\n', ' '));
    auto* layout = new QVBoxLayout(this);
    TextLabel = new QLabel(this);
    TextLabel->setObjectName("TextLabel");
    TextLabel->setWordWrap(true);
    TextLabel->setText(QString(kTextIndent, ' ') + Lines(LngText(lng, "Dimm/Config/DALIDT8INFO/DALIDT8Text")));
    layout->addWidget(TextLabel);

    DimmStringGrid = new QTableWidget(kRows, kColumns, this);
    DimmStringGrid->setObjectName("DimmStringGrid");
    DimmStringGrid->horizontalHeader()->hide();
    DimmStringGrid->verticalHeader()->hide();
    // The row height follows the font, with 6 pixels to spare, so larger fonts are not cut.
    DimmStringGrid->verticalHeader()->setDefaultSectionSize(DimmStringGrid->fontMetrics().height() + 6);
    // With no horizontal scroll bar, SizeColumns has to keep all columns within the viewport.
    DimmStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DimmStringGrid->setMinimumSize(kTableWidth, kTableHeight);
    layout->addWidget(DimmStringGrid, 1);

    FormulaLabel = new QLabel(this);
    FormulaLabel->setObjectName("FormulaLabel");
    FormulaLabel->setText(Lines(LngText(lng, "Dimm/Config/DALIDT8INFO/DALIDT8Vzorce")));
    FormulaLabel->hide();
    layout->addWidget(FormulaLabel);
    CalculationButton = new QPushButton(this);
    CalculationButton->setObjectName("CalculationButton");
    CalculationButton->setText(Lines(LngText(lng, "Dimm/Config/DALIDT8INFO/ShowCalculation")));
    // Works one way: the button gives its place to the formulas and does not come back. The
    // channel page creates a new form for each opening, so the formulas start hidden every time.
    connect(CalculationButton, &QPushButton::clicked, this, [this] {
        CalculationButton->hide();
        FormulaLabel->show();
    });
    layout->addWidget(CalculationButton, 0, Qt::AlignLeft);
    FillTable();
}

// The values run down two blocks of four columns, one on each side of the gap column. Row 0 holds
// the headings of both blocks, so Dimm2ColorRow has to give rows from 1 up or a value would
// replace a heading.
void TDimm2ColorConvertForm::FillTable() {
    const QString headers[] = {"RF", "[%]", QString::fromStdString("DALI [" + MiredUnitText() + "]"), "Tc [K]"};
    for (int side = 0; side < 2; ++side)
        for (int c = 0; c < 4; ++c) DimmStringGrid->setItem(0, side * (kGapColumn + 1) + c, Cell(headers[c], true));
    for (int value = kDimmColorValueMin; value <= kDimmColorValueMax; ++value) {
        const TDimm2ColorCells cells = Dimm2ColorCells(value);
        const int row = Dimm2ColorRow(value);
        const int first = Dimm2ColorOnRight(value) ? kGapColumn + 1 : 0;
        const std::string* texts[] = {&cells.value, &cells.percent, &cells.mirek, &cells.kelvin};
        for (int c = 0; c < 4; ++c) DimmStringGrid->setItem(row, first + c, Cell(QString::fromStdString(*texts[c])));
    }
}

void TDimm2ColorConvertForm::SizeColumns() {
    const int w = DimmStringGrid->viewport()->width();
    // The four columns of a block add up to 7 units, as the -15 and +15 cancel out, so both blocks
    // take 14. If 644 pixels remain beside the gap, the unit is 644 / 14 - 1 = 45 and the widths
    // are 45, 75, 105 and 90. That makes 315 a block and 630 in all, leaving 14 pixels free.
    const int unit = (w - kGapWidth) / 14 - 1;
    const int widths[] = {unit, 2 * unit - 15, 2 * unit + 15, 2 * unit};
    for (int c = 0; c < 4; ++c) {
        DimmStringGrid->setColumnWidth(c, widths[c]);
        DimmStringGrid->setColumnWidth(kGapColumn + 1 + c, widths[c]);
    }
    DimmStringGrid->setColumnWidth(kGapColumn, kGapWidth);
}

// Before the dialog is shown its layout has not yet given the table a final size, so widths
// computed in the constructor would rest on a provisional viewport.
void TDimm2ColorConvertForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SizeColumns();
}
