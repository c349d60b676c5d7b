/*
 * Creates, edits and describes links that fire a timed output pulse. Width and delay use all ones
 * as the marker for "take the channel's value": NewSens writes it and the link text reads it back,
 * so the two must agree. PulseMaxTime stands apart from the links and reads the device's limit
 * from its configuration memory.
 */
#include "core/devices/actors/element_rpulse.h"

#include <algorithm>

#include "core/devices/actor_link_editors.h"
#include "core/devices/actor_link_text.h"
#include "core/devices/actor_new_link.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"

namespace {

constexpr int32_t kLabelObjectInfo = 256;
constexpr int32_t kTimeByte = 9;    // 24 bits, tenths; all ones: the channel's pulse width
constexpr int32_t kDelayByte = 12;  // 16 bits, tenths; all ones: the channel's delay
constexpr int32_t kOptionByte = 15;
constexpr uint32_t kOnlyHoldStates = 0x10;  // high nibble of byte 15

// Joins count bytes, highest first: 00 01 2C gives 300. The callers read at most three bytes, so
// the result is never negative and -1 stays free as a marker.
int32_t BigEndian(const TTOLKTxRec& rec, int32_t first, int32_t count) {
    uint32_t value = 0;
    for (int32_t i = first; i < first + count; ++i) value = (value << 8) | rec.GetRecData(i, 0xFF);
    return static_cast<int32_t>(value);
}

// Tenths as "<s>,<tenth>s": the grid's fixed format, whatever the user's separator.
std::string Tenths(int32_t tenths) { return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + "s"; }

std::string PulseFunctionText(const TTOLKTxRec& rec, const LanguageDocument* doc) {
    const auto code = static_cast<uint32_t>(rec.GetRecData(8, 0xFF));
    std::string text = LngText(doc, "TxFnc" + IntToHexStrAnsi(code, 2));
    // Bytes 9 to 13 are read as times only for the pulse function; another function gets its name
    // alone.
    if (rec.GetFnc() != TTOLKElementRPulse::kPulseFnc) return text;
    int32_t T = BigEndian(rec, kTimeByte, 3);
    int32_t D = BigEndian(rec, kDelayByte, 2);
    if (T == 0xFFFFFF) T = -1;
    if (D == 0xFFFF) D = -1;
    // With both times left to the channel no bracket is added. Otherwise a value from the link is
    // printed, "*" stands for the channel's own, and a delay of 0 is left out: D=15 with T=50
    // gives " (D:1,5s;T:5,0s)", D=0 with T=50 gives " (T:5,0s)".
    if (T != -1 || D != -1) {
        text += D > 0 ? " (D:" + Tenths(D) + ";" : D < 0 ? std::string(" (D:*;") : std::string(" (");
        text += T > 0 ? "T:" + Tenths(T) + ")" : T < 0 ? std::string("T:*)") : std::string(")");
    }
    if (rec.GetRecData(kOptionByte, 0xF0) == kOnlyHoldStates)
        text += " - " + LngText(nullptr, "Relay/Control/OnlyHoldStates");
    return text;
}

}  // namespace

TTOLKElementRPulse::TTOLKElementRPulse(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

std::string TTOLKElementRPulse::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID < kLabelObjectInfo) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    return LngTextDef(lngSoubor, "OBJTypes/OBJType01pinfo", "");
}

TTOLKTxRec* TTOLKElementRPulse::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(*this, Vystup, Vstup);
    if (!record) return nullptr;
    uint8_t* d = record->Data();
    if (!d) return record;
    d[8] = kPulseFnc;
    // Fills bytes 9 to 13, the end being exclusive: three for the width and two for the delay.
    std::fill(d + kTimeByte, d + kDelayByte + 2, uint8_t{0xFF});
    // Byte 4 depends on the transmitter's message type; types not listed keep what NewActorTxRec
    // put there.
    switch (record->GetMsgType()) {
    case 4:
    case 7: d[4] = 0x0C; break;
    case 5:
    case 6: d[4] = 0x80; break;
    default: break;
    }
    return record;
}

int32_t TTOLKElementRPulse::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenActorLinkEditor(kRPulseLinkEditor, *this, TxRec, SensObj);
}

int32_t TTOLKElementRPulse::Nastaveni(bool Online, int32_t /*ObjIndex*/) {
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, kNoStartChannel);
}

int32_t TTOLKElementRPulse::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                      std::string& PopisFunkce) {
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce,
                         [this](const TTOLKTxRec& rec) { return PulseFunctionText(rec, lngSoubor); });
}

bool TTOLKElementRPulse::KompatibilniTyp(TTOLKObject* /*Kanal*/, TTOLKObject* InKanal) {
    if (!InKanal) return false;
    // An input that has a parent is typed by that parent, otherwise by itself. A negative type is
    // refused below.
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    return type >= 0 && type <= 7;
}

int32_t PulseMaxTime(const TTOLKElement* Prvek) {
    // Three bytes are read, so an image of two or fewer gets the default. Bytes 00 00 64 give 100
    // tenths, which is 10.0 s.
    if (!Prvek || Prvek->MemConfig.ByteCount() <= 2) return TTOLKElementRPulse::kDefaultPulseMaxTime;
    const std::vector<uint8_t>& m = Prvek->MemConfig.Mem;
    const int32_t reported = (m[0] << 16) | (m[1] << 8) | m[2];
    return reported > 0 ? reported : TTOLKElementRPulse::kDefaultPulseMaxTime;
}
