/*
 * Shows a list of configuration records in a grid and lets the selected one be edited as hex or
 * text. Typed text waits until the timer fires, the edit is left or a command needs it settled;
 * the typed-field binding then calls TakeRawText, which writes to the record, and Changed refills
 * the grid and tells the host. The refill ends in ShowRecord, which loads the edits again. While
 * filling_ is set the handlers ignore changes made by the code itself. editedRec_ is a bare
 * pointer into the caller's list, so it is looked up there before it is dereferenced. Bind must
 * come first, since typed text goes nowhere without the binding.
 */
#include "gui/setup/cfg_rec_raw_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/setup/cfg_rec_raw_edit.h"
#include "gui/common/typed_fields.h"

namespace {

// The titles, the width table and the texts from CfgRecRawRow are indexed by this count, so they
// have to change together with it.
constexpr int kColumns = 5;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The tag property tells BindEdits which part of the record an edit stands for; the read-only type
// and index edits carry 0 and are not bound. The edit starts without a parent and gets one from
// the form layout.
QLineEdit* LabelledEdit(QFormLayout* form, const QString& label, int tag) {
    auto* edit = new QLineEdit;
    edit->setProperty("tag", tag);
    form->addRow(label, edit);
    return edit;
}

}  // namespace

// Builds and connects the widgets but leaves list_, element_ and fields_ null, so the handlers
// have to cope with a panel that is not bound yet.
TCfgRecRawPanel::TCfgRecRawPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    CfgRecGroup = new QGroupBox(QStringLiteral("Editace vybraneho zaznamu"), this);
    auto* fields = new QFormLayout(CfgRecGroup);
    CfgRecTypeEdit = LabelledEdit(fields, QStringLiteral("Typ záznamu:"), 0);
    CfgRecTypeEdit->setReadOnly(true);
    CfgRecIndexEdit = LabelledEdit(fields, QStringLiteral("Index záznamu:"), 0);
    CfgRecIndexEdit->setReadOnly(true);
    CfgRecHeaderHEXEdit = LabelledEdit(fields, QStringLiteral("Header [HEX]:"), crtHeader);
    CfgRecDataHEXEdit = LabelledEdit(fields, QStringLiteral("Data [HEX]:"), crtData);
    CfgRecDataTXTEdit = LabelledEdit(fields, QStringLiteral("Data [ASCII]:"), crtText);
    CfgRecDisableBox = new QCheckBox(QStringLiteral("Rec_Disable"), CfgRecGroup);
    fields->addRow(QString(), CfgRecDisableBox);
    layout->addWidget(CfgRecGroup);

    auto* tools = new QFrame(this);
    tools->setObjectName(QStringLiteral("CfgRecToolPanel"));
    auto* toolLayout = new QHBoxLayout(tools);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    CfgRecToolAddCombo = new QComboBox(tools);
    // Record type t stands at entry t + 1, because entry 0 is no type to add. ShowRecord and
    // AddComboChanged both count on this shift.
    for (const char* entry : kCfgRecAddListEntries) CfgRecToolAddCombo->addItem(QString::fromUtf8(entry));
    CfgRecToolClearBtn = new QPushButton(QStringLiteral("Vyčistit"), tools);
    CfgRecToolCutBtn = new QPushButton(QStringLiteral("Vyjmout ze seznamu !!!"), tools);
    toolLayout->addWidget(CfgRecToolAddCombo, 1);
    toolLayout->addWidget(CfgRecToolClearBtn);
    toolLayout->addWidget(CfgRecToolCutBtn);
    layout->addWidget(tools);

    CfgRecGrid = new QTableWidget(this);
    CfgRecGrid->setObjectName(QStringLiteral("CfgRecGrid"));
    CfgRecGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CfgRecGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CfgRecGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CfgRecGrid->verticalHeader()->hide();
    layout->addWidget(CfgRecGrid, 1);

    auto* usage = new QFrame(this);
    usage->setObjectName(QStringLiteral("CfgRecUsagePanel"));
    usage->setAutoFillBackground(true);
    QPalette green = usage->palette();
    green.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    usage->setPalette(green);
    auto* usageLayout = new QHBoxLayout(usage);
    CfgRecSizeGauge = new QProgressBar(usage);
    CfgRecSizeGauge->setObjectName(QStringLiteral("CfgRecSizeGauge"));
    CfgRecSizeGauge->setStyleSheet(
        QStringLiteral("QProgressBar { background: #800000; color: white; } "
                       "QProgressBar::chunk { background: #00FF00; }"));
    // Value and maximum are bytes, so the bar reads for instance 312 / 512 instead of a
    // percentage.
    CfgRecSizeGauge->setFormat(QStringLiteral("%v / %m"));
    usageLayout->addWidget(CfgRecSizeGauge);
    layout->addWidget(usage);

    CfgRecTimer = new QTimer(this);
    // Single shot, so one pause in typing gives one apply; the next keystroke arms it again.
    CfgRecTimer->setSingleShot(true);
    CfgRecTimer->setInterval(kApplyDelayMs);
    connect(CfgRecTimer, &QTimer::timeout, this, [this] { ApplyPendingRawEdit(); });

    for (QLineEdit* edit : {CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit}) {
        // textEdited comes from the user's typing and not from setText, so loading a record into
        // the edits does not arm the timer.
        connect(edit, &QLineEdit::textEdited, this, [this] { RawEditChanged(); });
        // Enter or loss of focus takes the text at once, without waiting for the timer. The
        // binding is checked at that moment because it can be unset or already destroyed.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (fields_) fields_->Take(*edit);
        });
    }
    // clicked, unlike toggled, is not emitted by setChecked, so ShowRecord can set the box without
    // applying it to the record.
    connect(CfgRecDisableBox, &QCheckBox::clicked, this, [this] { DisableBoxClicked(); });
    // activated reports the user's choice alone, so putting the combo back to entry 0 in code does
    // not come back here.
    connect(CfgRecToolAddCombo, &QComboBox::activated, this, [this](int index) { AddComboChanged(index); });
    connect(CfgRecToolClearBtn, &QPushButton::clicked, this, [this] { ClearClicked(); });
    connect(CfgRecToolCutBtn, &QPushButton::clicked, this, [this] { CutClicked(); });
    connect(CfgRecGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) { GridRowChanged(row, previousRow); });
    connect(CfgRecGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { CfgRecGrid->resizeColumnToContents(column); });
}

