#pragma once
#include <cstdint>
#include <span>
#include <vector>

class TGatixElement;
class TGatixElementList;
struct TZ9GatixCfgRegMap;

// The rows of the IP gateway dialog's curve, zone and day-plan pages: one node of the
// dialog's object list per object of a register-map type, in index order.

// The node of the type whose MBIndex is exactly `index`; null when there is none.
TGatixElement* GatixNodeOfIndex(const TGatixElementList& list, int32_t type, int32_t index);
// The type's nodes in row order.
std::vector<TGatixElement*> GatixNodesOfType(const TGatixElementList& list, int32_t type);
// The type's node in grid row r (1-based: the r-th in row order); null when none.
TGatixElement* GatixNodeOfRow(const TGatixElementList& list, int32_t type, int32_t r);
// Row n+1 of the type holds the node of index n for n = 0..Count-1 (a missing one is made,
// tied to no device, named DSObjName + "_" + (n+1)); then every node of the type for which
// the map has neither a configuration nor a data block is deleted.
void GatixBuildObjectRows(TGatixElementList& list, const TZ9GatixCfgRegMap& map, int32_t type);
// The configuration blocks of the type's nodes from / into the register image (a block
// reaching past the image is cut there).
void GatixReadObjectConfigs(TGatixElementList& list, const TZ9GatixCfgRegMap& map, int32_t type,
                            std::span<const uint16_t> image);
void GatixWriteObjectConfigs(TGatixElementList& list, const TZ9GatixCfgRegMap& map, int32_t type,
                             std::span<uint16_t> image);
