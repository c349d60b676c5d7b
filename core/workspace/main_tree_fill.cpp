// The main window's trees: refills, the hand-over of a tree's selection change to the view
// beside it, finding trees and nodes, and selecting a device or channel by its ID.
#include <array>

#include "core/model/diag_counters.h"
#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"

namespace {

// The values are the TreeIndex each tree setup gets in the window's constructor, and also the
// positions in the array of TreeSetupOf, so the three have to change together.
enum : int32_t {
    kTreeProject = 0,
    kTreeInputs = 1,
    kTreeOutputs = 2,
    kTreeSearch = 3,
};

enum : int32_t {
    kModeInfo = 1,
    kModeLinks = 2,
    kModeLog = 7,
    kModeSearch = 8,
    kModeRange = 9,
    kModeDeviceCopy = 10,
};

// Diagnostic counters of the refills of the project, inputs and outputs trees.
constexpr int kDiagFirstTreeFill = 2;
// The refresh timer's tag at which the next ticks redraw soon.
constexpr int32_t kRefreshSoonTag = 98;
// The top four bits tell a marked device ID: 0x40000123 masked with 0xF0000000 gives 0x40000000,
// so it names a device.
constexpr uint32_t kDeviceIdMarkMask = 0xF0000000u;
constexpr uint32_t kDeviceIdMark = 0x40000000u;

// The next object is read only after the visit, so a visit must not free or unlink the object it
// is given. A null head visits nothing.
template <typename Visit>
void ForEachObject(TTOLKObject* head, Visit visit) {
    for (TTOLKObject* o = head; o; o = o->Next()) visit(*o);
}

}  // namespace

// ---- refills --------------------------------------------------------------------------------

void TMainWindowCore::FillTree(TDeviceTree* View, TTOLKTreeSetup& Setup, TTOLKElement* FirstDevice,
                               TTOLKTreeFilter* Filter) {
    // Tag above 0 marks a fill of this tree under way, so a fill called from within it returns at
    // once. TreeUpdateLocked stops fills of all trees; FormClose raises it for good.
    if (!View || View->Tag > 0 || TreeUpdateLocked > 0) return;
    View->Tag = 1;
    TTOLKTreeFilter* filter = Filter ? Filter : Setup.Filter;
    if (filter) {
        // The inputs tree of the normal links direction lists the local functions of the device
        // selected in the outputs tree.
        TTOLKElement* lfbDevice = nullptr;
        if (Setup.TreeIndex == kTreeInputs && !VazbyZpet && RightTreeSetup.Tree && RightTreeSetup.Tree->Selected()) {
            TTOLKElement* selected = asTTOLKElement(RightTreeSetup.Tree->Selected()->Data(), true);
            if (selected && selected->GetLFBObject(0, true)) lfbDevice = selected;
        }
        // Written on every fill, null included, so that the filter does not go on with the device
        // of an earlier selection.
        filter->LFBPrvek = lfbDevice;
    }
    // The project, inputs and outputs trees count in 2, 3 and 4; the search tree is not counted.
    if (Setup.TreeIndex >= kTreeProject && Setup.TreeIndex <= kTreeOutputs)
        DiagCounterInc(kDiagFirstTreeFill + Setup.TreeIndex);
    Setup.TreeRefresh(View, Filter, FirstDevice);
    View->Tag = 0;
}

void TMainWindowCore::RefreshTreeSetup(TTOLKTreeSetup& setup) {
    FillTree(setup.Tree, setup, RFKernel->PrvniPrvek(), setup.Filter);
}

