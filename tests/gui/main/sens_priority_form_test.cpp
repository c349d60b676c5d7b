// The priority record dialog over a fixture record: what it opens with, what OK writes, and that
// a refused transmitter part keeps it open with the record unchanged.
#include "gui/main/sens_priority_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/workspace/priority_test_devices.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

// Opens the priority dialog on a made-up receiver, a fake transmitter and one 16-byte record, then
// compares the record before and after OK. The fixture members outlive the dialog, which is a
// local of the test and works on them directly. A test fills record itself before using Bytes or
// the dialog, as SetUp leaves it null. The fake transmitter counts how often its part of the
// dialog is built and freed, and can refuse OK.
class SensPriorityFormTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        receiver = MakePriorityDevice(4, 9);
        transmitter = MakeFakeTransmitter(0x410000, 1);
        // A default that a test may override, but it has to do so before constructing the dialog.
        transmitter->Presses = 0x05;  // two single buttons: set and clear offered
    }
    std::vector<uint8_t> Bytes() const { return {record->Data(), record->Data() + 16}; }

    std::unique_ptr<PriorityTestDevice> receiver;
    std::unique_ptr<FakeTransmitterElement> transmitter;
    std::unique_ptr<TTOLKTxRec> record;
};

TEST_F(SensPriorityFormTest, OpensFromTheRecordAndOkWritesTheModelsBytes) {
    // Byte 7 is a bit mask of relays: 0x02 is bit 1, so box 1 opens checked.
    record = MakePriorityRecord({0x41, 0, 0, 0x80, 0x0C, 0, 0, 0x02, 5, 3, 0});
    {
        // The inner block destroys the dialog before the last checks, so that freed is counted
        // both after OK and after the destructor.
        TSensPriorityForm form(*receiver, *record, transmitter->Objects.get());
        form.show();
        EXPECT_EQ(transmitter->built, 1);
        EXPECT_TRUE(form.RxPriorityClrBox->isChecked());
        EXPECT_FALSE(form.RxPriorityEdit->isEnabled());
        EXPECT_TRUE(form.CurReleBox[1]->isChecked());
        EXPECT_FALSE(form.CurReleBox[4]->isVisible());
        EXPECT_FALSE(form.RxPriorityMultiPanel->isVisible());
        CheckPicture(form, "sens_priority_form.png");

        form.RxPrioritySetBox->click();
        EXPECT_FALSE(form.RxPriorityClrBox->isChecked());
        EXPECT_TRUE(form.RxPriorityEdit->isEnabled());
        // The transmitter's priority opened lower, at 3 in byte 9, and has to follow the device's
        // up to 6.
        form.RxPriorityEdit->setValue(6);
        EXPECT_EQ(form.TxPriorityEdit->value(), 6);  // raised to the device priority
        form.CurReleBox[3]->click();
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(transmitter->freed, 1);
        // The transmitter outlives the dialog, so a handler left in place could call into a dialog
        // that is gone.
        EXPECT_FALSE(transmitter->SensOnChange);
    }
    // Byte 7 goes from 0x02 to 0x0A because box 3 adds 0x08, and bytes 9 and 10 go from 3 and 0 to
    // 6 and 6; the rest is kept.
    const std::vector<uint8_t> expected = {0x41, 0x00, 0x00, 0x80, 0x0C, 0, 0, 0x0A, 5, 6, 6, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(record->State, trsEDIT);
    EXPECT_EQ(transmitter->freed, 1);
}

TEST_F(SensPriorityFormTest, VariableSetShowsSlotsAndRelayOutputs) {
    Ctx().appModeFlags.DbgMode = true;
    transmitter->Presses = 0x0F;
    // Value 14 in byte 8 brings up the multi panel in place of the set box. Bytes 12-15 feed the
    // four output combos in order, so combo 0 shows 200 and combo 2 shows 251.
    record = MakePriorityRecord({0x41, 0, 0, 0x80, 0x0C, 0, 0, 0x01, 14, 2, 0x02, 0x84, 200, 0, 251, 255});
    TSensPriorityForm form(*receiver, *record, transmitter->Objects.get());
    form.show();
    ASSERT_TRUE(form.RxPriorityMultiPanel->isVisible());
    EXPECT_FALSE(form.RxPrioritySetBox->isVisible());
    EXPECT_EQ(form.RxPriorityMultiCombo->count(), 12);  // with the templates of the debug mode
    EXPECT_EQ(form.MultiSetOutputCombo[0]->count(), 4);
    EXPECT_EQ(form.MultiSetOutputCombo[0]->currentData().toInt(), 200);
    EXPECT_EQ(form.MultiSetOutputCombo[2]->currentData().toInt(), 251);
    EXPECT_EQ(form.MultiSetPriorityCombo[0]->currentData().toInt(), 0x80);
    CheckPicture(form, "sens_priority_form_multi.png");
    // Chosen by its data, not its position, so the order of the list does not matter. Byte 15 then
    // changes from 255 to 0 while its neighbours stay.
    form.MultiSetOutputCombo[3]->setCurrentIndex(form.MultiSetOutputCombo[3]->findData(0));
    form.OKButton->click();
    const std::vector<uint8_t> b = Bytes();
    EXPECT_EQ(b[8], 14);
    EXPECT_EQ(b[11], 0x84);
    EXPECT_EQ((std::vector<uint8_t>{b[12], b[13], b[14], b[15]}), (std::vector<uint8_t>{200, 0, 251, 0}));
}

TEST_F(SensPriorityFormTest, RefusedTransmitterPartKeepsTheDialogOpen) {
    record = MakePriorityRecord({0x41, 0, 0, 0x80, 0x0C, 0, 0, 0x01, 6, 3, 2});
    transmitter->Presses = 0x0F;
    transmitter->Refuse = true;
    const std::vector<uint8_t> before = Bytes();
    TSensPriorityForm form(*receiver, *record, transmitter->Objects.get());
    form.show();
    // A real edit is pending when OK is refused; without it, unchanged bytes would prove little.
    form.RxPriorityEdit->setValue(4);
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Bytes(), before);
    // An accepted OK sets trsEDIT, so trsREAD shows that the refusal came before the record was
    // touched.
    EXPECT_EQ(record->State, trsREAD);
    form.CancelButton->click();
    // The refused OK must not have freed the transmitter's part already, or closing would bring
    // the count to 2.
    EXPECT_EQ(transmitter->freed, 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
