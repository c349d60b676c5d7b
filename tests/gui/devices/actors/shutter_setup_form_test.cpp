// The shutter setup dialog offscreen: channel tabs, typed values taken on a tab change, the
// power-on lists, a short channel configuration, Cancel, and that the shutter's settings open it.
#include "gui/devices/actors/shutter_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "gui/devices/actors/actor_device_page.h"
#include "tests/core/devices/actors/roll6_fixture.h"
#include "tests/gui/devices/actors/typing_pause.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using M = TRollSetupModel;

// Drives the form as a user would and compares three places: the text in the field, the form's
// model and the channel's MemConfig. A typed text first only starts ProcessTimer; the pause,
// leaving the field, a spin button, a tab change or OK then takes it into the model of the shown
// channel, and OK alone copies the model to the drive. Text that cannot be read stays in its field
// and holds OK back, while a number out of range is replaced by the nearest allowed one and
// reported once at OK. Tests that depend on real focus changes open the form with ShowActive,
// because Qt gives keyboard focus only within an active window.
class ShutterSetupFormTest : public Roll6Test {
protected:
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);  // as typed: textEdited fires
    }
    // Shown and active, as the user meets it: the keys go where the focus is.
    static void ShowActive(TRollSetupForm& form) {
        form.show();
        QApplication::setActiveWindow(&form);
    }
    // Keys pressed in the edit, its text selected first.
    static void TypeKeys(QLineEdit* edit, const char* keys) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }
};

TEST_F(ShutterSetupFormTest, AValueTypedOnOneChannelIsTakenOnTheTabChangeAndWrittenOnOK) {
    auto e = Roll({kNewChannel, kNewChannel, kNewChannel, kNewChannel});
    TRollSetupForm form(nullptr, *e, false, 1);
    form.show();
    ASSERT_EQ(form.KanalTabControl->count(), 4);
    EXPECT_EQ(form.KanalTabControl->currentIndex(), 1);
    EXPECT_EQ(form.KanalTabControl->tabText(1), "Channel 2");
    EXPECT_TRUE(form.windowTitle().endsWith("(ID: 3C0034)"));
    QLineEdit* travel = form.EditOf(M::kPosScaleByte).Edit;
    EXPECT_EQ(travel->text(), "3:00");
    EXPECT_EQ(travel->property("tag").toInt(), M::kPosScaleByte);
    // The normal background is remembered because a field with a pending text is painted in the
    // tooltip colour, and it must return to this one when the text has been taken.
    const QColor window = travel->palette().color(QPalette::Base);

    Type(travel, "2:30");
    EXPECT_TRUE(form.ProcessTimer->isActive());
    EXPECT_EQ(form.ProcessTimer->interval(), 3000);
    EXPECT_TRUE(form.ProcessTimer->isSingleShot());
    EXPECT_EQ(travel->palette().color(QPalette::Base), QApplication::palette().color(QPalette::ToolTipBase));

    // The order inside the tab change matters: the pending 2:30 must go to channel 1 as 150 s
    // before channel 0 is loaded into the same fields. The star marks the tab whose values have
    // changed, so channel 0 gets none.
    form.KanalTabControl->setCurrentIndex(0);
    EXPECT_FALSE(form.ProcessTimer->isActive());
    EXPECT_EQ(form.Model().RollObj[1].Config[5], 150);
    EXPECT_EQ(form.Model().ShownIndex, 0);
    EXPECT_EQ(form.KanalTabControl->tabText(1), "*Channel 2");
    EXPECT_EQ(form.KanalTabControl->tabText(0), "Channel 1");
    EXPECT_EQ(travel->text(), "3:00") << "channel 1's own value";
    EXPECT_EQ(travel->palette().color(QPalette::Base), window);

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[5], 150);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msChange);
    // Channel 0 was shown but not edited, so OK must leave its bytes and its state alone;
    // otherwise an unchanged channel would be marked for writing.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig, kNewChannel);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead);
}

TEST_F(ShutterSetupFormTest, TheChannelNameHoldsWhatItsSlotKeeps) {
    auto e = Roll({kNewChannel, kNewChannel, kNewChannel, kNewChannel});
    TRollSetupForm form(nullptr, *e, false, 2);
    form.show();
    // The field must cut an over-long name to what the slot can keep while it is typed, so that
    // the name read back after OK equals the one the user saw.
    EXPECT_EQ(TypeTooLongLabel(form.ChannelLabelEdit), SlotLabel());
    form.OKButton->click();
    EXPECT_EQ(QString::fromStdString(e->Nazev(2, false, false, false)), SlotLabel());
}

