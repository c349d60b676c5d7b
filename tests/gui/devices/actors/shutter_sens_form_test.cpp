// The shutter link editor offscreen, with the fake transmitter on a four-channel drive: what a
// new link opens with, the tabs and bars, what OK writes, the flags a transmitter cannot carry,
// a one-channel drive's output, and that a shutter link's edit opens this dialog.
#include "gui/devices/actors/shutter_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

#include "core/devices/actors/element_roll6.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/range_slider.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

using P = TRollSensModel::TParam;

// Edits one link record between a transmitter's button and a shutter drive, and checks the result
// as raw record bytes. The fixture builds the drive and a new record, the form loads the record
// into its model, the test works the controls, and OK writes the bytes back and marks the record
// as edited. Byte 8 holds the action, byte 9 its flags, and bytes 12 to 15 either a run time or
// the four open and close targets. The input kinds reported by the transmitter decide which
// actions and flags are offered, so a test that changes them does so before building the form or
// through Report.
class RollSensFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        // The two bits in 0x03000000 are what lets the security and acknowledge flags be offered;
        // a later test drops them to see both withdrawn.
        tx->InputKinds = 0x030000FF;
        tx->Condition = {0x11, 0x22, 0x33};
        Use(4);
    }
    // Builds the drive and its record together, so calling it again replaces both; a form must
    // therefore be built after the last call. With several channels the link goes to channel index
    // 1, which makes a mix-up with the first channel visible in the bytes.
    void Use(int channels) {
        ActorDeviceSpec spec;
        spec.id = channels == 1 ? 0x240000 : 0x3C0000;
        spec.classType = ectRoll6;
        spec.channels.assign(static_cast<size_t>(channels), {0x02, 0xA0, 0x00, 0x02, 0x00, 0xB4, 0x06, 0x05, 0x10, 0x20});
        roll = MakeActorDevice<TTOLKElementRoll6>(spec);
        record = roll->NewSens(roll->ObjectOfIndex(channels == 1 ? 0 : 1), button);
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_NE(record, nullptr);
    }
    // Returns a copy, so bytes taken before the form opens can be compared after it has worked on
    // the record.
    std::vector<uint8_t> Bytes(int first, int count) const {
        return {record->Data() + first, record->Data() + first + count};
    }
    // The form shown, its timers stopped: the test drives every step by hand.
    static void Show(TRollSensForm& form) {
        form.show();
        form.ActionIconsTimer->stop();
        form.TypedValueTimer->stop();
    }
    static QString EditText(TRollSensForm& form, P p) { return form.Controls(p).Edit->text(); }
    // Typed by the user: the field takes it after a pause, on leaving and at OK.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
    std::unique_ptr<TTOLKElementRoll6> roll;
    TTOLKTxRec* record = nullptr;
};

TEST_F(RollSensFormTest, NewLinkOpensWithJalByTimeAndWritesItBack) {
    TRollSensForm form(*roll, *record, button);
    Show(form);
    // The transmitter's own panel is built once for the button; the form opened without a button
    // builds none.
    EXPECT_EQ(tx->built, 1);
    EXPECT_EQ(form.ActionButtons->checkedId(), 0);
    EXPECT_EQ(form.ActionItems[0]->text(), "    " + QString::fromStdString(LngText(nullptr, "ObjRoll/TxFnc/TxFnc31")));
    EXPECT_TRUE(form.ParamTabControl->isVisible());
    ASSERT_EQ(form.ParamTabControl->count(), 2);
    EXPECT_EQ(form.ParamTabControl->currentIndex(), 0);
    EXPECT_EQ(form.ParamTabControl->tabText(0), "By time");
    EXPECT_EQ(EditText(form, P::Time), "3:00");
    EXPECT_EQ(EditText(form, P::ReversTime), "0");
    EXPECT_EQ(EditText(form, P::Delay), "0");
    EXPECT_TRUE(form.TimeGroup->isVisible());
    EXPECT_FALSE(form.OpenGroup->isVisible());
    EXPECT_TRUE(form.StartStepBox->isVisible());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(form.CurReleBox[static_cast<size_t>(i)]->isVisible()) << i;
    EXPECT_TRUE(form.CurReleBox[1]->isChecked());
    EXPECT_TRUE(form.OKButton->isEnabled());
    QApplication::processEvents();
    CheckPicture(form, "roll_sens_form.png");

    // The text is still pending here, as TypedValueTimer is stopped; the click on OK has to take
    // it before writing.
    Type(form.Controls(P::Time).Edit, "1:30");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Bytes 0 to 2 name the button, index 1 of transmitter 0x410000, and bytes 4 to 6 carry the
    // transmitter's condition. 0x31 is the action. 1:30 is 90 s, times 20 is 1800, or 0x0708 in
    // bytes 12 and 13, high byte first.
    EXPECT_EQ(Bytes(0, 16), (std::vector<uint8_t>{0x41, 0x00, 0x01, 0x80, 0x11, 0x22, 0x33, 0x02, 0x31, 0x05, 0x00,
                                                  0x00, 0x07, 0x08, 0x00, 0x00}));
    EXPECT_EQ(record->State, trsEDIT);
}

