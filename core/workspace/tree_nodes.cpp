// Finding nodes of a device tree, expanding and collapsing, and the small memories of the
// tree setup (deferred change, last expand or collapse, multi-selection).
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/tree_setup.h"

namespace {

// Device IDs given with this marker (tree IDs of devices) carry the ID in their low 24 bits.
constexpr uint32_t kTreeIdMarkMask = 0xF0000000u;
constexpr uint32_t kTreeIdMark = 0x40000000u;
constexpr int32_t kAnyObjectList = laAny;

// NodeCmd turns away anything below the first or above the last of these before its switch, so the
// codes must stay contiguous and in this order.
enum : int32_t {
    kExpandAll = 50,
    kExpandNode = 51,
    kCollapseAll = 52,
    kCollapseOthers = 53,
};

TTreeNode* RootOf(TTreeNode* node) {
    while (node && node->Parent()) node = node->Parent();
    return node;
}

}  // namespace

// Resolves the instance to a device and perhaps a channel, and gives up unless the device is in
// the project list. For a channel, its own node ends the walk at once. With altElementToo 1 the
// first node of its device is only remembered, because the channel's node may still follow; it is
// returned when none does. For a device, its first node is the answer.
TTreeNode* TTOLKTreeSetup::SearchNodeByEIO(TEIOClass* nEIO, int32_t altElementToo, bool autoSelect) {
    if (!Tree || !nEIO) return nullptr;
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    EIOtoTOLK(nEIO, device, object);
    if (!device || !device->IsInArray(laProject)) return nullptr;
    TTreeNode* found = nullptr;
    for (TTreeNode* n = Tree->GetFirstNode(); n; n = n->GetNext()) {
        TEIOClass* data = n->Data();
        if (object && data == object) {
            found = n;
            break;
        }
        if (data == device && IsTypeElement(*data)) {
            if (!object) {
                found = n;
                break;
            }
            if (altElementToo == 1 && !found) found = n;
        }
    }
    if (found && autoSelect) Tree->Select(found);
    return found;
}

// The ID is first looked up as it stands, and only then as a device ID. A marked one is cut to 24
// bits for that: 0x40001234 has the top digit 4, so 0x001234 is searched. An ID found nowhere
// gives null through SearchNodeByEIO's own test.
TTreeNode* TTOLKTreeSetup::SearchNodeByID(int32_t nID, int32_t altElementToo, bool autoSelect) {
    if (nID == 0) return nullptr;
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project || !project->Elements) return nullptr;
    TEIOClass* eio = project->Elements->SearchID(nID, kAnyObjectList);
    if (!eio) {
        int32_t deviceID = nID;
        if ((static_cast<uint32_t>(nID) & kTreeIdMarkMask) == kTreeIdMark) deviceID = nID & 0xFFFFFF;
        eio = project->Elements->SearchElementID(deviceID, kAnyObjectList, false);
    }
    return SearchNodeByEIO(eio, altElementToo, autoSelect);
}

TTreeNode* TTOLKTreeSetup::SearchNodeByXY(int32_t X, int32_t Y, bool autoSelect) {
    if (!Tree) return nullptr;
    TTreeNode* node = Tree->NodeAt(X, Y);
    if (node && autoSelect && Tree->Selected() != node) Tree->Select(node);
    return node;
}

