#include "gui/app/qt_project_places_port.h"

#include "core/model/element.h"
#include "gui/app/place_setup_form.h"

int32_t TQtProjectPlacesPort::EditPlaceDialog(TEIOClass& instance) {
    const int32_t kind = GetEIOType(&instance);
    if (kind != eioElement && kind != eioObject) return 0;
    TPlaceSetupForm form(instance, owner_.data());
    TTOLKElement* device = form.Model().AElement;
    if (!device || form.exec() != QDialog::Accepted) return 0;
    device->UpdateUmisteni();
    return 1;
}
