// The simulated gateway applications answering the session's reads without traffic.
#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "core/devices/gateways/gatix_simulated_apps.h"
#include "tests/core/devices/gateways/gatix_session_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// The variant sits in the high word and the version in the low word: 12 * 65536 + 10 = 0x000C000A,
// which the session splits back into 12 and 10.
constexpr int32_t kVariant12Version10 = 12 * 65536 + 10;

uint32_t SingleBits(float value) { return std::bit_cast<uint32_t>(value); }

TEST(GatixSimulatedApps, TheListHoldsThirtyApplicationsWithTheirCaptions) {
    ASSERT_EQ(GatixSimulatedApps().size(), 30u);
    EXPECT_EQ(GatixSimulatedAppCaption(GatixSimulatedApps()[0]), "-- Virtual unit VAR.  0, VER. 2,4");
    EXPECT_EQ(GatixSimulatedAppCaption(GatixSimulatedApps()[29]), "-- Virtual unit VAR. 99, VER. 1,9");
    EXPECT_EQ(GatixSimulatedAppValue(GatixSimulatedApps()[18]), kVariant12Version10);
    // A set drops duplicates, so its size matches the list's only when no two entries pack to the
    // same variant and version.
    std::set<int32_t> values;
    for (const GatixSimulatedApp& app : GatixSimulatedApps()) values.insert(GatixSimulatedAppValue(app));
    EXPECT_EQ(values.size(), 30u) << "every entry is a different application";
}

TEST_F(GatixSessionTest, ASimulatedApplicationLoadsItsMapWithoutTraffic) {
    StartGateway();  // a real gateway of another version: it must hear nothing
    session.SimulatedApp = kVariant12Version10;
    const GatixModbusResult result = Check();
    // The started gateway records what it receives, so an empty list shows that the whole check
    // was answered inside the session.
    EXPECT_TRUE(sim->Requests().empty());
    EXPECT_EQ(result.outcome, ModbusOutcome::Ok);
    EXPECT_EQ(session.ModbusAppVariant, 12);
    EXPECT_EQ(session.ModbusAppVersion, 10);
    EXPECT_EQ(session.MBConfigMap.AppVariant, 12);
    EXPECT_EQ(session.MBConfigMap.MBObj[1].Count, 8);
    ASSERT_GE(view.log.size(), 3u);
    EXPECT_EQ(view.log[1], "Read 90 - 000C - App variant");
    EXPECT_EQ(view.log[2], "Read 92 - 000A - App version");
}

TEST_F(GatixSessionTest, SimulatedReadsAnswerFromTheRandomSourceAndTheImage) {
    session.ModbusIPAddressText = "127.0.0.1:1";  // nothing may be asked there
    session.SimulatedApp = kVariant12Version10;
    const std::vector<float> voltages = {2.078125f, 2.1f, 2.2667282f, 2.5177085f, 3.0325196f};
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // Seeding twice with the same number replays the sequence: the first draw picks the
        // expected voltage here, the second is left to the read. The read must therefore make its
        // choice with its first draw, or the two go out of step.
        Ctx().SeedRandom(seed);
        const float expected = voltages[Ctx().Random(5)];
        Ctx().SeedRandom(seed);
        EXPECT_EQ(Run(session.StartReadValue(70, 1, "")).value, static_cast<int32_t>(SingleBits(expected))) << seed;
        EXPECT_EQ(session.GetModbusTemp32(70, 0), SingleBits(expected)) << "stored in the image";
    }
    EXPECT_EQ(Run(session.StartReadValue(72, 1, "")).value, static_cast<int32_t>(SingleBits(2.1f)));

    int ones = 0;
    for (int i = 0; i < 400; ++i) {
        const int32_t mode = Run(session.StartReadValue(74, 0, "")).value;
        ASSERT_TRUE(mode == 0 || mode == 1);
        ones += mode;
    }
    // The bounds lie around 100 of the 400 reads, so a 1 is expected in about a quarter of them;
    // an even choice would give about 200 and fail.
    EXPECT_GT(ones, 60);
    EXPECT_LT(ones, 140);

    // A register without a simulated answer of its own is read from the session's image.
    session.ModbusTemp()[500] = 0x1234;
    EXPECT_EQ(Run(session.StartReadValue(500, 0, "")).value, 0x1234);
    EXPECT_EQ(Run(session.StartReadValue(0, 0, "")).value, -3) << "the address check stays";
}

TEST_F(GatixSessionTest, SimulatedBlockReadsAnswerMinusOneWithoutTraffic) {
    StartGateway();
    session.SimulatedApp = kVariant12Version10;
    const GatixModbusResult result = Run(session.StartReadBlock(100, false, "Relays", 8));
    EXPECT_EQ(result.value, -1);
    EXPECT_TRUE(sim->Requests().empty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
