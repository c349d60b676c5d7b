// The first-generation regulator link editor offscreen, with the fake transmitter reporting
// buttons: levels and a time typed and written on OK, the functions an older radio firmware
// cannot offer, typed values beyond their fields' ranges or that are no number, and the special
// requests' group.
#include "gui/devices/lightreg/luvo_regli_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/model/app_mode_flags.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "gui/main/action_images.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/devices/lightreg/typed_link_checks.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Drives the regulator link editor the way a user would and compares the link record's raw bytes
// afterwards. Each test makes a link from the transmitter's button to the sensor's object 2, opens
// a form on it, clicks and types, then presses OK or Cancel. The form edits a shadow of the
// record, so the record itself must stay as it was until an accepted OK. A firmware version or the
// debug mode that a test needs is set before its form is built.
class LuvoRegliSensFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        tx->InputKinds = 0x0300000F;
        tx->Presses = 0x0F;
        // These three bytes are expected back in bytes 4 to 6 of the record once OK has written
        // the link.
        tx->Condition = {0x11, 0x22, 0x33};
    }
    // Runs even when a failed ASSERT ends a test early, so a test that turns the debug mode on
    // need not turn it off itself.
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }
    // Stores the version high byte first: 261 is 0x0105, so byte 14 gets 1 and byte 15 gets 5.
    void SetMaster(int32_t version) {
        device->MemBase.Mem[14] = static_cast<uint8_t>(version >> 8);
        device->MemBase.Mem[15] = static_cast<uint8_t>(version);
    }
    // Puts the link in the read state, so that a test can tell a written link (trsEDIT) from one
    // left alone (still trsREAD).
    TTOLKTxRec* Link() {
        TTOLKTxRec* rec = device->NewSens(device->ObjectOfIndex(2), button);
        EXPECT_NE(rec, nullptr);
        rec->State = trsREAD;
        return rec;
    }
    // Stops the icon timer once the form is shown, so that no tick of it alters the form in the
    // middle of a test.
    static void Show(TLuvoRegliSensForm& form) {
        form.show();
        form.ActionIconsTimer->stop();
    }
    // QLineEdit::setText does not emit textEdited, the signal for a user's typing, so it is
    // emitted by hand. The whole text arrives at once and no pause follows it.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }

    std::unique_ptr<TTOLKElementLuvo> device = MakeLuvoDevice();
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    // Initialised from tx, so it has to be declared after it.
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

TEST_F(LuvoRegliSensFormTest, LevelsAndTimeTypedAndWrittenOnOk) {
    TTOLKTxRec* rec = Link();
    TLuvoRegliSensForm form(*device, *rec, button);
    Show(form);
    EXPECT_EQ(form.ActionButtons->checkedId(), 1);
    EXPECT_EQ(form.ActionItems[3]->text(), "      DIMM/OFF with level");
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_FALSE(form.Light.Edit->isEnabled()) << "the link's levels are not used yet";
    EXPECT_EQ(form.Light.Edit->text(), "");
    EXPECT_TRUE(form.ActionSaveBox->isChecked());
    EXPECT_FALSE(form.LightUseLCVRadio->isVisible());
    EXPECT_FALSE(form.PirGroup->isVisible()) << "the sensor's firmware 0x21 knows no PIR control";
    EXPECT_EQ(form.OffControls.Group->title(), "When the condition turns off");

    form.OnControls.NewLevel->click();
    EXPECT_TRUE(form.Light.Edit->isEnabled());
    EXPECT_EQ(form.Light.Edit->text(), "800");
    EXPECT_EQ(form.InitLevel.Edit->text(), "80.0");
    Type(form.Light.Edit, "400");
    // Typing starts a pause of 1.5 s before the value is read. The test does not wait for it, so
    // 400 is still pending when the next line steps another field.
    EXPECT_EQ(form.Fields().PauseTimer()->interval(), 1500);
    form.InitLevel.Up->click();
    EXPECT_EQ(form.Light.Edit->text(), "400") << "a pending value is read before a step";
    // One step is half a percent, the unit in which the byte stores the level.
    EXPECT_EQ(form.InitLevel.Edit->text(), "80.5");
    form.OffControls.HighTime->setCurrentIndex(3);
    EXPECT_TRUE(form.NormalTime.Edit->isEnabled());
    Type(form.NormalTime.Edit, "20:00");
    // The icon timer is stopped, so the icons are brought up to date by hand before the picture is
    // taken.
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "luvo_regli_sens_form.png");

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[3] & 0xF0, 0x80);
    // Byte 10 holds 400 lx as 169, sixteen below the 185 (0xB9) that stands for 800. Byte 11 holds
    // 80.5 % as 161 halves, and byte 15 holds 20:00 as time code 85, although OK came before the
    // typing pause had run out.
    EXPECT_EQ(Bytes(rec->Data() + 7, rec->Data() + 16), (Bytes{0x04, 0x71, 0x00, 169, 161, 0x0C, 0xC2, 0x4B, 85}));
    EXPECT_EQ(Bytes(rec->Data() + 4, rec->Data() + 7), (Bytes{0x11, 0x22, 0x33}));
    EXPECT_EQ(rec->State, trsEDIT);
}

