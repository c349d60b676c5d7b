#include "core/workspace/device_presets.h"

#include "core/app/init_element.h"
#include "core/workspace/virtual_device_rows.h"

std::vector<TTOLKInitElement*> DevicePresetRows(int32_t elementClassType, bool factoryOnly) {
    std::vector<TTOLKInitElement*> rows;
    TVirtualDeviceOffer offer;
    offer.factoryOnly = factoryOnly;
    // Class type 0 is "every class" to the offer; a device of unknown class has no presets of its own.
    for (TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get())
        if (row->ElementClassType == elementClassType && VirtualDeviceRowOffered(*row, offer)) rows.push_back(row);
    return rows;
}