TEST_F(ShutterSetupFormTest, TheTabKeepsItsChannelWhateverItsCaptionSays) {
    std::vector<uint8_t> notInUse = kNewChannel;
    // Clearing the top bit of byte 1 takes channel index 2 out of use. The tabs then stand for
    // channels 0, 1 and 3, so a tab's position and its channel's index differ from the third tab
    // on.
    notInUse[1] = 0x20;
    auto e = Roll({kNewChannel, kNewChannel, notInUse, kNewChannel});
    TRollSetupForm form(nullptr, *e, false, 3);
    form.show();
    ASSERT_EQ(form.KanalTabControl->count(), 3);
    EXPECT_EQ(form.KanalTabControl->tabText(2), "Channel 4");
    EXPECT_EQ(form.KanalTabControl->currentIndex(), 2);
    // A caption with another digit in it (as a translation might have) does not move the page.
    form.KanalTabControl->setTabText(1, "Kanal 1 (2)");
    form.KanalTabControl->setCurrentIndex(1);
    EXPECT_EQ(form.Model().ShownIndex, 1);
    form.ChannelLabelEdit->setFocus();
    form.ChannelLabelEdit->selectAll();
    form.ChannelLabelEdit->insert("Kitchen");
    form.KanalTabControl->setCurrentIndex(0);
    // The star is put in front of whatever caption the tab has, and a changed name is enough to
    // earn it, even though the configuration itself stays unmarked.
    EXPECT_EQ(form.KanalTabControl->tabText(1), "*Kanal 1 (2)");
    form.OKButton->click();
    EXPECT_EQ(e->Nazev(1, false, false, false), "Kitchen");
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msRead) << "a name is not a configuration change";
}

TEST_F(ShutterSetupFormTest, TimerSpinsAndAnUnreadableText) {
    auto e = Roll({kNewChannel});
    TRollSetupForm form(nullptr, *e, false, 0);
    form.show();
    QLineEdit* step = form.EditOf(M::kStepOnByte).Edit;
    // This time is kept in steps of 0.05 s and rounded up: 2.01 s is 40.2 steps, so 41 is stored
    // and the field shows 2.05.
    Type(step, "2.01");
    form.ProcessTimerTimer();
    EXPECT_EQ(step->text(), "2.05");
    EXPECT_EQ(form.Model().RollObj[0].Config[6], 41);

    QLineEdit* steps = form.EditOf(M::kStepMaxByte).Edit;
    Type(steps, "x");
    form.ProcessTimerTimer();
    EXPECT_EQ(form.Model().RollObj[0].Config[8], 0x10) << "unchanged";
    EXPECT_EQ(form.focusWidget(), steps);
    EXPECT_EQ(steps->text(), "x") << "the unreadable text stays to be mended";

    // A spin button takes the pending text first, then steps.
    QLineEdit* hyst = form.EditOf(M::kInclHystByte).Edit;
    Type(hyst, "6.35");
    // 6.35 s is 127 steps of 0.05 s, the highest value of this field, so stepping up leaves it
    // there. Stepping down gives 126, shown as 6.30. The edit has the focus again afterwards, so
    // the user can go on typing.
    form.EditOf(M::kInclHystByte).SpinUp->click();
    EXPECT_EQ(form.Model().RollObj[0].Config[3], 127);
    EXPECT_EQ(hyst->text(), "6.35");
    form.EditOf(M::kInclHystByte).SpinDown->click();
    EXPECT_EQ(hyst->text(), "6.30");
    EXPECT_EQ(form.focusWidget(), hyst);
}

// The user types a travel time below its range and pauses: the pause takes the nearest the field
// holds, but the field keeps what is being typed until it is left; OK says it once, naming the
// field, and the field, the message and the channel then hold the same value.
TEST_F(ShutterSetupFormTest, APauseTakesATravelTimeButTheFieldKeepsWhatIsBeingTyped) {
    auto e = Roll({kNewChannel});
    TRollSetupForm form(nullptr, *e, false, 0);
    ShowActive(form);
    QLineEdit* travel = form.EditOf(M::kPosScaleByte).Edit;
    // -5 is a number but below the range, so unlike letters it can be taken: the model gets the
    // lowest value, 1. The field is left alone because the user may be halfway through typing.
    TypeKeys(travel, "-5");
    PauseRunsOut(*form.ProcessTimer);
    EXPECT_EQ(form.Model().RollObj[0].Config[M::kPosScaleByte], 1) << "the pause took the nearest";
    EXPECT_EQ(travel->text(), "-5") << "the text being typed is not replaced";
    // Added to the text already there, giving -50. Had the pause rewritten the field, this key
    // would have been appended to a different number.
    QTest::keyClicks(travel, "0");
    PauseRunsOut(*form.ProcessTimer);
    EXPECT_EQ(travel->text(), "-50");
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "nothing said while typing";
    // Moving the focus away ends the typing, so the field may now be rewritten to show the value
    // that was kept.
    form.EditOf(M::kInclScaleByte).Edit->setFocus();
    const QString kept = QString::fromStdString(TRollSetupModel::ValueText(M::kPosScaleByte, 1));
    EXPECT_EQ(travel->text(), kept) << "left, the field shows what it holds";
    // The first OK only reports the replaced value and quotes the text as it was typed, -50,
    // although the field no longer shows it. The dialog stays open so that the user can read the
    // kept value before accepting it.
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Travel time [s]: \"-50\" is outside what this field holds (" + kept.toStdString() + " to " +
                  TRollSetupModel::ValueText(M::kPosScaleByte, 255) + "): it keeps " + kept.toStdString() + ".");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "said once";
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig[M::kPosScaleByte], 1);
}

