/*
 * Creates, edits and describes the links that set a valve's output level. NewSens and
 * KompatibilniTyp both classify the input through TransmitterType, so an input is judged the same
 * way when it is offered and when its link is built. A new link starts from the common actor
 * record, and only the bytes that depend on the input are then changed.
 */
#include "core/devices/actors/element_valve.h"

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

constexpr uint8_t kFullLevel = 200;
constexpr uint8_t kDirect = 0x5E;
constexpr uint8_t kOnPlusOff = 0x51;

// The parent, when there is one, decides the type; an input without a parent answers for itself.
int32_t TransmitterType(TTOLKObject& input) {
    return input.Parent ? input.Parent->DejTyp(&input, false) : input.DejTyp(false);
}

}  // namespace

TTOLKElementValve::TTOLKElementValve(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

TTOLKTxRec* TTOLKElementValve::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(*this, Vystup, Vstup);
    if (!record) return nullptr;
    uint8_t* d = record->Data();
    if (!d) return record;
    d[9] = kFullLevel;
    // Types not listed keep the function and press bytes of the common record; only the level was
    // set for them.
    switch (TransmitterType(*Vstup)) {
    case 4: d[8] = kDirect; break;
    case 5:
        // Types 5 and 6 share the function but not bytes 4 to 6, so the two cases cannot be
        // merged.
        d[4] = 0x90, d[5] = 0x00, d[6] = 0x05;
        d[8] = kOnPlusOff;
        break;
    case 6:
        d[4] = 0x94, d[5] = 0x0A, d[6] = 0x00;
        d[8] = kOnPlusOff;
        break;
    default: break;
    }
    return record;
}

int32_t TTOLKElementValve::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenActorLinkEditor(kValveLinkEditor, *this, TxRec, SensObj);
}

int32_t TTOLKElementValve::Nastaveni(bool Online, int32_t ObjIndex) {
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

int32_t TTOLKElementValve::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                     std::string& PopisFunkce) {
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce, [this](const TTOLKTxRec& rec) {
        // The key is the function code as two hex digits: 0x51 looks up "TxFnc51".
        return LngText(lngSoubor, "TxFnc" + IntToHexStrAnsi(static_cast<uint32_t>(rec.GetFnc()), 2));
    });
}

bool TTOLKElementValve::KompatibilniTyp(TTOLKObject* /*Kanal*/, TTOLKObject* InKanal) {
    if (!InKanal) return false;
    const int32_t type = TransmitterType(*InKanal);
    return (type >= 0 && type <= 7) || type == 13;
}
