// The placement dialog without its window: what it shows, what its handlers change and what OK
// stores in the device.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/place_setup_model.h"
#include "core/app/project_file.h"
#include "core/app/utf16_text_cut.h"
#include "core/model/element.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "core/platform/code_page.h"
#include "tests/support/fake_ports.h"
#include "tests/support/placed.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int kObjects = 4;

// A device named "Z9 Relay" that records what the dialog stores in it.
class RecordingDevice final : public TTOLKElement {
public:
    // slots: name slots of the device and of the first slots - 1 objects.
    explicit RecordingDevice(int slots = kObjects + 1) {
        // The generator test expects these digits in the label made from the ID directive.
        ID = 0x3A12C4;
        Platny = true;
        ArrayIdent = laReal;
        CMDIMode = cmdiNormal;
        IDNum = kObjects;
        ObjNum = kObjects;
        CheckObjectCount(true, true, false);
        // With 0 slots the name memory is empty, and with 1 it holds the device's name but none of
        // the objects' names.
        MemOBJName.Mem.assign(static_cast<size_t>(slots) * kNameSlotSize, 0);
        MemOBJName.Length = slots * kNameSlotSize;
        // A name memory marked as read is what lets OK store labels and placements; a test of the
        // refusal overwrites this state.
        MemOBJName.State = msRead;
        MemBase.State = msRead;
    }
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override {
        // Label 63 is the type name that titles and generated labels use. Other labels go to the
        // base class, so a stored label can be read back.
        return LabelID == 63 ? "Z9 Relay" : TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    }
    int32_t NastavNazev(int32_t LabelID, const std::string& InNazev) override {
        // Noted before the base class does the work, so the list shows each attempt to store,
        // whatever its result.
        labelsStored.push_back(LabelID);
        return TTOLKElement::NastavNazev(LabelID, InNazev);
    }
    int32_t NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) override {
        placesStored.push_back(LabelID);
        return TTOLKElement::NastavUmisteni(LabelID, InPlace);
    }
    // Label IDs in the order of the calls: -1 is the device itself, 0 and up are the indexes of
    // its objects.
    std::vector<int32_t> labelsStored;
    std::vector<int32_t> placesStored;
};

// Location fields and groups; Channel is the model's own business.
void ExpectSamePlace(const TTOLKPlace& a, const TTOLKPlace& b) {
    EXPECT_EQ(a.Enabled, b.Enabled);
    EXPECT_EQ(a.Section, b.Section);
    EXPECT_EQ(a.Floor, b.Floor);
    EXPECT_EQ(a.Room, b.Room);
    EXPECT_EQ(a.Cabinet, b.Cabinet);
    EXPECT_EQ(a.Row, b.Row);
    EXPECT_EQ(a.Col, b.Col);
    EXPECT_EQ(a.DefGroup, b.DefGroup);
    EXPECT_EQ(a.UserGroup, b.UserGroup);
}

std::vector<std::string> Texts(const TPlaceComboItems& items) {
    std::vector<std::string> texts;
    for (const TPlaceComboItem& item : items) texts.push_back(item.text);
    return texts;
}

class PlaceSetupModelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        project.Clear();
        project.AddPlaceElement(0x010000, "Hall");
        project.AddPlaceElement(0x010200, "Ground");
        project.AddPlaceElement(0x010205, "Kitchen");
        // The last byte 0x83 is 0x80 for a cabinet plus the number 3, so Board is cabinet 3 on the
        // same floor as room 5.
        project.AddPlaceElement(0x010283, "Board");
        project.AddPlaceElement(0x020000, "Garage");
        project.Config.DeviceGroupName[2] = "Lights";
    }
    // The model works on the fixture's own Config, so a macro changed there after opening is used
    // by the next generated label.
    TPlaceSetupModel Open(TEIOClass& eio) { return TPlaceSetupModel(eio, &project.Config); }

    TTOLKProjectFile project;
    RecordingDevice device;
};

