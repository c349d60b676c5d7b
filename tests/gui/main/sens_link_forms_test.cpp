// The retransmission and destination link dialogs as a user works them, down to the record's
// bytes and the device's base memory.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/main/sens_dest_form.h"
#include "gui/main/sens_retr_form.h"
#include "gui/main/sens_setup_box.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Drives the retransmission and destination dialogs over a device with one link record and checks
// the bytes they leave behind. A test builds a LinkOwner, patches record bytes through Bytes,
// points the dialog's Prvek and TxRec at it, opens the dialog and clicks as a user would. OK
// writes the record, which is read back through At; in automatic retransmission mode it may also
// change base byte 29. The shared test context answers and records message boxes, so their number
// can be checked too. The owner has to outlive the dialog, which holds plain pointers into it.
constexpr int32_t kOwnerID = 0x9A1233;
constexpr int32_t kTxID = 0x551230;

// A receiver with one link record at address 0 and a base memory of baseLength bytes.
struct LinkOwner {
    // The record pointer comes from this very device, so a copied LinkOwner would still point at
    // the source's record; build it in place.
    explicit LinkOwner(size_t baseLength, uint8_t byte29 = 0) {
        device.ID = kOwnerID;
        device.Platny = true;
        device.CMDIMode = 0;
        device.MemTx.Mem.assign(32, 0xFF);
        device.MemTx.Length = 32;
        device.MemTx.DataAllocType = 1;
        device.MemBase.Mem.assign(baseLength, 0);
        // Index 29 needs at least 30 bytes. With a baseLength of 24 the argument is dropped, which
        // gives an image without that byte.
        if (baseLength > 29) device.MemBase.Mem[29] = byte29;
        record = device.NewTxRec(16, kTxID);
    }
    // Writes straight through Data() with no range check, so an index has to stay below the
    // record's 16 bytes.
    void Bytes(std::vector<std::pair<int, uint8_t>> bytes) {
        for (auto [i, v] : bytes) record->Data()[i] = v;
    }
    uint8_t At(int i) const { return record->Data()[i]; }
    TTOLKElement device;
    TTOLKTxRec* record = nullptr;
};

// Prvek and TxRec are set before FormShow, which fills the controls from them. Tests using this
// form ask isHidden(), a control's own state, because isVisible() would also depend on the window
// being on screen.
std::unique_ptr<TSensRetrForm> OpenRetr(LinkOwner& owner) {
    auto form = std::make_unique<TSensRetrForm>(nullptr);
    form->Prvek = &owner.device;
    form->TxRec = owner.record;
    form->FormShow();
    return form;
}

class SensLinkForms : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        // The message list lives in the shared context, so it is emptied for the counts to start
        // from zero.
        TestCtx().messages->shown.clear();
    }
};

// Manual assignment read from bytes 10-11 and written back with the repeater's one-hot bit.
TEST_F(SensLinkForms, RetrManualAssignment) {
    struct Case {
        // The group is byte 10 times 8 plus the top three bits of byte 11: 0xFF and 0xF4 give 2040
        // + 7 = 2047. Bits 3-4 of byte 11 hold the repeater's number counted from 0, bits 0-2 its
        // one-hot form, so 0xF4 carries number 2 and bit 2.
        uint8_t byte10, byte11;
        int group;
        int radio;
        uint8_t out11;
    };
    // Saving rebuilds the low five bits of byte 11 from the chosen radio: 0x20 gains bit 0 and
    // becomes 0x21, while 0x18 loses its number 3 and becomes 0x01.
    const Case cases[] = {
        {0x00, 0x20, 1, 0, 0x21},     // group 1 without its one-hot bit yet
        {0xFF, 0xF4, 2047, 2, 0xF4},  // the last group, third repeater
        {0x01, 0x18, 8, 0, 0x01},     // number code 3 reads as the first repeater
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        LinkOwner owner(32);
        owner.Bytes({{10, c.byte10}, {11, c.byte11}});
        auto form = OpenRetr(owner);
        EXPECT_TRUE(form->RetrManualButton->isChecked());
        EXPECT_FALSE(form->RetrManualButton->isHidden());
        EXPECT_FALSE(form->RetrGroupEdit->isHidden());
        EXPECT_EQ(form->RetrGroupEdit->value(), c.group);
        const QRadioButton* radios[] = {form->RetrI1Radio, form->RetrI2Radio, form->RetrI3Radio};
        EXPECT_TRUE(radios[c.radio]->isChecked());
        form->OKButton->click();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(owner.At(10), c.byte10);
        EXPECT_EQ(owner.At(11), c.out11);
        EXPECT_EQ(owner.record->State, trsEDIT);
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "manual mode asks nothing";
    }
}

