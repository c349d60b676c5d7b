// The state groups of the first-generation dimmer setup dialog offscreen, driven through their
// controls: a channel's tab with its one group, typed levels with the edit timer and Enter, apply
// with the set-level command 0x21, the all-channels tab with read-all, the status texts and their
// colours, the DALI addressing from a gateway channel's page, the power stage's diagnostics, and
// every sending control disabled offline.
#include "gui/devices/actors/dimm1_setup_form.h"

#include <gtest/gtest.h>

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
#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/common/control_tags.h"
#include "gui/common/level_fill_label.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/dimm1_channel_box.h"
#include "gui/devices/actors/dimm_diag_group.h"
#include "gui/devices/actors/dimm_state_group.h"
#include "gui/devices/actors/dimm_state_panel.h"
#include "tests/core/devices/actors/dimm1_setup_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Works without a simulated link: a test clicks a control, checks the command queued in the
// channel's CMD and MemStateState, and then plays the device's part through Answer, which also
// runs the dialog's timer handler.
class Dimm1StatePanelTest : public Dimm1SetupTest {
protected:
    // The diagnostics test raises this flag in the shared context; it is cleared so that the next
    // test gets the ordinary dialog.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }

    // `start` is a zero-based channel, or -1 for the all-channels tab.
    static std::unique_ptr<TDimmSetupForm> Open(TTOLKElement& e, bool online, int32_t start = 0) {
        auto form = std::make_unique<TDimmSetupForm>(nullptr, e, online, start);
        form->show();
        // Ticks are driven by hand.
        form->StatePanel->StateGrafikaTimer->stop();
        return form;
    }
    static TDimmStateGroupBox& Group(TDimmSetupForm& form, int channel) {
        return *form.StatePanel->Groups[static_cast<size_t>(channel)];
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The session kernel did what the channel asked and the device answered with `state`; then a
    // second of the program passes on the dialog's clock and its timer fires.
    static void Answer(TDimmSetupForm& form, TTOLKObject& o, Bytes state) {
        o.MemState = std::move(state);
        o.MemStateTime = 46000.5;
        // The queued command is removed and the channel marked as answered before the handler
        // runs, so a command found afterwards was queued by that handler.
        o.CMD.clear();
        o.MemStateState = 8;
        // One millisecond more than a second, so that a wait of a full second has passed on this
        // tick.
        TestCtx().clock->Advance(1001);
        form.StatePanel->StateGrafikaTimerTimer();
    }
};

TEST_F(Dimm1StatePanelTest, TypedLevelsMoveTheBarAndApplySendsTheSetLevelCommand) {
    auto e = Device(0x250010, {Dimmer(), Dimmer(), Dimmer(), Dimmer()});
    auto form = Open(*e, true, 2);
    ASSERT_EQ(form->Model().ShownChannel(), 2);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Group(*form, n).isVisible(), n == 2) << "only the shown channel's group";
    TDimmStateGroupBox& g = Group(*form, 2);
    EXPECT_EQ(g.title(), "State and control");
    EXPECT_FALSE(form->StatePanel->ReadAllStateButton->isVisible());
    EXPECT_EQ(g.ValueLabel->text(), "? %") << "no state read yet";
    TTOLKObject& o = *e->ObjectOfIndex(2);
    const int32_t baseState = e->MemBase.State;
    const int32_t configState = o.MemConfigState;

