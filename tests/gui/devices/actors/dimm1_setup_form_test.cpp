// The first-generation dimmer setup dialog offscreen, driven through its controls: the repeater's
// Auto box, base byte 27, the first channel's disable box, the PWM period chooser, the low-level
// time typed or stepped, the DALI address and ramps, OK writing only what changed and Cancel
// nothing, the DALI button, and that the dimmer's Nastaveni opens it through the registry.
#include "gui/devices/actors/dimm1_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/dimm1_channel_box.h"
#include "gui/devices/dali/dali_cfg_form_old.h"
#include "tests/core/devices/actors/dimm1_setup_fixture.h"
#include "tests/gui/devices/actors/typing_pause.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Adds helpers, but no state of its own, to the shared dimmer fixture. Each test builds a device
// and then a dialog that refers to it, so the device has to be declared first: locals are
// destroyed in reverse order and the form goes before its element. The outcome is read from the
// element's memories and their states, not from the dialog's own data.
class Dimm1SetupFormTest : public Dimm1SetupTest {
protected:
    // `start` is the zero-based channel whose tab opens, so 1 is channel 2. The form has no parent
    // and belongs to the caller.
    static std::unique_ptr<TDimmSetupForm> Open(TTOLKElement& e, int32_t start = 0, bool online = false) {
        auto form = std::make_unique<TDimmSetupForm>(nullptr, e, online, start);
        form->show();
        // The dialog has the keyboard, as on screen: a field typed into has the focus.
        form->activateWindow();
        // EXPECT, since ASSERT returns without a value and does not compile in a function that
        // returns the form. The wait matters because Qt sends no focus events inside an inactive
        // window, and several tests depend on a field being left.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), 10000));
        return form;
    }
    // Chooses the item at the index as a user would.
    static void ChooseIndex(QComboBox* combo, int index) {
        // findData and findText give -1 for an item that is not there, and setting that index
        // would quietly clear the combo. ASSERT leaves just this helper: the test is marked as
        // failed but goes on.
        ASSERT_GE(index, 0) << combo->objectName().toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so it is sent by
        // hand. It goes out even when the index was already the current one.
        emit combo->activated(index);
    }
    static void Choose(QComboBox* combo, int data) { ChooseIndex(combo, combo->findData(data)); }
    static void ChooseText(QComboBox* combo, const QString& text) { ChooseIndex(combo, combo->findText(text)); }
    static void Type(QLineEdit* edit, const QString& text) {
        // Selecting the old text lets the first key replace it. Keys are used because setText
        // would not emit textEdited.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static Cfg Config(TTOLKElement& e, int index) { return e.ObjectOfIndex(index)->MemConfig; }
};

TEST_F(Dimm1SetupFormTest, AutoBoxTickedAndClearedRestoresTheLoadedRepeater) {
    auto e = Device(0x250034, {Dimmer()});
    // The group is spread over two bytes: 0x12 << 3 is 144 and the top three bits of 0x6A are 3,
    // which makes the 147 expected below.
    e->MemBase.Mem[30] = 0x12;
    e->MemBase.Mem[31] = 0x6A;
    auto form = Open(*e);
    TActorDevicePageBox& page = *form->DevicePage;
    ASSERT_FALSE(page.RetrAutoBox->isChecked());
    EXPECT_EQ(page.RetrGroupEdit->value(), 147);
    EXPECT_TRUE(page.RetrRadio[1]->isChecked());
    page.RetrAutoBox->click();
    // 0x34 is the low byte of the ID 0x250034, so the automatic group is 416 | 5 = 421 and cannot
    // be mistaken for 147.
    EXPECT_EQ(page.RetrGroupEdit->value(), (0x34 << 3) | 5) << "the group derived from the ID";
    EXPECT_FALSE(page.RetrGroupEdit->isEnabled());
    page.RetrAutoBox->click();
    EXPECT_EQ(page.RetrGroupEdit->value(), 147) << "the loaded group, not the automatic one";
    EXPECT_TRUE(page.RetrRadio[1]->isChecked());
    form->OKButton->click();
    // Ticking and clearing has to cancel out to the bit, including the low five bits of byte 31,
    // which are not part of the group number.
    EXPECT_EQ(e->MemBase.Mem[30], 0x12);
    EXPECT_EQ(e->MemBase.Mem[31], 0x6A);
}

TEST_F(Dimm1SetupFormTest, DeviceOptionsAreWrittenToByte27) {
    struct Case {
        int visibility;
        bool manualAllowed;
        uint8_t byte27;
    };
    // Byte 27 holds the visibility index plus one in its top two bits and, in its low half, two
    // bits for each manual box: 01 ticked, 10 cleared. Index 1 with both ticked gives 10 00 01 01,
    // or 0x85; index 0 with both cleared gives 01 00 10 10, or 0x4A.
    for (const Case c : {Case{1, true, 0x85}, Case{0, false, 0x4A}, Case{2, true, 0xC5}}) {
        auto e = Device(0x250010, {Dimmer()});
        auto form = Open(*e);
        TActorDevicePageBox& page = *form->DevicePage;
        ChooseIndex(page.SearchCombo, c.visibility);
        if (!c.manualAllowed) {
            // click() toggles, so this relies on a fresh device opening with both boxes ticked.
            // That is why each case builds its own device.
            page.ManProgBox->click();
            page.ManControlBox->click();
        }
        form->OKButton->click();
        EXPECT_EQ(e->MemBase.Mem[27], c.byte27) << "visibility " << c.visibility;
        EXPECT_EQ(e->MemBase.State, msChange);
    }
}

TEST_F(Dimm1SetupFormTest, FirstChannelsDisableBoxIsShownOnlyWhileItIsDisabled) {
    auto e = Gateway({Dali(0x00), Dali(), Dali(), Dali()});
    auto form = Open(*e, 1);
    TDimm1ChannelBox& box = *form->ChannelGroup;
    EXPECT_TRUE(box.DisabledBox->isVisible()) << "channel 2";
    ASSERT_TRUE(form->AdvanceBitBtn->isVisible());
    form->AdvanceBitBtn->click();
    // Four channel tabs and the one for all channels. The click on the advanced button has also
    // moved the dialog to that last tab.
    EXPECT_EQ(form->KanalTabControl->count(), 5);
    EXPECT_FALSE(box.isVisible()) << "the all-channels tab is shown";
    // The same ChannelGroup serves the channel tabs and is refilled on a change, so `box` stays
    // valid and now shows channel 1.
    form->KanalTabControl->setCurrentIndex(0);
    ASSERT_TRUE(box.DisabledBox->isVisible());
    EXPECT_TRUE(box.DisabledBox->isChecked());
    EXPECT_FALSE(box.MinLevelGroup->isEnabled());
    EXPECT_FALSE(box.DaliAdresaCombo->isEnabled());
    box.DisabledBox->click();
    EXPECT_FALSE(box.DisabledBox->isVisible()) << "an enabled first channel hides it";
    EXPECT_TRUE(box.MinLevelGroup->isEnabled());
    EXPECT_TRUE(box.DaliAdresaCombo->isEnabled());
    form->OKButton->click();
    EXPECT_EQ(Config(*e, 0)[1], 0x80);
    // In the gateway's memory the channel with index n has two bytes at 8 + 2n, the second being
    // its DALI address. Enabling index 0 therefore changes byte 8 as well as the channel's own
    // byte 1.
    EXPECT_EQ(e->MemConfig.Mem[8], 0xC0);
    EXPECT_EQ(e->MemConfig.State, msChange);
}

TEST_F(Dimm1SetupFormTest, PwmPeriodChooserKeepsItsCodeAndReturnsToItsFirstItem) {
    auto e = Device(0x2D0010, {{0x03, 0x80, 0x20, 0x33, 0x10, 0x00, 0x32}});
    e->MemBase.Mem[39] = 1;
    auto form = Open(*e);
    TDimm1ChannelBox& box = *form->ChannelGroup;
    ASSERT_TRUE(box.Mode25Combo->isVisible());
    EXPECT_EQ(box.ModeRadio[2][1]->text(), "Set period (1 s)");
    EXPECT_TRUE(box.ModeRadio[2][1]->isChecked());
    struct Case {
        const char* item;
        const char* caption;
    };
    for (const Case c : {Case{"10 s", "Set period (10 s)"}, Case{"30 s", "Set period (30 s)"},
                         Case{"2 min", "Set period (2 min)"}}) {
        ChooseText(box.Mode25Combo, c.item);
        // The combo works like a menu: it falls back to its first item after a choice and the
        // radio's caption carries the period, so its index does not tell which period is set.
        EXPECT_EQ(box.Mode25Combo->currentIndex(), 0) << c.item;
        EXPECT_EQ(box.ModeRadio[2][1]->text(), c.caption);
    }
    form->OKButton->click();
    // 130 is 0x80 + 2: the two minutes are stored as their number with the top bit set, while the
    // 1 s loaded above is a plain 1. Of the three choices the last one counts.
    EXPECT_EQ(e->MemBase.Mem[39], 130);
    EXPECT_EQ(e->MemBase.State, msChange);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead) << "the channel was not edited";
}

