/*
 * Shows a chain of link-record displays as table rows, with columns, headings and widths dictated
 * by the setup's mode. GridInit lays the table out and may be called again to change the mode;
 * GridUpdate swaps in a new chain and fills its rows through GridRowUpdate. The item in column 0
 * carries hidden identity data, by which the lookups get from a row back to its display or record.
 * Callers count data rows from 1 and the table from 0, so row numbers shift by one on the way in.
 * Column widths travel both ways between the table and the setup, which loads and saves them.
 */
#include "gui/main/tx_rec_grid.h"

#include <QHeaderView>
#include <QPalette>

#include <utility>

#include "gui/main/link_grid_delegate.h"

namespace {

using Setup = TTOLKTxRecGridSetup;

// Column 0 names the row: its display, or in mode $80 its record's owner and index.
constexpr int kRowDisplayRole = Qt::UserRole + 2;
constexpr int kRowOwnerRole = Qt::UserRole + 3;
constexpr int kRowIndexRole = Qt::UserRole + 4;
constexpr int kPrefixPixels = 20;
constexpr int kPrefixMaxChars = 40;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TTxRecGrid::TTxRecGrid(const char* name, QWidget* parent) : QTableWidget(parent) {
    setObjectName(name);
    // setItemDelegate does not take ownership; the delegate is freed as a child of the grid.
    delegate_ = new TLinkGridDelegate(this);
    setItemDelegate(delegate_);
    verticalHeader()->hide();
    // The row-number column is narrower than a header's usual smallest section.
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TTxRecGrid::~TTxRecGrid() = default;

void TTxRecGrid::GridInit(int32_t aMode, int32_t aRowCount, bool aEnabled, bool aVisible) {
    // Set on the first call and whenever the mode, the column count or a non-empty heading
    // changes; it then makes the width update below a forced one.
    bool forced = !initialised_;
    initialised_ = true;
    if (aMode >= 0 && aMode != setup_.iMode) {
        setup_.iMode = aMode;
        forced = true;
    }
    const int32_t mode = setup_.iMode;
    // A forced layout is done while hidden; the grid comes back at the end only if aVisible is
    // set.
    if (!aVisible || forced) hide();

    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    // Blanks before the function text leave room for the stacked icons.
    QString prefix = "  ";
    // At least one blank is added to the first two. With blanks 4 pixels wide the loop stops at
    // six, since five give exactly 20 and the width must exceed that. The character limit ends it
    // for a font whose blanks measure next to nothing.
    do prefix += ' ';
    while (fontMetrics().horizontalAdvance(prefix) <= kPrefixPixels && prefix.size() < kPrefixMaxChars);
    setup_.FcnPrefixString = prefix.toStdString();

    const int columns = Setup::ColCount(mode);
    if (columnCount() != columns) {
        setColumnCount(columns);
        forced = true;
    }
    for (int c = 0; c < columns; ++c) {
        const QString heading = Q(Setup::HeaderText(Setup::GetColType(mode, c)));
        QTableWidgetItem* header = horizontalHeaderItem(c);
        // A matching heading is left alone, so repeating GridInit with the same mode forces no
        // widths. A blank column without a header item gets one, but that does not count as a
        // change.
        if (header && header->text() == heading) continue;
        setHorizontalHeaderItem(c, new QTableWidgetItem(heading));
        if (!heading.isEmpty()) forced = true;
    }
    // Colour and icons are painted for rows of displays only.
    if (mode & Setup::kModeRecordObjects) delegate_->SetColumns(-1, -1);
    else delegate_->SetColumns(Setup::GetColIndex(mode, 2), Setup::GetColIndex(mode, 3));
    // Has to follow the column setup, because it reads and writes one width per existing column.
    GridColWidthUpdate(forced, true);

    if (aRowCount >= 0) {
        // One data row less than the grid's rows: its heading row is the header.
        const int rows = aRowCount <= 1 ? 1 : aRowCount - 1;
        // A count of 5 gives four data rows; 0 and 1 both give a single row, which is then
        // blanked.
        if (rowCount() != rows || aRowCount <= 1) setRowCount(rows);
        if (aRowCount <= 1) EmptyRow(0);
    }
    if (aVisible) show();
    setEnabled(aEnabled);
}

std::vector<int32_t> TTxRecGrid::Widths() const {
    std::vector<int32_t> widths;
    for (int c = 0; c < columnCount(); ++c) widths.push_back(columnWidth(c));
    return widths;
}

// Stops at the shorter of the two: surplus widths are ignored and columns without a width keep
// theirs.
void TTxRecGrid::SetWidths(const std::vector<int32_t>& widths) {
    for (int c = 0; c < columnCount() && c < static_cast<int>(widths.size()); ++c)
        if (columnWidth(c) != widths[static_cast<size_t>(c)]) setColumnWidth(c, widths[static_cast<size_t>(c)]);
}

// The table's widths go to the setup and the same vector is then written back, so whatever the
// setup changes in it reaches the columns.
int32_t TTxRecGrid::GridColWidthUpdate(bool forceSet, bool finalRead) {
    std::vector<int32_t> widths = Widths();
    const int32_t result = setup_.GridColWidthUpdate(widths, forceSet, finalRead);
    SetWidths(widths);
    return result;
}

void TTxRecGrid::GridColWidthRead() { setup_.GridColWidthRead(Widths()); }

int32_t TTxRecGrid::GridLoadSetup(const IniFile* aIniFile, std::string_view section) {
    const int32_t taken = setup_.LoadSetup(aIniFile, section);
    GridColWidthUpdate(true, false);
    return taken;
}

int32_t TTxRecGrid::GridSaveSetup(IniFile* aIniFile, std::string_view section, bool readFromGrid) {
    // Without this read the setup saves the widths it already holds, not those the user may have
    // dragged since.
    if (readFromGrid) GridColWidthRead();
    return setup_.SaveSetup(aIniFile, section);
}

void TTxRecGrid::EmptyRow(int row) {
    // takeItem hands the item over to the caller, so it must be deleted here; a cell without an
    // item yields null, which delete accepts. The row's identity goes with column 0, so lookups on
    // it return null afterwards.
    for (int c = 0; c < columnCount(); ++c) delete takeItem(row, c);
}

void TTxRecGrid::GridUpdate(std::unique_ptr<TTOLKTxRecDisplay> chain) {
    // The old chain goes only after the rows stopped naming it.
    std::unique_ptr<TTOLKTxRecDisplay> old = setup_.SetChain(std::move(chain));
    int32_t row = 0;
    // Rows are numbered from 1 in chain order, and GridRowUpdate adds table rows as it needs them.
    for (TTOLKTxRecDisplay* d = setup_.FirstDisplay(); d; d = d->Next.get()) GridRowUpdate(d, ++row);
    if (row == 0) {
        setRowCount(1);
        EmptyRow(0);
    } else {
        // Drops the rows left over from a longer chain: after five rows, three displays cut the
        // table to three. Those rows still hold addresses from the old chain, so they go before it
        // is freed.
        setRowCount(row);
    }
    FreeTxRecDisplayChain(old);
}

int32_t TTxRecGrid::GridRowUpdate(TTOLKTxRecDisplay* aTRD, int32_t aRow) {
    if (aRow < 1) return -1;
    const int row = aRow - 1;
    if (rowCount() <= row) setRowCount(row + 1);
    if (!aTRD) {
        EmptyRow(row);
        return -1;
    }
    // The display remembers its 1-based data row, not the table's row.
    aTRD->GridRow = aRow;
    const int32_t mode = setup_.iMode;
    const bool records = (mode & Setup::kModeRecordObjects) != 0;
    const std::vector<Setup::TCell> cells = setup_.RowCells(*aTRD, aRow);

    // A row that named another display (or record) is emptied first.
    QTableWidgetItem* head = item(row, 0);
    // In mode $80 a different display of the same record counts as the same row; otherwise the
    // display's address decides. A row that stays the same keeps its items and only gets new texts
    // and values.
    const bool same = head && (records ? head->data(kRowOwnerRole).toInt() == aTRD->OutDevID &&
                                             head->data(kRowIndexRole).toInt() == aTRD->Index
                                       : head->data(kRowDisplayRole).value<quintptr>() ==
                                             reinterpret_cast<quintptr>(aTRD));
    if (head && !same) EmptyRow(row);
    for (int c = 0; c < columnCount() && c < static_cast<int>(cells.size()); ++c) {
        QTableWidgetItem* cell = item(row, c);
        if (!cell) {
            cell = new QTableWidgetItem;
            setItem(row, c, cell);
        }
        cell->setText(Q(cells[static_cast<size_t>(c)].text));
        // The number is stored beside the text under the delegate's own role, separate from what
        // the cell shows.
        cell->setData(TLinkGridDelegate::kValueRole, QVariant::fromValue<qint64>(cells[static_cast<size_t>(c)].value));
    }
    // Fetched again, because EmptyRow may have deleted the earlier item and the loop made a new
    // one. This relies on at least one column and one cell, without which there would be no item
    // here.
    head = item(row, 0);
    if (records) {
        head->setData(kRowOwnerRole, aTRD->OutDevID);
        head->setData(kRowIndexRole, aTRD->Index);
    } else {
        head->setData(kRowDisplayRole, QVariant::fromValue(reinterpret_cast<quintptr>(aTRD)));
    }
    return -1;
}

// With no current row Qt gives -1, so -2 becomes 0, which both lookups reject as below 1.
int32_t TTxRecGrid::DataRowOf(int32_t aRow) const { return aRow == -2 ? currentRow() + 1 : aRow; }

TTOLKTxRecDisplay* TTxRecGrid::GetGridTxRecDisplay(int32_t aRow) const {
    const int32_t dataRow = DataRowOf(aRow);
    if (dataRow < 1 || (setup_.iMode & Setup::kModeRecordObjects)) return nullptr;
    const QTableWidgetItem* head = item(dataRow - 1, 0);
    // An empty text in column 0 marks an empty row, even if the item exists.
    if (!head || head->text().isEmpty()) return nullptr;
    // The stored address is only compared with the chain's displays and not followed, so one left
    // from a freed display does no harm.
    const quintptr named = head->data(kRowDisplayRole).value<quintptr>();
    // Only a display of the chain shown is handed out.
    for (TTOLKTxRecDisplay* d = setup_.FirstDisplay(); d; d = d->Next.get())
        if (reinterpret_cast<quintptr>(d) == named) return d;
    return nullptr;
}

TTOLKTxRec* TTxRecGrid::GetGridTxRec(int32_t aRow) const {
    const int32_t dataRow = DataRowOf(aRow);
    if (dataRow < 1) return nullptr;
    if (setup_.iMode & Setup::kModeRecordObjects) {
        const QTableWidgetItem* head = item(dataRow - 1, 0);
        if (!head || head->text().isEmpty()) return nullptr;
        return TTOLKTxRecDisplay::SearchTxRec(head->data(kRowOwnerRole).toInt(), head->data(kRowIndexRole).toInt(),
                                              nullptr, nullptr);
    }
    // aRow is passed on as it came, so -2 is resolved again there to the same current row.
    const TTOLKTxRecDisplay* d = GetGridTxRecDisplay(aRow);
    return d ? d->GetTxRec(nullptr) : nullptr;
}

void TTxRecGrid::AssignFcnIcons(std::vector<QPixmap> icons) {
    if (!icons.empty()) delegate_->SetIcons(std::move(icons));
}
