/*
 * Runs a dialog that edits one element's channels through a model. The constructor only builds and
 * wires the controls; the first show calls FormShow, which loads the model from the element and
 * then fills texts, tabs and the current channel. After that a handler passes the user's change to
 * model_, and ShowChannel writes the resulting state back to the controls, so the model holds the
 * truth and the widgets are its view. filling_ keeps the handlers quiet while code writes to the
 * controls, and fields_ holds typed numbers until they are taken. The settings go to the element
 * in OKButtonClick, once fields_ has nothing left to refuse.
 */
#include "gui/devices/actors/shutter_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/control_tags.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/shutter_control_box.h"
#include "gui/setup/link_editor_form.h"

namespace {

using M = TRollSetupModel;

// The edits in the order the page shows them, with their names and caption keys.
struct TEditRow {
    // Identifies the value everywhere: it is the tag of the edit and its arrows, and the argument
    // by which the model finds the value.
    int32_t Byte;
    const char* Name;
    const char* Key;
};
// A row's position is also its index in Edits and, plus one, its row in the grid. The array is
// sized by kEdits; a row left out would still compile as a zero byte with null texts, so this
// table and the model's kEditBytes must change together.
constexpr std::array<TEditRow, TRollSetupForm::kEdits> kRows = {{
    {M::kPosScaleByte, "PosScaleEdit", "Roll/Config/PosScale"},
    {M::kInclScaleByte, "InclScaleEdit", "Roll/Config/InclScale"},
    {M::kInclHystByte, "InclHystEdit", "Roll/Config/InclHyst"},
    {M::kStepOnByte, "StepOnTimeEdit", "Roll/Config/StepOnTime"},
    {M::kStepOffByte, "StepOffTimeEdit", "Roll/Config/StepOffTime"},
    {M::kStepMaxByte, "StepMaxEdit", "Roll/Config/StepMax"},
}};
constexpr int kEditMaxLength = 10;
constexpr int kEditChars = 9;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Linear search from configuration byte to index in Edits.
size_t RowOf(int32_t byte) {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].Byte == byte) return i;
    // A byte that is not in the table lands on the first row instead of failing, so callers must
    // pass one of the bytes in kRows.
    return 0;
}

// Shows the values of `items` in a combo and selects `value` (nothing when no item has it).
void SelectData(QComboBox* combo, int32_t value) { combo->setCurrentIndex(combo->findData(value)); }

}  // namespace