TEST_F(Dimm1SetupFormTest, TypedLowLevelTimeIsAppliedOnTheTimerOrBeforeOk) {
    auto e = Device(0x250010, {Dimmer(), Dimmer()});
    auto form = Open(*e, 1);
    TDimm1ChannelBox& box = *form->ChannelGroup;
    // The default dimmer channel holds 0x32 in byte 6, which is 50 tenths of a second.
    EXPECT_EQ(box.Delay2Edit->text(), "5.0");
    Type(box.Delay2Edit, "1.05");
    EXPECT_TRUE(box.ProcessTimer->isActive());
    EXPECT_EQ(box.ProcessTimer->interval(), 2000);
    // The timer's run, shortened.
    box.ProcessTimer->setInterval(1);
    // qWaitFor runs the event loop, without which the timer could not fire. The timer being
    // inactive afterwards shows that it runs once per typing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.ProcessTimer->isActive(); }, 2000));
    EXPECT_EQ(box.Delay2Edit->text(), "1.05") << "the field being typed into keeps its text";
    form->OKButton->setFocus();
    EXPECT_EQ(box.Delay2Edit->text(), "1.1") << "left, it shows the time taken";

    // Unreadable: nothing is stored, and the text stays as typed for the user to mend.
    Type(box.Delay2Edit, "soon");
    // ApplyPendingEdit takes the text at once instead of waiting for the timer, and answers false
    // when it cannot be read.
    EXPECT_FALSE(box.ApplyPendingEdit());
    EXPECT_EQ(box.Delay2Edit->text(), "soon");

    // Typed and stepped: the step starts from the typed time.
    Type(box.Delay2Edit, "2");
    // The timer is still pending at this click, so the step has to take "2" as 20 tenths before
    // adding one. Starting from the 11 tenths stored earlier would show 1.2.
    box.Delay2SpinUp->click();
    EXPECT_EQ(box.Delay2Edit->text(), "2.1");

    // Still being typed when OK is pressed.
    Type(box.Delay2Edit, "1.04");
    form->OKButton->click();
    // 1.04 s is rounded to 10 tenths, held in bytes 5 and 6. OK takes the waiting text itself;
    // otherwise the 21 tenths from the step would be written.
    EXPECT_EQ(Config(*e, 1), (Cfg{0x03, 0x80, 0x02, 0x33, 0x10, 0x00, 10}));
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead);
}

