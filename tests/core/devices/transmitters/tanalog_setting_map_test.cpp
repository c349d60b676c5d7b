#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_setup.h"
#include "core/devices/transmitters/tanalog_table_editor.h"
#include "core/model/element_class_type.h"
#include "core/model/mask_bytes.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/setting_map_rig.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kParams = 0x38;
constexpr size_t kBlock = 72;

Bytes Hex(const char* text, size_t size) {
    Bytes bytes(size, 0);
    WriteMaskBytes(bytes, text);
    return bytes;
}

// An analog input transmitter as the program holds it before a read: both channels the 0-10 V
// input with its preset, no conversion tables, settings bytes zero.
std::unique_ptr<TTOLKElement> ProgramsAnalog() {
    auto e = MakeProjectDevice<TTOLKElementTANALOG>(0x8C0100, 4);
    e->ElementClassType = ectTAnalog;
    e->MemBase.Mem.assign(40, 0);
    e->MemBase.Length = 40;
    e->MemConfig.Mem.assign(160, 0);
    e->MemConfig.Length = 160;
    const Bytes params = Hex("0000803F000000000000003F000090400000B04000000000", 24);
    for (size_t ch = 0; ch < 2; ++ch) std::copy(params.begin(), params.end(), e->MemConfig.Mem.begin() + kParams + kBlock * ch);
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        const bool value = o->Index < kTAnalogChannelCount;
        o->ObjType = value ? kTAnalogValueObjType : kTAnalogPercentObjType;
        o->MemConfig = value ? Hex("5494216008000000000E", 10) : Hex("5880680A0000000000002041", 12);
    }
    return e;
}

// The device's own: both channels the 0-2 kOhm input, inverted, converted by table 1, static
// transmission every 2:00, correction 1.5, another unit; the percents static every 0:30, from 5
// to 50; table 1 of three points, table 2 of two; other parameter numbers; the device box set.
void DevicesAnalog(TTOLKElement& e) {
    const uint8_t settings[] = {0x85, 0x00, 0x42, 0x34, 0xA1};
    std::copy(std::begin(settings), std::end(settings), e.MemBase.Mem.begin() + 27);
    TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(e.MemConfig.Mem);
    mem.SetTableHeader(0, 3, 0x54);
    mem.SetPoint(0, 0, {1000, 1.0F});
    mem.SetPoint(0, 1, {20000, 50.0F});
    mem.SetPoint(0, 2, {40000, 100.0F});
    mem.SetTableHeader(1, 2, 0x21);
    mem.SetPoint(1, 0, {100, -5.0F});
    mem.SetPoint(1, 1, {30000, 5.0F});
    const float params[] = {2.0F, 1.0F, 0.25F, 10.0F, 20.0F};
    for (int32_t ch = 0; ch < 2; ++ch)
        for (int32_t p = 0; p < 5; ++p) mem.SetParam(ch, p, params[p] + ch);
    mem.StoreTo(e.MemConfig.Mem);
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        const bool value = o->Index < kTAnalogChannelCount;
        o->MemConfig = value ? Hex("54945C84040000C03F52", 10) : Hex("5894340B0000A04000004842", 12);
    }
}

// An edit of the setup model, then its OK.
TSetupEdit Edit(const char* what, const std::function<void(TTAnalogSetup&)>& edit,
                  const std::function<void(TTOLKElement&)>& deviceHolds = nullptr) {
    return {what,
            [edit](TTOLKElement& e) {
                TTAnalogSetup setup;
                setup.Load(e);
                edit(setup);
                setup.Write(e);
            },
            deviceHolds};
}

// The table editor on the channel's table, its points entered anew (raw inputs), then OK.
std::function<void(TTAnalogSetup&)> EnterTable(int32_t ch, int32_t transform,
                                               const std::vector<TTAnalogTablePoint>& points) {
    return [=](TTAnalogSetup& setup) {
        setup.ChooseTransform(ch, transform);
        TTAnalogTableEditor editor;
        editor.Load(&setup.Shadow, ch);
        editor.Clear();
        for (const TTAnalogTablePoint& p : points) {
            editor.XValues[static_cast<size_t>(editor.ValuesCount)] = p.X;
            editor.YValues[static_cast<size_t>(editor.ValuesCount)] = p.Y;
            ++editor.ValuesCount;
        }
        editor.WriteBack();
    };
}

// The device's channel measures what the program's does, so that a table is entered for the
// same input type on both.
std::function<void(TTOLKElement&)> DeviceMeasuresVolts(int32_t ch) {
    return [ch](TTOLKElement& e) {
        uint8_t& type = e.ObjectOfIndex(ch)->MemConfig[2];
        type = static_cast<uint8_t>((type & 0x08) | 0x21);
    };
}

}  // namespace

