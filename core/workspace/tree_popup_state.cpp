/*
 * Turns the clicked node and the window's current state into a table of wanted menu item states,
 * keyed by item name. PrepareTreePopup first condenses the context into one Conditions record,
 * then lets one function per menu section write its items from it, and last fills the captions
 * still empty. The sections share nothing but that record and the table, so a rule that reads
 * another item's state has to run after that item was written. Without a device the rules work
 * from the tree's multi-selection, which is analysed anew before it is read.
 */
#include "core/workspace/tree_popup_state.h"

#include <cstdio>

#include "core/model/device_id.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/popup_obj_cmd.h"
#include "core/workspace/tree_multi_select.h"
#include "core/workspace/setup_dialog_rule.h"
#include "core/workspace/tree_setup.h"

namespace {

constexpr int32_t kCounterDevices = 1;
constexpr int32_t kCounterRemovable = 4;
constexpr int32_t kCounterWritable = 6;

// Keeps the low 24 bits and pads to six digits: 0x12A gives "00012A" and 0x0201F3B4 gives
// "01F3B4".
std::string Hex6(int32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(id) & 0xFFFFFFu);
    return buf;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, because an empty one matches at every position
// and the loop would not end.
std::string ReplaceEvery(std::string text, std::string_view what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The ID goes in before the name, so a "%i" inside a device's name stays as typed. With "00012A"
// and "Lamp", a text "%i: %n" becomes "00012A: Lamp"; a marker missing from the text is simply not
// filled.
std::string Fill(std::string_view key, const std::string& idText, const std::string& name) {
    return ReplaceEvery(ReplaceEvery(LngText(nullptr, key), "%i", idText), "%n", name);
}

// The conditions every rule of the menu reads.
struct Conditions {
    TTOLKElement* e = nullptr;
    // Set only together with e, so rules that test channel may use e as well.
    TTOLKObject* o = nullptr;
    // These flags build on each other: available and remote imply a device, ready implies
    // available, and deviceOnly excludes a channel. Rules rely on this when they dereference e
    // behind a single flag.
    bool device = false, channel = false, deviceOnly = false, remote = false, available = false, ready = false;
    bool branch = false;
    int32_t state = 0;
    int32_t h = 0;
    // Borrowed from the tree, which keeps ownership; stays null when a device was clicked or the
    // context has no tree.
    const TTOLKTreeMultiSelect* selection = nullptr;
};

Conditions Derive(const TTreePopupContext& ctx) {
    Conditions c;
    c.e = ctx.element;
    // An object without its device is dropped, which keeps the channel flag from being set alone.
    c.o = c.e ? ctx.object : nullptr;
    c.device = c.e != nullptr;
    c.channel = c.o != nullptr;
    c.deviceOnly = c.device && !c.channel;
    c.remote = c.device && c.e->IsRCSupports();
    c.available = c.device && c.e->IsRCAvailable();
    c.ready = c.available && ctx.rfReady;
    c.state = c.device ? static_cast<int32_t>(c.e->CMDIState) : 0;
    // The analysis replaces the tree's multi-selection, so it runs only for a click outside a
    // device, and the pointer is fetched after it rather than before.
    if (!c.device && ctx.treeSetup) {
        ctx.treeSetup->tmsAnalyse(nullptr);
        c.selection = ctx.treeSetup->TreeMultiSelect.get();
        c.branch = IsCounter(c.selection, kCounterDevices);
    }
    // The ID the copy items work with: the channel's own for a channel, even when that is 0, else
    // the device's, and 0 without either.
    c.h = c.channel ? c.o->GetObjID() : (c.device ? c.e->ID : 0);
    return c;
}

// Creates the entry on first use and sets nothing but its visibility; the caller sets the rest
// through the reference, which a std::map keeps valid while other items are added. An item whose
// enabled flag is not touched stays enabled.
TPopupItemState& Item(TTreePopupState& s, std::string_view name, bool shown) {
    TPopupItemState& item = s[name];
    item.shown = shown;
    return item;
}

// A type of -1 means the channel cannot be identified. For a whole device the channel indexes 0
// and 1 are probed, and one typed channel is enough.
bool IdentShown(const Conditions& c) {
    if (!c.device || !c.e->IsRealDevice()) return false;
    if (c.channel) return c.e->DejTyp(c.o, false) != -1;
    if (!c.e->Objects) return false;
    return c.e->DejTypIndex(0, false) != -1 || c.e->DejTypIndex(1, false) != -1;
}

void NodeAndDeviceItems(TTreePopupState& s, const TTreePopupContext& ctx, const Conditions& c) {
    Item(s, "TreePopupNodeExpand", !c.device).caption = LngText(nullptr, "TreePanel/TreeExpandOnlySelected");
    Item(s, "TreePopupNodeCollapseOther", !c.device).caption = LngText(nullptr, "TreePanel/TreeCollapseOther");
    Item(s, "TreePopupState", c.available).enabled = c.ready;
    // The right side runs for hidden items too, so the device test is repeated before e is
    // dereferenced.
    Item(s, "TreePopupSetup", c.device).enabled = c.device && OpensSetupDialog(*c.e);
    Item(s, "TreePopupPlace", c.device).image = 16;
    // Asks for the clicked channel, or with -1 for the device; a result of 1 is not enough to show
    // the item.
    Item(s, "TreePopupPriority", c.available && c.e->PriorityAble(c.channel ? c.o->Index : -1) > 1);
    Item(s, "TreePopupIdent", IdentShown(c)).enabled = ctx.rfReady;
    Item(s, "TreePopupInfo", c.device && ctx.viewMode != 1).image = 3;
    Item(s, "TreePopupGoToRFRange", c.available).enabled = ctx.rangeAddable;
    Item(s, "TreePopupGoToLinkIn", c.channel && c.o->GetObjID() > 0 && c.e->DejTyp(c.o, false) >= 0);
    Item(s, "TreePopupGoToLinkOut", c.device && c.e->OutputLinkAble(c.o, 0) >= 0);
    // The submenu appears when at least one of its five children does. The children must be
    // written above this loop, because Shown returns false for an item not yet in the table.
    bool goTo = false;
    for (const char* child : {"TreePopupIdent", "TreePopupInfo", "TreePopupGoToRFRange", "TreePopupGoToLinkIn",
                              "TreePopupGoToLinkOut"})
        goTo = goTo || s.Shown(child);
    Item(s, "TreePopupGoTo", goTo);
    // One object of type 8 in the device decides all three items, whichever channel was clicked.
    const bool dali = c.available && c.e->ObjectOfType(8) != nullptr;
    Item(s, "TreePopupDaliMenu", dali).caption = LngText(nullptr, "OBJTypes/OBJType08");
    Item(s, "TreePopupDaliACConfig", dali).caption = LngText(nullptr, "Config/Setting");
    Item(s, "TreePopupDaliLampConfig", dali).caption = LngText(nullptr, "Dimm/Config/D2SearchBtn");
    Item(s, "TreePopupRemove", c.deviceOnly).image = 4;
    // Testing branch first keeps the counter from being read for a device click, where selection
    // is null.
    const bool multiRemove = c.branch && IsCounter(c.selection, kCounterRemovable);
    Item(s, "TreePopupMultiRemove", multiRemove).enabled = multiRemove;
}

void SessionItems(TTreePopupState& s, const TTreePopupContext& ctx, const Conditions& c) {
    // This is a range test on the state enumeration: it covers both ends and every value between,
    // so the order of those enumerators matters here.
    const bool troubled = c.available && c.state >= stCMDILost && c.state <= stCMDINotRead;
    TPopupItemState& cmdi = Item(s, "TreePopupCMDIState", troubled);
    // This line only reports the state, so it is greyed even while shown.
    cmdi.enabled = false;
    cmdi.image = 6;
    if (troubled) cmdi.caption = c.e->GetCMDIStateString(0x1301);
    Item(s, "TreePopupSetPass", c.available && c.state == stCMDIBadPass).image = 9;
    TPopupItemState& reconnect = Item(s, "TreePopupReconnect", troubled);
    reconnect.enabled = ctx.rfReady;
    // The device lock and the active menu have their own images; every other state, including
    // those where the item is hidden, takes image 6.
    reconnect.image = c.state == stCMDIDeviceLock ? 11 : c.state == stCMDIActiveMenu ? 10 : 6;
    // The callback is optional and is asked last, only for an available device whose session is
    // off. The mask 0xC7 covers bits 0, 1, 2, 6 and 7: a transfer state of 0x40 offers the item,
    // while 0x38 gives 0 and does not.
    const bool init = c.available && c.state == stCMDIOff && ctx.transferState &&
                      (ctx.transferState(c.e) & 0xC7) != 0;
    Item(s, "TreePopupInit", init).image = 6;
    Item(s, "TreePopupReadAll", c.available).enabled = c.ready;
    Item(s, "TreePopupWriteDirect", c.available).enabled = c.ready;
    Item(s, "TreePopupWriteAllDirect", c.available).enabled = c.ready;
    const bool multiWrite = c.branch && IsCounter(c.selection, kCounterWritable);
    Item(s, "TreePopupMultiWriteDirect", multiWrite).enabled = multiWrite && ctx.rfReady;
}

void ChannelCommandItems(TTreePopupState& s, const Conditions& c, TTOLKPopupObjCmd& objCmd) {
    // The record outlives this menu, so it is emptied first; otherwise a device that is not ready
    // would still show the commands of the previous opening.
    objCmd.Clear();
    if (c.ready) c.e->GetPopupCmdForObj(objCmd, c.o);
    Item(s, "TreePopupObjCmd", objCmd.CmdCount > 0).caption = LngText(nullptr, "PopupMenu/DirectCommand");
    // Writes every slot, not just the filled ones. With CmdCount 2, items 0 and 1 are shown with
    // their titles and the rest are hidden; titles beyond the count are not read. The tag is the
    // command's index in the record.
    for (int32_t i = 0; i < TTOLKPopupObjCmd::kMaxCmd; ++i) {
        TPopupItemState& item = Item(s, "TreePopupObjCmd" + std::to_string(i), i < objCmd.CmdCount);
        if (i < objCmd.CmdCount) item.caption = objCmd.CmdTitle[static_cast<size_t>(i)];
        item.tag = i;
    }
}

void RouteItems(TTreePopupState& s, const TTreePopupContext& ctx, const Conditions& c) {
    // A stored route splits the items: with one, its text, edit and clean are shown; without one,
    // only the item for a new route takes their place.
    const bool route = c.remote && c.e->RID.HasRoute(0);
    TPopupItemState& menu = Item(s, "TreePopupRouteMenu", c.remote);
    menu.checked = route;
    Item(s, "TreePopupRouteNew", c.remote && !route);
    TPopupItemState& text = Item(s, "TreePopupRouteString", route);
    text.enabled = false;
    if (route) text.caption = c.e->GetRouteString(1);
    Item(s, "TreePopupRouteEdit", route);
    // Slot 0 is left out, as in RouteSetClick, which builds the route from the slots between it
    // and the device's own. With slots {A, B, 0, C, 0} the devices B and C match, A does not. Zero
    // marks an empty slot and is skipped.
    bool inRange = false;
    for (size_t slot = 1; slot < ctx.rangeSlotIDs.size(); ++slot)
        inRange = inRange || (c.device && ctx.rangeSlotIDs[slot] != 0 && ctx.rangeSlotIDs[slot] == c.e->ID);
    // View mode 9 is the radio-range view; in other views the slots are not offered as a route.
    Item(s, "TreePopupRouteSet", c.remote && ctx.viewMode == 9 && inRange);
    Item(s, "TreePopupRouteClean", route);
    Item(s, "TreePopupRouteToRange", c.remote && c.ready).enabled = ctx.rangeAddable;
    Item(s, "TreePopupResearchID", c.remote && c.ready);
}

void PassItems(TTreePopupState& s, const TTreePopupContext& ctx, const Conditions& c) {
    // This is the password kept in the project, which may differ from the one the device expects.
    const bool pass = c.remote && !c.e->Heslo.empty();
    const bool badPass = c.state == stCMDIBadPass;
    TPopupItemState& menu = Item(s, "TreePopupPassMenu", c.remote);
    menu.checked = pass;
    menu.image = pass ? 18 : -1;
    // After a refused password, changing or deleting is greyed, since the stored one does not open
    // the device.
    const bool editable = ctx.transceiverOpen && !badPass;
    Item(s, "TreePopupPassCreate", c.remote && !pass && !badPass).enabled = editable;
    Item(s, "TreePopupPassChange", pass).enabled = editable;
    TPopupItemState& del = Item(s, "TreePopupPassDelete", pass);
    del.enabled = editable;
    del.image = 28;
    // Offered when no password is stored or the stored one was refused. For a stored but refused
    // password, create is hidden, change and delete are greyed, and this item remains with image
    // 9.
    Item(s, "TreePopupPassSet", c.remote && (!pass || badPass)).image = c.remote && badPass ? 9 : -1;
}

void RetrAndAtsoItems(TTreePopupState& s, const Conditions& c) {
    const bool retr = c.remote && c.e->IsFWParam(0x200, 0);
    // An empty text stands for a repeater that is off. It drives the check mark, the image and the
    // choice between the enable item and the pair of disable and setup.
    const std::string text = retr ? c.e->RetrConfigGetString() : std::string();
    TPopupItemState& menu = Item(s, "TreePopupRetrMenu", retr);
    menu.checked = !text.empty();
    menu.image = text.empty() ? -1 : 38;
    // A text is appended in brackets, so "x" ends the caption with " (x)"; an empty one leaves no
    // brackets.
    menu.caption = LngText(nullptr, "PopupMenu/RetrMenu") + (text.empty() ? "" : " (" + text + ")");
    Item(s, "TreePopupRetrDisable", retr && !text.empty());
    Item(s, "TreePopupRetrSetup", retr && !text.empty());
    Item(s, "TreePopupRetrEnabled", retr && text.empty());
    // The call with 0 and -1 is the same one ATSOClick uses to read the value before and after
    // toggling; a negative result hides the item.
    const bool atso = c.deviceOnly && c.remote && c.e->ATSOConfig(0, -1) >= 0;
    TPopupItemState& item = Item(s, "TreePopupATSO", atso);
    item.caption = "ATSO Enable";
    item.checked = atso && c.e->ATSOEnabled();
}

void ServiceItems(TTreePopupState& s, const TTreePopupContext& ctx, const Conditions& c) {
    // Membership in the project list gates the two parent items, EditMem by the DbgMode setting
    // and Develop by the debug flag. The entries beneath them are written without regard to either
    // flag.
    const bool listed = c.device && c.e->IsInArray(laProject);
    Item(s, "TreePServiceEdit", ctx.dbgMode && listed).caption = "EditMem";
    struct Mem {
        const char* name;
        const char* caption;
        const TTOLKMem* mem;
    };
    // Without a device the pointers are null and the rows come out hidden. The pointers lead into
    // the element itself and are not kept after this function.
    const Mem mems[] = {
        {"TreePServiceEditMem0", "Základní nastavení", c.e ? &c.e->MemBase : nullptr},
        {"TreePServiceEditMem1", "Rozšířené nastavení", c.e ? &c.e->MemConfig : nullptr},
        {"TreePServiceEditMem2", "Nastavení objektů", c.e ? &c.e->MemOBJ : nullptr},
        {"TreePServiceEditMem3", "Jména", c.e ? &c.e->MemOBJName : nullptr},
        {"TreePServiceEditMem4", "Stavy scén", c.e ? &c.e->MemScene : nullptr},
        {"TreePServiceEditMem5", "Seznam slabých baterií", c.e ? &c.e->MemLowBat : nullptr},
        {"TreePServiceEditMem6", "Memory 6", c.e ? &c.e->MemType6 : nullptr},
        {"TreePServiceEditMem7", "Pamět vazeb", c.e ? &c.e->MemTx : nullptr},
    };
    // Tags follow the row order, 0 to 7, and match the digit at the end of each name; moving a row
    // would break that match. The Servis entry continues with 8.
    int32_t tag = 0;
    for (const Mem& m : mems) {
        TPopupItemState& item = Item(s, m.name, m.mem && !m.mem->Mem.empty());
        item.caption = m.caption;
        item.tag = tag++;
    }
    TPopupItemState& servis = Item(s, "TreePServiceEditMem8", true);
    servis.caption = "Servis";
    servis.tag = 8;
    Item(s, "DevelopGetElementServisPopup", true).caption = "Show SERVIS data";
    TPopupItemState& obj = Item(s, "TreePServiceEditObj", c.channel && !c.o->MemConfig.empty());
    obj.caption = "Nastavení vybraného objektu";
    // A tag of -1 keeps the channel's entry apart from the memory entries 0 to 8.
    obj.tag = -1;
    Item(s, "DevelopReadServisMemPopup", c.device && !c.e->MemServis.Mem.empty()).caption =
        "Načíst Basemem a ServisMem";

    Item(s, "DevelopPopup", ctx.debug && listed).caption = "Develop";
    Item(s, "DevelopDiagLogShowPopup", ctx.debug && c.device && c.e->IsFWParam(0x20000000, 0x20000000)).caption =
        "Show DIAGLOG";
    Item(s, "DevelopGetFWParamsPopup", true).caption = "GetFWParams";
    Item(s, "DevelopGetTreeCachePopup", true).caption = "GetTreeCache";
    Item(s, "DevelopGetElementStatusPopup", true).caption = "GetElementStatus";
    Item(s, "DevelopCreateInitElementPopup", true).caption = "CreateInitElement";
}

void IpItems(TTreePopupState& s, const Conditions& c) {
    // A channel click leaves the address empty, which hides both items just as a device without an
    // address does.
    const std::string address = c.deviceOnly ? c.e->GetDeviceString(1, 0) : std::string();
    Item(s, "TreePopupDeviceIP", !address.empty()).caption = "IP: " + address;
    Item(s, "TreePopupDeviceIP2RFI", !address.empty()).caption = LngText(nullptr, "PopupMenu/EthIP2RFI");
}

// With no project list or no match the name is empty, so the caption loses its "%n" and the menu
// still opens.
std::string NameOfProjectDevice(int32_t id) {
    const TTOLKElements* elements = ProjectElements();
    TTOLKElement* found = elements ? elements->SearchElementID(id, 0x7FFF, true) : nullptr;
    return found ? found->Nazev(-1, false, false, false) : std::string();
}

// Serves both directions of an assignment: the first items start from a virtual device and its
// real ID, the last two from a real device and the virtual one assigned to it.
void VirtualCopyItems(TTreePopupState& s, const TTreePopupContext& ctx, const Conditions& c) {
    const bool isVirtual = c.device && c.e->IsInArray(laVirtual);
    const int32_t realID = isVirtual ? c.e->RealID() : 0;
    Item(s, "TreePopupCopyRemoveRealID", realID > 0).caption =
        realID > 0 ? Fill("PopupMenu/PMVDRemoveRealID", Hex6(realID), NameOfProjectDevice(realID)) : "";
    Item(s, "TreePopupCopyAssingRealID", isVirtual).caption = LngText(nullptr, "PopupMenu/PMVDAssignRealID");
    // Bits above the 24-bit device ID are cut, so a channel source such as 0x0201F3B4 is offered
    // as 0x01F3B4.
    const int32_t source = ctx.copySourceID & 0xFFFFFF;
    // The source must itself be no virtual ID and must differ from the real ID already assigned,
    // as assigning it again would change nothing.
    const bool bySource = isVirtual && source > 0 && !IsVirtualID(source) && source != realID;
    TPopupItemState& by = Item(s, "TreePopupCopyAssingRealIDBySource", bySource);
    by.caption = Fill("PopupMenu/PMVDAssignRealIDbySrc", ctx.copySourceText, "");
    by.tag = source;
    const TTOLKElements* elements = ProjectElements();
    // The move needs its target in the project; an assigned ID alone is not enough.
    Item(s, "TreePopupCopyAllToReal",
         realID > 0 && elements && elements->SearchElementID(realID, laProject, true) != nullptr)
        .caption = LngText(nullptr, "PopupMenu/PMVDMoveAllToReal");
    // The whole condition before the question mark guards the search, so devices outside these
    // lists, and clicks without a device, get null and hide both items.
    TTOLKElement* virt = c.device && c.e->IsInArray(laReal | laProject4) ? c.e->SearchAssignedVirtualElement() : nullptr;
    const std::string virtID = virt ? Hex6(virt->ID) : "";
    const std::string virtName = virt ? virt->Nazev(-1, false, false, false) : "";
    Item(s, "TreePopupCopyRemoveFromVirt", virt != nullptr).caption =
        Fill("PopupMenu/PMVDRemoveFromVirt", virtID, virtName);
    Item(s, "TreePopupCopyAllFromVirtual", virt != nullptr).caption =
        Fill("PopupMenu/PMVDMoveAllFromVirtual", virtID, virtName);
}

void CopyItems(TTreePopupState& s, const TTreePopupContext& ctx, const Conditions& c) {
    Item(s, "TreePopupCopy", c.device).caption = LngText(nullptr, "PopupMenu/PMCopyTools");
    VirtualCopyItems(s, ctx, c);
    Item(s, "TreePopupDevicePreset", c.deviceOnly && c.remote && ctx.debug).caption = "TreePopupDevicePreset";
    const int32_t src = ctx.copySourceID;
    // Device rules compare these 24 bits, channel rules the full ID. A source channel thus
    // excludes its own device as a target, while a channel with another full ID stays possible.
    const int32_t src24 = src & 0xFFFFFF;
    TPopupItemState& is = Item(s, "TreePopupCopySourceIS", src != 0);
    is.enabled = false;
    is.caption = Fill("PopupMenu/PMCopySourceIs", ctx.copySourceText, ctx.copySourceName);
    // Hidden for an ID of 0 and for the node that already is the source; the tag carries the ID
    // that would become the source.
    TPopupItemState& set = Item(s, "TreePopupCopySetAsSource", c.h > 0 && c.h != src);
    set.caption = LngText(nullptr, "PopupMenu/PMCopySetSource");
    set.tag = c.h;
    const bool withSource = src != 0 && ctx.debug;
    Item(s, "TreePopupCopyReplaceAllLinks", withSource && c.deviceOnly && c.e->ID != src24).caption =
        Fill("PopupMenu/PMReplaceAllLinks", ctx.copySourceText, "");
    Item(s, "TreePopupCopyObjConfig", withSource && c.channel && src != c.o->GetObjID()).caption =
        Fill("PopupMenu/PMCopyChConfig", ctx.copySourceText, "");
    Item(s, "TreePopupCopyDeviceAndObjConfig", withSource && c.deviceOnly && c.e->ID != src24).caption =
        Fill("PopupMenu/PMCopyChAndDeviceConfig", ctx.copySourceText, "");
    TPopupItemState& id = Item(s, "TreePopupCopyIDtoCbd", c.device);
    // A channel whose ID is 0 falls back to the device's ID below, so the item still has something
    // to copy.
    const bool channelID = c.channel && c.o->GetObjID() != 0;
    if (channelID) {
        id.caption = Fill("PopupMenu/PMCopyTxID", Hex6(c.o->GetObjID()), "");
        // The tag holds the full ID, while the caption shows its low 24 bits.
        id.tag = c.o->GetObjID();
    } else if (c.device) {
        id.caption = Fill("PopupMenu/PMCopyDevID", Hex6(c.e->ID), "");
        id.tag = c.e->ID;
    }
    TPopupItemState& name = Item(s, "TreePopupCopyNametoCbd", c.device);
    if (c.device)
        name.caption = Fill("PopupMenu/PMCopyName", "",
                            c.channel ? c.o->Nazev(false, false, false) : c.e->Nazev(-1, false, false, false));
    // Unlike the ID item, this tag has no fallback: it is 0 for a channel without an ID.
    name.tag = c.h;
}

// Captions that do not change with the node.
void StaticCaptions(TTreePopupState& s) {
    static const struct {
        const char* item;
        const char* key;
        const char* suffix;
    } captions[] = {
        {"TreePopupState", "PopupMenu/State", ""},          {"TreePopupSetup", "PopupMenu/Setup", ""},
        {"TreePopupPlace", "PopupMenu/Place", ""},          {"TreePopupPriority", "PopupMenu/Priority", ""},
        {"TreePopupGoTo", "PopupMenu/GoToMode", ""},        {"TreePopupIdent", "Listening/TreePopupAction", ""},
        {"TreePopupInfo", "PopupMenu/GoToInfo", ""},        {"TreePopupGoToRFRange", "PopupMenu/GoToRFRange", ""},
        {"TreePopupGoToLinkIn", "PopupMenu/GoToLinkIn", ""}, {"TreePopupGoToLinkOut", "PopupMenu/GoToLinkOut", ""},
        {"TreePopupRemove", "PopupMenu/Remove", ""},        {"TreePopupMultiRemove", "PopupMenu/Remove", ""},
        {"TreePopupSetPass", "PopupMenu/PassSet", ""},      {"TreePopupReconnect", "PopupMenu/Reconnect", ""},
        {"TreePopupInit", "PopupMenu/Init", ""},            {"TreePopupReadAll", "PopupMenu/Read", "     (Ctrl+R)"},
        {"TreePopupWriteDirect", "PopupMenu/Write", "     (Ctrl+W)"},
        {"TreePopupWriteAllDirect", "PopupMenu/WriteAll", ""}, {"TreePopupMultiWriteDirect", "PopupMenu/Write", ""},
        {"TreePopupRouteMenu", "PopupMenu/RouteMenu", ""},  {"TreePopupPassMenu", "PopupMenu/PassMenu", ""},
        {"TreePopupRouteNew", "PopupMenu/RouteSet", ""},    {"TreePopupRouteEdit", "PopupMenu/RouteChange", ""},
        {"TreePopupRouteSet", "PopupMenu/RouteByRFRange", ""}, {"TreePopupRouteClean", "PopupMenu/RouteDelete", ""},
        {"TreePopupRouteToRange", "PopupMenu/RouteToRFRange", ""}, {"TreePopupResearchID", "PopupMenu/ResearchID", ""},
        {"TreePopupPassCreate", "PopupMenu/PassCreate", ""}, {"TreePopupPassChange", "PopupMenu/PassChange", ""},
        {"TreePopupPassDelete", "PopupMenu/PassDelete", ""}, {"TreePopupPassSet", "PopupMenu/PassSet", ""},
        {"TreePopupRetrDisable", "PopupMenu/RetrDisabled", ""}, {"TreePopupRetrSetup", "PopupMenu/RetrSetup", ""},
        {"TreePopupRetrEnabled", "PopupMenu/RetrEnabled", ""},
    };
    for (const auto& c : captions) {
        TPopupItemState& item = s[c.item];
        // Captions set by the sections win, which is why this runs after them. An entry missing
        // until now is created hidden.
        if (item.caption.empty()) item.caption = LngText(nullptr, c.key) + c.suffix;
    }
}

}  // namespace

// The map's transparent comparison takes the view directly, without building a string. Null means
// the item is not listed, which Shown and Enabled both report as false.
const TPopupItemState* TTreePopupState::Find(std::string_view name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : &it->second;
}

bool TTreePopupState::Shown(std::string_view name) const {
    const TPopupItemState* item = Find(name);
    return item && item->shown;
}

// Does not look at visibility: a hidden item can report true, since enabled starts as true.
bool TTreePopupState::Enabled(std::string_view name) const {
    const TPopupItemState* item = Find(name);
    return item && item->enabled;
}

// Device 0x00012A reads "00012A (dec. 298)", and with its channel index 2 "/2" follows. The
// hexadecimal part shows 24 bits, the decimal part the whole ID.
std::string TreePopupIdentCaption(const TTreePopupContext& ctx) {
    if (ctx.element) {
        const int32_t id = ctx.element->ID;
        std::string text = Hex6(id) + " (dec. " + std::to_string(id) + ")";
        if (ctx.object) text += "/" + std::to_string(ctx.object->Index);
        return text;
    }
    // Reads the multi-selection as it stands and does not analyse it; PrepareTreePopup has done
    // that by then. Five counted devices give "5x".
    if (ctx.treeSetup && IsCounter(ctx.treeSetup->TreeMultiSelect.get(), kCounterDevices))
        return std::to_string(GetCounter(ctx.treeSetup->TreeMultiSelect.get(), kCounterDevices)) + "x";
    return {};
}

TTreePopupState PrepareTreePopup(const TTreePopupContext& ctx, TTOLKPopupObjCmd& objCmd) {
    TTreePopupState s;
    const Conditions c = Derive(ctx);
    NodeAndDeviceItems(s, ctx, c);
    ChannelCommandItems(s, c, objCmd);
    SessionItems(s, ctx, c);
    if (c.remote) {
        RouteItems(s, ctx, c);
        PassItems(s, ctx, c);
    } else {
        // These must be written as hidden, because an item missing from the table keeps its
        // designed state and could stay visible.
        for (const char* name : {"TreePopupRouteMenu", "TreePopupRouteNew", "TreePopupRouteString", "TreePopupRouteEdit",
                                 "TreePopupRouteSet", "TreePopupRouteClean", "TreePopupRouteToRange",
                                 "TreePopupResearchID", "TreePopupPassMenu", "TreePopupPassCreate",
                                 "TreePopupPassChange", "TreePopupPassDelete", "TreePopupPassSet"})
            Item(s, name, false);
    }
    RetrAndAtsoItems(s, c);
    ServiceItems(s, ctx, c);
    IpItems(s, c);
    CopyItems(s, ctx, c);
    TPopupItemState& ident = Item(s, "TreePopupDeviceId", true);
    ident.enabled = false;
    ident.caption = TreePopupIdentCaption(ctx);
    for (const char* separator : {"N6", "N7", "N16"}) Item(s, separator, false);
    StaticCaptions(s);
    return s;
}
