// The link actions: the analysis, the working values and the steps in their order.
#include "core/workspace/link_actions.h"

#include <algorithm>
#include <exception>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_action_rules.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/tree_group_children.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/link_actions_call.h"
#include "core/workspace/main_window_core.h"

namespace {

constexpr int32_t kLinksViewMode = 2;
constexpr int32_t kDestMsgType = 13;
constexpr uint32_t kFwRetr = 0x200;
constexpr uint32_t kFwPriority = 0x400;
constexpr int32_t kBlock = 16;

// The only object of a device that takes links automatically (configuration byte 1 bit 7).
TTOLKObject* AutoOutputObject(TTOLKElement& device) {
    // The first match in list order wins. The size test has to come before byte 1 is read.
    for (TTOLKObject* o = device.Objects.get(); o; o = o->Next())
        if (o->MemConfig.size() >= 2 && (o->MemConfig[1] & 0x80) != 0) return o;
    return nullptr;
}

// Index 3 gives 0x08. An index outside 0 to 7 gives 0, so OR-ing it into a channel mask changes
// nothing.
uint8_t ChannelBit(const TTOLKObject& o) { return o.Index >= 0 && o.Index < 8 ? static_cast<uint8_t>(1u << o.Index) : 0; }

const ITreeGroupChildren* GroupNodeOf(TEIOClass* eio) {
    if (!eio || (eio->EIOValue & eioGroupMask) == 0) return nullptr;
    return dynamic_cast<const ITreeGroupChildren*>(eio);
}

// A new record whose transmitter did not write its half names no transmitter: such a link to
// nobody is taken out again at once and the user told why no link was made.
bool TransmitterHalfWritten(TTOLKTxRec& made, const TTOLKObject* transmitter) {
    // The ID is read back from the record itself. After a false result the caller must drop its
    // pointer, because the record has been taken out of its device.
    if (made.GetID() != 0) return true;
    if (made.Prvek) made.Prvek->DeleteSens(&made, true, false, false);
    TTOLKElement* device = transmitter ? transmitter->Parent : nullptr;
    const std::string name = device ? device->Nazev(-1, true, false, false)
                                    : IntToHexStrAnsi(static_cast<uint32_t>(transmitter ? transmitter->ID : 0), 6);
    LinkActionMessage(LngGetTextRepl(nullptr, "Messages/TxHalfRefused", "%n", name), "", MB_OK | MB_ICONWARNING);
    return false;
}

// Runs one step; a step that fails with an exception is abandoned and the next one runs.
template <typename Step>
void RunStep(Step&& step) {
    // Whatever the step changed before it threw stays changed, and call.failed keeps the value it
    // had then. Exceptions not derived from std::exception still pass through.
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

TLinkRecordBackup LinkRecordBackup(TTOLKTxRec& record) {
    TLinkRecordBackup b;
    b.record = &record;
    b.state = record.State;
    if (const uint8_t* d = record.Data()) {
        b.length = std::min(record.Length(), kBlock);
        std::copy(d, d + b.length, b.bytes.begin());
    }
    return b;
}

bool LinkRecordRestoreBytes(TTOLKTxRec& record, const TLinkRecordBackup& backup) {
    uint8_t* d = record.Data();
    if (!d) return false;
    // Limited by both sides: 12 saved bytes put into a 16-byte record overwrite the first 12 and
    // leave the last 4. The saved state is not written back here, so callers set State themselves.
    const int32_t n = std::min({backup.length, record.Length(), kBlock});
    std::copy(backup.bytes.begin(), backup.bytes.begin() + n, d);
    return true;
}

int32_t LinkActionMessage(const std::string& text, const std::string& caption, unsigned flags) {
    return Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, caption, flags));
}

// Both arguments are held by reference and must outlive this object.
TLinkActions::TLinkActions(TMainWindowCore& core, IMainWindowShell& shell) : core_(core), shell_(shell) {}