// Refills the trees of the current view, forces the view step beside each and clears the
// display-change marks at the end. The timer's Tag is zeroed first, because TreeChangeProcess may
// set it again further down to ask for another refresh, and that request has to survive.
void TMainWindowCore::RefreshTrees() {
    RefreshTimer.Tag = 0;
    TTOLKElement* first = RFKernel->PrvniPrvek();
    const auto fillMainTrees = [this, first] {
        for (TTOLKTreeSetup* setup : {&ProjectTreeSetup, &LeftTreeSetup, &RightTreeSetup})
            FillTree(setup->Tree, *setup, first, setup->Filter);
    };
    switch (ViewMode) {
    case kModeInfo:
    case kModeLog:
    case kModeRange:
        fillMainTrees();
        EmptySearchTree();
        TreeChangeProcess(&ProjectTreeSetup, true);
        break;
    case kModeLinks:
        fillMainTrees();
        // The tree that feeds the links head and grid goes first, the one that only refreshes the
        // tools second: inputs then outputs in the reverse direction, outputs then inputs
        // otherwise.
        if (VazbyZpet) {
            TreeChangeProcess(&LeftTreeSetup, true);
            TreeChangeProcess(&RightTreeSetup, true);
        } else {
            TreeChangeProcess(&RightTreeSetup, true);
            TreeChangeProcess(&LeftTreeSetup, true);
        }
        break;
    case kModeSearch:
        fillMainTrees();
        FillTree(SearchTreeSetup.Tree, SearchTreeSetup, first, SearchTreeSetup.Filter);
        // Without a selection the search grid would have no node to go by, so the first one is
        // taken.
        if (SearchTreeSetup.Tree && !SearchTreeSetup.Tree->Selected())
            SearchTreeSetup.Tree->Select(SearchTreeSetup.Tree->GetFirstNode());
        TreeChangeProcess(&SearchTreeSetup, true);
        break;
    default:
        break;
    }
    // Runs after the fills and view steps and covers the whole device list, shown or not, with the
    // three object chains of each device. A mark set during this refresh is cleared as well.
    for (TTOLKElement* e = first; e; e = e->Dalsi.get()) {
        e->ZmenaZobrazeni = false;
        const auto clear = [](TTOLKObject& o) { o.ZmenaZobrazeni = false; };
        ForEachObject(e->Objects.get(), clear);
        ForEachObject(e->LFBObjects.get(), clear);
        ForEachObject(e->VirtObjects.get(), clear);
    }
}

// Refills one tree only, where RefreshTrees does all of the view. A null or unknown view is
// ignored.
void TMainWindowCore::RebuildTree(TDeviceTree* View) {
    TTOLKTreeSetup* setup = View ? TreeSetupOf(-1, View) : nullptr;
    if (!setup) return;
    FillTree(View, *setup, RFKernel->PrvniPrvek(), setup->Filter);
    switch (setup->TreeIndex) {
    case kTreeProject:
        TreeChangeProcess(setup, true);
        break;
    case kTreeInputs:
    case kTreeOutputs:
        // Only the given links tree was refilled, but the head, grid and tools are shared out
        // between both, so both run their steps.
        TreeChangeProcess(&RightTreeSetup, true);
        TreeChangeProcess(&LeftTreeSetup, true);
        break;
    case kTreeSearch:
        if (!View->Selected()) View->Select(View->GetFirstNode());
        TreeChangeProcess(setup, true);
        break;
    default:
        break;
    }
}

// ---- the view beside a tree ------------------------------------------------------------------

void TMainWindowCore::TreeChangeProcess(TTOLKTreeSetup* Setup, bool Force) {
    if (!Setup) return;
    Setup->ExpColHappened(true);
    // The info grid follows the project tree's scrolling.
    if (ViewMode == kModeInfo && Setup->TreeIndex == kTreeProject && ViewSteps.InfoGridTopRow &&
        Setup->GetTopNodeRowIndex(false) != ViewSteps.InfoGridTopRow())
        TTOLKTreeSetup::DeferredOnChangeSet(Setup);
    // DeferredOnChange stands first so that it is called on a forced run too; with the operands
    // swapped, Force would skip the call. With neither a deferred change nor Force, no view step
    // runs.
    if (!TTOLKTreeSetup::DeferredOnChange(Setup, true) && !Force) return;
    switch (Setup->TreeIndex) {
    case kTreeProject:
        if (ViewMode == kModeInfo || ViewMode == kModeRange) RunViewStep(ViewSteps.InfoGridUpdate);
        break;
    case kTreeInputs:
        if (ViewMode != kModeLinks) break;
        if (VazbyZpet) {
            RunViewStep(ViewSteps.VazbyZpetGridUpdate, true);
            RunViewStep(ViewSteps.VazbyHeadUpdate);
        } else {
            RunViewStep(ViewSteps.VazbyToolRefresh);
        }
        break;
    case kTreeOutputs: {
        if (ViewMode != kModeLinks) break;
        if (VazbyZpet) {
            RunViewStep(ViewSteps.VazbyToolRefresh);
            break;
        }
        const TTreeNode* node = Setup->Tree ? Setup->Tree->Selected() : nullptr;
        TEIOClass* selected = ddGetEIOClassP(node ? node->Data() : nullptr, eioObject | eioElement);
        // Only a changed selection asks for a soon refresh, which lets the inputs tree list the
        // local functions of the newly selected device. RefreshTrees comes through here itself, so
        // asking without the comparison would make every refresh order the next one.
        if (selected != VazbyOutputSelected) {
            VazbyOutputSelected = selected;
            RefreshTimer.Tag = kRefreshSoonTag;
        }
        RunViewStep(ViewSteps.VazbyHeadUpdate);
        RunViewStep(ViewSteps.VazbyGridUpdate);
        break;
    }
    case kTreeSearch:
        if (ViewMode == kModeSearch) RunViewStep(ViewSteps.SearchGridUpdate);
        break;
    default:
        break;
    }
}

