/*
 * Lets the user edit one shutter link by passing each change through a TRollSensModel and
 * redrawing from it. A handler first calls ToModel to save the check boxes, then tells the model
 * what happened, then calls FromModel to show the result; leaving out the first step would let the
 * redraw undo boxes not yet saved. Typed values take their own way through fields_ into TakeParam.
 * BeforeSensPanel loads the link and AfterSensPanel ends the filling; until then filling_ keeps
 * the handlers idle.
 */
#include "gui/devices/actors/shutter_sens_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

#include "core/devices/actors/shutter_links.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/range_slider.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

using P = TRollSensModel::TParam;
// FromModel walks this list, so a parameter missing from it would never be shown, hidden or
// refreshed. If kParams grew and the list did not, the spare places would compile as the enum's
// zero value.
constexpr std::array<P, TRollSensModel::kParams> kAllParams = {P::Time,    P::ReversTime, P::Delay,    P::OpenPos,
                                                                P::OpenIncl, P::ClosePos,   P::CloseIncl};

}  // namespace

// Builds and connects the controls without captions or values; BeforeSensPanel supplies those.
// filling_ starts out true, so signals sent during construction do not reach the model.
TRollSensForm::TRollSensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("RollSensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 190);
    middle->addWidget(ActionGroup, 0, 0, 3, 1);

    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, 2);
    middle->addWidget(OutputBox, 0, 1);

    ParamsGroup = new QGroupBox(MiddlePanel);
    ParamsGroup->setObjectName("ParamsGroup");
    auto* params = new QVBoxLayout(ParamsGroup);
    ParamTabControl = new QTabBar(ParamsGroup);
    ParamTabControl->setObjectName("ParamTabControl");
    params->addWidget(ParamTabControl);

    TimeGroup = new QGroupBox(ParamsGroup);
    auto* times = new QVBoxLayout(TimeGroup);
    times->addWidget(ParamRow(TimeGroup, P::Time, false));
    times->addWidget(ParamRow(TimeGroup, P::ReversTime, false));
    params->addWidget(TimeGroup);
    // The delay belongs to both kinds of control.
    params->addWidget(ParamRow(ParamsGroup, P::Delay, false));
    StartStepBox = new QCheckBox(ParamsGroup);
    StartStepBox->setObjectName("StartStepBox");
    params->addWidget(StartStepBox);

    auto* positions = new QHBoxLayout;
    OpenGroup = new QGroupBox(ParamsGroup);
    auto* open = new QHBoxLayout(OpenGroup);
    open->addWidget(ParamRow(OpenGroup, P::OpenPos, true));
    open->addWidget(ParamRow(OpenGroup, P::OpenIncl, true));
    CloseGroup = new QGroupBox(ParamsGroup);
    auto* close = new QHBoxLayout(CloseGroup);
    close->addWidget(ParamRow(CloseGroup, P::ClosePos, true));
    close->addWidget(ParamRow(CloseGroup, P::CloseIncl, true));
    positions->addWidget(OpenGroup);
    positions->addWidget(CloseGroup);
    params->addLayout(positions);
    params->addStretch(1);
    middle->addWidget(ParamsGroup, 1, 1);

    middle->addWidget(BuildSensSetupBox(MiddlePanel), 2, 1);
    middle->setRowStretch(3, 1);

    // idClicked comes from the user's clicks and not from setChecked, so showing the model's
    // choice does not run this handler again.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this](int id) {
        if (filling_) return;
        ToModel();
        model_.ActionGroupClick(id);
        FromModel();
    });
    for (size_t i = 0; i < CurReleBox.size(); ++i)
        connect(CurReleBox[i], &QCheckBox::clicked, this, [this, i](bool checked) {
            // Qt has already toggled the box when clicked arrives, so ToModel stores the new state
            // before OutputClick is told which output changed.
            if (filling_) return;
            ToModel();
            model_.OutputClick(static_cast<int>(i), checked);
            FromModel();
        });
    connect(ParamTabControl, &QTabBar::currentChanged, this, [this](int index) {
        // currentChanged also fires when code changes the tabs, and gives -1 once the last tab is
        // removed. Both cases occur while ShowTabs rebuilds the bar, and neither is a choice by
        // the user.
        if (filling_ || index < 0) return;
        // The other tab hides this one's fields: what was typed there is taken first, and a
        // value not taken as typed is said while its field is still in view.
        if (fields_.RefuseTabChange(*ParamTabControl, model_.TabIndex)) return;
        // Until TabChanged runs, model_.TabIndex still names the tab being left; the refusal above
        // depends on that, so the model must not be told of the new index any earlier.
        ToModel();
        model_.TabChanged(index);
        FromModel();
    });
    connect(StartStepBox, &QCheckBox::clicked, this, [this] {
        if (filling_) return;
        ToModel();
        model_.ShowParams();
        FromModel();
    });
}