    // The bar counts half percents: 37.3 % is 74.6 steps, rounded to 75, which reads back as 37.5.
    // The order of the rows matters, since "sixty" has to leave the bar at the 120 that "60" gave
    // it.
    struct Case {
        const char* typed;
        int bar;
        const char* shown;
    };
    // Beyond the bar: its end, said in the hint; no number: the text stays for the user to mend.
    for (const Case c : {Case{"37.3", 75, "37.5"}, Case{"-5", 0, "0.0"}, Case{"150", 200, "100.0"},
                         Case{"60", 120, "60.0"}, Case{"sixty", 120, "sixty"}}) {
        Type(g.LevelEdit, c.typed);
        EXPECT_TRUE(form->StatePanel->EditNewLevelTimer->isActive()) << c.typed;
        // Called directly in place of the pause after typing, so the result does not depend on
        // real time.
        form->StatePanel->EditNewLevelTimerTimer();
        EXPECT_EQ(g.LevelBar->value(), c.bar) << c.typed;
        EXPECT_EQ(g.LevelEdit->text(), c.shown) << c.typed;
    }
    EXPECT_TRUE(o.CMD.empty()) << "typing sends nothing";
    // Counted just before the click, so that the check below is about this click's message alone.
    const size_t said = TestCtx().messages->shown.size();
    g.SendButton->click();
    EXPECT_TRUE(o.CMD.empty()) << "a level that is no number is not sent as the bar's";
    ASSERT_EQ(TestCtx().messages->shown.size(), said + 1);
    EXPECT_NE(TestCtx().messages->shown.back().text.find(": \"sixty\" is not a number"), std::string::npos) << "said with its field";
    Type(g.LevelEdit, "60");
    form->StatePanel->EditNewLevelTimerTimer();
    g.SendButton->click();
    // The leading 3 counts the bytes after it, and the level 120 is 60 % in half percents.
    EXPECT_EQ(o.CMD, (Bytes{3, 0x21, 120, 0x33}));
    // 64 marks a command that waits to be sent.
    EXPECT_EQ(o.MemStateState, 64);
    for (int n : {0, 1, 3}) EXPECT_TRUE(e->ObjectOfIndex(n)->CMD.empty()) << n;
    EXPECT_EQ(e->MemBase.State, baseState) << "nothing else changes before OK";
    EXPECT_EQ(o.MemConfigState, configState);

    // Enter takes the number just typed, not the bar's old position, and does not press OK.
    Type(g.LevelEdit, "25");
    // The timer's handler is not called here, so Enter itself has to turn 25 % into 50. The bar
    // still stood at 120, and sending its old position would show in the command.
    QTest::keyClick(g.LevelEdit, Qt::Key_Return);
    EXPECT_EQ(o.CMD, (Bytes{3, 0x21, 50, 0x33}));
    // Enter in a dialog normally presses the default button, which would have closed the form.
    EXPECT_FALSE(form->isHidden());

    // The first generation has no level shortcuts on its labels.
    o.CMD.clear();
    QTest::mouseDClick(g.HighLabel, Qt::LeftButton);
    EXPECT_TRUE(o.CMD.empty());

    // The state read back shows in the group and the bar follows it once it settles.
    Answer(*form, o, {0x00, 50, 0, 0, 0});
    Answer(*form, o, {0x00, 50, 0, 0, 0});
    EXPECT_EQ(g.ValueLabel->text(), "25.0 %");
    EXPECT_EQ(g.LevelBar->SelEnd(), 50);
    CheckPicture(*form, "dimm1_setup_channel_state.png");
}

TEST_F(Dimm1StatePanelTest, AllChannelsTabStacksTheEnabledChannelsAndReadsThem) {
    auto e = Device(0x250010, {Dimmer(), Dimmer(0x00), Dimmer(), Dimmer()});
    auto form = Open(*e, true, -1);
    ASSERT_EQ(form->Model().ShownChannel(), TDimm1SetupModel::kAllChannels);
    EXPECT_FALSE(form->ChannelGroup->isVisible());
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Group(*form, n).isVisible(), n != 1) << n;
    EXPECT_EQ(Group(*form, 2).title(), "Channel 3 - State and control") << "a channel without a name, without quotes";
    ASSERT_TRUE(form->StatePanel->ReadAllStateButton->isVisible());
    // Gives the last channel a waiting command beforehand; a read request written over it would
    // lose that command.
    e->ObjectOfIndex(3)->MemStateState = 64;
    form->StatePanel->ReadAllStateButton->click();
    // 1 asks for a read. The disabled channel at index 1 stays at 0 because it is not on this tab.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(e->ObjectOfIndex(n)->MemStateState, n == 1 ? 0 : 1) << n;
    EXPECT_EQ(e->ObjectOfIndex(3)->MemStateState, 64) << "a waiting command is kept";
    CheckPicture(*form, "dimm1_setup_all_states.png");

    // A start above 99 reads every enabled channel as the dialog opens.
    auto e2 = Device(0x250011, {Dimmer(), Dimmer(0x00)});
    auto atOnce = Open(*e2, true, 104);
    // Nothing was clicked: opening the dialog alone has set the request.
    EXPECT_EQ(e2->ObjectOfIndex(0)->MemStateState, 1);
    EXPECT_EQ(e2->ObjectOfIndex(1)->MemStateState, 0);
}

