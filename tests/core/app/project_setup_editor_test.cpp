/*
 * Checks that the project setup editor works on the project directly, with no separate apply step:
 * a rename, an added place or a deleted place is in the project when the call returns, and iSaved
 * turns false to show it. Refused calls leave both alone. The tests set iSaved back to true
 * between steps to see which call clears it. Deleting a place also moves the devices standing in
 * it up to the level above and marks their names for writing. ShowEditForm is driven by a fake
 * dialog, so only its answers matter.
 */
#include "core/app/project_setup_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/place.h"
#include "tests/support/placed.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Answers as told and records the project it was shown on.
class FakeProjectSetupDialog final : public IProjectSetupDialog {
public:
    explicit FakeProjectSetupDialog(int answer) : answer_(answer) {}
    int Execute(TTOLKProjectFile& project) override {
        shownOn = &project;
        return answer_;
    }
    // Stays null until Execute is called, which is how a test tells that no dialog was shown.
    TTOLKProjectFile* shownOn = nullptr;

private:
    int answer_;
};

std::vector<uint32_t> PlaceIDs(const TTOLKProjectFile& project) {
    std::vector<uint32_t> ids;
    for (const TTOLKPlaceElement* p = project.Config.PlaceArray.get(); p; p = p->Dalsi.get()) ids.push_back(p->ID);
    return ids;
}

// Gives null for an ID that is not in the list, so a test that dereferences the result may ask
// only for a place that exists at that moment.
TTOLKPlaceElement* Place(TTOLKProjectFile& project, uint32_t id) {
    for (TTOLKPlaceElement* p = project.Config.PlaceArray.get(); p; p = p->Dalsi.get())
        if (p->ID == id) return p;
    return nullptr;
}

TEST(ProjectShowEditForm, OnlyOkMarksTheProjectChangedAndAnswersOne) {
    struct Case {
        const char* what;
        int answer;
        int32_t expected;
        bool changed;
    };
    const Case cases[] = {{"OK", mrOk, 1, true}, {"closed", mrCancel, 2, false}, {"none", mrNone, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTOLKProjectFile project;
        FakeProjectSetupDialog dialog(c.answer);
        EXPECT_EQ(TTOLKProjectFile::ShowEditForm(&project, &dialog, 0), c.expected);
        EXPECT_EQ(dialog.shownOn, &project);
        EXPECT_EQ(!project.iSaved, c.changed);
    }
}

TEST(ProjectShowEditForm, NoProjectOrNoDialogAnswersTwoWithoutShowing) {
    FakeProjectSetupDialog dialog(mrOk);
    EXPECT_EQ(TTOLKProjectFile::ShowEditForm(nullptr, &dialog, 0), 2);
    EXPECT_EQ(dialog.shownOn, nullptr);
    TTOLKProjectFile project;
    EXPECT_EQ(TTOLKProjectFile::ShowEditForm(&project, nullptr, 0), 2);
    // A new project starts with iSaved true, so true here means that nothing marked it changed.
    EXPECT_TRUE(project.iSaved);
}

TEST(ProjectSetupEditor, GroupRenamesChangeTheProjectAtOnceExceptDeviceGroupZero) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    TTOLKProjectFile project;
    TProjectSetupEditor editor(project);
    // Written past the editor, so group 0 holds a foreign name; PrepareShow has to put back the
    // text of the loaded language.
    project.Config.DeviceGroupName[0] = "typed over";
    editor.PrepareShow();
    EXPECT_EQ(project.Config.DeviceGroupName[0], "Unsorted");
    EXPECT_EQ(editor.DeviceGroupEntry(0), "0 Unsorted");

    EXPECT_FALSE(editor.RenameDeviceGroup(0, "Mine"));
    EXPECT_EQ(project.Config.DeviceGroupName[0], "Unsorted");
    EXPECT_TRUE(project.iSaved) << "a refused rename changes nothing";
    // User groups run from 0 to 15 and device groups from 0 to 255, so 16, 256 and -1 lie just
    // outside and must be refused without touching the project.
    EXPECT_FALSE(editor.RenameUserGroup(16, "beyond"));
    EXPECT_FALSE(editor.RenameDeviceGroup(256, "beyond"));
    EXPECT_FALSE(editor.RenameUserGroup(-1, "before"));
    EXPECT_TRUE(project.iSaved);

    EXPECT_TRUE(editor.RenameUserGroup(15, "Night"));
    EXPECT_EQ(editor.UserGroupEntry(15), "15 Night");
    EXPECT_FALSE(project.iSaved) << "the rename is in the project, so the project is changed";
    project.iSaved = true;
    EXPECT_TRUE(editor.RenameDeviceGroup(255, "Pumps"));
    EXPECT_EQ(project.Config.DeviceGroupName[255], "Pumps");
    EXPECT_FALSE(project.iSaved);
    EXPECT_EQ(TProjectSetupEditor::DefaultGroupEntry(3), "3 Default group 3");
}

