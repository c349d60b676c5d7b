#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/devices/counter_formats.h"
#include "core/devices/counter_setup_rows.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/transmitters/counter_templates.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/setup/retr_choice.h"
#include "tests/core/devices/setting_map_rig.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// A pulse counter as the program holds it before a read: the factory configurations (object 0
// counts IN1 always and sends the count, object 1 reports IN1's contact), settings bytes zero.
std::unique_ptr<TTOLKElement> ProgramsCounter() {
    auto e = MakeProjectDevice<TTOLKElementCounter>(0x8D0100, 2);
    e->ElementClassType = ectTCnt;
    e->MemBase.Mem.assign(40, 0);
    e->MemBase.Length = 40;
    const Bytes configs[] = {{0x55, 0xD4, 0xD1, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x0C},
                             {0x55, 0xD4, 0xC5, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x0C}};
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        o->ObjType = kCounterObjType;
        o->MemConfig = configs[o->Index];
    }
    return e;
}

// The device's own: manual programming and control allowed, invisible, the repeater on with group 421 as
// the first, the water template's word; object 0 counts IN1 while IN2 is passive and sends the
// quantity at about 1000 : 1 in kWh, with transmission off at the 30 s spacing; object 1 sends
// IN2's button with transmission at the 15 s spacing, acknowledged, ratio about 2, without
// repetition. Each byte of the ratios differs from the program's, so that a ratio of the program
// with one byte of the device's is among the images a change is laid over.
void DevicesCounter(TTOLKElement& e) {
    const uint8_t settings[] = {0x85, 0x00, 0x42, 0x34, 0xA1};
    std::copy(std::begin(settings), std::end(settings), e.MemBase.Mem.begin() + 27);
    e.MemBase.Mem[kCntBaseWizard] = 0x40;
    e.MemBase.Mem[kCntBaseWizard + 1] = 0x0F;
    e.ObjectOfIndex(0)->MemConfig = {0x55, 0xCC, 0xA5, 0x12, 0x34, 0x7A, 0xC4, 0x34, 0x03};
    e.ObjectOfIndex(1)->MemConfig = {0x55, 0xD8, 0x49, 0x56, 0x78, 0x00, 0x40, 0x15, 0x0C};
}

// The dialog's OK after a control of one object's group changed its row: both rows written.
TSetupEdit RowChange(const char* what, int32_t obj, const std::function<void(TCounterRow&)>& edit,
                       const std::function<void(TTOLKElement&)>& deviceHolds = nullptr) {
    return {what,
            [=](TTOLKElement& e) {
                TCounterRows rows;
                for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) rows[o->Index] = TCounterRow::Of(o->MemConfig);
                edit(rows[obj]);
                for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) WriteCounterRow(*o, rows[o->Index]);
            },
            deviceHolds};
}

// A list or box of the group chosen. The gate and output lists are disabled until the input
// counts: there the user first chooses counting its own input, as the program's object 1 counts.
std::function<void(TCounterRow&)> Control(int32_t control, int32_t v, bool checked = false) {
    return [=](TCounterRow& row) {
        if ((control == ccGate || control == ccOutput) && !CounterCounts(row.Mode())) ApplyCounterControl(row, ccMode, 4, false);
        ApplyCounterControl(row, control, v, checked);
    };
}

// What the device box shows and keeps, as the dialog reads it from the image.
struct TCounterBox {
    bool control, prog;
    int32_t item;
    int32_t retr;
    uint16_t wizard;
    bool templateLoaded = false;
};

TSetupEdit BoxChange(const char* what, const std::function<void(TCounterBox&)>& edit,
                       const std::function<void(TTOLKElement&)>& deviceHolds = nullptr) {
    return {what,
            [=](TTOLKElement& e) {
                const uint8_t mode = BaseByte(e.MemBase, kBaseModeByte);
                TCounterBox box{(mode & 0x01) != 0, (mode & 0x04) != 0, mode / 64 - 1, ReadRetrCfgData(e.MemBase),
                                ReadCounterWizard(e.MemBase)};
                edit(box);
                WriteCounterBase(e.MemBase, box.control, box.prog, box.item, box.retr, box.wizard, box.templateLoaded);
            },
            deviceHolds};
}

