#pragma once
#include <array>
#include <cstdint>

#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_object_config.h"

// What the analog input setup dialog edits instead of the element's images: the first bytes
// of the four object configurations (channel k: value object k, percent object k + 2) and the
// configuration memory; the dialog's OK writes them back. Its helper dialogs (the conversion
// table editor) work on the same copies and raise the change flag of what they wrote.
struct TTAnalogSetupShadow {
    static constexpr int32_t kObjects = 4;

    std::array<TTAnalogObjConfig, kObjects> ObjConfig{};
    TTAnalogCfgMem CfgMem;
    bool ChangeCfgMem = false;
};
