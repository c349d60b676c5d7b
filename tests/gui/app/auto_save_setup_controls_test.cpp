/*
 * Checks the exchange between the autosave settings in the program context and a pair of labels
 * and combo boxes. SetUp fills the controls from the context, a test changes the selection, and
 * FromGr writes the selected item data back. Settings travel as item data, not as list positions,
 * and the result tells whether the mode changed.
 */
#include "gui/app/auto_save_setup_controls.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include <vector>

#include "core/model/language.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

std::vector<int> ItemData(const QComboBox& combo) {
    std::vector<int> data;
    for (int i = 0; i < combo.count(); ++i) data.push_back(combo.itemData(i).toInt());
    return data;
}

class AutoSaveControls : public testing::Test {
protected:
    // SetUp is used instead of a constructor because ASSERT_EQ returns from the function on
    // failure, which a constructor does not allow.
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().autoSaveMode = 3;
        Ctx().autoSavePeriod = 20;
        AutoSaveSetupToGr(&modeLabel, &timeLabel, &modeCombo, &timeCombo);
    }
    bool FromGr() { return AutoSaveSetupFromGr(&modeLabel, &timeLabel, &modeCombo, &timeCombo); }

    QLabel modeLabel;
    QLabel timeLabel;
    QComboBox modeCombo;
    QComboBox timeCombo;
};

TEST_F(AutoSaveControls, ShowTheSettings) {
    EXPECT_EQ(modeLabel.text(), "Autosave of the project");
    EXPECT_EQ(timeLabel.text(), "Autosave after");
    EXPECT_EQ(timeLabel.toolTip(), "Time without a save after which autosave acts");
    EXPECT_EQ(ItemData(modeCombo), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(modeCombo.currentIndex(), 3);
    EXPECT_EQ(modeCombo.currentText(), "\"Save\" without asking");
    // The periods are not sorted: 20 sits last, at index 3, so a list position says nothing about
    // the value.
    EXPECT_EQ(ItemData(timeCombo), (std::vector<int>{60, 30, 10, 20}));
    EXPECT_EQ(timeCombo.currentIndex(), 3);
}

TEST_F(AutoSaveControls, HandTheSelectedItemDataBack) {
    modeCombo.setCurrentIndex(1);
    timeCombo.setCurrentIndex(2);
    EXPECT_TRUE(FromGr());
    EXPECT_EQ(Ctx().autoSaveMode, 1);
    EXPECT_EQ(Ctx().autoSavePeriod, 10);

    timeCombo.setCurrentIndex(0);
    EXPECT_FALSE(FromGr()) << "the mode stayed";
    EXPECT_EQ(Ctx().autoSavePeriod, 60);

    timeCombo.setCurrentIndex(-1);
    modeCombo.setCurrentIndex(4);
    EXPECT_TRUE(FromGr());
    EXPECT_EQ(Ctx().autoSaveMode, 4);
    EXPECT_EQ(Ctx().autoSavePeriod, 60) << "no period chosen: it stays";
}

TEST_F(AutoSaveControls, NothingSelectedChangesNothing) {
    // Without a mode the whole read is dropped: the 60 selected here is not stored either, and the
    // period stays 20.
    modeCombo.setCurrentIndex(-1);
    timeCombo.setCurrentIndex(0);
    EXPECT_FALSE(FromGr());
    EXPECT_EQ(Ctx().autoSaveMode, 3);
    EXPECT_EQ(Ctx().autoSavePeriod, 20);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
