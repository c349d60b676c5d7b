#pragma once
#include <cstdint>

#include "core/devices/gateways/gatix_cfg_reg_map.h"

// A reset map with one object type of count objects, configuration blocks from cfgOffset
// in steps of cfgStep and data blocks from dataOffset in steps of dataStep.
inline TZ9GatixCfgRegMap MapWithType(int32_t type, int32_t count, int32_t cfgOffset, int32_t cfgStep,
                                     int32_t dataOffset = 0, int32_t dataStep = 0) {
    TZ9GatixCfgRegMap map;
    TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
    obj.Count = count;
    obj.ConfigOffset = cfgOffset;
    obj.ConfigStep = cfgStep;
    obj.DataOffset = dataOffset;
    obj.DataStep = dataStep;
    return map;
}

// Sets object type `type` of the map: its name, count and blocks.
inline void SetMapType(TZ9GatixCfgRegMap& map, int32_t type, const char* name, int32_t count, int32_t cfgOffset,
                       int32_t cfgStep, int32_t dataOffset, int32_t dataStep) {
    TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
    obj.DSObjName = name;
    obj.Count = count;
    obj.ConfigOffset = cfgOffset;
    obj.ConfigStep = cfgStep;
    obj.DataOffset = dataOffset;
    obj.DataStep = dataStep;
}
