// Which times the dimmer dialogs offer for manual control and ramps, and what the user's choice
// makes of a ramp byte.
#include "core/devices/actors/dimm_time_combos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Feeds stored codes, option flags and the previous cache key to the planning functions behind the
// dimmer combo boxes and compares the plans they return. A plan says whether the lists must be
// refilled, which items they hold, what is selected and whether the controls are enabled. The key
// of one plan goes into the next call, and an unchanged key yields empty item lists with only the
// selection set. Debug and beta settings come from the shared context, so the tests that depend on
// them write them before planning. The last test goes the other way, from a chosen item's data
// back to a stored byte.
class DimmTimeCombos : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
};

std::vector<int> Data(const std::vector<ComboListItem>& items) {
    std::vector<int> data;
    for (const auto& item : items) data.push_back(item.data);
    return data;
}

// Builds the descending run that the lists are expected to show, both ends included. Codes(15, 4)
// gives the twelve values 15 to 4, and Codes(15, 1, 0xF00, 16) gives 0xFF0 down to 0xF10, because
// each code is shifted into the second hex digit.
std::vector<int> Codes(int from, int downTo, int first = 0, int step = 1) {
    std::vector<int> data;
    for (int i = from; i >= downTo; --i) data.push_back(first + i * step);
    return data;
}

