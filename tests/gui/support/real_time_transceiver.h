#pragma once
#include <cstdint>
#include <memory>

#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "gui/app/qt_pump_port.h"
#include "tests/support/fake_ports.h"

// The kernels on the real clock and Qt's event loop, with the simulated transceiver's device
// family counted as one of this radio system: what a test that talks to a simulated transceiver
// over a real serial or TCP link needs.
inline void UseRealTimeTransceiver(int32_t family) {
    Ctx().SetClock(std::make_unique<RealClock>());
    Ctx().SetPumpPort(std::make_unique<QtPumpPort>());
    auto services = std::make_unique<FakeDeviceServicesPort>();
    services->compatibleFamilies = {family};
    Ctx().SetDeviceServicesPort(std::move(services));
}