TEST_F(RollSensFormTest, ByPositionWithBarsAndTypedTilt) {
    TRollSensForm form(*roll, *record, button);
    Show(form);
    // Changing the tab is itself an edit: it switches the model from run time to position targets,
    // which sets bit 0x02 in byte 9 (0x07 here against 0x05 by time).
    form.ParamTabControl->setCurrentIndex(1);
    EXPECT_TRUE(form.Model().ZadaniPolohou);
    EXPECT_FALSE(form.TimeGroup->isVisible());
    EXPECT_TRUE(form.OpenGroup->isVisible() && form.CloseGroup->isVisible());
    TRangeSlider* openBar = form.Controls(P::OpenPos).Bar;
    EXPECT_EQ(openBar->orientation(), Qt::Vertical);
    EXPECT_EQ(openBar->value(), 0) << "fully open stands at the top";
    EXPECT_EQ(form.Controls(P::ClosePos).Bar->value(), 200);
    EXPECT_EQ(form.Controls(P::ClosePos).Bar->SelEnd(), 200);
    EXPECT_EQ(EditText(form, P::OpenPos), "100.0");
    QApplication::processEvents();
    CheckPicture(form, "roll_sens_form_position.png");

    // The bar counts from the top in half percents, so 40 means 200 - 40 = 160, shown as 80.0. One
    // spin step adds one half percent, giving 80.5.
    openBar->setValue(40);
    EXPECT_EQ(form.Model().OpenPos, 160);
    EXPECT_EQ(EditText(form, P::OpenPos), "80.0");
    EXPECT_EQ(openBar->SelEnd(), 40);
    form.Controls(P::OpenPos).SpinUp->click();
    EXPECT_EQ(EditText(form, P::OpenPos), "80.5");
    openBar->setValue(0);
    Type(form.Controls(P::CloseIncl).Edit, "50");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The targets follow as open position, open tilt, close position and close tilt. Moving the
    // bar back to 0 makes the first 0xC8, 100 %, and the tilt typed as 50 becomes 0x64 in the last
    // byte.
    EXPECT_EQ(Bytes(8, 8), (std::vector<uint8_t>{0x31, 0x07, 0x00, 0x00, 0xC8, 0xC8, 0x00, 0x64}));
}

TEST_F(RollSensFormTest, UnreadableTextKeepsTheDialogOpenAndTheRecord) {
    const std::vector<uint8_t> before = Bytes(0, 16);
    TRollSensForm form(*roll, *record, button);
    Show(form);
    Type(form.Controls(P::Delay).Edit, "5 x");
    // OK must check the fields before it touches the record: on failure the dialog stays, the
    // message names the field, the text is selected for retyping, and all 16 bytes are as before.
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "OK says why, naming the field";
    EXPECT_NE(TestCtx().messages->shown.back().text.find("Delay"), std::string::npos)
        << TestCtx().messages->shown.back().text;
    EXPECT_EQ(Bytes(0, 16), before);
    EXPECT_EQ(form.Controls(P::Delay).Edit->selectedText(), "5 x");
    form.reject();
}

