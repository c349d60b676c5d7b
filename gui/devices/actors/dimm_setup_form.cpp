/*
 * Builds the dialog once, fills it just before the first show, and from then on turns user actions
 * into calls on model_ or on the pages sharing it, followed by a redraw. The channel page, state
 * panel and DALI page are all built on that one model, so a change made through one of them
 * reaches the others when they are redrawn. While code rather than the user alters the tab bar and
 * combo boxes, filling_ is set and their handlers return early. OK writes the model into the
 * element before accepting, because every finished dialog, accepted or not, ends in
 * model_.Close().
 */
#include "gui/devices/actors/dimm_setup_form.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>

#include "core/devices/actors/dimm_dali_channels.h"
#include "core/devices/actors/dimm_dali_page.h"
#include "core/devices/actors/dimm_device_map.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/combo_data.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/screen_fit.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/dimm_channel_page.h"
#include "gui/devices/actors/dimm_dali_page.h"
#include "gui/devices/actors/dimm_state_panel.h"
#include "gui/devices/dali/dali_cfg_form.h"
#include "gui/devices/dali/dali_cfg_form_old.h"

namespace {

// Reads the string as UTF-8, which is what QString::fromStdString expects, so text in another
// encoding would come out garbled.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Only creates and wires the controls; the element's data and the translated texts arrive in
// FormShow. The element is kept as a pointer and not owned, so it must outlive the dialog.
TDimmSetup2Form::TDimmSetup2Form(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex,
                                 bool defV2, bool defV3)
    : QDialog(owner), Prvek(&element), Online(online), StartObjIndex(startObjIndex), DefV2(defV2), DefV3(defV3) {
    setObjectName("DimmSetup2Form");
    // Set here as defaults so that a caller can replace them between construction and the click.
    // DALICfgBtnClick tests each for being empty before calling it.
    OpenDaliCfg = [](TTOLKElement& device, QWidget* parent, bool on) { return ShowDaliCfgDialog(device, parent, on); };
    OpenDaliCfgOld = [](TTOLKElement& device, QWidget* parent, bool on) {
        return ShowDaliCfgDialogOld(device, parent, on);
    };
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    auto* device = new QVBoxLayout;
    DevicePage = new TActorDevicePageBox(model_.Page, this);
    device->addWidget(DevicePage);
    PwrOnActionGroup = new QGroupBox(this);
    PwrOnActionGroup->setObjectName("PwrOnActionGroup");
    auto* pwrOn = new QVBoxLayout(PwrOnActionGroup);
    PwrOnActionLabel = new QLabel(PwrOnActionGroup);
    PwrOnActionLabel->setObjectName("PwrOnActionLabel");
    PwrOnActionCombo = new QComboBox(PwrOnActionGroup);
    PwrOnActionCombo->setObjectName("PwrOnActionCombo");
    PwrOnActionLabel->setBuddy(PwrOnActionCombo);
    pwrOn->addWidget(PwrOnActionLabel);
    pwrOn->addWidget(PwrOnActionCombo);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // list does not write back into the model. The index test keeps an empty selection, -1, from
    // being taken as a value.
    connect(PwrOnActionCombo, &QComboBox::activated, this, [this] {
        if (!filling_ && PwrOnActionCombo->currentIndex() >= 0)
            model_.PwrOnActionChange(ComboSelectedData(PwrOnActionCombo));
    });
    device->addWidget(PwrOnActionGroup);
    device->addStretch(1);
    top->addLayout(device);

    auto* pages = new QVBoxLayout;
    KanalTabControl = new QTabBar(this);
    KanalTabControl->setObjectName("KanalTabControl");
    KanalTabControl->setExpanding(false);
    // Unlike activated, currentChanged also fires when code adds, removes or selects tabs. Whoever
    // does that must hold filling_ set, as BuildTabBar does.
    connect(KanalTabControl, &QTabBar::currentChanged, this, &TDimmSetup2Form::KanalTabControlChange);
    pages->addWidget(KanalTabControl);
    ChannelPage = new TDimmChannelPageBox(model_, this);
    pages->addWidget(ChannelPage);
    StatePlace = new QWidget(this);
    StatePlace->setObjectName("StatePlace");
    StatePlace->hide();
    auto* state = new QVBoxLayout(StatePlace);
    state->setContentsMargins(0, 0, 0, 0);
    StatePanel = new TDimmStatePanel(model_, fields_, StatePlace);
    state->addWidget(StatePanel);
    pages->addWidget(StatePlace);
    DaliPlace = new QWidget(this);
    DaliPlace->setObjectName("DaliPlace");
    DaliPlace->hide();
    auto* dali = new QVBoxLayout(DaliPlace);
    dali->setContentsMargins(0, 0, 0, 0);
    // The DALI page takes the state panel's Control, so StatePanel has to be constructed first.
    DaliPage = new TDimmDaliPageBox(model_, StatePanel->Control, DaliPlace);
    dali->addWidget(DaliPage);
    pages->addWidget(DaliPlace);
    // The pages are joined here through callbacks instead of calling one another directly. The
    // state panel's tick drives the DALI page, and the channel page gets its address view from the
    // DALI page.
    DaliPage->OnReadAll = [this] { StatePanel->ReadAllStateButtonClick(); };
    StatePanel->OnTick = [this] { DaliTick(); };
    ChannelPage->DaliAddressView = [this](int channel) { return DaliPage->Page.AddressView(channel); };
    ChannelPage->DaliAdresaButtonClick = [this](int channel) { DaliAdresaButtonClick(channel); };
    pages->addStretch(1);
    top->addLayout(pages, 1);

    BtnsPanel = new QWidget(this);
    BtnsPanel->setObjectName("BtnsPanel");
    // A plain QWidget has no double-click signal, so eventFilter watches the panel for it.
    BtnsPanel->installEventFilter(this);
    auto* buttons = new QHBoxLayout(BtnsPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    AdvanceBitBtn = new QPushButton(BtnsPanel);
    AdvanceBitBtn->setObjectName("AdvanceBitBtn");
    connect(AdvanceBitBtn, &QPushButton::clicked, this, &TDimmSetup2Form::AdvanceBitBtnClick);
    buttons->addWidget(AdvanceBitBtn);
    DeviceMapCombo = new QComboBox(BtnsPanel);
    DeviceMapCombo->setObjectName("DeviceMapCombo");
    DeviceMapCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DeviceMapCombo->hide();
    // This signal also fires for clear, addItem and setCurrentIndex, which is why ShowDeviceMap
    // refills the list under filling_.
    connect(DeviceMapCombo, &QComboBox::currentIndexChanged, this, &TDimmSetup2Form::DeviceMapComboChange);
    buttons->addWidget(DeviceMapCombo);
    D2SearchBtn = new QPushButton(BtnsPanel);
    D2SearchBtn->setObjectName("D2SearchBtn");
    connect(D2SearchBtn, &QPushButton::clicked, this, [this] { DALICfgBtnClick(false); });
    buttons->addWidget(D2SearchBtn);
    OldBtn = new QPushButton(QStringLiteral("Old"), BtnsPanel);
    OldBtn->setObjectName("OldBtn");
    connect(OldBtn, &QPushButton::clicked, this, [this] { DALICfgBtnClick(true); });
    buttons->addWidget(OldBtn);
    DebugLabel = new QLabel(BtnsPanel);
    DebugLabel->setObjectName("DebugLabel");
    DebugLabel->hide();
    buttons->addWidget(DebugLabel);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*BtnsPanel, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addWidget(BtnsPanel);
    // OK is not connected straight to accept, so that OKButtonClick can keep the dialog open when
    // a typed level is refused. Cancel rejects at once and nothing is written to the element.
    connect(OKButton, &QPushButton::clicked, this, &TDimmSetup2Form::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Closing in any way but OK undoes a change of the DALI controller's configuration.
    connect(this, &QDialog::finished, this, [this] { model_.Close(); });
}

void TDimmSetup2Form::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        // Set before filling, so a nested call cannot fill a second time. It is not reset, so a
        // dialog hidden and shown again keeps what the user has entered.
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// The model is loaded before anything is drawn, since the caption, the power-on items, the tabs
// and the pages are all read from it. The filling_ flag covers the whole fill and is dropped
// before ShowPages.
void TDimmSetup2Form::FormShow() {
    filling_ = true;
    Prvek->GetFWParams(true);
    model_.Load(*Prvek, Online, StartObjIndex, DefV2, DefV3);
    // Both values are taken back because the model may settle on others than it was given; the
    // StatePanel->Load call below relies on the resulting StartObjIndex.
    DefV3 = model_.DefV3;
    StartObjIndex = model_.StartObjIndex;
    FillTexts();
    DevicePage->ShowPage();

    PwrOnActionGroup->setVisible(!model_.PwrOnActionItems.empty());
    PwrOnActionCombo->setEnabled(model_.PwrOnActionEnabled);
    PwrOnActionLabel->setText(Q(model_.PwrOnActionLabel));
    PwrOnActionCombo->clear();
    for (const ComboListItem& item : model_.PwrOnActionItems) PwrOnActionCombo->addItem(Q(item.text), item.data);
    ComboSelectData(PwrOnActionCombo, model_.PwrOnActionData);

    AdvanceBitBtn->setVisible(model_.AdvanceVisible);
    BuildTabBar();
    // The flag is true for a start index of 100 and above and for the DALI tab. An index of 99
    // gives false unless it equals kDaliTab.
    StatePanel->Load(StartObjIndex >= 100 || StartObjIndex == TDimmSetup2Model::kDaliTab);
    DaliPage->Load();
    ShowDaliButtons();
    filling_ = false;
    // Called directly, because the tab signals raised while BuildTabBar ran were ignored under
    // filling_ and so drew no page.
    ShowPages();
    // Last, the DALI channels that enabled outputs need but that are inactive.
    if (DimmDaliChannelCheck(model_)) DaliPage->Load();
}

// Needs a loaded model, as the window title comes from model_.Caption(). The other texts are
// looked up in the element's language document.
void TDimmSetup2Form::FillTexts() {
    const LanguageDocument* lng = Lng();
    setWindowTitle(Q(model_.Caption()));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    AdvanceBitBtn->setText(Q(LngText(lng, "Buttons/Advance")));
    D2SearchBtn->setText(Q(LngText(lng, "Dimm/Config/D2SearchBtn")));
    D2SearchBtn->setToolTip(Q(LngText(lng, "Dimm/Config/D2SearchBtnHint")));
    DeviceMapCombo->setToolTip(Q(LngText(lng, "Dimm/Config/OutputCountHint")));
    DevicePage->FillTexts(lng);
}

// Clearing and adding tabs makes the bar report changes of its current tab, and these must not
// reach the model. The flag is restored rather than cleared: FormShow calls this with filling_
// already true and it must stay true, while after "Advance" it returns to false.
void TDimmSetup2Form::BuildTabBar() {
    const bool wasFilling = filling_;
    filling_ = true;
    while (KanalTabControl->count() > 0) KanalTabControl->removeTab(0);
    // Tabs are added in the order of model_.Tabs, so a bar index is also a model index and can go
    // to SelectTab unchanged.
    for (const TDimmSetupTab& tab : model_.Tabs) {
        const int index = KanalTabControl->addTab(Q(tab.Caption));
        KanalTabControl->setTabData(index, tab.Object);
    }
    KanalTabControl->setCurrentIndex(model_.TabIndex);
    filling_ = wasFilling;
}

// The bar has already moved when this runs, while model_.TabIndex still names the tab being left.
// RefuseTabChange needs that old index, so SelectTab may only follow it. After a refusal the model
// and the pages stay as they were.
void TDimmSetup2Form::KanalTabControlChange(int index) {
    if (filling_) return;
    // A level typed by hand on the page left that is no number, or was kept as the nearest the
    // bar holds, keeps its page until it is said.
    if (fields_.RefuseTabChange(*KanalTabControl, model_.TabIndex)) return;
    model_.SelectTab(index);
    ShowPages();
}

// Draws whatever the model has selected and changes no selection itself, so it can be repeated
// after any model change. The channel page and the state place are decided by separate tests and
// do not exclude each other. The final resize only grows the dialog before the screen limit
// applies: 800 by 600 with a hint of 900 by 500 asks for 900 by 600.
void TDimmSetup2Form::ShowPages() {
    const bool channel = model_.ShownChannel() != TDimmSetup2Model::kNoChannel;
    ChannelPage->setVisible(channel);
    if (channel) ChannelPage->ShowChannel();
    StatePlace->setVisible(model_.ShownObject() >= TDimmSetup2Model::kAllChannelsTab);
    StatePanel->ShowTab();
    const bool dali = model_.ShownObject() == TDimmSetup2Model::kDaliTab;
    DaliPlace->setVisible(dali);
    ShowDebug();
    // A tab with more groups than the last one widens the dialog instead of squeezing them; the
    // place's size is asked for anew, as the groups inside it changed while it was hidden.
    StatePanel->updateGeometry();
    StatePlace->updateGeometry();
    // Forces the pending layout now instead of on a later pass of the event loop. Without it the
    // DALI page and the size hint below would work from the previous tab's geometry.
    layout()->activate();
    // The lamp panel lays its cells out by its width, known once the layout placed it.
    if (dali) DaliPage->ShowTab();
    // Never past the screen, where OK and Cancel could not be reached.
    resize(SizeOnScreen(*this, size().expandedTo(sizeHint())));
}

void TDimmSetup2Form::AdvanceBitBtnClick() {
    model_.AdvanceBitBtnClick();
    AfterAdvance();
}

// The tabs are rebuilt before ShowPages so that the bar and the pages follow the same model
// selection. The device map is filled from here alone, which keeps it hidden until "Advance" has
// been used.
void TDimmSetup2Form::AfterAdvance() {
    AdvanceBitBtn->setVisible(model_.AdvanceVisible);
    BuildTabBar();
    StatePanel->AdvanceClicked();
    ShowPages();
    ShowDeviceMap();
}

void TDimmSetup2Form::ShowDeviceMap() {
    const std::vector<TDimmDeviceMapItem> items = DimmDeviceMapItems(model_);
    // Only a DALI gateway's outputs are mapped onto DALI channels.
    const bool shown = model_.Advanced && model_.Kind(0) == 4 && !items.empty();
    DeviceMapCombo->setVisible(shown);
    // An open list is left alone, since refilling it would take the rows away while the user is
    // choosing. A list that is not shown needs no filling.
    if (!shown || DeviceMapCombo->view()->isVisible()) return;
    const bool wasFilling = filling_;
    // This can run inside the combo's own change signal, through DeviceMapComboChange and
    // AfterAdvance. The flag stops the refill from entering that handler again.
    filling_ = true;
    DeviceMapCombo->clear();
    for (const TDimmDeviceMapItem& item : items) DeviceMapCombo->addItem(Q(item.Text), item.Word);
    DeviceMapCombo->setCurrentIndex(DimmDeviceMapSelected(items, DimmDeviceMapCurrent(model_)));
    filling_ = wasFilling;
}

// An index of -1 means that nothing is selected, as after clear. When DimmDeviceMapChoose returns
// false, the tabs and pages are not redrawn; otherwise the DALI page is also loaded anew, which
// AfterAdvance does not do.
void TDimmSetup2Form::DeviceMapComboChange(int index) {
    if (filling_ || index < 0) return;
    if (!DimmDeviceMapChoose(model_, DeviceMapCombo->itemData(index).toUInt())) return;
    AfterAdvance();
    DaliPage->Load();
}

// The answers come from the DALI page's Page, so FormShow calls this after DaliPage->Load.
void TDimmSetup2Form::ShowDaliButtons() {
    const bool search = DaliPage->Page.SearchBtnVisible();
    D2SearchBtn->setVisible(search);
    D2SearchBtn->setEnabled(search);
    OldBtn->setVisible(DaliPage->Page.OldBtnVisible());
}

// The clicked button is only an input: OpensNewDialog decides which dialog opens. The dialog's
// result is ignored, so the redraw happens after a cancel too. When online, the states are read
// again whichever dialog was used.
void TDimmSetup2Form::DALICfgBtnClick(bool oldButton) {
    if (DaliPage->Page.OpensNewDialog(oldButton)) {
        if (OpenDaliCfg) OpenDaliCfg(*Prvek, this, Online);
        ShowPages();
        if (model_.HasDaliAC()) {
            // Has to precede ShowTab so that the page is drawn from the fresh analysis. The
            // HasDaliAC test guards the use of DaliAC.
            model_.DaliAC->AnalyseMem6();
            DaliPage->ShowTab();
        }
    } else if (OpenDaliCfgOld) {
        OpenDaliCfgOld(*Prvek, this, Online);
    }
    if (Online) StatePanel->ReadAllStateButtonClick();
}

// The addressing action goes first, because the two calls after it redraw the channel's address
// and state from its outcome.
void TDimmSetup2Form::DaliAdresaButtonClick(int channel) {
    StatePanel->Control.DaliAdresaButtonClick(channel);
    ChannelPage->ShowDaliAddress();
    StatePanel->ShowChannelState(channel);
}

void TDimmSetup2Form::DaliTick() {
    DaliPage->Tick();
    // The address is refreshed only while the channel page can be seen; ShowPages draws the
    // channel anew when its tab is selected.
    if (ChannelPage->isVisible()) ChannelPage->ShowDaliAddress();
}

bool TDimmSetup2Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BtnsPanel && event->type() == QEvent::MouseButtonDblClick) BtnsPanelDblClick();
    // The double-click is passed on as well, so the panel still handles it normally.
    return QDialog::eventFilter(watched, event);
}

void TDimmSetup2Form::BtnsPanelDblClick() {
    if (GetDbgMode() == 0) return;
    DebugLabel->setVisible(!DebugLabel->isVisible());
    // Uses isHidden, the label's own flag, because isVisible also depends on the parents being
    // shown. ShowDebug follows, as it skips the label while it is invisible and the text would be
    // out of date.
    StatePanel->SetDebug(!DebugLabel->isHidden());
    ShowDebug();
}

// Writes the channel's shadow bytes in hex, then a counter: bytes 1 and 32 give "CFG[]=01 20 #1"
// the first time. The counter rises with each refresh, so a redraw is noticeable even when the
// bytes are unchanged. With no channel shown, only the prefix and the counter remain.
void TDimmSetup2Form::ShowDebug() {
    if (!DebugLabel->isVisible()) return;
    const int channel = model_.ShownChannel();
    std::string text = "CFG[]=";
    if (channel != TDimmSetup2Model::kNoChannel)
        for (const uint8_t b : model_.ChannelCfgShadow[static_cast<size_t>(channel)])
            text += IntToHexStrAnsi(b, 2) + " ";
    DebugLabel->setText(Q(text + "#" + std::to_string(++debugCount_)));
}

void TDimmSetup2Form::OKButtonClick() {
    // A level typed by hand that is no number, or was kept as the nearest the bar holds, is said
    // before the dialog closes over it.
    if (fields_.Refuse()) return;
    // A false result brings a warning but does not stop the closing: the element is still marked
    // and the dialog accepted. Write has to come before accept, because accept emits finished and
    // that runs model_.Close().
    if (!model_.Write(*Prvek))
        LngMsgBox("", "Dimm/Config/CurvesNotStored", "Config/Setting", MB_OK | MB_ICONWARNING);
    Prvek->ZmenaZobrazeni = true;
    accept();
}

const LanguageDocument* TDimmSetup2Form::Lng() const { return Prvek->lngSoubor; }

// The form lives on the stack and exec blocks, so the element is needed only until this returns.
// Anything but an accepted dialog, including closing the window, gives mrCancel.
int32_t OpenDimmSetup2(TTOLKElement& element, bool online, int32_t startObjIndex, const TSetupDialogKind& kind) {
    TDimmSetup2Form form(QApplication::activeWindow(), element, online, startObjIndex, kind.DefV2, kind.DefV3);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// Registers only the opener. Each opening constructs a new form, so the model, shown_ and the
// typed fields start fresh.
void RegisterDimmSetup2Form(TSettingsDialogRegistry& registry) {
    registry.RegisterKind(ectDimm1, TTOLKElementDimm1::kSetup2Form,
                          [](TTOLKElement& element, bool online, int32_t objIndex, const TSetupDialogKind& kind) {
                              return OpenDimmSetup2(element, online, objIndex, kind);
                          });
}
