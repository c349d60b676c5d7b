// The second-generation dimmer link editor offscreen, on a dimmer with level and colour channels
// and the fake transmitter: what OK writes, the channel check on opening, the OK rule, the link
// flags the transmitter allows, the older device's panel, the direct-value group and the
// registry's way in.
#include "gui/devices/actors/dimm_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

#include "core/devices/actor_link_editors.h"
#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/devices/actors/dimm_sens_params.h"
#include "tests/core/devices/actors/dimm2_link_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Each test puts a link record on a fake dimmer, opens the editor over it, works its controls and
// compares the record's bytes after OK or Cancel. The inherited Record helper takes the nine bytes
// that start at record byte 7, and Bytes reads the same nine back unless given another range.
// Objects 0 and 2 are level channels, 1 and 3 colour channels, and the form's colour argument
// decides which pair fits the link. What the transmitter offers is set up before the form is
// built, because the form reads it on opening, though it also follows a later report.
class DimmSens2FormTest : public Dimm2LinkTest {
protected:
    // The base set-up has to run first, since it provides the transmitter whose capabilities are
    // then filled in. The three condition bytes are distinct so that they can be recognised at
    // bytes 4 to 6 of a written record.
    void SetUp() override {
        Dimm2LinkTest::SetUp();
        tx->InputKinds = 0x030000FF;
        tx->Presses = 0x0F;
        tx->Condition = {0x11, 0x22, 0x33};
    }
    // With the icon timer stopped, the processEvents call before a picture check cannot let it
    // fire and alter the picture.
    static void Show(TDimmSens2Form& form) {
        form.show();
        form.ActionIconsTimer->stop();
    }
    // Picks by item data, so a test does not depend on the list order. A missing item fails the
    // test, but the ASSERT leaves only this helper and the caller goes on.
    static void Choose(QComboBox* combo, int data) {
        const int index = combo->findData(data);
        ASSERT_GE(index, 0) << combo->objectName().toStdString() << " has no " << data;
        combo->setCurrentIndex(index);
    }
    // Returns -1 when nothing is selected, so an empty choice cannot be mistaken for an item whose
    // data is 0.
    static int Data(const QComboBox* combo) { return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt(); }
};

TEST_F(DimmSens2FormTest, ChosenActionOutputsValueAndTimerAreWhatOkWrites) {
    TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    TDimmSens2Form form(*dimmer, *rec, button, false, true);
    Show(form);
    EXPECT_EQ(form.ActionButtons->checkedId(), -1) << "a new record has no action yet";
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_EQ(form.ActionItems[4]->text(), "    TIMER");
    EXPECT_EQ(form.ActionItems[10]->text(), "    ON+OFF");
    EXPECT_TRUE(form.CurDimmBox[0]->isChecked() && form.CurDimmBox[0]->isEnabled());
    EXPECT_FALSE(form.CurDimmBox[1]->isEnabled()) << "a colour channel on a level link";
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    form.ActionItems[4]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    // Channel 0 is already checked because the record was made for it. Adding channel 2 gives the
    // mask 0x05, bits 0 and 2, which is expected in byte 7.
    form.CurDimmBox[2]->click();
    TDimmSens2Params& p = *form.Params;
    EXPECT_TRUE(p.TimeGroup->isVisible());
    EXPECT_TRUE(p.ValueCombo->isEnabled());
    EXPECT_EQ(Data(p.TimerCombo), 1800) << "the default timer";
    EXPECT_EQ(Data(p.DelayCombo), 0);
    EXPECT_EQ(p.DelayCombo->currentText(), "0");
    EXPECT_TRUE(p.DefaultRampRadioButton->isChecked());
    EXPECT_FALSE(p.RiseCombo->isEnabled()) << "the channels' ramp is only shown";
    Choose(p.ValueCombo, 100);
    EXPECT_EQ(p.ValueTrack->value(), 100);
    Choose(p.TimerCombo, 600);
    QApplication::processEvents();
    CheckPicture(form, "dimm_sens_form.png");

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const auto id = static_cast<uint32_t>(button->ID);
    // The button's ID fills the first three bytes, highest byte first. Byte 3 holds the link
    // flags, bytes 4 to 6 the transmitter's condition, byte 7 the channel mask and byte 9 the
    // chosen value 100.
    const std::vector<uint8_t> expected = {uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id), 0x80, 0x11, 0x22, 0x33,
                                           0x05, 0x48, 100, 0x00, kRamp, 0xC0, 0x00, 21, 0xFF};
    EXPECT_EQ(Bytes(*rec, 0, 16), expected);
    EXPECT_EQ(rec->State, trsEDIT);
    // The transmitter is released exactly once, and already when OK has closed the form, while the
    // form object itself still exists.
    EXPECT_EQ(tx->freed, 1);
}

