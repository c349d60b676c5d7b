#include <gtest/gtest.h>

#include <memory>
#include <utility>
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

// The edits of the two-in-two-out setup each table lays over the device's own bytes.
std::vector<TSetupEdit> DyadEdits() {
    return {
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
}

// The edits no table made before: the last group, the other boxes of the inputs and outputs.
std::vector<TSetupEdit> MoreDyadEdits() {
    return {
        BaseChange("group 2047, first repeater", [](TBaseSetup& s) { s.Retr = TRetrSetting{2047, 0}; }),
        FlagChange("input 2 repeats", 1, kObjCfgRepeat, true),
        FlagChange("input 1 asks for acknowledgement", 0, kObjCfgAck, true),
        FlagChange("output 1 keeps its state over a power failure", 2, kObjCfgKeepOutput, true),
    };
}

// The device's objects with every flag clear, every flag set, and each alternately; its repeater
// on and off, automatic and not.
std::vector<TDeviceImages> DyadVariants() {
    const TDeviceImages own = ImagesOf(*SettingMapRig{ProgramsDyad, DevicesDyad}.Holding());
    std::vector<TDeviceImages> variants;
    for (const uint8_t flags : {uint8_t{0}, kAllFlags, uint8_t{kObjCfgRepeat | kObjCfgSendState},
                                uint8_t{kObjCfgAck | kObjCfgKeepOutput}}) {
        TDeviceImages v = own;
        for (std::vector<uint8_t>& channel : v.channels) channel[1] = static_cast<uint8_t>((channel[1] & ~kAllFlags) | flags);
        v.base[29] = flags == 0 ? 0x82 : 0x42;
        if (flags == kAllFlags) v.base[30] = v.base[31] = 0;
        variants.push_back(v);
    }
    return variants;
}

// The setup's OK with the device box written as it shows it: an image the setup could have written.
void DyadOk(TTOLKElement& e) { BaseChange("", [](TBaseSetup&) {}).make(e); }

}  // namespace

// Each setting the two-in-two-out setup changes before the first read is the user's after it,
// every other the device's; the device's repeater and manual control stay as they are when only
// the search list or the programming box was touched.
TEST(DyadSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsDyad, DevicesDyad};
    EXPECT_TRUE(rig.Check(DyadEdits())) << "a table that bit-by-bit laying would pass";
}

// Each edit, laid over the device with its objects' flags set and clear in turn, its repeater on,
// off and automatic, and over random devices, is what the same edit makes on the device's bytes,
// or waits where that moves a setting the user did not change; over the device of the table it is
// laid.
TEST(DyadSettingMap, EachEditIsLaidOverDevicesWithEveryFlag) {
    SettingMapRig rig{ProgramsDyad, DevicesDyad};
    std::vector<TSetupEdit> edits = DyadEdits();
    for (TSetupEdit& edit : MoreDyadEdits()) edits.push_back(std::move(edit));
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, DyadVariants(), 200, DyadOk}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(edits[i].what);
        EXPECT_GT(tallies[i].laid, 0);
        EXPECT_TRUE(LaidOverImages(rig, edits[i], ImagesOf(*rig.Holding(&edits[i])))) << "waits over the table's device";
    }
}

// The repeater the device holds off as $81, the program as $82, switched on: $42 as on the
// device's bytes, where bit by bit it would be $41, which reads as off.
TEST(DyadSettingMap, TheRepeaterSwitchedOnIsOnOverTheDevicesOwnOff) {
    SettingMapRig rig{[] {
                          std::unique_ptr<TTOLKElement> e = ProgramsDyad();
                          e->MemBase.Mem[29] = 0x82;
                          return e;
                      },
                      [](TTOLKElement& e) {
                          DevicesDyad(e);
                          e.MemBase.Mem[29] = 0x81;
                      }};
    const TSetupEdit edit = DyadEdits()[2];
    ASSERT_EQ(edit.what, "repeater on");
    const TDeviceImages device = ImagesOf(*rig.Holding());
    const TDeviceImages edited = EditedImages(rig, edit, device);
    EXPECT_EQ(edited.base[29], 0x42);
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    ASSERT_TRUE(laid);
    EXPECT_EQ(HexOf(laid->base), HexOf(edited.base));
}

// The device box written on a memory never read leaves the settings it shows as they were: the
// repeater's zero byte does not become "off", so the read keeps the device's repeater; only the
// manual control, which the dialog always allows, is written. A memory read from the device keeps
// them too: the repeater's zero byte reads as off, as the dialog leaves it.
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
              (std::vector<uint8_t>{0x05, 0x00, 0x00, 0x00, 0x00}));
}

}  // namespace VORNA_UNITY_ID