// The time at the minimum level is taken back in every form the dialog shows times in, with or
// without its unit; a time that cannot be read is neither stored nor put back silently: it stays in
// its red edit, and the tab change and OK say so and wait until it is mended.
TEST_F(Dimm1SetupFormTest, TheLowLevelTimeTakesItsUnitAndAnUnreadableOneIsSaid) {
    const struct {
        const char* typed;
        // A bare number counts as seconds, and 1:30 is minutes and seconds: 90 s, or 900 tenths.
        int tenths;
    } cases[] = {{"10 s", 100}, {"10s", 100}, {"10", 100}, {"1:30", 900}, {"0.5 S", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto e = Device(0x250010, {Dimmer(), Dimmer()});
        auto form = Open(*e, 1);
        Type(form->ChannelGroup->Delay2Edit, c.typed);
        form->OKButton->click();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // The shift binds tighter than the |, so this joins the two bytes, high byte first. Of the
        // cases, 900 alone needs the high byte: 3 << 8 | 132.
        EXPECT_EQ(Config(*e, 1)[5] << 8 | Config(*e, 1)[6], c.tenths);
    }

    auto e = Device(0x250010, {Dimmer(), Dimmer()});
    auto form = Open(*e, 1);
    TDimm1ChannelBox& box = *form->ChannelGroup;
    const int tab = form->KanalTabControl->currentIndex();
    // The cases above record into the same message port, and the counts below start from zero.
    TestCtx().messages->shown.clear();
    Type(box.Delay2Edit, "10 sec");
    EXPECT_FALSE(box.ApplyPendingEdit());
    EXPECT_EQ(box.Delay2Edit->text(), "10 sec");
    EXPECT_EQ(box.Delay2Edit->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "said when the user moves on";
    form->KanalTabControl->setCurrentIndex(tab == 0 ? 1 : 0);
    EXPECT_EQ(form->KanalTabControl->currentIndex(), tab) << "the channel's page stays";
    form->OKButton->click();
    EXPECT_TRUE(form->isVisible());
    // ASSERT, because the next lines index the second message. The refused tab change gave the
    // first and OK gave this one.
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_NE(TestCtx().messages->shown[1].text.find("\"10 sec\""), std::string::npos);
    EXPECT_EQ(TestCtx().messages->shown[1].icon, MessageIcon::Warning);
    EXPECT_EQ(box.Delay2Edit->text(), "10 sec");
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msRead);
    Type(box.Delay2Edit, "12 s");
    EXPECT_NE(box.Delay2Edit->palette().color(QPalette::Base), QColor(Qt::red));
    form->OKButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Config(*e, 1)[6], 120);
}

