/*
 * Edits the manual regulator command held in the setup model. A change of a combo, the check box
 * or the slider goes through ControlRegliBoxClick, typed text through the bindings in fields_, and
 * the arrows through Step; each path works on the command, and Refresh then draws the controls
 * from it again. While code sets the controls filling_ is raised, so their signals are not taken
 * for input. SetTexts leaves the combos on their first entries, so a Refresh has to follow it.
 */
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
#include "gui/devices/lightreg/luvo_spin_edit.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The combo index goes to LuvoControlSet as the mode itself, so entry i has to stay the text
// RegliMode i, from 0 to 5.
constexpr int kModes = 6;
constexpr int kActions = 4;
// Index of the fourth action, the one with a time of its own: Refresh shows the seconds edit
// beside a combo when its action is 3.
constexpr int kNewTime = 3;
// The slider works in light codes, not in lux; the lux text beside it comes ready from
// LuvoControlView.
constexpr int kLuxMin = 16;
constexpr int kLuxMax = 248;

}  // namespace

TLuvoStateControl::TLuvoStateControl(TLuvoSetupModel& model, QWidget* parent) : QGroupBox(parent), model_(model) {
    Build();
}

// Creates and connects the controls without captions or values. SetTexts and then Refresh have to
// run before the group shows anything useful.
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

    // The timer comes from fields_; this pointer merely makes it reachable from outside.
    ControlChangeTimer = fields_.PauseTimer();

    for (QComboBox* combo : {ModeCombo, NormalCombo, LowCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &TLuvoStateControl::ControlRegliBoxClick);
    connect(UseLevelBox, &QCheckBox::toggled, this, &TLuvoStateControl::ControlRegliBoxClick);
    connect(LuxBar, &QSlider::valueChanged, this, &TLuvoStateControl::ControlRegliBoxClick);
    // Ties each edit to the command field it changes, so that binding and arrows are written once
    // for the four of them.
    const std::pair<TLuvoSpinEdit*, TLuvoControlField> spins[] = {{OutEdit, TLuvoControlField::Out},
                                                                   {LuxEdit, TLuvoControlField::Lux},
                                                                   {NormalEdit, TLuvoControlField::NormalTime},
                                                                   {LowEdit, TLuvoControlField::LowTime}};
    for (const auto& [spin, field] : spins) {
        fields_.Bind(
            *spin->Edit,
            [this, f = field](const std::string& text) {
                // Offline, or while the group is being filled, an empty outcome is returned and
                // the command stays untouched.
                return Editable() ? LuvoControlTake(model_.ControlRegliCmd, f, text) : TTypedOutcome{};
            },
            [this] { Refresh(); },
            // The command holds the times as codes of the time table, the light as a device float
            // and the level in halves of a percent; offline nothing is taken.
            [this, time = field == TLuvoControlField::NormalTime || field == TLuvoControlField::LowTime](
                std::string_view text, double& value) {
                return Editable() && (time ? TypedStepSeconds(text, value) : TypedStepNumber(text, value));
            });
        // The field is copied into the handler, because the click comes long after this loop and
        // its variables are gone.
        connect(spin->Up, &QToolButton::clicked, this, [this, f = field] { Step(f, true); });
        connect(spin->Down, &QToolButton::clicked, this, [this, f = field] { Step(f, false); });
    }
    connect(ControlGoButton, &QPushButton::clicked, this, [this] {
        // TakeTyped runs first, so the command goes out with what stands in the edits; a refused
        // entry stops the sending, and an unset Send is passed over.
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
    // A message about a typed value names its field: the levels by the box that uses them, the
    // times by their action.
    OutEdit->Edit->setAccessibleName(UseLevelBox->text() + " (%)");
    LuxEdit->Edit->setAccessibleName(UseLevelBox->text() + " (lx)");
    NormalEdit->Edit->setAccessibleName(NormalLabel->text());
    LowEdit->Edit->setAccessibleName(LowLabel->text());
    // Clearing a combo and adding its first entry both change the index and raise the signal.
    // Without the raised counter ControlRegliBoxClick would overwrite the command with these
    // passing selections.
    ++filling_;
    ModeCombo->clear();
    for (int i = 0; i < kModes; ++i) ModeCombo->addItem(Q(LngText(lng, "Regli/Control/RegliMode" + std::to_string(i))));
    for (QComboBox* combo : {NormalCombo, LowCombo}) {
        combo->clear();
        for (int i = 0; i < kActions; ++i) combo->addItem(Q(LngText(lng, "Regli/Control/SetXXXTime" + std::to_string(i))));
    }
    --filling_;
}

// Gate for every path that changes the command: it needs a connection and no fill in progress.
bool TLuvoStateControl::Editable() const { return model_.Online && filling_ == 0; }

// Copies the command into the controls. The signals raised on the way end in ControlRegliBoxClick,
// which Editable turns back while filling_ is up, and a nested call returns at once.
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
    // The casts give the list one common element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(OutEdit), static_cast<QWidget*>(LuxEdit), static_cast<QWidget*>(LuxBar)})
        w->setVisible(levels);
    // The slider holds the value within 16 to 248, so a code outside that range is shown at the
    // nearer end.
    LuxBar->setValue(v.LuxCode);
    // A number typed and not taken yet stays until it is.
    for (const auto& [edit, text] : {std::pair{LuxEdit->Edit, Q(v.LuxText)}, std::pair{OutEdit->Edit, Q(v.OutText)},
                                     std::pair{NormalEdit->Edit, Q(v.NormalTime)}, std::pair{LowEdit->Edit, Q(v.LowTime)}})
        if (!fields_.Waiting(*edit)) fields_.Show(*edit, text);
    NormalCombo->setCurrentIndex(online ? v.NormalAction : -1);
    LowCombo->setCurrentIndex(online ? v.LowAction : -1);
    NormalEdit->setVisible(online && v.NormalAction == kNewTime);
    LowEdit->setVisible(online && v.LowAction == kNewTime);
    --filling_;
}

// Shared handler of the combos, the check box and the slider: it writes the settings of all of
// them together, then redraws, since a new choice can show or hide edits.
void TLuvoStateControl::ControlRegliBoxClick() {
    if (!Editable()) return;
    // A combo without a selection reports -1, which is passed on as entry 0.
    LuvoControlSet(model_.ControlRegliCmd, std::max(ModeCombo->currentIndex(), 0), UseLevelBox->isChecked(),
                   std::max(NormalCombo->currentIndex(), 0), std::max(LowCombo->currentIndex(), 0), LuxBar->value());
    Refresh();
}

bool TLuvoStateControl::TakeTyped() { return !fields_.Refuse(); }

QLineEdit* TLuvoStateControl::EditOf(TLuvoControlField field) const {
    switch (field) {
    case TLuvoControlField::Out: return OutEdit->Edit;
    case TLuvoControlField::Lux: return LuxEdit->Edit;
    case TLuvoControlField::NormalTime: return NormalEdit->Edit;
    default: return LowEdit->Edit;
    }
}

// Moves one field of the command a step up or down from its arrow button.
void TLuvoStateControl::Step(TLuvoControlField field, bool up) {
    if (!Editable()) return;
    QLineEdit* edit = EditOf(field);
    // Text still waiting in the edit is taken first, so the step starts from what the user sees
    // and not from the older value.
    fields_.Take(*edit);
    LuvoControlStep(model_.ControlRegliCmd, field, up);
    // A step is a new value: whatever the field held before goes.
    fields_.Reset(*edit, edit->text());
    // Has to come after the reset, because Refresh leaves an edit alone while its text still waits
    // to be taken.
    Refresh();
}
