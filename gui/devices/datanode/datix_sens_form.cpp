/*
 * Lets the user choose what a transmitter makes the data channel do, with a model holding the
 * state and the controls only showing it. A click handler copies the link flags into the model,
 * calls the model method that belongs to the control, then repaints everything from the model, so
 * dependent lists, captions and the OK button follow each choice. While filling_ is set the
 * handlers return at once, because the program itself is setting the controls. The typed constant
 * takes a way of its own through fields_, which hands the text to the model, and one that cannot
 * be taken stops OK.
 */
#include "gui/devices/datanode/datix_sens_form.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/devices/datanode/datix_msg_header.h"
#include "core/devices/datanode/datix_texts.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/element_datix.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/bgr_color.h"
#include "gui/common/combo_data.h"
#include "gui/devices/datanode/datix_tx_header_combo.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

// Pale yellow marks a constant that is typed but that the model has not taken yet.
const QColor kPendingColor(255, 255, 200);

QString Q(const std::string& s) { return QString::fromStdString(s); }

QComboBox* NewCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Template texts can be long: the list shows them whole, the box keeps a sane width.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(26);
    return combo;
}

QLabel* NewLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    return label;
}

// A list as the model wants it shown, with the label beside it.
void ShowList(QComboBox* combo, QLabel* label, const TDatixSensListView& view, bool withCaption) {
    // Rewriting rows moves the current item several times; the blocker keeps these passing states
    // from anything that listens to the combo.
    const QSignalBlocker blocker(combo);
    int pos = 0;
    for (const ComboListItem& item : view.Items) ComboPutItem(combo, pos, Q(item.text), item.data);
    ComboTrimItems(combo, pos);
    // Single rows can be greyed only through the item model, which for a plain combo box is a
    // QStandardItemModel. Each row is set both ways, because a row disabled by an earlier fill may
    // now hold an allowed value.
    if (auto* items = qobject_cast<QStandardItemModel*>(combo->model())) {
        for (int i = 0; i < combo->count(); ++i) {
            const int data = ComboItemData(combo, i);
            const bool disabled =
                std::find(view.DisabledValues.begin(), view.DisabledValues.end(), data) != view.DisabledValues.end();
            if (QStandardItem* item = items->item(i)) item->setEnabled(!disabled);
        }
    }
    ComboSelectData(combo, view.Selected);
    combo->setEnabled(view.Enabled);
    combo->setVisible(view.Visible);
    if (label) {
        // Only the two message template lists take their caption from the model; the other labels
        // keep the text that BeforeSensPanel gave them.
        if (withCaption) label->setText(Q(view.Caption));
        label->setVisible(view.Visible);
        label->setEnabled(view.Enabled);
    }
}

// A delay, count or repeat-time list: its items are the template values; a value it lacks is added.
void ShowTimeList(QComboBox* combo, QLabel* label, const TDatixSensListView& view, bool countLike) {
    const QSignalBlocker blocker(combo);
    // A negative result means that no row holds the value. The added row stays in the list, so the
    // next repaint with the same value finds it and adds no second one.
    if (ComboSelectData(combo, view.Selected) < 0) {
        // Count-like fields are kept one below the number shown: a stored 4 that the list lacks is
        // added as "(5)" with data 4, whereas a delay of 4 is added as "(4)" with data 4.
        const int shown = countLike ? view.Selected + 1 : view.Selected;
        combo->addItem("(" + QString::number(shown) + ")", view.Selected);
        ComboSelectData(combo, view.Selected);
    }
    combo->setEnabled(view.Enabled);
    combo->setVisible(view.Visible);
    label->setVisible(view.Visible);
    label->setEnabled(view.Enabled);
}

// The edit's background: a colour of its own, or (null) the style's, greyed when disabled.
void SetBase(QLineEdit* edit, const QColor* color) {
    // An empty palette removes the edit's own colours, so it follows its parent and the style
    // again, including the grey of a disabled edit.
    if (!color) {
        edit->setPalette(QPalette());
        return;
    }
    QPalette palette = edit->palette();
    // Setting the role without a colour group covers the active, inactive and disabled states
    // alike, so the colour also stays on a disabled edit.
    palette.setColor(QPalette::Base, *color);
    edit->setPalette(palette);
}

}  // namespace