TEST_F(PlaceSetupModelTest, ShowsTheDevicePlacementInNamedPlaces) {
    device.NastavUmisteni(-1, Placed(1, 2, 3, true));
    device.NastavNazev(-1, "Pump");
    device.SetDeviceGroup(2);
    TPlaceSetupModel model = Open(device);
    // A reference into the model: after a handler has run, the same name shows the new state.
    const TPlaceSetupView& v = model.View();
    EXPECT_EQ(v.title, "Placement - Z9 Relay");
    EXPECT_EQ(v.labelCaption, "Device label");
    EXPECT_EQ(v.noneCaption, "Not placed");
    EXPECT_TRUE(v.deviceGroupEnabled);
    EXPECT_EQ(v.deviceGroupIndex, 2);
    EXPECT_EQ(model.DeviceGroupItems()[0], "Unsorted");
    EXPECT_EQ(model.DeviceGroupItems()[2], "Lights");
    // Device group 3 has no name in the project, so its number is shown.
    EXPECT_EQ(model.DeviceGroupItems()[3], "3");
    EXPECT_EQ(model.DefaultGroupItems()[7], "Default group 7");
    // Positions count from 0 and the shown numbers from 1, so the sixteenth group sits at 15.
    EXPECT_EQ(model.UserGroupItems()[15], "16");
    EXPECT_EQ(v.label, "Pump");
    // A placement shares the slot with the label and leaves 24 characters; without one the limit
    // is 31.
    EXPECT_EQ(v.labelMaxLength, 24);
    EXPECT_TRUE(v.placeSet);
    EXPECT_EQ(Texts(v.sections), (std::vector<std::string>{"-", "Hall", "Garage"}));
    EXPECT_EQ(v.sections[v.sectionIndex].value, 1);
    EXPECT_EQ(Texts(v.floors), (std::vector<std::string>{"-", "Ground"}));
    // An index is a position in the list and the value is the place number: Ground is at position
    // 1 but is floor 2.
    EXPECT_EQ(v.floors[v.floorIndex].value, 2);
    EXPECT_TRUE(v.cabinet);
    EXPECT_EQ(Texts(v.rooms), (std::vector<std::string>{"-", "Kitchen"}));
    EXPECT_EQ(Texts(v.cabinets), (std::vector<std::string>{"-", "Board"}));
    // One index serves both the room list and the cabinet list; the cabinet flag says which of
    // them it points into.
    EXPECT_EQ(v.cabinets[v.roomIndex].value, 3);
    EXPECT_TRUE(v.floorEnabled);
    EXPECT_TRUE(v.roomEnabled);
    // Opening must leave the change flags clear, or OK would store things the user did not touch.
    EXPECT_FALSE(model.LabelChange || model.PlaceChange || model.DeviceGroupChange);
}

TEST_F(PlaceSetupModelTest, NumbersWithoutAPlaceAndTheRefillRule) {
    // Neither floor 7 nor room 9 is a named place. Each gets an entry in brackets, so that the
    // stored number can still be shown and selected.
    device.NastavUmisteni(-1, Placed(1, 7, 9));
    TPlaceSetupModel model = Open(device);
    const TPlaceSetupView& v = model.View();
    EXPECT_EQ(Texts(v.floors), (std::vector<std::string>{"-", "Ground", "(7)"}));
    EXPECT_EQ(v.floorIndex, 2);
    EXPECT_EQ(Texts(v.rooms), (std::vector<std::string>{"-", "(9)"}));

    // The floor list is refilled only for another section: "(7)" stays on a floor change.
    model.FloorComboChange(2);
    EXPECT_EQ(Texts(v.floors), (std::vector<std::string>{"-", "Ground", "(7)"}));
    // The handler takes the floor number, not the list position: position 2 is "(7)", while number
    // 2 is Ground, the floor that has Kitchen.
    EXPECT_EQ(Texts(v.rooms), (std::vector<std::string>{"-", "Kitchen"})) << "rooms follow the floor";
    // Garage has no floors, so only the dash is left, and the old floor number is dropped together
    // with its "(7)" entry.
    model.SectionComboChange(2);
    EXPECT_EQ(Texts(v.floors), (std::vector<std::string>{"-"}));
    EXPECT_FALSE(v.roomEnabled) << "no floor chosen";

    // A double click on the middle panel lists every number, the named places by their names.
    model.SectionComboChange(1);
    model.StredniPanelDblClick();
    EXPECT_TRUE(model.AllPlaces);
    // Zero plus the numbers 1 to 255, so here the position equals the place number.
    ASSERT_EQ(v.floors.size(), 256u);
    EXPECT_EQ(v.floors[2].text, "Ground");
    EXPECT_EQ(v.floors[3].text, "(3)");
    EXPECT_EQ(Texts(v.sections), (std::vector<std::string>{"-", "Hall", "Garage"})) << "sections stay as opened";
    model.FloorComboChange(2);
    // Rooms and cabinets have seven bits for the number, hence 0 to 127 in each list.
    ASSERT_EQ(v.rooms.size(), 128u);
    EXPECT_EQ(v.rooms[5].text, "Kitchen");
    EXPECT_EQ(v.cabinets[3].text, "Board");
}

