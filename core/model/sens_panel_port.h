#pragma once
#include <memory>

#include "core/model/sens_panel.h"

class TPanelHost;
class TTOLKObject;
class TTOLKTxRec;

// Builds the transmitter panel of a link inside a host panel of a dialog; the setup
// framework's gui implements it. The panel edits the transmitter half of ATxRec for the channel
// ASensObj as the family's setup says, and comes back shown. The default builds nothing.
class ISensPanelPort {
public:
    virtual ~ISensPanelPort() = default;
    virtual std::unique_ptr<ISensPanel> Create(TPanelHost* /*PPanel*/, TTOLKObject* /*ASensObj*/,
                                               TTOLKTxRec* /*ATxRec*/, const TSensPanelSetup& /*setup*/) {
        return nullptr;
    }
};
