// The four-channel regulator's setup dialog offscreen: what the element box shows and what OK
// writes into base bytes 27 and 29-31, the name memory and the objects; Cancel, Escape and the
// hand-over writing nothing; the hand-over button following the debug panel; the state bar and
// the read button on the state timer; and the opening through the element and the registry.
#include "gui/devices/lightreg/quvex_setup_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// The debug flags, the messages and the dialog registry are shared by all tests. The registry has
// to be emptied in TearDown because one test registers a function that refers to its local
// variables, which are gone once that test ends.
class QuvexSetupFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
    }
    void TearDown() override {
        Ctx().appModeFlags.DbgMode = false;
        Ctx().appModeFlags.DbgFcnEn = 0;
        Ctx().settingsDialogs = TSettingsDialogRegistry();
    }

    // A PIR, a light sensor and two second-layout regulators, all read; visibility index 2,
    // manual programming on, manual control off, the repeater off in group 0x12345.
    static std::unique_ptr<TTOLKElementQuvex> Device() {
        ActorDeviceSpec spec;
        spec.id = 0x1C0010;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(16, 0);
        spec.channels = {{67, 0x80, 0, 0, 0, 0, 0, 0}, {83, 0x80, 0, 0, 0, 0, 0, 0, 0}, Bytes(22, 0), Bytes(22, 0)};
        // Channels 2 and 3 are the regulators. They are created as zeros above and get just their
        // type and their first settings byte here.
        for (size_t i = 2; i < 4; ++i) {
            spec.channels[i][0] = 20;
            spec.channels[i][1] = 0x80;
        }
        auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        // The visibility index sits in the top two bits: 0xC6 has them at 3 and shows index 2,
        // while index 0 is stored as 1, giving 0x46. The low six bits must survive a change of the
        // index.
        device->MemBase.Mem[27] = 0xC6;
        // Bytes 29 to 31 form one number, highest byte first: 0x812345. The top two bits, 10, mean
        // that the repeater is off, and the low 18 bits are the group 0x12345.
        device->MemBase.Mem[29] = 0x81;
        device->MemBase.Mem[30] = 0x23;
        device->MemBase.Mem[31] = 0x45;
        device->NastavNazev(-1, "Corridor");
        // Put back to read after the name has been set, so that a later mark on the name memory
        // can only come from the dialog.
        device->MemOBJName.State = msRead;
        return device;
    }
    // Copies each object's record together with its mark. Comparing two such lists notices a
    // changed byte as well as a record that was marked for writing without any change.
    static std::vector<std::pair<Bytes, int32_t>> Objects(const TTOLKElement& e) {
        std::vector<std::pair<Bytes, int32_t>> all;
        for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) all.emplace_back(o->MemConfig, o->MemConfigState);
        return all;
    }
    // Takes bytes 27 to 31, the end being exclusive. Byte 28 lies between the edited ones and is
    // included, so a stray write to it is noticed.
    static Bytes Base(const TTOLKElement& e) { return Bytes(e.MemBase.Mem.begin() + 27, e.MemBase.Mem.begin() + 32); }
};

