#pragma once
// Devices and a device list for the device-tree tests: plain devices with a few objects whose
// tree caches are filled, so that a tree can be refreshed and checked headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_setup.h"

namespace tree_test {

// A device of the project with `objects` objects of type 1, its tree cache filled; of the
// element class Device.
template <typename Device = TTOLKElement>
inline std::unique_ptr<TTOLKElement> NewDevice(int32_t id, int32_t objects, int32_t arrayIdent = laReal) {
    auto e = std::make_unique<Device>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = arrayIdent;
    e->CMDIMode = cmdiNormal;
    e->IDNum = static_cast<uint8_t>(objects);
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->ObjType = 1;
    e->TreeCacheUpdate(-1);
    return e;
}

// Gives an object a place (room in byte 0, floor byte 1, section byte 2) in its tree cache.
inline void SetPlace(TTOLKObject& o, uint32_t placeID) {
    o.TreeCacheSetFilterData(placeID, o.TreeCacheType, o.TreeCacheGroups);
}

inline TTOLKObject* ObjectOf(TTOLKElement& e, int32_t index) { return e.ObjectOfIndex(index); }

// Text of a subtree, one node per line, indented two blanks per level; "[device]" and
// "[object n]" name nodes of devices and objects by their ID and index.
inline std::string Dump(const TDeviceTree& tree) {
    std::string out;
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        out += std::string(static_cast<size_t>(n->Level()) * 2, ' ');
        const TEIOClass* data = n->Data();
        if (IsTypeObject(data)) {
            const auto* o = static_cast<const TTOLKObject*>(data);
            out += "obj " + std::to_string(o->Index);
        } else if (data && IsTypeElement(*data)) {
            char id[16];
            std::snprintf(id, sizeof id, "%06X", static_cast<const TTOLKElement*>(data)->ID);
            out += std::string("dev ") + id;
        } else {
            out += "group " + n->Text();
        }
        out += "\n";
    }
    return out;
}

// A project tree: its list of devices, the tree, a filter of the project lists and a setup.
struct ProjectTree {
    explicit ProjectTree(uint32_t mask, int32_t treeIndex = 0, int32_t arrayIdent = laProject)
        : filter(arrayIdent, true, true, false), setup(treeIndex, mask, &tree) {
        setup.Filter = &filter;
    }
    ~ProjectTree() { setup.TreeClear(); }

    TTOLKElement* Add(std::unique_ptr<TTOLKElement> e) { return list.Add(std::move(e)); }
    void Refresh() { setup.TreeRefresh(nullptr, nullptr, list.FirstElement()); }

    TTOLKElements list;
    TDeviceTree tree;
    TTOLKTreeFilter filter;
    TTOLKTreeSetup setup;
};

}  // namespace tree_test
