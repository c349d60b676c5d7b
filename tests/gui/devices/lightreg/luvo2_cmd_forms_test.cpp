// The regulator and PIR command dialogs offscreen, kept across showings as their owner keeps
// them: a full command chosen as a user would, what is remembered for the next showing, the
// dimm menu and "<--", the first generation's empty commands, the disabled controls of a wrong
// object, which groups show, and the PIR dialog's frames and height.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/devices/lightreg/luvo2_cmd_form.h"
#include "gui/devices/lightreg/luvo2_pir_cmd_form.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

using Frame = std::vector<int32_t>;

// Cuts the command down to its used part. Element 0 holds the number of bytes that follow, so a
// count of 8 gives nine elements to compare, and an empty command gives the single element 0.
Frame Sent(const TLuvo2ControlCmd& cmd) { return Frame(cmd.begin(), cmd.begin() + cmd[0] + 1); }

// Looks the mode up by its item data, so the tests do not depend on the order of the items. A mode
// that is not offered gives -1, which would clear the combo's selection.
int IndexOfMode(const QComboBox* combo, int32_t mode) { return combo->findData(mode); }

class Luvo2CmdFormsTest : public ::testing::Test {
protected:
    // Loads the English texts first, because the dimm menu's captions are compared as text.
    void SetUp() override { LoadEnglishWith(""); }

    // The regulator at index 2; configuration byte 3 bits 6-7 choose the normal mode's set point.
    TTOLKObject* Regulator(int32_t setPointUse) {
        // The image starts again from 24 zero bytes on each call, so nothing from an earlier
        // set-up stays. A use of 0 leaves byte 3 at 0x00 (lux), and 2 makes it 0x80 (dimming
        // level).
        TTOLKObject* obj = device->ObjectOfIndex(2);
        obj->MemConfig.assign(24, 0);
        obj->MemConfig[3] = static_cast<uint8_t>(setPointUse << 6);
        return obj;
    }

    // Shows the dialog, works it as a user would, and tells whether it closed with OK.
    template <class Form, class... Args>
    static bool Run(Form& form, std::function<void(Form&)> work, Args... args) {
        // The work has to be registered before Execute, which returns after the dialog has closed.
        // Callers name the form type explicitly, since it could not be deduced from a lambda that
        // must first become a std::function.
        WhenTheDialogOpens<Form>(work);
        return form.Execute(args...);
    }

    // Each test gets its own fixture and so a new device; a test may change its firmware version
    // or object memory without affecting the next one.
    std::unique_ptr<TTOLKElementLuvo2> device = MakeLuvo2Device(0x9E2000, {20}, 600);
};