// The child widgets are destroyed by the QWidget base after this body, when the panel's own
// members are gone. Their late signals would otherwise run lambdas that use those members.
TCfgRecRawPanel::~TCfgRecRawPanel() {
    // An edit losing the focus while the panel goes must not apply into a half-destroyed one.
    for (QObject* control : std::initializer_list<QObject*>{CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit,
                                                            CfgRecGrid, CfgRecDisableBox}) {
        control->disconnect(this);
        // If the binding was destroyed first, the QPointer is null and Qt has already dropped its
        // filter and connections.
        if (fields_) {
            control->removeEventFilter(fields_);
            control->disconnect(fields_);
        }
    }
    CfgRecTimer->stop();
}

// Stores the pointers without owning them, so list and element must outlive their use here. The
// grid keeps its old rows until RawListRefresh is called.
void TCfgRecRawPanel::Bind(TTOLKCfgRecord::Head* list, const TTOLKElement* element, TTypedFields& fields) {
    list_ = list;
    element_ = element;
    // The old pointer belongs to the previous list; clearing it makes the next record shown count
    // as a different one.
    editedRec_ = nullptr;
    fields_ = &fields;
    BindEdits();
}

// Gives the binding two callbacks per edit: one turns the typed text into record contents, the
// other updates the grid afterwards. They pass the result between them in applied_.
void TCfgRecRawPanel::BindEdits() {
    for (QLineEdit* edit : {CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit}) {
        // Read once and captured by value, so the callback does not need the edit to know its part
        // of the record.
        const int32_t tag = edit->property("tag").toInt();
        fields_->Bind(
            *edit, [this, tag](const std::string& typed) { return TakeRawText(tag, typed); },
            [this] {
                // After every apply the grid shows the record; an edit whose record went meanwhile
                // only refreshes.
                if (applied_ || !InList(editedRec_)) Changed(InList(editedRec_) ? editedRec_ : nullptr);
            });
    }
}

// Without a device the size is 0, which RawListRefresh has to allow for when it sets the gauge
// range.
int32_t TCfgRecRawPanel::MemSize() const { return element_ ? element_->MemConfig.ByteCount() : 0; }

// The record pointer sits in the user data of column 0. It may be older than the last change of
// the list, so it is returned only if the list still holds it; the blank row of an empty list
// carries no pointer and gives null.
TTOLKCfgRecord* TCfgRecRawPanel::RecordOfGridRow(int row) const {
    if (row < 0 || row >= CfgRecGrid->rowCount()) return nullptr;
    const QTableWidgetItem* item = CfgRecGrid->item(row, 0);
    if (!item) return nullptr;
    auto* rec = static_cast<TTOLKCfgRecord*>(item->data(Qt::UserRole).value<void*>());
    return InList(rec) ? rec : nullptr;
}

