// The lamp page of the DALI configuration dialog as an installer works it, against the simulated
// gateway driver and DALI bus on the manual clock.
#include "gui/devices/dali/dali_lamp_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>
#include <string>

#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"
#include "gui/devices/dali/dali_cfg_form.h"
#include "gui/devices/dali/dali_groups_page.h"
#include "tests/core/devices/dali/dali_groups_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Bit mask of group n, so G(1) is 0x02. The engine's lamp keeps its wanted groups eight bits
// higher in Groups, which is why a wanted move to group 2 is written G(2) << 8, that is 0x400.
constexpr uint32_t G(int n) { return 1u << n; }

class DaliLampPageTest : public testing::Test {
protected:
    // The tests compare captions with English text, so a language that fails to load must stop
    // them here: a fatal failure in SetUp skips the test body.
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
};

std::string En(const char* key) { return LngText(nullptr, key); }

// The dialog shown on the rig's device with the lamp page in front; the test steps its timer.
struct LampForm {
    // form is declared before rig and is therefore constructed first. The initialiser has to take
    // the device from r, because the rig reference is not bound yet at that point.
    TDaliCfgForm form;
    DaliEngineRig& rig;
    explicit LampForm(DaliEngineRig& r) : form(nullptr, *r.device, true), rig(r) {
        form.show();
        // Stopped before the first processEvents below, so no real timeout can step the engine
        // next to Tick. Without this the number of steps would depend on how fast the machine is.
        form.AutomatTimer->stop();
        form.PageControl->setCurrentWidget(form.tsSvetlo);
        form.resize(1000, 700);
        QApplication::processEvents();
    }
    ~LampForm() { form.AutomatTimer->stop(); }
    TDALISEARCH& Engine() { return *form.DaliSearch(); }
    TDaliLampPage& Page() { return *form.LampPage; }
    // One step moves the clock and the gateway by the same kDaliTick, runs the rig's kernel and
    // then calls the form's timer handler by hand. The handler comes last so that it sees what the
    // gateway and the kernel did in this step.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            TestCtx().clock->Advance(kDaliTick);
            rig.gateway.Elapse(kDaliTick);
            rig.Kernel();
            form.AutomatTimerTimer();
        }
    }
    // Idle means state 1 and Volny() together. The check follows the tick, so even an idle engine
    // advances one step, and a command just started by a click gets time to run. False after limit
    // ticks keeps a stuck engine from hanging the test.
    bool TickToIdle(int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (Engine().AState == 1 && Engine().Volny()) return true;
        }
        return false;
    }
    // The assertion leaves this helper alone, not the calling test, which runs on with the failure
    // recorded.
    void Lock() {
        Engine().ControlAction(0);
        ASSERT_TRUE(TickToIdle());
    }
    // Needed after a test changes a lamp directly in the engine, since no user action has told the
    // dialog about it.
    void Refresh() {
        form.GroupsPage->RefreshGroupLists();
        form.UpdateControls();
    }
    // The engine locked, lamp A3 known in group 1 as the bus holds it.
    TDaliLamp& KnownLamp() {
        Engine().ControlAction(0);
        EXPECT_TRUE(TickToIdle());
        TDaliLamp& lamp = DaliGroupsGear(Engine(), 3, G(1));
        Refresh();
        return lamp;
    }
    // Finds a node by its own code and its parent's, with -1 standing for no parent; nullptr when
    // there is no match. Codes are DALI address bytes with the low bit set: lamp 3 is 3 * 2 + 1 =
    // 0x07, group 1 is 0x80 + 1 * 2 + 1 = 0x83, group 5 is 0x8B and the broadcast is 0xFF.
    QTreeWidgetItem* Node(int32_t parent, int32_t data) {
        for (QTreeWidgetItemIterator it(Page().LampEditTree); *it; ++it) {
            const QTreeWidgetItem* up = (*it)->parent();
            const int32_t p = up ? up->data(0, Qt::UserRole).toInt() : -1;
            if (p == parent && (*it)->data(0, Qt::UserRole).toInt() == data) return *it;
        }
        return nullptr;
    }
    // The value's code is stored as user data in column 0, so the tests do not depend on row
    // order, which may shift when the grid grows.
    int RowOf(int32_t code) {
        QTableWidget* grid = Page().LampEditStateGrid;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->data(Qt::UserRole).toInt() == code) return r;
        return -1;
    }
    // A missing row gives "(none)", so a comparison fails with readable text instead of
    // dereferencing a null item.
    std::string Value(int32_t code) {
        const int r = RowOf(code);
        return r < 0 ? "(none)" : Page().LampEditStateGrid->item(r, 1)->text().toStdString();
    }
    void SelectRow(int32_t code) {
        const int r = RowOf(code);
        ASSERT_GE(r, 0) << code;
        Page().LampEditStateGrid->setCurrentCell(r, 1);
    }
};

