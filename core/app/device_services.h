#pragma once
#include <cstdint>

#include "core/model/device_services_port.h"

// The program's answers to the device model's service questions; the device-type registry
// decides which IDs belong to this radio system.
class TTOLKDeviceServices : public IDeviceServicesPort {
public:
    bool IdIsRFSysCompatible(int32_t testID) const override;
    // The device list of the main project.
    TTOLKElements* ProjectElements() const override;
};