// Returns 1 for each of the four codes on a tree that is not empty, even when there is neither a
// given nor a selected node. Every path through the switch must reach EndUpdate, so no case may
// return early.
int32_t TTOLKTreeSetup::NodeCmd(int32_t tagvalue, TTreeNode* node) {
    if (!Tree || Tree->Empty()) return 0;
    if (tagvalue < kExpandAll || tagvalue > kCollapseOthers) return 0;
    if (!node) node = Tree->Selected();
    const auto selectIfNot = [this](TTreeNode* n) {
        if (n && Tree->Selected() != n) Tree->Select(n);
    };
    const auto expandAncestors = [this](TTreeNode* n) {
        for (TTreeNode* p = n ? n->Parent() : nullptr; p; p = p->Parent()) Tree->SetExpanded(*p, true, false);
    };
    Tree->BeginUpdate();
    switch (tagvalue) {
    case kExpandAll:
        for (int32_t i = 0; i < Tree->RootCount(); ++i) Tree->SetExpanded(*Tree->Root(i), true, true);
        selectIfNot(node);
        break;
    case kExpandNode:
        if (node) {
            Tree->SetExpanded(*node, true, true);
            expandAncestors(node);
            // Selected again, so that the view brings it into sight.
            Tree->Select(nullptr);
            Tree->Select(node);
        }
        break;
    case kCollapseAll:
        for (int32_t i = 0; i < Tree->RootCount(); ++i) Tree->SetExpanded(*Tree->Root(i), false, true);
        // The node itself may now lie hidden in a collapsed branch, so the selection moves up to
        // its root.
        selectIfNot(RootOf(node));
        break;
    case kCollapseOthers:
        for (TTreeNode* n = Tree->GetFirstNode(); n;) {
            // The node's ancestors come before it in this walk and are already collapsed when it
            // is reached, which is why they are expanded again there. With no node at all the test
            // holds throughout and the whole tree collapses.
            if (n != node) {
                Tree->SetExpanded(*n, false, false);
                n = n->GetNext();
                continue;
            }
            // The node's own subtree stays as it is.
            expandAncestors(n);
            n = n->GetNextSibling();
            if (!n) break;
        }
        selectIfNot(node);
        break;
    default:
        break;
    }
    Tree->EndUpdate();
    return 1;
}

// Gives the 1-based row of the top node among the visible ones: three visible nodes before it make
// 4. The stored row is reused while the top node's absolute index stays the same, so a caller that
// expanded or collapsed something above it must pass research.
int32_t TTOLKTreeSetup::GetTopNodeRowIndex(bool research) {
    if (!Tree) return 0;
    TTreeNode* top = Tree->TopItem();
    if (!top) return 0;
    const int32_t absolute = Tree->AbsoluteIndex(top);
    if (absolute != iTreeTopItemIndex || research || iTreeTopRowIndex <= 0) {
        iTreeTopItemIndex = absolute;
        int32_t visibleBefore = 0;
        // Only visible nodes are walked: a collapsed node's subtree is stepped over.
        for (TTreeNode* n = Tree->GetFirstNode(); n && n != top;) {
            ++visibleBefore;
            if (n->Expanded() && n->HasChildren()) {
                n = n->GetFirstChild();
                continue;
            }
            // With no open children to enter, the walk takes the next sibling, or else that of the
            // nearest ancestor having one. After the last child of A it climbs to A and goes on
            // with A's next sibling; past the last root n stays null and the loop ends.
            TTreeNode* up = n;
            n = nullptr;
            while (up && !n) {
                n = up->GetNextSibling();
                up = up->Parent();
            }
        }
        iTreeTopRowIndex = 1 + visibleBefore;
    }
    return iTreeTopRowIndex;
}

void TTOLKTreeSetup::DeferredOnChangeSet(TTOLKTreeSetup* setup) {
    if (setup) setup->iDeferredOnChange = true;
}

// The value is read before it is cleared, so a call with clear hands out a pending change once.
bool TTOLKTreeSetup::DeferredOnChange(TTOLKTreeSetup* setup, bool clear) {
    if (!setup) return false;
    const bool pending = setup->iDeferredOnChange;
    if (clear) setup->iDeferredOnChange = false;
    return pending;
}

TTreeNode* TTOLKTreeSetup::ExpColHappened(bool clear) {
    TTreeNode* node = iExpCol;
    if (clear) iExpCol = nullptr;
    return node;
}

// The former selection is freed here, so pointers to it or its items must not be kept across a
// call.
void TTOLKTreeSetup::tmsAnalyse(TTreeNode* BranchNode) {
    TreeMultiSelect = std::make_unique<TTOLKTreeMultiSelect>();
    if (!BranchNode && Tree) BranchNode = Tree->Selected();
    TreeMultiSelect->TreeBranchAnalyse(BranchNode, 0);
}
