/*
 * Pins down the text form of driver frames: checking a received one, composing one to send, and
 * the names of slots, states and steps. Composing and checking meet in one test, where a composed
 * frame must pass the check with result 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/radio/com_drv.h"
#include "core/radio/z9_frame.h"

namespace VORNA_UNITY_ID {

namespace {

struct ValidateCase {
    std::string frame;
    int32_t expected;
};

TEST(FrameSyntax, ValidateFrameGivesTheResultOfEachKindOfFrame) {
    // The digit pairs of a data frame, checksum included, add up to zero in the low byte: 06 + 12
    // + E8 = 100 hex. A single control character is returned as its own code, and an unknown one
    // is moved up by 256, so 'X' gives 88 + 256 = 344. Two digits alone give -2, as they cannot
    // hold both a payload and a checksum.
    const ValidateCase cases[] = {
        {":S0612E8\r", 0},
        {":s0612e8\r", 0},            // lower case hex accepted
        {":S0612E9\r", -1},           // checksum off by one
        {":S0712E8\r", -1},           // payload digit changed
        {":S06G2E8\r", -1},           // not hex
        {":S.\r", '.'},
        {":S!\r", '!'},
        {":S?\r", '?'},
        {":S@\r", '@'},
        {":SX\r", 'X' + 256},
        {":S12\r", -2},
        {":S061\r", '0' + 512},      // even length
        {"S0612E8\r", -3},
        {":S\r", -4},
        {"", -4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidateFrame(c.frame, static_cast<int32_t>(c.frame.size())), c.expected) << c.frame;
    }
    // A length beyond the text is refused rather than read past its end.
    EXPECT_EQ(ValidateFrame(":S0612E8\r", 20), -4);
}

TEST(FrameSyntax, ComposedDataFrameCarriesUpperCaseHexAndTheChecksum) {
    EXPECT_EQ(ComposeDataFrame('S', "0612"), ":S0612E8\r");
    // FF + 01 is 100 hex, whose low byte is already zero, so the checksum is 00.
    EXPECT_EQ(ComposeDataFrame('M', "ff01"), ":MFF0100\r");
    EXPECT_EQ(ComposeControlFrame('*', '.'), ":*.\r");
    const std::string frame = ComposeDataFrame('<', "00FF7F80");
    EXPECT_EQ(ValidateFrame(frame, static_cast<int32_t>(frame.size())), 0);
}

TEST(FrameSyntax, PayloadToWriteMustBeEvenHexOfTwoTo250Digits) {
    EXPECT_EQ(CheckPayload("06"), 0);
    EXPECT_EQ(CheckPayload(std::string(250, 'A')), 0);
    EXPECT_EQ(CheckPayload(std::string(252, 'A')), -2);
    EXPECT_EQ(CheckPayload(""), -2);
    EXPECT_EQ(CheckPayload("061"), -2);
    // The length is even, so it is the digit G that gives -3 rather than -2.
    EXPECT_EQ(CheckPayload("0G"), -3);
}

TEST(FrameSyntax, SlotsAndDriverStatesHaveTheirFixedNames) {
    EXPECT_EQ(FrameSlotOfType('S'), 1);
    EXPECT_EQ(FrameSlotOfType('}'), 7);
    // Slot 0 stands for a character that is no frame type.
    EXPECT_EQ(FrameSlotOfType('x'), 0);
    EXPECT_EQ(FrameTypeOfSlot(3), '*');
    EXPECT_EQ(DrvStateToStr(dstNone), "None (thread nebyl spusten)");
    EXPECT_EQ(DrvStateToStr(dstOpened), "Opened");
    EXPECT_EQ(DrvStateToStr(9), "?");
    // The flag puts the step number in front of the name; without it the name stands alone, and a
    // step without a name gives an empty text.
    EXPECT_EQ(DrvStepToStr(0x00000310, true), "$00000310=DrvWakeUpProcess()/Base");
    EXPECT_EQ(DrvStepToStr(0x0000015F, false), "FramesProcess()/DelayToReopen");
    EXPECT_EQ(DrvStepToStr(0x00000151, false), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
