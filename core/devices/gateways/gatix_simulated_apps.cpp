/*
 * Plays the part of a gateway without hardware: a fixed table of variant and version pairs
 * supplies the choices, and the number packed from a chosen pair is what the register function
 * later takes apart again. A call answers for at most one requested address and writes straight
 * into the caller's image, so the caller asks for each address it wants filled.
 */
#include "core/devices/gateways/gatix_simulated_apps.h"

#include <array>
#include <bit>
#include <cstdio>

#include "core/model/program_context.h"

namespace {

constexpr std::array<GatixSimulatedApp, 30> kApps = {{
    {0, 24},  {0, 21},  {0, 20},  {0, 15},  {0, 14},  {2, 11},  {2, 10},  {3, 10},  {5, 10},  {7, 15},
    {7, 12},  {7, 11},  {8, 13},  {8, 10},  {9, 10},  {10, 11}, {11, 24}, {11, 22}, {12, 10}, {13, 11},
    {14, 10}, {15, 10}, {40, 30}, {40, 31}, {40, 34}, {41, 32}, {42, 34}, {97, 19}, {98, 19}, {99, 19},
}};

constexpr int32_t kVbattAddr = 70;
constexpr int32_t kVbattLimitAddr = 72;
constexpr int32_t kModeAddr = 74;
constexpr int32_t kVariantAddr = 90;
constexpr int32_t kVersionAddr = 92;
constexpr std::array<float, 5> kVoltages = {2.078125f, 2.1f, 2.2667282f, 2.5177085f, 3.0325196f};
constexpr float kVoltageLimit = 2.1f;

// Splits the float's bit pattern high word first: 2.1 is 0x40066666, so 0x4006 goes to addr and
// 0x6666 to addr + 1, and both must lie inside the image.
void SetSingle(TGatixRegisterImage& image, int32_t addr, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    image[static_cast<size_t>(addr)] = static_cast<uint16_t>(bits >> 16);
    image[static_cast<size_t>(addr) + 1] = static_cast<uint16_t>(bits & 0xFFFF);
}

}  // namespace

std::span<const GatixSimulatedApp> GatixSimulatedApps() { return kApps; }

// The version must stay below 65536 to be separable: {7, 15} gives 458767, from which the division
// returns 7 and the mask 15.
int32_t GatixSimulatedAppValue(const GatixSimulatedApp& app) { return app.variant * 65536 + app.version; }

std::string GatixSimulatedAppCaption(const GatixSimulatedApp& app) {
    char text[64];
    std::snprintf(text, sizeof text, "-- Virtual unit VAR. %2d, VER. %d,%d", app.variant, app.version / 10,
                  app.version % 10);
    return text;
}

void SimulateGatixRegister(int32_t appValue, int32_t Addr, TGatixRegisterImage& image) {
    switch (Addr) {
    case kVariantAddr: image[kVariantAddr] = static_cast<uint16_t>(appValue / 65536); break;
    case kVersionAddr: image[kVersionAddr] = static_cast<uint16_t>(appValue & 0xFFFF); break;
    case kVbattAddr: SetSingle(image, kVbattAddr, kVoltages[Ctx().Random(kVoltages.size())]); break;
    case kVbattLimitAddr: SetSingle(image, kVbattLimitAddr, kVoltageLimit); break;
    case kModeAddr: image[kModeAddr] = Ctx().Random(4) == 0 ? 1 : 0; break;
    default: break;
    }
}
