/*
 * Shows the settings held in the dialog's model as combo boxes, radios and buttons, and turns a
 * user's choice into a change of that model. The handlers hang on signals that a refresh does not
 * raise; after a change they redraw from the model, through the form's hooks where these are set,
 * so a refused choice falls back to the stored one. UpdateRegliCount ends in UpdatePirProfile,
 * because the second reads the row visibility the first has set. pirTag_ and regliTag_ keep a
 * refresh from re-entering itself. AttachLuvo2SettingsPage builds the page and chains it into the
 * hooks.
 */
#include "gui/devices/lightreg/luvo2_settings_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_regli_count.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/setup/cfg_rec_editor.h"
#include "core/setup/cfg_rec_ui.h"
#include "gui/common/combo_data.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/setup/cfg_rec_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const char* key) { return Q(LngText(nullptr, key)); }

// Both the button's setup and the opening of the editor take this mode, so the two must keep using
// the same value.
constexpr int32_t kCfgRecEditorMode = 257;
// The device-profile choices: fixed texts, shown as they stand in every language.
constexpr const char* kDeviceProfiles[] = {"Users full config", "Only move detect", "Only regulator",
                                           "Only curve regulator"};
constexpr int kComboWidth = 110;
constexpr int kGroupMargin = 4;

// The profiles' scroll area asks for the room of all its rows, up to a share of the screen, before
// the timing log below it gets any: the profiles are what the page is for.
class TProfilesScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Raises the scroll area's own hint to the height of its content, capped at three tenths of
    // the usable screen. With 1000 pixels available the cap is 300: content of 420 asks for 300
    // and scrolls, content of 180 asks for 180. The base hint is the lower bound in either case.
    QSize minimumSizeHint() const override {
        QSize hint = QScrollArea::minimumSizeHint();
        if (!widget()) return hint;
        const QScreen* shown = screen();
        const int room = shown ? shown->availableGeometry().height() * 3 / 10 : kProfilesRoom;
        hint.setHeight(std::max(hint.height(), std::min(widget()->sizeHint().height(), room)));
        return hint;
    }

private:
    // Stands in for the screen's share while the widget has no screen to ask.
    static constexpr int kProfilesRoom = 240;
};

// Selects the item, or, for a value no item names, none: the empty list says the value in words
// and its hint that it stays until an item is chosen.
void ShowUnlisted(QComboBox* combo, int index, uint32_t code) {
    const auto value = static_cast<int32_t>(code);
    // Qt paints the placeholder only while no item is selected. Both texts are reset for a listed
    // value, otherwise the words for an earlier unlisted setting would linger in the tooltip.
    combo->setPlaceholderText(index < 0 ? Q(LightItemText({}, value)) : QString());
    combo->setToolTip(index < 0 ? Q(LightItemUnlistedHint(value)) : QString());
    combo->setCurrentIndex(index);
}

// Reads back the code PutProfileItems stored as item data; the casts to int and back leave its
// bits unchanged.
uint32_t CodeOf(const QComboBox* combo, int index) { return static_cast<uint32_t>(ComboItemData(combo, index)); }

// Whether the code has an item of its own (a shown number has none).
bool Listed(const std::vector<TProfileItem>& items, uint32_t code) {
    return std::ranges::any_of(items, [code](const TProfileItem& item) { return item.Code == code; });
}

QComboBox* NewCombo(QWidget* parent, int minimumWidth) {
    auto* combo = new QComboBox(parent);
    combo->setMinimumWidth(minimumWidth);
    combo->setMaxVisibleItems(20);
    // With this policy the box does not grow with its longest item, so long profile names cannot
    // widen the page; the minimum width set above decides instead.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

}  // namespace

void PutProfileItems(QComboBox* combo, const std::vector<TProfileItem>& items, int select) {
    // Refilling an open list would swap the items under the user's pointer, so both the items and
    // the selection stay until a later refresh.
    if (ComboDroppedDown(combo)) return;
    combo->clear();
    // The codes never carry bit 31 (lock and unlock items drop it), so they fit the item data.
    for (const TProfileItem& item : items) combo->addItem(Q(item.Text), static_cast<int>(item.Code));
    // An index past the end becomes -1, so nothing is selected: with three items, 2 is taken and 3
    // is not. A caller's own -1 passes the test and selects nothing too.
    combo->setCurrentIndex(select < combo->count() ? select : -1);
}

