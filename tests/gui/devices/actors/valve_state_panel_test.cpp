// The valve setup dialog's state side offscreen: the typed level and the bar, Enter that sends the
// typed level without closing the dialog, what offline and a channel out of use leave usable,
// the unread state and the PWM indicator, and the diagnostics grid on the all-states tab.
#include "gui/common/level_fill_label.h"
#include "gui/devices/actors/valve_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>
#include <vector>

#include "core/devices/actors/element_valve.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/dimm_diag_group.h"
#include "gui/devices/actors/dimm_state_group.h"
#include "gui/devices/actors/valve_state_panel.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/devices/actors/typing_pause.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// One channel's configuration. The out-of-use channel further down differs from it only in the
// second and the last byte, which are zero there.
const Bytes kValve = {0x07, 0x80, 0x20, 133, 0, 200, 100};
// Eight bytes make four words with the high byte first, so 0x0E, 0x14 shows as 0x0E14 in the first
// grid row.
const Bytes kDiagnostics = {0x0E, 0x14, 0x40, 0x00, 0x08, 0x20, 0x7C, 0x00};

// Each test builds a valve from bytes in memory, opens the dialog on it and works the state panel
// through its controls or its handlers. Levels run from 0 to 200 on the bar and in the device
// bytes, half a percent a step, while the edit and the label show percent. No device answers here,
// so a test that needs a memory state to move on sets it by hand.
class ValveStatePanelTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    // Some tests turn the advanced functions on; switching them off here keeps the next test at
    // the default.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }

    // The default state holds level 40 in its second byte, which is 20.0 %. A test that depends on
    // DbgFcnEn sets it before calling this, so the form is built with the flag in place.
    void Open(std::vector<Bytes> channels, bool online, Bytes state = {0x00, 40, 0, 0, 0, 0}) {
        ActorDeviceSpec spec;
        spec.id = 0x3D0103;
        spec.classType = ectValve;
        spec.channels = std::move(channels);
        spec.states = {std::move(state)};
        spec.config = kDiagnostics;
        valve = MakeActorDevice<TTOLKElementValve>(spec);
        form = std::make_unique<TValveSetupForm>(nullptr, *valve, online, 0);
        form->show();
        // With the timer stopped, the panel refreshes only when a test calls
        // StateGrafikaTimerTimer, so no tick can change a label between two checks.
        form->StatePanel->StateGrafikaTimer->stop();
        panel = form->StatePanel;
        g = panel->StateControl1Group;
    }
    TTOLKObject& Channel1() { return *valve->ObjectOfIndex(0); }
    // QLineEdit does not emit textEdited for setText, so the signal is sent by hand. It is what
    // starts the typing pause.
    void Type(const QString& text) {
        g->LevelEdit->setText(text);
        emit g->LevelEdit->textEdited(text);
    }

    // The form is built on a reference to this valve. Members are destroyed in reverse order, so
    // the valve has to be declared before the form to outlive it.
    std::unique_ptr<TTOLKElementValve> valve;
    std::unique_ptr<TValveSetupForm> form;
    // Both pointers lead into the current form and are set anew by each Open.
    TValveStatePanel* panel = nullptr;
    TDimmStateGroupBox* g = nullptr;
};

