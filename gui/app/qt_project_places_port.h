#pragma once
#include <QPointer>
#include <QWidget>

#include "core/app/main_project_places_port.h"

// The main project's places, with the placement dialog owned by the main window.
class TQtProjectPlacesPort final : public TMainProjectPlacesPort {
public:
    explicit TQtProjectPlacesPort(QWidget* owner = nullptr) : owner_(owner) {}
    // Opens the placement dialog for a device or an object; after OK the device's placements
    // are decoded again and the answer is 1, otherwise 0.
    int32_t EditPlaceDialog(TEIOClass& instance) override;

private:
    QPointer<QWidget> owner_;
};
