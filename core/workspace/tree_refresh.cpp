// Keeping a device tree in step with the project's device list. The tree is a derived view:
// each instance's TreeSync slot for this tree says whether it passed the filter (1) and
// whether its node shows its cache (2); the nodes take a usage count on their devices and
// objects, so that these are not freed under them.
#include <algorithm>
#include <memory>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_node_data.h"
#include "core/workspace/tree_setup.h"

namespace {

// More removals than this in one refresh rebuild the tree from nothing.
constexpr int32_t kMaxRemovalsInPlace = 100;
constexpr int32_t kMaxWalkSteps = 100000;
// TreeHash level of an instance whose node shows its current cache (TreeCacheInvalidate
// lowers it to 0 or -1 when the cache changes).
constexpr int32_t kHashShown = 1;

enum : int32_t { kNotShown = 0, kToPlace = 1, kShown = 2 };

template <typename Visit>
void ForEachObject(TTOLKObject* head, Visit visit) {
    for (TTOLKObject* o = head; o; o = o->Next()) visit(*o);
}

}  // namespace

int32_t& TTOLKTreeSetup::Slot(TEIOClass& data) const { return data.TreeSync[static_cast<size_t>(TreeIndex)]; }

void TTOLKTreeSetup::MarkSynced(TEIOClass& data) const {
    Slot(data) = kShown;
    data.TreeHash[static_cast<size_t>(TreeIndex)] = kHashShown;
}

// ---- the refresh --------------------------------------------------------------------------

void TTOLKTreeSetup::TreeRefresh(TDeviceTree* ATreeView, TTOLKTreeFilter* AFilter, TTOLKElement* APrvniPrvek) {
    if (ATreeView && ATreeView != Tree) {
        // The slots describe the nodes of the tree served so far.
        if (Tree) TreeClear();
        Tree = ATreeView;
        ClearTreeBeforeRefresh = true;
    }
    if (AFilter) Filter = AFilter;
    if (!Tree || !ValidTreeIndex()) return;
    const bool listed = APrvniPrvek && Filter;
    int32_t passing = 0;
    const int32_t removals = listed ? MarkPassing(APrvniPrvek, passing) : 0;
    const bool rebuild = removals > kMaxRemovalsInPlace || !listed || ClearTreeBeforeRefresh;
    // A tree filled from nothing is built in silence: its view hears of one reset.
    const bool bulk = rebuild ? !Tree->Empty() || passing > 0 : Tree->Empty() && passing > 0;
    if (bulk) Tree->BeginBulk();
    if (rebuild) TreeClear();
    if (listed) {
        WalkTree();
        AddMissing(APrvniPrvek);
        Tree->AlphaSort();
    }
    if (bulk) Tree->EndBulk();
}

// First pass: which objects pass the filter (counted in passing). The count of those that no
// longer do.
int32_t TTOLKTreeSetup::MarkPassing(TTOLKElement* first, int32_t& passing) {
    int32_t removals = 0;
    bareDevices_.clear();
    const auto hide = [this, &removals](TTOLKObject& o) {
        if (Slot(o) > kNotShown) {
            Slot(o) = kNotShown;
            ++removals;
        }
    };
    for (TTOLKElement* e = first; e; e = e->Dalsi.get()) {
        if (!e->Platny) {
            ForEachObject(e->Objects.get(), hide);
            ForEachObject(e->LFBObjects.get(), hide);
            ForEachObject(e->VirtObjects.get(), hide);
            Slot(*e) = kNotShown;
            continue;
        }
        if (e->ZmenaZobrazeni) e->TreeCacheUpdate(-1);
        bool visible = false;
        const auto pass = [this, &removals, &visible, &passing](TTOLKObject& o) {
            if (!MarkObject(o, removals)) return;
            visible = true;
            ++passing;
        };
        ForEachObject(e->Objects.get(), [&pass](TTOLKObject& o) {
            o.TreeCacheUpdate(-1);
            pass(o);
        });
        if (Filter->LFBPrvek == e) ForEachObject(e->LFBObjects.get(), pass);
        else ForEachObject(e->LFBObjects.get(), [this](TTOLKObject& o) { Slot(o) = kNotShown; });
        e->GetRetrObject(true, true);
        ForEachObject(e->VirtObjects.get(), [&pass](TTOLKObject& o) {
            o.TreeCacheUpdate(-1);
            pass(o);
        });
        // A links tree lists a device whose channels are not read yet by itself; its node is
        // checked on every refresh, as it may just have become so.
        if (!visible && e->Objects && Filter->UnreadDevicePass(*e)) {
            bareDevices_.push_back(e);
            ++passing;
            Slot(*e) = kToPlace;
            continue;
        }
        // A node in step with an unchanged cache is left alone.
        const bool shown = Slot(*e) == kShown && e->TreeHash[static_cast<size_t>(TreeIndex)] >= kHashShown;
        Slot(*e) = visible ? (shown ? kShown : kToPlace) : kNotShown;
    }
    return removals;
}

