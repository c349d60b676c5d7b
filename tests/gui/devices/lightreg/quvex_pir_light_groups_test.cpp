// The four-channel regulator's PIR parameters and light corrections in its setup dialog
// offscreen: edits reaching the PIR and light configurations on OK, the trimmer indicators and
// the lists following the device's PIR state, a time code the list lacks, the typed
// insensitivity and its bad input, and the correction group of a device without the factors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/app_mode_flags.h"
#include "core/model/device_floats.h"
#include "core/model/element_class_type.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/common/range_slider.h"
#include "gui/devices/lightreg/quvex_light_group.h"
#include "gui/devices/lightreg/quvex_pir_group.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/lightreg/quvex_trim_picture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// The core's texts are UTF-8 std::string, while widgets return QString; expected texts are
// converted here before they are compared.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The flags, the decimal separator and the collected messages belong to the shared context. SetUp
// empties the message list, because tests compare its whole content, and TearDown puts back the
// flags that single tests switch on.
class QuvexPirLightGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
    }
    void TearDown() override {
        Ctx().appModeFlags.DbgMode = false;
        Ctx().appModeFlags.DbgFcnEn = 0;
        Ctx().decimalSeparator = '.';
    }

    // A four-channel device (capabilities LIGHT2, LCORRNEW, TRIM, PON, RL; no CORRSUN) with a
    // PIR in ON-and-OFF mode, time code 40, 100 as light code, insensitivity 60; a light sensor of
    // 12 bytes transmitting with LCORR3 1.0; two second-generation regulators. All read.
    static std::unique_ptr<TTOLKElementQuvex> Device(int32_t id = 0x1C0010) {
        ActorDeviceSpec spec;
        spec.id = id;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(40, 0);
        Bytes reg(22, 0);
        reg[0] = 20;
        reg[1] = 0x80;
        // A value other than zero in byte 21 makes the clearing visible when the PIR is switched
        // to its ON mode; with a zero there that test could not fail.
        reg[21] = 0x42;
        // In the PIR record byte 1 holds the transmission bits, byte 2 the mode and trimmer bits,
        // byte 3 the time code, byte 4 the light code and byte 5 the insensitivity. In the light
        // record bytes 7 and 8, 0x3F 0x80, are the upper half of the float 1.0.
        spec.channels = {{67, 0x80, 0x20, 40, 100, 60, 0, 0},
                         {83, 0x9C, 0, 0x3F, 0x80, 0x3D, 0x85, 0x3F, 0x80, 0, 0, 0},
                         reg,
                         reg};
        auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        return device;
    }
    // Builds the double-click by hand and delivers it with sendEvent(), which returns after the
    // widget has handled it. The caller can therefore check at once whether the edit has appeared.
    static void DoubleClick(QWidget* w) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
};