TEST(ProjectSetupEditor, PlacesAddRenameAndDeleteWithEverythingBelow) {
    TTOLKProjectFile project;
    TProjectSetupEditor editor(project);
    TPlaceAddResult added = editor.AddPlace(TPlaceKind::Section, nullptr);
    ASSERT_EQ(added.status, TPlaceAddResult::Added);
    EXPECT_EQ(added.place->ID, 0x010000u);
    EXPECT_FALSE(project.iSaved);

    for (uint32_t id : {0x010200u, 0x010203u, 0x010285u, 0x020000u, 0x020100u}) project.AddPlaceElement(id, {});
    // The selected cabinet only says which floor is meant. Rooms and cabinets are numbered apart:
    // the highest room of floor 1/2 is 3, so the new one is 4, while the cabinet added next
    // follows 0x85 and becomes 0x86.
    added = editor.AddPlace(TPlaceKind::Room, Place(project, 0x010285));
    ASSERT_EQ(added.status, TPlaceAddResult::Added);
    EXPECT_EQ(added.place->ID, 0x010204u) << "a room of the cabinet's floor, not a cabinet";
    added = editor.AddPlace(TPlaceKind::Cabinet, Place(project, 0x010203));
    EXPECT_EQ(added.place->ID, 0x010286u);

    project.iSaved = true;
    editor.RenamePlace(*Place(project, 0x010204), "Kitchen");
    EXPECT_EQ(Place(project, 0x010204)->Text, "Kitchen");
    EXPECT_FALSE(project.iSaved);

    project.iSaved = true;
    editor.DeletePlace(*Place(project, 0x010000));
    EXPECT_EQ(PlaceIDs(project), (std::vector<uint32_t>{0x020000, 0x020100}));
    EXPECT_FALSE(project.iSaved);
    editor.DeletePlace(*Place(project, 0x020100));
    EXPECT_EQ(PlaceIDs(project), (std::vector<uint32_t>{0x020000}));
}

// A placement with a row and user groups, which a deleted place leaves as they are.
TTOLKPlace PlacedWithGroups(int32_t section, int32_t floor, int32_t room, bool cabinet = false) {
    TTOLKPlace place = Placed(section, floor, room, cabinet);
    place.Row = 2;
    place.UserGroup = 0x8001;
    return place;
}

// Section, floor and room a label of a device stands in, -1 for no placement of its own.
std::vector<int32_t> Where(TTOLKElement& e, int32_t label) {
    const TTOLKPlace* p = e.GetUmisteni(label, true);
    // A placement that is there but not enabled counts as none. The one-element result stays
    // distinct from {0, 0, 0}, an enabled placement with no level left.
    if (!p || !p->Enabled) return {-1};
    return {p->Section, p->Floor, p->Room};
}