// The element is kept as a pointer and read again on show and on OK, so it must outlive the
// dialog. No text is set here, because the captions need the language document that FillTexts
// reads.
TRollSetupForm::TRollSetupForm(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex)
    : QDialog(owner), Prvek(&element), Online(online), StartObjIndex(startObjIndex) {
    setObjectName("RollSetupForm");
    auto* layout = new QVBoxLayout(this);

    KanalTabControl = new QTabBar(this);
    KanalTabControl->setObjectName("KanalTabControl");
    KanalTabControl->setExpanding(false);
    auto* top = new QHBoxLayout;
    top->addWidget(KanalTabControl, 1);
    ReadAllStateButton = new QPushButton(this);
    ReadAllStateButton->setObjectName("ReadAllStateButton");
    ReadAllStateButton->hide();
    connect(ReadAllStateButton, &QPushButton::clicked, this, &TRollSetupForm::ReadAllStateButtonClick);
    top->addWidget(ReadAllStateButton, 0, Qt::AlignLeft);
    layout->addLayout(top);
    // currentChanged also fires when code adds, removes or selects a tab, which is why BuildTabs
    // and ShowChannel block the bar's signals.
    connect(KanalTabControl, &QTabBar::currentChanged, this, &TRollSetupForm::KanalTabControlChange);

    auto* pages = new QHBoxLayout;
    ChannelGroup = new QGroupBox(this);
    ChannelGroup->setObjectName("ChannelGroup");
    auto* grid = new QGridLayout(ChannelGroup);
    ChannelLabel = new QLabel(ChannelGroup);
    ChannelLabel->setObjectName("ChannelLabel");
    ChannelLabelEdit = new QLineEdit(ChannelGroup);
    ChannelLabelEdit->setObjectName("ChannelLabelEdit");
    // A first limit for the name; ShowChannel sets the one that fits the channel's own object once
    // that is known.
    LimitLabelEdit(*ChannelLabelEdit, kLabelRoom);
    ChannelLabel->setBuddy(ChannelLabelEdit);
    // textEdited fires for typing but not for setText, so showing a channel's name does not report
    // it back as a change.
    connect(ChannelLabelEdit, &QLineEdit::textEdited, this, &TRollSetupForm::ChannelLabelEditChange);
    grid->addWidget(ChannelLabel, 0, 0);
    grid->addWidget(ChannelLabelEdit, 0, 1, 1, 2);

    for (size_t i = 0; i < kRows.size(); ++i) {
        const TEditRow& row = kRows[i];
        TChannelEdit& c = Edits[i];
        c.Label = new QLabel(ChannelGroup);
        c.Edit = new QLineEdit(ChannelGroup);
        c.Edit->setObjectName(row.Name);
        c.Edit->setMaxLength(kEditMaxLength);
        // Room for nine average characters plus 12 pixels: with an average width of 7 the edit is
        // 7 * 9 + 12 = 75 pixels wide.
        c.Edit->setFixedWidth(c.Edit->fontMetrics().averageCharWidth() * kEditChars + 12);
        c.Edit->setAlignment(Qt::AlignRight);
        SetControlTag(c.Edit, row.Byte);
        c.Label->setBuddy(c.Edit);
        QVBoxLayout* arrows = TLinkEditorForm::BuildSpinArrows(ChannelGroup, c.SpinUp, c.SpinDown);
        SetControlTag(c.SpinUp, row.Byte);
        SetControlTag(c.SpinDown, row.Byte);
        // Row 0 holds the channel name, so edit i goes to row i + 1. With six edits they fill rows
        // 1 to 6, the swap box takes row 7, the power-on group row 8, and row 9 stretches.
        const int r = static_cast<int>(i) + 1;
        grid->addWidget(c.Label, r, 0);
        auto* value = new QHBoxLayout;
        value->setSpacing(1);
        value->addWidget(c.Edit);
        value->addLayout(arrows);
        value->addStretch(1);
        grid->addLayout(value, r, 1, 1, 2);
        // The lambdas below run long after the loop has ended, so each takes its own copy of the
        // byte.
        const int32_t byte = row.Byte;
        // Two callbacks per edit: the first hands the typed text to the model for this byte, the
        // second redraws the channel from the model.
        fields_.Bind(*c.Edit, [this, byte](const std::string& text) { return model_.ApplyChannelEdit(byte, text); },
                     [this] { ShowChannel(); });
        connect(c.Edit, &QLineEdit::textEdited, this, [this, byte] { EditChange(byte); });
        connect(c.SpinUp, &QToolButton::clicked, this, [this, byte] { StepChannelValue(byte, true); });
        connect(c.SpinDown, &QToolButton::clicked, this, [this, byte] { StepChannelValue(byte, false); });
    }

    ReverseModeBox = new QCheckBox(ChannelGroup);
    ReverseModeBox->setObjectName("ReverseModeBox");
    // clicked, unlike toggled, is not emitted by setChecked, so ShowChannel can set the box
    // without starting the handler.
    connect(ReverseModeBox, &QCheckBox::clicked, this, &TRollSetupForm::ReverseModeBoxClick);
    grid->addWidget(ReverseModeBox, kEdits + 1, 0, 1, 3);

    POnGroup = new QGroupBox(ChannelGroup);
    POnGroup->setObjectName("POnGroup");
    auto* pOn = new QGridLayout(POnGroup);
    PowerOnActLabel = new QLabel(POnGroup);
    PowerOnActCombo = new QComboBox(POnGroup);
    PowerOnActCombo->setObjectName("PowerOnActCombo");
    PowerOnActLabel->setBuddy(PowerOnActCombo);
    PowerOnPrLabel = new QLabel(POnGroup);
    PowerOnPrCombo = new QComboBox(POnGroup);
    PowerOnPrCombo->setObjectName("PowerOnPrCombo");
    PowerOnPrLabel->setBuddy(PowerOnPrCombo);
    PowerOnPrValueCombo = new QComboBox(POnGroup);
    PowerOnPrValueCombo->setObjectName("PowerOnPrValueCombo");
    pOn->addWidget(PowerOnActLabel, 0, 0);
    pOn->addWidget(PowerOnActCombo, 0, 1, 1, 2);
    pOn->addWidget(PowerOnPrLabel, 1, 0);
    pOn->addWidget(PowerOnPrCombo, 1, 1);
    pOn->addWidget(PowerOnPrValueCombo, 1, 2);
    pOn->setColumnStretch(1, 1);
    // activated comes only from a choice by the user, not from setCurrentIndex. One handler serves
    // all three combos because the model takes their values together.
    for (QComboBox* combo : {PowerOnActCombo, PowerOnPrCombo, PowerOnPrValueCombo})
        connect(combo, &QComboBox::activated, this, &TRollSetupForm::PowerOnChange);
    grid->addWidget(POnGroup, kEdits + 2, 0, 1, 3);
    grid->setRowStretch(kEdits + 3, 1);
    grid->setColumnStretch(2, 1);
    pages->addWidget(ChannelGroup, 1);
    ControlGroup = new TRollControlBox(model_, fields_, this);
    pages->addWidget(ControlGroup);
    layout->addLayout(pages);

    DevicePage = new TActorDevicePageBox(model_.Page, this);
    layout->addWidget(DevicePage);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TRollSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // finished is emitted for OK and Cancel alike, so the timers stop on either way out. The
    // lambda reads the members when it runs, so it may be connected before ProcessTimer and
    // ObjReadTimer are assigned below.
    connect(this, &QDialog::finished, this, [this] {
        ProcessTimer->stop();
        ControlGroup->ActProcessTimer->stop();
        ObjReadTimer->stop();
    });

    ProcessTimer = fields_.PauseTimer();
    // Only created here; FormShow starts it, and only when online.
    ObjReadTimer = new QTimer(this);
    ObjReadTimer->setInterval(kObjReadMs);
    connect(ObjReadTimer, &QTimer::timeout, this, &TRollSetupForm::ObjReadTimerTimer);
}