// Analyses the selection, resolves the two sides into the call's working values, then runs the
// requested steps in a fixed order on that one shared TCall. A step can replace call.current, so a
// later step works on the record an earlier one made. The two early returns give neither a message
// nor a refresh.
void TLinkActions::VazbyAkce(uint32_t action, TEIOClass* input, TTOLKTxRec* record, TEIOClass* output) {
    if (core_.ViewMode != kLinksViewMode) return;
    TCall call;
    call.input = input;
    call.output = output;
    call.selected = record;
    call.current = record;
    call.flags = GetLinkActionFlags(input, output, record, core_.VazbyZpet);
    if (GetVazbyDebug() && Ports.SetLinksCaption)
        Ports.SetLinksCaption("Vazby - VazbyAkce(" + LinkActionFlagsToStr(static_cast<int32_t>(action)) +
                              ") - CrossAnalyse: " + LinkActionFlagsToStr(call.flags));
    // Only what the analysis allows is done: a request outside it does nothing, silently.
    call.request = action & static_cast<uint32_t>(call.flags);
    if (call.request == 0) return;

    // The working values.
    if (call.flags & lafInObj) {
        // The casts rely on EIOValue naming the exact kind of node. A device node stands for its
        // first object, an object node for itself.
        if (input && input->EIOValue == eioElement) call.inObj = static_cast<TTOLKElement*>(input)->Objects.get();
        else if (input && input->EIOValue == eioObject) call.inObj = static_cast<TTOLKObject*>(input);
    }
    call.inDev = call.inObj && call.inObj->Parent ? call.inObj->Parent : asTTOLKElement(input, true);
    if (call.inDev && call.inObj) {
        // A type that cannot be determined becomes -1, which rules out the destination branches
        // but still lets the other steps run.
        try {
            call.inType = call.inDev->DejTyp(call.inObj, false);
        } catch (const std::exception&) {
            call.inType = -1;
        }
    }
    // An object node fixes both object and device. A device node fixes only the device, and its
    // object is looked up just when the analysis allows an automatic one.
    if ((call.flags & lafOutObj) && output && output->EIOValue == eioObject) {
        call.outObj = static_cast<TTOLKObject*>(output);
        call.outDev = call.outObj->Parent;
    } else if ((call.flags & lafOutElement) && output && output->EIOValue == eioElement) {
        call.outDev = static_cast<TTOLKElement*>(output);
        if (call.flags & lafOutObjAuto) call.outObj = AutoOutputObject(*call.outDev);
    }
    // Keeps the flags in line with what was really found; a device without an automatic object
    // would otherwise still claim one.
    if (!call.outObj) call.flags &= ~(lafOutObj | lafOutObjAuto);

    // Reads call.request at the moment of each check, not the caller's action: a step that adds
    // lafEdit thereby opens the dialog in the same call, even when only lafNewTx was asked for.
    const auto wants = [&call](int32_t bit) { return (call.request & static_cast<uint32_t>(bit)) != 0; };
    if (wants(lafNewTx)) RunStep([&] { NewTxStep(call); });
    if (wants(lafRetr)) RunStep([&] { RetrStep(call); });
    if (wants(lafPR)) RunStep([&] { PRStep(call); });
    if (wants(lafClone)) RunStep([&] { CloneStep(call); });
    // One step serves both bits, so a request with both set runs once and counts as a move.
    if (wants(lafCopy) || wants(lafMove)) RunStep([&] { CopyMoveStep(call); });
    if (wants(lafReplace)) RunStep([&] { ReplaceStep(call); });
    if (wants(lafAddCh)) RunStep([&] { AddChStep(call); });
    if (wants(lafEdit)) {
        bool goOn = true;
        RunStep([&] { goOn = EditStep(call); });
        // Ends the call without the remaining steps, the failure message or the refresh. If the
        // edit step throws, goOn is still true and the call continues.
        if (!goOn) return;
    }
    if (wants(lafDel)) RunStep([&] { DelStep(call); });
    if (wants(lafUnlockedRec)) RunStep([&] { DelAllStep(call); });
    if (wants(lafMoveUp)) RunStep([&] { MoveStep(call, true); });
    if (wants(lafMoveDown)) RunStep([&] { MoveStep(call, false); });

    // One successful step is enough to suppress this message, even if other requested steps did
    // nothing.
    if (call.failed) LinkActionMessage(LngTextDef(nullptr, "Messages/NoCoupl", "Nelze!"), "", MB_OK);
    Refresh(call);
}

void TLinkActions::Reanalyse(TCall& call, bool openDialog) const {
    // The analysis uses call.current, not the original selection, so that the dialog is chosen by
    // the kind of the record just made. lafEdit is then added without being checked against the
    // new flags.
    call.flags = GetLinkActionFlags(call.input, call.output, call.current, core_.VazbyZpet);
    if (openDialog) call.request |= static_cast<uint32_t>(lafEdit);
    call.failed = false;
}

