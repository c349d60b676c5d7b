// The settings page of the second-generation regulator dialog offscreen: the profile groups with
// one and with four regulators in use, the regulator tabs and their captions, a count change
// that moves the regulator page, profiles, count and DALI transmission reaching the objects and
// the DALI link table on OK, the PIR profiles, the regulator page's template combo and the
// configuration-record editor.
#include "gui/devices/lightreg/luvo2_settings_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/devices/dali_ac.h"
#include "core/devices/lightreg/luvo2_profiles.h"
#include "core/model/app_mode_flags.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/setup/cfg_rec_editor.h"
#include "core/setup/cfg_rec_ui.h"
#include "core/model/language.h"
#include "gui/common/combo_data.h"
#include "gui/devices/lightreg/luvo2_pir_page.h"
#include "gui/devices/lightreg/luvo2_regli_page.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Device builds a regulator with a chosen number of regulators in use, and each test opens the
// setup form over it, normally on the settings page. Choices made there go into the form's model
// and are shown at once by the other pages; the objects' configuration changes only on OK. Tests
// therefore look at form.model or the widgets before OK and at MemConfig and its state afterwards.
class Luvo2SettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        // The message list belongs to the shared test context and would still hold what earlier
        // tests showed.
        TestCtx().messages->shown.clear();
    }
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }

    // Four second-layout regulators behind a DALI controller; the first `inUse` are enabled.
    // The PIR switches on and off, sends its state and switches on after power-up.
    static std::unique_ptr<TTOLKElementLuvo2> Device(int inUse) {
        // The five listed channels become objects 2 to 6: the four regulators and then the DALI
        // controller. Object 0 is the PIR. A regulator's object index is thus its zero-based
        // number plus 2.
        auto device = MakeLuvo2Device(0x9E2456, {20, 20, 20, 20, 8});
        device->ObjectOfIndex(0)->MemConfig = {67, 0x90, 0x60, 40, 100, 45, 0, 0};
        for (int i = 2; i <= 5; ++i) {
            TTOLKObject* o = device->ObjectOfIndex(i);
            // Sets the length to 22 as well as the zeros; the PIR reaction is later read from the
            // last two bytes, 20 and 21.
            o->MemConfig.assign(22, 0);
            o->MemConfig[0] = 20;
            // Bit 7 is the enable bit. With inUse 2, objects 2 and 3 get 0x80 and objects 4 and 5
            // get 0, so the regulators in use are without gaps from the first.
            o->MemConfig[1] = i - 2 < inUse ? 0x80 : 0x00;
            o->MemConfig[3] = 0x10;  // low level on a curve
            // Gives 1, 3, 5 and 7, so that each regulator's byte can be told from the others'.
            o->MemConfig[5] = static_cast<uint8_t>(2 * (i - 2) + 1);
            o->MemConfig[6] = 0x90;
        }
        // Object 3 is the second regulator; its name is expected in the caption of panel 1 and in
        // the name field of tab 1.
        device->NastavNazev(3, "Window row");
        TTOLKObject* ac = device->ObjectOfIndex(6);
        ac->MemConfig.assign(16, 0);
        ac->MemConfig[0] = 8;
        SetMem6(*device, Mem6Image(176, {{8, {16, 0x0F, 48, 0x3F}}}));
        return device;
    }

    // Chooses an item as a user would. setCurrentIndex does not emit activated, which Qt keeps for
    // the user's own choice, so it is emitted here to reach handlers connected to it. The item is
    // found by its code, which keeps the tests independent of the order in the list. A failed
    // ASSERT leaves only this function, not the calling test.
    static void Pick(QComboBox* combo, uint32_t code) {
        const int index = combo->findData(static_cast<int>(code));
        ASSERT_GE(index, 0) << std::hex << code;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static void Save(QWidget& w, const QString& name) { SaveTestPicture(w.grab(), name); }
};

