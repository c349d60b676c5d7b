#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/transmitters/element_tkbd.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/setting_map_rig.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

// A code keypad as the program holds it: single-key mode recorded.
std::unique_ptr<TTOLKElement> ProgramsKeypad() {
    auto e = MakeProjectDevice<TTOLKElementTKBD>(0x750100, 1);
    e->ElementClassType = ectTKBD;
    e->MemBase.Mem.assign(32, 0);
    e->MemBase.Length = 32;
    e->ObjectOfIndex(0)->MemConfig = {TTOLKElementTKBD::kSingleKeyType, 0xD0};
    return e;
}

// The device's own: single keys with bit 7 set, other flags.
void DevicesKeypad(TTOLKElement& e) { e.ObjectOfIndex(0)->MemConfig = {0xE9, 0xD4}; }

}  // namespace

// The mode the keypad's setup records (byte 0, never marked for writing) is the user's after a
// read that meets it; the device's other bytes stay.
TEST(TkbdSettingMap, TheRecordedModeIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsKeypad, DevicesKeypad};
    const std::vector<TSetupEdit> edits = {
        {"code mode recorded",
         [](TTOLKElement& e) { e.ObjectOfIndex(0)->MemConfig[0] = TTOLKElementTKBD::kCodeType; }},
    };
    EXPECT_TRUE(rig.Check(edits)) << "bit by bit the mode would keep the device's bit 7";
}

}  // namespace VORNA_UNITY_ID
