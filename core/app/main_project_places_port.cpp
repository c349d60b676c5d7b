/*
 * Answers place and device-group queries from the main project as it is at each call, holding
 * nothing in between; without a project the place list is empty.
 */
#include "core/app/main_project_places_port.h"

#include "core/app/project_file.h"

std::vector<TProjectPlaceEntry> TMainProjectPlacesPort::PlaceList() const {
    std::vector<TProjectPlaceEntry> list;
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project) return list;
    for (const TTOLKPlaceElement* p = project->Config.PlaceArray.get(); p; p = p->Dalsi.get())
        list.push_back({p->ID, p->Text});
    return list;
}

std::string TMainProjectPlacesPort::GetDeviceGroupName(uint32_t group, bool withNumber) const {
    // Only the low byte counts, so 0x105 asks for group 5.
    return TTOLKProjectFile::GetDeviceGroupName(static_cast<int32_t>(group & 0xFF), withNumber);
}
