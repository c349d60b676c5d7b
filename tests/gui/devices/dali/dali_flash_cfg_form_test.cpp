// The flashing-pattern dialog as a user works it, and the Qt side of the lamp commands' dialogs.
#include "gui/devices/dali/dali_flash_cfg_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <utility>
#include <vector>

#include "core/devices/dali/dali_flash_cfg.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/devices/dali/qt_dali_lamp_dialogs.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Reads as "10 x [OFF >> 1,5 s >> MAX >> 1,5 s ] >> MAX". The top byte of Word1 is the count (0x0A
// = 10) and its low end the final level. The upper half of Word2 is the wait in ms (0x05DC =
// 1500), followed by the second level (03) and the first (01). For the levels 1 is OFF, 2 is MIN
// and 3 is MAX.
constexpr TDaliFlashPattern kDefault{0x0AC10003u, 0x05DC0301u};

class DaliFlashCfgFormTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        // As at program start: the stored history, then the default pattern pushed.
        DaliFlashCfgLoadFromStr(Ctx().daliFlashCfg, "0AC3000105DC0302");
        // Pushing the default after loading puts it at the head, so the stored pattern moves to
        // second place. The preset test relies on this order.
        DaliFlashCfgSetCurrent(Ctx().daliFlashCfg, kDefault.Word1, kDefault.Word2);
    }
    // The forms work on this same record, so the tests read the outcome of an edit here.
    TDaliFlashCfgRec& Cfg() { return Ctx().daliFlashCfg; }
};

// Selects the item with the value as a user would.
void Choose(QComboBox* combo, int value) {
    // The search goes by the item's data, not its text, and gives -1 when the value is absent. The
    // assertion then leaves only this helper; the calling test runs on.
    const int index = combo->findData(value);
    ASSERT_GE(index, 0) << combo->objectName().toStdString() << " has no item " << value;
    combo->setCurrentIndex(index);
}

std::string Shown(const QComboBox* combo) { return combo->currentText().toStdString(); }

TEST_F(DaliFlashCfgFormTest, ShowsTheFirstHistoryEntryInItsLists) {
    TDALIFlashCfgForm form(nullptr, Cfg());
    form.show();
    EXPECT_EQ(form.windowTitle().toStdString(), "Lamp flashing");
    // Item 0 is the list's title and the history entries follow it, so item 1 is the head of the
    // history.
    ASSERT_EQ(form.CfgPresetCombo->count(), 1 + 5);
    EXPECT_EQ(form.CfgPresetCombo->currentIndex(), 0);
    EXPECT_EQ(form.CfgPresetCombo->itemText(1).toStdString(), "10 x [OFF >> 1,5 s >> MAX >> 1,5 s ] >> MAX");
    EXPECT_EQ(Shown(form.CfgCountCombo), "10 x");
    EXPECT_EQ(Shown(form.CfgL0Combo), "OFF");
    EXPECT_EQ(Shown(form.CfgTimer0Combo), "1,5 s");
    EXPECT_EQ(Shown(form.CfgL1Combo), "MAX");
    EXPECT_EQ(Shown(form.CfgTimer1Combo), "1,5 s");
    // The second wait is not set by itself: it takes the value of the first.
    EXPECT_FALSE(form.CfgTimer1Combo->isEnabled());
    EXPECT_EQ(Shown(form.CfgL2Combo), "MAX");
    // One item for each value of the byte that holds the count.
    EXPECT_EQ(form.CfgCountCombo->count(), 256);
    EXPECT_EQ(form.CfgTimer0Combo->count(), 19);
    EXPECT_TRUE(form.CfgFlagsCombo->isHidden()) << "lock flags only with the debug functions";
    EXPECT_TRUE(form.DbgLabel->isHidden());
    CheckPicture(form, "dali_flash_cfg_form.png");
}

TEST_F(DaliFlashCfgFormTest, SetMakesTheEditedPatternTheHeadOfTheHistory) {
    TDALIFlashCfgForm form(nullptr, Cfg());
    Choose(form.CfgCountCombo, 5);
    Choose(form.CfgTimer0Combo, 3000);
    EXPECT_EQ(Shown(form.CfgTimer1Combo), "3,0 s") << "the second wait follows";
    Choose(form.CfgL2Combo, 1);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The edits traced: count 5 gives the top byte 0x05, 3000 ms gives 0x0BB8, and the final level
    // 1 replaces the 3 at the end of Word1. The other fields keep the default's values.
    const TDaliFlashPattern edited{0x05C10001u, 0x0BB80301u};
    ASSERT_FALSE(Cfg().History.empty());
    EXPECT_EQ(Cfg().History.front(), edited);
    // The former head is pushed down to second place, not overwritten.
    EXPECT_EQ(Cfg().History[1], kDefault);
    EXPECT_EQ(Cfg().Current, edited);
}

