// The lists of the DALI dialog's developer pages and what the pages read back from their items:
// the driver command listings and presets, the lamp commands and the diagnostics command word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/dali/dali_dbg_cmd_items.h"
#include "core/model/language.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks that each entry of the developer pages' lists pairs its text with the right code, and
// that the code can be read back from the text. The codes are made of bit fields, so the tests
// sample entries around the field limits rather than every item. DbgPresetHex takes the hex digits
// off the front of a text, DbgCmdHexValid judges a whole command, and DDiagCmdWord packs four
// selected texts into one word.
TEST(DaliDbgCmdItems, TheDriverCommandListingsCarryTheirCodes) {
    EXPECT_EQ(DbgCmdTypeItems()[kDbgCmdTypeWrRCache], "WR RCACHE (WR CFG)");
    const std::vector<TDaliComboItem> kinds = DbgCmd1Items();
    ASSERT_EQ(kinds.size(), 128u);
    EXPECT_EQ(kinds[0].text, "RCT 0 None");
    // Entries come in pairs: index 2n carries the number n, and index 2n + 1 the same number with
    // 0x80 added for the clear. Index 6 is thus 3, and index 127 is 63 + 0x80.
    EXPECT_EQ(kinds[6].text, "RCT 3 FWD");
    EXPECT_EQ(kinds[kDbgCmd1Default].text, "RCT 3 + RCClear");
    EXPECT_EQ(kinds[kDbgCmd1Default].data, 0x83u);
    EXPECT_EQ(kinds[8].text, "RCT 4");
    EXPECT_EQ(kinds[10].text, "RCT 5 MB2");
    EXPECT_EQ(kinds[127].data, 0x80u + 63);
    // The clear bit 0x80 does not matter here, but 0x40 does: 0x83 still counts as 3, while 0x43
    // does not.
    for (const uint32_t d : {0x03u, 0x83u}) EXPECT_TRUE(DbgCmd1ListsRecords(d));
    for (const uint32_t d : {0x02u, 0x85u, 0x43u}) EXPECT_FALSE(DbgCmd1ListsRecords(d));

    const std::vector<TDaliComboItem> records = DbgCmd2Items();
    ASSERT_EQ(records.size(), 256u);
    // The top two bits of the index pick the kind and the low six the CRI number: 191 is 0xBF, the
    // third kind with 3Fh. In the last quarter bit 5 means start, so 224 (0xE0) counts from 00h
    // again.
    struct Case {
        size_t i;
        const char* text;
    } const cases[] = {{0, "CRI 00h Wr 8B"},      {63, "CRI 3Fh Wr 8B"},       {64, "CRI 00h Wr 4+4B"},
                       {191, "CRI 3Fh reserve"},  {192, "CRI 00h MAKRO"},     {223, "CRI 1Fh MAKRO"},
                       {224, "CRI 00h MAKRO+Start"}, {255, "CRI 1Fh MAKRO+Start"}};
    for (const Case& c : cases) {
        EXPECT_EQ(records[c.i].text, c.text);
        EXPECT_EQ(records[c.i].data, c.i);
    }
    // Bit 0 of the data tells FWD24 from FWD16. A macro entry has its frame count in the high
    // nibble, so 1x FWD24 is 16 + 1 = 17. A plain entry has its Q, T, D choice above bit 0, so
    // entry 15 is 7 * 2 + 1 = 15.
    const std::vector<TDaliComboItem> makro = DbgCmd7Items(true), plain = DbgCmd7Items(false);
    ASSERT_EQ(makro.size(), 16u);
    EXPECT_EQ(makro[0].text, "M-FWD16: ");
    EXPECT_EQ(makro[3].text, "M-FWD16: 3x FWD");
    EXPECT_EQ(makro[3].data, 48u);
    EXPECT_EQ(makro[9].text, "M-FWD24: 1x FWD");
    EXPECT_EQ(makro[9].data, 17u);
    ASSERT_EQ(plain.size(), 16u);
    EXPECT_EQ(plain[5].text, "FWD16: Q,-,D");
    EXPECT_EQ(plain[5].data, 10u);
    EXPECT_EQ(plain[15].text, "FWD24: Q,T,D");
    EXPECT_EQ(plain[15].data, 15u);
    const std::vector<TDaliComboItem> names = DbgCmd4Items();
    ASSERT_EQ(names.size(), 256u);
    EXPECT_EQ(names[0].text, "M:1-4xFWD");
    EXPECT_EQ(names[5].text, "M:SAChange");
    EXPECT_EQ(names[6].text, "M:6");
    EXPECT_EQ(names[kDbgCmd4Default].text, "M:DT8");
    EXPECT_EQ(names[255].text, "M:255");
}