// A template chosen from the list (its data; 0 for none) and OK: both rows take the template's
// bytes and the template word is written with the device box.
TSetupEdit TemplateChange(const char* what, uint16_t data) {
    return {what, [=](TTOLKElement& e) {
                const TCounterTemplate* t = (data & 0xFF) != 0 ? CounterTemplateOfId(data & 0xFF) : nullptr;
                if (t) {
                    TCounterRows rows;
                    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) rows[o->Index] = TCounterRow::Of(o->MemConfig);
                    ApplyCounterTemplate(rows, *t);
                    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) WriteCounterRow(*o, rows[o->Index]);
                }
                BoxChange("", [t, data](TCounterBox& b) {
                    b.wizard = t && !t->Factory ? data : 0;
                    b.templateLoaded = t != nullptr;
                }).make(e);
            }};
}

// The dialog's OK with the device box taken as shown: an image the setup could have written.
void CounterOk(TTOLKElement& e) { BoxChange("", [](TCounterBox&) {}).make(e); }

// Object 1 counts its own input with the gate active: on a device whose input is in a mode that
// does not count, counting its own input is chosen first, as the gate list is disabled until it is.
TSetupEdit OwnInputGateActive() {
    return RowChange("object 1 counts its own input while the gate is active", 0, Control(ccGate, 12));
}

// The edits of the pulse counter setup each table lays over the device's own bytes.
std::vector<TSetupEdit> CounterEdits() {
    return {
        RowChange("object 1 counts while the gate is active", 0, Control(ccGate, 12)),
        RowChange("object 1 sends the quantity", 0, Control(ccOutput, 1),
                  [](TTOLKElement& e) { e.ObjectOfIndex(0)->MemConfig[kCntCfgMode] = 0xA1; }),
        RowChange("object 1 counts the other input", 0, Control(ccMode, 6)),
        RowChange("object 1 reports its contact", 0, Control(ccMode, 1)),
        RowChange("object 2 counts its own input", 1, Control(ccMode, 4)),
        RowChange("object 1 ratio 1 : 10", 0,
                  [](TCounterRow& row) {
                      Bytes bytes = row.Bytes();
                      SetCounterRatio(bytes, 10.0F);
                      row = TCounterRow::Of(bytes);
                  }),
        RowChange("object 1 prefix", 0, Control(ccPrefix, 0x40)),
        RowChange("object 1 unit", 0, Control(ccUnit, 0x05)),
        RowChange("object 1 transmission on at the 30 s spacing", 0, Control(ccTransmission, 0x90)),
        RowChange("object 2 transmission off", 1, Control(ccTransmission, 0)),
        RowChange("object 1 without repetition", 0, Control(ccRepeat, -1, false)),
        RowChange("object 2 acknowledged", 1, Control(ccAck, -1, true),
                  [](TTOLKElement& e) { e.ObjectOfIndex(1)->MemConfig[kCntCfgFlags] &= ~0x08; }),
        BoxChange("manual programming allowed", [](TCounterBox& b) { b.prog = true; }, [](TTOLKElement& e) { e.MemBase.Mem[27] = 0x89; }),
        BoxChange("visible temporarily", [](TCounterBox& b) { b.item = 2; }),
        BoxChange("repeater on", [](TCounterBox& b) { ClickRetrEntry(b.retr, TRetrChoice::Sender::ActiveBox, true, 0); },
                  [](TTOLKElement& e) { e.MemBase.Mem[29] = 0x82; }),
        // The list is disabled until the repeater is switched on.
        BoxChange("repeater on, group 1234, second repeater",
                  [](TCounterBox& b) {
                      ClickRetrEntry(b.retr, TRetrChoice::Sender::ActiveBox, true, 0);
                      ClickRetrEntry(b.retr, TRetrChoice::Sender::List, false, (1234 << 5) | (1 << 3) | (1 << 1) | 0x20000);
                  }),
        BoxChange("the electrical template's word", [](TCounterBox& b) { b.wizard = 0xFF31; }),
    };
}

