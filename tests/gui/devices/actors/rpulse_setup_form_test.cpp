// The pulse relay's setup dialog offscreen: edits of the widths and delays reach the channels'
// configurations on OK only, Cancel changes nothing, the test and read buttons wait for a
// connection, and the advanced view lists the diagnostic values.
#include "gui/devices/actors/rpulse_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/model/app_mode_flags.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/devices/actors/rpulse_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Exercises the form against two in-memory channels by playing the user's part: text goes into an
// edit, the edit signal, a timer slot or a focus change follows, and the channel objects are
// inspected afterwards. The form works on its own copy of the widths and delays, and OK is the
// step that carries them into MemConfig, so the checks come in pairs, first the field and then the
// bytes. Times are stored as one byte in tenths of a second, byte 2 for the width and byte 3 for
// the delay. Show has to run before the checks, because it stops the state timer that would
// otherwise refresh the form on its own.
class RPulseSetupFormTest : public RPulseTest {
protected:
    // The expected texts, such as "1.0" and "2.5", are written with a point, so the separator is
    // fixed here instead of being left to the context.
    void SetUp() override {
        RPulseTest::SetUp();
        Ctx().decimalSeparator = '.';
    }
    static void Show(TRPulseSetupForm& form) {
        form.show();
        form.StateGrafikaTimer->stop();
    }
    // Two channels whose configurations hold a byte beyond the five the dialog keeps.
    std::unique_ptr<TTOLKElementRPulse> pulse =
        Pulse({{0x01, 0x80, 10, 5, 0x11, 0xAA}, {0x01, 0x80, 20, 6, 0x22, 0xBB}}, {0x00, 0x00, 0x64});
};

// The first form lives in its own block so that it is gone before the second opens; the second
// then showing 1.0 proves that the cancelled 9 did not leak. OK marks both channels msChange, and
// the sixth byte of each (0xAA, 0xBB) must come through unchanged although the dialog has no field
// for it.
TEST_F(RPulseSetupFormTest, AnEditMarksBothChannelsAndOkWritesThemCancelNothing) {
    {
        TRPulseSetupForm form(nullptr, *pulse, false);
        Show(form);
        form.TimeEdit[0]->setText("9");
        // QLineEdit::setText emits textChanged but not textEdited, so the signal that a real
        // keystroke would raise is emitted by hand.
        emit form.TimeEdit[0]->textEdited("9");
        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(pulse->ObjectOfIndex(0)->MemConfig, (std::vector<uint8_t>{0x01, 0x80, 10, 5, 0x11, 0xAA}));
        EXPECT_EQ(pulse->ObjectOfIndex(0)->MemConfigState, msRead);
    }
    TRPulseSetupForm form(nullptr, *pulse, false);
    Show(form);
    EXPECT_EQ(form.TimeEdit[0]->text(), "1.0");
    EXPECT_EQ(form.DelayEdit[1]->text(), "0.6");
    EXPECT_EQ(form.StateLabel[0]->text(), "?") << "never read: neither open nor closed";
    EXPECT_FALSE(form.TestBtn[0]->isEnabled()) << "offline";
    EXPECT_FALSE(form.ReadAllStateButton->isEnabled());
    EXPECT_FALSE(form.AdvanceBitBtn->isVisible());
    CheckPicture(form, "rpulse_setup_form.png");

    // 2.54 s does not fit the 0.1 s step: leaving the field cuts it to 2.5, which OK stores as 25.
    // The edit starts ProcessTimer, and the focus loss takes the value at once and stops the
    // timer, so the pause cannot take it a second time.
    form.TimeEdit[0]->setText("2.54");
    emit form.TimeEdit[0]->textEdited("2.54");
    EXPECT_TRUE(form.ProcessTimer->isActive());
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(form.TimeEdit[0], &leave);
    EXPECT_FALSE(form.ProcessTimer->isActive());
    EXPECT_EQ(form.TimeEdit[0]->text(), "2.5");
    form.DelayUp[1]->click();
    EXPECT_EQ(form.DelayEdit[1]->text(), "0.7");
    // The slot is called directly because click() on a disabled button does nothing; this way the
    // slot's own offline check is tested as well.
    form.TestBtnClick(1);
    EXPECT_TRUE(pulse->ObjectOfIndex(1)->CMD.empty()) << "no test offline";

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(pulse->ObjectOfIndex(0)->MemConfig, (std::vector<uint8_t>{0x01, 0x80, 25, 5, 0x11, 0xAA}));
    EXPECT_EQ(pulse->ObjectOfIndex(1)->MemConfig, (std::vector<uint8_t>{0x01, 0x80, 20, 7, 0x22, 0xBB}));
    EXPECT_EQ(pulse->ObjectOfIndex(0)->MemConfigState, msChange);
    EXPECT_EQ(pulse->ObjectOfIndex(1)->MemConfigState, msChange);
    EXPECT_TRUE(pulse->ZmenaZobrazeni);
}