// The same dialog is checked with one regulator and, after a click, with four. The panels and tabs
// for all four exist from the start and are only shown or hidden, which is why the hidden ones can
// be asked about.
TEST_F(Luvo2SettingsPageTest, OneRegulatorThenFourWithTheirTabs) {
    auto device = Device(1);
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    TLuvo2SettingsPage& page = *form.ProfileSheet;
    ASSERT_EQ(form.PageControl->currentWidget(), form.SettingsPage);
    EXPECT_TRUE(page.PirProfileGroup->isVisible());
    EXPECT_EQ(page.PirProfileCombo->currentText(), "switch on and off, state sent, time and light as set");
    for (int t = 0; t <= 4; ++t) {
        // These buttons are indexed by the count itself, so index 0 means no regulator, while
        // Panels and RegTabs are indexed by the zero-based regulator.
        EXPECT_TRUE(page.CountRadios[static_cast<size_t>(t)]->isVisible()) << t;
        EXPECT_EQ(page.CountRadios[static_cast<size_t>(t)]->isChecked(), t == 1) << t;
    }
    EXPECT_TRUE(page.CountMinusBtn->isEnabled());
    EXPECT_TRUE(page.CountPlusBtn->isEnabled());
    EXPECT_TRUE(page.Panels[0].ProfileCombo->isVisible());
    for (int r = 1; r < 4; ++r) EXPECT_FALSE(page.Panels[static_cast<size_t>(r)].ProfileCombo->isVisible()) << r;
    EXPECT_EQ(page.Panels[0].ProfileLabel->text(), "Profile of regulator 1");
    EXPECT_EQ(page.Panels[0].TxModeBtn->text(), "DALI");
    EXPECT_EQ(page.Panels[0].ProfileCombo->currentIndex(), 0);
    EXPECT_TRUE(page.Panels[0].PirControlCombo->isVisible());
    EXPECT_EQ(page.Panels[0].PirControlCombo->currentText(), "No reaction");
    EXPECT_FALSE(page.CfgRecListBtn->isVisible()) << "a developer's tool";
    QTabWidget* pages = form.PageControl;
    // With a single regulator the tab has no number; it becomes "Regulator [1]" once there are
    // more.
    EXPECT_EQ(pages->tabText(pages->indexOf(form.RegTabs[0])), "Regulator");
    for (int r = 1; r < 4; ++r) EXPECT_FALSE(pages->isTabVisible(pages->indexOf(form.RegTabs[static_cast<size_t>(r)])));
    CheckPicture(form, "luvo2_settings_one_regulator.png");
    Save(form, "luvo2_settings_one_regulator.png");

    page.CountRadios[4]->click();
    EXPECT_TRUE(page.CountRadios[4]->isChecked());
    // Four is the highest count, so there is nothing left to add.
    EXPECT_FALSE(page.CountPlusBtn->isEnabled());
    for (int r = 0; r < 4; ++r) {
        const auto i = static_cast<size_t>(r);
        EXPECT_TRUE(page.Panels[i].ProfileCombo->isVisible()) << r;
        EXPECT_TRUE(pages->isTabVisible(pages->indexOf(form.RegTabs[i]))) << r;
        EXPECT_EQ(pages->tabText(pages->indexOf(form.RegTabs[i])), r == 0 ? "Regulator [1]" : QString(" [%1]").arg(r + 1));
    }
    EXPECT_EQ(page.Panels[1].ProfileLabel->text(), "Profile of regulator 2 - Window row");
    EXPECT_EQ(form.PageControl->currentWidget(), form.SettingsPage) << "the count stays on the settings page";
    QApplication::processEvents();  // the new panels are laid out as a user sees them
    CheckPicture(form, "luvo2_settings_four_regulators.png");
    Save(form, "luvo2_settings_four_regulators.png");

    form.PageControl->setCurrentWidget(form.RegTabs[1]);
    // There is one regulator page for all the regulators, and it is moved into the tab that is
    // opened. Its fields must then show the regulator of that tab.
    EXPECT_EQ(form.RegSheet->parentWidget(), form.RegTabs[1]);
    EXPECT_EQ(form.model.VybranaRegli, 1);
    EXPECT_EQ(form.RegChNameEdit->text(), "Window row");
    QApplication::processEvents();
    Save(form, "luvo2_regulator_tabs.png");  // the regulator page scrolls inside its tab: no cut-off check
}

