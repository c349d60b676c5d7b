/*
 * Checks how DALI answers and preset choices become text, through tables of cases that a shared
 * helper feeds to DaliReplyToText. Each case fixes the inputs and all four outputs: text, result,
 * and the set and query opcodes that belong together. The two tests differ in the text variant,
 * and several inputs appear in both so that the differences between the dialogs stay pinned down.
 */
#include "core/devices/dali/dali_reply_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace VORNA_UNITY_ID {

namespace {

struct ReplyCase {
    const char* name;
    // Some opcodes depend on it: 238 is the dimming curve query only for type 6. The standard
    // variant also folds 0xF3 to type 6.
    int32_t deviceType;
    int32_t opcode;
    // 0 to 255 is a raw answer byte, while 256 and up picks a preset, 256 being the first. Opcode
    // 161 with 259 picks the fourth preset, level 254.
    int32_t value;
    const char* text;
    // The raw value or the level behind a preset, with exceptions such as 255 for several device
    // types. -1 means the opcode is known but the value is not valid for it, -2 that the opcode is
    // not decoded.
    int32_t result;
    // The set and query opcodes form a pair that is reported whichever of the two was passed in:
    // 43 and 162 both give 43 and 162. Both are -1 when the opcode has no such pair, and a bad
    // value alone does not clear them.
    int32_t setCommand;
    int32_t queryCommand;
};

void CheckReplies(const std::vector<ReplyCase>& cases, DaliTextVariant variant) {
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Text and opcodes start with values that no case expects, so an output left unwritten
        // fails, even where the opcode is not decoded and the text must come back empty.
        std::string text = "stale";
        int32_t setCommand = 99;
        int32_t queryCommand = 99;
        EXPECT_EQ(DaliReplyToText(text, c.deviceType, c.opcode, c.value, setCommand, queryCommand, variant), c.result);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(setCommand, c.setCommand);
        EXPECT_EQ(queryCommand, c.queryCommand);
    }
}

// Packed bytes are split before they are named: 0x37 is fade time 3 and rate 7, and status 0x05 is
// bits 0 and 2. The rows also cover the edges, such as one preset too many (260), a negative
// level, and opcodes larger than a byte.
TEST(DaliReplyTexts, AnswersAndPresets) {
    CheckReplies(
        {
            {"fade time and rate", 0, 165, 0x37, "Time: 3 (1.4s) / rate: 7", 0x37, -1, -1},
            {"extended fade time", 0, 165, 0x07, "Time: (extended) / rate: 7", 0x07, -1, -1},
            {"longest fade time", 0, 165, 0xF0, "Time: 15 (90.5s) / rate: 0", 0xF0, -1, -1},
            {"several device types", 0, 153, 253, "multi: DT8,...", 255, -1, -1},
            {"more device types", 0, 153, 255, "more device types", 255, -1, -1},
            {"LED modules", 0, 153, 6, "LED modules (EN 62386-207)", 6, -1, -1},
            {"unnamed device type", 0, 153, 10, "", 10, -1, -1},
            {"min level preset", 0, 43, 256, "0.193 / 9.84 (lin)", 25, 43, 162},
            {"min level query value", 0, 162, 254, "100.0 / 100.0 (lin)", 254, 43, 162},
            {"max level preset", 0, 161, 259, "100.0 / 100.0 (lin)", 254, 42, 161},
            {"system failure preset 255 is mask", 0, 164, 259, "mask", 255, 44, 164},
            {"power on preset", 0, 45, 256, "0.0973 / 0 (lin)", 0, 45, 163},
            {"a level beyond the presets", 0, 161, 260, "", -1, 42, 161},
            {"a negative level", 0, 42, -1, "", -1, 42, 161},
            {"status bits", 0, 144, 0x05, "ControlGearFailure,LampOn", 0x05, -1, -1},
            {"status has no presets", 0, 144, 256, "", -1, -1, -1},
            {"first edition", 0, 151, 1, "ed.1; IEC 2009", 1, -1, -1},
            {"unknown standard", 0, 151, 7, "unknown standard!", 7, -1, -1},
            {"version 2.1", 0, 151, 9, "2.1", 9, -1, -1},
            {"version not implemented", 0, 151, 255, "Control gear isn't implemented!", 255, -1, -1},
            {"actual level", 0, 160, 255, "mask", 255, -1, -1},
            {"physical minimum", 0, 154, 1, "0.100 / 0.394 (lin)", 1, -1, -1},
            {"dimming curve preset", 6, 238, 257, "linear", 1, 227, 238},
            {"dimming curve value", 6, 227, 0, "logarithmic", 0, 227, 238},
            {"unknown dimming curve", 6, 238, 5, "?", 5, 227, 238},
            {"no third curve preset", 6, 238, 258, "", -1, 227, 238},
            {"odd folded device type reads as DT6", 0xF3, 238, 1, "linear", 1, 227, 238},
            {"dimming curve outside DT6", 8, 238, 1, "", -2, -1, -1},
            {"gear type", 6, 237, 0x03, "LED power supply integrated,LED module integrated", 3, -1, -1},
            {"failure status", 6, 241, 0x81, "short circuit,reference measurement failed", 0x81, -1, -1},
            {"opcode 255 is not decoded", 6, 255, 1, "", -2, -1, -1},
            {"opcodes beyond a byte", 0, 0x600EE, 1, "", -2, -1, -1},
            {"a command without an answer", 0, 0, 1, "", -2, -1, -1},
        },
        DaliTextVariant::Standard);
}

// The same preset number can stand for another level here: opcode 43 with 256 gives 55 instead of
// 25. Version and fade opcodes return -2, several device types give 255 without text, and type
// 0xF0 is not folded to 6. A caller must therefore pass the same variant for the list it shows and
// the value it sends.
TEST(DaliReplyTexts, OlderDialogDescribesLess) {
    CheckReplies(
        {
            {"min level presets differ", 0, 43, 256, "0.437 % arc power", 55, 43, 162},
            {"last min level preset", 0, 162, 259, "51.9 % arc power", 230, 43, 162},
            {"levels as one percentage", 0, 161, 254, "100.0 % arc power", 254, 42, 161},
            {"max level presets stay", 0, 42, 256, "68.2 % arc power", 240, 42, 161},
            {"no version text", 0, 151, 1, "", -2, -1, -1},
            {"no fade text", 0, 165, 0x37, "", -2, -1, -1},
            {"no text for multi types", 0, 153, 253, "", 255, -1, -1},
            {"device types below 10 keep their text", 0, 153, 8, "Colour control (EN 62386-209)", 8, -1, -1},
            {"dimming curve in DT6", 6, 238, 1, "linear", 1, 227, 238},
            {"no folding", 0xF0, 238, 1, "", -2, -1, -1},
        },
        DaliTextVariant::OlderDialog);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
