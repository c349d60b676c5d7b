#include "core/devices/gateways/gatix_object_rows.h"

#include <memory>
#include <string>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_element.h"

TGatixElement* GatixNodeOfIndex(const TGatixElementList& list, int32_t type, int32_t index) {
    // The list's own lookup takes an index below 1 as "the first of the type", which is not
    // the node of index 0 while the rows are still being put in order.
    for (TGatixElement* node = list.FindRow(type, 0); node; node = node->FindNext(type))
        if (node->MBIndex == index) return node;
    return nullptr;
}

std::vector<TGatixElement*> GatixNodesOfType(const TGatixElementList& list, int32_t type) {
    std::vector<TGatixElement*> nodes;
    for (TGatixElement* node = list.FindRow(type, 0); node; node = node->FindNext(type)) nodes.push_back(node);
    return nodes;
}

TGatixElement* GatixNodeOfRow(const TGatixElementList& list, int32_t type, int32_t r) {
    const std::vector<TGatixElement*> nodes = GatixNodesOfType(list, type);
    return r >= 1 && r <= static_cast<int32_t>(nodes.size()) ? nodes[static_cast<size_t>(r - 1)] : nullptr;
}

void GatixBuildObjectRows(TGatixElementList& list, const TZ9GatixCfgRegMap& map, int32_t type) {
    if (type < 1 || type > kGatixObjTypeMax) return;
    const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
    list.Sort(type, 0);
    for (int32_t n = 0; n < obj.Count; ++n) {
        if (TGatixElement* node = GatixNodeOfIndex(list, type, n)) {
            if (node->RowIndex != n + 1) list.Move(node, n + 1);
        } else {
            auto made = std::make_unique<TGatixElement>();
            made->InitElement(nullptr, type, 0, 0, obj.DSObjName + "_" + std::to_string(n + 1));
            made->MBIndex = n;
            list.Insert(std::move(made), n + 1);
        }
    }
    // A node goes when the map gives it no block; a type may have data blocks only (day plans
    // that a master sets) or configuration blocks only.
    for (TGatixElement* node : GatixNodesOfType(list, type))
        if (node->UpdateMBData(map, false) <= 0 && node->MBAddr <= 0) list.Delete(node);  // freed here
}

void GatixReadObjectConfigs(TGatixElementList& list, const TZ9GatixCfgRegMap& map, int32_t type,
                            std::span<const uint16_t> image) {
    for (TGatixElement* node : GatixNodesOfType(list, type)) node->ReadMBConfig(map, image);
}

void GatixWriteObjectConfigs(TGatixElementList& list, const TZ9GatixCfgRegMap& map, int32_t type,
                             std::span<uint16_t> image) {
    for (TGatixElement* node : GatixNodesOfType(list, type)) node->WriteMBConfig(map, image);
}
