/*
 * Carries the setup dialog's node state into the preset wizard and the configuration bytes back.
 */
#include "core/devices/datanode/datix_wizard_data.h"

#include <algorithm>

#include "core/devices/datanode/datix_setup_state.h"

// The copy back indexes the wizard's blocks by the state's count, so both must have equally many.
static_assert(TDatixWizardData::kBlocks == TDatixSetupState::kBlocks);

TDatixWizardData DatixWizardDataOf(TDatixSetupState& state, TTOLKElement& element) {
    TDatixWizardData data;
    data.Prvek = &element;
    data.CfgRec = &state.CfgRec;
    data.NastaveniDATA = state.NastaveniDATA;
    data.ObjDataCount = state.ObjDataCount;
    data.ObjRelayCount = state.ObjRelayCount;
    data.Caps = state.Caps;
    return data;
}

void DatixTakeWizardData(TDatixSetupState& state, const TDatixWizardData& data) {
    for (size_t b = 0; b < state.NastaveniDATA.size(); ++b) {
        const auto& from = data.NastaveniDATA[b].Bytes;
        std::copy(from.begin() + 1, from.end(), state.NastaveniDATA[b].Bytes.begin() + 1);
    }
    // Both flags are set without comparing any bytes.
    state.ChangeObjDATA = true;
    state.ChangeCfgMem = true;
}
