/*
 * Shows the valve's state and diagnostics and lets the user choose a level and send it. A timer
 * polls Control and redraws from its View, while a level typed, stepped or dragged ends up as the
 * position of LevelBar, which is what gets sent. Typed text waits for a pause, for the field to be
 * left or for a command before it moves the bar. Two flags tell ActLevelBarChange who moved the
 * bar: settingBar_ for the program and taking_ for typed text. Load has to run before the panel is
 * of use, as it fills the texts and starts the polling.
 */
#include "gui/devices/actors/valve_state_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/devices/actors/dimm_level_edit.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/control_tags.h"
#include "gui/common/dimmer_diag_grids.h"
#include "gui/common/level_fill_label.h"
#include "gui/common/typed_fields.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/dimm_diag_group.h"
#include "gui/devices/actors/dimm_state_group.h"

namespace {

constexpr int kPollMs = 200;
// The pause after the last key before typed text is taken; shorter, and a number would be taken
// half typed.
constexpr int kEditPauseMs = 1500;
constexpr int kPwmTag = 25;
constexpr int kPwmSize = 14;
// The valve level is 0..200 (half percent), as a dimmer's.
constexpr int kFullLevel = 200;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Restyled only on a change: the 200 ms refresh would repolish the widget every time.
void SetStyle(QWidget* w, const QString& style) {
    if (w->styleSheet() != style) w->setStyleSheet(style);
}

}  // namespace