TRollSetupForm::TChannelEdit& TRollSetupForm::EditOf(int32_t byte) { return Edits[RowOf(byte)]; }

void TRollSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        // Set before the call, so a show reached from inside FormShow could not start a second
        // fill. Later shows skip the fill and keep what the model holds.
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// The model is loaded first because tabs, visibility and channel values are read from it, and
// FillTexts comes before ShowChannel because it creates the combo items that ShowChannel selects.
void TRollSetupForm::FormShow() {
    filling_ = true;
    model_.FormShow(*Prvek, Online, StartObjIndex);
    FillTexts();
    BuildTabs();
    DevicePage->ShowPage();
    // Older drives know neither the power-on behaviour nor the swapped relays.
    ReverseModeBox->setVisible(model_.ExtendedObjRoll);
    POnGroup->setVisible(model_.ExtendedObjRoll);
    // From here on the handlers react. ShowChannel sets the flag for its own duration and puts
    // back the value it found, so it must find false here for the dialog to come alive.
    filling_ = false;
    ShowChannel();
    ControlGroup->ShowControl();
    // Online the model has asked for every channel's state; the timer follows them.
    if (Online) ObjReadTimer->start();
    else ControlGroup->SetOnline(false);
}

void TRollSetupForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    // The ID is cut to its low 24 bits to match the six hex digits: 0x01A2B3C4 leaves A2B3C4.
    setWindowTitle(Q(Prvek->Nazev(255, false, false, false) + " (ID: " +
                     IntToHexStrAnsi(static_cast<uint32_t>(Prvek->ID) & 0xFFFFFF, 6) + ")"));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    // Stands until ShowChannel has a channel to show and sets another title.
    ChannelGroup->setTitle(Q(LngText(lng, "Config/Channel1")));
    ChannelLabel->setText(Q(LngText(lng, "Config/Label")));
    for (size_t i = 0; i < kRows.size(); ++i) Edits[i].Label->setText(Q(LngText(lng, kRows[i].Key)));
    ReverseModeBox->setText(Q(LngText(lng, "Roll/Config/SwapRelays")));
    POnGroup->setTitle(Q(LngText(lng, "Roll/Config/PowerOn")));
    PowerOnActLabel->setText(Q(LngText(lng, "Roll/Config/PowerOnAct")));
    PowerOnPrLabel->setText(Q(LngText(lng, "Roll/Config/PowerOnPr")));
    DevicePage->FillTexts(lng);
    ControlGroup->FillTexts(lng);
    ReadAllStateButton->setText(Q(LngText(lng, "Buttons/Read")));

    PowerOnActCombo->clear();
    // The item's data is the raw value and its caption key is numbered by the high four bits: a
    // value of 0x20 would use PowerOnAct2. The mode combo below does the same with the top two
    // bits, so 0x40 would use PowerOnPr1.
    for (const uint8_t run : M::kRunValues)
        PowerOnActCombo->addItem(Q(LngText(lng, "Roll/Config/PowerOnAct" + std::to_string(run >> 4))), run);
    PowerOnPrCombo->clear();
    for (const uint8_t mode : M::kModeValues)
        PowerOnPrCombo->addItem(Q(LngText(lng, "Roll/Config/PowerOnPr" + std::to_string(mode >> 6))), mode);
    PowerOnPrValueCombo->clear();
    for (int v = 0; v < M::kPriorityValues; ++v) PowerOnPrValueCombo->addItem(QString::number(v), v);
}