// Builds the controls inside the base form's MiddlePanel and connects them last, when all the
// pointers used in the connections are set. Captions and values come later, in BeforeSensPanel,
// once the link has been loaded into the model.
TDatixSensForm::TDatixSensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("DatixSensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 260);
    middle->addWidget(ActionGroup, 0, 0, 3, 1);

    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, 1);
    middle->addWidget(OutputBox, 0, 1);
    middle->addWidget(BuildSensSetupBox(MiddlePanel), 0, 2);
    BuildValueGroup();
    middle->addWidget(ValueGroup, 1, 1, 1, 2);
    BuildMsgGroup();
    middle->addWidget(MsgGroup, 2, 1, 1, 2);
    middle->setRowStretch(3, 1);

    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] { ActionGroupClick(); });
    connect(CurReleBox[0], &QCheckBox::clicked, this, [this] {
        if (filling_) return;
        ToModel();
        model_.OutputClick();
        FromModel();
    });
    // The activated signal comes only when the user picks a row, also when it is the row already
    // shown. Selecting a row from code does not send it, so the repaint in FromModel cannot call
    // back into ParametrClick through these lists.
    for (QComboBox* combo : {ValueIndexCombo, ValueFixValueCombo, MsgIDOnCombo, MsgIDOffCombo, MsgShortCombo,
                             MsgDelayCombo, MsgCountCombo, MsgRepeatTimeCombo})
        connect(combo, &QComboBox::activated, this, [this, combo] { ParametrClick(combo); });
    connect(RotateBox, &QCheckBox::clicked, this, [this] { ParametrClick(RotateBox); });
    // A combo box has no double-click signal, so the three time lists are watched through
    // eventFilter, which turns a double click into a reset.
    for (QComboBox* combo : {MsgDelayCombo, MsgCountCombo, MsgRepeatTimeCombo}) combo->installEventFilter(this);
    // The label names the constant in what is said of it.
    ValueFixValueEditLabel->setBuddy(ValueFixValueEdit);
    // The first callback offers the typed text to the model, which says whether it takes it; the
    // second repaints the form, since a new constant can change other controls too.
    fields_.Bind(*ValueFixValueEdit, [this](const std::string& typed) { return model_.TakeConstant(typed); },
                 [this] { FromModel(); });
    // After the binding's own handler, which forgets what was said of the old text.
    connect(ValueFixValueEdit, &QLineEdit::textEdited, this, [this] { ParametrEditChange(); });
}

// Lays out the rows for every kind of action at once. Nothing is hidden here: FromModel shows or
// hides each row as the model says, so the grid positions never have to change.
void TDatixSensForm::BuildValueGroup() {
    ValueGroup = new QGroupBox(MiddlePanel);
    ValueGroup->setObjectName("ValueGroup");
    auto* grid = new QGridLayout(ValueGroup);
    ValueIndexLabel = NewLabel(ValueGroup);
    ValueIndexCombo = NewCombo(ValueGroup, "ValueIndexCombo");
    ValueFixValueLabel = NewLabel(ValueGroup);
    ValueFixValueCombo = NewCombo(ValueGroup, "ValueFixValueCombo");
    ValueFixValueEditLabel = NewLabel(ValueGroup);
    ValueFixValueEdit = new QLineEdit(ValueGroup);
    ValueFixValueEdit->setObjectName("ValueFixValueEdit");
    ValueHexLabel = NewLabel(ValueGroup);
    ValueHexLabel->setObjectName("ValueHexLabel");
    ValueHexLabel->setMinimumWidth(90);
    RotateBox = new QCheckBox(ValueGroup);
    RotateBox->setObjectName("RotateBox");
    grid->addWidget(ValueIndexLabel, 0, 0);
    grid->addWidget(ValueIndexCombo, 0, 1, 1, 2);
    grid->addWidget(ValueFixValueLabel, 1, 0);
    grid->addWidget(ValueFixValueCombo, 1, 1, 1, 2);
    grid->addWidget(ValueFixValueEditLabel, 2, 0);
    grid->addWidget(ValueFixValueEdit, 2, 1);
    grid->addWidget(ValueHexLabel, 2, 2);
    grid->addWidget(RotateBox, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);
}

