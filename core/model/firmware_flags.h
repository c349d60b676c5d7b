/*
 * Names single bits of a 32-bit mask, each value with a bit of its own, so that capabilities
 * combine with OR and are tested with AND.
 */
#pragma once
#include <cstdint>

// Firmware capability flags of a device (FWAbleFnc).
inline constexpr uint32_t fwProject = 0x1;
inline constexpr uint32_t fwTxOnly = 0x2;
inline constexpr uint32_t fwDS = 0x4;
inline constexpr uint32_t fwPass = 0x8;
inline constexpr uint32_t fwTrace = 0x10;
inline constexpr uint32_t fwVersionKnown = 0x20;
inline constexpr uint32_t fwVersion2Known = 0x40;
inline constexpr uint32_t fwVirtual = 0x80;
inline constexpr uint32_t fwTXMem = 0x100;
inline constexpr uint32_t fwRetr = 0x200;
inline constexpr uint32_t fwPriority = 0x400;
inline constexpr uint32_t fwPriorityS = 0x800;
inline constexpr uint32_t fwDest = 0x1000;
inline constexpr uint32_t fwDestCMD = 0x2000;
inline constexpr uint32_t fwATSO = 0x4000;
inline constexpr uint32_t fwPriorityM = 0x8000;
inline constexpr uint32_t fwUSMTX = 0x10000;
inline constexpr uint32_t fwUSMP0new = 0x20000;
inline constexpr uint32_t fwUSMAV = 0x40000;
inline constexpr uint32_t fwUSMAVnew = 0x80000;
inline constexpr uint32_t fwUSMP0Code = 0x100000;
inline constexpr uint32_t fwUSMDataVariant = 0x200000;
inline constexpr uint32_t fwRetrExt = 0x400000;
inline constexpr uint32_t fwUSMPOn = 0x800000;
inline constexpr uint32_t fwMultiObjCmd = 0x1000000;
inline constexpr uint32_t fwServisMem = 0x2000000;
// Bit 29, set apart from the unbroken run of bits 0 to 25 above. Bits 26 to 28 have no name here,
// so a mask with only those set matches none of these constants.
inline constexpr uint32_t fwDiagLog = 0x20000000;
