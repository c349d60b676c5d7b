// The service actions of the IP gateway setup dialog on the register image.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "core/devices/gateways/gatix_service_actions.h"
#include "core/model/element_list.h"
#include "core/radio/tolk_kernel.h"
#include "tests/core/devices/gateways/gatix_project_devices.h"
#include "tests/core/devices/gateways/gatix_session_fixture.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"
#include "tests/core/devices/gateways/gatix_transfer_fixture.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// Runs the numbered service actions on a register image in memory and compares the words they
// leave. Most tests describe object types with SetMapType, preset some words, call Run and read
// the image back through Long or Words. The last two go further: one checks that the session's
// grids are saved into the image before an action and refreshed after it, the other carries a
// cleared image through a full write and a new read against the simulated gateway. IDs take two
// registers, high word first.
class GatixServiceActions : public testing::Test {
protected:
    // The high word is widened before the shift, so a value of 0x8000 or more does not run into
    // the sign bit of int.
    uint32_t Long(int32_t addr) const { return uint32_t{image[addr]} << 16 | image[addr + 1]; }
    void SetLong(int32_t addr, uint32_t value) {
        image[addr] = static_cast<uint16_t>(value >> 16);
        image[addr + 1] = static_cast<uint16_t>(value);
    }
    // Without a second argument the action gets an empty ID test; only action 11 is given a real
    // one here.
    void Run(int32_t action, const GatixProjectIdTest& known = {}) { RunGatixServiceAction(action, map, image, known); }
    std::vector<uint16_t> Words(int32_t from, int32_t count) const {
        return {image.begin() + from, image.begin() + from + count};
    }

    TZ9GatixCfgRegMap map;
    std::unique_ptr<TGatixRegisterImage> imageStore = std::make_unique<TGatixRegisterImage>();
    // Refers to the object held by imageStore, so imageStore has to stay declared before it:
    // members are initialised in declaration order.
    TGatixRegisterImage& image = *imageStore;
};

TEST_F(GatixServiceActions, TheItemsAreTheFixedCaptionsWithTheirValues) {
    std::vector<int32_t> values;
    for (const GatixServiceActionItem& item : GatixServiceActionItems()) values.push_back(item.value);
    EXPECT_EQ(values, (std::vector<int32_t>{99, 10, 11, 12, 13, 14, 15}));
    // Index 2 is the item with value 11, the action that empties slots whose ID the project does
    // not know.
    EXPECT_STREQ(GatixServiceActionItems()[2].text, "Zrusit adresy pro nezname Z9 Objekty");
}

TEST_F(GatixServiceActions, FillGivesFreeSlotsMadeUpIdsAndLeavesFilledOnesAlone) {
    // The numbers after the name are slot count, first register and words per slot, so the relay
    // slots start at 100, 104, 108 and 112.
    SetMapType(map, 1, "Relay", 4, 100, 4, 0, 0);
    SetMapType(map, 3, "Dimmer", 2, 200, 4, 0, 0);
    SetMapType(map, 4, "Button", 3, 300, 2, 0, 0);
    SetMapType(map, 7, "Analog", 2, 400, 2, 0, 0);
    SetLong(104, 0x01460010);  // relay slot 1 holds a device
    image[106] = 0x7777;        // a word after the ID survives
    SetLong(108, 0x05000000);  // relay slot 2: only a channel count, no ID: free
    Run(99);

    struct Case {
        int32_t addr;
        uint32_t expected;
    };
    // For relays and dimmers the top byte is the slot number from 1, the next byte depends on the
    // type, and the low word is 100 times the zero-based slot. Relay slot 3 gives 4, 0x21 and 300,
    // which is 0x0421012C. Buttons and analogs leave the top byte 0.
    for (const Case& c : std::vector<Case>{{100, 0x01210000},
                                           {104, 0x01460010},
                                           {108, 0x03210000 | 200},
                                           {112, 0x0421012C},
                                           {200, 0x01280000},
                                           {204, 0x02280064},
                                           {302, 0x00400064},
                                           {304, 0x004000C8},
                                           {402, 0x00800064}})
        EXPECT_EQ(Long(c.addr), c.expected) << c.addr;
    EXPECT_EQ(image[106], 0x7777);
}

TEST_F(GatixServiceActions, ABlockOfOneWordNeverSpillsIntoTheNextBlock) {
    SetMapType(map, 1, "Relay", 2, 100, 1, 0, 0);
    SetMapType(map, 2, "Blind", 1, 102, 2, 0, 0);
    // This block starts right after the two one-word slots. Writing a full 32-bit ID for the slot
    // at 101 would put its low word here, so only the high word may be stored when a slot has a
    // single word.
    SetLong(102, 0x01240000 | 7);
    Run(99);
    EXPECT_EQ(image[100], 0x0121);
    EXPECT_EQ(image[101], 0x0221);
    EXPECT_EQ(Long(102), 0x01240000u | 7);
}

