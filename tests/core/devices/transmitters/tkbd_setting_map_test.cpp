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

std::vector<TSetupEdit> KeypadEdits() {
    return {
        {"code mode recorded",
         [](TTOLKElement& e) { e.ObjectOfIndex(0)->MemConfig[0] = TTOLKElementTKBD::kCodeType; }},
    };
}

}  // namespace

// The mode the keypad's setup records (byte 0, never marked for writing) is the user's after a
// read that meets it; the device's other bytes stay.
TEST(TkbdSettingMap, TheRecordedModeIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsKeypad, DevicesKeypad};
    EXPECT_TRUE(rig.Check(KeypadEdits())) << "bit by bit the mode would keep the device's bit 7";
}

// The mode recorded, laid over the device in either mode, with bit 7 set or clear, and over
// random devices, is what the same record makes on the device's bytes.
TEST(TkbdSettingMap, TheRecordedModeIsLaidOverDevicesInEitherMode) {
    SettingMapRig rig{ProgramsKeypad, DevicesKeypad};
    std::vector<TDeviceImages> variants;
    const TDeviceImages own = ImagesOf(*rig.Holding());
    for (const int32_t type : {TTOLKElementTKBD::kSingleKeyType, TTOLKElementTKBD::kCodeType})
        for (const uint8_t bit7 : {uint8_t{0x00}, uint8_t{0x80}}) {
            TDeviceImages v = own;
            v.channels[0][0] = static_cast<uint8_t>(type | bit7);
            variants.push_back(v);
        }
    const std::vector<TSetupEdit> edits = KeypadEdits();
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, variants, 200}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(edits[i].what);
        EXPECT_GT(tallies[i].laid, 0);
        EXPECT_EQ(tallies[i].waited, 0);
        EXPECT_TRUE(LaidOverImages(rig, edits[i], ImagesOf(*rig.Holding(&edits[i])))) << "waits over the table's device";
    }
}

}  // namespace VORNA_UNITY_ID