void TRollSetupForm::BuildTabs() {
    // Removing tabs and adding the first one both change the current index; without the block each
    // change would be announced as a choice of channel.
    const QSignalBlocker block(KanalTabControl);
    while (KanalTabControl->count() > 0) KanalTabControl->removeTab(0);
    const std::string channel = LngText(Lng(), "Config/Channel");
    for (const M::TTab& tab : model_.Tabs) {
        // Channels count from 0 and captions from 1, so channel 2 is captioned with a 3.
        const int index = KanalTabControl->addTab(Q(channel + " " + std::to_string(tab.Channel + 1)));
        // The channel rides with the tab: a caption is only for the eye.
        KanalTabControl->setTabData(index, tab.Channel);
    }
    // TabIndex is a position in Tabs, not a channel number: with channels 0 and 2 in use, index 1
    // is the tab that carries channel 2.
    KanalTabControl->setCurrentIndex(model_.TabIndex);
    KanalTabControl->setVisible(!model_.Tabs.empty());
}

// Copies the model's current channel into the controls and is called after nearly every change.
// Without a channel both groups are hidden and their contents left as they are.
void TRollSetupForm::ShowChannel() {
    // The previous value is put back at the end, so a call made during a larger fill does not
    // switch the handlers on too early.
    const bool wasFilling = filling_;
    filling_ = true;
    const QSignalBlocker block(KanalTabControl);
    for (int i = 0; i < KanalTabControl->count() && i < static_cast<int>(model_.Tabs.size()); ++i) {
        // The star is added once, as a caption that already holds one is passed over, and nothing
        // here takes it off again.
        const QString caption = KanalTabControl->tabText(i);
        if (model_.Tabs[static_cast<size_t>(i)].Marked && !caption.contains('*'))
            KanalTabControl->setTabText(i, "*" + caption);
    }
    // Also brings the bar back to the channel the model is on, should the two differ.
    KanalTabControl->setCurrentIndex(model_.TabIndex);
    const TRollObj* slot = model_.Shown();
    ChannelGroup->setVisible(slot != nullptr);
    ControlGroup->setVisible(slot != nullptr);
    ReadAllStateButton->setVisible(model_.ReadAllVisible);
    if (slot) {
        const LanguageDocument* lng = Lng();
        ChannelGroup->setTitle(Q(LngText(lng, "Config/Setting")));
        ChannelLabel->setText(Q(LngText(lng, "Config/Label")));
        // The limit depends on which of the element's objects the channel uses; without an object
        // the limit in force stays.
        if (slot->Z9Object) LimitLabelEdit(*ChannelLabelEdit, *Prvek, slot->Z9Object->Index);
        // setText moves the cursor to the end, so an unchanged name is not written again while the
        // user may be typing in it.
        if (ChannelLabelEdit->text() != Q(slot->JmenoKanalu)) ChannelLabelEdit->setText(Q(slot->JmenoKanalu));
        for (size_t i = 0; i < kRows.size(); ++i) {
            TChannelEdit& c = Edits[i];
            // A text that cannot be read stays, marked, for the user to mend; one being typed
            // until it is left.
            fields_.Show(*c.Edit, Q(model_.EditText(kRows[i].Byte)));
            // An unreadable text keeps its own marking; the others get the waiting colours or the
            // normal ones.
            if (!fields_.Notes().Unreadable(c.Edit)) SetEditColour(c.Edit, fields_.Waiting(*c.Edit));
            // A byte the channel's configuration does not hold is neither shown nor written.
            const bool held = slot->Holds(kRows[i].Byte);
            for (QWidget* w : {static_cast<QWidget*>(c.Label), static_cast<QWidget*>(c.Edit),
                               static_cast<QWidget*>(c.SpinUp), static_cast<QWidget*>(c.SpinDown)})
                w->setEnabled(held);
        }
        ReverseModeBox->setChecked(model_.SwapChecked);
        ReverseModeBox->setEnabled(model_.SwapEnabled);
        POnGroup->setVisible(model_.PowerOnVisible);
        SelectData(PowerOnActCombo, model_.RunValue);
        // Brings the mode list to the model's length by working at its end: with four items shown
        // and three wanted the last goes, and when four are wanted again it is appended. This
        // relies on ModeItems beginning with the same modes in the same order as the list.
        while (PowerOnPrCombo->count() > static_cast<int>(model_.ModeItems.size()))
            PowerOnPrCombo->removeItem(PowerOnPrCombo->count() - 1);
        for (size_t i = static_cast<size_t>(PowerOnPrCombo->count()); i < model_.ModeItems.size(); ++i) {
            const uint8_t mode = model_.ModeItems[i];
            PowerOnPrCombo->addItem(Q(LngText(Lng(), "Roll/Config/PowerOnPr" + std::to_string(mode >> 6))), mode);
        }
        SelectData(PowerOnPrCombo, model_.ModeValue);
        PowerOnPrValueCombo->setVisible(model_.PriorityVisible);
        SelectData(PowerOnPrValueCombo, model_.PriorityValue);
    }
    filling_ = wasFilling;
}

