// The first-generation dimmer link editor offscreen with the fake transmitter: a new button link
// through OK, the ramp and reduced level in byte 15, the flags a transmitter cannot honour, an
// unreadable time, Cancel and a refusing transmitter, and the dimmer's link edit opening this
// dialog through the registry.
#include "gui/devices/actors/dimm1_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "core/devices/actor_link_editors.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/main/action_images.h"
#include "tests/core/devices/actors/dimm_sens_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Indexes into ActionItems. In the records below, byte 8 is 0x43 plus the index: 5 gives 0x48, 8
// gives 0x4B and 11 gives 0x4E.
constexpr int kOn = 2, kTimer = 5, kAddTimer = 8;

class DimmSensFormTest : public DimmSensTest {
protected:
    static void Show(TDimmSensForm& form) {
        form.show();
        // With the timer stopped, the picture checked below depends on the explicit update of the
        // images and not on how long the test has run.
        form.ActionIconsTimer->stop();
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        // setText does not emit textEdited, so the signal is sent by hand to make the text count
        // as typed by the user.
        emit edit->textEdited(text);
    }
};

TEST_F(DimmSensFormTest, NewButtonLinkGetsATimerOfThirtySecondsThroughOk) {
    TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    TDimmSensForm form(*dimmer, *rec, button);
    Show(form);
    EXPECT_EQ(tx->built, 1);
    // A new link has no action yet, and OK stays disabled until one is chosen.
    EXPECT_EQ(form.ActionButtons->checkedId(), -1);
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_EQ(form.ActionItems[0]->text(), "    DIMM");
    EXPECT_EQ(form.ActionItems[kTimer]->text(), "    TIMER");
    EXPECT_FALSE(form.ActionItems[11]->isEnabled()) << "buttons give no percent value";
    EXPECT_TRUE(form.CurDimmBox[0]->isChecked() && form.CurDimmBox[0]->isEnabled());
    EXPECT_TRUE(form.CurDimmBox[2]->isVisible() && !form.CurDimmBox[2]->isEnabled());
    EXPECT_FALSE(form.CurDimmBox[3]->isVisible());
    EXPECT_EQ(form.RiseCombo->count(), 16);
    EXPECT_EQ(form.RiseCombo->itemText(1), "0.5");
    EXPECT_FALSE(form.RiseCombo->isEnabled());

    form.ActionItems[kTimer]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_TRUE(form.TimeEdit->isEnabled());
    // Times are kept in tenths of a second, so 1800 is three minutes.
    EXPECT_EQ(form.TimeEdit->text().toStdString(), TDimmSensModel::TimeText(1800));
    EXPECT_EQ(form.LevelLabel->text(), "100.0 %");
    EXPECT_EQ(form.RiseCombo->currentText(), "2") << "the channel's rise code 3";
    Type(form.TimeEdit, "30");
    form.Level1TrackBar->setValue(150);  // reads the typed timer first
    EXPECT_FALSE(form.Fields().Waiting());
    EXPECT_EQ(form.LevelLabel->text(), "75.0 %");
    form.VAL2CheckBox->click();
    EXPECT_TRUE(form.Level2TrackBar->isEnabled());
    EXPECT_EQ(form.Level2Label->text(), "20.0 %");
    // The reduced level and the user ramp share byte 15, so ticking the one shuts out the other.
    EXPECT_FALSE(form.UserRampRadio->isEnabled());
    form.EnableBox->setChecked(true);
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "dimm1_sens_form.png");
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const std::vector<uint8_t> d = Bytes(*rec);
    EXPECT_EQ(d[3] & 0xF0, 0x80);
    // Bytes 7 to 15: 0x48 is the timer action, 150 the level of 75.0 % in half percents, 0x00012C
    // the 300 tenths of the typed 30 seconds, and 40 the reduced level of 20.0 %.
    EXPECT_EQ(std::vector<uint8_t>(d.begin() + 7, d.end()),
              (std::vector<uint8_t>{0x01, 0x48, 150, 0, 0, 0x00, 0x01, 0x2C, 40}));
    EXPECT_EQ(rec->State, 4);
    EXPECT_EQ(tx->written, 2) << "the new link and OK";
    EXPECT_EQ(tx->freed, 1);
}

TEST_F(DimmSensFormTest, UserRampGoesToByteFifteenUntilAReducedLevelIsTicked) {
    // The values follow the layout of bytes 7 to 15 checked in the test above: a timer of 30
    // seconds at 75 %, with byte 15 still 0.
    TTOLKTxRec* rec = Link(0x80, {0x01, 0x48, 150, 0, 0, 0, 0x01, 0x2C, 0});
    TDimmSensForm form(*dimmer, *rec, button);
    Show(form);
    ASSERT_TRUE(form.PresetRampRadio->isChecked());
    form.UserRampRadio->click();
    EXPECT_FALSE(form.PresetRampRadio->isChecked());
    ASSERT_TRUE(form.RiseCombo->isEnabled());
    form.RiseCombo->setCurrentIndex(5);
    // Setting the index from code does not emit activated, which stands for the user's choice, so
    // the test sends it.
    emit form.RiseCombo->activated(5);
    form.DecayCombo->setCurrentIndex(2);
    emit form.DecayCombo->activated(2);
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The top bit of byte 12, above the timer, marks byte 15 as a user ramp. That byte then packs
    // the rise index 5 into its high half and the decay index 2 into its low half, giving 0x52.
    EXPECT_EQ(rec->Data()[12], 0x80);
    EXPECT_EQ(rec->Data()[15], 0x52);

    // A second dialog on the same record proves that the ramp is read back from the bytes. Ticking
    // the reduced level then returns to the preset ramp, clears the mark in byte 12 and puts 40
    // over the 0x52.
    TDimmSensForm again(*dimmer, *rec, button);
    Show(again);
    EXPECT_TRUE(again.UserRampRadio->isChecked());
    EXPECT_EQ(again.RiseCombo->currentIndex(), 5);
    again.VAL2CheckBox->click();
    EXPECT_TRUE(again.PresetRampRadio->isChecked());
    EXPECT_FALSE(again.RiseCombo->isEnabled());
    EXPECT_EQ(again.DecayCombo->currentIndex(), 4) << "the channel's decay";
    again.OKButton->click();
    ASSERT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[12], 0x00);
    EXPECT_EQ(rec->Data()[15], 40);
}