// A rig with a single gear, address 3 in group 1, which makes bus.gear[0] the lamp that the tests
// call A3. The driver's major version follows the features: 0x05 when any feature bit is set, 0x06
// for the default 0.
struct BusGear : DaliGroupsRig {
    BusGear(uint8_t features = 0) : DaliGroupsRig(2, 0x03, {{0, 0}, {1, 1}}, true, false) {
        gateway.features = features;
        gateway.driverMajor = features ? 0x05 : 0x06;
        gateway.bus.gear = {DaliGear(3, G(1))};
    }
};

TEST_F(DaliLampPageTest, PickALampReadItAllAndStoreItsMaximumLevel) {
    // The rig is declared before the form because the form refers to its device; locals are
    // destroyed in reverse order, so the form goes first.
    BusGear rig;
    LampForm f(rig);
    f.KnownLamp();
    TDaliLampPage& page = f.Page();
    QTreeWidgetItem* lamp = f.Node(0x83, 0x07);
    ASSERT_NE(lamp, nullptr) << "the lamp stands under the group it reads";
    EXPECT_EQ(lamp->text(0).toStdString(), "A3 : (A3)");
    EXPECT_NE(f.Node(0xFF, 0x09), nullptr) << "an address without gear is offered too";
    page.LampEditTree->setCurrentItem(lamp);
    EXPECT_EQ(page.Selected(), 0x07);
    EXPECT_EQ(page.LampEditStateGroup->title().toStdString(), "A3 : (A3)");
    EXPECT_EQ(page.LampEditStateGrid->rowCount(), 10) << "the device type is not read yet";

    ASSERT_TRUE(page.LampEditReadAllToolButton->isEnabled());
    page.LampEditReadAllToolButton->click();
    // Checked before any tick: the click has marked the value as unknown, and the number arrives
    // while TickToIdle runs.
    EXPECT_EQ(f.Value(161), "?");
    EXPECT_FALSE(page.LampEditReadAllToolButton->isEnabled()) << "nothing else is sent while the values travel";
    ASSERT_TRUE(f.TickToIdle());
    EXPECT_EQ(page.LampEditStateGrid->rowCount(), 14) << "LED gear shows its device type 6 values";
    EXPECT_EQ(f.Value(161), "254");
    EXPECT_EQ(f.Value(238), "0");

    f.SelectRow(161);
    ASSERT_TRUE(page.LampEditUniButton0Query->isVisibleTo(&page));
    ASSERT_TRUE(page.LampEditUniButton1Store->isVisibleTo(&page));
    for (QPushButton* b : page.LampEditUniButtonPresets) {
        EXPECT_TRUE(b->isVisibleTo(&page));
        EXPECT_FALSE(b->text().isEmpty());
    }
    QString asked;
    // The answer is registered before the click because the prompt opens and closes inside it;
    // asked is already compared on the line after the click.
    WhenTheTypedPromptOpens([&asked](TTypedPromptAnswer& box) {
        asked = box.Title() + "|" + box.Prompt();
        box.Type("200");
        EXPECT_TRUE(box.Ok());
    });
    page.LampEditUniButton1Store->click();
    EXPECT_EQ(asked.toStdString(), "MAX LEVEL|" + En("DALIConfig/InputNewValue"));
    ASSERT_TRUE(f.TickToIdle());
    // Both copies in the gear are checked: the level in force and the stored one. The grid must
    // then show the new value as well.
    EXPECT_EQ(rig.gateway.bus.gear[0].live.maxLevel, 200);
    EXPECT_EQ(rig.gateway.bus.gear[0].saved.maxLevel, 200);
    EXPECT_EQ(f.Value(161), "200");
    CheckPicture(f.form, "dali_lamp_page.png");
}

