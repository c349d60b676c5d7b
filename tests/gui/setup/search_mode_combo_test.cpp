#include "gui/setup/search_mode_combo.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <string>

#include "core/model/language.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

TEST(SearchModeCombo, EveryStoredIndexIsShownAndReadBackUnchanged) {
    LoadEnglishWith("");
    QComboBox combo;
    FillSearchModeCombo(combo, 3, nullptr);
    ASSERT_EQ(combo.count(), 3);
    const struct {
        int32_t index;
        const char* shownNumber;  // nullptr: the index's own item
    } cases[] = {{-1, "(0)"}, {0, nullptr}, {2, nullptr}, {5, "(6)"}};
    for (const auto& c : cases) {
        ShowSearchIndex(combo, c.index);
        const QString expected = c.shownNumber ? QString(c.shownNumber)
                                               : QString::fromStdString(LngText(nullptr, "Config/SearchMode" + std::to_string(c.index)));
        EXPECT_EQ(combo.currentText(), expected) << c.index;
        EXPECT_EQ(ShownSearchIndex(combo, 99), c.index);
    }
    combo.setCurrentIndex(-1);
    EXPECT_EQ(ShownSearchIndex(combo, 7), 7) << "nothing chosen keeps what was stored";
}

}  // namespace VORNA_UNITY_ID
