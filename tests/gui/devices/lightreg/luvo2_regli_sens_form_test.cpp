// The regulator link editor offscreen, with the fake transmitter reporting a chosen mask: what
// OK writes after a function, a mode and a time were picked, that Cancel changes nothing, the
// typed levels, the first-generation layout, and that a regulator link's edit opens this dialog.
#include "gui/devices/lightreg/luvo2_regli_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <string>

#include "core/model/app_mode_flags.h"
#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/main/action_images.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Works the regulator link editor against a fake transmitter and compares the 16 bytes of the link
// record before and after. Each test makes a device, creates a link from the transmitter's button
// to its first regulator, opens the dialog on that record, picks a function and its settings, and
// ends with OK or Cancel. The input kinds reported by the transmitter decide which functions and
// groups the dialog offers, so they are set before the dialog is built, or changed through Report
// while it is open. The final test reaches the dialog through the device's own SensEdit call.
class Luvo2RegliSensFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        tx->InputKinds = 0x0300000F;
        tx->Presses = 0x0F;
        tx->Condition = {0x11, 0x22, 0x33};
    }
    // Object 2 is the device's first regulator. The check is an EXPECT because gtest's ASSERT
    // macros return without a value and cannot be used in a function that returns a pointer.
    TTOLKTxRec* Link(TTOLKElementLuvo2& device) {
        TTOLKTxRec* rec = device.NewSens(device.ObjectOfIndex(2), button);
        EXPECT_NE(rec, nullptr);
        return rec;
    }
    // Returns a copy, so a snapshot taken before the dialog opens does not follow later writes to
    // the record.
    static Bytes BytesOf(const TTOLKTxRec& rec) { return Bytes(rec.Data(), rec.Data() + 16); }
    static void Show(TLuvo2RegliSensForm& form) {
        form.show();
        // With the timer stopped, the icons do not change by themselves between a test's steps;
        // the picture check in the first test updates them itself.
        form.ActionIconsTimer->stop();
    }
    // Turns a function code into the index used both as the button's id in ActionButtons and as
    // the position in ActionItems. The code must be one of Actions(): callers cast the result to
    // size_t, and -1 is no valid position.
    static int ItemOf(uint8_t fnc) {
        for (const TSensSet& s : TLuvo2RegliSensModel::Actions())
            if (s.FNC == fnc) return s.Index;
        return -1;
    }

    // Declared before button, whose initialiser calls into it; members are initialised in the
    // order of their declaration.
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

TEST_F(Luvo2RegliSensFormTest, PickedFunctionModeAndTimeAreWrittenOnOk) {
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec* rec = Link(*device);
    TLuvo2RegliSensForm form(*device, *rec, button);
    Show(form);
    // The transmitter's part of the dialog is built once on opening, and the matching freed count
    // is checked after the dialog has closed.
    EXPECT_EQ(tx->built, 1);
    EXPECT_EQ(form.ActionButtons->checkedId(), ItemOf(0x71));
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_EQ(form.ActionItems[static_cast<size_t>(ItemOf(0x71))]->text(), "    ON/OFF");
    EXPECT_FALSE(form.ActionItems[static_cast<size_t>(ItemOf(0x7E))]->isEnabled()) << "no analog input";
    EXPECT_TRUE(form.ActionItems[static_cast<size_t>(ItemOf(0x79))]->isEnabled()) << "special functions";
    // One box is shown for each regulator of the device, so a device with a single regulator shows
    // just the first.
    EXPECT_TRUE(form.CurReleBox[0]->isVisible() && form.CurReleBox[0]->isChecked());
    EXPECT_FALSE(form.CurReleBox[1]->isVisible());
    EXPECT_TRUE(form.OnControls.DimmTime->isVisible()) << "second-generation record";
    EXPECT_FALSE(form.PirGroup->isVisible());
    EXPECT_EQ(form.Fields().PauseTimer()->interval(), 1500);
    form.ActionImages->Update(tx->InputKinds);
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    CheckPicture(form, "luvo2_regli_sens_form.png");

    form.ActionItems[static_cast<size_t>(ItemOf(0x73))]->click();
    EXPECT_EQ(form.OnControls.Group->title(), "When the condition turns on");
    EXPECT_FALSE(form.ActionSaveBox->isVisible());
    form.OnControls.Mode->setCurrentIndex(3);  // low
    // The time is looked up by its data, not by position. Its low byte, 118, comes back as the
    // last byte of the record.
    const int time = form.OnControls.HighTime->findData(0x300 | 118);
    ASSERT_GE(time, 0);
    form.OnControls.HighTime->setCurrentIndex(time);
    form.LockBox->click();
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The first three bytes read together are 0x410001, the transmitter's address with object 1.
    // Bytes 4 to 6 are the fake's Condition from SetUp, and byte 8 is the picked function, 0x73.
    const Bytes expected = {0x41, 0x00, 0x01, 0xC0, 0x11, 0x22, 0x33, 0x04,
                            0x73, 0xC0, 0xB9, 0x00, 0xC3, 0x02, 0x4B, 118};
    EXPECT_EQ(BytesOf(*rec), expected);
    EXPECT_EQ(rec->State, trsEDIT);
    EXPECT_EQ(tx->freed, 1);
}

