// The older DALI dialog as an installer works it, against the simulated driver and DALI bus behind
// the first object of an older gateway, on the manual clock: the lists of the groups page and their
// buttons, the three searches, the lamp page, the close, a silent gateway, OK and Cancel.
#include "gui/devices/dali/dali_cfg_form_old.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_lamp_views.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "tests/core/devices/dali/dali_old_rig.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The lamp's index, used in three ways below: as its place on the DALI bus, as the short address
// of its gear, and in the device's settings, where lamp n is kept under the key -100 - n, so
// Kitchen is found at -103.
constexpr int32_t kLampKitchen = 3;

// The expectations compare the dialog's texts with the language file, so loading it is asserted
// before a test runs. The debug flags and the pump's callback sit in the test context, outside the
// dialog, and are reset here so that a test which set them does not change the next one.
class DaliCfgFormOldTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
    void TearDown() override {
        Ctx().appModeFlags.DbgFcnEn = 0;
        Ctx().appModeFlags.DbgMode = false;
        TestCtx().pump->onPump = nullptr;
    }
};

std::string En(const char* key) { return LngText(nullptr, key); }

// Channel 1 on group 1, channel 2 on group 3.
Bytes KitchenConfig(uint16_t version = 0x0107) {
    // Both bytes have the form of a DALI group address, 100AAAAS: 0x82 is 0x80 + 1 * 2, group 1,
    // and 0x86 is 0x80 + 3 * 2, group 3. The dialog shows them as (G1) and (G3) in the captions.
    Bytes cfg = OlderConfig(version);
    cfg[9] = 0x82;
    cfg[11] = 0x86;
    return cfg;
}

// The texts are taken in row order with their leading marks and blanks, so one comparison checks
// the order, the mark, the name and the groups of the lamps in a list.
std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

// The dialog shown on the rig's device with its timer stopped: the test steps it as the timer
// would, with the session kernel's stand-in carrying the command before each step.
struct Shown {
    // Held by reference, so the rig must be declared before the Shown and outlive it. Several
    // tests open two dialogs in turn, or side by side, on one rig.
    OldRig& rig;
    TDaliCfgFormOld form;
    Shown(OldRig& r, bool online = true) : rig(r), form(nullptr, *r.device, online) {
        form.show();
        // Stopped after show(), so that a processEvents() in a test cannot step the engine behind
        // the manual clock. A test that finds this timer active later therefore knows that the
        // dialog itself started it again.
        form.AutomatTimer->stop();
    }
    // The pump's callback holds a pointer to this object, so it is taken off before the members
    // go.
    ~Shown() {
        TestCtx().pump->onPump = nullptr;
        form.AutomatTimer->stop();
    }
    // The order within a step matters: time moves first, then the kernel carries the command the
    // previous step left in the object, then the engine steps and can see the answer. With
    // rig.silent the kernel is left out, so the command stays where it is and the engine sees time
    // pass without an answer.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            TestCtx().clock->Advance(TDaliOldEngine::kStepMs);
            if (!rig.silent) DaliObjectKernel(rig.gateway, *rig.first);
            form.AutomatTimerTimer();
        }
    }
    // Steps at least once before it looks, so a click made just before has its chance to start
    // work. Returns false after `limit` steps, which the callers assert, so a stuck engine fails
    // the test instead of hanging it.
    bool RunToIdle(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            Tick();
            const TDaliOldEngine& e = form.Engine();
            // All three are needed: the engine can be between commands in its idle state, and a
            // command can still wait in the object for the kernel when the states already look
            // settled.
            if (e.AState == TDaliOldEngine::kIdle && e.SearchAState == 0xC1 && rig.first->CMD.empty()) return true;
        }
        return false;
    }
    // While the close waits, the program's loop keeps the session kernel running.
    void PumpKernel() {
        // Moves the clock by as much as the pump was asked to wait, so a wait of seconds costs no
        // real time. The dialog's timer is not stepped here, just the kernel that answers the
        // closing command.
        TestCtx().pump->onPump = [this](uint32_t ms) {
            TestCtx().clock->Advance(ms);
            if (!rig.silent) DaliObjectKernel(rig.gateway, *rig.first);
        };
    }
    // A click on the item, as the installer selects a lamp.
    QPoint Select(int32_t list, int row) {
        // The row must exist. The click goes to the viewport, which is the widget that gets mouse
        // events in a Qt item view, and the point is returned so that a double click can hit the
        // same item.
        QListWidget* l = form.GroupLists[static_cast<size_t>(list)];
        const QPoint at = l->visualItemRect(l->item(row)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return at;
    }
};

