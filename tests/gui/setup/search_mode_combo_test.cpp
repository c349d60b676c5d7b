#include "gui/setup/search_mode_combo.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <string>

#include "core/model/language.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

QString Lng(const std::string& key) { return QString::fromStdString(LngText(nullptr, key)); }

}  // namespace

TEST(SearchModeCombo, EveryStoredIndexIsShownAndReadBackUnchanged) {
    LoadEnglishWith("");
    QComboBox combo;
    FillSearchModeCombo(combo, 3, nullptr);
    ASSERT_EQ(combo.count(), 3);
    const struct {
        int32_t index;
        const char* shownNumber;  // nullptr: the index's own item
    } cases[] = {{0, nullptr}, {2, nullptr}, {5, "(6)"}};
    for (const auto& c : cases) {
        ShowSearchIndex(combo, c.index);
        const QString expected = c.shownNumber ? QString(c.shownNumber) : Lng("Config/SearchMode" + std::to_string(c.index));
        EXPECT_EQ(combo.currentText(), expected) << c.index;
        EXPECT_EQ(ShownSearchIndex(combo, 99), c.index);
    }
    combo.setCurrentIndex(-1);
    EXPECT_EQ(ShownSearchIndex(combo, 7), 7) << "nothing chosen keeps what was stored";
}

// A device without a visibility gets no item of its own: the list says so in words, its hint says
// what happens, and nothing chosen reads back as none; the list's own hint returns with a choice.
TEST(SearchModeCombo, NoVisibilityIsSaidInWordsUntilAnItemIsChosen) {
    LoadEnglishWith("");
    QComboBox combo;
    combo.setToolTip("own hint");
    FillSearchModeCombo(combo, 3, nullptr);
    ShowSearchIndex(combo, 1);
    ShowSearchIndex(combo, -1);
    EXPECT_EQ(combo.count(), 3) << "no item stands for it";
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.placeholderText(), Lng("Config/SearchModeNotSet"));
    EXPECT_FALSE(combo.placeholderText().isEmpty());
    EXPECT_EQ(combo.toolTip(), Lng("Config/SearchModeNotSetHint"));
    EXPECT_EQ(ShownSearchIndex(combo, -1), -1);
    ShowSearchIndex(combo, -1);
    combo.setCurrentIndex(2);
    EXPECT_EQ(combo.toolTip(), "own hint");
    EXPECT_EQ(ShownSearchIndex(combo, -1), 2);
    // Shown again (a dialog refilled in another language): the same words and the own hint back.
    FillSearchModeCombo(combo, 3, nullptr);
    ShowSearchIndex(combo, -1);
    EXPECT_EQ(combo.toolTip(), Lng("Config/SearchModeNotSetHint"));
    ShowSearchIndex(combo, 0);
    EXPECT_EQ(combo.toolTip(), "own hint");
}

}  // namespace VORNA_UNITY_ID