// Compares addresses and does not dereference rec, so it can be asked about a record that has been
// deleted meanwhile. The cost is one walk through the list.
bool TCfgRecRawPanel::InList(const TTOLKCfgRecord* rec) const {
    if (!rec || !list_) return false;
    for (const TTOLKCfgRecord* r = list_->get(); r; r = r->Next())
        if (r == rec) return true;
    return false;
}

void TCfgRecRawPanel::RawListRefresh(TTOLKCfgRecord* select) {
    static const QStringList titles = {QStringLiteral("No."), QStringLiteral("T/I"), QStringLiteral("Size"),
                                       QStringLiteral("Header"), QStringLiteral("Data")};
    // Changing the row count and the current cell emits currentCellChanged; with the flag set
    // GridRowChanged returns at once instead of showing a record from a half-filled grid.
    filling_ = true;
    if (CfgRecGrid->columnCount() != kColumns) {
        CfgRecGrid->setColumnCount(kColumns);
        CfgRecGrid->setHorizontalHeaderLabels(titles);
        const int widths[] = {32, 64, 90, 200, 600};
        for (int c = 0; c < kColumns; ++c) CfgRecGrid->setColumnWidth(c, widths[c]);
    }
    const int32_t memSize = MemSize();
    TTOLKCfgRecord::Head noList;
    // Analyse renumbers the records within their types, which the T/I column shows.
    const int32_t free = std::max(0, TTOLKCfgRecord::Analyse(list_ ? *list_ : noList, element_, 0, 0));
    // With 512 bytes and 200 free, 312 are in use. A negative result of Analyse was raised to 0
    // free above, so a list that does not fit shows the full 512.
    usedBytes_ = std::clamp(memSize - free, 0, memSize);
    // The maximum is at least 1 because a progress bar with the range 0 to 0 turns into a busy
    // indicator.
    CfgRecSizeGauge->setRange(0, std::max(memSize, 1));
    CfgRecSizeGauge->setValue(std::clamp(usedBytes_, 0, std::max(memSize, 1)));
    CfgRecSizeGauge->setProperty("tag", free);

    // Read before the row count changes, since removing rows can move the current cell.
    const int keepRow = CfgRecGrid->currentRow();
    int rows = 0;
    int selectRow = -1;
    for (TTOLKCfgRecord* r = list_ ? list_->get() : nullptr; r; r = r->Next()) ++rows;
    CfgRecGrid->setRowCount(std::max(rows, 1));
    // An empty list still gets one blank row, so there is a cell to make current below; its
    // missing pointer leads ShowRecord to empty the editor.
    if (rows == 0)
        for (int c = 0; c < kColumns; ++c) CfgRecGrid->setItem(0, c, new QTableWidgetItem);
    int row = 0;
    for (TTOLKCfgRecord* r = list_ ? list_->get() : nullptr; r; r = r->Next(), ++row) {
        const auto texts = CfgRecRawRow(*r, row + 1);
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(Q(texts[static_cast<size_t>(c)]));
            // This pointer is the link from a grid row back to its record, read by
            // RecordOfGridRow.
            if (c == 0) item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(r)));
            // The table takes ownership of the item and deletes the one it replaces.
            CfgRecGrid->setItem(row, c, item);
        }
        if (r == select) selectRow = row;
    }
    CfgRecGrid->resizeColumnsToContents();
    // Without a match the old row number is kept within the new list: row 5 of a list cut to five
    // records becomes row 4, and -1 becomes 0.
    if (selectRow < 0) selectRow = std::clamp(keepRow, 0, std::max(rows - 1, 0));
    CfgRecGrid->setCurrentCell(selectRow, 0);
    // Must be lowered before ShowRecord, which ignores a record while the flag is set.
    filling_ = false;
    ShowRecord(RecordOfGridRow(selectRow));
}

