/*
 * Builds the link editor of a light regulator's PIR output and keeps its controls in step with a
 * TLuvo2SensModel, which decides what is available, visible and enabled. The constructor creates
 * and connects the controls, BeforeSensPanel fills their texts and lists from the prepared model,
 * and AfterSensPanel lets the handlers act. From then on a click or list change runs one model
 * method and FromModel repaints from the result, so effects on other controls need no code in the
 * handlers. The filling_ flag keeps changes made by the fill code from being taken for the user's.
 */
#include "gui/devices/lightreg/luvo2_sens_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/link_dialog_caption.h"
#include "gui/common/combo_data.h"
#include "gui/devices/lightreg/regli_combo.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

// Leaves the list with no choice when data is negative or no entry carries it. The sign is tested
// first, so a negative value is not looked up at all.
void ShowData(QComboBox* combo, int data) {
    if (data < 0 || ComboSelectData(combo, data) < 0) combo->setCurrentIndex(-1);
}

QComboBox* NewCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // With this policy the width follows the minimum contents length, not the longest entry, so
    // lists filled later do not stretch the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(14);
    return combo;
}

// A group holding one list.
QGroupBox* ListGroup(QWidget* parent, const char* name, QComboBox*& combo, const char* comboName) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    // The list must be a child of the group: the constructor gets each group back through the
    // list's parentWidget().
    combo = NewCombo(group, comboName);
    layout->addWidget(combo);
    return group;
}

}  // namespace

TLuvo2SensForm::TLuvo2SensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("Luvo2SensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 150);
    middle->addWidget(ActionGroup, 0, 0, 4, 1);
    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, 1);
    middle->addWidget(OutputBox, 0, 1);
    middle->addWidget(BuildTimeGroup(), 1, 1, 3, 1);
    // ListGroup sets PirRegDisabledCombo through its reference parameter, so the parent can be
    // read only after this statement. The offset group below is built the same way.
    middle->addWidget(ListGroup(MiddlePanel, "PirGroup", PirRegDisabledCombo, "PirRegDisabledCombo"), 0, 2);
    PirGroup = static_cast<QGroupBox*>(PirRegDisabledCombo->parentWidget());
    middle->addWidget(ListGroup(MiddlePanel, "OffsetGroup", OffsetDisabledCombo, "OffsetDisabledCombo"), 1, 2);
    OffsetGroup = static_cast<QGroupBox*>(OffsetDisabledCombo->parentWidget());
    middle->addWidget(BuildSensSetupBox(MiddlePanel), 2, 2, Qt::AlignTop);
    // Row 3 takes the spare height. The action and time groups span it and grow, while the boxes
    // in rows 0 to 2 stay at the top.
    middle->setRowStretch(3, 1);

    // The flag boxes are read into the model before the action is taken, because the parameter
    // handlers below do not pick them up.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this](int id) {
        if (filling_) return;
        FlagsFromBoxes(model_.Flags);
        model_.ActionGroupClick(id);
        FromModel();
    });
    // The check boxes use clicked, which setChecked does not emit. The lists use
    // currentIndexChanged, which code raises as well, so they depend on the filling_ test in
    // Parametr.
    connect(CurReleBox[0], &QCheckBox::clicked, this,
            [this](bool checked) { Parametr([this, checked] { model_.OutputClick(checked); }); });
    // Connects one list to one model method. The inner lambdas copy the list and the method
    // pointer, since this helper is gone once the constructor returns. A cleared list (index -1)
    // does not reach the model, but the controls are still repainted.
    const auto list = [this](QComboBox* combo, void (TLuvo2SensModel::*change)(int32_t)) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, change] {
            Parametr([this, combo, change] {
                const int data = ComboSelectedData(combo);
                if (combo->currentIndex() >= 0) (model_.*change)(data);
            });
        });
    };
    list(PirTimeCombo, &TLuvo2SensModel::PirTimeChange);
    list(OffTimeCombo, &TLuvo2SensModel::OffTimeChange);
    list(LedTimeCombo, &TLuvo2SensModel::LedTimeChange);
    list(LedPatternCombo, &TLuvo2SensModel::LedPatternChange);
    connect(PirRegDisabledCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.PirActionChange(ComboSelectedData(PirRegDisabledCombo)); }); });
    connect(OffsetDisabledCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.OffsetChange(ComboSelectedData(OffsetDisabledCombo)); }); });
    connect(PirLigBox, &QCheckBox::clicked, this,
            [this](bool checked) { Parametr([this, checked] { model_.PirLightChange(checked); }); });
    connect(LongOffBox, &QCheckBox::clicked, this,
            [this](bool checked) { Parametr([this, checked] { model_.LongOffChange(checked); }); });
}

