/*
 * Holds the part of a link dialog that does not depend on the device family. The constructor makes
 * empty panels and two timers. The first show fills the texts, lets the transmitter's device build
 * its panel and starts the icon timer. Changes in that panel come back through a callback placed
 * on the device object, which outlives neither rule nor dialog by itself: FreeSensPanel must take
 * it off again on closing. OK passes the record to LinkEditorApply together with two calls into
 * the derived class.
 */
#include "gui/setup/link_editor_form.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/setup/link_editor_apply.h"
#include "core/setup/link_editor_flags.h"
#include "core/setup/link_dialog_caption.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

// Keeps references to the element and the record, so both must outlive the dialog. The family's
// virtual steps are not called here, because the derived part does not exist yet; they wait for
// FormShow.
TLinkEditorForm::TLinkEditorForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent,
                                 int typedValueMs)
    : QDialog(parent), Prvek(APrvek), TxRec(ATxRec), SensObj(ASensObj) {
    auto* main = new QVBoxLayout(this);
    SensPanel = new TPanelHost(this);
    SensPanel->setObjectName("SensPanel");
    MiddlePanel = new QWidget(this);
    MiddlePanel->setObjectName("MiddlePanel");
    ButtonPanel = new QWidget(this);
    ButtonPanel->setObjectName("ButtonPanel");
    auto* buttons = new QHBoxLayout(ButtonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    OKButton = new QPushButton(ButtonPanel);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(ButtonPanel);
    CancelButton->setObjectName("CancelButton");
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    main->addWidget(SensPanel);
    main->addWidget(MiddlePanel);
    main->addWidget(ButtonPanel);
    // The dialog follows its panels: the transmitter panel sets its own height when built.
    main->setSizeConstraint(QLayout::SetFixedSize);

    ActionIconsTimer = new QTimer(this);
    ActionIconsTimer->setInterval(kActionIconsMs);
    // ActionImages stays null until a family calls CreateActionImages, hence the test on each
    // tick.
    connect(ActionIconsTimer, &QTimer::timeout, this, [this] {
        if (ActionImages) ActionImages->Update(SensInputType);
    });
    // Each start() begins the pause anew: with 3000 ms, changes at 0, 1000 and 2000 ms give one
    // read at 5000 ms. The result of that read is ignored; only the read made through OK decides
    // whether the dialog may close.
    TypedValueTimer = new QTimer(this);
    TypedValueTimer->setSingleShot(true);
    TypedValueTimer->setInterval(typedValueMs);
    connect(TypedValueTimer, &QTimer::timeout, this, [this] { ReadTypedValues(); });

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a dialog destroyed without done(); after done() the call finds no device and returns. The
// derived part is already gone here, so no report may reach the pure virtual SensChanged any more.
TLinkEditorForm::~TLinkEditorForm() { FreeSensPanel(); }

QString TLinkEditorForm::Text(const char* key) const { return QString::fromStdString(LngText(Prvek.lngSoubor, key)); }
QString TLinkEditorForm::Text(const std::string& key) const { return Text(key.c_str()); }

// Fills the caller's array through the span. The position is also the button id: items[3] is named
// "ActionItem3" and is the one ShowActionChoice checks for id 3.
void TLinkEditorForm::BuildActionItems(QGroupBox* group, QButtonGroup* buttons, std::span<QRadioButton*> items,
                                       int minWidth) {
    auto* actions = new QVBoxLayout(group);
    actions->setSpacing(2);
    for (size_t i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(group);
        item->setObjectName(QString("ActionItem%1").arg(i));
        item->setMinimumWidth(minWidth);
        items[i] = item;
        buttons->addButton(item, static_cast<int>(i));
        actions->addWidget(item);
    }
    actions->addStretch(1);
}

QGroupBox* TLinkEditorForm::BuildActionGroup(QWidget* parent, QButtonGroup*& buttons, std::span<QRadioButton*> items,
                                             int minWidth) {
    auto* group = new QGroupBox(parent);
    group->setObjectName("ActionGroup");
    buttons = new QButtonGroup(this);
    BuildActionItems(group, buttons, items, minWidth);
    return group;
}

// Fills column by column. Ten boxes with perColumn 4 take three columns, box index 5 lands in row
// 1, column 1, and the stretch goes to row 4 and column 3, just past the boxes. A perColumn of 0
// counts as 1, which keeps the divisions valid.
QGroupBox* TLinkEditorForm::BuildOutputBoxes(QWidget* parent, std::span<QCheckBox*> boxes, const char* prefix,
                                             int firstNumber, int perColumn) {
    auto* group = new QGroupBox(parent);
    auto* layout = new QGridLayout(group);
    const int rows = std::max(perColumn, 1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto* box = new QCheckBox(group);
        box->setObjectName(QString("%1%2").arg(prefix).arg(static_cast<int>(i) + firstNumber));
        // The tag is the array index, whatever the name says: with firstNumber 1 the box whose
        // name ends in 1 has tag 0.
        box->setProperty("Tag", static_cast<int>(i));
        box->hide();
        boxes[i] = box;
        layout->addWidget(box, static_cast<int>(i) % rows, static_cast<int>(i) / rows);
    }
    layout->setRowStretch(rows, 1);
    layout->setColumnStretch((static_cast<int>(boxes.size()) + rows - 1) / rows, 1);
    return group;
}

// Must run before SensSetupTexts, FlagsFromBoxes and FlagsToBoxes, which use the box pointers
// without a test.
QGroupBox* TLinkEditorForm::BuildSensSetupBox(QWidget* parent) {
    SensSetupBox = new QGroupBox(parent);
    auto* flags = new QVBoxLayout(SensSetupBox);
    EnableBox = new QCheckBox(SensSetupBox);
    LockBox = new QCheckBox(SensSetupBox);
    SecurityBox = new QCheckBox(SensSetupBox);
    ACKBox = new QCheckBox(SensSetupBox);
    EnableBox->setObjectName("EnableBox");
    LockBox->setObjectName("LockBox");
    SecurityBox->setObjectName("SecurityBox");
    ACKBox->setObjectName("ACKBox");
    for (QCheckBox* b : {EnableBox, LockBox, SecurityBox, ACKBox}) flags->addWidget(b);
    return SensSetupBox;
}

void TLinkEditorForm::SensSetupTexts() {
    SensSetupBox->setTitle(Text("Control/SensSettings/Title"));
    EnableBox->setText(Text("Control/SensSettings/Enabled"));
    LockBox->setText(Text("Control/SensSettings/Locked"));
    SecurityBox->setText(Text("Control/SensSettings/Security"));
    ACKBox->setText(Text("Control/SensSettings/ACK"));
}

// Copies only the checked state; Enabled and Visible in the flags keep the values they came with.
void TLinkEditorForm::FlagsFromBoxes(TLinkEditorFlags& flags) const {
    flags.EnableBox.Checked = EnableBox->isChecked();
    flags.LockBox.Checked = LockBox->isChecked();
    flags.SecurityBox.Checked = SecurityBox->isChecked();
    flags.ACKBox.Checked = ACKBox->isChecked();
}

void TLinkEditorForm::FlagsToBoxes(const TLinkEditorFlags& flags) {
    ShowBox(EnableBox, flags.EnableBox);
    ShowBox(LockBox, flags.LockBox);
    ShowBox(SecurityBox, flags.SecurityBox);
    ShowBox(ACKBox, flags.ACKBox);
}

// The buttons belong to parent, but the returned layout has no owner until the caller adds it to
// another one. Connecting the clicks is left to the caller too.
QVBoxLayout* TLinkEditorForm::BuildSpinArrows(QWidget* parent, QToolButton*& up, QToolButton*& down) {
    up = new QToolButton(parent);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(parent);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) b->setFixedSize(18, 12);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    return arrows;
}

// setChecked emits toggled when the state changes, so a handler on one box can run while
// FlagsToBoxes has not yet reached the later ones.
void TLinkEditorForm::ShowBox(QCheckBox* box, const TLinkFlagBox& b) {
    box->setChecked(b.Checked);
    box->setEnabled(b.Enabled);
    box->setVisible(b.Visible);
}

void TLinkEditorForm::CreateActionImages(QGroupBox* actionGroup) {
    ActionImages = std::make_unique<TActionImages>(actionGroup, 0);
}

void TLinkEditorForm::TypedValueChanged() { TypedValueTimer->start(); }

// FormShow runs once per object. Hiding and showing the dialog again does not rebuild the
// transmitter's panel.
void TLinkEditorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TLinkEditorForm::FormShow() {
    OKButton->setText(Text("Buttons/OK"));
    CancelButton->setText(Text("Buttons/Cancel"));
    setWindowTitle(QString::fromStdString(LinkDialogCaption(Prvek)));
    BeforeSensPanel();
    if (SensObj && SensObj->Parent) {
        // The panel reports its first change while it is built, before the family loads the record.
        sensDevice_ = SensObj->Parent;
        // The members are stored before SensChanged runs, so the family sees the new state in
        // them. SensChanged can come before AfterSensPanel and must cope with controls not yet
        // filled.
        sensDevice_->SensOnChange = [this](void*, int32_t type, int32_t buttons, TUniSensGrafika* panel) {
            SensInputType = type;
            UniSensGrafika = panel;
            SensBtns = buttons;
            SensChanged(type, buttons);
        };
        // A transmitter whose channel types are placeholders until its first read has no panel
        // to offer yet: the dialog says why instead of leaving the room empty.
        if (sensDevice_->GenerujSnimacPanel(SensPanel, SensObj, &TxRec, 0) < 0 && SensObj->MemConfigState < msRead)
            ShowSensNotRead();
    }
    // Runs without a transmitter as well, so UniSensGrafika may be null here.
    AfterSensPanel();
    // The texts came after the first layout: size the dialog to them now.
    layout()->activate();
    ActionIconsTimer->start();
}

// Reached only when the panel call returned a negative value and the transmitter is not yet read;
// a negative value from a transmitter already read shows no message.
void TLinkEditorForm::ShowSensNotRead() {
    if (SensPanel->findChild<QLabel*>("SensNotReadLabel")) return;
    QLayout* layout = SensPanel->layout();
    if (!layout) layout = new QVBoxLayout(SensPanel);
    auto* label = new QLabel(QString::fromStdString(LngText(nullptr, "LinkEditor/TransmitterNotRead")), SensPanel);
    label->setObjectName("SensNotReadLabel");
    label->setWordWrap(true);
    layout->addWidget(label);
    // The dialog is already on screen here: a child added now stays hidden unless shown.
    label->show();
}

// The order matters. Clearing sensDevice_ first makes a repeated call return at once, and removing
// the callback before the panel is released keeps a late report from reaching this dialog. The
// device must still exist at this point.
void TLinkEditorForm::FreeSensPanel() {
    if (!sensDevice_) return;
    TTOLKElement* device = sensDevice_;
    sensDevice_ = nullptr;
    device->SensOnChange = nullptr;
    UniSensGrafika = nullptr;
    device->UvolniSnimacPanel();
}

// Accept and reject both end here, so either way no timer fires and no panel report arrives once
// the dialog has closed.
void TLinkEditorForm::done(int result) {
    ActionIconsTimer->stop();
    TypedValueTimer->stop();
    FreeSensPanel();
    QDialog::done(result);
}

// The pending timed read is dropped because LinkEditorApply gets ReadTypedValues as a callback.
// Any result but Applied leaves the dialog open; the timer then rests until the next typed change.
void TLinkEditorForm::OKButtonClick() {
    if (!CanApply()) return;
    TypedValueTimer->stop();
    const TLinkApplyResult r =
        LinkEditorApply(TxRec, SensObj, [this] { return ReadTypedValues(); }, [this](uint8_t* d) { WriteFamilyBytes(d); });
    if (r == TLinkApplyResult::Applied) accept();
    else ApplyFailed();
}

void TLinkEditorForm::ShowActionChoice(QButtonGroup* buttons, int id) {
    if (id >= 0) {
        // An id without a button changes nothing, so the earlier choice stays checked.
        if (QAbstractButton* item = buttons->button(id)) item->setChecked(true);
        return;
    }
    QAbstractButton* checked = buttons->checkedButton();
    if (!checked) return;
    // A radio group can be emptied only with exclusivity off for a moment.
    buttons->setExclusive(false);
    checked->setChecked(false);
    buttons->setExclusive(true);
}