// The user pauses while typing the low-level time: the pause takes it, but the field keeps what
// is being typed until it is left; a time beyond the field or one that cannot be read is said once
// at OK, naming the field, and the field, the message and the channel hold the same value.
TEST_F(Dimm1SetupFormTest, APauseTakesTheLowLevelTimeButTheFieldKeepsWhatIsBeingTyped) {
    const struct {
        const char* typed;
        const char* shownWhenLeft;  // empty: the text stays (it cannot be read)
        const char* said;           // empty: nothing said
    } cases[] = {
        {"7000", "1:49:13.5", "\"7000\" is outside what this field holds"},
        {"soon", "", "\"soon\""},
    };
    // 7000 s are 70000 tenths, more than two bytes hold. The limit of 65535 tenths is 6553.5 s,
    // shown as 1:49:13.5, and is kept in its place; an unreadable text has no such value to fall
    // back on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestCtx().messages->shown.clear();
        auto e = Device(0x250010, {Dimmer(), Dimmer()});
        auto form = Open(*e, 1);
        QApplication::setActiveWindow(form.get());
        TDimm1ChannelBox& box = *form->ChannelGroup;
        Type(box.Delay2Edit, c.typed);
        PauseRunsOut(*box.ProcessTimer);
        EXPECT_EQ(box.Delay2Edit->text(), c.typed) << "the text being typed is not replaced";
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "nothing said while typing";
        form->ChannelGroup->ChannelLabelEdit->setFocus();
        EXPECT_EQ(box.Delay2Edit->text(), *c.shownWhenLeft ? c.shownWhenLeft : c.typed);
        form->OKButton->click();
        if (*c.said) {
            EXPECT_TRUE(form->isVisible());
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            // rfind from position 0 matches at the very start or not at all, so this checks that
            // the message begins with the field's name.
            EXPECT_EQ(TestCtx().messages->shown[0].text.rfind("Time at the minimum level: ", 0), 0u)
                << TestCtx().messages->shown[0].text;
            EXPECT_NE(TestCtx().messages->shown[0].text.find(c.said), std::string::npos) << TestCtx().messages->shown[0].text;
            EXPECT_EQ(form->focusWidget(), box.Delay2Edit) << "the dialog stays on the field said";
            // The second OK separates the two cases: the limited time has been said once and is
            // now accepted, while "soon" is refused again.
            form->OKButton->click();
        }
        if (*c.shownWhenLeft) {
            EXPECT_EQ(form->result(), QDialog::Accepted);
            const int tenths = Config(*e, 1)[5] << 8 | Config(*e, 1)[6];
            EXPECT_EQ(tenths, *c.said ? 0xFFFF : 10);
        } else {
            EXPECT_TRUE(form->isVisible()) << "an unreadable time is refused until mended";
            EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msRead);
        }
    }
}