// A place deleted while devices stand in it leaves none of them pointing at it: they keep the
// levels above it (and the rest of the placement) and their names are to be written.
TEST(ProjectSetupEditor, DeletingAPlaceTakesItFromTheDevicesThatStandInIt) {
    using W = std::vector<int32_t>;
    struct Case {
        const char* what;
        uint32_t place;
        int32_t used;
        W roomDevice, floorDevice, cabinetChannel, otherSection;
    };
    // The count is of devices, not placements: onFloor stands on floor 1/2 with both itself and
    // its channel 0 but counts once, so together with inRoom the floor case gives 2. Deleting the
    // section leaves no level above it, so all three become 0 while the placement stays enabled.
    // Room 3 and cabinet 1 share a floor, yet deleting one does not move what stands in the other.
    const Case cases[] = {
        {"room", 0x010203, 1, {1, 2, 0}, {1, 2, 0}, {1, 2, 1}, {2, 1, 0}},
        {"cabinet", 0x010281, 1, {1, 2, 3}, {1, 2, 0}, {1, 2, 0}, {2, 1, 0}},
        {"floor", 0x010200, 2, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}},
        {"section", 0x010000, 2, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 1, 0}},
        {"an empty section", 0x030000, 0, {1, 2, 3}, {1, 2, 0}, {1, 2, 1}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTOLKProjectFile project;
        for (uint32_t id : {0x010203u, 0x010281u, 0x020100u, 0x030000u}) project.AddPlaceElement(id, {});
        TTOLKElement* inRoom = project.Elements->Add(MakeProjectDevice(0x200101, 2));
        inRoom->NastavUmisteni(-1, PlacedWithGroups(1, 2, 3));
        TTOLKElement* onFloor = project.Elements->Add(MakeProjectDevice(0x200102, 2));
        onFloor->NastavUmisteni(-1, PlacedWithGroups(1, 2, 0));
        TTOLKPlace channel = PlacedWithGroups(1, 2, 1, true);
        channel.Channel = true;
        onFloor->NastavUmisteni(0, channel);
        TTOLKElement* elsewhere = project.Elements->Add(MakeProjectDevice(0x200103, 2));
        elsewhere->NastavUmisteni(-1, PlacedWithGroups(2, 1, 0));
        TTOLKElement* unplaced = project.Elements->Add(MakeProjectDevice(0x200104, 2));
        // All start as read, so an msChange found later comes from the deletion and not from
        // placing the devices above.
        for (TTOLKElement* e : {inRoom, onFloor, elsewhere, unplaced}) e->MemOBJName.State = msRead;
        TProjectSetupEditor editor(project);

        EXPECT_EQ(editor.DevicesInPlace(*Place(project, c.place)), c.used);
        EXPECT_EQ(editor.DeletePlace(*Place(project, c.place)), c.used);
        EXPECT_EQ(Place(project, c.place), nullptr);
        EXPECT_EQ(Where(*inRoom, -1), c.roomDevice);
        EXPECT_EQ(Where(*onFloor, -1), c.floorDevice);
        EXPECT_EQ(Where(*onFloor, 0), c.cabinetChannel);
        EXPECT_EQ(Where(*elsewhere, -1), c.otherSection);
        EXPECT_EQ(Where(*unplaced, -1), W{-1});
        const TTOLKPlace* kept = onFloor->GetUmisteni(0, true);
        EXPECT_TRUE(kept->Cabinet && kept->Row == 2 && kept->UserGroup == 0x8001) << "the rest of the placement stays";
        const int32_t written = (inRoom->MemOBJName.State == msChange) + (onFloor->MemOBJName.State == msChange) +
                                (elsewhere->MemOBJName.State == msChange) + (unplaced->MemOBJName.State == msChange);
        EXPECT_EQ(written, c.used) << "only the devices that moved are to be written";
    }
}

TEST(ProjectSetupEditor, FullLevelAddsNothing) {
    TTOLKProjectFile project;
    // 0xFF is the highest number a section byte can hold. Lower numbers are free, but a new place
    // is numbered after the highest one, so no index is left. AddPlaceElement on the project
    // itself leaves iSaved true, so the check at the end speaks for the editor alone.
    project.AddPlaceElement(0xFF0000, "Last");
    TProjectSetupEditor editor(project);
    const TPlaceAddResult added = editor.AddPlace(TPlaceKind::Section, nullptr);
    EXPECT_EQ(added.status, TPlaceAddResult::NoFreeIndex);
    EXPECT_EQ(added.place, nullptr);
    EXPECT_EQ(PlaceIDs(project), std::vector<uint32_t>{0xFF0000});
    EXPECT_TRUE(project.iSaved);
}

TEST(ProjectSetupEditor, TreeParentsAndIcons) {
    // The parent is the ID with its lowest set level cleared. The cabinet bit belongs to the room
    // byte, so 0x030485 loses 0x85 as a whole and gives floor 0x030400. A section has nothing
    // above it and gives 0.
    EXPECT_EQ(TProjectSetupEditor::ParentPlaceID(0x030000), 0u);
    EXPECT_EQ(TProjectSetupEditor::ParentPlaceID(0x030400), 0x030000u);
    EXPECT_EQ(TProjectSetupEditor::ParentPlaceID(0x030405), 0x030400u);
    EXPECT_EQ(TProjectSetupEditor::ParentPlaceID(0x030485), 0x030400u);
    EXPECT_EQ(ProjectSetupIconBase(false, "CZ"), 0);
    EXPECT_EQ(ProjectSetupIconBase(false, "EN"), 8);
    EXPECT_EQ(ProjectSetupIconBase(true, "EN"), 16);
    // The node adds its level to the base of the icon set: 2 for a section, 3 for a floor, 4 for a
    // room and 5 for a cabinet, so a cabinet on base 8 gets 13.
    EXPECT_EQ(PlaceNodeIcon(8, 0x010000), 10);
    EXPECT_EQ(PlaceNodeIcon(8, 0x010100), 11);
    EXPECT_EQ(PlaceNodeIcon(8, 0x010101), 12);
    EXPECT_EQ(PlaceNodeIcon(8, 0x010181), 13);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