// The developer's advance button offers manual mode; group 2047 with the third repeater.
TEST_F(SensLinkForms, RetrAdvanceToManual) {
    // The flag is raised just for the opening. The advance button still works after it is lowered,
    // so the form has taken the mode over by then.
    Ctx().appModeFlags.DbgMode = true;
    LinkOwner owner(32, 0x40);
    auto form = OpenRetr(owner);
    Ctx().appModeFlags.DbgMode = false;
    EXPECT_TRUE(form->RetrAutoButton->isChecked());
    EXPECT_TRUE(form->RetrManualButton->isHidden());
    // In automatic mode the group shown is the low 11 bits of the device's ID: 0x9A1233 & 0x7FF =
    // 0x233, or 563.
    EXPECT_EQ(form->RetrGroupEdit->value(), kOwnerID & 0x7FF);
    ASSERT_FALSE(form->AdvanceBitBtn->isHidden());
    form->AdvanceBitBtn->click();
    EXPECT_TRUE(form->AdvanceBitBtn->isHidden());
    EXPECT_TRUE(form->RetrGroupEdit->isHidden()) << "still automatic";
    // Advancing reveals the manual button without switching the mode; the group box appears after
    // this second click.
    form->RetrManualButton->click();
    ASSERT_FALSE(form->RetrGroupEdit->isHidden());
    ASSERT_TRUE(form->RetrGroupEdit->isEnabled());
    form->RetrGroupEdit->setValue(2047);
    form->RetrI3Radio->click();
    form->OKButton->click();
    // 2047 splits into 255 for byte 10 and 7 for the top bits of byte 11 (0xE0); the third
    // repeater adds number 2 (0x10) and its one-hot bit (0x04), together 0xF4.
    EXPECT_EQ(owner.At(10), 0xFF);
    EXPECT_EQ(owner.At(11), 0xF4);
}

