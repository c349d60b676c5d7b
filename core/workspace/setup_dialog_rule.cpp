/*
 * Answers true at once for every class type but ectSbcgate, where TTOLKElementSbcgate decides by
 * family.
 */
#include "core/workspace/setup_dialog_rule.h"

#include "core/devices/gateways/element_sbcgate.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"

bool OpensSetupDialog(const TTOLKElement& device) {
    return device.ElementClassType != ectSbcgate || TTOLKElementSbcgate::OpensSetupDialog(device.GetFC(0xFF0000));
}
