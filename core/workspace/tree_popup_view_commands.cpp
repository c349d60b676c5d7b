// The popup's route commands and its jumps to the other views.
#include <array>
#include <cstdio>

#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"
#include "core/workspace/tree_route_text.h"

namespace {
constexpr int32_t kViewInfo = 1;
constexpr int32_t kViewLinks = 2;
constexpr int32_t kViewRadioRange = 9;
constexpr size_t kFirstRangeSlot = 1;

// Selects the clicked channel or device in a tree (none: the view's left tree). A device is
// found by its own node: its tree ID reads as the address of its channel 0.
void SelectClicked(TMainWindowCore& core, TDeviceTree* tree) {
    if (core.PopupObject) {
        core.LeftTreeSearchAndSelectID(GetTOLKTreeID(core.PopupObject), tree);
        return;
    }
    if (!tree) tree = core.ActiveLeftTree();
    if (!tree || !core.PopupElement) return;
    for (TTreeNode* node = tree->GetFirstNode(); node; node = node->GetNext()) {
        if (node->Data() != core.PopupElement) continue;
        tree->Select(node);
        return;
    }
}
}  // namespace

void TTreePopupCommands::RouteEditClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e || !InputTypedQuery) return;
    char id[16];
    std::snprintf(id, sizeof id, "%06X", static_cast<unsigned>(e->ID) & 0xFFFFFFu);
    TTOLKROUTEIDS route;
    if (!InputTypedQuery(LngText(nullptr, "PopupMenu/RouteChangeTitle") + " [" + id + "]",
                         LngText(nullptr, "PopupMenu/RouteChangeQuery"), e->GetRouteString(0),
                         [e, &route](const std::string& typed) {
                             // A typo keeps the route as it was.
                             route = e->RID;
                             if (SetRouteFromTypedText(route, typed)) return TTypedOutcome();
                             return TTypedOutcome(TTypedTake::Unreadable, LngText(nullptr, "PopupMenu/RouteNotValid"));
                         }))
        return;
    // A route never runs through the device itself: the hops typed after it lead nowhere.
    e->RID = route.RouteTo(e->ID);
    ProjectChanged(e);
}

void TTreePopupCommands::RouteCleanClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    e->RID.Clear();
    ProjectChanged(e);
}

void TTreePopupCommands::RouteSetClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e || !core_.TreePopupRange.SlotIDs) return;
    const std::array<int32_t, 5> slots = core_.TreePopupRange.SlotIDs();
    size_t own = 0;
    for (size_t i = kFirstRangeSlot; i < slots.size() && own == 0; ++i)
        if (slots[i] != 0 && slots[i] == e->ID) own = i;
    if (own == 0) return;
    // The devices in the slots before its own, empty slots left out.
    TTOLKROUTEIDS route;
    for (size_t i = kFirstRangeSlot; i < own; ++i)
        if (slots[i] > 0) route.AddRouteID(slots[i]);
    e->RID = route;
    RunViewStep(core_.ViewSteps.DosahViewUpdate, true);
    ProjectChanged(e);
}

void TTreePopupCommands::GoToRFRangeClick(bool withRoute) {
    TTOLKElement* e = core_.PopupElement;
    const int32_t id = TargetTreeID();
    if (!e || !e->IsRCSupports() || id <= 0 || !core_.TreePopupRange.DosahRF4AddBtn) return;
    core_.SetViewMode(kViewRadioRange, core_.VazbyZpet ? 1 : 0);
    SelectClicked(core_, nullptr);
    core_.DosahInputWithRoute = withRoute;
    core_.TreePopupRange.DosahRF4AddBtn(withRoute);
    core_.DosahInputWithRoute = false;
}

void TTreePopupCommands::InfoClick() {
    const int32_t id = TargetTreeID();
    if (id <= 0) return;
    core_.SetViewMode(kViewInfo, core_.VazbyZpet ? 1 : 0);
    SelectClicked(core_, nullptr);
}

void TTreePopupCommands::GoToLinkInClick() {
    const TTOLKObject* o = core_.PopupElement ? core_.PopupObject : nullptr;
    const int32_t id = o ? GetTOLKTreeID(o) : 0;
    if (id <= 0) return;
    core_.SetViewMode(kViewLinks, core_.VazbyZpet ? 1 : 0);
    core_.LeftTreeSearchAndSelectID(id, nullptr);
}

void TTreePopupCommands::GoToLinkOutClick() {
    TTOLKElement* e = core_.PopupElement;
    const int32_t id = TargetTreeID();
    if (!e || !e->TxMemAble() || id <= 0) return;
    core_.SetViewMode(kViewLinks, core_.VazbyZpet ? 1 : 0);
    SelectClicked(core_, &core_.RightTree);
}
