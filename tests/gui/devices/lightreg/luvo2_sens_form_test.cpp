// The PIR link editor offscreen, with the fake transmitter reporting a button mask: what OK
// writes after an action and a time were picked, the LED test's lists, and that the PIR link's
// edit of either regulator family opens this dialog.
#include "gui/devices/lightreg/luvo2_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/devices/lightreg/element_quvex.h"
#include "core/model/app_mode_flags.h"
#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/main/action_images.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Every test starts with its own regulator device and fake transmitter. Link makes the record to
// edit, the form is built over that record, and the test then reads the record's bytes and State
// to see what OK or Cancel did.
class Luvo2SensFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        tx->InputKinds = 0x0300000F;
        tx->Presses = 0x0F;
        // These three bytes turn up again as record bytes 4 to 6 after OK, between the bytes the
        // form fills itself.
        tx->Condition = {0x11, 0x22, 0x33};
    }
    // The flag lives in the shared program context, so left set it would show the LED test action
    // in the tests that follow.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }
    TTOLKTxRec* Link(TTOLKElement& device) {
        TTOLKTxRec* rec = device.NewSens(device.ObjectOfIndex(0), button);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_NE(rec, nullptr);
        return rec;
    }
    static void Show(TLuvo2SensForm& form) {
        form.show();
        // With the timer stopped the icons change only when a test updates them, which keeps the
        // compared pictures repeatable.
        form.ActionIconsTimer->stop();
    }

    std::unique_ptr<TTOLKElementLuvo2> device = MakeLuvo2Device(0x9E2000, {19}, 520);
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    // Must stay declared after tx: members are initialised in the order of declaration.
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

TEST_F(Luvo2SensFormTest, AddedTimeIsWrittenOnOk) {
    TTOLKTxRec* rec = Link(*device);
    TLuvo2SensForm form(*device, *rec, button);
    Show(form);
    EXPECT_EQ(tx->built, 1);
    EXPECT_EQ(form.ActionButtons->checkedId(), 0) << "a new link excites the PIR";
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_FALSE(form.ActionItems[4]->isVisible()) << "no LED test without debug functions";
    EXPECT_FALSE(form.PirTimeCombo->isEnabled());
    EXPECT_FALSE(form.LedTimeCombo->isVisible());
    EXPECT_TRUE(form.CurReleBox[0]->isChecked());
    form.CurReleBox[0]->click();
    EXPECT_TRUE(form.CurReleBox[0]->isChecked()) << "the output cannot be cleared";

    form.ActionItems[3]->click();
    EXPECT_EQ(form.TimeLabel->text(), "Added PIR time");
    EXPECT_TRUE(form.PirTimeCombo->isEnabled());
    EXPECT_EQ(form.PirTimeCombo->currentData().toInt(), 75);
    EXPECT_TRUE(form.LongOffBox->isEnabled());
    // The stopped timer no longer does this, so the icons are brought up to date by hand before
    // the picture is taken.
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "luvo2_sens_form.png");
    const int time = form.PirTimeCombo->findData(21);
    // findData gives -1 for a missing value, and setting that index would empty the box instead of
    // choosing a time.
    ASSERT_GE(time, 0);
    form.PirTimeCombo->setCurrentIndex(time);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[3] & 0xF0, 0x80);
    // The end pointer is exclusive, so this compares bytes 7 to 11; the last one is the time
    // picked above, 21.
    EXPECT_EQ(Bytes(rec->Data() + 7, rec->Data() + 12), (Bytes{0x01, 0x64, 0xF0, 0x00, 21}));
    EXPECT_EQ(Bytes(rec->Data() + 4, rec->Data() + 7), (Bytes{0x11, 0x22, 0x33})) << "the transmitter's part";
    EXPECT_EQ(rec->State, trsEDIT);
    // Pairs with the single build counted when the form opened.
    EXPECT_EQ(tx->freed, 1);
}

TEST_F(Luvo2SensFormTest, LedTestShowsItsListsInsteadOfTheTimer) {
    Ctx().appModeFlags.DbgFcnEn = 1;
    TTOLKTxRec* rec = Link(*device);
    // Starting from a state other than trsEDIT lets the end of the test tell an untouched record
    // from an edited one.
    rec->State = trsREAD;
    TLuvo2SensForm form(*device, *rec, button);
    Show(form);
    ASSERT_TRUE(form.ActionItems[4]->isVisible());
    EXPECT_EQ(form.ActionItems[4]->text(), "    PIRLED");
    form.ActionItems[4]->click();
    EXPECT_TRUE(form.LedTimeCombo->isVisible());
    EXPECT_TRUE(form.LedPatternCombo->isVisible());
    EXPECT_FALSE(form.PirTimeCombo->isVisible());
    form.LedTimeCombo->setCurrentIndex(form.LedTimeCombo->findData(600));
    QApplication::processEvents();
    CheckPicture(form, "luvo2_sens_form_led.png");
    form.CancelButton->click();
    // Byte 8 is among those OK rewrites, to 0x64 in the added-time test.
    EXPECT_EQ(rec->Data()[8], 0x60) << "Cancel writes nothing";
    EXPECT_EQ(rec->State, trsREAD);
}

TEST_F(Luvo2SensFormTest, PirLinksOfBothFamiliesOpenThisDialog) {
    RegisterLuvo2SensForm(Ctx().settingsDialogs);
    ActorDeviceSpec spec;
    spec.id = 0x1C0010;
    spec.classType = ectQuvex;
    spec.channels = {{67, 0x80, 0x00}, {83, 0x80}, {20, 0x80}};
    auto quvex = MakeActorDevice<TTOLKElementQuvex>(spec);
    for (TTOLKElement* dev : {static_cast<TTOLKElement*>(device.get()), static_cast<TTOLKElement*>(quvex.get())}) {
        TTOLKTxRec* rec = Link(*dev);
        // Has to be set up before SensEdit, which returns only after the dialog has been closed
        // with its result.
        WhenTheDialogOpens<TLuvo2SensForm>([](TLuvo2SensForm& form) {
            form.ActionIconsTimer->stop();
            form.OKButton->click();
        });
        EXPECT_EQ(dev->SensEdit(rec, button), mrOk);
        EXPECT_EQ(rec->State, trsEDIT);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
