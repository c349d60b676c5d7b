// The DALI parts of the second-generation regulator's setup dialog offscreen: the power-on group
// of the settings page and its DALI button, the lamp-error group of the state page with the scan's
// countdown, and the service page of the controller's configuration bytes; what Cancel and OK do
// with the controller's edits, and a device without DALI or without a controller object.
#include "gui/devices/lightreg/luvo2_setup_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_power_on.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/common/control_tags.h"
#include "gui/devices/dali/dali_ac_cfg_groups.h"
#include "gui/devices/lightreg/luvo2_dali_ac_page.h"
#include "gui/devices/lightreg/luvo2_dali_group.h"
#include "gui/devices/lightreg/luvo2_lamp_err_group.h"
#include "gui/devices/lightreg/luvo2_service_panel.h"
#include "gui/devices/lightreg/luvo2_state_page.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// The identifier decides whether the device counts as one with DALI output: the test without DALI
// differs from the one without a controller just by passing another identifier.
constexpr int32_t kDaliId = 0x9E2456;
// Objects 0 and 1 are the PIR and the light sensor. The types given to MakeLuvo2Device follow from
// index 2, so in {20, 8} the regulator is 2 and the controller 3.
constexpr int32_t kAcIndex = 3;
constexpr int kSettingsPage = 6;
// The controller: device groups 1 and 3, standard mode, short address A5, present and active with
// one instance, channel 1 active, one channel, no repeat, the second channel map, power-on mode 1
// with timer code 0x1B.
const Bytes kAcCfg{8, 0x80, 0x05, 0x00, 0x0A, 0xC1, 0x01, 0x41, 0x1B, 0x01, 0, 0, 0, 0, 0, 0};

// A regulator with DALI output: a PIR, a light sensor, an enabled regulator and, with `ac`, the
// DALI controller (object 3) as read from the device, behind a driver that scans lamps.
std::unique_ptr<TTOLKElementLuvo2> DaliDevice(bool ac = true, int32_t id = kDaliId) {
    // Without the controller the list ends at the regulator, and object 3 does not exist.
    auto device = MakeLuvo2Device(id, ac ? Bytes{20, 8} : Bytes{20});
    TTOLKObject* regulator = device->ObjectOfIndex(2);
    regulator->MemConfig.resize(22, 0);
    regulator->MemConfig[1] = 0x80;
    device->MemConfig.Mem.resize(16, 0);
    device->MemConfig.Mem[2] = 0x06;
    device->MemConfig.Mem[3] = 0x05;
    if (ac) {
        TTOLKObject* o = device->ObjectOfIndex(kAcIndex);
        o->MemConfig = kAcCfg;
        // Configuration and state are marked as read, so that a later change of the mark, to 16,
        // shows that an edit is waiting to be written.
        o->MemConfigState = msRead;
        o->MemState = Bytes(14, 0);
        o->MemStateTime = 46000.5;
        o->MemStateState = msRead;
    }
    return device;
}

// Returns a copy of the bytes as they are now, so it has to be called again after each edit. It
// needs the controller object and is not for a device made with `ac` false.
Bytes AcCfg(TTOLKElement& device) { return device.ObjectOfIndex(kAcIndex)->MemConfig; }

class Luvo2DaliTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    // Debug mode lives in the shared context and outlasts a test. Clearing it here, even after a
    // failed assertion, keeps the service page from appearing in tests that expect normal mode.
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }
};

