#include "core/workspace/action_image_rules.h"

#include <gtest/gtest.h>

#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(ActionImageRules, SetActionAndRefresh) {
    TActionImageTags tags;
    EXPECT_EQ(tags.SetAction(24, 0), -1);
    EXPECT_EQ(tags.SetAction(-1, 0), -1);
    EXPECT_FALSE(tags.Exists(0));

    // "No icon": the image exists but never shows (it would otherwise draw kind 7).
    EXPECT_EQ(tags.SetAction(0, -1), -1);
    EXPECT_TRUE(tags.Exists(0));
    EXPECT_FALSE(tags.Step(0, true));
    EXPECT_FALSE(tags.Visible(0));

    EXPECT_EQ(tags.SetAction(1, 3), 3);
    EXPECT_EQ(tags.Tag(1), 128 + 3);
    EXPECT_TRUE(tags.Step(1, true));
    EXPECT_EQ(tags.Tag(1), 3);
    EXPECT_FALSE(tags.Step(1, true));  // unchanged: no redraw
    EXPECT_TRUE(tags.Step(1, false));
    EXPECT_EQ(tags.Tag(1), 11);
    EXPECT_TRUE(tags.Visible(1));
    // A kind set again is drawn again even when the icon is the same.
    tags.SetAction(1, 3);
    EXPECT_TRUE(tags.Step(1, false));
}

TEST(ActionImageRules, LegendAndHints) {
    struct Case {
        int32_t kind, inputType, icon;
    };
    for (const Case& c : {Case{0, 0x10, 0}, Case{0, 0x22, 8}, Case{1, 0x02, 1}, Case{2, 0x40, 2},
                          Case{3, 0x100, 3}, Case{3, 0x400, 11}, Case{4, 0x800, 4}, Case{5, -1, 13}})
        EXPECT_EQ(ActionLegendIcon(c.kind, c.inputType), c.icon) << c.kind << " " << c.inputType;
    EXPECT_EQ(ActionHintKey(2), "Control/Action/ActionThreeBtnHint");
    EXPECT_EQ(ActionHintKey(5), "");
    EXPECT_EQ(ActionLegendStart(0), 0);
    EXPECT_EQ(ActionLegendStart(6), 6);
    Ctx().appModeFlags.DbgFcnEn = 1;
    EXPECT_EQ(ActionLegendStart(0), 31);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
