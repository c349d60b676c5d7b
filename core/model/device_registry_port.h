#pragma once
#include <cstdint>
#include <memory>

class TTOLKElement;
struct TTOLKMessage;

// What the radio layer asks of the device-type registry: a new device for an ID heard on the
// air, made from the registry's rows. The composition root installs the registry itself.
class IDeviceRegistryPort {
public:
    virtual ~IDeviceRegistryPort() = default;
    // A device for the ID and firmware word; null when no row serves it.
    virtual std::unique_ptr<TTOLKElement> NewElement(int32_t nID, uint32_t nTempVarVerBuild) const = 0;
    // A device for the ID as its message describes it; null when no row serves it.
    virtual std::unique_ptr<TTOLKElement> NewElementFromSDR(int32_t nID, const TTOLKMessage& AMsg) const = 0;
};
