/*
 * Owns at most one panel and empties the slot before the old panel is destroyed, whether for a
 * rebuild or a release.
 */
#include "core/devices/sens_panel_slot.h"

#include <exception>
#include <utility>

#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/model/sens_panel_port.h"

bool TSensPanelSlot::Build(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                           const TSensPanelSetup& setup) {
    // Freeing first means the old and new panel never exist together, and the slot is empty if
    // Create throws.
    Free();
    panel_ = Ctx().sensPanelPort().Create(PPanel, ASensObj, ATxRec, setup);
    return panel_ != nullptr;
}

bool TSensPanelSlot::Free() {
    // Whatever the panel's destruction raises, the slot no longer names it.
    std::unique_ptr<ISensPanel> panel = std::move(panel_);
    return panel != nullptr;
}

bool TSensPanelSlot::WriteBack() {
    if (!panel_) return false;
    panel_->TxRecUpdate(nullptr, nullptr);
    return true;
}

int32_t ReleaseSensPanels(TTOLKElement& element, TSensPanelSlot& slot) {
    try {
        // The qualified name bypasses virtual dispatch; a family override that calls this function
        // would otherwise recurse endlessly.
        const int32_t base = element.TTOLKElement::UvolniSnimacPanel();
        return slot.Free() ? 1 : base;
    } catch (const std::exception&) {
        return -1;
    }
}
