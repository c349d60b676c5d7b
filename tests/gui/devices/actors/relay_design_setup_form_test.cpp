// The design-frame relay's setup dialog offscreen on a two-channel device: both button functions,
// names and options written on OK, an invalid function refused with the fixed message, typed times
// read after the pause on the program's clock, a short configuration image, and the element's
// settings opening the dialog through the registry.
#include "gui/devices/actors/relay_design_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include "core/devices/actors/element_relay_design.h"
#include "core/devices/object_state_follow.h"
#include "core/model/element_class_type.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/actors/actor_device_page.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Each test builds a device in memory, opens the dialog on it and acts as the user with clicks and
// typed text. What OK did is then read from the device itself: the configuration bytes, the base
// byte 27, the objects' own bytes and the states that mark a block as changed. The device is
// created before the form, because the form works directly on it and must be gone first.
class RelayDesignSetupFormTest : public ::testing::Test {
protected:
    // The tests compare captions such as "Button 2" and "TIMER", so the English texts have to be
    // loaded before a form is built.
    void SetUp() override { LoadEnglishWith(""); }

    // Two channels whatever the device rows say: the fixture sets the objects itself.
    static std::unique_ptr<TTOLKElementRelayDesign> Device(size_t configBytes = 40) {
        ActorDeviceSpec spec;
        spec.id = 0x300012;
        spec.classType = ectRelayDesign;
        spec.channels = {{0x01, 0x10}, {0x01, 0x00}};
        // The default 40 bytes hold two 16-byte button records, at 0 and 16, and eight more bytes
        // that OK leaves at zero. With 16 bytes there is no room for the second record, and the
        // dialog hides its button group.
        spec.config.assign(configBytes, 0);
        auto e = MakeActorDevice<TTOLKElementRelayDesign>(spec);
        // In bit pairs 0x4A is 01 00 10 10: search mode 1 in bits 7-6, and 10 in bits 1-0, the
        // manual control setting that OK replaces with 01.
        e->MemBase.Mem[27] = 0x4A;
        return e;
    }
    // Shown with its timers stopped: the test drives every tick by hand.
    static void Show(TRelayDesignSetupForm& form) {
        form.show();
        // Stopped after show(), so that it is caught whether construction or showing started it.
        form.ObjReadTimer->stop();
    }
    // Fills in the function of the button whose tab is open. The order matters: the actions are
    // enabled only once the function is active and a press is ticked, and the chosen action
    // decides which time fields are enabled. click() does nothing on a disabled button, so a wrong
    // order would leave the function half set without any error.
    static void SetFunction(TRelayDesignSetupForm& form, bool on, bool off, int action, const QString& timer,
                            const QString& delay, bool out1, bool out2) {
        if (!form.ActiveBox->isChecked()) form.ActiveBox->click();
        // click() toggles, so a box is clicked only when it differs from the wanted state.
        if (form.OnBox->isChecked() != on) form.OnBox->click();
        if (form.OffBox->isChecked() != off) form.OffBox->click();
        form.ActionItems[static_cast<size_t>(action)]->click();
        // A field the chosen action does not use is disabled and skipped; its argument then has no
        // effect, which is why callers may pass an empty text for it.
        if (form.TimeEdit->isEnabled()) {
            form.TimeEdit->setText(timer);
            // setText() does not emit textEdited, the signal for typing by the user, so it is
            // emitted by hand; without it the dialog would not take the text as typed.
            emit form.TimeEdit->textEdited(timer);
        }
        if (form.DelayEdit->isEnabled()) {
            form.DelayEdit->setText(delay);
            emit form.DelayEdit->textEdited(delay);
        }
        if (form.OutReleBox[0]->isChecked() != out1) form.OutReleBox[0]->click();
        if (form.OutReleBox[1]->isChecked() != out2) form.OutReleBox[1]->click();
    }
    static std::vector<uint8_t> Bytes(const std::vector<uint8_t>& mem, int first, int count) {
        // The braces pick the vector's range constructor, as iterators do not convert to bytes.
        // The range from first to first + count must lie inside mem.
        return {mem.begin() + first, mem.begin() + first + count};
    }
};

