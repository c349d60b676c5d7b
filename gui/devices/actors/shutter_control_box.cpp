/*
 * Puts the manual shutter controls on screen and carries values between them and a
 * TRollControlState held by reference. Typed text reaches the model through the shared typed-field
 * binding, arrow clicks through StepControlValue and bar moves through ActPosBarChange. Each of
 * these paths ends in ShowControl, which reads the values back, so the edits and bars show what
 * the model kept and not simply what was entered. ShowState is the path for the drive's own state.
 * While ShowControl writes, filling_ is set so that its writes are not taken as input.
 */
#include "gui/devices/actors/shutter_control_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

#include "core/model/language.h"
#include "gui/common/control_tags.h"
#include "gui/common/range_slider.h"
#include "gui/common/typed_field_notes.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

namespace {

using M = TRollControlState;
constexpr int32_t kControlTags[] = {M::kGoTimeTag, M::kActPosTag, M::kActInclTag};
constexpr int kEditMaxLength = 10;
constexpr int kEditChars = 8;
constexpr int kBarHeight = 150;
constexpr int kBarTicks = 20;
// Typed by a double click on the run time.
constexpr char kDefaultRun[] = "3:00";

// Turns a control tag into its place in edits_, counted from the run time tag: 90 gives 0, 91
// gives 1, 92 gives 2. Other tags are clamped to the nearest end, so 95 gives 2: the array is not
// overrun, but a wrong tag quietly reaches another value's controls.
size_t IndexOf(int32_t tag) { return static_cast<size_t>(std::clamp(tag - M::kGoTimeTag, 0, 2)); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TRollControlBox::TRollControlBox(TRollControlState& model, TTypedFields& fields, QWidget* parent)
    : QGroupBox(parent), model_(model), fields_(fields) {
    // Build has to come first, because the binding loop below dereferences the edits that EditRow
    // stores.
    Build();
    ActProcessTimer = fields.PauseTimer();
    // Each edit gets two callbacks: one hands the typed text to the model under the edit's tag,
    // the other redraws all three edits and both bars, since one value may change what the model
    // gives for another. The lambdas hold this, so the box must still exist whenever the binding
    // calls them.
    for (const int32_t tag : kControlTags)
        fields.Bind(*EditOf(tag), [this, tag](const std::string& text) { return model_.ApplyControlEdit(tag, text); },
                    [this] { ShowControl(); });
}

void TRollControlBox::Build() {
    setObjectName("StateControlGroup");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    ActPosLabel = new QLabel(this);
    ActInclLabel = new QLabel(this);
    GoTimeLabel = new QLabel(this);
    left->addWidget(ActPosLabel, 0, 0);
    left->addWidget(EditRow(M::kActPosTag, "ActPosEdit"), 0, 1);
    left->addWidget(ActInclLabel, 1, 0);
    left->addWidget(EditRow(M::kActInclTag, "ActInclEdit"), 1, 1);
    left->addWidget(Button(TRollButton::GoPos, "GoPosButton"), 2, 1);
    left->addWidget(GoTimeLabel, 3, 0);
    left->addWidget(EditRow(M::kGoTimeTag, "GoTimeEdit"), 3, 1);
    left->addWidget(Button(TRollButton::GoUp, "GoUpButton"), 4, 0);
    left->addWidget(Button(TRollButton::StepUp, "StepUpButton"), 4, 1);
    left->addWidget(Button(TRollButton::GoDown, "GoDownButton"), 5, 0);
    left->addWidget(Button(TRollButton::StepDown, "StepDownButton"), 5, 1);
    left->addWidget(Button(TRollButton::GoStop, "GoStopButton"), 6, 0);
    left->addWidget(Button(TRollButton::ReadState, "ReadStateButton"), 6, 1);
    DebugLabel = new QLabel(this);
    DebugLabel->setObjectName("DebugLabel");
    DebugLabel->hide();
    left->addWidget(DebugLabel, 7, 0, 1, 2);
    // The empty row 8 takes the spare height, which keeps the rows above packed at the top.
    left->setRowStretch(8, 1);
    layout->addLayout(left);

    auto* bars = new QGridLayout;
    PosBarLabel = new QLabel(this);
    InclBarLabel = new QLabel(this);
    ActPosBar = Bar(M::kActPosTag, "ActPosBar");
    ActInclBar = Bar(M::kActInclTag, "ActInclBar");
    // The arrows show which way the drive runs.
    Up1Label = new QLabel(QStringLiteral("\u25B2"), this);
    Up1Label->setObjectName("Up1Label");
    Down1Label = new QLabel(QStringLiteral("\u25BC"), this);
    Down1Label->setObjectName("Down1Label");
    for (QLabel* arrow : {Up1Label, Down1Label}) {
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setEnabled(false);
    }
    bars->addWidget(PosBarLabel, 0, 0, Qt::AlignHCenter);
    bars->addWidget(InclBarLabel, 0, 2, Qt::AlignHCenter);
    // Both bars span rows 1 and 2, with the arrows between them: the up arrow sits at the bottom
    // of row 1 and the down arrow at the top of row 2, so they meet at mid height.
    bars->addWidget(ActPosBar, 1, 0, 2, 1, Qt::AlignHCenter);
    bars->addWidget(Up1Label, 1, 1, Qt::AlignBottom);
    bars->addWidget(Down1Label, 2, 1, Qt::AlignTop);
    bars->addWidget(ActInclBar, 1, 2, 2, 1, Qt::AlignHCenter);
    bars->setRowStretch(3, 1);
    layout->addLayout(bars);
}

// Builds one edit with its arrows and stores the three pointers in the tag's place of edits_.
// EditOf and SpinOf return null for a tag until this has run for it.
QWidget* TRollControlBox::EditRow(int32_t tag, const char* name) {
    TControlEdit& c = edits_[IndexOf(tag)];
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    c.Edit = new QLineEdit(row);
    c.Edit->setObjectName(name);
    c.Edit->setMaxLength(kEditMaxLength);
    c.Edit->setAlignment(Qt::AlignRight);
    // The width fits about eight average characters plus 12 pixels for the frame, while ten may be
    // typed; a longer text scrolls inside the edit.
    c.Edit->setFixedWidth(c.Edit->fontMetrics().averageCharWidth() * kEditChars + 12);
    SetControlTag(c.Edit, tag);
    h->addWidget(c.Edit);
    h->addLayout(TLinkEditorForm::BuildSpinArrows(row, c.SpinUp, c.SpinDown));
    h->addStretch(1);
    SetControlTag(c.SpinUp, tag);
    SetControlTag(c.SpinDown, tag);
    // All three edits send their events here, but eventFilter acts on the run time edit alone and
    // passes the rest on.
    c.Edit->installEventFilter(this);
    connect(c.SpinUp, &QToolButton::clicked, this, [this, tag] { StepControlValue(tag, true); });
    connect(c.SpinDown, &QToolButton::clicked, this, [this, tag] { StepControlValue(tag, false); });
    return row;
}

TRangeSlider* TRollControlBox::Bar(int32_t tag, const char* name) {
    auto* bar = new TRangeSlider(this);
    bar->setObjectName(name);
    bar->setOrientation(Qt::Vertical);
    // Fully open (thumb at 0) at the top.
    bar->setInvertedAppearance(true);
    bar->setRange(0, M::kLevelMax);
    bar->setTickInterval(kBarTicks);
    bar->setMinimumHeight(kBarHeight);
    // The start value is set before valueChanged is connected, so building the bar does not write
    // a target into the model.
    bar->setValue(M::kLevelMax);
    bar->SetSelection(M::kLevelMax, M::kLevelMax);
    SetControlTag(bar, tag);
    connect(bar, &QSlider::valueChanged, this, [this, tag](int position) {
        if (filling_) return;
        model_.ActPosBarChange(tag, position);
        ShowControl();
    });
    return bar;
}

// Stores the button under its enum value, which must stay below the seven places of buttons_.
// ButtonOf and FillTexts rely on that place being filled.
QPushButton* TRollControlBox::Button(TRollButton button, const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    buttons_[static_cast<size_t>(button)] = b;
    connect(b, &QPushButton::clicked, this, [this, button] { ActButtonsClick(button); });
    return b;
}

// Uses the labels and buttons without null checks, so it needs Build to have run; it can be called
// again to change the language.
void TRollControlBox::FillTexts(const LanguageDocument* lng) {
    setTitle(Q(LngText(lng, "Config/StateControl")));
    ActPosLabel->setText(Q(LngText(lng, "Roll/Config/Position")));
    ActInclLabel->setText(Q(LngText(lng, "Roll/Config/Inclination")));
    PosBarLabel->setText(Q(LngText(lng, "Roll/Config/Pos")));
    InclBarLabel->setText(Q(LngText(lng, "Roll/Config/Incl")));
    GoTimeLabel->setText(Q(LngText(lng, "Roll/Config/GoTime")));
    ButtonOf(TRollButton::StepUp)->setText(Q(LngText(lng, "Roll/Config/StepUp")));
    ButtonOf(TRollButton::StepDown)->setText(Q(LngText(lng, "Roll/Config/StepDown")));
    ButtonOf(TRollButton::GoUp)->setText(Q(LngText(lng, "Roll/Config/GoUp")));
    ButtonOf(TRollButton::GoDown)->setText(Q(LngText(lng, "Roll/Config/GoDown")));
    ButtonOf(TRollButton::GoStop)->setText(Q(LngText(lng, "Roll/Config/GoStop")));
    // The go-to and read buttons are named by their hints.
    for (const auto& [button, key] : {std::pair{TRollButton::GoPos, "Buttons/Apply"},
                                      std::pair{TRollButton::ReadState, "Buttons/Read"}}) {
        ButtonOf(button)->setText(Q(LngText(lng, key)));
        ButtonOf(button)->setToolTip(Q(LngText(lng, key)));
    }
}

const TRollControlBox::TControlEdit& TRollControlBox::ControlOf(int32_t tag) const { return edits_[IndexOf(tag)]; }

QLineEdit* TRollControlBox::EditOf(int32_t tag) const { return ControlOf(tag).Edit; }

QToolButton* TRollControlBox::SpinOf(int32_t tag, bool up) const {
    return up ? ControlOf(tag).SpinUp : ControlOf(tag).SpinDown;
}

void TRollControlBox::ShowControl() {
    // With no channel to read from, the edits and bars keep what they showed before.
    if (!model_.HasChannel()) return;
    filling_ = true;
    // A text that cannot be read stays for the user to mend, one being typed until it is left.
    for (const int32_t tag : kControlTags) fields_.Show(*EditOf(tag), Q(model_.ControlText(tag)));
    {
        // The blockers silence valueChanged while the thumbs are set. Without them, or the
        // filling_ mark, showing a position would come back through the bar's handler as a new
        // target and call ShowControl again.
        const QSignalBlocker pos(ActPosBar);
        const QSignalBlocker incl(ActInclBar);
        ActPosBar->setValue(model_.BarPosition(M::kActPosTag));
        ActInclBar->setValue(model_.BarPosition(M::kActInclTag));
    }
    filling_ = false;
}

// Marks each bar from the model's selection start to the end of its scale, apart from the thumb,
// which shows the target. The thumbs and edits are redrawn only when the model reports moved
// targets, so an ordinary tick leaves them alone.
void TRollControlBox::ShowState() {
    ActPosBar->SetSelection(model_.PosSelStart, M::kLevelMax);
    ActInclBar->SetSelection(model_.InclSelStart, M::kLevelMax);
    Up1Label->setEnabled(model_.UpArrow);
    Down1Label->setEnabled(model_.DownArrow);
    DebugLabel->setText(Q(model_.DebugText));
    DebugLabel->setVisible(model_.DebugVisible);
    if (model_.TargetsMoved) ShowControl();
}

bool TRollControlBox::ActEditExit() {
    bool read = true;
    for (const int32_t tag : kControlTags) {
        // Take comes before the result is combined, so an unreadable first edit does not stop the
        // other two from being taken; the result is false all the same.
        fields_.Take(*EditOf(tag));
        read = read && !fields_.Notes().Unreadable(EditOf(tag));
    }
    return read;
}

bool TRollControlBox::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the event here, so the edit does not also select the double-clicked
    // word. The isEnabled test keeps the default run from being chosen while the group is offline.
    if (event->type() == QEvent::MouseButtonDblClick && watched == EditOf(M::kGoTimeTag) && isEnabled()) {
        ChooseDefaultRun();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

void TRollControlBox::ChooseDefaultRun() {
    QLineEdit* edit = EditOf(M::kGoTimeTag);
    // A choice, as a step is: it replaces whatever was typed there.
    model_.ApplyControlEdit(M::kGoTimeTag, kDefaultRun);
    fields_.Reset(*edit, Q(model_.ControlText(M::kGoTimeTag)));
    ShowControl();
}

void TRollControlBox::StepControlValue(int32_t tag, bool up) {
    if (filling_) return;
    QLineEdit* edit = EditOf(tag);
    // Typed text is taken first so that the step starts from it: with 50 typed over an older 20,
    // the step counts from 50.
    fields_.Take(*edit);
    // A step is a new choice: it replaces a text that could not be read.
    model_.StepControlValue(tag, up);
    fields_.Reset(*edit, Q(model_.ControlText(tag)));
    ShowControl();
    // Focus returns to the edit with its text selected, so the next key typed replaces the stepped
    // value.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void TRollControlBox::ActButtonsClick(TRollButton button) {
    // A value still typed in an edit is what the command is meant with: one that cannot be read,
    // or was kept as the nearest the control holds, is said first.
    const auto control = [this](const QLineEdit* edit) {
        return edit == EditOf(M::kGoTimeTag) || edit == EditOf(M::kActPosTag) || edit == EditOf(M::kActInclTag);
    };
    // The binding also serves the rest of the dialog, so the filter limits the check to this box's
    // three edits; a bad value elsewhere does not hold up a command. When Refuse returns true,
    // nothing is passed to the model.
    if (fields_.Refuse(control)) return;
    model_.ActButtonsClick(button);
    ShowControl();
}

void TRollControlBox::SetOnline(bool online) {
    setEnabled(online);
    // A child disabled by its own setEnabled call stays disabled when its parent is enabled again,
    // so the children must be switched back one by one. That also enables both arrows, which is
    // why they are set again from the model below.
    for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(online);
    if (online) {
        // The arrows follow the drive, not the group.
        Up1Label->setEnabled(model_.UpArrow);
        Down1Label->setEnabled(model_.DownArrow);
    }
}