TValveStatePanel::TValveStatePanel(TValveSetupModel& model, TTOLKElement& element, TTypedFields& fields,
                                   QWidget* parent)
    : QWidget(parent), Control(model, element), element_(element), fields_(fields) {
    setObjectName(QStringLiteral("ValveStatePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    StateControl1Group = new TDimmStateGroupBox(0, this);
    StateControl1Group->setObjectName(QStringLiteral("StateControl1Group"));
    TDimmStateGroupBox* g = StateControl1Group;
    // A valve's group has no end labels of the bar.
    g->LowLabel->hide();
    g->HighLabel->hide();
    Shape1 = new QFrame(g);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    SetControlTag(Shape1, kPwmTag);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFixedSize(kPwmSize, kPwmSize);
    Shape1->hide();
    // The cast relies on the group box having a grid layout; another kind of layout there would
    // make this undefined.
    static_cast<QGridLayout*>(g->layout())->addWidget(Shape1, 0, 4, Qt::AlignCenter);
    layout->addWidget(g);

    connect(g->LevelBar, &QSlider::valueChanged, this, &TValveStatePanel::ActLevelBarChange);
    // The first function turns the text into a bar position, the second writes the bar's value
    // back into the edit.
    fields_.Bind(*g->LevelEdit, [this](const std::string& text) { return TakeLevel(text); }, [this] {
        // Also a number that gave the same position shows the bar's value.
        EditNewLevelTimer->stop();
        fields_.Show(*StateControl1Group->LevelEdit, Q(DimmLevelEditText(StateControl1Group->LevelBar->value(), false)));
    });
    // Only typing emits textEdited, so text the program puts into the edit does not start the
    // pause.
    connect(g->LevelEdit, &QLineEdit::textEdited, this, &TValveStatePanel::NewLevelEditChange);
    connect(g->SpinUp, &QToolButton::clicked, this, [this] { NewLevelSpinButtonClick(true); });
    connect(g->SpinDown, &QToolButton::clicked, this, [this] { NewLevelSpinButtonClick(false); });
    connect(g->SendButton, &QPushButton::clicked, this, &TValveStatePanel::GoUpButtonClick);
    connect(g->ReadButton, &QPushButton::clicked, this, &TValveStatePanel::ReadStateButtonClick);
    // A double click anywhere on the group, its labels too, reads the state.
    g->OnLabelDblClick = [this](int) { ReadAllStateButtonClick(); };
    g->OnGroupDblClick = [this] { ReadAllStateButtonClick(); };
    g->OnEnter = [this](bool inEdit) { ActLevelBarKeyPress(inEdit); };
    // Leaving the edit takes the text at once instead of waiting for the pause to end.
    g->OnEditLeft = [this] { TakeTypedLevel(); };

    ReadAllStateButton = new QPushButton(this);
    ReadAllStateButton->setObjectName(QStringLiteral("ReadAllStateButton"));
    connect(ReadAllStateButton, &QPushButton::clicked, this, &TValveStatePanel::ReadAllStateButtonClick);
    auto* readAll = new QHBoxLayout;
    readAll->addStretch(1);
    readAll->addWidget(ReadAllStateButton);
    layout->addLayout(readAll);

    DimmGroupBox = new TDimmDiagGroupBox(this);
    DimmGroupBox->hide();
    // The check list is not shown for a valve, but FillDiag still passes it on together with the
    // grid.
    DimmGroupBox->DimmCheckListBox->hide();
    connect(DimmGroupBox->DimmReloadButton, &QPushButton::clicked, this, &TValveStatePanel::DimmReloadButtonClick);
    layout->addWidget(DimmGroupBox);
    layout->addStretch(1);

    // Created stopped; Load starts it, so no poll comes before Control has been loaded.
    StateGrafikaTimer = new QTimer(this);
    StateGrafikaTimer->setInterval(kPollMs);
    connect(StateGrafikaTimer, &QTimer::timeout, this, &TValveStatePanel::StateGrafikaTimerTimer);
    EditNewLevelTimer = new QTimer(this);
    EditNewLevelTimer->setSingleShot(true);
    EditNewLevelTimer->setInterval(kEditPauseMs);
    connect(EditNewLevelTimer, &QTimer::timeout, this, &TValveStatePanel::EditNewLevelTimerTimer);
}

void TValveStatePanel::Load() {
    SetTexts();
    // Gives the bar and the edit a defined start. A level from Control replaces it as soon as
    // FollowLevel returns one.
    SetBar(0);
    Control.Load();
    ShowTab();
    // Started last, so the first refresh finds the texts and the tab's parts in place.
    StateGrafikaTimer->start();
}

void TValveStatePanel::SetTexts() {
    const LanguageDocument* lng = element_.lngSoubor;
    TDimmStateGroupBox& g = *StateControl1Group;
    g.ActualCaption->setText(Q(LngText(lng, "Valve/State/ActualLevel")));
    g.NewCaption->setText(Q(LngText(lng, "Valve/State/NewLevel")));
    g.StatusCaption->setText(Q(LngText(lng, "Valve/State/Status")));
    g.StatusLabel->setText(QStringLiteral("?"));
    g.UnitLabel->setText(QStringLiteral("%"));
    g.SendButton->setText(Q(LngText(lng, "Buttons/Apply")));
    g.SendButton->setToolTip(g.SendButton->text());
    g.ReadButton->setText(Q(LngText(lng, "Buttons/Read")));
    g.ReadButton->setToolTip(g.ReadButton->text());
    Shape1->setToolTip(Q(LngText(lng, "Valve/State/PWMLed")));
    ReadAllStateButton->setText(Q(LngText(lng, "State/ReadBtn")));
    ReadAllStateButton->setToolTip(Q(LngText(lng, "Buttons/Read")));
    DimmGroupBox->setTitle(Q(LngText(lng, "Valve/State/DiagTitle")));
    DimmGroupBox->DimmReloadButton->setText(Q(LngText(lng, "Buttons/Read")));
}

void TValveStatePanel::ShowTab() {
    const TValveStateSide side = Control.Side();
    StateControl1Group->setVisible(side.GroupVisible);
    StateControl1Group->setTitle(Q(side.GroupCaption));
    ReadAllStateButton->setVisible(side.ReadAllVisible);
    DimmGroupBox->setVisible(side.DiagVisible);
    DimmGroupBox->DimmReloadButton->setEnabled(side.ReloadEnabled);
    // Asks the side and not isVisible(), which is still false while the dialog itself is not on
    // screen, as in the first fill.
    if (side.DiagVisible) FillDiag();
    // With no part to show the whole panel is hidden, so that it takes no room in the dialog.
    setVisible(side.GroupVisible || side.ReadAllVisible || side.DiagVisible);
    // Comes after the visibility is set, because ShowState asks whether the diagnostics are
    // visible.
    ShowState();
}

void TValveStatePanel::FillDiag() { DimmRadioCpuDiagToGrid(&element_, DimmGroupBox->DimmStringGrid, DimmGroupBox->DimmCheckListBox); }

// ---- drawing ----

void TValveStatePanel::ShowState() {
    TDimmStateGroupBox& g = *StateControl1Group;
    const TValveStateView v = Control.View();
    g.LevelBar->SetSelection(0, v.Selection);
    g.ValueLabel->setText(Q(v.LevelText));
    g.ValueLabel->setToolTip(Q(v.LevelHint));
    // -1 stands for "no state known", since 0 is a real level, the closed valve. The scale is in
    // half percent, so 100 of 200 is 50 %.
    g.ValueLabel->SetLevel(v.HasState ? v.Level : -1, kFullLevel);
    // An empty result leaves the bar alone, so a level the user is choosing survives the refresh.
    if (const std::optional<int32_t> level = Control.FollowLevel(v)) SetBar(*level);
    g.StatusCaption->setVisible(v.StatusVisible);
    g.StatusLabel->setVisible(v.StatusVisible);
    g.StatusLabel->setText(Q(v.StatusText));
    const QColor colour =
        v.StatusColour == TDimmStatusColour::Error ? QColor(Qt::red) : palette().color(QPalette::Highlight);
    SetStyle(g.StatusLabel, QStringLiteral("color: %1").arg(colour.name()));
    Shape1->setVisible(v.PwmVisible);
    // The selector limits the background to the frame with this object name; renaming Shape1 would
    // lose the colour.
    SetStyle(Shape1, QStringLiteral("QFrame#Shape1 { background: %1; }").arg(QColor(v.PwmOn ? Qt::red : Qt::green).name()));
    // Hidden diagnostics are not filled here; ShowTab fills them when it brings them up.
    if (v.Diagnostics && DimmGroupBox->isVisible()) FillDiag();
    for (QWidget* w : {static_cast<QWidget*>(g.LevelBar), static_cast<QWidget*>(g.LevelEdit), g.Spin})
        w->setEnabled(v.ControlsEnabled);
    // The buttons have a flag of their own, apart from the bar and the edit.
    // ReadAllStateButtonClick relies on the state given to ReadButton here.
    g.SendButton->setEnabled(v.ButtonsEnabled);
    g.ReadButton->setEnabled(v.ButtonsEnabled);
    ReadAllStateButton->setEnabled(v.ButtonsEnabled);
}

void TValveStatePanel::StateGrafikaTimerTimer() {
    // Polled first, so that a settled state reaches the bar at this very refresh.
    Control.Poll();
    ShowState();
}

// ---- track bar, edit and spin ----

void TValveStatePanel::SetBar(int level) {
    // setValue calls ActLevelBarChange before it returns, so the flag has to be set around it;
    // otherwise a level from the device would count as the user's.
    settingBar_ = true;
    StateControl1Group->LevelBar->setValue(level);
    // setValue emits nothing if the bar is already at this level, so the edit is brought up to
    // date by a direct call. After a real change this second run just writes the same text.
    ActLevelBarChange();
    settingBar_ = false;
}

void TValveStatePanel::ActLevelBarChange() {
    TDimmStateGroupBox& g = *StateControl1Group;
    // A typed level counts as the user's move too: only settingBar_ prevents this call, not
    // taking_.
    if (!settingBar_) Control.UserMovedBar();
    // A typed level moving the bar: the edit shows what the take leaves in it.
    if (taking_) return;
    // The bar's level is a new choice: it replaces what was typed.
    fields_.Reset(*g.LevelEdit, Q(DimmLevelEditText(g.LevelBar->value(), false)));
    // The edit now shows the bar's own value, so there is no typed text left for the pause to
    // take.
    EditNewLevelTimer->stop();
}

void TValveStatePanel::NewLevelEditChange() {
    // Starting a running timer begins the interval anew, so the pause counts from the last key.
    EditNewLevelTimer->start();
    // A state that settles meanwhile must not overwrite what is being typed.
    Control.UserMovedBar();
}

void TValveStatePanel::EditNewLevelTimerTimer() {
    EditNewLevelTimer->stop();
    ConvertEdit();
}

void TValveStatePanel::TakeTypedLevel() {
    // A running timer means typed text is still waiting. Without one there is nothing new, and the
    // text is not taken a second time.
    if (EditNewLevelTimer->isActive()) EditNewLevelTimerTimer();
}

void TValveStatePanel::ConvertEdit() {
    EditNewLevelTimer->stop();
    // Take comes back to TakeLevel through the function bound in the constructor.
    fields_.Take(*StateControl1Group->LevelEdit);
}

TTypedOutcome TValveStatePanel::TakeLevel(const std::string& text) {
    TDimmStateGroupBox& g = *StateControl1Group;
    // Starts as the bar's level and is passed by reference, to be replaced by the typed one.
    int level = g.LevelBar->value();
    const TTypedOutcome outcome = DimmTypedLevel(text, false, level);
    // A text that is no number stays, marked, for the user to mend; the bar keeps its level.
    if (!outcome.Read()) return outcome;
    // While this is set, the bar's signal does not rewrite the edit in the middle of the take.
    taking_ = true;
    g.LevelBar->setValue(level);
    taking_ = false;
    return outcome;
}

void TValveStatePanel::NewLevelSpinButtonClick(bool up) {
    TDimmStateGroupBox& g = *StateControl1Group;
    if (!g.LevelBar->isEnabled()) return;
    // The step starts from a level still being typed.
    ConvertEdit();
    // If the typed text was no number, the step counts from the bar's old level, and the bar's
    // move then replaces that text in the edit.
    g.LevelBar->setValue(DimmSpinStep(g.LevelBar->value(), up, false));
}

void TValveStatePanel::ActLevelBarKeyPress(bool inEdit) {
    TDimmStateGroupBox& g = *StateControl1Group;
    // Enter right after typing sends the typed level, not the bar's old one.
    if (inEdit) ConvertEdit();
    // Going through the button keeps its conditions: while it is hidden or disabled, Enter sends
    // nothing.
    if (g.SendButton->isVisible() && g.SendButton->isEnabled()) g.SendButton->click();
}

// ---- commands and reads ----

void TValveStatePanel::GoUpButtonClick() {
    // A level still typed is what the command is meant with; one not taken as typed is said first.
    EditNewLevelTimer->stop();
    QLineEdit* edit = StateControl1Group->LevelEdit;
    // The filter limits the question to the level's edit, as the fields object comes from outside
    // and may hold others. On a refusal nothing is sent.
    if (fields_.Refuse([edit](const QLineEdit* e) { return e == edit; })) return;
    // What is sent is the bar's position, not the text, so the typed level has to be on the bar by
    // now.
    if (!Control.Apply(StateControl1Group->LevelBar->value())) return;
    // Redrawn at once rather than at the next tick, up to 200 ms later.
    ShowState();
}

void TValveStatePanel::ReadStateButtonClick() {
    if (!Control.ReadState()) return;
    // The grid is filled from the element, so it is renewed only after a read that succeeded.
    if (DimmGroupBox->isVisible()) FillDiag();
    ShowState();
}

void TValveStatePanel::ReadAllStateButtonClick() {
    // A double click on the group also ends here and is not stopped by a disabled button, so the
    // button's state is checked first.
    if (StateControl1Group->ReadButton->isEnabled()) ReadStateButtonClick();
}

void TValveStatePanel::DimmReloadButtonClick() {
    if (!Control.ReloadDiagnostics()) return;
    FillDiag();
}
