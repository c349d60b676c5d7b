// Every label field of the transmitters' label dialogs holds what its name slot keeps: a label
// typed one character too long is refused at the field, not cut when it is stored.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/transmitters/element_biko.h"
#include "core/devices/transmitters/element_button4.h"
#include "core/devices/transmitters/element_dyad_acc.h"
#include "core/devices/transmitters/element_glazo_rf.h"
#include "core/devices/transmitters/element_pyxo.h"
#include "core/devices/transmitters/element_remo4x8.h"
#include "core/devices/transmitters/element_tkbd.h"
#include "core/devices/transmitters/element_uni_sens.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "gui/devices/transmitters/tx_label_setup_form.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// The dialogs are registered after the base SetUp, so that Nastaveni can open one for whichever
// device a case builds.
class TxLabelEditsTest : public TransmitterFamilyTest {
protected:
    void SetUp() override {
        TransmitterFamilyTest::SetUp();
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
    }
};

TEST_F(TxLabelEditsTest, ALabelTypedTooLongIsHeldAtWhatTheSlotKeeps) {
    struct Case {
        const char* dialog;
        // A factory and not a finished device, so each one is built inside the loop, after SetUp,
        // and freed before the next case.
        std::function<std::unique_ptr<TTOLKElement>()> device;
        // The length of this list is also the number of edits the dialog must have.
        std::vector<int32_t> labels;  // the label IDs the dialog's fields fill, in field order
    };
    // The number of labels does not follow from the second argument of Device: the push buttons
    // pass 4 and have one label, the remote passes 4 and has five, the two contacts pass 3 and
    // have four.
    const Case cases[] = {
        {"push buttons",
         [] { return Device<TTOLKElementButton4>(0x410000, 4, ectButton4); }, {-1}},
        {"motion transmitter", [] { return Device<TTOLKElementPyxo>(0x900010, 1, ectPyxo); }, {-1}},
        {"glass panel", [] { return Device<TTOLKElementGlazoRF>(0xB40014, 3, ectGlazoRF); }, {-1}},
        {"universal transmitter",
         [] {
             // This device gets its base length and the bytes of both objects by hand before the
             // dialog opens; the other cases use what Device returns.
             auto e = Device<TTOLKElementUniSens>(0x9E0010, 2, ectUniSens);
             e->MemBase.Length = 32;
             for (int i = 0; i < 2; ++i) {
                 e->ObjectOfIndex(i)->MemConfig = {0x62, 0xD0, 0x00};
                 e->ObjectOfIndex(i)->MemState = {0x00};
             }
             // The pointer is converted to the base type here because the factory's signature
             // returns TTOLKElement.
             return std::unique_ptr<TTOLKElement>(std::move(e));
         },
         {-1}},
        {"keypad", [] { return Device<TTOLKElementTKBD>(0x750040, 1, ectTKBD); }, {-1}},
        {"remote with four groups", [] { return Device<TTOLKElementRemo4x8>(0x740010, 4, ectRemo4x8); },
         {-1, 0, 1, 2, 3}},
        {"two contacts", [] { return Device<TTOLKElementBiko>(0x880010, 3, ectBiko); }, {-1, 0, 1, 2}},
        {"access transmitter", [] { return Device<TTOLKElementDyadAcc>(0xAC0020, 2, ectDyadAcc); }, {-1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::unique_ptr<TTOLKElement> e = c.device();
        std::vector<QString> held;
        // One handler serves every case, as each of these dialogs is reached as a
        // TTxLabelSetupForm. It collects what each edit holds after the overlong typing, then
        // presses OK so that the labels are stored.
        WhenTheDialogOpens<TTxLabelSetupForm>([&](TTxLabelSetupForm& form) {
            for (QLineEdit* edit : form.findChildren<QLineEdit*>()) held.push_back(TypeTooLongLabel(edit));
            form.OKButton->click();
        });
        EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
        // Compares count and content together. The remote must yield five copies of SlotLabel(),
        // so a missing field, an extra one or one that accepts the extra character fails here.
        EXPECT_EQ(held, std::vector<QString>(c.labels.size(), SlotLabel()));
        // Reads each label back from the device after OK, which shows that the text held in the
        // field also fits the slot without being shortened.
        for (const int32_t label : c.labels)
            EXPECT_EQ(QString::fromStdString(e->Nazev(label, false, false, false)), SlotLabel())
                << "label " << label << " stored whole";
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
