// Action icons beside a link action radio group: which icon each item shows and the legend.
#include "gui/main/action_images.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/model/language.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(ActionImages, ItemsShowTheirKindGreyedWhenDisabledAndUnassignedStayHidden) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    QGroupBox group("Action");
    auto* layout = new QVBoxLayout(&group);
    std::array<QRadioButton*, 3> buttons{};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QRadioButton(QString("item %1").arg(i), &group);
        layout->addWidget(buttons[i]);
    }
    group.resize(260, 120);
    group.show();
    TActionImages images(&group, 0x03);
    EXPECT_EQ(images.SetAction(24, 0), -1);
    EXPECT_EQ(images.SetAction(0, -1), -1);  // "no icon"
    EXPECT_EQ(images.SetAction(1, 1), 1);
    EXPECT_EQ(images.SetAction(2, 3), 3);
    EXPECT_EQ(images.SetAction(5, 2), 2);  // beyond the group's items
    buttons[2]->setEnabled(false);
    EXPECT_EQ(images.Update(0x02), 1);

    ASSERT_NE(images.Image(0), nullptr);
    EXPECT_FALSE(images.Image(0)->isVisible());
    EXPECT_TRUE(images.Image(1)->isVisible());
    EXPECT_EQ(images.ImageTag(1), 1);
    EXPECT_EQ(images.ImageTag(2), 3 + 8);
    EXPECT_FALSE(images.Image(5)->isVisible());
    EXPECT_EQ(images.Image(1)->toolTip().toStdString(), LngText(nullptr, "Control/Action/ActionTwoBtnHint"));
    EXPECT_TRUE(buttons[1]->text().startsWith("    item"));
    images.Update(0x02);
    EXPECT_FALSE(buttons[1]->text().startsWith("        "));  // the prefix goes in once

    // Legend of kinds 0 and 1: kind 1 lit by input kind $02, kind 0 greyed.
    EXPECT_EQ(images.HeaderTag(1), 1);
    EXPECT_EQ(images.HeaderTag(0), 8);
    EXPECT_EQ(images.HeaderImage(2), nullptr);
    images.LegendEnabled = 0x02;
    images.Update(0x11);
    EXPECT_EQ(images.HeaderImage(0), nullptr);
    EXPECT_EQ(images.HeaderTag(1), 9);
    CheckPicture(group, "action_images.png");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