// Loads the record into the edits and sets what may be changed. A null record empties the edits
// and disables them, and editedRec_ follows in both cases.
void TCfgRecRawPanel::ShowRecord(TTOLKCfgRecord* rec) {
    if (filling_ && rec != nullptr) return;
    // The earlier state is put back at the end, because a null record is also let through in the
    // middle of a refill.
    const bool wasFilling = filling_;
    filling_ = true;
    // Another record's values replace whatever its edits held; the same record's leave the user's text.
    const bool anew = rec != editedRec_;
    editedRec_ = rec;
    const bool editable = rec && list_ && CfgRecRawEditable(*list_, rec);
    const std::string codePage = Ctx().ansiCodePage;
    if (rec) {
        // Follows the order of the add list: type 0 takes its name from entry 1.
        const auto type = static_cast<size_t>(rec->GetRecType() + 1);
        CfgRecTypeEdit->setText(QString::fromUtf8(kCfgRecAddListEntries[type]));
        CfgRecIndexEdit->setText(QString::number(rec->Index));
        CfgRecDisableBox->setChecked(rec->IsDisabled());
        ShowEditText(CfgRecHeaderHEXEdit, CfgRecHeaderHexText(*rec), anew);
        ShowEditText(CfgRecDataHEXEdit, CfgRecDataHexText(*rec), anew);
        ShowEditText(CfgRecDataTXTEdit, CfgRecDataEscText(*rec, codePage), anew);
    } else {
        CfgRecTypeEdit->clear();
        CfgRecIndexEdit->clear();
        for (QLineEdit* edit : {CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit})
            ShowEditText(edit, {}, anew);
        CfgRecDisableBox->setChecked(true);
    }
    // Data with a zero byte can be changed through the hex edit alone; the text edit is locked,
    // and TakeRawText checks that same lock.
    const bool zero = rec && CfgRecDataHasZero(*rec);
    CfgRecDisableBox->setEnabled(editable);
    CfgRecHeaderHEXEdit->setEnabled(editable);
    CfgRecDataHEXEdit->setEnabled(editable);
    CfgRecDataTXTEdit->setReadOnly(zero || !editable);
    CfgRecDataTXTEdit->setEnabled(editable && !zero);
    // A text that does not read stays red until it is said or typed anew.
    if (!fields_ || !fields_->Notes().Unreadable(CfgRecDataTXTEdit)) {
        QPalette palette = CfgRecDataTXTEdit->palette();
        // The tooltip colour marks a text locked by a zero byte. The normal colour is set
        // explicitly because the palette stays on the edit from the previous record.
        palette.setColor(QPalette::Base, zero ? QApplication::palette().color(QPalette::ToolTipBase)
                                              : QApplication::palette().color(QPalette::Base));
        CfgRecDataTXTEdit->setPalette(palette);
    }
    CfgRecToolClearBtn->setEnabled(editable);
    CfgRecToolCutBtn->setEnabled(editable);
    filling_ = wasFilling;
}

// Reset drops what was typed for another record, while Show lets the binding keep the user's text.
// An unbound panel simply sets the text.
void TCfgRecRawPanel::ShowEditText(QLineEdit* edit, const std::string& text, bool anew) {
    if (fields_ == nullptr) {
        edit->setText(Q(text));
    } else if (anew) {
        fields_->Reset(*edit, Q(text));
    } else {
        fields_->Show(*edit, Q(text));
        // Returns before the cursor is moved, since the user may be typing in this edit.
        return;
    }
    // setText leaves the cursor at the end; moving it to the front shows the start of a long hex
    // text.
    edit->setCursorPosition(0);
}

// Each keystroke restarts the full delay of kApplyDelayMs: typing at 0 s and again at 2 s applies
// at 5 s.
void TCfgRecRawPanel::RawEditChanged() {
    if (!filling_) CfgRecTimer->start();
}

void TCfgRecRawPanel::ApplyPendingRawEdit() {
    // The call can come before the timer is due, for example from the disable box, and the same
    // text should not be taken a second time.
    CfgRecTimer->stop();
    if (!fields_) return;
    for (QLineEdit* edit : {CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit}) fields_->Take(*edit);
}

// The binding also serves the host dialog, so the filter limits the refusal to the three edits of
// this panel. Without a binding there is nothing to refuse.
bool TCfgRecRawPanel::RefuseTyped() {
    CfgRecTimer->stop();
    if (!fields_) return false;
    return fields_->Refuse([this](const QLineEdit* edit) {
        return edit == CfgRecHeaderHEXEdit || edit == CfgRecDataHEXEdit || edit == CfgRecDataTXTEdit;
    });
}

