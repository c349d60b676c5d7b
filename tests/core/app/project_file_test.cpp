/*
 * Checks that a project survives the trip to disk and back, and that a bad file or a failed save
 * harms neither the open project nor the old file. The fixture fills a project, saves it under a
 * temporary folder, and then either reads the written XML with pugixml or loads it into a second
 * TTOLKProjectFile. Other tests write small hand-made documents and watch the warnings, the saved
 * flag and what was kept. The last ones cover the main project, which is global state reached
 * through static methods, and clearing. The language and the device table must be loaded before a
 * project is filled, which SetUp sees to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "core/model/xml_helpers.h"
#include "core/platform/safe_file.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using namespace project_builder;

// Gives each test its own temporary folder and an empty project, plus helpers to fill it, save it
// and compare documents.
class ProjectFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp.Path().string();
        TTOLKInitElement::FillInitElements();
        // The project member is constructed before SetUp runs, so before the language was loaded.
        // Clear also sets the default group names, so it is run again now that the texts are
        // there.
        project.Clear();
    }
    std::vector<MessageRequest>& Shown() { return TestCtx().messages->shown; }
    std::string Save(TTOLKProjectFile& p, const std::string& name) {
        // Seeding before every save gives equal passwords the same scrambled text, without which
        // two saves of one project could not be compared. The helper returns the bytes read back
        // from disk, not what the project holds in memory.
        Ctx().SeedRandom(1234);  // the password scrambler draws from it
        EXPECT_EQ(p.SaveToFile(tmp / name), 0);
        return *ReadWholeFile(tmp / name);
    }
    // A project with devices, a virtual device, settings, places, groups and a message log.
    void Fill(TTOLKProjectFile& p) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with a partly filled project.
        ASSERT_TRUE(AddDevice(p, 0xBC0001, 1));
        ASSERT_TRUE(AddDevice(p, 0x3A0002, 2));
        TTOLKElement* relay = AddDevice(p, 0xBC0010, 3);
        ASSERT_TRUE(relay);
        relay->Heslo = "pw";
        std::unique_ptr<TTOLKElement> planned = TTOLKInitElement::NewElementVirtual(0xBC0001, 0, -1);
        ASSERT_TRUE(planned);
        // Must happen before the move below, which hands the element to the list and leaves this
        // pointer empty.
        FillMemories(*planned, 4);
        p.Elements->Add(std::move(planned));
        // The angle brackets and the ampersand have to be escaped in XML, so a plain text copy
        // would break the document.
        p.Config.ProjName = "House <A&B>";
        p.Config.Owner = "Owner";
        p.Config.Version = 3;
        // The blank lines are the hard part: pugixml by default drops text made of white space
        // only, so the writer has to keep them some other way. The last line holds a character
        // outside ASCII.
        p.Config.Desc = {"line one", "", "   ", "line \xC4\x8D"};
        p.Config.DefPass = "default";
        p.Config.PreferedCodePage = 1250;
        p.Config.DevNameGenerator = "%i - %t ";
        p.Config.DeviceGroupName[5] = "Pumps";
        // 255 is the highest device group that is kept; a later test shows that 256 is ignored.
        p.Config.DeviceGroupName[255] = "Last";
        p.Config.UserGroupName[2] = "Night";
        p.AddPlaceElement(0x010000, "Hall");
        p.AddPlaceElement(0x010205, "Office");
        // A place without a name of its own. It is shown by a made-up name instead, "Cabinet
        // 2/1/1", where the low byte 0x81 appears as 1.
        p.AddPlaceElement(0x020181, {});
        p.lastViewMode = 3;
        p.lastInfoID = 0x00BC0001;
        AddLog(p, 5);
    }
    // The document without its save dates, to compare two saves.
    static std::string WithoutDates(const std::string& text) {
        // Parsing and writing again also evens out the layout, so only content is compared.
        // PrevSaved is missing in the first save of a new project, and removing a child that is
        // not there does no harm in pugixml.
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str()));
        pugi::xml_node info = doc.child("Data").child("ProgramInfo");
        info.remove_child("Saved");
        info.remove_child("PrevSaved");
        std::ostringstream out;
        doc.save(out);
        return out.str();
    }

    TempFolder tmp;
    TTOLKProjectFile project;
};

TEST_F(ProjectFile, SavedLoadedAndSavedAgainGivesTheSameDocument) {
    Fill(project);
    const std::string first = Save(project, "a.z9c");
    EXPECT_TRUE(project.iSaved);
    EXPECT_EQ(project.iProjectFileName, tmp / "a.z9c");

    TTOLKProjectFile loaded;
    ASSERT_EQ(loaded.LoadFromFile(tmp / "a.z9c"), kPFLoadOk);
    // The text after << is evaluated only when the check fails, so Shown()[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(Shown().empty()) << Shown()[0].text;
    EXPECT_TRUE(loaded.iSaved);
    EXPECT_TRUE(loaded.iAfterOpen);
    // Counts the three added devices and the virtual one together; the next line counts the
    // virtual one alone.
    EXPECT_EQ(loaded.Elements->Count(15), 4);
    EXPECT_EQ(loaded.Elements->Count(laVirtual), 1);
    EXPECT_EQ(loaded.Log->iMessageCount(), 5);
    EXPECT_EQ(loaded.Config.ProjName, "House <A&B>");
    EXPECT_EQ(loaded.Config.Desc, project.Config.Desc);
    EXPECT_EQ(loaded.Config.DefPass, "default");
    EXPECT_EQ(loaded.Config.DeviceGroupName[255], "Last");
    EXPECT_EQ(loaded.GetProjectPlaceName(0x020181, 0xFFFFFF, false), "Cabinet 2/1/1");
    // With true the value is handed out once and then reads as 0. The stored value is not lost by
    // that: the save further down must still match the first document, which holds this ID.
    EXPECT_EQ(loaded.GetLastIDValue(KPFlastInfoID, true), 0x00BC0001);
    EXPECT_EQ(loaded.GetLastIDValue(KPFlastInfoID, true), 0) << "given once";
    EXPECT_EQ(loaded.GetLastIDValue(KPFlastViewMode, false), 3);

    const std::string second = Save(loaded, "b.z9c");
    EXPECT_EQ(WithoutDates(second), WithoutDates(first));
    EXPECT_FALSE(loaded.iAfterOpen);
}

TEST_F(ProjectFile, WrittenDocumentHead) {
    Fill(project);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(Save(project, "a.z9c").c_str()));
    const pugi::xml_node data = doc.child("Data");
    const pugi::xml_node info = data.child("ProgramInfo");
    EXPECT_STREQ(info.child_value("ProgramName"), "VORNA Tamrel");
    EXPECT_STREQ(info.child("ProgramName").attribute("Type").value(), "Z5");
    EXPECT_STREQ(info.child_value("XMLDataVersion"), "04");
    EXPECT_STREQ(info.child_value("SystemCodePage"), "1250");
    EXPECT_STREQ(info.child_value("ViewMode"), "3");
    // Device IDs are written as eight hexadecimal digits, but place indexes in decimal: 65536
    // below is the place 0x010000.
    EXPECT_STREQ(info.child_value("InfoID"), "00BC0001");
    EXPECT_FALSE(info.child("InputID"));
    // The fake clock stands still between saving and this check, so the date can be compared
    // exactly.
    EXPECT_EQ(XmlAttrDate(info.child("Saved"), "DT", 0), Ctx().clock().Now());
    const pugi::xml_node settings = data.child("ProjectSettings");
    EXPECT_STREQ(settings.child_value("ProjectCP"), "1250");
    EXPECT_STREQ(settings.child("ProjectPlace").attribute("Index").value(), "65536");
    int defaultGroups = 0;
    // Checks order as well as number: the groups must appear as 0 to 7.
    for (const pugi::xml_node g : settings.children("ProjectDefaultGroup")) {
        EXPECT_EQ(std::string(g.child_value()), "Default group " + std::to_string(defaultGroups));
        ++defaultGroups;
    }
    EXPECT_EQ(defaultGroups, 8);
    EXPECT_STREQ(data.child("Elements").attribute("Count").value(), "4");
    EXPECT_STREQ(data.child("Elements").attribute("ASM").value(), "ID");
    EXPECT_EQ(std::string(data.last_child().name()), "Log");
}

TEST_F(ProjectFile, PrevSavedCarriesTheDateOfTheLoadedFile) {
    Save(project, "new.z9c");
    TestCtx().clock->Advance(3600 * 1000);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(Save(project, "new.z9c").c_str()));
    EXPECT_FALSE(doc.child("Data").child("ProgramInfo").child("PrevSaved")) << "a new project saved twice";

    // Taken before the clock moves on, because it must equal the date inside the file just
    // written.
    const TDateTime savedAt = Ctx().clock().Now();
    TestCtx().clock->Advance(24 * 3600 * 1000);
    TTOLKProjectFile loaded;
    ASSERT_EQ(loaded.LoadFromFile(tmp / "new.z9c"), kPFLoadOk);
    EXPECT_EQ(loaded.iSavedDate, savedAt);
    ASSERT_TRUE(doc.load_string(Save(loaded, "new.z9c").c_str()));
    EXPECT_EQ(XmlAttrDate(doc.child("Data").child("ProgramInfo").child("PrevSaved"), "DT", 0), savedAt);
    // The file on disk now carries a newer Saved date, a day after savedAt. The project still
    // writes the date it loaded, so a second save in the same session gives the same PrevSaved.
    ASSERT_TRUE(doc.load_string(Save(loaded, "new.z9c").c_str()));
    EXPECT_EQ(XmlAttrDate(doc.child("Data").child("ProgramInfo").child("PrevSaved"), "DT", 0), savedAt)
        << "saving does not move the date of the loaded file";
}

TEST_F(ProjectFile, LargeProjectsAreWrittenWithoutIndentation) {
    // The two counts sit on either side of the limit: 500 devices are still written with line
    // breaks, 501 are not.
    for (const int count : {500, 501}) {
        TTOLKProjectFile p;
        for (int i = 0; i < count; ++i) {
            auto e = std::make_unique<TTOLKElement>();
            e->Platny = true;
            e->ArrayIdent = laReal;
            e->ID = 0xBC0000 + i;
            p.Elements->Add(std::move(e));
        }
        auto searched = std::make_unique<TTOLKElement>();  // only in the search list: not written
        searched->Platny = true;
        searched->ArrayIdent = 0x100;
        searched->ID = 0xBCFFFF;
        p.Elements->Add(std::move(searched));
        const std::string text = Save(p, "big.z9c");
        // resultInt gives the number of devices written. In the first round the list holds 501
        // entries with the search-only one, yet the document is still indented, so the limit goes
        // by written devices as well.
        EXPECT_EQ(p.resultInt, count);
        // Cuts off whatever stands before the root element, because a line break after the XML
        // declaration would say nothing about the body.
        const std::string body = text.substr(text.find("<Data"));
        EXPECT_EQ(body.find('\n') != std::string::npos, count <= 500) << count;
    }
}

TEST_F(ProjectFile, ProgressCallbackProtocol) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(AddDevice(project, 0xBC0001 + i, 0));
    std::vector<std::pair<int32_t, int32_t>> calls;  // device ID or 0, index
    // The returned number says how many devices to pass before the next call.
    const auto every2 = [&calls](TTOLKProjectFile&, TEIOClass* e, int32_t index) {
        calls.emplace_back(e ? static_cast<TTOLKElement*>(e)->ID : 0, index);
        return 2;
    };
    ASSERT_EQ(project.SaveToFile(tmp / "p.z9c", every2), 0);
    // The sequence opens with no device at index 0 and closes with no device at the total of 5.
    // With a step of 2 the calls between come at indexes 1 and 3, counted from 0, which are the
    // second and fourth devices.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {0, 0}, {0xBC0002, 1}, {0xBC0004, 3}, {0, 5}};
    EXPECT_EQ(calls, expected);
    // The callback holds a reference to a local vector, so a project that kept it after the save
    // could later call into memory that is gone.
    EXPECT_FALSE(project.onFileProcess);
    calls.clear();
    TTOLKProjectFile loaded;
    ASSERT_EQ(loaded.LoadFromFile(tmp / "p.z9c", every2), kPFLoadOk);
    EXPECT_EQ(calls, expected);
    calls.clear();
    ASSERT_EQ(loaded.SaveToFile(tmp / "p.z9c", [&calls](TTOLKProjectFile&, TEIOClass* e, int32_t index) {
        calls.emplace_back(e ? 1 : 0, index);
        return 0;  // no further calls
    }), 0);
    // A step of 0 silences everything after the opening call, the closing call included.
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
}

// A project file text with the given elements.
std::string ProjectText(const std::string& elements, const std::string& extra = {}) {
    // The Elements node carries no Count attribute, so the loader has to count the nodes itself.
    // The extra text lands inside ProgramInfo.
    return "<?xml version=\"1.0\"?><Data><ProgramInfo><XMLDataVersion>04</XMLDataVersion>" + extra +
           "</ProgramInfo><ProjectSettings><ProjectName>P</ProjectName></ProjectSettings><Elements>" + elements +
           "</Elements><Log><LogLine>5:Ref_0:C5:30:0B0A</LogLine></Log></Data>";
}

// The ID goes in as plain text without a check, which lets a test pass one that is not
// hexadecimal.
std::string ElementText(const std::string& id) { return "<Element ArrayIdent=\"2\"><ID>" + id + "</ID></Element>"; }

TEST_F(ProjectFile, AnElementWithAnUnreadableIdIsLeftOutAndTheRestLoads) {
    // Four nodes, two of them usable: one in the middle has an unreadable ID and one has no ID at
    // all. Good devices stand on both sides, to show that loading carries on past the bad ones.
    TempFolder::WriteFile(tmp / "bad.z9c", ProjectText(ElementText("BC0001") + ElementText("XYZ") +
                                                       "<Element><Pass/></Element>" + ElementText("BC0002")));
    ASSERT_EQ(project.LoadFromFile(tmp / "bad.z9c"), kPFLoadOk);
    ASSERT_EQ(Shown().size(), 1u) << "reported once";
    EXPECT_EQ(Shown()[0].text, "ID Error (XYZ)");
    EXPECT_EQ(project.Elements->Count(15), 2);
    EXPECT_NE(project.Elements->SearchElementID(0xBC0002, 15, false), nullptr) << "devices after the bad one load";
    EXPECT_EQ(project.Log->iMessageCount(), 1) << "the message log loads";
    EXPECT_FALSE(project.iSaved) << "a save must not silently drop what could not be read";
    EXPECT_EQ(project.iProjectFileName, tmp / "bad.z9c");
    EXPECT_EQ(project.resultInt, 4) << "no Count: the Element nodes are counted";
}

TEST_F(ProjectFile, WarningsWhileLoading) {
    // A document, the one warning it must raise, and the saved flag expected after loading.
    struct Case {
        std::string text;
        std::string warning;  // empty: none
        bool saved;
    };
    // Version 05 is above the 04 the program writes, so it counts as newer, and a document without
    // a version counts as older. Both still load as saved. Only the row with unknown devices ends
    // unsaved, since those devices were left out.
    const Case cases[] = {
        {ProjectText(ElementText("BC0001")), "", true},
        {"<Data><ProgramInfo><XMLDataVersion>05</XMLDataVersion><ProgramVersion>9.1.0.0</ProgramVersion>"
         "</ProgramInfo></Data>",
         "The project file was saved by a newer version of the program; some data may be missing.\r(9.1.0.0)", true},
        {"<Data/>", "The project file was saved by an older version of the program.", true},
        {ProjectText(ElementText("4A0001") + ElementText("BC0001") + ElementText("4B0002")),
         "The project holds devices that this version does not know; they were left out:\r(4A0001; 4B0002; )", false},
    };
    for (const Case& c : cases) {
        Shown().clear();
        TTOLKProjectFile p;
        TempFolder::WriteFile(tmp / "w.z9c", c.text);
        ASSERT_EQ(p.LoadFromFile(tmp / "w.z9c"), kPFLoadOk);
        if (c.warning.empty()) {
            EXPECT_TRUE(Shown().empty());
        } else {
            ASSERT_EQ(Shown().size(), 1u) << c.warning;
            EXPECT_EQ(Shown()[0].text, c.warning);
            EXPECT_EQ(Shown()[0].icon, MessageIcon::Warning);
        }
        EXPECT_EQ(p.iSaved, c.saved) << c.warning;
    }
    std::string many;
    // Builds sixty unknown IDs of six digits. The number is written in hexadecimal and padded by
    // hand: 5 becomes 4A0005 and 31 becomes 4A001F. The largest, 59, is 3B, so the small buffer is
    // enough.
    for (int i = 0; i < 60; ++i) many += ElementText("4A" + std::string(i < 16 ? "000" : "00") + [i] {
        char b[4];
        std::snprintf(b, sizeof b, "%X", i);
        return std::string(b);
    }());
    TempFolder::WriteFile(tmp / "w.z9c", ProjectText(many));
    Shown().clear();
    TTOLKProjectFile p;
    p.LoadFromFile(tmp / "w.z9c");
    ASSERT_EQ(Shown().size(), 1u);
    const std::string& text = Shown()[0].text;
    EXPECT_EQ(text.substr(text.size() - 4), "...)") << "a long list is cut";
    // Measures what follows the opening bracket. Each entry such as "4A0001; " takes 8 characters,
    // so 312 is 39 whole entries, and the 4 are the dots and the closing bracket. All sixty
    // entries would have taken 480.
    EXPECT_EQ(text.size() - text.find("\r(") - 2, 312u + 4u);
}

TEST_F(ProjectFile, SettingsReadBack) {
    // Mixes good indexes with ones just outside the range: device group 256, user group 16 and
    // place -1 are skipped without stopping the load. 66053 is 0x010205 in decimal. The version is
    // not a number and reads as 0.
    TempFolder::WriteFile(
        tmp / "s.z9c",
        "<Data><ProjectSettings><ProjectVersion>x1</ProjectVersion>"
        "<ProjectDeviceGroup Index=\"0\">Mine</ProjectDeviceGroup><ProjectDeviceGroup Index=\"256\">No</ProjectDeviceGroup>"
        "<ProjectDeviceGroup Index=\"7\">Seven</ProjectDeviceGroup><ProjectUserGroup Index=\"16\">No</ProjectUserGroup>"
        "<ProjectUserGroup Index=\"15\">U15</ProjectUserGroup><ProjectPlace Index=\"-1\">No</ProjectPlace>"
        "<ProjectPlace Index=\"66053\">Office</ProjectPlace></ProjectSettings>"
        "<Elements ASM=\"ID\"/></Data>");
    ASSERT_EQ(project.LoadFromFile(tmp / "s.z9c"), kPFLoadOk);
    EXPECT_EQ(project.Config.Version, 0);
    EXPECT_EQ(project.Config.DeviceGroupName[0], "Unsorted") << "group 0 is always the language's";
    EXPECT_EQ(project.Config.DeviceGroupName[7], "Seven");
    EXPECT_EQ(project.Config.UserGroupName[15], "U15");
    EXPECT_EQ(project.GetProjectPlaceName(0x010205, 0xFFFFFF, false), "Office");
    // The mask drops the lowest byte and so asks for the floor above the office. No name was
    // stored for it, so one is made from the numbers 1 and 2.
    EXPECT_EQ(project.GetProjectPlaceName(0x010200, 0xFFFF00, false), "Floor 1/2");
    // The ASM value "ID" in the document switches off adding at the end of the list.
    EXPECT_FALSE(project.Elements->AddOnEnd);
    EXPECT_EQ(project.iSavedAppVersion, "?.?.?.?");
}

TEST_F(ProjectFile, UnreadableFilesLeaveTheOpenProjectAsItWas) {
    Fill(project);
    Save(project, "good.z9c");
    TTOLKProjectFile open;
    ASSERT_EQ(open.LoadFromFile(tmp / "good.z9c"), kPFLoadOk);
    // Makes the open project unsaved first, so the loop can show that a failed load does not reset
    // that flag either.
    open.SetChanged();
    const std::string full = *ReadWholeFile(tmp / "good.z9c");
    // Four ways to be unreadable: cut in half, binary bytes, sound XML with the wrong root, and no
    // content. The length 18 is given because the bytes start with a zero, at which a plain string
    // literal would end.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"truncated.z9c", full.substr(0, full.size() / 2)},
        {"garbage.z9c", std::string("\x00\xFF\x13\x89PK\x03\x04\xC3\x28 not xml", 18)},
        {"other.z9c", "<?xml version=\"1.0\"?><Settings><Elements/></Settings>"},
        {"empty.z9c", ""},
    };
    for (const auto& [name, bytes] : files) {
        TempFolder::WriteFile(tmp / name, bytes);
        Shown().clear();
        EXPECT_EQ(open.LoadFromFile(tmp / name), kPFLoadUnreadable) << name;
        ASSERT_EQ(Shown().size(), 1u) << name;
        EXPECT_EQ(Shown()[0].text, "The project file " + (tmp / name) + " cannot be read; it is damaged or not a project file.");
        EXPECT_EQ(open.iProjectFileName, tmp / "good.z9c") << name;
        EXPECT_FALSE(open.iSaved) << name;
        EXPECT_EQ(open.Elements->Count(15), 4) << name;
        EXPECT_EQ(open.Log->iMessageCount(), 5) << name;
        EXPECT_EQ(open.Config.ProjName, "House <A&B>") << name;
    }
    Shown().clear();
    // A missing file and an empty name have result codes of their own, apart from the one for
    // unreadable content.
    EXPECT_EQ(open.LoadFromFile(tmp / "missing.z9c"), kPFLoadMissing);
    EXPECT_EQ(Shown().at(0).text, "The project file " + (tmp / "missing.z9c") + " was not found.");
    EXPECT_EQ(open.LoadFromFile(""), kPFLoadEmptyName);
}

TEST_F(ProjectFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
    Fill(project);
    const std::string old = Save(project, "house.z9c");
    // Makes the project differ from the file on disk, so a write that did get through would be
    // noticed in the comparison at the end.
    project.Config.ProjName = "changed";
    project.SetChanged();
    // Tests run as root, where folder permissions stop nothing: the save is blocked instead by
    // a directory standing where the temporary file must go, and by a folder that does not exist.
    std::filesystem::create_directories(AtomicWriteTempName(tmp / "house.z9c") + "/x");
    const std::pair<std::string, std::string> cases[] = {
        {tmp / "house.z9c", "a folder of that name is in the way"},
        {tmp / "no/such/folder/house.z9c", "the folder " + (tmp / "no/such/folder") + " does not exist"},
    };
    for (const auto& [target, why] : cases) {
        Shown().clear();
        EXPECT_EQ(project.SaveToFile(target), -1) << target;
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].text, "The project could not be saved to " + target + ": " + why +
                                       ". It stays open and unsaved; the file on disk was left as it was.");
        EXPECT_FALSE(project.iSaved);
        // Holds for the second target too: a save under another name that fails must not make the
        // project take on that name.
        EXPECT_EQ(project.iProjectFileName, tmp / "house.z9c");
    }
    EXPECT_EQ(*ReadWholeFile(tmp / "house.z9c"), old);
    // The missing folder is reported, not created on the way.
    EXPECT_FALSE(std::filesystem::exists(tmp / "no"));
}

TEST_F(ProjectFile, MainProjectAndChangeNotices) {
    RecordingWorkspacePort& ws = InstallRecordingWorkspacePort();
    EXPECT_EQ(TTOLKProjectFile::GetMainProject(), nullptr);
    // The static lookups must answer even without a main project. With true an unnamed group gives
    // its number in brackets; with false, as tested below for group 5, it gives an empty text.
    EXPECT_EQ(TTOLKProjectFile::GetDeviceGroupName(0, false), "Unsorted");
    EXPECT_EQ(TTOLKProjectFile::GetDeviceGroupName(4, true), "(4)");
    TTOLKProjectFile* main = TTOLKProjectFile::InitMainProject();
    ASSERT_EQ(TTOLKProjectFile::GetMainProject(), main);
    main->Config.DeviceGroupName[4] = "Four";
    EXPECT_EQ(TTOLKProjectFile::GetDeviceGroupName(4, true), "Four");
    EXPECT_EQ(TTOLKProjectFile::GetDeviceGroupName(5, false), "");
    TTOLKElement* relay = AddDevice(*main, 0xBC0001, 0);
    main->SendDataChange(relay);
    // A change that belongs to no single device is sent as ID 0; it goes out after the relay's own
    // notice.
    main->SendDataChange(nullptr);
    EXPECT_FALSE(main->iSaved);
    EXPECT_EQ(ws.sent, (std::vector<int32_t>{0xBC0001, 0}));

    // The former main project is handed back to the caller, who now owns it. The plain pointer
    // main stays valid only as long as previous lives.
    std::unique_ptr<TTOLKProjectFile> previous =
        TTOLKProjectFile::SetAsMainProject(std::make_unique<TTOLKProjectFile>(), false);
    EXPECT_EQ(previous.get(), main);
    EXPECT_NE(TTOLKProjectFile::GetMainProject(), main);
    TTOLKProjectFile::FreeMainProject();
    EXPECT_EQ(TTOLKProjectFile::GetMainProject(), nullptr);
}

TEST_F(ProjectFile, ClearingKeepsTheLogAndForgetsTheFile) {
    Fill(project);
    Save(project, "c.z9c");
    project.SetChanged();
    // Forgets the name but leaves the unsaved flag alone, so the changes are not lost from sight;
    // only Clear below marks the project as saved.
    project.ClearProjectFileName();
    EXPECT_TRUE(project.IsNewProject());
    EXPECT_FALSE(project.iSaved);
    project.Clear();
    EXPECT_TRUE(project.iSaved);
    EXPECT_EQ(project.Elements->Count(15), 0);
    EXPECT_EQ(project.Config.PlaceArray, nullptr);
    // Fill had set 3, so this shows that Clear puts the view mode back to its default.
    EXPECT_EQ(project.lastViewMode, 8);
    EXPECT_EQ(project.Log->iMessageCount(), 5) << "the log is not emptied";
    Ctx().partnerBrandMode = true;
    // The default group names are chosen at the moment of clearing, so a change of the brand flag
    // shows only after another Clear.
    project.Clear();
    EXPECT_EQ(project.Config.DeviceGroupName[1], "Cell1");
}

}  // namespace

namespace {

TEST_F(ProjectFile, DeviceServicesAnswerWithTheMainProjectsDevices) {
    // Created before there is a main project. The same object finds the devices later, so it must
    // look the project up on each call and not keep what it saw first.
    TTOLKDeviceServices services;
    EXPECT_EQ(services.ProjectElements(), nullptr);
    TTOLKProjectFile* main = TTOLKProjectFile::InitMainProject();
    EXPECT_EQ(services.ProjectElements(), main->Elements.get());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
