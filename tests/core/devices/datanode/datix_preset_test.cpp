// Presets of the data node: the file the wizard writes, reading it back (also damaged files),
// listing the preset folder, the parts a node is offered and applying them to its records.
#include "core/devices/datanode/datix_preset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_preset_apply.h"
#include "core/devices/datanode/datix_preset_folder.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/devices/datanode/datix_wizard_data.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// A node as the wizard sees it: `channels` data blocks (the data channel 16 bytes, transmit
// channels 8), capacities of 4 templates of each kind and 8 variables, and its own record list.
struct WizardNode {
    // Fills block b with 0x10 * (b + 1) + i, so a byte tells its block and position: byte 7 of the
    // second block is 0x27. data.CfgRec points at this object's own list, so a copied node would
    // still work on the list of the original.
    explicit WizardNode(int32_t channels) {
        data.CfgRec = &list;
        data.ObjDataCount = channels;
        for (int32_t b = 0; b < channels; ++b) {
            TDatixObjCfg& block = data.NastaveniDATA[static_cast<size_t>(b)];
            block.Length = b == 0 ? 16 : 8;
            for (int32_t i = 0; i < block.Length; ++i) block.Bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(0x10 * (b + 1) + i);
        }
        data.Caps.MaxTxMsg = 4;
        data.Caps.MaxRxMsg = 4;
        data.Caps.MaxVar = 8;
        // The capacity record leads the list, as on a node.
        TTOLKCfgRecord::AddRec(list, kDatixRecCapacity, 1);
    }

    // Appends a record; index 1000 lies behind the records a test creates. SetRecType must run
    // before the copies because it gives iHeaderData and iData the sizes that std::copy then
    // fills. The header length passed is one more than the bytes in iHeaderData, since it also
    // counts a byte that is not kept there. The returned pointer stays owned by the list.
    TTOLKCfgRecord* Add(int32_t type, const std::vector<uint8_t>& cfg, const std::string& bytes, const std::string& note = {}) {
        TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, type, 1000);
        EXPECT_TRUE(r->SetRecType(type, false, static_cast<int32_t>(cfg.size()) + 1, static_cast<int32_t>(bytes.size())));
        std::copy(cfg.begin(), cfg.end(), r->iHeaderData.begin());
        std::copy(bytes.begin(), bytes.end(), r->iData.begin());
        r->Note = note;
        return r;
    }

    TTOLKCfgRecord::Head list;
    TDatixWizardData data;
};

// What a record holds, for comparing lists.
struct RecordView {
    int32_t type = 0;
    bool disabled = false;
    std::vector<uint8_t> header, bytes;
    std::string note;
    bool operator==(const RecordView&) const = default;
};

// Copies the records out in list order, so a view stays valid when the list changes later. The
// capacity record is skipped because it belongs to the node and is not part of a preset.
std::vector<RecordView> Records(const TTOLKCfgRecord::Head& list, bool enabledOnly = false) {
    std::vector<RecordView> views;
    for (const TTOLKCfgRecord* r = list.get(); r; r = r->Next()) {
        if (r->GetRecType() == kDatixRecCapacity || (enabledOnly && r->IsDisabled())) continue;
        views.push_back({r->GetRecType(), r->IsDisabled(), r->iHeaderData, r->iData, r->Note});
    }
    return views;
}

// Reduces the offered parts to their keys: 1 is the data channel block, 2 the block of transmit
// channel 2, and 1000, 2000 and 3000 plus the number stand for transmit templates, receive
// templates and variables. VAR5 thus has key 3005.
std::vector<int32_t> Keys(const std::vector<TDatixPresetItem>& items) {
    std::vector<int32_t> keys;
    for (const TDatixPresetItem& item : items) keys.push_back(item.Key);
    return keys;
}

TDatixPreset Parse(const std::string& xml) {
    TDatixPresetRead read = DatixParsePreset(xml);
    EXPECT_EQ(read.Status, TDatixPresetStatus::Preset) << read.Error;
    return read.Preset;
}

std::string PresetXml(const std::string& parts) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Z9DATIX><WizardData Name=\"P\">" + parts +
           "</WizardData></Z9DATIX>";
}

class DatixPreset : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
};