// Automatic mode: the device's automatic retransmission is checked in base byte 29.
TEST_F(SensLinkForms, RetrAutomaticChecksTheDevice) {
    struct Case {
        const char* name;
        size_t baseLength;
        uint8_t byte29;
        int answer;
        size_t messages;
        uint8_t after29;
    };
    // Bit 0x40 of byte 29 decides: when set, OK passes silently; when clear, a question is asked,
    // and mrYes turns 0x00 into 0x42 while mrNo leaves 0x80 alone.
    const Case cases[] = {
        {"on", 32, 0x40, mrYes, 0, 0x40},
        {"off, switched on", 32, 0x00, mrYes, 1, 0x42},
        {"off, left", 32, 0x80, mrNo, 1, 0x80},
        {"no byte 29 in the image", 24, 0, mrYes, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCtx().messages->shown.clear();
        // Assigned, not appended, so that the answer left unused by the first case cannot be taken
        // by the next one.
        TestCtx().messages->answers = {c.answer};
        LinkOwner owner(c.baseLength, c.byte29);
        owner.Bytes({{3, 0x90}, {7, 0x05}, {10, 0x00}, {11, 0x00}});  // acknowledged
        auto form = OpenRetr(owner);
        EXPECT_TRUE(form->SensSetupBox->ACKBox->isChecked());
        EXPECT_FALSE(form->SensSetupBox->ACKBox->isHidden());
        form->OKButton->click();
        // The dialog is accepted and the record written whatever the answer; declining affects the
        // device's base memory alone.
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(TestCtx().messages->shown.size(), c.messages);
        if (c.baseLength > 29) {
            EXPECT_EQ(owner.device.MemBase.Mem[29], c.after29);
        } else {
            EXPECT_EQ(owner.device.MemBase.Mem.size(), 24u) << "nothing outside the image";
        }
        if (c.baseLength <= 29 && !TestCtx().messages->shown.empty()) {
            EXPECT_EQ(TestCtx().messages->shown[0].buttons, unsigned{mbtOk}) << "a message, no question";
        }
        // 0x90 loses bit 0x10, the same bit the destination dialog sets for acknowledge. Bytes 10
        // and 11 both stay zero, which is how an automatic link is stored.
        EXPECT_EQ(owner.At(3), 0x80) << "acknowledge cleared";
        EXPECT_EQ(owner.At(7), 0x00);
        EXPECT_EQ(owner.At(8), 0x01);
        EXPECT_EQ(owner.At(9), 0x42);
        EXPECT_EQ(owner.At(10) | owner.At(11), 0);
    }
}

TEST_F(SensLinkForms, RetrCancelChangesNothing) {
    LinkOwner owner(32, 0x00);
    owner.Bytes({{3, 0x90}, {10, 0x00}, {11, 0x20}});
    // Taken after the patching but before the dialog opens, so a write made while loading would be
    // caught as well as one made by Cancel.
    const std::vector<uint8_t> before = owner.device.MemTx.Mem;
    auto form = OpenRetr(owner);
    form->CancelButton->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(owner.device.MemTx.Mem, before);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

// The acknowledge box can be switched on but not off.
TEST_F(SensLinkForms, DestAcknowledgeOnlyOn) {
    LinkOwner owner(32);
    owner.Bytes({{3, 0x8D}, {7, 0xFF}, {8, 0x03}});
    TSensDestForm form(nullptr);
    form.Prvek = &owner.device;
    form.TxRec = owner.record;
    // A real show() is needed here, since isVisible() is true just for controls of a shown window.
    form.show();
    QCheckBox* ack = form.SensSetupBox->ACKBox;
    ASSERT_TRUE(ack->isVisible());
    EXPECT_FALSE(ack->isChecked());
    EXPECT_TRUE(ack->isEnabled());
    ack->click();
    EXPECT_TRUE(ack->isChecked());
    // The box locks as soon as it is clicked, before OK, so the click cannot be taken back within
    // the same dialog.
    EXPECT_FALSE(ack->isEnabled());
    CheckPicture(form, "sens_dest_form.png");
    form.OKButton->click();
    // 0x8D with bit 0x10 added is 0x9D; the old contents of bytes 7 and 8 are reset to zero along
    // with it.
    EXPECT_EQ(owner.At(3), 0x9D);
    EXPECT_EQ(owner.At(7), 0x00);
    EXPECT_EQ(owner.At(8), 0x00);
    EXPECT_EQ(owner.record->State, trsEDIT);

    // Reopened with acknowledge set: checked and disabled from the start.
    TSensDestForm again(nullptr);
    again.Prvek = &owner.device;
    again.TxRec = owner.record;
    again.FormShow();
    EXPECT_TRUE(again.SensSetupBox->ACKBox->isChecked());
    EXPECT_FALSE(again.SensSetupBox->ACKBox->isEnabled());
}

// The retransmission dialog is narrow outside the debug mode, while its caption names the device.
TEST_F(SensLinkForms, RetrCaptionShowsWhole) {
    LinkOwner owner(32, 0x40);
    TSensRetrForm form(nullptr);
    form.Prvek = &owner.device;
    form.TxRec = owner.record;
    form.show();
    // Asserted first, because a picture of a caption without the ID would not show whether the
    // full one fits.
    ASSERT_TRUE(form.windowTitle().endsWith("9A1233")) << form.windowTitle().toStdString();
    CheckPicture(form, "sens_retr_form_caption.png");
}

TEST_F(SensLinkForms, RetrFormPicture) {
    Ctx().appModeFlags.DbgMode = true;
    LinkOwner owner(32, 0x40);
    // Bytes 0x02 and 0x4A read as group 2 * 8 + 2 = 18 with repeater number 1, the second radio.
    owner.Bytes({{3, 0xA0}, {10, 0x02}, {11, 0x4A}});
    TSensRetrForm form(nullptr);
    form.Prvek = &owner.device;
    form.TxRec = owner.record;
    form.show();
    Ctx().appModeFlags.DbgMode = false;
    EXPECT_FALSE(form.SensSetupBox->SecurityBox->isHidden());
    EXPECT_TRUE(form.RetrI2Radio->isChecked());
    EXPECT_EQ(form.RetrGroupEdit->value(), 18);
    CheckPicture(form, "sens_retr_form.png");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
