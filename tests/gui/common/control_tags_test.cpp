/*
 * Checks two sets of helpers: those that find controls by integer tags, alone or joined with the
 * hundreds of a surrounding group, and those that read a control's value as a number. The tag
 * tests use a small tree of nested widgets in which the same tag occurs twice, so that a search
 * must tell the groups apart. The value tests set up one control of each kind and compare results
 * in tables.
 */
#include "gui/common/control_tags.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include "gui/common/control_values.h"

namespace VORNA_UNITY_ID {

namespace {

// The parent owns the new control, so the tests delete nothing themselves.
template <class T>
T* Tagged(QWidget* parent, int tag) {
    auto* w = new T(parent);
    SetControlTag(w, tag);
    return w;
}

// A panel with two group boxes that both hold a control tagged 3:
// panel { label 3 (no group), box 100 { edit 3 }, box 200 { edit 3, inner { check 5 } } }.
class TaggedPanel : public ::testing::Test {
protected:
    // Declared first because the members below are built as its children, each parent before what
    // lies in it. The same order decides which of two equal tags a search meets first.
    QWidget panel;
    QLabel* looseThree = Tagged<QLabel>(&panel, 7);
    QGroupBox* box100 = Tagged<QGroupBox>(&panel, 100);
    QLineEdit* three100 = Tagged<QLineEdit>(box100, 3);
    QGroupBox* box200 = Tagged<QGroupBox>(&panel, 200);
    QLineEdit* three200 = Tagged<QLineEdit>(box200, 3);
    // Tag 0 marks no group, so the check box inside belongs to box 200 and not to a group of its
    // own.
    QWidget* inner = Tagged<QWidget>(box200, 0);
    QCheckBox* five = Tagged<QCheckBox>(inner, 5);
};

// The edit tagged 3 in box 200 gives 200 + 3 = 203. With false, its own tag is returned alone. A
// control without a tagged parent keeps its own tag, as the label with 7 and the box with 200 do.
TEST_F(TaggedPanel, GroupTagAddsTheHundredsOfTheNearestTaggedParent) {
    EXPECT_EQ(GetControlGroupTag(three200, true), 203);
    EXPECT_EQ(GetControlGroupTag(three200, false), 3);
    EXPECT_EQ(GetControlGroupTag(five, true), 205);  // through an untagged container
    EXPECT_EQ(GetControlGroupTag(looseThree, true), 7);
    EXPECT_EQ(GetControlGroupTag(box200, true), 200);
    EXPECT_EQ(GetControlGroupTag(nullptr, true), 0);
}

// The number is split into hundreds for the group and the rest for the control. 105 finds nothing
// although a control tagged 5 exists, because that one lies in group 200.
TEST_F(TaggedPanel, GroupSearchFindsTheControlOfTheRightGroup) {
    EXPECT_EQ(FindControlByGroupTag(&panel, 203), three200);
    EXPECT_EQ(FindControlByGroupTag(&panel, 103), three100);
    EXPECT_EQ(FindControlByGroupTag(&panel, 205), five);
    EXPECT_EQ(FindControlByGroupTag(&panel, 105), nullptr);
    EXPECT_EQ(FindControlByGroupTag(&panel, 200), box200);  // local 0: the group's container
    EXPECT_EQ(FindControlByGroupTag(&panel, 3), three100);  // no group: the first one
    EXPECT_EQ(FindControlByGroupTag(&panel, 303), nullptr);
    EXPECT_EQ(FindControlByGroupTag(nullptr, 3), nullptr);
}

// Depth 0 covers the widget itself and its direct children. The check box lies under box 200 and
// the inner widget, so it takes depth 2 to reach it from the panel.
TEST_F(TaggedPanel, TagSearchDescendsOnlyAsDeepAsAllowed) {
    EXPECT_EQ(FindControlByTag(&panel, 7, 0), looseThree);
    EXPECT_EQ(FindControlByTag(&panel, 3, 0), nullptr);
    EXPECT_EQ(FindControlByTag(&panel, 3, 1), three100);
    EXPECT_EQ(FindControlByTag(&panel, 5, 1), nullptr);
    EXPECT_EQ(FindControlByTag(&panel, 5, 2), five);
    EXPECT_EQ(FindControlByTag(box200, 200, 0), box200);
    EXPECT_EQ(FindControlByTag(nullptr, 0, 3), nullptr);
}

TEST(TagSearch, ScrollAreaIsSearchedThroughItsContent) {
    QScrollArea area;
    auto* content = new QWidget;
    auto* target = Tagged<QLabel>(content, 9);
    area.setWidget(content);
    // Qt puts a viewport between the area and its content, yet depth 0 is enough here: the
    // content's children count as the area's own. On the panel below, the area takes up one level
    // itself, so depth 1 is needed.
    EXPECT_EQ(FindControlByTag(&area, 9, 0), target);
    QWidget panel;
    SetControlTag(&panel, 400);
    auto* areaOnPanel = new QScrollArea(&panel);
    auto* inside = new QWidget;
    auto* tagged = Tagged<QLabel>(inside, 9);
    areaOnPanel->setWidget(inside);
    EXPECT_EQ(FindControlByTag(&panel, 9, 0), nullptr);
    EXPECT_EQ(FindControlByTag(&panel, 9, 1), tagged);
    // The panel where the search starts can itself be the group: 409 is its 400 plus the label's
    // 9.
    EXPECT_EQ(FindControlByGroupTag(&panel, 409), tagged);
}

// Without data, a list type gives its index, a slider its position and a check box 0 or 1. With
// data, combo and list give the item's data, and the others give the plain value times the tag:
// the slider 20 * 3 = 60, the checked box 1 * 8 = 8, the form 1 * 0 = 0. A spin box is not among
// the known classes and gives -1.
TEST(ControlValues, ValueByTheExactClass) {
    QWidget form;
    auto* combo = Tagged<QComboBox>(&form, 0);
    combo->addItem("a", 40);
    combo->addItem("b", 50);
    combo->setCurrentIndex(1);
    auto* list = Tagged<QListWidget>(&form, 0);
    list->addItem("x");
    auto* item = new QListWidgetItem("y", list);
    item->setData(Qt::UserRole, 66);
    list->setCurrentRow(1);
    auto* slider = Tagged<QSlider>(&form, 3);
    slider->setValue(20);
    auto* checked = Tagged<QCheckBox>(&form, 8);
    checked->setChecked(true);
    auto* unchecked = Tagged<QRadioButton>(&form, 9);
    auto* button = Tagged<QPushButton>(&form, 11);
    auto* spin = Tagged<QSpinBox>(&form, 12);

    const struct {
        const QWidget* control;
        int plain;
        int withData;
    } cases[] = {
        {combo, 1, 50},    {list, 1, 66},       {slider, 20, 60}, {checked, 1, 8},
        {unchecked, 0, 0}, {button, 1, 11},     {&form, 1, 0},    {spin, -1, -1},
        {nullptr, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetControlValue(c.control, false), c.plain) << (c.control ? c.control->metaObject()->className() : "");
        EXPECT_EQ(GetControlValue(c.control, true), c.withData) << (c.control ? c.control->metaObject()->className() : "");
    }
    combo->setCurrentIndex(-1);
    EXPECT_EQ(GetControlValue(combo, true), -1);
}

TEST(ControlValues, ByteValueInRangeElseDefault) {
    QComboBox combo;
    combo.addItem("small", 200);
    combo.addItem("big", 300);
    QSlider slider;
    // The default range of a slider ends at 99 and would clamp the 255 set next.
    slider.setRange(0, 1000);
    slider.setValue(255);
    QScrollBar bar;
    bar.setRange(0, 1000);
    bar.setValue(256);
    QLabel label;

    // The first item was selected when it was added, so its data 200 is read. The limit lies
    // between 255, which is returned, and 256, which gives the default just as 300, no selection,
    // a label and a null control do.
    EXPECT_EQ(GetControlByteValue(&combo, 7), 200);
    combo.setCurrentIndex(1);
    EXPECT_EQ(GetControlByteValue(&combo, 7), 7);
    combo.setCurrentIndex(-1);
    EXPECT_EQ(GetControlByteValue(&combo, 7), 7);
    EXPECT_EQ(GetControlByteValue(&slider, 7), 255);
    EXPECT_EQ(GetControlByteValue(&bar, 7), 7);
    EXPECT_EQ(GetControlByteValue(&label, 7), 7);
    EXPECT_EQ(GetControlByteValue(nullptr, 7), 7);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