// A time that cannot be read keeps its value and stays in its edit, focused, to be mended; OK says
// so and waits; a time typed with its unit is read.
TEST_F(RPulseSetupFormTest, AnUnreadableTimeIsFocusedAndKeepsItsValue) {
    TRPulseSetupForm form(nullptr, *pulse, false);
    Show(form);
    form.activateWindow();
    form.DelayEdit[0]->setText("a:5");
    emit form.DelayEdit[0]->textEdited("a:5");
    // Stands for the typing pause running out. The pause must leave the unreadable text alone, and
    // only OK reports it.
    form.ProcessTimerTimer();
    EXPECT_EQ(form.DelayEdit[0]->text(), "a:5") << "not put back silently";
    // Emptied right before OK, so that the single message counted below can only come from that
    // click.
    TestCtx().messages->shown.clear();
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget(), form.DelayEdit[0]) << "OK stays on the field it says";
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find("\"a:5\""), std::string::npos);
    EXPECT_EQ(pulse->ObjectOfIndex(0)->MemConfigState, msRead) << "nothing written";
    form.DelayEdit[0]->setText("1.5 s");
    emit form.DelayEdit[0]->textEdited("1.5 s");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(pulse->ObjectOfIndex(0)->MemConfig[3], 15);
}

// A planned relay's configuration memory holds no longest pulse yet (no device filled it): its
// width is set in 0.1 s steps from 0.1 s up to the default longest pulse, 5.0 s.
TEST_F(RPulseSetupFormTest, APlannedRelaysWidthGoesUpToTheDefaultLongestPulse) {
    const struct {
        const char* typed;
        uint8_t stored;
        const char* said;  // empty: taken as typed, nothing said
    } cases[] = {
        {"1", 10, ""},
        {"0.1", 1, ""},
        {"5", 50, ""},
        {"9", 50, "Pulse width [s]: \"9\" is outside what this field holds (0.1 to 5.0): it keeps 5.0."},
    };
    // A fresh relay and form per case keep one case's stored width out of the next. Widths are
    // tenths of a second, so "0.1" gives 1 and "5" gives 50. "9" would be 90, above the limit of
    // 50, so it is held at 50 and the first OK only reports this.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto planned = Pulse({{0x01, 0x80, 10, 0}, {0x01, 0x80, 10, 0}}, std::vector<uint8_t>(16, 0));
        TRPulseSetupForm form(nullptr, *planned, false);
        Show(form);
        form.activateWindow();
        form.TimeEdit[0]->setFocus();
        form.TimeEdit[0]->selectAll();
        // Real key events replace the selected text and raise textEdited themselves, so no signal
        // has to be emitted here.
        QTest::keyClicks(form.TimeEdit[0], c.typed);
        TestCtx().messages->shown.clear();
        form.OKButton->click();
        if (*c.said) {
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            EXPECT_EQ(TestCtx().messages->shown[0].text, c.said);
            EXPECT_EQ(form.TimeEdit[0]->text(), "5.0") << "the field shows what the message says";
            // The field now holds a valid 5.0, so a second OK accepts the dialog. The message
            // count checked afterwards is still one, which shows that the correction is not
            // reported again.
            form.OKButton->click();
        }
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(TestCtx().messages->shown.size(), *c.said ? 1u : 0u);
        EXPECT_EQ(planned->ObjectOfIndex(0)->MemConfig[2], c.stored);
    }
}

TEST_F(RPulseSetupFormTest, AdvancedViewListsTheDiagnosticValues) {
    // This mode flag is what makes the advanced button appear; without it, as in the OK and Cancel
    // test, the button stays hidden.
    Ctx().appModeFlags.DbgFcnEn = 2;
    // Bytes 6 and 7, 0xFF38, are a signed 16-bit value, high byte first: -200 tenths, shown as
    // -20.0 V. Bytes 14 and 15 give the 0x400 in the last row.
    pulse->MemConfig.Mem = {0x00, 0x00, 0x64, 0x15, 0x28, 0xF6, 0xFF, 0x38,
                            0x00, 0xF0, 0x00, 0x64, 0x00, 0x7B, 0x04, 0x00};
    TRPulseSetupForm form(nullptr, *pulse, false);
    Show(form);
    ASSERT_TRUE(form.AdvanceBitBtn->isVisible());
    form.AdvanceBitBtn->click();
    EXPECT_FALSE(form.AdvanceBitBtn->isVisible());
    ASSERT_TRUE(form.DiagList->isVisible());
    ASSERT_EQ(form.DiagList->count(), 12);
    EXPECT_EQ(form.DiagList->item(5)->text(), "U = -20.0 V");
    EXPECT_EQ(form.DiagList->item(9)->text(), "?");
    EXPECT_EQ(form.DiagList->item(11)->text(), " (0x400) >> 0.8 V");
    // The row's pointer is kept to prove that a refresh rewrites the existing items instead of
    // rebuilding the list, which would lose the user's selection and scroll position. Byte 3 going
    // from 0x15 to 0x16 must show as 22 °C.
    QListWidgetItem* first = form.DiagList->item(0);
    pulse->MemConfig.Mem[3] = 0x16;
    form.StateGrafikaTimerTimer();
    EXPECT_EQ(form.DiagList->item(2)->text(), "T =22 °C");
    EXPECT_EQ(form.DiagList->item(0), first);
    QApplication::processEvents();
    CheckPicture(form, "rpulse_setup_form_advanced.png");
}

TEST_F(RPulseSetupFormTest, ThePulseRelaysSetupOpensThisDialog) {
    RegisterRPulseSetupForm(Ctx().settingsDialogs);
    // The handler has to be in place before Nastaveni is called, since that call returns the
    // dialog's result and so does not come back until something presses OK.
    WhenTheDialogOpens<TRPulseSetupForm>([](TRPulseSetupForm& form) { form.OKButton->click(); });
    EXPECT_EQ(pulse->Nastaveni(false, 0), mrOk);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