TTypedOutcome TCfgRecRawPanel::TakeRawText(int32_t tag, const std::string& typed) {
    // Cleared before the early returns, so a take that changes nothing does not leave the previous
    // success for the callback in BindEdits.
    applied_ = false;
    TTOLKCfgRecord* rec = InList(editedRec_) ? editedRec_ : nullptr;
    if (rec == nullptr || !CfgRecRawEditable(*list_, rec)) return {};
    // The text edit is not typed while the data holds a zero byte.
    if (tag == crtText && (CfgRecDataTXTEdit->isReadOnly() || !CfgRecDataTXTEdit->isEnabled())) return {};
    // DisableBoxClicked makes the same call with an empty text and the state of the box in place
    // of false.
    const TCfgRawEdit edit = CfgRecApplyRawEditInRoom(*list_, MemSize(), *rec, tag, typed, false, Ctx().ansiCodePage);
    applied_ = edit.Applied();
    return edit.Typed;
}

void TCfgRecRawPanel::DisableBoxClicked() {
    if (filling_) return;
    // The box applies at once, after what waits typed in the edits (whose apply shows the record
    // anew, box and all).
    const bool checked = CfgRecDisableBox->isChecked();
    ApplyPendingRawEdit();
    // Looked up after the pending edits are applied, because that can refill the grid and change
    // which record is shown.
    TTOLKCfgRecord* rec = InList(editedRec_) ? editedRec_ : nullptr;
    if (rec && CfgRecRawEditable(*list_, rec))
        CfgRecApplyRawEditInRoom(*list_, MemSize(), *rec, crtDisable, {}, checked, Ctx().ansiCodePage);
    // Runs even if nothing was applied, so the box returns to the record's real state when the
    // change was not accepted.
    Changed(rec);
}

// Moving between columns stays on the same record, so waiting text is left alone; a move to
// another record has to settle it first.
void TCfgRecRawPanel::GridRowChanged(int row, int previousRow) {
    if (filling_) return;
    TTOLKCfgRecord* rec = RecordOfGridRow(row);
    // Another record would put its values into the edits: a text there not taken as typed is said
    // first, and the grid stays on its record.
    if (rec != editedRec_ && RefuseTyped()) {
        // Going back to the previous row would emit currentCellChanged and enter this handler
        // again.
        const QSignalBlocker block(CfgRecGrid);
        CfgRecGrid->setCurrentCell(previousRow, 0);
        return;
    }
    ShowRecord(rec);
}

void TCfgRecRawPanel::TellNoRoom() {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(LngText(nullptr, "Base/Config/CfgRec/NoRoom"),
                                                            window()->windowTitle().toStdString(),
                                                            MB_OK | MB_ICONWARNING));
}

void TCfgRecRawPanel::AddComboChanged(int index) {
    if (index <= 0 || !list_) return;
    // Put back before the early returns, so the combo shows entry 0 again even when the add is
    // refused.
    CfgRecToolAddCombo->setCurrentIndex(0);
    if (RefuseTyped()) return;
    CfgRecGrid->setFocus();
    // Room is checked before AddRec, so a refusal leaves the list untouched. Entry 3 of the combo
    // asks for type 2.
    if (!CfgRecRoomForNewRecord(*list_, MemSize(), index - 1)) {
        TellNoRoom();
        return;
    }
    Changed(TTOLKCfgRecord::AddRec(*list_, index - 1, TTOLKCfgRecord::kMaxRecordsOfType));
}

void TCfgRecRawPanel::ClearClicked() {
    if (RefuseTyped()) return;
    // Fetched after RefuseTyped, whose take can rebuild the grid.
    TTOLKCfgRecord* rec = RecordOfGridRow(CfgRecGrid->currentRow());
    if (!rec || !CfgRecRawEditable(*list_, rec)) return;
    CfgRecRawClear(*rec);
    Changed(rec);
}

void TCfgRecRawPanel::CutClicked() {
    if (RefuseTyped()) return;
    TTOLKCfgRecord* rec = RecordOfGridRow(CfgRecGrid->currentRow());
    if (!rec || !CfgRecRawEditable(*list_, rec)) return;
    TTOLKCfgRecord::DeleteRec(*list_, rec);
    // The record no longer exists. Selecting null keeps the row number, so the record that
    // followed the deleted one becomes current.
    editedRec_ = nullptr;
    Changed(nullptr);
}

// The grid is refilled first, so the host's callback finds usedBytes_ and the record numbering up
// to date. An empty OnChanged must be skipped, as calling it would throw.
void TCfgRecRawPanel::Changed(TTOLKCfgRecord* select) {
    RawListRefresh(select);
    if (OnChanged) OnChanged();
}
