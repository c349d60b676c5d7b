#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/dali/dali_old_engine.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/core/devices/dali/dali_engine_rig.h"
#include "tests/sim/sim_dali_gateway.h"
#include "tests/support/test_context.h"

// The older DALI dialog's step engine on 400 ms steps of the manual clock, against the simulated
// driver behind the first (type-4) object of an older gateway.

using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;
using Engine = TDaliOldEngine;

// Configuration memory of an older gateway: version 0x0107, channel 1 on group 0, channel 2 on group 1.
inline Bytes OlderConfig(uint16_t version = 0x0107) {
    Bytes cfg(32, 0);
    cfg[2] = static_cast<uint8_t>(version >> 8);
    cfg[3] = static_cast<uint8_t>(version);
    cfg[8] = 0xC0;
    cfg[9] = 0x80;
    cfg[10] = 0xC0;
    cfg[11] = 0x82;
    return cfg;
}

struct OldRig {
    std::unique_ptr<TTOLKElement> device;
    SimDaliGateway gateway;
    std::unique_ptr<Engine> engine;
    TTOLKObject* first = nullptr;
    // The session kernel does not reach the gateway.
    bool silent = false;
    std::vector<TDaliProgressView> bars;
    Texts log;

    explicit OldRig(Bytes config = OlderConfig(), int32_t fw = 0x0500)
        : device(MakeDaliDevice(DaliDeviceSpec{}.Id(0x380000).Fw(fw).Apps(2).WithAC(false).ElementCfg(std::move(config)))) {
        first = device->Objects.get();
        first->MemStateState = 8;
        gateway.objectIndex = 0;
    }
    Engine& Start(bool online = true) {
        engine = std::make_unique<Engine>(device.get(), online);
        engine->OnProgress = [this](const TDaliProgressView& v) { bars.push_back(v); };
        engine->OnLog = [this](const std::string& t) { log.push_back(t); };
        return *engine;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            TestCtx().clock->Advance(Engine::kStepMs);
            if (!silent) DaliObjectKernel(gateway, *first);
            engine->AutomatTimerTimer();
        }
    }
    bool RunToIdle(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (engine->AState == Engine::kIdle && engine->SearchAState == 0xC1 && first->CMD.empty()) return true;
        }
        return false;
    }
    // A reply in the slave state while the command is still the kernel's, then one step.
    void Slave(Bytes r) {
        first->MemSlaveState = std::move(r);
        engine->AutomatTimerTimer();
    }
    // The driver's reply as the kernel leaves it, then one step.
    void Reply(Bytes r) {
        first->CMD.clear();
        first->MemStateState = 8;
        first->MemSlaveState = std::move(r);
        engine->AutomatTimerTimer();
    }
    Texts Commands(const std::string& prefix) const {
        Texts out;
        for (const std::string& c : gateway.commands)
            if (c.starts_with(prefix)) out.push_back(c);
        return out;
    }
    Texts BusFrames() const { return gateway.bus.FrameTexts(); }
};

inline Bytes Cmd(uint8_t b0, uint8_t b1, uint8_t b2) { return {4, 0xFE, b0, b1, b2}; }
