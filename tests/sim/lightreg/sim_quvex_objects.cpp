#include "tests/sim/lightreg/sim_quvex_objects.h"

#include "core/model/element.h"
#include "core/model/object.h"

namespace {

constexpr size_t kObjectCountByte = 25;
constexpr uint8_t kRegulatorType = 20;
constexpr uint8_t kControllerType = 8;
constexpr size_t kRegulatorBytes = 22;

}  // namespace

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
    if (element.MemBase.Mem.size() <= kObjectCountByte) return;
    element.MemBase.Mem[kObjectCountByte] = kObjects;
    element.BaseMemNumbersUpdate();
    for (TTOLKObject* o = element.Objects.get(); o; o = o->Next()) {
        if (o->Index < 2) continue;
        o->MemConfig = o->Index == kController ? ControllerConfig() : RegulatorConfig();
        o->ObjType = o->MemConfig[0];
    }
}
