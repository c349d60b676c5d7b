/*
 * Shows and edits one of two button functions held in a shared model, with a tab bar choosing
 * which. Clicks on the input boxes and actions are copied into model_.Buttons, the model applies
 * its own rules, and the page is redrawn from the result. Typed values reach the model through the
 * TTypedFields binding, arrows and bars through ChangeValue, and these paths end in
 * ShowButtonValues. While the page sets its own controls, filling_ makes the handlers ignore the
 * signals this raises. The owner calls FillTexts for the captions and ShowButton for the first
 * values.
 */
#include "gui/devices/actors/roll_design_button_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/model/language.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

namespace {

using M = TRollDesignSetupModel;
using B = TRollDesignButtons;
constexpr int kEditMaxLength = 10;
constexpr int kEditChars = 8;
// Pixels for the two bars that stand one above the other in a group; each gets at least half, 55.
constexpr int kBarHeight = 110;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Turns an edit into an index of values_, counting from eTime: eTime gives 0 and the edit after it
// 1. An edit before eTime would wrap round to a huge index, so only button edits may be passed.
size_t ValueIndex(M::TEdit e) { return static_cast<size_t>(e - M::eTime); }

}  // namespace

// The model and the fields are held by reference and must stay valid while the page is in use. No
// model value is shown yet when the constructor returns.
TRollDesignButtonPage::TRollDesignButtonPage(TRollDesignSetupModel& model, TTypedFields& fields, QWidget* parent)
    : QGroupBox(parent), model_(model), fields_(fields) {
    setObjectName("ButtonGroup");
    auto* layout = new QVBoxLayout(this);
    TxButtonTabControl = new QTabBar(this);
    TxButtonTabControl->setObjectName("TxButtonTabControl");
    // Adding the first tab selects it and emits currentChanged. The signal is connected after both
    // tabs exist, so TabChange is not called on a page that is half built; ControlTab below keeps
    // the same order.
    TxButtonTabControl->addTab(QString());
    TxButtonTabControl->addTab(QString());
    TxButtonTabControl->setExpanding(false);
    layout->addWidget(TxButtonTabControl);
    connect(TxButtonTabControl, &QTabBar::currentChanged, this, &TRollDesignButtonPage::TabChange);

    auto* top = new QHBoxLayout;
    InputGroup = new QGroupBox(this);
    InputGroup->setObjectName("InputGroup");
    auto* input = new QVBoxLayout(InputGroup);
    ActiveBox = new QCheckBox(InputGroup);
    ActiveBox->setObjectName("ActiveBox");
    OnBox = new QCheckBox(InputGroup);
    OnBox->setObjectName("OnBox");
    OffBox = new QCheckBox(InputGroup);
    OffBox->setObjectName("OffBox");
    for (QCheckBox* box : {ActiveBox, OnBox, OffBox}) {
        input->addWidget(box);
        connect(box, &QCheckBox::clicked, this, &TRollDesignButtonPage::BoxClick);
    }
    input->addStretch(1);
    top->addWidget(InputGroup);

    ActionGroup = new QGroupBox(this);
    ActionGroup->setObjectName("ActionGroup");
    auto* actions = new QGridLayout(ActionGroup);
    ActionButtons = new QButtonGroup(this);
    for (int i = 0; i < kItems; ++i) {
        // The captions come from the model's own table and not from the language document, so
        // FillTexts leaves these items alone.
        auto* item = new QRadioButton(QString::fromUtf8(B::ActionCaptions()[static_cast<size_t>(i)]), ActionGroup);
        item->setObjectName(QStringLiteral("ActionItem%1").arg(i));
        ActionItems[static_cast<size_t>(i)] = item;
        // The button id equals the array index, so checkedId() can go straight into
        // Buttons.Selected.
        ActionButtons->addButton(item, i);
        // The items fill columns of four from top to bottom: index 5 goes to row 1 of column 1.
        actions->addWidget(item, i % 4, i / 4);
    }
    // ControlsToModel goes first so that ActionGroupClick already sees the new selection;
    // ShowButton then shows what the model made of it.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] {
        if (filling_) return;
        ControlsToModel();
        model_.Buttons.ActionGroupClick();
        ShowButton();
    });
    top->addWidget(ActionGroup, 1);
    layout->addLayout(top);

    ControlGroup = new QGroupBox(this);
    ControlGroup->setObjectName("ControlGroup");
    auto* control = new QGridLayout(ControlGroup);
    ControlTab = new QTabBar(ControlGroup);
    ControlTab->setObjectName("ControlTab");
    ControlTab->addTab(QString());
    ControlTab->addTab(QString());
    ControlTab->setExpanding(false);
    connect(ControlTab, &QTabBar::currentChanged, this, &TRollDesignButtonPage::ControlTabChange);
    control->addWidget(ControlTab, 0, 0, 1, 2);
    StartStepBox = new QCheckBox(ControlGroup);
    StartStepBox->setObjectName("StartStepBox");
    // This box copies its own field and redraws nothing, unlike BoxClick.
    connect(StartStepBox, &QCheckBox::clicked, this, [this](bool checked) {
        if (filling_) return;
        model_.Buttons.StartStep = checked;
        model_.Buttons.StartStepBoxClick();
    });
    control->addWidget(StartStepBox, 1, 0, 1, 2);
    TimeGroup = new QGroupBox(ControlGroup);
    TimeGroup->setObjectName("TimeGroup");
    // The two times get no bar; the four opening and closing values do.
    AddValue(TimeGroup, 0, M::eTime, "TimeEdit", false);
    AddValue(TimeGroup, 2, M::eReversTime, "ReversTimeEdit", false);
    control->addWidget(TimeGroup, 2, 0, 1, 2);
    OpenGroup = new QGroupBox(ControlGroup);
    OpenGroup->setObjectName("OpenGroup");
    AddValue(OpenGroup, 0, M::eOpenPos, "OpenPosEdit", true);
    AddValue(OpenGroup, 2, M::eOpenIncl, "OpenInclEdit", true);
    CloseGroup = new QGroupBox(ControlGroup);
    CloseGroup->setObjectName("CloseGroup");
    AddValue(CloseGroup, 0, M::eClosePos, "ClosePosEdit", true);
    AddValue(CloseGroup, 2, M::eCloseIncl, "CloseInclEdit", true);
    control->addWidget(OpenGroup, 3, 0);
    control->addWidget(CloseGroup, 3, 1);
    control->setRowStretch(4, 1);
    layout->addWidget(ControlGroup, 1);
}

