// The state groups of the second-generation dimmer setup dialog offscreen, driven through their
// controls: label double-clicks, typed levels with Enter and the edit timer, the bar following a
// settled level on the 200 ms tick, read-all on the all-channels tab, the controls offline and
// the power-stage diagnostics of a kind-5 dimmer, a level not taken as typed said before Send, a
// tab change or OK go on, and a level being typed kept while a state read arrives.
#include "gui/devices/actors/dimm_state_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/actors/dimm_level_edit.h"
#include "core/model/app_mode_flags.h"
#include "core/model/level_texts.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/common/control_tags.h"
#include "gui/common/level_fill_label.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/dimm_diag_group.h"
#include "gui/devices/actors/dimm_setup_form.h"
#include "gui/devices/actors/dimm_state_group.h"
#include "tests/core/devices/actors/dimm_setup_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

class DimmStatePanelTest : public DimmSetupTest {
protected:
    static std::unique_ptr<TDimmSetup2Form> Open(TTOLKElementDimm1& e, bool online, int32_t start = 0) {
        auto form = std::make_unique<TDimmSetup2Form>(nullptr, e, online, start, true, e.isDimmDefineV3());
        form->show();
        // Ticks are driven by hand.
        form->StatePanel->StateGrafikaTimer->stop();
        return form;
    }
    // The dialog has the keyboard, as on screen: a field typed into has the focus.
    static std::unique_ptr<TDimmSetup2Form> OpenAtKeyboard(TTOLKElementDimm1& e, int32_t start = 0) {
        auto form = Open(e, true, start);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), 10000));
        return form;
    }
    // The channel's object answered the read or command with `level` and a second passed.
    static void Answer(TDimmStatePanel& panel, TTOLKObject& o, uint8_t level) {
        o.MemState = {0x00, level, 0, 0, 0, 0, level};
        o.MemStateTime = 46000.5;
        o.CMD.clear();
        o.MemStateState = 8;
        TestCtx().clock->Advance(1001);
        panel.StateGrafikaTimerTimer();
    }
    static TDimmStateGroupBox& Group(TDimmSetup2Form& form, int channel) {
        return *form.StatePanel->Groups[static_cast<size_t>(channel)];
    }
    static void DoubleClick(TDimmStateGroupBox& g, int tag) {
        auto* label = qobject_cast<QLabel*>(FindControlByTag(&g, tag, 1));
        ASSERT_NE(label, nullptr) << "tag " << tag;
        QTest::mouseDClick(label, Qt::LeftButton);
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void SelectTab(TDimmSetup2Form& form, int object) {
        for (int i = 0; i < form.KanalTabControl->count(); ++i)
            if (form.KanalTabControl->tabData(i).toInt() == object) form.KanalTabControl->setCurrentIndex(i);
    }
};

TEST_F(DimmStatePanelTest, LabelsEnterAndTheEditTimerQueueLevels) {
    auto e = Gateway();
    auto form = Open(*e, true);
    TDimmStateGroupBox& g = Group(*form, 0);
    ASSERT_TRUE(g.isVisible());
    TTOLKObject& o = *e->ObjectOfIndex(0);

    DoubleClick(g, 13);
    EXPECT_EQ(o.CMD, (Bytes{3, 0x03, 0xC8, 0x33}));
    EXPECT_EQ(o.MemStateState, 64);
    EXPECT_EQ(g.LevelBar->value(), 200);
    EXPECT_EQ(g.LevelEdit->text(), "100.0");

    DoubleClick(g, 14);
    EXPECT_EQ(o.CMD[2], 252);
    EXPECT_EQ(g.LevelBar->value(), 200) << "REG has no bar position";

    Type(g.LevelEdit, "REG");
    QTest::keyClick(g.LevelEdit, Qt::Key_Return);
    EXPECT_EQ(o.CMD[2], 252);
    o.CMD.clear();

    // A typed number moves the bar when the edit timer fires, and is shown as the bar stands.
    Type(g.LevelEdit, "37.2");
    EXPECT_TRUE(form->StatePanel->EditNewLevelTimer->isActive());
    EXPECT_TRUE(o.CMD.empty()) << "typing sends nothing";
    form->StatePanel->EditNewLevelTimerTimer();
    EXPECT_EQ(g.LevelBar->value(), 75);
    EXPECT_EQ(g.LevelEdit->text(), "37.5");
    Type(g.LevelEdit, "nonsense");
    form->StatePanel->EditNewLevelTimerTimer();
    EXPECT_EQ(g.LevelEdit->text(), "nonsense") << "not put back silently: it stays to be mended";
    EXPECT_EQ(g.LevelBar->value(), 75);

    // Enter converts at once and sends; a level beyond the bar is its end, said once first.
    Type(g.LevelEdit, "150");
    QTest::keyClick(g.LevelEdit, Qt::Key_Return);
    EXPECT_TRUE(o.CMD.empty());
    EXPECT_EQ(g.LevelEdit->text(), "100.0");
    EXPECT_EQ(TestCtx().messages->shown.back().text, "New level: " + g.LevelEdit->toolTip().toStdString());
    QTest::keyClick(g.LevelEdit, Qt::Key_Return);
    EXPECT_EQ(o.CMD, (Bytes{3, 0x03, 200, 0x33}));
    EXPECT_FALSE(form->isHidden()) << "Enter does not press OK";

    g.SpinDown->click();
    EXPECT_EQ(g.LevelBar->value(), 199);
    g.SendButton->click();
    EXPECT_EQ(o.CMD[2], 199);
}

