// The IP gateway's register-map export: its settings and their text form, the table and the
// CSV file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_keyboard_keys.h"
#include "core/devices/gateways/gatix_mb_export_config.h"
#include "core/devices/gateways/gatix_mb_export_table.h"
#include "core/devices/gateways/gatix_object_grids.h"
#include "core/devices/gateways/gatix_stored_config.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

const std::string kFixtures = SourceDir() + "/tests/core/devices/gateways/fixtures/";

// A device with fixed labels: the device's own, "<label> <n>" for channel n (1-based).
class NamedDevice : public TTOLKElement {
public:
    std::string Label;
    std::string Type;
    // Label 63 asks for the device type, a negative number for the device's own label, and any
    // other for a channel counted from 0. A relay labelled "Kitchen" answers "Kitchen 2" for label
    // 1.
    std::string Nazev(int32_t LabelID, bool, bool, bool) override {
        if (LabelID == 63) return Type;
        return LabelID < 0 ? Label : Label + " " + std::to_string(LabelID + 1);
    }
};

std::unique_ptr<NamedDevice> MakeDevice(int32_t id, std::string label, std::string type, int objects) {
    auto e = std::make_unique<NamedDevice>();
    e->ID = id;
    e->Label = std::move(label);
    e->Type = std::move(type);
    // The object count must be set before CheckObjectCount runs, and the loop then numbers the
    // objects on from the device. 0x400F10 with two objects gives 0x400F10 and 0x400F11, which is
    // the address the button blocks use.
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    int32_t i = 0;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next(), ++i) o->ID = id + i;
    return e;
}

// Presets count from 1, as in the stored start, where 0 means the user's own settings. An index of
// 0 would wrap and read outside the list.
TMBExportConfig Preset(int32_t index) {
    TMBExportConfig config;
    MBExportConfigFromText(config, MBExportPresets()[static_cast<size_t>(index - 1)].Text);
    return config;
}

// ColType has a fixed size, so just the columns in use are compared, without the unused places
// behind them.
std::vector<int32_t> Columns(const TMBExportConfig& config) {
    return {config.ColType.begin(), config.ColType.begin() + MBExportColCount(config)};
}

// Stores the high word first: 0x02BC0001 at register 102 puts 0x02BC into 102 and 0x0001 into 103.
void SetLong(TGatixModbusTemp& image, int32_t reg, uint32_t value) {
    image[static_cast<size_t>(reg)] = static_cast<uint16_t>(value >> 16);
    image[static_cast<size_t>(reg + 1)] = static_cast<uint16_t>(value);
}

