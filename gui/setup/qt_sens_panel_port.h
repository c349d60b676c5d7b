#pragma once
#include "core/model/sens_panel_port.h"

// Builds the transmitter panel of a link dialog in its host panel (a TPanelHost); no host, no panel.
class QtSensPanelPort final : public ISensPanelPort {
public:
    std::unique_ptr<ISensPanel> Create(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                       const TSensPanelSetup& setup) override;
};