// Whether the object passes; an object whose node still shows its unchanged cache stays in step.
bool TTOLKTreeSetup::MarkObject(TTOLKObject& obj, int32_t& removals) {
    int32_t& slot = Slot(obj);
    if (!Filter->ViewFilterPass(&obj)) {
        if (slot > kNotShown) {
            slot = kNotShown;
            ++removals;
        }
        return false;
    }
    const bool shown = slot == kShown && obj.TreeHash[static_cast<size_t>(TreeIndex)] >= kHashShown;
    slot = shown ? kShown : kToPlace;
    return true;
}

// Walks the existing nodes depth first with NodeHistory as the stack of ancestors: objects in
// step stay, objects to place stay when their whole path still fits them, the others go;
// device and group nodes stay while they have children.
void TTOLKTreeSetup::WalkTree() {
    ClearNodeHistory(0);
    TTreeNode* node = Tree->GetFirstNode();
    int32_t depth = 0;
    for (int32_t steps = 0; node && steps < kMaxWalkSteps; ++steps) {
        if (depth < kLevels) NodeHistory[static_cast<size_t>(depth)] = node;
        int32_t sync = 0;
        const int32_t kind = GetNodeEIOTypeAndSync(node, sync);
        if (kind == eioObject) {
            TTreeNode* confirmed = node;
            const bool keep = sync == kShown ||
                              (sync == kToPlace && AddObjectNode(confirmed, static_cast<TTOLKObject*>(node->Data())));
            node = keep ? WalkUp(node, depth) : DeleteWalked(node, depth);
        } else if (kind == eioElement || kind == eioGroupMask) {
            if (kind == eioGroupMask) SetNodeTreeSync(node, kNotShown);
            if (node->HasChildren()) {
                node = node->GetFirstChild();
                ++depth;
            } else if (KeepsWithoutChildren(node)) {
                // A device listed by itself stays while its path still fits it.
                TTreeNode* confirmed = node;
                TTOLKObject* path = static_cast<TTOLKElement*>(node->Data())->Objects.get();
                node = AddObjectNode(confirmed, path, true) ? WalkUp(node, depth) : DeleteWalked(node, depth);
            } else {
                node = DeleteWalked(node, depth);
            }
        } else {
            node = WalkUp(node, depth);
        }
    }
    ClearNodeHistory(0);
}

// The next node after a finished subtree: its next sibling, else back up to the parent, whose
// children are then done. A device or group parent stays while it has children (refreshed when
// its data waits to be placed); without children it goes.
TTreeNode* TTOLKTreeSetup::WalkUp(TTreeNode* node, int32_t& depth) {
    for (;;) {
        if (TTreeNode* next = node->GetNextSibling()) return next;
        TTreeNode* parent = node->Parent();
        if (!parent) return nullptr;
        --depth;
        if (!parent->HasChildren() && !KeepsWithoutChildren(parent)) return DeleteWalked(parent, depth);
        if (GetNodeTreeSync(parent) == kToPlace) UpdateAndSyncNode(parent);
        node = parent;
    }
}

