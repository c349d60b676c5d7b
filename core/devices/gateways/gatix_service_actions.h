#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_modbus_session.h"

class TTOLKKernel;

// The IP gateway setup dialog's service actions: bulk fills and clears of the object slots
// and demonstration zones, plans and curves, all on the register image only (a later Write
// takes them to the gateway).

struct GatixServiceActionItem {
    const char* text;  // the combo's fixed caption
    int32_t value;
};
std::span<const GatixServiceActionItem> GatixServiceActionItems();

// Tells whether an ID belongs to an object or a device of the project.
using GatixProjectIdTest = std::function<bool(int32_t id)>;
// The project test of the program context's kernel (no kernel: no ID is known).
GatixProjectIdTest ProjectIdTestOf(const TTOLKKernel* kernel);

// Runs action `action` on the image for the map's object types; an unknown action or a map
// without the types changes nothing. Words outside a type's blocks are never written.
void RunGatixServiceAction(int32_t action, const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image,
                           const GatixProjectIdTest& isProjectId);

// The dialog's action: the grids into the image, the action, the image into the grids.
// Values 0 and below do nothing.
void RunGatixServiceAction(GatixModbusSession& session, int32_t action, const GatixProjectIdTest& isProjectId);
