#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/sim/radio_air.h"

namespace VORNA_UNITY_ID {

// The air's random faults that the lossy read-all relies on: loss, garbling and duplicates
// take their shares by a seed that repeats a run, and a radio (which checks each frame's
// CRC) never hears a garbled frame, while a plain ear hears its bytes.

namespace {

struct Ear : AirNode {
    Ear(int32_t id, bool checks) : id(id), checks(checks) {}
    int32_t AirId() const override { return id; }
    bool ChecksFrames() const override { return checks; }
    void Hear(RadioAir&, int32_t, const AirMessage& m, int8_t) override { heard.push_back(m); }
    int32_t id;
    bool checks;
    std::vector<AirMessage> heard;
};

constexpr int kTransmissions = 4000;
const AirMessage kMessage{2, 0x90, 0x0F};

struct WeatherRun {
    std::map<std::string, int> faults;
    std::vector<std::string> order;
    size_t plainHeard = 0, plainGarbled = 0, radioHeard = 0, radioGarbled = 0;
};

WeatherRun Weather(uint32_t seed) {
    RadioAir air;
    Ear plain(2, false), radio(3, true);
    air.Attach(plain);
    air.Attach(radio);
    air.SeedWeather(seed);
    air.SetLoss(10);
    air.SetGarbling(2);
    air.SetDuplication(2);
    for (uint32_t t = 0; t < kTransmissions; ++t) {
        air.Transmit(1, kMessage);
        air.Poll(t);
    }
    WeatherRun run;
    for (const AirRecord& r : air.Records()) {
        ++run.faults[r.fault];
        run.order.push_back(r.fault);
    }
    for (const AirMessage& m : plain.heard) run.plainGarbled += m != kMessage;
    for (const AirMessage& m : radio.heard) run.radioGarbled += m != kMessage;
    run.plainHeard = plain.heard.size();
    run.radioHeard = radio.heard.size();
    return run;
}

TEST(RadioAirFaults, SeededSharesAndRadiosDropGarbledFrames) {
    const WeatherRun run = Weather(56);
    // Loss first, then garbling and duplicates among what is not lost.
    EXPECT_NEAR(run.faults.at("lost"), kTransmissions / 10, kTransmissions / 40);
    EXPECT_NEAR(run.faults.at("garbled"), kTransmissions * 9 / 500, kTransmissions / 100);
    EXPECT_NEAR(run.faults.at("duplicated"), kTransmissions * 9 / 500, kTransmissions / 100);

    const int clean = run.faults.at("");
    const int duplicated = run.faults.at("duplicated");
    const int garbled = run.faults.at("garbled");
    EXPECT_EQ(run.plainHeard, static_cast<size_t>(clean + 2 * duplicated + garbled));
    EXPECT_EQ(run.plainGarbled, static_cast<size_t>(garbled));
    EXPECT_EQ(run.radioHeard, static_cast<size_t>(clean + 2 * duplicated));
    EXPECT_EQ(run.radioGarbled, 0u);

    EXPECT_EQ(Weather(56).order, run.order) << "the same seed, the same weather";
    EXPECT_NE(Weather(57).order, run.order);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