// The page keeps references to the form and its model, so it must be destroyed before they are.
TLuvo2SettingsPage::TLuvo2SettingsPage(TLuvo2SetupForm& form, QWidget* parent)
    : QWidget(parent), form_(form), model_(form.model) {
    Editor = std::make_unique<TQtCfgRecEditorPort>(this);
    Build();
}

// Defined here because deleting Editor needs the complete port type, which the header only
// declares.
TLuvo2SettingsPage::~TLuvo2SettingsPage() = default;

// Creates the controls without their texts, apart from the fixed ones; DeviceProfileInit and the
// refreshes supply the rest, so they can be repeated without rebuilding anything.
void TLuvo2SettingsPage::Build() {
    // Four regulators must fit the page beside the device-wide groups: tight margins.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);

    auto* device = new QHBoxLayout();
    device->setContentsMargins(kGroupMargin, 0, kGroupMargin, 0);
    DevProfileLabel = new QLabel(this);
    DevProfileCombo = NewCombo(this, 2 * kComboWidth);
    DevProfileCombo->setObjectName("DevProfileCombo");
    for (const char* item : kDeviceProfiles) DevProfileCombo->addItem(QString::fromLatin1(item));
    DevProfileCombo->setCurrentIndex(0);
    device->addWidget(DevProfileLabel);
    device->addWidget(DevProfileCombo);
    device->addStretch(1);
    root->addLayout(device);
    // The signal activated comes from a user's choice only, not from setCurrentIndex, so refilling
    // a combo cannot write to the model. It also comes when the item already selected is picked
    // again.
    connect(DevProfileCombo, &QComboBox::activated, this, [this] { DevProfileComboChange(); });

    PirProfileGroup = new QGroupBox(this);
    auto* pir = new QHBoxLayout(PirProfileGroup);
    pir->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    PirProfileLabel = new QLabel(PirProfileGroup);
    PirProfileCombo = NewCombo(PirProfileGroup, 3 * kComboWidth);
    pir->addWidget(PirProfileLabel);
    pir->addWidget(PirProfileCombo, 1);
    root->addWidget(PirProfileGroup);

    RegliGroup = new QGroupBox(this);
    auto* regli = new QVBoxLayout(RegliGroup);
    regli->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    regli->setSpacing(kGroupMargin);
    auto* countRow = new QHBoxLayout();
    CountLabel = new QLabel(RegliGroup);
    countRow->addWidget(CountLabel);
    // One radio more than there are regulators, since 0, no regulator in use, is a choice of its
    // own.
    for (int t = 0; t <= kRegulators; ++t) {
        // A reference to the array's slot, so the assignment below stores the radio in
        // CountRadios.
        QRadioButton*& radio = CountRadios[static_cast<size_t>(t)];
        radio = new QRadioButton(QString::number(t), RegliGroup);
        countRow->addWidget(radio);
        // With clicked instead of toggled, the setChecked calls in UpdateRegliCount do not come
        // back as a request to change the count.
        connect(radio, &QRadioButton::clicked, this, [this, t] { DevProfileRegCount1BoxClick(t, 0); });
    }
    CountMinusBtn = new QPushButton("-", RegliGroup);
    CountPlusBtn = new QPushButton("+", RegliGroup);
    for (QPushButton* button : {CountMinusBtn, CountPlusBtn}) {
        // Both buttons are measured by the "+", which gives them the same width.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance("+") + 24);
        countRow->addWidget(button);
    }
    countRow->addStretch(1);
    CfgRecListBtn = new QPushButton(RegliGroup);
    countRow->addWidget(CfgRecListBtn);
    regli->addLayout(countRow);
    // A step other than 0 marks the request as relative to the count in use; the tag is then
    // passed as 0.
    connect(CountMinusBtn, &QPushButton::clicked, this, [this] { DevProfileRegCount1BoxClick(0, -1); });
    connect(CountPlusBtn, &QPushButton::clicked, this, [this] { DevProfileRegCount1BoxClick(0, +1); });
    connect(CfgRecListBtn, &QPushButton::clicked, this, [this] { CfgRecListBtnClick(); });

    auto* rows = new QGridLayout();
    rows->setVerticalSpacing(2);
    // Spare width goes to the two combo columns at three to two, while labels and buttons keep
    // their natural size.
    rows->setColumnStretch(1, 3);
    rows->setColumnStretch(4, 2);
    for (int r = 0; r < kRegulators; ++r) {
        TRegliPanel& p = Panels[static_cast<size_t>(r)];
        p.ProfileLabel = new QLabel(RegliGroup);
        p.ProfileCombo = NewCombo(RegliGroup, kComboWidth);
        p.TxModeBtn = new QPushButton(RegliGroup);
        p.TxModeBtn->setMinimumWidth(p.TxModeBtn->fontMetrics().horizontalAdvance("D+RF") + 24);
        p.PirControlLabel = new QLabel(RegliGroup);
        p.PirControlCombo = NewCombo(RegliGroup, kComboWidth);
        rows->addWidget(p.ProfileLabel, r, 0);
        rows->addWidget(p.ProfileCombo, r, 1);
        rows->addWidget(p.TxModeBtn, r, 2);
        rows->addWidget(p.PirControlLabel, r, 3);
        rows->addWidget(p.PirControlCombo, r, 4);
        // The lambdas capture r by value, because the loop variable is gone by the time a signal
        // arrives.
        connect(p.ProfileCombo, &QComboBox::activated, this,
                [this, r](int index) { DevProfileReg0ModeComboChange(r, index); });
        connect(p.PirControlCombo, &QComboBox::activated, this,
                [this, r](int index) { DevProfilePirComboChange(r, index); });
        connect(p.TxModeBtn, &QPushButton::clicked, this, [this, r] { DevProfileReg0TxModeBtnClick(r); });
    }
    regli->addLayout(rows);
    root->addWidget(RegliGroup);
    root->addStretch(1);
    // Regulator -1 stands for the device-wide PIR profile in the handler that the per-regulator
    // combos share.
    connect(PirProfileCombo, &QComboBox::activated, this, [this](int index) { DevProfilePirComboChange(-1, index); });
}

