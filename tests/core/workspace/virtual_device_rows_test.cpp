/*
 * Pins how init rows are offered for planning virtual devices and how devices are then made from a
 * chosen row. Typed filter text splits into a type filter, a preset name and a real ID; the type
 * filter selects rows, and the chosen row goes to the create call together with the name and the
 * real ID. Both are passed as variables the call updates, so the tests check their final values as
 * well as the devices. The creation fixture builds on the row fixture and adds an empty project
 * that receives the devices.
 */
#include "core/workspace/virtual_device_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/app_setup_record.h"
#include "core/app/init_element.h"
#include "core/model/device_id.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/workspace/virtual_device_create.h"
#include "core/model/element.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class VirtualDeviceRows : public ::testing::Test {
protected:
    void SetUp() override {
        // The init rows are shared by the whole process, so the list is emptied first; otherwise
        // rows added by an earlier test would change the counts expected below.
        TTOLKInitElement::ClearInitElements();
        // The second and third fields are the ID mask and ID bits: this row takes each ID whose
        // upper byte is A4, while the FF8000 rows below also compare bit 15. The trailing text
        // after the last comma is the initial data, which the fifth row lacks.
        co2 = TTOLKInitElement::AddByStr(
            "ectCO2TempRh,$FF0000,$A40000,$00000106,$000000,$00FFFF,$00040404,,*,\"\",,;DM3S3$A3=..A000;");
        analog = TTOLKInitElement::AddByStr(
            "ectTAnalog,$FF8000,$8C0000,$00000106,$000000,$00FFFF,$00040404,,*,\"\",,;DM3S3$A3=..A000;");
        otherHalf = TTOLKInitElement::AddByStr(
            "ectCO2TempRh,$FF8000,$A50000,$00000106,$000000,$00FFFF,$00040404,,*,\"\",,;DM3S3$A3=..A000;");
        preset = TTOLKInitElement::AddByStr(
            "ectDatix,$FF8000,$AE0000,$01000118,$000000,$00FFFF,$00040604,,*,\"P1: 8x CG ET3xx\",,;DM3S3$A3=..A000;");
        noInit = TTOLKInitElement::AddByStr("ectDimm1,$FF0000,$250000,$00000408,$000000,$00FFFF,$00010101,,*,\"\",,");
    }
    // The defaults set no limit by group: 255 lets rows of different groups through, and an empty
    // filter text does the same for types.
    static std::vector<TTOLKInitElement*> Offered(const std::string& filter, bool factoryOnly = true,
                                                  int32_t group = 255) {
        TVirtualDeviceOffer offer;
        offer.typeFilter = filter;
        offer.factoryOnly = factoryOnly;
        offer.groupFilter = group;
        return OfferedVirtualRows(offer);
    }
    TTOLKInitElement* co2 = nullptr;
    TTOLKInitElement* analog = nullptr;
    TTOLKInitElement* otherHalf = nullptr;
    TTOLKInitElement* preset = nullptr;
    TTOLKInitElement* noInit = nullptr;
};

// The text is cut at the first equals sign, so "lamp=a=b" keeps "a=b" as the name. The real ID
// comes from the part before it, and stays 0 unless that part is one leading character followed by
// six hex digits of an accepted family. The leading character need not be #, as the case starting
// with a space shows, and it stays in the filter text.
TEST_F(VirtualDeviceRows, FilterTextGivesTypeNameAndRealId) {
    struct Case { const char* text; const char* type; const char* name; int32_t realID; };
    const Case cases[] = {
        {"#A40001=Kitchen1", "#A40001", "Kitchen1", 0xA40001},
        {" A40001", " A40001", "", 0xA40001},
        {"#03FFFF", "#03FFFF", "", 0},      // family below $04
        {"#A4000G=x", "#A4000G", "x", 0},   // unreadable
        {"#A400", "#A400", "", 0},          // too short
        {"lamp=a=b", "lamp", "a=b", 0},
        {"=Hall", "", "Hall", 0},
    };
    for (const Case& c : cases) {
        TVirtualDeviceFilter filter;
        filter.Read(c.text);
        EXPECT_EQ(filter.deviceTypeFilterStr, c.type) << c.text;
        EXPECT_EQ(filter.devicePresetNameStr, c.name) << c.text;
        EXPECT_EQ(filter.deviceRealIDfromFilter, c.realID) << c.text;
    }
}

