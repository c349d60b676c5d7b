// The pulse relay's link editor offscreen, with the fake transmitter: what a new link opens
// with, what OK writes, that an unreadable time keeps the dialog open with OK off until the next
// change, and that a pulse link's edit opens this dialog through the registry.
#include "gui/devices/actors/rpulse_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/main/action_images.h"
#include "tests/core/devices/actors/rpulse_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Gives every test a fresh link record between a pulse relay and a button, then drives the dialog
// by clicks, typed text and simulated transmitter reports. The form edits its own model and writes
// the 16 record bytes at OK, so the tests compare the bytes and the record's state before and
// after. SetUp must run first, since the form takes the record by reference. One test builds its
// own relay instead, with another configuration.
class RPulseSensFormTest : public RPulseTest {
protected:
    void SetUp() override {
        RPulseTest::SetUp();
        Ctx().decimalSeparator = '.';
        tx->Condition = {0x11, 0x22, 0x33};
        record = pulse->NewSens(pulse->ObjectOfIndex(0), button);
        ASSERT_NE(record, nullptr);
    }
    // Returns a copy, so a snapshot taken before OK stays unchanged if the record is written
    // later.
    std::vector<uint8_t> Bytes() const { return {record->Data(), record->Data() + 16}; }
    // The form shown, its timers stopped: the test drives every step by hand.
    static void Show(TRPulseSensForm& form) {
        form.show();
        form.ActionIconsTimer->stop();
    }
    // Typed by the user: the field takes it after a pause, on leaving and at OK.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        // setText alone emits no textEdited, so the signal is sent by hand; without it the form
        // would not see the text as typed by the user.
        emit edit->textEdited(text);
    }

    // Built by the member initialiser, before SetUp runs, so Pulse() cannot depend on anything
    // RPulseTest::SetUp prepares.
    std::unique_ptr<TTOLKElementRPulse> pulse = Pulse();
    TTOLKTxRec* record = nullptr;
};

TEST_F(RPulseSensFormTest, NewLinkOpensWithTheConfiguredTimesAndOkWritesATypedPulse) {
    TRPulseSensForm form(*pulse, *record, button);
    Show(form);
    EXPECT_EQ(tx->built, 1);
    EXPECT_EQ(form.ActionButtons->checkedId(), 0);
    EXPECT_EQ(form.ActionItems[0]->text(), "    PULSE");
    EXPECT_TRUE(form.CurReleBox[0]->isVisible() && form.CurReleBox[0]->isChecked());
    EXPECT_TRUE(form.CurReleBox[1]->isVisible() && !form.CurReleBox[1]->isChecked());
    EXPECT_TRUE(form.TimePresetBox->isChecked() && form.TimePresetBox->isEnabled());
    EXPECT_TRUE(form.DelayPresetBox->isChecked() && form.DelayPresetBox->isEnabled());
    EXPECT_FALSE(form.TimeEdit->isEnabled() || form.TimeSpinUp->isEnabled() || form.TimeLabel->isEnabled());
    EXPECT_FALSE(form.DelayEdit->isEnabled());
    EXPECT_EQ(form.TimeEdit->text(), "1.0");
    EXPECT_EQ(form.DelayEdit->text(), "0.5");
    EXPECT_EQ(form.TimeLabel->text(), "Pulse width");
    EXPECT_TRUE(form.OnlyHoldBox->isVisible()) << "firmware 0x0400";
    EXPECT_TRUE(form.OKButton->isEnabled());
    // Show() stopped the icon timer, so the images are updated by hand, and pending events run
    // before the picture is compared.
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "rpulse_sens_form.png");

    // Unticks the only ticked output: with none left there is no configured width to show, so the
    // time field empties.
    form.CurReleBox[0]->click();
    EXPECT_FALSE(form.OKButton->isEnabled()) << "no output ticked";
    EXPECT_FALSE(form.TimePresetBox->isEnabled());
    EXPECT_EQ(form.TimeEdit->text(), "");
    form.CurReleBox[1]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_EQ(form.TimeEdit->text(), "2.0") << "output 2's width";

    // Turning the preset off starts the link's own width at 1.0, not at the 2.0 configured for
    // output 2.
    form.TimePresetBox->click();
    EXPECT_TRUE(form.TimeEdit->isEnabled() && form.TimeSpinDown->isEnabled());
    EXPECT_EQ(form.TimeEdit->text(), "1.0");
    // The pause is still running when OK is clicked, so the expected bytes also prove that OK
    // takes text not yet read.
    Type(form.TimeEdit, "2.5");
    ASSERT_NE(form.Fields().PauseTimer(), nullptr);
    EXPECT_TRUE(form.Fields().PauseTimer()->isActive());
    form.OnlyHoldBox->click();
    form.EnableBox->setChecked(true);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Byte 7 is the output mask, 0x02 for output 2 alone. Byte 11 is the typed width in tenths of
    // a second: 2.5 s gives 25, or 0x19. The delay stays on its preset and leaves 0xFF 0xFF in
    // bytes 12 and 13. Bytes 4 to 6 repeat the transmitter's condition from SetUp.
    const std::vector<uint8_t> expected = {0x41, 0x00, 0x01, 0x80, 0x11, 0x22, 0x33, 0x02,
                                           0x2C, 0x00, 0x00, 0x19, 0xFF, 0xFF, 0x00, 0x10};
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(record->State, trsEDIT);
    EXPECT_EQ(tx->freed, 1);
    // The change callback must be cleared on closing, or a later report would call into a form
    // that is gone.
    EXPECT_FALSE(tx->SensOnChange);
}