// The fixture gateway of variant 12 with three assigned objects: a two-channel relay of the
// project on relay block 1, a dimmer that the project lacks on dimmer block 0, and a
// button channel with key code 0x12 on button block 1; named keyboard and percent
// emulators and a named data set.
class GatixMBExportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        // The language file is loaded before the program folder is switched, since the temporary
        // folder holds nothing but variants.xml. The map is loaded last, once that file is in
        // place.
        Ctx().programFolder = tmp / "prog";
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml", *ReadWholeFile(kFixtures + "variants.xml"));
        ASSERT_GT(LoadCfgRegMap(map, 12, 10).Result, 0);

        image[92] = 10;
        image[94] = 2;
        image[96] = 7;
        // The low three bytes name the device and the byte above them appears in the channel
        // column of the config row: 0x02BC0001 shows as #BC0001 with 2, and 0x042A0F13 as #2A0F13
        // with 4.
        SetLong(image, 102, 0x02BC0001);
        SetLong(image, 140, 0x042A0F13);
        // A button block takes two long values: the device address at 164 and the key code 0x12 at
        // 166. The next block's address is at 168.
        SetLong(image, 164, 0x00400F11);
        SetLong(image, 166, 0x00000012);
        SetLong(image, 168, 0x80000001);  // a negative high word: not configured

        grids.Grid(GatixGridKind::Relay).Rows = {GatixGridRow{"1", "Kitchen", "2002", "", relay.get(), nullptr, 0x02BC0001, 0}};
        // One button channel has two rows with the same object and address. They differ in the key
        // code, 0 against 0x12, and just the row with the code carries a data register.
        grids.Grid(GatixGridKind::Button).Rows = {
            GatixGridRow{"1", "Hall", "", "", nullptr, buttons->ObjectOfIndex(1), 0x00400F11, 0},
            GatixGridRow{"2", "Hall key", "2302", "", nullptr, buttons->ObjectOfIndex(1), 0x00400F11, 0x12}};
        keys.Rows = {GatixKeyRow{0, kGatixKey4Buttons, "Door bell", "3000"}, GatixKeyRow{1, kGatixKey4Buttons, "Z9EKBD_2", "3002"}};
        AddListEntry(9, 1, "Blinds south");
        AddListEntry(19, 1, "Heating data");
    }

    void AddListEntry(int32_t type, int32_t row, const std::string& text) {
        auto node = std::make_unique<TGatixElement>();
        // The row counts from 1 but the node's index from 0, so row 1 stands for block 0 of its
        // type.
        node->InitElement(nullptr, type, 0, row - 1, text);
        objects.Insert(std::move(node), row);
    }

    // Built anew for each table, so a test may change the map or the image first. The source
    // points at the fixture's members and must not outlive them.
    GatixMBExportSource Source() {
        GatixMBExportSource source;
        source.Image = image;
        source.Map = &map;
        source.AppVersion = 10;
        source.Gateway = gate.get();
        source.IPAddressText = "10.1.2.3";
        source.Grids = &grids;
        source.Keys = &keys;
        source.Objects = &objects;
        return source;
    }
    std::vector<std::string> Lines(const TMBExportConfig& config) {
        return MBExportTableLines(MBExportBuildTable(config, Source()), MBExportDelimiterText(config));
    }

    TempFolder tmp;
    TZ9GatixCfgRegMap map;
    TGatixModbusTemp image{};
    std::unique_ptr<NamedDevice> gate = MakeDevice(0xE01230, "Hall gateway", "Radio gateway", 4);
    std::unique_ptr<NamedDevice> relay = MakeDevice(0xBC0001, "Kitchen", "Relay 2", 2);
    // The grid rows hold plain pointers to the relay and to a button object. Declaring the devices
    // before grids means that the rows are destroyed first.
    std::unique_ptr<NamedDevice> buttons = MakeDevice(0x400F10, "Hall", "Push button", 2);
    GatixObjectGrids grids;
    GatixKeyboardKeys keys;
    TGatixElementList objects;
};

// --- the table ---

TEST_F(GatixMBExportTest, EachPresetGivesItsExpectedFile) {
    // The names stand in the order of the presets, because the loop pairs them by number.
    const char* const files[] = {"mb_export_all_data.csv", "mb_export_configuration.csv", "mb_export_state.csv"};
    for (int32_t preset = 1; preset <= kMBExportPresetCount; ++preset) {
        SCOPED_TRACE(files[preset - 1]);
        // The comparison is byte for byte, so the expected files must keep their Windows-1250
        // letters and their CR LF line ends. An editor that converts either one breaks this test.
        const std::string bytes = MBExportFileBytes(Lines(Preset(preset)), "windows-1250");
        const std::optional<std::string> expected = ReadWholeFile(kFixtures + files[preset - 1]);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(bytes, *expected);
    }
}

TEST_F(GatixMBExportTest, AllDataHasItsColumnsInOrderWithTheirHeaders) {
    // The order of the column list is the order in the file, not the order of the type numbers:
    // type 9 comes after 12. Header texts are looked up by type, so place 9 also has to show the
    // text of type 9.
    EXPECT_EQ(Columns(Preset(1)), (std::vector<int32_t>{1, 2, 4, 5, 6, 7, 8, 11, 12, 9, 13}));
    const GatixMBExportTable table = MBExportBuildTable(Preset(1), Source());
    ASSERT_EQ(table.Header.size(), 11u);
    EXPECT_EQ(table.Header[0], LngText(nullptr, "Gatix/Config/ExpSheet/MBColType1"));
    EXPECT_EQ(table.Header[9], LngText(nullptr, "Gatix/Config/ExpSheet/MBColType9"));
    for (const std::vector<std::string>& row : table.Rows) EXPECT_EQ(row.size(), 11u);
}

