#include "gui/devices/lightreg/luvo_state_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <string>

#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/validated_edits.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_spin_edit.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kModes = 6;
constexpr int kActions = 4;
constexpr int kNewTime = 3;
constexpr int kLuxMin = 16;
constexpr int kLuxMax = 248;

}  // namespace

TLuvoStateControl::TLuvoStateControl(TLuvoSetupModel& model, QWidget* parent) : QGroupBox(parent), model_(model) {
    Build();
}

void TLuvoStateControl::Build() {
    setObjectName(QStringLiteral("ControlGroup"));
    auto* grid = new QGridLayout(this);
    ModeLabel = new QLabel(this);
    ModeCombo = new QComboBox(this);
    ModeCombo->setObjectName(QStringLiteral("ControlModeCombo"));
    ModeLabel->setBuddy(ModeCombo);
    grid->addWidget(ModeLabel, 0, 0);
    grid->addWidget(ModeCombo, 0, 1);
    UseLevelBox = new QCheckBox(this);
    UseLevelBox->setObjectName(QStringLiteral("UseNewLevelBox"));
    grid->addWidget(UseLevelBox, 0, 2, 1, 2);

    OutEdit = new TLuvoSpinEdit(QStringLiteral("%"), QStringLiteral("100.0"), this);
    LuxEdit = new TLuvoSpinEdit(QStringLiteral("lx"), QStringLiteral("99999"), this);
    LuxBar = new QSlider(Qt::Horizontal, this);
    LuxBar->setObjectName(QStringLiteral("ControlLuxBar"));
    LuxBar->setRange(kLuxMin, kLuxMax);
    grid->addWidget(OutEdit, 1, 0);
    grid->addWidget(LuxEdit, 1, 1);
    grid->addWidget(LuxBar, 1, 2, 1, 2);

    NormalLabel = new QLabel(this);
    NormalCombo = new QComboBox(this);
    NormalCombo->setObjectName(QStringLiteral("ControlNormalCombo"));
    NormalEdit = new TLuvoSpinEdit(QStringLiteral("s"), QStringLiteral("99999"), this);
    LowLabel = new QLabel(this);
    LowCombo = new QComboBox(this);
    LowCombo->setObjectName(QStringLiteral("ControlLowCombo"));
    LowEdit = new TLuvoSpinEdit(QStringLiteral("s"), QStringLiteral("99999"), this);
    grid->addWidget(NormalLabel, 2, 0);
    grid->addWidget(NormalCombo, 2, 1);
    grid->addWidget(NormalEdit, 2, 2);
    grid->addWidget(LowLabel, 3, 0);
    grid->addWidget(LowCombo, 3, 1);
    grid->addWidget(LowEdit, 3, 2);
    ControlGoButton = new QPushButton(this);
    ControlGoButton->setObjectName(QStringLiteral("ControlGoButton"));
    grid->addWidget(ControlGoButton, 3, 3);
    grid->setColumnStretch(3, 1);

    ControlChangeTimer = new QTimer(this);
    ControlChangeTimer->setSingleShot(true);
    ControlChangeTimer->setInterval(kChangeDelayMs);
    connect(ControlChangeTimer, &QTimer::timeout, this, &TLuvoStateControl::ControlChangeTimerTimer);

    for (QComboBox* combo : {ModeCombo, NormalCombo, LowCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &TLuvoStateControl::ControlRegliBoxClick);
    connect(UseLevelBox, &QCheckBox::toggled, this, &TLuvoStateControl::ControlRegliBoxClick);
    connect(LuxBar, &QSlider::valueChanged, this, &TLuvoStateControl::ControlRegliBoxClick);
    const std::pair<TLuvoSpinEdit*, TLuvoControlField> spins[] = {{OutEdit, TLuvoControlField::Out},
                                                                   {LuxEdit, TLuvoControlField::Lux},
                                                                   {NormalEdit, TLuvoControlField::NormalTime},
                                                                   {LowEdit, TLuvoControlField::LowTime}};
    for (const auto& [spin, field] : spins) {
        connect(spin->Edit, &QLineEdit::textEdited, this, &TLuvoStateControl::ControlEditChange);
        connect(spin->Edit, &QLineEdit::editingFinished, this, &TLuvoStateControl::ControlEditExit);
        connect(spin->Up, &QToolButton::clicked, this, [this, f = field] { Step(f, true); });
        connect(spin->Down, &QToolButton::clicked, this, [this, f = field] { Step(f, false); });
    }
    connect(ControlGoButton, &QPushButton::clicked, this, [this] {
        if (TakeTyped() && Send) Send();
    });
}

void TLuvoStateControl::SetTexts() {
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    setTitle(Q(LngText(lng, "Regli/State/Control")));
    ModeLabel->setText(Q(LngText(lng, "Regli/State/Mode")));
    UseLevelBox->setText(Q(LngText(lng, "Regli/State/UseNewLevel")));
    NormalLabel->setText(Q(LngText(lng, "Regli/State/HighTime")));
    LowLabel->setText(Q(LngText(lng, "Regli/State/LowTime")));
    ControlGoButton->setText(Q(LngText(lng, "Regli/State/ControlGo")));
    ++filling_;
    ModeCombo->clear();
    for (int i = 0; i < kModes; ++i) ModeCombo->addItem(Q(LngText(lng, "Regli/Control/RegliMode" + std::to_string(i))));
    for (QComboBox* combo : {NormalCombo, LowCombo}) {
        combo->clear();
        for (int i = 0; i < kActions; ++i) combo->addItem(Q(LngText(lng, "Regli/Control/SetXXXTime" + std::to_string(i))));
    }
    --filling_;
}

bool TLuvoStateControl::Editable() const { return model_.Online && filling_ == 0; }

void TLuvoStateControl::Refresh() {
    if (filling_ > 0) return;
    ++filling_;
    const bool online = model_.Online;
    const TLuvoControlView v = LuvoControlView(model_.ControlRegliCmd);
    setEnabled(online);
    ControlGoButton->setVisible(online);
    ModeCombo->setCurrentIndex(online ? v.Mode : -1);
    UseLevelBox->setChecked(online && v.UseLevel);
    const bool levels = online && v.UseLevel;
    for (QWidget* w : {static_cast<QWidget*>(OutEdit), static_cast<QWidget*>(LuxEdit), static_cast<QWidget*>(LuxBar)})
        w->setVisible(levels);
    LuxBar->setValue(v.LuxCode);
    LuxEdit->Edit->setText(Q(v.LuxText));
    OutEdit->Edit->setText(Q(v.OutText));
    NormalCombo->setCurrentIndex(online ? v.NormalAction : -1);
    LowCombo->setCurrentIndex(online ? v.LowAction : -1);
    NormalEdit->setVisible(online && v.NormalAction == kNewTime);
    LowEdit->setVisible(online && v.LowAction == kNewTime);
    NormalEdit->Edit->setText(Q(v.NormalTime));
    LowEdit->Edit->setText(Q(v.LowTime));
    if (invalid_) invalid_->setText(invalidText_);
    --filling_;
}

void TLuvoStateControl::ControlRegliBoxClick() {
    if (!Editable()) return;
    LuvoControlSet(model_.ControlRegliCmd, std::max(ModeCombo->currentIndex(), 0), UseLevelBox->isChecked(),
                   std::max(NormalCombo->currentIndex(), 0), std::max(LowCombo->currentIndex(), 0), LuxBar->value());
    Refresh();
}

void TLuvoStateControl::ControlEditChange() {
    if (!Editable()) return;
    ControlChangeTimer->start();
}

void TLuvoStateControl::ControlEditExit() {
    if (ControlChangeTimer->isActive()) ControlChangeTimerTimer();
}

void TLuvoStateControl::ControlChangeTimerTimer() {
    ControlChangeTimer->stop();
    if (!Editable()) return;
    const std::optional<TLuvoControlField> failed =
        LuvoControlApply(model_.ControlRegliCmd, {OutEdit->Edit->text().toStdString(), LuxEdit->Edit->text().toStdString(),
                                                  NormalEdit->Edit->text().toStdString(), LowEdit->Edit->text().toStdString()});
    // A value that cannot be read is not put back silently: its text stays, selected, to be mended.
    invalid_ = failed ? EditOf(*failed) : nullptr;
    invalidText_ = invalid_ ? invalid_->text() : QString();
    Refresh();
    if (invalid_) MarkFailedEdit(invalid_);
}

bool TLuvoStateControl::TakeTyped() {
    if (ControlChangeTimer->isActive() || invalid_) ControlChangeTimerTimer();
    if (!invalid_) return true;
    Ctx().messagePort().ShowMessage(
        MessageRequestFromFlags(kLuvoInvalidValue, model_.Caption, MB_OK | MB_ICONWARNING));
    MarkFailedEdit(invalid_);
    return false;
}

QLineEdit* TLuvoStateControl::EditOf(TLuvoControlField field) const {
    switch (field) {
    case TLuvoControlField::Out: return OutEdit->Edit;
    case TLuvoControlField::Lux: return LuxEdit->Edit;
    case TLuvoControlField::NormalTime: return NormalEdit->Edit;
    default: return LowEdit->Edit;
    }
}

void TLuvoStateControl::Step(TLuvoControlField field, bool up) {
    if ((ControlChangeTimer->isActive() || invalid_) && !TakeTyped()) return;
    if (!Editable()) return;
    LuvoControlStep(model_.ControlRegliCmd, field, up);
    Refresh();
}
