#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TEIOClass;

// One entry of the project's place list: a packed place ID and its text.
struct TProjectPlaceEntry {
    uint32_t ID = 0;
    std::string Text;
};

// What the device model asks of the open project's places and device groups and of the
// placement dialog. The defaults answer as if there were no project and no dialog.
class IProjectPlacesPort {
public:
    virtual ~IProjectPlacesPort() = default;
    // The place list of the main project, sorted by ascending ID.
    virtual std::vector<TProjectPlaceEntry> PlaceList() const { return {}; }
    // Name of a device group.
    virtual std::string GetDeviceGroupName(uint32_t /*group*/, bool /*withNumber*/) const { return {}; }
    // Opens the placement dialog for a device or an object; 1 when the user pressed OK.
    virtual int32_t EditPlaceDialog(TEIOClass& /*instance*/) { return 0; }
};