// Letters typed into the travel time, then a number typed into the tilt time: each stays where it
// was typed. OK names the travel time and stays on it; the tilt time took its nearest.
TEST_F(ShutterSetupFormTest, KeysLandInTheFieldClickedAfterAnUnreadableText) {
    auto e = Roll({kNewChannel});
    TRollSetupForm form(nullptr, *e, false, 0);
    ShowActive(form);
    QLineEdit* travel = form.EditOf(M::kPosScaleByte).Edit;
    QLineEdit* tilt = form.EditOf(M::kInclScaleByte).Edit;
    TypeKeys(travel, "abc");
    QTest::mouseClick(tilt, Qt::LeftButton);
    tilt->setFocus(Qt::MouseFocusReason);
    tilt->selectAll();
    // The keys go to whichever widget has the focus, not to tilt by name. If the form pulled the
    // focus back to the unreadable field, they would end up there and the next checks would show
    // it.
    QTest::keyClicks(QApplication::focusWidget(), "-5");
    PauseRunsOut(*form.ProcessTimer);
    EXPECT_EQ(travel->text(), "abc") << "the unreadable text stays for the user to mend";
    EXPECT_EQ(tilt->text(), "-5") << "the keys landed in the field clicked into";
    EXPECT_EQ(QApplication::focusWidget(), tilt);
    EXPECT_EQ(form.Model().RollObj[0].Config[M::kPosScaleByte], kNewChannel[M::kPosScaleByte]) << "nothing stored";
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the field's name.
    EXPECT_EQ(TestCtx().messages->shown[0].text.rfind("Travel time [s]: ", 0), 0u) << TestCtx().messages->shown[0].text;
    EXPECT_NE(TestCtx().messages->shown[0].text.find("\"abc\""), std::string::npos);
    EXPECT_EQ(form.focusWidget(), travel) << "the dialog stays on the field said";
    // OK works through all the pending fields even though one of them is refused: -5 is taken as 1
    // in the model, while the drive's own configuration stays untouched.
    EXPECT_EQ(form.Model().RollObj[0].Config[M::kInclScaleByte], 1) << "OK took the tilt time, kept at the nearest";
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead) << "nothing written while OK is refused";
}

TEST_F(ShutterSetupFormTest, PowerOnListsAndTheSwappedRelays) {
    std::vector<uint8_t> config = kNewChannel;
    config[2] = 0x20;
    // Byte 9 carries two things: 0x80 selects the entry in the first list, and the low part is the
    // number 7 shown in the second.
    config[9] = 0x80 | 7;
    auto e = Roll({config});
    TRollSetupForm form(nullptr, *e, false, 0);
    form.show();
    ASSERT_TRUE(form.POnGroup->isVisible());
    EXPECT_TRUE(form.ReverseModeBox->isVisible());
    EXPECT_EQ(form.PowerOnPrCombo->count(), 4);
    EXPECT_EQ(form.PowerOnPrCombo->currentData().toInt(), 0x80);
    EXPECT_TRUE(form.PowerOnPrValueCombo->isVisible());
    EXPECT_EQ(form.PowerOnPrValueCombo->currentText(), "7");

    form.PowerOnActCombo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's choice, so the signal
    // is raised by hand to make the form rebuild the dependent list.
    emit form.PowerOnActCombo->activated(0);
    // The first action allows only two entries, so the list is refilled and starts again at its
    // first one. The number list goes with the entry that needed it.
    EXPECT_EQ(form.PowerOnPrCombo->count(), 2);
    EXPECT_EQ(form.PowerOnPrCombo->currentIndex(), 0);
    EXPECT_FALSE(form.PowerOnPrValueCombo->isVisible());
    form.PowerOnActCombo->setCurrentIndex(2);
    emit form.PowerOnActCombo->activated(2);
    EXPECT_EQ(form.PowerOnPrCombo->count(), 4);
    EXPECT_EQ(form.PowerOnPrCombo->itemText(3), "Set for a while, then clear");
    form.ReverseModeBox->click();
    CheckPicture(form, "shutter_setup_form.png");
    form.OKButton->click();
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig[2], 0xB0);
    // The 0x80 is gone because the rebuilt list fell back to its first entry, but the 7 survives
    // although its own list was hidden in between.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig[9], 0x07);
}

