#include "core/workspace/tcp_gateway_radio.h"

#include "core/app/init_element.h"
#include "core/model/element_class_type.h"

bool TTcpGatewayRadio::Suspended(int32_t transceiverId) {
    if (transceiverId < 1) return false;
    if (transceiverId != id_) {
        // The device-type registry knows which IDs are an IP gateway's.
        TTOLKInitParam row;
        TTOLKInitElement::SetInitParam(row, transceiverId, 0, true, false);
        id_ = transceiverId;
        gateway_ = row.ElementClassType == ectPCB;
    }
    return gateway_;
}
