#pragma once
#include <functional>
#include <string>

#include "core/model/eio_class.h"
#include "core/model/tree_group_children.h"

class TTreeNode;

// Copies the instance's tree cache into a node: text, image (also as the selected image),
// overlay and state index, each only where it differs; with nTreeCacheUpdateFirst the cache is
// renewed first (TreeCacheUpdate(-1)). A group node remembers the node. False for no node, else
// true when anything was copied. A text suffix is added to the cache's text.
bool TreeCacheNodeUpdate(TEIOClass& eio, TTreeNode* nTreeNode, bool nTreeCacheUpdateFirst,
                         const std::string& textSuffix = {});

// The data of a group node of a device tree (by place, device group or type), owned by its
// node. It answers for the objects below its node, at every depth.
class TTreeGroupInfo final : public TTOLKObjectInfo, public ITreeGroupChildren {
public:
    TTOLKObject* FindObjectUnder(const std::function<bool(TTOLKObject&)>& match) const override;
};
