/*
 * Connects the design-frame shutter drive to the shared shutter link helpers and to its own setup
 * dialog. Creating, editing and describing a link each pass straight through to a helper, so a
 * change to those helpers also reaches this drive.
 */
#include "core/devices/actors/element_roll_design.h"

#include "core/devices/actor_link_editors.h"
#include "core/devices/actor_link_text.h"
#include "core/devices/actors/shutter_links.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"

TTOLKElementRollDesign::TTOLKElementRollDesign(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

TTOLKTxRec* TTOLKElementRollDesign::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    return NewShutterTxRec(*this, Vystup, Vstup);
}

int32_t TTOLKElementRollDesign::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenActorLinkEditor(kRollLinkEditor, *this, TxRec, SensObj);
}

int32_t TTOLKElementRollDesign::Nastaveni(bool Online, int32_t /*ObjIndex*/) {
    // Any non-zero code goes back to the caller unchanged and the dialog is not opened. The
    // channel argument is ignored, whatever the caller passes.
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, kNoStartChannel);
}

int32_t TTOLKElementRollDesign::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                          std::string& PopisFunkce) {
    // The design frame has no Direct settings that could be invalid.
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce,
                         [](const TTOLKTxRec& rec) { return ShutterFunctionText(rec, false); });
}