TEST_F(DatixPreset, SavedFileIsTheExpectedText) {
    WizardNode node(1);
    // Length, not the size of the array, decides how many bytes CONFIG gets: 3 here, hence 189C00.
    node.data.NastaveniDATA[0].Length = 3;
    node.data.NastaveniDATA[0].Bytes = {0x18, 0x9C, 0x00};
    // The records are added as transmit template, variable, receive template, yet the file lists
    // the variable first. Numbers count within each type, so each element is number 1. The note
    // becomes the element text and the data upper-case hex, with 4C41 for LA.
    node.Add(kDatixRecTxMsg, {0x05, 0x00}, "LAMP?\r\n");
    node.Add(kDatixRecVariable, {0x1C}, "", "Hladina");
    node.Add(kDatixRecRxMsg, {}, "OK");
    EXPECT_EQ(DatixPresetXml("Hall & meter", node.data),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Z9DATIX>\n"
              "  <WizardData Name=\"Hall &amp; meter\">\n"
              "    <CONFIG Data=\"189C00\" />\n"
              "    <VAR1 Cfg=\"1C\" Data=\"\">Hladina</VAR1>\n"
              "    <TXMSG1 Cfg=\"0500\" Data=\"4C414D503F0D0A\" />\n"
              "    <RXMSG1 Cfg=\"\" Data=\"4F4B\" />\n"
              "  </WizardData>\n"
              "</Z9DATIX>\n");
}

TEST_F(DatixPreset, TwoChannelPresetOffersOnlyItsBlocksToAFourChannelNode) {
    WizardNode source(2);
    const std::string xml = DatixPresetXml("two", source.data);
    // The trailing blank in the search text keeps CONFIGTX2 from matching as CONFIG.
    EXPECT_NE(xml.find("<CONFIG "), std::string::npos);
    EXPECT_NE(xml.find("<CONFIGTX2 "), std::string::npos);
    EXPECT_EQ(xml.find("CONFIGTX3"), std::string::npos);

    WizardNode target(4);
    const TDatixPreset preset = Parse(xml);
    EXPECT_EQ(preset.Name, "two");
    const std::vector<TDatixPresetItem> items = DatixPresetItems(preset, target.data);
    EXPECT_EQ(Keys(items), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(items[0].Text, "[Settings] ");
    EXPECT_EQ(items[1].Text, "[Settings - Data transmit channel 2] ");

    DatixApplyPreset(preset, {2}, false, target.data);
    EXPECT_EQ(target.data.NastaveniDATA[1].Bytes[7], 0x27) << "the second block's bytes";
    EXPECT_EQ(target.data.NastaveniDATA[0].Bytes[0], 0x10) << "the first block was not chosen";
    EXPECT_EQ(target.data.NastaveniDATA[2].Bytes[0], 0x30);

    // A one-channel node is offered only the data channel.
    EXPECT_EQ(Keys(DatixPresetItems(preset, WizardNode(1).data)), std::vector<int32_t>{1});
}

TEST_F(DatixPreset, SaveThenApplyEverythingWithClearGivesTheSameEnabledRecords) {
    WizardNode source(1);
    // The header byte 0x9F is 0x80 plus 31; it is captioned FLOAT below, so bit 7 is not part of
    // the type.
    source.Add(kDatixRecVariable, {0x9F, 0x00, 0x00, 0x00, 0x05}, "temp", "Boiler");
    source.Add(kDatixRecTxMsg, {0x02, 0x10}, "Q\r", "query");
    source.Add(kDatixRecVariable, {0x1C}, "");
    // The length 7 is needed because the data starts with a zero byte, where a plain C string
    // would end. The note holds characters that XML has to escape.
    source.Add(kDatixRecRxMsg, {0x01}, std::string("\x00\xFF%3:1d", 7), "answer <&>");
    source.Add(kDatixRecTxMsg, {}, "\x01");

    WizardNode target(1);
    target.Add(kDatixRecVariable, {0x1E}, "old");
    target.Add(kDatixRecTxMsg, {}, "X");
    const TDatixPreset preset = Parse(DatixPresetXml("all", source.data));
    const std::vector<TDatixPresetItem> items = DatixPresetItems(preset, target.data);
    EXPECT_EQ(Keys(items), (std::vector<int32_t>{1, 3001, 3002, 1001, 1002, 2001}));
    EXPECT_EQ(items[1].Text, "[Variables] Boiler (FLOAT (real number))");
    EXPECT_EQ(items[5].Text, "[Receive templates] answer <&> (00 FF 25 33 3A 31 64)");
    DatixApplyPreset(preset, Keys(items), true, target.data);

    // Types keep their own numbering, so each type's records compare in order.
    for (int32_t type : {kDatixRecTxMsg, kDatixRecRxMsg, kDatixRecVariable}) {
        std::vector<RecordView> want, got;
        for (const RecordView& v : Records(source.list, true)) if (v.type == type) want.push_back(v);
        for (const RecordView& v : Records(target.list, true)) if (v.type == type) got.push_back(v);
        EXPECT_EQ(got, want) << "type " << type;
    }
    EXPECT_EQ(target.data.NastaveniDATA[0].Bytes, source.data.NastaveniDATA[0].Bytes);
}

TEST_F(DatixPreset, AppendedRecordsFollowThoseThatRemainWithinTheCapacity) {
    // Variable 5 of the file becomes variable 1 of a node without variables.
    const TDatixPreset preset = Parse(PresetXml(
        "<VAR5 Cfg=\"1E\" Data=\"6162\">five</VAR5><VAR7 Cfg=\"1F\" Data=\"\">seven</VAR7>"
        "<TXMSG3 Cfg=\"\" Data=\"41\"/>"));
    WizardNode empty(1);
    // The number in the file picks the part but does not fix its place: the variable gets the next
    // free number in the node.
    DatixApplyPreset(preset, {3005}, false, empty.data);
    const TTOLKCfgRecord* first = TTOLKCfgRecord::GetRecOfIndex(empty.list, kDatixRecVariable, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DatixVarTypeOf(*first), 30);
    EXPECT_FALSE(first->IsDisabled());
    EXPECT_EQ(first->Note, "five");
    EXPECT_EQ(first->iData, (std::vector<uint8_t>{'a', 'b'}));

    // Without the clear box they come after the node's own; past the capacity nothing is added.
    WizardNode full(1);
    // Room for seven variables with six in place: key 3005 takes the last number and 3007 is
    // dropped, while template 1003 is still added. That makes 6 variables, 1 template and 2 new
    // records, 9 in total.
    full.data.Caps.MaxVar = 7;
    for (int i = 0; i < 6; ++i) full.Add(kDatixRecVariable, {0x1C}, "");
    full.Add(kDatixRecTxMsg, {}, "T");
    DatixApplyPreset(preset, {3005, 3007, 1003}, false, full.data);
    std::vector<RecordView> records = Records(full.list);
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[7].note, "five") << "variable 7, the last the node can hold";
    EXPECT_EQ(records[8].bytes, std::vector<uint8_t>{'A'}) << "transmit template 2";
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(full.list, kDatixRecVariable, 7)->Note, "five");

    // The clear box removes every variable and template, not the capacity record.
    DatixApplyPreset(preset, {}, true, full.data);
    EXPECT_TRUE(Records(full.list).empty());
    ASSERT_NE(full.list, nullptr);
    EXPECT_EQ(full.list->GetRecType(), kDatixRecCapacity);
}