TEST_F(DimmStatePanelTest, TheBarFollowsASettledLevelButNotAfterTheUserMovedIt) {
    auto e = Gateway();
    auto form = Open(*e, true);
    TDimmStatePanel& panel = *form->StatePanel;
    TDimmStateGroupBox& g = Group(*form, 0);
    TTOLKObject& o = *e->ObjectOfIndex(0);
    auto answer = [&](uint8_t level) { Answer(panel, o, level); };
    // The first state sets the bar.
    answer(40);
    EXPECT_EQ(g.LevelBar->value(), 40);
    EXPECT_EQ(g.ValueLabel->text(), "20.0 % (20.0 %)");
    EXPECT_EQ(g.LevelBar->SelEnd(), 40);

    g.SendButton->setFocus();
    DoubleClick(g, 11);  // 0 %
    EXPECT_EQ(g.LevelBar->value(), 0);
    for (uint8_t level : {30, 10, 10, 10}) answer(level);
    panel.StateGrafikaTimerTimer();
    EXPECT_EQ(g.LevelBar->value(), 10) << "followed the settled level";

    DoubleClick(g, 13);
    g.LevelBar->setValue(66);  // the user's own move
    for (uint8_t level : {120, 200, 200, 200}) answer(level);
    panel.StateGrafikaTimerTimer();
    EXPECT_EQ(g.LevelBar->value(), 66);

    o.MemState[5] = 252;
    panel.StateGrafikaTimerTimer();
    EXPECT_EQ(g.ValueLabel->text(), "100 % << 100 %");
}

TEST_F(DimmStatePanelTest, AllChannelsTabReadsEveryEnabledChannelAndTheController) {
    auto e = Gateway({Level(), Level(0x00), Level(), Level()});
    auto form = Open(*e, true, -1);
    ASSERT_EQ(form->Model().ShownObject(), -1);
    EXPECT_TRUE(Group(*form, 0).isVisible());
    EXPECT_FALSE(Group(*form, 1).isVisible()) << "disabled";
    EXPECT_TRUE(Group(*form, 3).isVisible());
    EXPECT_EQ(Group(*form, 2).title(), "Channel 3 - State and control");
    ASSERT_TRUE(form->StatePanel->ReadAllStateButton->isVisible());
    for (int i = 0; i < 5; ++i) e->ObjectOfIndex(i)->MemStateState = 8;
    form->StatePanel->ReadAllStateButton->click();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e->ObjectOfIndex(i)->MemStateState, i == 1 ? 8 : 1) << i;
    CheckPicture(*form, "dimm_setup_all_states.png");

    SelectTab(*form, 2);
    EXPECT_FALSE(Group(*form, 0).isVisible());
    EXPECT_TRUE(Group(*form, 2).isVisible());
    EXPECT_EQ(Group(*form, 2).title(), "State and control");
    EXPECT_FALSE(form->StatePanel->ReadAllStateButton->isVisible());
    CheckPicture(*form, "dimm_setup_channel_state.png");

    SelectTab(*form, -2);
    EXPECT_FALSE(form->StatePlace->isVisible()) << "the DALI tab has its own groups";
}

