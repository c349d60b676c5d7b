#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_setup.h"
#include "core/devices/transmitters/tanalog_table_editor.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/mask_bytes.h"
#include "core/model/mem_read_faults.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/unread_change.h"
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
// transmission every 2:00, correction 1.7, another unit; the percents static every 0:30, from 5.3
// to 50.3; table 1 of three points, table 2 of two; other parameter numbers; the device box set.
// Each byte of every number differs from the program's, so that a number of the program with one
// byte of the device's is among the images a change is laid over.
void DevicesAnalog(TTOLKElement& e) {
    const uint8_t settings[] = {0x85, 0x00, 0x42, 0x34, 0xA1};
    std::copy(std::begin(settings), std::end(settings), e.MemBase.Mem.begin() + 27);
    TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(e.MemConfig.Mem);
    mem.SetTableHeader(0, 3, 0x54);
    mem.SetPoint(0, 0, {1000, 1.1F});
    mem.SetPoint(0, 1, {20000, 50.3F});
    mem.SetPoint(0, 2, {40000, 100.7F});
    mem.SetTableHeader(1, 2, 0x21);
    mem.SetPoint(1, 0, {300, -5.3F});
    mem.SetPoint(1, 1, {30000, 5.3F});
    const float params[] = {2.1F, 1.1F, 0.3F, 10.3F, 20.7F, 7.7F};
    for (int32_t ch = 0; ch < 2; ++ch)
        for (int32_t p = 0; p < 6; ++p) mem.SetParam(ch, p, params[p] + static_cast<float>(ch));
    mem.StoreTo(e.MemConfig.Mem);
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        const bool value = o->Index < kTAnalogChannelCount;
        o->MemConfig = value ? Hex("54945C84049A99D93F52", 10) : Hex("5894340B9A99A94033334942", 12);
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

// The device's channels measure what the program's do, so that a table is entered for the
// same input type on both (the table records the type of the channels converting by it).
std::function<void(TTOLKElement&)> DeviceMeasuresVolts() {
    return [](TTOLKElement& e) {
        for (int32_t ch = 0; ch < kTAnalogChannelCount; ++ch) {
            uint8_t& type = e.ObjectOfIndex(ch)->MemConfig[2];
            type = static_cast<uint8_t>((type & 0x08) | 0x21);
        }
    };
}

// The edits of the analog input setup each table lays over the device's own bytes.
std::vector<TSetupEdit> TAnalogEdits() {
    std::vector<TTAnalogTablePoint> ten;
    for (uint16_t i = 0; i < 10; ++i) ten.push_back({static_cast<uint16_t>(1000 + 3000 * i), 2.0F * i});
    return {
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
             DeviceMeasuresVolts()),
        Edit("table 1 entered with ten points", EnterTable(0, 4, ten), DeviceMeasuresVolts()),
        Edit("table 2 entered with one point", EnterTable(1, 5, {{5000, 7.0F}}), DeviceMeasuresVolts()),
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
}

// An input type chosen from the channel's list, and the question whether its preset is wanted
// answered yes or no.
TSetupEdit InputType(int32_t ch, int32_t code, bool preset) {
    const std::string what = "input " + std::to_string(ch + 1) + " of type $" + IntToHexStrAnsi(static_cast<uint32_t>(code), 3) +
                             (preset ? " with its preset" : "");
    // The device's channel converts by nothing, as the program's, so that the type chosen has its
    // preset there too.
    const auto convertsByNothing = [ch](TTOLKElement& e) {
        TTAnalogValueConfig c(TTAnalogObjConfig::FromBytes(e.ObjectOfIndex(ch)->MemConfig));
        c.SetTransform(atrNone);
        c.StoreTo(e.ObjectOfIndex(ch)->MemConfig);
    };
    return {what,
            Edit("", [=](TTAnalogSetup& s) {
                s.ChooseInputType(ch, code);
                if (preset) s.ApplyPreset(ch);
            }).make,
            preset ? std::function<void(TTOLKElement&)>(convertsByNothing) : nullptr};
}

// The edits no table made before: every input type of the list on either channel, with its preset
// or without.
std::vector<TSetupEdit> MoreTAnalogEdits() {
    std::vector<TSetupEdit> edits;
    int32_t ch = 0;
    for (const TTAnalogCodeName& type : TAnalogInputTypes()) {
        edits.push_back(InputType(ch, type.Code, false));
        edits.push_back(InputType(1 - ch, type.Code, true));
        ch = 1 - ch;
    }
    return edits;
}

// The device with its channels of every input type of the list, inverted or not, and with every
// transform.
std::vector<TDeviceImages> TAnalogVariants() {
    const TDeviceImages own = ImagesOf(*SettingMapRig{ProgramsAnalog, DevicesAnalog}.Holding());
    std::vector<TDeviceImages> variants;
    const auto with = [](int32_t ch, const std::function<void(TTAnalogValueConfig&)>& set, TDeviceImages v) {
        TTAnalogValueConfig c(TTAnalogObjConfig::FromBytes(v.channels[static_cast<size_t>(ch)]));
        set(c);
        c.StoreTo(v.channels[static_cast<size_t>(ch)]);
        return v;
    };
    bool inverted = false;
    for (const TTAnalogCodeName& type : TAnalogInputTypes()) {
        TDeviceImages v = own;
        for (int32_t ch = 0; ch < kTAnalogChannelCount; ++ch)
            v = with(ch, [&](TTAnalogValueConfig& c) {
                c.SetInputType(type.Code);
                c.SetInverted(inverted);
            }, v);
        variants.push_back(v);
        inverted = !inverted;
    }
    for (const TTAnalogCodeName& transform : TAnalogTransforms())
        variants.push_back(with(0, [&](TTAnalogValueConfig& c) { c.SetTransform(transform.Code); },
                                with(1, [&](TTAnalogValueConfig& c) { c.SetTransform(5 - transform.Code); }, own)));
    return variants;
}

// The setup's OK with the device page written as it shows it: an image the setup could have
// written.
void TAnalogOk(TTOLKElement& e) {
    Edit("", [](TTAnalogSetup& s) { s.Page.ConfigClick(); }).make(e);
}

// Whether an edit sets what the configuration memory keeps by the channel's input type and
// transform (a number kept within the channel's output, a table recording the type, a preset's
// parameter numbers): its map needs the device's channels, which the read meets after the
// memory.
bool NeedsTheChannels(const TSetupEdit& edit) {
    for (const char* word : {"hysteresis", "comparator", "table", "preset"})
        if (edit.what.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

// Each setting the analog input setup changes before the first read is the user's after it,
// every other the device's: each list, box and number of a channel, a parameter number, the
// device box; a conversion table entered is the user's whole, as long as its count, and table
// 1 beyond eight points takes table 2's place along.
// The hysteresis, the comparator levels and a table, kept in the configuration memory, take their
// meaning from the channel's input type and transform: they are laid as the read meets the
// channels' configurations first (see TheConfigurationMemorysSettingsWaitForTheChannels).
TEST(TAnalogSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    LoadEnglishWith("");
    std::vector<TSetupEdit> own, memory;
    for (TSetupEdit& edit : TAnalogEdits()) (NeedsTheChannels(edit) ? memory : own).push_back(std::move(edit));
    SettingMapRig rig{ProgramsAnalog, DevicesAnalog};
    const bool ownWrong = rig.Check(own);
    rig.channelsFirst = true;
    const bool memoryWrong = rig.Check(memory);
    EXPECT_TRUE(ownWrong || memoryWrong) << "a table that bit-by-bit laying would pass";
}

namespace {

// Whether an edit sets what depends on settings in another object or memory: a number, whose
// range follows the channel's input type and transform; a table, whose header records the input
// type; a preset, which the dialog loads by the type the device's channel has.
bool ReachesAcross(const TSetupEdit& edit) {
    for (const char* word : {"correction", "hysteresis", "comparator", "percent of input 1 from", "up to", "table",
                             "preset"})
        if (edit.what.find(word) != std::string::npos) return true;
    return false;
}

std::vector<TSetupEdit> TAnalogPropertyEdits(bool across) {
    std::vector<TSetupEdit> edits;
    for (TSetupEdit& edit : TAnalogEdits())
        if (ReachesAcross(edit) == across) edits.push_back(std::move(edit));
    for (TSetupEdit& edit : MoreTAnalogEdits())
        if (ReachesAcross(edit) == across) edits.push_back(std::move(edit));
    return edits;
}

void CheckOverEveryInputType(const std::vector<TSetupEdit>& edits, bool channelsFirst = false) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsAnalog, DevicesAnalog};
    rig.channelsFirst = channelsFirst;
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, TAnalogVariants(), 60, TAnalogOk}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(edits[i].what);
        EXPECT_GT(tallies[i].laid, 0);
        EXPECT_TRUE(LaidOverImages(rig, edits[i], ImagesOf(*rig.Holding(&edits[i])))) << "waits over the table's device";
    }
}

}  // namespace