QGroupBox* TLuvo2SensForm::BuildTimeGroup() {
    TimeGroup = new QGroupBox(MiddlePanel);
    TimeGroup->setObjectName("TimeGroup");
    auto* grid = new QGridLayout(TimeGroup);
    TimeLabel = new QLabel(TimeGroup);
    PirTimeCombo = NewCombo(TimeGroup, "PirTimeCombo");
    LedTimeCombo = NewCombo(TimeGroup, "LedTimeCombo");
    LedPatternCombo = NewCombo(TimeGroup, "LedPatternCombo");
    LedPatternCombo->setMinimumContentsLength(28);
    OffTimeLabel = new QLabel(TimeGroup);
    OffTimeCombo = NewCombo(TimeGroup, "OffTimeCombo");
    PirLigBox = new QCheckBox(TimeGroup);
    PirLigBox->setObjectName("PirLigBox");
    LongOffBox = new QCheckBox(TimeGroup);
    LongOffBox->setObjectName("LongOffBox");
    // The LED test's lists take the timer's place.
    grid->addWidget(TimeLabel, 0, 0);
    grid->addWidget(PirTimeCombo, 1, 0);
    // Row 1 is shared with PirTimeCombo, so the model must not show both lists at once; FromModel
    // sets each one's visibility from its own field.
    grid->addWidget(LedTimeCombo, 1, 0);
    grid->addWidget(LedPatternCombo, 2, 0);
    grid->addWidget(OffTimeLabel, 3, 0);
    grid->addWidget(OffTimeCombo, 4, 0);
    grid->addWidget(PirLigBox, 5, 0);
    grid->addWidget(LongOffBox, 6, 0);
    grid->setRowStretch(7, 1);
    return TimeGroup;
}

template <class F>
void TLuvo2SensForm::Parametr(F change) {
    // Selecting entries in FromModel raises currentIndexChanged again. Without this test each
    // repaint would call back into the model and start another repaint.
    if (filling_) return;
    change();
    FromModel();
}

void TLuvo2SensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    TimeGroup->setTitle(Text("Control/TimeSettings/Title"));
    OffTimeLabel->setText(Text("RxPir/Control/OffTimeLock"));
    PirLigBox->setText(Text("RxPir/Control/PirLig"));
    LongOffBox->setText(Text("RxPir/Control/LongOff"));
    PirGroup->setTitle(Text("Regli/Control/PirAction"));
    OffsetGroup->setTitle(Text("Regli/Control/OutputOffset"));
    // The entry data equals the number in the text key, so the entry titled by PirAction2 carries
    // 2, which is the value the model receives and ShowData searches for.
    for (int i = 0; i < 3; ++i) {
        PirRegDisabledCombo->addItem(Text("Regli/Control/PirAction" + std::to_string(i)), i);
        OffsetDisabledCombo->addItem(Text("Regli/Control/OutputOffset" + std::to_string(i)), i);
    }
    SensSetupTexts();
    setWindowTitle(QString::fromStdString(LinkDialogCaption(Prvek)));

    // Prepare has to run before the rest of this method, which reads the item availability, the
    // output name and the list contents from the model.
    model_.Prepare(Prvek, TxRec);
    CreateActionImages(ActionGroup);
    for (int i = 0; i < TLuvo2SensModel::kItems; ++i) {
        QRadioButton* item = ActionItems[static_cast<size_t>(i)];
        const bool available = model_.ItemAvailable[static_cast<size_t>(i)];
        item->setVisible(available);
        // An unavailable item is hidden and gets neither text nor image, so no text is requested
        // for an action the device does not offer.
        if (!available) continue;
        item->setText("    " + (i == TLuvo2SensModel::kLedItem ? QString("PIRLED")
                                                                 : Text("RxPir/Control/Action/A" + std::to_string(i))));
        ActionImages->SetAction(i, 0);
    }
    CurReleBox[0]->setText(QString::fromStdString(model_.OutputName));
    PutRegliComboItems(PirTimeCombo, model_.PirTimeItems);
    PutRegliComboItems(OffTimeCombo, model_.OffTimeItems);
    PutRegliComboItems(LedTimeCombo, model_.LedTimeItems);
    PutRegliComboItems(LedPatternCombo, model_.LedPatternItems);
    FlagsToBoxes(model_.Flags);
    FromModel();
}