// The first value of a group creates the group's grid, and later ones find it through layout() and
// add their rows to it. The callbacks capture e by value because they run long after this call has
// returned.
void TRollDesignButtonPage::AddValue(QGroupBox* group, int row, TEdit e, const char* name, bool bar) {
    auto* grid = qobject_cast<QGridLayout*>(group->layout());
    if (!grid) grid = new QGridLayout(group);
    TValueControls& c = values_[ValueIndex(e)];
    c.Label = new QLabel(group);
    c.Edit = new QLineEdit(group);
    c.Edit->setObjectName(name);
    c.Edit->setMaxLength(kEditMaxLength);
    c.Edit->setAlignment(Qt::AlignRight);
    // Room for eight average characters plus 12 pixels: with an average width of 7 the edit is 68
    // wide. Up to ten characters can be typed, so a long text may scroll.
    c.Edit->setFixedWidth(c.Edit->fontMetrics().averageCharWidth() * kEditChars + 12);
    c.Label->setBuddy(c.Edit);
    auto* value = new QHBoxLayout;
    value->setSpacing(1);
    value->addWidget(c.Edit);
    // Supplies the two arrow buttons through c, which the connections below need.
    value->addLayout(TLinkEditorForm::BuildSpinArrows(group, c.SpinUp, c.SpinDown));
    value->addStretch(1);
    grid->addWidget(c.Label, row, 0);
    grid->addLayout(value, row + 1, 0);
    // The first callback offers the typed text to the model, the second redraws the values
    // afterwards.
    fields_.Bind(*c.Edit, [this, e](const std::string& text) { return model_.TakeEdit(e, text); },
                 [this] { ShowButtonValues(); });
    connect(c.SpinUp, &QToolButton::clicked, this, [this, e] { ChangeValue(e, [this, e] { model_.SpinValue(e, true); }); });
    connect(c.SpinDown, &QToolButton::clicked, this, [this, e] { ChangeValue(e, [this, e] { model_.SpinValue(e, false); }); });
    // Bar stays null for a value without one, so code that walks values_ has to test it.
    if (!bar) return;
    c.Bar = new QSlider(Qt::Vertical, group);
    // The name follows from that of the edit: OpenPosEdit gives OpenPosBar.
    c.Bar->setObjectName(QString::fromLatin1(name).replace("Edit", "Bar"));
    // Fully open (thumb at 0) at the top.
    c.Bar->setInvertedAppearance(true);
    // Set before the connection, since a change of range can move the slider and emit
    // valueChanged.
    c.Bar->setRange(0, B::kLevelMax);
    c.Bar->setMinimumHeight(kBarHeight / 2);
    grid->addWidget(c.Bar, row, 1, 2, 1);
    // valueChanged covers dragging, keys and wheel alike. The model receives the raw thumb
    // position, which counts down from the top, not the level.
    connect(c.Bar, &QSlider::valueChanged, this,
            [this, e](int position) { ChangeValue(e, [this, e, position] { model_.BarChange(e, position); }); });
}