// Each edit of a channel's own lists and boxes and of the device box, laid over the device with its
// channels of every input type and transform, and over random devices, is what the same edit makes
// on the device's bytes, or waits where that moves a setting the user did not change; over the
// device of the table it is laid.
TEST(TAnalogSettingMap, EachEditIsLaidOverDevicesOfEveryInputType) { CheckOverEveryInputType(TAnalogPropertyEdits(false)); }

// The same for the numbers, tables and presets, whose meaning follows the device's input type and
// transform: a number kept at the nearest value the device's channel holds, a table recording the
// device's type, the preset of the type the device's channel has after the choice. A channel's
// numbers are laid as the read meets them, after the configuration memory; what the
// configuration memory keeps so, as the read meets it after the channels.
TEST(TAnalogSettingMap, EachNumberTableAndPresetIsLaidOverDevicesOfEveryInputType) {
    std::vector<TSetupEdit> own, memory;
    for (TSetupEdit& edit : TAnalogPropertyEdits(true)) (NeedsTheChannels(edit) ? memory : own).push_back(std::move(edit));
    ASSERT_FALSE(own.empty());
    ASSERT_FALSE(memory.empty());
    CheckOverEveryInputType(own);
    CheckOverEveryInputType(memory, true);
}

// The device's channel 1 is the PT1000 input (bytes 2-3 5C 61), the program's 0-10 V (21 60); 0-3 V
// chosen drops the PT1000 transform on the device's bytes as on the program's (39 60), where laid
// bit by bit it stayed (39 61).
TEST(TAnalogSettingMap, AVoltageChosenOverTheDevicesPt1000DropsItsTransform) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsAnalog, [](TTOLKElement& e) {
                          DevicesAnalog(e);
                          e.ObjectOfIndex(0)->MemConfig[2] = 0x5C;
                          e.ObjectOfIndex(0)->MemConfig[3] = 0x61;
                      }};
    const TSetupEdit edit = TAnalogEdits()[0];
    ASSERT_EQ(edit.what, "input 1 measures 0-3 V");
    const TDeviceImages device = ImagesOf(*rig.Holding());
    const TDeviceImages edited = EditedImages(rig, edit, device);
    EXPECT_EQ(HexOf(Bytes(edited.channels[0].begin() + 2, edited.channels[0].begin() + 4)), "39 60");
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    ASSERT_TRUE(laid);
    EXPECT_EQ(*laid, edited);
}

