/*
 * Tests the flash pattern settings: loading a history from hex text, saving it, pushing and
 * selecting patterns, and describing or editing one pattern. A pattern is two 32-bit words,
 * written as 16 hex digits, and the history holds at most eleven. Loaded entries stay in History
 * as they were stored, while Current holds a normalised copy, so the two can differ for the same
 * pattern. Normalising depends on the debug flag reached through Ctx().
 */
#include "core/devices/dali/dali_flash_cfg.h"

#include <gtest/gtest.h>

#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The patterns a load appends, in this order. Their third byte is 0xC0, which normalising turns
// into 0xC1 without the debug flag, so a built-in and its current form compare unequal.
const TDaliFlashPattern kBuiltIn1{0x0AC00003u, 0x05DC0301u};
const TDaliFlashPattern kBuiltIn2{0x0AC00001u, 0x05DC0302u};
const TDaliFlashPattern kBuiltIn3{0xC8C00001u, 0x13880302u};

// Group i is the pattern {i, 0x100 + i}, so an entry tells which group it came from: Groups(2)
// gives 00000001000001010000000200000102.
std::string Groups(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        // Sixteen digits and the terminating null; one byte less and snprintf would cut the last
        // digit.
        char g[17];
        std::snprintf(g, sizeof g, "%08X%08X", i, 0x100 + i);
        text += g;
    }
    return text;
}

struct LoadCase {
    const char* name;
    std::string text;
    // The whole expected history. It must not be empty, because the loop reads its front() as the
    // pattern that becomes current.
    std::vector<TDaliFlashPattern> history;
};

TEST(DaliFlashCfg, LoadTakesGroupsThenBuiltInsWhileRoomIsLeft) {
    // Each word of eight characters is read by itself. The 17 characters of 1122XX44556677889 give
    // 0 for 1122XX44, then 0x55667788, and the last 9 is a short tail. In the blank case both
    // words hold a blank, 1 223344 and 5566778 with one at its end, so both read as 0.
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
        // An entry no case expects, so the comparison fails if loading appends to the old history
        // instead of replacing it.
        rec.History = {{9, 9}};
        DaliFlashCfgLoadFromStr(rec, c.text);
        EXPECT_EQ(rec.History, c.history);
        EXPECT_EQ(rec.Current, DaliFlashPatternNormalise(c.history.front())) << "entry 1 made current";
    }
}

TEST(DaliFlashCfg, LoadStopsAtElevenAndBuiltInsOnlyFillFreePlaces) {
    TDaliFlashCfgRec rec;
    // Nine groups leave two places, so the third built-in is dropped.
    DaliFlashCfgLoadFromStr(rec, Groups(9));
    ASSERT_EQ(rec.History.size(), 11u);
    EXPECT_EQ(rec.History[9], kBuiltIn1);
    EXPECT_EQ(rec.History[10], kBuiltIn2);

    // The same record is loaded again, which must start from an empty history. Groups 12 to 14
    // find no place, and index 10 holds group 11.
    DaliFlashCfgLoadFromStr(rec, Groups(14));
    ASSERT_EQ(rec.History.size(), 11u);
    EXPECT_EQ(rec.History[10], (TDaliFlashPattern{11u, 0x10Bu}));
}

TEST(DaliFlashCfg, CharactersNotBytesAreCounted) {
    // A two-byte character makes a group unreadable but still counts as one character.
    TDaliFlashCfgRec rec;
    // The literal is split so that the hex escape ends after 88. The first word is the two-byte
    // character and 1223344, the second 55667788. Counting bytes would start the second word one
    // digit early and read 0x45566778.
    DaliFlashCfgLoadFromStr(rec, "\xC5\x88" "12233445566778" "8" "0000000100000002");
    ASSERT_GE(rec.History.size(), 2u);
    EXPECT_EQ(rec.History[0], (TDaliFlashPattern{0u, 0x55667788u}));
    EXPECT_EQ(rec.History[1], (TDaliFlashPattern{1u, 2u}));
}

TEST(DaliFlashCfg, SaveSkipsEmptyEntriesAndRoundTrips) {
    TDaliFlashCfgRec rec;
    // The middle entry leaves no trace in the text, so the third follows the first directly.
    rec.History = {{0xAB, 0xCD}, {0, 0}, {0xC8C00001u, 0x13880302u}};
    EXPECT_EQ(DaliFlashCfgSaveToStr(rec), "000000AB000000CDC8C0000113880302");
    rec.History = {{0, 0}};
    EXPECT_EQ(DaliFlashCfgSaveToStr(rec), "");

    TDaliFlashCfgRec loaded;
    // A full history is needed for an equal round trip: with free places, the second load would
    // append the built-ins again behind the saved ones.
    DaliFlashCfgLoadFromStr(loaded, Groups(11));
    TDaliFlashCfgRec again;
    DaliFlashCfgLoadFromStr(again, DaliFlashCfgSaveToStr(loaded));
    EXPECT_EQ(again.History, loaded.History);
}

