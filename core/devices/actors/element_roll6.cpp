/*
 * Supplies what is specific to a shutter drive and leaves the rest to the base element. Links are
 * created, edited and described by the shared shutter helpers. The setup runs the common checks
 * first and opens the dialog only when they return 0. The one name worked out here is the device
 * type of the one-channel family.
 */
#include "core/devices/actors/element_roll6.h"

#include "core/devices/actor_link_editors.h"
#include "core/devices/actor_link_text.h"
#include "core/devices/actors/shutter_links.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"

namespace {

constexpr int32_t kLabelDeviceType = 63;
constexpr int32_t kVariantByte = 13;
constexpr int32_t kVariantMax = 200;
constexpr uint32_t kVariantOther = 0xF0;

}  // namespace

TTOLKElementRoll6::TTOLKElementRoll6(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

std::string TTOLKElementRoll6::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    std::string result = TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    // The shift drops bit 15, so 0x240000 and 0x248000 both compare as 0x24 and the sub-type does
    // not affect the family test.
    if (LabelID == kLabelDeviceType && (GetFC(0xFF8000) >> 16) == kFamilyOneChannel) result = TypeName24();
    return result;
}

std::string TTOLKElementRoll6::TypeName24() {
    uint32_t variant = 0;
    // A shorter image leaves variant 0, which means a name without a variant suffix.
    if (MemBase.ByteCount() > 16) variant = MemBase.Mem[kVariantByte];
    // 200 is still looked up as itself; 201 to 255 all become 0xF0 and so share one key.
    if (variant > kVariantMax) variant = kVariantOther;
    const bool subType = GetFC(0x8000) != 0;
    const std::string key = std::string("FCS/FC24") + (subType ? "8" : "");
    const std::string combined = LngText(lngSoubor, key) + ", " + LngText(lngSoubor, key + "VF0");
    std::string name;
    if (variant > 0) name = LngTextDef(lngSoubor, key + "V" + IntToHexStrAnsi(variant, 2), "");
    else if (subType) name = LngTextDef(lngSoubor, key, "");
    else name = combined;
    // Whichever branch ran, an empty name is replaced by the combined text.
    return name.empty() ? combined : name;
}

TTOLKTxRec* TTOLKElementRoll6::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    return NewShutterTxRec(*this, Vystup, Vstup);
}

int32_t TTOLKElementRoll6::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenActorLinkEditor(kRollLinkEditor, *this, TxRec, SensObj);
}

int32_t TTOLKElementRoll6::Nastaveni(bool Online, int32_t ObjIndex) {
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

int32_t TTOLKElementRoll6::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                     std::string& PopisFunkce) {
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce,
                         [](const TTOLKTxRec& rec) { return ShutterFunctionText(rec, true); });
}
