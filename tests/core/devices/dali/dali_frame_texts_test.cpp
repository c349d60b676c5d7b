/*
 * Checks how DALI forward frames are turned into text, a decoded number and a classification word,
 * and how arc levels and bit masks are written out. One table drives DaliCmdToText and
 * DaliFwdClassify with the same frame and device type, so the wording and the flags of a command
 * are checked side by side. Further tests cover the device type carried in the frame, the choice
 * of text parts and the older dialog's variant. The decimal separator comes from the context
 * shared through Ctx().
 */
#include "core/devices/dali/dali_frame_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/devices/dali/dali_frame_classify.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Packs the opcodes that belong together: the query in bits 0 to 7 and the command that sets the
// same value in bits 8 to 15. Pair(161, 42) is 0x2AA1, and both frames of a pair expect the same
// value. A query without such a command stands alone in the low byte.
constexpr uint32_t Pair(uint32_t query, uint32_t command) { return query | command << 8; }
// Every expected word starts from one of these four bases, which say how the frame is addressed;
// the rest is added with OR.
constexpr uint32_t kShort = kDaliFwdFrame | kDaliFwdShort;
constexpr uint32_t kGroup = kDaliFwdFrame | kDaliFwdGroup;
constexpr uint32_t kBcast = kDaliFwdFrame | kDaliFwdBcast;
constexpr uint32_t kSpec = kDaliFwdFrame | kDaliFwdSpec;

// One frame with the results of both functions. The whole word is compared, so a flag too many
// fails as well as a missing one.
struct FrameCase {
    const char* name;
    uint32_t frame;
    // Passed to both functions as it stands, including 0 for none, -1 and values from 0xF0 up that
    // are folded to another type.
    int32_t deviceType;
    const char* text;  // with address, query prefix and command
    // The opcode for ordinary commands and -1 for direct arc power. A special command gives 0x100
    // plus half its address byte, so 0xA5 gives 0x152. An application command has the device type
    // above bit 16, so type 6 with 0xEE gives 0x600EE.
    int32_t decoded;
    uint32_t word;
};