TEST_F(PlaceSetupModelTest, ChoosingALevelClearsTheLevelsBelow) {
    device.NastavUmisteni(-1, Placed(1, 2, 5));
    TPlaceSetupModel model = Open(device);
    // Choosing the section that is already set must not count as a change, or floor 2 and room 5
    // would be lost.
    model.SectionComboChange(1);
    EXPECT_EQ(model.EditPlace.Room, 5) << "the same section keeps floor and room";
    model.SectionComboChange(2);
    EXPECT_EQ(model.EditPlace.Section, 2);
    EXPECT_EQ(model.EditPlace.Floor, 0);
    EXPECT_EQ(model.EditPlace.Room, 0);

    model.SectionComboChange(1);
    model.FloorComboChange(2);
    model.RoomCabinetComboChange(5);
    // Floor 3 is not a named place but is still accepted, and leaving floor 2 clears room 5.
    model.FloorComboChange(3);
    EXPECT_EQ(model.EditPlace.Room, 0);
    model.FloorComboChange(2);
    model.RoomCabinetComboChange(5);
    // Rooms and cabinets are numbered apart, so room 5 means nothing as a cabinet and the number
    // goes back to 0.
    model.RoomCabinetRadioClick(true);
    EXPECT_TRUE(model.EditPlace.Cabinet);
    EXPECT_EQ(model.EditPlace.Room, 0);
    EXPECT_TRUE(model.View().cabinet);
    model.RowComboChange(2);
    // A combo position of -1, with nothing selected, is stored as 0.
    model.ColComboChange(-1);
    // The arguments are bit masks of the default and user groups: 0x05 has bits 0 and 2, 0x8001
    // has bits 0 and 15.
    model.GroupListClick(0x05, 0x8001);
    EXPECT_EQ(model.EditPlace.Row, 2);
    EXPECT_EQ(model.EditPlace.Col, 0);
    EXPECT_EQ(model.EditPlace.DefGroup, 0x05);
    EXPECT_TRUE(model.PlaceChange);
}

TEST_F(PlaceSetupModelTest, WithoutAPlaceTheLocationHandlersDoNothing) {
    TPlaceSetupModel model = Open(device);
    const TPlaceSetupView& v = model.View();
    EXPECT_FALSE(v.placeSet);
    EXPECT_FALSE(v.placeControlsEnabled);
    EXPECT_FALSE(v.floorEnabled);
    // The handlers are called directly although their controls are disabled, so the model itself
    // has to ignore them while the placement is off.
    model.SectionComboChange(1);
    model.RowComboChange(3);
    model.GroupListClick(1, 1);
    model.RoomCabinetRadioClick(true);
    EXPECT_EQ(model.EditPlace.Section, 0);
    EXPECT_EQ(model.EditPlace.Row, 0);
    EXPECT_EQ(model.EditPlace.DefGroup, 0);
    EXPECT_FALSE(model.EditPlace.Cabinet);
    EXPECT_FALSE(model.PlaceChange);
    // Switching the placement on opens the controls level by level: the floor waits for a section
    // and the room for a floor.
    model.SetButtonClick();
    EXPECT_TRUE(v.placeControlsEnabled);
    EXPECT_FALSE(v.floorEnabled) << "no section chosen";
    model.SectionComboChange(1);
    EXPECT_TRUE(v.floorEnabled);
    EXPECT_FALSE(v.roomEnabled);
    model.RoomCabinetComboChange(5);
    EXPECT_EQ(model.EditPlace.Room, 0) << "the room combo is disabled without a floor";
}