TEST_F(DaliCfgFormOldTest, KitchenInTwoGroupsThenRemovedFromChannelOnesGroup) {
    OldRig rig(KitchenConfig());
    // The value packs the lamp: the low byte 0x07 is the address as 3 * 2 + 1, and the 16 bits
    // above it, 0x000A, are the groups with bits 1 and 3 set, G1 and G3. Lamp 5 below has 5 * 2 +
    // 1 = 0x0B and no group bits, so it lands in the unassigned list.
    rig.device->CfgPlus.SetValue(-100 - kLampKitchen, 0x03000A07, "Kitchen");
    // A name that holds a tab but no marker is all name.
    rig.device->CfgPlus.SetValue(-105, 0x0300000B, "Desk\tlamp");
    rig.gateway.bus.gear = {DaliGear(kLampKitchen, 0x000A), DaliGear(5)};
    // Names the second object, which gives channel 2 its " - Hall"; the first stays unnamed to
    // show the caption without the dash.
    rig.device->NastavNazev(rig.device->Objects->Next()->Index, "Hall");
    Shown s(rig);
    TDaliCfgFormOld& f = s.form;
    EXPECT_EQ(f.GroupLabels[0]->text().toStdString(), En("Base/Config/Channel1") + " (G1)") << "no name, no dash";
    EXPECT_EQ(f.GroupLabels[1]->text().toStdString(), En("Base/Config/Channel2") + " (G3) - Hall");
    // The lamp is listed under both channels because it is in both their groups, and it bears "!"
    // for as long as that is so. Once it is left in G3 alone the mark is gone.
    EXPECT_EQ(Items(f.GroupLists[0]), (std::vector<std::string>{"! Kitchen ( G1 G3 )"}));
    EXPECT_EQ(Items(f.GroupLists[1]), (std::vector<std::string>{"! Kitchen ( G1 G3 )"}));
    EXPECT_EQ(Items(f.GroupLists[kDaliOldUnassignedList]), (std::vector<std::string>{"  Desk\tlamp ( )"}));
    ASSERT_TRUE(s.RunToIdle(20));
    CheckPicture(f, "dali_cfg_form_old_groups.png");

    // Only the selected lamp's own channel offers removal; the unassigned lamp offers the adds.
    s.Select(0, 0);
    EXPECT_TRUE(f.RemoveButtons[0]->isEnabled());
    EXPECT_FALSE(f.RemoveButtons[1]->isEnabled());
    EXPECT_FALSE(f.AddButtons[0]->isEnabled());
    EXPECT_TRUE(f.ShortPanel->isVisible()) << "the ON/OFF panel stands on the selected lamp";
    QTest::mouseClick(f.RemoveButtons[0], Qt::LeftButton);
    // The lists follow the changed groups at once, while the gear still has the old ones; the "*"
    // in the other list marks the lamp as not yet written.
    EXPECT_TRUE(Items(f.GroupLists[0]).empty());
    EXPECT_EQ(Items(f.GroupLists[1]), (std::vector<std::string>{"*  Kitchen ( G3 )"}));
    EXPECT_FALSE(f.OKButton->isEnabled()) << "OK waits for Write or Discard";
    EXPECT_TRUE(f.WritechangesBtn->isVisible());
    EXPECT_TRUE(f.EraseChangesBtn->isVisible());
    EXPECT_FALSE(f.SearchStartBtn->isVisible());
    EXPECT_FALSE(f.SearchShortRadio->isVisible());
    // Steps with the kernel running, so that a command queued by the removal would have reached
    // the gear by now.
    s.Tick(3);
    EXPECT_EQ(rig.gateway.bus.gear[0].live.groups, 0x000A) << "nothing sent before Write";

    // Discarding goes back to the groups held before the removal, so the lamp is in both lists
    // again, with "!" and without "*", and OK is free.
    QTest::mouseClick(f.EraseChangesBtn, Qt::LeftButton);
    EXPECT_EQ(Items(f.GroupLists[0]), (std::vector<std::string>{"! Kitchen ( G1 G3 )"}));
    EXPECT_TRUE(f.OKButton->isEnabled());

    s.Select(0, 0);
    QTest::mouseClick(f.RemoveButtons[0], Qt::LeftButton);
    QTest::mouseClick(f.WritechangesBtn, Qt::LeftButton);
    // The click alone does not show the busy buttons to the test; one step lets the engine begin
    // the write.
    s.Tick();
    EXPECT_TRUE(f.SearchStopBtn->isVisible()) << "busy while writing";
    EXPECT_FALSE(f.WritechangesBtn->isVisible());
    ASSERT_TRUE(s.RunToIdle());
    // 0x000A without bit 1 (0x0002) leaves 0x0008, group 3. The saved copy is checked, not the
    // live one, as the change has to last in the gear.
    EXPECT_EQ(rig.gateway.bus.gear[0].saved.groups, 0x0008) << "written and saved in the gear";
    EXPECT_EQ(Items(f.GroupLists[1]), (std::vector<std::string>{"  Kitchen ( G3 )"}));
    EXPECT_TRUE(f.OKButton->isEnabled());
    // The close that follows OK waits through the message pump, so the kernel has to be running
    // there before the click.
    s.PumpKernel();
    QTest::mouseClick(f.OKButton, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The mask leaves out the top byte and compares address and groups: 0x08 in the group bits for
    // G3, and still 0x07 for the address.
    EXPECT_EQ(rig.device->CfgPlus.Find(-103)->Value() & 0xFFFFFF, 0x000807);
    EXPECT_EQ(rig.device->CfgPlus.Find(-105)->Text(), "Desk\tlamp");
}

TEST_F(DaliCfgFormOldTest, EachSearchModeEndsWithTheFoundGearInTheLists) {
    struct Case {
        const char* name;
        // A pointer to the dialog's member, so that the table can name a radio button before there
        // is a dialog; it is resolved with f.*c.mode on the dialog of the case.
        QRadioButton* TDaliCfgFormOld::*mode;
        std::vector<std::string> unassigned;
    };
    const std::string lamp = En("DALIConfig/LampNo");
    // The bus has gear at addresses 0 and 1 and one at 0xFF, which in DALI means no short address.
    // The first search leaves that one out, hence two lamps; the other two modes give it an
    // address, and it shows up as lamp 2.
    const Case cases[] = {
        {"addressed gear", &TDaliCfgFormOld::SearchShortRadio, {"  " + lamp + " 0 ( )", "  " + lamp + " 1 ( )"}},
        {"new gear too", &TDaliCfgFormOld::SearchNewRadio,
         {"  " + lamp + " 0 ( )", "  " + lamp + " 1 ( )", "  " + lamp + " 2 ( )"}},
        {"re-addressed", &TDaliCfgFormOld::SearchAllRadio,
         {"  " + lamp + " 0 ( )", "  " + lamp + " 1 ( )", "  " + lamp + " 2 ( )"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because a search that hands out addresses changes the gear and
        // would spoil the start of the next case.
        OldRig rig(KitchenConfig());
        rig.gateway.bus.gear = {DaliGear(0, 0, 0x100000), DaliGear(1, 0, 0x200000), DaliGear(0xFF, 0, 0x300000)};
        Shown s(rig);
        TDaliCfgFormOld& f = s.form;
        ASSERT_TRUE(s.RunToIdle(20));
        QTest::mouseClick(f.*c.mode, Qt::LeftButton);
        QTest::mouseClick(f.SearchStartBtn, Qt::LeftButton);
        s.Tick();
        EXPECT_TRUE(f.SearchStopBtn->isVisible());
        EXPECT_FALSE(f.SearchStartBtn->isVisible());
        EXPECT_FALSE(f.SearchNewRadio->isEnabled());
        ASSERT_TRUE(s.RunToIdle());
        EXPECT_EQ(Items(f.GroupLists[kDaliOldUnassignedList]), c.unassigned);
        EXPECT_TRUE(f.SearchStartBtn->isVisible());
        EXPECT_TRUE(f.SearchProgress->isVisible());
        // The device had no stored lamps, so none can be missing after the search and there is
        // nothing to erase.
        EXPECT_FALSE(f.EraseLostLampsBtn->isVisible());
    }
}

TEST_F(DaliCfgFormOldTest, LampsNoLongerFoundCanBeErased) {
    OldRig rig(KitchenConfig());
    // Address 3 in group 1 (0x0002 in the group bits), while the bus has one gear, at address 0.
    // The search cannot find Kitchen, though the device knows it.
    rig.device->CfgPlus.SetValue(-100 - kLampKitchen, 0x03000207, "Kitchen");
    rig.gateway.bus.gear = {DaliGear(0)};
    Shown s(rig);
    TDaliCfgFormOld& f = s.form;
    ASSERT_TRUE(s.RunToIdle(20));
    QTest::mouseClick(f.SearchStartBtn, Qt::LeftButton);
    ASSERT_TRUE(s.RunToIdle());
    // A lamp that was not found stays in its group's list, marked "?", until the installer erases
    // it; the search does not drop it by itself.
    EXPECT_EQ(Items(f.GroupLists[0]), (std::vector<std::string>{" ? Kitchen ( G1 )"}));
    ASSERT_TRUE(f.EraseLostLampsBtn->isVisible());
    QTest::mouseClick(f.EraseLostLampsBtn, Qt::LeftButton);
    EXPECT_TRUE(Items(f.GroupLists[0]).empty());
    EXPECT_FALSE(f.EraseLostLampsBtn->isVisible());
}

TEST_F(DaliCfgFormOldTest, CancelKeepsTheLampsAndOkWithoutChangesWritesNothing) {
    OldRig rig(KitchenConfig());
    // Here the tab is followed by a marker, so the name ends before the tab and the rest is kept
    // beside it. The test compares the whole text and the whole value, top byte 0x53 included, so
    // a save that just rebuilt them from name, address and groups would be noticed.
    rig.device->CfgPlus.SetValue(-100 - kLampKitchen, 0x53000207, "Kitchen\t #STATE=A0FE");
    rig.gateway.bus.gear = {DaliGear(kLampKitchen, 0x0002)};
    {
        Shown s(rig);
        const QPoint at = s.Select(0, 0);
        // Armed before the double click, because the input dialog is modal: the click does not
        // return until the box is answered.
        WhenTheDialogOpens<QInputDialog>([](QInputDialog& box) {
            box.findChild<QLineEdit*>()->setText("Pantry");
            box.accept();
        });
        QTest::mouseDClick(s.form.GroupLists[0]->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Items(s.form.GroupLists[0]), (std::vector<std::string>{"  Pantry ( G1 )"}));
        s.PumpKernel();
        s.form.reject();
    }
    EXPECT_EQ(rig.device->CfgPlus.Find(-103)->Text(), "Kitchen\t #STATE=A0FE") << "Cancel keeps the lamps";
    {
        // A second dialog on the same device starts from what is stored there, so it also shows
        // that the rename in the first one left no trace.
        Shown s(rig);
        s.PumpKernel();
        QTest::mouseClick(s.form.OKButton, Qt::LeftButton);
        EXPECT_EQ(s.form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(rig.device->CfgPlus.Find(-103)->Value(), 0x53000207) << "OK without changes writes nothing";
    EXPECT_EQ(rig.device->CfgPlus.Find(-103)->Text(), "Kitchen\t #STATE=A0FE");
}

TEST_F(DaliCfgFormOldTest, CloseWaitsForTheStateReportAndOnVersion0107FourSecondsMore) {
    // The second number is the time in milliseconds the close may spend in the pump: 10 for the
    // one wait of version 0x0106, and 4010 for 0x0107, which is the same 10 and 4000 more.
    for (const auto& [version, pumped] : {std::pair<uint16_t, uint64_t>{0x0106, 10}, {0x0107, 4010}}) {
        SCOPED_TRACE(version);
        OldRig rig(KitchenConfig(version));
        Shown s(rig);
        ASSERT_TRUE(s.RunToIdle(20));
        s.PumpKernel();
        // The counter belongs to the test context and goes on from earlier pumping, so it starts
        // from zero here to measure this close alone.
        TestCtx().pump->pumped = 0;
        s.form.reject();
        EXPECT_EQ(TestCtx().pump->pumped, pumped);
        // The first eight characters are the first three bytes of the last command the gateway
        // got, so the rest of the command is left out of the comparison.
        EXPECT_EQ(rig.gateway.commands.back().substr(0, 8), "40 00 00");
        EXPECT_EQ(s.form.SearchProgressLabel->text().toStdString(), "......");
        EXPECT_FALSE(s.form.AutomatTimer->isActive());
    }
}

TEST_F(DaliCfgFormOldTest, OfflineThereIsNoSearchPanelAndNothingIsSent) {
    OldRig rig(KitchenConfig());
    rig.device->CfgPlus.SetValue(-100 - kLampKitchen, 0x03000207, "Kitchen");
    // Both dialogs are open on one device at once, so the difference in their panels can come from
    // the online flag alone.
    Shown online(rig);
    Shown offline(rig, false);
    QApplication::processEvents();
    EXPECT_TRUE(online.form.SearchPanel->isVisible());
    EXPECT_FALSE(offline.form.SearchPanel->isVisible());
    EXPECT_FALSE(offline.form.AddButtons[0]->isVisible());
    EXPECT_EQ(Items(offline.form.GroupLists[0]), (std::vector<std::string>{"  Kitchen ( G1 )"}));
    CheckPicture(offline.form, "dali_cfg_form_old_offline.png");
    online.PumpKernel();
    online.form.reject();
    // The online dialog was opened and closed on the same object and has left its commands behind.
    // They are cleared, with the counter, so that whatever appears afterwards comes from the
    // offline dialog.
    rig.first->CMD.clear();
    rig.gateway.commands.clear();
    TestCtx().pump->pumped = 0;
    // The timer's handler is called directly, which shows that it queues nothing offline even if
    // it runs.
    for (int i = 0; i < 5; ++i) offline.form.AutomatTimerTimer();
    offline.form.reject();
    EXPECT_EQ(TestCtx().pump->pumped, 0u) << "offline the close waits for nothing";
    EXPECT_TRUE(rig.first->CMD.empty());
}

TEST_F(DaliCfgFormOldTest, SilentGatewayShowsTheErrorStateThenTheCommandError) {
    OldRig rig(KitchenConfig());
    rig.silent = true;
    Shown s(rig);
    // At 400 ms a step, which fits both remarks, 76 steps make 30.4 s. At this point the bar has
    // changed colour but no message box has come.
    s.Tick(76);  // a little over 30 s
    EXPECT_NE(s.form.SearchProgress->palette().color(QPalette::Highlight), s.form.palette().color(QPalette::Highlight))
        << "the bar shows the error";
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    // With the 76 before, 301 steps or 120.4 s: the error is reported once, not again at each
    // step.
    s.Tick(225);  // 120 s
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, En("DALIConfig/CmdError"));
    EXPECT_EQ(TestCtx().messages->shown[0].caption, s.form.windowTitle().toStdString());
    // The rig's helper stopped the timer when the dialog opened, so an active timer here was
    // started by the dialog after its message. It is stopped again to keep real time out of the
    // test.
    EXPECT_TRUE(s.form.AutomatTimer->isActive()) << "the engine goes on after the box";
    s.form.AutomatTimer->stop();
}

TEST_F(DaliCfgFormOldTest, CaptionDoubleClickFillsTestRecordsOnlyWithTheDebugFunctions) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // Set before the dialog is made. The dialog is offline, so its close has nothing to wait
        // for; the fixture takes the flag off again after the last case, which leaves it set.
        Ctx().appModeFlags.DbgFcnEn = debug ? 1 : 0;
        OldRig rig(KitchenConfig());
        Shown s(rig, false);
        QTest::mouseDClick(s.form.GroupLabels[kDaliOldUnassignedList], Qt::LeftButton);
        // With the flag, lamp 10 gets the address 10 * 2 + 1 = 21, the same form as in the stored
        // values; without it the record stays empty at 0.
        EXPECT_EQ(s.form.Engine().Lamp(10)->ShortAddr, debug ? 21 : 0);
        EXPECT_EQ(s.form.GroupLists[0]->count() > 0, debug);
        s.form.reject();
    }
}

TEST_F(DaliCfgFormOldTest, LampPageNodesGridAndValueCommands) {
    Ctx().appModeFlags.DbgMode = true;
    OldRig rig(KitchenConfig());
    rig.device->CfgPlus.SetValue(-100 - kLampKitchen, 0x03000207, "Kitchen");
    rig.gateway.bus.gear = {DaliGear(kLampKitchen, 0x0002)};
    // Live and saved both start at 200, which is neither the preset's 254 nor the typed 230, so a
    // later value in the saved copy must have been written and stored.
    rig.gateway.bus.gear[0].live.maxLevel = rig.gateway.bus.gear[0].saved.maxLevel = 200;
    Shown s(rig);
    TDaliCfgFormOld& f = s.form;
    ASSERT_TRUE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.tsLamp)));
    f.PageControl->setCurrentWidget(f.tsLamp);
    ASSERT_TRUE(s.RunToIdle(20));

    // The broadcast node (the interface) has the group rows only.
    QTreeWidgetItem* root = f.LampEditTree->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    f.LampEditTree->setCurrentItem(root);
    ASSERT_EQ(f.LampEditStateGrid->rowCount(), 4);
    EXPECT_EQ(f.LampEditStateGrid->item(0, 0)->text().toStdString(), "QUERY MAX LEVEL");
    EXPECT_EQ(f.LampEditStateGrid->item(3, 0)->text().toStdString(), "QUERY SYSTEM FAILURE LEVEL");
    EXPECT_FALSE(f.LampEditReadAllToolButton->isEnabled()) << "read all for a lamp only";

    // Kitchen under G1: read all, then MAX LEVEL by its preset.
    QTreeWidgetItem* group1 = root->child(1);
    ASSERT_EQ(group1->childCount(), 1);
    f.LampEditTree->setCurrentItem(group1->child(0));
    EXPECT_EQ(f.LampParamGroup->title().toStdString(), "A3 Kitchen ( )");
    ASSERT_TRUE(f.LampEditReadAllToolButton->isEnabled());
    QTest::mouseClick(f.LampEditReadAllToolButton, Qt::LeftButton);
    // The old values are taken away as soon as the read is asked for, so "?" stands in the row
    // until the gear has answered. Row 5 is MAX LEVEL for a lamp, column 1 its value.
    EXPECT_EQ(f.LampEditStateGrid->item(5, 1)->text().toStdString(), "?");
    ASSERT_TRUE(s.RunToIdle());
    ASSERT_EQ(f.LampEditStateGrid->rowCount(), 10) << "device type 6 adds the curve and failure rows";
    EXPECT_EQ(f.LampEditStateGrid->item(5, 1)->text().toStdString(), "200");
    // The preset, store and query buttons work on the grid's current row, so the row is chosen
    // before they are looked for.
    f.LampEditStateGrid->setCurrentCell(5, 0);
    ASSERT_TRUE(f.LampEditPresetButtons[3]->isVisible());
    QTest::mouseClick(f.LampEditPresetButtons[3], Qt::LeftButton);
    ASSERT_TRUE(s.RunToIdle());
    EXPECT_EQ(rig.gateway.bus.gear[0].saved.maxLevel, 254) << "written, read back and saved";
    EXPECT_EQ(f.LampEditStateGrid->item(5, 1)->text().toStdString(), "254");

    // A typed value: a text that is no number keeps the box on it, named, and nothing is sent; a
    // level is written; one beyond 0..254 shows 254, said once, and OK writes it.
    TestCtx().messages->shown.clear();
    // Armed before the store button is pressed, since the prompt holds up that click. Ok() returns
    // false when the box refuses the text and stays open, so the answer has to end with Cancel()
    // for the click to return.
    WhenTheTypedPromptOpens([](TTypedPromptAnswer& box) {
        EXPECT_EQ(box.Title().toStdString(), "SET MAX LEVEL (DTR0)");
        box.Type("abc");
        EXPECT_FALSE(box.Ok()) << "the box stays";
        EXPECT_EQ(box.Text(), "abc");
        box.Cancel();
    });
    QTest::mouseClick(f.LampEditStoreButton, Qt::LeftButton);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    std::string caption = En("DALIConfig/InputNewValue");
    caption.pop_back();  // the prompt's colon
    // rfind with position 0 tests that the message begins with this text; what follows it is left
    // open.
    EXPECT_EQ(TestCtx().messages->shown[0].text.rfind(caption + ": \"abc\" is not a number", 0), 0u)
        << TestCtx().messages->shown[0].text;
    EXPECT_EQ(f.Engine().AState, TDaliOldEngine::kIdle);
    // 230 lies within 0..254 and goes through without a word; 999 is above it, is brought down to
    // 254 and reported once.
    const struct {
        const char* typed;
        int said;
        int written;
    } stores[] = {{"230", 0, 230}, {"999", 1, 254}};
    for (const auto& c : stores) {
        SCOPED_TRACE(c.typed);
        TestCtx().messages->shown.clear();
        WhenTheTypedPromptOpens([&c](TTypedPromptAnswer& box) {
            box.Type(c.typed);
            if (c.said > 0) {
                // The first Ok() is refused and puts 254 into the box; the second one accepts that
                // corrected text.
                EXPECT_FALSE(box.Ok());
                EXPECT_EQ(box.Text(), QString::number(c.written));
            }
            EXPECT_TRUE(box.Ok());
        });
        QTest::mouseClick(f.LampEditStoreButton, Qt::LeftButton);
        ASSERT_EQ(TestCtx().messages->shown.size(), static_cast<size_t>(c.said));
        if (c.said > 0) {
            EXPECT_NE(TestCtx().messages->shown[0].text.find("it keeps 254."), std::string::npos);
        }
        ASSERT_TRUE(s.RunToIdle());
        EXPECT_EQ(rig.gateway.bus.gear[0].saved.maxLevel, c.written);
        EXPECT_EQ(f.LampEditStateGrid->item(5, 1)->text().toStdString(), std::to_string(c.written));
    }

    // MIN from the tools: RECALL MIN LEVEL to the lamp.
    const size_t from = rig.BusFrames().size();
    QToolButton* min = f.LampEditLevelTools[1];
    QTest::mouseClick(min, Qt::LeftButton);
    ASSERT_TRUE(s.RunToIdle());
    const Texts all = rig.BusFrames();
    // The DALI frame has the address byte 3 * 2 + 1 = 0x07, where the 1 says that a command
    // follows, and the command 0x06, RECALL MIN LEVEL.
    EXPECT_EQ(Texts(all.begin() + static_cast<std::ptrdiff_t>(from), all.end()), (Texts{"0706"}));

    // A free address is a node of its own under the interface, queried at that address.
    QTreeWidgetItem* free = nullptr;
    // Found by its text, as its place among the interface's children depends on the other nodes.
    // The brackets mark an address without a lamp of the device.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == "(A5 Ballast)") free = root->child(i);
    ASSERT_NE(free, nullptr);
    f.LampEditTree->setCurrentItem(free);
    EXPECT_EQ(f.LampParamGroup->title().toStdString(), "(A5 Ballast)");
    // Two rows fewer than Kitchen's ten, because no gear has reported device type 6 here.
    ASSERT_EQ(f.LampEditStateGrid->rowCount(), 8);
    f.LampEditStateGrid->setCurrentCell(5, 0);
    ASSERT_TRUE(f.LampEditQueryButton->isVisible());
    ASSERT_TRUE(f.LampEditQueryButton->isEnabled());
    const size_t before = rig.BusFrames().size();
    QTest::mouseClick(f.LampEditQueryButton, Qt::LeftButton);
    ASSERT_TRUE(s.RunToIdle());
    const Texts sent = rig.BusFrames();
    // 5 * 2 + 1 = 0x0B addresses A5 and 0xA1 is QUERY MAX LEVEL. The bus has no gear at that
    // address, so no answer comes and the row shows "No".
    EXPECT_EQ(Texts(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()), (Texts{"0BA1"}))
        << "QUERY MAX LEVEL to A5";
    EXPECT_EQ(f.LampEditStateGrid->item(5, 1)->text().toStdString(), "No") << "no gear answers there";
    CheckPicture(f, "dali_cfg_form_old_lamps.png");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