TEST(DaliFrameTexts, FramesDecodeAndClassify) {
    // In the address byte, bit 0 clear means direct arc power: 0x0040 sets level 64, while 0x0140
    // is command 64, both to A0. The number is in the bits above: 0x03 is A1, 0x7F is A63, 0x87 is
    // G3. Opcode 255 is combined with a device type in the decoded number, yet its word has no
    // application flag and is the same for types 0, 6 and 8.
    const std::vector<FrameCase> cases = {
        {"scene store to A0", 0x0140, 0, "A0: SET SCENE (0,DTR0)", 64,
         kShort | kDaliFwdTwice | kDaliFwdDtr | Pair(176, 64)},
        {"direct arc power", 0x0040, 0, "A0: DAPC (64)", -1, kShort | kDaliFwdDapc},
        {"broadcast status query", 0xFF90, 0, "Broadcast: QUERY STATUS", 144, kBcast | kDaliFwdAnswer | 144},
        {"initialise carries its data", 0xA503, 0, "-: INITIALISE (3)", 0x152,
         kSpec | kDaliFwdSpecData | kDaliFwdTwice},
        {"compare is a yes/no special", 0xA900, 0, "-: COMPARE", 0x154, kSpec | kDaliFwdAnswer | kDaliFwdYesNo},
        {"query short address is no query-prefixed opcode", 0xBB00, 0, "-: QUERY SHORT ADDRESS", 0x15D,
         kSpec | kDaliFwdAnswer},
        {"verify short address", 0xB905, 0, "-: VERIFY SHORT ADDRESS (5)", 0x15C,
         kSpec | kDaliFwdSpecData | kDaliFwdAnswer | kDaliFwdYesNo},
        {"terminate shows no data", 0xA1FF, 0, "-: TERMINATE", 0x150, kSpec},
        {"an unnamed special address", 0xAF00, 0, "-: reserved", 0x157, kSpec},
        {"write memory location", 0xC712, 0, "-: WRITE MEMORY LOCATION (18)", 0x163,
         kSpec | kDaliFwdSpecData | kDaliFwdAnswer},
        {"max level query pairs with its command", 0x03A1, 0, "A1: QUERY MAX LEVEL", 161,
         kShort | kDaliFwdAnswer | Pair(161, 42)},
        {"set max level pairs with its query", 0x032A, 0, "A1: SET MAX LEVEL (DTR0)", 42,
         kShort | kDaliFwdTwice | kDaliFwdDtr | Pair(161, 42)},
        {"fade rate is read by the fade query", 0x032F, 0, "A1: SET FADE RATE (DTR0)", 47,
         kShort | kDaliFwdTwice | kDaliFwdDtr | Pair(165, 47)},
        {"set short address", 0xFF80, 0, "Broadcast: SET SHORT ADDRESS (DTR0)", 128,
         kBcast | kDaliFwdTwice | kDaliFwdDtr},
        {"group recall", 0x8705, 0, "G3: RECALL MAX LEVEL", 5, kGroup},
        {"remove from scene", 0x9F5F, 0, "G15: REMONE FROM SCENE (15)", 95, kGroup | kDaliFwdTwice | Pair(191, 95)},
        {"add to group", 0x7F60, 0, "A63: ADD TO GROUP (0)", 96, kShort | kDaliFwdTwice},
        {"remove from group", 0x7F7F, 0, "A63: REMOVE FROM GROUP (15)", 127, kShort | kDaliFwdTwice},
        {"go to scene", 0x011F, 0, "A0: GO TO SCENE (15)", 31, kShort},
        {"reserved arc command", 0x010B, 0, "A0: reserved", 11, kShort},
        {"reserved configuration command", 0x0126, 0, "A0: reserved", 38, kShort | kDaliFwdTwice},
        {"missing short address asks yes/no", 0x0196, 0, "A0: QUERY MISSIGN SHORT ADDRESS", 150,
         kShort | kDaliFwdAnswer | kDaliFwdYesNo | 150},
        {"light source type", 0x019F, 0, "A0: QUERY LIGTH SOURCE TYPE", 159, kShort | kDaliFwdAnswer | 159},
        {"operating mode query", 0x019E, 0, "A0: QUERY OPERATING MODE", 158, kShort | kDaliFwdAnswer | Pair(158, 35)},
        {"reserved query has no query opcode", 0x01A9, 0, "A0: reserved", 169, kShort | kDaliFwdAnswer},
        {"control gear failure", 0x01AA, 0, "A0: QUERY CONTROL GEAR FAILURE", 170,
         kShort | kDaliFwdAnswer | kDaliFwdYesNo | 170},
        {"scene level query", 0x01B4, 0, "A0: QUERY SCENE LEVEL (4)", 180, kShort | kDaliFwdAnswer | Pair(180, 68)},
        {"memory read has no query prefix", 0x01C5, 0, "A0: READ MEMORY LOCATION (DTR1,DTR0)", 197,
         kShort | kDaliFwdAnswer | kDaliFwdDtr | 197},
        {"dimming curve in DT6", 0x03EE, 6, "A1: QUERY DT6: DIMMING CURVE", 0x600EE,
         kShort | kDaliFwdAppExt | kDaliFwdAnswer | Pair(238, 227)},
        {"dimming curve in DT8", 0x03EE, 8, "A1: reserved", 0x800EE, kShort | kDaliFwdAppExt},
        {"0xF0 counts as DT6", 0x03EE, 0xF0, "A1: QUERY DT6: DIMMING CURVE", 0x600EE,
         kShort | kDaliFwdAppExt | kDaliFwdAnswer | Pair(238, 227)},
        {"0xF1 counts as DT8", 0x03EE, 0xF1, "A1: reserved", 0x800EE, kShort | kDaliFwdAppExt},
        {"0xF3 reads as DT6 but classifies as itself", 0x03EE, 0xF3, "A1: QUERY DT6: DIMMING CURVE", 0x600EE,
         kShort | kDaliFwdAppExt},
        {"select dimming curve", 0x01E3, 6, "A0: SELECT DIMMING CURVE", 0x600E3,
         kShort | kDaliFwdAppExt | kDaliFwdTwice | kDaliFwdDtr | Pair(238, 227)},
        {"current protector is read by query 251", 0x01E1, 6, "A0: ENABLE CURRENT PROTECTOR", 0x600E1,
         kShort | kDaliFwdAppExt | kDaliFwdTwice | 251},
        {"fast fade time pairs", 0x01FD, 6, "A0: QUERY DT6: FAST FADE TIME", 0x600FD,
         kShort | kDaliFwdAppExt | kDaliFwdAnswer | Pair(253, 228)},
        {"DT6 yes/no query", 0x01F2, 6, "A0: QUERY DT6: SHORT CIRCUIT", 0x600F2,
         kShort | kDaliFwdAppExt | kDaliFwdAnswer | kDaliFwdYesNo | 242},
        {"DT6 unnamed application command", 0x01E9, 6, "A0: reserved", 0x600E9, kShort | kDaliFwdAppExt},
        {"extended version without a device type", 0x01FF, 0, "A0: QUERY EXTENDED VERSION NUMBER", 255,
         kShort | kDaliFwdAnswer | 255},
        {"extended version in DT6", 0x01FF, 6, "A0: QUERY DT6: EXTENDED VERSION NUMBER", 0x600FF,
         kShort | kDaliFwdAnswer | 255},
        {"extended version in DT8", 0x01FF, 8, "A0: reserved", 0x800FF, kShort | kDaliFwdAnswer | 255},
        {"a device type out of a byte is none", 0x01EE, -1, "A0: reserved", 0xEE, kShort | kDaliFwdAppExt},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Old content shows that the text is replaced, not appended to.
        std::string text = "stale";
        // Device type comes before the frame here, but after it in DaliFwdClassify. Both are plain
        // integers, so swapped arguments are easy to miss.
        EXPECT_EQ(DaliCmdToText(text, c.deviceType, c.frame, true, true, true), c.decoded);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(DaliFwdClassify(c.frame, c.deviceType), c.word);
    }
}