// Starting with no regulator in use, the test enables two, gives the second a fixed profile and
// changes the first one's transmission. After OK it checks three things: the bytes of the two
// regulators, that the unused ones were left alone, and that the DALI table agrees with the new
// count.
TEST_F(Luvo2SettingsPageTest, ProfileCountAndTransmissionReachTheRegulatorsAndTheLinkTableOnOk) {
    auto device = Device(0);
    // Copied before the form is opened, to be compared with the fourth regulator after OK.
    const Bytes fourth = device->ObjectOfIndex(5)->MemConfig;
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    TLuvo2SettingsPage& page = *form.ProfileSheet;
    EXPECT_TRUE(page.CountRadios[0]->isChecked());
    EXPECT_FALSE(page.CountPlusBtn->isEnabled()) << "enabled only with a regulator in use";

    page.CountRadios[2]->click();
    ASSERT_TRUE(page.Panels[1].ProfileCombo->isVisible());
    Pick(page.Panels[1].ProfileCombo, 0x3AC83CF4);  // fixed outputs 100 % and 30 %
    EXPECT_EQ(page.Panels[1].ProfileCombo->currentIndex(), 0);
    EXPECT_EQ(page.Panels[1].ProfileCombo->currentText(), "Fixed output levels (100 %; 30.0 %)");
    // Enabling the regulator through the count turned the radio on as well; the click below takes
    // it away again.
    EXPECT_EQ(page.Panels[0].TxModeBtn->text(), "D+RF");
    page.Panels[0].TxModeBtn->click();
    EXPECT_EQ(page.Panels[0].TxModeBtn->text(), "DALI");
    form.OKButton->click();
    // The checks below read what OK stored, so they would mean nothing if the dialog had not been
    // accepted.
    ASSERT_EQ(form.result(), QDialog::Accepted);

    const TTOLKObject* first = device->ObjectOfIndex(2);
    EXPECT_EQ(first->MemConfigState, msChange);
    // 0x84 is the enable bit 0x80 together with 0x04 for the repeating.
    EXPECT_EQ(first->MemConfig[1], 0x84) << "enabled and repeated; the transmission button took the radio away";
    // The device started with 0x10, the low level on a curve; 0x40 is added for the normal level.
    // The second regulator's 0xA0 is made of the two corresponding bits for fixed levels, 0x80 and
    // 0x20.
    EXPECT_EQ(first->MemConfig[3], 0x50) << "both levels on curves";
    EXPECT_EQ(first->MemConfig[5], 1);
    EXPECT_EQ(first->MemConfig[6], 0);
    const TTOLKObject* second = device->ObjectOfIndex(3);
    EXPECT_EQ(second->MemConfigState, msChange);
    EXPECT_EQ(second->MemConfig[1] & 0x80, 0x80);
    EXPECT_EQ(second->MemConfig[3], 0xA0) << "both levels fixed";
    // Levels are stored in half percents: 100 % is 200 here, and 30 % is 60 in byte 5.
    EXPECT_EQ(second->MemConfig[6], 200);
    EXPECT_EQ(second->MemConfig[5], 60);
    EXPECT_EQ(second->MemConfig[4] & 0x80, 0x80) << "locked";
    // The third regulator was not part of the chosen count, so it must not be marked for writing.
    EXPECT_EQ(device->ObjectOfIndex(4)->MemConfigState, msRead);
    EXPECT_EQ(device->ObjectOfIndex(5)->MemConfig, fourth);
    EXPECT_NE(device->MemType6.State, msRead) << "the DALI link table is marked for writing";
    // Reads the link table back from the device after OK. IsDDActive is asked with zero-based
    // regulators: the two in use are active, the third is not.
    TDALIAC ac(device.get());
    EXPECT_TRUE(ac.IsDDActive(0));
    EXPECT_TRUE(ac.IsDDActive(1));
    EXPECT_FALSE(ac.IsDDActive(2));
}