// The fading flag outranks the short-code flag: with both set the list still ends at 4. Only beta
// (down to 2) or debug (down to 1) lengthens it for a fading device. A stored code outside the
// offered range is appended at the end, so code 2 follows 4 and 3 stays absent.
TEST_F(DimmTimeCombos, ManualTimesOfferedByFlagsAndDeveloperSettings) {
    struct Case {
        const char* what;
        int code;
        int flags;
        bool debug;
        bool beta;
        std::vector<int> items;
    };
    const Case cases[] = {
        {"long codes", 5, 0, false, false, Codes(15, 4)},
        {"all codes", 5, kDimmManualShortCodes, false, false, Codes(15, 0)},
        {"a short code in use stays", 2, 0, false, false, [] { auto c = Codes(15, 4); c.push_back(2); return c; }()},
        {"fading device", 5, kDimmManualCanFade | kDimmManualShortCodes, false, false, Codes(15, 4)},
        {"fading device, beta", 5, kDimmManualCanFade, false, true, Codes(15, 2)},
        {"fading device, debug", 5, kDimmManualCanFade, true, false, Codes(15, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings live in the shared context and outlast an iteration, so each row has to
        // write them, also when they are off.
        Ctx().appModeFlags.DbgFcnEn = c.debug ? 1 : 0;
        Ctx().appModeFlags.BetaFcn = c.beta;
        // A previous key of 0 matches none of the keys expected in this file, which forces the
        // refill that the item comparison needs.
        const TDimmManualTimePlan plan = PlanDimmManualTimeCombo(c.code, c.flags, 0, true, true);
        EXPECT_TRUE(plan.refill);
        EXPECT_EQ(Data(plan.list.items), c.items);
    }
}

TEST_F(DimmTimeCombos, ManualListIsRefilledOnlyWhenItsKeyChanges) {
    const TDimmManualTimePlan first = PlanDimmManualTimeCombo(5, kDimmManualSelect, 0, true, true);
    EXPECT_EQ(first.cacheKey, 123456 + 2);
    EXPECT_EQ(first.list.labelText, "Manual control");
    EXPECT_EQ(first.list.hint, "Ramp time of the output when it is switched or dimmed by hand");
    EXPECT_EQ(first.list.items.front().text, "5:00");
    EXPECT_EQ(first.list.items.back().text, "5 s");

    // The key from the first plan still fits, since code 9 is in the ordinary range. The plan
    // therefore carries no items, and a caller must keep the list it has and only move the
    // selection to 9.
    const TDimmManualTimePlan again = PlanDimmManualTimeCombo(9, kDimmManualSelect, first.cacheKey, true, true);
    EXPECT_FALSE(again.refill);
    EXPECT_TRUE(again.list.items.empty());
    EXPECT_EQ(again.list.select, 9);

    // Code 3 is not offered with these flags, so it needs an item of its own. That moves the key
    // from 123458 to 123558 and forces a refill although the flags are the same. The parentheses
    // in the text mark such an item.
    const TDimmManualTimePlan shortCode = PlanDimmManualTimeCombo(3, kDimmManualSelect, first.cacheKey, true, true);
    EXPECT_TRUE(shortCode.refill) << "a short code keeps its item";
    EXPECT_EQ(shortCode.cacheKey, 123456 + 2 + 100);
    EXPECT_EQ(shortCode.list.items.back().text, "(2 s)");

    const TDimmManualTimePlan colour = PlanDimmManualTimeCombo(5, kDimmManualColour, 0, true, true);
    EXPECT_EQ(colour.list.hint, "Ramp time of the colour temperature when it is changed by hand");
}

// An empty optional means that the plan leaves that property alone. A selection needs both the
// select flag and a visible combo, and a negative code becomes -1. The enabled state is given only
// with the apply flag, and a hidden label then turns it to false even when the enabled flag is
// set.
TEST_F(DimmTimeCombos, ManualSelectionAndEnabling) {
    struct Case {
        int code;
        int flags;
        bool comboVisible;
        bool labelVisible;
        std::optional<int> select;
        std::optional<bool> enabled;
    };
    const int apply = kDimmManualApplyEnabled;
    const Case cases[] = {
        {6, kDimmManualSelect, true, true, 6, std::nullopt},
        {-4, kDimmManualSelect, true, true, -1, std::nullopt},
        {6, kDimmManualSelect, false, true, std::nullopt, std::nullopt},
        {6, 0, true, true, std::nullopt, std::nullopt},
        {6, apply | kDimmManualEnabled, true, true, std::nullopt, true},
        {6, apply | kDimmManualEnabled, true, false, std::nullopt, false},
        {6, apply, true, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const TDimmManualTimePlan plan = PlanDimmManualTimeCombo(c.code, c.flags, 0, c.comboVisible, c.labelVisible);
        EXPECT_EQ(plan.list.select, c.select) << c.code << " flags " << c.flags;
        EXPECT_EQ(plan.enabled, c.enabled) << c.code << " flags " << c.flags;
    }
}

// The three lists use separate data ranges, so one number tells which list an item came from: rise
// is 0xF00 + 16 * code, decay is 0xF000 + code, and fade is the bare code, with 16 for the preset
// ramp. The preset leads the fade list only when the rise and decay flag is set.
TEST_F(DimmTimeCombos, RampListsOfferedByFlags) {
    struct Case {
        const char* what;
        int value;
        int flags;
        bool debug;
        std::vector<int> rise;
        std::vector<int> fade;
    };
    const int pair = kDimmRampRiseDecay;
    const int fade = kDimmRampFade;
    const int shortest = kDimmRampShortest;
    const int colour = kDimmRampColour;
    // Joins front, rest and back in that order. The front is taken by value, so the caller's
    // vector is not changed.
    auto with = [](std::vector<int> front, const std::vector<int>& rest, std::vector<int> back = {}) {
        front.insert(front.end(), rest.begin(), rest.end());
        front.insert(front.end(), back.begin(), back.end());
        return front;
    };
    const Case cases[] = {
        {"rise and decay", 0x33, pair, false, Codes(15, 1, 0xF00, 16), with({16}, Codes(15, 1))},
        {"with the shortest", 0x33, pair | shortest, false, Codes(15, 0, 0xF00, 16), with({16}, Codes(15, 1), {0})},
        {"fading device", 0x33, pair | fade, false, Codes(15, 2, 0xF00, 16), with({16}, Codes(15, 1))},
        {"fading device, debug", 0x33, pair | fade, true, Codes(15, 1, 0xF00, 16), with({16}, Codes(15, 1))},
        {"fade times only", 5, fade | shortest, false, Codes(15, 2, 0xF00, 16), with({}, Codes(15, 1), {0})},
        {"colour channel", 0x33, pair | shortest | colour, false, Codes(15, 3, 0xF00, 16), with({16}, Codes(15, 3), {0})},
        {"colour channel, codes in use", 0x21, pair | colour, false, with(Codes(15, 3, 0xF00, 16), {0xF20}),
         with({16}, Codes(15, 3))},
        {"colour channel, fade code in use", 2, fade | colour, false, Codes(15, 3, 0xF00, 16), with({}, Codes(15, 2))},
        {"colour channel, debug", 0x33, pair | colour, true, Codes(15, 1, 0xF00, 16), with({16}, Codes(15, 1))},
        {"fade code 0 that the list does not offer", 0, pair | fade, false, Codes(15, 2, 0xF00, 16),
         with({16}, Codes(15, 1), {0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ctx().appModeFlags.DbgFcnEn = c.debug ? 1 : 0;
        const TDimmRampPlan plan = PlanDimmRampCombos(c.value, c.flags, 0);
        EXPECT_TRUE(plan.refill);
        EXPECT_EQ(Data(plan.rise.items), c.rise);
        std::vector<int> decay;
        // Decay is expected to offer the same codes as rise, so its list is derived: 0xFF0 loses
        // 0xF00 and four bits to become 15, which gives 0xF00F.
        for (const int d : c.rise) decay.push_back(0xF000 + ((d - 0xF00) >> 4));
        // In 0x21 the rise code is 2 and the decay code is 1, so each list appends a different
        // item: 0xF20 for rise, 0xF001 for decay. Deriving decay from rise would wrongly expect
        // 0xF002 here.
        if (c.value == 0x21) decay = with(Codes(15, 3, 0xF000), {0xF001});
        EXPECT_EQ(Data(plan.decay.items), decay);
        EXPECT_EQ(Data(plan.fade.items), c.fade);
    }
}

// The same byte reads differently by flags. With 0x26 the value 5 is a fade code and the ramp
// lists are hidden; with 0x23 it is a ramp with rise 0 and decay 5. The value 0x33 under 0x26
// shows both sides, with fade on the preset item 16. A value of -1 selects -1 in both ramp lists.
TEST_F(DimmTimeCombos, RampListsShowWhatTheByteHolds) {
    const int apply = kDimmRampApplyEnabled;
    struct Case {
        int value;
        int flags;
        bool fadeShown;
        bool rampShown;
        std::optional<int> fade;
        std::optional<int> rise;
        std::optional<int> decay;
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {0x33, 0x23, false, true, std::nullopt, 0xF30, 0xF003, false},
        {0x33, 0x26, true, true, 16, 0xF30, 0xF003, false},
        {5, 0x26, true, false, 5, std::nullopt, std::nullopt, false},
        {5, 0x23, false, true, std::nullopt, 0xF00, 0xF005, false},
        {0, 0x35, true, false, 0, std::nullopt, std::nullopt, true},
        {0, 0x26, true, false, 0, std::nullopt, std::nullopt, false},
        {-1, 0x02, false, true, std::nullopt, -1, -1, std::nullopt},
        {0x33, 0x00, false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {0x33, apply | kDimmRampEnabled | kDimmRampRiseDecay, false, true, std::nullopt, 0xF30, 0xF003, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.value << " flags " << c.flags);
        const TDimmRampPlan plan = PlanDimmRampCombos(c.value, c.flags, 0);
        EXPECT_EQ(plan.fade.visible, c.fadeShown);
        EXPECT_EQ(plan.rise.visible, c.rampShown);
        EXPECT_EQ(plan.decay.visible, c.rampShown);
        EXPECT_EQ(plan.fade.select, c.fade);
        EXPECT_EQ(plan.rise.select, c.rise);
        EXPECT_EQ(plan.decay.select, c.decay);
        EXPECT_EQ(plan.enabled, c.enabled);
    }
}

TEST_F(DimmTimeCombos, RampTextsAndCacheKey) {
    const TDimmRampPlan plan = PlanDimmRampCombos(0x33, 0x27, 0);
    EXPECT_EQ(plan.cacheKey, 123456 + 7);
    EXPECT_EQ(plan.rise.labelText, "Rise");
    EXPECT_EQ(plan.decay.labelText, "Decay");
    EXPECT_EQ(plan.fade.labelText, "Fade time");
    EXPECT_EQ(plan.fade.hint, "Fade time of the DALI lamps (Auto: as set in the lamps)");
    EXPECT_EQ(plan.fade.items.front().text, "_/~~\\_");
    EXPECT_EQ(plan.fade.items[1].text, "90.5 s");
    EXPECT_EQ(plan.fade.items.back().text, "Auto");
    EXPECT_EQ(plan.rise.items.back().text, "1 s");
    EXPECT_EQ(PlanDimmRampCombos(0x33, 0x03, 0).fade.items.back().text, "-") << "no fading: no Auto";

    // Code 0 on a device whose list has no "Auto" (a DALI controller's channel) shows as read; the
    // list is made anew for it and again once the byte holds an offered code.
    const TDimmRampPlan held = PlanDimmRampCombos(0, 0x26, 123456 + 6);
    EXPECT_TRUE(held.refill);
    EXPECT_EQ(held.fade.items.back().text, "(Auto)");
    EXPECT_EQ(held.fade.select, 0);
    EXPECT_TRUE(PlanDimmRampCombos(4, 0x26, held.cacheKey).refill);

    // Flags 0x37 and 0x27 differ only in 0x10, so the key from the first plan still matches. The
    // new byte 0x44 shows up only in the selection, 0xF40.
    const TDimmRampPlan same = PlanDimmRampCombos(0x44, 0x37, plan.cacheKey);
    EXPECT_FALSE(same.refill) << "the enabling flags are not part of the key";
    EXPECT_TRUE(same.rise.items.empty());
    EXPECT_EQ(same.rise.select, 0xF40);
}

TEST_F(DimmTimeCombos, ChosenItemMakesTheRampByte) {
    struct Case {
        int oldValue;
        int itemData;
        int value;
    };
    // A rise item replaces the high hex digit and a decay item the low one, while the other digit
    // comes from the old value: 0x25 with 0xF70 gives 0x75, with 0xF009 it gives 0x29. Fade items
    // replace the whole byte, and item 16 stands for 0x33.
    const Case cases[] = {
        {0x25, 0xF00 + 7 * 16, 0x75},  // rise 45 s, decay kept
        {0x25, 0xF000 + 9, 0x29},      // decay 1:00, rise kept
        {0x25, 5, 5},                  // a fade time
        {0x25, 0, 0},                  // Auto
        {0x25, 16, 0x33},              // the preset ramp
        {0x05, 0xF00 + 15 * 16, 0xF5},
        {0x25, -1, -1},                // nothing chosen
    };
    for (const Case& c : cases) EXPECT_EQ(DimmRampComboValue(c.oldValue, c.itemData), c.value) << std::hex << c.itemData;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
