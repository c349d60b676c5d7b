/*
 * Shows the node's variables in a grid, adds and removes them at the end of the list, and opens
 * the editor for a single one. The records live in the dialog's setup state; after a change
 * ShowVarList rebuilds the grid from them, with variable n in row n - 1. Records are looked up by
 * row when needed instead of being stored with the grid. While filling_ is set, the handlers
 * ignore the signals that a rebuild causes.
 */
#include "gui/devices/datanode/datix_var_page.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_rec_list.h"
#include "core/devices/datanode/datix_rec_rows.h"
#include "core/devices/datanode/datix_tx_msg_text.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/combo_data.h"
#include "gui/devices/datanode/datix_rec_grid.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_var_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The message numbers offered in the variable editor, both ends included: 257 items.
constexpr int kMsgFirst = -1;
constexpr int kMsgLast = 255;
// Pixels left free beside the columns when the name column is widened.
constexpr int kNameRoom = 20;

}  // namespace

TDatixVarPage::TDatixVarPage(TDatixSetupForm& form) : QWidget(nullptr), form_(form) {
    // EditVariable runs the editor through this function and looks only at the dialog result, so
    // another way of running it can be put in its place.
    RunVarEditor = [](TDatixVarSetupForm& editor) { return editor.exec(); };
    const LanguageDocument* lng = form_.Prvek->lngSoubor;
    auto* root = new QVBoxLayout(this);
    VarGroup = new QGroupBox(this);
    root->addWidget(VarGroup);
    auto* group = new QVBoxLayout(VarGroup);
    auto* tools = new QHBoxLayout();
    VarCountLabel = new QLabel(VarGroup);
    VarCountEdit = new QLineEdit(VarGroup);
    VarCountEdit->setReadOnly(true);
    VarCountEdit->setMaximumWidth(VarCountEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    VarMinusBtn = new QPushButton(QStringLiteral("-"), VarGroup);
    VarPlusBtn = new QPushButton(QStringLiteral("+"), VarGroup);
    for (QPushButton* b : {VarMinusBtn, VarPlusBtn}) b->setMaximumWidth(b->fontMetrics().horizontalAdvance("+") + 24);
    VarEditBtn = new QPushButton(VarGroup);
    VarTypeDefCombo = new QComboBox(VarGroup);
    // The combo box is hidden but still in use: its selection is the type that the + button gives
    // to a new variable.
    VarTypeDefCombo->setVisible(false);
    tools->addWidget(VarCountLabel);
    tools->addWidget(VarCountEdit);
    tools->addWidget(VarMinusBtn);
    tools->addWidget(VarPlusBtn);
    tools->addStretch(1);
    tools->addWidget(VarEditBtn);
    group->addLayout(tools);
    VarGrid = NewDatixRecGrid(VarGroup, {Q(LngText(lng, "DATIX/ObjData/Variables/VarNumber")),
                                         Q(LngText(lng, "DATIX/ObjData/Variables/VarType")),
                                         Q(LngText(lng, "DATIX/ObjData/Variables/VarPMMColumn")),
                                         Q(LngText(lng, "DATIX/ObjData/Variables/VarNote"))});
    // Starting widths only; ShowVarList fits these columns to their contents.
    const int widths[] = {32, 150, 150};
    for (int c = 0; c < 3; ++c) VarGrid->setColumnWidth(c, widths[c]);
    group->addWidget(VarGrid, 1);
    FillTexts();

    for (QPushButton* b : {VarMinusBtn, VarPlusBtn, VarEditBtn})
        connect(b, &QPushButton::clicked, this, [this, b] { VarClick(b); });
    connect(VarTypeDefCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) ShowVarList();
    });
    connect(VarGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { EditVariable(row); });
    connect(VarGrid, &QTableWidget::currentCellChanged, this, [this] { VarGridSelectCell(); });
}