TEST_F(PlaceSetupModelTest, LabelIsCutWhenThePlaceTakesItsRoom) {
    // 30 characters fit the limit of 31 without a placement but not the 24 that remain with one.
    device.NastavNazev(-1, std::string(30, 'L'));
    TPlaceSetupModel model = Open(device);
    EXPECT_EQ(model.View().label, std::string(30, 'L'));
    EXPECT_EQ(model.View().labelMaxLength, 31);
    model.SetButtonClick();
    EXPECT_EQ(model.View().label, std::string(24, 'L'));
    EXPECT_EQ(model.View().labelMaxLength, 24);
    EXPECT_TRUE(model.View().labelCut);
    // The cut counts as an edit of the label. Without this flag OK would store the placement and
    // leave the long label where its room is needed.
    EXPECT_TRUE(model.LabelChange);
    model.OKButtonClick();
    EXPECT_EQ(device.Nazev(-1, false, false, false), std::string(24, 'L'));
    EXPECT_TRUE(device.GetUmisteni(-1, true)->Enabled);
}

// Taking the place away frees the slot's room before the longer label is written.
TEST_F(PlaceSetupModelTest, ALongLabelTypedAfterRemovingThePlaceIsKeptWhole) {
    device.NastavUmisteni(-1, Placed(1, 2, 5));
    TPlaceSetupModel model = Open(device);
    // This raises the limit from 24 to 31 before the typing, so the 28 characters are not cut on
    // entry.
    model.NoneButtonClick();
    const std::string label = "Boiler room pump, north wall";  // 28 characters
    model.LabelEditChange(label);
    model.OKButtonClick();
    EXPECT_EQ(device.Nazev(-1, false, false, false), label);
    EXPECT_FALSE(device.GetUmisteni(-1, true)->Enabled);
}

TEST_F(PlaceSetupModelTest, LabelsOfAnyContentAreCutOnACharacterBoundary) {
    const std::string smile = "\xF0\x9F\x98\x80";  // two UTF-16 units
    struct Case {
        std::string typed;
        std::string expected;
    };
    // With room for 24 bytes the emoji needs 5: 19 + 5 = 24 fits, 22 + 5 = 27 does not. The cut
    // ends at the first character that does not fit, so the "b" goes too, although 22 + 1 would
    // have had room. The letter written as C4 8D counts as one, which leaves 23 for the rest, and
    // each invalid byte becomes a question mark.
    const Case cases[] = {
        // A character only UTF-8 holds takes a code-page byte and four bytes: it does not fit.
        {std::string(23, 'a') + smile + "b", std::string(23, 'a')},
        {std::string(22, 'a') + smile + "b", std::string(22, 'a')},
        {std::string(19, 'a') + smile + "b", std::string(19, 'a') + smile},
        {"\xC4\x8D" + std::string(30, 'x'), "\xC4\x8D" + std::string(23, 'x')},
        {std::string(40, '\xFF'), std::string(24, '?')},
        {"", ""},
    };
    // The placement brings the limit down to 24; without it most of these cuts would fall
    // elsewhere.
    device.NastavUmisteni(-1, Placed(1, 2, 5));
    for (const Case& c : cases) {
        TPlaceSetupModel model = Open(device);
        model.LabelEditChange(c.typed);
        EXPECT_EQ(model.View().label, c.expected);
        // The view's limit is checked in UTF-16 units, where the emoji counts as two: 19 + 2 = 21.
        EXPECT_LE(Utf16Length(model.View().label), 24u);
    }
}

TEST_F(PlaceSetupModelTest, OkStoresOnlyWhatChanged) {
    device.NastavUmisteni(-1, Placed(1, 2, 5));
    device.NastavNazev(-1, "Old");
    device.SetDeviceGroup(2);
    // The state is set again after the preparation, so the check after the first OK can tell
    // whether the group was written.
    device.MemBase.State = msRead;
    // The preparation above went through the recording methods as well, so its entries are removed
    // before the dialog is tried.
    device.labelsStored.clear();
    device.placesStored.clear();
    {
        TPlaceSetupModel model = Open(device);
        model.LabelEditChange("New");
        model.OKButtonClick();
    }
    EXPECT_EQ(device.labelsStored, std::vector<int32_t>{-1});
    EXPECT_TRUE(device.placesStored.empty());
    EXPECT_EQ(device.MemBase.State, msRead) << "the device group is untouched";
    EXPECT_EQ(device.Nazev(-1, false, false, false), "New");

    {
        TPlaceSetupModel model = Open(device);
        model.DeviceGroupComboChange(7);
        model.SectionComboChange(2);
        model.OKButtonClick();
    }
    EXPECT_EQ(device.GetDeviceGroup(), 7);
    EXPECT_EQ(device.placesStored, std::vector<int32_t>{-1});
    // Still the one entry from the first dialog: the label was not edited this time and is not
    // written again.
    EXPECT_EQ(device.labelsStored.size(), 1u);
    // Moving from section 1 to section 2 dropped floor 2 and room 5 before the placement was
    // stored.
    ExpectSamePlace(*device.GetUmisteni(-1, true), Placed(2, 0, 0));

    device.labelsStored.clear();
    device.placesStored.clear();
    {
        // All three kinds of change are made and the model is then destroyed; only OK may write to
        // the device.
        TPlaceSetupModel model = Open(device);  // closed without OK
        model.LabelEditChange("Cancelled");
        model.NoneButtonClick();
        model.DeviceGroupComboChange(9);
    }
    EXPECT_TRUE(device.labelsStored.empty());
    EXPECT_TRUE(device.placesStored.empty());
    EXPECT_EQ(device.GetDeviceGroup(), 7);
    EXPECT_EQ(device.Nazev(-1, false, false, false), "New");
}

