/*
 * Checks the timer tick that offers devices to the session kernel, and the question whether such
 * work is pending, against a fake kernel over a linked chain of devices. A tick walks the chain
 * from the kernel's first device and asks for each state until the kernel has a current device.
 * The timer's Tag is the state shared between ticks: it counts down while a walk is running, so
 * that a nested event loop does not start a second one at once.
 */
#include "core/workspace/elements_process.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "tests/core/workspace/fake_elements_kernel.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(ElementsProcess, AsksEveryDeviceButTransmitOnlyOnesAutoLoginOnlyForProjectDevicesWhileOpen) {
    DeviceChain chain({{cmdiNormal, laReal}, {cmdiTxOnly, laReal}, {cmdiNormal, laVirtual}, {cmdiNormal, laSearch200}});
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "transceiver open" : "transceiver closed");
        FakeSessionKernel kernel;
        kernel.first = chain.all[0];
        kernel.opened = open;
        TWindowTimer timer;
        ElementsProcessTick(timer, kernel);
        // The transmit-only device at index 1 is left out. Automatic login is allowed for the
        // project device while the transceiver is open; the virtual and the searched device are
        // asked with false either way.
        const std::vector<std::pair<TTOLKElement*, bool>> expected = {
            {chain.all[0], open}, {chain.all[2], false}, {chain.all[3], false}};
        EXPECT_EQ(kernel.asked, expected);
        EXPECT_EQ(timer.Tag, 0);
    }
}

TEST(ElementsProcess, WalkEndsWhenTheKernelTakesADeviceAndNeverStartsWhileBusy) {
    DeviceChain chain({{cmdiNormal, laReal}, {cmdiNormal, laReal}, {cmdiNormal, laReal}});
    FakeSessionKernel kernel;
    kernel.first = chain.all[0];
    // The fake makes this device current as soon as it is asked about, so the walk stops after two
    // of the three devices.
    kernel.busyWith = chain.all[1];
    TWindowTimer timer;
    ElementsProcessTick(timer, kernel);
    ASSERT_EQ(kernel.asked.size(), 2u);
    EXPECT_EQ(kernel.asked[1].first, chain.all[1]);
    kernel.asked.clear();
    ElementsProcessTick(timer, kernel);
    EXPECT_TRUE(kernel.asked.empty()) << "the kernel has a current device";
}

TEST(ElementsProcess, AReenteredTickCountsDownAndAWalkStartsOnlyAfterAHundred) {
    DeviceChain chain({{cmdiNormal, laReal}});
    FakeSessionKernel kernel;
    kernel.first = chain.all[0];
    TWindowTimer timer;
    int walks = 0;
    int reentries = 0;
    std::vector<int32_t> tags;
    // A nested event loop inside the walk runs the timer again and again.
    kernel.onAsk = [&] {
        // The second walk enters this callback too; returning at once keeps it from nesting
        // further.
        ++walks;
        if (walks > 1) return;
        // The outer walk holds the Tag at 100. The first re-entered tick leaves 99 and the
        // hundredth leaves 0, none of them walking.
        for (reentries = 0; reentries < 100; ++reentries) {
            ElementsProcessTick(timer, kernel);
            tags.push_back(timer.Tag);
        }
        EXPECT_EQ(walks, 1) << "no second walk while the countdown runs";
        // With the Tag at 0 this tick is no longer held back, so it walks while the outer walk is
        // still unfinished.
        ElementsProcessTick(timer, kernel);
    };
    ElementsProcessTick(timer, kernel);
    ASSERT_EQ(tags.size(), 100u);
    EXPECT_EQ(tags.front(), 99);
    EXPECT_EQ(tags.back(), 0);
    EXPECT_EQ(walks, 2) << "the 101st re-entered tick walks again";
    EXPECT_EQ(timer.Tag, 0) << "every run ends with the countdown at 0";
}

// Work is pending while the kernel has a device or a device it would be handed has read or
// write work; devices the tick never hands over, and failed sessions waiting for the user, are
// no work.
TEST(ElementsProcess, WorkPendingFollowsWhatTheTickWouldHandOver) {
    const struct {
        const char* name;
        int32_t mode;
        int32_t lists;
        TCMDIState cmdi;
        // What the kernel answers for the device. In these rows 1, 2 and 32 count as work, while 8
        // and 16 alone do not. A refused or lost session hides the work; stCMDINotRead does not.
        int32_t state;
        bool busy;
        bool opened;
        bool pending;
    } cases[] = {
        {"nothing to do", cmdiNormal, laReal, stCMDIOff, 8, false, true, false},
        {"kernel busy", cmdiNormal, laReal, stCMDIConnect, 8, true, true, true},
        {"kernel busy, transceiver closed", cmdiNormal, laReal, stCMDIConnect, 8, true, false, true},
        {"read requested", cmdiNormal, laReal, stCMDIOff, 1, false, true, true},
        {"to read", cmdiNormal, laReal, stCMDIOff, 2 | 8, false, true, true},
        {"to write", cmdiNormal, laReal, stCMDIOff, 32, false, true, true},
        {"changed only", cmdiNormal, laReal, stCMDIOff, 16, false, true, false},
        {"transceiver closed", cmdiNormal, laReal, stCMDIOff, 1, false, false, false},
        {"bad password", cmdiNormal, laReal, stCMDIBadPass, 1, false, true, false},
        {"lost", cmdiNormal, laReal, stCMDILost, 1, false, true, false},
        {"memory not read, new work", cmdiNormal, laReal, stCMDINotRead, 1, false, true, true},
        {"memory not read, nothing to do", cmdiNormal, laReal, stCMDINotRead, 8, false, true, false},
        {"transmit-only", cmdiTxOnly, laReal, stCMDIOff, 1, false, true, false},
        {"search list", cmdiNormal, laSearch200, stCMDIOff, 1, false, true, false},
    };
    for (const auto& c : cases) {
        // The case describes the second device. The first one answers 0, so the result also shows
        // that the search goes on past a device with nothing to do.
        DeviceChain chain({{cmdiNormal, laReal}, {c.mode, c.lists}});
        chain.all[1]->CMDIState = c.cmdi;
        FakeSessionKernel kernel;
        kernel.first = chain.all[0];
        kernel.opened = c.opened;
        kernel.states[chain.all[1]] = c.state;
        if (c.busy) kernel.current = chain.all[1];
        EXPECT_EQ(ElementsWorkPending(kernel), c.pending) << c.name;
        // Asking whether work is pending must not begin a login, so each query has to pass false.
        for (const auto& [device, autoLogin] : kernel.asked) EXPECT_FALSE(autoLogin) << c.name << ": only asked";
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