// The edits no table made before: the modes that do not count, a counting mode chosen with its
// gate and output, each template.
std::vector<TSetupEdit> MoreCounterEdits() {
    return {
        RowChange("object 1 without a mode", 0, Control(ccMode, 0)),
        RowChange("object 2 reports its contact", 1, Control(ccMode, 1)),
        RowChange("object 2 counts the other input", 1, Control(ccMode, 6)),
        OwnInputGateActive(),
        RowChange("object 1 counts while the gate is passive", 0, Control(ccGate, 8)),
        RowChange("object 2 counts its own input, gate passive, sending the quantity", 1,
                  [](TCounterRow& row) {
                      ApplyCounterControl(row, ccMode, 4, false);
                      ApplyCounterControl(row, ccGate, 8, false);
                      ApplyCounterControl(row, ccOutput, 1, false);
                  }),
        RowChange("object 2 transmission on at the 60 s spacing", 1, Control(ccTransmission, 0xD0)),
        TemplateChange("no template", 0x0000),
        TemplateChange("the factory template", 0x00FF),
        TemplateChange("template 01", 0xFF01),
        TemplateChange("the electrical template", 0xFF31),
        TemplateChange("the water template in litres", 0x0F40),
        TemplateChange("the water template in cubic metres", 0x0F41),
    };
}

// The device's rows other than the electrical template's where the program's rows hold the
// template's already (object 0's spacing, object 1's display code): picked on the program's rows,
// the template changes nothing there; on the device's it writes them.
TDeviceImages DeviceBesideTheTemplate() {
    TDeviceImages images = ImagesOf(*SettingMapRig{ProgramsCounter, DevicesCounter}.Holding());
    images.channels[0] = {0x55, 0xD4, 0xA5, 0x00, 0x00, 0x7A, 0x44, 0x34, 0x03};
    images.channels[1] = {0x55, 0xD4, 0x49, 0x00, 0x00, 0x00, 0x40, 0x15, 0x0D};
    return images;
}

// The device in each mode of either object, with transmission switched either way, and holding
// each template.
std::vector<TDeviceImages> CounterVariants() {
    const std::unique_ptr<TTOLKElement> device = SettingMapRig{ProgramsCounter, DevicesCounter}.Holding();
    const TDeviceImages own = ImagesOf(*device);
    std::vector<TDeviceImages> variants;
    for (int32_t F = 0; F <= kCntModeBits; ++F) {
        TDeviceImages v = own;
        for (size_t obj = 0; obj < 2; ++obj) {
            TCounterRow row = TCounterRow::Of(v.channels[obj]);
            row.SetMode(obj == 0 ? F : kCntModeBits - F);
            v.channels[obj] = row.Bytes();
        }
        variants.push_back(v);
        for (Bytes& channel : v.channels) channel[kCntCfgFlags] ^= kCntTransmit;
        variants.push_back(v);
    }
    variants.push_back(DeviceBesideTheTemplate());
    for (const TCounterTemplate& t : CounterTemplates()) {
        if (!*t.Cfg0) continue;
        TDeviceImages v = own;
        TCounterRows rows{TCounterRow::Of(v.channels[0]), TCounterRow::Of(v.channels[1])};
        ApplyCounterTemplate(rows, t);
        for (size_t obj = 0; obj < 2; ++obj) v.channels[obj] = rows[obj].Bytes();
        v.base[kCntBaseWizard] = static_cast<uint8_t>(t.Data);
        v.base[kCntBaseWizard + 1] = static_cast<uint8_t>(t.Data >> 8);
        variants.push_back(v);
    }
    return variants;
}