// Sets a different function on each button, then compares both 16-byte records whole, so a value
// written to the wrong button or the wrong byte shows up at once.
TEST_F(RelayDesignSetupFormTest, OkWritesBothFunctionsNamesOptionsAndTheDevicePage) {
    auto e = Device();
    TRelayDesignSetupForm form(nullptr, *e, false);
    Show(form);
    EXPECT_TRUE(form.ButtonGroup->isVisible());
    EXPECT_FALSE(form.TxGroup->isVisible());
    EXPECT_FALSE(form.DevicePage->ManControlBox->isVisible());
    EXPECT_FALSE(form.CurReleBox[0]->isEnabled()) << "offline";
    EXPECT_EQ(form.TxButtonTabControl->tabText(1), "Button 2");
    EXPECT_EQ(form.ActionItems[6]->text(), "TIMER");
    EXPECT_FALSE(form.ActionItems[0]->isEnabled()) << "no press ticked";

    SetFunction(form, false, true, 4, "", "1.5", true, true);  // button 1: OFF on the OFF press
    // Changing the tab keeps button 1's function in the dialog and loads button 2's into the same
    // controls; nothing reaches the device before OK.
    form.TxButtonTabControl->setCurrentIndex(1);
    EXPECT_EQ(form.TxButtonTabControl->currentIndex(), 1);
    EXPECT_FALSE(form.ActiveBox->isChecked()) << "button 2 shows its own function";
    SetFunction(form, true, false, 6, "30", "2", false, true);  // button 2: TIMER on the ON press
    form.LabelEdit[1]->setText("Stairs");
    form.PwrOnBox[1]->click();
    QApplication::processEvents();
    CheckPicture(form, "relay_design_setup_form.png");
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);

    const std::vector<uint8_t>& c = e->MemConfig.Mem;
    // Button 1: byte 4 is 0x05 for the OFF press, byte 7 is 0x03 for outputs 1 and 2, and byte 8
    // is 0x24, that is 0x20 plus action 4. The delay of 1.5 s is 15 tenths, 0x000F in bytes 12-13,
    // high byte first.
    EXPECT_EQ(Bytes(c, 0, 16), (std::vector<uint8_t>{0, 0, 0, 0xC0, 0x05, 0, 0, 0x03, 0x24, 0, 0, 0, 0, 0x0F, 0, 0}));
    // Button 2: 0x0A stands for the ON press, 0x02 for output 2 alone and 0x26 for action 6. The
    // timer of 30 s is 300 tenths, 0x00012C in bytes 9-11, and the delay of 2 s is 20 tenths,
    // 0x0014 in bytes 12-13.
    EXPECT_EQ(Bytes(c, 16, 16),
              (std::vector<uint8_t>{0, 0, 0, 0xC0, 0x0A, 0, 0, 0x02, 0x26, 0x00, 0x01, 0x2C, 0x00, 0x14, 0, 0}));
    EXPECT_EQ(Bytes(c, 32, 8), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(e->MemConfig.State, msChange);
    EXPECT_EQ(e->MemBase.State, msChange);
    EXPECT_EQ(e->MemBase.Mem[27] & 0x03, 0x01) << "manual control always allowed";
    EXPECT_EQ(e->MemBase.Mem[27] & 0xFC, 0x48) << "programming and visibility as loaded";
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig[1], 0x10) << "transmit bit written back as loaded";
    // The ticked power-on box sets bit 5: 0x00 becomes 0x20.
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[1], 0x20);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msChange);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msChange);
    EXPECT_EQ(e->Nazev(1, false, false, false), "Stairs");
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

// Both ways out of a half-set function are tried, changing the tab and pressing OK. The first puts
// the stored function back in the controls, the second keeps the dialog open, and neither touches
// the device.
TEST_F(RelayDesignSetupFormTest, InvalidFunctionIsReportedAndNeitherLeftNorSaved) {
    auto e = Device();
    const std::vector<uint8_t> before = e->MemConfig.Mem;
    TRelayDesignSetupForm form(nullptr, *e, false);
    Show(form);
    form.ActiveBox->click();  // active, but no press ticked
    form.TxButtonTabControl->setCurrentIndex(1);
    // The dialog has moved the tab back to button 1, so the controls still belong to the function
    // that was refused.
    EXPECT_EQ(form.TxButtonTabControl->currentIndex(), 0);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // The English texts are loaded, yet the message is expected in Czech: it is a fixed text, not
    // one looked up by language.
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Neplatné nastavení funkce tlačitek přístroje.");
    EXPECT_FALSE(form.ActiveBox->isChecked()) << "the function shows as stored";

    form.ActiveBox->click();
    form.OKButton->click();
    // The count goes from one to two, so this OK reported the fault again and just once.
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_TRUE(form.isVisible()) << "stays open";
    EXPECT_EQ(e->MemConfig.Mem, before);
    EXPECT_EQ(e->MemConfig.State, msRead);

    form.ActiveBox->click();  // inactive again: valid whatever else it holds
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
}

