/*
 * Hands each port call straight to the kernel and returns its result unchanged, so timing, locking
 * and result codes are the kernel's own; nothing is cached, checked or translated on the way.
 */
#include "core/radio/com_kernel_sniffer_port.h"

#include "core/radio/com_kernel.h"

int32_t ComKernelSnifferPort::Open(bool ShowStatusForm) { return kernel_.Open(ShowStatusForm); }
int32_t ComKernelSnifferPort::Close() { return kernel_.Close(); }
bool ComKernelSnifferPort::Opened() { return kernel_.Opened(); }
int32_t ComKernelSnifferPort::IsRadioLocked() const { return kernel_.IsRadioLocked(); }
int32_t ComKernelSnifferPort::GetDeviceID() const { return kernel_.GetDeviceID(); }
uint32_t ComKernelSnifferPort::GetSniffTime() { return kernel_.GetSniffTime(); }
uint32_t ComKernelSnifferPort::GetTxLatency(int32_t ResultType) const { return kernel_.GetTxLatency(ResultType); }
int32_t ComKernelSnifferPort::GetDefaultCFGI() { return kernel_.GetDefaultCFGI(); }
int32_t ComKernelSnifferPort::GetMsgMaxLen() { return kernel_.GetMsgMaxLen(); }
int32_t ComKernelSnifferPort::SendPacket(int32_t FT, const std::string& ACmd, uint32_t ARxTime, int32_t ATag) {
    return kernel_.SendPacket(FT, ACmd, ARxTime, ATag);
}
// The adapter neither clears nor checks AMsg and AMsgTime, so after an unsuccessful call they hold
// whatever the kernel left there.
int32_t ComKernelSnifferPort::GetPacket(int32_t FT, std::string& AMsg, uint32_t& AMsgTime) {
    return kernel_.GetPacket(FT, AMsg, AMsgTime);
}
