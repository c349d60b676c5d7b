/*
 * Computes the state of the search view's controls from the core and the sniffer kernel, and
 * carries out what its buttons ask for. Refresh rewrites controls_ on each call, so lasting state
 * belongs in the core, the kernel or findWaiting_. Find starts a search at once or, while session
 * work is pending, sets findWaiting_; FindWaitStep then starts the search when that work is over,
 * unless Stop or a lost transceiver drops it first.
 */
#include "core/workspace/search_view.h"

#include <string>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/app_mode_flags.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/search_view_input.h"
#include "core/workspace/tree_view_steps.h"
#include "core/workspace/view_modes.h"

namespace {

constexpr uint8_t kLevelDeviceGroup = 128;
constexpr uint8_t kLevelFamily = 8;
constexpr uint32_t kDbgAddID = 1u << 4;
constexpr uint32_t kDbgListenAll = 1u << 3;
constexpr int32_t kTreeCacheAllMask = 4095;

// A channel (eioObject) is accepted as well as a device, whereas DevicesOf counts devices alone.
bool NodeHoldsDevice(const TTreeNode* node) {
    if (!node || !node->Data()) return false;
    const int32_t t = GetEIOType(node->Data());
    return t == eioElement || t == eioObject;
}

// Every device of the search tree counts, shown or not (a collapsed group hides its devices).
int32_t DevicesOf(const TDeviceTree& tree) {
    int32_t count = 0;
    for (const TTreeNode* node = tree.GetFirstNode(); node; node = node->GetNext())
        if (node->Data() && GetEIOType(node->Data()) == eioElement) ++count;
    return count;
}

}  // namespace

TSearchView::TSearchView(TMainWindowCore& core) : core_(core) {}

void TSearchView::Refresh(bool accepted) {
    TTOLKROUTEIDS& route = core_.SearchRoute;
    const std::string routeText = SearchRouteEditText(route, LngText(nullptr, "RFRange/RFInterface"));
    if (controls_.RouteEditText != routeText) controls_.RouteEditText = routeText;
    controls_.RouteBtnCaption = route.GetRouteID(-1, 0) == 0 ? "+" : "-";
    controls_.AddBtnEnabled = NodeHoldsDevice(core_.SearchTree.Selected());
    RefreshSearchState(accepted);
    // Needs the ProgressVisible that RefreshSearchState has just set, so it must stay after that
    // call. Cleaning is thus disabled both during a search and while Find waits.
    controls_.CleanEnabled = !controls_.ProgressVisible && core_.SearchTree.Count() > 0;
    controls_.FoundText = LngText(nullptr, "SearchTab/Found") + " " + std::to_string(DevicesOf(core_.SearchTree));
    const uint32_t dbg = Ctx().appModeFlags.DbgFcnEn;
    controls_.AddIDVisible = (dbg & kDbgAddID) != 0;
    controls_.ListenAllVisible = (dbg & kDbgListenAll) != 0;
    RefreshListen(accepted);
}

// Picks one of four states in order of precedence: transceiver not accepted, Find waiting, search
// running, idle. Find and Stop are never visible together.
void TSearchView::RefreshSearchState(bool accepted) {
    TSearchViewControls& c = controls_;
    // Leaves findWaiting_ as it is; FindWaitStep is what drops a waiting Find when the transceiver
    // is not accepted.
    if (!accepted) {
        c.FindVisible = true;
        c.FindEnabled = false;
        c.ProgressVisible = c.StopVisible = c.StopEnabled = false;
        c.RouteBtnEnabled = false;
        return;
    }
    const TSearchParams& search = core_.SnifferKernel->SearchSetup;
    c.RouteBtnEnabled = true;
    c.ProgressText.clear();
    if (findWaiting_) {
        // Find waits for the session kernel; Stop drops it.
        c.FindEnabled = c.FindVisible = false;
        c.ProgressVisible = true;
        c.Progress = 0;
        c.ProgressText = LngText(nullptr, "SearchTab/FindWaits");
        c.StopVisible = c.StopEnabled = true;
    } else if (search.State != 0) {
        c.FindEnabled = c.FindVisible = false;
        c.ProgressVisible = true;
        c.Progress = SearchProgressPercent(search);
        c.StopVisible = true;
        // Stop is of use only while rounds remain: at round 2 of 3 it is enabled, at 3 of 3 it
        // stays visible but disabled.
        c.StopEnabled = search.SearchRound < search.SearchRoundCount;
        // The search tree follows the devices found during the search, tick by tick.
        core_.RebuildTree(&core_.SearchTree);
    } else {
        c.FindEnabled = c.FindVisible = true;
        c.ProgressVisible = c.StopVisible = c.StopEnabled = false;
    }
}

