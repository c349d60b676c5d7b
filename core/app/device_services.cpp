#include "core/app/device_services.h"

#include "core/app/init_element.h"

bool TTOLKDeviceServices::IdIsRFSysCompatible(int32_t testID) const {
    return TTOLKInitElement::IdIsRFSysCompatible(testID);
}