// The repeater the device holds off as $81, the program as $82, switched on: $42 as on the
// device's bytes, where bit by bit it would be $41, which reads as off.
TEST(TAnalogSettingMap, TheRepeaterSwitchedOnIsOnOverTheDevicesOwnOff) {
    LoadEnglishWith("");
    SettingMapRig rig{[] {
                          std::unique_ptr<TTOLKElement> e = ProgramsAnalog();
                          e->MemBase.Mem[29] = 0x82;
                          return e;
                      },
                      [](TTOLKElement& e) {
                          DevicesAnalog(e);
                          e.MemBase.Mem[29] = 0x81;
                      }};
    const TSetupEdit edit = TAnalogEdits()[21];
    ASSERT_EQ(edit.what, "repeater on");
    const TDeviceImages device = ImagesOf(*rig.Holding());
    const TDeviceImages edited = EditedImages(rig, edit, device);
    EXPECT_EQ(edited.base[29], 0x42);
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    ASSERT_TRUE(laid);
    EXPECT_EQ(HexOf(laid->base), HexOf(edited.base));
}

}  // namespace VORNA_UNITY_ID

namespace VORNA_UNITY_ID {

namespace {

// The device of the table with channel `ch` converting by `transform`.
std::function<void(TTOLKElement&)> DeviceConverting(int32_t ch, int32_t transform,
                                                    const std::function<void(TTAnalogCfgMem&)>& tables = nullptr) {
    return [=](TTOLKElement& e) {
        DevicesAnalog(e);
        TTAnalogValueConfig c(TTAnalogObjConfig::FromBytes(e.ObjectOfIndex(ch)->MemConfig));
        c.SetTransform(transform);
        c.StoreTo(e.ObjectOfIndex(ch)->MemConfig);
        if (!tables) return;
        TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(e.MemConfig.Mem);
        tables(mem);
        mem.StoreTo(e.MemConfig.Mem);
    };
}

TSetupEdit EditNamed(const std::string& what) {
    for (TSetupEdit& edit : TAnalogEdits())
        if (edit.what == what) return edit;
    ADD_FAILURE() << "no edit " << what;
    return {};
}

float ParamOf(const TDeviceImages& images, int32_t ch, int32_t p) {
    return TTAnalogCfgMem::FromBytes(images.config).Param(ch, p);
}

struct ReachingCase {
    const char* what;
    TSetupEdit edit;
    std::function<void(TTOLKElement&)> device;
    bool channelsFirst;
    bool waits;
    // What the edit made on the device's bytes gives there, which the change alone does not tell.
    std::function<void(const TDeviceImages& edited)> edits;
    // What the read leaves (laid, or the parts laid beside those that wait).
    std::function<void(const TDeviceImages& laid, const TDeviceImages& edited)> leaves = nullptr;
};

}  // namespace

// A number, a table and a preset made before the read, over a device whose channel the edit made
// on its bytes treats otherwise than the program's: the number is kept at the nearest value the
// device's channel holds, the table records the device's type, the preset is the one of the
// device's type (none where it converts by a table). Laid as the change made them, each would
// be what the user never set on that device: the change waits. Where the device's channel is the
// program's kind, it is laid.
TEST(TAnalogSettingMap, ANumberTableOrPresetFollowsTheDevicesChannel) {
    LoadEnglishWith("");
    const auto table2 = [](float low, float high) {
        return [=](TTAnalogCfgMem& mem) {
            mem.SetTableHeader(1, 2, 0x21);
            mem.SetPoint(1, 0, {300, low});
            mem.SetPoint(1, 1, {30000, high});
        };
    };
    const std::vector<ReachingCase> cases{
        {"percent of input 2 up to 8, input 2 converting by table 2 of -5.3 to 5.3", EditNamed("percent of input 2 up to 8"),
         DeviceConverting(1, atrTable2), false, true,
         [](const TDeviceImages& edited) {
             EXPECT_FLOAT_EQ(TTAnalogPercentConfig(TTAnalogObjConfig::FromBytes(edited.channels[3])).Top(), 5.3F);
         }},
        {"input 1 correction 3, input 1 converting by table 2 of 0 to 1", EditNamed("input 1 correction"),
         DeviceConverting(0, atrTable2, table2(0.0F, 1.0F)), false, true,
         [](const TDeviceImages& edited) {
             EXPECT_FLOAT_EQ(TTAnalogValueConfig(TTAnalogObjConfig::FromBytes(edited.channels[0])).Correction(), 1.0F);
         }},
        {"input 1 correction 3, input 1 converting by table 2 of 0 to 5", EditNamed("input 1 correction"),
         DeviceConverting(0, atrTable2, table2(0.0F, 5.0F)), false, false,
         [](const TDeviceImages& edited) {
             EXPECT_FLOAT_EQ(TTAnalogValueConfig(TTAnalogObjConfig::FromBytes(edited.channels[0])).Correction(), 3.0F);
         }},
        {"input 2 comparator levels 4 and 6, input 2 converting by table 2 of -5.3 to 5.3",
         EditNamed("input 2 comparator levels"), DeviceConverting(1, atrTable2), true, true,
         [](const TDeviceImages& edited) {
             EXPECT_FLOAT_EQ(ParamOf(edited, 1, apCmpLow), 4.0F);
             EXPECT_FLOAT_EQ(ParamOf(edited, 1, apCmpHigh), 5.3F);
         }},
        {"input 2 comparator levels 4 and 6, input 2 converting by table 1 of 1.1 to 100.7",
         EditNamed("input 2 comparator levels"), DevicesAnalog, true, false,
         [](const TDeviceImages& edited) { EXPECT_FLOAT_EQ(ParamOf(edited, 1, apCmpHigh), 6.0F); }},
        {"table 1 entered, input 1 measuring 0-2 kOhm", EditNamed("table 1 entered with three points"), DevicesAnalog, true,
         true, [](const TDeviceImages& edited) { EXPECT_EQ(TTAnalogCfgMem::FromBytes(edited.config).TableType(0), 0x54); }},
        {"table 1 entered, input 1 measuring 0-10 V as the program's",
         EditNamed("table 1 entered with three points"),
         [](TTOLKElement& e) {
             DevicesAnalog(e);
             DeviceMeasuresVolts()(e);
         },
         true, false, [](const TDeviceImages& edited) { EXPECT_EQ(TTAnalogCfgMem::FromBytes(edited.config).TableType(0), 0x21); }},
        {"table 1 entered, input 1 measuring 0-10 V, input 2 converting by table 1 too, measuring 0-2 kOhm",
         EditNamed("table 1 entered with three points"),
         [](TTOLKElement& e) {
             DevicesAnalog(e);
             uint8_t& type = e.ObjectOfIndex(0)->MemConfig[2];
             type = static_cast<uint8_t>((type & 0x08) | 0x21);
         },
         true, true, [](const TDeviceImages& edited) { EXPECT_EQ(TTAnalogCfgMem::FromBytes(edited.config).TableType(0), 0x21); }},
        // The device's input 1 converts by table 1: 0-3 V chosen there has no preset, so the value
        // object takes the type alone, and the preset's percent and numbers wait.
        {"input 1 of 0-3 V with its preset, input 1 converting by table 1", InputType(0, 0x31, true), DevicesAnalog, false,
         true,
         [](const TDeviceImages& edited) {
             EXPECT_EQ(TTAnalogValueConfig(TTAnalogObjConfig::FromBytes(edited.channels[0])).InputType(), 0x431);
             EXPECT_FLOAT_EQ(TTAnalogPercentConfig(TTAnalogObjConfig::FromBytes(edited.channels[2])).Top(), 50.3F);
         },
         [](const TDeviceImages& laid, const TDeviceImages& edited) {
             EXPECT_EQ(HexOf(laid.channels[0]), HexOf(edited.channels[0]));
         }},
        {"input 1 of 0-3 V with its preset, input 1 converting by nothing", InputType(0, 0x31, true),
         DeviceConverting(0, atrNone), true, false,
         [](const TDeviceImages& edited) {
             EXPECT_FLOAT_EQ(TTAnalogPercentConfig(TTAnalogObjConfig::FromBytes(edited.channels[2])).Top(), 3.0F);
         }},
    };
    for (const ReachingCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingMapRig rig{ProgramsAnalog, c.device};
        rig.channelsFirst = c.channelsFirst;
        const TDeviceImages device = ImagesOf(*rig.Holding());
        const TDeviceImages edited = EditedImages(rig, c.edit, device);
        c.edits(edited);
        const std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
        c.edit.make(*unread);
        bool waited = false;
        const TDeviceImages laid = LaidOverDevice(*unread, device, &waited, c.channelsFirst);
        EXPECT_EQ(waited, c.waits);
        if (!c.waits) {
            EXPECT_EQ(laid, edited);
        }
        if (c.leaves) c.leaves(laid, edited);
    }
}

// Met before the channels, a hysteresis, comparator level, table or preset changed in the
// configuration memory before the read cannot tell the device's channel yet, so it waits and the
// read says so; met after the channels, it is laid. (The session reads the channels first where
// such a change waits to be laid.)
TEST(TAnalogSettingMap, TheConfigurationMemorysSettingsWaitForTheChannels) {
    LoadEnglishWith("");
    for (const TSetupEdit& edit : {EditNamed("input 1 hysteresis"), EditNamed("input 2 comparator levels"),
                                   EditNamed("table 1 entered with three points"), InputType(1, 0x92, true)}) {
        SCOPED_TRACE(edit.what);
        SettingMapRig rig{ProgramsAnalog, [&edit](TTOLKElement& e) {
                              DevicesAnalog(e);
                              DeviceConverting(1, atrNone)(e);
                              if (edit.deviceHolds) edit.deviceHolds(e);
                          }};
        const TDeviceImages device = ImagesOf(*rig.Holding());
        const std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
        edit.make(*unread);
        bool waited = false;
        LaidOverDevice(*unread, device, &waited);
        EXPECT_TRUE(waited);
        EXPECT_TRUE(MemChangeUnmet(unread->MemConfig));
        EXPECT_NE(HeldChangesText(*unread).find(MemoryNameText(kMemConfig)), std::string::npos) << HeldChangesText(*unread);
        rig.channelsFirst = true;
        EXPECT_EQ(LaidOverImages(rig, edit, device), EditedImages(rig, edit, device));
    }
}

}  // namespace VORNA_UNITY_ID
