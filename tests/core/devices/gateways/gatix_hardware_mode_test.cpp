// The IP gateway's alternative hardware mode: the listen list kept in the element and the XML
// configuration file built from the project.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_listen_list.h"
#include "core/devices/gateways/gatix_xml_export.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/code_page.h"
#include "core/platform/safe_file.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/devices/gateways/gatix_project_devices.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

using namespace gatix_devices;

// Holds one gateway and an empty project. A test may move the gateway into the project; from then
// on the gate member is null, so such a test must work through a reference and must not call
// Document, which dereferences gate.
class GatixHardwareModeTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no expected text is compared
        // under a language that did not load.
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        gate->NastavNazev(-1, "Hall gateway");
    }

    // Item texts with a "+" or "-" for the tick.
    static std::vector<std::string> Items(const std::vector<GatixListenItem>& items) {
        std::vector<std::string> texts;
        for (const GatixListenItem& item : items) texts.push_back((item.Ticked ? "+" : "-") + item.Text);
        return texts;
    }

    // Puts "\n" after each line, the last one included, whereas the saved file has CR LF; a text
    // compared with this one needs the bare line feeds.
    std::string Document(const TTOLKElements* elements) {
        std::string text;
        for (const std::string& line : GatixXmlExport::Build(elements, *gate)) text += line + "\n";
        return text;
    }

    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    TTOLKElements project;
};

// Ticked is the answer whenever the stored text gives no readable field for the object; only a
// field that can be read and has bit 28 clear takes the tick away.
TEST(GatixListenTicks, TheStoredFieldBeforeTheIdCarriesTheTick) {
    struct Case {
        const char* stored;
        bool ticked;
    };
    // The search is for 2A0F13 with its ";", and the two digits before it are the field.
    // 0x1F2A0F13 has bit 28 set, 0x0F2A0F13 has not.
    const Case cases[] = {
        {"", true},                               // nothing stored: every object ticked
        {"#0F2A0F13;", false},                    // bit 28 clear
        {"#1F2A0F13;", true},                     // bit 28 set
        {"#1F2A0F10;#0F2A0F13;#1F2A0F16;", false},  // found among others
        {"#1F2A0F14;", true},                     // another object only: new, ticked
        {"#0G2A0F13;", true},                     // not hexadecimal: bit 28 alone
        {"2A0F13;", true},                        // no room for the field before the ID
        {"0F2A0F13;", false},                     // the field without its "#"
        {"#0F2A0F13", true},                      // no ";": the ID is not found
        {"#0f2a0f13;", true},                     // the ID is written in upper case
        {";;;;#", true},
    };
    for (const Case& c : cases) EXPECT_EQ(GatixListenTickedIn(c.stored, 0x2A0F13), c.ticked) << c.stored;
}