// Asks isHidden, not isVisible: a row on a page that is not in front is invisible, yet it still
// counts as shown here. The profile combo answers for the whole row.
bool TLuvo2SettingsPage::PanelShown(int r) const { return !Panels[static_cast<size_t>(r)].ProfileCombo->isHidden(); }

void TLuvo2SettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // While pirItems_ is empty the lists have not been set up, so there is nothing to refresh.
    // UpdateRegliCount alone is enough, as it runs UpdatePirProfile at its end.
    if (!pirItems_.empty()) UpdateRegliCount();
}

void TLuvo2SettingsPage::DeviceProfileInit() {
    DevProfileLabel->setText(L("Base/Config/ConfigProfile"));
    PirProfileGroup->setTitle(L("Luvo/RxPir/Config/PresensSensor"));
    PirProfileLabel->setText(L("Base/Config/ConfigProfile"));
    RegliGroup->setTitle(L("Luvo/Info/ObjTypeRegli"));
    CountLabel->setText(L("Luvo/Regli/Config/RegliCount"));
    pirItems_ = PirProfileItems(model_.DeviceFeatures);
    pirTag_ = kFilling;
    // Filled with no selection; UpdatePirProfile then selects the item that matches the model.
    PutProfileItems(PirProfileCombo, pirItems_, -1);
    pirTag_ = 0;
    // -1 marks the lists as not built. They depend on the device's features as well, while the key
    // is derived from the control code alone, so without this reset a list made for other features
    // could be kept.
    pirControlKey_.fill(-1);
    // The record editor is a developer's tool of the second layout.
    const bool recEditor = model_.Regli2Used && (BetaFcnOn() || DbgFcnOn() || DbgModeOn());
    grInitCfgRecSetupBtn(CfgRecListBtn, kCfgRecEditorMode, recEditor);
    CfgRecListBtn->setVisible(recEditor);
    UpdateCfgRecListBtn();
    UpdatePirProfile();
    // Comes after UpdatePirProfile and repeats it, because which regulator rows are shown is
    // settled only here.
    UpdateRegliCount();
}