void TSearchView::RefreshListen(bool accepted) {
    const TRF868SnifferKernel& kernel = *core_.SnifferKernel;
    const bool identListens = IdentListens();
    if (kernel.SearchListenMode) {
        controls_.ListenCaption = LngText(nullptr, "SearchTab/ListenStop");
        controls_.ListenAllFromKernel = identListens;
        // The box follows the kernel only while IdentListens holds; when the user started the
        // listening, the user's own tick is left alone.
        if (identListens) controls_.ListenAllChecked = kernel.SearchListenAll;
    } else {
        controls_.ListenCaption = LngText(nullptr, "SearchTab/ListenStart");
        controls_.ListenAllFromKernel = false;
    }
    controls_.ListenEnabled = accepted && !identListens;
    // The box is read only when listening starts, so it is locked while listening goes on.
    controls_.ListenAllEnabled = controls_.ListenEnabled && !kernel.SearchListenMode;
}

void TSearchView::SearchFindStart() {
    if (core_.SessionWorkPending()) {
        findWaiting_ = true;
        // Shows the waiting state and the Stop button at once instead of at the next Refresh.
        RefreshSearchState(true);
        return;
    }
    StartSearch();
}

void TSearchView::StartSearch() {
    TRF868SnifferKernel& kernel = *core_.SnifferKernel;
    kernel.SearchInit(-1, -1, 1, -1);
    // Only a positive result of SearchStart begins an outcome to tell, while the new take-in is
    // announced in either case.
    kernel.SearchSetRoute(core_.SearchRoute);
    // What answers is told at the end of the search (on the status bar).
    if (kernel.SearchStart() > 0) core_.FindOutcome.Begin();
    // The devices taken in from what this search finds are a take-in of their own.
    core_.TakeInRun.NewTakeIn();
}

// Meant to be called repeatedly; it does nothing unless a Find waits. A waiting Find is given up,
// not postponed, when the transceiver is no longer accepted.
void TSearchView::FindWaitStep(bool accepted) {
    if (!findWaiting_) return;
    if (!accepted) {
        findWaiting_ = false;
        return;
    }
    if (core_.SessionWorkPending()) return;
    // Cleared before the search starts, so that one click on Find gives one search.
    findWaiting_ = false;
    StartSearch();
}

void TSearchView::SearchStopButtonClick() {
    // A waiting Find has not started anything in the kernel, so dropping the flag is enough and
    // the core's stop is not called.
    if (findWaiting_) {
        findWaiting_ = false;
        RefreshSearchState(true);
        return;
    }
    core_.SearchStopButtonClick();
}

void TSearchView::SearchListenButtonClick(bool listenAllChecked, bool listenAllVisible) {
    // Listening that belongs to IdentListens is not switched from here, which matches the disabled
    // button in RefreshListen.
    if (IdentListens()) return;
    TRF868SnifferKernel& kernel = *core_.SnifferKernel;
    if (kernel.SearchListenMode) {
        kernel.SearchListenMode = false;
        kernel.SearchListenAll = false;
    } else {
        // A tick in a hidden box does not count. The flag is set before the mode, so that
        // listening begins with the right scope.
        kernel.SearchListenAll = listenAllChecked && listenAllVisible;
        kernel.SearchListenMode = true;
    }
}

// A level index of 0 or more means the grouping is part of the tree setup; a negative one means it
// is absent.
bool TSearchView::GroupedByDeviceGroup() const { return core_.SearchTreeSetup.GetLevelByMask(kLevelDeviceGroup, 0) >= 0; }
bool TSearchView::GroupedByFamily() const { return core_.SearchTreeSetup.GetLevelByMask(kLevelFamily, 0) >= 0; }