// Taking the waiting text first means that after typing 20 and clicking an arrow, the step starts
// from 20 and not from the older value. The filling_ test comes before all of it, so a bar moved
// by a redraw changes nothing.
void TRollDesignButtonPage::ChangeValue(TEdit e, const std::function<void()>& change) {
    if (filling_) return;
    QLineEdit* edit = EditOf(e);
    fields_.Take(*edit);
    change();
    // A step or a move is a new choice: it replaces a text that could not be read.
    fields_.Reset(*edit, Q(model_.Texts[static_cast<size_t>(e)]));
    ShowButtonValues();
}

// Valid for the button edits only, as ValueIndex requires.
QLineEdit* TRollDesignButtonPage::EditOf(TEdit e) const { return values_[ValueIndex(e)].Edit; }

QToolButton* TRollDesignButtonPage::SpinOf(TEdit e, bool up) const {
    return up ? values_[ValueIndex(e)].SpinUp : values_[ValueIndex(e)].SpinDown;
}

void TRollDesignButtonPage::FillTexts(const LanguageDocument* lng) {
    setTitle(Q(LngText(lng, "Config/DCTitle")));
    TxButtonTabControl->setTabText(0, Q(LngText(lng, "Config/DCFnc1")));
    TxButtonTabControl->setTabText(1, Q(LngText(lng, "Config/DCFnc2")));
    InputGroup->setTitle(Q(LngText(lng, "Config/DCInput")));
    ActiveBox->setText(Q(LngText(lng, "Config/DCActive")));
    OnBox->setText(Q(LngText(lng, "Config/DCOnBtn")));
    OffBox->setText(Q(LngText(lng, "Config/DCOffBtn")));
    ActionGroup->setTitle(Q(LngText(lng, "Control/Action/Title")));
    ControlGroup->setTitle(Q(LngText(lng, "Roll/Control/ControlTitle")));
    ControlTab->setTabText(0, Q(LngText(lng, "Roll/Control/ByTime")));
    ControlTab->setTabText(1, Q(LngText(lng, "Roll/Control/ByPosition")));
    StartStepBox->setText(Q(LngText(lng, "Roll/Control/InitialSteps")));
    TimeGroup->setTitle(Q(LngText(lng, "Roll/Control/TimeSettings/Title")));
    OpenGroup->setTitle(Q(LngText(lng, "Roll/Control/Open")));
    CloseGroup->setTitle(Q(LngText(lng, "Roll/Control/Close")));
    values_[ValueIndex(M::eTime)].Label->setText(Q(LngText(lng, "Roll/Control/TimeSettings/Time")));
    values_[ValueIndex(M::eReversTime)].Label->setText(Q(LngText(lng, "Roll/Control/TimeSettings/ReversTime")));
    // Opening and closing share these caption keys; the titles of their groups tell them apart.
    for (const M::TEdit e : {M::eOpenPos, M::eClosePos}) values_[ValueIndex(e)].Label->setText(Q(LngText(lng, "Roll/Config/Pos")));
    for (const M::TEdit e : {M::eOpenIncl, M::eCloseIncl}) values_[ValueIndex(e)].Label->setText(Q(LngText(lng, "Roll/Config/Incl")));
}

// Reads the model and writes only to controls, so it can be called after any model change,
// including one that was refused.
void TRollDesignButtonPage::ShowButton() {
    const TRollDesignButtons& b = model_.Buttons;
    filling_ = true;
    TxButtonTabControl->setCurrentIndex(b.TxI);
    ActiveBox->setChecked(b.Active);
    OnBox->setChecked(b.OnBox);
    OffBox->setChecked(b.OffBox);
    // An exclusive group does not let its checked button be unchecked, so the old choice could not
    // be cleared when Selected matches no item, such as the -1 that checkedId() gives for none.
    ActionButtons->setExclusive(false);
    for (int i = 0; i < kItems; ++i) {
        QRadioButton* item = ActionItems[static_cast<size_t>(i)];
        item->setChecked(i == b.Selected);
        item->setEnabled(b.ItemEnabled[static_cast<size_t>(i)]);
    }
    ActionButtons->setExclusive(true);
    StartStepBox->setChecked(b.StartStep);
    ControlTab->setCurrentIndex(b.ByTime ? 0 : 1);
    // Cleared before the two calls below because ShowButtonValues sets and clears the flag itself
    // and does not restore an outer value.
    filling_ = false;
    ShowControlTab();
    ShowButtonValues();
}