TEST_F(GatixServiceActions, ClearingEmptiesEverySlotOrOnlyTheUnknownOnes) {
    TTOLKElements project;
    InstallFakeDeviceServices().project = &project;
    gatix_devices::AddDevice(project, 0x460010, "Relay", 0, {{1, -1}});
    TTOLKKernel kernel;

    SetMapType(map, 1, "Relay", 3, 100, 3, 0, 0);
    SetLong(100, 0x01460010);  // the project's device
    image[102] = 5;
    SetLong(103, 0x01460099);  // no device or object of the project
    image[105] = 5;
    image[108] = 9;  // slot 2: ID 0 but a set word: the first two words are 0, it stays
    // The known slot holds 0x01460010 and the project's device is 0x460010, so the top byte takes
    // no part in the comparison. An unknown slot is emptied over its whole length, including the
    // third word at 105.
    Run(11, ProjectIdTestOf(&kernel));
    EXPECT_EQ(Words(100, 9), (std::vector<uint16_t>{0x0146, 0x0010, 5, 0, 0, 0, 0, 0, 9}));

    Run(10);
    EXPECT_EQ(Words(100, 9), std::vector<uint16_t>(9, 0));
}

TEST_F(GatixServiceActions, ZonesAndTwoDayPlansGetTheDemonstrationValues) {
    SetMapType(map, 12, "Zone", 2, 1000, 6, 0, 0);
    SetMapType(map, 13, "Plan", 1, 1100, 12, 0, 0);
    // Presets the last word of each zone slot, to prove that the action writes the zeros as well
    // and does not rely on an empty image.
    image[1005] = 0xFFFF;
    image[1011] = 0xFFFF;
    Run(12);
    // Words 0 and 3 of a zone slot carry its number from 1; the others are the same in both slots.
    EXPECT_EQ(Words(1000, 12), (std::vector<uint16_t>{1, 0xC83C, 1, 1, 0, 0, 2, 0xC83C, 1, 2, 0, 0}));
    // Q = 3: times of both days, then values of both days.
    EXPECT_EQ(Words(1100, 12), (std::vector<uint16_t>{0, 3960, 14760, 0, 3960, 14760, 0, 201, 0, 0, 201, 0}));
}

TEST_F(GatixServiceActions, CurvesGetTheirPointsAndInputs) {
    SetMapType(map, 10, "Curve", 1, 1000, 34, 0, 0);
    SetMapType(map, 11, "Input", 2, 1100, 2, 0, 0);
    image[1101] = 0x55;
    Run(13);
    // A slot of 34 words is 17 X values followed by 17 Y values, so Y starts at 1017. After action
    // 13 the first two points are at 0 and 100 with Y 200, and the last X is 1000.
    EXPECT_EQ(Words(1000, 3), (std::vector<uint16_t>{0, 100, 1000}));
    EXPECT_EQ(image[1016], 1000);
    EXPECT_EQ(Words(1017, 3), (std::vector<uint16_t>{200, 200, 0}));
    EXPECT_EQ(Words(1100, 4), (std::vector<uint16_t>{1, 0, 2, 0}));

    Run(14);
    struct Point {
        int32_t l;
        uint16_t x, y;
    };
    // Action 14 replaces what action 13 left in the same slot. X is 100 times the point number,
    // and Y is level at both ends, 200 for points 0 and 1 and 60 for points 14 and 16.
    for (const Point& p : std::vector<Point>{{0, 0, 200}, {1, 100, 200}, {2, 200, 180}, {14, 1400, 60}, {16, 1600, 60}}) {
        EXPECT_EQ(image[1000 + p.l], p.x) << p.l;
        EXPECT_EQ(image[1017 + p.l], p.y) << p.l;
    }
}

