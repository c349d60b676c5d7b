#pragma once
#include "core/platform/pump_port.h"

// Runs the Qt event loop for a while, so timers (and the kernels on them) keep running.
class QtPumpPort final : public IPumpPort {
public:
    void PumpFor(uint32_t ms) override;
};