TEST_F(DimmSens2FormTest, LevelChannelsOnAColourLinkAreShownRedAndYesUnchecksThem) {
    // The mask 0x0F selects all four channels, so on this colour link channels 0 and 2 are the
    // ones that do not fit.
    TTOLKTxRec* rec = Record({0x0F, 0xC5, 0x50, 0x28, 0x23, 0xC0, 0x00, 0x00, 0xFF});
    ASSERT_NE(rec, nullptr);
    // The constructor or the first show asks the question, so the answer must be waiting before
    // the form exists.
    TestCtx().messages->answers = {mrYes};
    TDimmSens2Form form(*dimmer, *rec, button, true, true);
    Show(form);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const std::string text = TestCtx().messages->shown[0].text;
    EXPECT_NE(text.find(dimmer->Nazev(0, true, false, false) + "\n" + dimmer->Nazev(2, true, false, false)),
              std::string::npos) << text;
    EXPECT_EQ(text.find("\\n"), std::string::npos) << "line breaks, not backslashes";
    EXPECT_TRUE(form.CurDimmBox[0]->text().startsWith("!!! "));
    EXPECT_TRUE(form.CurDimmBox[0]->styleSheet().contains("red"));
    EXPECT_FALSE(form.CurDimmBox[0]->isChecked());
    EXPECT_FALSE(form.CurDimmBox[2]->isChecked());
    EXPECT_TRUE(form.CurDimmBox[1]->isChecked() && form.CurDimmBox[3]->isChecked());
    EXPECT_FALSE(form.CurDimmBox[1]->text().startsWith("!!! "));
    EXPECT_EQ(form.ActionButtons->checkedId(), 0);
    EXPECT_EQ(form.ActionItems[0]->text(), "    COLOUR ON");
    form.CancelButton->click();
    // Yes only unchecks boxes in the form. The record still holds 0x0F after Cancel, and for that
    // reason the second form below meets the same misfit and asks again.
    EXPECT_EQ(Bytes(*rec)[0], 0x0F) << "nothing changes before OK";

    TestCtx().messages->answers = {mrNo};
    TDimmSens2Form kept(*dimmer, *rec, button, true, true);
    Show(kept);
    EXPECT_TRUE(kept.CurDimmBox[0]->isChecked()) << "No keeps them";
    kept.CancelButton->click();
}

TEST_F(DimmSens2FormTest, OkStaysDisabledWhileNoVisibleChannelIsChecked) {
    TTOLKTxRec* rec = Record({0x01, 0x45, 0xC8, 0x28, 0x23, 0xC0, 0x00, 0x00, 0xFF});
    TDimmSens2Form form(*dimmer, *rec, button, false, true);
    Show(form);
    EXPECT_TRUE(form.OKButton->isEnabled());
    form.CurDimmBox[0]->click();
    EXPECT_FALSE(form.OKButton->isEnabled());
    // A click on a disabled button does nothing, so the form must still be open afterwards.
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    form.CurDimmBox[2]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    // The transmitter changes what it offers while the form is open. The new kinds lack the low
    // bits 0xFF, so the ON action loses its input and OK goes off although a channel is still
    // checked.
    tx->Report(0x100, 0);
    EXPECT_FALSE(form.ActionItems[1]->isEnabled()) << "ON needs buttons";
    EXPECT_FALSE(form.OKButton->isEnabled());
    form.CancelButton->click();
}

