/*
 * Turns the configuration bytes of a counter object into its texts, message type and panel setup.
 * Channel queries first check that the object is of the counter type, then read its mode, display
 * code or unit from MemConfig. CntSensType supplies the display code to both ChannelSens and the
 * state text. Nastaveni opens the dialog only after the common checks have passed.
 */
#include "core/devices/transmitters/element_counter.h"

#include "core/devices/counter_formats.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kLabelDeviceInfo = 255;
constexpr int32_t kLabelObjectInfo = 256;
constexpr int32_t kFlagsByte = 6;

bool IsCounterObject(const TTOLKObject* o) { return o && o->ObjType == kCounterObjType; }

// The object must not be null; ChannelSens rules that out first. An index other than 0 gets the
// path of the second input.
std::string InputPath(const TTOLKObject* o) { return o->Index == 0 ? "T2CNT/SensIn1/" : "T2CNT/SensIn2/"; }

}  // namespace

int32_t CntSensType(const TTOLKObject* obj) {
    // The length check must precede CounterDisplayCode, which thus never receives fewer than
    // kCounterCfgMin bytes from here.
    if (!obj || obj->DejTyp(true) != kCounterObjType || obj->MemConfig.size() < kCounterCfgMin) return 0;
    return CounterDisplayCode(obj->MemConfig);
}

TTOLKElementCounter::TTOLKElementCounter(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementCounter::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID == kLabelDeviceInfo) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    // The object index is the label less 256, so 257 asks for object 1. An index without an object
    // falls back to the common name.
    if (LabelID >= kLabelObjectInfo) {
        const TTOLKObject* o = ObjectOfIndex(LabelID - kLabelObjectInfo);
        if (!o) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
        return LngText(lngSoubor, CounterMode(o->MemConfig) == 1 ? "OBJTypes/OBJType41info" : "OBJTypes/OBJType55info");
    }
    // The label is asked for without description or prefix, so that an empty answer can trigger
    // the default. Labels 2 and 3 have no default and may come back empty.
    if (LabelID >= 0 && LabelID <= 3 && Popis) {
        std::string text = TTOLKElement::Nazev(LabelID, false, false, false);
        if (text.empty() && LabelID == 0) text = LngText(lngSoubor, "Base/Config/Channel1");
        if (text.empty() && LabelID == 1) text = LngText(lngSoubor, "Base/Config/Channel2");
        return text;
    }
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

int32_t TTOLKElementCounter::Nastaveni(bool Online, int32_t ObjIndex) {
    bool online = Online;
    if (const int32_t refused = NastaveniEx(online, false); refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, online, ObjIndex);
}

int32_t TTOLKElementCounter::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (ObjMsgType) return IsCounterObject(Kanal) ? kCounterObjType : 0;
    // An object of another type or with fewer than three configuration bytes gives -1 before the
    // mode is read.
    if (!IsCounterObject(Kanal) || Kanal->MemConfig.size() < 3) return -1;
    return CounterMsgType(CounterMode(Kanal->MemConfig));
}

std::string TTOLKElementCounter::DejPopisStavuKanalu(const TTOLKObject* Kanal,
                                                     const std::vector<uint8_t>& LastMsgData, int32_t DataLength) {
    if (!IsCounterObject(Kanal)) return "?";
    // The panel class reads a copy of its own, never the caller's message.
    const std::vector<uint8_t> message = LastMsgData;
    // The mask clears bits 8 to 11 of the display code for the text only; ChannelSens passes the
    // code whole. The cast is needed because the panel class takes a non-const object.
    std::string text = TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(Kanal), message, DataLength,
                                                            CntSensType(Kanal) & ~0xF00, "BASE/Sens/");
    text += " {";
    // Both the stated length and the real size must reach byte 6, so a message of six bytes leaves
    // the braces empty.
    if (DataLength > kFlagsByte && LastMsgData.size() > kFlagsByte)
        text += CounterConditionFlags(Kanal->Index, LastMsgData[kFlagsByte]);
    return text + "}";
}

std::optional<TTxChannelSens> TTOLKElementCounter::ChannelSens(const TTOLKObject* Kanal) {
    if (!IsCounterObject(Kanal)) return std::nullopt;
    return TTxChannelSens{CntSensType(Kanal), InputPath(Kanal), std::nullopt};
}

std::optional<TSensPanelSetup> TTOLKElementCounter::SensPanelSetup(TTOLKObject* ASensObj) {
    std::optional<TSensPanelSetup> setup = TTOLKTransmitterElement::SensPanelSetup(ASensObj);
    if (!setup) return setup;
    const std::vector<uint8_t>& cfg = ASensObj->MemConfig;
    // A configuration too short to hold the unit byte is treated as unit code 0.
    setup->UnitText = UnitCodeToStr(cfg.size() > kCntCfgUnit ? cfg[kCntCfgUnit] : 0, kUnitTextUnit | kUnitTextPrefix);
    return setup;
}
