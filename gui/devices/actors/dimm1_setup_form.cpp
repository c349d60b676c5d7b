/*
 * Builds the dimmer's setup dialog around one model that the device page, the channel box and the
 * state panel work with. The model is loaded on the first show, not in the constructor, and
 * ShowPages then redraws whatever depends on the chosen tab. The channel box and the state panel
 * also share one typed-field binding, which is asked before a tab change or OK goes through. Edits
 * stay in the model until OK writes them to the element; Cancel rejects without writing.
 */
#include "gui/devices/actors/dimm1_setup_form.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>

#include "core/devices/actors/element_dimm1.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/combo_data.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/screen_fit.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/dimm1_channel_box.h"
#include "gui/devices/actors/dimm_state_panel.h"
#include "gui/devices/dali/dali_cfg_form_old.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Creates and connects the widgets only; texts and values come with FormShow. The element is kept
// by pointer and must outlive the dialog.
TDimmSetupForm::TDimmSetupForm(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex)
    : QDialog(owner), Prvek(&element), Online(online), StartObjIndex(startObjIndex) {
    setObjectName("DimmSetupForm");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    auto* device = new QVBoxLayout;
    DevicePage = new TActorDevicePageBox(model_.Page, this);
    device->addWidget(DevicePage);
    PwrOnActionPanel = new QWidget(this);
    PwrOnActionPanel->setObjectName("PwrOnActionPanel");
    auto* pwrOn = new QHBoxLayout(PwrOnActionPanel);
    pwrOn->setContentsMargins(0, 0, 0, 0);
    PwrOnActionLabel = new QLabel(PwrOnActionPanel);
    PwrOnActionLabel->setObjectName("PwrOnActionLabel");
    PwrOnActionCombo = new QComboBox(PwrOnActionPanel);
    PwrOnActionCombo->setObjectName("PwrOnActionCombo");
    PwrOnActionLabel->setBuddy(PwrOnActionCombo);
    pwrOn->addWidget(PwrOnActionLabel);
    pwrOn->addWidget(PwrOnActionCombo, 1);
    // The model receives the data stored with the item, not its index, so the order of the list is
    // free to change.
    connect(PwrOnActionCombo, &QComboBox::activated, this, [this](int index) {
        if (!filling_ && index >= 0) model_.PwrOnActionChange(ComboItemData(PwrOnActionCombo, index));
    });
    device->addWidget(PwrOnActionPanel);
    device->addStretch(1);
    top->addLayout(device);

    auto* pages = new QVBoxLayout;
    KanalTabControl = new QTabBar(this);
    KanalTabControl->setObjectName("KanalTabControl");
    KanalTabControl->setExpanding(false);
    connect(KanalTabControl, &QTabBar::currentChanged, this, &TDimmSetupForm::KanalTabControlChange);
    pages->addWidget(KanalTabControl);
    ChannelGroup = new TDimm1ChannelBox(model_, fields_, this);
    pages->addWidget(ChannelGroup);
    StatePlace = new QWidget(this);
    StatePlace->setObjectName("StatePlace");
    auto* state = new QVBoxLayout(StatePlace);
    state->setContentsMargins(0, 0, 0, 0);
    StatePanel = new TDimmStatePanel(model_, fields_, StatePlace);
    state->addWidget(StatePanel);
    // Each tick of the state panel refreshes the address button, so its enabled state and hint
    // follow the panel's control without any input from the user.
    StatePanel->OnTick = [this] { ShowDaliAdresaButton(); };
    connect(ChannelGroup->DaliAdresaButton, &QPushButton::clicked, this, &TDimmSetupForm::DaliAdresaButtonClick);
    pages->addWidget(StatePlace);
    pages->addStretch(1);
    top->addLayout(pages, 1);

    auto* buttons = new QHBoxLayout;
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setObjectName("AdvanceBitBtn");
    connect(AdvanceBitBtn, &QPushButton::clicked, this, &TDimmSetupForm::AdvanceBitBtnClick);
    buttons->addWidget(AdvanceBitBtn);
    DALICfgBtn = new QPushButton(this);
    DALICfgBtn->setObjectName("DALICfgBtn");
    connect(DALICfgBtn, &QPushButton::clicked, this, &TDimmSetupForm::DALICfgBtnClick);
    buttons->addWidget(DALICfgBtn);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TDimmSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TDimmSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        // Set before the filling, so a show requested from within FormShow could not fill a second
        // time. Hiding and showing the dialog again keeps the edits, as nothing is reloaded.
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// Load comes first because the steps after it read the model. filling_ is dropped before
// ShowPages, and the state panel is loaded before ShowPages asks it to show its tab. For the start
// index, 99 passes false to the panel and 100 passes true.
void TDimmSetupForm::FormShow() {
    filling_ = true;
    model_.Load(*Prvek, Online, StartObjIndex);
    FillTexts();
    DevicePage->ShowPage();

    PwrOnActionPanel->setVisible(model_.PwrOnActionVisible);
    PwrOnActionCombo->setEnabled(model_.PwrOnActionEnabled);
    PwrOnActionCombo->clear();
    for (const ComboListItem& item : model_.PwrOnActionItems) PwrOnActionCombo->addItem(Q(item.text), item.data);
    // findData gives -1 when the stored value is not among the items, and the combo then shows no
    // choice rather than a wrong one.
    PwrOnActionCombo->setCurrentIndex(PwrOnActionCombo->findData(model_.PwrOnActionData));

    AdvanceBitBtn->setVisible(model_.AdvanceVisible);
    BuildTabBar();
    filling_ = false;
    // Nothing is polled until a level is sent or a state read; a start above 99 reads them all.
    StatePanel->Load(StartObjIndex > 99);
    ShowPages();
}

void TDimmSetupForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    // The mask keeps the low 24 bits of the ID, which fit the six hex digits asked for: 0x12345678
    // is shown from 0x345678.
    setWindowTitle(Q(LngText(lng, "Config/Setting") + " - " + Prvek->Nazev(63, false, false, false) + " (ID:" +
                     IntToHexStrAnsi(static_cast<uint32_t>(Prvek->ID) & 0xFFFFFF, 6) + ")"));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    AdvanceBitBtn->setText(Q(LngText(lng, "Buttons/Advance")));
    DALICfgBtn->setText(Q(LngText(lng, "Dimm/Config/D2SearchBtn")));
    DALICfgBtn->setToolTip(Q(LngText(lng, "Dimm/Config/D2SearchBtnHint")));
    PwrOnActionLabel->setText(Q(LngText(lng, "Dimm/Config/DALI2NPON")));
    DevicePage->FillTexts(lng);
}