TEST_F(DaliFlashCfgFormTest, ClosingOtherwiseKeepsTheHistory) {
    const std::vector<TDaliFlashPattern> before = Cfg().History;
    TDALIFlashCfgForm form(nullptr, Cfg());
    Choose(form.CfgCountCombo, 5);
    form.reject();
    EXPECT_EQ(Cfg().History, before);
    // Each choice in a list goes into Current at once, while the history changes only on Set.
    // Leaving by reject therefore keeps the history but not the former Current.
    EXPECT_EQ(Cfg().Current.Word1 >> 24, 5u) << "the current pattern may have changed";
}

TEST_F(DaliFlashCfgFormTest, PresetMakesAHistoryEntryCurrentAndReturnsToItsTitle) {
    TDALIFlashCfgForm form(nullptr, Cfg());
    form.show();
    form.CfgPresetCombo->setCurrentIndex(2);  // the stored entry
    // Back on the title, the list reports a change even when the same preset is picked twice in a
    // row.
    EXPECT_EQ(form.CfgPresetCombo->currentIndex(), 0);
    EXPECT_EQ(Cfg().Current, (TDaliFlashPattern{0x0AC10001u, 0x05DC0302u})) << "normalised: lock flags 0->LOCK";
    EXPECT_EQ(Shown(form.CfgCountCombo), "10 x");
    EXPECT_EQ(Shown(form.CfgL0Combo), "MIN");
    EXPECT_EQ(Shown(form.CfgL2Combo), "OFF");
}

TEST_F(DaliFlashCfgFormTest, DebugFunctionsShowTheLockFlagsAndTheFinerTimes) {
    Ctx().appModeFlags.DbgFcnEn = 1;
    // 0x00C8 is 200 ms. The flag digit E is given without the C before it; normalising adds that,
    // so the label below shows 0x0ACE0003.
    DaliFlashCfgSetCurrent(Cfg(), 0x0A0E0003u, 0x00C80301u);  // 200 ms: not in any list
    TDALIFlashCfgForm form(nullptr, Cfg());
    form.show();
    EXPECT_FALSE(form.CfgFlagsCombo->isHidden());
    EXPECT_EQ(Shown(form.CfgFlagsCombo), "0x0E: x->LOCK,?,");
    EXPECT_EQ(Shown(form.CfgTimer0Combo), "0,2 s") << "a value missing from the list is added";
    EXPECT_EQ(form.CfgTimer0Combo->count(), 48 + 1);
    EXPECT_EQ(form.DbgLabel->text().toStdString(), "0x0ACE0003: 10 x [OFF >> 0,2 s >> MAX >> 0,2 s ] >> MAX");
    // Flags 0 clear only the low digit of that byte, so 0xCE becomes 0xC0 while count and level
    // stay.
    Choose(form.CfgFlagsCombo, 0);
    form.OKButton->click();
    EXPECT_EQ(Cfg().History.front().Word1, 0x0AC00003u);
    CheckPicture(form, "dali_flash_cfg_form_debug.png");
}

TEST_F(DaliFlashCfgFormTest, LampDialogsPortOpensThePatternDialogAndTheRegisteredEditor) {
    TQtDaliLampDialogs port;
    EXPECT_FALSE(port.IsCtrlDown());
    // The handler must be in place first, because the call below returns only after the dialog has
    // been closed.
    WhenTheDialogOpens<TDALIFlashCfgForm>([](TDALIFlashCfgForm& form) { form.OKButton->click(); });
    EXPECT_EQ(port.ShowFlashCfgDialog(), QDialog::Accepted);

    TDALISEARCH engine(nullptr, false);
    std::vector<std::pair<int32_t, uint32_t>> opened;
    // The engine keeps a plain pointer to the port. The port is declared before the engine and so
    // is destroyed after it.
    engine.LampDialogs = &port;
    engine.LampConfigCmd(3, 0x07000000);  // no editor registered: nothing opens
    port.LampEditor = [&](TTOLKObject*, TDALISEARCH& e, int32_t lamp, uint32_t cmd) {
        EXPECT_EQ(&e, &engine);
        opened.emplace_back(lamp, cmd);
    };
    engine.LampConfigCmd(3, 0x07000000);
    engine.LampConfigCmd(4, 0x04000000);
    // Lamp number and command reach the editor unchanged and in the order they were given.
    EXPECT_EQ(opened, (std::vector<std::pair<int32_t, uint32_t>>{{3, 0x07000000u}, {4, 0x04000000u}}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