TEST(DaliFrameTexts, ClassifierTakesTheFramesOwnDeviceTypeWithoutOne) {
    // Bits 16 to 23 of the frame carry type 6, which is used because the argument is 0. With the
    // argument 8 in the next check the argument wins, and 0xEE loses its answer flag and its pair.
    EXPECT_EQ(DaliFwdClassify(0x0603EE, 0), kShort | kDaliFwdAppExt | kDaliFwdAnswer | Pair(238, 227));
    EXPECT_EQ(DaliFwdClassify(0x0603EE, 8), kShort | kDaliFwdAppExt);
    // Folding maps 0xFE to 6 and 0xFD to 8, while the neighbouring 0xFF and 0xEF come back
    // unchanged.
    EXPECT_EQ(DaliFoldDeviceType(0xFE), 6);
    EXPECT_EQ(DaliFoldDeviceType(0xFD), 8);
    EXPECT_EQ(DaliFoldDeviceType(0xFF), 0xFF);
    EXPECT_EQ(DaliFoldDeviceType(0xEF), 0xEF);
}

TEST(DaliFrameTexts, FlagsChooseThePartsOfTheText) {
    struct Case {
        bool address, prefix, command;
        const char* text;
    };
    // The three parts are independent, and joining them in order gives the full text. With none
    // wanted the text is empty.
    const std::vector<Case> cases = {
        {true, false, false, "Broadcast: "}, {false, true, false, "QUERY "}, {false, false, true, "STATUS"},
        {false, true, true, "QUERY STATUS"}, {false, false, false, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        // The decoded number must stay 144 whichever parts are asked for, so a caller can decode
        // without building text.
        EXPECT_EQ(DaliCmdToText(text, 0, 0xFF90, c.address, c.prefix, c.command), 144);
        EXPECT_EQ(text, c.text);
    }
    std::string text;
    // The prefix is requested here and still must not appear, since the frame is no query.
    DaliCmdToText(text, 0, 0x0040, false, true, true);
    EXPECT_EQ(text, "DAPC (64)") << "a direct arc power frame has no query prefix";
}

// Runs each frame through both variants, so a change to the wording of one shows whether it leaked
// into the other.
TEST(DaliFrameTexts, OlderDialogReadsOpcodesWithoutFolding) {
    struct Case {
        const char* name;
        uint32_t frame;
        int32_t deviceType;
        const char* standard;
        const char* older;
        // Only the older number is listed. For 0xF0 it keeps the type as given, 0xF000EE, and so
        // finds no type 6 name; opcode 255 stays 255 even with type 6 or 8.
        int32_t olderDecoded;
    };
    const std::vector<Case> cases = {
        {"version query", 0x0197, 0, "A0: QUERY VERSION EN 62386-102", "A0: QUERY VERSION NUMBER", 151},
        {"DT6 query without prefix", 0x01EE, 6, "A0: QUERY DT6: DIMMING CURVE", "A0: QUERY DIMMING CURVE", 0x600EE},
        {"last DT6 query", 0x01FE, 6, "A0: QUERY DT6: MIN FAST FADE TIME", "A0: QUERY MIN FAST FADE TIME", 0x600FE},
        {"no folding of 0xF0", 0x01EE, 0xF0, "A0: QUERY DT6: DIMMING CURVE", "A0: reserved", 0xF000EE},
        {"255 is never combined", 0x01FF, 6, "A0: QUERY DT6: EXTENDED VERSION NUMBER",
         "A0: QUERY EXTENDED VERSION NUMBER", 255},
        {"255 is never combined in DT8", 0x01FF, 8, "A0: reserved", "A0: QUERY EXTENDED VERSION NUMBER", 255},
        {"common names stay", 0x0140, 0, "A0: SET SCENE (0,DTR0)", "A0: SET SCENE (0,DTR0)", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        DaliCmdToText(text, c.deviceType, c.frame, true, true, true);
        EXPECT_EQ(text, c.standard);
        // The same string is reused, so this call must also replace the standard text.
        EXPECT_EQ(DaliCmdToText(text, c.deviceType, c.frame, true, true, true, DaliTextVariant::OlderDialog),
                  c.olderDecoded);
        EXPECT_EQ(text, c.older);
    }
}

TEST(DaliFrameTexts, ArcLevelsAsPercentages) {
    struct Case {
        int32_t level;
        // With both set, the standard variant shows the logarithmic and the linear figure
        // together; otherwise linear picks one. The older variant ignores both and follows linear
        // alone.
        bool linear, both;
        DaliTextVariant variant;
        const char* text;
    };
    const auto standard = DaliTextVariant::Standard;
    const auto older = DaliTextVariant::OlderDialog;
    // The logarithmic figure fits 10 to the power of (level - 1) * 3 / 253 - 1: level 170 gives
    // 10.1, level 254 gives 100, and level 0 gives 0.0973 by the same formula. The linear figures
    // use two divisors: 1 / 254 gives the 0.394 shown beside the logarithmic one, but 128 / 255
    // gives the 50.2 shown alone. Level 255 is text, not a percentage.
    const std::vector<Case> cases = {
        {254, false, true, standard, "100.0 / 100.0 (lin)"},
        {1, false, true, standard, "0.100 / 0.394 (lin)"},
        {0, false, true, standard, "0.0973 / 0 (lin)"},  // level 0 is not treated apart
        {170, false, false, standard, "10.1 % arc power"},
        {128, true, false, standard, "50.2 % arc power"},
        {255, false, true, standard, "mask"},
        {254, false, true, older, "100.0 % arc power"},
        {128, true, true, older, "50.2 % arc power"},
        {255, true, false, older, "mask"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::string text;
        DaliArcToText(c.level, c.linear, c.both, text, c.variant);
        EXPECT_EQ(text, c.text);
    }
    // Changed after the table, whose texts expect a point. The separator is read at each call and
    // applies to both figures.
    Ctx().decimalSeparator = ',';
    std::string text;
    DaliArcToText(1, false, true, text);
    EXPECT_EQ(text, "0,100 / 0,394 (lin)");
}

TEST(DaliFrameTexts, BitNames) {
    // The index in the array is the bit number, so bit 0 takes the first name.
    const std::array<std::string_view, 8> names{"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"};
    std::string text = "stale";
    // 0x85 is binary 10000101, bits 0, 2 and 7. Names are listed from the lowest bit up, with
    // commas only between them.
    DaliBitsToText(0x85, false, names, text);
    EXPECT_EQ(text, "n0,n2,n7");
    DaliBitsToText(0x85, true, names, text);
    EXPECT_EQ(text, "Bit0=n0,Bit2=n2,Bit7=n7");
    // Bit 8 is the only one set, so nothing is listed, and the text of the previous call must be
    // cleared too.
    DaliBitsToText(0x100, true, names, text);
    EXPECT_EQ(text, "") << "only bits 0..7 have names";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