TEST_F(DatixPreset, VariableWithoutDataIsNamedByItsText) {
    // A Czech note of a nameless variable: the file keeps it as UTF-8, the node's name takes
    // windows-1250 bytes.
    WizardNode source(1);
    // Without data the variable has no name of its own, so the note has to survive in the file for
    // the name to be taken from it later.
    source.Add(kDatixRecVariable, {0x1C}, "", "Teplota čerpadla");
    const TDatixPreset preset = Parse(DatixPresetXml("cz", source.data));
    ASSERT_NE(preset.Find(3001), nullptr);
    EXPECT_EQ(preset.Find(3001)->Note, "Teplota čerpadla");

    const TDatixPreset level = Parse(PresetXml("<VAR1 Cfg=\"1C\">Level</VAR1>"));
    WizardNode target(1);
    // Both presets offer key 3001; applied one after the other without clearing, they become
    // variables 1 and 2.
    DatixApplyPreset(preset, {3001}, false, target.data);
    DatixApplyPreset(level, {3001}, false, target.data);
    const TTOLKCfgRecord* czech = TTOLKCfgRecord::GetRecOfIndex(target.list, kDatixRecVariable, 1);
    const TTOLKCfgRecord* named = TTOLKCfgRecord::GetRecOfIndex(target.list, kDatixRecVariable, 2);
    ASSERT_NE(named, nullptr);
    // E8 is the windows-1250 byte of č. The literal is split because the e that follows is a hex
    // digit and would be drawn into the escape.
    EXPECT_EQ(std::string(czech->iData.begin(), czech->iData.end()), "Teplota \xE8" "erpadla");
    EXPECT_EQ(DatixVarTypeOf(*named), 28);
    EXPECT_EQ(DatixVarName(*named), "Level");
    EXPECT_EQ(named->Note, "Level");
}