// One form object serves both showings, because what is remembered lives in the form. The first
// showing builds a command from every kind of control, and the second reads the controls back
// before touching any.
TEST_F(Luvo2CmdFormsTest, FullCommandChosenAsAUserWouldAndRememberedForTheNextShowing) {
    TTOLKObject* obj = Regulator(0);  // normal mode regulates lux
    TLuvo2CmdForm form;
    const bool ok = Run<TLuvo2CmdForm>(
        form,
        [](TLuvo2CmdForm& f) {
            EXPECT_EQ(f.CmdModeGroup->currentIndex(), 0) << "no change the first time";
            EXPECT_FALSE(f.SetPointGroup->isVisible());
            EXPECT_TRUE(f.DimmRow.Combo->isVisible());
            EXPECT_TRUE(f.PirGroup->isVisible());
            EXPECT_TRUE(f.OffsetGroup->isVisible());
            EXPECT_EQ(ComboSelectedData(f.LowRow.Combo), 0) << "no effect";
            f.CmdModeGroup->setCurrentIndex(IndexOfMode(f.CmdModeGroup, rmNormal));
            EXPECT_TRUE(f.SetPointGroup->isVisible());
            EXPECT_FALSE(f.CmdSetPointCombo->isVisible());
            // Choosing the normal mode shows the set point group, but the value combo stays hidden
            // until the "new" choice is clicked. The 169 checked next is therefore what the dialog
            // offers by itself.
            f.CmdSetPointNewBox->click();
            ASSERT_TRUE(f.CmdSetPointCombo->isVisible());
            EXPECT_EQ(ComboSelectedData(f.CmdSetPointCombo), 169);
            // Slider and combo run in opposite directions. The first item is code 248 at the
            // slider's top, so 169 lies 248 - 169 = 79 steps below the maximum, one step for each
            // code.
            EXPECT_EQ(f.CmdSetPointTrack->value(), f.CmdSetPointTrack->maximum() - (248 - 169));
            // The slider's top is the first item: one step up is the next brighter value.
            f.CmdSetPointTrack->setValue(f.CmdSetPointTrack->value() + 1);
            EXPECT_EQ(ComboSelectedData(f.CmdSetPointCombo), 170);
            // One press takes this row to its item 0x4000, as the second showing confirms.
            f.NormalRow.Cycle->click();  // reset
            ComboSelectData(f.LowRow.Combo, 0x3000 | 21);
            ComboSelectData(f.DimmRow.Combo, 0x200);
            // Lets pending layout and paint events run, so that the picture shows the rows as just
            // chosen.
            QApplication::processEvents();
            CheckPicture(f, "luvo2_cmd_form.png");
            f.CmdGoButton->click();
        },
        obj, Luvo2Features(device.get(), 0xFFFFFFFF), false, 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(form.windowTitle().toStdString(), device->Nazev(2, true, false, true));
    EXPECT_EQ(form.ShadowLightLevel, 170);
    // Element 2 is the set point 170 and element 3 the 2 of the dimm row's 0x200. In element 4,
    // 0x40 comes from the normal row's 0x4000 and 0x30 from the low row's 0x3000, whose time code
    // 21 travels separately in element 6.
    EXPECT_EQ(Sent(form.ControlCmd), (Frame{8, 0x40, 170, 2, 0x04 | 0x08 | 0x40 | 0x30, 0, 21, 0, 0}));

    // The second showing restores the mode, the radio, the set point and the times.
    Run<TLuvo2CmdForm>(
        form,
        [](TLuvo2CmdForm& f) {
            // The remembered choices fill the controls, not the command: the array is emptied at
            // opening, so closing without a choice leaves nothing to send.
            EXPECT_EQ(f.ControlCmd[0], 0) << "a new showing starts without a command";
            EXPECT_EQ(f.CmdModeGroup->currentData().toInt(), rmNormal);
            EXPECT_TRUE(f.CmdSetPointNewBox->isChecked());
            EXPECT_EQ(ComboSelectedData(f.CmdSetPointCombo), 170);
            EXPECT_EQ(ComboSelectedData(f.NormalRow.Combo), 0x4000);
            EXPECT_EQ(ComboSelectedData(f.LowRow.Combo), 0x3000 | 21);
            EXPECT_EQ(ComboSelectedData(f.DimmRow.Combo), 0x200);
            f.CloseButton->click();
        },
        obj, 0u, false, 0);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// With set point use 2 the same mode and the same controls work on dimming levels. The combo then
// offers 100 instead of 169, and the choice is remembered in its own field, apart from the light
// level.
TEST_F(Luvo2CmdFormsTest, NormalModeOfADimmingRegulatorSendsTheDimmingLevel) {
    TTOLKObject* obj = Regulator(2);
    TLuvo2CmdForm form;
    ASSERT_TRUE(Run<TLuvo2CmdForm>(
        form,
        [](TLuvo2CmdForm& f) {
            f.CmdModeGroup->setCurrentIndex(IndexOfMode(f.CmdModeGroup, rmNormal));
            f.CmdSetPointNewBox->click();
            EXPECT_EQ(ComboSelectedData(f.CmdSetPointCombo), 100) << "dimming levels";
            f.CmdSetPointCombo->setCurrentIndex(f.CmdSetPointCombo->findData(150));
            f.CmdGoButton->click();
        },
        obj, 0u, true, 0));
    EXPECT_EQ(form.ShadowDimmLevel, 150);
    // Element 4 holds just 0x04 | 0x08 here, since no time row was touched; the first test adds
    // 0x40 and 0x30 for its two rows.
    EXPECT_EQ(Sent(form.ControlCmd), (Frame{8, 0x40, 150, 0, 0x0C, 0, 0, 0, 0}));
}

TEST_F(Luvo2CmdFormsTest, DimmMenuModeButtonsAndTimeCycle) {
    TTOLKObject* obj = Regulator(0);
    TLuvo2CmdForm form;
    ASSERT_TRUE(Run<TLuvo2CmdForm>(
        form,
        [](TLuvo2CmdForm& f) {
            const QList<QAction*> items = f.DimmPopup->actions();
            ASSERT_EQ(items.size(), 11);
            EXPECT_EQ(items.front()->text(), "Dimm 100%");
            EXPECT_EQ(items.back()->text(), "Dimm 0%");
            // The eleven items fall from 100 % to 0 % in steps of ten, so index 5 is the middle
            // one. Triggering it closes the dialog with OK at once, and 50 % is sent as level 100.
            items[5]->trigger();  // 50 %
        },
        obj, 0u, true, 0));
    EXPECT_EQ(Sent(form.ControlCmd), (Frame{8, 0x40, 100, 0, 0x0D, 0x0D, 0, 0, 0}));

    ASSERT_TRUE(Run<TLuvo2CmdForm>(
        form,
        [](TLuvo2CmdForm& f) {
            // The "no effect" item, with data 0, stands last in the list. Its index is kept to
            // check that the cycle ends there.
            const int m = f.LowRow.Combo->count() - 1;
            std::vector<int> seen;
            // Four presses make a full round: 0x1000, 0x2000, the time item with code 21, and back
            // to "no effect". Three more presses therefore stop on the time item again.
            for (int i = 0; i < 4; ++i) {
                f.LowRow.Cycle->click();
                seen.push_back(ComboSelectedData(f.LowRow.Combo));
            }
            EXPECT_EQ(seen, (std::vector<int>{0x1000, 0x2000, 0x3000 | 21, 0}));
            EXPECT_EQ(f.LowRow.Combo->currentIndex(), m);
            f.LowRow.Cycle->click();
            f.LowRow.Cycle->click();
            f.LowRow.Cycle->click();  // one minute
            f.SetModeOffBtn->click();
        },
        obj, 0u, true, 0));
    // The mode button takes the low row's time along as code 21 in element 6. Element 2 carries
    // 169, the lux value offered by default, though no set point was chosen here.
    EXPECT_EQ(Sent(form.ControlCmd), (Frame{8, 0x50, 169, 0, 0x02, 0x02, 21, 0, 0}));
}

TEST_F(Luvo2CmdFormsTest, FirstGenerationRegulatorClosesWithAnEmptyCommand) {
    auto first = MakeLuvo2Device(0x9E2000, {19}, 300);
    TTOLKObject* obj = first->ObjectOfIndex(2);
    TLuvo2CmdForm form;
    const char* controls[] = {"SetModeAutoBtn", "SetModeOffBtn", "SetModeDimmBtn", "SetModeNormalBtn",
                              "SetModeLowBtn",  "SetOffsetEnabledBtn", "SetOffsetDisabledBtn", "CmdGoButton"};
    for (const char* name : controls) {
        // Puts a non-empty command in before each showing. Without it, the 0 left by the previous
        // button would let the final check pass even if this button did not clear the command.
        form.ControlCmd = {5, 1, 2, 3, 4, 5};
        ASSERT_TRUE(Run<TLuvo2CmdForm>(
            form,
            [name](TLuvo2CmdForm& f) {
                EXPECT_FALSE(f.Regli2Used);
                EXPECT_FALSE(f.DimmRow.Combo->isVisible());
                // From 127 down to 10 inclusive there are 127 - 10 + 1 = 118 codes; the list
                // starts at 127.
                EXPECT_EQ(f.NormalRow.Combo->count(), 118 + 3) << "codes 127..10 and the three special items";
                EXPECT_EQ(ComboItemData(f.LowRow.Combo, 0), 0x3000 | 127);
                EXPECT_TRUE(f.OffsetGroup->isVisible()) << "sensor firmware above 66";
                EXPECT_FALSE(f.PirGroup->isVisible()) << "no PIREN0";
                // The buttons are found by object name, so renaming one in the form breaks this
                // lookup even where the code still compiles.
                auto* button = f.findChild<QAbstractButton*>(name);
                ASSERT_NE(button, nullptr) << name;
                // A click on a disabled button does nothing, so the dialog would stay open; this
                // check names the button first.
                ASSERT_TRUE(button->isEnabled()) << name;
                button->click();
            },
            obj, 0u, true, 67))
            << name;
        EXPECT_EQ(form.ControlCmd[0], 0) << name;
    }
}

TEST_F(Luvo2CmdFormsTest, AnotherObjectDisablesEveryCommandControl) {
    TLuvo2CmdForm form;
    Run<TLuvo2CmdForm>(
        form,
        [](TLuvo2CmdForm& f) {
            // The object at index 1 is not a regulator. The controls stay in the dialog but are
            // disabled, while closing must remain possible.
            for (const char* name : {"SetModeAutoBtn", "SetModeOffBtn", "SetModeDimmBtn", "SetModeNormalBtn",
                                     "SetModeLowBtn", "SetPirRegEnabledBtn", "SetPirRegDisabledBtn",
                                     "SetOffsetEnabledBtn", "SetOffsetDisabledBtn", "CmdGoButton"})
                EXPECT_FALSE(f.findChild<QWidget*>(name)->isEnabled()) << name;
            EXPECT_FALSE(f.OffsetGroup->isVisible()) << "first generation, old sensor";
            EXPECT_TRUE(f.CloseButton->isEnabled());
        },
        device->ObjectOfIndex(1), 0u, false, 0);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(Luvo2CmdFormsTest, PirDialogFramesGroupsAndHeight) {
    TTOLKObject* pir = device->ObjectOfIndex(0);
    TLuvo2PirCmdForm form;
    // Height of the first showing, with the LED test group visible; the showing with older
    // firmware is measured against it.
    int withLedTest = 0;
    ASSERT_TRUE(Run<TLuvo2PirCmdForm>(
        form,
        [&withLedTest](TLuvo2PirCmdForm& f) {
            EXPECT_TRUE(f.PirLedTestGroup->isVisible());
            EXPECT_FALSE(f.PirLedTestOnButton->isVisible()) << "debug functions off";
            EXPECT_TRUE(f.PirStateHint->isVisible());
            withLedTest = f.height();
            QApplication::processEvents();
            CheckPicture(f, "luvo2_pir_cmd_form.png");
            f.PirLedTestOffButton->click();
        },
        pir, 0u, true));
    EXPECT_EQ(Sent(form.ControlCmd), (Frame{3, 0xFB, 0, 0}));
    EXPECT_EQ(form.windowTitle().toStdString(), device->Nazev(0, true, false, true));

    ASSERT_TRUE(Run<TLuvo2PirCmdForm>(
        form, [](TLuvo2PirCmdForm& f) { f.SetPirOffTimeBtn->click(); }, pir, 0u, true));
    EXPECT_EQ(Sent(form.ControlCmd), (Frame{3, 0xD0, 0x54, 0x00}));

    // The flag is raised between two showings of the same form, so the form has to look at it at
    // each opening, not just when it is built.
    Ctx().appModeFlags.DbgFcnEn = 1;
    ASSERT_TRUE(Run<TLuvo2PirCmdForm>(
        form,
        [](TLuvo2PirCmdForm& f) {
            ASSERT_TRUE(f.PirLedTestOnButton->isVisible());
            f.PirLedTestOnButton->click();
        },
        pir, 0u, true));
    EXPECT_EQ(Sent(form.ControlCmd), (Frame{6, 0xFB, 0xFF, 0xFF, 0x0F, 0x80, 0x19}));
    // Put back by hand, as this fixture has no TearDown that does it.
    Ctx().appModeFlags.DbgFcnEn = 0;

    // Older firmware: no LED test, and the dialog shrinks to what is left.
    device->FWVer = 514;
    Run<TLuvo2PirCmdForm>(
        form,
        [withLedTest](TLuvo2PirCmdForm& f) {
            EXPECT_FALSE(f.PirLedTestGroup->isVisible());
            EXPECT_LT(f.height(), withLedTest);
        },
        pir, 0u, true);

    // Not the PIR object: only closing is possible.
    Run<TLuvo2PirCmdForm>(
        form,
        [](TLuvo2PirCmdForm& f) {
            // Index 2 is the regulator, while the PIR is object 0. Enabled state is checked
            // instead of visibility because the LED test group is still hidden by the older
            // firmware.
            EXPECT_FALSE(f.SetPirOnBtn->isEnabled());
            EXPECT_FALSE(f.PirLedTestTimer10Button->isEnabled());
        },
        device->ObjectOfIndex(2), 0u, true);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
