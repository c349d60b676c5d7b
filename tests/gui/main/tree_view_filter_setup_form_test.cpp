// The tree filter dialog: the filter untouched before OK but for the presence bits, the clear
// buttons, the place controls, and what OK writes.
#include "gui/main/tree_view_filter_setup_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include <QApplication>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_filter_place.h"
#include "core/workspace/tree_setup.h"
#include "gui/main/main_form.h"
#include "gui/main/tree_panels.h"
#include "gui/main/tree_tool_panel.h"
#include "tests/support/project_builder.h"

namespace VORNA_UNITY_ID {

namespace {

// Holds a small project that the dialog reads through raw pointers, so each test's forms, being
// locals, go before these members do. The two devices differ in family and channel type; the
// places form one path with a room and a cabinet side by side.
class TreeViewFilterSetupFormTest : public testing::Test {
protected:
    void SetUp() override {
        AddDevice(0xBC0001, 0x10);
        AddDevice(0x3A8001, 0x20);
        // A place ID packs section, floor and room one byte each: 0x030205 is section 3, floor 2,
        // room 5. Bit 0x80 of the low byte marks a cabinet, so 0x030285 is cabinet 5 on the same
        // floor.
        AddPlace(0x030000, "House");
        AddPlace(0x030200, "Ground floor");
        AddPlace(0x030205, "Kitchen");
        AddPlace(0x030285, "Cabinet A");
    }
    // Appends at the end of the chain owned through Dalsi, so devices keep the order of the calls.
    // Parent is a plain pointer back; it stays good because only the unique_ptr is moved, not the
    // element on the heap.
    void AddDevice(int32_t id, int32_t channelType) {
        auto e = std::make_unique<TTOLKElement>();
        e->ID = id;
        e->Objects = std::make_unique<TTOLKObject>();
        e->Objects->ObjType = channelType;
        e->Objects->Parent = e.get();
        std::unique_ptr<TTOLKElement>* link = &devices;
        while (*link) link = &(*link)->Dalsi;
        *link = std::move(e);
    }
    // Appends like AddDevice, but this chain is linked both ways: Dalsi owns the next place,
    // Predchozi points to the previous one without owning it and is null for the first.
    void AddPlace(uint32_t id, const char* text) {
        auto place = std::make_unique<TTOLKPlaceElement>();
        place->ID = id;
        place->Text = text;
        std::unique_ptr<TTOLKPlaceElement>* link = &project.PlaceArray;
        TTOLKPlaceElement* before = nullptr;
        while (*link) before = link->get(), link = &(*link)->Dalsi;
        place->Predchozi = before;
        *link = std::move(place);
    }
    std::unique_ptr<TTreeViewFilterSetupForm> Open() {
        auto form = std::make_unique<TTreeViewFilterSetupForm>(nullptr, &filter, devices.get(), &project);
        // The clear-button timer is driven by hand here.
        form->EraseBtnTimer->stop();
        return form;
    }