TEST_F(GatixServiceActions, SevenDayPlansCountTimeAndColourAcrossBlocks) {
    SetMapType(map, 14, "Week", 2, 2000, 18, 0, 0);
    SetMapType(map, 15, "Send", 3, 2100, 2, 0, 0);
    image[2008] = 0xABCD;  // between the times and the values: left as it was
    image[2017] = 0xABCE;  // after the values
    Run(15);
    const auto single = [](float value) { return std::bit_cast<uint32_t>(value); };
    // CS = 18: four stamps per block, values from word 9.
    const std::vector<uint32_t> times = {Long(2000), Long(2002), Long(2004), Long(2006), Long(2018)};
    // The count runs on over the block border: stamp 4 is the first of the second block, at 2018,
    // and holds 4 * 301 = 1204.
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 301, 602, 903, 1204}));
    const std::vector<uint32_t> values = {Long(2009), Long(2011), Long(2013), Long(2015), Long(2027)};
    // Values are kept as the bits of a single-precision float. From the second one on they start
    // at 2000 and grow by 4, also across blocks, so number 4 is 2012.
    EXPECT_EQ(values, (std::vector<uint32_t>{0, single(2000), single(2004), single(2008), single(2012)}));
    EXPECT_EQ(image[2008], 0xABCD);
    EXPECT_EQ(image[2017], 0xABCE);
    // Slot 2 of the two-word type starts at 2100 + 2 * 2.
    EXPECT_EQ(Long(2104), 2u * 5123 + 1000);
}

TEST_F(GatixServiceActions, AnActionWithoutItsTypesChangesNothing) {
    SetMapType(map, 5, "Contact", 2, 100, 2, 0, 0);
    SetLong(100, 0x01840001);
    // A copy of the whole image, so a stray write outside the one mapped block would show too.
    const std::vector<uint16_t> before(image.begin(), image.end());
    for (int32_t action : {12, 13, 14, 15}) Run(action);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.begin()));
}

TEST_F(GatixSessionTest, AServiceActionTakesTheGridsFirstAndShowsTheResultAfter) {
    session.MBConfigMap = TZ9GatixCfgRegMap{};  // no object types at all
    session.ModbusTemp()[100] = 0x1234;
    RunGatixServiceAction(session, 99, {});
    // The order keeps edits made in the grids: they enter the image before the action works on it,
    // and only then is the image shown again.
    EXPECT_EQ(view.hooks, (std::vector<std::string>{"GridsToModbusTemp", "ModbusTempToGrids"}));
    EXPECT_EQ(session.ModbusTemp()[100], 0x1234);

    view.hooks.clear();
    RunGatixServiceAction(session, 0, {});
    EXPECT_TRUE(view.hooks.empty()) << "no action chosen";
}

// Against a gateway on loopback: its slots read, the unknown ones cleared by action 11, the
// full write takes the image there, and a new read finds the known slot kept and the others
// empty.
TEST_F(GatixTransferTest, ClearedUnknownSlotsReachTheGatewayAndANewReadFindsThem) {
    TTOLKElements project;
    InstallFakeDeviceServices().project = &project;
    gatix_devices::AddDevice(project, 0x460010, "Relay", 0, {{1, -1}});
    TTOLKKernel kernel;
    StartChecked(12);
    const TZ9GatixMBECfg relays = session.MBConfigMap.MBObj[1];
    // The next slot is used as the unknown one, so with a single relay slot the address would lie
    // outside the block.
    ASSERT_GT(relays.Count, 1);
    const int32_t known = relays.ConfigOffset;
    const int32_t unknown = relays.ConfigOffset + relays.ConfigStep;
    sim->SetReg(known, 0x0146);
    sim->SetReg(known + 1, 0x0010);
    sim->SetReg(unknown, 0x0146);
    sim->SetReg(unknown + 1, 0x0099);
    ASSERT_EQ(Run(session.StartModbusRead()).value, 1);
    ASSERT_EQ(session.GetModbusTemp32(unknown, 0), 0x01460099u);

    RunGatixServiceAction(session, 11, ProjectIdTestOf(&kernel));
    EXPECT_EQ(session.GetModbusTemp32(unknown, 0), 0u) << "the image only, until Write";
    EXPECT_EQ(sim->Reg(unknown + 1), 0x0099);
    ASSERT_EQ(Run(session.StartModbusWrite()).value, 1);
    const std::vector<uint16_t> kept = sim->Regs(known, relays.ConfigStep);
    EXPECT_EQ(kept[0], 0x0146);
    EXPECT_EQ(kept[1], 0x0010);
    EXPECT_EQ(sim->Regs(unknown, relays.ConfigStep), std::vector<uint16_t>(static_cast<size_t>(relays.ConfigStep), 0));

    // Spoils the local image, so the zeros found below can only come from the gateway.
    session.ModbusTemp().fill(0xFFFF);
    ASSERT_EQ(Run(session.StartModbusRead()).value, 1);
    EXPECT_EQ(session.GetModbusTemp32(known, 0), 0x01460010u);
    for (int32_t j = 1; j < relays.Count; ++j)
        EXPECT_EQ(session.GetModbusTemp32(relays.ConfigOffset + j * relays.ConfigStep, 0), 0u) << "slot " << j;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
