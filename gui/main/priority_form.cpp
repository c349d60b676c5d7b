/*
 * Shows a box of controls for each priority channel and keeps it in step with the channel model.
 * The constructor builds the controls and fills them, then a timer makes the model refresh and
 * redraws the boxes every 200 ms. User input goes through NewValueChange, which passes it to the
 * model and redraws from the model's view. The spin box holds the new value and the slider mirrors
 * it. Redrawing blocks the signals of both, so that it is not taken for user input.
 */
#include "gui/main/priority_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/control_tags.h"
#include "gui/common/range_slider.h"
#include "gui/common/spin_box_typing.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Done follows the palette's text colour, while Pending and unlisted values share the fixed blue
// after the switch.
QColor LabelColour(TPriorityLabelColour c, const QPalette& palette) {
    switch (c) {
    case TPriorityLabelColour::Done: return palette.color(QPalette::WindowText);
    case TPriorityLabelColour::Lost: return Qt::red;
    case TPriorityLabelColour::Pending: break;
    }
    return QColor(0x00, 0x66, 0xCC);  // the system's hot-light colour
}

}  // namespace

TPriorityForm::TPriorityForm(TTOLKElement& Prvek, bool Online, int ObjIndex, QWidget* parent)
    : QDialog(parent), model_(Prvek, Online, ObjIndex) {
    setObjectName("PriorityForm");
    setWindowTitle(Q(LngText(nullptr, "ConfigPriority/Title")));
    auto* main = new QVBoxLayout(this);
    auto* HlavniPanel = new QWidget(this);
    HlavniPanel->setObjectName("HlavniPanel");
    auto* panel = new QVBoxLayout(HlavniPanel);
    panel->setSpacing(6);
    auto* head = new QHBoxLayout;
    DeviceNameLabel = new QLabel(Q(Prvek.Nazev(-1, false, false, false)), HlavniPanel);
    DeviceNameLabel->setObjectName("DeviceNameLabel");
    ReadStateButton = new QPushButton(Q(LngText(nullptr, "ConfigPriority/BtnRead")), HlavniPanel);
    ReadStateButton->setObjectName("ReadStateButton");
    ReadStateButton->setToolTip(Q(LngText(nullptr, "ConfigPriority/BtnReadHint")));
    // Reading from the device is offered only when the form is opened online.
    ReadStateButton->setVisible(Online);
    head->addWidget(DeviceNameLabel, 1);
    head->addWidget(ReadStateButton);
    panel->addLayout(head);

    for (int c = 1; c <= TPriorityChannels::kChannels; ++c) {
        // Channels count from 1 and the array from 0, so channel 1 is entry 0.
        Channel& ch = channels_[static_cast<size_t>(c - 1)];
        ch.group = new QGroupBox(HlavniPanel);
        SetControlTag(ch.group, c * 10);
        auto* grid = new QGridLayout(ch.group);
        ch.readLabel = new QLabel(Q(LngText(nullptr, "ConfigPriority/Read")), ch.group);
        ch.levelLabel = new QLabel("?", ch.group);
        ch.levelLabel->setToolTip(Q(LngText(nullptr, "ConfigPriority/Read")));
        ch.levelLabel->setMinimumWidth(24);
        ch.bar = new TRangeSlider(ch.group);
        ch.bar->setRange(0, 15);
        ch.bar->SetSliderVisible(false);
        ch.bar->setMinimumWidth(180);
        ch.newLabel = new QLabel(Q(LngText(nullptr, "ConfigPriority/New")), ch.group);
        ch.edit = new QSpinBox(ch.group);
        ch.newLabel->setBuddy(ch.edit);  // names the box when a typed value is kept
        ch.setButton = new QPushButton(Q(LngText(nullptr, "ConfigPriority/BtnSet")), ch.group);
        ch.setButton->setToolTip(Q(LngText(nullptr, "ConfigPriority/BtnSetHint")));
        // The order fixes the tags: place 0 gets tag 2, the slider at place 2 gets 4, the spin box
        // 6 and the set button 7. NewValueChange tells its callers apart by the same numbers.
        const std::array<QWidget*, 6> controls = {ch.readLabel, ch.levelLabel, ch.bar, ch.newLabel, ch.edit,
                                                   ch.setButton};
        for (size_t i = 0; i < controls.size(); ++i) SetControlTag(controls[i], static_cast<int>(i) + 2);
        // This label is not put in the grid, so it stays hidden; its text serves as the level
        // label's hint.
        ch.readLabel->hide();
        grid->addWidget(ch.levelLabel, 0, 0);
        grid->addWidget(ch.bar, 0, 1);
        grid->addWidget(ch.newLabel, 0, 2);
        grid->addWidget(ch.edit, 0, 3);
        grid->addWidget(ch.setButton, 0, 4);
        panel->addWidget(ch.group);

        const TPriorityChannelView& v = model_.View(c);
        ch.group->setTitle(Q(v.Caption));
        // Title and visibility are set only here. ShowChannel does not update them and skips
        // channels that are not visible.
        ch.group->setVisible(v.Visible);
        ch.group->setEnabled(v.Visible);
        // c is captured by value, so the handler keeps its own channel after the loop has moved
        // on.
        connect(ch.bar, &QSlider::valueChanged, this, [this, c] { NewValueChange(c, 4); });
        connect(ch.edit, &QSpinBox::valueChanged, this, [this, c] { NewValueChange(c, 6); });
        connect(ch.setButton, &QPushButton::clicked, this, [this, c] { NewValueChange(c, 7); });
    }
    main->addWidget(HlavniPanel);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(Q(LngText(nullptr, "Buttons/OK")), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // OK sends no value to the model; that is left to the set buttons. The dialog stays open
        // while RefuseKeptSpinValue returns true.
        if (!RefuseKeptSpinValue(*this)) accept();
    });
    connect(ReadStateButton, &QPushButton::clicked, this, [this] {
        model_.ReadClick();
        RefreshAll();
    });

    // The first fill is done here, as the timer's first tick comes only after 200 ms.
    RefreshAll();
    RefreshTimer = new QTimer(this);
    RefreshTimer->setInterval(200);
    connect(RefreshTimer, &QTimer::timeout, this, [this] {
        // The model is brought up to date first, since the form's own RefreshAll only draws what
        // the model holds.
        model_.RefreshAll();
        RefreshAll();
    });
    RefreshTimer->start();
}

