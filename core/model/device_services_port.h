#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;
class TTOLKElements;

// Services of the device-name list, the device-type registry, the session kernel and
// the open project that the device model calls. The defaults answer as if none of them exists,
// except the device-name list, which answers itself.
class IDeviceServicesPort {
public:
    virtual ~IDeviceServicesPort() = default;
    // Name of a device ID in the device-name list; empty when it has none.
    virtual std::string DeviceNameOf(int32_t deviceId) const;
    // Loads the device-name list ("local": the program's own file); the number of entries, -1 without a file.
    virtual int32_t LoadDeviceNameList(const std::string& FileName);
    // Whether a device ID belongs to this radio system (the registry's rule).
    virtual bool IdIsRFSysCompatible(int32_t /*testID*/) const { return false; }
    // Whether the session kernel is talking to this very device.
    virtual bool IsTheElementUsed(const TTOLKElement* /*element*/) const { return false; }
    // Element list of the open project; null when there is no project.
    virtual TTOLKElements* ProjectElements() const { return nullptr; }
};
