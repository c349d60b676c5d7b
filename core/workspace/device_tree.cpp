/*
 * Keeps a tree of nodes in step with an observer that displays it. Each node is owned by its
 * parent's list, or by the root list, and stores its own position there, so every change to a list
 * has to renumber it. Structural changes call the observer before and after they touch the lists,
 * unless a bulk rebuild is open, when one reset covers them all. The tree also keeps an index from
 * data to nodes, a node count, the selected node and the top item, and removal has to clear all of
 * these before the nodes are freed. Adding or renaming only marks a list as unsorted; AlphaSort
 * does the ordering later.
 */
#include "core/workspace/device_tree.h"

#include <algorithm>
#include <cctype>

#include "core/model/eio_class.h"

namespace {

// Order of node texts: letters compared without case; equal texts keep their order.
bool TextLess(const std::string& a, const std::string& b) {
    // Compares byte by byte, and a text that is the start of another comes first: "Ab" before
    // "abc". The cast to unsigned char is needed because tolower is undefined for negative values
    // other than EOF.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

bool NodeLess(const std::unique_ptr<TTreeNode>& a, const std::unique_ptr<TTreeNode>& b) {
    return TextLess(a->Text(), b->Text());
}

}  // namespace

// ---- TTreeNode ------------------------------------------------------------------------------

TTreeNode::~TTreeNode() {
    // A deep tree would otherwise recurse once per level while destroying.
    while (!children_.empty()) children_.pop_back();
}

int32_t TTreeNode::Level() const {
    int32_t level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

// Relies on index_ matching the node's real place in the list, which Delete and AlphaSort restore
// after moving nodes.
TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& siblings = owner_->ChildrenOf(parent_);
    const size_t next = static_cast<size_t>(index_) + 1;
    return next < siblings.size() ? siblings[next].get() : nullptr;
}

// Goes to the first child, else climbs until some level has a next sibling. With roots A and C and
// B under A, the order is A, B, C. Collapsed nodes are walked through as well.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front().get();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* sibling = n->GetNextSibling()) return sibling;
    return nullptr;
}