// The power-on setting is a word in bytes 8 and 9, low byte first: 0x1B and 0x01 make 0x011B. The
// mode combo holds the high part in place (0x100) and the timer combo the low part (0x1B), so each
// must leave the other's byte alone.
TEST_F(Luvo2DaliTest, PowerOnModeChangesTheWordThroughTheTaggedControls) {
    auto device = DaliDevice();
    TLuvo2SetupForm form(nullptr, *device, false, kSettingsPage);
    form.show();
    ASSERT_TRUE(form.model.HasFeature(lf2DALIAC));
    TLuvo2DaliGroup& group = *form.DaliGroup;
    // isHidden tells whether the widget itself was hidden, whatever its parents do. isVisible
    // would also be false when the page or window around it is not showing.
    ASSERT_FALSE(group.isHidden());
    EXPECT_EQ(FindControlByTag(group.DALICfgGroup, kDaliPOnTagLabel, 3), group.DALICfgLabel);
    EXPECT_EQ(FindControlByTag(group.DALICfgGroup, kDaliPOnTagMode, 3), group.DALICfgModeCombo);
    EXPECT_EQ(FindControlByTag(group.DALICfgGroup, kDaliPOnTagTimer, 3), group.DALICfgTimerCombo);
    EXPECT_EQ(FindControlByTag(group.DALICfgGroup, kDaliPOnTagOption, 3), group.DALICfgOptionBox);
    EXPECT_EQ(group.DALICfgModeCombo->currentData().toInt(), 0x100);
    EXPECT_EQ(group.DALICfgTimerCombo->currentData().toInt(), 0x1B);
    EXPECT_FALSE(group.DALICfgTimerCombo->isHidden());
    EXPECT_EQ(group.DALICfgBtn->text().toStdString(), LngText(nullptr, "Dimm/Config/D2SearchBtn"));
    // Filling the combos also changes their selection. If that counted as an edit, opening the
    // dialog and pressing OK would mark the controller for writing.
    EXPECT_FALSE(form.model.ChangeObjDaliAC) << "filling is no edit";
    CheckPicture(form, "luvo2_dali_settings.png");

    // Mode 0 clears byte 9. The timer combo disappears, yet its code 0x1B remains in byte 8.
    group.DALICfgModeCombo->setCurrentIndex(group.DALICfgModeCombo->findData(0));
    EXPECT_EQ(AcCfg(*device)[9], 0x00);
    EXPECT_EQ(AcCfg(*device)[8], 0x1B) << "the timer code stays";
    EXPECT_TRUE(form.model.ChangeObjDaliAC);
    EXPECT_TRUE(group.DALICfgTimerCombo->isHidden()) << "mode 0 has no timer";
    form.OKButton->click();
    EXPECT_EQ(AcCfg(*device)[9], 0x00) << "OK keeps the power-on mode";
}

// Writes of the service page: the control, what the user does to it, and the configuration after.
struct ServiceWrite {
    const char* what;
    std::function<void(TDaliAcCfgGroups&)> act;
    // Index into the controller's configuration of the one byte this control may change.
    int byte;
    // The whole byte, not just the changed bits, so a control that disturbs its neighbours fails.
    // In byte 7, for example, 0x41 becomes 0x81 for map index 2 (bits 6-7) and 0x71 for repeat
    // index 3 (bits 4-5), with the low bit kept both times.
    uint8_t after;
};

TEST_F(Luvo2DaliTest, ServiceControlsWriteTheirBitsOfTheirByte) {
    Ctx().appModeFlags.DbgMode = true;
    // Takes a pointer to member because the combo does not exist yet when the table is built; each
    // round makes its own form. The index is also worked out then, by text, by data or as a fixed
    // position.
    const auto select = [](QComboBox* TDaliAcCfgGroups::*combo, std::function<int(QComboBox*)> index) {
        return [combo, index](TDaliAcCfgGroups& g) { (g.*combo)->setCurrentIndex(index(g.*combo)); };
    };
    // A short address is stored doubled: A5 is 0x0A in the starting bytes and A63 is 126, while
    // Mask is 255. A check box flips one bit: device group 2 is bit 1, turning 0x05 into 0x07,
    // channel 3 is bit 2, turning 0x01 into 0x05, and "AC Active" is 0x40, turning 0xC1 into 0x81.
    const std::vector<ServiceWrite> writes{
        {"short address Mask", select(&TDaliAcCfgGroups::DaliACcfgDevShortAddrCombo, [](QComboBox* c) { return c->findText("Mask"); }), 4, 255},
        {"short address A63", select(&TDaliAcCfgGroups::DaliACcfgDevShortAddrCombo, [](QComboBox* c) { return c->findText("0x 7E - A63"); }), 4, 126},
        {"operating mode 0x80", select(&TDaliAcCfgGroups::DaliACcfgDevOpModeCombo, [](QComboBox* c) { return c->findData(0x80); }), 3, 0x80},
        {"channel map index 2", select(&TDaliAcCfgGroups::DaliACcfgDDMapCombo, [](QComboBox*) { return 2; }), 7, 0x81},
        {"repeat index 3", select(&TDaliAcCfgGroups::DaliACcfgDDRepArcCombo, [](QComboBox*) { return 3; }), 7, 0x71},
        {"AC Active off", [](TDaliAcCfgGroups& g) { g.DaliACcfgACActiveBox->click(); }, 5, 0x81},
        {"device group 2", [](TDaliAcCfgGroups& g) { g.DaliACcfgDevGroupBox[1]->click(); }, 2, 0x07},
        {"channel 3 active", [](TDaliAcCfgGroups& g) { g.DaliACcfgDDActiveBox[2]->click(); }, 6, 0x05},
    };
    for (const ServiceWrite& w : writes) {
        // A new device and form for each entry, so edits do not add up and every result can be
        // compared with the same starting bytes.
        auto device = DaliDevice();
        TLuvo2SetupForm form(nullptr, *device, false, kSettingsPage);
        TLuvo2DaliAcPage& page = *form.DaliAcPage;
        ASSERT_FALSE(page.isHidden()) << "debug mode and a controller";
        ASSERT_TRUE(form.AdvanceBitBtn->isEnabled());
        EXPECT_EQ(page.Groups->DaliACcfgACActiveBox->text(), "AC Active");
        EXPECT_EQ(page.Groups->DaliACcfgDDActiveLabel->text(), "DDActive (povoleni pristupu k DALI):");
        ASSERT_FALSE(form.model.ChangeObjDaliAC);
        w.act(*page.Groups);
        // Comparing the full configuration also proves that the other fifteen bytes were left as
        // they were.
        Bytes expected = kAcCfg;
        expected[static_cast<size_t>(w.byte)] = w.after;
        EXPECT_EQ(AcCfg(*device), expected) << w.what;
        EXPECT_TRUE(form.model.ChangeObjDaliAC) << w.what;
        EXPECT_TRUE(page.DaliACCfgLabel->text().startsWith("DaliACCfg:")) << w.what;
        // The label lists bytes as two upper-case hex digits, so the 126 of A63 must appear as 7E
        // right after the edit.
        EXPECT_TRUE(page.DaliACCfgLabel->text().contains(QString::asprintf("%02X", w.after))) << w.what << ": refreshed";
    }
}

