#pragma once
#include <cstdint>

class TTOLKElement;

// How far the session kernel is with its device now, so that long work can show that it goes
// on: whether it is still logging in, the memory being transferred and how many of its bytes are done,
// the object of a pending object command, and how many parts of the device (memories, object
// configurations, states, scenes and priorities) still have read or write work.
struct TSessionProgress {
    const TTOLKElement* device = nullptr;
    bool loggingIn = false;
    int32_t memId = -1;
    // The transfer window of the memory: bytes done of the bytes it covers (0: not known yet).
    int32_t memDone = 0;
    int32_t memTotal = 0;
    // Index of the object of the pending object command; -1 none.
    int32_t objectIndex = -1;
    int32_t partsLeft = 0;
};
