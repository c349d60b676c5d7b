// The DALI configuration dialog as an installer works it, against the simulated gateway driver
// and DALI bus on the manual clock: the search panel's buttons for the engine's state, the
// address marks, a search with its report, OK, the close, the reconnect banner.
#include "gui/devices/dali/dali_cfg_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/devices/dali/dali_cfg_frame.h"
#include "core/devices/dali/dali_search.h"
#include "core/devices/dali/dali_search_controls.h"
#include "core/model/cmdi_state.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/common/bgr_color.h"
#include "gui/common/control_tags.h"
#include "gui/common/multi_line.h"
#include "gui/common/shape_widget.h"
#include "gui/devices/dali/dali_address_panel.h"
#include "gui/devices/dali/dali_groups_page.h"
#include "gui/devices/dali/dali_lamp_edit_form.h"
#include "gui/devices/dali/dali_lamp_page.h"
#include "gui/devices/dali/dali_report_panel.h"
#include "gui/devices/dali/dali_search_group.h"
#include "tests/core/devices/dali/dali_engine_rig.h"
#include "tests/core/devices/dali/dali_groups_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The feature bit of a driver that keeps a cache of addresses. With it the dialog offers the read,
// scan and clear searches; with 0x00 it offers the ones for a driver without the cache.
constexpr uint8_t kRCache = 0x01;
// Sky blue is the search panel's normal ground, red its lost state. Among the address marks, lime
// stands for a lamp whose ConfigState is 3 and silver for an address with no lamp.
const QColor kSkyBlue(166, 202, 240);
const QColor kLime(0, 255, 0);
const QColor kSilver(192, 192, 192);

class DaliCfgFormTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
};

std::string En(const char* key) { return LngText(nullptr, key); }
std::string Text(const QPushButton* b) { return b->text().toStdString(); }

// One tick of the dialog's timer, with the session kernel's stand-in carrying the command before.
void Tick(TDaliCfgForm& form, DaliEngineRig& rig, int n = 1) {
    // The order is that of the running program: time passes, the gateway gets its share of it, the
    // kernel carries the command left by the previous step, and the dialog's step then sees the
    // answer.
    for (int i = 0; i < n; ++i) {
        TestCtx().clock->Advance(kDaliTick);
        rig.gateway.Elapse(kDaliTick);
        rig.Kernel();
        form.AutomatTimerTimer();
    }
}

template <class Done>
bool TickUntil(TDaliCfgForm& form, DaliEngineRig& rig, Done done, int limit = 1000) {
    // The condition is looked at before the first tick, so one that already holds costs no time.
    // It is evaluated once more for the return value, so a condition with side effects runs again
    // after success.
    for (int i = 0; i < limit && !done(); ++i) Tick(form, rig);
    return done();
}

// While the close waits, the program's message loop keeps the dialog's timer and the session
// kernel running; here the pump does so on the manual clock (`silent`: the gateway answers nothing).
struct PumpedClose {
    PumpedClose(TDaliCfgForm& form, DaliEngineRig& rig, bool silent) {
        TestCtx().pump->onPump = [&form, &rig, silent, since = uint32_t{0}](uint32_t ms) mutable {
            TestCtx().clock->Advance(ms);
            // The pump comes in small slices, so they are added up until a whole timer period is
            // reached: with a period of 200 ms and slices of 10 ms, the dialog steps at the
            // twentieth slice. What goes beyond a period is dropped.
            if ((since += ms) < kDaliTick) return;
            since = 0;
            if (!silent) rig.Kernel();
            // The close stops the timer when it is done with the engine, and the timer of a real
            // dialog would then be quiet too, so a stopped one is not stepped.
            if (form.AutomatTimer->isActive()) form.AutomatTimerTimer();
        };
    }
    ~PumpedClose() { TestCtx().pump->onPump = nullptr; }
};

// The search buttons an installer sees and can press, by Tag.
std::set<int32_t> UsableButtons(const TDaliCfgForm& form) {
    std::set<int32_t> tags;
    // Visibility is asked relative to the group, so the answer does not depend on whether the
    // window itself is on the screen. The reconnect button is left out because it belongs to the
    // banner and not to the searches.
    for (const QPushButton* b : form.SearchGroup->findChildren<QPushButton*>())
        if (b != form.DrvReopenBtn && b->isVisibleTo(form.SearchGroup) && b->isEnabled()) tags.insert(ControlTag(b));
    return tags;
}

bool EngineLocked(const TDaliCfgForm& form) {
    const TDALISEARCH* e = form.DaliSearch();
    // The engine is gone after the dialog has closed, hence the null test. Both state numbers have
    // to fit, and Volny() has to hold as well, before the test counts the search as finished.
    return e && e->AState == 1 && e->SearchAState == 0xC1 && e->Volny();
}

