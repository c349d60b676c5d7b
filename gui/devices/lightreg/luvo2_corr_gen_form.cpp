#include "gui/devices/lightreg/luvo2_corr_gen_form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/devices/lightreg/luvo2_corr_table.h"
#include "core/model/language.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/validated_edits.h"

namespace {

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// The typing pause after which a light typed in measurement mode shows its correction.
constexpr int kTypingPauseMs = 500;

}  // namespace

TLuvo2CorrGenForm::TLuvo2CorrGenForm(QWidget* owner) : QDialog(owner), fields_(*this, kTypingPauseMs) {
    setWindowTitle(Lng("Light/Config/LightCorr/Generater"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);

    GenTypeGroup = new QGroupBox(Lng("Light/Config/LightCorr/GenType"), this);
    GenTypeGroup->setObjectName("GenTypeGroup");
    auto* typeLayout = new QVBoxLayout(GenTypeGroup);
    GenTypeButtons = new QButtonGroup(this);
    static const char* const kItems[] = {"Light/Config/LightCorr/Gen1", "Light/Config/LightCorr/Gen2",
                                         "Light/Config/LightCorr/Gen3", "Light/Config/LightCorr/Gen4",
                                         "Light/Config/LightCorr/Gen5"};
    for (int i = 0; i < 5; ++i) {
        GenTypeItems[i] = new QRadioButton(Lng(kItems[i]), GenTypeGroup);
        GenTypeItems[i]->setObjectName(QString("GenType%1").arg(i + 1));
        GenTypeButtons->addButton(GenTypeItems[i], i + 1);
        typeLayout->addWidget(GenTypeItems[i]);
    }
    layout->addWidget(GenTypeGroup);

    ValuePanel = new QWidget(this);
    ValuePanel->setObjectName("ValuePanel");
    auto* grid = new QGridLayout(ValuePanel);
    grid->setContentsMargins(0, 0, 0, 0);
    RefLabel = new QLabel(Lng("Light/Config/LightCorr/GenRefValue"), ValuePanel);
    RefEdit = new QLineEdit(ValuePanel);
    RefEdit->setObjectName("RefEdit");
    MeasLabel = new QLabel(Lng("Light/Config/LightCorr/GenMeasValue"), ValuePanel);
    MeasEdit = new QLineEdit(ValuePanel);
    MeasEdit->setObjectName("MeasEdit");
    WarningMark = new QToolButton(ValuePanel);
    WarningMark->setObjectName("WarningMark");
    WarningMark->setText("!");
    WarningMark->setToolTip(Lng("Light/Config/LightCorr/GenCalcWarningHint"));
    WarningMark->setEnabled(false);
    ValueLabel = new QLabel(Lng("Light/Config/LightCorr/GenDeltaValue"), ValuePanel);
    ValueEdit = new QLineEdit(ValuePanel);
    ValueEdit->setObjectName("ValueEdit");
    CalcButton = new QToolButton(ValuePanel);
    CalcButton->setObjectName("CalcButton");
    CalcButton->setText("f()");
    CalcButton->setToolTip(Lng("Light/Config/LightCorr/GenCalcBtnHint"));
    grid->addWidget(RefLabel, 0, 0);
    grid->addWidget(RefEdit, 0, 1);
    grid->addWidget(MeasLabel, 1, 0);
    grid->addWidget(MeasEdit, 1, 1);
    grid->addWidget(WarningMark, 1, 2);
    grid->addWidget(ValueLabel, 2, 0);
    grid->addWidget(ValueEdit, 2, 1);
    grid->addWidget(CalcButton, 2, 2);
    for (QWidget* w : {static_cast<QWidget*>(RefLabel), static_cast<QWidget*>(RefEdit),
                       static_cast<QWidget*>(MeasLabel), static_cast<QWidget*>(MeasEdit),
                       static_cast<QWidget*>(WarningMark)})
        w->hide();
    layout->addWidget(ValuePanel);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons pair = AddOkCancelButtons(*this, *buttons);
    OKButton = pair.OK;
    CancelButton = pair.Cancel;
    OKButton->setText(Lng("Buttons/OK"));
    CancelButton->setText(Lng("Buttons/Cancel"));
    layout->addLayout(buttons);

    connect(GenTypeButtons, &QButtonGroup::idClicked, this, [this](int id) { GenTypeClick(id); });
    connect(CalcButton, &QToolButton::clicked, this, [this] { CalcButtonClick(); });
    // Messages about a typed value name the field by its label.
    RefLabel->setBuddy(RefEdit);
    MeasLabel->setBuddy(MeasEdit);
    ValueLabel->setBuddy(ValueEdit);
    // What follows from a take is shown at once, also from a text that is no number (which leaves
    // its value missing).
    const auto shown = [this](TTypedOutcome outcome) {
        ShowValues(!outcome.Read());
        return outcome;
    };
    fields_.Bind(*ValueEdit, [this, shown](const std::string& t) { return shown(values_.TakeValue(t)); });
    fields_.Bind(*RefEdit, [this, shown](const std::string& t) { return shown(values_.TakeReference(t)); });
    fields_.Bind(*MeasEdit, [this, shown](const std::string& t) { return shown(values_.TakeMeasured(t)); });
    // A value being typed may be one OK has to say: OK is offered for it.
    connect(ValueEdit, &QLineEdit::textEdited, this, [this] { ShowValues(); });
    // The lights of measurement mode are taken at every change, so that the correction, the red
    // of a light missing and OK follow what the fields hold.
    for (QLineEdit* edit : {RefEdit, MeasEdit})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            fields_.Take(*edit);
            ShowValues();
        });
    connect(OKButton, &QPushButton::clicked, this, &TLuvo2CorrGenForm::OkClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TLuvo2CorrGenForm::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        values_.Open(InitValue100, ActMeasure);
        fields_.Reset(*MeasEdit, QString::fromStdString(ActMeasure));
        fields_.Reset(*ValueEdit, QString::fromStdString(values_.NewValue));
        GenTypeItems[cgtExponential55 - 1]->setChecked(true);
        GenTypeClick(cgtExponential55);
        // The value's label has grown since the dialog was sized.
        adjustSize();
    }
    QDialog::showEvent(event);
}