TEST_F(ValveStatePanelTest, ATypedLevelMovesTheBarAfterThePauseAndTextThatIsNoNumberStaysToBeMended) {
    Open({kValve}, false);
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(g->title(), "State and control");
    EXPECT_EQ(g->LevelBar->value(), 40) << "the stored state fills the bar";
    EXPECT_EQ(g->LevelEdit->text(), "20.0");
    EXPECT_EQ(g->ValueLabel->text(), "20.0 %");
    EXPECT_EQ(g->LevelBar->SelEnd(), 40);

    struct Case {
        QString typed;
        int bar;
        QString edit;
    };
    // No number: the bar stays and the text too, to be mended; beyond the bar: its end.
    const Case cases[] = {{"33.3", 67, "33.5"}, {"abc", 67, "abc"}, {"0", 0, "0.0"}, {"250", 200, "100.0"}, {"12", 24, "12.0"}};
    // The cases build on each other: 33.3 % is 66.6 steps, rounded to 67 and written back as 33.5,
    // and "abc" then has to leave the bar at that 67. 250 % would be 500 steps and is held at 200.
    for (const Case& c : cases) {
        Type(c.typed);
        EXPECT_TRUE(panel->EditNewLevelTimer->isActive());
        EXPECT_EQ(panel->EditNewLevelTimer->interval(), 1500);
        EXPECT_TRUE(panel->EditNewLevelTimer->isSingleShot());
        // Stopping the timer and calling its handler stands for the 1.5 s running out, without the
        // wait and without a second timeout later.
        panel->EditNewLevelTimer->stop();
        panel->EditNewLevelTimerTimer();
        EXPECT_EQ(g->LevelBar->value(), c.bar) << c.typed.toStdString();
        EXPECT_EQ(g->LevelEdit->text(), c.edit) << c.typed.toStdString();
    }
    // Spin steps of one; the bar writes its level into the edit.
    g->SpinUp->click();
    // From 24 one step up gives 25, or 12.5 %; the two steps down that follow give 23.
    EXPECT_EQ(g->LevelBar->value(), 25);
    EXPECT_EQ(g->LevelEdit->text(), "12.5");
    g->SpinDown->click();
    g->SpinDown->click();
    EXPECT_EQ(g->LevelBar->value(), 23);
    // Leaving the edit while the pause runs reads it at once.
    Type("50");
    // OnEditLeft reads the text only while the pause is running, so with the timer stopped the
    // typed 50 is ignored. The second round leaves the timer running, and 50 % becomes 100 steps.
    panel->EditNewLevelTimer->stop();
    g->OnEditLeft();
    EXPECT_EQ(g->LevelBar->value(), 23) << "nothing ran: the timer had stopped";
    Type("50");
    g->OnEditLeft();
    EXPECT_EQ(g->LevelBar->value(), 100);
    EXPECT_FALSE(panel->EditNewLevelTimer->isActive());
}

// OK by a key leaves the focus in the field: what waits typed there is taken all the same.
TEST_F(ValveStatePanelTest, OkTakesALevelStillBeingTypedAndSaysOneThatIsNoNumber) {
    Open({kValve}, false);
    g->LevelEdit->setFocus();
    Type("abc");
    ASSERT_TRUE(panel->EditNewLevelTimer->isActive());
    const size_t said = TestCtx().messages->shown.size();
    // The handler is called directly, so the focus stays in the edit and the pause is still
    // running when OK has to read the text.
    form->OKButtonClick();
    EXPECT_TRUE(form->isVisible()) << "OK closed the dialog over a level it could not read";
    ASSERT_EQ(TestCtx().messages->shown.size(), said + 1);
    EXPECT_NE(TestCtx().messages->shown.back().text.find("abc"), std::string::npos);
    Type("12");
    form->OKButtonClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(g->LevelBar->value(), 24);
}