// A name memory not read from the device (no slot yet, or a read requested or under way that
// would overwrite it) takes no label or placement: OK then stores nothing at all and says why,
// and the dialog keeps what the user entered. Changes that need no slot are stored as usual, and
// a transmit-only device keeps its names in the project without any read.
TEST_F(PlaceSetupModelTest, OkOnANameMemoryNotReadRefusesAndKeepsTheEntries) {
    struct Memory {
        const char* what;
        int slots;
        int32_t state;
        int32_t cmdiMode;
        // True where the project itself holds the names, so storing is allowed although the state
        // does not say read.
        bool held;
    };
    const Memory memories[] = {
        {"never read, no slot", 0, 0, cmdiNormal, false},
        {"read requested", kObjects + 1, msPresent, cmdiNormal, false},
        {"being read", kObjects + 1, msReading, cmdiNormal, false},
        {"transmit-only, kept in the project", kObjects + 1, 0, cmdiTxOnly, true},
    };
    struct Edit {
        const char* what;
        std::function<void(TPlaceSetupModel&)> work;
        // Tells whether the edit, taken as a whole, leaves something new for the slot. An edit
        // that ends where it began needs none, so OK must accept it even without a readable name
        // memory.
        bool needsSlot;
    };
    const Edit edits[] = {
        {"label typed", [](TPlaceSetupModel& m) { m.LabelEditChange("Boiler"); }, true},
        {"placement set", [](TPlaceSetupModel& m) { m.SetButtonClick(); m.SectionComboChange(1); }, true},
        {"label and device group",
         [](TPlaceSetupModel& m) {
             m.LabelEditChange("Boiler");
             m.DeviceGroupComboChange(7);
         },
         true},
        {"device group only", [](TPlaceSetupModel& m) { m.DeviceGroupComboChange(7); }, false},
        {"label typed and taken back", [](TPlaceSetupModel& m) { m.LabelEditChange("x"); m.LabelEditChange(""); }, false},
        {"placement set and taken back", [](TPlaceSetupModel& m) { m.SetButtonClick(); m.NoneButtonClick(); }, false},
    };
    for (const Memory& memory : memories) {
        // Four memories with six edits make 24 runs. OK refuses in nine of them: three edits that
        // need the slot on three memories that cannot take them.
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(memory.what) + ", " + edit.what);
            // A fresh device for each run, since an accepted OK changes it and its records would
            // mix with the next run.
            RecordingDevice unread(memory.slots);
            unread.MemOBJName.State = memory.state;
            unread.CMDIMode = memory.cmdiMode;
            unread.MemBase.Mem.assign(32, 0);
            unread.MemBase.Length = 32;
            unread.SetDeviceGroup(2);
            TPlaceSetupModel model = Open(unread);
            edit.work(model);
            // Copies, not references: OK runs next, and the values from before it are needed for
            // the comparison.
            const TPlaceSetupView shown = model.View();
            const TTOLKPlace edited = model.EditPlace;
            const std::string refusal = model.OKButtonClick();
            // Both conditions are needed: a group change alone passes on an unread memory, and a
            // transmit-only device takes everything.
            const bool refused = edit.needsSlot && !memory.held;
            EXPECT_EQ(refusal.empty(), !refused) << refusal;
            if (!refused) {
                if (edit.needsSlot) {
                    EXPECT_FALSE(unread.labelsStored.empty() && unread.placesStored.empty()) << "stored";
                }
                continue;
            }
            EXPECT_EQ(refusal, LngText(nullptr, "PlaceSetup/NameMemNotRead"));
            EXPECT_TRUE(unread.labelsStored.empty());
            EXPECT_TRUE(unread.placesStored.empty());
            // This matters for the edit of label and group together. The group could be written
            // without a slot, but half of the user's entries must not be stored while the rest is
            // refused.
            EXPECT_EQ(unread.GetDeviceGroup(), 2) << "nothing at all is stored";
            EXPECT_EQ(model.View().label, shown.label) << "the typed label stays in the dialog";
            ExpectSamePlace(model.EditPlace, edited);
            // The flags have to survive the refusal, because OK goes by them when the user presses
            // it again after the names are read.
            EXPECT_TRUE(model.LabelChange || model.PlaceChange) << "a later OK would still store them";
        }
    }
}

