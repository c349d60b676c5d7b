#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/sim_dali_bus.h"

namespace VORNA_UNITY_ID {

// The simulated DALI bus the DALI tests stand on: addressing, answers and collisions, the
// configuration frames that act only when repeated, device type 6 after ENABLE DEVICE TYPE,
// persistent values over a power cycle, and the random-address search commands.

namespace {

using Result = SimDaliBus::Result;

bool Same(const Result& a, const Result& b) { return a.status == b.status && a.answer == b.answer; }

TEST(SimDaliBus, AddressingAnswersAndCollisions) {
    SimDaliBus bus;
    bus.gear = {SimDaliGear::At(1), SimDaliGear::At(2), SimDaliGear::At(0xFF)};
    bus.gear[1].live.groups = 0x0004;
    bus.gear[1].lampFailure = true;
    struct Case {
        uint8_t addr, op;
        Result expected;
    };
    const Case cases[] = {
        {0x03, 145, {SimDaliBus::kAnswer, 0xFF}},     // CONTROL GEAR PRESENT at A1
        {0x03, 146, {SimDaliBus::kNoAnswer, 0}},      // LAMP FAILURE: NO is silence
        {0x85, 146, {SimDaliBus::kAnswer, 0xFF}},     // G2 holds the failed lamp only
        {0x85, 144, {SimDaliBus::kAnswer, 0x06}},
        {0xFF, 145, {SimDaliBus::kCollision, 0}},     // everybody answers
        {0xFD, 150, {SimDaliBus::kAnswer, 0xFF}},     // MISSING SHORT ADDRESS, unaddressed gear only
        {0x07, 145, {SimDaliBus::kNoAnswer, 0}},      // nobody at A3
        {0x03, 238, {SimDaliBus::kNoAnswer, 0}},      // a DT6 query without ENABLE DEVICE TYPE
    };
    for (const Case& k : cases) {
        const Result r = bus.Send(k.addr, k.op);
        EXPECT_TRUE(Same(r, k.expected)) << std::hex << int(k.addr) << " " << int(k.op) << ": " << int(r.status) << " "
                                         << int(r.answer);
    }
    bus.Send(0xC1, 6);
    EXPECT_TRUE(Same(bus.Send(0x03, 238), {SimDaliBus::kAnswer, 0}));
    EXPECT_TRUE(Same(bus.Send(0x03, 238), {SimDaliBus::kNoAnswer, 0})) << "enabled for one frame only";
    EXPECT_EQ(bus.frames.size(), std::size(cases) + 3);
}

TEST(SimDaliBus, ConfigurationFramesActOnlyWhenRepeatedAndLastUntilSaved) {
    SimDaliBus bus;
    bus.gear = {SimDaliGear::At(1)};
    SimDaliGear& g = bus.gear[0];
    bus.Send(0xA3, 0x0B);  // DTR0 = A5
    bus.Send(0x03, 128);   // SET SHORT ADDRESS, once
    EXPECT_EQ(g.live.shortAddr, 1);
    bus.Send(0x03, 0x91);
    bus.Send(0x03, 128);
    EXPECT_EQ(g.live.shortAddr, 1) << "another frame came between the copies";
    bus.Send(0x03, 96 + 3);
    bus.Send(0x03, 96 + 3);
    bus.Send(0x03, 96 + 3);  // a third copy is a new first
    EXPECT_EQ(g.live.groups, 0x0008);
    EXPECT_EQ(g.acted, (std::vector<std::string>{"0363"}));
    bus.Send(0x03, 128);
    bus.Send(0x03, 128);
    EXPECT_EQ(g.live.shortAddr, 5);
    g.PowerCycle();
    EXPECT_EQ(g.live.shortAddr, 1) << "not saved";
    EXPECT_EQ(g.live.groups, 0);
    bus.Send(0x03, 99);
    bus.Send(0x03, 99);
    bus.Send(0x03, 34);
    bus.Send(0x03, 34);  // SAVE PERSISTENT VARIABLES
    g.PowerCycle();
    EXPECT_EQ(g.live.groups, 0x0008);
    // Levels: direct arc power within MIN and MAX at once.
    bus.Send(0xA3, 100);
    bus.Send(0x03, 43);
    bus.Send(0x03, 43);
    bus.Send(0x02, 20);
    EXPECT_EQ(g.level, 100);
    bus.Send(0x02, 0);
    EXPECT_EQ(g.level, 0);
}

TEST(SimDaliBus, RandomAddressSearch) {
    SimDaliBus bus;
    bus.gear = {SimDaliGear::At(0xFF, 0x123456), SimDaliGear::At(7, 0x654321)};
    bus.Send(0xA5, 0xFF);
    bus.Send(0xA5, 0xFF);  // INITIALISE gear without a short address
    EXPECT_TRUE(bus.gear[0].initialised);
    EXPECT_FALSE(bus.gear[1].initialised);
    auto search = [&](uint32_t a) {
        bus.Send(0xB1, static_cast<uint8_t>(a >> 16));
        bus.Send(0xB3, static_cast<uint8_t>(a >> 8));
        bus.Send(0xB5, static_cast<uint8_t>(a));
    };
    search(0x123455);
    EXPECT_EQ(bus.Send(0xA9, 0).status, SimDaliBus::kNoAnswer);
    search(0x123456);
    EXPECT_EQ(bus.Send(0xA9, 0).status, SimDaliBus::kAnswer);
    EXPECT_TRUE(Same(bus.Send(0xBB, 0), {SimDaliBus::kAnswer, 0xFF}));
    bus.Send(0xB7, 2 * 9 + 1);  // PROGRAM SHORT ADDRESS A9
    EXPECT_TRUE(Same(bus.Send(0xB9, 2 * 9 + 1), {SimDaliBus::kAnswer, 0xFF}));
    bus.Send(0xAB, 0);  // WITHDRAW
    EXPECT_EQ(bus.Send(0xA9, 0).status, SimDaliBus::kNoAnswer);
    bus.Send(0xA1, 0);
    EXPECT_FALSE(bus.gear[0].initialised);
    EXPECT_EQ(bus.gear[0].live.shortAddr, 9);
    bus.Send(0xA5, 0);
    bus.Send(0xA5, 0);
    bus.Send(0xA7, 0);
    bus.Send(0xA7, 0);
    EXPECT_NE(bus.gear[0].live.randomAddr, 0x123456u);
    EXPECT_NE(bus.gear[0].live.randomAddr, bus.gear[1].live.randomAddr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