// The result of Read tells whether the type part changed, so a caller can tell that the offered
// rows may differ. A new name alone returns false but is still stored.
TEST_F(VirtualDeviceRows, FilterReadReportsChangeAndCutsLongNames) {
    TVirtualDeviceFilter filter;
    EXPECT_TRUE(filter.Read("#A40001=a"));
    EXPECT_FALSE(filter.Read("#A40001=b")) << "only the name changed";
    EXPECT_EQ(filter.devicePresetNameStr, "b");
    EXPECT_EQ(filter.deviceRealIDfromFilter, 0xA40001);
    EXPECT_TRUE(filter.Read("lamp"));
    EXPECT_EQ(filter.deviceRealIDfromFilter, 0) << "an ID no longer typed is not kept";
    // 250 characters are typed after the equals sign and 200 are kept.
    filter.Read("x=" + std::string(250, 'n'));
    EXPECT_EQ(filter.devicePresetNameStr.size(), 200u);
}

// A40001 masked with FF0000 gives A40000, which equals the bits of the first row. Masked with
// FF8000 it is still A40000, which differs from the A50000 of the row with the same class, so
// sharing a class is not enough.
TEST_F(VirtualDeviceRows, IdFilterOffersOnlyRowsMatchingOverTheirMask) {
    const auto rows = Offered("#A40001");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], co2);
}

TEST_F(VirtualDeviceRows, FactoryGroupAndBit15Rules) {
    EXPECT_EQ(Offered("").size(), 4u) << "the row without initial data is left out";
    EXPECT_EQ(Offered("", false).size(), 5u);
    // The row now has initial data, so only its description, which starts with a question mark,
    // can keep it out of the factory rows.
    noInit->Description = "?FC25";
    noInit->InitDataStr = ";x;";
    EXPECT_EQ(Offered("").size(), 4u) << "a fallback row is not a factory row";
    // Group bits: CO2 rows are group 5, the data node 13, the analog 5.
    const auto group8 = Offered("", true, 8);
    ASSERT_EQ(group8.size(), 1u);
    EXPECT_EQ(group8[0], preset);
    // A50000 has bit 15 clear, so the row was offered until now. With A48000 under mask FF8000 the
    // bit is both compared and set, and the count falls from 4 to 3.
    otherHalf->IDMask = 0xFF8000;
    otherHalf->IDbits = 0xA48000;
    EXPECT_EQ(Offered("").size(), 3u) << "mask and bits both with bit 15";
    TVirtualDeviceOffer byClass;
    byClass.classFilter = ectTAnalog;
    EXPECT_EQ(OfferedVirtualRows(byClass), std::vector<TTOLKInitElement*>{analog});
}

// The mark on the row matters only together with the setup switch: the same row is offered while
// the switch is 1 and left out when it is 0, with the other three rows unaffected.
TEST_F(VirtualDeviceRows, DebugOnlyRowsVanishWithDebugFunctionsOff) {
    analog->VirtualAvailable = 1;
    Ctx().appSetup.DbgFcnEn = 1;
    EXPECT_EQ(Offered("").size(), 4u);
    Ctx().appSetup.DbgFcnEn = 0;
    const auto rows = Offered("");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), analog), 0);
    EXPECT_EQ(rows.size(), 3u);
}

// The second line of an entry is the preset's description when there is one. With the flag set it
// shows the row's ID bits instead, here A40000. A row without initial data is marked by a leading
// exclamation mark.
TEST_F(VirtualDeviceRows, EntryTexts) {
    EXPECT_EQ(VirtualDeviceEntryText(*preset, false), preset->GetTypeNameStr() + "\r>> P1: 8x CG ET3xx");
    // The short name P1 is still shown, so it is held apart from the description and does not
    // vanish with it.
    preset->Description.clear();
    EXPECT_EQ(VirtualDeviceEntryText(*preset, false), preset->GetTypeNameStr() + "\r>> P1");
    EXPECT_EQ(VirtualDeviceEntryText(*co2, true), co2->GetTypeNameStr() + "\r (A40000)");
    EXPECT_EQ(VirtualDeviceEntryText(*noInit, false), "!" + noInit->GetTypeNameStr());
}

TEST_F(VirtualDeviceRows, MemoLines) {
    const auto lines = InitRowMemoLines(*preset);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "* - P1: 8x CG ET3xx");
    EXPECT_EQ(lines[1], "ECT:" + std::to_string(ectDatix) +
                            "   IDmask/IDbits: 0xFF8000/0xAE0000   IDNum/ObjNum/CMDIMode: 4/6/0");
    EXPECT_EQ(lines[2], "Template,Variant,Version,Build: 0x01000118   MinVer/MaxVer: 0x000000/0x00FFFF");
    EXPECT_EQ(lines[3], "InitData:");
    EXPECT_EQ(lines[4], ";DM3S3$A3=..A000;");
    EXPECT_EQ(InitRowInfoCaption(*preset), "Popis vzoru :" + preset->GetTypeNameStr());
}

