// The popup's virtual-device and copy tools.
#include <cctype>
#include <cstdio>
#include <string>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/workspace_port.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/real_id_holder.h"
#include "core/workspace/tree_copy_source.h"
#include "core/workspace/tree_popup_commands.h"

namespace {

constexpr uint32_t kDeviceIdBits = 0xFFFFFFu;

// Always cuts to the low 24 bits, so a tree ID loses its marker: 0x4000ABCD gives "00ABCD".
std::string Hex6(int32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(id) & kDeviceIdBits);
    return buf;
}

// A typed real ID: hexadecimal, blanks around it ignored; an empty text is 0 (no real
// device). False for anything else, so a typo never drops the assignment.
bool ParseRealID(const std::string& text, int32_t& id) {
    // Finding no character other than blanks and tabs means the text is empty, which counts as a
    // valid 0.
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) {
        id = 0;
        return true;
    }
    const std::string digits = text.substr(first, last - first + 1);
    // Each digit shifts the value by four bits: "1aF" goes 1, 26, 431, which is 0x1AF. The limit
    // is tested after every digit, so even a very long text cannot overflow the 64 bits. Leading
    // zeros do no harm, and id stays untouched when the text is refused.
    uint64_t value = 0;
    for (char ch : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        value = value * 16 + static_cast<uint64_t>(std::isdigit(static_cast<unsigned char>(ch))
                                                       ? ch - '0'
                                                       : std::toupper(static_cast<unsigned char>(ch)) - 'A' + 10);
        if (value > kDeviceIdBits) return false;
    }
    id = static_cast<int32_t>(value);
    return true;
}

// The virtual device that refers to a real device of the project with exactly its ID.
TTOLKElement* AssignedVirtual(TTOLKElement* e) {
    if (!e || !e->IsInArray(laReal | laProject4)) return nullptr;
    TTOLKElement* virt = e->SearchAssignedVirtualElement();
    return virt && virt->RealID() == e->ID ? virt : nullptr;
}

bool IsVirtual(const TTOLKElement* e) { return e && e->IsInArray(laVirtual); }

// A real ID another planned device holds stays with it: the user is told which device that is.
bool RealIDFree(const TTOLKElement* e, int32_t id) {
    // Without a project list or a holder the ID counts as free. A refusal has already shown its
    // message, so callers just return.
    const TTOLKElements* elements = ProjectElements();
    TTOLKElement* holder = elements ? RealIDHolder(*elements, id, e) : nullptr;
    if (!holder) return true;
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(RealIDHeldText(id, *holder), "", MB_OK | MB_ICONWARNING));
    return false;
}

}  // namespace

// Moves everything onto `to`; a `from` that is still Platny afterwards means the replacement did
// not take place, and nothing more is done. The order after that matters: refreshing the trees
// lets nodes drop the old device, and the window forgets its pointers before Clear frees it. While
// Lock is still above 0 something holds the device, so it is not freed here, but the project
// notice is sent all the same.
void TTreePopupCommands::ReplaceVirtual(TTOLKElement* from, TTOLKElement* to) {
    TTOLKElements* elements = ProjectElements();
    if (!elements) return;
    elements->ReplaceElement(from, to, true);
    if (from->Platny) return;  // not agreed
    const int32_t id = to->ID;
    // The moved device leaves the trees and is freed once no node holds it.
    core_.RefreshTrees();
    if (from->Lock <= 0) {
        core_.ForgetFreedDevices();
        elements->Clear(acInvalid);
    }
    Ctx().workspacePort().NotifyProjectChanged(id);
}

void TTreePopupCommands::RemoveFromVirtClick() {
    TTOLKElement* e = core_.PopupElement;
    TTOLKElement* virt = AssignedVirtual(e);
    if (!virt) return;
    virt->RealIDSet(0);
    // Both ends of the broken link get ZmenaZobrazeni set, while the notice carries the clicked
    // device's ID only.
    virt->ZmenaZobrazeni = true;
    e->ZmenaZobrazeni = true;
    ProjectChanged(e);
}

void TTreePopupCommands::AllFromVirtualClick() {
    TTOLKElement* e = core_.PopupElement;
    // The clicked real device is the one that stays; AllToRealClick runs the same replacement from
    // the virtual side.
    if (TTOLKElement* virt = AssignedVirtual(e)) ReplaceVirtual(virt, e);
}

void TTreePopupCommands::AssignRealIDBySourceClick(int32_t id) {
    TTOLKElement* e = core_.PopupElement;
    // The comparison with the present ID comes before RealIDFree, so choosing the same ID again
    // ends quietly without a warning.
    if (!IsVirtual(e) || id == e->RealID() || !RealIDFree(e, id)) return;
    e->RealIDSet(id);
    e->ZmenaZobrazeni = true;
    ProjectChanged(e);
}

void TTreePopupCommands::AssignRealIDClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!IsVirtual(e) || !InputTypedQuery) return;
    int32_t id = 0;
    if (!InputTypedQuery(e->GetFormCaption(nullptr, "PopupMenu/PMVDAssignRealID", true, true, true, " - "),
                         LngText(nullptr, "PopupMenu/PMVDAssignRealIDQuery"), Hex6(e->RealID()),
                         [&id](const std::string& typed) {
                             // The parsed value reaches id through the captured reference while
                             // the box is still open. Unreadable text keeps the box open with the
                             // message, so id is used below only after a successful parse. An
                             // emptied text yields 0 and thus drops the assignment.
                             if (ParseRealID(typed, id)) return TTypedOutcome();
                             return TTypedOutcome(TTypedTake::Unreadable, LngText(nullptr, "PopupMenu/RealIDNotValid"));
                         }))
        return;
    if (id == e->RealID() || !RealIDFree(e, id)) return;
    e->RealIDSet(id);
    e->ZmenaZobrazeni = true;
    ProjectChanged(e);
}

void TTreePopupCommands::RemoveRealIDClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!IsVirtual(e) || e->RealID() == 0) return;
    e->RealIDSet(0);
    e->ZmenaZobrazeni = true;
    ProjectChanged(e);
}

void TTreePopupCommands::AllToRealClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!IsVirtual(e)) return;
    const int32_t realID = e->RealID();
    // A real ID of 0 or less is not searched for, and the device found must carry exactly that ID
    // before the virtual one is replaced by it.
    TTOLKElement* real = realID > 0 ? e->SearchAssignedRealElement() : nullptr;
    if (real && real->ID == realID) ReplaceVirtual(e, real);
}

void TTreePopupCommands::SetAsSourceClick(int32_t id) { SetTreeCopySource(core_, id, nullptr); }

void TTreePopupCommands::IDToClipboardClick(int32_t id) { Clipboard->SetText(Hex6(id)); }

void TTreePopupCommands::NameToClipboardClick() {
    TTOLKElement* e = core_.PopupElement;
    std::string name;
    // A channel counts only together with its device. With nothing clicked the name stays empty
    // and is still passed to the clipboard.
    if (TTOLKObject* o = e ? core_.PopupObject : nullptr) name = o->Nazev(false, false, false);
    else if (e) name = e->Nazev(-1, false, false, false);
    Clipboard->SetText(name);
}

void TTreePopupCommands::NotSupportedClick() {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags("!Not supported!", "", MB_OK));
}