// Patterns as the history holds them after a push: normalised, all different.
std::vector<TDaliFlashPattern> Normalised(int count) {
    std::vector<TDaliFlashPattern> h;
    // Entry 3 is {0x03C10000, 0x103}. The 0xC1 byte is what normalising yields without the debug
    // flag, so these entries can equal a current pattern. The count sits in the top byte, which
    // limits i to 255.
    for (int i = 1; i <= count; ++i) h.push_back({0x00C10000u | static_cast<uint32_t>(i) << 24, 0x100u + i});
    return h;
}

TEST(DaliFlashCfg, PushPutsTheCurrentPatternFirstAndDropsOnlyTheFirstEqualEntry) {
    TDaliFlashCfgRec rec;
    const std::vector<TDaliFlashPattern> eleven = Normalised(11);
    rec.History = eleven;
    rec.Current = eleven[4];  // entry 5
    DaliFlashCfgPush(rec);
    // Entry 5 moves to the front, entries 1 to 4 shift down by one and 6 to 11 keep their places,
    // so the length stays eleven.
    std::vector<TDaliFlashPattern> expected = {eleven[4], eleven[0], eleven[1], eleven[2], eleven[3]};
    expected.insert(expected.end(), eleven.begin() + 5, eleven.end());
    EXPECT_EQ(rec.History, expected);

    rec.History = eleven;
    // Setting the current pattern also pushes it. Entry 10 shares the top byte 0x0A but differs in
    // both words, and equality needs both words to match.
    DaliFlashCfgSetCurrent(rec, 0x0AC10003u, 0x05DC0301u);
    ASSERT_EQ(rec.History.size(), 11u) << "without an equal entry the last one goes";
    EXPECT_EQ(rec.History.front(), (TDaliFlashPattern{0x0AC10003u, 0x05DC0301u}));
    EXPECT_EQ(rec.History.back(), eleven[9]);

    const TDaliFlashPattern p = eleven[0], q = eleven[1];
    // The first p, at index 1, is removed and the last one stays, so a push does not clear out
    // further duplicates.
    rec.History = {q, p, q, p};
    rec.Current = p;
    DaliFlashCfgPush(rec);
    EXPECT_EQ(rec.History, (std::vector<TDaliFlashPattern>{p, q, q, p}));
}

TEST(DaliFlashCfg, PatternMadeCurrentIsNormalised) {
    TDaliFlashCfgRec rec;
    DaliFlashCfgLoadFromStr(rec, "");
    // The byte 0x3F becomes 0xC1: the upper half is set to C and the lock flags in the lower half
    // to 1.
    DaliFlashCfgSetCurrent(rec, 0x0A3F0003u, 0x05DC0301u);
    EXPECT_EQ(rec.Current.Word1, 0x0AC10003u) << "lock flags forced to 0->LOCK";
    EXPECT_EQ(rec.History.front(), rec.Current);
    EXPECT_EQ(rec.History.size(), 4u) << "built-ins stay: none equals the normalised pattern";
    // Entries count from 1, so entry 3 is the second built-in behind the pushed pattern; 0 and 5
    // lie outside the four entries.
    ASSERT_TRUE(DaliFlashCfgSelectEntry(rec, 3));
    EXPECT_EQ(rec.Current, (TDaliFlashPattern{0x0AC10001u, 0x05DC0302u}));
    EXPECT_FALSE(DaliFlashCfgSelectEntry(rec, 5));
    EXPECT_FALSE(DaliFlashCfgSelectEntry(rec, 0));

    // Raised only now, since the checks above expect forced lock flags. From here 0x0E becomes
    // 0xCE: the upper half is still set, the lower half kept.
    Ctx().appModeFlags.DbgFcnEn = 1;
    DaliFlashCfgSetCurrent(rec, 0x0A0E0003u, 0x05DC0301u);
    EXPECT_EQ(rec.Current.Word1, 0x0ACE0003u) << "with the debug functions the lock flags stay";
    DaliFlashCfgLoadFromStr(rec, "0A0E000305DC0301");
    EXPECT_EQ(rec.Current.Word1, 0x0ACE0003u) << "loading makes entry 1 current the same way";
    EXPECT_EQ(rec.History.front().Word1, 0x0A0E0003u) << "the history keeps what was stored";
}

TEST(DaliFlashCfg, ElevenStoredEntriesLeaveNoRoomForTheBuiltIns) {
    TDaliFlashCfgRec rec;
    DaliFlashCfgLoadFromStr(rec, Groups(11));
    ASSERT_EQ(rec.History.size(), 11u);
    // Group numbers end at 11, while the first word of each built-in is far larger, so one
    // built-in in the list would fail this.
    for (const TDaliFlashPattern& p : rec.History) EXPECT_LT(p.Word1, 12u);
}