void TLinkActions::NewTxStep(TCall& call) const {
    TTOLKTxRec* made = nullptr;
    // A transmitter of type 13 is linked to the device as a whole through its first object. Other
    // types need a receiving object whose device accepts the pairing.
    if (call.inType == kDestMsgType && call.inObj && call.outDev) {
        made = call.outDev->NewSens(call.outDev->Objects.get(), call.inObj);
        if (uint8_t* d = made ? made->Data() : nullptr) {
            d[3] = 0x9D;  // enabled, acknowledged, destination
            d[7] = 0xFF;  // every channel
            d[8] = 0;
        }
    } else if (call.inObj && call.outObj && call.outObj->Parent &&
               call.outObj->Parent->KompatibilniTyp(call.outObj, call.inObj)) {
        made = call.outObj->Parent->NewSens(call.outObj, call.inObj);
    }
    if (!made) return;
    if (!TransmitterHalfWritten(*made, call.inObj)) {
        // The user has already been told the reason, so the flag is cleared to keep the general
        // failure message from following.
        call.failed = false;
        return;
    }
    call.current = made;
    call.created = true;
    Reanalyse(call, true);
}

void TLinkActions::RetrStep(TCall& call) const {
    // Returning here leaves call.failed set, so a device whose firmware lacks the function leads
    // to the general message unless another step succeeds.
    if (!call.inObj || !call.outDev || !call.outDev->IsFWParam(kFwRetr, kFwRetr)) return;
    TTOLKTxRec* made = call.outDev->NewRetr(call.inObj);
    if (!made) return;
    if (!TransmitterHalfWritten(*made, call.inObj)) {
        call.failed = false;
        return;
    }
    if (uint8_t* d = made->Data(); d && call.inType == kDestMsgType) {
        // 0x8D is 0x80 (enabled) plus 13, the destination type in the low four bits. Unlike the
        // 0x9D of a new link, the acknowledge bit 0x10 is clear.
        d[3] = 0x8D;
        // The end is exclusive: bytes 4, 5 and 6 are cleared and byte 7 is left alone.
        std::fill(d + 4, d + 7, 0);
    }
    call.current = made;
    call.created = true;
    Reanalyse(call, true);
}

void TLinkActions::PRStep(TCall& call) const {
    if (!call.inObj || !call.outDev || !call.outDev->IsFWParam(kFwPriority, kFwPriority)) return;
    TTOLKTxRec* made = call.outDev->NewPri(call.inObj);
    if (!made) return;
    if (!TransmitterHalfWritten(*made, call.inObj)) {
        call.failed = false;
        return;
    }
    if (uint8_t* d = made->Data(); d && call.inType == kDestMsgType) {
        d[3] = 0x8D;
        std::fill(d + 4, d + 7, 0);
        d[7] = 0xFF;
    }
    call.current = made;
    call.created = true;
    Reanalyse(call, true);
}

void TLinkActions::CloneStep(TCall& call) {
    // With several nodes involved, the group is looked for on the input side in the normal view
    // and on the output side in the reverse view. If that node is no group, nothing is made and
    // call.failed stays set.
    if (call.flags & lafInOutMulti) {
        if (!call.selected) return;
        if (!core_.VazbyZpet) {
            if (const ITreeGroupChildren* group = GroupNodeOf(call.input)) GroupCloneNormal(call, *group);
        } else if (const ITreeGroupChildren* group = GroupNodeOf(call.output)) {
            GroupCloneReverse(call, *group);
        }
        return;
    }
    if (!call.selected || !call.outDev || !call.inObj) return;
    const TLinkRecordBackup source = LinkRecordBackup(*call.selected);
    TTOLKTxRec* made = call.outDev->NewTxRec(call.selected->Length(), 0);
    if (!made) return;
    // The copied bytes still name the source's transmitter, so SetID must come after them; the
    // other way round the copy would overwrite the new ID.
    LinkRecordRestoreBytes(*made, source);
    made->SetID(call.inObj->ID);
    made->State = trsNEWx;
    call.current = made;
    call.created = true;
    Reanalyse(call, true);
}

void TLinkActions::CopyMoveStep(TCall& call) {
    if (!call.selected || !call.outObj || !call.outDev) return;
    const TLinkRecordBackup source = LinkRecordBackup(*call.selected);
    TTOLKTxRec* copy = call.outDev->NewTxRec(call.selected->Length(), 0);
    if (!copy) return;
    LinkRecordRestoreBytes(*copy, source);
    // The message type is read from the copy, so its bytes must be in place first. A destination
    // record gets every channel, another one just the target's: index 2 gives 0x04.
    if (uint8_t* d = copy->Data()) d[7] = copy->GetMsgType() == kDestMsgType ? 0xFF : ChannelBit(*call.outObj);
    copy->State = trsNEWx;
    TTOLKElement* sourceOwner = call.selected->Prvek;
    // The source is only marked for deletion here, not taken out of its list.
    if (call.request & static_cast<uint32_t>(lafMove)) call.selected->State = trsDELE;
    call.current = copy;
    // The copy is analysed while still marked new and becomes an edited record afterwards; no
    // dialog is requested.
    Reanalyse(call, false);
    copy->State = trsEDIT;
    DeviceChanged(call.outDev);
    // A move within one device is already covered by the notice above; a second device needs its
    // own.
    if (sourceOwner && sourceOwner != call.outDev && (call.request & static_cast<uint32_t>(lafMove)))
        DeviceChanged(sourceOwner);
}