// Borrows the tool tip colours for a waiting value. Background and text are set as a pair, so the
// text stays legible under any application palette that keeps its own pairs legible.
void TRollSetupForm::SetEditColour(QLineEdit* edit, bool changing) {
    QPalette p = edit->palette();
    const QPalette& app = QApplication::palette();
    p.setColor(QPalette::Base, changing ? app.color(QPalette::ToolTipBase) : app.color(QPalette::Base));
    p.setColor(QPalette::Text, changing ? app.color(QPalette::ToolTipText) : app.color(QPalette::Text));
    edit->setPalette(p);
}

// The order matters: refusal is checked while the fields still belong to the old channel, then
// they are reset, and only then does the model move on.
void TRollSetupForm::KanalTabControlChange(int index) {
    if (filling_) return;
    // The values typed on the page being left belong to its channel: one that cannot be read, or
    // was kept as the nearest its field holds, keeps the page until it is said.
    if (fields_.RefuseTabChange(*KanalTabControl, model_.TabIndex)) return;
    // The edits show another channel now.
    fields_.ResetAll();
    int channel = -1;
    if (index >= 0) channel = KanalTabControl->tabData(index).toInt();
    // Turns the tab's channel back into a position in Tabs: with channels 0 and 2 in use, the
    // second tab gives channel 2 and so position 1. No match, or no current tab, passes -1 to the
    // model.
    int tab = -1;
    for (size_t i = 0; i < model_.Tabs.size(); ++i)
        if (model_.Tabs[i].Channel == channel) tab = static_cast<int>(i);
    model_.KanalTabControlChange(tab);
    ShowChannel();
    ControlGroup->ShowControl();
}