TEST(DaliFlashCfg, PatternTexts) {
    struct Case {
        TDaliFlashPattern pattern;
        bool withHex;
        const char* text;
    };
    // The levels come from the low byte of Word2, then its second byte, and the final one from the
    // low byte of Word1; 0x0301 with a final 03 reads OFF, MAX, then MAX. The wait 0x04D2 is 1234
    // ms and is shown in ms. A count of 0 leaves just the final level.
    const std::vector<Case> cases = {
        {{0x0AC10003u, 0x05DC0301u}, false, "10 x [OFF >> 1,5 s >> MAX >> 1,5 s ] >> MAX"},
        {{0x0AC10003u, 0x05DC0301u}, true, "0x0AC10003: 10 x [OFF >> 1,5 s >> MAX >> 1,5 s ] >> MAX"},
        {{0xC8C00001u, 0x13880302u}, false, "200 x [MIN >> 5,0 s >> MAX >> 5,0 s ] >> OFF"},
        {{0x01C00080u, 0x04D28000u}, false, "1 x [DAPC(0) >> 1234 ms >> DAPC(128) >> 1234 ms ] >> DAPC(128)"},
        {{0x00C100FEu, 0x05DC0301u}, false, "DAPC(254)"},
    };
    for (const Case& c : cases) EXPECT_EQ(DaliFlashPatternText(c.pattern, c.withHex), c.text);

    TDaliFlashCfgRec rec;
    DaliFlashCfgLoadFromStr(rec, "");
    EXPECT_EQ(DaliFlashPatternText(rec, 3, false), "200 x [MIN >> 5,0 s >> MAX >> 5,0 s ] >> OFF");
    // Index -1 means the current pattern, whose text shows the normalised word and not the stored
    // 0x0AC00003. Index 4 is past the three built-ins and gives an empty text.
    EXPECT_EQ(DaliFlashPatternText(rec, -1, true), "0x0AC10003: 10 x [OFF >> 1,5 s >> MAX >> 1,5 s ] >> MAX");
    EXPECT_EQ(DaliFlashPatternText(rec, 4, false), "");
    EXPECT_EQ(DaliFlashLockText(0x6), "x->LOCK,LOCK->0,");
}

TEST(DaliFlashCfg, ParameterFieldsAndTheirLists) {
    TDaliFlashPattern p{0x0AC10003u, 0x05DC0301u};
    // Field 1 is the top byte of Word1, 5 its low byte and 6 the lock flags; field 2 is the wait
    // in Word2, 3 its low byte and 4 its second byte.
    const std::vector<std::pair<int32_t, uint32_t>> fields = {{1, 10}, {2, 1500}, {3, 1}, {4, 3}, {5, 3}, {6, 1}};
    for (const auto& [field, value] : fields) EXPECT_EQ(DaliFlashFieldGet(p, field), value) << field;
    DaliFlashFieldSet(p, 2, 0xFFFF);
    EXPECT_EQ(p.Word2, 0x3FFF0301u) << "14 bits, bits 30-31 stay clear";
    DaliFlashFieldSet(p, 1, 5);
    DaliFlashFieldSet(p, 6, 0x0E);
    DaliFlashFieldSet(p, 4, 0x80);
    // Each setter changes just its own bits: the upper half C beside the flags and the untouched
    // levels 03 and 01 are still there.
    EXPECT_EQ(p, (TDaliFlashPattern{0x05CE0003u, 0x3FFF8001u}));

    const auto times = DaliFlashFieldItems(2, false);
    // The lists fall from the largest value. The sizes fit whole seconds from 16 to 4, which are
    // 13, then half seconds from 3,5 to 1,0, which are 6.
    ASSERT_EQ(times.size(), 13u + 6u);
    EXPECT_EQ(times.front(), (std::pair<uint32_t, std::string>{16000, "16,0 s"}));
    EXPECT_EQ(times[13].second, "3,5 s");
    EXPECT_EQ(times.back().second, "1,0 s");
    const auto debugTimes = DaliFlashFieldItems(2, true);
    // Here 35 items fit steps of 0,1 s from 3,9 down to 0,5.
    ASSERT_EQ(debugTimes.size(), 13u + 35u);
    EXPECT_EQ(debugTimes.back(), (std::pair<uint32_t, std::string>{500, "0,5 s"}));
    const auto counts = DaliFlashFieldItems(1, false);
    ASSERT_EQ(counts.size(), 256u);
    EXPECT_EQ(counts.front().second, "255 x");
    // MAX is level value 3, so index 251 fits a list that starts at 254, not at 255 as the counts
    // do.
    EXPECT_EQ(DaliFlashFieldItems(5, false)[251].second, "MAX");
    const auto flags = DaliFlashFieldItems(6, true);
    ASSERT_EQ(flags.size(), 16u);
    // Index 14 of a list falling from 15 is flag value 1.
    EXPECT_EQ(flags[14].second, "0x01: 0->LOCK,-");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
