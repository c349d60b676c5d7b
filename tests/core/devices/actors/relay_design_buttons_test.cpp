// The design frame's two button functions: what a stored function is made of, the action rules,
// validity, typed and stepped times, the dialog's time text, and that a function the user did not
// touch is kept byte for byte.
#include "core/devices/actors/relay_design_buttons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace VORNA_UNITY_ID {

namespace {

using Record = std::array<uint8_t, 16>;

// Lays the two 16-byte functions back to back, the first at byte 0 and the second at byte 16, then
// pads to 40 bytes. The eight trailing 0x77 bytes belong to neither function.
std::vector<uint8_t> Config(const Record& first, const Record& second) {
    std::vector<uint8_t> config(first.begin(), first.end());
    config.insert(config.end(), second.begin(), second.end());
    config.resize(40, 0x77);
    return config;
}

constexpr Record kEmpty{};
constexpr int kTimer = 6, kTimerOff = 7;

// Button 2 active on the ON press, with the given action, 30 s, a 2 s delay, channel 2 and
// convert mode 1 carried.
TRelayDesignButtons TimerOnChannel2(int action) {
    Record second{};
    second[4] = 0x10;  // convert mode 1
    TRelayDesignButtons b;
    b.Load(Config(kEmpty, second));
    EXPECT_TRUE(b.TxButtonTabControlChange(1));
    b.Active = true;
    b.OnBox = true;
    b.BSBoxClick();
    b.Selected = action;
    b.ActionGroupClick();
    EXPECT_TRUE(b.ReadTimes("30", "2").Read());
    b.Out1 = false;
    b.Out2 = true;
    b.OutReleBox1Click();
    return b;
}

TEST(RelayDesignButtons, StoredFunctionCarriesActionTimesAndOutputs) {
    struct Case {
        int action;
        Record expected;
    };
    // Byte 4 is the carried 0x10 plus 0x0A for the ON press, and byte 7 is the output mask, 0x02
    // for channel 2. Byte 8 is 0x20 plus the action item, so item 6 gives 0x26. Bytes 9-11 hold
    // the timer in tenths, high byte first: 30 s is 300, or 0x00012C. Bytes 12-13 hold the delay,
    // 2 s being 20, or 0x0014. TIMER/OFF takes no delay, so the 2 s typed for it is stored as
    // zero.
    const Case cases[] = {
        {kTimer, {0, 0, 0, 0xC0, 0x1A, 0, 0, 0x02, 0x26, 0x00, 0x01, 0x2C, 0x00, 0x14, 0, 0}},
        {kTimerOff, {0, 0, 0, 0xC0, 0x1A, 0, 0, 0x02, 0x27, 0x00, 0x01, 0x2C, 0x00, 0x00, 0, 0}},
    };
    for (const Case& c : cases) {
        TRelayDesignButtons b = TimerOnChannel2(c.action);
        // The target starts as 0x55 throughout, so a byte that Write lays differs from one it
        // leaves alone.
        std::vector<uint8_t> config(40, 0x55);
        // StoreShown moves the shown controls into the stored function; Write then copies both
        // stored functions into the configuration.
        ASSERT_TRUE(b.StoreShown());
        b.Write(config);
        EXPECT_EQ(std::vector<uint8_t>(config.begin() + 16, config.begin() + 32),
                  std::vector<uint8_t>(c.expected.begin(), c.expected.end()))
            << c.action;
        EXPECT_EQ(std::vector<uint8_t>(config.begin(), config.begin() + 16), std::vector<uint8_t>(16, 0))
            << "button 1 as loaded";
        EXPECT_EQ(config[32], 0x55) << "nothing beyond the functions";
        EXPECT_TRUE(b.ChangeConfig);
    }
}

TEST(RelayDesignButtons, PressesDecideWhichActionsAreOffered) {
    struct Case {
        bool on, off;
        std::vector<int> enabled;
    };
    // Both presses together and a single press offer two lists with no item in common, and which
    // single press it is makes no difference. That is why changing the presses can invalidate an
    // action already chosen.
    const Case cases[] = {
        {false, false, {}},
        {true, true, {1, 2, 8}},
        {true, false, {0, 3, 4, 5, 6, 7, 9, 10, 11}},
        {false, true, {0, 3, 4, 5, 6, 7, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        TRelayDesignButtons b;
        b.Load(Config(kEmpty, kEmpty));
        b.OnBox = c.on;
        b.OffBox = c.off;
        b.BSBoxClick();
        std::vector<int> enabled;
        for (int i = 0; i < TRelayDesignButtons::kItems; ++i)
            if (b.ItemEnabled[static_cast<size_t>(i)]) enabled.push_back(i);
        EXPECT_EQ(enabled, c.enabled) << c.on << c.off;
    }
    // A chosen action the presses no longer allow is dropped.
    TRelayDesignButtons b = TimerOnChannel2(kTimer);
    // TIMER needs exactly one press. Adding OFF to the ON press leaves only items 1, 2 and 8, so
    // the selection falls back to -1 and both time fields are disabled.
    b.OffBox = true;
    b.BSBoxClick();
    EXPECT_EQ(b.Selected, -1);
    EXPECT_FALSE(b.TimerEnabled || b.DelayEnabled);
}

TEST(RelayDesignButtons, AnActiveFunctionWithoutPressesCannotBeLeftAnInactiveOneCan) {
    Record stored{};
    stored[3] = 0xC0;
    stored[4] = 0x0A;
    stored[8] = 0x23;
    TRelayDesignButtons b;
    // Code 0x23 opens as item 3, the low nibble 0x0A of byte 4 as the ON press, and 0xC0 in byte 3
    // as active.
    b.Load(Config(stored, kEmpty));
    EXPECT_TRUE(b.Active && b.OnBox && b.Selected == 3);
    b.OnBox = false;
    b.BSBoxClick();
    EXPECT_FALSE(b.Valid());
    // The refused tab change also reloads the controls from the stored function, so the invalid
    // edit is lost while the stored bytes stay as they were.
    EXPECT_FALSE(b.TxButtonTabControlChange(1));
    EXPECT_EQ(b.TxI, 0);
    EXPECT_TRUE(b.OnBox) << "the function shows as stored again";
    EXPECT_EQ(b.TxButton[0], stored);

    // The same missing press is accepted once the function is inactive. Leaving the tab then
    // stores it: the active and press bytes become zero, while byte 8 keeps 0x23 because no item
    // is selected to replace it.
    b.OnBox = false;
    b.Active = false;
    b.BSBoxClick();
    EXPECT_TRUE(b.Valid());
    EXPECT_TRUE(b.TxButtonTabControlChange(1));
    EXPECT_EQ(b.TxI, 1);
    EXPECT_EQ(b.TxButton[0][3], 0x00);
    EXPECT_EQ(b.TxButton[0][4], 0x00);
    EXPECT_EQ(b.TxButton[0][8], 0x23) << "no action chosen: the code stays";
}

TEST(RelayDesignButtons, TypedTimesAreLimitedToTheirFields) {
    struct Case {
        const char* timer;
        const char* delay;
        int32_t timeIndex, delayIndex;
        TTypedTake timerTake, delayTake;  // a time outside its field keeps the nearest, said
    };
    constexpr TTypedTake kTaken = TTypedTake::Taken;
    constexpr TTypedTake kKept = TTypedTake::Kept;
    // Times count tenths, and digits past the first decimal are cut off, not rounded: 2.55 gives
    // 25 and 0.09 gives 0. The range is checked after the cut, so -0.05 becomes 0 and counts as
    // taken, while -0.3 becomes -3 and is kept at 0. The timer has three bytes and the delay two:
    // 9999 s would be 99990 tenths and stops at 65535, whereas 6553.5 s is exactly 65535 and fits.
    const Case cases[] = {
        {"1:00", "9999", 600, 0xFFFF, kTaken, kKept},
        {"-5", "-0.3", 0, 0, kKept, kKept},
        {"9999999", "2.55", 0xFFFFFF, 25, kKept, kTaken},
        {"1:00:00", "0.09", 36000, 0, kTaken, kTaken},
        {"-0.05", "6553.5", 0, 0xFFFF, kTaken, kTaken},
    };
    for (const Case& c : cases) {
        TRelayDesignButtons b = TimerOnChannel2(kTimer);
        const TRelayDesignButtons::TTimesRead read = b.ReadTimes(c.timer, c.delay);
        EXPECT_EQ(read.Timer.Take, c.timerTake) << c.timer;
        EXPECT_EQ(read.Delay.Take, c.delayTake) << c.delay;
        EXPECT_EQ(b.TimeIndex, c.timeIndex) << c.timer;
        EXPECT_EQ(b.DelayIndex, c.delayIndex) << c.delay;
    }
    TRelayDesignButtons b = TimerOnChannel2(kTimer);
    // The two fields are read independently: the timer fails and keeps its 300, yet the delay of 4
    // s is still taken as 40.
    EXPECT_EQ(b.ReadTimes("x", "4").Timer.Take, TTypedTake::Unreadable);
    EXPECT_EQ(b.TimeIndex, 300) << "an unreadable time keeps its value";
    EXPECT_EQ(b.DelayIndex, 40);
    EXPECT_EQ(b.ReadTimes("5", "y").Delay.Take, TTypedTake::Unreadable);

    // Steps of one tenth stop at the fields' ends.
    b.TimeIndex = TRelayDesignButtons::kMaxTimer;
    b.TimerSpin(true);
    EXPECT_EQ(b.TimeIndex, 0xFFFFFF);
    b.DelayIndex = 0;
    b.DelaySpin(false);
    EXPECT_EQ(b.DelayIndex, 0);
    b.DelaySpin(true);
    EXPECT_EQ(b.DelayIndex, 1);
}

TEST(RelayDesignButtons, TypedTimeIsReadAfterThePause) {
    TRelayDesignButtons b;
    b.Load(Config(kEmpty, kEmpty));
    EXPECT_FALSE(b.ParsePending());
    b.TimeEditChange(0xFFFFF000u);  // the tick counter wraps meanwhile
    // The pause is 3000 ticks after the last edit: one tick short is not due, the full count is.
    // Reading the times ends the wait.
    EXPECT_FALSE(b.ParseDue(0xFFFFF000u + 2999));
    EXPECT_TRUE(b.ParseDue(0xFFFFF000u + 3000));
    b.ReadTimes("1", "1");
    EXPECT_FALSE(b.ParsePending());
}

TEST(RelayDesignButtons, TimeTextIsTheDialogsClock) {
    struct Case {
        int32_t tenths;
        const char* text;
    };
    // Tenths are turned into seconds, and minutes and hours appear only once they are reached. 650
    // is 65 s, shown as 1:05 with the seconds padded to two digits; below a minute there is no
    // colon. The fraction is added only when it is not zero, so 36005 ends in ,5 and 36000 does
    // not.
    const Case cases[] = {{900, "1:30"},     {650, "1:05"},   {36000, "1:00:00"}, {0, "0"},     {55, "5,5"},
                          {36005, "1:00:00,5"}, {6000, "10:00"}, {36600, "1:01:00"}, {123, "12,3"}};
    for (const Case& c : cases) EXPECT_EQ(TRelayDesignButtons::TimeText(c.tenths, ','), c.text) << c.tenths;
}

TEST(RelayDesignButtons, UntouchedFunctionIsKeptByteForByte) {
    // ON press, a code the controls cannot show and no output: re-encoded it would become
    // ADDTIMER/OFF on channel 1.
    const Record odd = {1, 2, 3, 0xC0, 0x3A, 6, 7, 0x00, 0x2C, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
    TRelayDesignButtons b;
    b.Load(Config(odd, kEmpty));
    EXPECT_EQ(b.Selected, 11) << "codes above 43 show the last item";
    EXPECT_TRUE(b.Out1) << "no output shows channel 1";
    // Leaving a tab stores its function, so going to button 2 and back gives both functions a
    // chance to be re-encoded. Neither that nor StoreShown may alter an untouched one.
    ASSERT_TRUE(b.TxButtonTabControlChange(1));
    ASSERT_TRUE(b.TxButtonTabControlChange(0));
    ASSERT_TRUE(b.StoreShown());
    EXPECT_EQ(b.TxButton[0], odd);
    EXPECT_FALSE(b.ChangeConfig);

    // Once the user changes it, it is stored as the controls show it.
    b.ActionGroupClick();
    ASSERT_TRUE(b.StoreShown());
    // Only bytes 7 and 8 change: the empty output mask becomes channel 1, and 0x2C becomes 0x2B,
    // which is 0x20 plus item 11. The times and the bytes without a control come through as they
    // were.
    const Record encoded = {1, 2, 3, 0xC0, 0x3A, 6, 7, 0x01, 0x2B, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
    EXPECT_EQ(b.TxButton[0], encoded);
}

TEST(RelayDesignButtons, ShortConfigurationOffersNoFunctions) {
    TRelayDesignButtons b;
    // Two functions need 32 bytes, so 31 are refused whatever they contain.
    EXPECT_FALSE(b.Load(std::vector<uint8_t>(31, 0xC0)));
    EXPECT_FALSE(b.Visible);
    std::vector<uint8_t> config(16, 0x11);
    // After a failed load, Write leaves the configuration alone instead of laying down empty
    // functions.
    b.Write(config);
    EXPECT_EQ(config, std::vector<uint8_t>(16, 0x11));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