void TLuvo2SettingsPage::UpdatePirProfile() {
    // A refresh that is already running makes this call do nothing; it is not queued.
    if (pirTag_ > 0) return;
    pirTag_ = kFilling;
    PirProfileGroup->setVisible(model_.HasFeature(lf2PIREN0));
    const uint32_t code = PirProfileCode(model_);
    if (!ComboDroppedDown(PirProfileCombo)) {
        // A setting without an item of its own gets no item that would look like a choice: the
        // list says it in words, never as an empty box.
        const int32_t index = PirProfileIndex(pirItems_, code);
        ShowUnlisted(PirProfileCombo, index, code);
    }
    for (int r = 0; r < kRegulators; ++r) {
        const auto i = static_cast<size_t>(r);
        TRegliPanel& p = Panels[i];
        const uint32_t control = PirControlCode(model_, r);
        const auto key = static_cast<int64_t>(PirControlListKey(control));
        // The items are rebuilt only when the key of the control code changes. Other refreshes
        // keep the list and merely select in it again.
        if (key != pirControlKey_[i]) {
            pirControlItems_[i] = PirControlItems(r, control, model_.DeviceFeatures);
            PutProfileItems(p.PirControlCombo, pirControlItems_[i], -1);
            pirControlKey_[i] = key;
        }
        if (!ComboDroppedDown(p.PirControlCombo)) {
            // A reaction without an item of its own is said in words, as the profile is.
            const int listed = static_cast<int>(pirControlItems_[i].size());
            ComboTrimItems(p.PirControlCombo, listed);
            // An empty list is answered with -1 directly, so the index lookup is made only on a
            // list that has items.
            ShowUnlisted(p.PirControlCombo, listed > 0 ? PirControlIndex(pirControlItems_[i], control) : -1, control);
        }
        // A PIR profile code of 0 hides the reaction in each row, whatever the regulator is set
        // to. PanelShown reads what UpdateRegliCount last set, so the rows must be settled before
        // this runs.
        const bool shown = PanelShown(r) && code != 0;
        // The text holds a "%" where the number belongs; regulators count from 0 in the code and
        // from 1 on screen, so r = 0 reads as 1.
        p.PirControlLabel->setText(L("Luvo/RxPir/Config/RegControlX").replace("%", QString::number(r + 1)));
        p.PirControlLabel->setVisible(shown);
        p.PirControlCombo->setVisible(shown);
    }
    pirTag_ = 0;
}

void TLuvo2SettingsPage::FillRegliProfileCombo(int32_t regulator, QComboBox* combo) {
    const auto& shadow = model_.NastaveniRegLi[static_cast<size_t>(regulator)];
    // Item 0 is selected regardless of the shadow, so the combo shows whatever RegliProfileItems
    // puts first.
    PutProfileItems(combo, RegliProfileItems(shadow, regulator, RegliCapsOf(model_), false), 0);
}

