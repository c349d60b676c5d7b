#pragma once
#include <cstdint>
#include <memory>

#include "core/model/sens_panel.h"

class TPanelHost;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// The transmitter panel a device family builds for one of its channels while a link dialog
// shows the transmitter side of a record (the family's `SensGrafika`, kept apart from the
// base's panel of its LFB object). One panel at a time.
class TSensPanelSlot {
public:
    // Frees a panel built before, then builds one in the host through the sens-panel port;
    // false when the port built none (no host, no gui).
    bool Build(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec, const TSensPanelSetup& setup);
    // Frees the panel; false when there was none. The slot is empty before the panel goes.
    bool Free();
    // Writes the panel's edited condition into the record it was built for; false without a panel.
    bool WriteBack();

    ISensPanel* Panel() const { return panel_.get(); }
    explicit operator bool() const { return panel_ != nullptr; }

private:
    std::unique_ptr<ISensPanel> panel_;
};

// UvolniSnimacPanel of a family with a panel of its own: the base's panel is freed first, then
// the family's; 1 when the family's was freed, else the base's result; -1 when freeing fails.
int32_t ReleaseSensPanels(TTOLKElement& element, TSensPanelSlot& slot);