// Version 261 (0x0105) turns items 2, 3 and 11 into disabled dashes, while item 10 keeps its
// function. The items keep their places, so an index means the same action with either firmware.
TEST_F(LuvoRegliSensFormTest, OlderRadioFirmwareOffersNoDimmOrSpecialFunctions) {
    SetMaster(261);
    TTOLKTxRec* rec = Link();
    TLuvoRegliSensForm form(*device, *rec, button);
    Show(form);
    for (int item : {2, 3, 11}) {
        EXPECT_EQ(form.ActionItems[static_cast<size_t>(item)]->text(), "      -") << item;
        EXPECT_FALSE(form.ActionItems[static_cast<size_t>(item)]->isEnabled()) << item;
    }
    EXPECT_EQ(form.ActionItems[10]->text(), "      MODE BY BUTTONS");
    // QAbstractButton::click does nothing on a disabled button, so action 1 stays checked.
    form.ActionItems[3]->click();
    EXPECT_EQ(form.ActionButtons->checkedId(), 1) << "a disabled item cannot be chosen";
    form.CancelButton->click();
    EXPECT_EQ(rec->State, trsREAD);
}

TEST_F(LuvoRegliSensFormTest, IlluminanceThatIsNoNumberIsToldAndWrittenNowhere) {
    TTOLKTxRec* rec = Link();
    // A copy of all 16 bytes, since the record's own buffer is what OK would overwrite.
    const Bytes before(rec->Data(), rec->Data() + 16);
    TLuvoRegliSensForm form(*device, *rec, button);
    Show(form);
    form.OnControls.NewLevel->click();
    Type(form.Light.Edit, "bright");
    // The event is sent straight to the field, so the test needs no active window or real change
    // of focus.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(form.Light.Edit, &leave);
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "leaving the field says nothing yet";
    EXPECT_EQ(form.Light.Edit->text(), "bright") << "the text stays to be mended";
    // The shadow still holds 0xB9, the 800 lx offered when the new level was chosen.
    EXPECT_EQ(form.Model().ShadowTxRec[10], 0xB9);
    form.InitLevel.Up->click();
    EXPECT_EQ(form.Light.Edit->text(), "bright") << "a step of another value leaves it";

    form.OKButton->click();
    // An ASSERT, because the next check indexes the first message.
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find("Light level [lx]: \"bright\" is not a number"), std::string::npos)
        << TestCtx().messages->shown[0].text;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Bytes(rec->Data(), rec->Data() + 16), before);

    form.CancelButton->click();
    EXPECT_EQ(Bytes(rec->Data(), rec->Data() + 16), before) << "Cancel writes nothing";
    EXPECT_EQ(rec->State, trsREAD);
}

