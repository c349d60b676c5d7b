#include "gui/devices/lightreg/luvo2_corr_gen_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/devices/lightreg/luvo2_corr_table.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "gui/common/ok_cancel_buttons.h"

namespace {

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

double ValueOf(const QLineEdit* edit) {
    double v = 0;
    return TryStrToFloat(edit->text().toStdString(), v) ? v : TLuvo2CorrGenForm::kNoValue;
}

void SetBase(QLineEdit* edit, bool valid) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, valid ? QApplication::palette(edit).color(QPalette::Base) : QColor(Qt::red));
    edit->setPalette(palette);
}

// A number of the edits counts when it is not the "no number" mark.
bool Valid(double v) { return v > -32000; }

}  // namespace

TLuvo2CorrGenForm::TLuvo2CorrGenForm(QWidget* owner) : QDialog(owner) {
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
    connect(ValueEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        NewValue = text.toStdString();
        Validate(false);
    });
    connect(RefEdit, &QLineEdit::textChanged, this, [this] { Validate(true); });
    connect(MeasEdit, &QLineEdit::textChanged, this, [this] { Validate(true); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TLuvo2CorrGenForm::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        MeasEdit->setText(QString::fromStdString(ActMeasure));
        ValueEdit->setText(QString::fromStdString(InitValue100.empty() ? "0" : InitValue100));
        NewValue = ValueEdit->text().toStdString();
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
    Validate(false);
}

void TLuvo2CorrGenForm::CalcButtonClick() {
    if (measureMode_) return;
    measureMode_ = true;
    CalcButton->hide();
    for (QWidget* w : {static_cast<QWidget*>(RefLabel), static_cast<QWidget*>(RefEdit),
                       static_cast<QWidget*>(MeasLabel), static_cast<QWidget*>(MeasEdit),
                       static_cast<QWidget*>(WarningMark)})
        w->show();
    ValueEdit->setReadOnly(true);
    ValueEdit->clear();
    RefEdit->setFocus(Qt::OtherFocusReason);
    RefEdit->selectAll();
    Validate(true);
}

void TLuvo2CorrGenForm::Validate(bool compute) {
    rMeasValue = ValueOf(MeasEdit);
    rRefValue = ValueOf(RefEdit);
    rDeltaValue = ValueOf(ValueEdit);
    if (compute && measureMode_) {
        SetBase(RefEdit, Valid(rRefValue));
        SetBase(MeasEdit, Valid(rMeasValue));
        if (Valid(rRefValue) && Valid(rMeasValue)) {
            const double delta = rRefValue - rMeasValue;
            ValueEdit->setText(QString::fromStdString(FloatToAutoStrFine(delta)));
            rDeltaValue = delta;
        } else {
            ValueEdit->clear();
            rDeltaValue = kNoValue;
        }
    }
    // The default table needs no value: its value is not even shown.
    OKButton->setEnabled(Valid(rDeltaValue) || GenType == cgtDefault);
}