// Builds the controls of one parameter and stores them in its place of params_. Without a bar, the
// label, edit and arrows share one row; with one, the label is on top, the edit and arrows come
// next, and the bar spans both columns below.
QWidget* TRollSensForm::ParamRow(QWidget* parent, P p, bool withBar) {
    TParamControls& c = Controls(p);
    auto* w = new QWidget(parent);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    c.Label = new QLabel(w);
    c.Edit = new QLineEdit(w);
    c.Edit->setMinimumWidth(withBar ? 50 : 80);
    c.Edit->setObjectName(QString("ParamEdit%1").arg(static_cast<int>(p)));
    QVBoxLayout* arrows = BuildSpinArrows(w, c.SpinUp, c.SpinDown);
    grid->addWidget(c.Label, 0, 0);
    grid->addWidget(c.Edit, withBar ? 1 : 0, withBar ? 0 : 1);
    grid->addLayout(arrows, withBar ? 1 : 0, withBar ? 1 : 2);
    if (withBar) {
        // Upright: fully open (200) at the top, where the bar's scale starts.
        c.Bar = new TRangeSlider(w);
        c.Bar->setOrientation(Qt::Vertical);
        c.Bar->setInvertedAppearance(true);
        c.Bar->setRange(0, TRollSensModel::kMaxLevel);
        c.Bar->setTickInterval(20);
        c.Bar->setMinimumHeight(110);
        grid->addWidget(c.Bar, 2, 0, 1, 2, Qt::AlignHCenter);
        // valueChanged fires for setValue as well as for dragging. The filling_ test stops the
        // positions written by FromModel from coming back as user changes.
        connect(c.Bar, &QSlider::valueChanged, this, [this, p](int position) {
            if (filling_) return;
            ToModel();
            model_.BarChanged(p, position);
            FromModel();
            // The bar gave the field a new value: what was typed there is over.
            fields_.Reset(*Controls(p).Edit, QString::fromStdString(model_.ParamText(p)));
        });
    }
    // The first callback gives the typed text to the model and returns its verdict to the binding;
    // the second recalculates the parameters and redraws. ToModel comes first there too, so the
    // redraw keeps the current boxes.
    fields_.Bind(*c.Edit, [this, p](const std::string& text) { return model_.TakeParam(p, text); }, [this] {
        ToModel();
        model_.ShowParams();
        FromModel();
    });
    connect(c.SpinUp, &QToolButton::clicked, this, [this, p] { Spin(p, true); });
    connect(c.SpinDown, &QToolButton::clicked, this, [this, p] { Spin(p, false); });
    return w;
}

// Takes the typed text first, so the step counts from what the user sees and not from an older
// stored value. The Reset at the end puts the stepped value in the edit even where a text that
// could not be read was standing.
void TRollSensForm::Spin(P p, bool up) {
    if (filling_) return;
    QLineEdit& edit = *Controls(p).Edit;
    fields_.Take(edit);
    ToModel();
    model_.Spin(p, up);
    FromModel();
    fields_.Reset(edit, QString::fromStdString(model_.ParamText(p)));
}

