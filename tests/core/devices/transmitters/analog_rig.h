#pragma once
// A channel of the analog input transmitter in a session with its simulated device, over the
// transceiver link and the session kernel on the manual clock: what the calibration's service
// protocol and its dialog are tested against.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/devices/transmitters/tanalog_service_protocol.h"
#include "core/model/object.h"
#include "tests/core/radio/object_fixture.h"
#include "tests/core/radio/session_rig.h"
#include "tests/sim/sim_analog_input.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/support/test_context.h"

inline constexpr int32_t kAnalogValueObjType = 84;
inline constexpr std::array<uint16_t, 8> kFactory{0xD337, 0x1011, 0xD339, 0xD201, 0x42EF, 0x8888, 0x0100, 0x0100};

// A channel object in a session with a simulated transmitter; the protocol's timer ticks every
// 100 ms and, as the main window does, the kernel is asked to log in whenever there is work.
struct AnalogRig : SessionRig {
    SimDeviceObjects objects;
    SimAnalogInput input{[] { return TestCtx().clock->TickMs(); }};
    TTAnalogCalibration cal{&element, nullptr};
    TTAnalogServiceProtocol protocol{cal};

    AnalogRig() {
        dataAnswer = -1;
        AddTestObjects(element, 1);
        cal.CalObject = element.ObjectOfIndex(0);
        cal.CalObject->ObjType = kAnalogValueObjType;
        objects.objects.resize(1);
        objects.objects[0].state = {0x18, 0x40, 0xA0, 0, 0, 14, 1, 100, 0, 0};
        input.Attach(objects.objects[0]);
        device.session.requestHandlers.push_back(objects.Handler());
        input.SetCoefficients(kFactory);
        input.SetRaw(49273, 65535, 49431, 2005);
        // The pump of a closing dialog runs the kernel, not the protocol.
        TestCtx().pump->onPump = [this](uint32_t ms) { RunKernel(static_cast<int>(ms)); };
    }
    ~AnalogRig() { TestCtx().pump->onPump = nullptr; }

    void RunKernel(int ms) {
        for (int done = 0; done < ms; done += 100) {
            kernel->GetElementState(&element, true);
            Run(std::min(100, ms - done));
        }
    }
    // Timer ticks of the protocol for `ms`.
    void Ticks(int ms) {
        for (int done = 0; done < ms; done += TTAnalogServiceProtocol::kTickMs) {
            if (onTick) onTick();
            else protocol.Tick();
            RunKernel(TTAnalogServiceProtocol::kTickMs);
        }
    }
    // What a timer tick runs instead of the rig's own protocol (a dialog's timer step).
    std::function<void()> onTick;
    // Ticks until `done` holds; false after `limitMs`.
    template <typename Pred>
    bool TicksUntil(Pred done, int limitMs = 20000) {
        for (int ms = 0; ms < limitMs; ms += TTAnalogServiceProtocol::kTickMs) {
            if (done()) return true;
            Ticks(TTAnalogServiceProtocol::kTickMs);
        }
        return done();
    }
    bool Settled() { return protocol.AState == apsIdle && protocol.Idle() && protocol.MEASCmdString.empty(); }
    bool Started() {
        protocol.Begin();
        return TicksUntil([&] { return protocol.AState == apsIdle && protocol.Idle(); });
    }

    // Payloads of the object commands the device took, as hexadecimal texts.
    std::vector<std::string> ObjectCommands() const {
        std::vector<std::string> payloads;
        for (const std::string& f : device.Commands())
            if (f.size() > 18 && f.substr(2, 2) == "94") payloads.push_back(f.substr(18));
        return payloads;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(input.log.begin(), input.log.end(), entry));
    }
    std::vector<uint8_t>& Image() { return cal.CalObject->MemSlaveData; }
    uint16_t ImageWord(size_t at) { return static_cast<uint16_t>(Image()[at] | Image()[at + 1] << 8); }
};