TEST_F(RPulseSensFormTest, UnreadableTimeKeepsTheDialogOpenWithOkOffUntilTheNextChange) {
    TRPulseSensForm form(*pulse, *record, button);
    Show(form);
    form.activateWindow();
    form.DelayPresetBox->click();
    Type(form.DelayEdit, "1:30");
    // The event goes straight to the field, so the leaving path runs without depending on real
    // window focus.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(form.DelayEdit, &leave);
    // The index counts tenths of a second: 1:30 is 90 s, hence 900. One spin step at this size
    // adds 20, or 2 s.
    EXPECT_EQ(form.Model().DelayIndex, 900) << "read at once on leaving";
    EXPECT_EQ(form.DelayEdit->text(), "90.0");
    form.DelaySpinUp->click();
    EXPECT_EQ(form.Model().DelayIndex, 920);

    const std::vector<uint8_t> before = Bytes();
    Type(form.DelayEdit, "a:5");
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.OKButton->isEnabled());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "OK says why, naming the field";
    EXPECT_NE(TestCtx().messages->shown.back().text.find("Delay"), std::string::npos)
        << TestCtx().messages->shown.back().text;
    // The refused text is left selected, so the next key typed replaces it.
    EXPECT_EQ(form.DelayEdit->selectedText(), "a:5");
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(record->State, trsNEWx) << "nothing written";

    // hasFocus() is true only in the active window, so the form is activated before the field
    // takes focus.
    QApplication::setActiveWindow(&form);
    form.DelayEdit->setFocus();
    ASSERT_TRUE(form.DelayEdit->hasFocus());
    Type(form.DelayEdit, "2");
    EXPECT_FALSE(form.OKButton->isEnabled()) << "typing is no change of the action or outputs";
    // Reports the same inputs and presses again; the report itself turns OK back on, even with
    // equal values.
    tx->Report(tx->InputKinds, tx->Presses);
    EXPECT_TRUE(form.OKButton->isEnabled()) << "the panel changed";
    EXPECT_EQ(form.DelayEdit->text(), "2") << "the panel's change leaves what is being typed";
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(RPulseSensFormTest, OldFirmwareHidesTheOnlyHoldOptionAndKeepsByte15) {
    auto old = Pulse({{0x01, 0x80, 10, 5}, {0x01, 0x80, 10, 5}}, {0x00, 0x00, 0x64}, 278);
    TTOLKTxRec* rec = old->NewSens(old->ObjectOfIndex(1), button);
    ASSERT_NE(rec, nullptr);
    // Set before the form opens, so the last check can tell a kept byte from a rewritten one.
    rec->Data()[15] = 0x1A;
    TRPulseSensForm form(*old, *rec, button);
    Show(form);
    EXPECT_FALSE(form.OnlyHoldBox->isVisible());
    // The link was made for the second output, so ticking the first gives both: mask 0x01 + 0x02 =
    // 0x03.
    form.CurReleBox[0]->click();
    EXPECT_EQ(form.TimeEdit->text(), "1.0") << "both outputs configured alike";
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[7], 0x03);
    EXPECT_EQ(rec->Data()[15], 0x1A);
}

TEST_F(RPulseSensFormTest, APulseLinksEditOpensThisDialog) {
    RegisterRPulseSensForm(Ctx().settingsDialogs);
    // The handler is set before SensEdit, which returns only once the dialog has closed; the
    // handler's OK click closes it.
    WhenTheDialogOpens<TRPulseSensForm>([this](TRPulseSensForm& form) {
        form.ActionIconsTimer->stop();
        EXPECT_EQ(tx->built, 1);
        form.OKButton->click();
    });
    EXPECT_EQ(pulse->SensEdit(record, button), mrOk);
    EXPECT_EQ(record->State, trsEDIT);
    EXPECT_EQ(record->Data()[8], 0x2C);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
