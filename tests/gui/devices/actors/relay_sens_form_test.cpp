// The relay link editor offscreen, with the fake transmitter on a four-channel relay: what a new
// link opens with, what OK writes, that Cancel and a refusing transmitter change nothing, the
// typed times, and that a relay link's edit opens this dialog through the registry.
#include "gui/devices/actors/relay_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/devices/actor_link_editors.h"
#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"
#include "gui/main/action_images.h"
#include "tests/support/test_context.h"
#include "tests/core/devices/actors/relay8_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Each test opens the editor on one link record of a relay, with a fake transmitter supplying the
// part of the dialog and of the record that belongs to the button. The tests check the record's
// bytes and its state, and also what the transmitter saw: its panel built once, freed once, and
// its callback cleared.
class RelaySensFormTest : public Relay8Test {
protected:
    void SetUp() override {
        // The base fixture comes first: the relay, the transmitter and the button used below are
        // its work.
        Relay8Test::SetUp();
        relay = Relay(0x220000, 4);
        tx->InputKinds = 0x030000FF;
        tx->Presses = 0x0F;
        // Three easily recognised bytes; OK must store them unchanged in bytes 4-6 of the record.
        tx->Condition = {0x11, 0x22, 0x33};
        record = relay->NewSens(relay->ObjectOfIndex(0), button);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null record.
        ASSERT_NE(record, nullptr);
    }
    // Copies the record's 16 bytes, so a copy taken before the dialog can be compared with the
    // record afterwards.
    std::vector<uint8_t> Bytes() const { return {record->Data(), record->Data() + 16}; }
    // The form shown, its timers stopped: the test drives every step by hand.
    static void Show(TRelaySensForm& form) {
        form.show();
        form.ActionIconsTimer->stop();
    }

    std::unique_ptr<TTOLKElementRelay8> relay;
    // A plain pointer to what NewSens returned; the fixture does not free it. SetUp fetches a new
    // one for each test.
    TTOLKTxRec* record = nullptr;
};

// OK needs both an action and at least one output. The test goes through the combinations: no
// action, action with output, action without output, and both again on another channel.
TEST_F(RelaySensFormTest, NewLinkOpensEmptyAndOkWritesTimerOnTheChosenOutput) {
    TRelaySensForm form(*relay, *record, button);
    Show(form);
    EXPECT_EQ(tx->built, 1);
    EXPECT_EQ(tx->host, form.SensPanel);
    // An id of -1 means that no button of the group is checked.
    EXPECT_EQ(form.ActionButtons->checkedId(), -1);
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_EQ(form.ActionButtons->buttons().size(), 12) << "items 12-14 only on family 0xBC";
    EXPECT_EQ(form.ActionItems[6]->text(), "    TIMER");
    ASSERT_NE(form.ActionImages, nullptr);
    // A box is shown for each of the relay's four channels; the fifth box exists but stays hidden.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(form.CurReleBox[static_cast<size_t>(i)]->isVisible()) << i;
    EXPECT_FALSE(form.CurReleBox[4]->isVisible());
    EXPECT_TRUE(form.CurReleBox[0]->isChecked());
    EXPECT_TRUE(form.ACKBox->isVisible() && form.ACKBox->isEnabled());
    EXPECT_FALSE(form.OnlyHoldBox->isVisible()) << "firmware 0x0400";
    // The icon timer is stopped, so the images are brought up to date by hand before the picture
    // is compared.
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "relay_sens_form.png");

    form.ActionItems[6]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_TRUE(form.TimeEdit->isEnabled() && form.DelayEdit->isEnabled());
    EXPECT_EQ(form.TimeEdit->text(), "10:00") << "TIMER shows the timer OK stores, not a zero";
    form.CurReleBox[0]->click();
    EXPECT_FALSE(form.OKButton->isEnabled()) << "no output";
    form.CurReleBox[1]->click();
    form.EnableBox->setChecked(true);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Bytes 4-6 are the transmitter's condition, byte 7 is 0x02 for output 2 alone, and byte 8 is
    // 0x20 plus action 6. Bytes 9-11 hold 0x001770, 6000 tenths, which is the 10:00 shown for the
    // timer.
    const std::vector<uint8_t> expected = {0x41, 0x00, 0x01, 0x80, 0x11, 0x22, 0x33, 0x02,
                                           0x26, 0x00, 0x17, 0x70, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(record->State, trsEDIT);
    EXPECT_EQ(tx->freed, 1);
    // The callback is cleared on closing, so a later report from the transmitter cannot reach a
    // form that is gone.
    EXPECT_FALSE(tx->SensOnChange);
}

TEST_F(RelaySensFormTest, CancelAndARefusingTransmitterLeaveTheRecord) {
    // Outputs 1 and 2, action 6, timer 0x000258 or 600 tenths (60 s), delay 0x0032 or 50 tenths (5
    // s). The temporary vector lives until the end of the statement, so its iterator is valid
    // during the copy.
    std::copy_n(std::vector<uint8_t>{0x03, 0x26, 0, 0x02, 0x58, 0, 0x32, 0, 0}.begin(), 9, record->Data() + 7);
    record->State = trsREAD;
    const std::vector<uint8_t> before = Bytes();
    {
        // The inner block destroys the first form before a second one opens on the same record and
        // transmitter.
        TRelaySensForm form(*relay, *record, button);
        Show(form);
        EXPECT_EQ(form.ActionButtons->checkedId(), 6);
        EXPECT_EQ(form.TimeEdit->text().toStdString(), SecondsToTimeText(60.0, 1, false));
        form.ActionItems[3]->click();
        form.CurReleBox[3]->click();
        form.LockBox->setChecked(true);
        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(Bytes(), before);
        // Counted while the form object still exists: the panel is freed on closing, not by the
        // destructor.
        EXPECT_EQ(tx->freed, 1);
    }
    tx->Refuse = true;
    TRelaySensForm form(*relay, *record, button);
    Show(form);
    form.ActionItems[3]->click();
    form.OKButton->click();
    // The transmitter's bytes have to be accepted before anything goes into the record; otherwise
    // a refusal would leave it half written.
    EXPECT_TRUE(form.isVisible()) << "the transmitter refused its bytes";
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(record->State, trsREAD);
    form.CancelButton->click();
}