TEST_F(Dimm1StatePanelTest, StatusTextsAndColoursOfADaliChannel) {
    auto e = Gateway();
    auto form = Open(*e, true, 0);
    TDimmStateGroupBox& g = Group(*form, 0);
    TTOLKObject& o = *e->ObjectOfIndex(0);
    EXPECT_EQ(g.StatusLabel->text(), "?");
    struct Case {
        uint8_t status;
        const char* key;
        bool red;
    };
    // The running state stands between two errors and one label shows all three, so the red has to
    // be taken off as well as put on.
    for (const Case c : {Case{0x09, "Dimm/State/StatusErrD2Driver", true}, Case{0x01, "Dimm/State/StatusRun", false},
                         Case{0x0C, "Dimm/State/StatusErr", true}}) {
        Answer(*form, o, {c.status, 100, 0, 0, 0});
        // Looked up by its key, so a new wording or another language does not break the test.
        EXPECT_EQ(g.StatusLabel->text().toStdString(), LngText(nullptr, c.key)) << c.key;
        EXPECT_TRUE(g.StatusCaption->isVisible());
        EXPECT_EQ(g.StatusLabel->styleSheet().contains("#ff0000"), c.red) << c.key;
    }
    EXPECT_EQ(g.ValueLabel->text(), "50.0 %");
}

TEST_F(Dimm1StatePanelTest, AddressingAGatewayChannelsGearFromItsPage) {
    auto e = Gateway();
    auto form = Open(*e, true, 1);
    QPushButton& button = *form->ChannelGroup->DaliAdresaButton;
    ASSERT_TRUE(button.isVisible()) << "version 0x0107";
    ASSERT_TRUE(button.isEnabled());
    RecordingMessagePort& messages = *TestCtx().messages;
    // The refusal comes first, to show that asking alone queues nothing.
    messages.answers = {mrCancel};
    button.click();
    EXPECT_TRUE(e->ObjectOfIndex(1)->CMD.empty());
    messages.answers = {mrYes};
    button.click();
    TTOLKObject& o = *e->ObjectOfIndex(1);
    EXPECT_EQ(o.CMD, (Bytes{4, 0xFE, 0x92, 0xB2, 0x80}));
    EXPECT_EQ(o.MemStateState, 64);
    // The button stays disabled for the whole exchange, so a second addressing cannot start over
    // the first.
    EXPECT_FALSE(button.isEnabled());

    Answer(*form, o, {0x10, 0, 0x80, 0xFF, 0x01});
    EXPECT_EQ(o.CMD, (Bytes{4, 0xFE, 0x01, 0, 0}));
    Answer(*form, o, {0x10, 0, 0x80, 0x00, 0x2A});
    EXPECT_EQ(button.toolTip(), "2A") << "the progress";
    // The dialog numbers its own steps: this is 0x02 after the 0x01 before it, although the reply
    // carried 0x2A. The reply's last byte is for the tooltip.
    EXPECT_EQ(o.CMD, (Bytes{4, 0xFE, 0x02, 0, 0}));
    // The third byte is 0xA0 here, where the two replies before had 0x80, and the button comes
    // back on the tick that sees it.
    Answer(*form, o, {0x10, 0, 0xA0, 0x00, 0x02});
    EXPECT_TRUE(button.isEnabled()) << "the device's last reply ends it";
    EXPECT_EQ(button.toolTip().toStdString(), LngText(nullptr, "Dimm/Config/D2DaliWriteAddrHint"));

    // A version below 0x0104 has no addressing.
    auto old = Gateway({Dali(), Dali()}, 0x290011);
    // Byte 3 is the low byte of the version, which makes it 0x0103, just under the limit.
    old->MemConfig.Mem[3] = 0x03;
    auto oldForm = Open(*old, true, 0);
    EXPECT_FALSE(oldForm->ChannelGroup->DaliAdresaButton->isVisible());
}