TEST_F(RollSensFormTest, CheckedSecurityTheTransmitterCannotCarryIsClearedOnOK) {
    // The flag is put into the record before the form is built, since the form reads the record as
    // it opens.
    record->Data()[3] = static_cast<uint8_t>(record->Data()[3] | 0x20);
    tx->InputKinds = 0x000000FF;
    TRollSensForm form(*roll, *record, button);
    Show(form);
    // A flag the transmitter cannot carry stays visible as long as it is set, so the user sees
    // what the link held, but it is disabled and OK clears its bit. An unset one is simply hidden.
    EXPECT_TRUE(form.SecurityBox->isVisible());
    EXPECT_TRUE(form.SecurityBox->isChecked());
    EXPECT_FALSE(form.SecurityBox->isEnabled());
    EXPECT_FALSE(form.ACKBox->isVisible()) << "unchecked and unsupported";
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(record->Data()[3] & 0x30, 0);
}

TEST_F(RollSensFormTest, ActionsFollowTheTransmittersInputKinds) {
    TRollSensForm form(*roll, *record, button);
    Show(form);
    // Input kinds can change while the dialog is open. The chosen action then stays chosen but
    // becomes disabled, and OK is blocked until an allowed action is picked.
    tx->Report(0x10, 15);
    EXPECT_FALSE(form.ActionItems[0]->isEnabled());
    EXPECT_FALSE(form.OKButton->isEnabled()) << "Jal needs two buttons";
    form.ActionItems[2]->click();  // Roll1
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_EQ(form.ParamTabControl->count(), 1) << "no position tab";
    form.StartStepBox->click();
    form.ActionItems[7]->click();  // Stop
    EXPECT_FALSE(form.ParamTabControl->isVisible());
    EXPECT_FALSE(form.Controls(P::Delay).Edit->isVisible());
    // Returning from Stop, which hides the parameters, must find the start step still ticked: bit
    // 0x20 turns the usual 0x05 of byte 9 into 0x25.
    form.ActionItems[2]->click();
    form.OKButton->click();
    EXPECT_EQ(Bytes(8, 2), (std::vector<uint8_t>{0x33, 0x25}));
}

TEST_F(RollSensFormTest, WithoutATransmitterPanelEveryActionIsAllowed) {
    // With no button given there is no transmitter to ask, so the form has nothing to restrict the
    // actions by.
    TRollSensForm form(*roll, *record, nullptr);
    Show(form);
    EXPECT_EQ(tx->built, 0);
    for (QRadioButton* item : form.ActionItems) EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(form.ActionButtons->checkedId(), 0);
    // The row index is not the action code: row 2 writes 0x33, row 5 writes 0x38 and row 12 writes
    // 0x3E. Code that reorders the rows has to keep this mapping.
    form.ActionItems[12]->click();  // Direct
    ASSERT_TRUE(form.OKButton->isEnabled());
    form.OKButton->click();
    EXPECT_EQ(Bytes(8, 8), (std::vector<uint8_t>{0x3E, 0x09, 0x00, 0x00, 0xC8, 0xC8, 0x00, 0x00}));
}

TEST_F(RollSensFormTest, OneChannelDrivesOutputCannotBeCleared) {
    Use(1);
    TRollSensForm form(*roll, *record, button);
    Show(form);
    ASSERT_TRUE(form.CurReleBox[0]->isVisible());
    EXPECT_FALSE(form.CurReleBox[1]->isVisible());
    // A click would normally untick the box. The form restores it, because a link without an
    // output would do nothing and this drive has no other output to choose.
    form.CurReleBox[0]->click();
    EXPECT_TRUE(form.CurReleBox[0]->isChecked());
    EXPECT_TRUE(form.OKButton->isEnabled());
}

TEST_F(RollSensFormTest, AShutterLinksEditOpensThisDialog) {
    RegisterRollSensForm(Ctx().settingsDialogs);
    WhenTheDialogOpens<TRollSensForm>([this](TRollSensForm& form) {
        // Show is not used on this path, as SensEdit opens the form itself, so the handler has to
        // stop the icon timer.
        form.ActionIconsTimer->stop();
        EXPECT_EQ(tx->built, 1);
        form.ActionItems[5]->click();  // Open
        form.OKButton->click();
    });
    EXPECT_EQ(roll->SensEdit(record, button), mrOk);
    EXPECT_EQ(record->Data()[8], 0x38);
    EXPECT_EQ(record->State, trsEDIT);
    // The panel built for the dialog is also released once it closes, so built and freed must
    // match.
    EXPECT_EQ(tx->freed, 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