TPriorityForm::~TPriorityForm() = default;

void TPriorityForm::ShowChannel(int c) {
    const TPriorityChannelView& v = model_.View(c);
    Channel& ch = channels_[static_cast<size_t>(c - 1)];
    if (!v.Visible) return;
    // Both blocks last to the end of the method. Without them setMaximum and setValue could emit
    // valueChanged and call NewValueChange, which comes back here.
    const QSignalBlocker blockBar(ch.bar);
    const QSignalBlocker blockEdit(ch.edit);
    ch.levelLabel->setText(Q(v.LevelText));
    QPalette pal = ch.levelLabel->palette();
    // The colour is taken from the form's palette, because the label's own text colour may still
    // be the red of an earlier state.
    pal.setColor(QPalette::WindowText, LabelColour(v.Colour, palette()));
    ch.levelLabel->setPalette(pal);
    // The slider's scale reaches at least 15, even where the spin box stops lower. With
    // MaxPriority 7, dragging to 12 puts 7 in the spin box, and the slider then drops back to 7.
    ch.bar->setMaximum(std::max<int>(15, model_.MaxPriority));
    ch.bar->SetSelection(0, v.SelectionEnd);
    ch.newLabel->setEnabled(v.NewLabelEnabled);
    ch.edit->setMaximum(model_.MaxPriority);
    ch.edit->setEnabled(v.EditEnabled);
    ch.bar->setEnabled(v.EditEnabled);
    ch.bar->setValue(ch.edit->value());
    ch.setButton->setEnabled(v.SetEnabled);
}

void TPriorityForm::RefreshAll() {
    for (int c = 1; c <= TPriorityChannels::kChannels; ++c) ShowChannel(c);
}

void TPriorityForm::NewValueChange(int c, int tag) {
    // While the channel is locked its input is dropped, clicks on the set button included.
    if (model_.ChLock[static_cast<size_t>(c - 1)]) return;
    Channel& ch = channels_[static_cast<size_t>(c - 1)];
    if (tag == 4) {
        // Keeps the spin box from reporting this copy as a second change with tag 6.
        const QSignalBlocker block(ch.edit);
        ch.edit->setValue(ch.bar->value());
    } else if (tag == 7) {
        // After a set the whole form is redrawn, not just channel c.
        model_.SetClick(c, ch.edit->value());
        RefreshAll();
    }
    model_.Refresh(c);
    ShowChannel(c);
}

int ShowPriorityDialog(TTOLKElement* Prvek, bool Online, int ObjIndex, QWidget* owner) {
    // Without a device no dialog opens, and the caller gets the same result as for a cancelled
    // one.
    if (!Prvek) return QDialog::Rejected;
    TPriorityForm form(*Prvek, Online, ObjIndex, owner);
    return form.exec();
}