// Opens the dialog, checks that it shows the device's values unchanged, then edits the time, the
// light, the sensitivity and the correction factor, and reads the result from the device's records
// after OK.
TEST_F(QuvexPirLightGroupsTest, TimeLightPresetAndLcorr3ReachTheDeviceOnOk) {
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    TQuvexPirGroup& pir = *form.PirPart;
    TQuvexLightGroup& light = *form.LightPart;
    ASSERT_TRUE(form.PirGroup->isVisible());
    ASSERT_TRUE(form.LightGroup->isVisible()) << "LIGHT2 with LCORRNEW";
    EXPECT_TRUE(light.LightSensMul3Track->isVisible());
    EXPECT_FALSE(light.LightSensMul2Track->isVisible()) << "no CORRSUN";
    EXPECT_EQ(light.LightSensMul3Edit->text(), "1.000 x");
    // Track position 384 stands for the factor 1.0, stored as 0x3F80. Moving it to 400 gives
    // 1.125, stored as 0x3F90: 16 steps on the track are 16 units in the stored half of the float.
    EXPECT_EQ(light.LightSensMul3Track->value(), 384);
    EXPECT_EQ(ComboSelectedData(pir.PirTimeCombo), 40);
    EXPECT_EQ(ComboSelectedData(pir.PirLightCombo), 100);
    // The track shows sensitivity while the record stores insensitivity, and the two add up to
    // 145: the stored 60 appears as 85. The limits 57 and 107 therefore stand for stored values of
    // 88 and 38.
    EXPECT_EQ(pir.PirSensTrack->value(), 85);
    EXPECT_EQ(pir.PirSensTrack->minimum(), 57) << "second-generation regulators";
    EXPECT_EQ(pir.PirSensTrack->maximum(), 107);
    EXPECT_TRUE(pir.TrimPicture->PirTrimDisabledImage->isVisible());
    EXPECT_FALSE(pir.PirTCModeBox->isVisible()) << "no TC";
    EXPECT_FALSE(pir.PirPONBox->isVisible()) << "PON without PIR1";
    EXPECT_EQ(pir.TimeLabel->text(), Q(LngText(nullptr, "Config/PIRTimer")));
    // The picture is checked before the first edit, so it shows the dialog as it opens.
    CheckPicture(form, "quvex_pir_light.png");
    EXPECT_FALSE(form.model.ChangeObjPIR || form.model.ChangeObjLight || form.model.ChangeObjRegLi)
        << "opening changes nothing";

    // Setting a combo's index from code does not emit activated(), which Qt keeps for a choice by
    // the user. The test emits it itself, otherwise the group would not learn of the new entry.
    pir.PirTimeCombo->setCurrentIndex(ComboSelectData(pir.PirTimeCombo, 50));
    emit pir.PirTimeCombo->activated(pir.PirTimeCombo->currentIndex());
    pir.PirLightCombo->setCurrentIndex(ComboSelectData(pir.PirLightCombo, 120));
    emit pir.PirLightCombo->activated(pir.PirLightCombo->currentIndex());
    // This preset puts the track at 105, so OK has to store 145 - 105 = 40 as the insensitivity.
    pir.PresetButtons[3]->click();
    EXPECT_EQ(pir.PirSensTrack->value(), 105);
    light.LightSensMul3Track->setValue(400);
    EXPECT_EQ(light.LightSensMul3Edit->text(), "1.125 x");
    form.OKButton->click();

    const Bytes& pirCfg = device->ObjectOfIndex(0)->MemConfig;
    // Bytes 3 to 5 are compared together: time code 50, light code 120 and the insensitivity 40
    // that the preset gave.
    EXPECT_EQ(Bytes(pirCfg.begin() + 3, pirCfg.begin() + 6), (Bytes{50, 120, 40}));
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfigState, msChange);
    const Bytes& lightCfg = device->ObjectOfIndex(1)->MemConfig;
    // Only the upper two bytes of the factor are compared; 0x3F90 is the start of the float 1.125.
    EXPECT_EQ(Bytes(lightCfg.begin() + 7, lightCfg.begin() + 9), (Bytes{0x3F, 0x90}));
    EXPECT_EQ(lightCfg[1], 0x9C) << "transmission bits kept";
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfigState, msChange);
    // Object 2 is the first regulator. Its mark must stay msRead, since OK is to mark just the
    // records that were edited.
    EXPECT_EQ(device->ObjectOfIndex(2)->MemConfigState, msRead) << "the regulators were not edited";
}

TEST_F(QuvexPirLightGroupsTest, OnlyOnModeClearsTheRegulatorsAndHidesTheRepeatBox) {
    auto device = Device();
    // Changed in the record before the form is built, because the form loads the transmission bits
    // when it is constructed. The other tests leave this byte at 0x80.
    device->ObjectOfIndex(0)->MemConfig[1] = 0x94;  // transmitting, repeated
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    TQuvexPirGroup& pir = *form.PirPart;
    EXPECT_TRUE(pir.PirTxPanel->isVisible());
    EXPECT_TRUE(pir.PirTxRepeatBox->isVisible());
    EXPECT_FALSE(pir.PirModeCombo->isEnabled()) << "ON-and-OFF without T1T3";
    // The flag is switched on while the dialog is open, so the page has to be refreshed through
    // the hook before the mode list becomes usable.
    Ctx().appModeFlags.DbgFcnEn = 1;
    form.Hooks.UpdatePirPage();
    ASSERT_TRUE(pir.PirModeCombo->isEnabled()) << "debug functions";
    // Entry 1 is the mode that only switches on. The index and the signal are both needed, as
    // setCurrentIndex() alone does not count as a user's choice.
    pir.PirModeCombo->setCurrentIndex(1);
    emit pir.PirModeCombo->activated(1);
    EXPECT_FALSE(pir.PirTxRepeatBox->isVisible());
    EXPECT_EQ(pir.TimeLabel->text(), Q(LngText(nullptr, "Config/PIRTimerOn")));
    form.OKButton->click();
    // Bit 0x20 of byte 2 is the ON-and-OFF mode that Device() sets; the new mode must clear it.
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig[2] & 0x20, 0);
    // Objects 2 and 3 are the two regulators. Changing the PIR's mode must reach both: byte 21
    // goes from 0x42 to 0 and each record is marked to be written.
    for (int32_t i = 2; i <= 3; ++i) {
        EXPECT_EQ(device->ObjectOfIndex(i)->MemConfig[21], 0) << i;
        EXPECT_EQ(device->ObjectOfIndex(i)->MemConfigState, msChange) << i;
    }
}