void TDatixVarPage::FillTexts() {
    const LanguageDocument* lng = form_.Prvek->lngSoubor;
    VarGroup->setTitle(Q(LngText(lng, "DATIX/ObjData/Variables/List")));
    VarCountLabel->setText(Q(LngText(lng, "DATIX/ObjData/Variables/VarCount")));
    VarEditBtn->setText(Q(LngText(lng, "DATIX/ObjData/Variables/VarEditConfig")));
    VarTypeDefCombo->setToolTip(Q(LngText(lng, "DATIX/ObjData/Variables/VarTypeDef")));
}

int32_t TDatixVarPage::Count() const { return DatixRecCount(form_.State, kDatixRecVariable); }

// Refills the type list only when its items have changed. The items are kept in types_, which
// ShowVarList also needs for the texts of the rows.
void TDatixVarPage::FillTypeList() {
    std::vector<ComboListItem> types = DatixVarTypeItems(form_.Prvek, form_.State.Caps.MaxVarLen);
    // The sizes are compared first because std::equal reads as many items from types_ as the new
    // list has.
    if (types.size() == types_.size() &&
        std::equal(types.begin(), types.end(), types_.begin(),
                   [](const ComboListItem& a, const ComboListItem& b) { return a.data == b.data && a.text == b.text; }))
        return;
    types_ = std::move(types);
    // The choice is remembered by its data and not by its row, as the same type may stand
    // elsewhere in the new list.
    const int selected = VarTypeDefCombo->currentIndex() >= 0 ? ComboSelectedData(VarTypeDefCombo) : -1;
    VarTypeDefCombo->clear();
    for (const ComboListItem& item : types_) VarTypeDefCombo->addItem(Q(item.text), item.data);
    VarTypeDefCombo->setCurrentIndex(selected >= 0 ? ComboSelectData(VarTypeDefCombo, selected) : -1);
}

void TDatixVarPage::ShowCaption() {
    const int32_t count = Count();
    std::string title = LngText(form_.Prvek->lngSoubor, "DATIX/ObjData/Variables/Title");
    if (count > 0) title += " (" + std::to_string(count) + ")";
    form_.SetPageTitle(this, Q(title));
}

// Rebuilds the page from the setup state. filling_ is set before the combo box or the grid is
// touched and cleared before the final VarGridSelectCell, which would otherwise return without
// doing anything.
void TDatixVarPage::ShowVarList() {
    if (filling_) return;
    // The usage gauge follows every change of the list.
    form_.RefreshPage(TDatixSetupForm::PageRole::Advanced);
    filling_ = true;
    const int32_t count = Count();
    FillTypeList();
    // With no type chosen, as after ForgetDefaultType, one is proposed from the records so that
    // the next new variable has a type.
    if (VarTypeDefCombo->currentIndex() < 0)
        ComboSelectData(VarTypeDefCombo, DatixVarTypeOrDefault(form_.State.CfgRec, count));
    VarCountEdit->setText(QString::number(count));
    VarMinusBtn->setEnabled(count > 0);
    VarPlusBtn->setEnabled(count < form_.State.Caps.MaxVar);

    // Taken before the grid is emptied, so the selection can be put back below.
    const int keepRow = VarGrid->currentRow();
    VarGrid->clearContents();
    VarGrid->setRowCount(std::max(count, 1));
    for (int32_t n = 1; n <= count; ++n)
        PutDatixRecRow(VarGrid, n - 1, DatixVarRow(*VarOfRow(n - 1), n, types_));
    VarGrid->setVisible(count > 0);
    // Sized to their texts and titles, so nothing is cut off; the name takes the rest.
    for (int c = 0; c < 3; ++c) VarGrid->resizeColumnToContents(c);
    // The name column is only ever widened here: with a viewport of 600 and columns of 40, 120 and
    // 140 it gets 600 - 300 - 20 = 280, unless its text already needs more.
    const int nameWidth = VarGrid->viewport()->width() - VarGrid->columnWidth(0) - VarGrid->columnWidth(1) -
                          VarGrid->columnWidth(2) - kNameRoom;
    if (nameWidth > VarGrid->columnWidth(3)) VarGrid->setColumnWidth(3, nameWidth);
    // The old row is kept as far as it still exists: row 5 becomes row 4 when five variables are
    // left, and -1 (no row before) becomes 0.
    if (count > 0) VarGrid->setCurrentCell(std::clamp(keepRow, 0, count - 1), 0);
    ShowCaption();
    filling_ = false;
    VarGridSelectCell();
}