TEST_F(Luvo2RegliSensFormTest, CancelLeavesTheRecordAndTypedLevelsAreReadOnLeaving) {
    Ctx().decimalSeparator = ',';
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec* rec = Link(*device);
    // Set to trsREAD so that the check after Cancel can tell an untouched record from an edited
    // one, which would be trsEDIT.
    rec->State = trsREAD;
    const Bytes before = BytesOf(*rec);
    TLuvo2RegliSensForm form(*device, *rec, button);
    Show(form);
    form.activateWindow();
    form.ActionItems[static_cast<size_t>(ItemOf(0x77))]->click();
    ASSERT_TRUE(form.InitLevelEdit->isEnabled()) << "dimm with the link's level";
    EXPECT_TRUE(form.OnControls.NewLevel->isChecked());
    EXPECT_FALSE(form.OnControls.NewLevel->isEnabled());

    form.InitLevelEdit->setFocus();
    form.InitLevelEdit->setText("50,5");
    // setText does not emit textEdited, which Qt keeps for typing, so the test sends it. This is
    // what starts the pause timer checked next.
    emit form.InitLevelEdit->textEdited("50,5");
    EXPECT_TRUE(form.Fields().PauseTimer()->isActive());
    QFocusEvent leave(QEvent::FocusOut);
    // Leaving the field reads the text at once, without waiting for the pause timer. The event is
    // sent directly, so the result does not hang on which window the platform has made active.
    QApplication::sendEvent(form.InitLevelEdit, &leave);
    // Levels are kept in half percents: 50.5 * 2 = 101. The track and the list must follow the
    // typed value.
    EXPECT_EQ(form.Model().ShadowDOSV, 101);
    EXPECT_EQ(form.InitLevelTrack->value(), 101);
    EXPECT_EQ(ComboSelectedData(form.InitLevelCombo), 101);

    // A text that is no number keeps the level and stays to be mended; OK says it with its field.
    form.InitLevelEdit->setText("half");
    emit form.InitLevelEdit->textEdited("half");
    form.Fields().PauseTimer()->stop();
    // QTimer's timeout is a private signal and cannot be emitted from here, so it is called by
    // name. That plays the end of the 1500 ms pause without waiting; the timer is stopped first so
    // it cannot fire a second time.
    ASSERT_TRUE(QMetaObject::invokeMethod(form.Fields().PauseTimer(), "timeout"));
    EXPECT_EQ(form.Model().ShadowDOSV, 101) << "no number keeps the level";
    EXPECT_EQ(form.InitLevelEdit->text(), "half");
    // Cleared so that the count of one below belongs to the click on OK alone.
    TestCtx().messages->shown.clear();
    form.OKButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find("\"half\" is not a number"), std::string::npos)
        << TestCtx().messages->shown[0].text;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(BytesOf(*rec), before);
    // Puts a readable number back, so the following steps do not start from the rejected text.
    form.InitLevelEdit->setText("50,5");
    emit form.InitLevelEdit->textEdited("50,5");

    form.InitLevelCycle->click();
    // 200 is the full level, 100 % in half-percent steps.
    EXPECT_EQ(form.Model().ShadowDOSV, 200);
    form.DimmPopup->actions().at(10)->trigger();
    EXPECT_EQ(form.Model().ShadowDOSV, 0);
    EXPECT_EQ(form.InitLevelEdit->text(), "0,0");
    // At level 0 the field has a yellow background.
    EXPECT_EQ(form.InitLevelEdit->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
    form.InitLevelUp->click();
    // One click up is one code, half a percent.
    EXPECT_EQ(form.Model().ShadowDOSV, 1);

    form.CurReleBox[0]->click();
    // A link that acts on no regulator cannot be accepted, so unticking the sole box disables OK.
    EXPECT_FALSE(form.OKButton->isEnabled()) << "no output";
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(BytesOf(*rec), before);
    EXPECT_EQ(rec->State, trsREAD);
}