TEST_F(QuvexPirLightGroupsTest, TrimmerIndicatorsFollowThePirState) {
    auto device = Device();
    TTOLKObject* pirObject = device->ObjectOfIndex(0);
    // 0x30 is the 0x20 of the ON-and-OFF mode plus 0x10, the bit that hands the time and light
    // settings over to the device's trimmers.
    pirObject->MemConfig[2] = 0x30;  // trim on
    // This first state is three bytes long and its byte 2 lacks the top bit, so it carries no
    // trimmer values. The indicators show question marks instead of taking the 40 for a time.
    pirObject->MemState = {0x08, 0x08, 40};
    pirObject->MemStateTime = 46000.5;
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    TQuvexPirGroup& pir = *form.PirPart;
    TQuvexTrimPicture& picture = *pir.TrimPicture;
    EXPECT_TRUE(pir.TrimBox->isChecked());
    EXPECT_TRUE(picture.TimeIndicator->isVisible());
    EXPECT_FALSE(picture.PirTrimDisabledImage->isVisible());
    EXPECT_EQ(picture.TimeIndicator->text(), "?");
    EXPECT_EQ(picture.LightIndicator->text(), "? lx");
    // With the trimmers in charge and their values unknown the lists have no entry selected. They
    // are also disabled, since a choice made there would have no effect.
    EXPECT_EQ(pir.PirTimeCombo->currentIndex(), -1);
    EXPECT_EQ(pir.PirLightCombo->currentIndex(), -1);
    EXPECT_FALSE(pir.PirTimeCombo->isEnabled());
    EXPECT_FALSE(pir.LightLabel->isEnabled());

    // The device reports its trimmers: the next state tick shows them.
    pirObject->MemState = {0x08, 0x08, 0x80 | 60, 169, 0};
    // The new state has five bytes: byte 2 is 0x80 with the time code 60, byte 3 the light code
    // 169. The open dialog picks them up on its next timer tick.
    pirObject->MemStateTime = 46000.5;
    form.StateGrafikaTimerTimer();
    // The expected texts come from the core's own formatting functions, so the test checks which
    // code is shown and does not fix its wording.
    EXPECT_EQ(picture.TimeIndicator->text(), Q(RegliTimeText(60, 0, false)));
    EXPECT_EQ(picture.LightIndicator->text(), Q(ByteFloatToStr(169) + " lx"));
    EXPECT_EQ(ComboSelectedData(pir.PirTimeCombo), 60);
    EXPECT_EQ(ComboSelectedData(pir.PirLightCombo), 169);

    // Trim off: the dialog's own values, the struck-through trimmers.
    pir.TrimBox->click();
    EXPECT_FALSE(picture.TimeIndicator->isVisible());
    EXPECT_TRUE(picture.PirTrimDisabledImage->isVisible());
    // The list returns to 40, the time code in the PIR's record, and not to the 60 that the
    // trimmer showed a moment ago. Values read from the trimmers must not replace the dialog's
    // own.
    EXPECT_EQ(ComboSelectedData(pir.PirTimeCombo), 40);
    EXPECT_TRUE(pir.PirTimeCombo->isEnabled());
    // The click changes the model and its flag, while the device's record keeps the trimmer bit
    // until OK.
    EXPECT_EQ(pirObject->MemConfig[2], 0x30) << "nothing written before OK";
    EXPECT_TRUE(form.model.ChangeObjPIR);
}