TEST_F(Dimm1StatePanelTest, PowerStageDiagnosticsOnTheAllChannelsTab) {
    Ctx().appModeFlags.DbgFcnEn = 2;
    const Cfg kind5 = {0x05, 0x80, 0x00, 0x22, 0x00, 0x00, 0x00};
    Cfg config(32, 0);
    // The low byte comes first: 0x12 sets bits 1 and 4, and 0x80 in the next byte is bit 15. These
    // are the three boxes expected to be ticked.
    config[10] = 0x12;
    config[11] = 0x80;
    auto e = Device(0x3A0010, {kind5, kind5}, config);
    ASSERT_EQ(e->MemConfig.State, msRead);
    // The state is in place before the dialog opens, so the group shows it without a tick of the
    // timer.
    e->ObjectOfIndex(0)->MemState = {0x00, 0, 0, 0, 55};
    e->ObjectOfIndex(0)->MemStateTime = 46000.5;
    auto form = Open(*e, true, -1);
    TDimmStatePanel& panel = *form->StatePanel;
    ASSERT_TRUE(panel.DiagGroup->isVisible());
    EXPECT_EQ(panel.DiagGroup->title(), QString::fromUtf8("  Diagnostická data vyčtená ze SLAVE CPU"));
    EXPECT_EQ(panel.DiagGroup->DimmStringGrid->columnCount(), 5);
    QListWidget& bits = *panel.DiagGroup->DimmCheckListBox;
    ASSERT_EQ(bits.count(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bits.item(i)->checkState() == Qt::Checked, i == 1 || i == 4 || i == 15) << i;
    EXPECT_EQ(Group(*form, 0).StatusLabel->text(), "OK") << "the timer shows only in the advanced view";
    CheckPicture(*form, "dimm1_setup_diagnostics.png");

    // Switches to the advanced view while the tab stays. The channel's state is unchanged, so the
    // longer status text comes from the view alone.
    form->AdvanceBitBtnClick();
    ASSERT_EQ(form->Model().ShownChannel(), TDimm1SetupModel::kAllChannels);
    EXPECT_TRUE(panel.DiagGroup->isVisible());
    EXPECT_EQ(Group(*form, 0).StatusLabel->text(), "OK (Timer: 6 s)");
    panel.ReadAllStateButton->click();
    EXPECT_EQ(e->MemConfig.State, msPresent) << "reading the channels reads the diagnostic words too";
    // Put back to read, so that the next click has to cause the change by itself.
    e->MemConfig.State = msRead;
    panel.DiagGroup->DimmReloadButton->click();
    EXPECT_EQ(e->MemConfig.State, msPresent) << "the diagnostic words are read again";
    // msChange stands for edits not yet written to the device; a read would replace them with the
    // old values.
    e->MemConfig.State = msChange;
    panel.DiagGroup->DimmReloadButton->click();
    EXPECT_EQ(e->MemConfig.State, msChange) << "edits waiting to be written are not read over";

    form->KanalTabControl->setCurrentIndex(0);
    EXPECT_FALSE(panel.DiagGroup->isVisible()) << "a channel's tab has no diagnostics";
}

TEST_F(Dimm1StatePanelTest, OfflineEverySendingControlIsDisabled) {
    auto e = Gateway();
    auto form = Open(*e, false, 1);
    TDimmStateGroupBox& g = Group(*form, 1);
    ASSERT_TRUE(g.isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{g.SendButton, g.ReadButton, g.LevelBar, g.LevelEdit, g.Spin})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->ChannelGroup->DaliAdresaButton->isVisible());
    EXPECT_FALSE(form->ChannelGroup->DaliAdresaButton->isEnabled());
    // A disabled control cannot be clicked, so the handlers are called directly: they have to
    // refuse by themselves when offline.
    form->StatePanel->ReadStateButtonClick(1);
    form->StatePanel->GoUpButtonClick(1, 100);
    // The all-channels tab is the last one. Its read-all handler gets the same direct call below.
    form->KanalTabControl->setCurrentIndex(form->KanalTabControl->count() - 1);
    EXPECT_FALSE(form->StatePanel->ReadAllStateButton->isVisible());
    form->StatePanel->ReadAllStateButtonClick();
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(e->ObjectOfIndex(n)->CMD.empty()) << n;
        // 0 means that not even a read was requested, on any of the four channels.
        EXPECT_EQ(e->ObjectOfIndex(n)->MemStateState, 0) << n;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