// The regulator objects' type decides the layout: 19 turns on Regli1Mode and hides the dimming
// time that a type 20 record shows. The wider input mask goes with the visible PirGroup, which was
// hidden in the first test.
TEST_F(Luvo2RegliSensFormTest, FirstGenerationRecordShowsItsLayout) {
    tx->InputKinds = 0x03000FFF;
    auto device = MakeLuvo2Device(0x9E2000, {19, 19});
    TTOLKTxRec* rec = Link(*device);
    TLuvo2RegliSensForm form(*device, *rec, button);
    Show(form);
    EXPECT_TRUE(form.Model().Regli1Mode);
    EXPECT_TRUE(form.PirGroup->isVisible());
    EXPECT_FALSE(form.OnControls.DimmTime->isVisible());
    EXPECT_EQ(form.CurReleBox[1]->text(), "2");
    EXPECT_EQ(form.LightLevelEdit->text(), "800");
    EXPECT_EQ(form.InitLevelEdit->text(), "80.0");
    form.PirCombo->setCurrentIndex(2);
    form.OffsetCombo->setCurrentIndex(1);
    form.ActionItems[static_cast<size_t>(ItemOf(0x70))]->click();
    EXPECT_TRUE(form.CommandsGroup->isVisible());
    EXPECT_FALSE(form.OnControls.Mode->isVisible()) << "the buttons choose the mode";
    EXPECT_TRUE(form.OffControls.Mode->isVisible());
    QApplication::processEvents();
    CheckPicture(form, "luvo2_regli_sens_form_first.png");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[8], 0x70);
    // Byte 9 carries the commands here, in its high four bits; the low four stay zero.
    EXPECT_EQ(rec->Data()[9], 0xF0) << "the allowed commands alone";
}

TEST_F(Luvo2RegliSensFormTest, SpecialLinkWritesTheMinimumLevelAndChangesTheMode) {
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec* rec = Link(*device);
    TLuvo2RegliSensForm form(*device, *rec, button);
    Show(form);
    // A short name for the form's own array of boxes; it is valid while the form lives.
    QCheckBox* const* on = form.SpecialOnControls.Boxes.data();
    ASSERT_TRUE(form.ActionItems[static_cast<size_t>(ItemOf(0x79))]->isEnabled());
    form.ActionItems[static_cast<size_t>(ItemOf(0x79))]->click();
    EXPECT_TRUE(form.SpecialOnControls.Group->isVisible());
    EXPECT_FALSE(form.SpecialOffControls.Group->isVisible());
    EXPECT_FALSE(form.OnControls.Group->isVisible() || form.LevelGroup->isVisible());
    EXPECT_EQ(form.SpecialOnControls.Group->title(), "Special functions");
    EXPECT_FALSE(on[2]->isVisible()) << "a debug box";
    EXPECT_FALSE(form.FilterCombo->isVisible()) << "a button transmitter and no filter";
    EXPECT_TRUE(form.ParamCombo->isVisible());
    EXPECT_FALSE(form.ParamCombo->isEnabled()) << "nothing to write yet";

    on[0]->click();   // transmit the regulator state
    on[3]->click();   // change the configuration
    EXPECT_TRUE(form.ParamCombo->isEnabled());
    EXPECT_EQ(form.ParamCombo->currentText(), "Initial level [%]");
    const int minLevel = form.ParamCombo->findText("Min. level [%]");
    ASSERT_GE(minLevel, 0);
    form.ParamCombo->setCurrentIndex(minLevel);
    EXPECT_TRUE(on[3]->isChecked()) << "a write of kind 2 is a write";
    EXPECT_EQ(form.ValueCombo->currentIndex(), 0) << "from the transmitter first";
    EXPECT_FALSE(form.ApplyBox->isVisible());
    // The top digit 2 is the kind of write and the low byte the value: 40 in half percents is the
    // 20.0 % expected below.
    const int fifth = form.ValueCombo->findData(0x20000000 | 40);
    ASSERT_GE(fifth, 0);
    form.ValueCombo->setCurrentIndex(fifth);
    // The list and the track run in opposite directions: item 0 is the track's maximum, so the
    // position is the maximum less the index.
    EXPECT_EQ(form.ValueTrack->value(), form.ValueTrack->maximum() - fifth);
    EXPECT_EQ(form.ValueCombo->currentText(), "20.0 %");

    form.ModeChangeMode->setCurrentIndex(3);  // low
    form.ModeChangeHigh->setCurrentIndex(1);  // reset the normal time
    // Both choices share this byte: low mode gives the 3 and the reset of the normal time the
    // 0x40.
    EXPECT_EQ(form.Model().ShadowSpecialMode, 0x43);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form.SpecialConfigParamNameLabel, &click);
    // A double click on the label shows the raw setting in hexadecimal. The 28 is the value 40,
    // and the 09 returns as byte 11 of the record.
    EXPECT_EQ(form.SpecialConfigParamNameLabel->text(), "DBG: 20090000/28");

    // A transmitter of values offers the filter; back on buttons its label turns red.
    tx->Report(0x03000F0F, 0x0F);
    ASSERT_TRUE(form.FilterCombo->isVisible());
    // One item for no filter and sixteen for the values, so item 2 stands for value 1 and is kept
    // as 0x11.
    EXPECT_EQ(form.FilterCombo->count(), 17);
    EXPECT_EQ(form.FilterCombo->itemText(2), "Only when the transmitter gives (1)") << "no panel texts";
    form.FilterCombo->setCurrentIndex(2);
    EXPECT_EQ(form.Model().ShadowSpecialCheckCS, 0x11);
    tx->Report(0x0300000F, 0x0F);
    // The chosen filter does not suit a button transmitter, but the list stays visible while a
    // filter is set, so that it can still be seen and taken off.
    EXPECT_TRUE(form.FilterCombo->isVisible());
    EXPECT_EQ(form.FilterLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    QApplication::processEvents();
    CheckPicture(form, "luvo2_regli_sens_form_special.png");

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Byte 9 is 0xC0 with the filter's 0x11 added, byte 12 the value 40 and byte 14 the mode
    // change 0x43.
    EXPECT_EQ(Bytes(rec->Data() + 8, rec->Data() + 16), (Bytes{0x79, 0xD1, 0xA0, 0x09, 40, 0x00, 0x43, 0x00}));
}