// ByTime decides which groups are visible, while Stores decides for each value whether it can be
// edited. A value can therefore be visible but grey.
void TRollDesignButtonPage::ShowControlTab() {
    const bool byTime = model_.Buttons.ByTime;
    TimeGroup->setVisible(byTime);
    TimeGroup->setEnabled(byTime);
    for (QGroupBox* group : {OpenGroup, CloseGroup}) {
        group->setVisible(!byTime);
        group->setEnabled(!byTime);
    }
    for (int i = M::eTime; i < M::kEdits; ++i) {
        const TValueControls& c = values_[ValueIndex(static_cast<M::TEdit>(i))];
        // One index serves both values_ and the model's TValue, so the two enumerations must keep
        // the same order from eTime on.
        const bool stored = model_.Buttons.Stores(static_cast<B::TValue>(ValueIndex(static_cast<M::TEdit>(i))));
        for (QWidget* w : std::initializer_list<QWidget*>{c.Label, c.Edit, c.SpinUp, c.SpinDown, c.Bar})
            if (w) w->setEnabled(stored);
    }
}

// Refreshes the values of both control tabs, hidden ones included. Without anew an edit that is
// still waiting is passed over; with it the text is replaced in any case, because the old one
// belonged to another function.
void TRollDesignButtonPage::ShowButtonValues(bool anew) {
    filling_ = true;
    for (int i = M::eTime; i < M::kEdits; ++i) {
        const auto e = static_cast<M::TEdit>(i);
        TValueControls& c = values_[ValueIndex(e)];
        const QString text = Q(model_.Texts[static_cast<size_t>(i)]);
        // A text that cannot be read stays for the user to mend, one being typed until it is left,
        // and one still waiting to be taken until it is.
        if (anew) fields_.Reset(*c.Edit, text);
        else if (!fields_.Waiting(*c.Edit)) fields_.Show(*c.Edit, text);
        if (c.Bar) {
            // setValue would emit valueChanged and look like a move by the user.
            const QSignalBlocker quiet(c.Bar);
            // The thumb runs opposite to the level: a level of kLevelMax puts it at 0, the top,
            // and a level of 0 at kLevelMax, the bottom.
            c.Bar->setValue(B::kLevelMax - model_.Buttons.Value(static_cast<B::TValue>(ValueIndex(e))));
        }
    }
    filling_ = false;
}

// Copies only what has no path of its own. StartStep, ByTime and the values are set by their own
// handlers, so they are not touched here.
void TRollDesignButtonPage::ControlsToModel() {
    TRollDesignButtons& b = model_.Buttons;
    b.Active = ActiveBox->isChecked();
    b.OnBox = OnBox->isChecked();
    b.OffBox = OffBox->isChecked();
    b.Selected = ActionButtons->checkedId();
}

// All three boxes are copied before the model is told, so its rule sees them together with the
// selected action.
void TRollDesignButtonPage::BoxClick() {
    if (filling_) return;
    ControlsToModel();
    model_.Buttons.BSBoxClick();
    ShowButton();
}

void TRollDesignButtonPage::TabChange(int tab) {
    if (filling_) return;
    // A value typed on the page belongs to the function being left: one that cannot be read, or
    // was kept as the nearest its field holds, keeps the function until it is said.
    if (fields_.RefuseTabChange(*TxButtonTabControl, model_.Buttons.TxI)) return;
    // The model gets the tab asked for and returns whether the function being left could be
    // stored. ShowButton then sets the tab bar from TxI, so after a refusal the bar goes back to
    // the function still being edited.
    const bool stored = model_.TxButtonTabControlChange(tab);
    ShowButton();
    // The value edits show the function now on the front, the other one or, refused, the stored
    // image of the same one.
    ShowButtonValues(true);
    // Reported last, when the page already agrees with the model. The callback is optional, and
    // calling an empty std::function would throw.
    if (!stored && Refused) Refused();
}

// Tab 0 means control by time. The model has to know this first, because ShowControlTab reads
// ByTime from it.
void TRollDesignButtonPage::ControlTabChange(int tab) {
    if (filling_) return;
    model_.Buttons.ControlTabChange(tab == 0);
    ShowControlTab();
}
