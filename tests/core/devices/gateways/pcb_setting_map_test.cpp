#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_emulator_channels.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

// An IP gateway as the program holds it: its registry channels, a base memory never read.
std::unique_ptr<TTOLKElement> ProgramsGateway() {
    auto gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    gate->MemBase.Mem.assign(32, 0);
    gate->MemBase.Length = 32;
    return gate;
}

// The device's own: no percent emulators, transmitted data channels, other flags beside.
void DevicesGateway(TTOLKElement& e) {
    e.ObjectOfType(kGatixPercentEmulators.ObjType)->MemConfig[1] = 0x00;
    e.ObjectOfType(kGatixTransmittedData.ObjType)->MemConfig[1] = 0xD0;
}

// The setup's OK storing the channels of a register map into the element.
TSetupEdit Store(const char* what, const GatixChannelKind& kind, int32_t count) {
    return {what, [&kind, count](TTOLKElement& e) {
                TGatixElementList list;
                GatixEmulatorChannels channels{list, kind};
                const TZ9GatixCfgRegMap map = MapWithType(kind.MBType, count, 0, 0, 3100, 3);
                channels.LoadFromElement(e);
                channels.BuildFromMap(map);
                channels.StoreToElement(e, map, false);
            }};
}

// The edits of the IP gateway's setup each table lays over the device's own bytes.
std::vector<TSetupEdit> PcbEdits() {
    return {
        Store("three percent emulators", kGatixPercentEmulators, 3),
        Store("no transmitted data", kGatixTransmittedData, 0),
    };
}

// The device with either kind of channel present or absent, and a byte no setup writes.
std::vector<TDeviceImages> PcbVariants() {
    std::vector<TDeviceImages> variants;
    for (const uint8_t percent : {uint8_t{0x00}, kGatixPercentEmulators.ChannelsByte, uint8_t{0x5A}})
        for (const uint8_t data : {uint8_t{0x00}, kGatixTransmittedData.ChannelsByte, uint8_t{0xA5}}) {
            const std::unique_ptr<TTOLKElement> e = SettingMapRig{ProgramsGateway, DevicesGateway}.Holding();
            e->ObjectOfType(kGatixPercentEmulators.ObjType)->MemConfig[1] = percent;
            e->ObjectOfType(kGatixTransmittedData.ObjType)->MemConfig[1] = data;
            variants.push_back(ImagesOf(*e));
        }
    return variants;
}

}  // namespace

// Whether the gateway has percent emulators or transmitted data channels, as the setup stores
// it in byte 1 of their objects before a read, is the user's after it.
TEST(PcbSettingMap, TheChannelsByteIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsGateway, DevicesGateway};
    EXPECT_TRUE(rig.Check(PcbEdits())) << "bit by bit the byte would mix both";
}

// Each edit, laid over the device with either kind of channel present or absent and over random
// devices, is what the same edit makes on the device's bytes; over the device of the table it is
// laid.
TEST(PcbSettingMap, EachEditIsLaidOverDevicesWithEitherKindOfChannel) {
    SettingMapRig rig{ProgramsGateway, DevicesGateway};
    std::vector<TSetupEdit> edits = PcbEdits();
    edits.push_back(Store("no percent emulators", kGatixPercentEmulators, 0));
    edits.push_back(Store("two transmitted data channels", kGatixTransmittedData, 2));
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, PcbVariants(), 200}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(edits[i].what);
        EXPECT_GT(tallies[i].laid, 0);
        EXPECT_EQ(tallies[i].waited, 0);
        EXPECT_TRUE(LaidOverImages(rig, edits[i], ImagesOf(*rig.Holding(&edits[i])))) << "waits over the table's device";
    }
}

}  // namespace VORNA_UNITY_ID
