// The remote, glass panel and keypad open the dialog of their class type and leave their
// names in the project whatever the dialog did.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/transmitters/element_glazo_rf.h"
#include "core/devices/transmitters/element_remo4x8.h"
#include "core/devices/transmitters/element_tkbd.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

TEST_F(TransmitterFamilyTest, SetupLeavesTheNamesRead) {
    std::vector<std::unique_ptr<TTOLKElement>> devices;
    devices.push_back(Device<TTOLKElementRemo4x8>(0x740010, 4, ectRemo4x8));
    devices.push_back(Device<TTOLKElementGlazoRF>(0xB40010, 3, ectGlazoRF));
    devices.push_back(Device<TTOLKElementTKBD>(0x750010, 1, ectTKBD));
    for (const auto& device : devices) {
        SCOPED_TRACE(device->ElementClassType);
        TTOLKElement* opened = nullptr;
        // The dialog leaves the name memory changed; the device's setup reads it afterwards.
        Ctx().settingsDialogs.Register(device->ElementClassType, [&](TTOLKElement& element, bool, int32_t) {
            opened = &element;
            element.MemOBJName.State = msChange;
            return 2;
        });
        EXPECT_EQ(device->Nastaveni(false, 0), 2);
        EXPECT_EQ(opened, device.get());
        EXPECT_EQ(device->MemOBJName.State, msRead);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
