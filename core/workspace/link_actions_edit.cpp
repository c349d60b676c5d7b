// The link actions' edit step: the dialog that fits the record, and what a confirmed or a
// cancelled dialog leaves behind.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/link_action_rules.h"
#include "core/model/list_membership.h"
#include "core/model/message_port.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/link_actions.h"
#include "core/workspace/link_actions_call.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/main_window_shell.h"

namespace {

constexpr int32_t kNotConfirmed = 2;
constexpr int32_t kLFBFamily = 0x040000;
constexpr int32_t kProjectLists = 15;
constexpr int32_t kAddRssi = 0x80;

const char* const kDialogFailed = "Failed to display the dialog!";

bool IsLFBID(int32_t id) { return (ConvertVirtualIDtoFull(id) & 0xFF0000) == kLFBFamily; }

std::vector<uint8_t> RecordBytes(const TTOLKTxRec& rec) {
    const uint8_t* d = rec.Data();
    return d ? std::vector<uint8_t>(d, d + rec.Length()) : std::vector<uint8_t>();
}

}  // namespace

bool TLinkActions::EditStep(TCall& call) {
    TTOLKTxRec* rec = call.current;
    TTOLKElement* owner = rec ? rec->Prvek : nullptr;
    if (!rec || !owner) return true;
    TTOLKKernel* kernel = core_.RFKernel.get();
    const int32_t txID = rec->GetID();
    const int32_t msgType = rec->GetMsgType();
    int32_t result = kNotConfirmed;
    // What the record holds before its dialog: a dialog closed over it as it was (OK without an
    // edit, Cancel) changes nothing and marks no project changed.
    const std::vector<uint8_t> bytesBefore = RecordBytes(*rec);
    const int32_t stateBefore = rec->State;
    const bool createdBefore = call.created;
    const bool replacedBefore = call.replaced && call.replaced->record == rec;

    if (call.flags & lafRecOBJPair) {
        // The partner of an object link is the transmitter device's object named by byte 4.
        TTOLKObject* named = kernel ? kernel->HledejID(txID) : nullptr;
        TTOLKElement* partnerDevice = named ? named->Parent : nullptr;
        const uint8_t* d = rec->Data();
        TTOLKObject* partner = partnerDevice && d ? partnerDevice->ObjectOfIndex(d[4] & 0x0F) : nullptr;
        try {
            result = owner->SensEdit(rec, partner);
        } catch (const std::exception&) {
            LinkActionMessage(kDialogFailed, "", MB_OK | MB_ICONERROR);
            result = kNotConfirmed;
        }
    } else {
        TTOLKObject* txObj = IsLFBID(txID) ? owner->GetLFBObject(txID, false) : kernel ? kernel->HledejID(txID) : nullptr;
        TTOLKElement* txDevice = txObj ? (txObj->Parent ? txObj->Parent : owner) : nullptr;
        if (!txDevice || !txDevice->IsInArray(kProjectLists)) {
            // A record made or changed by this call is not left half done behind the offer.
            UndoRecord(call);
            OfferToProject(txID, msgType);
            return false;
        }
        result = ShowRecordDialog(call, *owner, *rec, txObj);
    }

    bool changed = false;
    if (result == mrOk) {
        if (rec->State == trsNEWx) rec->State = trsEDIT;
        changed = createdBefore || replacedBefore || rec->State != stateBefore || RecordBytes(*rec) != bytesBefore;
    } else {
        UndoRecord(call);
        // A record this call made is gone again, one it replaced holds its bytes again, and one it
        // found is as it was unless undoing failed.
        const TTOLKTxRec* left = call.current;
        changed = !createdBefore && !replacedBefore && left &&
                  (left->State != stateBefore || RecordBytes(*left) != bytesBefore);
    }
    if (changed) DeviceChanged(owner);
    call.failed = false;
    return true;
}

int32_t TLinkActions::ShowRecordDialog(const TCall& call, TTOLKElement& owner, TTOLKTxRec& record,
                                       TTOLKObject* txObj) {
    const TLinkActionPorts::TLinkDialog* dialog = nullptr;
    if (call.flags & lafRecRetr) dialog = &Ports.RetrForm;
    else if (call.flags & lafRecDEST) dialog = &Ports.DestForm;
    else if (call.flags & lafRecPr) dialog = &Ports.PriorityForm;
    try {
        if (!dialog) return owner.SensEdit(&record, txObj);
        if (!*dialog) throw std::runtime_error("no dialog");
        return (*dialog)(owner, record, txObj);
    } catch (const std::exception&) {
        LinkActionMessage(kDialogFailed, "", MB_OK | MB_ICONERROR);
        return kNotConfirmed;
    }
}

void TLinkActions::UndoRecord(TCall& call) {
    TTOLKTxRec* rec = call.current;
    if (!rec || !rec->Prvek) return;
    if (call.created || rec->State == trsNEWx) {
        // Removed even when locked, together with its object-link partner.
        rec->Prvek->DeleteSens(rec, true, false, true);
        if (rec == call.selected) call.selected = nullptr;
        call.current = nullptr;
        call.created = false;
    } else if (call.replaced && call.replaced->record == rec) {
        LinkRecordRestoreBytes(*rec, *call.replaced);
        rec->State = call.replaced->state;
        call.replaced.reset();
    }
}

void TLinkActions::OfferToProject(int32_t txID, int32_t msgType) {
    const std::string idText = IntToHexStrAnsi(static_cast<uint32_t>(txID), 6);
    if (!IdIsRFSysCompatible(txID)) {
        LinkActionMessage(LngGetTextRepl(nullptr, "ControlTab/AddToProjectError", "%i", idText), shell_.Caption(),
                          MB_OK | MB_ICONWARNING);
        return;
    }
    const int32_t answer = LinkActionMessage(LngGetTextRepl(nullptr, "ControlTab/AddToProjectButton", "%i", idText),
                                             shell_.Caption(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer != mrYes) return;
    TTOLKElement* device =
        core_.RFKernel ? core_.RFKernel->NewIDProcess(nullptr, txID, kAddRssi, nullptr, msgType) : nullptr;
    if (!device) {
        LinkActionMessage(LngTextDef(nullptr, "Messages/NoCoupl", "Nelze!"), "", MB_OK);
        return;
    }
    if (!device->IsInArray(kProjectLists)) core_.AddElementToProject(device);
}