// The test calls Timer1Timer() itself and moves a clock of its own, so the three-second limit is
// checked to the millisecond without waiting.
TEST_F(RelayDesignSetupFormTest, TypedTimeIsReadAfterThePauseOnTheProgramsClock) {
    auto e = Device();
    TRelayDesignSetupForm form(nullptr, *e, false);
    Show(form);
    SetFunction(form, true, false, 6, "1:30", "9999", true, false);
    QString five = "12345";
    int at = 0;
    ASSERT_NE(form.DelayEdit->validator(), nullptr);
    EXPECT_EQ(form.DelayEdit->validator()->validate(five, at), QValidator::Invalid) << "four characters typed at most";
    EXPECT_TRUE(form.Timer1->isActive());
    // One millisecond short of the pause: the tick must leave the text alone and keep the timer
    // running for another look.
    TestCtx().clock->Advance(2999);
    form.Timer1Timer();
    EXPECT_EQ(form.DelayEdit->text(), "9999") << "not read before the pause";
    EXPECT_TRUE(form.Timer1->isActive()) << "looked at again";
    TestCtx().clock->Advance(1);
    form.Timer1Timer();
    EXPECT_EQ(form.TimeEdit->text(), "1:30");
    // 9999 s would be 99990 tenths, more than the two delay bytes hold. The value is held at 65535
    // tenths, 6553.5 s or 1:49:13.5; cutting it to 16 bits would have given 34454.
    EXPECT_EQ(form.DelayEdit->text(), "1:49:13.5") << "0xFFFF tenths, not the low bits of 99990";
    EXPECT_EQ(form.DelayEdit->toolTip(), "\"9999\" is outside what this field holds (0 to 1:49:13.5): it keeps 1:49:13.5.");
    EXPECT_FALSE(form.Timer1->isActive());

    form.TimeSpinUp->click();
    // The arrow adds one tenth: 900 tenths become 901.
    EXPECT_EQ(form.TimeEdit->text(), "1:30.1");
    // The delay kept as the longest the record holds is said once before OK takes it.
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // Named by its label, as every typed value said is.
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              form.DelayLabel->text().toStdString() + ": " + form.DelayEdit->toolTip().toStdString());
    EXPECT_EQ(e->MemConfig.State, msRead) << "nothing written while OK is refused";
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // 901 tenths is 0x000385 in the three timer bytes, followed by the held delay 0xFFFF.
    EXPECT_EQ(Bytes(e->MemConfig.Mem, 9, 5), (std::vector<uint8_t>{0x00, 0x03, 0x85, 0xFF, 0xFF}));
}

