// The main window's view modes: which page, trees and panels a view shows, and the refill of
// its trees when it is switched to.
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/view_modes.h"

// Switches the view and the links direction together. Both fields are set before the trees are
// shown and filled, since both steps read them. Asking for the view and direction already shown
// does nothing, not even a refill; RefreshTrees serves for that.
void TMainWindowCore::SetViewMode(int32_t Mode, int32_t Reverse) {
    // The device copy view is not offered: its request shows the info view.
    if (Mode == 0 || Mode == kViewDeviceCopy) Mode = kViewInfo;
    // Only the lowest bit counts: 3 means reverse, 2 does not.
    const bool reverse = (Reverse & 1) != 0;
    if (Mode == ViewMode && reverse == VazbyZpet) return;
    ViewMode = Mode;
    VazbyZpet = reverse;
    ShowViewTrees();
    FillViewTrees();
}

// The current direction is passed on, so changing pages keeps it.
void TMainWindowCore::MiddlePageControlChange(int32_t pageMode) { SetViewMode(pageMode, VazbyZpet ? 1 : 0); }

// The trees' setups take their panels, then the window shows the page, trees and panels.
void TMainWindowCore::ShowViewTrees() {
    if (ShowsProjectTree(ViewMode)) {
        ProjectTreeSetup.ttpSetActive(true, true);
        ProjectTreeSetup.ttpSetMaster(false, "");
    } else if (ViewMode == kViewLinks) {
        LeftTreeSetup.ttpSetActive(true, true);
        // Exactly one links tree is master: inputs in the reverse direction, outputs otherwise.
        LeftTreeSetup.ttpSetMaster(VazbyZpet, "");
        RightTreeSetup.ttpSetActive(true, true);
        RightTreeSetup.ttpSetMaster(!VazbyZpet, "");
        RunViewStep(ViewSteps.VazbyGridsArrange, VazbyZpet);
    }
    TTreeViewsLayout layout;
    layout.Page = ViewMode;
    layout.ProjectTree = ShowsProjectTree(ViewMode);
    layout.InputsTree = ViewMode == kViewLinks;
    layout.OutputsTree = ViewMode == kViewLinks;
    layout.BottomPanel = layout.ProjectTree;
    layout.LeftPanel = layout.ProjectTree || layout.InputsTree;
    layout.RightPanel = layout.OutputsTree;
    treeViews_->ShowViewLayout(layout);
}

void TMainWindowCore::FillAndUpdate(TTOLKTreeSetup& setup) {
    FillTree(setup.Tree, setup, RFKernel->PrvniPrvek(), setup.Filter);
    setup.ttpAllUpdate(nullptr, true, RFInterfaceReady);
}

// A null first device leaves nothing to list, while the locks of FillTree still apply.
void TMainWindowCore::EmptySearchTree() { FillTree(SearchTreeSetup.Tree, SearchTreeSetup, nullptr, SearchTreeSetup.Filter); }

// Runs the view steps directly and not through TreeChangeProcess, so they need no deferred change
// and VazbyOutputSelected is left as it was. The trees are filled first because the steps show
// what is selected in them.
void TMainWindowCore::FillViewTrees() {
    switch (ViewMode) {
    case kViewInfo:
    case kViewLog:
        FillAndUpdate(ProjectTreeSetup);
        EmptySearchTree();
        RunViewStep(ViewSteps.InfoGridUpdate);
        break;
    case kViewLinks:
        FillAndUpdate(LeftTreeSetup);
        FillAndUpdate(RightTreeSetup);
        RunViewStep(ViewSteps.VazbyHeadUpdate);
        if (VazbyZpet) RunViewStep(ViewSteps.VazbyZpetGridUpdate, true);
        else RunViewStep(ViewSteps.VazbyGridUpdate);
        break;
    case kViewSearch:
        FillAndUpdate(ProjectTreeSetup);
        FillAndUpdate(SearchTreeSetup);
        RunViewStep(ViewSteps.SearchGridUpdate);
        break;
    case kViewRange:
        // Reset before the range view is drawn, so each switch to it starts without the route.
        DosahInputWithRoute = false;
        FillAndUpdate(ProjectTreeSetup);
        EmptySearchTree();
        RunViewStep(ViewSteps.DosahViewUpdate, false);
        break;
    default:
        break;
    }
}

// Null when the view has no tree on the left; LeftTreeSearchAndSelectID then gives -1.
TDeviceTree* TMainWindowCore::ActiveLeftTree() {
    if (ShowsProjectTree(ViewMode) || ViewMode == kViewDeviceCopy) return ProjectTreeSetup.Tree;
    return ViewMode == kViewLinks ? LeftTreeSetup.Tree : nullptr;
}

TDeviceTree* TMainWindowCore::ActiveRightTree() { return ViewMode == kViewLinks ? RightTreeSetup.Tree : nullptr; }

// Takes ownership and destroys the port held before. A null is ignored, because the event handlers
// call the ports without checking them; the three setters below keep the same rule.
void TMainWindowCore::SetTreeViewsPort(std::unique_ptr<ITreeViewsPort> port) {
    if (port) treeViews_ = std::move(port);
}

void TMainWindowCore::SetTreePopupPort(std::unique_ptr<ITreePopupPort> port) {
    if (port) treePopup_ = std::move(port);
}

void TMainWindowCore::SetLinksGroupMenuPort(std::unique_ptr<ILinksGroupMenuPort> port) {
    if (port) linksGroupMenu_ = std::move(port);
}

void TMainWindowCore::SetTreeToolsPort(std::unique_ptr<ITreeToolsPort> port) {
    if (port) treeTools_ = std::move(port);
}

// A click on a links tree's master panel makes that tree the master by choosing the direction: 1
// for the inputs tree, 0 for the outputs tree. If it already leads, SetViewMode returns early.
void TMainWindowCore::LeftTreeMasterPanelClick() { SetViewMode(kViewLinks, 1); }

void TMainWindowCore::RightTreeMasterPanelClick() { SetViewMode(kViewLinks, 0); }