// The device image with object 1's configuration byte 2 as given.
TDeviceImages DeviceWithMode(uint8_t mode) {
    TDeviceImages images = ImagesOf(*SettingMapRig{ProgramsCounter, DevicesCounter}.Holding());
    images.channels[0][kCntCfgMode] = mode;
    return images;
}

}  // namespace

// Each setting the pulse counter setup changes before the first read is the user's after it,
// every other the device's: a gate, an output or a counted input chosen keeps the device's
// other parts of a counting mode, a mode that stops or starts counting is one value, and
// transmission switched on takes its spacing along.
TEST(CounterSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsCounter, DevicesCounter};
    EXPECT_TRUE(rig.Check(CounterEdits())) << "a table that bit-by-bit laying would pass";
}

// Each edit, laid over the device in every mode of either input, holding each template, and over
// random devices, is what the same edit makes on the device's bytes, or waits where that moves a
// setting the user did not change; over the device of the table it is laid.
TEST(CounterSettingMap, EachEditIsLaidOverDevicesInEveryMode) {
    SettingMapRig rig{ProgramsCounter, DevicesCounter};
    std::vector<TSetupEdit> edits = CounterEdits();
    for (TSetupEdit& edit : MoreCounterEdits()) edits.push_back(std::move(edit));
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, CounterVariants(), 60, CounterOk}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(edits[i].what);
        EXPECT_GT(tallies[i].laid, 0);
        EXPECT_TRUE(LaidOverImages(rig, edits[i], ImagesOf(*rig.Holding(&edits[i])))) << "waits over the table's device";
    }
}

// The device's input in a button mode, the program's counting: the gate chosen with the input
// counting its own input, laid over the device's mode, would make a mode counting the other input
// (byte 2 $F9). It is what the choice makes on the device's bytes ($F1), or waits.
TEST(CounterSettingMap, AGateChosenOverAModeThatDoesNotCountIsNoOtherInput) {
    SettingMapRig rig{ProgramsCounter, DevicesCounter};
    const TSetupEdit edit = OwnInputGateActive();
    const TDeviceImages device = DeviceWithMode(0xC9);
    ASSERT_EQ(rig.NeverRead()->ObjectOfIndex(0)->MemConfig[kCntCfgMode], 0xD1);
    const TDeviceImages edited = EditedImages(rig, edit, device);
    EXPECT_EQ(edited.channels[0][kCntCfgMode], 0xF1);
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    if (laid) {
        EXPECT_EQ(*laid, edited);
    }
    EXPECT_FALSE(laid && laid->channels[0][kCntCfgMode] == 0xF9) << "counts the other input";
}

// The electrical template picked where the program's rows hold its spacing and display code: laid
// over the device's other ones, the rows are the template's whole, as the pick makes them on the
// device's bytes; setting by setting the device would keep its own where the pick changed nothing.
TEST(CounterSettingMap, ATemplateIsLaidWholeWhereTheProgramHeldSomeOfIt) {
    SettingMapRig rig{ProgramsCounter, DevicesCounter};
    const TSetupEdit edit = TemplateChange("the electrical template", 0xFF31);
    const TDeviceImages device = DeviceBesideTheTemplate();
    const TDeviceImages edited = EditedImages(rig, edit, device);
    ASSERT_EQ(rig.NeverRead()->ObjectOfIndex(1)->MemConfig[kCntCfgPanel], edited.channels[1][kCntCfgPanel]);
    ASSERT_NE(device.channels[1][kCntCfgPanel], edited.channels[1][kCntCfgPanel]);
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    ASSERT_TRUE(laid);
    for (size_t obj = 0; obj < 2; ++obj) EXPECT_EQ(HexOf(laid->channels[obj]), HexOf(edited.channels[obj])) << "object " << obj + 1;
}

