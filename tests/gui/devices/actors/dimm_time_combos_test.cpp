// The dimmer dialogs' time lists as the user sees them: which items are offered and selected,
// which lists are shown and enabled, and what a choice makes of the ramp byte.
#include "gui/devices/actors/dimm_time_combos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// A channel page's ramp row: fade label and list, rise and decay labels and lists.
class DimmRampCombosTest : public ::testing::Test {
protected:
    // The expected item and label texts are the English ones, so the language is loaded before
    // each test fills its lists.
    void SetUp() override { LoadEnglishWith(""); }

    // The labels and lists below are children of the page, which deletes them. It is declared
    // first because their initialisers take its address.
    QWidget page;
    QLabel* fadeLabel = new QLabel(&page);
    QLabel* riseLabel = new QLabel(&page);
    QLabel* decayLabel = new QLabel(&page);
    QComboBox* fade = new QComboBox(&page);
    QComboBox* rise = new QComboBox(&page);
    QComboBox* decay = new QComboBox(&page);

    // The argument order is decay, rise, fade for the lists, and all three have the same type, so
    // a swap would compile unnoticed.
    void Fill(int value, int flags) { FillDimmRampCombos(value, flags, fadeLabel, decay, rise, fade, decayLabel, riseLabel); }
    // The page is never shown, so isVisible() would be false for every control; isVisibleTo()
    // tells whether the control itself was hidden.
    static bool Shown(const QWidget* w) { return w->isVisibleTo(w->parentWidget()); }
    static QString Selected(const QComboBox* c) { return c->currentIndex() < 0 ? QString() : c->currentText(); }
};

// The ramp byte holds the rise code in its high four bits and the decay code in its low four. 0x33
// selects rise data 0xF00 + 3 * 16 = 0xF30 and decay data 0xF000 + 3 = 0xF003.
TEST_F(DimmRampCombosTest, RiseAndDecayWithoutFading) {
    Fill(0x33, 0x23);
    EXPECT_EQ(ControlTag(fadeLabel), 123456 + 3);
    EXPECT_EQ(riseLabel->text(), "Rise");
    EXPECT_EQ(decayLabel->text(), "Decay");
    ASSERT_EQ(rise->count(), 16) << "the shortest code too";
    EXPECT_EQ(rise->itemText(0), "5:00");
    EXPECT_EQ(rise->itemText(15), "<0.5 s");
    EXPECT_EQ(decay->count(), 16);
    EXPECT_EQ(Selected(rise), "2 s");
    EXPECT_EQ(ComboSelectedData(rise), 0xF30);
    EXPECT_EQ(Selected(decay), "2 s");
    EXPECT_EQ(ComboSelectedData(decay), 0xF003);
    EXPECT_TRUE(Shown(rise) && Shown(decay) && Shown(riseLabel) && Shown(decayLabel));
    EXPECT_FALSE(Shown(fade) || Shown(fadeLabel));
    EXPECT_FALSE(rise->isEnabled()) << "flag 0x20 without 0x10 disables what is shown";
    EXPECT_FALSE(decayLabel->isEnabled());
    EXPECT_TRUE(fade->isEnabled()) << "hidden controls are left alone";

    // Without a fade list, 5 is read as 0x05: rise code 0, the last item, and decay code 5.
    Fill(5, 0x23);
    EXPECT_EQ(Selected(rise), "<0.5 s");
    EXPECT_EQ(Selected(decay), "10 s");
}

// With these flags the byte has two readings: 0x33 selects the ramp picture and shows rise and
// decay, while 5 is itself a fade code and hides them.
TEST_F(DimmRampCombosTest, FadeTimesBesideRiseAndDecay) {
    Fill(0x33, 0x26);
    EXPECT_EQ(fadeLabel->text(), "Fade time");
    EXPECT_FALSE(fade->toolTip().isEmpty());
    ASSERT_EQ(fade->count(), 16);
    EXPECT_EQ(fade->itemText(0), "_/~~\\_");
    // After the picture the codes run downwards from 15, so code 15 is item 1 and code 1 is item
    // 15.
    EXPECT_EQ(fade->itemText(1), "90.5 s");
    EXPECT_EQ(fade->itemText(15), "700 ms");
    EXPECT_EQ(rise->count(), 14) << "from 1 s on";
    EXPECT_EQ(Selected(fade), "_/~~\\_");
    EXPECT_EQ(Selected(rise), "2 s");
    EXPECT_TRUE(Shown(fade) && Shown(rise) && Shown(decay));

    Fill(5, 0x26);
    EXPECT_EQ(Selected(fade), "2.8 s");
    EXPECT_EQ(ComboSelectedData(fade), 5);
    EXPECT_TRUE(Shown(fade));
    EXPECT_FALSE(Shown(rise) || Shown(decay) || Shown(riseLabel) || Shown(decayLabel));
}