    std::unique_ptr<TTOLKElement> devices;
    TTOLKProject project;
    TTOLKTreeFilter filter{0, true, true, false};
};

TEST_F(TreeViewFilterSetupFormTest, OnlyPresenceChangesBeforeOkAndAFamilyOf256OrMoreIsRemovable) {
    // FC has one entry per family: bit 0x01 is the choice, bit 0x80 says the project has such a
    // device. ID 0x3A8001 has 0x8000 set below its top byte 0x3A, so its family sits 256 higher,
    // at 0x13A, and is shown as 3A8.
    filter.FC[0x3A + 256] = 1;
    filter.FC[0x77] = 0x81;  // present when last opened, gone now
    filter.FCEnabled = true;
    filter.Enabled = true;
    {
        auto form = Open();
        ASSERT_EQ(form->FCList->count(), 2);
        EXPECT_EQ(form->FCList->item(0)->text(), "(BC)");
        EXPECT_EQ(form->FCList->item(1)->text(), "(3A8)");
        EXPECT_EQ(form->FCList->item(1)->checkState(), Qt::Checked);
        ASSERT_EQ(form->ObjTypeList->count(), 2);
        EXPECT_EQ(form->ObjTypeList->item(0)->text(), "10");
        EXPECT_EQ(form->DeviceGroupList->count(), 256);
        EXPECT_EQ(form->UserGroupList->count(), 16);
        EXPECT_EQ(form->DefaultGroupList->count(), 8);
        form->FCList->item(1)->setCheckState(Qt::Unchecked);
        form->reject();
    }
    // The entry began as 0x01 and gains 0x80, while FC[0x77] began as 0x81 and loses it. The row
    // unticked before reject() reaches neither.
    EXPECT_EQ(filter.FC[0x3A + 256], 0x81u) << "cancel: the choice kept, the presence recomputed";
    EXPECT_EQ(filter.FC[0x77], 0x01u);
    EXPECT_TRUE(filter.FCEnabled);

    auto form = Open();
    form->FCList->item(1)->setCheckState(Qt::Unchecked);
    form->OKButtonClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(filter.FC[0x3A + 256], 0x80u);
    EXPECT_EQ(filter.FC[0x77], 0u) << "a family no longer offered is unselected too";
    // With no family chosen FCEnabled drops, and with no other condition set Enabled drops too: OK
    // on an empty choice switches the filter off.
    EXPECT_FALSE(filter.FCEnabled);
    EXPECT_FALSE(filter.Enabled);
}

TEST_F(TreeViewFilterSetupFormTest, ClearButtonsFollowTheChoicesOnTheTimer) {
    // Built directly, because Open() stops the timer whose state is checked here.
    auto probe = std::make_unique<TTreeViewFilterSetupForm>(nullptr, &filter, devices.get(), &project);
    EXPECT_TRUE(probe->EraseBtnTimer->isActive());
    EXPECT_EQ(probe->EraseBtnTimer->interval(), 500);
    probe.reset();

    auto form = Open();
    EXPECT_FALSE(form->ClearBtn->isEnabled()) << "nothing chosen";
    // isHidden() tells whether the button itself was hidden; isVisible() would be false for all of
    // them, since the form is never shown.
    EXPECT_TRUE(form->FCClearBtn->isHidden());
    form->DeviceGroupList->item(3)->setCheckState(Qt::Checked);
    form->ObjTypeList->item(1)->setCheckState(Qt::Checked);
    // Calling the handler stands in for the 500 ms tick; it works out the button states from the
    // current choices.
    form->EraseBtnTimerTimer();
    EXPECT_TRUE(form->ClearBtn->isEnabled());
    EXPECT_FALSE(form->DeviceGroupClearBtn->isHidden());
    EXPECT_FALSE(form->ObjTypeClearBtn->isHidden());
    EXPECT_TRUE(form->FCClearBtn->isHidden());

    // The click has to clear its list and hide the button by itself: the timer handler is not
    // called before the checks.
    form->DeviceGroupClearBtn->click();
    EXPECT_EQ(form->DeviceGroupList->item(3)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(form->DeviceGroupClearBtn->isHidden());
    EXPECT_EQ(form->ObjTypeList->item(1)->checkState(), Qt::Checked) << "the other lists stay";

    form->ObjTypeClearBtn->click();
    // Both lists ticked so far are empty again, so the place box is the only choice left to keep
    // ClearBtn enabled.
    form->WithoutPlaceBox->setChecked(true);
    form->EraseBtnTimerTimer();
    EXPECT_TRUE(form->ClearBtn->isEnabled()) << "a place box counts as a choice";
    form->WithoutPlaceBox->setChecked(false);
    form->WithPlaceBox->setChecked(true);
    form->SectionCombo->setCurrentIndex(3);
    form->FCList->item(0)->setCheckState(Qt::Checked);
    // A place and a family are set at this point, so one click has to reset the place controls and
    // the lists together.
    form->ClearBtn->click();
    EXPECT_FALSE(form->WithPlaceBox->isChecked());
    EXPECT_FALSE(form->Place().Enabled);
    EXPECT_EQ(form->Place().Section, 0);
    EXPECT_EQ(form->FCList->item(0)->checkState(), Qt::Unchecked);
    form->EraseBtnTimerTimer();
    EXPECT_FALSE(form->ClearBtn->isEnabled());
}

TEST_F(TreeViewFilterSetupFormTest, PlaceControlsNarrowStepByStepAndOkWritesThePlace) {
    auto form = Open();
    EXPECT_FALSE(form->SectionCombo->isEnabled());
    EXPECT_FALSE(form->UserGroupList->isEnabled());
    form->WithPlaceBox->setChecked(true);
    EXPECT_TRUE(form->SectionCombo->isEnabled());
    EXPECT_TRUE(form->UserGroupList->isEnabled());
    EXPECT_FALSE(form->FloorCombo->isEnabled()) << "no section yet";
    // The combo index is the section number, with 0 for none: index 3 shows the name of place
    // 0x030000.
    EXPECT_EQ(form->SectionCombo->itemText(3), "House");

    form->SectionCombo->setCurrentIndex(3);
    EXPECT_TRUE(form->FloorCombo->isEnabled());
    EXPECT_EQ(form->FloorCombo->itemText(2), "Ground floor");
    EXPECT_FALSE(form->RoomRadio->isEnabled()) << "no floor yet";
    form->FloorCombo->setCurrentIndex(2);
    EXPECT_TRUE(form->RoomRadio->isEnabled());
    EXPECT_EQ(form->RoomCombo->itemText(5), "Kitchen");
    form->RoomCombo->setCurrentIndex(5);
    EXPECT_EQ(form->Place().Room, 5);

    // Room 5 and cabinet 5 are different places, 0x05 and 0x85 in the low byte, so a change of
    // kind drops the number instead of carrying it over.
    form->CabinetRadio->setChecked(true);
    EXPECT_TRUE(form->Place().Cabinet);
    EXPECT_EQ(form->Place().Room, 0) << "room and cabinet numbers are not shared";
    EXPECT_FALSE(form->CabinetCombo->isHidden());
    EXPECT_TRUE(form->RoomCombo->isHidden());
    EXPECT_EQ(form->CabinetCombo->itemText(5), "Cabinet A");

    // A new section empties floor and room.
    form->SectionCombo->setCurrentIndex(4);
    EXPECT_EQ(form->Place().Floor, 0);
    EXPECT_EQ(form->FloorCombo->currentIndex(), 0);
    EXPECT_FALSE(form->RoomRadio->isEnabled());
    // The project names nothing in section 4, so its floor shows as a bare number.
    EXPECT_EQ(form->FloorCombo->itemText(2), "2");

    // The move to section 4 emptied the lower levels, so the path is chosen anew from the top.
    form->SectionCombo->setCurrentIndex(3);
    form->FloorCombo->setCurrentIndex(2);
    form->CabinetRadio->setChecked(true);
    form->CabinetCombo->setCurrentIndex(5);
    form->UserGroupList->item(1)->setCheckState(Qt::Checked);
    form->DefaultGroupList->item(0)->setCheckState(Qt::Checked);
    form->OKButtonClick();
    EXPECT_TRUE(filter.Enabled);
    EXPECT_TRUE(filter.WithPlaceEnabled);
    // Section 3, floor 2 and cabinet 5 pack to 0x03, 0x02 and 0x80 + 5 = 0x85. The mask covers all
    // three bytes because all three levels are chosen.
    EXPECT_EQ(filter.PlaceID, 0x030285u);
    EXPECT_EQ(filter.PlaceMask, 0xFFFFFFu);
    // Default group 0 gives 0x0001 and user group 1 gives 0x0200: the eight default groups take
    // the low byte and the user groups follow from bit 8.
    EXPECT_EQ(filter.GroupsMask, 0x0201u);

    // Opened again: the place is shown as written.
    auto again = Open();
    EXPECT_TRUE(again->WithPlaceBox->isChecked());
    EXPECT_EQ(again->SectionCombo->currentIndex(), 3);
    EXPECT_EQ(again->FloorCombo->currentIndex(), 2);
    EXPECT_TRUE(again->CabinetRadio->isChecked());
    EXPECT_EQ(again->CabinetCombo->currentIndex(), 5);
    EXPECT_EQ(again->UserGroupList->item(1)->checkState(), Qt::Checked);
}

TEST_F(TreeViewFilterSetupFormTest, DisabledChannelsBoxOnlyWhereBothDirectionsOrAlreadySet) {
    TTOLKTreeFilter inputs(0, true, false, false);
    TTreeViewFilterSetupForm hidden(nullptr, &inputs, devices.get(), &project);
    EXPECT_TRUE(hidden.ShowDisabledObjBox->isHidden());
    // Once the flag is set the box has to be offered for a single direction too, or this dialog
    // could not take the flag back.
    inputs.DisableObjects = true;
    TTreeViewFilterSetupForm shown(nullptr, &inputs, devices.get(), &project);
    EXPECT_FALSE(shown.ShowDisabledObjBox->isHidden());
    shown.ShowDisabledObjBox->setChecked(false);
    shown.OKButtonClick();
    EXPECT_FALSE(inputs.DisableObjects);
}

// The filter tool of the project tree opens the dialog; on OK the tree shows the chosen family only.
TEST(TreeFilterTool, ProjectTreeFiltersByTheChosenFamily) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(1000, 640);
    form.show();
    QApplication::processEvents();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* relay = project_builder::AddDevice(project, 0xBC0001, 1);
    TTOLKElement* dimmer = project_builder::AddDevice(project, 0x3A0001, 2);
    ASSERT_TRUE(relay && dimmer);
    TMainWindowCore& core = *form.Core();
    core.RefreshTrees();
    core.ProjectTreeSetup.NodeCmd(50, nullptr);
    // The dimmer has to be found before filtering, so that the later miss says something about the
    // filter.
    ASSERT_GE(core.LeftTreeSearchAndSelectID(dimmer->ID, &core.ProjectTree), 0);

    // Both tool bars carry the filter tool.
    for (TTreesPanel* panel : {form.LeftTreesPanel(), form.RightTreesPanel()})
        ASSERT_NE(panel->TopPanel()->Button(31), nullptr);
    core.ProjectTreeSetup.ttpAllUpdate(nullptr, true, false);
    EXPECT_TRUE(form.LeftTreesPanel()->TopPanel()->Button(31)->isVisible());
    EXPECT_FALSE(form.LeftTreesPanel()->TopPanel()->Button(31)->isChecked()) << "no filter yet";
    bool seen = false;
    // Queued before the click because the dialog is modal: OnToolClick returns only once it has
    // closed, and this callback runs in the dialog's own event loop. OKButtonClick ends that loop,
    // and seen proves afterwards that the dialog came up.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<TTreeViewFilterSetupForm*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "Tree filter");
        for (int i = 0; i < dialog->FCList->count(); ++i)
            if (dialog->FCList->item(i)->text() == QString::fromStdString(TreeFilterFamilyText(nullptr, 0xBC)))
                dialog->FCList->item(i)->setCheckState(Qt::Checked);
        dialog->OKButtonClick();
    });
    TTreeToolPanel& tools = *form.LeftTreesPanel()->TopPanel();
    ASSERT_TRUE(tools.OnToolClick);
    tools.OnToolClick(1031);
    ASSERT_TRUE(seen);
    ASSERT_NE(core.ProjectTreeSetup.Filter, nullptr);
    EXPECT_TRUE(core.ProjectTreeSetup.Filter->FCEnabled);
    EXPECT_TRUE(core.ProjectTreeSetup.Filter->Enabled);
    EXPECT_LT(core.LeftTreeSearchAndSelectID(dimmer->ID, &core.ProjectTree), 0) << "filtered out";
    EXPECT_GE(core.LeftTreeSearchAndSelectID(relay->ID, &core.ProjectTree), 0);
    core.ProjectTreeSetup.ttpAllUpdate(nullptr, true, false);
    EXPECT_TRUE(tools.Button(31)->isChecked()) << "an active filter shows down";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
