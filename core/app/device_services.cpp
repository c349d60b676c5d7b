/*
 * Passes the device model's questions on to the device-type registry and the main project, holding
 * no state of its own.
 */
#include "core/app/device_services.h"

#include "core/app/init_element.h"
#include "core/app/project_file.h"

bool TTOLKDeviceServices::IdIsRFSysCompatible(int32_t testID) const {
    return TTOLKInitElement::IdIsRFSysCompatible(testID);
}

TTOLKElements* TTOLKDeviceServices::ProjectElements() const {
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    // Null without a main project; the project keeps ownership of the list.
    return project ? project->Elements.get() : nullptr;
}
