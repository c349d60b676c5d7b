#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/devices/transmitters/contact_config.h"
#include "core/devices/transmitters/contact_input_editor.h"
#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/setup/base_en_rules.h"
#include "core/setup/retr_choice.h"
#include "tests/core/devices/setting_map_rig.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TTOLKContactConfig;

constexpr uint8_t kProgramsInput[] = {0x41, 0xD4, 0x01, 0x0B, 0x00, 0x00};

// An eight-input contact transmitter as the program holds it before a read: every input an M1
// contact with transmission and repetition, period 11; settings and analyser bytes zero.
std::unique_ptr<TTOLKElement> ProgramsOctin() {
    auto e = MakeProjectDevice<TTOLKElementOctin>(0x860100, 8);
    e->ElementClassType = ectOctin;
    e->MemBase.Mem.assign(40, 0);
    e->MemBase.Mem[15] = 0x04;
    e->MemBase.Length = 40;
    e->MemConfig.Mem.assign(16, 0);
    e->MemConfig.Length = 16;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        o->ObjType = TTOLKElementOctin::kContactInputType;
        o->MemConfig.assign(std::begin(kProgramsInput), std::end(kProgramsInput));
    }
    return e;
}

// The device's own: manual control and programming allowed, invisible, the repeater on with group
// 421 as the first; analyser times 80, 100, 1000 and 1000 ms; every input acknowledged, NC,
// sending OFF only (send type 2), event type 2 with an extension word, period 50.
void DevicesOctin(TTOLKElement& e) {
    const uint8_t settings[] = {0x85, 0x00, 0x42, 0x34, 0xA1};
    std::copy(std::begin(settings), std::end(settings), e.MemBase.Mem.begin() + 27);
    const uint8_t analyser[] = {0x84, 0x05, 0x32, 0x32};
    std::copy(std::begin(analyser), std::end(analyser), e.MemConfig.Mem.begin() + TInpAnalyseCfg::kAddress);
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) o->MemConfig = {0x41, 0xDC, 0xA9, 0x32, 0x12, 0x34};
}

// A setup made through the dialog's engine, in advanced mode, and its OK.
TSetupEdit EngineChange(const char* what, const std::function<void(TTOLKElementSetupOctin&)>& edit,
                          const std::function<void(TTOLKElement&)>& deviceHolds = nullptr) {
    return {what,
            [edit](TTOLKElement& e) {
                TTOLKElementSetupOctin engine;
                engine.SetElementExt(&e, false, 0);
                engine.AdvanceMode = true;
                edit(engine);
                EXPECT_TRUE(engine.ApplyShadow(0xFFFF));
            },
            deviceHolds};
}

// The contact input dialog on input `index`: its edits and its Apply (to all inputs after it).
TSetupEdit InputChange(const char* what, int32_t index, const std::function<void(TContactInputEditor&)>& edit,
                         const std::function<void(TTOLKElement&)>& deviceHolds = nullptr, bool toAll = false) {
    return EngineChange(
        what,
        [=](TTOLKElementSetupOctin& engine) {
            TContactInputEditor editor;
            editor.Open(engine, index, false);
            edit(editor);
            editor.Apply(engine, toAll);
        },
        deviceHolds);
}

std::function<void(TContactInputEditor&)> Press(TContactBtn button) {
    return [button](TContactInputEditor& editor) { editor.Choose(button); };
}

// The device holds the flag clear on the inputs from `first` on.
std::function<void(TTOLKElement&)> DeviceWithout(uint32_t flag, int32_t first, int32_t last) {
    return [=](TTOLKElement& e) {
        for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
            if (o->Index < first || o->Index > last) continue;
            o->MemConfig[1] &= static_cast<uint8_t>(~(flag >> 16));
            o->MemConfig[2] &= static_cast<uint8_t>(~(flag >> 8));
        }
    };
}

void Analyser(TTOLKElementSetupOctin& engine, int32_t param, int32_t value) {
    TInpAnalyseCfg word{engine.GetInpAnCfg()};
    word.SetCfgValX(param, value);
    engine.SetInpAnCfg(word.Value);
}

}  // namespace

// Each setting the eight-input setup changes before the first read is the user's after it, every
// other the device's: the device box, the analyser's times, each field of an input, a new mode
// and a new pair with everything they start afresh.
TEST(OctinSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    SettingMapRig rig{ProgramsOctin, DevicesOctin};
    // Group 1234, second repeater, as the repeater list carries it.
    const int32_t entry1234 = (1234 << 5) | (1 << 3) | (1 << 1) | 0x20000;
    const std::vector<TSetupEdit> edits = {
        EngineChange("manual programming allowed",
                     [](TTOLKElementSetupOctin& s) { s.SetBM27BaseEn(*BaseEnCheckClick(s.BM27BaseEn(), kManProgTag, true)); },
                     [](TTOLKElement& e) { e.MemBase.Mem[27] = 0x89; }),
        EngineChange("manual control allowed",
                     [](TTOLKElementSetupOctin& s) {
                         s.SetBM27BaseEn(*BaseEnCheckClick(s.BM27BaseEn(), kManControlTag, true));
                     },
                     [](TTOLKElement& e) { e.MemBase.Mem[27] = 0x86; }),
        EngineChange("visible temporarily",
                     [](TTOLKElementSetupOctin& s) { s.SetBM27BaseEn(*BaseEnComboClick(s.BM27BaseEn(), kSearchModeTag, 2)); }),
        EngineChange("repeater on", [](TTOLKElementSetupOctin& s) { ClickRetrEntry(s, TRetrChoice::Sender::ActiveBox, true, 0); },
                     [](TTOLKElement& e) { e.MemBase.Mem[29] = 0x82; }),
        EngineChange("group 1234, second repeater",
                     [=](TTOLKElementSetupOctin& s) { ClickRetrEntry(s, TRetrChoice::Sender::List, false, entry1234); }),
        EngineChange("long time of the normal level 2 s", [](TTOLKElementSetupOctin& s) { Analyser(s, 2, 100); }),
        EngineChange("long time of the active level 500 ms", [](TTOLKElementSetupOctin& s) { Analyser(s, 3, 25); }),
        EngineChange("the recommended analyser times",
                     [](TTOLKElementSetupOctin& s) { s.SetInpAnCfg(TInpAnalyseCfg::kRecommended); }),
        InputChange("IN3 normally closed", 2, Press(cbNeg), DeviceWithout(C::kNeg, 2, 2)),
        InputChange("IN1 acknowledged", 0, Press(cbTxAck), DeviceWithout(C::kAck, 0, 0)),
        InputChange("IN2 without repetition", 1, Press(cbRepeat)),
        InputChange("IN4 transmission off", 3, Press(cbTxEn)),
        InputChange("IN5 sends OFF only", 4, Press(cbSType3)),
        InputChange("IN6 event type 1, which has no extension word", 5, Press(cbEvent2)),
        InputChange("IN7 period 40", 6, [](TContactInputEditor& e) { e.TrackChanged(40); }),
        InputChange("IN8 a push button (M2), started afresh", 7, Press(cbM2)),
        InputChange("IN3 and IN4 an M3 pair of contacts", 2,
                    [](TContactInputEditor& e) {
                        e.Choose(cbM3);
                        e.Choose(cbKind2A);
                    }),
        InputChange("IN5 acknowledged, applied to all after it", 4, Press(cbTxAck), DeviceWithout(C::kAck, 4, 7), true),
    };
    EXPECT_TRUE(rig.Check(edits)) << "a table that bit-by-bit laying would pass";
}

}  // namespace VORNA_UNITY_ID