TEST_F(Luvo2DaliTest, CancelRestoresServiceEditsAndOkKeepsThem) {
    Ctx().appModeFlags.DbgMode = true;
    for (const bool ok : {false, true}) {
        auto device = DaliDevice();
        TLuvo2SetupForm form(nullptr, *device, false, kSettingsPage);
        form.show();
        form.SetAdvanced(true);
        if (!ok) CheckPicture(form, "luvo2_dali_service.png");
        form.DaliAcPage->Groups->DaliACcfgDevGroupBox[7]->click();
        // The edit reaches the controller object at once, before either button: bit 7 turns 0x05
        // into 0x85. Cancel therefore has to restore the old bytes, while OK has to leave them and
        // mark them.
        ASSERT_EQ(AcCfg(*device)[2], 0x85);
        if (ok) {
            form.OKButton->click();
        } else {
            form.CancelButton->click();
        }
        EXPECT_EQ(AcCfg(*device)[2], ok ? 0x85 : 0x05) << ok;
        // After Cancel the mark must be back at msRead too, otherwise unchanged bytes would count
        // as waiting to be written.
        EXPECT_EQ(device->ObjectOfIndex(kAcIndex)->MemConfigState, ok ? 16 : msRead) << ok;
    }
}

// Two dialogs edit the same controller bytes. The order that matters is: drop this dialog's
// pending edit, run the DALI dialog on the restored bytes, then take its result as the new state
// that Cancel goes back to.
TEST_F(Luvo2DaliTest, TheDaliDialogDropsServiceEditsAndKeepsWhatItWrote) {
    Ctx().appModeFlags.DbgMode = true;
    auto device = DaliDevice();
    TLuvo2SetupForm form(nullptr, *device, true, kSettingsPage);
    form.DaliAcPage->Groups->DaliACcfgDevGroupBox[1]->click();
    ASSERT_EQ(AcCfg(*device)[2], 0x07);
    Bytes seen;
    int opened = 0;
    // Stands in for the DALI dialog. It records the bytes it is given before changing them, and
    // the `online` it receives is the one the setup form was built with.
    form.DaliGroup->OpenDaliCfg = [&](TTOLKElement& e, QWidget*, bool online) {
        ++opened;
        EXPECT_TRUE(online);
        TTOLKObject* ac = e.ObjectOfIndex(kAcIndex);
        seen = ac->MemConfig;
        ac->MemConfig[6] = 0x03;  // the dialog activates a second channel and marks it to write
        ac->MemConfigState = 16;
        return mrOk;
    };
    form.DaliGroup->DALICfgBtn->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, kAcCfg) << "the dialog works on the controller without this dialog's edits";
    EXPECT_FALSE(form.model.ChangeObjDaliAC);
    // Byte 6 is now 0x03, so the box for channel 2 must be ticked: the page is filled again after
    // the DALI dialog returns.
    EXPECT_TRUE(form.DaliAcPage->Groups->DaliACcfgDDActiveBox[1]->isChecked()) << "the service page shows it";
    form.CancelButton->click();
    // Byte 2 is back at 0x05, without the service edit, and byte 6 keeps the 0x03. Restoring the
    // bytes read when the form opened would have lost the second channel.
    Bytes expected = kAcCfg;
    expected[6] = 0x03;
    EXPECT_EQ(AcCfg(*device), expected) << "Cancel keeps what the DALI dialog wrote";
    EXPECT_EQ(device->ObjectOfIndex(kAcIndex)->MemConfigState, 16);
}

