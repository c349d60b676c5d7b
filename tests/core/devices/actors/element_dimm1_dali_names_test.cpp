// Names of a DALI colour gateway's channels: the DALI address that serves each channel and
// the colour-temperature channels named after the level channel before them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

const std::vector<uint8_t> kLevel = {0x04, 0x80, 0x00, 0x00, 0x00, 0x00};
const std::vector<uint8_t> kColour = {0x04, 0x80, 0xC0, 0x00, 0x00, 0x00};

// Family 0x3B with colour lamps: DALI channel 0 serves outputs 0 and 1 through G2, channel 1
// serves outputs 2 and 3 at A7.
std::unique_ptr<TTOLKElementDimm1> ColourGateway(bool withTable) {
    std::vector<uint8_t> controller(16, 0);
    controller[0] = 0x08;
    controller[1] = 0x80;
    controller[6] = 0x03;         // channels 0 and 1 active
    controller[7] = 0x40 | 0x02;  // map 1: level and colour per channel; two channels
    ActorDeviceSpec spec;
    spec.id = 0x3B0000;
    spec.classType = ectDimm1;
    spec.fwVer = 0x0516;
    spec.channels = {kLevel, kColour, kLevel, kColour, controller};
    spec.config = std::vector<uint8_t>(16, 0);
    auto e = MakeActorDevice<TTOLKElementDimm1>(spec);
    if (withTable) {
        std::vector<uint8_t> m(64, 0);
        m[8] = 16;  // GC table: groups 0..3
        m[9] = 3;
        m[10] = 24;  // CG table: addresses 0..9
        m[11] = 9;
        m[16 + 2 * 2] = 0xA0;
        m[24 + 2 * 7] = 0xA1;
        SetReadMemory(e->MemType6, m);
    }
    return e;
}

class DaliGatewayNames : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
};

TEST_F(DaliGatewayNames, ChannelsShowTheirDaliAddress) {
    auto gw = ColourGateway(true);
    EXPECT_EQ(gw->Nazev(0, true, false, false), "Channel 1 - G2 (POWER)");
    EXPECT_EQ(gw->Nazev(1, true, false, false), "Channel 2 - G2 (TEMP.)");
    EXPECT_EQ(gw->Nazev(2, true, false, false), "Channel 3 - A7 (POWER)");
    EXPECT_EQ(gw->Nazev(3, true, false, false), "Channel 4 - A7 (TEMP.)");
    EXPECT_EQ(gw->Nazev(0, false, false, false), "");

    EXPECT_EQ(gw->Nazev(256, true, false, false), "DALI group G2 (POWER)");
    EXPECT_EQ(gw->Nazev(259, true, false, false), "DALI short address A7 (TEMP.)");
    EXPECT_EQ(gw->Nazev(260, true, false, false), gw->TTOLKElement::Nazev(260, true, false, false));
    EXPECT_EQ(gw->Nazev(264, true, false, false), "");
}

TEST_F(DaliGatewayNames, UnnamedColourChannelTakesTheLevelChannelsName) {
    auto gw = ColourGateway(true);
    gw->NastavNazev(-1, "Hall");
    gw->NastavNazev(0, "Ceiling");
    gw->NastavNazev(3, "Desk colour");
    EXPECT_EQ(gw->Nazev(0, true, false, false), "Ceiling");
    EXPECT_EQ(gw->Nazev(1, true, false, false), "Ceiling (TEMP.)");
    EXPECT_EQ(gw->Nazev(1, true, true, false), "Hall - Ceiling (TEMP.)");
    EXPECT_EQ(gw->Nazev(1, false, false, false), "");  // without captions no borrowed name either
    EXPECT_EQ(gw->Nazev(2, true, false, false), "Channel 3 - A7 (POWER)");  // even channels never borrow
    EXPECT_EQ(gw->Nazev(3, true, false, false), "Desk colour");
}

TEST_F(DaliGatewayNames, WithoutAddressTheCaptionStandsAlone) {
    auto gw = ColourGateway(false);
    EXPECT_EQ(gw->Nazev(0, true, false, false), "Channel 1");
    EXPECT_EQ(gw->Nazev(1, true, false, false), "Channel 2");
    EXPECT_EQ(gw->Nazev(257, true, false, false), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