TEST_F(GatixMBExportTest, NothingSelectedGivesTheHeaderAndOneLineOfDelimiters) {
    TMBExportConfig config = Preset(1);
    config.Sections = 0;
    config.OBJTypes = 0;
    const std::vector<std::string> lines = Lines(config);
    ASSERT_EQ(lines.size(), 2u);
    // A delimiter follows each cell, the last one included, so 11 empty cells give 11 delimiters
    // and not 10.
    EXPECT_EQ(lines[1], std::string(11, ';'));
    EXPECT_EQ(lines[0].substr(0, lines[0].find(';')), LngText(nullptr, "Gatix/Config/ExpSheet/MBColType1"));
}

TEST_F(GatixMBExportTest, ABackslashTDelimiterSeparatesWithTabs) {
    TMBExportConfig config;
    // The raw string holds a backslash and a t as two characters, as the settings store them. They
    // become a real tab when the delimiter is asked for.
    MBExportConfigFromText(config, R"(FF="CSV" DL="\t" SC="#02" OT="#00" CT="0105080E0A")");
    const std::vector<std::string> lines = Lines(config);
    // The header and four application rows, whose registers run from 92 to 98. Section bit 1, set
    // by #02, selects these rows, and with no object types nothing else follows.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "1\t92\t10\t\t\t") << "types above 13 and type 10 give empty cells";
    EXPECT_EQ(lines[4], "4\t98\t\t\t\t");
}

TEST_F(GatixMBExportTest, ValuesStayFromRowToRowAndEveryGroupStartsEmpty) {
    TMBExportConfig config;
    // The sections #0E are bits 1, 2 and 3: application, configuration and state. The types #0A
    // are bits 1 and 3, the relay and the dimmer, so the assigned button block is left out.
    MBExportConfigFromText(config, R"(FF="CSV" DL=";" SC="#0E" OT="#0A" CT="0203040B0C090D")");
    const std::vector<std::string> lines = Lines(config);
    // Device address and type stay on all rows of a block, while the channel appears just where a
    // row has one. The dimmer is not in the project: its type is "?", its rows fall back to
    // "#2A0F13 as Z9Dimm_1", and its channel rows get no label. The header is compared with
    // itself, so this test does not check it.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         lines[0],
                         "App;Version;Version;#E01230;;Hall gateway;Radio gateway;",
                         "App;Visible;Visible;#E01230;;;Radio gateway;",
                         "App;ModBus_adres;ModBus_adres;#E01230;;IP: 10.1.2.3;Radio gateway;",
                         "App;Zamek_1;Zamek_1;#E01230;;;Radio gateway;",
                         "Z9R8_Relay;Z9R8_2;Z9R8_2_config;#BC0001;2;Kitchen;Relay 2;",
                         "Z9R8_Relay;Z9R8_2;Z9R8_2_error;#BC0001;;Kitchen;Relay 2;",
                         "Z9R8_Relay;Z9R8_2;Z9R8_2_output_state;#BC0001;;Kitchen;Relay 2;",
                         "Z9R_Dimm;Z9Dimm_1;Z9Dimm_1_config;#2A0F13;4;#2A0F13 as Z9Dimm_1;?;",
                         "Z9R_Dimm;Z9Dimm_1;Z9Dimm_1_error;#2A0F13;;#2A0F13 as Z9Dimm_1;?;",
                         "Z9R_Dimm;Z9Dimm_1;Z9Dimm_1_1_out_state;#2A0F13;1;;?;",
                         "Z9R_Dimm;Z9Dimm_1;Z9Dimm_1_2_out_state;#2A0F13;2;;?;",
                         "Z9R_Dimm;Z9Dimm_1;Z9Dimm_1_3_out_state;#2A0F13;3;;?;",
                         "Z9R_Dimm;Z9Dimm_1;Z9Dimm_1_4_out_state;#2A0F13;4;;?;",
                         "Z9R_Dimm;Z9Dimm_1;Z9Dimm_1_C_state;#2A0F13;;#2A0F13 as Z9Dimm_1;?;",
                     }));
}