// Deletes a node the walk is on and moves on as from a finished subtree.
TTreeNode* TTOLKTreeSetup::DeleteWalked(TTreeNode* node, int32_t& depth) {
    TTreeNode* next = node->GetNextSibling();
    TTreeNode* parent = node->Parent();
    FreeNode(node, 0, 0, true);
    if (next) return next;
    if (!parent) return nullptr;
    --depth;
    if (!parent->HasChildren() && !KeepsWithoutChildren(parent)) return DeleteWalked(parent, depth);
    if (GetNodeTreeSync(parent) == kToPlace) UpdateAndSyncNode(parent);
    return WalkUp(parent, depth);
}

// Second pass: every object still waiting is placed.
void TTOLKTreeSetup::AddMissing(TTOLKElement* first) {
    ClearNodeHistory(0);
    const auto place = [this](TTOLKObject& o) {
        if (Slot(o) != kToPlace) return;
        TTreeNode* node = nullptr;
        AddObjectNode(node, &o);
    };
    for (TTOLKElement* e = first; e; e = e->Dalsi.get()) {
        if (!e->Platny) continue;
        if (IsBareDevice(e) && Slot(*e) == kToPlace) {
            TTreeNode* node = nullptr;
            AddObjectNode(node, e->Objects.get(), true);
            continue;
        }
        ForEachObject(e->Objects.get(), place);
        if (Filter->LFBPrvek == e) ForEachObject(e->LFBObjects.get(), place);
        ForEachObject(e->VirtObjects.get(), place);
    }
    ClearNodeHistory(0);
}

// ---- placing one object -------------------------------------------------------------------

bool TTOLKTreeSetup::AddObjectNode(TTreeNode*& aObjNode, TTOLKObject* aObj, bool deviceOnly) {
    if (!Tree || !aObj || !ValidTreeIndex()) return false;
    const bool checking = aObjNode != nullptr;
    uint8_t mask = 0;
    int32_t used = 0;
    for (int32_t j = 0; j < kLevels; ++j) {
        uint8_t n = LevelMask[static_cast<size_t>(j)];
        if (n != 0 && aObj->TreeCacheCheckMask(n, LevelPlaceDynamic) == 0) continue;
        const bool objectLevel = n == 0;
        if (objectLevel) n = 1;
        const int32_t levelKind = TEIOClass::TreeCacheMaskToEIO(n);
        // A device listed by itself ends its path at the device level, else at the object level.
        const bool lastLevel = objectLevel || (deviceOnly && levelKind == eioElement);
        const int32_t kind = deviceOnly && objectLevel ? eioElement : levelKind;
        mask = static_cast<uint8_t>(mask | n);
        TreeCacheMaskExpand(mask);
        const auto L = static_cast<size_t>(used++);
        TTreeNode*& candidate = NodeHistory[L];
        if (checking) {
            if (lastLevel && !candidate) candidate = aObjNode;
            if (!CompareNodeAndObject(candidate, aObj, mask, kind)) return false;
            UpdateAndSyncNode(candidate);
        } else if (CompareNodeAndObject(candidate, aObj, mask, kind)) {
            UpdateAndSyncNode(candidate);
        } else {
            ClearNodeHistory(static_cast<int32_t>(L));
            TTreeNode* parent = L > 0 ? NodeHistory[L - 1] : nullptr;
            TTreeNode* found = FindMatchingChild(parent, *aObj, mask, kind);
            if (found) UpdateAndSyncNode(found);
            else found = CreateNewNode(parent, aObj, mask, kind);
            NodeHistory[L] = found;
        }
        if (lastLevel) {
            if (!checking) aObjNode = NodeHistory[L];
            return aObjNode != nullptr;
        }
    }
    return false;
}

// The child of parent (a root node for null) matching the object at this level; objects and
// devices are found by their data, group nodes by comparison.
TTreeNode* TTOLKTreeSetup::FindMatchingChild(TTreeNode* parent, const TTOLKObject& obj, uint8_t mask,
                                             int32_t kind) const {
    if (kind == eioObject) return Tree->FindChildWithData(parent, &obj);
    if (kind == eioElement) return Tree->FindChildWithData(parent, obj.Parent);
    for (const auto& child : Tree->ChildrenOf(parent))
        if (CompareNodeAndObject(child.get(), &obj, mask, kind)) return child.get();
    return nullptr;
}

