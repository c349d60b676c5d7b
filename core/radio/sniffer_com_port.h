#pragma once
#include <cstdint>
#include <string>

// What the message layer asks of the communication kernel: opening and closing, the
// transceiver's identity and limits, its clock and latency, and radio packets on a slot.
// The program passes the communication kernel behind it; tests may stand a fake in.
class ISnifferComPort {
public:
    virtual ~ISnifferComPort() = default;

    virtual int32_t Open(bool ShowStatusForm) = 0;
    virtual int32_t Close() = 0;
    virtual bool Opened() = 0;
    virtual int32_t IsRadioLocked() const = 0;
    virtual int32_t GetDeviceID() const = 0;
    virtual uint32_t GetSniffTime() = 0;
    virtual uint32_t GetTxLatency(int32_t ResultType) const = 0;
    virtual int32_t GetDefaultCFGI() = 0;
    virtual int32_t GetMsgMaxLen() = 0;
    // 1 placed, 0 slot busy, negative when the interface is not open.
    virtual int32_t SendPacket(int32_t FT, const std::string& ACmd, uint32_t ARxTime, int32_t ATag) = 0;
    // Positive when a packet was taken (above 1: more are queued in the slot).
    virtual int32_t GetPacket(int32_t FT, std::string& AMsg, uint32_t& AMsgTime) = 0;
};