void TDatixSensForm::BuildMsgGroup() {
    MsgGroup = new QGroupBox(MiddlePanel);
    MsgGroup->setObjectName("MsgGroup");
    auto* grid = new QGridLayout(MsgGroup);
    // The label and combo parameters are references to the form's own pointers, so one call both
    // creates a pair and stores it in the members that the rest of the form uses.
    const auto row = [grid](int r, QLabel*& label, QComboBox*& combo, const char* name) {
        QWidget* box = grid->parentWidget();
        label = NewLabel(box);
        combo = NewCombo(box, name);
        grid->addWidget(label, r, 0);
        grid->addWidget(combo, r, 1);
    };
    row(0, MsgIDOnLabel, MsgIDOnCombo, "MsgIDOnCombo");
    row(1, MsgIDOffLabel, MsgIDOffCombo, "MsgIDOffCombo");
    row(2, MsgShortLabel, MsgShortCombo, "MsgShortCombo");
    row(3, MsgDelayLabel, MsgDelayCombo, "MsgDelayCombo");
    row(4, MsgCountLabel, MsgCountCombo, "MsgCountCombo");
    row(5, MsgRepeatTimeLabel, MsgRepeatTimeCombo, "MsgRepeatTimeCombo");
    grid->setColumnStretch(1, 1);
}

// Sets the texts, loads the link into the model and fills the fixed lists. filling_ is raised
// first and stays up until AfterSensPanel lowers it, so no handler acts on a form that is only
// partly filled.
void TDatixSensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    ValueGroup->setTitle(Text("ObjData/Control/SetValue"));
    ValueIndexLabel->setText(Text("ObjData/Control/ValueIndex"));
    ValueFixValueLabel->setText(Text("ObjData/Control/NewDataType"));
    ValueFixValueEditLabel->setText(Text("ObjData/Control/NewData"));
    RotateBox->setText(Text("ObjData/Control/RotateValue"));
    MsgGroup->setTitle(Text("ObjData/Control/MsgSendSel"));
    MsgShortLabel->setText(Text("ObjData/Control/MsgSendShort"));
    SensSetupTexts();

    // Has to come before the loop and the lines below it, which read the action texts, the icons
    // and the output name from the loaded model.
    model_.Load(Prvek, TxRec);
    CreateActionImages(ActionGroup);
    for (size_t i = 0; i < ActionItems.size(); ++i) {
        ActionItems[i]->setText(Q(model_.ItemTexts[i]));
        ActionImages->SetAction(static_cast<int>(i), model_.ItemIcons[i]);
    }
    CurReleBox[0]->setText(Q(model_.OutputName));
    CurReleBox[0]->setProperty("Tag", model_.DataObjectIndex);
    const std::array<std::pair<QLabel*, QComboBox*>, 3> times{
        {{MsgDelayLabel, MsgDelayCombo}, {MsgCountLabel, MsgCountCombo}, {MsgRepeatTimeLabel, MsgRepeatTimeCombo}}};
    // The field codes are taken as consecutive from dtxSendDelay: i = 0 is the delay, 1 the count,
    // 2 the repeat time. The array must keep that order, or a list would be filled with the values
    // of another field.
    for (size_t i = 0; i < times.size(); ++i) {
        const int32_t field = dtxSendDelay + static_cast<int32_t>(i);
        times[i].first->setText(Q(DatixTxHeaderValueText(&Prvek, field, -1, true)));
        DatixFillTxHeaderCombo(&Prvek, field, times[i].second, -1, true);
    }
    FromModel();
}

