// The first-generation PIR link editor offscreen, with the fake transmitter reporting buttons:
// what OK writes after an action, an option and a typed time, what becomes of a time typed beyond
// the field's range or that is no time, and that the sensor's PIR and regulator links open their
// editors.
#include "gui/devices/lightreg/luvo_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/lightreg/luvo2_sens_form.h"
#include "gui/devices/lightreg/luvo_regli_sens_form.h"
#include "gui/main/action_images.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/devices/lightreg/typed_link_checks.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

class LuvoSensFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        tx->InputKinds = 0x0300000F;
        tx->Presses = 0x0F;
        tx->Condition = {0x11, 0x22, 0x33};
    }
    TTOLKTxRec* Link(int object) {
        TTOLKTxRec* rec = device->NewSens(device->ObjectOfIndex(object), button);
        EXPECT_NE(rec, nullptr);
        return rec;
    }
    static void Show(TLinkEditorForm& form) {
        form.show();
        form.ActionIconsTimer->stop();
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }

    std::unique_ptr<TTOLKElementLuvo> device = MakeLuvoDevice();
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

// A transmitter that has no panel to offer before its channels are read says so in the panel's
// place; a read one without a panel leaves the place empty.
TEST_F(LuvoSensFormTest, AnUnreadTransmitterWithoutAPanelSaysToReadItFirst) {
    tx->PanelResult = -1;
    for (const int32_t state : {0, 8}) {
        SCOPED_TRACE(state);
        button->MemConfigState = state;
        TTOLKTxRec* rec = Link(0);
        rec->State = trsREAD;
        TLuvoSensForm form(*device, *rec, button);
        Show(form);
        auto* hint = form.findChild<QLabel*>("SensNotReadLabel");
        if (state == 0) {
            ASSERT_NE(hint, nullptr);
            EXPECT_TRUE(hint->isVisible());
            EXPECT_TRUE(hint->text().contains("read the device first")) << hint->text().toStdString();
        } else {
            EXPECT_EQ(hint, nullptr);
        }
        form.reject();
    }
}

TEST_F(LuvoSensFormTest, TimerWithLongOffIsWrittenOnOk) {
    TTOLKTxRec* rec = Link(0);
    rec->State = trsREAD;
    TLuvoSensForm form(*device, *rec, button);
    Show(form);
    EXPECT_EQ(tx->built, 1);
    EXPECT_EQ(form.ActionButtons->checkedId(), 0) << "a new link excites the PIR";
    EXPECT_EQ(form.ActionItems[2]->text(), "      Timer");
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_FALSE(form.TimeEdit->isEnabled());
    EXPECT_TRUE(form.PirLigBox->isEnabled());
    EXPECT_FALSE(form.PirGroup->isVisible()) << "the sensor's firmware 0x21 knows no PIR control";
    form.CurReleBox[0]->click();
    EXPECT_TRUE(form.CurReleBox[0]->isChecked()) << "the output cannot be cleared";

    form.ActionItems[2]->click();
    EXPECT_TRUE(form.TimeEdit->isEnabled());
    EXPECT_EQ(form.TimeEdit->text(), "15:00");
    EXPECT_FALSE(form.PirLigBox->isEnabled());
    form.LongOffBox->click();
    Type(form.TimeEdit, "100");
    EXPECT_TRUE(form.Fields().PauseTimer()->isActive());
    EXPECT_EQ(form.Fields().PauseTimer()->interval(), 1500);
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "luvo_sens_form.png");

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[3] & 0xF0, 0x80);
    EXPECT_EQ(Bytes(rec->Data() + 7, rec->Data() + 16), (Bytes{0x01, 0x63, 0xE0, 0x02, 29, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(rec->Data() + 4, rec->Data() + 7), (Bytes{0x11, 0x22, 0x33})) << "the transmitter's part";
    EXPECT_EQ(rec->State, trsEDIT);
    EXPECT_EQ(tx->freed, 1);
}

TEST_F(LuvoSensFormTest, TimeThatIsNoNumberIsToldAndWrittenNowhere) {
    TTOLKTxRec* rec = Link(0);
    rec->State = trsREAD;
    const Bytes before(rec->Data(), rec->Data() + 16);
    TLuvoSensForm form(*device, *rec, button);
    Show(form);
    form.ActionItems[3]->click();
    EXPECT_EQ(form.TimeLabel->text(), "Added PIR time");
    Type(form.TimeEdit, "soon");
    form.OKButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find("Added PIR time: \"soon\" is not a time"), std::string::npos)
        << TestCtx().messages->shown[0].text;
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
    EXPECT_EQ(form.TimeEdit->text(), "soon") << "the text stays to be mended";
    EXPECT_EQ(form.Model().ShadowTxRec[11], 75) << "the link keeps its time";
    EXPECT_EQ(Bytes(rec->Data(), rec->Data() + 16), before);

    form.CancelButton->click();
    EXPECT_EQ(Bytes(rec->Data(), rec->Data() + 16), before) << "Cancel writes nothing";
    EXPECT_EQ(rec->State, trsREAD);
    EXPECT_EQ(tx->freed, 1);
}