// ---- trees and nodes -------------------------------------------------------------------------

TTOLKTreeSetup* TMainWindowCore::TreeSetupOf(int32_t Index, const TDeviceTree* View) {
    const std::array<TTOLKTreeSetup*, 4> setups = {&ProjectTreeSetup, &LeftTreeSetup, &RightTreeSetup, &SearchTreeSetup};
    // An index of 0 or more decides alone and View is ignored; 4 and above give null. A negative
    // index searches by View, and a null View then finds nothing.
    if (Index >= 0) return Index < static_cast<int32_t>(setups.size()) ? setups[static_cast<size_t>(Index)] : nullptr;
    for (TTOLKTreeSetup* setup : setups)
        if (View && setup->Tree == View) return setup;
    return nullptr;
}

// Splits a tool button's tag into its tree and the button's number. The tree has to be found
// before the tag is cut to its last two digits: 203 leaves 3. The result can be null, which the
// callers check.
TTOLKTreeSetup* TMainWindowCore::TreeSetupOfSender(int32_t senderGroupTag, int32_t& Tag) {
    TTOLKTreeSetup* setup = ProjectTreeSetup.ttpDecodeSenderTag(senderGroupTag, Tag)
                                ? &ProjectTreeSetup
                                : TreeSetupOf(TTOLKTreeSetup::ttpTagToTreeIndex(Tag), nullptr);
    Tag %= 100;
    return setup;
}

int32_t TMainWindowCore::NodeEIOType(const TTreeNode* Node) {
    return Node && Node->Data() ? Node->Data()->EIOValue : -1;
}

// A click beside the nodes gives kind -1 and a group node fits neither kind, so in both cases the
// selection stays as it was.
void TMainWindowCore::SelectNodeAt(TDeviceTree& View, bool ChannelsToo, int32_t X, int32_t Y) {
    TTreeNode* node = View.NodeAt(X, Y);
    const int32_t kind = NodeEIOType(node);
    if (kind == eioElement || (ChannelsToo && kind == eioObject)) View.Select(node);
}

// Returns the absolute index of the selected node, or -1 with the selection untouched when the ID
// is 0 or unknown, the device is outside the project, or the tree does not hold it, for instance
// because it is filtered out.
int32_t TMainWindowCore::LeftTreeSearchAndSelectID(int32_t ID, TDeviceTree* Tree) {
    if (ID == 0) return -1;
    TTOLKObject* channel = RFKernel->HledejID(ID);
    TTOLKElement* device = channel ? channel->Parent : nullptr;
    if (!channel) {
        // Channels are tried first with the full ID. For a device a marked ID loses its top byte,
        // so 0x40000123 looks up 0x123, while an unmarked one is used whole.
        const bool deviceMark = (static_cast<uint32_t>(ID) & kDeviceIdMarkMask) == kDeviceIdMark;
        device = RFKernel->HledejElementID(deviceMark ? ID & 0xFFFFFF : ID);
    }
    if (!device || !device->IsInArray(laProject)) return -1;
    // Mode 8 too: the search page shows the project tree beside the search tree.
    if (!Tree) Tree = ActiveLeftTree();
    if (!Tree) return -1;
    TEIOClass* wanted = channel ? static_cast<TEIOClass*>(channel) : device;
    for (TTreeNode* node = Tree->GetFirstNode(); node; node = node->GetNext()) {
        if (node->Data() != wanted) continue;
        Tree->Select(node);
        return Tree->AbsoluteIndex(node);
    }
    return -1;
}
