#pragma once
#include <cstdint>
#include <string>

class TRF868ComKernel;

// What the main window's refresh step and status handler ask of the transceiver.
class IMainTransceiver {
public:
    virtual ~IMainTransceiver() = default;
    virtual bool Opened() = 0;
    // The transceiver's device ID, below 1 while not yet known.
    virtual int32_t GetDeviceID() const = 0;
    // How many radio locks the transceiver reports, 0 for none.
    virtual int32_t IsRadioLocked() const = 0;
    // The ID of the device whose TCP pipe carries the connection, -1 otherwise.
    virtual int32_t GetActiveTCPdevID() const = 0;
    virtual std::string GetSetupString() const = 0;
    // How often the kernel closed and opened the connection again by itself; only grows.
    virtual uint32_t Reopens() const = 0;
    // One of those reopens is under way: the close reported now ends no connection.
    virtual bool Reopening() const = 0;
    virtual void SetSnifferMode(bool on) = 0;
    // Runs the kernel for a while (its own steps keep going).
    virtual void Pump(uint32_t ms) = 0;
    virtual void Close() = 0;
};

// The program's communication kernel.
class TComKernelTransceiver final : public IMainTransceiver {
public:
    explicit TComKernelTransceiver(TRF868ComKernel& kernel) : kernel_(kernel) {}
    bool Opened() override;
    int32_t GetDeviceID() const override;
    int32_t IsRadioLocked() const override;
    int32_t GetActiveTCPdevID() const override;
    std::string GetSetupString() const override;
    uint32_t Reopens() const override;
    bool Reopening() const override;
    void SetSnifferMode(bool on) override;
    void Pump(uint32_t ms) override;
    void Close() override;

private:
    TRF868ComKernel& kernel_;
};