TEST_F(Dimm1SetupFormTest, TabChangeAppliesTheTimeToTheChannelItWasTypedFor) {
    auto e = Device(0x250010, {Dimmer(), Dimmer()});
    auto form = Open(*e, 0);
    TDimm1ChannelBox& box = *form->ChannelGroup;
    Type(box.Delay2Edit, "7000");
    // Beyond the field: kept as the longest it holds, which the tab change says first.
    form->KanalTabControl->setCurrentIndex(1);
    EXPECT_EQ(form->KanalTabControl->currentIndex(), 0);
    EXPECT_EQ(box.Delay2Edit->text(), "1:49:13.5");
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // The tooltip and the message carry the same reason, so the expected text is taken from the
    // field itself.
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Time at the minimum level: " + box.Delay2Edit->toolTip().toStdString());
    // The limit has been said, so the same change now goes through. Channel 1's time must be
    // stored before the shared box is refilled for channel 2.
    form->KanalTabControl->setCurrentIndex(1);
    EXPECT_EQ(box.Delay2Edit->text(), "5.0") << "channel 2's own time";
    EXPECT_TRUE(box.Delay2Edit->toolTip().isEmpty()) << "the hint went with channel 1";
    form->OKButton->click();
    EXPECT_EQ(Config(*e, 0)[5], 0xFF);
    EXPECT_EQ(Config(*e, 0)[6], 0xFF) << "capped at 65535 tenths";
    EXPECT_EQ(Config(*e, 1)[6], 0x32);
}

TEST_F(Dimm1SetupFormTest, ChannelControlsWriteTheirBytes) {
    auto e = Gateway();
    auto form = Open(*e, 2);
    TDimm1ChannelBox& box = *form->ChannelGroup;
    ASSERT_TRUE(box.DaliAddrGroup->isVisible());
    EXPECT_EQ(box.DaliAdresaCombo->currentText(), "Group 2");
    EXPECT_FALSE(box.ModeGroup[0]->isVisible()) << "no curve on a DALI channel";
    // A DALI group address is 0x80 with the group number one bit up, so 0x9E is group 15, where
    // the group 2 loaded for this channel would be 0x84.
    Choose(box.DaliAdresaCombo, 0x9E);
    Choose(box.ManualCombo, 5);
    Choose(box.RiseCombo, 0xF00 | 0x70);
    // The bar counts half percents: 41 steps are 20.5 %, and the channel's byte 4 stores the 41.
    box.MinLevelBar->setValue(41);
    EXPECT_EQ(box.MinLevelLabel->text(), "20.5 %");
    box.PwrOnBox->click();
    box.ModeRadio[1][1]->click();
    form->OKButton->click();
    EXPECT_EQ(Config(*e, 2), (Cfg{0x04, 0xA0, 0x45, 0x72, 41, 0x00, 0x00}));
    EXPECT_EQ(e->MemConfig.Mem[13], 0x9E);
    EXPECT_EQ(e->MemConfig.State, msChange);
    for (const int i : {0, 1, 3}) EXPECT_EQ(e->ObjectOfIndex(i)->MemConfigState, msRead) << i;
}