void TLuvo2SensForm::AfterSensPanel() {
    FromModel();
    // FromModel puts filling_ back to what it was, here true, so the flag has to be cleared after
    // it. Until this point the handlers ignore all changes.
    filling_ = false;
}

void TLuvo2SensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    // The ticks go into the model first, so that it adjusts the current flags and not older ones;
    // the result then goes back to the boxes. This also works during the first fill, as FromModel
    // leaves filling_ as it found it.
    FlagsFromBoxes(model_.Flags);
    model_.SensChanged(ASensInputType, ASensBtns);
    FlagsToBoxes(model_.Flags);
    FromModel();
}

bool TLuvo2SensForm::CanApply() const { return model_.CanApply(); }

void TLuvo2SensForm::WriteFamilyBytes(uint8_t* data) {
    // Ticking a flag box alone may not have reached the model yet, so the flags are collected
    // before the bytes are written.
    FlagsFromBoxes(model_.Flags);
    model_.Write(data);
}

void TLuvo2SensForm::FromModel() {
    // The old state is restored at the end and not simply cleared. Called from BeforeSensPanel the
    // flag stays true; called after a user's click it goes from false to true and back to false.
    const bool wasFilling = filling_;
    filling_ = true;
    const TLuvo2SensModel& m = model_;
    ShowBox(CurReleBox[0], m.Output);
    for (size_t i = 0; i < ActionItems.size(); ++i) ActionItems[i]->setEnabled(m.ItemEnabled[i]);
    ShowActionChoice(ActionButtons, m.Selected);

    TimeLabel->setText(Text(m.TimeCaptionKey));
    LedTimeCombo->setVisible(m.LedVisible);
    LedPatternCombo->setVisible(m.LedVisible);
    // The LED lists are set only while shown and otherwise keep their last choice. The PIR and OFF
    // times are set even when hidden.
    if (m.LedVisible) {
        ShowData(LedTimeCombo, m.LedTime);
        ShowData(LedPatternCombo, m.LedPattern);
    }
    PirTimeCombo->setVisible(m.PirTimeVisible);
    PirTimeCombo->setEnabled(m.PirTimeEnabled);
    // The label heads whichever list is in row 1, so it stays enabled for the LED test even if the
    // PIR timer is disabled.
    TimeLabel->setEnabled(m.PirTimeEnabled || m.LedVisible);
    ShowData(PirTimeCombo, m.PirTime);
    OffTimeLabel->setVisible(m.OffTimeVisible);
    OffTimeCombo->setVisible(m.OffTimeVisible);
    ShowData(OffTimeCombo, m.OffTime);
    ShowBox(PirLigBox, m.PirLightBox);
    ShowBox(LongOffBox, m.LongOffBox);
    PirGroup->setVisible(m.PirActionVisible);
    ShowData(PirRegDisabledCombo, m.PirAction);
    OffsetGroup->setVisible(m.OffsetVisible);
    ShowData(OffsetDisabledCombo, m.Offset);

    OKButton->setEnabled(m.OKEnabled);
    filling_ = wasFilling;
}

void RegisterLuvo2SensForm(TSettingsDialogRegistry& registry) {
    registry.RegisterLinkEditor(TTOLKElementLuvo2::kPirLinkEditor,
                                [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
                                    // The form lives on the stack for one modal run. Closing it in
                                    // any way but accepting it gives mrCancel.
                                    TLuvo2SensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
                                    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
                                });
}