// The label macro is saved with the project: choosing another one marks the project changed.
TEST_F(PlaceSetupModelTest, AnotherLabelMacroMarksTheProjectChanged) {
    // The macro menu is hidden unless the debug or beta functions are on.
    Ctx().appModeFlags.DbgMode = true;
    RecordingWorkspacePort& workspace = InstallRecordingWorkspacePort();
    TPlaceSetupModel model = Open(device);
    using Item = TGenLabMenuItem;
    model.GenLabMenuDefaultClick(Item::GenLabMenuDefault);
    EXPECT_TRUE(workspace.sent.empty()) << "the macro was already the default one";
    model.GenLabMenuDefaultClick(Item::Place1);
    // One message with the value 0 goes out for one real change of the macro.
    EXPECT_EQ(workspace.sent, std::vector<int32_t>{0});
    model.GenLabMenuDefaultClick(Item::Place1);
    // Place1 stands for the macro "%p", so typing the same text by hand is no change either: the
    // texts are compared, not the menu items.
    model.GenLabMenuDefaultClick(Item::GenLabMenuUser, "%p");
    EXPECT_EQ(workspace.sent.size(), 1u) << "the same macro again changes nothing";
    model.GenLabMenuDefaultClick(Item::GenLabMenuUser, "%T in %r");
    EXPECT_EQ(workspace.sent, (std::vector<int32_t>{0, 0}));
}

TEST_F(PlaceSetupModelTest, AnObjectWithASlotEditsItsOwnPlacement) {
    device.NastavUmisteni(-1, Placed(1, 2, 5));
    device.SetDeviceGroup(2);
    // Drops the record of the device's own placement made above, so that only what OK stores is
    // left.
    device.placesStored.clear();
    TTOLKObject* object = device.ObjectOfIndex(1);
    ASSERT_NE(object, nullptr);
    TPlaceSetupModel model = Open(*object);
    EXPECT_EQ(model.AObject, object);
    const TPlaceSetupView& v = model.View();
    EXPECT_EQ(v.title, "Placement - " + device.Nazev(-1, true, false, false));
    EXPECT_EQ(v.labelCaption, "Channel label");
    EXPECT_EQ(v.noneCaption, "As the device");
    EXPECT_FALSE(v.deviceGroupEnabled);
    EXPECT_EQ(v.deviceGroupIndex, 2);
    // The object's own placement is off, so the dialog fills its fields from the device while
    // still saying that nothing is set.
    EXPECT_FALSE(v.placeSet) << "it stands where its device stands";
    EXPECT_EQ(model.EditPlace.Section, 1) << "and shows that place";
    // Device groups belong to the device, so from an object's dialog the call must be ignored and
    // must not raise the flag.
    model.DeviceGroupComboChange(5);
    EXPECT_FALSE(model.DeviceGroupChange);

    model.SetButtonClick();
    // Set starts from the device's place 1, 2, 5 shown before. Floor 3 then keeps section 1 and
    // clears room 5, which gives 1, 3, 0.
    model.FloorComboChange(3);
    model.LabelEditChange("Valve");
    model.OKButtonClick();
    EXPECT_EQ(device.placesStored, std::vector<int32_t>{1});
    EXPECT_EQ(device.labelsStored, std::vector<int32_t>{1});
    ExpectSamePlace(*device.GetUmisteni(1, true), Placed(1, 3, 0));
    // Editing the object must leave the device's placement as it was.
    ExpectSamePlace(*device.GetUmisteni(-1, true), Placed(1, 2, 5));
    EXPECT_EQ(device.Nazev(1, false, false, false), "Valve");
}