TEST_F(DatixPreset, DeletedTemplateStaysADisabledPlaceholder) {
    // A deleted template in the middle keeps the numbers of those behind it.
    WizardNode source(1);
    // A deleted template is a disabled record without data. It has to be saved and offered like
    // the others, otherwise B would move from number 2 to number 1.
    source.Add(kDatixRecTxMsg, {}, "")->SetRecDisable(1);
    source.Add(kDatixRecTxMsg, {}, "B");
    WizardNode target(1);
    const TDatixPreset preset = Parse(DatixPresetXml("gap", source.data));
    DatixApplyPreset(preset, Keys(DatixPresetItems(preset, target.data)), true, target.data);
    EXPECT_EQ(Records(target.list), Records(source.list));
}

TEST_F(DatixPreset, DamagedInputIsReadSafely) {
    const std::string huge(10000, 'A');
    // The keys are the parts that must survive reading, in file order. damagedParts counts those
    // thrown out for a header that is too long; parts skipped for other reasons are not counted.
    struct Case {
        const char* what;
        std::string xml;
        TDatixPresetStatus status;
        std::vector<int32_t> keys;
        int32_t damagedParts = 0;
    };
    // The order matters: entries 5 and 9 are used again by index below. Names such as VAR0, VAR05,
    // VAR256, CONFIGTX1 and CONFIGTX5 are no parts. CONFIG and templates need Data and a variable
    // needs Cfg; parts lacking it are skipped and the file still counts as a preset. A header
    // takes up to 14 bytes: 28 digits pass, 30 give 15 bytes and drop the part, while overlong
    // data is cut to at most 200 bytes instead.
    const Case cases[] = {
        {"truncated", PresetXml("<VAR1 Cfg=\"1C\" Data=\"41\"/>").substr(0, 80), TDatixPresetStatus::Damaged, {}},
        {"binary", std::string("\x00\xFF\xFE<\x01\x80Z9DATIX", 11), TDatixPresetStatus::Damaged, {}},
        {"empty", "", TDatixPresetStatus::Damaged, {}},
        {"wrong root", "<Other><WizardData Name=\"x\"/></Other>", TDatixPresetStatus::NotPreset, {}},
        {"no WizardData", "<Z9DATIX><CONFIG Data=\"11\"/></Z9DATIX>", TDatixPresetStatus::NotPreset, {}},
        {"odd and non-hex", PresetXml("<CONFIG Data=\"1G2 3 4z5\"/><TXMSG1 Data=\"abc\"/>"),
         TDatixPresetStatus::Preset, {1, 1001}},
        {"names without parts", PresetXml("<VAR Cfg=\"1C\"/><VAR0 Cfg=\"1C\"/><VAR05 Cfg=\"1C\"/><VAR256 Cfg=\"1C\"/>"
                                          "<VAR99999999999999999999 Cfg=\"1C\"/><VARx Cfg=\"1C\"/><CONFIGTX1 Data=\"\"/>"
                                          "<CONFIGTX5 Data=\"\"/><TXMSG-1 Data=\"\"/><X Data=\"\"/>"),
         TDatixPresetStatus::Preset, {}},
        {"missing attributes", PresetXml("<CONFIG/><VAR1 Data=\"41\"/><TXMSG1 Cfg=\"01\"/><RXMSG2 Cfg=\"\"/>"),
         TDatixPresetStatus::Preset, {}},
        {"first of a name counts", PresetXml("<VAR2 Cfg=\"1C\">a</VAR2><VAR2 Cfg=\"1D\">b</VAR2>"),
         TDatixPresetStatus::Preset, {3002}},
        {"huge attributes", PresetXml("<CONFIG Data=\"" + huge + "\"/><VAR1 Cfg=\"1C\" Data=\"" + huge + "\"/>"),
         TDatixPresetStatus::Preset, {1, 3001}},
        {"header too long", PresetXml("<VAR1 Cfg=\"" + std::string(30, '1') + "\"/><VAR2 Cfg=\"" + huge +
                                      "\"/><VAR3 Cfg=\"" + std::string(28, '1') + "\"/>"),
         TDatixPresetStatus::Preset, {3003}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDatixPresetRead read = DatixParsePreset(c.xml);
        EXPECT_EQ(read.Status, c.status);
        EXPECT_EQ(read.Status == TDatixPresetStatus::Damaged, !read.Error.empty());
        EXPECT_EQ(read.DamagedParts, c.damagedParts);
        std::vector<int32_t> keys;
        for (const TDatixPresetPart& part : read.Preset.Parts) {
            keys.push_back(part.Key);
            EXPECT_LE(part.Data.size(), 200u);
            EXPECT_LE(part.Cfg.size(), 14u);
        }
        EXPECT_EQ(keys, c.keys);

        // Whatever was read applies within the records' limits and the blocks' lengths.
        WizardNode node(4);
        // With room for 255 variables the capacity cannot hide a part, so the record limit of 254
        // bytes is really put to the test.
        node.data.Caps.MaxVar = 255;
        DatixApplyPreset(read.Preset, keys, true, node.data);
        for (const TTOLKCfgRecord* r = node.list.get(); r; r = r->Next()) EXPECT_LE(r->iRecLen, 254);
    }

    const TDatixPreset odd = DatixParsePreset(cases[5].xml).Preset;
    // The text 1G2 3 4z5 loses G, z and the blanks, leaving 12345; 12 and 34 form bytes and the
    // single 5 is dropped.
    EXPECT_EQ(odd.Find(1)->Data, std::string("\x12\x34", 2)) << "pairs of 0-9 and A-F, the rest skipped";
    EXPECT_EQ(odd.Find(1001)->Data, "") << "lower-case letters are no digits";

    // Block bytes stop at the block's length.
    const TDatixPreset big = DatixParsePreset(cases[9].xml).Preset;
    WizardNode node(1);
    node.data.NastaveniDATA[0].Length = 40;  // longer than any block can be
    DatixApplyPreset(big, {1}, false, node.data);
    // The file offers more bytes than the block can take and Length claims 40, so the array's own
    // size has to end the copy; each byte of it must then be 0xAA.
    for (uint8_t b : node.data.NastaveniDATA[0].Bytes) EXPECT_EQ(b, 0xAA);
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(node.list, kDatixRecVariable, 1), nullptr) << "not chosen";
}

