#include "core/devices/dali/dali_flash_cfg.h"

#include <gtest/gtest.h>

namespace {

const TDaliFlashPattern kBuiltIn1{0x0AC00003u, 0x05DC0301u};
const TDaliFlashPattern kBuiltIn2{0x0AC00001u, 0x05DC0302u};
const TDaliFlashPattern kBuiltIn3{0xC8C00001u, 0x13880302u};

std::string Groups(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        char g[17];
        std::snprintf(g, sizeof g, "%08X%08X", i, 0x100 + i);
        text += g;
    }
    return text;
}

struct LoadCase {
    const char* name;
    std::string text;
    std::vector<TDaliFlashPattern> history;
};

TEST(DaliFlashCfg, LoadTakesGroupsThenBuiltInsWhileRoomIsLeft) {
    const std::vector<LoadCase> cases = {
        {"empty text gives the three built-ins", "", {kBuiltIn1, kBuiltIn2, kBuiltIn3}},
        {"one group comes first", "1122334455667788", {{0x11223344u, 0x55667788u}, kBuiltIn1, kBuiltIn2, kBuiltIn3}},
        {"lower-case hex reads", "aabbccdd00000001", {{0xAABBCCDDu, 1u}, kBuiltIn1, kBuiltIn2, kBuiltIn3}},
        {"a short tail is ignored", "11223344556677889999", {{0x11223344u, 0x55667788u}, kBuiltIn1, kBuiltIn2, kBuiltIn3}},
        {"an unreadable word reads as 0", "1122XX44556677889", {{0u, 0x55667788u}, kBuiltIn1, kBuiltIn2, kBuiltIn3}},
        {"a zero group still takes a place", "0000000000000000", {{0u, 0u}, kBuiltIn1, kBuiltIn2, kBuiltIn3}},
        {"a blank inside a word spoils only that word", "1 2233445566778 ", {{0u, 0u}, kBuiltIn1, kBuiltIn2, kBuiltIn3}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDaliFlashCfgRec rec;
        rec.History = {{9, 9}};
        DaliFlashCfgLoadFromStr(rec, c.text);
        EXPECT_EQ(rec.History, c.history);
        EXPECT_EQ(rec.Current, c.history.front());
    }
}

TEST(DaliFlashCfg, LoadStopsAtElevenAndBuiltInsOnlyFillFreePlaces) {
    TDaliFlashCfgRec rec;
    DaliFlashCfgLoadFromStr(rec, Groups(9));
    ASSERT_EQ(rec.History.size(), 11u);
    EXPECT_EQ(rec.History[9], kBuiltIn1);
    EXPECT_EQ(rec.History[10], kBuiltIn2);

    DaliFlashCfgLoadFromStr(rec, Groups(14));
    ASSERT_EQ(rec.History.size(), 11u);
    EXPECT_EQ(rec.History[10], (TDaliFlashPattern{11u, 0x10Bu}));
}

TEST(DaliFlashCfg, CharactersNotBytesAreCounted) {
    // A two-byte character makes a group unreadable but still counts as one character.
    TDaliFlashCfgRec rec;
    DaliFlashCfgLoadFromStr(rec, "\xC5\x88" "12233445566778" "8" "0000000100000002");
    ASSERT_GE(rec.History.size(), 2u);
    EXPECT_EQ(rec.History[0], (TDaliFlashPattern{0u, 0x55667788u}));
    EXPECT_EQ(rec.History[1], (TDaliFlashPattern{1u, 2u}));
}

TEST(DaliFlashCfg, SaveSkipsEmptyEntriesAndRoundTrips) {
    TDaliFlashCfgRec rec;
    rec.History = {{0xAB, 0xCD}, {0, 0}, {0xC8C00001u, 0x13880302u}};
    EXPECT_EQ(DaliFlashCfgSaveToStr(rec), "000000AB000000CDC8C0000113880302");
    rec.History = {{0, 0}};
    EXPECT_EQ(DaliFlashCfgSaveToStr(rec), "");

    TDaliFlashCfgRec loaded;
    DaliFlashCfgLoadFromStr(loaded, Groups(11));
    TDaliFlashCfgRec again;
    DaliFlashCfgLoadFromStr(again, DaliFlashCfgSaveToStr(loaded));
    EXPECT_EQ(again.History, loaded.History);
}

TEST(DaliFlashCfg, SetCurrentMovesToHeadDropsDuplicateAndKeepsEleven) {
    TDaliFlashCfgRec rec;
    DaliFlashCfgLoadFromStr(rec, "");
    DaliFlashCfgSetCurrent(rec, kBuiltIn2.Word1, kBuiltIn2.Word2);
    EXPECT_EQ(rec.Current, kBuiltIn2);
    EXPECT_EQ(rec.History, (std::vector<TDaliFlashPattern>{kBuiltIn2, kBuiltIn1, kBuiltIn3}));

    DaliFlashCfgLoadFromStr(rec, Groups(11));
    DaliFlashCfgSetCurrent(rec, 0x0AC10003u, 0x05DC0301u);
    ASSERT_EQ(rec.History.size(), 11u);
    EXPECT_EQ(rec.History.front(), (TDaliFlashPattern{0x0AC10003u, 0x05DC0301u}));
    EXPECT_EQ(rec.History.back(), (TDaliFlashPattern{10u, 0x10Au}));
}

}  // namespace
