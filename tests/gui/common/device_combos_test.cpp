/*
 * Checks the two functions that fill a device setting's combo box and select a value in it: one
 * for time codes, one for dimming levels with a track bar and label beside the list. Both build
 * the list from mode or flag arguments and return the selected index or a negative answer. The
 * tests call them repeatedly on the same controls, because what an earlier fill leaves behind is
 * part of the behaviour.
 */
#include "gui/common/device_combos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include "core/model/combo_lists.h"
#include "core/model/level_texts.h"
#include "core/model/time_codes.h"
#include "gui/common/combo_data.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(TimeCodeCombo, SelectsTheValueAndRebuildsOnlyForANewModeOrExtraText) {
    QComboBox combo;
    // Times without bit 7 in the mode are in tenths of a second, so 900 is 90 s and shows as
    // "1:30".
    const int selected = FillTimeCodeCombo(&combo, 0, "", 0, 900);
    EXPECT_EQ(selected, combo.findData(900));
    EXPECT_EQ(combo.currentText(), "1:30");
    EXPECT_EQ(combo.count(), 127);

    // The same mode and extra text only select: a marker item survives.
    combo.addItem("marker", -7);
    EXPECT_GE(FillTimeCodeCombo(&combo, 0, "", 0, 10), 0);
    EXPECT_EQ(combo.currentText(), "1.0 s");
    EXPECT_GE(combo.findData(-7), 0);

    // A new extra text forces a rebuild: the marker is lost and the list gets one item more, which
    // stands for the value 0.
    FillTimeCodeCombo(&combo, 0, "Off", 0, 0);
    EXPECT_LT(combo.findData(-7), 0);
    EXPECT_EQ(combo.currentText(), "Off");
    EXPECT_EQ(combo.count(), 128);
}

// Bit 7 of the mode says that limit and value are time codes, not tenths; 0x81 is mode 1 read that
// way. The longest allowed time stays at index 0, and a value not in the list goes right after it,
// even when it is longer.
TEST(TimeCodeCombo, ReadsTimeCodesWithBit7AndInsertsAMissingValueAtPositionOne) {
    QComboBox combo;
    // Code 200 in mode 1 is entry 72 times 10, beyond code 20 (55 s) that limits the list.
    FillTimeCodeCombo(&combo, 0x81, "", 20, 200);
    EXPECT_EQ(ComboSelectedData(&combo), TimeCodeToTenths(200, 1, 0));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(ComboItemData(&combo, 0), 550);

    FillTimeCodeCombo(&combo, 0x81, "", 20, 3);
    // Code 3 is 3.0 s, within the limit, so the ordinary item with 30 tenths is selected.
    EXPECT_EQ(ComboSelectedData(&combo), 30);

    const int count = combo.count();
    EXPECT_EQ(FillTimeCodeCombo(&combo, 1, "", 750, 455), 1);  // 45.5 s is no code
    EXPECT_EQ(combo.count(), count + 1);
    EXPECT_EQ(combo.currentText(), "45.5 s");
}

// A level combo box with its track bar and label on one form.
class LevelCombo : public ::testing::Test {
protected:
    QWidget form;
    QComboBox* combo = new QComboBox(&form);
    QSlider* bar = new QSlider(&form);
    QLabel* label = new QLabel(&form);
};

// The list starts with REG and ACT and then runs down from 200, so level 100 is at 2 + (200 - 100)
// = 102. The two booleans set visibility and enabling, which apply to the bar and the label too.
TEST_F(LevelCombo, PlainListSelectsTheLevelAndMovesTheTrackBar) {
    const int flags = dlfLevel0 | dlfLevels | dlfReg | dlfAct;
    EXPECT_EQ(FillDimLevelCombo(combo, bar, label, true, true, 100, flags), 102);
    EXPECT_EQ(combo->currentText().toStdString(), LevelToText(100, 0));
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_FALSE(bar->isHidden());

    // REG is above the track bar's range: the bar shows the middle.
    EXPECT_EQ(FillDimLevelCombo(combo, bar, label, true, false, 252, flags), 0);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EXPECT_FALSE(bar->isEnabled());
}

TEST_F(LevelCombo, MissingLevelIsAddedOnlyWithTheFlag) {
    // With dlfReg alone the list has no level 100. The result is -1, the selection is cleared and
    // the bar is hidden, as there is no level for it to show.
    EXPECT_EQ(FillDimLevelCombo(combo, bar, label, true, true, 100, dlfReg), -1);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(bar->isHidden());
    // With neither dlfLevel0 nor dlfLevels in the flags the bar starts at 1, not at 0.
    EXPECT_EQ(bar->minimum(), 1);

    const int index = FillDimLevelCombo(combo, bar, label, true, true, 100, dlfReg | dlfAddMissing);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ComboSelectedData(combo), 100);
    EXPECT_EQ(bar->value(), 100);

    // A level the list lacks must not leave the earlier choice showing.
    FillDimLevelCombo(combo, bar, label, true, true, 252, dlfReg | dlfAddMissing);
    // The added 100 is still in the list from the earlier call, so 50 comes after REG and 100, at
    // index 2, and the count is 3.
    EXPECT_EQ(FillDimLevelCombo(combo, bar, label, true, true, 50, dlfReg | dlfAddMissing), 2);
    EXPECT_EQ(combo->count(), 3);
}

// The low byte is the level and the bits above it tell the kind of value. 0x164 is selected as a
// whole, while the bar shows its low byte, 0x64 = 100. 0x364 has bits 8 and 9 both set and selects
// the ACT item, which has no place on the bar although the low byte is still 100.
TEST_F(LevelCombo, OffsetListReadsTheValueBitsAndHidesTheBarForSpecials) {
    const int flags = dlfOffset | dlfLevels | dlfReg | dlfAct | dlfLevel0;
    FillDimLevelCombo(combo, bar, label, true, true, 0x164, flags);
    EXPECT_EQ(ComboSelectedData(combo), 0x164);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->value(), 100);

    FillDimLevelCombo(combo, bar, label, true, true, 0x364, flags);
    EXPECT_EQ(ComboSelectedData(combo), 1022);
    EXPECT_EQ(combo->currentText(), "ACT");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(bar->isEnabled());
}

// 0x200 is bit 9 alone and selects the item with data 512. 0x064 lacks that bit and selects the
// first item, with data 0, not a level 100. Null for the bar and the label is allowed.
TEST_F(LevelCombo, PowerOnListSelectsTheBoxItemForBit9) {
    const int flags = dlfPwrOnBox | dlfPwrOn200 | dlfPwrOnLevels | dlfLevel0;
    FillDimLevelCombo(combo, nullptr, nullptr, true, true, 0x200, flags);
    EXPECT_EQ(ComboSelectedData(combo), 512);
    FillDimLevelCombo(combo, nullptr, nullptr, true, true, 0x064, flags);
    EXPECT_EQ(ComboSelectedData(combo), 0);
    EXPECT_EQ(combo->currentIndex(), 0);
}

// -2 sets a hidden combo box apart from -1, a level that was not found. The list is not filled in
// this case, in spite of dlfLevels.
TEST_F(LevelCombo, HiddenComboAnswersMinusTwo) {
    EXPECT_EQ(FillDimLevelCombo(combo, bar, label, false, true, 100, dlfLevels), -2);
    EXPECT_TRUE(combo->isHidden());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(combo->count(), 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
