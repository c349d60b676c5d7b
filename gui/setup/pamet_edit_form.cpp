/*
 * Shows a block of bytes as two linked tables, hexadecimal cells and characters, and turns the
 * edited cells back into bytes. FillGrids builds the cells from HexData and BaseAddr, and from
 * then on the hexadecimal cells hold the working state: CurrentGrid reads them for address texts,
 * export and OK, while HexData stays as it was until OkClicked. An edit in either table ends as
 * text in an SGData cell, from which UpdateCharCell redraws the character. Two flags stop signal
 * loops: filling_ mutes ByteCellChanged while code writes cells, and DisableSelect keeps the two
 * selections from chasing each other. HexData, BaseAddr and ExportEnabled must be set before the
 * dialog is shown, because showEvent reads them.
 */
#include "gui/setup/pamet_edit_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/setup/mem_edit_grid.h"

namespace {

constexpr int kAddressColumnWidth = 40;
constexpr int kByteColumnWidth = 26;
constexpr int kCharColumnWidth = 18;
// Shared by both tables; with different heights the rows would no longer stand side by side.
constexpr int kRowHeight = 20;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Byte cells take hexadecimal digits only: lower case becomes upper case, any other
// printable key cancels the edit of the cell.
class HexCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A cell is done with its second digit: it is committed at once and the grid moves on.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* widget = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* editor = qobject_cast<QLineEdit*>(widget)) {
            editor->setMaxLength(2);
            // createEditor is const, but emitting the delegate's signals is not, hence the cast.
            auto* self = const_cast<HexCellDelegate*>(this);
            connect(editor, &QLineEdit::textEdited, self, [self, editor](const QString& text) {
                if (text.size() < 2) return;
                // The commit has to come before the close, or the typed digits would be dropped
                // with the editor. NoHint leaves the selection alone, since ByteCellChanged does
                // the moving on.
                emit self->commitData(editor);
                emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            });
        }
        return widget;
    }