bool TTOLKTreeSetup::CompareNodeAndObject(const TTreeNode* aObjNode, const TTOLKObject* aObj, uint8_t aMask,
                                          int32_t aEIO) const {
    if (!aObjNode || !aObj) return false;
    const TEIOClass* data = aObjNode->Data();
    if (!data || data->EIOValue != aEIO) return false;
    if (aEIO == eioObject) return data == aObj;
    if (aEIO == eioElement) return data == aObj->Parent;
    return ((data->TreeCacheMask ^ aMask) & 0xFC) == 0 &&
           ((data->TreeCachePlaceID ^ aObj->TreeCachePlaceID) & TreeCachePlaceMask) == 0 &&
           ((data->TreeCacheGroups ^ aObj->TreeCacheGroups) & TreeCacheGroupsMask) == 0 &&
           ((data->TreeCacheType ^ aObj->TreeCacheType) & TreeCacheTypeMask) == 0;
}

void TTOLKTreeSetup::TreeCacheMaskExpand(uint8_t aMask) {
    uint32_t place = 0;
    if (aMask & kTreeLevelDeviceGroup) place |= 0xFF000000u;
    if (aMask & kTreeLevelSection) place |= 0x00FF0000u;
    if (aMask & kTreeLevelFloor) place |= 0x0000FF00u;
    if (aMask & kTreeLevelRoom) place |= 0x000000FFu;
    TreeCachePlaceMask = place;
    TreeCacheGroupsMask = 0;
    uint32_t type = 0;
    if (aMask & kTreeLevelObjectType) type |= 0x00000FFFu;
    if (aMask & kTreeLevelFC) type |= 0xFFFFF000u;
    TreeCacheTypeMask = type;
}

TTreeNode* TTOLKTreeSetup::CreateNewNode(TTreeNode* aParentNode, TTOLKObject* aObj, uint8_t aTreeCacheMask,
                                         int32_t aEIO) {
    if (!Tree || !aObj || !ValidTreeIndex()) return nullptr;
    TEIOClass* data = nullptr;
    std::unique_ptr<TEIOClass> group;
    if (aEIO == eioObject) {
        aObj->Lockup();
        data = aObj;
    } else if (aEIO == eioElement) {
        if (!aObj->Parent) return nullptr;
        aObj->Parent->Lockup();
        data = aObj->Parent;
    } else {
        auto info = std::make_unique<TTreeGroupInfo>();
        info->EIOValue = aEIO;
        info->TreeCachePlaceID = aObj->TreeCachePlaceID & TreeCachePlaceMask;
        info->TreeCacheGroups = aObj->TreeCacheGroups & TreeCacheGroupsMask;
        info->TreeCacheType = aObj->TreeCacheType & TreeCacheTypeMask;
        info->TreeCacheMask = static_cast<uint8_t>((aTreeCacheMask & 0xFC) | (LevelPlaceDynamic & 3));
        info->TreeCacheUpdate(-1);
        group = std::move(info);
    }
    TTreeNode* node = Tree->AddChild(aParentNode, data, std::move(group));
    NodeLookUpdate(*node->Data(), node);
    MarkSynced(*node->Data());
    return node;
}

bool TTOLKTreeSetup::UpdateAndSyncNode(TTreeNode* aNode) {
    TEIOClass* data = GetNodeEIO(aNode);
    if (!data || !ValidTreeIndex() || Slot(*data) >= kShown) return false;
    NodeLookUpdate(*data, aNode);
    MarkSynced(*data);
    return true;
}