TEST_F(QuvexPirLightGroupsTest, ATimeCodeTheListLacksIsAddedInParentheses) {
    auto device = Device();
    // Code 3 lies below the codes the list offers, which start at 12.
    device->ObjectOfIndex(0)->MemConfig[3] = 3;
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    QComboBox* time = form.PirPart->PirTimeCombo;
    EXPECT_EQ(ComboSelectedData(time), 3);
    EXPECT_EQ(time->currentText(), Q("(" + RegliTimeText(3, 0, false) + ")"));
    // The list's own codes 12 to 127 make 116 entries, and the added one makes 117. A larger count
    // would mean that the extra entry had been added twice.
    EXPECT_EQ(time->count(), 127 - 12 + 1 + 1);
}

// The insensitivity edit a double-click on the sensitivity value shows is a field like the
// others: a number beyond what the track shows is kept at the nearest and said at the first OK,
// the dialog staying on it; a text that is no number is refused naming the field; the same value
// changes nothing.
TEST_F(QuvexPirLightGroupsTest, TheTypedInsensitivityIsTakenKeptAndSaidOrRefused) {
    struct Case {
        const char* keys;
        bool serviceMode;
        std::vector<std::string> said;  // at the first OK
        uint8_t stored;                 // written at the last OK
        const char* shown;              // the sensitivity beside the track
        bool red;
    };
    // The limits in the message are insensitivities, the mirror of the track's ends: 145 - 107 =
    // 38 and 145 - 57 = 88.
    const std::string range = "is outside what this field holds (38 to 88)";
    // Stored and shown values add up to 145 in each row, for example 70 and 75. In the service
    // mode the track's 17 to 137 allows 8 to 128, so 300 is kept as 128 and shown as 17, in red.
    const Case cases[] = {
        {"99999999", false, {"Insensitivity: \"99999999\" " + range + ": it keeps 88."}, 88, "57", false},
        {"-5", false, {"Insensitivity: \"-5\" " + range + ": it keeps 38."}, 38, "107", false},
        {"70", false, {}, 70, "75", false},
        {"60", false, {}, 60, "85", false},
        {"abc", false, {"Insensitivity: Neplatná hodnota"}, 60, "85", false},
        // The service mode's track reaches 17..137, outside the marked band.
        {"300", true, {"Insensitivity: \"300\" is outside what this field holds (8 to 128): it keeps 128."}, 128,
         "17", true},
    };
    for (const Case& c : cases) {
        TestCtx().messages->shown.clear();
        // Set before the form is constructed, so that the track opens with the wider range of the
        // service mode.
        Ctx().appModeFlags.DbgMode = c.serviceMode;
        auto device = Device();
        TQuvexSetupForm form(nullptr, *device, false, 0);
        form.show();
        TQuvexPirGroup& pir = *form.PirPart;
        EXPECT_FALSE(pir.SensEdit->isVisible());
        DoubleClick(pir.PirSensValueLabel);
        ASSERT_TRUE(pir.SensEdit->isVisible());
        EXPECT_EQ(pir.SensEdit->text(), "60");
        pir.SensEdit->setFocus();
        // Selecting the whole text makes the first key replace the 60 instead of adding digits to
        // it.
        pir.SensEdit->selectAll();
        QTest::keyClicks(pir.SensEdit, c.keys);

        // The first OK is pressed with the focus still in the edit, so the text has to be taken or
        // refused by OK itself, without the field being left first.
        form.OKButton->click();
        std::vector<std::string> said;
        for (const MessageRequest& m : TestCtx().messages->shown) said.push_back(m.text);
        EXPECT_EQ(said, c.said) << c.keys;
        EXPECT_EQ(form.isVisible(), !c.said.empty()) << c.keys << ": a word said keeps the dialog on the field";
        EXPECT_EQ(pir.PirSensValueLabel->text(), c.shown) << c.keys;
        EXPECT_EQ(pir.PirSensValueLabel->styleSheet() == "color: red", c.red) << c.keys;
        if (form.isVisible()) {
            EXPECT_EQ(form.focusWidget(), pir.SensEdit) << c.keys;
            // The second OK separates the two outcomes: a value kept at the limit is now valid and
            // closes the dialog, while text that is no number is refused again.
            form.OKButton->click();
        }
        // A stored 60 alone does not mean a refusal, since the row that types 60 ends the same
        // way. Only the row with letters both keeps 60 and has a message.
        const bool refused = c.stored == 60 && !c.said.empty();
        EXPECT_EQ(form.isVisible(), refused) << c.keys << ": the second OK takes a kept value";
        // A refused text is reported at each OK, which makes two messages for "abc". A kept value
        // is reported once, and the rows without a message stay at zero.
        EXPECT_EQ(TestCtx().messages->shown.size(), c.said.size() * (refused ? 2 : 1)) << c.keys;
        if (refused) {
            EXPECT_EQ(pir.SensEdit->text(), "abc") << "the text stays to be mended";
            // The refused dialog is still open, so it is closed without storing before the
            // device's record is checked.
            form.reject();
        }
        EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig[5], c.stored) << c.keys;
        EXPECT_EQ(form.model.ChangeObjPIR, c.stored != 60) << c.keys << ": the same value changes nothing";
    }
}