TEST_F(DaliLampPageTest, ATypedValueIsTakenKeptOrRefusedAndAGroupWithoutLampsSaysWhy) {
    BusGear rig;
    LampForm f(rig);
    f.KnownLamp();
    TDaliLampPage& page = f.Page();
    std::string caption = En("DALIConfig/InputNewValue");
    caption.pop_back();  // the prompt's colon
    // A text that is no number keeps the box on it, named, until Cancel; one beyond 0..254 shows
    // the nearest value, said once, and the second OK stores it; Cancel says and writes nothing.
    struct Case {
        int32_t node;
        const char* answer;  // nullptr: Cancel
        const char* said;    // the start of the one message; nullptr: none
        const char* shown;   // the box's text after the first OK when it stays; nullptr: it closes
        int32_t written;     // -1: nothing started
    };
    // These strings are named locals because the table below keeps their c_str() pointers, which
    // must stay valid through the whole loop.
    const std::string notANumber = caption + ": \"abc\" is not a number";
    const std::string kept = caption + ": \"255\" is outside";
    const std::string noLamps = En("DALIConfig/GroupWithoutLamps");
    const Case cases[] = {
        {0x07, "abc", notANumber.c_str(), "abc", -1},
        {0x07, nullptr, nullptr, nullptr, -1},
        {0x07, "255", kept.c_str(), "254", 254},
        {0x07, "40", nullptr, nullptr, 40},
        {0x8B, "100", noLamps.c_str(), nullptr, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer ? k.answer : "(cancel)");
        // Lamp 0x07 hangs under group 0x83, while the empty group 0x8B hangs directly under the
        // broadcast, so the parent code depends on the case.
        page.LampEditTree->setCurrentItem(f.Node(k.node == 0x07 ? 0x83 : 0xFF, k.node));
        f.SelectRow(161);
        // Clears the lamp's slot for the maximum level, so that a value found there later was put
        // there by this case and is not left over from the one before.
        f.Engine().Lamp(3)->Values[42] = 0;
        ASSERT_EQ(f.Engine().AState, 1);
        TestCtx().messages->shown.clear();
        AnswerTheTypedPrompt(k.answer, k.shown, k.written >= 0);
        page.LampEditUniButton1Store->click();
        ExpectSaidOnce(k.said);
        if (k.written < 0) {
            EXPECT_EQ(f.Engine().AState, 1) << "nothing was started";
            EXPECT_EQ(f.Engine().Lamp(3)->Values[42], 0);
        } else {
            // No tick has run yet, so the slot still holds the request: for "255" it is 254 with
            // the write flag added. Running to idle then carries 254 to the gear, and the next
            // case starts from state 1 again.
            EXPECT_EQ(f.Engine().Lamp(3)->Values[42], k.written | kDaliValWriteRq);
            ASSERT_TRUE(f.TickToIdle());
            EXPECT_EQ(rig.gateway.bus.gear[0].live.maxLevel, k.written);
            EXPECT_EQ(f.Value(161), std::to_string(k.written));
        }
    }
}

