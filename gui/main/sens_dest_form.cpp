/*
 * Shows a modal dialog for the flags of one destination record. The constructor only builds empty
 * controls; ShowSensDestForm then sets the owner, record and transmitter, and the first show event
 * lets FormShow fill in the texts and load the flags. Edits stay in the boxes until OKButtonClick
 * writes them to the record, so Cancel leaves it as it was.
 */
#include "gui/main/sens_dest_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/workspace/link_actions_dialog_records.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/main/sens_setup_box.h"

namespace {

constexpr int kMinWidth = 260;

}  // namespace

TSensDestForm::TSensDestForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SensDestForm");
    auto* layout = new QVBoxLayout(this);
    // Ties the dialog to its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(kMinWidth);
    SensLabel = new QLabel(this);
    SensLabel->setObjectName("SensLabel");
    layout->addWidget(SensLabel);
    FncLabel = new QLabel(this);
    FncLabel->setObjectName("FncLabel");
    layout->addWidget(FncLabel);
    SensSetupBox = new TSensSetupBox(this);
    layout->addWidget(SensSetupBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TSensDestForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SensSetupBox->ACKBox, &QCheckBox::clicked, this, &TSensDestForm::ACKBoxClick);
}

void TSensDestForm::showEvent(QShowEvent* event) {
    // Fills the controls before they appear, and only once, so hiding and showing the dialog again
    // doesn't replace edits with the record's flags.
    if (!shown_) FormShow();
    QDialog::showEvent(event);
}

void TSensDestForm::FormShow() {
    shown_ = true;
    if (!Prvek || !TxRec) return;
    const LanguageDocument* doc = Prvek->lngSoubor;
    OKButton->setText(QString::fromStdString(LngText(nullptr, "Buttons/OK")));
    CancelButton->setText(QString::fromStdString(LngText(nullptr, "Buttons/Cancel")));
    setWindowTitle(QString::fromStdString(LngText(doc, "DestSens/Title")));
    FncLabel->setText(QString::fromStdString(LngText(doc, "DestSens/TxFnc01")));
    SensSetupBox->ApplyTexts(doc);
    SensSetupBox->ACKBox->setText(QString::fromStdString(LngText(doc, "DestSens/AckWithState")));
    if (SensObj) {
        // A transmitter object without a parent is named through the record's owner.
        TTOLKElement* txDevice = SensObj->Parent ? SensObj->Parent : Prvek;
        SensLabel->setText(QString::fromStdString(txDevice->Nazev(SensObj->Index, true, true, false)));
    }
    SensSetupBox->Load(ReadLinkRecordFlags(*TxRec));
    // Starts in the state ACKBoxClick leaves behind: a flag already set can't be clicked.
    SensSetupBox->ACKBox->setEnabled(!SensSetupBox->ACKBox->isChecked());
    layout()->activate();
    adjustSize();
}

// The click has already toggled the box, so finding it unchecked means the user tried to clear it.
// setChecked emits no clicked signal, so this doesn't run itself again.
void TSensDestForm::ACKBoxClick() {
    QCheckBox* box = SensSetupBox->ACKBox;
    if (!box->isChecked()) box->setChecked(true);
    box->setEnabled(false);
}

void TSensDestForm::OKButtonClick() {
    if (!Prvek || !TxRec) return reject();
    WriteDestRecord(*TxRec, SensSetupBox->Flags());
    accept();
}

int ShowSensDestForm(QWidget* parent, TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* sensObj) {
    TSensDestForm form(parent);
    form.Prvek = &owner;
    form.TxRec = &record;
    form.SensObj = sensObj;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
