/*
 * Lays out one channel's level controls and turns double-clicks, Enter and the loss of focus into
 * the callbacks OnLabelDblClick, OnGroupDblClick, OnEnter and OnEditLeft. It neither computes nor
 * sends a level itself. An event filter installed on the labels, the bar and the edit does most of
 * this work, and each callback is tested before use, so it may stay unset.
 */
#include "gui/devices/actors/dimm_state_group.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/common/control_tags.h"
#include "gui/common/level_fill_label.h"
#include "gui/common/range_slider.h"

namespace {

constexpr int kMaxLevel = 200;
constexpr int kEditChars = 10;

// Returns the control with its own type, so creating, tagging and naming fit in one assignment.
// The tag is what a label's double-click later reports.
template <class T>
T* Tagged(T* control, int tag, const char* name) {
    SetControlTag(control, tag);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

// Labels carry tags 10 to 17, the level inputs 20 to 22 and the buttons 30 and 31. These repeat in
// every box, so a control is identified by its tag together with the channel, which is the box's
// own tag. Channel 3 gives the name "StateBox3".
TDimmStateGroupBox::TDimmStateGroupBox(int channel, QWidget* parent) : QGroupBox(parent), channel_(channel) {
    setObjectName(QStringLiteral("StateBox%1").arg(channel));
    SetControlTag(this, channel);
    auto* grid = new QGridLayout(this);

    ActualCaption = Tagged(new QLabel(this), 10, "ActualCaption");
    LowLabel = Tagged(new QLabel(this), 11, "LowLabel");
    ValueLabel = Tagged(new TLevelFillLabel(this), 12, "ValueLabel");
    ValueLabel->setMinimumWidth(160);
    HighLabel = Tagged(new QLabel(this), 13, "HighLabel");
    HighLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NewCaption = Tagged(new QLabel(this), 14, "NewCaption");
    StatusCaption = Tagged(new QLabel(this), 15, "StatusCaption");
    StatusLabel = Tagged(new QLabel(this), 16, "StatusLabel");
    StatusLabel->setText(QStringLiteral("?"));
    UnitLabel = Tagged(new QLabel(this), 17, "UnitLabel");

    LevelBar = Tagged(new TRangeSlider(this), 20, "LevelBar");
    LevelBar->setRange(0, kMaxLevel);
    // Over the range 0 to 200, a step of 20 divides the bar into ten parts, and a page step moves
    // by one of them.
    LevelBar->setTickInterval(20);
    LevelBar->setPageStep(20);
    LevelBar->setMinimumWidth(200);
    LevelEdit = Tagged(new QLineEdit(this), 21, "LevelEdit");
    LevelEdit->setMaxLength(kEditChars);
    // The width follows the font and fits seven characters plus a margin. Up to kEditChars, ten,
    // can still be typed, and longer text scrolls.
    LevelEdit->setFixedWidth(LevelEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000.0")) + 12);
    Spin = Tagged(new QWidget(this), 22, "Spin");
    auto* spin = new QVBoxLayout(Spin);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    SpinUp = new QToolButton(Spin);
    SpinUp->setObjectName(QStringLiteral("SpinUp"));
    SpinUp->setArrowType(Qt::UpArrow);
    SpinUp->setFixedSize(18, 12);
    SpinDown = new QToolButton(Spin);
    SpinDown->setObjectName(QStringLiteral("SpinDown"));
    SpinDown->setArrowType(Qt::DownArrow);
    SpinDown->setFixedSize(18, 12);
    spin->addWidget(SpinUp);
    spin->addWidget(SpinDown);
    SendButton = Tagged(new QPushButton(this), 30, "SendButton");
    ReadButton = Tagged(new QPushButton(this), 31, "ReadButton");

    grid->addWidget(ActualCaption, 0, 0);
    grid->addWidget(LowLabel, 0, 1);
    grid->addWidget(ValueLabel, 0, 2);
    grid->addWidget(HighLabel, 0, 3);
    grid->addWidget(NewCaption, 1, 0);
    // The caption of the row names the typed level where a message is about it.
    NewCaption->setBuddy(LevelEdit);
    // Spans columns 1 to 3, so the bar lies under the low, value and high labels.
    grid->addWidget(LevelBar, 1, 1, 1, 3);
    grid->addWidget(LevelEdit, 1, 4);
    grid->addWidget(UnitLabel, 1, 5);
    grid->addWidget(Spin, 1, 6);
    grid->addWidget(SendButton, 1, 7);
    grid->addWidget(ReadButton, 1, 8);
    grid->addWidget(StatusCaption, 2, 0);
    grid->addWidget(StatusLabel, 2, 1, 1, 8);
    // Extra width goes to column 2, so the value label and the bar grow while the edit and buttons
    // keep their size.
    grid->setColumnStretch(2, 1);

    // QLabel has no double-click signal, hence the filter. The cast gives the list a single
    // element type, which the loop needs.
    for (QLabel* label : {ActualCaption, LowLabel, static_cast<QLabel*>(ValueLabel), HighLabel, NewCaption,
                          StatusCaption, StatusLabel, UnitLabel})
        label->installEventFilter(this);
    LevelBar->installEventFilter(this);
    LevelEdit->installEventFilter(this);
}

// A label's double-click is consumed, otherwise it could pass on to the box and trigger
// OnGroupDblClick too; UnitLabel, for example, reports 17. OnEnter receives true from the edit and
// false from the bar.
bool TDimmStateGroupBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLabel*>(watched)) {
        if (OnLabelDblClick) OnLabelDblClick(ControlTag(watched));
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == LevelBar || watched == LevelEdit)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Swallowed: Enter sends the level instead of pressing the dialog's OK.
            if (OnEnter) OnEnter(watched == LevelEdit);
            return true;
        }
    }
    // Not consumed: the edit must still process the focus loss itself, and it does so after
    // OnEditLeft has run.
    if (event->type() == QEvent::FocusOut && watched == LevelEdit && OnEditLeft) OnEditLeft();
    return QGroupBox::eventFilter(watched, event);
}

// Reached by double-clicks on the box's free area, since those on labels end in the filter.
void TDimmStateGroupBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (OnGroupDblClick) OnGroupDblClick();
    QGroupBox::mouseDoubleClickEvent(event);
}