// Sets the captions, then loads the link and shows it. filling_ stays set on return, and
// AfterSensPanel clears it.
void TRollSensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Roll/Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    ParamsGroup->setTitle(Text("Base/Config/Parameters"));
    StartStepBox->setText(Text("Roll/Control/InitialSteps"));
    TimeGroup->setTitle(Text("Control/TimeSettings/Title"));
    OpenGroup->setTitle(Text("Roll/Control/Open"));
    CloseGroup->setTitle(Text("Roll/Control/Close"));
    Controls(P::Time).Label->setText(Text("Roll/Control/TimeSettings/Time"));
    Controls(P::ReversTime).Label->setText(Text("Roll/Control/TimeSettings/ReversTime"));
    Controls(P::Delay).Label->setText(Text("Control/TimeSettings/Delay"));
    for (P p : {P::OpenPos, P::ClosePos}) Controls(p).Label->setText(Text("Roll/Config/Pos"));
    for (P p : {P::OpenIncl, P::CloseIncl}) Controls(p).Label->setText(Text("Roll/Config/Incl"));
    // What is said of a typed value names its field; a position or tilt with its group's name.
    for (P p : {P::Time, P::ReversTime, P::Delay}) Controls(p).Label->setBuddy(Controls(p).Edit);
    // Open and close use the same two label texts, so the label alone would not tell the fields
    // apart. The group's title is put in front, giving the form "group - label". This needs the
    // titles and labels set above.
    for (P p : {P::OpenPos, P::OpenIncl, P::ClosePos, P::CloseIncl}) {
        const QGroupBox* group = p == P::OpenPos || p == P::OpenIncl ? OpenGroup : CloseGroup;
        Controls(p).Edit->setAccessibleName(group->title() + " - " + Controls(p).Label->text());
    }
    SensSetupTexts();

    // The model is given the element before its output names are read and before the link record
    // is loaded into it.
    model_.Prepare(Prvek);
    // Called ahead of the loop because the loop uses ActionImages.
    CreateActionImages(ActionGroup);
    const auto& table = TRollSensModel::Actions();
    for (int i = 0; i < TRollSensModel::kItems; ++i) {
        ActionItems[static_cast<size_t>(i)]->setText("    " + Text(TRollSensModel::CaptionKey(i)));
        ActionImages->SetAction(i, table[static_cast<size_t>(i)].IconIndex);
    }
    for (size_t i = 0; i < CurReleBox.size(); ++i) CurReleBox[i]->setText(QString::fromStdString(model_.OutputNames[i]));
    model_.Load(TxRec);
    FromModel();
}

// Brings the allowed actions up to date and redraws before input is let through; clearing filling_
// last keeps that redraw from being taken as clicks.
void TRollSensForm::AfterSensPanel() {
    ToModel();
    // Without a transmitter panel nothing reports: every action stays allowed.
    model_.UpdateActions();
    FromModel();
    filling_ = false;
}

// Runs without testing filling_, so a transmitter change reported during the filling still reaches
// the model. FromModel then leaves the mark as it found it.
void TRollSensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    ToModel();
    model_.SensChanged(ASensInputType, ASensBtns);
    FromModel();
}

// OK: a value that was not taken as typed is said, naming its field, and the dialog stays on it.
bool TRollSensForm::ReadTypedValues() { return filling_ || !model_.CurSensSet || !fields_.Refuse(); }

bool TRollSensForm::CanApply() const { return model_.CanApply(); }

// Saves the boxes once more so the bytes match what is on screen; typed values are already in the
// model through the binding. No length is passed, so the caller must provide the room that the
// model writes to.
void TRollSensForm::WriteFamilyBytes(uint8_t* data) {
    ToModel();
    model_.Write(data);
}

// Copies just the link flags, the initial stepping box and the output boxes. The action, the tab,
// the bars and the typed values reach the model through their own handlers, so a new check box
// must be added both here and in FromModel.
void TRollSensForm::ToModel() {
    FlagsFromBoxes(model_.Flags);
    model_.StartStepBox.Checked = StartStepBox->isChecked();
    for (size_t i = 0; i < CurReleBox.size(); ++i) model_.Outputs[i].Checked = CurReleBox[i]->isChecked();
}