void TLuvo2SettingsPage::UpdateRegliCount() {
    // Re-entry does happen: when the last regulator goes while its tab is open, UpdateRegliTabs
    // turns to the settings page, whose showEvent calls this method again.
    if (regliTag_ > 0) return;
    regliTag_ = kFilling;
    const int32_t count = ActiveRegliCount(model_);
    // The device's number of regulators bounds the radios and is held to 0..4, whatever the model
    // reports.
    const int32_t regulators = std::clamp(model_.PocetRegli, 0, kRegulators);
    form_.UpdateRegliTabs();
    for (int t = 0; t <= kRegulators; ++t) {
        QRadioButton* radio = CountRadios[static_cast<size_t>(t)];
        radio->setVisible(t <= regulators);
        // Radios of one parent exclude each other: Qt ignores unchecking the checked one, which
        // goes out only when another is checked.
        radio->setChecked(t == count);
    }
    for (QPushButton* button : {CountMinusBtn, CountPlusBtn}) {
        button->setVisible(regulators > 0);
        button->setEnabled(count > 0 && count < regulators);
    }
    for (int r = 0; r < kRegulators; ++r) {
        const auto i = static_cast<size_t>(r);
        TRegliPanel& p = Panels[i];
        const bool enabled = (RegliCfgByte(model_.NastaveniRegLi[i], 1) & 0x80) != 0;
        // An enabled regulator beyond the count keeps its row. With a count of 2 and regulator 4
        // enabled, rows 1, 2 and 4 are shown.
        const bool shown = r < count || enabled;
        p.ProfileLabel->setVisible(shown);
        p.ProfileCombo->setVisible(shown);
        QString caption = L("Luvo/Regli/Config/ProfileForControllerX").replace("%", QString::number(r + 1));
        const TTOLKObject* object = model_.RegulatorObject(r);
        // Without an object to ask, regulator r is taken to have object index r + 2, so the first
        // one reads name 2. The range is checked next, before the index reaches the name array.
        const int32_t objIndex = object ? object->Index : r + 2;
        if (objIndex >= 0 && objIndex < TLuvo2SetupModel::kNames) {
            const std::string& name = model_.JmenoKanalu[static_cast<size_t>(objIndex)];
            // The device names an unnamed object "?".
            if (!name.empty() && name != "?") caption += " - " + Q(name);
        }
        p.ProfileLabel->setText(caption);
        FillRegliProfileCombo(r, p.ProfileCombo);
        p.TxModeBtn->setVisible(shown && model_.RegliWithDALI);
        if (shown) {
            const TTxModeButton tx = UpdateTxModeButton(model_.NastaveniRegLi[i]);
            p.TxModeBtn->setText(Q(tx.Caption));
            p.TxModeBtn->setToolTip(Q(tx.Hint));
            // The tag is kept on the button, from where DevProfileReg0TxModeBtnClick hands it to
            // the model's side. Caption, hint and tag must therefore be set together.
            p.TxModeBtn->setProperty("Tag", tx.Tag);
            p.TxModeBtn->setEnabled(tx.Enabled);
        }
    }
    // Released before the follow-up calls; UpdatePirProfile has its own guard and must come after
    // the loop has set the rows' visibility.
    regliTag_ = 0;
    UpdateCfgRecListBtn();
    UpdatePirProfile();
}

void TLuvo2SettingsPage::UpdateCfgRecListBtn() {
    // The editor does not open over an empty list: the button says why instead of doing nothing.
    const std::string refusal = CfgRecEditorRefusalKey(model_.Prvek, model_.CfgRec);
    // An empty key means the editor would open; a non-empty one is the language key of the reason,
    // shown as the hint.
    CfgRecListBtn->setEnabled(refusal.empty());
    CfgRecListBtn->setToolTip(refusal.empty() ? Q(TTOLKCfgRecUI::getText(72)) : L(refusal.c_str()));
}

void TLuvo2SettingsPage::DevProfileComboChange() {
    // The choice is kept in no memory: it only marks the device's settings to be written.
    model_.CfgBoxClick();
}

void TLuvo2SettingsPage::DevProfilePirComboChange(int32_t regulator, int index) {
    // Index -1 means no item, so there is no code to read.
    if (pirTag_ > 0 || index < 0) return;
    // The shown number of a setting without an item keeps that setting: nothing is written.
    const bool number = regulator < 0 ? !Listed(pirItems_, CodeOf(PirProfileCombo, index))
                                      : index >= static_cast<int>(pirControlItems_[static_cast<size_t>(regulator)].size());
    if (number) {
        UpdatePirProfile();
        return;
    }
    // The choice functions report whether the model took the code. If not, the refresh below puts
    // the combo back.
    const bool written = regulator < 0 ? ChoosePirProfile(model_, CodeOf(PirProfileCombo, index))
                                       : ChoosePirControl(model_, regulator,
                                                          CodeOf(Panels[static_cast<size_t>(regulator)].PirControlCombo, index));
    if (!written) {
        UpdatePirProfile();  // the combo shows the shadow again
        return;
    }
    // The hook installed by AttachLuvo2SettingsPage already runs UpdatePirProfile, so the direct
    // call is needed only when no hook is set.
    if (form_.Hooks.UpdatePirPage) form_.Hooks.UpdatePirPage();
    else UpdatePirProfile();
}