bool TTreeNode::HasAsParent(const TTreeNode* ancestor) const {
    for (const TTreeNode* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// The node's own expanded state plays no part, and a root is visible in every case.
bool TTreeNode::IsVisible() const {
    for (const TTreeNode* p = parent_; p; p = p->parent_)
        if (!p->expanded_) return false;
    return true;
}

// ---- TDeviceTree ----------------------------------------------------------------------------

TDeviceTree::TDeviceTree() = default;

TDeviceTree::~TDeviceTree() {
    // Nothing reaches the outside observer from here on. The roots are cleared by hand so that the
    // nodes go while the tree's other members still exist.
    observer_ = &silent_;
    roots_.clear();
}

// When ownedData is given it becomes the node's data and the data argument is ignored. A node
// without data is left out of the index.
TTreeNode* TDeviceTree::AddChild(TTreeNode* parent, TEIOClass* data, std::unique_ptr<TEIOClass> ownedData) {
    auto& list = ListOf(parent);
    const auto row = static_cast<int32_t>(list.size());
    if (!bulk_) observer_->NodesAboutToBeInserted(parent, row, row);
    // The node's constructor is private and open only to this class, so make_unique cannot call
    // it.
    std::unique_ptr<TTreeNode> node(new TTreeNode(*this, parent, row));
    node->ownedData_ = std::move(ownedData);
    node->data_ = node->ownedData_ ? node->ownedData_.get() : data;
    TTreeNode* added = node.get();
    list.push_back(std::move(node));
    if (added->data_) byData_.emplace(added->data_, added);
    ++count_;
    (parent ? parent->sortPending_ : rootsSortPending_) = true;
    if (!bulk_) observer_->NodesInserted();
    return added;
}

// Several nodes may share the same data, so only the entry pointing to this very node is erased.
void TDeviceTree::Unindex(const TTreeNode& node) {
    if (!node.data_) return;
    auto [first, last] = byData_.equal_range(node.data_);
    for (auto it = first; it != last; ++it) {
        if (it->second == &node) {
            byData_.erase(it);
            return;
        }
    }
}

// Drops every pointer into a subtree that is about to go.
void TDeviceTree::Forget(TTreeNode& node) {
    // An explicit stack replaces recursion, so depth does not use up the call stack. The nodes
    // must still be alive here, as their data and children are read.
    std::vector<TTreeNode*> pending{&node};
    while (!pending.empty()) {
        TTreeNode* n = pending.back();
        pending.pop_back();
        Unindex(*n);
        --count_;
        if (n == selected_) selected_ = nullptr;
        if (n == topItem_) topItem_ = nullptr;
        for (auto& child : n->children_) pending.push_back(child.get());
    }
}

// Ignores null and nodes of another tree. A selection inside the subtree becomes null without a
// SelectionChanged call.
void TDeviceTree::Delete(TTreeNode* node) {
    if (!node || &node->Owner() != this) return;
    TTreeNode* parent = node->parent_;
    auto& list = ListOf(parent);
    // Parent and row are copied first, because the erase below frees the node.
    const int32_t row = node->index_;
    if (!bulk_) observer_->NodesAboutToBeRemoved(parent, row, row);
    Forget(*node);
    list.erase(list.begin() + row);
    // Later siblings move up by one: after deleting 1 out of 0 to 3, the former 2 and 3 become 1
    // and 2.
    for (size_t i = static_cast<size_t>(row); i < list.size(); ++i) list[i]->index_ = static_cast<int32_t>(i);
    if (!bulk_) observer_->NodesRemoved();
}

// An empty tree sends no reset. Otherwise the shared state is reset as a whole, without calling
// Forget per node.
void TDeviceTree::Clear() {
    if (roots_.empty()) return;
    if (!bulk_) observer_->AboutToReset();
    roots_.clear();
    byData_.clear();
    count_ = 0;
    selected_ = nullptr;
    topItem_ = nullptr;
    rootsSortPending_ = false;
    if (!bulk_) observer_->ResetDone();
}

void TDeviceTree::ReleaseData(TTreeNode& node) {
    // Must come first, since Unindex looks the entry up by the data pointer that is cleared next.
    Unindex(node);
    node.data_ = nullptr;
    node.ownedData_.reset();
}

// Null data finds nothing, as such nodes are never indexed.
TTreeNode* TDeviceTree::FindChildWithData(const TTreeNode* parent, const TEIOClass* data) const {
    auto [first, last] = byData_.equal_range(data);
    for (auto it = first; it != last; ++it)
        if (it->second->parent_ == parent) return it->second;
    return nullptr;
}

// Calls may nest; only the outermost pair sends the reset. An EndBulk without a matching BeginBulk
// does nothing.
void TDeviceTree::BeginBulk() {
    if (bulk_++ == 0) observer_->AboutToReset();
}

void TDeviceTree::EndBulk() {
    if (bulk_ > 0 && --bulk_ == 0) observer_->ResetDone();
}

bool TDeviceTree::UpdateLook(TTreeNode& node, const TTreeNodeLook& look) {
    TTreeNodeLook& mine = node.look_;
    bool changed = false;
    const auto copy = [&changed](auto& to, const auto& from) {
        if (to == from) return;
        to = from;
        changed = true;
    };
    // Text is handled apart from the indexes because a new text may also put the sibling list out
    // of order.
    if (mine.Text != look.Text) {
        mine.Text = look.Text;
        changed = true;
        (node.parent_ ? node.parent_->sortPending_ : rootsSortPending_) = true;
    }
    copy(mine.ImageIndex, look.ImageIndex);
    copy(mine.SelectedIndex, look.SelectedIndex);
    copy(mine.OverlayIndex, look.OverlayIndex);
    copy(mine.StateIndex, look.StateIndex);
    if (changed && !bulk_) observer_->NodeChanged(node);
    return changed;
}

bool TDeviceTree::AlphaSort() {
    // The lists out of order are gathered first, so that the view hears of one layout change.
    std::vector<std::vector<std::unique_ptr<TTreeNode>>*> unsorted;
    // The mark is cleared even when the list proves to be in order already, so the next call skips
    // it.
    const auto check = [&unsorted](std::vector<std::unique_ptr<TTreeNode>>& list, bool& pending) {
        if (pending && !std::is_sorted(list.begin(), list.end(), NodeLess)) unsorted.push_back(&list);
        pending = false;
    };
    check(roots_, rootsSortPending_);
    // The walk finishes before anything is moved, because GetNext depends on valid indexes. The
    // gathered list pointers stay good during sorting, as only the entries within each list change
    // places.
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) check(n->children_, n->sortPending_);
    if (unsorted.empty()) return false;
    // Taken before sorting: with roots "b", "a" and "b" on top, index 0 is kept and "a" becomes
    // the top item.
    const int32_t topIndex = AbsoluteIndex(topItem_);
    if (!bulk_) observer_->LayoutAboutToChange();
    for (auto* list : unsorted) {
        std::stable_sort(list->begin(), list->end(), NodeLess);
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->index_ = static_cast<int32_t>(i);
    }
    if (!bulk_) observer_->LayoutChanged();
    if (topIndex >= 0) SetTopItem(NodeAtAbsoluteIndex(topIndex));
    return true;
}

int32_t TDeviceTree::AbsoluteIndex(const TTreeNode* node) const {
    if (!node) return -1;
    int32_t i = 0;
    for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext(), ++i)
        if (n == node) return i;
    return -1;
}

// An index past the last node gives null. The walk is linear and counts collapsed nodes, as
// AbsoluteIndex does.
TTreeNode* TDeviceTree::NodeAtAbsoluteIndex(int32_t index) const {
    if (index < 0) return nullptr;
    TTreeNode* n = GetFirstNode();
    for (int32_t i = 0; n && i < index; ++i) n = n->GetNext();
    return n;
}

// Notifies even when the node is already selected or a bulk rebuild is open; null clears the
// selection.
void TDeviceTree::Select(TTreeNode* node) {
    selected_ = node;
    observer_->SelectionChanged(node);
}

void TDeviceTree::SetExpanded(TTreeNode& node, bool expanded, bool recurse) {
    const auto apply = [this, expanded](TTreeNode& n) {
        // A node without children is passed over, so asking to expand it leaves its state
        // unchanged and sends nothing.
        if (n.children_.empty() || n.expanded_ == expanded) return;
        n.expanded_ = expanded;
        observer_->ExpandedChanged(n);
    };
    apply(node);
    if (!recurse) return;
    // GetNext runs on past the subtree, so the ancestor test is what ends the loop.
    for (TTreeNode* n = node.GetFirstChild(); n && n->HasAsParent(&node); n = n->GetNext()) apply(*n);
}

void TDeviceTree::SetTopItem(TTreeNode* node) {
    topItem_ = node;
    observer_->TopItemChanged(node);
}

// Passed straight on without counting, so nested pairs reach the observer as nested calls.
void TDeviceTree::BeginUpdate() { observer_->UpdateBegun(); }
void TDeviceTree::EndUpdate() { observer_->UpdateEnded(); }