TEST_F(GatixHardwareModeTest, TheListenListNamesTheTransmitOnlyObjectsSortedWithTheirStoredTicks) {
    project.Add(std::move(gate));
    // The move has emptied gate, so the gateway is reached through the project, where it is the
    // first element because it was added first.
    TTOLKElementPCB& gateway = static_cast<TTOLKElementPCB&>(*project.FirstElement());
    // Each pair gives an object's code and a number that becomes the top byte of its listed value:
    // {0x42, 3} on the second object gives 0x03 before 2A0F11, the device's ID plus the object's
    // index.
    AddDevice(project, 0x2A0F10, "wall switch", cmdiTxOnly, {{0x41, 1}, {0x42, 3}});
    AddDevice(project, 0x2B0010, "Relay", cmdiNormal, {{1, 0}});
    AddDevice(project, 0x2C0010, "Found sensor", cmdiTxOnly, {{0x43, 5}}, laSearch100);
    AddDevice(project, 0x2D0010, "blind button", cmdiTxOnly, {{0x44, 2}}, laVirtual);

    // Nothing stored: every object ticked; the gateway and the other devices not listed.
    std::vector<GatixListenItem> items = FillListenList(&project, gateway);
    // The relay is not transmit-only and stays out, and so does the found sensor; the virtual
    // button is listed like a real device.
    EXPECT_EQ(Items(items), (std::vector<std::string>{"+blind button 1 (blind button)[#44]",
                                                      "+wall switch 1 (wall switch)[#41]",
                                                      "+wall switch 2 (wall switch)[#42]"}));
    EXPECT_EQ(items[1].Value, 0x012A0F10u);
    EXPECT_EQ(items[2].Value, 0x032A0F11u);

    items[1].Ticked = false;
    StoreListenList(gateway, items);
    EXPECT_EQ(gateway.CfgPlus.GetValue(kGatixCfgPlusListen), 0);
    // Ticked entries have bit 28 added to their value: 0x032A0F11 becomes 132A0F11. The unticked
    // one keeps its value, 012A0F10. The order is that of the list, and each entry ends in the ";"
    // that the lookup needs.
    EXPECT_EQ(gateway.CfgPlus.GetText(kGatixCfgPlusListen), "#122D0010;#012A0F10;#132A0F11;");

    // A device added since keeps the stored ticks and comes in ticked.
    AddDevice(project, 0x2E0010, "Corner", cmdiTxOnly, {{0x45, 1}});
    // Corner sorts between blind and wall, so upper and lower case do not matter to the order; a
    // plain byte comparison would put it first.
    EXPECT_EQ(Items(FillListenList(&project, gateway)),
              (std::vector<std::string>{"+blind button 1 (blind button)[#44]", "+Corner 1 (Corner)[#45]",
                                        "-wall switch 1 (wall switch)[#41]", "+wall switch 2 (wall switch)[#42]"}));

    // An entry with another value is no listen list.
    gateway.CfgPlus.SetValue(kGatixCfgPlusListen, 7, "#012A0F10;");
    // The text would untick wall switch 1, but the entry's value is 7 and not the 0 that
    // StoreListenList writes, so the text is ignored and the tick is back.
    EXPECT_EQ(Items(FillListenList(&project, gateway))[2], "+wall switch 1 (wall switch)[#41]");
    EXPECT_TRUE(FillListenList(nullptr, gateway).empty());
}

TEST_F(GatixHardwareModeTest, TheDocumentOfASmallProjectIsTheExpectedFile) {
    // The names and codes given here cover a name with "&", which XML must escape, and codes both
    // below and above one byte.
    TTOLKObject& keys = *gate->ObjectOfIndex(1);
    keys.SetSubChannel(-1, 105, "No code");
    keys.SetSubChannel(0, 0x0168, "Door & hall");
    keys.SetSubChannel(7, 106, "Garden");
    const int32_t gatewayID = gate->ID;
    TTOLKElement* relay = AddDevice(project, 0x2B0010, "Relay <hall>", cmdiNormal, {{1, 0}, {1, 0}});
    // The relay's four records name the same gateway and differ only in the last number, so that
    // number alone decides what becomes of each.
    AddDestinationRecord(*relay, gatewayID, 2);
    AddDestinationRecord(*relay, gatewayID, 1);  // deleted: the link was removed
    AddDestinationRecord(*relay, gatewayID, 6);  // to be erased
    AddDestinationRecord(*relay, gatewayID, 5);
    TTOLKElement* dimmer = AddDevice(project, 0x2C0010, "Dimmer", cmdiNormal, {{3, 0}});
    AddDestinationRecord(*dimmer, 0x300000, 2);  // from another gateway
    TTOLKElement* sw = AddDevice(project, 0x2A0F10, "Wall switch", cmdiTxOnly, {{0x41, 1}, {0x42, 5}, {0x43, -1}});
    sw->ObjectOfIndex(0)->SetSubChannel(2, 0x0269, "Up");
    sw->ObjectOfIndex(1)->SetSubChannel(3, 105, "Not a key of a button message");
    AddDevice(project, 0x2D0010, "Planned", cmdiTxOnly, {{0x44, 3}}, laSearch100);

    // Compared byte for byte, so the fixture file needs bare line feeds and one after its last
    // line. An intended change in the output has to be made in that file too.
    const std::optional<std::string> expected = ReadWholeFile(SourceDir() + "/tests/core/devices/gateways/fixtures/gatix_hardware_mode.xml");
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(Document(&project), *expected);
}

