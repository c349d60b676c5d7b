/*
 * Ties tree data to its nodes in both directions. The look goes from an instance's cache through
 * the owning tree's UpdateLook, and a group's data gets its node back as a pointer. The group's
 * search starts from that pointer and finds nothing while it is null.
 */
#include "core/workspace/tree_node_data.h"

#include "core/model/object.h"
#include "core/workspace/device_tree.h"

bool TreeCacheNodeUpdate(TEIOClass& eio, TTreeNode* nTreeNode, bool nTreeCacheUpdateFirst,
                         const std::string& textSuffix) {
    if (!nTreeNode) return false;
    if (nTreeCacheUpdateFirst) eio.TreeCacheUpdate(-1);
    TTreeNodeLook look;
    look.Text = eio.TreeCacheGetText() + textSuffix;
    look.ImageIndex = eio.TreeCacheImageIndex;
    look.SelectedIndex = eio.TreeCacheImageIndex;
    look.OverlayIndex = eio.TreeCacheOverlayIndex;
    look.StateIndex = eio.TreeCacheStateIndex;
    if (IsTypeObjectInfo(&eio)) static_cast<TTOLKObjectInfo&>(eio).TreeNode = nTreeNode;
    return nTreeNode->Owner().UpdateLook(*nTreeNode, look);
}

TTOLKObject* TTreeGroupInfo::FindObjectUnder(const std::function<bool(TTOLKObject&)>& match) const {
    const auto* node = static_cast<const TTreeNode*>(TreeNode);
    if (!node) return nullptr;
    // GetNext does not stop at the end of the branch, so the parent test ends the walk at the
    // first node outside it.
    for (TTreeNode* n = node->GetFirstChild(); n && n->HasAsParent(node); n = n->GetNext()) {
        if (!IsTypeObject(n->Data())) continue;
        auto* object = static_cast<TTOLKObject*>(n->Data());
        if (match(*object)) return object;
    }
    return nullptr;
}