// Follows one pair of times through each way of being read: leaving the field, the arrows, and OK
// with an unreadable and then a readable text.
TEST_F(RelaySensFormTest, TypedTimesAreReadOnLeavingAfterAPauseAndOnOk) {
    std::copy_n(std::vector<uint8_t>{0x01, 0x26, 0, 0x02, 0x58, 0, 0x32}.begin(), 7, record->Data() + 7);
    TRelaySensForm form(*relay, *record, button);
    Show(form);
    QApplication::setActiveWindow(&form);

    form.DelayEdit->setFocus();
    form.DelayEdit->selectAll();
    QTest::keyClicks(form.DelayEdit, "1:30");
    // Only the timer's settings are checked here, 3 s and a single shot; the test never waits for
    // it, because leaving the field reads the text first.
    QTimer* pause = form.Fields().PauseTimer();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isActive());
    EXPECT_EQ(pause->interval(), 3000);
    EXPECT_TRUE(pause->isSingleShot());
    form.TimeEdit->setFocus();
    // The model counts in tenths: 1:30 is 90 s, so 900.
    EXPECT_EQ(form.Model().DelayIndex, 900) << "read at once on leaving";
    EXPECT_EQ(form.DelayEdit->text().toStdString(), SecondsToTimeText(90.0, 1, false));

    form.TimeSpinUp->click();
    EXPECT_EQ(form.TimeEdit->text().toStdString(), SecondsToTimeText(60.1, 1, false));
    form.DelaySpinDown->click();
    EXPECT_EQ(form.Model().DelayIndex, 899);

    // A time that is no time: OK says so naming the field, which keeps it focused and selected.
    form.TimeEdit->setFocus();
    form.TimeEdit->selectAll();
    QTest::keyClicks(form.TimeEdit, "a:5");
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown.back().text.find("Timer"), std::string::npos)
        << TestCtx().messages->shown.back().text;
    EXPECT_NE(TestCtx().messages->shown.back().text.find("\"a:5\""), std::string::npos);
    EXPECT_EQ(form.TimeEdit->selectedText(), "a:5");
    EXPECT_EQ(form.focusWidget(), form.TimeEdit);
    EXPECT_EQ(record->Data()[8], 0x26);
    // A new link keeps its new state until an OK succeeds, so this also shows that the refused one
    // did not mark it as edited.
    EXPECT_EQ(record->State, trsNEWx) << "nothing written";

    form.TimeEdit->selectAll();
    QTest::keyClicks(form.TimeEdit, "0.15");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    // 0.15 s is stored as one tenth, and the delay is 0x0383, the 899 tenths left by the down
    // arrow.
    EXPECT_EQ((std::vector<uint8_t>(record->Data() + 9, record->Data() + 14)),
              (std::vector<uint8_t>{0, 0, 1, 0x03, 0x83}));
}

TEST_F(RelaySensFormTest, TwoChannelRelayOffersItsExtraActionsAndLabels) {
    auto bc = Relay(0xBC0000, 2);
    TTOLKTxRec* rec = bc->NewSens(bc->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    // The item is not simply the low four bits of byte 8: 0x2E opens as item 13. Byte 12, the high
    // byte of the delay for timed actions, belongs to the action here, so the delay shows zero and
    // is disabled.
    rec->Data()[8] = 0x2E;
    rec->Data()[12] = 0x13;
    TRelaySensForm form(*bc, *rec, button);
    Show(form);
    EXPECT_EQ(form.ActionButtons->buttons().size(), 15);
    EXPECT_EQ(form.ActionButtons->checkedId(), 13);
    EXPECT_EQ(form.DelayEdit->text().toStdString(), SecondsToTimeText(0.0, 1, false));
    EXPECT_FALSE(form.DelayEdit->isEnabled());
    tx->Report(0xFF, 0x02);  // one pair: item 13 no longer allowed
    // The form does not fall back to another action; none is chosen, and OK stays off until the
    // user picks one.
    EXPECT_EQ(form.ActionButtons->checkedId(), -1);
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_FALSE(form.ACKBox->isVisible()) << "no acknowledgement support, unchecked";
    // The same two time fields serve this action under other captions.
    form.ActionItems[9]->click();
    EXPECT_EQ(form.TimeLabel->text(), "Max. timer");
    EXPECT_EQ(form.DelayLabel->text(), "Added time");
    QApplication::processEvents();
    CheckPicture(form, "relay_sens_form_bc.png");
}

TEST_F(RelaySensFormTest, ARelayLinksEditOpensThisDialog) {
    RegisterRelaySensForm(Ctx().settingsDialogs);
    WhenTheDialogOpens<TRelaySensForm>([this](TRelaySensForm& form) {
        form.ActionIconsTimer->stop();
        EXPECT_EQ(tx->built, 1);
        // Picking an action is enough for OK, as the output of the object the link was made for is
        // already ticked. Action 0 gives 0x20 in byte 8.
        form.ActionItems[0]->click();
        form.OKButton->click();
    });
    EXPECT_EQ(relay->SensEdit(record, button), mrOk);
    EXPECT_EQ(record->Data()[8], 0x20);
    EXPECT_EQ(record->State, trsEDIT);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
