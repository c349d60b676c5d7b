#pragma once
#include <array>
#include <cstdint>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/model/cfg_record.h"

class TDatixSetupState;
class TTOLKElement;

// What the preset wizard works on: the setup dialog's copies of the node. The data blocks are
// the wizard's own copy (the dialog takes back what it wants); the record list is the
// dialog's, edited in place when a preset is applied.
struct TDatixWizardData {
    static constexpr int32_t kBlocks = 4;

    TTOLKElement* Prvek = nullptr;
    TTOLKCfgRecord::Head* CfgRec = nullptr;
    // Block 0: the data channel; blocks 1 to 3: the data transmit channels.
    std::array<TDatixObjCfg, kBlocks> NastaveniDATA{};
    int32_t ObjDataCount = 0;
    int32_t ObjRelayCount = 0;
    TDatixCapacities Caps;
};

// The wizard's data for the setup dialog's state: its record list, a copy of its data blocks,
// its counts and capacities.
TDatixWizardData DatixWizardDataOf(TDatixSetupState& state, TTOLKElement& element);
// Takes back what the wizard applied: configuration bytes 1 to 29 of every block (the object
// type in byte 0 stays), and marks the data channels and the record list changed.
void DatixTakeWizardData(TDatixSetupState& state, const TDatixWizardData& data);