TEST_F(DaliCfgFormTest, OfflineThereIsNoSearchPanelAndNothingIsSent) {
    DaliEngineRig rig({}, kRCache);
    TDaliCfgForm online(nullptr, *rig.device, true);
    online.show();
    TDaliCfgForm offline(nullptr, *rig.device, false);
    offline.show();
    QApplication::processEvents();
    EXPECT_TRUE(online.SensPanel->isVisible());
    EXPECT_FALSE(offline.SensPanel->isVisible());
    // Measured by what each asks for: a window taller than the test's screen is cut to it.
    EXPECT_LE(offline.sizeHint().height(), online.sizeHint().height() - online.SensPanel->height())
        << "the dialog is shorter by the search panel";
    // The lamp page stands in its place, with the bus as a tree.
    const auto* tree = offline.tsSvetlo->findChild<QTreeWidget*>("LampEditTree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    CheckPicture(offline, "dali_cfg_form_offline.png");
    online.AutomatTimer->stop();
    online.reject();
    // The online dialog used the same object, so what it queued is removed before the offline
    // dialog is stepped.
    rig.obj->CMD.clear();
    for (int i = 0; i < 5; ++i) offline.AutomatTimerTimer();
    const uint64_t pumped = TestCtx().pump->pumped;
    offline.reject();
    EXPECT_EQ(TestCtx().pump->pumped, pumped) << "offline the close waits for nothing";
    EXPECT_EQ(offline.DaliSearch(), nullptr);
    EXPECT_TRUE(rig.obj->CMD.empty());
    // The kernel has not run in this test until now. One run would carry anything still queued to
    // the gateway, so the empty command list also covers that route.
    rig.Kernel();
    EXPECT_TRUE(rig.gateway.commands.empty());
}

TEST_F(DaliCfgFormTest, TheReAddressingButtonsAndTheirTwinsFollowTheDriver) {
    struct Case {
        uint8_t features;
        // The Tag tells which command a button gives, the key which text it bears. Both change
        // with the driver: the second button has Tag 4 without the cache and Tag 7 with it.
        std::vector<std::pair<int32_t, const char*>> buttons;  // SA, New, All
    };
    const Case cases[] = {
        {0x00, {{3, "DALIConfig/SShort"}, {4, "DALIConfig/SNew"}, {5, "DALIConfig/SReAddress"}}},
        {kRCache, {{6, "DALIConfig/SShortRead"}, {7, "DALIConfig/SScan"}, {8, "DALIConfig/SClearAllAddr"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.features);
        DaliEngineRig rig({}, c.features);
        TDaliCfgForm form(nullptr, *rig.device, true);
        form.show();
        TDaliSearchGroup& g = *form.SearchGroup;
        // Each button has a twin in the menu. Equal Tags and equal texts mean that the installer
        // gets the same command by either way.
        const std::pair<QPushButton*, QAction*> variable[] = {
            {g.SearchSABtn, g.searchSAmenu}, {g.SearchNewBtn, g.searchNewMenu}, {g.SearchAllBtn, g.SearchAllMenu}};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(ControlTag(variable[i].first), c.buttons[i].first);
            EXPECT_EQ(Text(variable[i].first), En(c.buttons[i].second));
            EXPECT_EQ(ControlTag(variable[i].second), c.buttons[i].first);
            EXPECT_EQ(variable[i].second->text(), variable[i].first->text());
        }
        // The window's title and the picture are checked for the driver with the cache alone; one
        // of the two cases is enough for them.
        if (c.features) {
            EXPECT_EQ(form.windowTitle().toStdString(), En("DALIConfig/Title") + " " + rig.device->Nazev(63, false, false, false));
            CheckPicture(form, "dali_cfg_form.png");
        }
        form.AutomatTimer->stop();
    }
}

TEST_F(DaliCfgFormTest, TheSearchPanelShowsWhatTheEngineAllows) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so a plain function pointer can hold them.
        // They change the engine after the dialog is shown, and UpdateControls() then brings the
        // buttons up to date.
        void (*prepare)(DaliEngineRig&, TDALISEARCH&);
        std::set<int32_t> usable;
        std::vector<const char*> inAdvanceMenu;
    };
    const Case cases[] = {
        {"idle", [](DaliEngineRig&, TDALISEARCH&) {}, {dscLock, dscShortRead, dscScan, dscAdvance},
         {"searchSAmenu", "searchNewMenu", "SearchAllMenu", "SearchLockMenu"}},
        {"a pending lamp change only",
         [](DaliEngineRig&, TDALISEARCH& e) {
             // The address is 4 * 2 + 1 = 9. Groups differs from GroupsRead by one bit, 0x0200,
             // which makes a change that has not been written, and until it is written or
             // discarded the panel offers nothing else.
             TDaliLamp& lamp = *e.Lamp(4);
             lamp.ShortAddr = 9;
             lamp.ConfigState = 3;
             lamp.GroupsRead = 0x0100;
             lamp.Groups = 0x0300;
         },
         {dscWrite, dscDiscard},
         {}},
        {"lost lamps and a group collision",
         [](DaliEngineRig& rig, TDALISEARCH& e) {
             // The image has to be in the device before AnalyseMem6() runs, as the collision is
             // found from the analysed memory and the lamp's groups together.
             SetMem6(*rig.device, Mem6Image(40, {{10, {16, 2}}, {16, {0x00, 0, 0x83, 0}}}));
             e.DaliACMB2->AnalyseMem6();
             TDaliLamp& collides = *e.Lamp(1);
             collides.ShortAddr = 3;
             collides.ConfigState = 3;
             // Groups and GroupsRead are equal, so lamp 1 has no pending change and the searches
             // stay on offer beside the repair.
             collides.Groups = collides.GroupsRead = 0x0400;
             // An address with ConfigState 1 is how the engine holds a lost lamp; this is what
             // brings the erase item into the menu.
             e.Lamp(6)->ShortAddr = 13;
             e.Lamp(6)->ConfigState = 1;
         },
         {dscRepair, dscShortRead, dscScan, dscAdvance},
         {"searchSAmenu", "searchNewMenu", "SearchAllMenu", "SearchLockMenu", "SearchEraseLostMenu",
          "searchRepareGroupMenu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DaliEngineRig rig({}, kRCache);
        TDaliCfgForm form(nullptr, *rig.device, true);
        form.show();
        // With the timer stopped no engine step can undo the prepared state before it is checked.
        form.AutomatTimer->stop();
        c.prepare(rig, *form.DaliSearch());
        form.UpdateControls();
        EXPECT_EQ(UsableButtons(form), c.usable);
        std::vector<std::string> items;
        // Separators and submenus are passed over, and the rest is collected in menu order, so the
        // comparison checks the order as well as the choice.
        for (QAction* a : form.SearchGroup->SearchAdvancePopupMenu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !a->menu()) items.push_back(a->objectName().toStdString());
        EXPECT_EQ(items, std::vector<std::string>(c.inAdvanceMenu.begin(), c.inAdvanceMenu.end()));
    }
}

TEST_F(DaliCfgFormTest, ErasingLostLampsThroughTheAdvanceMenu) {
    DaliEngineRig rig({}, kRCache);
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    form.AutomatTimer->stop();
    TDALISEARCH& e = *form.DaliSearch();
    // Lamp 6 is a lost one (ConfigState 1) and lamp 7 a present one (ConfigState 3), which must
    // come through the erasing unchanged.
    e.Lamp(6)->ShortAddr = 13;
    e.Lamp(6)->ConfigState = 1;
    e.Lamp(7)->ShortAddr = 15;
    e.Lamp(7)->ConfigState = 3;
    form.UpdateControls();
    ASSERT_TRUE(form.SearchGroup->SearchAdvanceBtn->isVisibleTo(&form));
    // The click returns with the menu open, so the test can look at the items and trigger one of
    // them directly.
    form.SearchGroup->SearchAdvanceBtn->click();
    EXPECT_TRUE(form.SearchGroup->SearchAdvancePopupMenu->isVisible());
    EXPECT_FALSE(form.SearchGroup->SearchBetaSubMenu->menuAction()->isVisible()) << "developer items only in debug";
    form.SearchGroup->SearchEraseLostMenu->trigger();
    // Triggering an action from code does not close the menu it sits in, so it is closed by hand.
    form.SearchGroup->SearchAdvancePopupMenu->hide();
    EXPECT_EQ(e.LampsLost, 0);
    EXPECT_EQ(e.Lamp(6)->ConfigState, 0);
    EXPECT_EQ(e.Lamp(7)->ConfigState, 3);
    // With no lost lamp left the item goes away at once, without a tick of the timer.
    EXPECT_FALSE(form.SearchGroup->SearchEraseLostMenu->isVisible());
}

// A double click on the button panel makes the lists and the lamp tree afresh from the lamps.
TEST_F(DaliCfgFormTest, ADoubleClickOnTheButtonPanelRefillsTheListsAndTheTree) {
    DaliEngineRig rig({}, kRCache);
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    form.AutomatTimer->stop();
    QListWidget* unassigned = form.GroupsPage->GroupXList;
    // The dialog may list something already, so the counts before the change are the measure, not
    // zero.
    const int listed = unassigned->count();
    const QTreeWidget* tree = form.LampPage->LampEditTree;
    const auto treeTexts = [tree] {
        QStringList texts;
        // The iterator takes a non-const tree, although the walk just reads it. It goes through
        // the nodes at all depths, so a lamp added under a group or under the interface is noticed
        // alike.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) texts << (*it)->text(0);
        return texts;
    };
    const QStringList before = treeTexts();
    TDALISEARCH& e = *form.DaliSearch();
    e.Lamp(6)->ShortAddr = 13;
    e.Lamp(6)->ConfigState = 3;
    // Makes sure that the double click does the refilling: with the timer stopped, changing the
    // lamp's record alone must leave the list as it was.
    ASSERT_EQ(unassigned->count(), listed) << "nothing refills by itself here";

    QTest::mouseDClick(form.BtnsPanel, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(unassigned->count(), listed + 1);
    EXPECT_TRUE(unassigned->item(unassigned->count() - 1)->text().contains("6")) << "lamp A6";
    EXPECT_NE(treeTexts(), before) << "the tree shows the lamp as well";
    EXPECT_FALSE(form.DebugStateLabel->isVisible()) << "the developer's view only with the debug functions";
}

TEST_F(DaliCfgFormTest, ThePanelHoldingItsMarksCreatesNoneAndOnlyUpdatesThem) {
    DaliEngineRig rig({}, kRCache);
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    form.AutomatTimer->stop();
    TDaliAddressPanel& panel = *form.SearchAddrUsedPanel;
    const QList<ShapeWidget*> marks = panel.findChildren<ShapeWidget*>();
    // One mark for each of the 64 short addresses a DALI bus can have.
    ASSERT_EQ(marks.size(), 64);
    TDALISEARCH& e = *form.DaliSearch();
    e.Lamp(33)->ShortAddr = 67;
    e.Lamp(33)->ConfigState = 3;
    // With 16 marks to a row, mark 33 = 2 * 16 + 1 stands in the third row, second place. It must
    // therefore lie two rows below mark 1 and at the same x; the first mark's y is taken as the
    // gap between rows.
    panel.UpdateAddrPanel(e, 16, TDaliPanelMode::LampState);
    // The same widgets in the same order: the panel changed their look in place and neither made
    // nor removed one.
    EXPECT_EQ(panel.findChildren<ShapeWidget*>(), marks);
    EXPECT_EQ(panel.Mark(33)->brush().color(), kLime);
    EXPECT_EQ(panel.Mark(32)->brush().color(), kSilver);
    EXPECT_TRUE(panel.Mark(33)->toolTip().startsWith("A33 "));
    EXPECT_EQ(panel.Mark(33)->pos().y(), panel.Mark(1)->pos().y() + 2 * (panel.Mark(1)->height() + panel.Mark(0)->y()))
        << "16 marks a row";
    EXPECT_EQ(panel.Mark(33)->pos().x(), panel.Mark(1)->pos().x());
    int reported = -1;
    panel.OnMarkClick = [&](int32_t lamp, ShapeWidget&) { reported = lamp; };
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), panel.Mark(33)->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // A release alone is sent, without a press, and the panel reports the click for it with the
    // index of the lamp.
    QApplication::sendEvent(panel.Mark(33), &release);
    EXPECT_EQ(reported, 33);
}

// A search through the driver's address cache, "@Read" on its report, the gear in the marks,
// OK: the lamps are in the device and the dialog opened again shows them at once.
TEST_F(DaliCfgFormTest, SearchReadAndOKKeepTheGearInTheDevice) {
    DaliEngineRig rig({}, kRCache);
    // Two gears have addresses, the first of them in group 0, and the third has none (0xFF). The
    // report has to count all three.
    rig.gateway.bus.gear = {DaliGear(0, 0x0001), DaliGear(1), DaliGear(0xFF, 0, 0x345678)};
    {
        TDaliCfgForm form(nullptr, *rig.device, true);
        form.show();
        // The dialog needs a few steps after opening before its engine offers the searches.
        Tick(form, rig, 3);
        ASSERT_TRUE(form.SearchGroup->SearchNewBtn->isVisibleTo(&form));
        EXPECT_EQ(ControlTag(form.SearchGroup->SearchNewBtn), 7);
        form.SearchGroup->SearchNewBtn->click();
        // While a search runs, stopping it is the one thing the buttons allow.
        EXPECT_EQ(UsableButtons(form), std::set<int32_t>{dscStop});
        ASSERT_TRUE(TickUntil(form, rig, [&] { return form.SearchMsgPanel->isVisible(); }));
        TDaliReportPanel& report = *form.SearchMsgPanel;
        EXPECT_TRUE(report.SearchMsgMemo->toPlainText().contains("Celkem nalezeno: 3"));
        EXPECT_EQ(Text(report.SearchMsgBtn[0]), "@Next");
        EXPECT_EQ(Text(report.SearchMsgBtn[1]), "@Read");
        EXPECT_EQ(Text(report.SearchMsgBtn[2]), "@Cancel");
        EXPECT_FALSE(form.SensPanel->isEnabled()) << "the report waits for an answer";
        EXPECT_FALSE(form.BtnsPanel->isEnabled());
        EXPECT_TRUE(form.rect().contains(report.geometry()));
        CheckPicture(form, "dali_cfg_form_report.png");
        // "@Read" answers the report: the panel closes, the dialog is usable again and the engine
        // goes on to read the gear it found.
        report.SearchMsgBtn[1]->click();
        EXPECT_FALSE(report.isVisible());
        EXPECT_TRUE(form.SensPanel->isEnabled());
        ASSERT_TRUE(TickUntil(form, rig, [&] { return EngineLocked(form); }));
        for (int lamp : {0, 1}) EXPECT_EQ(form.SearchAddrUsedPanel->Mark(lamp)->brush().color(), kLime) << lamp;
        // The analysis counted the gear without an address but gave it none, so the mark after the
        // two known lamps stays empty.
        EXPECT_EQ(form.SearchAddrUsedPanel->Mark(2)->brush().color(), kSilver);
        EXPECT_EQ(form.SearchProgressLAbel->text().toStdString(), En("DALIConfig/Ready"));
        CheckPicture(form, "dali_cfg_form_found.png");

        // OK closes the dialog by way of a wait in the message pump, so the kernel must be running
        // there before the click.
        PumpedClose pump(form, rig, false);
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.DaliSearch(), nullptr);
        // The last command of this kind puts the driver back, so the gateway is not left in the
        // mode of the search.
        EXPECT_EQ(rig.Commands("40").back(), "40 00 00") << "the driver left in normal mode";
    }
    // Opened offline and never stepped, so the marks it shows can come from the device alone and
    // not from a new read of the bus.
    TDaliCfgForm again(nullptr, *rig.device, false);
    again.show();
    EXPECT_EQ(again.SearchAddrUsedPanel->Mark(0)->brush().color(), kLime);
    EXPECT_EQ(again.SearchAddrUsedPanel->Mark(1)->brush().color(), kLime);
    // The engine keeps the two bytes of the groups the other way round than the gear: the gear's
    // 0x0001, group 0, is 0x0100 here.
    EXPECT_EQ(again.DaliSearch()->Lamp(0)->GroupsRead, 0x0100u);
    again.reject();

    // Closing without OK keeps the device's lamps as they were.
    TDaliCfgForm cancelled(nullptr, *rig.device, false);
    cancelled.show();
    // Clears the lamp in the engine's own copy. The third dialog still finds ConfigState 3 in the
    // device, so that copy was dropped with the cancelled dialog.
    cancelled.DaliSearch()->Lamp(1)->clear();
    cancelled.reject();
    TDaliCfgForm third(nullptr, *rig.device, false);
    third.show();
    EXPECT_EQ(third.DaliSearch()->Lamp(1)->ConfigState, 3);
    third.reject();
}

// A lamp renamed in the dialog, then OK: the name is kept in the device and the project is told it
// changed, so that the save question comes at exit; offline as online. OK without a change, and a
// rename closed without OK, tell the project nothing.
TEST_F(DaliCfgFormTest, OKThatChangedALampMarksTheProjectChanged) {
    constexpr uint32_t kRenameLamp = 0x06000000;
    // Takes the place of the project's port and notes the IDs of the devices reported as changed.
    RecordingWorkspacePort& project = InstallRecordingWorkspacePort();
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        DaliEngineRig rig({}, kRCache);
        {
            // A short-lived engine of its own puts lamp 5 into the device and is gone before a
            // dialog opens, so each dialog starts from the stored lamps.
            TDALISEARCH stored(rig.device.get(), false);
            DaliGroupsGear(stored, 5, 0, 3, "Old");
            DaliCfgStoreLamps(stored);
        }
        // Opens a dialog, renames lamp 5 if asked, and ends with OK or with a cancel. The list of
        // reports is cleared first, so what it holds afterwards belongs to this run. An ASSERT in
        // here leaves just the lambda, not the test.
        const auto work = [&](bool rename, bool ok) {
            project.sent.clear();
            TDaliCfgForm form(nullptr, *rig.device, online);
            form.show();
            // Online the engine needs its first steps before it takes the command; offline it
            // works on the stored lamps without any.
            if (online) Tick(form, rig, 3);
            if (rename) {
                // The lamp's rename, as a double click on it in a group list starts it.
                WhenTheDialogOpens<TDaliLampEditForm>([](TDaliLampEditForm& edit) {
                    edit.ActLampNameEdit->selectAll();
                    QTest::keyClicks(edit.ActLampNameEdit, "Hall");
                    edit.OKButton->click();
                });
                form.DaliSearch()->LampConfigCmd(5, kRenameLamp);
                ASSERT_EQ(form.DaliSearch()->Lamp(5)->Name, "Hall");
            }
            PumpedClose pump(form, rig, false);
            if (ok) form.OKButton->click();
            else form.reject();
        };
        // The order of the three runs matters: the one that saves comes last, since after it the
        // stored name is no longer "Old".
        work(false, true);
        EXPECT_TRUE(project.sent.empty()) << "OK without a change";
        work(true, false);
        EXPECT_TRUE(project.sent.empty()) << "a rename closed without OK";
        work(true, true);
        // Exactly one report, with this device's ID: a second one for the same OK would fail the
        // comparison too.
        EXPECT_EQ(project.sent, std::vector<int32_t>{rig.device->ID});
        TDALISEARCH reopened(rig.device.get(), false);
        EXPECT_EQ(reopened.Lamp(5)->Name, "Hall");
    }
}