// Lowering the count while an unused regulator's tab is open has to move the page to the last
// regulator still in use. The test calls the count handler directly, since the settings page is
// not the one shown.
TEST_F(Luvo2SettingsPageTest, FewerRegulatorsMoveTheRegulatorPageWithoutAPageChange) {
    auto device = Device(4);
    TLuvo2SetupForm form(nullptr, *device, false, 5);  // regulator [4]
    form.show();
    ASSERT_EQ(form.PageControl->currentWidget(), form.RegTabs[3]);
    int refreshes = 0;
    // A copy of the hook is kept because the counting one replaces it; calling the hook by its
    // name from inside would call the counter again without end.
    const std::function<void()> inner = form.Hooks.UpdateRegliPage;
    form.Hooks.UpdateRegliPage = [&refreshes, inner] {
        ++refreshes;
        inner();
    };
    // With a second argument of 0 the first is the new count. Otherwise the second is a step from
    // the present count, so the later (0, -1) goes from two regulators to one, and (0, 0) means
    // none.
    form.ProfileSheet->DevProfileRegCount1BoxClick(2, 0);
    // Hiding tabs can make Qt change the current one by itself. Each such change would refresh the
    // page again if it were taken for the user's.
    EXPECT_EQ(refreshes, 1) << "the tabs' rearrangement is no page change";
    EXPECT_EQ(form.PageControl->currentWidget(), form.RegTabs[1]);
    EXPECT_EQ(form.RegSheet->parentWidget(), form.RegTabs[1]);
    EXPECT_EQ(form.model.VybranaRegli, 1);
    EXPECT_EQ(form.RegChNameEdit->text(), "Window row");
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.RegTabs[2])));

    form.ProfileSheet->DevProfileRegCount1BoxClick(0, -1);
    EXPECT_EQ(form.PageControl->currentWidget(), form.RegTabs[0]);
    EXPECT_EQ(form.PageControl->tabText(form.PageControl->indexOf(form.RegTabs[0])), "Regulator");
    EXPECT_EQ(form.RegChNameLabel->text(), "Regulator [1]");

    form.ProfileSheet->DevProfileRegCount1BoxClick(0, 0);
    EXPECT_EQ(form.PageControl->currentWidget(), form.SettingsPage) << "no regulator left to show";
    EXPECT_FALSE(form.RegChNameEdit->isVisible());
}

// Page 5 asks for the fourth regulator, but only two are in use, so the dialog falls back to the
// second. With none in use there is no regulator tab to fall back to and the settings page opens.
TEST_F(Luvo2SettingsPageTest, OpeningOnARegulatorNotInUseShowsTheLastInUse) {
    auto two = Device(2);
    TLuvo2SetupForm form(nullptr, *two, false, 5);  // regulator [4]
    form.show();
    EXPECT_EQ(form.PageControl->currentWidget(), form.RegTabs[1]);
    EXPECT_EQ(form.model.VybranaRegli, 1);

    auto none = Device(0);
    TLuvo2SetupForm empty(nullptr, *none, false, 2);
    empty.show();
    EXPECT_EQ(empty.PageControl->currentWidget(), empty.SettingsPage);
}

// A PIR setting no profile item stands for (switch on only with the trimmers) is said in words,
// not as an empty box nor as an item that would look like a choice; the items still choose their
// settings.
TEST_F(Luvo2SettingsPageTest, PirSettingWithoutAProfileIsSaidInWords) {
    auto device = Device(2);
    device->ObjectOfIndex(0)->MemConfig[1] = 0x80;
    device->ObjectOfIndex(0)->MemConfig[2] = 0x10;
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    TLuvo2SettingsPage& page = *form.ProfileSheet;
    // Worked out from the model by the same function the profiles use, so the expected texts below
    // carry no number of their own.
    const uint32_t code = PirProfileCode(form.model);
    EXPECT_EQ(page.PirProfileCombo->currentIndex(), -1);
    // Qt shows the placeholder text of a box while its index is -1, so this is what the user sees
    // in place of an item.
    EXPECT_EQ(page.PirProfileCombo->placeholderText(), QStringLiteral("Value %1, not one of these").arg(code));
    EXPECT_EQ(page.PirProfileCombo->toolTip(),
              QStringLiteral("The device holds the value %1, which this list has no item for. It is kept until you "
                             "choose an item.")
                  .arg(code));
    for (int i = 0; i < page.PirProfileCombo->count(); ++i)
        EXPECT_FALSE(page.PirProfileCombo->itemText(i).startsWith('(')) << "no item for the number";
    // Checked before the choice below, which is meant to change the setting.
    EXPECT_FALSE(form.model.ChangeObjPIR) << "showing it keeps the setting";
    Pick(page.PirProfileCombo, 0x4300);
    EXPECT_EQ(page.PirProfileCombo->currentText(), "switch on only, state sent, time and light as set");
    // The explanation belongs to the unlisted value and has to go once a real item is chosen.
    EXPECT_TRUE(page.PirProfileCombo->toolTip().isEmpty());
}

