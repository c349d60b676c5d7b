// The main window's view modes: which page, trees and panels a view shows, and the refill of
// its trees when it is switched to.
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"

namespace {

enum : int32_t {
    kModeInfo = 1,
    kModeLinks = 2,
    kModeLog = 7,
    kModeSearch = 8,
    kModeRange = 9,
    kModeDeviceCopy = 10,
};

bool ShowsProjectTree(int32_t mode) { return mode == kModeInfo || (mode >= kModeLog && mode <= kModeRange); }

}  // namespace

void TMainWindowCore::SetViewMode(int32_t Mode, int32_t Reverse) {
    // The device copy view is not offered: its request shows the info view.
    if (Mode == 0 || Mode == kModeDeviceCopy) Mode = kModeInfo;
    const bool reverse = (Reverse & 1) != 0;
    if (Mode == ViewMode && reverse == VazbyZpet) return;
    ViewMode = Mode;
    VazbyZpet = reverse;
    ShowViewTrees();
    FillViewTrees();
}

void TMainWindowCore::MiddlePageControlChange(int32_t pageMode) { SetViewMode(pageMode, VazbyZpet ? 1 : 0); }

// The trees' setups take their panels, then the window shows the page, trees and panels.
void TMainWindowCore::ShowViewTrees() {
    if (ShowsProjectTree(ViewMode)) {
        ProjectTreeSetup.ttpSetActive(true, true);
        ProjectTreeSetup.ttpSetMaster(false, "");
    } else if (ViewMode == kModeLinks) {
        LeftTreeSetup.ttpSetActive(true, true);
        LeftTreeSetup.ttpSetMaster(VazbyZpet, "");
        RightTreeSetup.ttpSetActive(true, true);
        RightTreeSetup.ttpSetMaster(!VazbyZpet, "");
        RunViewStep(ViewSteps.VazbyGridsArrange, VazbyZpet);
    }
    TTreeViewsLayout layout;
    layout.Page = ViewMode;
    layout.ProjectTree = ShowsProjectTree(ViewMode);
    layout.InputsTree = ViewMode == kModeLinks;
    layout.OutputsTree = ViewMode == kModeLinks;
    layout.BottomPanel = layout.ProjectTree;
    layout.LeftPanel = layout.ProjectTree || layout.InputsTree;
    layout.RightPanel = layout.OutputsTree;
    treeViews_->ShowViewLayout(layout);
}

void TMainWindowCore::FillAndUpdate(TTOLKTreeSetup& setup) {
    FillTree(setup.Tree, setup, RFKernel->PrvniPrvek(), setup.Filter);
    setup.ttpAllUpdate(nullptr, true, RFInterfaceReady);
}

void TMainWindowCore::EmptySearchTree() { FillTree(SearchTreeSetup.Tree, SearchTreeSetup, nullptr, SearchTreeSetup.Filter); }

void TMainWindowCore::FillViewTrees() {
    switch (ViewMode) {
    case kModeInfo:
    case kModeLog:
        FillAndUpdate(ProjectTreeSetup);
        EmptySearchTree();
        RunViewStep(ViewSteps.InfoGridUpdate);
        break;
    case kModeLinks:
        FillAndUpdate(LeftTreeSetup);
        FillAndUpdate(RightTreeSetup);
        RunViewStep(ViewSteps.VazbyHeadUpdate);
        if (VazbyZpet) RunViewStep(ViewSteps.VazbyZpetGridUpdate, true);
        else RunViewStep(ViewSteps.VazbyGridUpdate);
        break;
    case kModeSearch:
        FillAndUpdate(ProjectTreeSetup);
        FillAndUpdate(SearchTreeSetup);
        RunViewStep(ViewSteps.SearchGridUpdate);
        break;
    case kModeRange:
        DosahInputWithRoute = false;
        FillAndUpdate(ProjectTreeSetup);
        EmptySearchTree();
        RunViewStep(ViewSteps.DosahViewUpdate, false);
        break;
    default:
        break;
    }
}

TDeviceTree* TMainWindowCore::ActiveLeftTree() {
    if (ShowsProjectTree(ViewMode) || ViewMode == kModeDeviceCopy) return ProjectTreeSetup.Tree;
    return ViewMode == kModeLinks ? LeftTreeSetup.Tree : nullptr;
}

TDeviceTree* TMainWindowCore::ActiveRightTree() { return ViewMode == kModeLinks ? RightTreeSetup.Tree : nullptr; }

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