// The user pauses while typing a new level: the pause moves the bar, but the field keeps what is
// being typed until it is left; a level beyond the bar, or a text that is no number, is said once
// at OK naming the field, and the field, the message and the bar then hold the same level.
TEST_F(ValveStatePanelTest, APauseTakesTheNewLevelButTheFieldKeepsWhatIsBeingTyped) {
    const struct {
        const char* typed;
        int bar;
        const char* shownWhenLeft;  // empty: the text stays (it is no number)
        const char* said;           // empty: nothing said
    } cases[] = {
        {"250", 200, "100.0", "New level: \"250\" is outside what this field holds (0.0 to 100.0): it keeps 100.0."},
        {"abc", 40, "", "\"abc\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Open({kValve}, false);
        // Focus changes reach the widgets only in the active window, and this test depends on the
        // edit losing its focus.
        QApplication::setActiveWindow(form.get());
        const size_t before = TestCtx().messages->shown.size();
        g->LevelEdit->setFocus();
        // The keys replace the selected 20.0 instead of being added to it. Real key clicks emit
        // textEdited themselves, so Type is not needed.
        g->LevelEdit->selectAll();
        QTest::keyClicks(g->LevelEdit, c.typed);
        PauseRunsOut(*panel->EditNewLevelTimer);
        EXPECT_EQ(g->LevelBar->value(), c.bar);
        EXPECT_EQ(g->LevelEdit->text(), c.typed) << "the text being typed is not replaced";
        EXPECT_EQ(TestCtx().messages->shown.size(), before) << "nothing said while typing";
        // Leaving the field is what rewrites it: 250 turns into 100.0, while "abc" stays as typed.
        form->OKButton->setFocus();
        EXPECT_EQ(g->LevelEdit->text(), *c.shownWhenLeft ? c.shownWhenLeft : c.typed);
        form->OKButton->click();
        if (*c.said) {
            EXPECT_TRUE(form->isVisible());
            ASSERT_EQ(TestCtx().messages->shown.size(), before + 1);
            const std::string& said = TestCtx().messages->shown.back().text;
            EXPECT_EQ(said.rfind("New level: ", 0), 0u) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_EQ(form->focusWidget(), g->LevelEdit) << "the dialog stays on the field said";
            // The message about 250 is given once, so this second OK closes the dialog. "abc" is
            // refused again and the dialog stays open.
            form->OKButton->click();
        }
        EXPECT_EQ(form->isVisible(), !*c.shownWhenLeft) << "a text that is no number is refused until mended";
        EXPECT_EQ(g->LevelBar->value(), c.bar);
        form->reject();
    }
}

TEST_F(ValveStatePanelTest, EnterSendsTheTypedLevelAtOnceAndNeverPressesOk) {
    Open({kValve}, true);
    EXPECT_EQ(Channel1().MemStateState, 1) << "the state is read as the dialog opens";
    // The pending read is cleared by hand, so that the 64 checked below can only come from the
    // command.
    Channel1().MemStateState = 8;
    g->LevelEdit->setFocus();
    Type("65");
    QTest::keyClick(g->LevelEdit, Qt::Key_Return);
    // 65 % is 130 steps, sent as the third byte of the command; the bar stood at 40 before.
    EXPECT_EQ(Channel1().CMD, (Bytes{0x03, 0x01, 130, 0x00})) << "the typed level, not the bar's old one";
    EXPECT_EQ(Channel1().MemStateState, 64);
    // In a QDialog, Enter normally presses the default button, so the edit has to keep the key to
    // itself.
    EXPECT_TRUE(form->isVisible()) << "OK was not pressed";
    EXPECT_EQ(form->result(), 0);

    // A read while the command waits leaves it; the bar's Enter sends the bar's level.
    g->ReadButton->click();
    EXPECT_EQ(Channel1().MemStateState, 64);
    Channel1().MemStateState = 8;
    g->LevelBar->setValue(20);
    g->LevelBar->setFocus();
    QTest::keyClick(g->LevelBar, Qt::Key_Enter);
    EXPECT_EQ(Channel1().CMD, (Bytes{0x03, 0x01, 20, 0x00}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ValveStatePanelTest, OfflineApplyAndReadAreDisabledAndDoNothing) {
    Open({kValve}, false, {0x00, 100, 0, 0});
    // The level byte is there, but a state shorter than the usual six bytes is shown as unread.
    EXPECT_EQ(g->ValueLabel->text(), "? %") << "four bytes are no state";
    EXPECT_FALSE(panel->Shape1->isVisible());
    EXPECT_EQ(g->StatusLabel->text(), "?");
    EXPECT_TRUE(g->LevelBar->isEnabled());
    EXPECT_FALSE(g->SendButton->isEnabled());
    EXPECT_FALSE(g->ReadButton->isEnabled());
    // Disabled buttons emit no click, so the handlers are called directly to show that they refuse
    // by themselves.
    panel->GoUpButtonClick();
    panel->ReadStateButtonClick();
    g->OnGroupDblClick();
    EXPECT_TRUE(Channel1().CMD.empty());
    EXPECT_EQ(Channel1().MemStateState, msRead);
}

TEST_F(ValveStatePanelTest, AChannelOutOfUseHasNoUsableControlsEvenOnline) {
    Ctx().appModeFlags.DbgFcnEn = 2;
    Open({{0x07, 0x00, 0x20, 133, 0, 200, 0}}, true);
    EXPECT_EQ(Channel1().MemStateState, msRead) << "nothing is read";
    ASSERT_TRUE(form->AdvanceBitBtn->isVisible());
    form->AdvanceBitBtn->click();
    form->KanalTabControl->setCurrentIndex(0);
    ASSERT_TRUE(g->isVisible()) << "channel 1's tab shows its state";
    // The casts give the braced list a single element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(g->SendButton), static_cast<QWidget*>(g->ReadButton),
                       static_cast<QWidget*>(g->LevelBar), static_cast<QWidget*>(g->LevelEdit), g->Spin})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(ValveStatePanelTest, TheStatusAndThePwmIndicatorFollowTheStateAndTheHintTheTiming) {
    // Bit 0x40 of the first byte is the output being on. Level 50 of 200 is 25 % of the 5:00
    // period, so 1:15 on and 3:45 off, and the last byte, 100 of 200, is 2:30. The indicator
    // follows the bit and not the times: it is red although 2:30 lies past the on part.
    Open({kValve}, false, {0x42, 50, 0, 0, 0, 100});
    EXPECT_EQ(g->StatusLabel->text(), "Overheated");
    EXPECT_TRUE(g->StatusLabel->styleSheet().contains(QColor(Qt::red).name()));
    ASSERT_TRUE(panel->Shape1->isVisible());
    EXPECT_TRUE(panel->Shape1->styleSheet().contains(QColor(Qt::red).name())) << "on";
    EXPECT_EQ(panel->Shape1->toolTip(), "PWM output: red = on, green = off");
    EXPECT_EQ(g->ValueLabel->toolTip(), "ON (1:15) / OFF (3:45) ActualTime: 2:30/ MaxTime: 5:00");

    // Now the bit is clear, and 150 of 200 puts the time at 3:45.
    Channel1().MemState = {0x00, 50, 0, 0, 0, 150};
    Channel1().MemStateTime = 46000.5;
    panel->StateGrafikaTimerTimer();
    EXPECT_EQ(g->StatusLabel->text(), "OK");
    EXPECT_FALSE(g->StatusLabel->styleSheet().contains(QColor(Qt::red).name()));
    EXPECT_TRUE(panel->Shape1->styleSheet().contains(QColor(Qt::green).name())) << "off";
    EXPECT_EQ(g->ValueLabel->toolTip(), "ON (1:15) / OFF (3:45) ActualTime: 3:45/ MaxTime: 5:00");
}

TEST_F(ValveStatePanelTest, TheAllStatesTabNamesChannelOneAndWithTheAdvancedFunctionsShowsTheDiagnostics) {
    Ctx().appModeFlags.DbgFcnEn = 2;
    Open({kValve, kValve}, true);
    // Set by hand so that the change to msPresent made by the reload can be seen.
    valve->MemConfig.State = 8;
    ASSERT_EQ(form->KanalTabControl->tabText(form->KanalTabControl->currentIndex()), "All channels");
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->title(), "Channel 1 - State and control");
    EXPECT_TRUE(panel->ReadAllStateButton->isVisible());
    ASSERT_TRUE(panel->DimmGroupBox->isVisible());
    EXPECT_FALSE(panel->DimmGroupBox->DimmCheckListBox->isVisible());
    QTableWidget* grid = panel->DimmGroupBox->DimmStringGrid;
    ASSERT_EQ(grid->rowCount(), 4) << "four diagnostic words";
    EXPECT_EQ(grid->item(0, 2)->text(), "VDD");
    EXPECT_EQ(grid->item(0, 1)->text(), "0x0E14");
    // Selecting a row puts the text of its fifth column into the grid's tooltip.
    grid->setCurrentCell(3, 0);
    EXPECT_EQ(grid->toolTip(), grid->item(3, 4)->text());

    panel->DimmGroupBox->DimmReloadButton->click();
    EXPECT_EQ(valve->MemConfig.State, msPresent) << "the configuration memory is read again";

    form->KanalTabControl->setCurrentIndex(1);
    EXPECT_FALSE(g->isVisible()) << "channel 2 has no state";
    EXPECT_FALSE(panel->DimmGroupBox->isVisible());
    EXPECT_FALSE(panel->ReadAllStateButton->isVisible());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