// A regulator's PIR reaction without an item of its own (the trimmer mode while the PIR only
// switches on) is said in words as the profile is; an item still writes its reaction.
TEST_F(Luvo2SettingsPageTest, PirReactionWithoutAnItemIsSaidInWordsAndWritesNothing) {
    auto device = Device(2);
    device->ObjectOfIndex(0)->MemConfig[1] = 0x90;  // on, state sent
    device->ObjectOfIndex(0)->MemConfig[2] = 0x08;  // trimmer mode, switch on only
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    TLuvo2SettingsPage& page = *form.ProfileSheet;
    QComboBox* second = page.Panels[1].PirControlCombo;
    ASSERT_TRUE(second->isVisible());
    // The 1 is the zero-based index of the second regulator.
    const uint32_t code = PirControlCode(form.model, 1);
    EXPECT_EQ(second->currentIndex(), -1);
    EXPECT_EQ(second->placeholderText(), QStringLiteral("Value %1, not one of these").arg(code));
    // The lists differ between the regulators: this one has a single item that does not match the
    // setting, while the first regulator's list contains the same setting.
    EXPECT_EQ(second->count(), 1) << "the trimmer item alone";
    EXPECT_FALSE(page.Panels[0].PirControlCombo->currentText().isEmpty()) << "the first regulator's list has it";
    EXPECT_FALSE(form.model.ChangeObjPIR) << "showing it keeps the setting";
    EXPECT_FALSE(form.model.ChangeObjRegLiX[1]);

    Pick(second, 0x2900);
    // The reaction is chosen on a regulator's panel, yet this item also changes the PIR's own
    // setting, so the PIR object has to be written.
    EXPECT_TRUE(form.model.ChangeObjPIR) << "an item is written";
}

// The PIR profile decides which reactions a regulator can be given. The test therefore picks the
// profile first, then a reaction from the list it brings, and at last switches the PIR off to see
// what is kept on OK.
TEST_F(Luvo2SettingsPageTest, PirProfileAndPirControlChoices) {
    auto device = Device(2);
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    TLuvo2SettingsPage& page = *form.ProfileSheet;
    Pick(page.PirProfileCombo, 0x4300);  // switch on only, sent, as set
    EXPECT_EQ(form.model.NastaveniPIR[3], 0x40);
    // The model is shared by the pages, so a choice made here must also refresh the PIR page.
    EXPECT_EQ(form.PirControls->ModeCombo->currentIndex(), 1) << "the PIR page shows the new mode";
    QComboBox* control = page.Panels[1].PirControlCombo;
    EXPECT_EQ(control->count(), 8) << "the switch-on-only list";
    // Stored as 0x04 in byte 20 and 0x00 in byte 21 of object 3, as checked after OK.
    Pick(control, 0x40100);  // presence switches to normal
    EXPECT_EQ(control->currentText(), "Presence switches to normal");
    // The first regulator's reaction must not follow the second one's.
    EXPECT_EQ(page.Panels[0].PirControlCombo->currentText(), "No reaction");

    Pick(page.PirProfileCombo, 0);
    EXPECT_FALSE(page.Panels[0].PirControlCombo->isVisible()) << "no PIR, no reactions";
    form.OKButton->click();
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig[1], 0x00);
    // Switching the PIR off clears byte 1 but keeps the switch-on-only mode chosen before it.
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig[2], 0x40);
    // The reaction chosen for the second regulator is still written, although its box was hidden
    // when the PIR went off.
    EXPECT_EQ(device->ObjectOfIndex(3)->MemConfig[20], 0x04);
    EXPECT_EQ(device->ObjectOfIndex(3)->MemConfig[21], 0x00);
    // Nothing was chosen for the first regulator, so its object is not marked.
    EXPECT_EQ(device->ObjectOfIndex(2)->MemConfigState, msRead);
}

