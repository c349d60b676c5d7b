/*
 * Creates links for the design-frame relay, opens its dialogs and decides which transmitters may
 * drive it. Links go through the shared actor helpers and the relay link editor, while the grid
 * text takes action names from a fixed table instead of the language texts.
 */
#include "core/devices/actors/element_relay_design.h"

#include <array>

#include "core/devices/actor_link_editors.h"
#include "core/devices/actor_link_text.h"
#include "core/devices/actor_new_link.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"

namespace {

constexpr int32_t kFirstCode = 32;
constexpr std::array<const char*, 12> kActionNames = {
    "ON/OFF", "ON+OFF", "OFF+ON", "ON", "OFF", "PUSH", "TIMER", "TIMER/OFF", "TIMER+OFF", "ADDTIMER",
    "ADDTIMER/LTOFF", "ADDTIMER/OFF"};
constexpr int32_t kMajorVersionByte = 14;
constexpr int32_t kBaseBytesForVersion = 16;

}  // namespace

TTOLKElementRelayDesign::TTOLKElementRelayDesign(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKElement(AlngSoubor, nEct) {}

std::string TTOLKElementRelayDesign::ActionName(int32_t code) {
    // Code 32 is item 0, so 38 gives "TIMER" and 43 the last entry; anything outside the table,
    // negative offsets included, gives an empty name.
    const int32_t item = code - kFirstCode;
    if (item < 0 || item >= static_cast<int32_t>(kActionNames.size())) return {};
    return kActionNames[static_cast<size_t>(item)];
}

TTOLKTxRec* TTOLKElementRelayDesign::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    return NewActorTxRec(*this, Vystup, Vstup);
}

int32_t TTOLKElementRelayDesign::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenActorLinkEditor(kRelayLinkEditor, *this, TxRec, SensObj);
}

int32_t TTOLKElementRelayDesign::Nastaveni(bool Online, int32_t ObjIndex) {
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

int32_t TTOLKElementRelayDesign::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                           std::string& PopisFunkce) {
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce,
                         [](const TTOLKTxRec& rec) { return ActionName(static_cast<int32_t>(rec.GetFnc())); });
}

bool TTOLKElementRelayDesign::KompatibilniTyp(TTOLKObject* /*Kanal*/, TTOLKObject* InKanal) {
    if (!InKanal) return false;
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    // Types 0..3 need no version, 4..7 and 13 go on to the version test, and the rest, -1
    // included, are refused.
    if (type >= 0 && type <= 3) return true;
    if ((type < 4 || type > 7) && type != 13) return false;
    // The length is tested first, so byte 14 is read only from a base memory of at least 16 bytes;
    // a shorter one refuses these types.
    return MemBase.ByteCount() >= kBaseBytesForVersion && MemBase.Mem[kMajorVersionByte] >= kMajorVersionAllTypes;
}
