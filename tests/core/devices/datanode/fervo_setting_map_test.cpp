#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/devices/datanode/element_fervo.h"
#include "core/devices/datanode/fervo_reg_params.h"
#include "core/devices/datanode/fervo_setup_model.h"
#include "core/devices/datanode/fervo_tables.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/setup/retr_choice.h"
#include "tests/core/devices/setting_map_rig.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// A floor-heating regulator as the program holds it before a read: its relay's parameters at
// the program's values (offline after 3600 s, floor limit 27 °C, offline 20 °C, hysteresis 0.5,
// 1000 W, fallback every 3600 s at 50 %), settings bytes zero.
std::unique_ptr<TTOLKElement> ProgramsRegulator() {
    ActorDeviceSpec spec;
    spec.id = 0xB60000;
    spec.classType = ectFervo;
    spec.fwVer = 0x0120;
    spec.channels = {{kFervoObjRelay, 0x80, 0x00, 0x0E, 0x10, 0x0A, 0x8C, 0x07, 0xD0, 0x32, 0x0A, 0x0E, 0x10, 0x32},
                     {kFervoObjTemp, 0x80},
                     {kFervoObjRH, 0x80}};
    return MakeActorDevice<TTOLKElementFervo>(spec);
}

// The device's own: every parameter another, the duty's kept bit 7 set, the relay keeping its
// state; the device box set.
void DevicesRegulator(TTOLKElement& e) {
    const uint8_t settings[] = {0x85, 0x00, 0x42, 0x34, 0xA1};
    std::copy(std::begin(settings), std::end(settings), e.MemBase.Mem.begin() + 27);
    e.ObjectOfIndex(0)->MemConfig = {kFervoObjRelay, 0xA0, 0x00, 0x07, 0x08, 0x0B, 0xB8, 0x05, 0xDC,
                                     0x14, 0x05, 0x03, 0x84, 0x9E};
}

TSetupEdit Edit(const char* what, const std::function<void(TFervoSetupModel&)>& edit,
                  const std::function<void(TTOLKElement&)>& deviceHolds = nullptr) {
    return {what,
            [edit](TTOLKElement& e) {
                TFervoSetupModel model;
                model.Load(e, false);
                edit(model);
                model.Write();
            },
            deviceHolds};
}

std::function<void(TFervoSetupModel&)> Bar(TFervoBar bar, int32_t position) {
    return [=](TFervoSetupModel& m) { EXPECT_TRUE(m.RegParamBarChange(bar, position)); };
}

int32_t EntryIndex(const TFervoSetupModel& m, int32_t value) {
    for (size_t i = 0; i < m.Retr.Entries().size(); ++i)
        if (m.Retr.Entries()[i].value == value) return static_cast<int32_t>(i);
    return -1;
}

// The edits of the floor-heating regulator's setup each table lays over the device's own bytes.
std::vector<TSetupEdit> FervoEdits() {
    return {
        Edit("offline after 4000 s", Bar(TFervoBar::OfflineTime, 4000)),
        Edit("floor limit 31.5 °C", Bar(TFervoBar::FloorLimit, 315)),
        Edit("offline temperature 16.4 °C", Bar(TFervoBar::OfflineTemp, 164)),
        Edit("hysteresis 1.2", Bar(TFervoBar::Hysteresis, 12)),
        Edit("load 1500 W", Bar(TFervoBar::Load, 15)),
        Edit("fallback period 45 min", Bar(TFervoBar::FloorErrPeriod, 45)),
        Edit("fallback duty 70 %", Bar(TFervoBar::DutyCycle, 70)),
        Edit("the relay keeps its state over a power failure", [](TFervoSetupModel& m) { m.ObjCfgBoxClick(true); },
             [](TTOLKElement& e) { e.ObjectOfIndex(0)->MemConfig[1] &= ~0x20; }),
        Edit("manual programming allowed",
             [](TFervoSetupModel& m) { m.CfgBoxClick(true, m.ManControl, m.SearchIndex); }, [](TTOLKElement& e) { e.MemBase.Mem[27] = 0x89; }),
        Edit("visible temporarily", [](TFervoSetupModel& m) { m.CfgBoxClick(m.ManProg, m.ManControl, 2); }),
        Edit("repeater on",
             [](TFervoSetupModel& m) { m.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, true, -1); },
             [](TTOLKElement& e) { e.MemBase.Mem[29] = 0x82; }),
        // The list is disabled until the repeater is switched on.
        Edit("repeater on, group 1234, second repeater",
             [](TFervoSetupModel& m) {
                 m.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, true, -1);
                 const int32_t index = EntryIndex(m, (1234 << 5) | (1 << 3) | (1 << 1) | 0x20000);
                 m.RetrActiveBoxClick(TRetrChoice::Sender::List, false, index);
             }),
    };
}