// The device-profile choice is kept nowhere: it only says the device's settings are to be
// written, which OK then does as they stand; bytes written as they were are nothing to send, so
// the OK marks nothing, and leaves the objects alone.
TEST_F(Luvo2SettingsPageTest, DeviceProfileChoiceWritesTheSettingsAsTheyStand) {
    auto device = Device(2);
    // Copied before the dialog opens, for the comparison after OK.
    const Bytes base = device->MemBase.Mem;
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    TLuvo2SettingsPage& page = *form.ProfileSheet;
    QComboBox* profile = page.DevProfileCombo;
    ASSERT_EQ(profile->count(), 4);
    EXPECT_EQ(profile->itemText(0), "Users full config");
    EXPECT_EQ(profile->itemText(1), "Only move detect");
    EXPECT_EQ(profile->itemText(2), "Only regulator");
    EXPECT_EQ(profile->itemText(3), "Only curve regulator");
    EXPECT_EQ(profile->currentIndex(), 0);
    EXPECT_TRUE(profile->isVisibleTo(&form));
    EXPECT_FALSE(form.model.ChangeConfig) << "opening changes nothing";

    profile->setCurrentIndex(2);
    // Emitted by hand, as setting the index does not count as a user's choice in Qt.
    emit profile->activated(2);
    EXPECT_TRUE(form.model.ChangeConfig);
    form.OKButton->click();
    EXPECT_EQ(device->MemBase.Mem, base) << "the device's settings are written as they stand";
    EXPECT_EQ(device->MemBase.State, msRead) << "an OK that changes nothing marks nothing";
    // Covers the PIR, object 1 and the four regulators.
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(device->ObjectOfIndex(i)->MemConfigState, msRead) << i;
}

// The template list works like a menu: each activation carries out a command on the open
// regulator, here the second, and the list is then made up anew. Item 1 is "Lock the profile"
// before and "Regulator off" after, so an index is only valid until the next activation.
TEST_F(Luvo2SettingsPageTest, RegulatorPageTemplateComboAppliesAProfile) {
    auto device = Device(2);
    TLuvo2SetupForm form(nullptr, *device, false, 3);  // regulator [2]
    form.show();
    TLuvo2RegliPage& regli = *form.RegliPage;
    // The lock is recognised below by this box being disabled, so it has to be enabled first.
    ASSERT_TRUE(regli.NormalTypeCombo->isEnabled());
    EXPECT_EQ(regli.TemplateCombo->itemText(1), "Lock the profile");
    // The signal alone is enough; the list's current index is not changed.
    emit regli.TemplateCombo->activated(1);
    EXPECT_FALSE(regli.NormalTypeCombo->isEnabled()) << "locked";
    EXPECT_EQ(ComboSelectedData(regli.NormalTypeCombo), 1) << "regulation became curve control";
    EXPECT_EQ(regli.TemplateCombo->itemText(1), "Regulator off") << "no unlock item without the debug-mode setting";
    EXPECT_TRUE(form.model.ChangeObjRegLiX[1]);
    // The command must act on the open regulator only.
    EXPECT_FALSE(form.model.ChangeObjRegLiX[0]);
    form.OKButton->click();
    EXPECT_EQ(device->ObjectOfIndex(3)->MemConfig[4] & 0x80, 0x80);
    // Replaces the 0x90 the device started with, in line with the change from regulation to curve
    // control.
    EXPECT_EQ(device->ObjectOfIndex(3)->MemConfig[6], 0) << "curve 0";
}

// Stands in for the record editor without opening a window. It notes the mode of each call and
// returns the answer set by the test, where true means that the records were changed.
class FakeCfgRecEditor final : public ICfgRecEditorPort {
public:
    bool ShowCfgRecEditor(TTOLKElement*, TTOLKCfgRecord::Head&, int32_t mode, int32_t) override {
        modes.push_back(mode);
        return answer;
    }
    std::vector<int32_t> modes;
    bool answer = false;
};

