// The first-generation regulator link editor offscreen, with the fake transmitter reporting
// buttons: levels and a time typed and written on OK, the functions an older radio firmware
// cannot offer, a typed illuminance that is no number, and the special requests' group.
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
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

class LuvoRegliSensFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        tx->InputKinds = 0x0300000F;
        tx->Presses = 0x0F;
        tx->Condition = {0x11, 0x22, 0x33};
    }
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }
    void SetMaster(int32_t version) {
        device->MemBase.Mem[14] = static_cast<uint8_t>(version >> 8);
        device->MemBase.Mem[15] = static_cast<uint8_t>(version);
    }
    TTOLKTxRec* Link() {
        TTOLKTxRec* rec = device->NewSens(device->ObjectOfIndex(2), button);
        EXPECT_NE(rec, nullptr);
        rec->State = trsREAD;
        return rec;
    }
    static void Show(TLuvoRegliSensForm& form) {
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
    EXPECT_EQ(form.TypedValueTimer->interval(), 1500);
    form.InitLevel.Up->click();
    EXPECT_EQ(form.Light.Edit->text(), "400") << "a pending value is read before a step";
    EXPECT_EQ(form.InitLevel.Edit->text(), "80.5");
    form.OffControls.HighTime->setCurrentIndex(3);
    EXPECT_TRUE(form.NormalTime.Edit->isEnabled());
    Type(form.NormalTime.Edit, "20:00");
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "luvo_regli_sens_form.png");

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[3] & 0xF0, 0x80);
    EXPECT_EQ(Bytes(rec->Data() + 7, rec->Data() + 16), (Bytes{0x04, 0x71, 0x00, 169, 161, 0x0C, 0xC2, 0x4B, 85}));
    EXPECT_EQ(Bytes(rec->Data() + 4, rec->Data() + 7), (Bytes{0x11, 0x22, 0x33}));
    EXPECT_EQ(rec->State, trsEDIT);
}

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
    form.ActionItems[3]->click();
    EXPECT_EQ(form.ActionButtons->checkedId(), 1) << "a disabled item cannot be chosen";
    form.CancelButton->click();
    EXPECT_EQ(rec->State, trsREAD);
}

TEST_F(LuvoRegliSensFormTest, IlluminanceThatIsNoNumberIsToldAndWrittenNowhere) {
    TTOLKTxRec* rec = Link();
    const Bytes before(rec->Data(), rec->Data() + 16);
    TLuvoRegliSensForm form(*device, *rec, button);
    Show(form);
    form.OnControls.NewLevel->click();
    Type(form.Light.Edit, "bright");
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(form.Light.Edit, &leave);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find("\"bright\""), std::string::npos);
    EXPECT_EQ(form.Light.Edit->text(), "800") << "the edit shows the illuminance the link keeps";
    EXPECT_EQ(form.Model().ShadowTxRec[10], 0xB9);

    form.CancelButton->click();
    EXPECT_EQ(Bytes(rec->Data(), rec->Data() + 16), before) << "Cancel writes nothing";
    EXPECT_EQ(rec->State, trsREAD);
}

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
    EXPECT_EQ(form.SpecialBoxes[7]->text(), "0x01");
    form.SpecialBoxes[0]->click();
    form.SpecialBoxes[5]->click();
    QApplication::processEvents();
    CheckPicture(form, "luvo_regli_sens_form_special.png");
    form.OKButton->click();
    EXPECT_EQ(Bytes(rec->Data() + 7, rec->Data() + 16), (Bytes{0x04, 0x79, 0xA0, 0x84, 0, 0, 0, 0, 0}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