TEST_F(ShutterSetupFormTest, ShortConfigurationAndOlderDrive) {
    // Seven configuration bytes: no power-on group, the missing bytes' edits disabled, and OK
    // writes seven bytes back.
    auto e = Roll({std::vector<uint8_t>(kNewChannel.begin(), kNewChannel.begin() + 7)});
    {
        TRollSetupForm form(nullptr, *e, false, 0);
        form.show();
        // The power-on group needs byte 9, which a seven-byte configuration does not have. Byte 6,
        // the step-on time, is the last one present, so its field stays enabled while those after
        // it are disabled.
        EXPECT_FALSE(form.POnGroup->isVisible());
        EXPECT_TRUE(form.ReverseModeBox->isVisible());
        EXPECT_FALSE(form.EditOf(M::kStepOffByte).Edit->isEnabled());
        EXPECT_FALSE(form.EditOf(M::kStepMaxByte).SpinUp->isEnabled());
        EXPECT_TRUE(form.EditOf(M::kStepOnByte).Edit->isEnabled());
        Type(form.EditOf(M::kPosScaleByte).Edit, "60");
        form.OKButton->click();  // takes the pending value
        // The length must stay at seven: writing the missing bytes would send the drive a
        // configuration longer than the one it gave. A plain 60 is read as seconds and stored as
        // such.
        EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig, (std::vector<uint8_t>{0x02, 0xA0, 0x00, 0x02, 0x00, 60, 0x06}));
        EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msChange);
    }
    // A one-channel drive below version 0x220 has neither the power-on group nor the box.
    auto old = Roll({kNewChannel}, 0x240034, 0x021F);
    TRollSetupForm form(nullptr, *old, false, 0);
    form.show();
    EXPECT_FALSE(form.POnGroup->isVisible());
    EXPECT_FALSE(form.ReverseModeBox->isVisible());
    EXPECT_FALSE(form.DevicePage->ManControlBox->isVisible());
    CheckPicture(form, "shutter_setup_form_old.png");
}

TEST_F(ShutterSetupFormTest, CancelChangesNothing) {
    auto e = Roll({kNewChannel, kNewChannel});
    e->NastavNazev(0, "West");
    TRollSetupForm form(nullptr, *e, false, 0);
    form.show();
    Type(form.EditOf(M::kInclScaleByte).Edit, "1");
    // Leaving the field takes the value into the model, so Cancel is tested against values already
    // taken and not just against a pending text.
    form.EditExit();
    form.ReverseModeBox->click();
    form.ChannelLabelEdit->setText("East");
    // The changes reach three separate stores, the channel's configuration, its name and the
    // device's base memory, and each is checked below, as OK would write them separately.
    form.DevicePage->RetrActiveBox->click();
    form.CancelButton->click();
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig, kNewChannel);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead);
    EXPECT_EQ(e->Nazev(0, false, false, false), "West");
    EXPECT_EQ(e->MemBase.State, msRead);
    // A timer still running after Cancel could take a value into a form that has been closed.
    EXPECT_FALSE(form.ProcessTimer->isActive());
}

TEST_F(ShutterSetupFormTest, TheShuttersSettingsOpenThisDialog) {
    RegisterRollSetupForm(Ctx().settingsDialogs);
    auto e = Roll({kNewChannel, kNewChannel});
    // Set up before Nastaveni, which opens the dialog and returns its result, so the handler is
    // the only chance to press OK. The index 1 passed there must arrive as the shown channel.
    WhenTheDialogOpens<TRollSetupForm>([](TRollSetupForm& form) {
        EXPECT_EQ(form.Model().ShownIndex, 1);
        form.ChannelLabelEdit->setFocus();
        form.ChannelLabelEdit->selectAll();
        form.ChannelLabelEdit->insert("Hall");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 1), mrOk);
    EXPECT_EQ(e->Nazev(1, false, false, false), "Hall");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
