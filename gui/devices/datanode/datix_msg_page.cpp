/*
 * Shows the transmit or receive templates of the data node's record list as a grid, with buttons
 * to add, edit, clone and delete them. The records live in the setup form's State; the grid is
 * only a view, tied to them by row number through MsgOfRow. Add, clone and delete change State
 * first, then ShowMsgList rebuilds the rows and Select moves the cursor to a new record. Editing
 * goes through a modal dialog and refreshes the page only when it is accepted.
 */
#include "gui/devices/datanode/datix_msg_page.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_msg_templates.h"
#include "core/devices/datanode/datix_rec_list.h"
#include "core/devices/datanode/datix_rec_rows.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/devices/datanode/datix_msg_edit_form.h"
#include "gui/devices/datanode/datix_rec_grid.h"
#include "gui/devices/datanode/datix_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr char kWizardError[] = "Wizard Error!!!";
// One width per column, so the array must stay as long as the constructor's column loop and
// caption list. The 300 yields to the stretch mode set on kContentColumn.
constexpr int kColumnWidths[] = {32, 100, 300, 100};
constexpr int kContentColumn = 2;

// A built-in template's caption: its text before the bytes it stands for.
QString CaptionOf(const std::string& itemText) {
    // Without the mark, find gives npos and substr keeps the whole text. "Read state #WD:01 02"
    // becomes "Read state" once trimmed.
    const size_t mark = itemText.find("#WD:");
    return Q(itemText.substr(0, mark)).trimmed();
}

}  // namespace

// form.Prvek must be set before the page is built, because the captions and templates are read
// through it here.
TDatixMsgPage::TDatixMsgPage(TDatixSetupForm& form, int32_t recType)
    : QWidget(nullptr), form_(form), recType_(recType) {
    // EditTemplate runs the dialog through this callable and looks only at the returned result
    // code, so a replacement must return QDialog::Accepted for an edit to count.
    RunMsgEditor = [](TDatixMsgEditForm& editor) { return editor.exec(); };
    const LanguageDocument* lng = form_.Prvek->lngSoubor;
    auto* root = new QVBoxLayout(this);
    MsgGroup = new QGroupBox(Q(LngText(lng, "DATIX/ObjData/Msgs/TxList")), this);
    root->addWidget(MsgGroup);
    auto* group = new QVBoxLayout(MsgGroup);
    auto* tools = new QHBoxLayout();
    TemplateCombo = new QComboBox(MsgGroup);
    templates_ = DatixMsgTemplateItems(lng, recType_ == kDatixRecTxMsg);
    for (const ComboListItem& item : templates_) TemplateCombo->addItem(CaptionOf(item.text), item.data);
    TemplateCombo->setCurrentIndex(0);
    AddBtn = new QPushButton(Q(LngText(lng, "DATIX/ObjData/Msgs/AddBtn")), MsgGroup);
    EditBtn = new QPushButton(Q(LngText(lng, "DATIX/ObjData/Variables/VarEditConfig")), MsgGroup);
    CloneBtn = new QPushButton(Q(LngText(lng, "DATIX/ObjData/Msgs/CloneBtn")), MsgGroup);
    DelBtn = new QPushButton(Q(LngText(lng, "DATIX/ObjData/Msgs/DelBtn")), MsgGroup);
    tools->addWidget(TemplateCombo);
    tools->addWidget(AddBtn);
    tools->addStretch(1);
    tools->addWidget(EditBtn);
    tools->addWidget(CloneBtn);
    tools->addWidget(DelBtn);
    group->addLayout(tools);
    MsgGrid = NewDatixRecGrid(MsgGroup, {Q(LngText(lng, "DATIX/ObjData/Msgs/ColIndex")),
                                         Q(LngText(lng, "DATIX/ObjData/Msgs/ColStatus")),
                                         Q(LngText(lng, "DATIX/ObjData/Msgs/ColContent")),
                                         Q(LngText(lng, "DATIX/ObjData/Msgs/ColNote"))});
    for (int c = 0; c < 4; ++c) MsgGrid->setColumnWidth(c, kColumnWidths[c]);
    // The content takes what the grid has left.
    MsgGrid->horizontalHeader()->setStretchLastSection(false);
    MsgGrid->horizontalHeader()->setSectionResizeMode(kContentColumn, QHeaderView::Stretch);
    group->addWidget(MsgGrid, 1);

    for (QPushButton* b : {AddBtn, EditBtn, CloneBtn, DelBtn})
        connect(b, &QPushButton::clicked, this, [this, b] { MsgClick(b); });
    connect(MsgGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { MsgListGridDblClick(row); });
    // Rebuilding the grid moves the current cell too; filling_ keeps the buttons from being worked
    // out against a half-filled list.
    connect(MsgGrid, &QTableWidget::currentCellChanged, this, [this] {
        if (!filling_) ShowButtons();
    });
}

int32_t TDatixMsgPage::Count() const { return DatixRecCount(form_.State, recType_); }

// Grid rows start at 0 and record indexes within a type at 1, so row 2 is record 3. Returns null
// for the -1 of a grid with no current row and for the placeholder row of an empty list, which
// callers use as their "nothing selected" test.
TTOLKCfgRecord* TDatixMsgPage::MsgOfRow(int row) const {
    if (row < 0 || row >= Count()) return nullptr;
    return TTOLKCfgRecord::GetRecOfIndex(form_.State.CfgRec, recType_, row + 1);
}

