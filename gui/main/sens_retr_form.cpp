/*
 * Edits a repeater link record, either automatic or with a manually chosen group and repeater. The
 * constructor builds the controls with the manual ones hidden, ShowSensRetrForm sets the record's
 * pointers, and the first show event loads the record through FormShow. Whether the manual mode is
 * on offer is kept in the enabled state of RetrManualButton, which both the layout update and
 * OKButtonClick consult. OK writes the record first and, for the automatic mode, then checks the
 * device's own repeater setting.
 */
#include "gui/main/sens_retr_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <optional>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/workspace/link_actions_dialog_records.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/spin_box_typing.h"
#include "gui/main/sens_setup_box.h"

namespace {

constexpr uint32_t kDbgFcnRetrManual = 2;

QString Text(const LanguageDocument* doc, const char* key) { return QString::fromStdString(LngText(doc, key)); }

}  // namespace

TSensRetrForm::TSensRetrForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SensRetrForm");
    BuildControls();
}

void TSensRetrForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SensLabel = new QLabel(this);
    SensLabel->setObjectName("SensLabel");
    layout->addWidget(SensLabel);

    RetrGroup = new QGroupBox(this);
    RetrGroup->setObjectName("RetrGroup");
    auto* retrLayout = new QVBoxLayout(RetrGroup);
    auto* modeRow = new QHBoxLayout;
    RetrAutoButton = new QToolButton(RetrGroup);
    RetrAutoButton->setObjectName("RetrAutoButton");
    RetrManualButton = new QToolButton(RetrGroup);
    RetrManualButton->setObjectName("RetrManualButton");
    // Makes the two mode buttons exclude each other. The radio buttons are not in this group; they
    // exclude each other because they share a parent.
    auto* modes = new QButtonGroup(this);
    for (QToolButton* b : {RetrAutoButton, RetrManualButton}) {
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        modes->addButton(b);
        modeRow->addWidget(b);
        // Both buttons use one handler, as it reads the checked states itself and doesn't depend
        // on which was clicked.
        connect(b, &QToolButton::clicked, this, &TSensRetrForm::RetrManualButtonClick);
    }
    modes->setExclusive(true);
    modeRow->addStretch(1);
    retrLayout->addLayout(modeRow);
    auto* groupRow = new QHBoxLayout;
    RetrGroupLabel = new QLabel(RetrGroup);
    RetrGroupLabel->setObjectName("RetrGroupLabel");
    RetrGroupEdit = new QSpinBox(RetrGroup);
    RetrGroupEdit->setObjectName("RetrGroupEdit");
    RetrGroupEdit->setRange(kRetrGroupMin, kRetrGroupMax);
    RetrGroupLabel->setBuddy(RetrGroupEdit);
    groupRow->addWidget(RetrGroupLabel);
    groupRow->addWidget(RetrGroupEdit);
    RetrI1Radio = new QRadioButton(RetrGroup);
    RetrI1Radio->setObjectName("RetrI1Radio");
    RetrI2Radio = new QRadioButton(RetrGroup);
    RetrI2Radio->setObjectName("RetrI2Radio");
    RetrI3Radio = new QRadioButton(RetrGroup);
    RetrI3Radio->setObjectName("RetrI3Radio");
    for (QRadioButton* r : {RetrI1Radio, RetrI2Radio, RetrI3Radio}) groupRow->addWidget(r);
    groupRow->addStretch(1);
    retrLayout->addLayout(groupRow);
    layout->addWidget(RetrGroup);

    SensSetupBox = new TSensSetupBox(this);
    layout->addWidget(SensSetupBox);

    auto* buttons = new QHBoxLayout;
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setObjectName("AdvanceBitBtn");
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TSensRetrForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvanceBitBtn, &QPushButton::clicked, this, &TSensRetrForm::AdvanceBitBtnClick);

    // The manual mode is a developer's choice: hidden until the advance button offers it.
    for (QWidget* w : std::array<QWidget*, 8>{RetrManualButton, RetrGroupLabel, RetrGroupEdit, RetrI1Radio, RetrI2Radio,
                                              RetrI3Radio, SensSetupBox->ACKBox, AdvanceBitBtn})
        w->setVisible(false);
    // Disabled means "not offered". Hiding alone would not do, since the other methods test
    // isEnabled() and not visibility.
    RetrManualButton->setEnabled(false);
}