TEST_F(PlaceSetupModelTest, NoneOnAnObjectTakesTheDevicePlacementSwitchedOff) {
    TTOLKPlace devicePlace = Placed(1, 2, 5);
    devicePlace.Row = 3;
    devicePlace.DefGroup = 0x11;
    device.NastavUmisteni(-1, devicePlace);
    // The object starts with a place of its own that differs in every level, so values left over
    // from it would show after None.
    device.NastavUmisteni(0, Placed(2, 1, 1, true));
    TPlaceSetupModel model = Open(*device.ObjectOfIndex(0));
    EXPECT_TRUE(model.View().placeSet);
    model.NoneButtonClick();
    TTOLKPlace expected = devicePlace;
    // None copies the device's place with its row and groups and differs only in this flag.
    expected.Enabled = false;
    ExpectSamePlace(model.EditPlace, expected);
    EXPECT_EQ(model.View().labelMaxLength, 31);
    model.OKButtonClick();
    const TTOLKPlace* stored = device.GetUmisteni(0, true);
    EXPECT_FALSE(stored->Enabled);
    EXPECT_EQ(stored->Section, 1) << "the object follows its device again";
}

TEST_F(PlaceSetupModelTest, AnObjectWithoutASlotEditsTheDevice) {
    RecordingDevice small(1);  // the name memory holds the device's slot only
    // Object 2 would need a memory of four slots: the device's and those of objects 0 to 2.
    TPlaceSetupModel model = Open(*small.ObjectOfIndex(2));
    // A null object tells that the dialog has fallen back to the device, so captions, group and
    // label ID -1 are the device's.
    EXPECT_EQ(model.AObject, nullptr);
    EXPECT_EQ(model.AElement, &small);
    EXPECT_EQ(model.View().labelCaption, "Device label");
    EXPECT_TRUE(model.View().deviceGroupEnabled);
    model.SetButtonClick();
    model.OKButtonClick();
    EXPECT_EQ(small.placesStored, std::vector<int32_t>{-1});
    EXPECT_TRUE(small.GetUmisteni(-1, true)->Enabled);
}

// Copy takes the place with its row, column and default and user groups; the device group is the
// device's own and is neither copied nor touched by Paste, as the buttons' hints say.
TEST_F(PlaceSetupModelTest, CopyAndPasteCarryTheWholePlacement) {
    // None of these numbers has a named place in the project, so the paste hint shows them in
    // brackets.
    TTOLKPlace source = Placed(3, 1, 7, true);
    source.Row = 2;
    source.Col = 4;
    source.DefGroup = 5;
    source.UserGroup = 0x8001;
    device.NastavUmisteni(-1, source);
    device.SetDeviceGroup(2);
    const std::string pasteHint =
        "Paste the copied place with its default and user groups; the device group stays as it is";
    {
        TPlaceSetupModel model = Open(device);
        EXPECT_EQ(model.View().deviceGroupIndex, 2);
        EXPECT_EQ(model.View().pasteHint, pasteHint + "\r>> Not placed");
        model.CopyBtnClick();
        EXPECT_EQ(model.View().pasteHint, pasteHint + "\r >> (3)\r(1)\r(7)");
    }
    RecordingDevice other;
    other.SetDeviceGroup(4);
    // The first model is gone by now: the copied place lives outside the dialog and can go from
    // one device to another.
    TPlaceSetupModel model = Open(other);
    model.PasteBtnClick();
    ExpectSamePlace(model.EditPlace, source);
    EXPECT_TRUE(model.View().placeSet);
    EXPECT_EQ(model.View().rowIndex, 2);
    EXPECT_EQ(model.View().colIndex, 4);
    EXPECT_EQ(model.View().deviceGroupIndex, 4) << "the pasted device keeps its own device group";
    EXPECT_FALSE(model.DeviceGroupChange);
    model.OKButtonClick();
    ExpectSamePlace(*other.GetUmisteni(-1, true), source);
    // The source device had group 2; the target must still have its own 4 after OK.
    EXPECT_EQ(other.GetDeviceGroup(), 4);

    // Copying without a place empties the clipboard; pasting that removes the place.
    model.NoneButtonClick();
    model.CopyBtnClick();
    EXPECT_TRUE(PlaceClipboardEmpty());
    // A new place is set first, so the paste has something to remove.
    model.SetButtonClick();
    model.SectionComboChange(1);
    model.PasteBtnClick();
    // Equal to an empty placement: row, column and both group masks are cleared as well, not only
    // the location.
    ExpectSamePlace(model.EditPlace, TTOLKPlace{});
}