TEST_F(DatixPreset, ListingNamesADamagedFileAndListsTheOthers) {
    TempFolder tmp;
    // The preset folder is derived from workFolder, a setting of the shared context, which is why
    // the test empties it again at the end.
    Ctx().workFolder = tmp.Path().string();
    const std::string folder = DatixPresetFolder();
    EXPECT_EQ(folder, (tmp.Path() / "ZAVZ9DATIX").string());
    EXPECT_TRUE(DatixListPresets(folder).Entries.empty()) << "no folder yet";

    ASSERT_TRUE(DatixMakePresetFolder());
    WizardNode node(1);
    std::string error;
    ASSERT_TRUE(DatixSavePreset(folder + "/a.xml", "First", node.data, &error)) << error;
    // Broken XML goes into the Damaged list with its file name. Valid XML that is no preset
    // (d.xml) and a file with another extension (e.txt) appear in neither list. The extension .XML
    // is accepted like .xml, and a missing name leaves the caption with the file name alone.
    TempFolder::WriteFile(folder + "/b.xml", "<Z9DATIX><WizardData Name=\"broken\"><CONFIG");
    TempFolder::WriteFile(folder + "/c.XML", PresetXml(""));
    TempFolder::WriteFile(folder + "/d.xml", "<Z9DATIX/>");
    TempFolder::WriteFile(folder + "/e.txt", PresetXml(""));
    TempFolder::WriteFile(folder + "/f.xml", "<Z9DATIX><WizardData/></Z9DATIX>");

    const TDatixPresetListing listing = DatixListPresets(folder);
    std::vector<std::string> captions;
    for (const TDatixPresetEntry& e : listing.Entries) captions.push_back(e.Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"First (a.xml)", "P (c.XML)", " (f.xml)"}));
    ASSERT_EQ(listing.Damaged.size(), 1u);
    EXPECT_EQ(listing.Damaged[0].FileName, "b.xml");
    EXPECT_FALSE(listing.Damaged[0].Error.empty());
    EXPECT_EQ(DatixReadPresetFile(listing.Entries[0].Path).Preset.Name, "First");

    // A save that cannot be written leaves nothing behind and says why.
    TempFolder::WriteFile(folder + "/blocked/x", "");
    // The file written to blocked/x made blocked a folder, so saving a file under that path has to
    // fail.
    EXPECT_FALSE(DatixSavePreset(folder + "/blocked", "Second", node.data, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(DatixPresetFileError("/p/a.xml"), "Wizard file error! Please, check file \"/p/a.xml\"");
    Ctx().workFolder.clear();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