// Removing, adding and selecting tabs all make QTabBar emit currentChanged, so filling_ is held to
// keep KanalTabControlChange from selecting pages midway. The former value is restored because
// FormShow calls this while already filling. Tabs are added in the order of model_.Tabs, so a bar
// index is also an index into that list.
void TDimmSetupForm::BuildTabBar() {
    const bool wasFilling = filling_;
    filling_ = true;
    while (KanalTabControl->count() > 0) KanalTabControl->removeTab(0);
    for (const TDimm1SetupTab& tab : model_.Tabs) {
        const int index = KanalTabControl->addTab(Q(tab.Caption));
        KanalTabControl->setTabData(index, tab.Channel);
    }
    KanalTabControl->setCurrentIndex(model_.TabIndex);
    KanalTabControl->setVisible(!model_.Tabs.empty());
    filling_ = wasFilling;
}

// When the signal arrives the bar is already on the new tab while model_.TabIndex is still the old
// one, and the refusal test relies on that old index. SelectTab therefore has to come after it. On
// a refusal the model and the pages stay as they were.
void TDimmSetupForm::KanalTabControlChange(int index) {
    if (filling_) return;
    // The time typed on the page left belongs to its channel; one that cannot be read, or was kept
    // as the nearest its field holds, keeps its page until it is said.
    if (fields_.RefuseTabChange(*KanalTabControl, model_.TabIndex)) return;
    // The edit shows another channel now.
    fields_.ResetAll();
    model_.SelectTab(index);
    ShowPages();
}

