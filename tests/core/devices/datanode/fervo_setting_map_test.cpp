#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

}  // namespace

// Each setting the floor-heating regulator's setup changes before the first read is the user's
// after it, every other the device's: each bar's parameter, a number of two bytes laid whole,
// the power-on box and the device box.
TEST(FervoSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsRegulator, DevicesRegulator};
    const std::vector<TSetupEdit> edits = {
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
        Edit("group 1234, second repeater",
             [](TFervoSetupModel& m) {
                 const int32_t index = EntryIndex(m, (1234 << 5) | (1 << 3) | (1 << 1) | 0x20000);
                 m.RetrActiveBoxClick(TRetrChoice::Sender::List, false, index);
             }),
    };
    EXPECT_TRUE(rig.Check(edits)) << "a table that bit-by-bit laying would pass";
}

}  // namespace VORNA_UNITY_ID