TTreeNode* TTOLKTreeSetup::FreeNode(TTreeNode* aNode, int32_t aNodeEIOType, int32_t nextTreeMode, bool DeleteNode) {
    if (!aNode) return nullptr;
    TTreeNode* next = nullptr;
    if (nextTreeMode == 1) {
        next = aNode->GetNext();
        // A deleted node takes its subtree along.
        if (DeleteNode)
            while (next && next->HasAsParent(aNode)) next = next->GetNext();
    } else if (nextTreeMode == 2) {
        next = aNode->GetNextSibling();
    }
    const int32_t kind = aNodeEIOType > 0 ? aNodeEIOType : GetNodeEIOType(aNode);
    if (TEIOClass* data = aNode->Data()) {
        if (kind == eioObject) static_cast<TTOLKObject*>(data)->Unlock();
        else if (kind == eioElement) static_cast<TTOLKElement*>(data)->Unlock();
        // Without its node the instance waits to be placed again.
        if (ValidTreeIndex() && Slot(*data) > kToPlace) Slot(*data) = kToPlace;
        aNode->Owner().ReleaseData(*aNode);
    }
    if (DeleteNode) {
        ForgetNode(*aNode);
        aNode->Owner().Delete(aNode);
    }
    return next;
}

// The setup's own pointers into a subtree that is about to be deleted.
void TTOLKTreeSetup::ForgetNode(const TTreeNode& node) {
    const auto inside = [&node](const TTreeNode* n) { return n && (n == &node || n->HasAsParent(&node)); };
    for (TTreeNode*& entry : NodeHistory)
        if (inside(entry)) entry = nullptr;
    if (inside(iExpCol)) iExpCol = nullptr;
}

void TTOLKTreeSetup::TreeClear(TDeviceTree* ATreeView) {
    TDeviceTree* tree = ATreeView ? ATreeView : Tree;
    ClearTreeBeforeRefresh = false;
    if (!tree) return;
    for (TTreeNode* n = tree->GetFirstNode(); n;) n = FreeNode(n, 0, 1, false);
    tree->Clear();
    ClearNodeHistory(0);
    iExpCol = nullptr;
}

void TTOLKTreeSetup::ClearNodeHistory(int32_t nLevel) {
    for (int32_t i = nLevel < 0 ? 0 : nLevel; i < kLevels; ++i) NodeHistory[static_cast<size_t>(i)] = nullptr;
}

// ---- devices listed by themselves ------------------------------------------------------------

bool TTOLKTreeSetup::IsBareDevice(const TEIOClass* data) const {
    return data && std::ranges::any_of(bareDevices_, [data](const TTOLKElement* e) {
               return static_cast<const TEIOClass*>(e) == data;
           });
}

bool TTOLKTreeSetup::KeepsWithoutChildren(const TTreeNode* node) const {
    return GetNodeEIOType(node) == eioElement && IsBareDevice(GetNodeEIO(node));
}

void TTOLKTreeSetup::NodeLookUpdate(TEIOClass& data, TTreeNode* node) {
    const std::string hint =
        IsBareDevice(&data) ? "  (" + LngText(nullptr, "ControlTab/ReadDeviceFirst") + ")" : std::string();
    TreeCacheNodeUpdate(data, node, false, hint);
}

// ---- node data ----------------------------------------------------------------------------

TEIOClass* TTOLKTreeSetup::GetNodeEIO(const TTreeNode* aNode) const { return aNode ? aNode->Data() : nullptr; }

int32_t TTOLKTreeSetup::GetNodeEIOType(const TTreeNode* aNode) const { return GetEIOType(GetNodeEIO(aNode)); }

int32_t TTOLKTreeSetup::GetNodeEIOTypeAndSync(const TTreeNode* aNode, int32_t& aSync) const {
    TEIOClass* data = GetNodeEIO(aNode);
    aSync = data && ValidTreeIndex() ? Slot(*data) : 0;
    return GetEIOType(data);
}

int32_t TTOLKTreeSetup::GetNodeTreeSync(const TTreeNode* aNode) const {
    TEIOClass* data = GetNodeEIO(aNode);
    return data && ValidTreeIndex() ? Slot(*data) : -1;
}

bool TTOLKTreeSetup::SetNodeTreeSync(const TTreeNode* aNode, int32_t aSync) {
    TEIOClass* data = GetNodeEIO(aNode);
    if (!data || !ValidTreeIndex() || Slot(*data) == aSync) return false;
    Slot(*data) = aSync;
    return true;
}
