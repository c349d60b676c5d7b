#include "core/app/device_change_watch.h"

#include <utility>

#include "core/app/element_xml.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"

namespace {

// The lists whose devices the project file keeps.
constexpr int32_t kProjectArrays = 15;

}  // namespace

void TDeviceChangeWatch::Watch(TTOLKElement* device) {
    // The same device goes on being compared with what it held at the last look.
    if (device == device_ && (!device || device->ID == id_)) return;
    device_ = device;
    id_ = device ? device->ID : 0;
    text_ = device ? ElementWorkText(*device) : std::string();
}

TTOLKElement* TDeviceChangeWatch::Watched() const {
    if (!device_) return nullptr;
    // Only the pointer of a device still in the project is followed: a removed one is gone.
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project || !project->Elements) return nullptr;
    for (TTOLKElement* e = project->Elements->FirstElement(); e; e = e->Dalsi.get())
        if (e == device_) return e->ID == id_ && e->IsInArray(kProjectArrays) ? e : nullptr;
    return nullptr;
}

bool TDeviceChangeWatch::Look() {
    if (!device_) return false;
    TTOLKElement* device = Watched();
    if (!device) return false;
    std::string now = ElementWorkText(*device);
    if (now == text_) return false;
    text_ = std::move(now);
    return true;
}