void TRollSensForm::ShowTabs() {
    ParamTabControl->setVisible(model_.TabsVisible);
    // A hidden tab bar keeps its old tabs; they are compared again the next time it is shown.
    if (!model_.TabsVisible) return;
    const QString timeTab = Text("Roll/Control/ByTime");
    const QString positionTab = Text("Roll/Control/ByPosition");
    QStringList tabs;
    // With two tabs, time comes first and position second. With a single tab, TabTag picks it: 1
    // gives position, any other value gives time.
    if (model_.TabCount == 2) tabs = {timeTab, positionTab};
    else tabs = {model_.TabTag == 1 ? positionTab : timeTab};
    // The bar is rebuilt only when the count or a caption differs. Going from two tabs to one, the
    // counts 2 and 1 differ, the caption loop is skipped and the tabs are replaced. When they
    // match, the tabs stay in place, even if this runs from within currentChanged.
    bool same = ParamTabControl->count() == tabs.size();
    for (int i = 0; same && i < tabs.size(); ++i) same = ParamTabControl->tabText(i) == tabs[i];
    if (!same) {
        while (ParamTabControl->count() > 0) ParamTabControl->removeTab(0);
        for (const QString& t : tabs) ParamTabControl->addTab(t);
    }
    ParamTabControl->setProperty("Tag", model_.TabTag);
    // Set after any rebuild, because removing and adding tabs moves the current index by itself.
    ParamTabControl->setCurrentIndex(model_.TabIndex);
}

void TRollSensForm::FromModel() {
    // The earlier mark is put back at the end instead of simply being cleared. Called from
    // BeforeSensPanel it stays true, so the dialog goes on filling; called from a click it returns
    // to false.
    const bool wasFilling = filling_;
    filling_ = true;
    FlagsToBoxes(model_.Flags);
    ShowBox(StartStepBox, model_.StartStepBox);
    for (size_t i = 0; i < CurReleBox.size(); ++i) ShowBox(CurReleBox[i], model_.Outputs[i]);
    for (int i = 0; i < TRollSensModel::kItems; ++i)
        ActionItems[static_cast<size_t>(i)]->setEnabled(model_.ItemEnabled[static_cast<size_t>(i)]);
    ShowActionChoice(ActionButtons, model_.Selected);
    ShowTabs();
    TimeGroup->setVisible(model_.TimeGroupVisible);
    OpenGroup->setVisible(model_.OpenGroupVisible);
    CloseGroup->setVisible(model_.CloseGroupVisible);
    for (P p : kAllParams) {
        TParamControls& c = Controls(p);
        // Usage is asked for each parameter, apart from the visibility of the groups, so one field
        // can disappear while its group stays.
        const bool used = model_.ParamUsed(p);
        for (QWidget* w : std::initializer_list<QWidget*>{c.Label, c.Edit, c.SpinUp, c.SpinDown}) {
            w->setVisible(used);
            w->setEnabled(used);
        }
        // A field the action does not use shows its value afresh when it comes back.
        if (used) fields_.Show(*c.Edit, QString::fromStdString(model_.ParamText(p)));
        else fields_.Reset(*c.Edit, QString::fromStdString(model_.ParamText(p)));
        // Bar is null for the two times and the delay, as their rows are built without one.
        if (c.Bar) {
            c.Bar->setVisible(used);
            c.Bar->setEnabled(used);
            const int position = model_.BarPosition(p);
            c.Bar->setValue(position);
            // The range from the top down to the bar marks how far the shutter is closed.
            c.Bar->SetSelection(position, 0);
        }
    }
    OKButton->setEnabled(model_.OKEnabled);
    filling_ = wasFilling;
}

// Adds the function that opens this editor to the registry. The form lives on the stack for the
// length of exec, so the element, record and object passed in must outlive that call. Closing the
// dialog in any way other than accepting it returns mrCancel.
void RegisterRollSensForm(TSettingsDialogRegistry& registry) {
    registry.RegisterLinkEditor(kRollLinkEditor, [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
        TRollSensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
}