// Opens the handlers for the user and paints the model once more, which brings in what changed
// since the first painting in BeforeSensPanel.
void TDatixSensForm::AfterSensPanel() {
    filling_ = false;
    FromModel();
}

// Has no check of filling_, unlike the click handlers: a change of the transmitter must reach the
// model also while the form is being filled, because the model's choices depend on it.
void TDatixSensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    ToModel();
    model_.SensChanged(ASensInputType, ASensBtns);
    FromModel();
}

void TDatixSensForm::ActionGroupClick() {
    if (filling_) return;
    ToModel();
    model_.ActionGroupClick(ActionButtons->checkedId());
    FromModel();
}

// Reads only the control the user touched. The others need no reading, as the repaint at the end
// of the previous step left them equal to the model; the link flags are the exception, and ToModel
// fetches those.
void TDatixSensForm::ParametrClick(QObject* sender) {
    if (filling_) return;
    ToModel();
    const auto value = [](QComboBox* combo) { return ComboSelectedData(combo); };
    if (sender == ValueIndexCombo) model_.VariableChange(value(ValueIndexCombo));
    else if (sender == ValueFixValueCombo) model_.OperationChange(value(ValueFixValueCombo));
    else if (sender == MsgIDOnCombo) model_.MsgOnChange(value(MsgIDOnCombo));
    else if (sender == MsgIDOffCombo) model_.MsgOffChange(value(MsgIDOffCombo));
    else if (sender == MsgShortCombo) model_.ShortChange(value(MsgShortCombo));
    else if (sender == MsgDelayCombo) model_.DelayChange(value(MsgDelayCombo));
    else if (sender == MsgCountCombo) model_.CountChange(value(MsgCountCombo));
    else if (sender == MsgRepeatTimeCombo) model_.RepeatTimeChange(value(MsgRepeatTimeCombo));
    else if (sender == RotateBox) model_.RotateChange(RotateBox->isChecked());
    FromModel();
}

// Serves the double click that eventFilter reports for the three time lists; the model does the
// reset and the repaint selects the resulting row.
void TDatixSensForm::ParametrDblClick(QObject* sender) {
    if (filling_) return;
    ToModel();
    if (sender == MsgDelayCombo) model_.DelayReset();
    else if (sender == MsgCountCombo) model_.CountReset();
    else if (sender == MsgRepeatTimeCombo) model_.RepeatTimeReset();
    FromModel();
}

// Typed and not yet taken: the hex label waits for the value, the edit shows that it waits.
void TDatixSensForm::ParametrEditChange() {
    if (filling_) return;
    ValueHexLabel->clear();
    SetBase(ValueFixValueEdit, &kPendingColor);
}

bool TDatixSensForm::eventFilter(QObject* watched, QEvent* event) {
    if (!filling_ && isVisible()) {
        if (event->type() == QEvent::MouseButtonDblClick &&
            (watched == MsgDelayCombo || watched == MsgCountCombo || watched == MsgRepeatTimeCombo))
            ParametrDblClick(watched);
    }
    // The event is passed on even after a reset, so the combo box and the base form still handle
    // the double click in their own way.
    return TLinkEditorForm::eventFilter(watched, event);
}

// OK: a constant not taken as typed is said naming its field, and the dialog stays on it.
bool TDatixSensForm::ReadTypedValues() {
    // Kept for ApplyFailed, which leaves OK available after a refused constant but not after a
    // failure that came from elsewhere.
    refused_ = fields_.Refuse();
    return !refused_;
}

bool TDatixSensForm::CanApply() const { return model_.CanApply(); }

// The flags are fetched first because the boxes reach the model only through ToModel; a flag
// ticked just before OK would otherwise be missing from the written bytes.
void TDatixSensForm::WriteFamilyBytes(uint8_t* data) {
    ToModel();
    model_.Write(data);
}

// A constant OK said leaves OK for the corrected text; after the transmitter refused its bytes OK
// stays off until the action, the output or the transmitter's panel changes.
void TDatixSensForm::ApplyFailed() { OKButton->setEnabled(refused_ && model_.OKEnabled); }