// The user pauses while typing a button time: the pause takes it, but the field keeps what is
// being typed until it is left; a time beyond the record field or one that cannot be read is said
// once at OK naming the field, and the field, the message and the function hold the same value.
TEST_F(RelayDesignSetupFormTest, APauseTakesAButtonTimeButTheFieldKeepsWhatIsBeingTyped) {
    // One row for each outcome: a time that fits, one held at the field's maximum, and one that
    // cannot be read. The last has no delay bytes to compare, since OK never accepts it.
    const struct {
        const char* typed;
        const char* shownWhenLeft;  // empty: the text stays (it cannot be read)
        const char* said;           // empty: nothing said
        std::vector<uint8_t> delay; // bytes 12-13 of button 1's record once OK took it
    } cases[] = {
        {"1.5", "1.5", "", {0x00, 0x0F}},
        {"9999", "1:49:13.5", "\"9999\" is outside what this field holds (0 to 1:49:13.5): it keeps 1:49:13.5.",
         {0xFF, 0xFF}},
        {"1:x", "", "\"1:x\"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The message list outlives the form, so it is emptied for each row; otherwise the count
        // of one further down would fail.
        TestCtx().messages->shown.clear();
        auto e = Device();
        TRelayDesignSetupForm form(nullptr, *e, false);
        Show(form);
        // A widget gets keyboard focus only in an active window, and both leaving the field and
        // the focus check after OK depend on it.
        QApplication::setActiveWindow(&form);
        SetFunction(form, true, false, 6, "1:30", "0", true, false);
        // Lets the times set by SetFunction be read first, so the pause that follows belongs to
        // the typed delay alone.
        TestCtx().clock->Advance(TRelayDesignButtons::kParseDelayMs);
        form.Timer1Timer();
        form.DelayEdit->setFocus();
        form.DelayEdit->selectAll();
        QTest::keyClicks(form.DelayEdit, c.typed);
        ASSERT_TRUE(form.Timer1->isActive());
        TestCtx().clock->Advance(TRelayDesignButtons::kParseDelayMs);
        form.Timer1Timer();
        EXPECT_FALSE(form.Timer1->isActive()) << "the pause took it";
        EXPECT_EQ(form.DelayEdit->text(), c.typed) << "the text being typed is not replaced";
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "nothing said while typing";
        // Moving the focus to the other field is what leaving means here; from now on the text may
        // be replaced by the value held.
        form.TimeEdit->setFocus();
        EXPECT_EQ(form.DelayEdit->text(), *c.shownWhenLeft ? c.shownWhenLeft : c.typed);
        form.OKButton->click();
        if (*c.said) {
            EXPECT_TRUE(form.isVisible());
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            const std::string& said = TestCtx().messages->shown[0].text;
            EXPECT_EQ(said.rfind(form.DelayLabel->text().toStdString() + ": ", 0), 0u) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_EQ(form.focusWidget(), form.DelayEdit) << "the dialog stays on the field said";
            EXPECT_EQ(e->MemConfig.State, msRead) << "nothing written while OK is refused";
            // The second OK tells the cases apart: a held time was only announced and is now
            // accepted, while an unreadable one is refused again.
            form.OKButton->click();
        }
        if (*c.shownWhenLeft) {
            ASSERT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(Bytes(e->MemConfig.Mem, 12, 2), c.delay);
        } else {
            EXPECT_TRUE(form.isVisible()) << "an unreadable time is refused until mended";
        }
    }
}

TEST_F(RelayDesignSetupFormTest, UntouchedFunctionSurvivesAnOkThatChangedOnlyTheVisibility) {
    auto e = Device();
    // Every byte but the output mask is nonzero, including those that OK leaves at zero when it
    // writes a function into an empty record. A record rebuilt from the controls would therefore
    // differ from this one.
    const std::vector<uint8_t> odd = {1, 2, 3, 0xC0, 0x0A, 6, 7, 0x00, 0x2C, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
    std::copy(odd.begin(), odd.end(), e->MemConfig.Mem.begin());
    TRelayDesignSetupForm form(nullptr, *e, false);
    Show(form);
    // Going to the other tab and back loads the function into the controls twice, which must not
    // count as a change.
    form.TxButtonTabControl->setCurrentIndex(1);
    form.TxButtonTabControl->setCurrentIndex(0);
    form.DevicePage->SearchCombo->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated, the signal for a choice by the user, so it is
    // emitted by hand.
    emit form.DevicePage->SearchCombo->activated(2);
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Bytes(e->MemConfig.Mem, 0, 16), odd);
    // Item 2 of the list is mode 3, so bits 7-6 go from 01 to 11.
    EXPECT_EQ(e->MemBase.Mem[27] >> 6, 3);
    EXPECT_EQ(e->MemBase.State, msChange);
}

TEST_F(RelayDesignSetupFormTest, SixteenByteConfigurationHidesTheButtonsAndStaysUntouched) {
    auto e = Device(16);
    const std::vector<uint8_t> before = e->MemConfig.Mem;
    TRelayDesignSetupForm form(nullptr, *e, false);
    Show(form);
    EXPECT_FALSE(form.ButtonGroup->isVisible());
    // Changes an option of the base image, so OK has something to save; the configuration must
    // stay unmarked all the same.
    form.DevicePage->ManProgBox->click();
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(e->MemConfig.Mem, before);
    EXPECT_EQ(e->MemConfig.State, msRead);
    EXPECT_EQ(e->MemBase.State, msChange);
}

TEST_F(RelayDesignSetupFormTest, OnlineTheStatesAreAskedForAndSwitchedByHand) {
    auto e = Device();
    TRelayDesignSetupForm form(nullptr, *e, true);
    Show(form);
    // Opening online is enough to request the state of an object.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, kObjStateReadRq);
    form.CurReleBox[1]->click();
    EXPECT_EQ(e->ObjectOfIndex(1)->MemCMD, std::vector<uint8_t>{kObjCmdOn});
    EXPECT_EQ(e->ObjectOfIndex(1)->MemStateState, kObjStateCmdPending);
    // Plays the device's answer: the state bytes and their time are set first, then the mark that
    // tells the next tick they can be shown.
    e->ObjectOfIndex(0)->MemState = {0x01};
    e->ObjectOfIndex(0)->MemStateTime = 46000.5;
    e->ObjectOfIndex(0)->MemStateState = kObjStateRead;
    form.ObjReadTimerTimer();
    EXPECT_TRUE(form.CurReleBox[0]->isChecked());
    // Setting the box from a state read back must not pass for a click, or the dialog would send
    // the device its own state as a command.
    EXPECT_TRUE(e->ObjectOfIndex(0)->MemCMD.empty()) << "a state read back sends nothing";
}

TEST_F(RelayDesignSetupFormTest, TheElementsSettingsOpenThisDialog) {
    // Nastaveni finds the dialog through this registry, so the form is registered before the call.
    RegisterRelayDesignSetupForm(Ctx().settingsDialogs);
    auto e = Device();
    // Set up beforehand, because Nastaveni returns only with the dialog's result; the steps run
    // while that call is still waiting.
    WhenTheDialogOpens<TRelayDesignSetupForm>([](TRelayDesignSetupForm& form) {
        form.ObjReadTimer->stop();
        form.LabelEdit[0]->setText("Hall");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(0, false, false, false), "Hall");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
