/*
 * Checks the helpers that treat a combo box as a list of texts with integer data: reading the
 * selected data, selecting or inserting by data, and refilling a list in place. Most tests start
 * from the three items of the fixture, in descending order of data, with nothing selected. DataOf
 * reads the data back in list order, so that a whole list can be compared at once.
 */
#include "gui/common/combo_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>

namespace VORNA_UNITY_ID {

namespace {

std::vector<int> DataOf(const QComboBox& combo) {
    std::vector<int> data;
    for (int i = 0; i < combo.count(); ++i) data.push_back(ComboItemData(&combo, i));
    return data;
}

// A combo box with items "thirty", "twenty", "ten" carrying 30, 20, 10.
class DataCombo : public ::testing::Test {
protected:
    void SetUp() override {
        combo.addItem("thirty", 30);
        combo.addItem("twenty", 20);
        combo.addItem("ten", 10);
        // Qt selects the first item added to an empty combo box, so the selection has to be
        // cleared for the tests to start without one.
        combo.setCurrentIndex(-1);
    }
    QComboBox combo;
};

// A QFontComboBox is a QComboBox by inheritance, yet it is refused. The check that it has a
// current item shows that the -1 comes from its class and not from an empty selection.
TEST_F(DataCombo, SelectedDataOnlyOfExactlyAComboBox) {
    EXPECT_EQ(ComboSelectedData(&combo), -1);  // nothing selected: the index
    combo.setCurrentIndex(1);
    EXPECT_EQ(ComboSelectedData(&combo), 20);

    QFontComboBox fonts;
    ASSERT_GE(fonts.currentIndex(), 0);
    EXPECT_EQ(ComboSelectedData(&fonts), -1);
    QLineEdit edit;
    EXPECT_EQ(ComboSelectedData(&edit), -1);
    EXPECT_EQ(ComboSelectedData(nullptr), -1);
}

TEST_F(DataCombo, SelectsByDataAndKeepsTheSelectionForMissingData) {
    EXPECT_EQ(ComboSelectData(&combo, 10), 2);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(ComboSelectData(&combo, 15), -1);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(ComboTextOfData(&combo, 20, "none"), "twenty");
    EXPECT_EQ(ComboTextOfData(&combo, 25, "none"), "none");
}

// The new item goes before the first smaller value: 15 lands between 20 and 10 at index 2, 40 at
// the front and 5 at the end. Data already in the list is just selected and keeps its text, so
// "again" is not used.
TEST_F(DataCombo, InsertsMissingDataInDescendingOrder) {
    EXPECT_EQ(ComboSelectOrInsertData(&combo, 15, "fifteen"), 2);
    EXPECT_EQ(combo.currentText(), "fifteen");
    EXPECT_EQ(ComboSelectOrInsertData(&combo, 40, "forty"), 0);
    EXPECT_EQ(ComboSelectOrInsertData(&combo, 5, "five"), 5);
    EXPECT_EQ(ComboSelectOrInsertData(&combo, 20, "again"), 2);
    EXPECT_EQ(DataOf(combo), (std::vector<int>{40, 30, 20, 15, 10, 5}));
    EXPECT_EQ(combo.currentText(), "twenty");
}

// While the list is open the calls still return the index for the data but leave the current item
// as it is, so an update from the program cannot change what the user is choosing.
TEST_F(DataCombo, DroppedDownListKeepsTheUsersChoice) {
    QWidget window;
    combo.setParent(&window);
    window.show();
    combo.setCurrentIndex(0);
    combo.showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(ComboDroppedDown(&combo));
    EXPECT_EQ(ComboSelectData(&combo, 10), 2);
    EXPECT_EQ(ComboSelectOrInsertData(&combo, 15, "fifteen"), 2);
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.hidePopup();
    // The combo box is a member of the fixture. Left as a child, it would be deleted by the window
    // at the end of this test and then destroyed a second time with the fixture.
    combo.setParent(nullptr);
}

// The position moves on only when an item is written there. The first two calls overwrite items 0
// and 1; data 1 again is found before the position, so its index 0 is returned and nothing
// changes. Data 3 replaces the last old item, and data 4 is appended.
TEST_F(DataCombo, PutItemRefillsInPlaceAndTrimsTheRest) {
    int pos = -4;  // counts as 0
    EXPECT_EQ(ComboPutItem(&combo, pos, "one", 1), 0);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(ComboPutItem(&combo, pos, "two", 2), 1);
    EXPECT_EQ(ComboPutItem(&combo, pos, "one again", 1), 0);  // already placed before pos
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(ComboPutItem(&combo, pos, "three", 3), 2);
    EXPECT_EQ(ComboPutItem(&combo, pos, "four", 4), 3);  // appended
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(DataOf(combo), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(combo.itemText(0), "one");

    ComboTrimItems(&combo, 2);
    EXPECT_EQ(DataOf(combo), (std::vector<int>{1, 2}));
    // A count above the number of items removes nothing, and a negative one below counts as 0 and
    // empties the list.
    ComboTrimItems(&combo, 5);
    EXPECT_EQ(combo.count(), 2);
    ComboTrimItems(&combo, -1);
    EXPECT_EQ(combo.count(), 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