// A time typed key by key with pauses stays as typed while the field has the focus; OK writes one
// taken as typed, says once a time kept at the nearest code (the field showing it) and writes it
// at the next OK, and refuses a text that is no time, each time naming the field.
TEST_F(LuvoSensFormTest, TypedTimeStaysAsTypedAndOkSaysWhatItKept) {
    struct Case {
        const char* text;
        int byte11;         // what OK writes at last; -1 nothing
        const char* said;   // a part of what OK says; empty: nothing
        const char* shown;  // what the field shows after the first OK
    };
    const Case cases[] = {
        {"100", 29, "", "100"},
        {"9", 9, "", "9"},
        {"-5", 5, "PIR time: \"-5\" is outside what this field holds (5.0 to 1:45:00): it keeps 5.0.", "5.0"},
        {"99999999", 127, "it keeps 1:45:00.", "1:45:00"},
        {"abc", -1, "PIR time: \"abc\" is not a time", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestCtx().messages->shown.clear();
        TTOLKTxRec* rec = Link(0);
        rec->State = trsREAD;
        TLuvoSensForm form(*device, *rec, button);
        Show(form);
        form.ActionItems[2]->click();
        ASSERT_TRUE(TypeWithPauses(form.Fields(), *form.TimeEdit, c.text)) << form.TimeEdit->text().toStdString();
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "nothing is said before OK";

        OkTakesOrSays(form, *form.TimeEdit, *rec, c.said, c.shown, c.byte11 >= 0);
        if (form.result() == QDialog::Accepted) {
            EXPECT_EQ(rec->Data()[11], c.byte11);
        }
    }
}

TEST_F(LuvoSensFormTest, SensorLinksOpenTheirEditors) {
    RegisterLuvoSensForm(Ctx().settingsDialogs);
    RegisterLuvoRegliSensForm(Ctx().settingsDialogs);
    TTOLKTxRec* pir = Link(0);
    WhenTheDialogOpens<TLuvoSensForm>([](TLuvoSensForm& form) {
        form.ActionIconsTimer->stop();
        form.ActionItems[1]->click();
        form.OKButton->click();
    });
    EXPECT_EQ(device->SensEdit(pir, button), mrOk);
    EXPECT_EQ(pir->Data()[8], 0x61);
    TTOLKTxRec* regli = Link(2);
    WhenTheDialogOpens<TLuvoRegliSensForm>([](TLuvoRegliSensForm& form) {
        form.ActionIconsTimer->stop();
        form.OKButton->click();
    });
    EXPECT_EQ(device->SensEdit(regli, button), mrOk);
    EXPECT_EQ(regli->State, trsEDIT);
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "no editor is missing";
}

TEST_F(LuvoSensFormTest, OtherEditorsKeepTheirTypingPause) {
    auto luvo2 = MakeLuvo2Device(0x9E2000, {19}, 520);
    TTOLKTxRec* rec = luvo2->NewSens(luvo2->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    TLuvo2SensForm form(*luvo2, *rec, button);
    EXPECT_EQ(form.TypedValueTimer->interval(), TLinkEditorForm::kTypedValueMs);
    EXPECT_EQ(TLinkEditorForm::kTypedValueMs, 3000);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