// Only the link flags are read back as a whole; the lists, the rotate box and the constant report
// their changes one by one through their own handlers.
void TDatixSensForm::ToModel() { FlagsFromBoxes(model_.Flags); }

void TDatixSensForm::ShowConstant() {
    // Another kind of constant, or none to type: what was typed for the old one goes.
    const TDatixConstKind kind = model_.ConstKind();
    if (kind != shownKind_ || !model_.ConstEnabled) fields_.Reset(*ValueFixValueEdit, Q(model_.ConstText));
    else fields_.Show(*ValueFixValueEdit, Q(model_.ConstText));
    shownKind_ = kind;
    // Typed and waiting, or unreadable: the hex and the colour stay as the typing left them.
    if (!fields_.Waiting(*ValueFixValueEdit) && !fields_.Notes().Unreadable(ValueFixValueEdit)) {
        ValueHexLabel->setText(Q(model_.ConstHexText));
        const QColor red = BgrToQColor(kDatixColorRangeBad);
        SetBase(ValueFixValueEdit, model_.ConstRed ? &red : nullptr);
    }
    // These follow the model even while typed text is waiting, so choosing an action that needs no
    // constant hides or disables the edit at once.
    ValueFixValueEdit->setVisible(model_.ConstVisible);
    ValueFixValueEditLabel->setVisible(model_.ConstVisible);
    ValueHexLabel->setVisible(model_.ConstVisible);
    ValueFixValueEdit->setEnabled(model_.ConstEnabled);
    ValueFixValueEditLabel->setEnabled(model_.ConstEnabled);
}

void TDatixSensForm::FromModel() {
    // The old value is put back at the end instead of a plain false: BeforeSensPanel calls this
    // while filling_ has to stay true, whereas after a click it has to return to false.
    const bool wasFilling = filling_;
    filling_ = true;
    FlagsToBoxes(model_.Flags);
    ShowBox(CurReleBox[0], model_.OutputBox);
    for (size_t i = 0; i < ActionItems.size(); ++i) ActionItems[i]->setEnabled(model_.ItemEnabled[i]);
    // A negative SelectedItem means that no action is chosen. Any other value is used directly as
    // an index into ActionItems, so the model must keep it below kDatixSensItems.
    if (model_.SelectedItem >= 0) {
        ActionItems[static_cast<size_t>(model_.SelectedItem)]->setChecked(true);
    } else if (QAbstractButton* checked = ActionButtons->checkedButton()) {
        // A radio group can be emptied only with exclusivity off for a moment.
        ActionButtons->setExclusive(false);
        checked->setChecked(false);
        ActionButtons->setExclusive(true);
    }
    ShowList(ValueIndexCombo, ValueIndexLabel, model_.VariableView, false);
    ShowList(ValueFixValueCombo, ValueFixValueLabel, model_.OperationView, false);
    ShowConstant();
    ShowBox(RotateBox, model_.RotateBox);
    ShowList(MsgIDOnCombo, MsgIDOnLabel, model_.MsgOnView, true);
    ShowList(MsgIDOffCombo, MsgIDOffLabel, model_.MsgOffView, true);
    ShowList(MsgShortCombo, MsgShortLabel, model_.ShortView, false);
    ShowTimeList(MsgDelayCombo, MsgDelayLabel, model_.DelayView, false);
    ShowTimeList(MsgCountCombo, MsgCountLabel, model_.CountView, true);
    ShowTimeList(MsgRepeatTimeCombo, MsgRepeatTimeLabel, model_.RepeatTimeView, true);
    OKButton->setEnabled(model_.OKEnabled);
    filling_ = wasFilling;
}

// The form lives on the stack for a single modal run under the active window. Closing the window
// counts like Cancel, as only an accepted dialog returns mrOk.
void RegisterDatixSensForm(TSettingsDialogRegistry& registry) {
    registry.RegisterLinkEditor(TTOLKElementDatix::kDataLinkEditor,
                                [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
                                    TDatixSensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
                                    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
                                });
}