// The water template picked where the program's object 2 holds the template's row whole (the
// factory row): the pick changes nothing of object 2 on the program's bytes, yet on the device's
// bytes it writes the template's row. The row the setup loaded a template into is the template's
// (and what was chosen after it) over the device's row, so the read gives the template's row
// there; setting by setting it kept the device's own.
TEST(CounterSettingMap, ATemplateIsLaidOnARowTheProgramHeldWhole) {
    SettingMapRig rig{ProgramsCounter, DevicesCounter};
    const TSetupEdit edit = TemplateChange("the water template in litres", 0x0F40);
    const TDeviceImages device = ImagesOf(*rig.Holding());
    const TDeviceImages edited = EditedImages(rig, edit, device);
    ASSERT_EQ(rig.NeverRead()->ObjectOfIndex(1)->MemConfig, edited.channels[1]);
    ASSERT_NE(device.channels[1], edited.channels[1]);
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    ASSERT_TRUE(laid);
    EXPECT_EQ(*laid, edited);
}

// A template picked and then a control of a row chosen, in one dialog: on the device's bytes the
// row is the template's with the choice, whatever the device's row held. Where the program's row
// held the template's bytes already, the change is the choice alone: laid setting by setting the
// device's row kept its own settings beside it.
TEST(CounterSettingMap, AChoiceAfterATemplateIsLaidWithTheTemplatesRow) {
    struct Case {
        const char* what;
        uint16_t data;
        int32_t obj;
        std::function<void(TCounterRow&)> choice;
    };
    const Case cases[] = {
        {"the water template, then object 2 acknowledged", 0x0F40, 1, Control(ccAck, -1, true)},
        {"the water template in cubic metres, then object 2 without repetition", 0x0F41, 1, Control(ccRepeat, -1, false)},
        {"the electrical template, then object 1's prefix", 0xFF31, 0, Control(ccPrefix, 0x40)},
    };
    SettingMapRig rig{ProgramsCounter, DevicesCounter};
    const TDeviceImages device = ImagesOf(*rig.Holding());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TSetupEdit edit{c.what, [&c](TTOLKElement& e) {
                                  TCounterRows rows;
                                  for (TTOLKObject* o = e.Objects.get(); o; o = o->Next())
                                      rows[o->Index] = TCounterRow::Of(o->MemConfig);
                                  ApplyCounterTemplate(rows, *CounterTemplateOfId(c.data & 0xFF));
                                  c.choice(rows[c.obj]);
                                  for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) WriteCounterRow(*o, rows[o->Index]);
                                  BoxChange("", [&c](TCounterBox& b) { b.wizard = c.data; }).make(e);
                              }};
        const TDeviceImages edited = EditedImages(rig, edit, device);
        const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
        ASSERT_TRUE(laid);
        EXPECT_EQ(*laid, edited);
    }
}

// The repeater the device holds off as $81, the program as $82, switched on: the box writes $42,
// on the device's bytes as on the program's; laid over the device's byte bit by bit it would be
// $41, which reads as off.
TEST(CounterSettingMap, TheRepeaterSwitchedOnIsOnOverTheDevicesOwnOff) {
    SettingMapRig rig{[] {
                          std::unique_ptr<TTOLKElement> e = ProgramsCounter();
                          e->MemBase.Mem[kBaseRetrActiveByte] = 0x82;
                          return e;
                      },
                      [](TTOLKElement& e) {
                          DevicesCounter(e);
                          e.MemBase.Mem[kBaseRetrActiveByte] = 0x81;
                      }};
    const TSetupEdit edit = CounterEdits()[14];
    ASSERT_EQ(edit.what, "repeater on");
    const TDeviceImages device = ImagesOf(*rig.Holding());
    EXPECT_EQ(EditedImages(rig, edit, device).base[kBaseRetrActiveByte], 0x42);
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    ASSERT_TRUE(laid);
    EXPECT_EQ(HexOf(laid->base), HexOf(EditedImages(rig, edit, device).base));
}

}  // namespace VORNA_UNITY_ID
