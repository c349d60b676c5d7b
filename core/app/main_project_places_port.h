#pragma once
#include "core/model/project_places_port.h"

// Answers the device model's questions about places and device groups from the main project.
// The placement dialog is the gui's: without one, nothing is edited.
class TMainProjectPlacesPort : public IProjectPlacesPort {
public:
    std::vector<TProjectPlaceEntry> PlaceList() const override;
    std::string GetDeviceGroupName(uint32_t group, bool withNumber) const override;
};