// Brings all that depends on the tab into line with the model, then fits the dialog. The channel
// box is redrawn only for a single channel and is hidden on the all-channels tab.
void TDimmSetupForm::ShowPages() {
    const bool channel = model_.ShownChannel() != TDimm1SetupModel::kAllChannels;
    ChannelGroup->setVisible(channel);
    if (channel) ChannelGroup->ShowChannel();
    StatePanel->ShowTab();
    ShowDaliAdresaButton();
    DALICfgBtn->setVisible(model_.DaliButtonVisible());
    DALICfgBtn->setEnabled(model_.DaliButtonEnabled());
    // The groups whose texts changed would ask for their room one level per pass of the event loop:
    // their layouts are brought up to date from the innermost out before the dialog is sized.
    const QList<QWidget*> children = findChildren<QWidget*>();
    // findChildren lists a parent ahead of its descendants, so walking backwards reaches the inner
    // widgets first: a group inside the channel box is activated before the box itself.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->layout() != nullptr) (*it)->layout()->activate();
    // The outermost layout comes last, so sizeHint below counts the updated groups. The dialog
    // grows but does not shrink to a smaller page: at 800 by 600 with a hint of 700 by 650, it
    // asks for 800 by 650 before the screen limit.
    layout()->activate();
    // Never past the screen, where OK and Cancel could not be reached.
    resize(SizeOnScreen(*this, size().expandedTo(sizeHint())));
}

// The low-level time being typed is applied while its channel is still the shown one, before the
// model changes and the tabs are rebuilt. BuildTabBar suppresses the tab handler, so ShowPages has
// to be called here.
void TDimmSetupForm::AdvanceBitBtnClick() {
    ChannelGroup->ApplyPendingEdit();
    model_.AdvanceBitBtnClick();
    AdvanceBitBtn->setVisible(model_.AdvanceVisible);
    BuildTabBar();
    StatePanel->AdvanceClicked();
    ShowPages();
}

void TDimmSetupForm::DALICfgBtnClick() {
    ChannelGroup->ApplyPendingEdit();
    ShowDaliCfgDialogOld(*Prvek, this, Online);
    // The lamps may have been readdressed or regrouped: the channels report their states anew.
    StatePanel->ReadAllStateButtonClick();
}

// Does nothing without a single channel to address. The button and the channel's state are redrawn
// at once instead of waiting for the next tick.
void TDimmSetupForm::DaliAdresaButtonClick() {
    const int32_t channel = model_.ShownChannel();
    if (channel == TDimm1SetupModel::kAllChannels) return;
    StatePanel->Control.DaliAdresaButtonClick(channel);
    ShowDaliAdresaButton();
    StatePanel->ShowChannelState(channel);
}

// Called on each tick, click and page change. The control is given the standard hint and returns
// the text to show, so it can put its own in its place.
void TDimmSetupForm::ShowDaliAdresaButton() {
    const int32_t channel = model_.ShownChannel();
    if (channel == TDimm1SetupModel::kAllChannels) return;
    QPushButton* button = ChannelGroup->DaliAdresaButton;
    const TDimmStateControl& control = StatePanel->Control;
    button->setEnabled(control.DaliAdresaButtonEnabled(channel));
    button->setToolTip(Q(control.DaliAdresaButtonHint(channel, LngText(Lng(), "Dimm/Config/D2DaliWriteAddrHint"))));
}

// Write comes before accept, so the element already holds the new settings when exec returns to
// the caller. A refusal returns before both and leaves the dialog open.
void TDimmSetupForm::OKButtonClick() {
    // OK never closes over a typed time that cannot be read, or was kept as the nearest its field
    // holds: it would be lost unsaid.
    if (fields_.Refuse()) return;
    model_.Write(*Prvek);
    accept();
}

const LanguageDocument* TDimmSetupForm::Lng() const { return Prvek->lngSoubor; }

// Blocks until the dialog closes. mrOk means OKButtonClick has written the element; any other way
// of closing gives mrCancel.
int32_t OpenDimmSetup(TTOLKElement& element, bool online, int32_t startObjIndex) {
    TDimmSetupForm form(QApplication::activeWindow(), element, online, startObjIndex);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// Ties the element class and its setup form kind to OpenDimmSetup; the kind passed to the callback
// is ignored, as this registration serves just one.
void RegisterDimmSetupForm(TSettingsDialogRegistry& registry) {
    registry.RegisterKind(ectDimm1, TTOLKElementDimm1::kSetupForm,
                          [](TTOLKElement& element, bool online, int32_t objIndex, const TSetupDialogKind&) {
                              return OpenDimmSetup(element, online, objIndex);
                          });
}
