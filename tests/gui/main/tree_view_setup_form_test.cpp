/*
 * Drives the tree setup dialog on a setup object and checks that its boxes start from the setup,
 * that section gates floor and floor gates room while editing, and that OK writes the result back.
 */
#include "gui/main/tree_view_setup_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "core/workspace/tree_setup.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(TreeViewSetupForm, BoxesFollowTheSetupAndSectionGatesFloorAndRoom) {
    TTOLKTreeSetup setup(0, 0x01110010);  // section, floor, room at level 1; devices at the root
    TTreeViewsetupForm form(nullptr, setup);
    EXPECT_TRUE(form.SectionBox->isChecked());
    EXPECT_TRUE(form.FloorBox->isEnabled());
    EXPECT_TRUE(form.RoomBox->isEnabled());
    form.SectionBox->setChecked(false);
    EXPECT_FALSE(form.FloorBox->isEnabled());
    EXPECT_FALSE(form.RoomBox->isEnabled());
    EXPECT_TRUE(form.LevelPlaceDynamicCombo->isHidden()) << "mode 0 without beta or debug";

    form.SectionBox->setChecked(true);
    // Only the floor is unticked by hand; the room has to go with it when OK writes the setup.
    form.FloorBox->setChecked(false);
    EXPECT_FALSE(form.RoomBox->isEnabled());
    form.FCBox->setChecked(true);
    form.OKButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(setup.Section());
    EXPECT_FALSE(setup.Floor());
    EXPECT_FALSE(setup.Room()) << "room only with the floor";
    EXPECT_TRUE(setup.FC());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