// Only the digits at the end count, so R2D2 becomes R2D3, and a name without any gets a 1. After
// other text the number may grow, as Lamp9 to Lamp10, and leading zeros keep their width, as 099
// to 100. A name made of digits alone keeps its length and wraps, so 99 becomes 00.
TEST(VirtualDeviceNames, NumberingTable) {
    struct Case { const char* name; const char* next; };
    const Case cases[] = {
        {"Lamp9", "Lamp10"}, {"Light", "Light1"}, {"A19", "A20"}, {"Kitchen1", "Kitchen2"},
        {"99", "00"},        {"9", "0"},          {"R2D2", "R2D3"}, {"x 099", "x 100"},
    };
    for (const Case& c : cases) EXPECT_EQ(NextVirtualDeviceName(c.name), c.next) << c.name;
}

class VirtualDeviceCreate : public VirtualDeviceRows {
protected:
    // The base setup must run too, because the tests create devices from its rows. The fake
    // services get only a pointer to the project, which stays owned by the fixture.
    void SetUp() override {
        VirtualDeviceRows::SetUp();
        InstallFakeDeviceServices().project = &project;
    }
    static std::string NameOf(TTOLKElement& e) { return e.Nazev(-1, false, false, false); }
    // Walks the project's chain from its first element. The pointers are borrowed: the project
    // owns the elements.
    std::vector<TTOLKElement*> Devices() const {
        std::vector<TTOLKElement*> all;
        for (TTOLKElement* e = project.FirstElement(); e; e = e->Dalsi.get()) all.push_back(e);
        return all;
    }
    TTOLKElements project;
};

TEST_F(VirtualDeviceCreate, ThreeKitchensRealIdOnTheFirstOnly) {
    auto& workspace = InstallRecordingWorkspacePort();
    TVirtualDeviceFilter filter;
    filter.Read("#A40001=Kitchen1");
    const auto rows = OfferedVirtualRows({0, true, 255, filter.deviceTypeFilterStr});
    ASSERT_EQ(rows.size(), 1u);
    std::string name = filter.devicePresetNameStr;
    int passes = 0;
    // The name is advanced after each device made, so three devices take Kitchen1 to Kitchen3 and
    // leave Kitchen4 for the next call. The callback runs once per device.
    const std::vector<TTOLKElement*> made =
        CreateVirtualDevices(*rows[0], 3, filter.deviceRealIDfromFilter, name, project, [&] { ++passes; });
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(name, "Kitchen4");
    EXPECT_EQ(filter.deviceRealIDfromFilter, 0) << "the real ID is used once";
    const auto devices = Devices();
    ASSERT_EQ(devices.size(), 3u);
    std::vector<std::string> names;
    for (TTOLKElement* d : devices) {
        names.push_back(NameOf(*d));
        EXPECT_TRUE(d->ZmenaZobrazeni);
        EXPECT_EQ(d->ElementClassType, ectCO2TempRh);
    }
    // Sorted so that the test does not depend on where the project inserts new devices.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Kitchen1", "Kitchen2", "Kitchen3"}));
    int withRealID = 0;
    for (TTOLKElement* d : devices) {
        if (d->RealID() == 0) continue;
        ++withRealID;
        EXPECT_EQ(d->RealID(), 0xA40001);
        EXPECT_EQ(NameOf(*d), "Kitchen1");
    }
    EXPECT_EQ(withRealID, 1);
    EXPECT_EQ(workspace.posted.size(), 3u);

    // The window says what it made, by ID and name, the real device it assigned, and which of
    // them the project tree hides.
    const auto idName = [](TTOLKElement* d) {
        std::string text = IntToHexStrAnsi(static_cast<uint32_t>(d->ID), 6) + " " + NameOf(*d);
        if (d->RealID() != 0) text += " (real device A40001)";
        return text;
    };
    EXPECT_EQ(made[0]->RealID(), 0xA40001);
    const std::string all = idName(made[0]) + ", " + idName(made[1]) + ", " + idName(made[2]);
    // The predicate answers whether the tree shows a device. When it is false for one, a second
    // sentence naming just that device follows the full list.
    EXPECT_EQ(VirtualDevicesCreatedText(made, [](TTOLKElement&) { return true; }),
              LngGetTextRepl(nullptr, "VirtualDevice/Created", "%s", all));
    EXPECT_EQ(VirtualDevicesCreatedText(made, [&](TTOLKElement& d) { return &d != made[1]; }),
              LngGetTextRepl(nullptr, "VirtualDevice/Created", "%s", all) + " " +
                  LngGetTextRepl(nullptr, "VirtualDevice/CreatedHidden", "%s", idName(made[1])));
}

