/*
 * Checks that TFrameText behaves like a plain string whether the text fits in the record or is
 * held apart from it. The same steps run on texts of both kinds, followed by assignments that
 * switch one object between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/model/frame_text.h"

namespace VORNA_UNITY_ID {

namespace {

// Texts on both sides of what the record holds itself, so that each way of holding is passed through.
const std::string kShort = "0B0A3A0001000000000000";
const std::string kLongest(TFrameText::kInlineChars, 'A');
// Two characters over the limit, so the text is still too long after its first one is cut off.
const std::string kLong = std::string(TFrameText::kInlineChars + 1, 'B') + "C";

TEST(FrameText, HoldsEveryTextWholeWhateverItsLength) {
    for (const std::string& text : {std::string(), kShort, kLongest, kLong}) {
        SCOPED_TRACE(text.size());
        TFrameText held;
        held = text;
        EXPECT_EQ(held, text);
        EXPECT_EQ(held.size(), text.size());
        EXPECT_EQ(held.empty(), text.empty());
        EXPECT_EQ(std::string(held), text);

        const TFrameText copy = held;
        EXPECT_EQ(copy, text);
        TFrameText assigned("00");
        assigned = held;
        EXPECT_EQ(assigned, text);
        TFrameText moved = std::move(assigned);
        EXPECT_EQ(moved, text);

        held.clear();
        EXPECT_TRUE(held.empty());
        EXPECT_EQ(copy, text) << "a copy holds its own text";
    }
}

TEST(FrameText, TakesAPartOfItsOwnTextAndChangesBetweenShortAndLong) {
    TFrameText text(kLong);
    // The new value comes from the text being replaced, so the old characters must not be released
    // or overwritten before they are copied.
    text = text.substr(1);
    EXPECT_EQ(text, kLong.substr(1));
    text = text.substr(text.size() - 4);
    EXPECT_EQ(text, "BBBC") << "from held apart to held in the record";
    text = text.substr(2);
    EXPECT_EQ(text, "BC") << "an overlapping part of a short text";
    text = kLong;
    EXPECT_EQ(text, kLong);
    text = kShort;
    EXPECT_EQ(text, kShort);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
