#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/devices/counter_formats.h"
#include "core/devices/counter_setup_rows.h"
#include "core/devices/device_setup_bytes.h"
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
// quantity at 1000 : 1 in kWh, with transmission off at the 30 s spacing; object 1 sends IN2's
// button with transmission at the 15 s spacing, acknowledged, ratio 2, without repetition.
void DevicesCounter(TTOLKElement& e) {
    const uint8_t settings[] = {0x85, 0x00, 0x42, 0x34, 0xA1};
    std::copy(std::begin(settings), std::end(settings), e.MemBase.Mem.begin() + 27);
    e.MemBase.Mem[kCntBaseWizard] = 0x40;
    e.MemBase.Mem[kCntBaseWizard + 1] = 0x0F;
    e.ObjectOfIndex(0)->MemConfig = {0x55, 0xCC, 0xA5, 0x00, 0x00, 0x7A, 0xC4, 0x34, 0x03};
    e.ObjectOfIndex(1)->MemConfig = {0x55, 0xD8, 0x49, 0x00, 0x00, 0x00, 0x40, 0x15, 0x0C};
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

std::function<void(TCounterRow&)> Control(int32_t control, int32_t v, bool checked = false) {
    return [=](TCounterRow& row) { ApplyCounterControl(row, control, v, checked); };
}

// What the device box shows and keeps, as the dialog reads it from the image.
struct TCounterBox {
    bool control, prog;
    int32_t item;
    int32_t retr;
    uint16_t wizard;
};

TSetupEdit BoxChange(const char* what, const std::function<void(TCounterBox&)>& edit,
                       const std::function<void(TTOLKElement&)>& deviceHolds = nullptr) {
    return {what,
            [=](TTOLKElement& e) {
                const uint8_t mode = BaseByte(e.MemBase, kBaseModeByte);
                TCounterBox box{(mode & 0x01) != 0, (mode & 0x04) != 0, mode / 64 - 1, ReadRetrCfgData(e.MemBase),
                                ReadCounterWizard(e.MemBase)};
                edit(box);
                WriteCounterBase(e.MemBase, box.control, box.prog, box.item, box.retr, box.wizard);
            },
            deviceHolds};
}

}  // namespace

// Each setting the pulse counter setup changes before the first read is the user's after it,
// every other the device's: a gate, an output or a counted input chosen keeps the device's
// other parts of a counting mode, a mode that stops or starts counting is one value, and
// transmission switched on takes its spacing along.
TEST(CounterSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsCounter, DevicesCounter};
    const std::vector<TSetupEdit> edits = {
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
        BoxChange("group 1234, second repeater",
                  [](TCounterBox& b) {
                      ClickRetrEntry(b.retr, TRetrChoice::Sender::List, false, (1234 << 5) | (1 << 3) | (1 << 1) | 0x20000);
                  }),
        BoxChange("the electrical template's word", [](TCounterBox& b) { b.wizard = 0xFF31; }),
    };
    EXPECT_TRUE(rig.Check(edits)) << "a table that bit-by-bit laying would pass";
}

}  // namespace VORNA_UNITY_ID