TEST_F(DimmSensFormTest, FlagsTheTransmitterCannotHonourAreClearedOrHidden) {
    tx->InputKinds = 0x000000FF;  // neither acknowledgement nor security
    TTOLKTxRec* rec = Link(0x90, {0x01, 0x45, 200, 0, 0, 0, 0, 0, 0});
    TDimmSensForm form(*dimmer, *rec, button);
    Show(form);
    // The record carries the acknowledgement flag, 0x10 in byte 3, so its box is shown ticked but
    // locked, and OK drops the flag: 0x90 becomes 0x80. The security flag is neither set nor
    // possible, so its box is hidden.
    EXPECT_TRUE(form.ACKBox->isVisible() && form.ACKBox->isChecked() && !form.ACKBox->isEnabled());
    EXPECT_FALSE(form.SecurityBox->isVisible());
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[3] & 0xF0, 0x80);
}

TEST_F(DimmSensFormTest, NothingIsWrittenUnlessOkSucceeds) {
    // An added time of 0x2328, 9000 tenths or 15 minutes, with a maximum of 0x008CA0, 36000 tenths
    // or one hour.
    TTOLKTxRec* rec = Link(0x80, {0x01, 0x4B, 150, 0x23, 0x28, 0x00, 0x8C, 0xA0, 0});
    const std::vector<uint8_t> before = Bytes(*rec);
    {
        TDimmSensForm form(*dimmer, *rec, button);
        Show(form);
        EXPECT_EQ(form.ActionButtons->checkedId(), kAddTimer);
        EXPECT_EQ(form.TimeLabel->text(), "Max. timer");
        Type(form.DelayEdit, "15 min");
        // OK reads the pending time before it writes, so the failed read leaves the record as it
        // was.
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible()) << "an unreadable added time keeps the dialog open";
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "and says so";
        EXPECT_NE(TestCtx().messages->shown.back().text.find("Added time"), std::string::npos)
            << TestCtx().messages->shown.back().text;
        EXPECT_EQ(form.DelayEdit->text(), "15 min") << "the text stays for correcting";
        EXPECT_EQ(form.DelayEdit->selectedText(), "15 min");
        EXPECT_EQ(Bytes(*rec), before);

        Type(form.DelayEdit, "1:40:00");
        form.ActionItems[kOn]->click();  // reads the pending added time first
        form.ActionItems[kAddTimer]->click();
        // The typed 1:40:00 would be 60000 tenths; the added time is limited to 35400, which is 59
        // minutes. Going to another action and back shows the value that was kept.
        EXPECT_EQ(form.DelayEdit->text().toStdString(), TDimmSensModel::TimeText(35400));
        EXPECT_TRUE(form.OKButton->isEnabled());
        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Bytes(*rec), before) << "Cancel writes nothing";

    // The record is still unchanged after Cancel, so the same bytes serve to check the refusal.
    tx->Refuse = true;
    TDimmSensForm form(*dimmer, *rec, button);
    Show(form);
    form.ActionItems[kOn]->click();
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Bytes(*rec), before) << "a refusing transmitter stops OK before the dimmer's bytes";
    form.CancelButton->click();
}

TEST_F(DimmSensFormTest, TheDimmersLinkEditOpensThisDialog) {
    // SensEdit finds the dialog through this registry, so the registration has to come before the
    // call.
    RegisterDimmSensForm(Ctx().settingsDialogs);
    tx->MsgType = 4;
    // With these input kinds item 11 can be clicked; in the first test it is disabled, and a click
    // on a disabled button does nothing.
    tx->InputKinds = 0x03000300;
    TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(0), button);
    // Set up before SensEdit, which returns only once the dialog is closed; the work given here
    // runs in between and closes it through OK.
    WhenTheDialogOpens<TDimmSensForm>([](TDimmSensForm& form) {
        form.ActionIconsTimer->stop();
        form.ActionItems[11]->click();
        EXPECT_EQ(form.LevelLabel->text(), "100.0 %");
        EXPECT_FALSE(form.Level1TrackBar->isEnabled()) << "DIRECT keeps the level";
        form.OKButton->click();
    });
    EXPECT_EQ(dimmer->SensEdit(rec, button), mrOk);
    EXPECT_EQ(rec->Data()[8], 0x4E);
    // The full level, 100.0 % in half percents.
    EXPECT_EQ(rec->Data()[9], 200);
    EXPECT_EQ(rec->State, 4);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