TEST_F(QuvexSetupFormTest, NameVisibilityAndRepeaterReachTheDeviceOnOk) {
    // The flag has to be set before the form is built, because the element box is expected to be
    // visible as soon as the dialog opens.
    Ctx().appModeFlags.DbgFcnEn = 1;  // the visibility and repeater panels show for index 2 and an idle repeater
    auto device = Device();
    const auto objects = Objects(*device);
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "every length was right";
    EXPECT_EQ(form.LabelEdit0->text(), "Corridor");
    EXPECT_TRUE(form.ElementBox->isVisible());
    EXPECT_TRUE(form.ManProgBox->isChecked());
    EXPECT_EQ(form.SearchCombo->currentIndex(), 2);
    EXPECT_FALSE(form.RetrActiveBox->isChecked());
    EXPECT_FALSE(form.RetrCombo->isEnabled());
    EXPECT_FALSE(form.RedirectLuvo2Button->isVisible());
    EXPECT_FALSE(form.AdvanceBitBtn->isVisible()) << "debug mode is off";
    EXPECT_EQ(form.StateLabel->text(), QString::fromStdString(LngText(nullptr, "Base/State/OldStates")));
    EXPECT_FALSE(form.ReadStateButton->isEnabled()) << "offline";
    EXPECT_TRUE(form.StateGrafikaTimer->isActive());
    CheckPicture(form, "quvex_setup.png");

    // A text that is too long is typed first and must be cut to what the name slot can hold; the
    // real name then replaces it.
    EXPECT_EQ(TypeTooLongLabel(form.LabelEdit0), SlotLabel()) << "the name slot's room";
    EXPECT_EQ(TypeLabel(form.LabelEdit0, "Stairs"), "Stairs");
    form.SearchCombo->setCurrentIndex(0);
    // Ticking the box enables the group list, which was disabled while the repeater was off.
    form.RetrActiveBox->click();
    EXPECT_TRUE(form.RetrCombo->isEnabled());
    EXPECT_GT(form.RetrCombo->count(), 6000);
    const int last = form.RetrCombo->count() - 1;
    form.RetrCombo->setCurrentIndex(last);
    // The list and the model's entries share their order, so the last index gives the value that
    // OK has to store. It is read before OK while the list still stands as chosen.
    const int32_t chosen = form.model.Retr.Entries()[static_cast<size_t>(last)].value;
    form.OKButton->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Stairs");
    EXPECT_NE(device->MemOBJName.State, msRead) << "the name memory is marked to write";
    const int32_t retr = 0x400000 | chosen;  // active (01), bits 21..18 of 0x81 kept (0), the entry's bits
    // The mask keeps bits 23, 22, 17 and 16. The result 0x42 in the top byte is 01 for active and
    // 10 for the upper bits of the last entry's group.
    EXPECT_EQ(retr & 0xC30000, 0x420000) << "the box still shows active";
    // The second byte, base byte 28, is expected to be 0 as before: the dialog writes on both
    // sides of it but not into it.
    EXPECT_EQ(Base(*device), (Bytes{0x46, 0, static_cast<uint8_t>(retr >> 16), static_cast<uint8_t>(retr >> 8),
                                    static_cast<uint8_t>(retr)}));
    EXPECT_EQ(device->MemBase.State, msChange);
    EXPECT_EQ(Objects(*device), objects) << "no object was edited";
    EXPECT_TRUE(device->ZmenaZobrazeni);
}

TEST_F(QuvexSetupFormTest, ObjectShadowsChangedByAGroupAreWrittenAndMarked) {
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    EXPECT_FALSE(form.ElementBox->isVisible()) << "visibility 2, repeater idle, no PGM, no debug functions";
    // The test plays the part of a group's edit by changing the model's copy directly. Index 3
    // there is byte 2 of the device's record, as the copy is shifted by one.
    form.model.NastaveniPIR[3] = 0x33;
    // The flag goes with the changed byte: it tells the dialog that the PIR's copy differs from
    // the device.
    form.model.ChangeObjPIR = true;
    // The state line is brought up to date by the timer, so one tick is needed before it reports
    // the differing settings.
    form.StateGrafikaTimerTimer();
    EXPECT_EQ(form.StateLabel->text(), QString::fromStdString(LngText(nullptr, "State/DifferentSettings")));
    form.OKButton->click();
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig[2], 0x33);
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfigState, msChange);
    // The light sensor and both regulators must keep their marks, since each object is written on
    // its own and only the PIR was flagged.
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(device->ObjectOfIndex(i)->MemConfigState, msRead) << i;
    EXPECT_EQ(device->MemBase.State, msRead) << "the element box was not touched";
}

TEST_F(QuvexSetupFormTest, CancelEscapeAndTheHandOverWriteNothing) {
    Ctx().appModeFlags.DbgFcnEn = 1;
    Ctx().appModeFlags.DbgMode = true;
    // The edit touches three separate stores, the name memory, base byte 27 and the PIR's record,
    // so a close that saves any of them is caught.
    const auto edit = [](TQuvexSetupForm& form) {
        TypeLabel(form.LabelEdit0, "Lost");
        form.SearchCombo->setCurrentIndex(1);
        form.model.ChangeObjPIR = true;
    };
    // The ways of closing are plain function pointers, which works because the lambdas in the
    // table capture nothing.
    struct Case {
        const char* name;
        void (*close)(TQuvexSetupForm&);
        int result;
    };
    const Case cases[] = {
        {"Cancel", [](TQuvexSetupForm& f) { f.CancelButton->click(); }, QDialog::Rejected},
        {"Escape",
         [](TQuvexSetupForm& f) {
             // The key event is sent to the form itself; QDialog turns Escape into a rejection, so
             // the result must equal that of the Cancel button.
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&f, &escape);
         },
         QDialog::Rejected},
        {"hand-over", [](TQuvexSetupForm& f) { f.RedirectLuvo2Button->click(); }, TTOLKElementQuvex::kOpenLuvo2Setup},
    };
    for (const Case& c : cases) {
        auto device = Device();
        const Bytes base = device->MemBase.Mem;
        const auto objects = Objects(*device);
        TQuvexSetupForm form(nullptr, *device, false, 0);
        form.show();
        EXPECT_TRUE(form.AdvanceBitBtn->isVisible()) << "debug mode";
        EXPECT_FALSE(form.RedirectLuvo2Button->isVisible());
        // The debug panel has to be opened in each case, because the hand-over button is hidden
        // until then.
        form.AdvanceBitBtn->click();
        EXPECT_TRUE(form.DebugPravyPanel->isVisible());
        EXPECT_TRUE(form.RedirectLuvo2Button->isVisible()) << "comes with the debug panel";
        edit(form);
        c.close(form);
        // The hand-over closes with a result code of its own, neither accepted nor rejected, which
        // is how the element knows that the other dialog should be opened.
        EXPECT_EQ(form.result(), c.result) << c.name;
        // The whole base memory is compared here, not just the bytes the dialog edits.
        EXPECT_EQ(device->MemBase.Mem, base) << c.name;
        EXPECT_EQ(device->MemBase.State, msRead) << c.name;
        EXPECT_EQ(device->Nazev(-1, false, false, false), "Corridor") << c.name;
        EXPECT_EQ(Objects(*device), objects) << c.name;
    }
}

