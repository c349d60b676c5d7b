#pragma once
#include <cstdint>
#include <memory>

#include "core/model/device_registry_port.h"

// The device-type registry's answers to the radio layer: devices made from the program's row list.
class TInitElementRegistryPort final : public IDeviceRegistryPort {
public:
    std::unique_ptr<TTOLKElement> NewElement(int32_t nID, uint32_t nTempVarVerBuild) const override;
    std::unique_ptr<TTOLKElement> NewElementFromSDR(int32_t nID, const TTOLKMessage& AMsg) const override;
};