TEST_F(DaliLampPageTest, ToolMenuFollowsTheSelectionAndTheDriver) {
    for (const uint8_t features : {uint8_t{0x00}, uint8_t{0x03}}) {
        BusGear rig(features);
        LampForm f(rig);
        f.Lock();
        TDaliLampPage& page = f.Page();
        page.LampEditTree->setCurrentItem(f.Node(-1, 0xFF));
        // Calls the popup handler directly, which sets the visibility of the submenus without
        // opening a menu that would wait for input.
        page.LampEditToolPopupMenuPopup();
        EXPECT_TRUE(page.LampEditSetCurvePMNU->menuAction()->isVisible());
        EXPECT_EQ(page.LampEditSetColorPMNU->menuAction()->isVisible(), features != 0) << "colours need the macro service";
        // The colour submenu has its 12 entries in both rounds; with features 0 it is hidden, not
        // emptied.
        EXPECT_EQ(page.LampEditSetColorPMNU->actions().size(), 12);
        EXPECT_EQ(page.LampEditStateGrid->rowCount(), 4) << "the broadcast's levels";
        EXPECT_FALSE(page.LampEditReadAllToolButton->isEnabled());
    }
}

TEST_F(DaliLampPageTest, TreeKeepsItsNodesAndNeverCollapses) {
    BusGear rig;
    LampForm f(rig);
    TDaliLamp& lamp = f.KnownLamp();
    TDaliLampPage& page = f.Page();
    QTreeWidgetItem* group = f.Node(0xFF, 0x83);
    ASSERT_NE(group, nullptr);
    page.LampEditTree->setCurrentItem(group);
    QTreeWidgetItem* root = page.LampEditTree->topLevelItem(0);
    // Asks for the collapse from code; the root must be open again when the call returns, with no
    // event processing in between.
    page.LampEditTree->collapseItem(root);
    EXPECT_TRUE(root->isExpanded());
    // A pending move to G2: the lamp stays under G1 (what the gear holds), marked; the selected
    // group node is the same node after the refresh.
    lamp.Groups = G(2) << 8;
    lamp.StateAnalyse(true);
    f.Refresh();
    // Compares pointers, not texts: a refresh that rebuilt the tree would lose the user's
    // selection even if the new nodes looked the same.
    EXPECT_EQ(f.Node(0xFF, 0x83), group);
    EXPECT_EQ(page.LampEditTree->currentItem(), group);
    ASSERT_NE(f.Node(0x83, 0x07), nullptr);
    EXPECT_EQ(f.Node(0x83, 0x07)->text(0).toStdString(), "*A3 : (A3)");
    // "Read all" keeps the wanted group and the mark.
    page.LampEditTree->setCurrentItem(f.Node(0x83, 0x07));
    page.LampEditReadStateButton->click();
    ASSERT_TRUE(f.TickToIdle());
    // The gear still reports group 1, yet the wanted mask 0x400 must survive the reading,
    // otherwise a move not yet sent would be lost.
    EXPECT_EQ(lamp.Groups, G(2) << 8);
    EXPECT_EQ(f.Node(0x83, 0x07)->text(0).toStdString(), "*A3 : (A3)");
    EXPECT_EQ(f.Node(0xFF, 0x8B)->text(0).toStdString(), "(G5 Group)");
}

TEST_F(DaliLampPageTest, OfflineNothingCanBeSent) {
    BusGear rig;
    // Built directly because LampForm passes true as the last argument, and this test needs false.
    TDaliCfgForm form(nullptr, *rig.device, false);
    form.show();
    form.AutomatTimer->stop();
    TDaliLampPage& page = *form.LampPage;
    // The broadcast node is selected before the controls are updated, so the buttons are not
    // disabled merely for want of a selection.
    page.LampEditTree->setCurrentItem(page.LampEditTree->topLevelItem(0));
    form.UpdateControls();
    EXPECT_EQ(page.LampEditStateGrid->rowCount(), 4);
    // The casts give the braced list one element type, which the range loop needs in order to
    // deduce it.
    for (QWidget* w : {static_cast<QWidget*>(page.LampEditAPCMAXButton), static_cast<QWidget*>(page.LampEditToolButton),
                       static_cast<QWidget*>(page.LampEditReadStateButton)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
