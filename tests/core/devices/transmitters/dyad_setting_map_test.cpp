#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/devices/device_setup_bytes.h"
#include "core/devices/transmitters/element_dyad.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/setting_map_rig.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

// A two-in-two-out device as the program holds it before a read: settings bytes zero, each
// object's flags clear.
std::unique_ptr<TTOLKElement> ProgramsDyad() {
    auto e = MakeProjectDevice<TTOLKElementDyad>(0x840234, 4);
    e->ElementClassType = ectDyad;
    e->MemBase.Mem.assign(32, 0);
    e->MemBase.Mem[15] = 0x03;
    e->MemBase.Length = 32;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        o->ObjType = o->Index < 2 ? 65 : 1;
        o->MemConfig = {static_cast<uint8_t>(o->ObjType), 0x80};
    }
    return e;
}

constexpr uint8_t kAllFlags = kObjCfgRepeat | kObjCfgAck | kObjCfgSendState | kObjCfgKeepOutput;

// The device's own: manual programming and control allowed, invisible (item 1), the repeater on
// with group 421 as the first, every flag of every object set.
void DevicesDyad(TTOLKElement& e) {
    e.MemBase.Mem[27] = 0x85;
    e.MemBase.Mem[29] = 0x42;
    e.MemBase.Mem[30] = 0x34;
    e.MemBase.Mem[31] = 0xA1;
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) o->MemConfig[1] |= kAllFlags;
}

// The dialog's OK with the device box changed: the values its controls show, one of them set.
TSetupEdit BaseChange(const char* what, const std::function<void(TBaseSetup&)>& set) {
    return {what, [set](TTOLKElement& e) {
                TBaseSetup shown = ReadBaseSetup(e.MemBase);
                set(shown);
                WriteBaseSetup(e.MemBase, shown.Mode.ManualProg, shown.Mode.SearchItem, shown.RetrActive, shown.Retr);
            }};
}

// The dialog's OK with an object's box set or cleared: every object's bits from its boxes.
TSetupEdit FlagChange(const char* what, int32_t index, uint8_t flag, bool on) {
    return {what,
            [=](TTOLKElement& e) {
                for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
                    if (o->Index == index) o->MemConfig[1] = on ? o->MemConfig[1] | flag : o->MemConfig[1] & ~flag;
                    o->MemConfigState = msChange;
                }
            },
            [=](TTOLKElement& e) {
                TTOLKObject* o = e.ObjectOfIndex(index);
                o->MemConfig[1] = on ? o->MemConfig[1] & ~flag : o->MemConfig[1] | flag;
            }};
}

}  // namespace

// Each setting the two-in-two-out setup changes before the first read is the user's after it,
// every other the device's; the device's repeater and manual control stay as they are when only
// the search list or the programming box was touched.
TEST(DyadSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsDyad, DevicesDyad};
    const std::vector<TSetupEdit> edits = {
        {"manual programming allowed", BaseChange("", [](TBaseSetup& s) { s.Mode.ManualProg = true; }).make,
         [](TTOLKElement& e) { e.MemBase.Mem[27] = 0x89; }},
        BaseChange("visible temporarily", [](TBaseSetup& s) { s.Mode.SearchItem = 2; }),
        {"repeater on", BaseChange("", [](TBaseSetup& s) { s.RetrActive = true; }).make,
         [](TTOLKElement& e) { e.MemBase.Mem[29] = 0x82; }},
        BaseChange("group 1234, second repeater", [](TBaseSetup& s) { s.Retr = TRetrSetting{1234, 1}; }),
        BaseChange("group 77, third repeater, and visible permanently",
                   [](TBaseSetup& s) {
                       s.Retr = TRetrSetting{77, 2};
                       s.Mode.SearchItem = 0;
                   }),
        FlagChange("input 1 repeats", 0, kObjCfgRepeat, true),
        FlagChange("input 2 asks for acknowledgement", 1, kObjCfgAck, true),
        FlagChange("input 1 sends its changes", 0, kObjCfgSendState, true),
        FlagChange("output 2 keeps its state over a power failure", 3, kObjCfgKeepOutput, true),
        FlagChange("output 1's hidden send bit", 2, kObjCfgSendState, true),
    };
    EXPECT_TRUE(rig.Check(edits)) << "a table that bit-by-bit laying would pass";
}

// The device box written on a memory never read leaves the settings it shows as they were: the
// repeater's zero byte does not become "off", so the read keeps the device's repeater; only the
// manual control, which the dialog always allows, is written. A memory read from the device gets
// the bytes as the dialog writes them.
TEST(DyadSettingMap, SettingsTheBoxOnlyShowsAreNotRewritten) {
    std::unique_ptr<TTOLKElement> e = ProgramsDyad();
    MarkNeverRead(*e);
    KeepUnreadBases(*e);
    const TBaseSetup shown = ReadBaseSetup(e->MemBase);
    WriteBaseSetup(e->MemBase, shown.Mode.ManualProg, shown.Mode.SearchItem, shown.RetrActive, shown.Retr);
    EXPECT_EQ(std::vector<uint8_t>(e->MemBase.Mem.begin() + 27, e->MemBase.Mem.end()),
              (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00, 0x00}));
    WriteBaseSetup(e->MemBase, true, shown.Mode.SearchItem, shown.RetrActive, shown.Retr);
    EXPECT_EQ(std::vector<uint8_t>(e->MemBase.Mem.begin() + 27, e->MemBase.Mem.end()),
              (std::vector<uint8_t>{0x05, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(e->MemBase.State, msChange);

    std::unique_ptr<TTOLKElement> read = ProgramsDyad();
    read->MemBase.State = msRead;
    WriteBaseSetup(read->MemBase, true, -1, false, std::nullopt);
    EXPECT_EQ(std::vector<uint8_t>(read->MemBase.Mem.begin() + 27, read->MemBase.Mem.end()),
              (std::vector<uint8_t>{0x05, 0x00, 0x82, 0x00, 0x00}));
}

}  // namespace VORNA_UNITY_ID
