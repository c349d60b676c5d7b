// The design-frame shutter's two button functions: what a stored function is made of, which
// actions the buttons allow, validity, the two control tabs, and that a function the user did not
// touch is kept byte for byte.
#include "core/devices/actors/roll_design_buttons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace VORNA_UNITY_ID {

namespace {

using Record = std::array<uint8_t, 16>;
using B = TRollDesignButtons;
enum Item { kJal, kRoll, kStop, kOpen, kClose, kOpenClose, kOpenStop, kCloseStop };

std::vector<uint8_t> Config(const Record& first, const Record& second = {}) {
    std::vector<uint8_t> config(first.begin(), first.end());
    config.insert(config.end(), second.begin(), second.end());
    config.resize(40, 0x77);
    return config;
}

struct Choice {
    bool on;
    bool off;
    int item;
    bool byTime;
    bool stepping;
};

// Function 1 (loaded with convert mode 1 and bytes 0-2 and 5-6 set) as the user sets it up:
// active, the buttons, the action, the tab and the stepping box; open 100/80, close 20/10,
// 30 s and a reverse run of 0.5 s.
Record Stored(const Choice& c) {
    Record loaded{};
    loaded[0] = 0x11;
    loaded[2] = 0x22;
    loaded[4] = 0x10;
    loaded[5] = 0x55;
    B b;
    b.Load(Config(loaded));
    b.Active = true;
    b.OnBox = c.on;
    b.OffBox = c.off;
    b.BSBoxClick();
    b.Selected = c.item;
    b.ActionGroupClick();
    b.ControlTabChange(c.byTime);
    b.StartStep = c.stepping;
    b.StartStepBoxClick();
    b.OpenPos = 100;
    b.OpenIncl = 80;
    b.ClosePos = 20;
    b.CloseIncl = 10;
    b.TimeIndex = 600;
    b.ReversTimeIndex = 10;
    b.ValueChange();
    EXPECT_TRUE(b.StoreButtonFunction());
    return b.TxButton[0];
}

TEST(RollDesignButtons, StoredFunctionFollowsActionTabAndStepping) {
    struct Case {
        const char* what;
        Choice choice;
        uint8_t press, code, mode;
        std::array<uint8_t, 4> values;  // bytes 12-15
    };
    const Case cases[] = {
        {"ON only, Roll by position", {true, false, kRoll, false, false}, 0x1A, 0x33, 0x07, {100, 80, 20, 10}},
        {"both, Jal by time, stepping", {true, true, kJal, true, true}, 0x1F, 0x31, 0x05, {0x02, 0x58, 10, 0}},
        {"both, Roll by time, stepping", {true, true, kRoll, true, true}, 0x1F, 0x34, 0x25, {0x02, 0x58, 10, 0}},
        {"OFF, Open by position, stepping", {false, true, kOpen, false, true}, 0x15, 0x38, 0x29, {100, 80, 0, 0}},
        {"ON, Close / Stop by position", {true, false, kCloseStop, false, false}, 0x1A, 0x3D, 0x09, {0, 0, 20, 10}},
        {"ON, Open / Stop by position", {true, false, kOpenStop, false, false}, 0x1A, 0x3C, 0x09, {100, 80, 0, 0}},
        {"both, Open + Close by position", {true, true, kOpenClose, false, true}, 0x1F, 0x3A, 0x27, {100, 80, 20, 10}},
        {"ON, Stop", {true, false, kStop, true, true}, 0x1A, 0x30, 0x00, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Record d = Stored(c.choice);
        EXPECT_EQ(d[0], 0x11) << c.what;  // bytes 0-2 and 5-6 stay as loaded
        EXPECT_EQ(d[2], 0x22) << c.what;
        EXPECT_EQ(d[5], 0x55) << c.what;
        EXPECT_EQ(d[3], 0xC0) << c.what;
        EXPECT_EQ(d[4], c.press) << c.what;
        EXPECT_EQ(d[7], 1) << c.what;
        EXPECT_EQ(d[8], c.code) << c.what;
        EXPECT_EQ(d[9], c.mode) << c.what;
        EXPECT_EQ(d[10], 0) << c.what;
        EXPECT_EQ(d[11], 0) << c.what;
        // A function by time keeps byte 15 as it was (0 here).
        EXPECT_EQ((std::array<uint8_t, 4>{d[12], d[13], d[14], d[15]}), c.values) << c.what;
    }
}

TEST(RollDesignButtons, ButtonsDecideTheActionsAndValidity) {
    B b;
    b.Load(Config({}));
    b.Active = false;
    EXPECT_TRUE(b.ButtonFunctionValid());  // inactive without a button or an action
    b.Active = true;
    b.BSBoxClick();
    EXPECT_FALSE(b.ButtonFunctionValid());
    for (const bool enabled : b.ItemEnabled) EXPECT_FALSE(enabled);

    b.OffBox = true;
    b.Selected = kOpenClose;
    b.ActionGroupClick();
    EXPECT_FALSE(b.ItemEnabled[kOpenClose]);  // needs both buttons
    EXPECT_FALSE(b.ItemEnabled[kJal]);
    EXPECT_EQ(b.Selected, -1);
    EXPECT_FALSE(b.ButtonFunctionValid());
    EXPECT_FALSE(b.StoreButtonFunction());

    b.Selected = kClose;
    b.ActionGroupClick();
    EXPECT_TRUE(b.ButtonFunctionValid());
    b.OnBox = true;
    b.BSBoxClick();  // with both, Close is no longer offered
    EXPECT_EQ(b.Selected, -1);
    EXPECT_TRUE(b.ItemEnabled[kJal] && b.ItemEnabled[kRoll] && b.ItemEnabled[kOpenClose]);
    EXPECT_FALSE(b.ItemEnabled[kStop] || b.ItemEnabled[kOpen]);
}

// A value the chosen action does not store would be typed and dropped: the page disables it.
TEST(RollDesignButtons, OnlyTheValuesTheActionStoresAreOffered) {
    struct Case {
        bool on, off;
        int item;
        bool time, open, close;
    };
    const Case cases[] = {
        {false, false, -1, false, false, false},  // no button, no action: Stop
        {true, false, kStop, false, false, false},
        {true, true, kJal, true, true, true},
        {true, false, kRoll, true, true, true},
        {true, false, kOpen, true, true, false},
        {false, true, kOpenStop, true, true, false},
        {true, false, kClose, true, false, true},
        {false, true, kCloseStop, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        B b;
        b.Load(Config({}));
        b.OnBox = c.on;
        b.OffBox = c.off;
        b.Selected = c.item;
        b.ActionGroupClick();
        EXPECT_EQ(b.Stores(B::vTime), c.time);
        EXPECT_EQ(b.Stores(B::vReversTime), c.time);
        EXPECT_EQ(b.Stores(B::vOpenPos), c.open);
        EXPECT_EQ(b.Stores(B::vOpenIncl), c.open);
        EXPECT_EQ(b.Stores(B::vClosePos), c.close);
        EXPECT_EQ(b.Stores(B::vCloseIncl), c.close);
    }
}

TEST(RollDesignButtons, InactiveFunctionWithoutButtonStoresInactive) {
    Record loaded{};
    loaded[3] = 0xC0;
    loaded[4] = 0x0A;
    loaded[8] = 0x33;
    B b;
    b.Load(Config(loaded));
    b.Active = false;
    b.OnBox = false;
    b.BSBoxClick();
    ASSERT_TRUE(b.StoreButtonFunction());
    EXPECT_EQ(b.TxButton[0][3], 0);
    EXPECT_EQ(b.TxButton[0][4], 0);
}

TEST(RollDesignButtons, LoadingPicksTheTabAndTheItem) {
    Record byPosition{};
    byPosition[8] = 0x35;
    byPosition[9] = 0x27;
    byPosition[12] = 150;
    byPosition[13] = 40;
    byPosition[14] = 30;
    byPosition[15] = 20;
    Record byTime{};
    byTime[3] = 0xC0;
    byTime[4] = 0x0F;
    byTime[8] = 0x3E;  // Direct: no item of its own
    byTime[9] = 0x05;
    byTime[12] = 0x01;
    byTime[13] = 0x2C;
    byTime[14] = 7;
    B b;
    b.Load(Config(byPosition, byTime));
    EXPECT_FALSE(b.ByTime);
    EXPECT_TRUE(b.StartStep);
    EXPECT_EQ(b.Selected, -1);  // Roll needs both buttons, none is ticked
    EXPECT_EQ((std::array<int32_t, 4>{b.OpenPos, b.OpenIncl, b.ClosePos, b.CloseIncl}),
              (std::array<int32_t, 4>{150, 40, 30, 20}));
    EXPECT_EQ(b.TimeIndex, 1800);  // 90 s shown when switched to the time tab
    EXPECT_EQ(b.ReversTimeIndex, 0);

    ASSERT_TRUE(b.TxButtonTabControlChange(1, true));
    EXPECT_TRUE(b.ByTime);
    EXPECT_EQ(b.TimeIndex, 300);
    EXPECT_EQ(b.ReversTimeIndex, 7);
    EXPECT_EQ(b.OpenPos, 200);
    EXPECT_EQ(b.ConvertMode, 0);
    EXPECT_EQ(b.Selected, -1);  // item 2 (Stop) is not offered with both buttons
    EXPECT_TRUE(b.ChangeConfig);  // the boxes changed with the function
}

TEST(RollDesignButtons, UntouchedFunctionIsKeptAsLoaded) {
    Record jal2{};  // both buttons, 0x32, with a delay: codes the controls cannot show
    jal2[3] = 0xC0;
    jal2[4] = 0x0F;
    jal2[8] = 0x32;
    jal2[9] = 0x07;
    jal2[10] = 0x00;
    jal2[11] = 0x64;
    jal2[12] = 200;
    Record direct{};
    direct[3] = 0xC0;
    direct[4] = 0x0A;
    direct[8] = 0x3E;
    direct[9] = 0x09;
    direct[12] = 120;
    B b;
    const std::vector<uint8_t> config = Config(jal2, direct);
    b.Load(config);
    ASSERT_TRUE(b.StoreButtonFunction());
    ASSERT_TRUE(b.TxButtonTabControlChange(1, true));
    ASSERT_TRUE(b.StoreButtonFunction());
    std::vector<uint8_t> written(40, 0x77);
    b.Write(written);
    EXPECT_EQ(written, config);
}

TEST(RollDesignButtons, InvalidFunctionStaysOnItsTabAsStored) {
    Record roll{};
    roll[3] = 0xC0;
    roll[4] = 0x0A;
    roll[8] = 0x33;
    B b;
    b.Load(Config(roll));
    b.OnBox = false;
    b.BSBoxClick();
    EXPECT_FALSE(b.TxButtonTabControlChange(1, true));
    EXPECT_EQ(b.TxI, 0);
    EXPECT_TRUE(b.OnBox);  // shown again as stored
    EXPECT_EQ(b.Selected, kRoll);
    EXPECT_EQ(b.TxButton[0], roll);
    // Edits that could not be read refuse the change as well.
    EXPECT_FALSE(b.TxButtonTabControlChange(1, false));
    EXPECT_EQ(b.TxI, 0);
}

TEST(RollDesignButtons, ShortImagesHideThePageAndStayUntouched) {
    for (const size_t size : {size_t{30}, size_t{31}}) {
        B b;
        EXPECT_FALSE(b.Load(std::vector<uint8_t>(size, 0x42))) << size;
        EXPECT_FALSE(b.Visible);
        std::vector<uint8_t> image(size, 0x42);
        b.Write(image);
        EXPECT_EQ(image, std::vector<uint8_t>(size, 0x42));
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