// Flips one grouping and keeps the other: with device groups on and families off, the family
// button leaves both on. The current state is read from the setup, so there is no separate flag to
// keep in step.
void TSearchView::SearchTreeToolGroupClick(bool deviceGroupButton) {
    bool byGroup = GroupedByDeviceGroup();
    bool byFamily = GroupedByFamily();
    if (deviceGroupButton) byGroup = !byGroup;
    else byFamily = !byFamily;
    core_.SearchTreeSetup.SetByHexMask(SearchGroupingMask(byGroup, byFamily));
    TTOLKElements* list = ProjectElements();
    core_.SearchTreeSetup.TreeRefresh(nullptr, nullptr, list ? list->FirstElement() : nullptr);
    RunViewStep(core_.ViewSteps.SearchGridUpdate);
}

void TSearchView::SearchTreeToolAddBtnClick() {
    core_.LeftTreeViewDragDrop(core_.DragControlOf(core_.ProjectTree), core_.DragControlOf(core_.SearchTree), 0, 0);
}

// True says only that the text gave an ID and that it was passed on; 0 from the parser means the
// text was not accepted, and nothing is changed.
bool TSearchView::SearchAddID(const std::string& text) {
    const int32_t id = ParseAddSearchID(text, DbgFcnOn());
    if (id == 0) return false;
    core_.RFKernel->NewIDProcess(nullptr, id, 0, nullptr, -1);
    return true;
}

std::string TSearchView::RouteQueryText() const { return core_.SearchRoute.GetRouteString(0); }

void TSearchView::SearchRouteQueryAnswer(const std::string& text) { SearchRouteQueryAnswer(ParseRouteQuery(text)); }

// The route is taken over even when the answer names no device; with an ID above 0 a search for
// that device starts at once over the new route.
void TSearchView::SearchRouteQueryAnswer(const TRouteQuery& q) {
    core_.SearchRoute = q.Route;
    if (q.DeviceID > 0) core_.SnifferKernel->SearchStartSpecificID(core_.SearchRoute, q.DeviceID);
}

// With drop false this only answers whether the item could be dropped, and the route stays
// unchanged. A channel is accepted too, provided asTTOLKElement yields a device for it.
bool TSearchView::SearchRouteDrop(TEIOClass* data, bool shift, bool drop) {
    if (core_.ViewMode != kViewSearch || !data) return false;
    const int32_t t = GetEIOType(data);
    if (t != eioElement && t != eioObject) return false;
    TTOLKElement* device = asTTOLKElement(data, true);
    if (!device) return false;
    if (!drop) return true;
    TTOLKROUTEIDS& route = core_.SearchRoute;
    // With shift the position passed is the route's current GetJMPS(0), for example 2; without it
    // the position is 0.
    route.SetRouteID(device->ID, shift ? route.GetJMPS(0) : 0, true);
    return true;
}

// Removes found devices in a fixed order: mark them invalid, refresh the trees so that they let
// go, check the locks, and only then free. The lock check and Clear cover all invalid devices of
// the list, not just those of the search, so one that is still locked puts off the freeing of all.
void TSearchView::SearchCleanButtonClick() {
    for (TTOLKElement* e = core_.RFKernel->PrvniPrvek(); e; e = e->Dalsi.get()) {
        if (!e->IsInArray(laSearch)) continue;
        e->Platny = false;
        e->ZmenaZobrazeni = true;
    }
    core_.RefreshTrees();
    core_.RefreshTimerTimer();
    // A tree that could not let go of a device (trees locked) still holds it: freeing it now
    // would leave the tree pointing at freed memory; a later clean or removal frees it.
    for (TTOLKElement* e = core_.RFKernel->PrvniPrvek(); e; e = e->Dalsi.get())
        if (!e->Platny && e->Lock > 0) return;
    // Must run before Clear, while the devices still exist; afterwards their pointers would be
    // dangling.
    core_.ForgetFreedDevices();
    if (TTOLKElements* list = ProjectElements()) list->Clear(acInvalid);
}

void TSearchView::SearchTreeViewMouseUp(bool leftButton, int32_t X, int32_t Y) {
    TTOLKTreeSetup& setup = core_.SearchTreeSetup;
    if (!leftButton || !setup.Tree) return;
    const TTreeNode* node = setup.SearchNodeByXY(X, Y, true);
    if (!node || !node->Data()) return;
    ITreeViewsPort& views = core_.TreeViews();
    // The text is built only while the debug line is visible, so an ordinary click costs no more
    // than finding the node.
    if (views.DebugInfoTopVisible()) views.SetDebugInfoTop(node->Data()->TreeCacheGetString(kTreeCacheAllMask, " | "));
}