TEST_F(Luvo2SettingsPageTest, RecordEditorMarksTheListAndRefreshesThePages) {
    // The button for the editor is shown only in debug mode; TearDown switches the mode off again.
    Ctx().appModeFlags.DbgMode = true;
    auto device = Device(1);
    TLuvo2SetupForm form(nullptr, *device, false, 6);
    form.show();
    TLuvo2SettingsPage& page = *form.ProfileSheet;
    ASSERT_TRUE(page.CfgRecListBtn->isVisible());
    auto editor = std::make_unique<FakeCfgRecEditor>();
    // Taken before the pointer is moved into the page, which then owns the editor. It stays valid
    // as long as the page keeps that editor.
    FakeCfgRecEditor& fake = *editor;
    page.Editor = std::move(editor);
    int lightRefreshes = 0;
    // Replaces the light page's refresh altogether, so the count tells whether the record editor
    // asked for it.
    form.Hooks.UpdateLightPage = [&lightRefreshes] { ++lightRefreshes; };
    // The button is disabled while there are no records, so one is added before it can be clicked.
    TTOLKCfgRecord::AddRec(form.model.CfgRec, 1, 8);
    form.Hooks.UpdateRegliPage();  // as the regulator page does after it made a curve

    // The first click is answered with false, as if nothing had been edited: the list must not be
    // marked for writing and no page refreshed. The second, answered with true, must do both.
    page.CfgRecListBtn->click();
    EXPECT_FALSE(form.model.ChangeCfgRec);
    EXPECT_EQ(lightRefreshes, 0);
    fake.answer = true;
    page.CfgRecListBtn->click();
    EXPECT_TRUE(form.model.ChangeCfgRec);
    EXPECT_EQ(lightRefreshes, 1);
    // The editor was called both times, so the difference above comes from its answer and not from
    // a click without effect.
    ASSERT_EQ(fake.modes.size(), 2u);
    EXPECT_EQ(fake.modes[0], 257) << "light-regulator records, curves editable";
}

// The editor opens over no empty list: the button is disabled and says why, told apart by whether
// the configuration memory was read, and comes on once the pages have made a record.
TEST_F(Luvo2SettingsPageTest, RecordEditorButtonSaysWhyItCannotOpen) {
    Ctx().appModeFlags.DbgMode = true;
    auto device = Device(1);
    // The button's usual tip, which must be missing while a reason is shown and return once the
    // button works.
    const QString tip = QString::fromStdString(TTOLKCfgRecUI::getText(72));
    struct Case {
        int32_t memState;
        const char* hintKey;
    };
    // Both cases use the same 160 zero bytes, which give no record, and differ only in the
    // memory's state. The hint therefore has to be chosen by whether the memory was read and not
    // by its content.
    for (const Case c : {Case{0, "Base/Config/CfgRec/NotReadHint"}, Case{msRead, "Base/Config/CfgRec/NoRecordsHint"}}) {
        device->MemConfig.Mem.assign(160, 0);
        device->MemConfig.State = c.memState;
        TLuvo2SetupForm form(nullptr, *device, false, 6);
        form.show();
        TLuvo2SettingsPage& page = *form.ProfileSheet;
        ASSERT_TRUE(page.CfgRecListBtn->isVisible()) << c.hintKey;
        // The empty list is a null pointer; AddRec below makes its first record.
        ASSERT_EQ(form.model.CfgRec, nullptr) << c.hintKey;
        EXPECT_FALSE(page.CfgRecListBtn->isEnabled()) << c.hintKey;
        EXPECT_EQ(page.CfgRecListBtn->toolTip(), QString::fromStdString(LngText(nullptr, c.hintKey)));
        EXPECT_NE(page.CfgRecListBtn->toolTip(), tip);

        auto editor = std::make_unique<FakeCfgRecEditor>();
        FakeCfgRecEditor& fake = *editor;
        page.Editor = std::move(editor);
        TTOLKCfgRecord::AddRec(form.model.CfgRec, 1, 8);
        // Adding the record does not touch the button; this refresh is what enables it and puts
        // the usual tip back.
        form.Hooks.UpdateRegliPage();
        EXPECT_TRUE(page.CfgRecListBtn->isEnabled()) << c.hintKey;
        EXPECT_EQ(page.CfgRecListBtn->toolTip(), tip);
        page.CfgRecListBtn->click();
        // An enabled look is not enough: the click has to reach the editor.
        EXPECT_EQ(fake.modes.size(), 1u) << c.hintKey;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
