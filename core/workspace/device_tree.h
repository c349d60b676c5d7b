#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/eio_class.h"

class TDeviceTree;

// What a node shows: its text and the indexes of its image, selected image, overlay and state
// image (-1 none).
struct TTreeNodeLook {
    std::string Text;
    int32_t ImageIndex = -1;
    int32_t SelectedIndex = -1;
    int32_t OverlayIndex = -1;
    int32_t StateIndex = -1;
};

// One node of a device tree. Its data is a model instance (an object, a device, or a group
// node's TTOLKObjectInfo, which the node owns). Nodes keep their addresses for their lifetime.
class TTreeNode {
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;
    ~TTreeNode();

    TDeviceTree& Owner() const { return *owner_; }
    // Null for a root node.
    TTreeNode* Parent() const { return parent_; }
    // Position among the siblings.
    int32_t Index() const { return index_; }
    // Depth: 0 for a root node.
    int32_t Level() const;
    int32_t Count() const { return static_cast<int32_t>(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    TTreeNode* Item(int32_t i) const { return children_[static_cast<size_t>(i)].get(); }
    TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode* GetNextSibling() const;
    // The next node in tree order (depth first), null after the last.
    TTreeNode* GetNext() const;
    // True when ancestor is one of the node's ancestors.
    bool HasAsParent(const TTreeNode* ancestor) const;
    // Every ancestor expanded.
    bool IsVisible() const;

    TEIOClass* Data() const { return data_; }
    const TTreeNodeLook& Look() const { return look_; }
    const std::string& Text() const { return look_.Text; }
    bool Expanded() const { return expanded_; }

private:
    friend class TDeviceTree;
    TTreeNode(TDeviceTree& owner, TTreeNode* parent, int32_t index) : owner_(&owner), parent_(parent), index_(index) {}

    TDeviceTree* owner_;
    TTreeNode* parent_;
    int32_t index_;
    TEIOClass* data_ = nullptr;
    std::unique_ptr<TEIOClass> ownedData_;
    TTreeNodeLook look_;
    bool expanded_ = false;
    // The children's order may no longer be by text (a child was added or renamed).
    bool sortPending_ = false;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

// What a view of the tree hears. Inserts, removals, resets and layout changes come in
// about-to/done pairs so that an item model can forward them; the rest is for the view.
class IDeviceTreeObserver {
public:
    virtual ~IDeviceTreeObserver() = default;
    // parent null: root nodes.
    virtual void NodesAboutToBeInserted(TTreeNode* /*parent*/, int32_t /*first*/, int32_t /*last*/) {}
    virtual void NodesInserted() {}
    virtual void NodesAboutToBeRemoved(TTreeNode* /*parent*/, int32_t /*first*/, int32_t /*last*/) {}
    virtual void NodesRemoved() {}
    virtual void AboutToReset() {}
    virtual void ResetDone() {}
    virtual void LayoutAboutToChange() {}
    virtual void LayoutChanged() {}
    virtual void NodeChanged(TTreeNode& /*node*/) {}
    virtual void ExpandedChanged(TTreeNode& /*node*/) {}
    virtual void SelectionChanged(TTreeNode* /*node*/) {}
    virtual void TopItemChanged(TTreeNode* /*node*/) {}
    // Between the two the view is hidden and does not repaint.
    virtual void UpdateBegun() {}
    virtual void UpdateEnded() {}
    // The node shown at a point of the view, null when none.
    virtual TTreeNode* NodeAt(int32_t /*x*/, int32_t /*y*/) { return nullptr; }
};

// A device tree as the tree setups build it: nodes with data and looks, one selected node,
// expanded nodes, the top visible item and the order by text. It knows nothing of Qt; a view
// follows it through its observer, and reports the user's own selection, expansion and
// scrolling back through the ...FromView operations (which notify nobody).
class TDeviceTree {
public:
    TDeviceTree();
    ~TDeviceTree();
    TDeviceTree(const TDeviceTree&) = delete;
    TDeviceTree& operator=(const TDeviceTree&) = delete;

    // 1 while the window refills the tree, 0 otherwise.
    int32_t Tag = 0;

    // Not owned; null for none.
    void SetObserver(IDeviceTreeObserver* observer) { observer_ = observer ? observer : &silent_; }

    // ---- nodes ----
    bool Empty() const { return roots_.empty(); }
    int32_t RootCount() const { return static_cast<int32_t>(roots_.size()); }
    TTreeNode* Root(int32_t i) const { return roots_[static_cast<size_t>(i)].get(); }
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    // Number of nodes at every depth.
    int32_t Count() const { return count_; }
    // The children of a node (the root nodes for null).
    const std::vector<std::unique_ptr<TTreeNode>>& ChildrenOf(const TTreeNode* parent) const {
        return parent ? parent->children_ : roots_;
    }
    // Appends a node as the last child of parent (a root node for null). A group node owns its data.
    TTreeNode* AddChild(TTreeNode* parent, TEIOClass* data, std::unique_ptr<TEIOClass> ownedData = nullptr);
    // Deletes the node with its subtree.
    void Delete(TTreeNode* node);
    void Clear();
    // Drops the node's data (freeing owned data); the node stays.
    void ReleaseData(TTreeNode& node);
    // The child of parent (a root node for null) whose data is data, null when none.
    TTreeNode* FindChildWithData(const TTreeNode* parent, const TEIOClass* data) const;

    // Between these, inserts and removals reach the observer as one reset (a rebuild).
    void BeginBulk();
    void EndBulk();

    // Copies each part of look that differs; true when anything was copied.
    bool UpdateLook(TTreeNode& node, const TTreeNodeLook& look);

    // Sorts every list of children by text (case folded, stable); only lists that may be out
    // of order are looked at. The top item stays at its absolute index, so the view does not
    // scroll. True when some order changed.
    bool AlphaSort();

    // ---- position in tree order ----
    int32_t AbsoluteIndex(const TTreeNode* node) const;
    TTreeNode* NodeAtAbsoluteIndex(int32_t index) const;

    // ---- what the view shows ----
    TTreeNode* Selected() const { return selected_; }
    void Select(TTreeNode* node);
    void SetSelectedFromView(TTreeNode* node) { selected_ = node; }
    void SetExpanded(TTreeNode& node, bool expanded, bool recurse);
    void SetExpandedFromView(TTreeNode& node, bool expanded) { node.expanded_ = expanded; }
    TTreeNode* TopItem() const { return topItem_; }
    void SetTopItem(TTreeNode* node);
    void SetTopItemFromView(TTreeNode* node) { topItem_ = node; }
    void BeginUpdate();
    void EndUpdate();
    TTreeNode* NodeAt(int32_t x, int32_t y) const { return observer_->NodeAt(x, y); }

private:
    std::vector<std::unique_ptr<TTreeNode>>& ListOf(TTreeNode* parent) { return parent ? parent->children_ : roots_; }
    void Forget(TTreeNode& node);
    void Unindex(const TTreeNode& node);

    IDeviceTreeObserver silent_;
    IDeviceTreeObserver* observer_ = &silent_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    // Nodes by their data, so that placing an object finds its device's node without a scan.
    std::unordered_multimap<const TEIOClass*, TTreeNode*> byData_;
    bool rootsSortPending_ = false;
    int32_t count_ = 0;
    int32_t bulk_ = 0;
    TTreeNode* selected_ = nullptr;
    TTreeNode* topItem_ = nullptr;
};
