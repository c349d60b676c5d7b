#include "tests/sim/lightreg/sim_quvex_pir.h"

void SimQuvexPir::Set(std::vector<SimDeviceObjects::Object>& objects) const {
    constexpr uint8_t kPir = 67;
    if (objects.empty() || objects[0].config.empty() || (objects[0].config[0] & 0x7F) != kPir) return;
    // Someone moving (bytes 0 and 1 as the second-generation PIR reports them), then the trimmers.
    objects[0].state = {0x08, 0x08, time, light, sens, 42};
    objects[0].keepsState = true;
}
