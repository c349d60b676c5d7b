#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/devices/gateways/gatix_modbus_session.h"

// Simulated gateway applications: the dialog runs against one of them without hardware, so
// that every page of a variant can be shown without a device.

struct GatixSimulatedApp {
    int32_t variant;
    int32_t version;
};
std::span<const GatixSimulatedApp> GatixSimulatedApps();

// The item value of an application: variant x 65536 + version.
int32_t GatixSimulatedAppValue(const GatixSimulatedApp& app);
// "-- Virtual unit VAR. " + variant in two places + ", VER. " + version as d,d.
std::string GatixSimulatedAppCaption(const GatixSimulatedApp& app);
// The first item of the list: the real gateway (value 0).
inline constexpr const char* kGatixRealGatewayCaption = "-- Real TCP/IP ModBus ---";

// Stores in the image the words the simulated application `appValue` answers at Addr (the
// variant at 90, the version at 92, a battery voltage at 70, its limit at 72, the mode at 74;
// the voltage and the mode drawn from the program context's random source); other registers
// are left as they are.
void SimulateGatixRegister(int32_t appValue, int32_t Addr, TGatixRegisterImage& image);