TEST_F(DimmSens2FormTest, FlagsTheTransmitterLacksAreHiddenUnlessTheRecordHasThem) {
    // Compared with the fixture's 0x030000FF this drops the two top bits, and with them the
    // acknowledge and security flags. It must be set before the form is built.
    tx->InputKinds = 0x000000FF;
    TTOLKTxRec* rec = Record({0x01, 0x45, 0xC8, 0x28, 0x23, 0xC0, 0x00, 0x00, 0xFF});
    {
        TDimmSens2Form form(*dimmer, *rec, button, false, true);
        Show(form);
        EXPECT_FALSE(form.ACKBox->isVisible());
        EXPECT_FALSE(form.SecurityBox->isVisible());
        form.CancelButton->click();
    }
    // Sets both flags in the record itself, as if it had been written for a transmitter that has
    // them. The box then appears checked but locked, and OK clears both bits.
    rec->Data()[3] |= 0x30;
    TDimmSens2Form form(*dimmer, *rec, button, false, true);
    Show(form);
    EXPECT_TRUE(form.ACKBox->isVisible() && form.ACKBox->isChecked());
    EXPECT_FALSE(form.ACKBox->isEnabled());
    form.OKButton->click();
    EXPECT_EQ(rec->Data()[3] & 0x30, 0) << "a flag the transmitter lacks is not written";
}