TEST_F(DimmRampCombosTest, ColourChannelHidesTheShortestCodes) {
    Fill(0x33, 0x2F);
    // Codes 15 down to 3 make 13 items, so the 2 s of code 3 is the last.
    ASSERT_EQ(rise->count(), 13);
    EXPECT_EQ(rise->itemText(12), "2 s");
    // The picture, codes 15 down to 3 and "Auto" make 15.
    ASSERT_EQ(fade->count(), 15);
    EXPECT_EQ(fade->itemText(13), "1.4 s") << "fade codes 1 and 2 are for developers";
    EXPECT_EQ(fade->itemText(14), "Auto");
    EXPECT_EQ(Selected(fade), "_/~~\\_");
    EXPECT_EQ(Selected(rise), "2 s");
    EXPECT_EQ(Selected(decay), "2 s");

    Fill(5, 0x2F);
    EXPECT_EQ(Selected(fade), "2.8 s");
    EXPECT_FALSE(Shown(rise));
    EXPECT_EQ(fade->count(), 15) << "same flags, same list";

    // 0x3F adds 0x10 to the flags before, which enables the fade row that is shown.
    Fill(5, 0x3F);
    EXPECT_TRUE(fade->isEnabled());
    EXPECT_TRUE(fadeLabel->isEnabled());
}

// A rise or decay choice replaces its own half of the byte passed in and keeps the other: 0x25
// with rise 7 gives 0x75, with decay 9 gives 0x29. The second call starts from 0x25 again, not
// from 0x75.
TEST_F(DimmRampCombosTest, ChoiceMakesTheRampByte) {
    Fill(0x25, 0x26);
    rise->setCurrentIndex(rise->findData(0xF00 + 7 * 16));
    EXPECT_EQ(DimmRampComboValue(0x25, rise, fade, rise, decay), 0x75);
    decay->setCurrentIndex(decay->findData(0xF000 + 9));
    EXPECT_EQ(DimmRampComboValue(0x25, decay, fade, rise, decay), 0x29);
    // The picture carries no times of its own; choosing it gives 0x33, code 3 for both rise and
    // decay.
    fade->setCurrentIndex(0);
    EXPECT_EQ(DimmRampComboValue(0x25, fade, fade, rise, decay), 0x33);
    EXPECT_EQ(DimmRampComboValue(0x25, fadeLabel, fade, rise, decay), -1) << "not one of the lists";
    fade->setCurrentIndex(-1);
    EXPECT_EQ(DimmRampComboValue(0x25, fade, fade, rise, decay), -1) << "nothing chosen";
}

TEST(DimmManualTimeComboTest, ListLabelSelectionAndEnabling) {
    LoadEnglishWith("");
    QWidget page;
    auto* label = new QLabel(&page);
    auto* combo = new QComboBox(&page);

    FillDimmManualTimeCombo(6, 0x32, label, combo);
    EXPECT_EQ(label->text(), "Manual control");
    EXPECT_FALSE(label->toolTip().isEmpty());
    EXPECT_EQ(ControlTag(label), 123456 + 2);
    ASSERT_EQ(combo->count(), 12);
    EXPECT_EQ(combo->itemText(11), "5 s");
    EXPECT_EQ(ComboSelectedData(combo), 6);
    EXPECT_TRUE(combo->isEnabled() && label->isEnabled());

    combo->addItem("marker", 99);  // a refill would drop it
    // 0x22 differs from 0x32 only in the enabling bit, which is no part of the list's key, so the
    // marker survives as the 13th item while selection and enabling are still updated.
    FillDimmManualTimeCombo(9, 0x22, label, combo);
    EXPECT_EQ(combo->count(), 13) << "same key, same list";
    EXPECT_EQ(ComboSelectedData(combo), 9);
    EXPECT_FALSE(combo->isEnabled()) << "flag 0x20 without 0x10";

    // Value 1 is not among the 12 regular items, so it gets a bracketed one of its own and a key
    // raised by 100. The count is 13 again, but item 12 is now the bracketed time: the refill
    // dropped the marker.
    FillDimmManualTimeCombo(1, 0x32, label, combo);
    EXPECT_EQ(ControlTag(label), 123456 + 2 + 100);
    ASSERT_EQ(combo->count(), 13);
    EXPECT_EQ(combo->itemText(12), "(0.5 s)");
    EXPECT_EQ(ComboSelectedData(combo), 1);

    // Value and flags stay as in the call before, so only the hidden label can turn the list off.
    label->hide();
    FillDimmManualTimeCombo(1, 0x32, label, combo);
    EXPECT_FALSE(combo->isEnabled()) << "a hidden label disables the row";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