TEST_F(Dimm1SetupFormTest, CancelWritesNothingAndOkOnlyWhatChanged) {
    for (const bool ok : {false, true}) {
        auto e = Gateway();
        const std::vector<uint8_t> base = e->MemBase.Mem;
        const std::vector<uint8_t> config = e->MemConfig.Mem;
        const std::string name = e->Nazev(1, false, false, false);
        auto form = Open(*e, 1);
        TDimm1ChannelBox& box = *form->ChannelGroup;
        Type(box.ChannelLabelEdit, "Stairs");
        // The time is still waiting on its timer when the button is clicked: OK has to take it and
        // Cancel has to drop it.
        Type(box.Delay2Edit, "3");
        if (ok) form->OKButton->click();
        else form->CancelButton->click();
        const char* how = ok ? "OK" : "Cancel";
        EXPECT_EQ(e->Nazev(1, false, false, false), ok ? "Stairs" : name) << how;
        EXPECT_EQ(Config(*e, 1)[6], ok ? 30 : 0) << how;
        EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, ok ? msChange : msRead) << how;
        EXPECT_EQ(e->ObjectOfIndex(2)->MemConfigState, msRead) << how;
        // This holds for OK too: the name and the time belong to the channel, so the base and
        // gateway memories must not be marked for writing.
        EXPECT_EQ(e->MemBase.Mem, base) << how;
        EXPECT_EQ(e->MemBase.State, msRead) << how;
        EXPECT_EQ(e->MemConfig.Mem, config) << how;
        EXPECT_EQ(e->MemConfig.State, msRead) << how;
        EXPECT_EQ(e->ZmenaZobrazeni, ok) << how;
    }
}

TEST_F(Dimm1SetupFormTest, DaliButtonOpensTheOlderDaliDialogThenReadsTheStates) {
    auto e = Gateway();
    auto form = Open(*e, 0, true);
    ASSERT_TRUE(form->DALICfgBtn->isVisible());
    ASSERT_TRUE(form->DALICfgBtn->isEnabled());
    CheckPicture(*form, "dimm1_setup_form_gateway.png");
    bool opened = false;
    // Armed before the click, because the click runs the whole dialog and returns after it has
    // closed.
    WhenTheDialogOpens<TDaliCfgFormOld>([&](TDaliCfgFormOld& dali) {
        opened = true;
        // Puts the channels into the read state, so that a 1 found later must come from a new
        // request to read.
        for (int i = 0; i < 4; ++i) e->ObjectOfIndex(i)->MemStateState = msRead;
        dali.reject();
    });
    form->DALICfgBtn->click();
    EXPECT_TRUE(opened);
    // The older dialog leaves its closing report queued on the first channel: it is read after it.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, 32);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(e->ObjectOfIndex(i)->MemStateState, 1) << "channel " << i << " read again";

    // A plain dimmer has no DALI button.
    auto d = Device(0x250010, {Dimmer()});
    auto plain = Open(*d);
    EXPECT_FALSE(plain->DALICfgBtn->isVisible());
    CheckPicture(*plain, "dimm1_setup_form_dimmer.png");
}

TEST_F(Dimm1SetupFormTest, PowerOnActionOfADaliGatewayIsChosenOnTheDevicePage) {
    Cfg config(16, 0);
    config[2] = 0x02;
    config[3] = 0x05;
    auto e = Device(0x380010, {Dali()}, config);
    e->MemBase.Mem[39] = 0x35;
    auto form = Open(*e);
    ASSERT_TRUE(form->PwrOnActionPanel->isVisible());
    EXPECT_EQ(form->PwrOnActionCombo->currentIndex(), -1) << "bits 2-3 hold no listed action";
    Choose(form->PwrOnActionCombo, 12);
    form->OKButton->click();
    // The chosen 12 replaces the whole low nibble and the high nibble stays: 0x35 becomes 0x30 |
    // 0x0C.
    EXPECT_EQ(e->MemBase.Mem[39], 0x3C);
}

TEST_F(Dimm1SetupFormTest, NastaveniOpensTheDialogThroughTheRegistry) {
    // Nastaveni finds the dialog through this registry, so the registration has to come before the
    // call.
    RegisterDimmSetupForm(Ctx().settingsDialogs);
    auto e = Device(0x250010, {Dimmer(), Dimmer()});
    bool opened = false;
    WhenTheDialogOpens<TDimmSetupForm>([&](TDimmSetupForm& form) {
        opened = true;
        EXPECT_EQ(form.StartObjIndex, 1);
        form.DevicePage->ManProgBox->click();
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 1), mrOk);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "no message that the dialog is missing";
    // Visibility index 0 gives 01, the cleared ManProgBox 10 and the other box, left ticked, 01:
    // 0100 1001.
    EXPECT_EQ(e->MemBase.Mem[27], 0x49);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
