/*
 * Checks that a combo box filled from a regulator time list keeps its selection by the item's data
 * when a shorter list replaces the first, and that the items read back from the box match the list
 * put in.
 */
#include "gui/devices/lightreg/regli_combo.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/model/language.h"
#include "gui/common/combo_data.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(RegliCombo, RefillKeepsTheSelectedDataAndCopiesBackWhatItShows) {
    LoadLngFile(kLngCodeEnglish);
    QComboBox box;
    std::vector<ComboListItem> items;
    FillRegliTimeCombo(items, 0x370, true);
    PutRegliComboItems(&box, items);
    ASSERT_EQ(box.count(), static_cast<int>(items.size()));
    // The selection is made by code, not by position, because the same code may sit in another row
    // of the shorter list.
    ComboSelectData(&box, 0x30A);

    FillRegliTimeCombo(items, 0x370, false);  // shorter list, the selected code is still there
    PutRegliComboItems(&box, items);
    EXPECT_EQ(box.count(), static_cast<int>(items.size()));
    EXPECT_EQ(ComboSelectedData(&box), 0x30A);
    EXPECT_EQ(box.currentText().toStdString(), "10 s");

    const std::vector<ComboListItem> back = RegliComboItems(&box);
    ASSERT_EQ(back.size(), items.size());
    EXPECT_EQ(back.front().data, items.front().data);
    EXPECT_EQ(back.back().text, items.back().text);

    // An empty list must clear the box, even with an item selected.
    PutRegliComboItems(&box, {});
    EXPECT_EQ(box.count(), 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
