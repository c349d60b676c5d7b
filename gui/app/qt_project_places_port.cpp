#include "gui/app/qt_project_places_port.h"

#include <QApplication>

#include "core/app/project_change_watch.h"
#include "core/model/element.h"
#include "gui/app/place_setup_form.h"

int32_t TQtProjectPlacesPort::EditPlaceDialog(TEIOClass& instance) {
    const int32_t kind = GetEIOType(&instance);
    if (kind != eioElement && kind != eioObject) return 0;
    // Over the window the user works in: the identification window stays on top of the main
    // window, and a dialog owned by the main window would open hidden behind it.
    QWidget* active = QApplication::activeWindow();
    const TProjectChangeWatch watch;
    TPlaceSetupForm form(instance, active ? active : owner_.data());
    TTOLKElement* device = form.Model().AElement;
    if (!device || form.exec() != QDialog::Accepted) return 0;
    device->UpdateUmisteni();
    // An OK over the labels and places that were there is no change: a saved project stays saved.
    return watch.Changed() ? 1 : 0;
}