TEST_F(Luvo2DaliTest, WithoutAControllerObjectTheServiceControlsChangeNothing) {
    Ctx().appModeFlags.DbgMode = true;
    auto device = DaliDevice(false);
    TLuvo2SetupForm form(nullptr, *device, false, kSettingsPage);
    form.show();
    // The feature does not depend on a controller object being there, so code that checks the
    // feature alone may still find no controller to work on.
    ASSERT_TRUE(form.model.HasFeature(lf2DALIAC));
    EXPECT_TRUE(form.DaliAcPage->isHidden()) << "nothing to show";
    EXPECT_FALSE(form.ServiceViews->Tabs->isTabVisible(form.ServiceViews->Tabs->indexOf(form.ServiceViews->DaliTab)))
        << "no DALI tab without a controller";
    EXPECT_TRUE(form.DaliGroup->DALICfgGroup->isHidden()) << "no power-on word";
    EXPECT_FALSE(form.DaliGroup->DALICfgBtn->isHidden()) << "the lamp configuration stays reachable";
    TDaliAcCfgGroups& g = *form.DaliAcPage->Groups;
    // A click or selection made from code can reach a control on a hidden page, so hiding alone
    // does not protect the handlers; they have to cope with the missing object.
    g.DaliACcfgDevGroupBox[0]->click();
    g.DaliACcfgACActiveBox->click();
    g.DaliACcfgDDMapCombo->setCurrentIndex(3);
    EXPECT_FALSE(form.model.ChangeObjDaliAC);
    // Walks the whole object list, since an edit without a controller could otherwise end up
    // marking some other object as changed.
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) EXPECT_EQ(o->MemConfigState, msRead) << o->Index;
    EXPECT_TRUE(form.StateControls->LampErrors->DaliAcStateRescanBtn->isHidden());
}

TEST_F(Luvo2DaliTest, WithoutDaliBothGroupsAreHidden) {
    Ctx().appModeFlags.DbgMode = true;
    auto device = DaliDevice(false, 0x070000);
    TLuvo2SetupForm form(nullptr, *device, false, kSettingsPage);
    form.show();
    ASSERT_FALSE(form.model.HasFeature(lf2DALIAC));
    EXPECT_TRUE(form.DaliGroup->isHidden());
    EXPECT_TRUE(form.StateControls->LampErrors->isHidden());
    EXPECT_TRUE(form.DaliAcPage->isHidden());
}

TEST_F(Luvo2DaliTest, LampErrorGroupShowsFoldsAndHides) {
    auto device = DaliDevice();
    TLuvo2SetupForm form(nullptr, *device, false, 100);
    // With the timer stopped, the state page moves on just when the test calls StateTimerTick, so
    // the checks do not depend on elapsed time.
    form.StateTimer->stop();
    form.show();
    TLuvo2LampErrGroup& lamps = *form.StateControls->LampErrors;
    EXPECT_FALSE(lamps.DaliAcStateShowBtn->isHidden());
    EXPECT_TRUE(lamps.DaliAcStateGroup->isHidden()) << "the group starts hidden";
    lamps.DaliAcStateShowBtn->click();
    EXPECT_TRUE(lamps.DaliAcStateShowBtn->isHidden());
    EXPECT_FALSE(lamps.DaliAcStateGroup->isHidden());
    EXPECT_EQ(lamps.GroupHeight, 238);
    EXPECT_GE(lamps.DaliAcStateGroup->minimumHeight(), 238);
    EXPECT_TRUE(lamps.DaliAcStateRescanBtn->isHidden()) << "offline no scan";
    EXPECT_EQ(lamps.LampErrNote->text().toStdString(), "*) " + LngText(nullptr, "Dimm/Config/LampErrText"));
    form.StateTimerTick();
    CheckPicture(form, "luvo2_dali_lamp_errors.png");
    // Calls the handler of the double-click directly. It toggles between the full height of 238
    // and 53, where just the caption is left; a second call brings the full height back.
    lamps.DaliAcStateGroupDblClick();
    EXPECT_EQ(lamps.GroupHeight, 53);
    EXPECT_TRUE(lamps.DaliAcStatePanel->isHidden()) << "folded to its caption";
    lamps.DaliAcStateGroupDblClick();
    EXPECT_EQ(lamps.GroupHeight, 238);
    // The show button and the group replace each other: hiding the group must bring the button
    // back, or the group could not be opened again.
    lamps.DaliAcStateHideBtn->click();
    EXPECT_TRUE(lamps.DaliAcStateGroup->isHidden());
    EXPECT_FALSE(lamps.DaliAcStateShowBtn->isHidden());
}