TEST_F(DimmSens2FormTest, OlderDeviceHasNoOffValueAndNoReducedValueBesideAnOwnRamp) {
    TTOLKTxRec* rec = Record({0x01, 0x40, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    TDimmSens2Form form(*dimmer, *rec, button, false, false);
    Show(form);
    TDimmSens2Params& p = *form.Params;
    EXPECT_EQ(form.ActionButtons->checkedId(), 0);
    EXPECT_FALSE(p.OffCombo->isEnabled());
    EXPECT_EQ(Data(p.OffCombo), 0) << "level 0";
    EXPECT_EQ(form.ActionItems[13]->text(), "    -");

    form.ActionItems[4]->click();
    p.UserRampRadioButton->click();
    EXPECT_TRUE(form.Model().Fields.bUserRamp);
    EXPECT_TRUE(p.RiseCombo->isEnabled());
    // The own ramp was switched on just before, so this click shows the exclusion: choosing the
    // reduced value drops the ramp and moves the radio button back to the default.
    p.ReducedBox->click();
    EXPECT_TRUE(p.ReducedBox->isChecked());
    EXPECT_FALSE(form.Model().Fields.bUserRamp) << "the reduced value ends the own ramp";
    EXPECT_TRUE(p.DefaultRampRadioButton->isChecked());
    EXPECT_TRUE(p.ReducedCombo->isVisible());
    EXPECT_FALSE(p.ReducedTimeCombo->isEnabled());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Index 5 is record byte 12. The newer layout has both top bits set there, as in the 0xC0 of
    // the other records, and the older one must leave them clear.
    EXPECT_EQ(Bytes(*rec)[5] & 0xC0, 0x00) << "written in the older layout";
    // The nine bytes start at record byte 7, so index 8 is byte 15.
    EXPECT_EQ(Bytes(*rec)[8], 40) << "the reduced value in byte 15";
}

TEST_F(DimmSens2FormTest, DirectValueGroupOffersRegistersCurvesAndModes) {
    tx->InputKinds = 0x030000FF;
    TTOLKTxRec* rec = Record({0x01, 0x4E, 0x34, 0x28, 0x01, 0xE0, 0x09, 0x00, 0xFF});
    TDimmSens2Form form(*dimmer, *rec, button, false, true);
    Show(form);
    TDimmSens2Params& p = *form.Params;
    EXPECT_EQ(form.ActionButtons->checkedId(), 13);
    EXPECT_FALSE(p.TimeGroup->isVisible());
    EXPECT_TRUE(p.DirectGroup->isVisible());
    // The register comes from the low bits of the sixth byte: 0xE0 without 0xC0 is 0x20, shown as
    // 0x2000.
    EXPECT_EQ(Data(p.RegisterCombo), 0x2000);
    EXPECT_EQ(Data(p.CurveCombo), 0x09);
    EXPECT_TRUE(p.WarningLabel->isVisible()) << "no curve record";
    EXPECT_FALSE(p.ModeCombo->isVisible());
    EXPECT_FALSE(p.CurveCombo->isEditable());

    // The curve is handed to the model directly, without opening a chooser. The later check of the
    // combo proves that it survives the change of register and mode.
    form.Model().CurveChosen(0x79);
    Choose(p.RegisterCombo, 0x3000);
    EXPECT_TRUE(p.ModeCombo->isVisible() && p.ModeCombo->isEnabled());
    Choose(p.ModeCombo, 0x59);
    EXPECT_EQ(Data(p.CurveCombo), 0x79);
    EXPECT_TRUE(p.InputGrid->isVisible());
    EXPECT_EQ(p.InputGrid->item(0, 0)->text(), "8");
    QApplication::processEvents();
    CheckPicture(form, "dimm_sens_form_direct.png");

    Choose(p.RegisterCombo, 0x1000);
    form.OKButton->click();
    // Only two bytes differ from the original record: 0xE0 became 0xD0 for register 0x1000, and
    // 0x09 became 0x59 from the mode.
    EXPECT_EQ(Bytes(*rec), (std::vector<uint8_t>{0x01, 0x4E, 0x34, 0x28, 0x01, 0xD0, 0x59, 0x00, 0xFF}));
}

TEST_F(DimmSens2FormTest, QuickValueMenuPicksTheListItem) {
    TTOLKTxRec* rec = Record({0x01, 0x45, 0xC8, 0x28, 0x23, 0xC0, 0x00, 0x00, 0xFF});
    TDimmSens2Form form(*dimmer, *rec, button, false, true);
    Show(form);
    TDimmSens2Params& p = *form.Params;
    // The combo passed in is the one the menu will act on, so the item triggered next changes this
    // list and the model's value with it.
    p.ValXPopupMenuPopup(p.ValueCombo);
    EXPECT_FALSE(p.QuickItems[3]->isVisible()) << "X only on a colour link";
    ASSERT_TRUE(p.QuickItems[2]->isVisible());
    p.QuickItems[2]->trigger();
    EXPECT_EQ(Data(p.ValueCombo), 100);
    EXPECT_EQ(form.Model().Fields.ValIndex, 100);
    form.CancelButton->click();
}

TEST_F(DimmSens2FormTest, TheDimmerOpensThisEditorForItsLinks) {
    RegisterDimmSens2Form(Ctx().settingsDialogs);
    TTOLKTxRec* rec = Record({0x02, 0xC5, 0x50, 0x28, 0x23, 0xC0, 0x00, 0x00, 0xFF});
    bool opened = false;
    // The callback has to be armed before SensEdit, which returns only when the dialog is closed.
    // The opened flag catches the case where no dialog came up and the callback never ran.
    WhenTheDialogOpens<TDimmSens2Form>([&](TDimmSens2Form& form) {
        opened = true;
        EXPECT_TRUE(form.Model().IsDimm2Color);
        EXPECT_TRUE(form.Model().DefV3);
        form.OKButton->click();
    });
    EXPECT_EQ(dimmer->SensEdit(rec, button), mrOk);
    EXPECT_TRUE(opened);
    EXPECT_EQ(rec->State, trsEDIT);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