// Each setting the analog input setup changes before the first read is the user's after it,
// every other the device's: each list, box and number of a channel, a parameter number, the
// device box; a conversion table entered is the user's whole, as long as its count, and table
// 1 beyond eight points takes table 2's place along.
TEST(TAnalogSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsAnalog, DevicesAnalog};
    std::vector<TTAnalogTablePoint> ten;
    for (uint16_t i = 0; i < 10; ++i) ten.push_back({static_cast<uint16_t>(1000 + 3000 * i), 2.0F * i});
    const std::vector<TSetupEdit> edits = {
        Edit("input 1 measures 0-3 V", [](TTAnalogSetup& s) { s.ChooseInputType(0, 0x31); }),
        Edit("input 2 measures PT1000", [](TTAnalogSetup& s) { s.ChooseInputType(1, 0x154); }),
        Edit("input 1 converted by the linear function", [](TTAnalogSetup& s) { s.ChooseTransform(0, 3); }),
        Edit("input 1 inverted", [](TTAnalogSetup& s) { s.ChooseInverted(0, true); },
             [](TTOLKElement& e) { e.ObjectOfIndex(0)->MemConfig[2] &= ~0x08; }),
        Edit("input 2 sent every 6:40", [](TTAnalogSetup& s) { s.ChoosePeriod(1, 12); }),
        Edit("input 1 sent asynchronously", [](TTAnalogSetup& s) { s.ChooseTxMode(0, 0x1400); }),
        Edit("input 1 prefix", [](TTAnalogSetup& s) { s.ChooseUnitPrefix(0, 0x20); }),
        Edit("input 2 unit", [](TTAnalogSetup& s) { s.ChooseUnit(1, 0x05); }),
        Edit("input 1 correction", [](TTAnalogSetup& s) { s.TakeNumber(0, anCorrection, "3"); }),
        Edit("percent of input 1 sent synchronously", [](TTAnalogSetup& s) { s.ChoosePercentTxMode(0, 0x1408); }),
        Edit("percent of input 2 sent every 2:30", [](TTAnalogSetup& s) { s.ChoosePercentPeriod(1, 9); }),
        Edit("percent of input 1 from 2", [](TTAnalogSetup& s) { s.TakeNumber(0, anPercLow, "2"); }),
        Edit("percent of input 2 up to 8", [](TTAnalogSetup& s) { s.TakeNumber(1, anPercTop, "8"); }),
        Edit("input 1 hysteresis", [](TTAnalogSetup& s) { s.TakeNumber(0, anHysteresis, "1"); }),
        Edit("input 2 comparator levels",
             [](TTAnalogSetup& s) {
                 s.TakeNumber(1, anCmpLow, "4");
                 s.TakeNumber(1, anCmpHigh, "6");
             }),
        Edit("input 1 multiplier of the linear function",
             [](TTAnalogSetup& s) {
                 s.ChooseTransform(0, 3);
                 s.TakeNumber(0, anMultiplierA, "3");
             }),
        Edit("table 1 entered with three points", EnterTable(0, 4, {{2000, 0.0F}, {10000, 10.0F}, {30000, 40.0F}}),
             DeviceMeasuresVolts(0)),
        Edit("table 1 entered with ten points", EnterTable(0, 4, ten), DeviceMeasuresVolts(0)),
        Edit("table 2 entered with one point", EnterTable(1, 5, {{5000, 7.0F}}), DeviceMeasuresVolts(1)),
        Edit("manual programming allowed",
             [](TTAnalogSetup& s) {
                 s.Page.ManProg = true;
                 s.Page.ConfigClick();
             },
             [](TTOLKElement& e) { e.MemBase.Mem[27] = 0x89; }),
        Edit("visible temporarily",
             [](TTAnalogSetup& s) {
                 s.Page.SearchItem = 2;
                 s.Page.ConfigClick();
             }),
        Edit("repeater on",
             [](TTAnalogSetup& s) {
                 s.Page.RetrActive = true;
                 s.Page.RetrChange();
             },
             [](TTOLKElement& e) { e.MemBase.Mem[29] = 0x82; }),
        Edit("group 500, third repeater",
             [](TTAnalogSetup& s) {
                 s.Page.RetrAuto = false;
                 s.Page.RetrAutoBoxClick();
                 s.Page.RetrGroup = 500;
                 s.Page.Repeater = 2;
                 s.Page.RetrChange();
             }),
    };
    EXPECT_TRUE(rig.Check(edits)) << "a table that bit-by-bit laying would pass";
}

}  // namespace VORNA_UNITY_ID
