/*
 * Supplies fixed object configurations and writes them into an element, so that it describes a
 * seven-object regulator. Grow first edits the base memory, then has the element update its
 * numbers from it, and last walks the object list to hand out configurations by index. An element
 * whose base memory does not reach the last byte edited is left unchanged.
 */
#include "tests/sim/lightreg/sim_quvex_objects.h"

#include "core/model/element.h"
#include "core/model/object.h"

namespace {

constexpr size_t kObjectCountByte = 25;
constexpr size_t kModeByte = 27;
constexpr size_t kRetrByte = 29;
constexpr uint8_t kRegulatorType = 20;
constexpr uint8_t kControllerType = 8;
constexpr uint8_t kPirType = 67;
constexpr uint8_t kLightType = 83;
constexpr size_t kRegulatorBytes = 22;

}  // namespace

std::vector<uint8_t> SimQuvexObjects::PirConfig() { return {kPirType, 0x80, 0x27, 21, 169, 45, 0x00, 0x00}; }

std::vector<uint8_t> SimQuvexObjects::LightConfig() {
    return {kLightType, 0x80, 0x00, 0x3F, 0x80, 0x3D, 0x85, 0x3F, 0x80};
}

std::vector<uint8_t> SimQuvexObjects::RegulatorConfig() {
    std::vector<uint8_t> config(kRegulatorBytes, 0);
    config[0] = kRegulatorType;
    config[1] = 0x80;  // in use
    return config;
}

std::vector<uint8_t> SimQuvexObjects::ControllerConfig() {
    return {kControllerType, 0x80, 0x00, 0x00, 0xFF, 0xC4, 0x0F, 0x04, 0x00, 0x00};
}

void SimQuvexObjects::Grow(TTOLKElement& element) {
    if (element.MemBase.Mem.size() <= kRetrByte) return;
    std::vector<uint8_t>& base = element.MemBase.Mem;
    base[kObjectCountByte] = kObjects;
    // Visible permanently, manual programming off; the repeater off, on its factory setting.
    base[kModeByte] = 0x49;
    base[kRetrByte] = 0x82;
    // Runs after the object count is written and before the walk, so that objects added for the
    // new count get their configurations too.
    element.BaseMemNumbersUpdate();
    for (TTOLKObject* o = element.Objects.get(); o; o = o->Next()) {
        if (o->Index == kPir) o->MemConfig = PirConfig();
        else if (o->Index == kLight) o->MemConfig = LightConfig();
        else o->MemConfig = o->Index == kController ? ControllerConfig() : RegulatorConfig();
        // The type follows the configuration's first byte, so the two agree.
        o->ObjType = o->MemConfig[0];
    }
}
