// The lamp-error scan of the second-generation regulator's state page without a window: which
// scan a press starts, the countdown that reads the states when the scan's time is up and the
// seconds it shows, the second press during a scan, when the rescan button is offered, and the
// group's two heights.
#include "core/devices/lightreg/luvo2_lamp_errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Press = TLuvo2LampErrors::TPress;
using Call = std::pair<int32_t, uint32_t>;

// Stands in for the function that starts a scan: it records the arguments and answers with the
// scan's duration. The tests pass it with std::ref, so the calls land in their own object even if
// the functor is copied on the way.
struct Started {
    std::vector<Call> calls;
    int32_t durationMs = 5000;
    int32_t operator()(int32_t mask, uint32_t command) {
        calls.emplace_back(mask, command);
        return durationMs;
    }
};

class Luvo2LampErrorsTest : public ::testing::Test {
protected:
    // The button's text and hint come from the language table, so it is loaded before each test.
    void SetUp() override { LoadEnglishWith(""); }
};

TEST_F(Luvo2LampErrorsTest, APressStartsTheScanOfTheActiveChannelsOrWithCtrlOfEveryAddress) {
    for (const bool ctrl : {false, true}) {
        // A new object per pass, because a press while a countdown runs takes the other path and
        // starts nothing.
        TLuvo2LampErrors scan;
        Started start;
        EXPECT_EQ(scan.RescanPress(ctrl, true, std::ref(start)), Press::Started);
        ASSERT_EQ(start.calls.size(), 1u);
        const Call expected = ctrl ? Call{0, 64u} : Call{-1, 0u};
        EXPECT_EQ(start.calls[0], expected);
        EXPECT_EQ(scan.Tag, 25) << "5000 ms are 25 ticks of 200 ms";
    }
}

TEST_F(Luvo2LampErrorsTest, TheCountdownReadsTheStates25TicksLaterAndShowsTheSecondsLeft) {
    TLuvo2LampErrors scan;
    Started start;
    ASSERT_EQ(scan.RescanPress(false, true, std::ref(start)), Press::Started);
    EXPECT_EQ(scan.ButtonText(nullptr), "5 s");
    EXPECT_EQ(scan.ButtonHint(nullptr), "") << "no hint while the seconds run";
    int ticks = 0;
    bool read = false;
    // The limit of 100 ends the loop if Tick never reports that the time is up.
    while (!read && ticks < 100) {
        // Tick answers true only in the step that uses up the last tick; that is the caller's
        // signal to read the states.
        read = scan.Tick();
        ++ticks;
        if (ticks == 1) {
            EXPECT_EQ(scan.ButtonText(nullptr), "5 s") << "24 ticks left: 4.8 s, rounded up";
        }
        // After 20 of 25 ticks, 5 are left: 5 * 200 ms is exactly 1 s.
        if (ticks == 20) {
            EXPECT_EQ(scan.ButtonText(nullptr), "1 s");
        }
    }
    EXPECT_EQ(ticks, 25);
    EXPECT_FALSE(scan.Running());
    EXPECT_EQ(scan.ButtonText(nullptr), LngText(nullptr, "Dimm/Config/LampErrStart"));
    EXPECT_EQ(scan.ButtonHint(nullptr), LngText(nullptr, "Dimm/Config/LampErrStartHint"));
    EXPECT_FALSE(scan.Tick()) << "no countdown, no read";
}

TEST_F(Luvo2LampErrorsTest, ASecondPressReadsAtOnceWhenItCanAndStartsNoScan) {
    TLuvo2LampErrors scan;
    Started start;
    ASSERT_EQ(scan.RescanPress(false, true, std::ref(start)), Press::Started);
    scan.Tick();
    // With reading unavailable the press is ignored, and the countdown is left to trigger the read
    // later.
    EXPECT_EQ(scan.RescanPress(false, false, std::ref(start)), Press::Nothing) << "Read cannot be clicked";
    EXPECT_EQ(scan.Tag, 24) << "the countdown runs on";
    // Ctrl is held here and makes no difference: during a scan it does not choose a new one.
    EXPECT_EQ(scan.RescanPress(true, true, std::ref(start)), Press::ReadNow);
    EXPECT_FALSE(scan.Running());
    EXPECT_EQ(start.calls.size(), 1u) << "a press during a scan starts none";
}

TEST_F(Luvo2LampErrorsTest, AScanThatDidNotStartStartsNoCountdown) {
    // 150 ms is less than one 200 ms tick, so no whole tick remains to count; 0 and -1 are
    // durations of a scan that did not start.
    for (const int32_t ms : {0, -1, 150}) {
        TLuvo2LampErrors scan;
        Started start;
        start.durationMs = ms;
        EXPECT_EQ(scan.RescanPress(false, true, std::ref(start)), Press::Nothing) << ms;
        EXPECT_FALSE(scan.Running()) << ms;
    }
}

TEST_F(Luvo2LampErrorsTest, TheRescanButtonIsOfferedOnlineWithADriverThatScans) {
    auto device = MakeLuvo2Device(0x9E2456, {20, 8});
    // The driver version is read from bytes 2 and 3, so the configuration must be long enough to
    // hold them.
    device->MemConfig.Mem.resize(16, 0);
    TTOLKObject* ac = device->ObjectOfIndex(3);
    ac->MemConfig.resize(16, 0);
    TDALIAC model(device.get());
    // Without this the two hidden cases below could pass merely because no DALI object was found.
    ASSERT_TRUE(TDALIAC::HasDaliACObj(&model));
    struct Case {
        bool online;
        uint16_t driver;
        bool offered;
    };
    // Each hidden case differs from the offered one in a single condition; 0x0604 is one below the
    // driver version that scans.
    for (const Case c : {Case{true, 0x0605, true}, Case{false, 0x0605, false}, Case{true, 0x0604, false}}) {
        // The version is stored high byte first: 0x0605 becomes 0x06, 0x05.
        device->MemConfig.Mem[2] = static_cast<uint8_t>(c.driver >> 8);
        device->MemConfig.Mem[3] = static_cast<uint8_t>(c.driver);
        EXPECT_EQ(TLuvo2LampErrors::RescanVisible(c.online, &model), c.offered) << c.online << " " << c.driver;
    }
    EXPECT_FALSE(TLuvo2LampErrors::RescanVisible(true, nullptr));
}

// The switch is at 200: a lower height opens the group to 238, and 200 or more folds it to 53.
// Heights between the two are therefore accepted as well.
TEST_F(Luvo2LampErrorsTest, TheGroupTogglesBetweenItsTwoHeights) {
    EXPECT_EQ(TLuvo2LampErrors::ToggledHeight(53), 238);
    EXPECT_EQ(TLuvo2LampErrors::ToggledHeight(199), 238);
    EXPECT_EQ(TLuvo2LampErrors::ToggledHeight(200), 53);
    EXPECT_EQ(TLuvo2LampErrors::ToggledHeight(238), 53);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
