#include "gui/devices/gateways/pcb_setup_page.h"
#include "gui/devices/gateways/pcb_object_grid_page.h"

std::vector<TPCBSetupPageFactory> PCBSetupPageFactories() {
    // Each object, curve, zone, day-plan, emulator, data and export page adds its factory here.
    std::vector<TPCBSetupPageFactory> factories = PCBObjectGridPageFactories();
    return factories;
}