// Each of the four values typed key by key with pauses stays as typed while its field has the
// focus; OK writes one taken as typed, says once a value kept at the nearest the byte holds (the
// field showing it) and writes it at the next OK, and refuses a text that is no number or time,
// each time naming the field.
TEST_F(LuvoRegliSensFormTest, TypedValuesStayAsTypedAndOkSaysWhatItKept) {
    using C = TLuvoRegliSensForm::TTypedControls;
    struct Case {
        // A pointer to member picks the group of controls, so one loop can serve the three kinds
        // of value: light, level and time.
        C TLuvoRegliSensForm::*field;
        const char* text;
        size_t byte;
        int value;          // what OK writes at last; -1 nothing
        const char* said;   // a part of what OK says; empty: nothing
        const char* shown;  // what the field shows after the first OK
    };
    // Levels are stored in halves of a percent, so 9 becomes 18 and the upper limit of 100.0
    // becomes 200. Times are table codes: 1200 seconds is 20:00, code 85, while the ends of the
    // table are code 0 for 0.5 s and code 127 for 1:45:00. Values outside a range are kept at its
    // nearer end, so -5 lx gives byte 0.
    const Case cases[] = {
        {&TLuvoRegliSensForm::Light, "400", 10, 169, "", ""},
        {&TLuvoRegliSensForm::Light, "-5", 10, 0, "Light level [lx]: \"-5\" is outside what this field holds (0 to 12288): it keeps 0.", "0"},
        {&TLuvoRegliSensForm::Light, "abc", 10, -1, "Light level [lx]: \"abc\" is not a number", "abc"},
        {&TLuvoRegliSensForm::InitLevel, "9", 11, 18, "", ""},
        {&TLuvoRegliSensForm::InitLevel, "99999999", 11, 200, "Initial level [%]: \"99999999\" is outside", "100.0"},
        {&TLuvoRegliSensForm::NormalTime, "1200", 15, 85, "", ""},
        {&TLuvoRegliSensForm::NormalTime, "99999999999", 15, 127, "New normal time: \"99999999999\" is outside", "1:45:00"},
        {&TLuvoRegliSensForm::LowTime, "-5", 14, 0, "New low time: \"-5\" is outside what this field holds (0.5 to 1:45:00): it keeps 0.5.", "0.5"},
        {&TLuvoRegliSensForm::LowTime, "abc", 14, -1, "New low time: \"abc\" is not a time", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Messages of the previous case would otherwise count against this one, which must say
        // nothing before OK.
        TestCtx().messages->shown.clear();
        TTOLKTxRec* rec = Link();
        TLuvoRegliSensForm form(*device, *rec, button);
        Show(form);
        // The link's levels and both new times apply.
        form.OnControls.NewLevel->click();
        form.OffControls.HighTime->setCurrentIndex(TLuvoRegliSensModel::kNewTime);
        form.OnControls.LowTime->setCurrentIndex(TLuvoRegliSensModel::kNewTime);
        QLineEdit* edit = (form.*c.field).Edit;
        // Typing into a disabled field would change nothing, so the test stops here if the choices
        // above did not enable it.
        ASSERT_TRUE(edit->isEnabled());
        ASSERT_TRUE(TypeWithPauses(form.Fields(), *edit, c.text)) << edit->text().toStdString();
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "nothing is said before OK";

        // The last argument tells whether the value is written in the end; it is false for the
        // texts that are no number or time, whose expected value is -1.
        OkTakesOrSays(form, *edit, *rec, c.said, c.shown, c.value >= 0);
        // A refused text leaves the dialog unaccepted, so there is no written byte to compare.
        if (form.result() == QDialog::Accepted) {
            EXPECT_EQ(rec->Data()[c.byte], c.value);
        }
    }
}

// Needs firmware 0x0200, as version 261 shows item 11 as a disabled dash.
TEST_F(LuvoRegliSensFormTest, SpecialRequestsTakeTheOffGroupsPlace) {
    Ctx().appModeFlags.DbgMode = true;
    SetMaster(0x0200);
    TTOLKTxRec* rec = Link();
    TLuvoRegliSensForm form(*device, *rec, button);
    Show(form);
    form.ActionItems[11]->click();
    EXPECT_TRUE(form.SpecialGroup->isVisible());
    EXPECT_FALSE(form.OffControls.Group->isVisible());
    EXPECT_TRUE(form.SpecialBoxes[7]->isVisible()) << "the debug mode shows bits 5-0";
    // The boxes run from the highest bit down: box 0 is 0x80 and box 7 is 0x01.
    EXPECT_EQ(form.SpecialBoxes[7]->text(), "0x01");
    form.SpecialBoxes[0]->click();
    form.SpecialBoxes[5]->click();
    QApplication::processEvents();
    CheckPicture(form, "luvo_regli_sens_form_special.png");
    form.OKButton->click();
    // Boxes 0 and 5 give 0x80 + 0x04 = 0x84 in byte 10. The bytes after it, which hold levels and
    // times for other actions, are all zero here.
    EXPECT_EQ(Bytes(rec->Data() + 7, rec->Data() + 16), (Bytes{0x04, 0x79, 0xA0, 0x84, 0, 0, 0, 0, 0}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
