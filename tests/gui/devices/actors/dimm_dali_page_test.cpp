// The DALI pages of the second-generation dimmer setup dialog offscreen, driven through their
// controls: the DALI tab's power-on behaviour and Cancel, what is hidden offline, the DALI lamp
// configuration buttons, the scan started with Ctrl held, the question on opening, the channel
// page's address group and the device map after "Advance".
#include "gui/devices/actors/dimm_setup_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <string>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/model/app_mode_flags.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/actors/dimm_channel_page.h"
#include "gui/devices/actors/dimm_dali_page.h"
#include "gui/devices/actors/dimm_state_panel.h"
#include "tests/core/devices/actors/dimm_setup_fixture.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Each test builds a dimmer gateway in memory, opens the real setup form over it, works the
// widgets and then reads the result back from the objects' MemConfig, CMD and MemStateState. The
// fixture stops the form's state timer, so time passes in a test only through its own calls of
// StateGrafikaTimerTimer. The two openers of the lamp configuration dialog are replaced by
// recorders that append to one shared list. Answers to questions must be queued in the test
// context before the step that asks them. Controller edits reach MemConfig at once, so the tests
// check both the immediate byte and what OK or Cancel leaves.
class DimmDaliPageTest : public DimmSetupTest {
protected:
    // One test switches the debug functions on. Resetting the flag here rather than in that test
    // also covers the case where a failed ASSERT leaves it early.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }
    // A gateway whose controller has every DALI channel active and the driver 6.05, its last
    // state read done.
    static std::unique_ptr<TTOLKElementDimm1> DaliGateway(uint8_t active = 0x0F) {
        auto e = Gateway();
        TTOLKObject& controller = *e->ObjectOfIndex(4);
        // Byte 6 is a mask with one bit for each DALI channel: 0x0F has all four active, 0x01 only
        // the first.
        controller.MemConfig[6] = active;
        controller.MemState = Bytes(14, 0);
        controller.MemStateTime = 46000.5;
        // Starting from msRead lets a test see a later request for a fresh read, because the form
        // then sets MemStateState to 1.
        controller.MemStateState = msRead;
        SetReadMemory(e->MemConfig, Bytes{0, 0, 0x06, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        SetMem6(*e, Mem6Image(176, {{8, {16, 0x0F, 48, 0x3F}}}));
        return e;
    }
    // A start of 0 to 3 picks that channel's tab, while 104, object index 4 plus 100, picks the
    // DALI tab. The form keeps working on the element it is given, so callers declare the element
    // first and it is destroyed last.
    std::unique_ptr<TDimmSetup2Form> Open(TTOLKElementDimm1& e, bool online, int32_t start = 0, bool defV3 = true) {
        auto form = std::make_unique<TDimmSetup2Form>(nullptr, e, online, start, true, defV3);
        // Returning mrOk makes the form carry on as if the user had accepted the dialog, including
        // any read it asks for afterwards, without a second window opening.
        form->OpenDaliCfg = [this](TTOLKElement&, QWidget*, bool on) {
            opened.push_back(on ? "new online" : "new offline");
            return int32_t{mrOk};
        };
        form->OpenDaliCfgOld = [this](TTOLKElement&, QWidget*, bool on) {
            opened.push_back(on ? "old online" : "old offline");
            return int32_t{mrOk};
        };
        form->show();
        // Ticks are driven by hand.
        form->StatePanel->StateGrafikaTimer->stop();
        return form;
    }
    // Looks the tab up by the object index stored in its data, not by position, since the row does
    // not show a tab for every channel. With no match the current tab simply stays.
    static void SelectTab(TDimmSetup2Form& form, int object) {
        for (int i = 0; i < form.KanalTabControl->count(); ++i)
            if (form.KanalTabControl->tabData(i).toInt() == object) form.KanalTabControl->setCurrentIndex(i);
    }
    std::vector<std::string> opened;
};

TEST_F(DimmDaliPageTest, ThePowerOnBehaviourIsEditedOnTheDaliTabAndCancelUndoesIt) {
    // Both endings run on a fresh gateway, so the edit kept by OK cannot leak into the other pass.
    for (const bool ok : {false, true}) {
        auto e = DaliGateway();
        TTOLKObject& controller = *e->ObjectOfIndex(4);
        auto form = Open(*e, false, 104);
        ASSERT_TRUE(form->DaliPlace->isVisible()) << "the controller's object index + 100 opens the DALI tab";
        EXPECT_FALSE(form->ChannelPage->isVisible());
        TDimmDaliPageBox& page = *form->DaliPage;
        EXPECT_EQ(page.DALICfgGroupBox->title().toStdString().find("DALI controller configuration"), 0u);
        EXPECT_EQ(page.LampErrNote->text().left(3), "*) ");
        auto* mode = page.findChild<QComboBox*>("DALICfgModeCombo");
        ASSERT_NE(mode, nullptr);
        // The item's data 256 is 0x0100, and its high byte 0x01 is what the next check finds in
        // byte 9. The edit is in the controller before OK is pressed, which is why Cancel has to
        // put the old byte back.
        mode->setCurrentIndex(mode->findData(256));
        EXPECT_EQ(controller.MemConfig[9], 0x01);
        EXPECT_TRUE(form->Model().ChangeObjDaliAC);
        // The combo is looked up by name only after the mode change, because that change fills the
        // group again.
        EXPECT_TRUE(page.findChild<QComboBox*>("DALICfgTimerCombo")->isVisible()) << "the group is filled again";
        if (ok) form->OKButton->click();
        else form->CancelButton->click();
        EXPECT_EQ(controller.MemConfig[9], ok ? 0x01 : 0x00) << (ok ? "OK keeps it" : "Cancel undoes it");
    }
}

TEST_F(DimmDaliPageTest, OfflineEverythingThatSendsIsHidden) {
    auto e = DaliGateway();
    auto form = Open(*e, false, 104);
    TDimmDaliPageBox& page = *form->DaliPage;
    EXPECT_FALSE(page.DaliAcStateRescanBtn->isVisible());
    EXPECT_FALSE(page.ReadAllStateButton->isVisible());
    EXPECT_TRUE(page.DaliAcStatePanel->isVisible()) << "the lamps are shown as last read";
    SelectTab(*form, 0);
    EXPECT_TRUE(form->ChannelPage->DaliAddrGroup->isVisible());
    EXPECT_FALSE(form->ChannelPage->DaliAdresaButton->isVisible());
    // The lamp configuration opens offline, and reads nothing afterwards.
    form->D2SearchBtn->click();
    EXPECT_EQ(opened, std::vector<std::string>{"new offline"});
    // The channels still have their initial 0 and the controller its msRead. A requested read
    // would show as 1, so this proves that nothing was asked of the device.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(e->ObjectOfIndex(n)->MemStateState, n < 4 ? 0 : msRead) << n;
    form->CancelButton->click();

    // The same page opened online is the counterpart: it shows that the buttons were hidden by the
    // offline flag and not by something in the gateway's data.
    auto online = DaliGateway();
    auto onForm = Open(*online, true, 104);
    EXPECT_TRUE(onForm->DaliPage->DaliAcStateRescanBtn->isVisible());
    EXPECT_TRUE(onForm->DaliPage->ReadAllStateButton->isVisible());
    onForm->CancelButton->click();
}

TEST_F(DimmDaliPageTest, OldOpensTheOlderDialogOnlyWithDebugFunctionsOnAFirstGenerationLayout) {
    auto e = DaliGateway();
    e->MemBase.Mem[14] = 0x01;  // FW2Ver is read from the base memory: keep it as the test sets it
    {
        auto form = Open(*e, true, 0, true);
        EXPECT_TRUE(form->D2SearchBtn->isVisible());
        EXPECT_FALSE(form->OldBtn->isVisible()) << "second-generation layout";
        form->D2SearchBtn->click();
        EXPECT_EQ(opened, std::vector<std::string>{"new online"});
        // Online, accepting the configuration dialog sets each channel's state to 1, the request
        // for a new read. The offline test expects no such change.
        for (int n = 0; n < 4; ++n) EXPECT_EQ(e->ObjectOfIndex(n)->MemStateState, 1) << "every state is read afterwards";
        form->CancelButton->click();
    }
    Ctx().appModeFlags.DbgFcnEn = 1;
    opened.clear();
    // This device has a single level channel followed by its controller, so the controller is
    // object 1 here and not object 4.
    auto older = Dimmer(0x320034, 0x0516, {{0x04, 0x80, 0x02, 0x22, 0, 0xC8, 0}, DimmSetupTest::Controller()});
    auto form = Open(*older, false, 0, false);
    form->Model().DefV3 = false;
    older->FW2Ver = 0x105;
    form->AdvanceBitBtnClick();  // redraws the buttons with the firmware set
    // The argument chooses the dialog: false goes to the newer opener, true to the older one. The
    // handler is called directly, so the order of the two log entries is the order of these calls.
    form->DALICfgBtnClick(false);
    form->DALICfgBtnClick(true);
    EXPECT_EQ(opened, (std::vector<std::string>{"new offline", "old offline"}));
    form->CancelButton->click();
}

TEST_F(DimmDaliPageTest, HoldingCtrlScansEveryShortAddressAndTheButtonCountsDown) {
    auto e = DaliGateway();
    auto form = Open(*e, true, 104);
    TDimmDaliPageBox& page = *form->DaliPage;
    TTOLKObject& controller = *e->ObjectOfIndex(4);
    EXPECT_EQ(controller.MemStateState, 1) << "opened on the DALI tab, every state is read";
    controller.MemStateState = msRead;  // the session kernel read it
    // Replacing the key query makes the test independent of the real keyboard state.
    page.CtrlDown = [] { return true; };
    page.DaliAcStateRescanBtn->click();
    // The first byte counts the bytes that follow it, here 8.
    EXPECT_EQ(e->ObjectOfIndex(4)->CMD, (Bytes{8, 0x80, 0x00, 0x40, 0, 0, 0, 0, 0}));
    // The wait is 4400 ms plus 400 ms for each address: 4400 + 64 x 400 = 30000 ms, shown as 30 s.
    EXPECT_EQ(page.DaliAcStateRescanBtn->text(), "30 s");
    EXPECT_TRUE(page.DaliAcStateRescanBtn->toolTip().isEmpty());
    // Each tick counts for 200 ms, so ten of them take 2 s off the countdown and 30 s becomes 28 s
    // without any real waiting.
    for (int i = 0; i < 10; ++i) form->StatePanel->StateGrafikaTimerTimer();
    EXPECT_EQ(page.DaliAcStateRescanBtn->text(), "28 s");
    form->CancelButton->click();
}

TEST_F(DimmDaliPageTest, OpeningOnInactiveDaliChannelsAsksOnceAndYesActivatesThem) {
    auto e = DaliGateway(0x01);
    // The question comes while the form is being opened, so the answer has to be queued before
    // Open.
    TestCtx().messages->answers = {mrYes};
    auto form = Open(*e, false);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find("AC1, AC2, AC3"), std::string::npos);
    // Yes turns the mask 0x01 into 0x0F in the controller straight away, before OK is pressed.
    EXPECT_EQ(e->ObjectOfIndex(4)->MemConfig[6], 0x0F);
    SelectTab(*form, 1);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "asked on opening only";
    form->OKButton->click();
    EXPECT_EQ(e->ObjectOfIndex(4)->MemConfig[6], 0x0F) << "OK keeps it";
}

TEST_F(DimmDaliPageTest, AddressingAChannelDisablesItsButtonUntilTheDeviceEndsIt) {
    auto e = DaliGateway();
    auto form = Open(*e, true);
    TDimmChannelPageBox& page = *form->ChannelPage;
    ASSERT_TRUE(page.DaliAdresaButton->isVisible());
    ASSERT_TRUE(page.DaliAdresaButton->isEnabled());
    TestCtx().messages->answers = {mrYes};
    page.DaliAdresaButton->click();
    EXPECT_EQ(e->ObjectOfIndex(0)->CMD, (Bytes{4, 0xFE, 0x92, 0xB1, 0x80}));
    EXPECT_FALSE(page.DaliAdresaButton->isEnabled());
    // The device's progress, then its end.
    TTOLKObject& channel = *e->ObjectOfIndex(0);
    // Each pass plays the session kernel: it stores a reply, clears the pending command and marks
    // the state as read, and only then lets the form's tick look at it. The reply with 0x80 in
    // byte 2 is progress, the one with 0xA0 ends the addressing and enables the button again.
    for (const Bytes& reply : {Bytes{0x10, 0, 0x80, 0xFF, 0x01}, Bytes{0x10, 0, 0xA0, 0x00, 0x00}}) {
        channel.MemState = reply;
        channel.MemStateTime = 46000.5;
        channel.CMD.clear();
        channel.MemStateState = msRead;
        form->StatePanel->StateGrafikaTimerTimer();
        if (reply[2] == 0x80) {
            EXPECT_EQ(page.DaliAdresaButton->toolTip(), "01");
        }
    }
    EXPECT_TRUE(page.DaliAdresaButton->isEnabled());
    form->CancelButton->click();
}

TEST_F(DimmDaliPageTest, TheDeviceMapAfterAdvanceTurnsTheChannels) {
    auto e = DaliGateway();
    auto form = Open(*e, false);
    EXPECT_FALSE(form->DeviceMapCombo->isVisible());
    form->AdvanceBitBtn->click();
    ASSERT_TRUE(form->DeviceMapCombo->isVisible());
    ASSERT_EQ(form->DeviceMapCombo->count(), 4);
    EXPECT_EQ(form->DeviceMapCombo->currentIndex(), 3) << "four level channels, four DALI channels";
    EXPECT_EQ(form->DeviceMapCombo->toolTip().isEmpty(), false);
    // The list index is one less than the number of active channels: index 3 stood for four, so
    // index 1 means two and leaves the mask 0x03.
    form->DeviceMapCombo->setCurrentIndex(1);
    EXPECT_EQ(e->ObjectOfIndex(4)->MemConfig[6], 0x03) << "two DALI channels active";
    EXPECT_TRUE(form->DeviceMapCombo->isVisible());
    EXPECT_EQ(form->DeviceMapCombo->currentIndex(), 1);
    form->OKButton->click();
    // Bit 0x80 of byte 1 enables a level channel. After OK it is gone from the third channel and
    // still set on the second, so the map turned off only channels beyond the two chosen.
    EXPECT_EQ(e->ObjectOfIndex(2)->MemConfig[1] & 0x80, 0) << "channel 3 disabled";
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[1] & 0x80, 0x80);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