TEST_F(DimmStatePanelTest, OfflineEverySendingControlIsDisabled) {
    auto e = Gateway();
    auto form = Open(*e, false, -1);
    for (int n = 0; n < 4; ++n) {
        TDimmStateGroupBox& g = Group(*form, n);
        EXPECT_TRUE(g.isVisible());
        for (QWidget* w : std::initializer_list<QWidget*>{g.SendButton, g.ReadButton, g.LevelBar, g.LevelEdit, g.Spin})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_FALSE(form->StatePanel->ReadAllStateButton->isVisible());
    DoubleClick(Group(*form, 0), 13);
    EXPECT_TRUE(e->ObjectOfIndex(0)->CMD.empty());
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, 0);
}

TEST_F(DimmStatePanelTest, PowerStageDiagnosticsOfAKind5Dimmer) {
    Ctx().appModeFlags.DbgFcnEn = 2;
    const Bytes kind5 = {0x05, 0x80, 0x00, 0x22, 0x00, 0xC8, 0, 0, 0, 0, 0};
    auto e = Dimmer(0x3A0010, 0x0516, {kind5, kind5});
    e->MemConfig.Mem.assign(32, 0);
    e->MemConfig.Mem[10] = 0x12;
    e->MemConfig.Mem[11] = 0x80;
    e->MemConfig.State = msRead;
    e->ObjectOfIndex(0)->MemState = {0x03, 0, 0, 0, 0};
    e->ObjectOfIndex(0)->MemStateTime = 46000.5;
    auto form = Open(*e, true, -1);
    TDimmStatePanel& panel = *form->StatePanel;
    ASSERT_TRUE(panel.DiagGroup->isVisible());
    EXPECT_GT(panel.DiagGroup->DimmStringGrid->rowCount(), 0);
    QListWidget& bits = *panel.DiagGroup->DimmCheckListBox;
    ASSERT_EQ(bits.count(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bits.item(i)->checkState() == Qt::Checked, i == 1 || i == 4 || i == 15) << i;
    EXPECT_EQ(Group(*form, 0).StatusLabel->text(),
              "Error (8012,Error: short circuit of the load,Error: overheating)");
    CheckPicture(*form, "dimm_setup_power_stage.png");

    panel.DiagGroup->DimmReloadButton->click();
    EXPECT_EQ(e->MemConfig.State, msPresent);
    e->MemConfig.State = msChange;
    Group(*form, 0).ReadButton->click();
    EXPECT_EQ(e->MemConfig.State, msChange) << "edits waiting to be written are not read over";
}

// A level typed beyond the bar is kept at its end and said once, naming the field, before Send, a
// tab change or OK goes on; the next press goes on with what the field shows. A text that is no
// number is said at every press and goes nowhere.
TEST_F(DimmStatePanelTest, ALevelNotTakenAsTypedIsSaidBeforeSendATabChangeOrOkGoOn) {
    enum class Road { Send, Tab, Ok };
    struct Case {
        const char* typed;
        Road road;
        int kept;  // the bar's end the level keeps; -1: no number
    };
    for (const Case c : {Case{"-5", Road::Send, 0}, Case{"150", Road::Send, 200}, Case{"-5", Road::Tab, 0},
                         Case{"150", Road::Ok, 200}, Case{"abc", Road::Send, -1}, Case{"abc", Road::Tab, -1},
                         Case{"abc", Road::Ok, -1}}) {
        SCOPED_TRACE(std::string(c.typed) + " road " + std::to_string(static_cast<int>(c.road)));
        auto e = Gateway();
        auto form = OpenAtKeyboard(*e);
        TDimmStateGroupBox& g = Group(*form, 0);
        TTOLKObject& o = *e->ObjectOfIndex(0);
        Type(g.LevelEdit, c.typed);
        ASSERT_TRUE(g.LevelEdit->hasFocus());
        auto press = [&] {
            switch (c.road) {
            case Road::Send: g.SendButton->click(); break;
            case Road::Tab: SelectTab(*form, 1); break;
            case Road::Ok: form->OKButton->click(); break;
            }
        };
        auto wentOn = [&] {
            switch (c.road) {
            case Road::Send: return !o.CMD.empty();
            case Road::Tab: return form->Model().ShownObject() == 1;
            case Road::Ok: return form->result() == QDialog::Accepted;
            }
            return false;
        };
        const QString shown = c.kept < 0 ? QString(c.typed) : QString::fromStdString(DimmLevelEditText(c.kept, false));
        const size_t said = TestCtx().messages->shown.size();
        press();
        EXPECT_FALSE(wentOn());
        ASSERT_EQ(TestCtx().messages->shown.size(), said + 1);
        const std::string message = TestCtx().messages->shown.back().text;
        EXPECT_EQ(message.rfind("New level: \"" + std::string(c.typed) + "\"", 0), 0u) << message;
        EXPECT_EQ(g.LevelEdit->text(), shown);
        EXPECT_EQ(form->Model().ShownObject(), 0) << "the page stays with its field";

        press();
        if (c.kept < 0) {
            EXPECT_FALSE(wentOn()) << "no number goes nowhere";
            EXPECT_EQ(TestCtx().messages->shown.size(), said + 2);
            EXPECT_EQ(g.LevelEdit->text(), shown);
            continue;
        }
        EXPECT_TRUE(wentOn());
        EXPECT_EQ(TestCtx().messages->shown.size(), said + 1) << "said once";
        EXPECT_EQ(g.LevelBar->value(), c.kept);
        EXPECT_EQ(g.LevelEdit->text(), shown) << "the field shows what the bar holds";
        if (c.road == Road::Send) {
            EXPECT_EQ(o.CMD, (Bytes{3, 0x03, static_cast<uint8_t>(c.kept), 0x33}));
        }
    }
}

// A state read that settles while a level is being typed moves the bar but leaves the text as
// typed, also one that is no number; a number typed is taken after the pause and sent.
TEST_F(DimmStatePanelTest, ALevelBeingTypedKeepsItsTextWhileAStateReadArrives) {
    struct Case {
        const char* typed;
        int taken;  // the bar's level once the pause is over; -1: no number, the read one stays
    };
    for (const Case c : {Case{"40", 80}, Case{"4o", -1}}) {
        SCOPED_TRACE(c.typed);
        auto e = Gateway();
        auto form = OpenAtKeyboard(*e);
        TDimmStatePanel& panel = *form->StatePanel;
        TDimmStateGroupBox& g = Group(*form, 0);
        TTOLKObject& o = *e->ObjectOfIndex(0);
        Answer(panel, o, 20);
        ASSERT_EQ(g.LevelBar->value(), 20);
        Type(g.LevelEdit, c.typed);
        // A double click on the group reads the channel, the keyboard staying in the edit.
        panel.StateBoxClick();
        for (const uint8_t level : {60, 60, 60}) Answer(panel, o, level);
        panel.StateGrafikaTimerTimer();
        EXPECT_EQ(g.LevelBar->value(), 60) << "the bar follows the settled level";
        EXPECT_EQ(g.LevelEdit->text(), c.typed);

        panel.EditNewLevelTimerTimer();
        EXPECT_EQ(g.LevelEdit->text(), c.typed) << "the field being typed into keeps its text";
        EXPECT_EQ(g.LevelBar->value(), c.taken < 0 ? 60 : c.taken);
        g.SendButton->click();
        if (c.taken < 0) {
            EXPECT_TRUE(o.CMD.empty()) << "no number is not sent as the bar's level";
            EXPECT_EQ(g.LevelEdit->text(), c.typed);
        } else {
            EXPECT_EQ(o.CMD, (Bytes{3, 0x03, static_cast<uint8_t>(c.taken), 0x33}));
            EXPECT_EQ(g.LevelEdit->text(), "40.0");
        }
    }
}

TEST_F(DimmStatePanelTest, AColourChannelTakesKelvinAndSpinsTowardsCooler) {
    auto e = Gateway({Colour(), Level(), Level(), Level()});
    auto form = Open(*e, true);
    TDimmStateGroupBox& g = Group(*form, 0);
    EXPECT_EQ(g.UnitLabel->text(), "K");
    EXPECT_EQ(g.LowLabel->text(), QString::fromStdString(LevelToText(1, 0xC0)));
    g.SpinUp->click();
    EXPECT_EQ(g.LevelBar->value(), 1) << "up is cooler, never disabled";
    EXPECT_EQ(g.LevelEdit->text(), "6993.0");
    Type(g.LevelEdit, "3000");
    form->StatePanel->EditNewLevelTimerTimer();
    const int level = g.LevelBar->value();
    EXPECT_GE(LevelToValue(level, 0xC0), 3000);
    EXPECT_LT(LevelToValue(level + 1, 0xC0), 3000);
    EXPECT_EQ(g.UnitLabel->toolTip(), QString::fromStdString(LevelToPercentText(level)));
    g.SpinDown->click();
    EXPECT_EQ(g.LevelBar->value(), level + 1);
    DoubleClick(g, 10);
    EXPECT_EQ(e->ObjectOfIndex(0)->CMD, (Bytes{3, 0x03, 0, 0x33})) << "the caption switches the colour off";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
