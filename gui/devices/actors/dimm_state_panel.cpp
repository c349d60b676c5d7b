/*
 * Builds one control group per dimmer channel, turns its signals into calls on Control, and
 * redraws the groups from the views Control computes, on a repeating timer and after user actions.
 * The track bar holds the level that Send uses: typed text, spin steps and levels read from the
 * device go through it. All these moves raise the same valueChanged signal, so barMove_ is set
 * around a move to tell the handler who made it. Typed text waits in the typed-field binding until
 * a pause, Enter, a spin step or Send takes it. Load must come first in use, as it fills the texts
 * and starts the timer.
 */
#include "gui/devices/actors/dimm_state_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "core/devices/actors/dimm_level_edit.h"
#include "core/devices/dimm_state_model.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/mode_flags.h"
#include "gui/common/level_fill_label.h"
#include "gui/common/range_slider.h"
#include "gui/common/typed_fields.h"
#include "gui/devices/actors/dimm_diag_group.h"
#include "gui/devices/actors/dimm_state_group.h"

namespace {

constexpr int kPollMs = 200;
// Counted from the last keystroke, since each one restarts the timer: a level is taken 1.5 s after
// typing stops.
constexpr int kEditPauseMs = 1500;
// Full scale of the gauge and the highest level the bar is moved to after a send. Anything above
// it is a command value without a place on the bar.
constexpr int kMaxLevel = 200;
constexpr uint32_t kAdvancedFunctions = 2;
constexpr int kKindController = 5;
// The first generation's diagnostics group is titled as the power stage's firmware names it.
constexpr const char* kSlaveDiagTitle = "  Diagnostická data vyčtená ze SLAVE CPU";

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Control is initialised from the parameter because it is declared before model_, which is not
// bound yet at that point. The model and the fields are kept by reference, so both must outlive
// the panel.
TDimmStatePanel::TDimmStatePanel(IDimmStateModel& model, TTypedFields& fields, QWidget* parent)
    : QWidget(parent), Control(model), model_(model), fields_(fields) {
    setObjectName(QStringLiteral("DimmStatePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < TDimmStateControl::kChannels; ++n) {
        auto* g = new TDimmStateGroupBox(n, this);
        Groups[static_cast<size_t>(n)] = g;
        layout->addWidget(g);
        // Stays hidden until ShowTab decides which groups the selected tab shows.
        g->hide();
        // Fires for moves by the user and by the program alike; ActLevelBarChange tells them apart
        // by barMove_.
        connect(g->LevelBar, &QSlider::valueChanged, this, [this, n] { ActLevelBarChange(n); });
        // The first callback moves the bar to a typed level, the second writes the bar's level
        // back into the edit, so the bar remains the one place where the level is kept.
        fields_.Bind(*g->LevelEdit, [this, n](const std::string& text) { return TakeLevel(n, text); },
                     [this, n] { ShowLevelText(n, false); });
        // textEdited comes from the user's typing and not from setText, so the panel's own writes
        // to the edit do not start the pause.
        connect(g->LevelEdit, &QLineEdit::textEdited, this, [this, n] { NewLevelEditChange(n); });
        connect(g->SpinUp, &QToolButton::clicked, this, [this, n] { NewLevelSpinButtonClick(n, true); });
        connect(g->SpinDown, &QToolButton::clicked, this, [this, n] { NewLevelSpinButtonClick(n, false); });
        connect(g->SendButton, &QPushButton::clicked, this, [this, n] { SendButtonClick(n); });
        connect(g->ReadButton, &QPushButton::clicked, this, [this, n] { ReadStateButtonClick(n); });
        g->OnLabelDblClick = [this, n](int tag) {
            if (!model_.FirstGeneration()) GoUpButtonClick(n, Control.LabelLevel(n, tag));
        };
        // A double-click on one group reads all the channels, so the channel number is not
        // captured.
        g->OnGroupDblClick = [this] { StateBoxClick(); };
        g->OnEnter = [this, n](bool inEdit) { ActLevelBarKeyPress(n, inEdit); };
    }
    ReadAllStateButton = new QPushButton(this);
    ReadAllStateButton->setObjectName(QStringLiteral("ReadAllStateButton"));
    connect(ReadAllStateButton, &QPushButton::clicked, this, &TDimmStatePanel::ReadAllStateButtonClick);
    auto* readAll = new QHBoxLayout;
    readAll->addStretch(1);
    readAll->addWidget(ReadAllStateButton);
    layout->addLayout(readAll);
    DiagGroup = new TDimmDiagGroupBox(this);
    DiagGroup->hide();
    connect(DiagGroup->DimmReloadButton, &QPushButton::clicked, this, &TDimmStatePanel::DimmReloadButtonClick);
    layout->addWidget(DiagGroup);

    // Only configured here. Load starts it, once the model and the texts are ready to be drawn.
    StateGrafikaTimer = new QTimer(this);
    StateGrafikaTimer->setInterval(kPollMs);
    connect(StateGrafikaTimer, &QTimer::timeout, this, &TDimmStatePanel::StateGrafikaTimerTimer);
    EditNewLevelTimer = new QTimer(this);
    EditNewLevelTimer->setSingleShot(true);
    EditNewLevelTimer->setInterval(kEditPauseMs);
    connect(EditNewLevelTimer, &QTimer::timeout, this, &TDimmStatePanel::EditNewLevelTimerTimer);
}

// The bars are zeroed before the first drawing because drawing may move a bar to a level already
// read. In the other order that level would be put back to 0.
void TDimmStatePanel::Load(bool readAll) {
    SetStateTexts();
    Control.Load(readAll);
    for (int n = 0; n < TDimmStateControl::kChannels; ++n) SetBar(n, 0, true);
    ShowChannelState(-1);
    StateGrafikaTimer->start();
}

void TDimmStatePanel::SetStateTexts() {
    const TTOLKElement* element = model_.StateElement();
    const LanguageDocument* lng = element ? element->lngSoubor : nullptr;
    for (TDimmStateGroupBox* g : Groups) {
        g->NewCaption->setText(Q(LngText(lng, "Dimm/State/NewLevel")));
        g->StatusCaption->setText(Q(LngText(lng, "Dimm/State/Status")));
        g->SendButton->setText(Q(LngText(lng, "Buttons/Apply")));
        g->SendButton->setToolTip(g->SendButton->text());
        g->ReadButton->setText(Q(LngText(lng, "Buttons/Read")));
        g->ReadButton->setToolTip(g->ReadButton->text());
    }
    ReadAllStateButton->setText(Q(LngText(lng, "State/ReadBtn")));
    ReadAllStateButton->setToolTip(Q(LngText(lng, "Buttons/Read")));
    DiagGroup->setTitle(model_.FirstGeneration() ? QString::fromUtf8(kSlaveDiagTitle)
                                                 : Q(LngText(lng, "Dimm/State/DiagTitle")));
    DiagGroup->DimmReloadButton->setText(Q(LngText(lng, "Buttons/Read")));
}

void TDimmStatePanel::ShowTab() {
    const int shown = model_.StateTab();
    for (int n = 0; n < TDimmStateControl::kChannels; ++n) {
        const bool there = model_.ChannelObject(n) != nullptr;
        // The all-channels tab also asks for a nonzero kind and an enabled channel. A channel's
        // own tab asks only for its object, so a disabled channel can still be opened there.
        const bool all = shown == IDimmStateModel::kStateAllChannels && model_.Kind(n) != 0 && model_.Enabled(n);
        Groups[static_cast<size_t>(n)]->setVisible(there && (shown == n || all));
    }
    ReadAllStateButton->setVisible(shown == IDimmStateModel::kStateAllChannels && model_.StateOnline());
    DiagGroup->setVisible(DiagVisible());
    DiagGroup->DimmReloadButton->setEnabled(model_.StateOnline());
    if (DiagVisible()) FillDiag();
    // The group captions depend on whether the all-channels tab is selected, so they are redrawn
    // with each tab change.
    ShowChannelState(-1);
}

// Nothing clears diagAdvanced_ again, so after one accepted press the diagnostics stay advanced
// for the life of the panel.
void TDimmStatePanel::AdvanceClicked() {
    if (TDimmDiagGroupBox::Applies(model_.Kind(0), model_.PwmFamily()) && DbgFcnTest(kAdvancedFunctions))
        diagAdvanced_ = true;
    ShowTab();
}

void TDimmStatePanel::SetDebug(bool on) {
    debug_ = on;
    ShowChannelState(-1);
}

// The first generation shows the diagnostics on the all-channels tab alone, whatever was pressed.
// The second shows them there too, and after "Advance" on the other tabs as well.
bool TDimmStatePanel::DiagVisible() const {
    if (!TDimmDiagGroupBox::Applies(model_.Kind(0), model_.PwmFamily()) || !DbgFcnTest(kAdvancedFunctions)) return false;
    const bool all = model_.StateTab() == IDimmStateModel::kStateAllChannels;
    return model_.FirstGeneration() ? all : diagAdvanced_ || all;
}

// For the first generation this follows the "Advance" mark and not what is on the screen, so it
// can be true on a channel tab where the group is hidden, and false on the all-channels tab before
// the press.
bool TDimmStatePanel::DiagOpen() const { return model_.FirstGeneration() ? diagAdvanced_ : DiagVisible(); }

void TDimmStatePanel::FillDiag() {
    if (const TTOLKElement* element = model_.StateElement())
        DiagGroup->Fill(*element, model_.Kind(0), model_.PwmFamily());
}

// ---- drawing ----

void TDimmStatePanel::ShowChannelState(int channel) {
    const bool all = model_.StateTab() == IDimmStateModel::kStateAllChannels;
    for (int n = 0; n < TDimmStateControl::kChannels; ++n)
        if (channel < 0 || channel == n) ShowGroup(n, all);
}

void TDimmStatePanel::ShowGroup(int channel, bool allChannels) {
    TDimmStateGroupBox& g = *Groups[static_cast<size_t>(channel)];
    // The bar's present position goes into the view, so the view must be computed before
    // FollowLevel moves the bar below.
    const TDimmStateGroupView view = Control.GroupView(channel, g.LevelBar->value(), DiagOpen(), debug_);
    // A skipped view leaves the group exactly as it was last drawn, enabled states included.
    if (view.Skipped) return;
    g.setTitle(Q(debug_ ? view.DebugCaption : Control.GroupCaption(channel, allChannels)));
    g.ActualCaption->setText(Q(view.ActualCaption));
    g.LowLabel->setText(Q(view.LowText));
    g.HighLabel->setText(Q(view.HighText));
    g.UnitLabel->setText(Q(view.Unit));
    g.ValueLabel->setText(Q(view.ValueText));
    // The gauge shows the level read; none before a state was read or while the text is withheld.
    g.ValueLabel->SetLevel(view.HasState && !view.ValueText.empty() ? view.Level : -1, kMaxLevel);
    g.LevelBar->SetSelection(0, view.HasState ? view.Selection : 0);
    // A level read waits while the edit is being typed into.
    if (const std::optional<int32_t> level = Control.FollowLevel(channel, view)) SetBar(channel, *level, false);
    if (view.HasState) {
        g.StatusLabel->setVisible(view.StatusVisible);
        g.StatusCaption->setVisible(view.StatusVisible && view.StatusCaptionVisible);
        g.StatusLabel->setText(Q(view.StatusText));
        const QColor colour = view.StatusColour == TDimmStatusColour::Error       ? QColor(Qt::red)
                              : view.StatusColour == TDimmStatusColour::Highlight ? palette().color(QPalette::Highlight)
                                                                                 : palette().color(QPalette::WindowText);
        // The colour is written as hex, so an error gives "color: #ff0000".
        g.StatusLabel->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
        // isVisible is also false while the panel itself is off the screen, so the diagnostics are
        // not refilled on ticks when nobody sees them.
        if (view.ControllerDiag && DiagGroup->isVisible()) FillDiag();
    } else {
        // Not read: no status, whatever was shown before.
        g.StatusLabel->setText(Q(view.StatusText));
        g.StatusLabel->setStyleSheet(QStringLiteral("color: %1").arg(palette().color(QPalette::WindowText).name()));
    }
    // Done for read and unread channels alike: the controls follow ControlsEnabled alone, not
    // whether a state is known.
    for (QWidget* w : {static_cast<QWidget*>(g.SendButton), static_cast<QWidget*>(g.ReadButton),
                       static_cast<QWidget*>(g.LevelBar), static_cast<QWidget*>(g.LevelEdit), g.Spin})
        w->setEnabled(view.ControlsEnabled);
}

// ---- track bar, edit and spin ----

void TDimmStatePanel::SetBar(int channel, int level, bool anew) {
    TDimmStateGroupBox& g = *Groups[static_cast<size_t>(channel)];
    // setValue emits valueChanged before it returns, so the mark has to stand before the call and
    // go back to User right after it. Left at Program, it would make the handler ignore the user's
    // next drag.
    barMove_ = TBarMove::Program;
    g.LevelBar->setValue(level);
    barMove_ = TBarMove::User;
    // Also a bar that stood there already shows its level in the edit.
    ShowLevelText(channel, anew);
}

void TDimmStatePanel::ShowLevelText(int channel, bool anew) {
    TDimmStateGroupBox& g = *Groups[static_cast<size_t>(channel)];
    const int position = g.LevelBar->value();
    const bool colour = model_.IsColour(channel);
    const QString text = Q(DimmLevelEditText(position, colour));
    if (anew)
        fields_.Reset(*g.LevelEdit, text);
    else
        fields_.Show(*g.LevelEdit, text);
    // A colour channel gets its level in percent as the tip of the unit; for other channels a tip
    // left from before is cleared.
    g.UnitLabel->setToolTip(colour ? Q(LevelToPercentText(position)) : QString());
}

void TDimmStatePanel::ActLevelBarChange(int channel) {
    // The program's move shows its level itself (SetBar).
    if (barMove_ == TBarMove::Program) return;
    // The user's own move of the bar is a new choice: it replaces what was typed. A level taken
    // from the edit waits while the edit is being typed into.
    ShowLevelText(channel, barMove_ == TBarMove::User);
    // One timer serves the edits of all channels. It is stopped only when none of them waits: if
    // channel 0's bar is dragged while channel 1 holds a typed level, the timer runs on so that
    // channel 1's level is still taken.
    if (!LevelWaiting()) EditNewLevelTimer->stop();
    Control.UserMovedBar(channel);
}

bool TDimmStatePanel::LevelWaiting() const {
    for (const TDimmStateGroupBox* g : Groups)
        if (fields_.Waiting(*g->LevelEdit)) return true;
    return false;
}

void TDimmStatePanel::NewLevelEditChange(int channel) {
    EditNewLevelTimer->start();
    Control.UserMovedBar(channel);
}

void TDimmStatePanel::EditNewLevelTimerTimer() {
    EditNewLevelTimer->stop();
    for (TDimmStateGroupBox* g : Groups) fields_.Take(*g->LevelEdit);
}

TTypedOutcome TDimmStatePanel::TakeLevel(int channel, const std::string& text) {
    TDimmStateGroupBox& g = *Groups[static_cast<size_t>(channel)];
    // Starts at the bar's position and is passed to the parser to be replaced. It reaches the bar
    // only when the outcome says the text was read.
    int level = g.LevelBar->value();
    const TTypedOutcome outcome = DimmTypedLevel(text, model_.IsColour(channel), level);
    // "reg" asks for the regulator level when Enter is pressed: it is no level of the bar.
    if (!outcome.Read() && !model_.FirstGeneration() && DimmEditIsReg(text)) return {};
    // A text that is no number stays for the user to mend; the bar keeps its level.
    if (!outcome.Read()) return outcome;
    // With the Typed mark the handler shows the level without overriding an edit still being typed
    // into. A level equal to the bar's position emits no signal at all, so the handler does not
    // run then.
    barMove_ = TBarMove::Typed;
    g.LevelBar->setValue(level);
    barMove_ = TBarMove::User;
    return outcome;
}

void TDimmStatePanel::SendButtonClick(int channel) {
    const QLineEdit* edit = Groups[static_cast<size_t>(channel)]->LevelEdit;
    // Only this channel's edit is asked about, so a bad text in another channel does not hold up
    // the send. The bar is read after this call because taking the text may have moved it.
    if (fields_.Refuse([edit](const QLineEdit* e) { return e == edit; })) return;
    GoUpButtonClick(channel, Groups[static_cast<size_t>(channel)]->LevelBar->value());
}

void TDimmStatePanel::NewLevelSpinButtonClick(int channel, bool up) {
    if (!Control.ControlsEnabled(channel)) return;
    TDimmStateGroupBox& g = *Groups[static_cast<size_t>(channel)];
    // The step starts from a level still typed; the bar's move then replaces the text.
    fields_.Take(*g.LevelEdit);
    // This runs under the User mark, so the handler treats the step like a drag. When the step
    // gives the position the bar already has, no signal comes and the edit is not rewritten.
    g.LevelBar->setValue(DimmSpinStep(g.LevelBar->value(), up, model_.IsColour(channel)));
}

void TDimmStatePanel::ActLevelBarKeyPress(int channel, bool inEdit) {
    TDimmStateGroupBox& g = *Groups[static_cast<size_t>(channel)];
    if (inEdit) {
        if (!model_.FirstGeneration() && DimmEditIsReg(g.LevelEdit->text().toStdString())) {
            // The regulator level alone: the bar's level must not follow it ("reg" taken later
            // leaves the bar as it stands).
            GoUpButtonClick(channel, TDimmStateControl::kRegLevel);
            return;
        }
        fields_.Take(*g.LevelEdit);
    }
    // Going through click() gives Enter the same checks as the button, including the refusal of a
    // bad text. A hidden or disabled button makes Enter do nothing.
    if (g.SendButton->isVisible() && g.SendButton->isEnabled()) g.SendButton->click();
}

// ---- commands and reads ----

void TDimmStatePanel::GoUpButtonClick(int channel, int level) {
    // When Control turns the command down, neither bar nor edit changes, so a typed text is kept.
    if (!Control.GoUp(channel, level)) return;
    // REG and ACT have no bar position. The edit shows the level sent, whatever it held.
    if (level <= kMaxLevel) SetBar(channel, level, true);
    // Redrawn at once, without waiting up to 200 ms for the next tick.
    ShowChannelState(channel);
}

void TDimmStatePanel::ReadStateButtonClick(int channel) {
    if (!Control.ReadState(channel)) return;
    ReloadDiagWithReads();
}

void TDimmStatePanel::ReadAllStateButtonClick() {
    Control.ReadAll(true);
    ReloadDiagWithReads();
    ShowChannelState(-1);
}

// Differs from the read-all button in passing false to ReadAll and in leaving the redraw to the
// next tick.
void TDimmStatePanel::StateBoxClick() {
    Control.ReadAll(false);
    ReloadDiagWithReads();
}

void TDimmStatePanel::ReloadDiagWithReads() {
    bool read = false;
    // One channel with enabled controls is enough to reload the diagnostics; with none, they are
    // left alone.
    for (int n = 0; n < TDimmStateControl::kChannels; ++n) read = read || Control.ControlsEnabled(n);
    if (read && (model_.Kind(0) == kKindController || model_.PwmFamily())) DimmReloadButtonClick();
}

void TDimmStatePanel::StateGrafikaTimerTimer() {
    // Drawing comes before polling, so what a poll changes in Control appears one tick later.
    ShowChannelState(-1);
    Control.Poll();
    if (OnTick) OnTick();
}

void TDimmStatePanel::DimmReloadButtonClick() {
    TTOLKElement* element = model_.StateElement();
    if (!model_.StateOnline() || !element) return;
    DimmRequestConfigRead(*element);
    // Draws what the element holds right after the request. Words that arrive later are drawn by
    // ShowGroup, when a view carries ControllerDiag, or by the next ShowTab.
    FillDiag();
}