TEST_F(GatixHardwareModeTest, WithoutLinksFromTheGatewayDestIsEmptyAndTheGatewayIsNeverListened) {
    gate->CMDIMode = cmdiTxOnly;  // even a gateway taken for transmit-only is not its own source
    // Taken before the move: the unique_ptr changes hands, but the object stays where it is, so
    // the reference remains good.
    TTOLKElementPCB& gateway = *gate;
    project.Add(std::move(gate));
    const std::vector<std::string> lines = GatixXmlExport::Build(&project, gateway);
    // The two sections come last, so an empty pair of each and the closing root tag make up
    // exactly five lines.
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"<Dest>", "</Dest>", "<Listen>", "</Listen>", "</Korvalen>"}));
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
}

TEST_F(GatixHardwareModeTest, TheSavedFileIsWindows1250WithCrLfAndReadsBackWhole) {
    FakeFileDialogs& dialogs = InstallFakeFileDialogs();
    TempFolder tmp;
    // One name covers three cases: "&" needs escaping, ž has a byte in windows-1250 and Ж has
    // none.
    gate->NastavNazev(-1, "A&B ž Ж");
    // Without a project the gateway's own part is still built, and that is all this test reads.
    const std::vector<std::string> lines = GatixXmlExport::Build(nullptr, *gate);
    EXPECT_EQ(lines[3], "  <Device ID=\"#E01230\" ChannelCount=\"4\">");
    EXPECT_EQ(lines[4], "    <DeviceName>A&amp;B ž Ж</DeviceName>");

    dialogs.answers.push_back(std::nullopt);
    // Neither saved nor an error: this is how a caller tells a cancelled dialog from a write that
    // failed.
    const GatixExportSaveResult cancelled = GatixXmlSaveFile(lines, gate->ID, tmp.Path().string());
    EXPECT_FALSE(cancelled.Saved);
    EXPECT_FALSE(cancelled.Error.has_value());
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "cancelled: nothing written";

    const std::string file = tmp / "gateway.xml";
    dialogs.answers.push_back(file);
    ASSERT_TRUE(GatixXmlSaveFile(lines, gate->ID, tmp.Path().string()).Saved);
    const std::optional<std::string> bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->substr(0, 5), "<?xml") << "no byte-order mark";
    // ž is the single byte 9E, while Ж, U+0416, is written as the character reference 1046. The
    // lines built above still hold both letters as they are; the conversion belongs to saving.
    EXPECT_NE(bytes->find("<DeviceName>A&amp;B \x9E &#1046;</DeviceName>\r\n"), std::string::npos);
    EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '\n'), static_cast<std::ptrdiff_t>(lines.size()));
    // As many CRs and LFs as lines: the last line is ended as well, and no bare line feed is left
    // over.
    EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '\r'), static_cast<std::ptrdiff_t>(lines.size()));

    pugi::xml_document doc;
    const std::string utf8 = CodePageToUtf8(*bytes, "windows-1250");
    // The encoding is passed explicitly because the buffer is UTF-8 by now while its declaration
    // still says windows-1250. The default flags also resolve references, which brings Ж back.
    ASSERT_TRUE(doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8));
    const pugi::xml_node device = doc.child("Korvalen").child("Local").child("Device");
    EXPECT_STREQ(device.child_value("DeviceName"), "A&B ž Ж");
    EXPECT_STREQ(device.attribute("ID").value(), "#E01230");
    EXPECT_EQ(std::distance(device.children("Channel").begin(), device.children("Channel").end()), 4);

    // A write that cannot be done names its file and leaves what was there.
    const std::string folder = tmp / "Z9GATIX_E01230.xml";
    // A folder under the chosen name makes the write fail without any change to access rights.
    std::filesystem::create_directories(folder);
    dialogs.answers.push_back(folder);
    const GatixExportSaveResult failed = GatixXmlSaveFile(lines, gate->ID, tmp.Path().string());
    EXPECT_FALSE(failed.Saved);
    ASSERT_TRUE(failed.Error.has_value());
    EXPECT_NE(failed.Error->find(folder), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadWholeFile(file), bytes) << "the earlier file is untouched";

    // One request for each save, the cancelled and the failed one included. The proposed name is
    // built from the gateway's ID in hexadecimal and does not follow earlier answers.
    ASSERT_EQ(dialogs.requests.size(), 3u);
    for (const FileDialogRequest& request : dialogs.requests) {
        EXPECT_EQ(request.initialFile, "Z9GATIX_E01230.xml");
        EXPECT_EQ(request.filter, "XML (*.xml)|*.xml");
        EXPECT_EQ(request.defaultExt, "xml");
        EXPECT_TRUE(request.save);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