// The edits no table made before: each bar at an end of its range, the power-on box cleared.
std::vector<TSetupEdit> MoreFervoEdits() {
    return {
        Edit("offline after 2 hours", Bar(TFervoBar::OfflineTime, 7200)),
        Edit("floor limit 0 °C", Bar(TFervoBar::FloorLimit, 0)),
        Edit("offline temperature 100 °C", Bar(TFervoBar::OfflineTemp, 1000)),
        Edit("no hysteresis", Bar(TFervoBar::Hysteresis, 0)),
        Edit("load 2300 W", Bar(TFervoBar::Load, 23)),
        Edit("fallback period 18 hours", Bar(TFervoBar::FloorErrPeriod, 1080)),
        Edit("no fallback heating", Bar(TFervoBar::DutyCycle, 0)),
        Edit("the relay drops its state over a power failure", [](TFervoSetupModel& m) { m.ObjCfgBoxClick(false); },
             [](TTOLKElement& e) { e.ObjectOfIndex(0)->MemConfig[1] |= 0x20; }),
    };
}

// The device's relay reading as type 0 and as its own type, keeping its state or not, with the
// duty's kept bit either way.
std::vector<TDeviceImages> FervoVariants() {
    const TDeviceImages own = ImagesOf(*SettingMapRig{ProgramsRegulator, DevicesRegulator}.Holding());
    std::vector<TDeviceImages> variants;
    for (const uint8_t type : {uint8_t{0}, static_cast<uint8_t>(kFervoObjRelay)})
        for (const bool keeps : {false, true}) {
            TDeviceImages v = own;
            v.channels[0][0] = type;
            v.channels[0][1] = static_cast<uint8_t>(keeps ? v.channels[0][1] | 0x20 : v.channels[0][1] & ~0x20);
            v.channels[0][13] ^= 0x80;
            variants.push_back(v);
        }
    return variants;
}

// The setup's OK with the device box written as it shows it: an image the setup could have written.
void FervoOk(TTOLKElement& e) {
    Edit("", [](TFervoSetupModel& m) { m.CfgBoxClick(m.ManProg, m.ManControl, m.SearchIndex); }).make(e);
}

}  // namespace

// Each setting the floor-heating regulator's setup changes before the first read is the user's
// after it, every other the device's: each bar's parameter, a number of two bytes laid whole,
// the power-on box and the device box.
TEST(FervoSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsRegulator, DevicesRegulator};
    EXPECT_TRUE(rig.Check(FervoEdits())) << "a table that bit-by-bit laying would pass";
}

// Each edit, laid over the device's relay of either type byte and over random devices, is what the
// same edit makes on the device's bytes, or waits where that moves a setting the user did not
// change; over the device of the table it is laid.
TEST(FervoSettingMap, EachEditIsLaidOverDevicesOfEitherRelayType) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsRegulator, DevicesRegulator};
    std::vector<TSetupEdit> edits = FervoEdits();
    for (TSetupEdit& edit : MoreFervoEdits()) edits.push_back(std::move(edit));
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, FervoVariants(), 10, FervoOk}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(edits[i].what);
        EXPECT_GT(tallies[i].laid, 0);
        EXPECT_TRUE(LaidOverImages(rig, edits[i], ImagesOf(*rig.Holding(&edits[i])))) << "waits over the table's device";
    }
}

// The repeater the device holds off as $81, the program as $82, switched on: $42 as on the
// device's bytes, where bit by bit it would be $41, which reads as off.
TEST(FervoSettingMap, TheRepeaterSwitchedOnIsOnOverTheDevicesOwnOff) {
    LoadEnglishWith("");
    SettingMapRig rig{[] {
                          std::unique_ptr<TTOLKElement> e = ProgramsRegulator();
                          e->MemBase.Mem[29] = 0x82;
                          return e;
                      },
                      [](TTOLKElement& e) {
                          DevicesRegulator(e);
                          e.MemBase.Mem[29] = 0x81;
                      }};
    const TSetupEdit edit = FervoEdits()[10];
    ASSERT_EQ(edit.what, "repeater on");
    const TDeviceImages device = ImagesOf(*rig.Holding());
    const TDeviceImages edited = EditedImages(rig, edit, device);
    EXPECT_EQ(edited.base[29], 0x42);
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    ASSERT_TRUE(laid);
    EXPECT_EQ(HexOf(laid->base), HexOf(edited.base));
}

}  // namespace VORNA_UNITY_ID
