// The simulated DALI controller's lamp-error scan, alone and behind a gateway's DALI object, and
// the gateway's addressing of an output channel's gear on the channel's object.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/sim/sim_dali_gateway.h"
#include "tests/sim/sim_dali_lamp_error_scan.h"
#include "tests/sim/sim_radio_device.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
using Marks = SimDaliLampErrorScan::Marks;

// A3 and A7 on DALI channel 0 with failed lamps, A5 on channel 0 working, A9 on channel 1 failed.
std::vector<SimDaliScanLamp> Lamps() { return {{3, 0x01, true}, {5, 0x01, false}, {7, 0x01, true}, {9, 0x02, true}}; }

Bytes ScanCommand(uint8_t mask, uint32_t adv) {
    return {0x80, mask, static_cast<uint8_t>(adv), static_cast<uint8_t>(adv >> 8), static_cast<uint8_t>(adv >> 16),
            static_cast<uint8_t>(adv >> 24), 0, 0};
}

TEST(SimDaliLampErrorScan, WhatAScanCovers) {
    struct Case {
        const char* what;
        uint8_t mask;
        uint32_t adv;
        Marks marks;
    };
    const Marks before{0x00, 0x00, 0, 0, 0, 0, 0, 0x80};  // A63 marked by an earlier scan
    for (const Case c : {Case{"channel 0", 0x01, 0, {0x88, 0x00, 0, 0, 0, 0, 0, 0x80}},
                         Case{"both channels", 0x03, 0, {0x88, 0x02, 0, 0, 0, 0, 0, 0x80}},
                         Case{"every address", 0x00, 0x40, {0x88, 0x02, 0, 0, 0, 0, 0, 0x80}},
                         Case{"the first eight addresses", 0x00, 0x08, {0x88, 0x00, 0, 0, 0, 0, 0, 0x80}},
                         Case{"no channel", 0x00, 0, before},
                         Case{"a quick scan", 0x02, 0x80, {0x00, 0x02, 0, 0, 0, 0, 0, 0x80}}}) {
        SCOPED_TRACE(c.what);
        const std::optional<SimDaliLampErrorScan> scan = SimDaliLampErrorScan::FromCommand(ScanCommand(c.mask, c.adv));
        ASSERT_TRUE(scan);
        EXPECT_EQ(scan->After(Lamps(), before), c.marks);
    }
    // A lamp that works again loses its mark when scanned.
    const Marks healed = SimDaliLampErrorScan::FromCommand(ScanCommand(0x01, 0))->After({{3, 0x01, false}}, {0x08});
    EXPECT_EQ(healed[0], 0x00);
    EXPECT_FALSE(SimDaliLampErrorScan::FromCommand({0x81, 0x01, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(SimDaliLampErrorScan::FromCommand({0x80, 0x01}));
}

TEST(SimDaliLampErrorScan, TheMarksComeWhenTheTimeIsUp) {
    SimDaliLampErrorScanner scanner;
    EXPECT_FALSE(scanner.Start({0xFE, 0x1F, 0, 0}));
    ASSERT_TRUE(scanner.Start(ScanCommand(0x01, 0)));
    EXPECT_FALSE(scanner.Start({0x20, 0, 0})) << "another command leaves the scan running";
    EXPECT_TRUE(scanner.Running());
    EXPECT_FALSE(scanner.Elapse(SimDaliLampErrorScan::DurationMs() - 1, Lamps()));
    EXPECT_EQ(scanner.Marks(), Marks{});
    EXPECT_TRUE(scanner.Elapse(1, Lamps()));
    EXPECT_FALSE(scanner.Running());
    EXPECT_EQ(scanner.Marks()[0], 0x88);
}

// A gateway with its DALI object at 4 and the output channels' objects 0..3.
class SimDaliGatewayObjects : public ::testing::Test {
protected:
    void SetUp() override {
        gateway.objectIndex = 4;
        gateway.channelObjects = {0, 1, 2, 3};
        gateway.channelLevel = [](uint8_t object) { return static_cast<uint8_t>(10 * object); };
    }
    // The object frame to `object` with the command and its data, as the device's handlers see
    // it; the reply's state bytes, none when the gateway left the frame to the others.
    std::optional<Bytes> Send(uint8_t object, const Bytes& data) {
        AirMessage plain(9, 0);
        plain[1] = 0x94;
        plain.push_back(object);
        plain.push_back(static_cast<uint8_t>(data.size()));
        plain.insert(plain.end(), data.begin(), data.end());
        plain[0] = static_cast<uint8_t>(plain.size() - 1);
        uint8_t status = 0xFF;
        Bytes payload;
        if (!gateway.Handler()(device, plain, status, payload)) return std::nullopt;
        EXPECT_EQ(payload[0], object);
        return Bytes(payload.begin() + 2, payload.end());
    }
    SimDaliGateway gateway;
    SimRadioDevice device{0x3A0001};
};

TEST_F(SimDaliGatewayObjects, TheScanMarksTheFailedLampsOfTheMaskedChannelsWhenItsTimeIsUp) {
    for (const uint8_t sa : {3, 5, 7}) gateway.bus.gear.push_back(SimDaliGear::At(sa));
    gateway.bus.gear.push_back(SimDaliGear::At(9));
    for (SimDaliGear& g : gateway.bus.gear) g.live.groups = g.live.shortAddr == 9 ? 0x02 : 0x01;
    gateway.bus.gear[0].lampFailure = gateway.bus.gear[2].lampFailure = gateway.bus.gear[3].lampFailure = true;

    const std::optional<Bytes> reply = Send(4, ScanCommand(0x01, 0));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 14u);
    EXPECT_EQ((*reply)[6], 0x00) << "no marks before the scan is done";
    gateway.Elapse(SimDaliLampErrorScan::DurationMs());
    const Bytes state = *Send(4, {});
    EXPECT_EQ(state[6], 0x88) << "A3 and A7";
    EXPECT_EQ(state[7], 0x00) << "A9 is on a channel not scanned";
}

TEST_F(SimDaliGatewayObjects, AChannelsGearWithoutAddressGetTheNextFreeOneAndTheChannelsGroup) {
    gateway.bus.gear = {SimDaliGear::At(0), SimDaliGear::At(0xFF, 0x111111), SimDaliGear::At(0xFF, 0x222222)};
    // Passed on by the objects from a multi-object exchange, the reply comes with its command.
    EXPECT_EQ(gateway.ChannelService(1, {0xFE, 0x92, 0xB2, 0x80}), (Bytes{0x05, 0x10, 10, 0x80, 0xFF, 0x01}));
    EXPECT_TRUE(gateway.ChannelService(1, {0xFE, 0x44, 0, 0}).empty());
    EXPECT_EQ(Send(1, {0xFE, 0x92, 0xB2, 0x80}), (Bytes{0x10, 10, 0x80, 0xFF, 0x01}));
    EXPECT_EQ(Send(1, {0xFE, 0x01, 0, 0}), (Bytes{0x10, 10, 0x81, 0x01, 0x02}));
    EXPECT_EQ(Send(1, {0xFE}), (Bytes{0x10, 10, 0x81, 0x01, 0x02})) << "a poll repeats the last reply";
    EXPECT_FALSE(Send(2, {0xFE})) << "no addressing ran on channel 2";
    EXPECT_EQ(Send(1, {0xFE, 0x02, 0, 0}), (Bytes{0x10, 10, 0x82, 0x02, 0x03}));
    EXPECT_EQ(Send(1, {0xFE, 0x03, 0, 0}), (Bytes{0x10, 10, 0xA0, 0x02, 0x02})) << "done: two gear addressed";
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(gateway.bus.gear[i].live.shortAddr, i);
        EXPECT_EQ(gateway.bus.gear[i].saved.shortAddr, i);
        EXPECT_EQ(gateway.bus.gear[i].live.groups, 0x0002) << "channel 1's group";
    }
    EXPECT_EQ(gateway.bus.gear[0].live.groups, 0) << "a gear with an address is left alone";
    EXPECT_EQ(gateway.channelCommands, (std::vector<std::string>{"92B280", "92B280", "010000", "020000", "030000"}));
    // Other commands of a channel object are not the driver's.
    EXPECT_FALSE(Send(1, {0x21, 100}));
    EXPECT_FALSE(Send(5, {0xFE, 0x92, 0xB1, 0x80}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