class Luvo2LampScanTest : public Luvo2DaliTest {
protected:
    // Opens the dialog online with the clock, the Ctrl key and the driver's scan replaced, so that
    // the tests control all three. The callbacks use the fixture's members, which is why the tests
    // set `ctrl` and read `started` directly.
    void Open() {
        device = DaliDevice();
        form = std::make_unique<TLuvo2SetupForm>(nullptr, *device, true, kSettingsPage);
        form->StateTimer->stop();  // ticked by hand
        lamps = form->StateControls->LampErrors;
        lamps->CtrlDown = [this] { return ctrl; };
        // Records the request and returns the scan's duration in milliseconds; 5000 appears as "5
        // s" on the button.
        lamps->StartScan = [this](int32_t mask, uint32_t command) {
            started.emplace_back(mask, command);
            return 5000;
        };
        // The countdown reads the states by way of the page's own read button, so counting its
        // clicks counts the reads.
        QObject::connect(form->StateControls->ReadButton, &QPushButton::clicked, [this] { ++reads; });
        form->show();
        lamps->DaliAcStateShowBtn->click();
    }
    // Declared before the form, which works on this device: members are destroyed in reverse
    // order, so the form goes first.
    std::unique_ptr<TTOLKElementLuvo2> device;
    std::unique_ptr<TLuvo2SetupForm> form;
    TLuvo2LampErrGroup* lamps = nullptr;
    bool ctrl = false;
    int reads = 0;
    std::vector<std::pair<int32_t, uint32_t>> started;
};

TEST_F(Luvo2LampScanTest, AScanOfFiveSecondsReadsTheStates25TicksLater) {
    Open();
    ASSERT_FALSE(lamps->DaliAcStateRescanBtn->isHidden()) << "online, with a driver that scans";
    EXPECT_EQ(lamps->DaliAcStateRescanBtn->text().toStdString(), LngText(nullptr, "Dimm/Config/LampErrStart"));
    lamps->DaliAcStateRescanBtn->click();
    ASSERT_EQ(started.size(), 1u);
    // A plain press asks for mask -1 and command 0; with Ctrl held the next test expects 0 and 64.
    EXPECT_EQ(started[0], (std::pair<int32_t, uint32_t>{-1, 0u}));
    EXPECT_EQ(lamps->DaliAcStateRescanBtn->text(), "5 s");
    EXPECT_TRUE(lamps->DaliAcStateRescanBtn->toolTip().isEmpty());
    int ticks = 0;
    // The limit of 100 ticks keeps the loop from running forever if the read never comes.
    while (reads == 0 && ticks < 100) {
        form->StateTimerTick();
        ++ticks;
        // 5000 ms over 25 ticks is 200 ms a tick. After 15 ticks 3000 ms have gone, and the button
        // shows the 2 s that are left.
        if (ticks == 15) {
            EXPECT_EQ(lamps->DaliAcStateRescanBtn->text(), "2 s");
        }
    }
    EXPECT_EQ(ticks, 25);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(lamps->Scan.Running());
    EXPECT_EQ(lamps->DaliAcStateRescanBtn->text().toStdString(), LngText(nullptr, "Dimm/Config/LampErrStart"));
}

TEST_F(Luvo2LampScanTest, ASecondPressReadsAtOnceAndCtrlScansEveryAddress) {
    Open();
    ctrl = true;
    lamps->DaliAcStateRescanBtn->click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::pair<int32_t, uint32_t>{0, 64u}));
    for (int i = 0; i < 3; ++i) form->StateTimerTick();
    EXPECT_EQ(reads, 0);
    // Three ticks are 600 ms, well inside the scan. A press now ends the countdown and reads at
    // once instead of starting another scan.
    lamps->DaliAcStateRescanBtn->click();
    EXPECT_EQ(reads, 1) << "read at once";
    EXPECT_EQ(started.size(), 1u) << "no second scan";
    EXPECT_FALSE(lamps->Scan.Running());
    // Thirty ticks are more than the 25 of a full countdown, so one still running would have made
    // a second read by now.
    for (int i = 0; i < 30; ++i) form->StateTimerTick();
    EXPECT_EQ(reads, 1) << "the countdown has ended";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
