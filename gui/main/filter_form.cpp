/*
 * Edits a message filter in a modal dialog. FormShow copies the filter into the widgets when the
 * dialog is built, and OKButtonClick gathers them into a TMessageFilterFields and hands it to
 * ApplyMessageFilterFields, which works on the filter itself. A refusal text from there keeps the
 * dialog open; Cancel leaves without that step. SettingsChosen runs after an accepted dialog.
 */
#include "gui/main/filter_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/settings_choice.h"
#include "core/model/view_filter.h"
#include "core/workspace/message_filter_edit.h"
#include "gui/common/spin_box_typing.h"

namespace {

// The edit is made without a parent; addRow gives it to the group box that carries the form
// layout, which then owns it.
QLineEdit* AddField(QFormLayout& form, const char* caption) {
    auto* edit = new QLineEdit;
    form.addRow(QString::fromUtf8(caption), edit);
    return edit;
}

// toStdString writes UTF-8 and FormShow reads UTF-8 back, so a text keeps its characters on the
// way through the filter fields.
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

TFilterForm::TFilterForm(QWidget* owner, TTOLKFilter& filter) : QDialog(owner), filter_(filter) {
    setObjectName("FilterForm");
    setWindowTitle("Filter");
    auto* root = new QVBoxLayout(this);
    FilterEnabledCheckBox = new QCheckBox(QString::fromUtf8(
        "Povolit činnost filtru (v připadě vypnutého filtrování jsou zobrazovány i neplatné pakety)"));
    RefreshFilterBox = new QCheckBox("Refresh Filter");
    RefreshFilterBox->setToolTip(QString::fromStdString(LngText(nullptr, "LogTab/RefreshFilterHint")));
    root->addWidget(FilterEnabledCheckBox);
    root->addWidget(RefreshFilterBox);

    auto* cfgiGroup = new QGroupBox("CFGI");
    auto* cfgiRow = new QHBoxLayout(cfgiGroup);
    CFGIEnabledBox = new QCheckBox("CFGI - Enabled");
    CFGIEdit = new QSpinBox;
    // This range is what makes the cast to uint8_t in OKButtonClick lossless: a value of 256 would
    // become 0 there.
    CFGIEdit->setRange(0, 255);
    CFGIHexLabel = new QLabel;
    cfgiRow->addWidget(CFGIEnabledBox);
    cfgiRow->addWidget(CFGIEdit);
    cfgiRow->addWidget(CFGIHexLabel);
    cfgiRow->addStretch();
    root->addWidget(cfgiGroup);

    auto* typeGroup = new QGroupBox("MsgType");
    auto* typeForm = new QFormLayout(typeGroup);
    MsgTypeEdit = AddField(*typeForm, "Msg Type (00;84;90;...)");
    MsgTypeMaskEdit = AddField(*typeForm, "Msg Type Mask (80;FF;F0;...)");
    MsgTypeEnabledBox = new QCheckBox("MsgType - Enabled");
    typeForm->addRow(MsgTypeEnabledBox);
    root->addWidget(typeGroup);

    auto* idGroup = new QGroupBox("ID");
    auto* idForm = new QFormLayout(idGroup);
    IDEdit = AddField(*idForm, "ID (400000;60000;51A090;...)");
    IDMaskEdit = AddField(*idForm, "ID Mask (FF0000;FF0000;FFFFFF;...)");
    IDEnabledBox = new QCheckBox(" ID - Enabled");
    idForm->addRow(IDEnabledBox);
    root->addWidget(idGroup);

    auto* listGroup = new QGroupBox("W/B");
    auto* listForm = new QFormLayout(listGroup);
    WhiteListEdit = AddField(*listForm, "White list (630024;70000B;570017;..)");
    BlackListEdit = AddField(*listForm, "Black list (810001;810002;830001..)");
    WBEnabledBox = new QCheckBox(" W/B Lists - Enabled");
    listForm->addRow(WBEnabledBox);
    root->addWidget(listGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("Cancel");
    root->addWidget(buttons);
    // OK goes through OKButtonClick and not straight to accept, so that a refusal can leave the
    // dialog open with the typed texts still in place.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFilterForm::OKButtonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(CFGIEdit, &QSpinBox::valueChanged, this,
            [this](int v) { CFGIHexLabel->setText(QString::fromStdString(CfgiHexLabel(v))); });
    // Comes last because it writes into every field built above.
    FormShow();
}

void TFilterForm::FormShow() {
    const TMessageFilterFields f = MessageFilterFieldsFrom(filter_);
    FilterEnabledCheckBox->setChecked(f.Enabled);
    RefreshFilterBox->setChecked(f.RefreshFilter);
    CFGIEnabledBox->setChecked(f.CFGI_Enabled);
    CFGIEdit->setValue(f.CFGI);
    // The spin box starts at 0 and signals only a change of value, so for a filter that holds 0
    // the connection above would leave this label empty.
    CFGIHexLabel->setText(QString::fromStdString(CfgiHexLabel(f.CFGI)));
    MsgTypeEdit->setText(QString::fromStdString(f.MsgType));
    MsgTypeMaskEdit->setText(QString::fromStdString(f.MsgTypeMask));
    MsgTypeEnabledBox->setChecked(f.MsgType_Enabled);
    IDEdit->setText(QString::fromStdString(f.DevID));
    IDMaskEdit->setText(QString::fromStdString(f.DevIDMask));
    IDEnabledBox->setChecked(f.DevID_Enabled);
    WhiteListEdit->setText(QString::fromStdString(f.WhiteList));
    BlackListEdit->setText(QString::fromStdString(f.BlackList));
    WBEnabledBox->setChecked(f.WhiteBlack_Enabled);
}

void TFilterForm::OKButtonClick() {
    // Asked before any field is read: when it answers true, the filter is not touched and the
    // dialog stays open.
    if (RefuseKeptSpinValue(*this)) return;
    TMessageFilterFields f;
    f.Enabled = FilterEnabledCheckBox->isChecked();
    f.RefreshFilter = RefreshFilterBox->isChecked();
    f.CFGI_Enabled = CFGIEnabledBox->isChecked();
    f.CFGI = static_cast<uint8_t>(CFGIEdit->value());
    f.MsgType = Text(MsgTypeEdit);
    f.MsgTypeMask = Text(MsgTypeMaskEdit);
    f.MsgType_Enabled = MsgTypeEnabledBox->isChecked();
    f.DevID = Text(IDEdit);
    f.DevIDMask = Text(IDMaskEdit);
    f.DevID_Enabled = IDEnabledBox->isChecked();
    f.WhiteList = Text(WhiteListEdit);
    f.BlackList = Text(BlackListEdit);
    f.WhiteBlack_Enabled = WBEnabledBox->isChecked();
    std::vector<std::string> messages;
    const std::string refusal = ApplyMessageFilterFields(f, filter_, messages);
    // These messages are shown whether or not the fields were refused; they alone do not keep the
    // dialog open. The refusal, if there is one, follows as the last message.
    for (const std::string& m : messages) Ctx().messagePort().ShowMessage(MessageRequest{m, windowTitle().toStdString()});
    if (!refusal.empty()) {
        Ctx().messagePort().ShowMessage(MessageRequest{refusal, windowTitle().toStdString()});
        return;
    }
    accept();
}

// exec blocks until the dialog closes, and by then OKButtonClick has already written the filter.
// SettingsChosen therefore runs with the new values in place, and a cancelled dialog does not
// reach it.
bool ShowViewFilterDialog(QWidget* owner, TTOLKFilter& filter) {
    TFilterForm form(owner, filter);
    if (form.exec() != QDialog::Accepted) return false;
    SettingsChosen();
    return true;
}

bool TQtLogFilterFormPort::ShowFilterForm() { return ShowViewFilterDialog(&owner_, Ctx().viewFilter); }