// A name of a lone equals sign means that the device is named after its real ID. Only the first
// device gets that ID, so the second has nothing to be named by and stays unnamed, and the equals
// sign itself is not numbered on.
TEST_F(VirtualDeviceCreate, EqualsNamesByRealIdAndEmptyNameNamesNothing) {
    int32_t realID = 0xA40001;
    std::string name = "=";
    EXPECT_EQ(CreateVirtualDevices(*co2, 2, realID, name, project).size(), 2u);
    EXPECT_EQ(name, "=");
    std::vector<std::string> names;
    // A leading dash marks a device without a real ID, so the expected "-" is such a device with
    // an empty name.
    for (TTOLKElement* d : Devices()) names.push_back(d->RealID() ? NameOf(*d) : "-" + NameOf(*d));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"-", "A40001"}));
}

// One real device stands for one planned device: a second device asked to stand for it is still
// planned, without it, and the message names the real device, the holder and the new device.
TEST_F(VirtualDeviceCreate, ARealIdAnotherVirtualDeviceHoldsIsRefusedWithItsName) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    int32_t realID = 0xA40001;
    std::string name = "PlanA";
    ASSERT_EQ(CreateVirtualDevices(*co2, 1, realID, name, project).size(), 1u);
    TTOLKElement* holder = Devices().at(0);
    ASSERT_EQ(holder->RealID(), 0xA40001);
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "a free real ID is given without a word";
    // The first call used the ID up and set the variable to 0, so it is given again to ask for the
    // same real device twice.
    realID = 0xA40001;
    name = "PlanB";
    const std::vector<TTOLKElement*> made = CreateVirtualDevices(*co2, 2, realID, name, project);
    ASSERT_EQ(made.size(), 2u) << "the devices are still planned";
    EXPECT_EQ(realID, 0);
    EXPECT_EQ(holder->RealID(), 0xA40001) << "the holder keeps it";
    EXPECT_EQ(made[0]->RealID(), 0);
    EXPECT_EQ(made[1]->RealID(), 0);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "once, for the device that was to get it";
    const auto id = [](TTOLKElement* d) { return IntToHexStrAnsi(static_cast<uint32_t>(d->ID), 6); };
    const std::string want =
        StrReplace(StrReplace(StrReplace(StrReplace(LngText(nullptr, "VirtualDevice/RealIDHeld"), "%i", "A40001", true), "%n",
                                         id(holder) + " PlanA", true),
                              "%d", id(made[0]) + " PlanB", true),
                   "%m", LngText(nullptr, "PopupMenu/PMCopyTools"), true);
    EXPECT_EQ(TestCtx().messages->shown[0].text, want);
    // A placeholder that the test does not fill would stay in both texts and let the comparison
    // pass, so none may be left over.
    EXPECT_EQ(want.find('%'), std::string::npos) << want;
}

// The first element takes offsets 0 to 254 of the virtual block and the second 252 to 255, so
// together they fill all 256 IDs and no room is left for a new device.
TEST_F(VirtualDeviceCreate, FullBlockStopsWithOneMessage) {
    auto block = std::make_unique<TTOLKElement>();
    block->ID = ConvertIDtoVirtual(0xA40000);
    block->IDNum = 255;
    block->ArrayIdent = 1;
    block->Platny = true;
    project.Add(std::move(block));
    auto tail = std::make_unique<TTOLKElement>();
    tail->ID = ConvertIDtoVirtual(0xA40000) + 252;
    tail->IDNum = 4;
    tail->ArrayIdent = 1;
    tail->Platny = true;
    project.Add(std::move(tail));
    int32_t realID = 0xA40001;
    std::string name = "K1";
    const std::vector<TTOLKElement*> made = CreateVirtualDevices(*co2, 3, realID, name, project);
    EXPECT_TRUE(made.empty());
    // With no device made there is nothing to ask the predicate about, so an empty one will do.
    EXPECT_EQ(VirtualDevicesCreatedText(made, {}), LngText(nullptr, "VirtualDevice/CreatedNone"));
    EXPECT_EQ(Devices().size(), 2u);
    EXPECT_EQ(realID, 0xA40001) << "kept for a device that is really made";
    EXPECT_EQ(name, "K1");
    // Three devices were asked for but one message is shown: the run ends at the first device that
    // finds no ID.
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].caption, LngText(nullptr, "Messages/NoFreeVirtualIDTitle"));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