TEST_F(DaliCfgFormTest, ClosingDuringASearchFromASilentGatewayStopsTheDriverWithinItsWaits) {
    std::vector<uint8_t> config(16, 0);
    config[2] = 0x01;
    config[3] = 0x07;
    DaliEngineRig rig(DaliDeviceSpec{}.ElementCfg(config), 0x00);
    rig.gateway.bus.gear = {DaliGear(0xFF, 0, 0x111111), DaliGear(0xFF, 0, 0x222222)};
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    Tick(form, rig, 2);
    form.SearchGroup->SearchAllMenu->trigger();
    // Waits until the re-addressing is well under way, at state 48, with the gateway still
    // answering. It falls silent from the close on, which is the moment the test is about.
    ASSERT_TRUE(TickUntil(form, rig, [&] { return form.DaliSearch()->AState == 48; }, 100));
    Tick(form, rig, 2);
    // With `silent` the kernel does not run, so no wait of the close can end early by an answer
    // and each one goes on to its limit.
    PumpedClose pump(form, rig, true);
    const uint64_t pumped = TestCtx().pump->pumped;
    form.reject();
    const uint64_t waited = TestCtx().pump->pumped - pumped;
    // 5000 + 4000 + 4 * 1000 = 13000 ms is the least that the waits can take together. The 100 ms
    // above it leave room for the slices of the pump, but not for one more wait.
    EXPECT_GE(waited, 13000u);
    EXPECT_LE(waited, 13100u) << "5 + 4 + 4 x 1 s and no more";
    // The command still lies in the object because no kernel took it. Its first byte, 4, is the
    // number of bytes that follow.
    EXPECT_EQ(rig.obj->CMD, (std::vector<uint8_t>{4, 0xFE, 0x40, 0, 0})) << "the driver's stop command";
    EXPECT_FALSE(form.AutomatTimer->isActive());
    EXPECT_EQ(form.DaliSearch(), nullptr);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.SearchProgressLAbel->text().toStdString(), "......");
}

