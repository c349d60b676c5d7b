#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/workspace/main_transceiver.h"

// A transceiver that answers as the test sets it and records what the window did with it.
class FakeMainTransceiver final : public IMainTransceiver {
public:
    bool Opened() override { return opened; }
    int32_t GetDeviceID() const override { return deviceId; }
    int32_t IsRadioLocked() const override { return radioLocks; }
    int32_t GetActiveTCPdevID() const override { return opened ? tcpDeviceId : -1; }
    std::string GetSetupString() const override { return setupString; }
    uint32_t Reopens() const override { return reopens; }
    bool Reopening() const override { return reopening; }
    void SetSnifferMode(bool on) override { snifferMode = on; }
    void Pump(uint32_t ms) override {
        ++pumps;
        pumpedMs += ms;
    }
    void Close() override {
        opened = false;
        ++closes;
        if (onClose) onClose();
    }

    bool opened = false;
    int32_t deviceId = -1;
    int32_t radioLocks = 0;
    int32_t tcpDeviceId = -1;
    std::string setupString = "COM /dev/ttyUSB0";
    uint32_t reopens = 0;
    bool reopening = false;
    bool snifferMode = false;
    int pumps = 0;
    uint32_t pumpedMs = 0;
    int closes = 0;
    // What the real kernel does on closing (its status event), when the test wants it.
    std::function<void()> onClose;
};
