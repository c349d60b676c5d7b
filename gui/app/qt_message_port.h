#pragma once
#include "core/model/message_port.h"

// Shows the core's messages as modal Qt message boxes.
class QtMessagePort final : public IMessagePort {
public:
    int ShowMessage(const MessageRequest& request) override;
};
