#include "gui/devices/gateways/pcb_setup_page.h"
#include "gui/devices/gateways/pcb_curve_page.h"
#include "gui/devices/gateways/pcb_day_plan_page.h"
#include "gui/devices/gateways/pcb_dest_page.h"
#include "gui/devices/gateways/pcb_export_page.h"
#include "gui/devices/gateways/pcb_keyboard_page.h"
#include "gui/devices/gateways/pcb_listen_page.h"
#include "gui/devices/gateways/pcb_object_grid_page.h"
#include "gui/devices/gateways/pcb_percent_emulator_page.h"
#include "gui/devices/gateways/pcb_tdata_page.h"
#include "gui/devices/gateways/pcb_xml_export_page.h"
#include "gui/devices/gateways/pcb_zone_page.h"

#include "core/devices/gateways/gatix_element.h"

std::vector<TPCBSetupPageFactory> PCBSetupPageFactories() {
    // Each object, curve, zone, day-plan, listen, emulator, data, destination and export page adds its factory here.
    std::vector<TPCBSetupPageFactory> factories = PCBObjectGridPageFactories();
    // The curve, zone, day-plan, emulator and data pages keep their objects in one list: a zone names
    // its curves, day plans and percent emulator; the export reads it.
    auto channels = std::make_shared<TGatixElementList>();
    factories.push_back([channels] { return std::make_unique<TPCBCurvePage>(channels); });
    factories.push_back([channels] { return std::make_unique<TPCBZonePage>(channels); });
    factories.push_back([channels] { return std::make_unique<TPCBDayPlanPage>(channels); });
    factories.push_back([] { return std::make_unique<TPCBListenPage>(); });
    factories.push_back([] { return std::make_unique<TPCBKeyboardPage>(); });
    factories.push_back([channels] { return std::make_unique<TPCBPercentEmulatorPage>(channels); });
    factories.push_back([channels] { return std::make_unique<TPCBTDataPage>(channels); });
    factories.push_back([] { return std::make_unique<TPCBDestPage>(); });
    factories.push_back([] { return std::make_unique<TPCBXmlExportPage>(); });
    factories.push_back([channels] { return std::make_unique<TPCBExportPage>(channels); });
    return factories;
}
