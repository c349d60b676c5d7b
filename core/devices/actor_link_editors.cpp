#include "core/devices/actor_link_editors.h"

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"

int32_t OpenActorLinkEditor(const char* kind, TTOLKElement& owner, TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    if (!TxRec || !SensObj) return -1;
    // The editor works on the device that holds the record.
    TTOLKElement& Prvek = TxRec->Prvek ? *TxRec->Prvek : owner;
    return Ctx().settingsDialogs.OpenLinkEditor(kind, Prvek, *TxRec, *SensObj);
}
