#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/radio/driver_diag_records.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/sim/sim_dali_gateway.h"
#include "tests/support/test_context.h"

// The commissioning engine on 200 ms ticks of the manual clock against the simulated gateway
// driver and DALI bus, with a stand-in for the session kernel between two ticks.

using DaliTexts = std::vector<std::string>;
inline constexpr uint32_t kDaliTick = 200;

struct DaliRecordingView : IDaliSearchView {
    struct Report {
        bool modal;
        std::string text, caption, b1, b2, b3;
    };
    std::vector<TDaliProgressView> bars;
    std::vector<std::string> log, reports;
    std::vector<Report> shown;
    std::vector<TDaliPanelMode> panels;
    void ShowProgress(const TDaliProgressView& v) override { bars.push_back(v); }
    void Log(const std::string& t) override { log.push_back(t); }
    void DrawAddressPanel(TDaliPanelMode mode) override { panels.push_back(mode); }
    void ShowReport(bool modal, const std::string& text, const std::string& caption, const std::string& b1,
                    const std::string& b2, const std::string& b3) override {
        reports.push_back(text);
        shown.push_back({modal, text, caption, b1, b2, b3});
    }
};

// What the session kernel does with the DALI object between two ticks: sends its command and
// takes the answer (a driver reply into the slave state, with a diagnostic record kept as the
// kernel keeps it, a state read into the state).
inline void DaliObjectKernel(SimDaliGateway& gateway, TTOLKObject& obj) {
    if (obj.CMD.empty() && obj.MemStateState == 1) obj.CMD = {0x00};  // a state read asked for
    if (obj.CMD.empty()) return;
    const std::vector<uint8_t> data(obj.CMD.begin() + 1, obj.CMD.end());
    const std::vector<uint8_t> state = gateway.ObjectCommand(data);
    obj.CMD.clear();
    if (!data.empty()) {
        obj.MemSlaveState.assign(state.begin() + 2, state.end());
        StoreDriverDiagRecord(obj, TestCtx().clock->Now());
    } else {
        obj.MemState = state;
        obj.MemStateTime = TestCtx().clock->Now();
    }
    obj.MemStateState = 8;
}

struct DaliEngineRig {
    std::unique_ptr<TTOLKElement> device;
    SimDaliGateway gateway;
    std::unique_ptr<TDALISEARCH> engine;
    TTOLKObject* obj = nullptr;
    // The gateway's memory type 6 as the simulated device holds it.
    std::vector<uint8_t> deviceMem6;

    explicit DaliEngineRig(const DaliDeviceSpec& spec = {}, uint8_t features = 0, uint8_t driverMajor = 0x06)
        : device(MakeDaliDevice(spec)) {
        gateway.features = features;
        gateway.driverMajor = driverMajor;
        if ((obj = ACObject(*device))) {
            obj->MemState = gateway.BaseState();
            obj->MemStateTime = TestCtx().clock->Now();
            obj->MemStateState = 8;
        }
    }
    TDALISEARCH& Start() {
        engine = std::make_unique<TDALISEARCH>(device.get(), true);
        engine->SetSearchState(0);
        return *engine;
    }
    // What the session kernel does between two ticks: the DALI object's command and answer, and
    // memory type 6 moved to and from the device as asked.
    void Kernel() {
        TTOLKMem& m6 = device->MemType6;
        if (m6.State & msToWrite) {
            deviceMem6 = m6.Mem;
            m6.State = msRead;
        } else if (m6.State & msKnown) {
            if (!deviceMem6.empty()) m6.Mem = deviceMem6;
            m6.State = msRead;
        }
        if (obj) DaliObjectKernel(gateway, *obj);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            TestCtx().clock->Advance(kDaliTick);
            gateway.Elapse(kDaliTick);
            Kernel();
            engine->TimeProcess(kDaliTick);
        }
    }
    // Ticks until the engine is back idle in configuration mode; false after `limit` ticks.
    bool RunToLocked(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (engine->AState == 1 && engine->SearchAState == 0xC1 && engine->Volny()) return true;
        }
        return false;
    }
    // Ticks until the engine is in `state`; false after `limit` ticks.
    bool RunToState(int32_t state, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (engine->AState == state) return true;
        }
        return false;
    }
    DaliTexts Commands(const std::string& prefix) const {
        DaliTexts out;
        for (const std::string& c : gateway.commands)
            if (c.starts_with(prefix)) out.push_back(c);
        return out;
    }
    void Lock() {
        engine->ControlAction(0);
        ASSERT_TRUE(RunToLocked(50));
    }
};

inline SimDaliGear DaliGear(uint8_t sa, uint16_t groups = 0, uint32_t random = 0xFFFFFF) {
    SimDaliGear g = SimDaliGear::At(sa, random);
    g.live.groups = g.saved.groups = groups;
    return g;
}