// Returns null for -1, the grid's value for no current row, and for a row past the last variable.
// Otherwise row 0 asks for variable 1. The record belongs to the setup state, so changing it
// changes the state directly.
TTOLKCfgRecord* TDatixVarPage::VarOfRow(int row) const {
    if (row < 0 || row >= Count()) return nullptr;
    return TTOLKCfgRecord::GetRecOfIndex(form_.State.CfgRec, kDatixRecVariable, row + 1);
}

// Falls back to INT32 when nothing is selected or the selected item's data is not above 0.
int32_t TDatixVarPage::DefaultVarType() const {
    const int type = VarTypeDefCombo->currentIndex() >= 0 ? ComboSelectedData(VarTypeDefCombo) : -1;
    return type > 0 ? type : kDatixVarINT32;
}

// Clears the chosen type so that the next ShowVarList proposes one again. filling_ keeps the combo
// box from starting a rebuild at once, and its former value is restored so that a call during a
// rebuild does not end the silence early.
void TDatixVarPage::ForgetDefaultType() {
    const bool wasFilling = filling_;
    filling_ = true;
    VarTypeDefCombo->setCurrentIndex(-1);
    filling_ = wasFilling;
}

// The edit button is visible only while the current row stands for a variable.
void TDatixVarPage::VarGridSelectCell() {
    if (filling_) return;
    VarEditBtn->setVisible(VarOfRow(VarGrid->currentRow()) != nullptr);
}

void TDatixVarPage::VarClick(const QObject* sender) {
    if (sender == VarPlusBtn) {
        if (!DatixAddVariable(form_.State, DefaultVarType())) return;
        // The grid must have the new row before it can be selected and edited. The variable stays
        // in the list even if the editor is then cancelled.
        ShowVarList();
        const int last = Count() - 1;
        VarGrid->setCurrentCell(last, 0);
        EditVariable(last);
    } else if (sender == VarMinusBtn) {
        // Removing from the end leaves the numbers of the other variables as they are.
        if (!DatixRemoveLastVariable(form_.State)) return;
        ShowVarList();
        if (Count() > 0) VarGrid->setCurrentCell(Count() - 1, 0);
    } else if (sender == VarEditBtn) {
        EditVariable(VarGrid->currentRow());
    }
}

void TDatixVarPage::EditVariable(int row) {
    TTOLKCfgRecord* rec = VarOfRow(row);
    if (!rec) return;
    const TDatixSetupState& state = form_.State;
    const LanguageDocument* lng = form_.Prvek->lngSoubor;
    TDatixVarSetupForm editor(this);
    // The editor gets the record itself, not a copy.
    editor.VarRec = rec;
    editor.lngSoubor = lng;
    editor.DeviceFw = state.FWVer;
    editor.MaxVarLen = state.Caps.MaxVarLen;
    for (int msg = kMsgFirst; msg <= kMsgLast; ++msg)
        editor.EnumCombo->addItem(Q(TxMsgText(state.CfgRec.get(), state.Caps.MaxTxMsg, msg, lng)), msg);
    // Taken before the editor runs, because the record is edited in place and its old bytes would
    // be gone afterwards.
    const std::vector<uint8_t> before = rec->StoredBytes();
    if (RunVarEditor(editor) != QDialog::Accepted) return;
    // An OK that changed no byte of the variable leaves the node as it was.
    if (rec->StoredBytes() != before) form_.State.ChangeCfgMem = true;
    // The rebuild brings the edited texts into the grid; the row is then selected explicitly,
    // since the editor may have been opened for a row other than the current one.
    ShowVarList();
    VarGrid->setCurrentCell(row, 0);
}
