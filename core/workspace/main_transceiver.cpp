/*
 * Forwards each call of the main window's transceiver interface to the communication kernel, which
 * is held by reference and not owned, so the kernel has to outlive this object. Nothing is kept
 * here: an answer is fetched from the kernel at each call.
 */
#include "core/workspace/main_transceiver.h"

#include "core/radio/com_kernel.h"

bool TComKernelTransceiver::Opened() { return kernel_.Opened(); }
int32_t TComKernelTransceiver::GetDeviceID() const { return kernel_.GetDeviceID(); }
int32_t TComKernelTransceiver::IsRadioLocked() const { return kernel_.IsRadioLocked(); }
int32_t TComKernelTransceiver::GetActiveTCPdevID() const { return kernel_.GetActiveTCPdevID(); }
std::string TComKernelTransceiver::GetSetupString() const { return kernel_.GetSetupString(); }
uint32_t TComKernelTransceiver::Reopens() const { return kernel_.Reopens(); }
bool TComKernelTransceiver::Reopening() const { return kernel_.Reopening(); }
void TComKernelTransceiver::SetSnifferMode(bool on) { kernel_.GoSnifferMode = on; }
void TComKernelTransceiver::Pump(uint32_t ms) { kernel_.ProcessTimer(ms); }
void TComKernelTransceiver::Close() { kernel_.Close(); }