TEST_F(PlaceSetupModelTest, GeneratorUsesTheProjectMacroOnlyWithDebugOrBeta) {
    project.Config.DevNameGenerator = "%i - %t ";
    device.NastavUmisteni(-1, Placed(1, 0, 0));
    device.SetDeviceGroup(2);
    {
        TPlaceSetupModel model = Open(device);
        EXPECT_FALSE(model.GeneratorEnabled());
        model.GenLabelBtnClick();
        // The project macro is ignored and the default label is built from group, section and
        // type, with the type's leading "Z9 " left out.
        EXPECT_EQ(model.View().label, "Lights Hall - Relay");
        EXPECT_TRUE(model.LabelChange);
        EXPECT_FALSE(model.GenLabPopupMenuPopup().visible) << "every item hidden";
    }
    // The flag is set before the second model is opened; the first one has shown the behaviour
    // without it.
    Ctx().appModeFlags.BetaFcn = true;
    TPlaceSetupModel model = Open(device);
    EXPECT_FALSE(model.AllPlaces) << "beta functions alone do not list every number";
    model.GenLabelBtnClick();
    // The project macro now applies: the ID in hex, the full type name and the trailing space kept
    // as written.
    EXPECT_EQ(model.View().label, "3A12C4 - Z9 Relay ");
    model.DeviceGroupComboChange(0);
    project.Config.DevNameGenerator = "%d:%12.";
    model.GenLabelBtnClick();
    EXPECT_EQ(model.View().label, "Unsorted:") << "a directive cut off at the end adds nothing";
    model.NoneButtonClick();
    // A lone percent sign gives the default label. With group 0 and no placement the section drops
    // out of it.
    project.Config.DevNameGenerator = "%";
    model.GenLabelBtnClick();
    EXPECT_EQ(model.View().label, "Unsorted - Relay");
}

TEST_F(PlaceSetupModelTest, GeneratorMenuChecksTheItemOfTheMacro) {
    Ctx().appModeFlags.DbgMode = true;
    TPlaceSetupModel model = Open(device);
    EXPECT_TRUE(model.AllPlaces);
    using Item = TGenLabMenuItem;
    struct Case {
        std::string macro;
        Item checked;
    };
    // The macro text has to match exactly: "%i - %t " with its last space is the type and ID item,
    // and without the space it counts as the user's own.
    const Case cases[] = {
        {"", Item::GenLabMenuDefault},
        {"%i - %t ", Item::GenLabMenuTypeID},
        {"%p", Item::Place1},
        {"%i - %t", Item::GenLabMenuUser},
        {"%s %r", Item::GenLabMenuUser},
    };
    for (const Case& c : cases) {
        project.Config.DevNameGenerator = c.macro;
        // The state is worked out from the project's macro at each opening of the menu, so one
        // model serves all cases.
        const TGenLabMenuState state = model.GenLabPopupMenuPopup();
        EXPECT_TRUE(state.visible);
        // Exactly one item may be checked, so the others are tested for being clear too.
        for (int i = 0; i < kGenLabMenuItems; ++i)
            EXPECT_EQ(state.checked[static_cast<size_t>(i)], i == static_cast<int>(c.checked)) << c.macro << " item " << i;
    }
    model.GenLabMenuDefaultClick(Item::Place1);
    // A menu item is stored as its macro text, and the default item as an empty text; no item
    // number is kept.
    EXPECT_EQ(project.Config.DevNameGenerator, "%p");
    model.GenLabMenuDefaultClick(Item::GenLabMenuUser, "%T in %r");
    EXPECT_EQ(project.Config.DevNameGenerator, "%T in %r");
    model.GenLabMenuDefaultClick(Item::GenLabMenuDefault);
    EXPECT_EQ(project.Config.DevNameGenerator, "");

    EXPECT_EQ(TPlaceSetupModel::UserMacroTitle(), " Name wizard");
    EXPECT_EQ(TPlaceSetupModel::UserMacroPrompt(),
              " Input makro string\r\x07%i = device ID\r\x07%t, %T = device type\r\x07%d = device group"
              "\r\x07%s = section\r\x07%f = floor\r\x07%r = room or cabinet");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