TEST_F(QuvexPirLightGroupsTest, ADeviceWithoutTheFactorsHasNoCorrectionGroup) {
    // The ID alone makes the difference: the records are the same as in the other tests, but the
    // dialog finds no capabilities for this device and leaves out what depends on them.
    auto device = Device(0x1C9010);  // a four-channel ID without a capability word
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    EXPECT_FALSE(form.LightGroup->isVisible());
    EXPECT_TRUE(form.PirGroup->isVisible());
    EXPECT_FALSE(form.PirPart->TrimBox->isVisible()) << "no TRIM";
    form.OKButton->click();
    // OK on a dialog without the correction group must not mark the light sensor's record,
    // although the device has that object.
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfigState, msRead);
}

// A planned device takes its objects and their settings from its built-in row: its dialog names
// its type as a read one's does, finds its PIR and light sensor, and shows their factory
// settings. The second-generation dialog it hands over to takes the same objects.
TEST_F(QuvexPirLightGroupsTest, APlannedDeviceIsNamedByItsTypeAndShowsItsFactorySettings) {
    // The table of initial elements is static and shared by all tests. It is emptied first so that
    // only the built-in rows added next decide the result, and emptied again at the end.
    TTOLKInitElement::ClearInitElements();
    AddBuiltInTxRows();
    AddBuiltInTextRows();
    TTOLKElements project;
    InstallFakeDeviceServices().project = &project;
    // Both ID blocks must lead to the same dialog title and the same factory settings, so each
    // check in the loop names the planned ID.
    for (const int32_t block : {0x1C0000, 0x1C4000}) {
        const std::unique_ptr<TTOLKElement> planned = TTOLKInitElement::NewElementVirtual(block, 0x122, -1);
        ASSERT_NE(planned, nullptr);
        const std::string id = IntToHexStrAnsi(static_cast<uint32_t>(planned->ID), 6);
        // The ID is formatted as six hex digits and the first three are compared, which holds for
        // both blocks.
        ASSERT_EQ(id.substr(0, 3), "C1C") << "a planned ID";
        TQuvexSetupForm form(nullptr, *planned, false, 0);
        form.show();
        EXPECT_EQ(form.windowTitle(), Q("Settings - Four-channel presence and light regulator (ID:" + id + ")"));
        TQuvexPirGroup& pir = *form.PirPart;
        EXPECT_EQ(ComboSelectedData(pir.PirTimeCombo), 21) << id;
        EXPECT_EQ(ComboSelectedData(pir.PirLightCombo), 169) << id;
        // The factory insensitivity 45 appears as 145 - 45 = 100 on the track, inside the band, so
        // the value is not coloured red.
        EXPECT_EQ(pir.PirSensTrack->value(), 100) << "the default insensitivity 45";
        EXPECT_EQ(pir.PirSensValueLabel->text(), "100");
        EXPECT_EQ(pir.PirSensValueLabel->styleSheet(), "") << "inside the marked band";
        EXPECT_TRUE(form.LightGroup->isVisible()) << id;
        EXPECT_EQ(form.LightPart->LightSensMul3Edit->text(), "1.000 x") << id;
        // Closed without storing, so the second dialog's model below loads the element as it was
        // planned.
        form.reject();

        TLuvo2SetupModel second;
        second.Load(*planned, false, 0);
        EXPECT_EQ(second.PocetPir, 1) << id;
        EXPECT_EQ(second.PocetLight, 1) << id;
        // The model's copy is shifted by one against the device's record, so the insensitivity of
        // record byte 5 is at index 6 here.
        EXPECT_EQ(second.NastaveniPIR[6], 45) << id;
    }
    TTOLKInitElement::ClearInitElements();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