void TLuvo2SettingsPage::DevProfileRegCount1BoxClick(int32_t tag, int32_t step) {
    if (regliTag_ > 0) return;
    // Radios pass the wanted count with step 0, the buttons a step of -1 or +1; the target is
    // worked out from the count currently in use.
    const int32_t target = RegliCountTarget(ActiveRegliCount(model_), tag, step);
    if (!SetRegliCount(model_, target)) {
        UpdateRegliCount();  // a radio clicked in vain shows the count in use again
        return;
    }
    RefreshAfterRegliChange();
}

void TLuvo2SettingsPage::DevProfileReg0ModeComboChange(int32_t regulator, int index) {
    if (regliTag_ > 0 || index < 0) return;
    // The settings page offers profiles only to the regulators the device has.
    if (regulator < model_.PocetRegli)
        ApplyRegliProfile(model_, regulator, CodeOf(Panels[static_cast<size_t>(regulator)].ProfileCombo, index));
    // Runs even when the profile was not applied, so the combo returns to what the shadow holds.
    RefreshAfterRegliChange();
}

void TLuvo2SettingsPage::DevProfileReg0TxModeBtnClick(int32_t regulator) {
    if (regliTag_ > 0) return;
    const auto i = static_cast<size_t>(regulator);
    QPushButton* button = Panels[i].TxModeBtn;
    if (!button->isEnabled()) return;
    TxModeButtonClick(model_.NastaveniRegLi[i], button->property("Tag").toInt());
    // The click edits the regulator's shadow alone, without the model, so the change has to be
    // flagged here or the model would not learn of it from this handler.
    model_.ChangeObjRegLiX[i] = true;
    RefreshAfterRegliChange();
}

void TLuvo2SettingsPage::CfgRecListBtnClick() {
    // When the editor does not report success, the method ends before the flag is set and the
    // pages are redrawn.
    if (!Editor || !ShowCfgRecEditor(*Editor, model_.Prvek, model_.CfgRec, kCfgRecEditorMode)) return;
    model_.ChangeCfgRec = true;
    if (form_.Hooks.UpdateRegliPage) form_.Hooks.UpdateRegliPage();
    if (form_.Hooks.UpdateLightPage) form_.Hooks.UpdateLightPage();
}

void TLuvo2SettingsPage::RefreshAfterRegliChange() {
    // The regulator page's refresh runs UpdateRegliCount first (see AttachLuvo2SettingsPage).
    if (form_.Hooks.UpdateRegliPage) form_.Hooks.UpdateRegliPage();
    else UpdateRegliCount();
}

TLuvo2SettingsPage* AttachLuvo2SettingsPage(TLuvo2SetupForm& form) {
    // Below the device-wide groups, above the timing log; four regulators may need more room
    // than the page has, so the profiles scroll.
    auto* scroll = new TProfilesScroll(form.SettingsPage);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);  // the page's own background shows
    auto* page = new TLuvo2SettingsPage(form, scroll);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);  // setWidget turned it on
    // The log may be absent from the layout, in which case indexOf gives -1 and the profiles are
    // appended at the end.
    const int at = form.SettingsLayout->indexOf(form.LogList);
    form.SettingsLayout->insertWidget(at < 0 ? form.SettingsLayout->count() : at, scroll, 1);
    // BuildControls ends this layout with a stretch item. Left at 1, it would share the spare
    // height with the profiles.
    form.SettingsLayout->setStretch(form.SettingsLayout->count() - 1, 0);  // the profiles take the room
    form.Hooks.DeviceProfileInit = [page] { page->DeviceProfileInit(); };
    // The earlier hook is copied before the member is replaced. Calling through the member from
    // inside the lambda would make it call itself without end.
    std::function<void()> pirPage = form.Hooks.UpdatePirPage;
    form.Hooks.UpdatePirPage = [page, pirPage] {
        page->UpdatePirProfile();
        if (pirPage) pirPage();
    };
    std::function<void()> regliPage = form.Hooks.UpdateRegliPage;
    form.Hooks.UpdateRegliPage = [page, regliPage] {
        // The count goes first, since it also sets the tabs and the chosen regulator that the
        // regulator page then displays.
        page->UpdateRegliCount();
        if (regliPage) regliPage();
    };
    return page;
}
