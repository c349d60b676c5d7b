/*
 * Turns link action flags, records and key codes into small results the links view can act on:
 * which buttons and popup items are on, what a drop does and which output a click selects. A drop
 * that opens the popup passes on its flags masked, and VazbyPopupItemVisible then tests that tag
 * item by item. VazbyToggleRecordFlag is the one that changes a record; it leaves it in trsEDIT,
 * the state VazbyMayWriteNow asks for.
 */
#include "core/workspace/links_view_rules.h"

#include "core/model/program_context.h"
#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/link_action_rules.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/workspace_port.h"

namespace {
constexpr int32_t kAdvanceFlags = lafClone | lafReplace | lafRetr | lafPR | lafMoveUp | lafMoveDown;
constexpr int32_t kDropFlags = 0x7E0000;        // new, clone, replace, add output, copy, move
constexpr int32_t kDropShiftFlags = 0x67E0000;  // and retranslation and priority
constexpr int32_t kDestType = 13;
constexpr int32_t kRetrFnc = 1;
}  // namespace

TLinksTools VazbyToolStates(int32_t flags) {
    TLinksTools t;
    t.newTx = (flags & lafNewTx) != 0;
    t.edit = (flags & lafEdit) != 0;
    t.del = (flags & lafDel) != 0;
    t.retr = (flags & lafRetr) != 0;
    t.priority = (flags & lafPR) != 0;
    // The last two flags count only as a pair, as they do for NewLocal below; one alone does not
    // enable the button.
    t.advance = (flags & kAdvanceFlags) != 0 || (flags & (lafOutLFB | lafOutObj)) == (lafOutLFB | lafOutObj);
    return t;
}

bool VazbyPopupItemVisible(TLinksPopupItem item, int32_t tag, const TTOLKTxRec* record) {
    auto has = [tag](int32_t f) { return (tag & f) != 0; };
    switch (item) {
        case TLinksPopupItem::New: return has(lafNewTx);
        // Hidden for each tag, as no flag stands for it.
        case TLinksPopupItem::Insert: return false;
        case TLinksPopupItem::AddOutput: return has(lafAddCh);
        case TLinksPopupItem::Edit:
        case TLinksPopupItem::Settings:
        case TLinksPopupItem::Enabled:
        case TLinksPopupItem::Locked: return has(lafEdit);
        case TLinksPopupItem::Ack:
            return has(lafEdit) &&
                   ((record && record->GetAck()) || has(lafInTxDest) || (record && record->GetMsgType() == kDestType));
        case TLinksPopupItem::Delete: return has(lafDel);
        case TLinksPopupItem::Clone: return has(lafClone);
        case TLinksPopupItem::Copy: return has(lafCopy);
        case TLinksPopupItem::Move: return has(lafMove);
        case TLinksPopupItem::Replace: return has(lafReplace);
        case TLinksPopupItem::NewRetr: return has(lafRetr);
        case TLinksPopupItem::NewPri: return has(lafPR);
        case TLinksPopupItem::NewLocal: return has(lafOutLFB) && has(lafOutObj);
        case TLinksPopupItem::MoveUp: return has(lafMoveUp);
        case TLinksPopupItem::MoveDown: return has(lafMoveDown);
    }
    return false;
}

TLinksDrop VazbyDropDecision(int32_t flags, bool onRecord, bool shift) {
    // When retranslation is possible but a new link is not, the drop acts as if shift were held.
    // Otherwise a drop beside the records would do nothing, and one on a record would lose the
    // retranslation flag to kDropFlags.
    if (!(flags & lafNewTx) && (flags & lafRetr)) shift = true;
    TLinksDrop d;
    if (onRecord || shift) {
        d.openPopup = true;
        d.popupTag = flags & (shift ? kDropShiftFlags : kDropFlags);
    } else {
        d.runNewTx = (flags & lafNewTx) != 0;
    }
    return d;
}

void VazbyToggleRecordFlag(TTOLKTxRec& record, TLinksRecordFlag flag) {
    switch (flag) {
        case TLinksRecordFlag::Enabled: record.SetEnabled(!record.GetEnabled()); break;
        case TLinksRecordFlag::Locked: record.SetLocked(!record.GetLocked()); break;
        case TLinksRecordFlag::Ack: record.SetAck(!record.GetAck()); break;
    }
    record.State = trsEDIT;
    // Without the notice the project is not marked changed and closing would drop the change.
    Ctx().workspacePort().NotifyProjectChanged(record.Parent() ? record.Parent()->ID : 0);
}

bool VazbyMayWriteNow(const TTOLKTxRec* record, bool transceiverReady) {
    if (!record || record->State != trsEDIT || !transceiverReady) return false;
    const TTOLKElement* owner = record->Parent();
    return owner && owner->CMDIMode == 0 && owner->IsInArray(laReal);
}

bool VazbyDragAccepted(TEIOClass* selection) {
    if (!selection) return false;
    if (IsTypeObject(selection)) return true;
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    EIOtoTOLK(selection, device, object);
    // A device with several objects is refused, since the selection would leave open which of them
    // is meant.
    return device && !object && device->ObjNum == 1;
}

TTOLKObject* VazbyClickOutputObject(const TTOLKTxRec& record, int32_t outputIndex) {
    TTOLKElement* owner = record.Parent();
    if (!owner) return nullptr;
    const int32_t mask = record.GetChMask();
    for (TTOLKObject* o = owner->Objects.get(); o; o = o->Next()) {
        // With mask 0x05, outputIndex 2 returns the object with index 2, outputIndex 1 finds no
        // driven object, and 0 returns the first driven object in the list. The range test also
        // keeps the shift within 0 to 7.
        const bool driven = o->Index >= 0 && o->Index < 8 && ((mask >> o->Index) & 1) != 0;
        if (driven && (outputIndex == 0 || o->Index == outputIndex)) return o;
    }
    if ((record.GetMsgType() == kDestType && mask == 0) || record.GetFnc() == kRetrFnc) return owner->Objects.get();
    return nullptr;
}

TLinksKey VazbyKeyAction(int32_t key, bool ctrl) {
    switch (key) {
        case 93: return TLinksKey::Advance;
        case 45: return TLinksKey::Edit;
        case 46: return TLinksKey::Delete;
        case 13: return TLinksKey::Click;
        case 87:   // W
        case 119:  // F8
            // Without Ctrl, W and F8 do nothing; the other keys ignore Ctrl.
            return ctrl ? TLinksKey::WriteNow : TLinksKey::None;
        default: return TLinksKey::None;
    }
}
