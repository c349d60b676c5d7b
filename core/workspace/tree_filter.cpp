#include "core/workspace/tree_filter.h"

TTOLKTreeFilter::TTOLKTreeFilter(int32_t nArrayIdent, bool nInputs, bool nOutputs, bool nDisableObjects)
    : ArrayIdent(nArrayIdent), Inputs(nInputs), Outputs(nOutputs), DisableObjects(nDisableObjects) {
    Clear();
}

void TTOLKTreeFilter::Clear() {
    Enabled = false;
    WithPlaceEnabled = false;
    WithoutPlaceEnabled = false;
    DevicegroupEnabled = false;
    FCEnabled = false;
    ObjectTypeEnabled = false;
    PlaceID = 0;
    PlaceMask = 0;
    GroupsMask = 0;
    DeviceGroup.fill(0);
    FC.fill(0);
    ObjectType.fill(0);
}