TEST_F(QuvexSetupFormTest, OnlineOpeningOnAStateIndexReadsAndTheTimerEnablesTheReadButton) {
    auto device = Device();
    // The last argument decides what happens at the opening: 150 starts a state read at once,
    // while 3, used further down, does not.
    TQuvexSetupForm form(nullptr, *device, true, 150);
    form.show();
    EXPECT_EQ(device->ObjectOfIndex(0)->MemStateState, 1) << "a state read at the opening";
    EXPECT_EQ(form.model.OldState, 0);
    form.StateGrafikaTimerTimer();
    EXPECT_FALSE(form.ReadStateButton->isEnabled());
    // All objects leave the requested state and the test clock moves past three seconds before the
    // next tick. The button is expected to become usable only after both; the tick before them
    // left it disabled.
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemStateState = 8;
    TestCtx().clock->Advance(3001);
    form.StateGrafikaTimerTimer();
    EXPECT_TRUE(form.ReadStateButton->isEnabled());
    EXPECT_TRUE(form.StateLabel->text().isEmpty()) << "current states";
    // A click asks for the states again, here checked on the first regulator, and disables the
    // button so that the request is not repeated while it is running.
    form.ReadStateButton->click();
    EXPECT_FALSE(form.ReadStateButton->isEnabled());
    EXPECT_EQ(device->ObjectOfIndex(2)->MemStateState, 1);

    // The counterpart with a low index: no read is requested, and OldState stays at -1 instead of
    // 0.
    auto other = Device();
    TQuvexSetupForm notAtOnce(nullptr, *other, true, 3);
    notAtOnce.show();
    EXPECT_NE(other->ObjectOfIndex(0)->MemStateState, 1);
    EXPECT_EQ(notAtOnce.model.OldState, -1);
}

TEST_F(QuvexSetupFormTest, TheElementOpensTheDialogAndHandsOverToTheSecondGeneration) {
    auto device = Device();
    // With an empty registry the element gets no dialog: the call returns -1 and leaves one
    // message, which is cleared so that the later check for no messages is meaningful.
    EXPECT_EQ(device->Nastaveni(false, 0), -1) << "nothing registered yet";
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    TestCtx().messages->shown.clear();

    RegisterQuvexSetupForm(Ctx().settingsDialogs);
    std::vector<int32_t> secondOpened;
    // A small function takes the place of the second dialog. It records the device ID and the
    // index it is given, and its mrOk is what the element should pass on.
    Ctx().settingsDialogs.Register(ectLuvo2, [&secondOpened](TTOLKElement& e, bool, int32_t index) {
        secondOpened.push_back(e.ID);
        secondOpened.push_back(index);
        return mrOk;
    });
    bool seen = false;
    // This must be arranged before Nastaveni is called, since that call returns only with the
    // dialog's result and the test cannot click anything in between.
    WhenTheDialogOpens<TQuvexSetupForm>([&seen](TQuvexSetupForm& form) {
        seen = true;
        form.OKButton->click();
    });
    EXPECT_EQ(device->Nastaveni(false, 1), mrOk);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "no no-dialog message";
    EXPECT_TRUE(secondOpened.empty());

    // The way to the other dialog leads through the debug panel, so debug mode has to be on before
    // the dialog opens again.
    Ctx().appModeFlags.DbgMode = true;
    WhenTheDialogOpens<TQuvexSetupForm>([](TQuvexSetupForm& form) {
        form.AdvanceBitBtn->click();
        form.RedirectLuvo2Button->click();
    });
    EXPECT_EQ(device->Nastaveni(false, 4), mrOk) << "the second dialog's result";
    // The second dialog is opened once, for the same device, with the index 4 of the original
    // call. The earlier OK left the list empty, so both entries come from the hand-over.
    EXPECT_EQ(secondOpened, (std::vector<int32_t>{device->ID, 4}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
