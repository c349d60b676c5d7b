/*
 * Exercises the sorted, doubly linked list of places a project keeps in Config.PlaceArray and the
 * texts made from it: names, path texts, device labels and the answers of the places port. A place
 * ID packs section, floor and room into one byte each, 0x010203 being room 1/2/3, and bit 0x80 of
 * the low byte marks a cabinet. Tests build the list with AddPlaceElement and compare it through
 * ListOf. The main project and the place clipboard live outside the fixture, so tests that use
 * them first expect them empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/app/main_project_places_port.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/support/placed.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Places = std::vector<std::pair<uint32_t, std::string>>;

// Flattens the list in its own order, so a wrong sort shows in the comparison. The back link is
// checked at each step because inserting and deleting have to mend both directions; for the first
// entry it must be null.
Places ListOf(const TTOLKProjectFile& project) {
    Places places;
    const TTOLKPlaceElement* prev = nullptr;
    for (const TTOLKPlaceElement* p = project.Config.PlaceArray.get(); p; p = p->Dalsi.get()) {
        EXPECT_EQ(p->Predchozi, prev) << "back link of " << p->ID;
        prev = p;
        places.emplace_back(p->ID, p->Text);
    }
    return places;
}

class ProjectPlaces : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        project.Clear();  // group 0 takes its name from the language now loaded
    }
    // Device group 2 "Lights", section 1 "Hall" and room 1/2/3 "Office" (floor 1/2 unnamed).
    void NameLightsHallOffice() {
        project.Config.DeviceGroupName[2] = "Lights";
        project.AddPlaceElement(0x010000, "Hall");
        project.AddPlaceElement(0x010203, "Office");
    }
    TTOLKProjectFile project;
};

TEST_F(ProjectPlaces, AddingAPlaceCreatesItsMissingLevelsInOrder) {
    struct Case {
        uint32_t id;
        Places expected;
    };
    // Low byte 0x85 is 0x80 plus 5, hence cabinet 5, which still needs section 1 and floor 1/2
    // above it. In 0x010005 the floor byte is 0, which stands for no floor, so only the section is
    // created above the room.
    const Case cases[] = {
        {0x010205, {{0x010000, "Section 1"}, {0x010200, "Floor 1/2"}, {0x010205, "Room 1/2/5"}}},
        {0x010285, {{0x010000, "Section 1"}, {0x010200, "Floor 1/2"}, {0x010285, "Cabinet 1/2/5"}}},
        {0x010005, {{0x010000, "Section 1"}, {0x010005, "Room 1/0/5"}}},
        {0x030000, {{0x030000, "Section 3"}}},
    };
    for (const Case& c : cases) {
        TTOLKProjectFile p;
        ASSERT_NE(p.AddPlaceElement(c.id, {}), nullptr);
        EXPECT_EQ(ListOf(p), c.expected) << std::hex << c.id;
    }
    EXPECT_EQ(project.AddPlaceElement(0, "x"), nullptr);
}

TEST_F(ProjectPlaces, ListStaysSortedAndNamedPlacesKeepTheirText) {
    project.AddPlaceElement(0x020101, "Kitchen");
    project.AddPlaceElement(0x010000, "Hall");
    project.AddPlaceElement(0x020100, {});
    project.AddPlaceElement(0x010181, "Board");
    // Adding an ID that is already in the list gives back the existing entry instead of a second
    // one.
    TTOLKPlaceElement* same = project.AddPlaceElement(0x020101, {});
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->Text, "Kitchen") << "an empty text keeps the name";
    EXPECT_EQ(ListOf(project), (Places{{0x010000, "Hall"},
                                       {0x010100, "Floor 1/1"},
                                       {0x010181, "Board"},
                                       {0x020000, "Section 2"},
                                       {0x020100, "Floor 2/1"},
                                       {0x020101, "Kitchen"}}));
}

TEST_F(ProjectPlaces, DeletingASectionOrFloorTakesWhatLiesBelow) {
    for (const uint32_t id : {0x010101u, 0x010102u, 0x010201u, 0x020101u}) project.AddPlaceElement(id, {});
    // Adding an existing place with an empty text serves here as a lookup by ID. Rooms 1/1/1 and
    // 1/1/2 go with floor 1/1, while floor 1/2 of the same section stays.
    project.DeletePlaceElement(project.AddPlaceElement(0x010100, {}));
    EXPECT_EQ(ListOf(project), (Places{{0x010000, "Section 1"},
                                       {0x010200, "Floor 1/2"},
                                       {0x010201, "Room 1/2/1"},
                                       {0x020000, "Section 2"},
                                       {0x020100, "Floor 2/1"},
                                       {0x020101, "Room 2/1/1"}}));
    // The head of the list is section 1, so PlaceArray itself has to move on to section 2, whose
    // back link must become null.
    project.DeletePlaceElement(project.Config.PlaceArray.get());
    EXPECT_EQ(ListOf(project), (Places{{0x020000, "Section 2"}, {0x020100, "Floor 2/1"}, {0x020101, "Room 2/1/1"}}));
    project.DeletePlaceElement(project.AddPlaceElement(0x020101, {}));
    EXPECT_EQ(ListOf(project), (Places{{0x020000, "Section 2"}, {0x020100, "Floor 2/1"}}));
}

TEST_F(ProjectPlaces, NamesFallBackToNumbers) {
    struct Case {
        uint32_t mask;
        bool alt;
        std::string expected;
    };
    // The mask picks the level: 0x010205 with 0xFFFF00 gives floor 0x010200, whose own number is
    // 2, hence (2). The number replaces a missing name only when the last argument is true.
    const Case unnamed[] = {
        {0xFF0000, true, "(1)"}, {0xFFFF00, true, "(2)"}, {0xFFFFFF, true, "(5)"}, {0xFFFFFF, false, ""}};
    for (const Case& c : unnamed) EXPECT_EQ(project.GetProjectPlaceName(0x010205, c.mask, c.alt), c.expected);
    EXPECT_EQ(project.GetProjectPlaceName(0x010005, 0xFFFF00, true), "") << "floor 0 has no number";
    project.AddPlaceElement(0x010205, "Office");
    EXPECT_EQ(project.GetProjectPlaceName(0x010205, 0xFFFFFF, true), "Office");
    EXPECT_EQ(project.GetProjectPlaceName(0x010205, 0xFF0000, true), "Section 1");

    // The free function reads the main project and not the fixture's, so this check has to run
    // before InitMainProject creates one.
    EXPECT_EQ(ProjectPlaceName(0x010205, 0xFFFFFF, true), "?") << "no main project";
    TTOLKProjectFile::InitMainProject()->AddPlaceElement(0x010205, "Lab");
    EXPECT_EQ(ProjectPlaceName(0x010205, 0xFFFFFF, true), "Lab");
}

TEST_F(ProjectPlaces, PathTextsListTheLevelsFromTheTop) {
    project.AddPlaceElement(0x010000, "Hall");
    project.AddPlaceElement(0x010205, "Office");
    const TTOLKPlaceElement* list = project.Config.PlaceArray.get();
    EXPECT_EQ(PlacePathText(list, 0x010205, true, true), "Hall\rFloor 1/2\rOffice");
    EXPECT_EQ(PlacePathText(list, 0x010205, false, true), "Office");
    EXPECT_EQ(PlacePathText(list, 0x010207, true, true), "Hall\rFloor 1/2\r(7)");
    EXPECT_EQ(PlacePathText(list, 0x050302, true, true), "(5)\r(3)\r(2)");
    // Without the number fallback, missing levels become empty texts but the separators stay, so
    // three levels still give two of them.
    EXPECT_EQ(PlacePathText(list, 0x050302, true, false), "\r\r");
    EXPECT_EQ(PlacePathText(list, 0x010300, true, true), "Hall\r(3)");
    EXPECT_EQ(PlacePathText(list, 0x010000, true, true), "Hall");
}

TEST_F(ProjectPlaces, ClearingAndThePartnerPlaceSetup) {
    project.Config.DeviceGroupName[3] = "Pumps";
    project.Config.UserGroupName[1] = "Night";
    project.AddPlaceElement(0x010101, {});
    project.ClearPlace();
    EXPECT_EQ(project.Config.DeviceGroupName[0], "Unsorted");
    EXPECT_EQ(project.Config.DeviceGroupName[3], "");
    EXPECT_EQ(project.Config.UserGroupName[1], "");
    EXPECT_EQ(project.Config.PlaceArray, nullptr);

    project.SetFenraskoProjectPlace();
    EXPECT_EQ(project.Config.DeviceGroupName[50], "Cell50");
    EXPECT_EQ(project.Config.DeviceGroupName[51], "");
    const Places places = ListOf(project);
    // Sections run from 0x41 (A) to 0x5A (Z), which makes 26, and a section counts 16 entries: its
    // own and floors 1 to 15. That puts floor 15 of A at index 15.
    ASSERT_EQ(places.size(), 26u * 16u);
    EXPECT_EQ(places[0], (std::pair<uint32_t, std::string>{0x410000, "A"}));
    EXPECT_EQ(places[15], (std::pair<uint32_t, std::string>{0x410F00, "15"}));
    EXPECT_EQ(places.back(), (std::pair<uint32_t, std::string>{0x5A0F00, "15"}));
}

TEST_F(ProjectPlaces, ClipboardCarriesEveryPartOfAPlacement) {
    EXPECT_TRUE(PlaceClipboardEmpty());
    EXPECT_FALSE(PlaceClipboardPaste().Enabled);
    TTOLKPlace place;
    place.Enabled = true;
    place.Section = 3;
    place.Floor = 1;
    place.Room = 7;
    place.Cabinet = true;
    place.Row = 2;
    place.Col = 4;
    place.DefGroup = 5;
    place.UserGroup = 0x8001;
    PlaceClipboardCopy(&place);
    // Section 3, floor 1 and a low byte of 0x80 for the cabinet plus room 7 give 0x030187.
    EXPECT_EQ(Ctx().placeClipboardPlace, 0x030187u);
    // From the top: column 4 and row 2 share a byte as 0x42, group 5 follows as 0x05, and the low
    // 16 bits are the user groups.
    EXPECT_EQ(Ctx().placeClipboardGroups, 0x42058001u);
    const TTOLKPlace pasted = PlaceClipboardPaste();
    EXPECT_TRUE(pasted.Enabled);
    EXPECT_EQ(pasted.Section, 3);
    EXPECT_EQ(pasted.Floor, 1);
    EXPECT_EQ(pasted.Room, 7);
    EXPECT_TRUE(pasted.Cabinet);
    EXPECT_EQ(pasted.Row, 2);
    EXPECT_EQ(pasted.Col, 4);
    EXPECT_EQ(pasted.DefGroup, 5);
    EXPECT_EQ(pasted.UserGroup, 0x8001);
    place.Enabled = false;
    PlaceClipboardCopy(&place);
    EXPECT_TRUE(PlaceClipboardEmpty());
}

// A device whose type name the test chooses.
class NamedDevice final : public TTOLKElement {
public:
    explicit NamedDevice(std::string type) : type_(std::move(type)) { ID = 0x3A12C4; }
    // Only label 63, from which the label generator takes the type name, is overridden; other
    // labels keep the base behaviour.
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override {
        return LabelID == 63 ? type_ : TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    }

private:
    std::string type_;
};

TEST_F(ProjectPlaces, LabelGeneratorDefaultAndMacros) {
    NamedDevice relay("Z9 Relay");
    NameLightsHallOffice();
    TTOLKPlace place = Placed(1, 0, 0);
    EXPECT_EQ(GenerateDeviceLabel(project.Config, "", relay, place, 2, 24), "Lights Hall - Relay");
    EXPECT_EQ(GenerateDeviceLabel(project.Config, "", relay, TTOLKPlace{}, -1, 24), "Relay");

    place.Floor = 2;
    place.Room = 3;
    struct Case {
        std::string macro;
        std::string expected;
    };
    const Case cases[] = {
        {"%i - %t ", "3A12C4 - Z9 Relay "},
        {"%I/%T", "3A 12C4/Relay"},
        {"%p", "Office"},
        {"%s|%f|%r", "Hall|Floor 1/2|Office"},
        {"%d%D", "LightsLights"},
        {"100%%%3.1x", "100%?"},
        {"%", "Lights Hall Floor 1/2 Office - Relay"},  // nothing came out: the default label
    };
    for (const Case& c : cases) EXPECT_EQ(GenerateDeviceLabel(project.Config, c.macro, relay, place, 2, 40), c.expected) << c.macro;
    EXPECT_EQ(GenerateDeviceLabel(project.Config, "%d", relay, place, 0, 31), "Unsorted");
    EXPECT_EQ(GenerateDeviceLabel(project.Config, "%D", relay, place, 0, 40), "Unsorted Hall Floor 1/2 Office - Relay")
        << "group 0 gives nothing: the default label";
    // The full label has 36 characters. Without the group it has 29 and without the section 24,
    // which just fits.
    EXPECT_EQ(GenerateDeviceLabel(project.Config, "", relay, place, 2, 24), "Floor 1/2 Office - Relay")
        << "parts left out whole, the room kept";
    place.Floor = 4;
    EXPECT_EQ(GenerateDeviceLabel(project.Config, "%f", relay, place, 2, 24), "(4)");
    // Each of these letters takes two bytes in UTF-8, so a limit of 2 leaves four bytes and splits
    // no letter.
    EXPECT_EQ(GenerateDeviceLabel(project.Config, "\xC4\x8D\xC4\x8D\xC4\x8D", relay, place, 2, 2), "\xC4\x8D\xC4\x8D")
        << "cut by characters";
}

// A default label longer than the slot leaves out whole parts in the order group, section,
// floor, type, so that the room stays; only a room name longer than the slot is cut.
TEST_F(ProjectPlaces, DefaultLabelFitsTheSlotAndKeepsTheRoom) {
    NamedDevice dimmer("Z9 Dimmer");
    NameLightsHallOffice();
    TTOLKPlace place = Placed(1, 2, 3);
    // Slots 30 and 25 are exact fits: the full label has 37 characters, 30 without the group and
    // 25 without the section as well. At 10 the 15 characters of room and type are too many, so
    // the type goes too.
    const struct {
        int slot;
        const char* label;
    } cases[] = {
        {40, "Lights Hall Floor 1/2 Office - Dimmer"},
        {30, "Hall Floor 1/2 Office - Dimmer"},
        {25, "Floor 1/2 Office - Dimmer"},
        {20, "Office - Dimmer"},
        {10, "Office"},
        {4, "Offi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenerateDeviceLabel(project.Config, "", dimmer, place, 2, c.slot), c.label) << c.slot;
    // Without a room the deepest level set is the one kept.
    place.Room = 0;
    EXPECT_EQ(GenerateDeviceLabel(project.Config, "", dimmer, place, 2, 20), "Floor 1/2 - Dimmer");
}

}  // namespace

namespace {

TEST_F(ProjectPlaces, PortAnswersFromTheMainProject) {
    TMainProjectPlacesPort port;
    EXPECT_TRUE(port.PlaceList().empty());
    TTOLKProjectFile* main = TTOLKProjectFile::InitMainProject();
    main->AddPlaceElement(0x010100, "Ground");
    main->Config.DeviceGroupName[9] = "Nine";
    const std::vector<TProjectPlaceEntry> list = port.PlaceList();
    // Section 1 was created above the floor and sorts before it, so Ground is found at index 1.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].ID, 0x010100u);
    EXPECT_EQ(list[1].Text, "Ground");
    EXPECT_EQ(port.GetDeviceGroupName(9, true), "Nine");
    EXPECT_EQ(port.GetDeviceGroupName(10, true), "(10)");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
