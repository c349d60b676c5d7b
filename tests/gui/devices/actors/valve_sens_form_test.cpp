// The valve link editor offscreen with the fake transmitter: a new button link, what OK writes,
// the flags a transmitter cannot honour, an unreadable delay, Cancel, and the valve's link edit
// opening this dialog through the registry.
#include "gui/devices/actors/valve_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "core/devices/actor_link_editors.h"
#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/range_slider.h"
#include "gui/main/action_images.h"
#include "tests/core/devices/actors/valve_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Each test builds a link record on the valve and a dialog over that record, works the widgets as
// a user would, and then compares the record's bytes. Levels run in half percents, so a slider at
// 150 reads 75.0 % and is stored as the byte 150.
class ValveSensFormTest : public ValveTest {
protected:
    // The icon timer is stopped right after showing, so that no tick of it falls between a test's
    // steps; the picture test updates the icons by hand instead.
    static void Show(TValveSensForm& form) {
        form.show();
        form.ActionIconsTimer->stop();
    }
    // QLineEdit sends textEdited for a user's typing but not for setText, so the signal is emitted
    // by hand; otherwise whatever listens for typing would miss the new text.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
};

TEST_F(ValveSensFormTest, NewButtonLinkOpensWithoutActionAndOkWritesTheTimer) {
    TTOLKTxRec* rec = valve->NewSens(valve->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    TValveSensForm form(*valve, *rec, button);
    Show(form);
    // QButtonGroup answers -1 while no button is checked, which is how a link without an action
    // shows; OK stays off until an action is picked.
    EXPECT_EQ(form.ActionButtons->checkedId(), -1);
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_EQ(form.ActionItems[5]->text(), "    TIMER");
    EXPECT_FALSE(form.ActionItems[14]->isEnabled()) << "buttons give no percent value";
    EXPECT_TRUE(form.CurReleBox[0]->isChecked() && form.CurReleBox[0]->isEnabled());
    EXPECT_FALSE(form.CurReleBox[1]->isEnabled());
    EXPECT_FALSE(form.CurReleBox[2]->isVisible());

    form.ActionItems[5]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_EQ(form.Level1TrackBar->SelStart(), 20);
    EXPECT_EQ(form.Level1TrackBar->SelEnd(), 180);
    form.Level1TrackBar->setValue(150);
    EXPECT_EQ(form.LevelLabel->text(), "75.0 %");
    // The second level takes the place of the delay: ticking it shows its panel and turns the
    // delay edit off, and the last two bytes written below are zero.
    form.Level2CheckBox->click();
    EXPECT_TRUE(form.Level2Panel->isVisible());
    EXPECT_FALSE(form.DelayEdit->isEnabled());
    form.Level2TrackBar->setValue(40);
    form.Level2notimeCheckBox->click();
    EXPECT_FALSE(form.Timer2Edit->isVisible());
    form.EnableBox->setChecked(true);
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "valve_sens_form.png");
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // Comparison starts at byte 7. Bytes 9 and 10 are the two slider positions exactly as set, 150
    // and 40.
    const std::vector<uint8_t> d = Bytes(*rec);
    EXPECT_EQ(std::vector<uint8_t>(d.begin() + 7, d.end()),
              (std::vector<uint8_t>{0x01, 0x58, 150, 40, 0x80, 0x17, 0x70, 0x00, 0x00}));
    EXPECT_EQ(rec->State, 4);
    EXPECT_EQ(tx->written, 2) << "the new link and OK";
}

TEST_F(ValveSensFormTest, FlagsTheTransmitterCannotHonourAreCleared) {
    tx->InputKinds = 0x000000FF;  // neither acknowledgement nor security
    TTOLKTxRec* rec = Link(0xF0, {0x01, 0x53, 200, 0, 0, 0, 0, 0, 0});
    TValveSensForm form(*valve, *rec, button);
    Show(form);
    // The flag stored in the link is still shown, but the user cannot change it; clearing it is
    // left to OK.
    EXPECT_TRUE(form.ACKBox->isChecked());
    EXPECT_FALSE(form.ACKBox->isEnabled());
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // Of the 0xF0 given to Link, the bits 0x20 and 0x10 are gone and the two above them stay. The
    // mask leaves the low half of the byte out of the check.
    EXPECT_EQ(rec->Data()[3] & 0xF0, 0xC0);
}

TEST_F(ValveSensFormTest, UnreadableDelayKeepsTheDialogOpenWithOkOff) {
    // The last two bytes are the delay, high byte first, in tenths: 0x0032 is 50 and shows as 5.0.
    TTOLKTxRec* rec = Link(0x80, {0x01, 0x58, 150, 0, 0x00, 0x17, 0x70, 0x00, 0x32});
    const std::vector<uint8_t> before = Bytes(*rec);
    TValveSensForm form(*valve, *rec, button);
    Show(form);
    EXPECT_EQ(form.DelayEdit->text(), "5.0");
    Type(form.DelayEdit, "5 x");
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.OKButton->isEnabled());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "OK says why, naming the field";
    EXPECT_NE(TestCtx().messages->shown.back().text.find("Delay"), std::string::npos)
        << TestCtx().messages->shown.back().text;
    EXPECT_EQ(form.DelayEdit->text(), "5 x") << "the text stays for correcting";
    EXPECT_EQ(Bytes(*rec), before);

    // Unlike "5 x" this is a number, merely below the range, so it waits for the typing pause
    // instead of being refused.
    Type(form.DelayEdit, "-5");
    ASSERT_NE(form.Fields().PauseTimer(), nullptr);
    EXPECT_TRUE(form.Fields().PauseTimer()->isActive());
    form.TimeSpinUp->click();  // reads the pending delay first
    EXPECT_EQ(form.DelayEdit->text(), "0");
    EXPECT_TRUE(form.OKButton->isEnabled());

    // The timer too: its text stays to be mended, never put back unsaid.
    Type(form.TimeEdit, "soon");
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.TimeEdit->text(), "soon");
    EXPECT_EQ(Bytes(*rec), before);
    form.CancelButton->click();
    EXPECT_EQ(Bytes(*rec), before) << "Cancel writes nothing";
}

TEST_F(ValveSensFormTest, TheValvesLinkEditOpensThisDialog) {
    RegisterValveSensForm(Ctx().settingsDialogs);
    tx->MsgType = 4;
    tx->InputKinds = 0x03000300;
    TTOLKTxRec* rec = valve->NewSens(valve->ObjectOfIndex(0), button);
    // The handler is set up before SensEdit is called, because that call returns only once the
    // dialog has been closed.
    WhenTheDialogOpens<TValveSensForm>([](TValveSensForm& form) {
        form.ActionIconsTimer->stop();
        EXPECT_EQ(form.ActionButtons->checkedId(), 14) << "percent: DIRECT";
        form.OKButton->click();
    });
    EXPECT_EQ(valve->SensEdit(rec, button), mrOk);
    EXPECT_EQ(rec->Data()[8], 0x5E);
    // Byte 9 is the first level; 200 half percents make 100 %.
    EXPECT_EQ(rec->Data()[9], 200);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