void TLuvo2CorrGenForm::GenTypeClick(int type) {
    GenType = type;
    ValueLabel->setText(Lng("Light/Config/LightCorr/GenValue"));
    ValuePanel->setVisible(type != cgtDefault);
    ShowValues();
}

void TLuvo2CorrGenForm::CalcButtonClick() {
    if (values_.Measuring()) return;
    values_.StartMeasuring();
    CalcButton->hide();
    for (QWidget* w : {static_cast<QWidget*>(RefLabel), static_cast<QWidget*>(RefEdit),
                       static_cast<QWidget*>(MeasLabel), static_cast<QWidget*>(MeasEdit),
                       static_cast<QWidget*>(WarningMark)})
        w->show();
    ValueEdit->setReadOnly(true);
    fields_.Reset(*ValueEdit, QString());
    RefEdit->setFocus(Qt::OtherFocusReason);
    RefEdit->selectAll();
    ShowValues();
}

void TLuvo2CorrGenForm::ShowValues(bool unreadableTaken) {
    rMeasValue = values_.Measured;
    rRefValue = values_.Reference;
    rDeltaValue = values_.Delta;
    NewValue = values_.NewValue;
    const bool measuring = values_.Measuring();
    if (measuring) {
        // A light missing is red; one typed and not yet taken keeps what it shows.
        for (QLineEdit* edit : {RefEdit, MeasEdit})
            if (!fields_.Waiting(*edit))
                SetEditBackground(edit, TLuvo2CorrGenValues::Valid(edit == RefEdit ? rRefValue : rMeasValue));
        fields_.Show(*ValueEdit, QString::fromStdString(NewValue));
    }
    // The default table needs no value: its value is not even shown. Measuring, OK is offered
    // exactly when the correction can be worked out; the red light says why it cannot.
    if (measuring) {
        OKButton->setEnabled(TLuvo2CorrGenValues::Valid(rDeltaValue) || GenType == cgtDefault);
        return;
    }
    // A text waiting in the value field is said by OK, naming the field.
    const bool waiting = unreadableTaken || fields_.Waiting(*ValueEdit) || fields_.Notes().Unreadable(ValueEdit);
    OKButton->setEnabled(TLuvo2CorrGenValues::Valid(rDeltaValue) || GenType == cgtDefault || waiting);
}

void TLuvo2CorrGenForm::OkClick() {
    // The default table takes no value: what its hidden field holds is nothing to say.
    if (GenType != cgtDefault && fields_.Refuse()) return;
    ShowValues();
    if (!OKButton->isEnabled()) return;
    accept();
}