TEST(DaliDbgCmdItems, PresetsGiveTheirHexTextAndOnlyTwentyFourHexDigitsAreACommand) {
    const std::vector<std::string> presets = DbgCmdHexPresets();
    ASSERT_FALSE(presets.empty());
    EXPECT_EQ(presets[0], "E383E000060200001F000000 - M6 Read MB0/00 0x1F bajtu");
    for (const std::string& p : presets) EXPECT_TRUE(DbgCmdHexValid(DbgPresetHex(p))) << p;
    EXPECT_EQ(DbgPresetHex(presets[0]), "E383E000060200001F000000");
    EXPECT_EQ(DbgPresetHex("ABC"), "ABC");
    // A command is exactly 24 hex digits of either case, or twelve bytes. Nothing is stripped
    // first, so one space among the digits makes it invalid.
    struct Case {
        const char* text;
        bool valid;
    } const cases[] = {{"E383E000060200001F000000", true}, {"e383e000060200001f000000", true}, {"E383E000 060200001F000000", false},
                       {"E383E000060200001F00000", false}, {"E383E000060200001F0000000", false},
                       {"E383E000060200001F00000G", false}, {"", false}, {"E3-83", false}};
    for (const Case& c : cases) EXPECT_EQ(DbgCmdHexValid(c.text), c.valid) << c.text;
}

TEST(DaliDbgCmdItems, TheLampCommandsAreWordsBehindTheirHexText) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::vector<TDaliComboItem> groups = DbgLampsGroupItems(Ctx().lngDocument.get());
    ASSERT_EQ(groups.size(), 15u);
    EXPECT_EQ(groups[0].data, 0x03000081u);
    EXPECT_EQ(groups[0].text, "03000081 - Groups as set here");
    EXPECT_EQ(groups[3].text, "02000000 - Vymazani skupin");
    // The mask fills the two middle bytes: G4 is bit 4, 0x0010, hence 02001000 below.
    EXPECT_EQ(groups[4].text, "02FFFF00 - GRMASK ALL");
    EXPECT_EQ(groups[5].text, "03000000 - Set G0");
    EXPECT_EQ(groups[14].text, "02001000 - GRMASK G4");
    const std::vector<TDaliComboItem> replace = DbgLampsReplaceItems(), change = DbgLampsChangeItems();
    ASSERT_EQ(replace.size(), 65u);
    ASSERT_EQ(change.size(), 65u);
    // An address n stands at index n + 1 and is coded as 2n + 1, so A0 ends in 01 and A63 in 7F.
    EXPECT_EQ(replace[0].text, "01000000 - ERASE");
    EXPECT_EQ(replace[1].text, "05000001 - A0");
    EXPECT_EQ(change[64].text, "0400007F - A63");
    EXPECT_EQ(change[64].data, 0x0400007Fu);
    for (const auto* list : {&groups, &replace, &change})
        for (const TDaliComboItem& item : *list) EXPECT_EQ(item.text.substr(0, 8), DbgPresetHex(item.text)) << item.text;
}

TEST(DaliDbgCmdItems, TheDiagnosticsWordIsAPowerResetOrTheMeasurementTestAndClearSelection) {
    // A nonzero reset wins and the other three texts are dropped: 0500 gives 0x0500B2. Otherwise
    // the word is D1, one digit each for measurement and test, two for clear, then B1, or B0 when
    // all of them are zero. Text that is not hex counts as zero.
    struct Case {
        const char *reset, *measure, *test, *clear;
        uint32_t word;
    } const cases[] = {
        {"0500 Off 500ms", "3", "4", "56", 0x0500B2},
        {"FF00 off max", "0", "0", "00", 0xFF00B2},
        {"0000 No Reset", "0", "0", "00", 0xD10000B0},
        {"0000 No Reset", "3", "0", "00", 0xD13000B1},
        {"0000 No Reset", "0", "4", "00", 0xD10400B1},
        {"0000 No Reset", "0", "0", "56", 0xD10056B1},
        {"0000 No Reset", "F", "F", "FF", 0xD1FFFFB1},
        {"", "?", "", "x", 0xD10000B0},
    };
    for (const Case& c : cases) EXPECT_EQ(DDiagCmdWord(c.reset, c.measure, c.test, c.clear), c.word) << c.reset << c.clear;
    const std::vector<std::string> resets = DDiagResetItems();
    ASSERT_EQ(resets.size(), 7u);
    EXPECT_EQ(DDiagResetValue(resets[0]), 0u);
    EXPECT_EQ(DDiagResetValue(resets[5]), 0x8C00u);
    EXPECT_EQ(DDiagMeasureItems().size(), 16u);
    EXPECT_EQ(DDiagClearItems().back(), "FF");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
