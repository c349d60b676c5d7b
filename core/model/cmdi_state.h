#pragma once
#include <cstdint>

// Service connection state of a device.
enum TCMDIState : int32_t {
    stCMDIOff = 0,
    stCMDILogin = 1,
    stCMDILogout = 2,
    stCMDIConnect = 3,
    stCMDILost = 4,
    stCMDINoBaseID = 5,
    stCMDIDeviceLock = 6,
    stCMDIActiveMenu = 7,
    stCMDIBadPass = 8,
    // The session ended with a memory it was to read not read: the device refused it or its
    // answers kept coming back short. Which memories and why: TTOLKMem::ReadFault.
    stCMDINotRead = 9,
    // The session ended with a memory it was to write not written: the device refused it, its
    // answers came back short, or its new state could not be read back. The memory keeps its
    // change mark. Which memories and why: TTOLKMem::WriteFault.
    stCMDINotWritten = 10,
};

// A session with the device failed in a way that no session starts by itself again until
// the user asks for one (a read, a write, reconnecting). A device that only left a memory
// unread or unwritten still takes sessions for further work.
inline bool SessionRefused(TCMDIState state) {
    return state >= stCMDILost && state != stCMDINotRead && state != stCMDINotWritten;
}

// The session failed a memory transfer: a memory was left unread or unwritten.
inline bool TransferFailed(TCMDIState state) { return state == stCMDINotRead || state == stCMDINotWritten; }

// Values of an element's CMDIMode: how the device is reached.
inline constexpr int32_t cmdiUndetermined = -1;
inline constexpr int32_t cmdiNormal = 0;    // remotely configurable
inline constexpr int32_t cmdiControl = 1;
inline constexpr int32_t cmdiBattery = 2;
inline constexpr int32_t cmdiTxOnly = 3;    // transmit-only