void TSensRetrForm::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TSensRetrForm::FormShow() {
    // Also set here, so that a direct call before the dialog is shown isn't repeated by showEvent.
    shown_ = true;
    if (!Prvek || !TxRec) return;
    const LanguageDocument* doc = Prvek->lngSoubor;
    OKButton->setText(Text(nullptr, "Buttons/OK"));
    CancelButton->setText(Text(nullptr, "Buttons/Cancel"));
    AdvanceBitBtn->setText(Text(nullptr, "Buttons/Advance"));
    setWindowTitle(QString::fromStdString(LngText(doc, "RetrSens/Title") + " " + Prvek->Nazev(-1, true, false, false)));
    SensSetupBox->ApplyTexts(doc);
    RetrGroup->setTitle(Text(doc, "RetrSens/RetrSetup"));
    RetrAutoButton->setText(Text(doc, "RetrSens/Auto"));
    RetrAutoButton->setToolTip(Text(doc, "RetrSens/AutoHint"));
    RetrManualButton->setText(Text(doc, "RetrSens/Manual"));
    RetrManualButton->setToolTip(Text(doc, "RetrSens/ManualHint"));
    RetrGroupLabel->setText(Text(doc, "RetrSens/Group"));
    RetrI1Radio->setText(Text(doc, "RetrSens/Retr1"));
    RetrI2Radio->setText(Text(doc, "RetrSens/Retr2"));
    RetrI3Radio->setText(Text(doc, "RetrSens/Retr3"));
    if (SensObj) {
        TTOLKElement* txDevice = SensObj->Parent ? SensObj->Parent : Prvek;
        SensLabel->setText(QString::fromStdString(txDevice->Nazev(SensObj->Index, true, true, false)));
    }
    // Either a non-zero debug mode or the single debug function is enough to offer the advance
    // button.
    AdvanceBitBtn->setVisible(GetDbgMode() != 0 || DbgFcnTest(kDbgFcnRetrManual));

    const TRetrRecordView view = ReadRetrRecord(*TxRec, Prvek->ID);
    SensSetupBox->Load(view.Flags);
    // These two boxes appear only when the record already carries the flag; otherwise the user
    // doesn't see them.
    SensSetupBox->SecurityBox->setVisible(view.Flags.Security);
    SensSetupBox->ACKBox->setVisible(view.Flags.Ack);
    RetrGroupEdit->setValue(view.Setting.Group);
    const std::array<QRadioButton*, 3> radios{RetrI1Radio, RetrI2Radio, RetrI3Radio};
    // Repeater counts from 0 and must lie between 0 and 2: a value of 1 checks RetrI2Radio.
    radios[static_cast<size_t>(view.Setting.Repeater)]->setChecked(true);
    // A manual record opens the manual controls even when the debug settings don't offer them, and
    // hides the advance button again. The button is checked first because AdvanceBitBtnClick
    // updates the layout from that state.
    if (view.Manual) {
        RetrManualButton->setChecked(true);
        AdvanceBitBtnClick();
    } else {
        RetrAutoButton->setChecked(true);
    }
    // setChecked emits no clicked signal, so the handler is called directly to match the controls
    // to the loaded mode.
    RetrManualButtonClick();
}

// Recomputes the layout at once, so adjustSize works with the controls that are visible now and
// not with the previous size hint.
void TSensRetrForm::FitToControls() {
    layout()->activate();
    adjustSize();
}

// The group and repeater controls show only when the manual mode is both offered and chosen. In
// automatic mode they are hidden and disabled but keep their values, so switching back restores
// them.
void TSensRetrForm::RetrManualButtonClick() {
    const bool offered = RetrManualButton->isEnabled();
    const bool show = offered && RetrManualButton->isChecked();
    const bool enable = !RetrAutoButton->isChecked();
    for (QWidget* w : std::array<QWidget*, 5>{RetrGroupLabel, RetrGroupEdit, RetrI1Radio, RetrI2Radio, RetrI3Radio}) {
        w->setVisible(show);
        w->setEnabled(enable);
    }
    FitToControls();
}

void TSensRetrForm::AdvanceBitBtnClick() {
    AdvanceBitBtn->setVisible(false);
    RetrManualButton->setVisible(true);
    RetrManualButton->setEnabled(true);
    RetrManualButtonClick();
}

void TSensRetrForm::OKButtonClick() {
    if (!Prvek || !TxRec) return reject();
    if (RefuseKeptSpinValue(*this)) return;
    // Stays empty for the automatic mode; WriteRetrRecord and the check below both take that as
    // the sign.
    std::optional<TRetrSetting> manual;
    if (RetrManualButton->isEnabled() && RetrManualButton->isChecked()) {
        TRetrSetting s;
        s.Group = RetrGroupEdit->value();
        // The reverse of the radio lookup in FormShow: the third button gives 2, the second 1, and
        // anything else 0.
        s.Repeater = RetrI3Radio->isChecked() ? 2 : RetrI2Radio->isChecked() ? 1 : 0;
        manual = s;
    }
    // The record is written before any message appears, so no answer given below undoes it, and
    // the dialog is accepted in every case.
    WriteRetrRecord(*TxRec, SensSetupBox->Flags(), manual);
    if (!manual) {
        const LanguageDocument* doc = Prvek->lngSoubor;
        // An automatic record relies on the device's setting. If that isn't loaded, the user is
        // only warned; if it is off, a Yes switches it on and any other answer leaves it alone.
        switch (AutoRetrState(*Prvek)) {
        case TAutoRetrState::NotLoaded:
            Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
                "Není načteno nastavení přístroje, proto nelze ověřit nastavení retranslátoru.", "",
                MB_OK | MB_ICONWARNING));
            break;
        case TAutoRetrState::Off:
            if (Ctx().messagePort().ShowMessage(MessageRequestFromFlags(LngText(doc, "RetrSens/RetrAutoText"),
                                                                        LngText(doc, "RetrSens/RetrAutoCaption"),
                                                                        MB_YESNO | MB_ICONQUESTION)) == mrYes)
                SwitchAutoRetrOn(*Prvek);
            break;
        case TAutoRetrState::On: break;
        }
    }
    accept();
}

// The pointers must be set before exec(), because the first show event reads them and FormShow
// isn't run again by later ones.
int ShowSensRetrForm(QWidget* parent, TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* sensObj) {
    TSensRetrForm form(parent);
    form.Prvek = &owner;
    form.TxRec = &record;
    form.SensObj = sensObj;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