TEST_F(DaliCfgFormTest, ALostDeviceTurnsThePanelRedAndItsButtonTriesAgain) {
    DaliEngineRig rig({}, kRCache);
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    form.AutomatTimer->stop();
    EXPECT_EQ(form.SensPanel->palette().color(QPalette::Window), kSkyBlue);
    EXPECT_FALSE(form.DrvReopenPanel->isVisibleTo(&form));
    QApplication::processEvents();
    // Measured after the events have run, when the layout has settled; the later positions are
    // compared with these.
    const int width = form.width();
    const QPoint marksAt = form.SearchAddrUsedPanel->mapTo(&form, QPoint());
    // The two values are set by hand to what a lost connection leaves behind: the device's state
    // and a number of failed attempts.
    rig.device->CMDIState = stCMDILost;
    form.DaliSearch()->AttemptsToCon = 100;
    form.UpdateControls();
    EXPECT_EQ(form.SensPanel->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(form.DrvReopenPanel->isVisibleTo(&form));
    EXPECT_EQ(form.DrvReopenLabel->text().toStdString(), En("Base/State/ComDeviceLost"));
    EXPECT_EQ(Text(form.DrvReopenBtn), En("Base/State/ComTryConnectToDevice"));
    EXPECT_TRUE(UsableButtons(form).empty());
    // A change of visibility moves the layout when its events are handled, so they have to run
    // before the width and the position are read again.
    QApplication::processEvents();
    EXPECT_EQ(form.width(), width) << "the banner has its room from the start";
    EXPECT_EQ(form.SearchAddrUsedPanel->mapTo(&form, QPoint()).y(), marksAt.y())
        << "the row of hidden buttons keeps its height: the marks stay where they were";
    form.ShowProgress(TDaliProgressView{});
    QApplication::processEvents();
    EXPECT_FALSE(form.SearchProgress->isVisible());
    EXPECT_EQ(form.SearchAddrUsedPanel->mapTo(&form, QPoint()).y(), marksAt.y()) << "nor does a hidden progress move them";
    CheckPicture(form, "dali_cfg_form_lost.png");
    // The button clears the attempts and the lost state together, and the panel is redrawn within
    // the click: the timer is stopped, so no tick could have done it.
    form.DrvReopenBtn->click();
    EXPECT_EQ(form.DaliSearch()->AttemptsToCon, 0);
    EXPECT_EQ(rig.device->CMDIState, stCMDIOff);
    EXPECT_FALSE(form.DrvReopenPanel->isVisibleTo(&form));
    EXPECT_EQ(form.SensPanel->palette().color(QPalette::Window), kSkyBlue);
    EXPECT_FALSE(UsableButtons(form).empty());
}

// "Analyse all gear" says what it does and, while it runs, what goes on and how far; "@Cancel" in
// its report leaves the bus locked on the simulated driver, which the unlock button then says,
// and that button gives the bus back to the gateway.
TEST_F(DaliCfgFormTest, AnalyseSaysWhatItDoesAndItsCancelLeavesTheBusLockedAsUnlockSays) {
    DaliEngineRig rig({}, kRCache);
    rig.gateway.bus.gear = {DaliGear(0), DaliGear(1), DaliGear(0xFF, 0, 0x345678)};
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    Tick(form, rig, 3);
    QPushButton* analyse = form.SearchGroup->SearchNewBtn;
    ASSERT_EQ(ControlTag(analyse), dscScan);
    EXPECT_EQ(analyse->toolTip(), WrappedHint(En("DALIConfig/SScanHint")));
    EXPECT_EQ(form.SearchGroup->SearchLockBtn->toolTip(), WrappedHint(En("DALIConfig/SLockHint")));
    analyse->click();
    std::vector<std::string> labels;
    // The condition also gathers the labels, one look per tick, so that each text the installer
    // could see on the way is checked and not just the last.
    ASSERT_TRUE(TickUntil(form, rig, [&] {
        if (form.SearchProgressLAbel->isVisible()) labels.push_back(form.SearchProgressLAbel->text().toStdString());
        return form.SearchMsgPanel->isVisible();
    }));
    // Without this the loop over the labels would pass on an empty list.
    ASSERT_FALSE(labels.empty());
    EXPECT_NE(std::find(labels.begin(), labels.end(), En("DALIConfig/SearchStart")), labels.end());
    for (const std::string& label : labels) {
        // A label made up of nothing but these characters would be a bare number or percentage; at
        // least one other character must be there. The next check bars the percent sign
        // altogether, even among words.
        EXPECT_NE(label.find_first_not_of("0123456789 ?%"), std::string::npos) << "no words: " << label;
        EXPECT_EQ(label.find('%'), std::string::npos) << "a placeholder or a bare percentage: " << label;
    }

    TDaliReportPanel& report = *form.SearchMsgPanel;
    ASSERT_EQ(Text(report.SearchMsgBtn[2]), "@Cancel");
    report.SearchMsgBtn[2]->click();
    // "@Cancel" ends the report, not the lock. The engine comes to rest in state 1 with 0xC1, and
    // the simulated driver shows the same 0xC1.
    ASSERT_TRUE(TickUntil(form, rig, [&] { return EngineLocked(form); }));
    EXPECT_EQ(rig.gateway.searchState, 0xC1) << "the simulated driver stays in its configuration mode";
    QPushButton* unlock = form.SearchGroup->SearchUnlockBtn;
    ASSERT_TRUE(unlock->isVisibleTo(&form));
    EXPECT_FALSE(form.SearchGroup->SearchLockBtn->isVisibleTo(&form));
    EXPECT_EQ(unlock->toolTip(), WrappedHint(En("DALIConfig/SUnlockHint")));
    EXPECT_TRUE(unlock->toolTip().contains("Unlock"));
    unlock->click();
    // Unlocked means both states at 0, unlike the locked rest after a search, which is why
    // EngineLocked() does not serve here.
    ASSERT_TRUE(TickUntil(form, rig, [&] {
        const TDALISEARCH* e = form.DaliSearch();
        return e->AState == 0 && e->SearchAState == 0 && e->Volny();
    }));
    EXPECT_EQ(rig.gateway.searchState, 0) << "the simulated driver back in normal mode";
    EXPECT_EQ(rig.Commands("40").back(), "40 00 00");
    EXPECT_TRUE(form.SearchGroup->SearchLockBtn->isVisibleTo(&form));
    form.reject();
}

// A device taken in whose DALI object came with its base memory, after the read was asked for:
// the object has no state and nobody asked for one. The dialog asks for it at once and says so
// on the bar, offers no search until the driver is known, then offers the searches of the driver
// it read (not of the one it assumed) and the analyse finds the gear.
TEST_F(DaliCfgFormTest, OnADeviceNotYetReadTheDriverIsReadFirstThenTheAnalyseFindsTheGear) {
    const std::string reading = En("DALIConfig/ReadingDriverState");
    // The second value is spelled as uint8_t because the elements of such a list must have one
    // type.
    for (const uint8_t features : {kRCache, uint8_t{0x00}}) {
        SCOPED_TRACE(features);
        DaliEngineRig rig({}, features);
        rig.gateway.bus.gear = {DaliGear(0), DaliGear(1), DaliGear(0xFF, 0, 0x345678)};
        // No state read and none asked for: the two lines undo what the rig has prepared, so that
        // the dialog has to start the read itself.
        rig.obj->MemState.clear();
        rig.obj->MemStateState = 0;
        TDaliCfgForm form(nullptr, *rig.device, true);
        form.show();
        // The handler is called without Tick(), so the kernel does not run. The read is asked for
        // but not answered, which is the moment when the bar and the empty panel can be seen.
        form.AutomatTimerTimer();
        EXPECT_EQ(rig.obj->MemStateState, 1) << "the state asked for at once";
        EXPECT_TRUE(form.SearchProgress->isVisible());
        EXPECT_EQ(form.SearchProgressLAbel->text().toStdString(), reading);
        EXPECT_TRUE(UsableButtons(form).empty()) << "nothing to start before the driver is known";
        EXPECT_TRUE(rig.gateway.commands.empty());
        // This full tick runs the kernel, the state arrives, and the same step of the dialog
        // already takes it in.
        Tick(form, rig);
        EXPECT_EQ(form.SearchProgressLAbel->text().toStdString(), En("DALIConfig/Ready"));
        QPushButton* second = form.SearchGroup->SearchNewBtn;
        ASSERT_TRUE(second->isVisibleTo(&form));
        EXPECT_TRUE(second->isEnabled());
        // Without the cache the second button must have changed, with its text and its twin in the
        // menu, to the search for new gear. The analysis belongs to the other driver, so this case
        // ends here.
        if (features == 0x00) {
            // The engine assumed a record cache until the state said otherwise.
            EXPECT_EQ(ControlTag(second), dscNew);
            EXPECT_EQ(Text(second), En("DALIConfig/SNew"));
            EXPECT_EQ(form.SearchGroup->searchNewMenu->text().toStdString(), En("DALIConfig/SNew"));
            continue;
        }
        ASSERT_EQ(ControlTag(second), dscScan);
        second->click();
        ASSERT_TRUE(TickUntil(form, rig, [&] { return form.SearchMsgPanel->isVisible(); }, 200));
        EXPECT_TRUE(form.SearchMsgPanel->SearchMsgMemo->toPlainText().contains("Celkem nalezeno: 3"));
        form.SearchMsgPanel->SearchMsgBtn[1]->click();
        ASSERT_TRUE(TickUntil(form, rig, [&] { return EngineLocked(form); }));
        for (int lamp : {0, 1}) EXPECT_EQ(form.SearchAddrUsedPanel->Mark(lamp)->brush().color(), kLime) << lamp;
        // Gives the bus back before the close, as an installer would. The step that carries it out
        // comes with the pump below.
        form.SearchGroup->SearchUnlockBtn->click();
        PumpedClose pump(form, rig, false);
        form.reject();
    }
}

// A device that cannot be reached: the bar says from the first tick what the dialog waits for,
// and once the session kernel has lost the device twice the panel turns red with its banner.
TEST_F(DaliCfgFormTest, ADeviceNotYetReadThatDoesNotAnswerIsSaidAtOnceThenLost) {
    DaliEngineRig rig({}, kRCache);
    rig.obj->MemState.clear();
    rig.obj->MemStateState = 0;
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    // Stands in for Tick() with a device that cannot be reached: the clock moves and the dialog
    // steps, but neither the gateway nor the rig's kernel runs, so the state read is never
    // answered.
    const auto lostSession = [&] {
        TestCtx().clock->Advance(kDaliTick);
        // The session kernel gives up on the device and drops the state read it was asked for.
        if (rig.obj->MemStateState == 1) rig.device->CMDIState = stCMDILost;
        form.AutomatTimerTimer();
    };
    lostSession();
    EXPECT_EQ(form.SearchProgressLAbel->text().toStdString(), En("DALIConfig/ReadingDriverState"));
    // Starts at 1 for the step made above. The loop ends at the banner or after 200 steps, and the
    // assertion after it tells the two apart.
    int ticks = 1;
    for (; ticks < 200 && !form.DrvReopenPanel->isVisibleTo(&form); ++ticks) {
        lostSession();
        if (!form.DrvReopenPanel->isVisibleTo(&form)) {
            // Until the banner comes the label must keep its text in each step: it may not fall
            // back to another message between the attempts.
            ASSERT_EQ(form.SearchProgressLAbel->text().toStdString(), En("DALIConfig/ReadingDriverState")) << ticks;
        }
    }
    ASSERT_TRUE(form.DrvReopenPanel->isVisibleTo(&form));
    // Three watches of 5 s make 15 s; the limit of 20 s leaves room for the steps between them.
    EXPECT_LE(ticks * kDaliTick, 20000u) << "three watches of 5 s";
    EXPECT_EQ(form.DrvReopenLabel->text().toStdString(), En("Base/State/ComDeviceLost"));
    EXPECT_EQ(form.SensPanel->palette().color(QPalette::Window), QColor(255, 0, 0));
    form.AutomatTimer->stop();
    form.reject();
}

TEST_F(DaliCfgFormTest, AReportButtonPressedAfterTheEngineMovedOnDoesNothing) {
    DaliEngineRig rig({}, kRCache);
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    form.AutomatTimer->stop();
    TDALISEARCH& e = *form.DaliSearch();
    // State 18 is the one in which the report's buttons are taken. It is set by hand, and the
    // report is shown directly, so no search has to run.
    e.AState = 18;
    e.ShowScanReport();
    ASSERT_TRUE(form.SearchMsgPanel->isVisible());
    EXPECT_EQ(Text(form.SearchMsgPanel->SearchMsgBtn[2]), "@Cancel");
    EXPECT_FALSE(form.SearchMsgPanel->SearchMsgBtn[0]->isVisibleTo(form.SearchMsgPanel)) << "nothing found: no @Next";
    e.AState = 7;  // a scan started meanwhile
    // A button of the report is checked against the engine's present state when it is pressed. In
    // state 7 the cancel is ignored; back in state 18 the same button takes the engine to 1 and
    // closes the report.
    form.SearchMsgPanel->SearchMsgBtn[2]->click();
    EXPECT_EQ(e.AState, 7);
    e.AState = 18;
    form.SearchMsgPanel->SearchMsgBtn[2]->click();
    EXPECT_EQ(e.AState, 1);
    EXPECT_FALSE(form.SearchMsgPanel->isVisible());
}

TEST_F(DaliCfgFormTest, ADeviceWithoutDaliObjectSaysSoAndRunsNoEngine) {
    // The device is built without a DALI object, so there is nothing for an engine to work on. The
    // dialog opens all the same, with its timer off.
    DaliEngineRig rig(DaliDeviceSpec{}.Apps(0).WithAC(false));
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    EXPECT_FALSE(form.AutomatTimer->isActive());
    EXPECT_TRUE(form.DrvReopenPanel->isVisibleTo(&form));
    EXPECT_EQ(form.DrvReopenLabel->text().toStdString(), En("DALIConfig/NoDaliObject"));
    // The banner is the one used for a lost device, but without its button, as trying again could
    // not bring an object that does not exist.
    EXPECT_FALSE(form.DrvReopenBtn->isVisibleTo(&form));
    EXPECT_TRUE(UsableButtons(form).empty());
    const uint64_t pumped = TestCtx().pump->pumped;
    form.reject();
    EXPECT_EQ(TestCtx().pump->pumped, pumped);
    // Goes through the whole chain of the device's objects: the dialog may not have queued a
    // command in another one in place of the missing one.
    for (TTOLKObject* o = rig.device->Objects.get(); o; o = o->Next()) EXPECT_TRUE(o->CMD.empty());
}

// Counts the paints of the marks.
class PaintCounter : public QObject {
public:
    std::map<QObject*, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        // Returning false lets the event go on to the mark, so counting does not stop it from
        // being painted.
        return false;
    }
};