void TLinkActions::ReplaceStep(TCall& call) const {
    if (!call.current || !call.inObj) return;
    // Saved before SetID changes the bytes, so that UndoRecord can bring back the old transmitter
    // if the dialog is cancelled. call.failed is left for the edit step to clear.
    call.replaced = LinkRecordBackup(*call.current);
    call.current->SetID(call.inObj->ID);
    call.current->State = trsEDIT;
    call.request |= static_cast<uint32_t>(lafEdit);
}

void TLinkActions::AddChStep(TCall& call) {
    uint8_t* d = call.current ? call.current->Data() : nullptr;
    if (!d || !call.outObj) return;
    // Adds the output to those already linked: mask 0x05 with index 1 becomes 0x07.
    d[7] |= ChannelBit(*call.outObj);
    call.current->State = trsEDIT;
    call.failed = false;
    DeviceChanged(call.current->Prvek);
}

void TLinkActions::DelStep(TCall& call) {
    if (!call.current || !call.current->Prvek) return;
    // Fetched before the deletion, because the record may be gone when the change notice needs its
    // device.
    TTOLKElement* owner = call.current->Prvek;
    owner->DeleteSens(call.current, false, true, true);
    // A new record leaves the list at once; the call no longer refers to it either way.
    if (call.current == call.selected) call.selected = nullptr;
    call.current = nullptr;
    call.failed = false;
    DeviceChanged(owner);
}

void TLinkActions::DelAllStep(TCall& call) {
    if (!call.outDev || !call.outDev->FirstTxRec()) return;
    // No is the default button, so a stray Enter deletes nothing. Answering No is no failure
    // either, hence the flag is cleared below in both cases.
    const int32_t answer =
        LinkActionMessage(LngText(nullptr, "ControlTab/DeleteAllQuery"), call.outDev->Nazev(-1, true, false, false),
                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer == mrYes) {
        // Records are only marked, which keeps the walk along Next() valid. Locked ones are left
        // as they are.
        for (TTOLKTxRec* r = call.outDev->FirstTxRec(); r; r = r->Next())
            if (r->State != trsDELE && !r->GetLocked()) r->State = trsDELE;
    }
    call.failed = false;
    DeviceChanged(call.outDev);
}

// Swaps contents with the nearest record of the same transmitter, passing over other transmitters
// and records marked for deletion. With transmitters A, B, A, moving the third up exchanges it
// with the first and leaves B in place. The record objects keep their positions; without a partner
// nothing changes and call.failed stays set.
void TLinkActions::MoveStep(TCall& call, bool up) {
    TTOLKTxRec* rec = call.current;
    if (!rec || !rec->Prvek) return;
    const int32_t txID = rec->GetID();
    TTOLKTxRec* found = nullptr;
    for (TTOLKTxRec* r = up ? rec->Predchozi : rec->Next(); r && !found; r = up ? r->Predchozi : r->Next())
        if (r->State != trsDELE && r->GetID() == txID) found = r;
    uint8_t* a = rec->Data();
    uint8_t* b = found ? found->Data() : nullptr;
    if (!a || !b) return;
    std::swap_ranges(a, a + kBlock, b);
    rec->State = trsEDIT;
    found->State = trsEDIT;
    // The selection follows the moved link.
    core_.VazbyIndexSelected = found->Address() / kBlock;
    call.current = found;
    call.failed = false;
    DeviceChanged(rec->Prvek);
}

void TLinkActions::Refresh(const TCall& call) {
    if (core_.VazbyZpet) {
        RunViewStep(core_.ViewSteps.VazbyZpetGridUpdate, true);
        const TTOLKTxRec* rec = call.current;
        // A row is selected again only for an edited record; after a deletion call.current is
        // null. The mask clears the low four address bits, so 0x1234 becomes 0x1230.
        if (rec && rec->State == trsEDIT && rec->Prvek && Ports.ZpetGridSelect)
            Ports.ZpetGridSelect(rec->GetID(), rec->Prvek->ID, rec->Address() & 0xFFFF0);
    } else {
        RunViewStep(core_.ViewSteps.VazbyGridUpdate);
    }
}

void TLinkActions::DeviceChanged(TTOLKElement* device) {
    if (!device) return;
    Ctx().workspacePort().NotifyProjectChanged(device->ID);
    // The kernel is optional: without one, only the project is notified.
    if (core_.RFKernel) core_.RFKernelChange(*core_.RFKernel, 0, device);
}