// Only notes that typing has begun; the text itself reaches the model through the binding in
// fields_.
void TRollSetupForm::EditChange(int32_t byte) {
    if (filling_) return;
    // The edit is coloured while its typed value waits for the pause.
    if (model_.EditChange(byte)) SetEditColour(EditOf(byte).Edit, true);
}

void TRollSetupForm::EditExit() { fields_.TakeAll(); }

void TRollSetupForm::StepChannelValue(int32_t byte, bool up) {
    if (filling_) return;
    QLineEdit* edit = EditOf(byte).Edit;
    // Takes a value still being typed first, so the step starts from what the user sees and not
    // from the value before it.
    fields_.Take(*edit);
    // A step is a new choice: it replaces a text that could not be read.
    model_.StepChannelValue(byte, up);
    // Reset forces the stepped value into the edit, where Show could leave the typed text
    // standing.
    fields_.Reset(*edit, Q(model_.EditText(byte)));
    ShowChannel();
    // Focus and selection go to the edit, so a number typed next replaces the stepped one.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void TRollSetupForm::ReverseModeBoxClick() {
    if (filling_) return;
    model_.ReverseModeBoxClick(ReverseModeBox->isChecked());
    ShowChannel();
}

void TRollSetupForm::PowerOnChange() {
    if (filling_) return;
    // A combo with nothing selected has no valid data and is passed as -1, which keeps it apart
    // from a real value of 0.
    const auto value = [](QComboBox* combo) {
        const QVariant data = combo->currentData();
        return data.isValid() ? data.toInt() : -1;
    };
    model_.PowerOnChange(value(PowerOnActCombo), value(PowerOnPrCombo), value(PowerOnPrValueCombo));
    // The new choice can change the list of modes and whether the priority value is shown, so the
    // page is drawn again.
    ShowChannel();
}

// The name goes to the model at every keystroke; this edit is not bound to fields_, so no pause
// applies to it.
void TRollSetupForm::ChannelLabelEditChange(const QString& text) {
    if (filling_) return;
    model_.ChannelLabelEditChange(text.toStdString());
}

void TRollSetupForm::OKButtonClick() {
    // A value still waiting in an edit is part of what OK takes; one that cannot be read, or was
    // kept as the nearest its field holds, keeps the dialog open on that edit until it is said.
    if (fields_.Refuse()) return;
    // Stopped before the write, so no tick can reach the model from here on; the finished handler
    // would stop it only after accept.
    ObjReadTimer->stop();
    model_.Write(*Prvek);
    // Set on every accepted OK, whether or not a value was changed.
    Prvek->ZmenaZobrazeni = true;
    accept();
}

void TRollSetupForm::ObjReadTimerTimer() {
    model_.ObjReadTimerTimer();
    // Only the control box is refreshed, so a tick does not disturb the edits.
    ControlGroup->ShowState();
}

void TRollSetupForm::ReadAllStateButtonClick() {
    model_.ReadAllStateButtonClick();
}

const LanguageDocument* TRollSetupForm::Lng() const { return Prvek->lngSoubor; }

int32_t OpenRollSetup(TTOLKElement& element, bool online, int32_t startObjIndex) {
    // The form lives on the stack and exec blocks until it closes, so the element must stay alive
    // that long. Closing the window without OK counts as cancel.
    TRollSetupForm form(QApplication::activeWindow(), element, online, startObjIndex);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterRollSetupForm(TSettingsDialogRegistry& registry) {
    registry.Register(ectRoll6, [](TTOLKElement& element, bool online, int32_t objIndex) {
        return OpenRollSetup(element, online, objIndex);
    });
}
