/*
 * Collects the objects of a node and its subtree in tree order and counts the device nodes,
 * stopping at the first node not deeper than the start; a null node gives an empty result.
 */
#include "core/workspace/links_subtree.h"

#include "core/model/eio_class.h"
#include "core/model/object.h"
#include "core/workspace/device_tree.h"

TLinksSubtree LinksSubtreeInputs(const TTreeNode* node) {
    TLinksSubtree s;
    if (!node) return s;
    const int32_t level = node->Level();
    for (const TTreeNode* n = node; n && (n == node || n->Level() > level); n = n->GetNext()) {
        TEIOClass* data = n->Data();
        if (!data) continue;
        if (IsTypeObject(data)) s.objects.push_back(static_cast<TTOLKObject*>(data));
        else if (IsTypeElement(*data)) ++s.devices;
    }
    if (s.devices == 0 && !s.objects.empty()) s.devices = 1;
    return s;
}