void TDatixMsgPage::ShowCaption() {
    const LanguageDocument* lng = form_.Prvek->lngSoubor;
    const int32_t count = Count();
    std::string title = recType_ == kDatixRecTxMsg ? LngText(lng, "DATIX/ObjData/Msgs/TxTitle")
                                                   : LngText(lng, "DATIX/ObjData/Msgs/RxTitle");
    if (count > 0) title += " (" + std::to_string(count) + ")";
    form_.SetPageTitle(this, Q(title));
}

void TDatixMsgPage::ShowMsgList() {
    if (filling_) return;
    form_.RefreshPage(TDatixSetupForm::PageRole::Advanced);
    filling_ = true;
    const int32_t count = Count();
    // Read before the row count changes, since removing rows can move the current cell.
    const int keepRow = MsgGrid->currentRow();
    MsgGrid->clearContents();
    // An empty list keeps one empty row: a double click on it adds a template.
    MsgGrid->setRowCount(std::max(count, 1));
    for (int32_t n = 1; n <= count; ++n)
        PutDatixRecRow(MsgGrid, n - 1, DatixMsgRow(*MsgOfRow(n - 1), n, form_.Prvek->lngSoubor));
    // Keeps the cursor at the same position after a change: with row 4 current and four records
    // left, it goes to row 3. A row of -1 becomes 0.
    if (count > 0) MsgGrid->setCurrentCell(std::clamp(keepRow, 0, count - 1), 0);
    ShowCaption();
    filling_ = false;
    // Needed because the cell changes above were ignored while filling_ was set.
    ShowButtons();
}

void TDatixMsgPage::ShowButtons() {
    const bool selected = MsgOfRow(MsgGrid->currentRow()) != nullptr;
    // Adding and cloning both take up one more record of this type, so both stop once the count
    // reaches the node's capacity.
    const bool canAdd = Count() < form_.State.Caps.MaxOfType(recType_);
    AddBtn->setEnabled(canAdd);
    TemplateCombo->setEnabled(canAdd);
    EditBtn->setEnabled(selected);
    DelBtn->setEnabled(selected);
    CloneBtn->setEnabled(selected && canAdd);
}

void TDatixMsgPage::Select(const TTOLKCfgRecord* rec) {
    for (int row = 0; rec && row < Count(); ++row)
        if (MsgOfRow(row) == rec) MsgGrid->setCurrentCell(row, 0);
    // Setting a cell that is already current emits no signal, so the buttons are refreshed here in
    // any case, also for a null rec.
    ShowButtons();
}

void TDatixMsgPage::MsgClick(const QObject* sender) {
    TTOLKCfgRecord* selected = MsgOfRow(MsgGrid->currentRow());
    if (sender == AddBtn) {
        if (!AddBtn->isEnabled()) return;
        // An empty template list leaves the combo at index -1; key 0 is passed then.
        const int key = TemplateCombo->currentIndex() >= 0 ? ComboSelectedData(TemplateCombo) : 0;
        bool built = false;
        TTOLKCfgRecord* added = DatixAddMsgTemplate(form_.State, recType_, templates_, key, built);
        if (!added) return;
        // The record is in the list even when built is false, so after the message it is still
        // shown and selected.
        if (!built) Ctx().messagePort().ShowMessage(MessageRequestFromFlags(kWizardError, "", MB_OK));
        ShowMsgList();
        Select(added);
    } else if (sender == DelBtn && selected) {
        // The selected pointer is not used after this call; ShowMsgList restores the cursor by row
        // number alone.
        DatixDeleteMsgTemplate(form_.State, selected);
        ShowMsgList();
    } else if (sender == CloneBtn && selected && CloneBtn->isEnabled()) {
        TTOLKCfgRecord* copy = DatixCloneMsgTemplate(form_.State, selected);
        ShowMsgList();
        Select(copy);
    } else if (sender == EditBtn) {
        EditTemplate(MsgGrid->currentRow());
    }
}

void TDatixMsgPage::MsgListGridDblClick(int row) {
    // A row without a record is the placeholder of an empty list, so the double click acts as the
    // add button, and does nothing while that button is disabled.
    if (MsgOfRow(row)) EditTemplate(row);
    else if (AddBtn->isEnabled()) MsgClick(AddBtn);
}

void TDatixMsgPage::EditTemplate(int row) {
    TTOLKCfgRecord* rec = MsgOfRow(row);
    if (!rec) return;
    TDatixMsgEditForm editor(this);
    // The fields must be set before the dialog runs, as it reads its working copy when it shows.
    // The editor borrows the records; State keeps ownership of the list.
    editor.MsgRec = rec;
    editor.CfgRec = form_.State.CfgRec.get();
    editor.Prvek = form_.Prvek;
    editor.lngSoubor = form_.Prvek->lngSoubor;
    editor.Capacities = form_.State.Caps;
    // On OK the dialog has already written into rec, so what remains is to mark the configuration
    // as changed and redraw. Any other result leaves the flag and the grid alone.
    if (RunMsgEditor(editor) != QDialog::Accepted) return;
    form_.State.ChangeCfgMem = true;
    ShowMsgList();
    Select(rec);
}