TEST_F(DaliCfgFormTest, ATickRepaintsOnlyTheMarksWhoseLookChangedAndStaysFarBelowItsPeriod) {
    DaliEngineRig rig({}, kRCache);
    rig.gateway.bus.gear = {DaliGear(0), DaliGear(1)};
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.show();
    // A window gets its paint events once it is exposed, so without this wait the counts below
    // could be zero for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.AutomatTimer->stop();
    Tick(form, rig, 3);
    // Lets the paints of the opening and of the first ticks pass before the counter is put on the
    // marks.
    QApplication::processEvents();
    PaintCounter counter;
    for (ShapeWidget* mark : form.SearchAddrUsedPanel->findChildren<ShapeWidget*>()) mark->installEventFilter(&counter);
    TDALISEARCH& e = *form.DaliSearch();
    e.Lamp(7)->ShortAddr = 15;
    e.Lamp(7)->ConfigState = 3;
    QElapsedTimer clock;
    clock.start();
    Tick(form, rig);
    QApplication::processEvents();
    qint64 tickMs = clock.elapsed();
    // Of the 64 marks one was painted, and the next line makes sure that it is lamp 7's. A panel
    // that redrew all its marks in each tick would show up here.
    EXPECT_EQ(counter.paints.size(), 1u);
    EXPECT_EQ(counter.paints.count(form.SearchAddrUsedPanel->Mark(7)), 1u);
    // The fastest of a few changing ticks: one slow tick on a loaded, sanitized machine says nothing.
    for (const int state : {0, 3, 0, 3}) {
        e.Lamp(7)->ConfigState = state;
        clock.restart();
        Tick(form, rig);
        QApplication::processEvents();
        tickMs = std::min(tickMs, clock.elapsed());
    }
    EXPECT_LT(tickMs, 100) << "a tick must leave most of the 200 ms period to the rest of the program";
    // The changing ticks have filled the counter, so it is emptied before the five ticks in which
    // no lamp changes.
    counter.paints.clear();
    Tick(form, rig, 5);
    QApplication::processEvents();
    EXPECT_TRUE(counter.paints.empty()) << "ticks that change nothing repaint no mark";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
