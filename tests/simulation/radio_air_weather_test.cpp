#include <gtest/gtest.h>

#include "tests/sim/radio_air.h"

// What a long simulation needs of the air: loss and delay for every transmission, and old
// records forgotten without mixing up who heard what is still on its way.

namespace {

struct Ear final : AirNode {
    explicit Ear(int32_t id) : id(id) {}
    int32_t AirId() const override { return id; }
    void Hear(RadioAir&, int32_t, const AirMessage&, int8_t) override { ++heard; }
    int32_t id;
    int heard = 0;
};

TEST(RadioAirWeather, LossTakesItsShareAndDelayHoldsEveryTransmission) {
    RadioAir air;
    Ear ear(2);
    air.Attach(ear);
    air.SetLoss(30);
    for (uint32_t t = 0; t < 1000; ++t) {
        air.Transmit(1, {1, 0x01});
        air.Poll(t);
    }
    EXPECT_GT(ear.heard, 620);
    EXPECT_LT(ear.heard, 780);
    air.SetLoss(0);
    air.SetDelay(100);
    ear.heard = 0;
    air.Transmit(1, {1, 0x02});  // at 999, the air's time
    air.Poll(1098);
    EXPECT_EQ(ear.heard, 0);
    air.Poll(1099);
    EXPECT_EQ(ear.heard, 1);
    EXPECT_EQ(air.Records().back().fault, "delayed");
}

TEST(RadioAirWeather, ForgettingOldRecordsKeepsTheHearersOfTheRest) {
    RadioAir air;
    Ear ear(2);
    air.Attach(ear);
    air.SetDelay(50);
    air.Poll(10);
    air.Transmit(1, {1, 0xA1});
    air.Poll(20);
    air.Transmit(1, {1, 0xA2});
    air.ForgetRecordsBefore(15);
    ASSERT_EQ(air.Records().size(), 1u);
    air.Poll(100);
    const std::vector<AirRecord> records = air.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, (AirMessage{1, 0xA2}));
    EXPECT_EQ(records[0].heardBy, std::vector<int32_t>{2});
    EXPECT_EQ(ear.heard, 2) << "a forgotten record's message still arrives";
}

}  // namespace
