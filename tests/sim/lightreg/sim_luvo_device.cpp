#include "tests/sim/lightreg/sim_luvo_device.h"

#include "tests/sim/sim_radio_device.h"

namespace {

constexpr size_t kBaseMemory = 0;
constexpr size_t kConfigMemory = 1;
constexpr size_t kSlaveVersionByte = 30;
constexpr uint8_t kSlaveVersion = 70;
constexpr size_t kMasterVersionHigh = 14;
constexpr uint8_t kMasterHigh = 0x02;
constexpr uint8_t kMasterLow = 0x05;

}  // namespace

void GiveLuvoFirstGeneration(SimRadioDevice& radio, std::vector<SimDeviceObjects::Object>& objects) {
    if (std::optional<SimMemory>& config = radio.memory.mems[kConfigMemory]) {
        if (config->bytes.size() <= kSlaveVersionByte) config->bytes.resize(kSlaveVersionByte + 2, 0);
        config->bytes[kSlaveVersionByte] = kSlaveVersion;
    }
    // The base memory as a read gives it and as the search reply carries it.
    if (std::optional<SimMemory>& base = radio.memory.mems[kBaseMemory]; base && base->bytes.size() > kMasterVersionHigh + 1) {
        base->bytes[kMasterVersionHigh] = kMasterHigh;
        base->bytes[kMasterVersionHigh + 1] = kMasterLow;
    }
    radio.baseMemory[kMasterVersionHigh] = kMasterHigh;
    radio.baseMemory[kMasterVersionHigh + 1] = kMasterLow;
    if (objects.size() < 3) return;
    // PIR: transmits, on and off, 1 min, 400 lx, insensitivity 40; on: normal with its time,
    // off: off with both times reset.
    objects[0].config = {67, 0x90, 0x20, 21, 169, 40, 0x84, 0x52};
    objects[0].state = {0x08, 0x08, 21, 169, 220, 0};
    objects[1].config = {83, 0x90, 0x00, 0x00, 0x00};
    // Regulator: transmits repeated, power-on normal; low 200 lx, normal 800 lx, start 80 %,
    // switch-off above 1600 lx after 195 s, minimum 20 %, low 15 min, normal 10 min, full automatic.
    objects[2].config = {19, 0x94, 0x03, 153, 185, 160, 201, 40, 40, 75, 65, 0x80 | 5, 0x21, 0x05};
}
