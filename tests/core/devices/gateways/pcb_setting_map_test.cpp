#include <gtest/gtest.h>

#include <memory>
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

}  // namespace

// Whether the gateway has percent emulators or transmitted data channels, as the setup stores
// it in byte 1 of their objects before a read, is the user's after it.
TEST(PcbSettingMap, TheChannelsByteIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsGateway, DevicesGateway};
    const std::vector<TSetupEdit> edits = {
        Store("three percent emulators", kGatixPercentEmulators, 3),
        Store("no transmitted data", kGatixTransmittedData, 0),
    };
    EXPECT_TRUE(rig.Check(edits)) << "bit by bit the byte would mix both";
}

}  // namespace VORNA_UNITY_ID
