/*
 * Lets code written against ISnifferComPort drive a TRF868ComKernel through a thin adapter that
 * holds nothing but a reference to it.
 */
#pragma once
#include "core/radio/sniffer_com_port.h"

class TRF868ComKernel;

// The communication kernel as the message layer's port.
class ComKernelSnifferPort final : public ISnifferComPort {
public:
    // The kernel is borrowed, not owned: it must outlive this port, since each call goes through
    // the stored reference.
    explicit ComKernelSnifferPort(TRF868ComKernel& kernel) : kernel_(kernel) {}

    int32_t Open(bool ShowStatusForm) override;
    int32_t Close() override;
    bool Opened() override;
    int32_t IsRadioLocked() const override;
    int32_t GetDeviceID() const override;
    uint32_t GetSniffTime() override;
    uint32_t GetTxLatency(int32_t ResultType) const override;
    int32_t GetDefaultCFGI() override;
    int32_t GetMsgMaxLen() override;
    int32_t SendPacket(int32_t FT, const std::string& ACmd, uint32_t ARxTime, int32_t ATag) override;
    int32_t GetPacket(int32_t FT, std::string& AMsg, uint32_t& AMsgTime) override;

private:
    TRF868ComKernel& kernel_;
};