TEST_F(Luvo2RegliSensFormTest, OnAndOffSpecialGroupsWithTheDebugBoxes) {
    // Set before the form is built, as the form's debug boxes depend on it.
    Ctx().appModeFlags.DbgMode = true;
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec* rec = Link(*device);
    TLuvo2RegliSensForm form(*device, *rec, button);
    Show(form);
    form.ActionItems[static_cast<size_t>(ItemOf(0x7A))]->click();
    const auto& on = form.SpecialOnControls;
    const auto& off = form.SpecialOffControls;
    ASSERT_TRUE(on.Group->isVisible() && off.Group->isVisible());
    EXPECT_EQ(off.Group->title(), "Special functions - When the condition turns off");
    EXPECT_FALSE(form.SpecialConfigGroup->isVisible());
    EXPECT_FALSE(on.Boxes[2]->isVisible() || on.Boxes[3]->isVisible()) << "no configuration write";
    EXPECT_TRUE(off.Boxes[2]->isVisible() && off.Boxes[3]->isVisible());
    off.Boxes[1]->click();
    off.Boxes[3]->click();
    off.Offset->setCurrentIndex(2);
    on.Pir->setCurrentIndex(1);
    QApplication::processEvents();
    CheckPicture(form, "luvo2_regli_sens_form_special_off.png");
    form.OKButton->click();
    // The last four bytes stay zero: this function writes no configuration, so it has neither the
    // value nor the mode change that the 0x79 link stores there.
    EXPECT_EQ(Bytes(rec->Data() + 8, rec->Data() + 16), (Bytes{0x7A, 0xC0, 0x04, 0x52, 0, 0, 0, 0}));
    // The flag belongs to the context and not to the form, so it is put back by hand.
    Ctx().appModeFlags.DbgMode = false;
}

TEST_F(Luvo2RegliSensFormTest, ARegulatorLinksEditOpensThisDialog) {
    RegisterLuvo2RegliSensForm(Ctx().settingsDialogs);
    auto device = MakeLuvo2Device(0x9E2000, {20});
    TTOLKTxRec* rec = Link(*device);
    // Must be arranged before SensEdit, which returns after the dialog has closed. The handler is
    // typed, so it also names the dialog class that has to open.
    WhenTheDialogOpens<TLuvo2RegliSensForm>([](TLuvo2RegliSensForm& form) {
        form.ActionIconsTimer->stop();
        form.OKButton->click();
    });
    EXPECT_EQ(device->SensEdit(rec, button), mrOk);
    EXPECT_EQ(rec->State, trsEDIT);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