protected:
    // Sees the keys of an open cell editor before the editor does. Returning true swallows the
    // key; what falls through to the base class is typed or handled as usual.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && text[0].unicode() < 128) {
                const char key = static_cast<char>(text[0].unicode());
                const char passed = MemEditHexKey(key);
                // 27 is the escape code: MemEditHexKey answers with it when the key must cancel
                // the edit, and the cell then keeps its old text.
                if (passed == 27) {
                    emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                    return true;
                }
                // A changed key is inserted in place of the typed one, so "a" arrives as "A". An
                // unchanged key falls through and is typed by the editor itself.
                if (passed != key) {
                    editor->insert(QString(QChar(passed)));
                    return true;
                }
            } else if (text.size() == 1 && text[0].isPrint()) {
                // A character beyond ASCII does not fit the char that MemEditHexKey takes, so it
                // cancels the edit here without asking.
                emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

// A cell without an item reads as empty text, so callers need no null check.
QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// Puts a fresh item into the cell; the table owns it and deletes the one it replaces. On SGData
// this raises cellChanged, so callers filling that table set filling_ first.
void SetCell(QTableWidget* grid, int row, int column, const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

}  // namespace

TPametEditForm::TPametEditForm(QWidget* parent) : QDialog(parent) {
    setObjectName("PametEditForm");
    setWindowTitle("Mem Edit");
    BuildControls();
}

TPametEditForm::~TPametEditForm() = default;

void TPametEditForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* grids = new QHBoxLayout;
    SGData = new QTableWidget(1, TMemEditGrid::kColumns, this);
    SGData->setObjectName("SGData");
    // The view does not take ownership of a delegate, so the grid is made its parent to have it
    // deleted.
    SGData->setItemDelegate(new HexCellDelegate(SGData));
    SGData->verticalHeader()->hide();
    SGData->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 holds the row address and has no title. Byte offset c stands in column c + 1, so
    // offset 10 is titled " A" and sits in column 11.
    QStringList hexTitles{""};
    for (int c = 0; c < 16; ++c) hexTitles << QString(" %1").arg(c, 0, 16).toUpper();
    SGData->setHorizontalHeaderLabels(hexTitles);
    SGData->setColumnWidth(0, kAddressColumnWidth);
    for (int c = 1; c < TMemEditGrid::kColumns; ++c) SGData->setColumnWidth(c, kByteColumnWidth);

    ASCIIGrid = new QTableWidget(1, 16, this);
    ASCIIGrid->setObjectName("ASCIIGrid");
    ASCIIGrid->verticalHeader()->hide();
    ASCIIGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell editor opens here: typed keys are caught by eventFilter and written through
    // TypeCharacter into the byte cell.
    ASCIIGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASCIIGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a bar of its own this table follows the scroll bar of SGData, connected below.
    ASCIIGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList charTitles;
    for (int c = 0; c < 16; ++c) charTitles << QString::number(c, 16).toUpper();
    ASCIIGrid->setHorizontalHeaderLabels(charTitles);
    // The minimum is lowered before the widths are set, because a header raises smaller sections
    // to its minimum.
    ASCIIGrid->horizontalHeader()->setMinimumSectionSize(kCharColumnWidth);
    for (int c = 0; c < 16; ++c) ASCIIGrid->setColumnWidth(c, kCharColumnWidth);
    // Both grids keep the same row height so that they scroll row for row.
    for (QTableWidget* grid : {SGData, ASCIIGrid}) {
        grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
        grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    }
    ASCIIGrid->installEventFilter(this);

    // Room for the address column, 16 byte columns (16 * 26 = 416), the vertical scroll bar and a
    // small margin, so that the bytes of a row fit without scrolling sideways.
    const int hexWidth = kAddressColumnWidth + 16 * kByteColumnWidth + SGData->verticalScrollBar()->sizeHint().width() + 4;
    SGData->setMinimumSize(hexWidth, 320);
    ASCIIGrid->setFixedWidth(16 * kCharColumnWidth + 2 * ASCIIGrid->frameWidth());
    grids->addWidget(SGData, 1);
    grids->addWidget(ASCIIGrid);
    layout->addLayout(grids, 1);

    BtnsPanel = new QWidget(this);
    auto* buttons = new QHBoxLayout(BtnsPanel);
    AddressLabel = new QLabel("Address : ", BtnsPanel);
    ExportCmdCombo = new QComboBox(BtnsPanel);
    ExportCmdCombo->setObjectName("ExportCmdCombo");
    ExportCmdCombo->hide();
    // Never put into the layout or shown: it only holds the export text on its way to the
    // clipboard.
    ExportDataMemo = new QPlainTextEdit(BtnsPanel);
    ExportDataMemo->hide();
    ClearButton = new QPushButton("Obnovit", BtnsPanel);
    OKButton = new QPushButton("OK", BtnsPanel);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", BtnsPanel);
    buttons->addWidget(AddressLabel, 1);
    buttons->addWidget(ExportCmdCombo);
    buttons->addWidget(ClearButton);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addWidget(BtnsPanel);

    connect(SGData, &QTableWidget::cellChanged, this, &TPametEditForm::ByteCellChanged);
    connect(SGData, &QTableWidget::currentCellChanged, this, [this](int row, int column) { HexSelected(row, column); });
    connect(ASCIIGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { AsciiSelected(row, column); });
    connect(SGData->verticalScrollBar(), &QScrollBar::valueChanged, ASCIIGrid->verticalScrollBar(),
            &QScrollBar::setValue);
    // activated reports the user's choice only, so resetting the index in ExportChosen does not
    // start another export.
    connect(ExportCmdCombo, &QComboBox::activated, this, &TPametEditForm::ExportChosen);
    connect(ClearButton, &QPushButton::clicked, this, &TPametEditForm::FillGrids);
    connect(OKButton, &QPushButton::clicked, this, &TPametEditForm::OkClicked);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Prepares the controls on each showing. The export list is cleared first so that a second showing
// does not double its entries.
void TPametEditForm::showEvent(QShowEvent* event) {
    ExportCmdCombo->clear();
    if (ExportEnabled) {
        for (const std::string& entry : MemEditExportEntries()) ExportCmdCombo->addItem(Q(entry));
        ExportCmdCombo->setCurrentIndex(0);
    }
    ExportCmdCombo->setVisible(ExportEnabled);
    FillGrids();
    QDialog::showEvent(event);
}

// Cells are rebuilt from HexData, which edits do not touch before OK; that is why the same method
// serves the first showing and the button that discards changes.
void TPametEditForm::FillGrids() {
    const TMemEditGrid grid = TMemEditGrid::Fill(HexData, BaseAddr);
    GridAddr = grid.GridAddr;
    // Every SetCell on SGData below raises cellChanged; without the flag each filled byte would
    // count as typed and move the selection on.
    filling_ = true;
    SGData->clearContents();
    ASCIIGrid->clearContents();
    const int rows = static_cast<int>(grid.rows.size());
    SGData->setRowCount(rows);
    ASCIIGrid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        SetCell(SGData, r, 0, Q(grid.rows[static_cast<size_t>(r)][0]), false);
        for (int c = 1; c < TMemEditGrid::kColumns; ++c) {
            const QString text = Q(grid.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            // Cells outside the block stay empty and cannot be edited.
            SetCell(SGData, r, c, text, !text.isEmpty());
            // Reads the byte back from SGData, so it must follow the SetCell of the same cell.
            UpdateCharCell(r, c);
        }
    }
    filling_ = false;
}

// Fill supplies the row layout and addresses for the block, then the byte columns are overwritten
// with what the cells show now. The result therefore includes edits not yet taken by OK. The rows
// match only while SGData was filled from the same HexData and BaseAddr.
TMemEditGrid TPametEditForm::CurrentGrid() const {
    TMemEditGrid grid = TMemEditGrid::Fill(HexData, BaseAddr);
    for (size_t r = 0; r < grid.rows.size(); ++r)
        for (int c = 1; c < TMemEditGrid::kColumns; ++c)
            grid.rows[r][static_cast<size_t>(c)] = CellText(SGData, static_cast<int>(r), c).toStdString();
    return grid;
}

// Byte columns 1 to 16 map to character columns 0 to 15; the address column has no counterpart.
void TPametEditForm::UpdateCharCell(int row, int column) {
    if (column < 1) return;
    const std::string text = CellText(SGData, row, column).toStdString();
    SetCell(ASCIIGrid, row, column - 1, Q(MemEditCharCell(text, Ctx().ansiCodePage)), false);
}

// Runs after a cell editor commits. Writes made under filling_ are skipped, as their callers
// update the character cell themselves.
void TPametEditForm::ByteCellChanged(int row, int column) {
    if (filling_ || column < 1) return;
    QTableWidgetItem* item = SGData->item(row, column);
    if (item == nullptr) return;
    if (item->text().size() > 2) {
        // setText raises cellChanged again; the flag keeps this method from re-entering itself. A
        // text "1A2" is cut to "1A".
        filling_ = true;
        item->setText(item->text().left(2));
        filling_ = false;
    }
    UpdateCharCell(row, column);
    // Moved on after the cell editor has closed, so that the editor is not closed twice.
    if (item->text().size() == 2) QTimer::singleShot(0, this, [this, row, column] { SelectNext(SGData, row, column, 1); });
}

// Steps right, then to firstColumn of the next row, and from the last row back to row 0. In
// SGData, with firstColumn 1, row 2 column 16 leads to row 3 column 1, so the address column is
// passed over.
void TPametEditForm::SelectNext(QTableWidget* grid, int row, int column, int firstColumn) {
    if (column + 1 < grid->columnCount()) {
        ++column;
    } else {
        column = firstColumn;
        row = row + 1 < grid->rowCount() ? row + 1 : 0;
    }
    grid->setCurrentCell(row, column);
}

// The address label is set before the DisableSelect check, so it also follows a selection that
// came from the character table.
void TPametEditForm::HexSelected(int row, int column) {
    if (row < 0 || column < 1) return;
    AddressLabel->setText(Q(CurrentGrid().AddressText(row, column)));
    if (DisableSelect) return;
    // Selecting the character cell calls AsciiSelected, which returns at once while the flag is
    // set; otherwise the two handlers would call each other.
    DisableSelect = true;
    ASCIIGrid->setCurrentCell(row, column - 1);
    DisableSelect = false;
}

// The mirror of HexSelected: character column 4 selects byte column 5. HexSelected runs inside
// setCurrentCell but stops before it would select back.
void TPametEditForm::AsciiSelected(int row, int column) {
    if (row < 0 || column < 0 || DisableSelect) return;
    DisableSelect = true;
    SGData->setCurrentCell(row, column + 1);
    AddressLabel->setText(Q(CurrentGrid().AddressText(row, column + 1)));
    DisableSelect = false;
}

void TPametEditForm::TypeCharacter(const QString& text) {
    const int row = ASCIIGrid->currentRow();
    const int column = ASCIIGrid->currentColumn();
    // Codes below 32 are control characters and are not stored as bytes by typing.
    if (row < 0 || column < 0 || text.isEmpty() || text[0].unicode() < 32) return;
    QTableWidgetItem* byteItem = SGData->item(row, column + 1);
    // Cells outside the block were filled as not editable, so typing there changes nothing and the
    // selection stays.
    if (byteItem == nullptr || !(byteItem->flags() & Qt::ItemIsEditable)) return;
    const std::string cell = MemEditByteCellOf(QString(text[0]).toStdString(), Ctx().ansiCodePage);
    // Keeps ByteCellChanged from queuing its own step in the byte table; the character cell is
    // then redrawn by hand and the selection advances in this table instead.
    filling_ = true;
    byteItem->setText(Q(cell));
    filling_ = false;
    UpdateCharCell(row, column + 1);
    // The character grid moves on to column 0 of the next row at the end of a row.
    SelectNext(ASCIIGrid, row, column, 0);
}

// Printable keys are consumed here, which also keeps the table's keyboard search from seeing them.
// Arrow keys carry no text and go on to the table for moving about.
bool TPametEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ASCIIGrid && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text[0].unicode() >= 32) {
            TypeCharacter(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPametEditForm::ExportChosen(int index) {
    // Entry 0 is the resting position of the list and exports nothing.
    if (index <= 0) return;
    // Exports the cells as they stand, including edits not confirmed by OK; the byte count is
    // still that of HexData.
    const std::vector<std::string> lines =
        MemEditExportLines(CurrentGrid(), index, static_cast<int32_t>(HexData.size()));
    QStringList text;
    for (const std::string& line : lines) text << Q(line);
    ExportDataMemo->setPlainText(text.join('\n'));
    QApplication::clipboard()->setText(ExportDataMemo->toPlainText());
    ExportCmdCombo->setCurrentIndex(0);
    Ctx().messagePort().ShowMessage(MessageRequest{"Data byla vložena do schránky", MainWindowCaption(), MessageIcon::None});
}

void TPametEditForm::OkClicked() {
    // The old size is read before the assignment and tells ReadBack how many bytes the block has.
    // Hosts read HexData only after this.
    HexData = CurrentGrid().ReadBack(static_cast<int32_t>(HexData.size()));
    accept();
}

// Works on a copy: the caller's bytes are replaced after OK and stay untouched on cancel. The call
// blocks until the dialog closes.
int MemoryEditorDialog(QWidget* owner, std::vector<uint8_t>& bytes, int32_t baseAddress, bool exportEnabled) {
    TPametEditForm form(owner);
    form.BaseAddr = baseAddress;
    form.HexData = bytes;
    form.ExportEnabled = exportEnabled;
    if (form.exec() != QDialog::Accepted) return mrCancel;
    bytes = form.HexData;
    return mrOk;
}