TEST_F(GatixMBExportTest, ARelayShowsItsChannelsCoilsOrAllOfThemWithAllObjects) {
    // Two relays with configuration at 100, data at 2000 and coils at 500 in steps of 8. The image
    // is cleared because the blocks filled by SetUp belong to the other map; then just the first
    // relay is assigned, with two channels.
    map = MapWithType(1, 2, 100, 2, 2000, 2);
    map.MBObj[1].CoilOffset = 500;
    map.MBObj[1].CoilStep = 8;
    image.fill(0);
    SetLong(image, 100, 0x02BC0001);
    TMBExportConfig config;
    MBExportConfigFromText(config, R"(FF="CSV" DL=";" SC="#08" OT="#02" CT="0405060C09")");
    EXPECT_EQ(Lines(config), (std::vector<std::string>{Lines(config)[0], "Z9R8_1_error;2000;Word;;Kitchen;",
                                                       "Z9R8_1_output_state;2001;Word;;Kitchen;",
                                                       "Z9R8_1_1;500;Coil;1;Kitchen 1;", "Z9R8_1_2;501;Coil;2;Kitchen 2;"}));

    config.Sections |= 1 << kMBExportSecAllObjects;
    const std::vector<std::string> all = Lines(config);
    ASSERT_EQ(all.size(), 1u + 2 * 10) << "both relays, each with its two registers and eight coils";
    EXPECT_EQ(all[10], "Z9R8_1_8;507;Coil;8;;") << "a channel the device lacks has no label";
    EXPECT_EQ(all[11], "Z9R8_2_error;2002;Word;;#000000 as Z9R8_2;");
}

TEST_F(GatixMBExportTest, AnEmptyMapGivesOnlyTheApplicationRows) {
    map = TZ9GatixCfgRegMap{};
    // One header and four application rows; these do not depend on the map.
    EXPECT_EQ(Lines(Preset(1)).size(), 5u);
}

// --- the settings ---

TEST(GatixMBExportConfig, EachPresetReadsAndWritesBackUnchanged) {
    for (const MBExportPreset& preset : MBExportPresets()) {
        TMBExportConfig config;
        EXPECT_EQ(MBExportConfigFromText(config, preset.Text), 0);
        // The written text must equal the preset's text exactly, including the order of the parts
        // and the hex digits, not just describe equal settings.
        EXPECT_EQ(MBExportConfigToText(config), preset.Text);
        EXPECT_EQ(config.FileFormat, "CSV");
        // Bits 1 to 9, 18 and 19 are set, one bit for each object type.
        EXPECT_EQ(config.OBJTypes, 0xC03FE);
    }
    EXPECT_EQ(MBExportPresetOf(Preset(2)), 2);
    EXPECT_STREQ(MBExportPresets()[0].Name, "All data (CSV)");
}

TEST(GatixMBExportConfig, TheStoredTextChoosesThePresetOrKeepsTheUsersOwn) {
    struct Case {
        const char* stored;
        int32_t preset;
        std::vector<int32_t> columns;
    };
    // A missing value and an empty one both start with preset 1. The order of the parts does not
    // matter, because the settings are compared and not the text. Index 0 marks settings that
    // match no preset and are kept as the user's own.
    const Case cases[] = {
        {nullptr, 1, {1, 2, 4, 5, 6, 7, 8, 11, 12, 9, 13}},
        {"", 1, {1, 2, 4, 5, 6, 7, 8, 11, 12, 9, 13}},
        {R"(FF="CSV" DL=";" SC="#08" OT="#C03FE" CT="01040506070B0C090D")", 3, {1, 4, 5, 6, 7, 11, 12, 9, 13}},
        {R"(CT="01040506070B0C090D" OT="#C03FE" SC="#08" DL=";" FF="CSV")", 3, {1, 4, 5, 6, 7, 11, 12, 9, 13}},
        {R"(FF="CSV" DL="\t" SC="#08" OT="#C03FE" CT="0104")", 0, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        TTOLKSubChannelCache store;
        if (c.stored) store.SetValue(kGatixCfgPlusExport, 0, c.stored);
        const MBExportStart start = MBExportStoredStart(store);
        EXPECT_EQ(start.PresetIndex, c.preset);
        EXPECT_EQ(Columns(start.Config), c.columns);
    }
}

// A keyed value -20 of any shape from a project file opens on settings and reads nothing
// outside its text.
TEST(GatixMBExportConfig, AnyStoredTextGivesSettings) {
    const std::string longText(10000, 'x');
    const std::string longPairs = "CT=\"" + std::string(10000, '1') + "\"";
    struct Case {
        std::string text;
        std::string format;
        int32_t sections;
        std::vector<int32_t> columns;
    };
    // Reading takes what it can. The column list is read in pairs of hex digits and stops at the
    // first bad pair, so 01GG03 gives just column 1, and a single digit left over is dropped. At
    // most 20 columns are kept, here all 0x11. Eight F digits fill the 32 bits and come out as -1,
    // and a value without its closing quote runs to the end.
    const std::vector<Case> cases = {
        {"XX=\"1\" YY", "", 0, {}},
        {"FF= DL SC=\"#\" OT=\"$ZZ\" CT=\"0\"", "", 0, {}},
        {"FF=\"" + longText + "\" SC=\"" + longText + "\"", longText, 0, {}},
        {longPairs, "", 0, std::vector<int32_t>(20, 0x11)},
        {"CT=\"01GG03\" SC=\"#FFFFFFFF\"", "", -1, {1}},
        {"CT=\"0102030\"", "", 0, {1, 2, 3}},
        {"FF=\"CSV", "CSV", 0, {}},
        {"\"\"\"=\"", "", 0, {}},
        {"   ", "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        TMBExportConfig config;
        // A marker that must not survive: a part missing from the text is reset to zero or empty,
        // not left at its former value.
        config.Sections = 99;
        MBExportConfigFromText(config, c.text);
        EXPECT_EQ(config.FileFormat, c.format);
        EXPECT_EQ(config.Sections, c.sections);
        EXPECT_EQ(Columns(config), c.columns);
        TTOLKSubChannelCache store;
        store.SetValue(kGatixCfgPlusExport, 7, c.text);
        const MBExportStart start = MBExportStoredStart(store);
        EXPECT_GE(start.PresetIndex, 0);
        EXPECT_LE(start.PresetIndex, kMBExportPresetCount);
    }
}

// Settings typed as text: a text that is no list of the five parts, or one whose value does not
// read, leaves the settings as they were and says the part it could not read; a text of the
// parts is read as the stored text is, missing parts included.
TEST(GatixMBExportConfig, ATypedTextThatDoesNotReadChangesNothingAndNamesThePart) {
    // The folder is set before the language file is loaded, since the messages below are compared
    // in their English wording.
    Ctx().programFolder = SourceDir();
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::string partNotRead = "This part of the settings cannot be read: ";
    const std::string valueNotRead = LngText(nullptr, "Gatix/Config/ExpSheet/PresetNotRead");
    struct Case {
        std::string typed;
        std::string said;  // empty: taken
    };
    // Two kinds of failure are told apart. A part that is unknown, repeated or badly formed is
    // named in the message; a well-formed part with an unreadable value gives the general text.
    // Typed text is judged more strictly than stored text: the odd digit in CT="010" is refused
    // here but dropped there. Order is free, quotes may be left out as in SC=#02, and a quoted
    // value may contain a blank.
    const std::vector<Case> cases = {
        {"garbage <<>> \"", partNotRead + "garbage."},
        {"\"", partNotRead + "\"."},
        {"XX=\"1\"", partNotRead + "XX=\"1\"."},                          // an unknown part
        {"ff=\"CSV\"", partNotRead + "ff=\"CSV\"."},                      // names are upper case
        {"FF=\"CSV\" DL=\";\" SC=\"#02", partNotRead + "SC=\"#02."},      // a quote left open
        {"FF=\"CSV\"DL=\";\"", partNotRead + "FF=\"CSV\"DL=\";\"."},     // no blank after the quote
        {"FF=\"CSV\" DL=\";\" trailing", partNotRead + "trailing."},
        {"FF=\"CSV\" DL", partNotRead + "DL."},                           // a name without its value
        {"SC=\"#02\" SC=\"#04\"", partNotRead + "SC=\"#04\"."},           // a part twice
        {"FF=\"XLS\" DL=\";\"", partNotRead + "FF=\"XLS\"."},             // a format not offered
        {"SC=#0\"2", partNotRead + "SC=#0\"2."},
        {"FF=\"CSV\" SC=\"#0x\" CT=\"01\"", valueNotRead},
        {"CT=\"010\"", valueNotRead},
        {R"(FF="CSV" DL="\t" SC="#02" OT="#00" CT="0105")", ""},
        {R"(CT="0105" SC=#02  DL="a b")", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starting from a filled preset, and not from empty settings, makes a partly applied text
        // visible in the comparison.
        TMBExportConfig config = Preset(1);
        const TTypedOutcome outcome = TakeMBExportConfigText(config, c.typed);
        if (!c.said.empty()) {
            EXPECT_EQ(outcome.Take, TTypedTake::Unreadable);
            // Compares just the beginning of the message, so the wording that may follow the named
            // part is not fixed here.
            EXPECT_EQ(outcome.Text.rfind(c.said, 0), 0u) << outcome.Text;
            EXPECT_EQ(config, Preset(1)) << "the settings stay as they were";
            continue;
        }
        EXPECT_EQ(outcome.Take, TTypedTake::Taken) << outcome.Text;
        TMBExportConfig read = Preset(1);
        // A text of blanks is taken but leaves the settings alone. Reading the same blanks as
        // stored text would empty them, so they must not go through MBExportConfigFromText here.
        if (c.typed.find_first_not_of(' ') != std::string::npos) MBExportConfigFromText(read, c.typed);
        EXPECT_EQ(config, read);
    }
    TMBExportConfig config;
    ASSERT_EQ(TakeMBExportConfigText(config, R"(CT="0105" SC=#02  DL="a b")").Take, TTypedTake::Taken);
    EXPECT_EQ(config.Delimiter, "a b");
    EXPECT_EQ(config.FileFormat, "") << "a part not given is empty, as a stored text reads";
    EXPECT_EQ(config.Sections, 2);
    EXPECT_EQ(Columns(config), (std::vector<int32_t>{1, 5}));
}

TEST(GatixMBExportConfig, TheColumnListTakesNewColumnsBelowNineteenAndNoTypeLeavesIt) {
    TMBExportConfig config;
    // The new column goes behind the given place, with -1 meaning the front, and the result is its
    // new place. The calls build 5, then 5 7, then 1 5 7.
    EXPECT_EQ(MBExportColInsert(config, -1, 5), 0);
    EXPECT_EQ(MBExportColInsert(config, 0, 7), 1);
    EXPECT_EQ(MBExportColInsert(config, -1, 1), 0);
    EXPECT_EQ(Columns(config), (std::vector<int32_t>{1, 5, 7}));
    EXPECT_EQ(MBExportColInsert(config, 0, 14), -1) << "only the thirteen types";
    // Moving swaps two neighbours and returns the new place, so the selection can follow the
    // column. A move past either end gives -1 and leaves the order as it was.
    EXPECT_EQ(MBExportColUp(config, 2), 1);
    EXPECT_EQ(Columns(config), (std::vector<int32_t>{1, 7, 5}));
    EXPECT_EQ(MBExportColUp(config, 0), -1);
    EXPECT_EQ(MBExportColDown(config, 2), -1) << "the last column stays last";
    EXPECT_EQ(MBExportColDown(config, 0), 1);
    EXPECT_EQ(Columns(config), (std::vector<int32_t>{7, 1, 5}));
    // The last of three columns goes, so the returned selection falls back from 2 to 1, the new
    // last column.
    EXPECT_EQ(MBExportColDelete(config, 2), 1);
    EXPECT_EQ(Columns(config), (std::vector<int32_t>{7, 1}));

    struct Buttons {
        int32_t count;
        int32_t selected;
        MBExportColButtons expected;
    };
    // Add is offered up to 18 columns and withheld from 19 on, though the list itself has room for
    // 20. Up needs a column above the selected one, Down one below it, and Del any selection.
    const Buttons cases[] = {
        {0, -1, {true, false, false, false}},   {3, -1, {true, false, false, false}},
        {3, 0, {true, false, true, true}},      {3, 2, {true, true, false, true}},
        {18, 17, {true, true, false, true}},    {19, 5, {false, true, true, true}},
        {20, 19, {false, true, false, true}},
    };
    for (const Buttons& b : cases) {
        const MBExportColButtons got = MBExportColButtonsFor(b.count, b.selected);
        EXPECT_EQ(std::vector<bool>({got.Add, got.Up, got.Down, got.Del}),
                  std::vector<bool>({b.expected.Add, b.expected.Up, b.expected.Down, b.expected.Del}))
            << b.count << " columns, " << b.selected << " selected";
    }

    // A full list (from a stored text): the last type drops out, none moves past the twentieth place.
    MBExportConfigFromText(config, "CT=\"0102030405060708090A0B0C0D0102030405060708\"");
    ASSERT_EQ(MBExportColCount(config), 20);
    // Type 13 goes to place 1 and all later columns move one place on, which pushes the 7 out and
    // leaves 6 at the end. Inserting behind place 19 would need a twenty-first place and is
    // refused.
    EXPECT_EQ(MBExportColInsert(config, 0, 13), 1);
    EXPECT_EQ(config.ColType[1], 13);
    EXPECT_EQ(config.ColType[19], 6) << "the 7 dropped out";
    EXPECT_EQ(MBExportColDown(config, 19), -1);
    EXPECT_EQ(MBExportColInsert(config, 19, 2), -1);
}

// --- the file ---

TEST(GatixMBExportFile, TheFileIsWindows1250WithCrLfAndNoByteOrderMark) {
    const std::string bytes = MBExportFileBytes({"Kuchyň;žaluzie;", "Ж;"}, "windows-1250");
    // The literal is split after \x9E because the a that follows is a hex digit and would be read
    // as part of the escape. The Cyrillic letter has no place in Windows-1250 and becomes a
    // question mark.
    EXPECT_EQ(bytes, "Kuchy\xF2;\x9E" "aluzie;\r\n?;\r\n");
    // Just the low 24 bits of the address go into the name, so the 0x12 on top is dropped.
    EXPECT_EQ(MBExportFileName(0x12E01230), "Z9GATIX_E01230.csv");
}

TEST(GatixMBExportFile, SavingOffersTheGatewaysFileAndWritesOnlyWhenConfirmed) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    TempFolder tmp;
    FakeFileDialogs& dialogs = InstallFakeFileDialogs();
    const std::vector<std::string> lines = {"a;", "ž;"};

    // Answers are queued before each call. An empty answer stands for a cancelled dialog, which
    // counts neither as saved nor as an error.
    dialogs.answers.push_back(std::nullopt);
    MBExportSaveResult result = MBExportSaveFile(lines, 0xE01230, tmp / "");
    EXPECT_FALSE(result.Saved);
    EXPECT_FALSE(result.Error);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "cancelling writes nothing";

    dialogs.answers.push_back(tmp / "out.csv");
    result = MBExportSaveFile(lines, 0xE01230, tmp / "");
    EXPECT_TRUE(result.Saved);
    EXPECT_EQ(*ReadWholeFile(tmp / "out.csv"), "a;\r\n\x9E;\r\n");

    // The folder does not exist, so opening the file fails. The message has to contain the full
    // path, so the user can see which file could not be written.
    const std::string missing = tmp / "no/such/folder/out.csv";
    dialogs.answers.push_back(missing);
    result = MBExportSaveFile(lines, 0xE01230, tmp / "");
    EXPECT_FALSE(result.Saved);
    ASSERT_TRUE(result.Error);
    EXPECT_NE(result.Error->find(missing), std::string::npos) << *result.Error;

    // Each call asks exactly once, including the cancelled and the failed one, and makes the same
    // offer, so an earlier answer does not change the suggested name.
    ASSERT_EQ(dialogs.requests.size(), 3u);
    for (const FileDialogRequest& request : dialogs.requests) {
        EXPECT_TRUE(request.save);
        EXPECT_EQ(request.initialFile, "Z9GATIX_E01230.csv");
        EXPECT_EQ(request.filter, "CSV (oddělený středníkem) (*.csv)|*.csv");
        EXPECT_EQ(request.defaultExt, "csv");
    }
    EXPECT_GT(dialogs.busyWhileOpen.front(), 0) << "the main window keeps quiet while the dialog is open";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
