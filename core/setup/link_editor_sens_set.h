#pragma once
#include <cstdint>

// One row of a link editor's action table.
struct TSensSet {
    uint8_t FNC = 0;        // function code written to record byte 8
    int32_t Index = 0;      // radio item of the action group
    int32_t IconIndex = 0;  // icon kind for the action icons (0 one-button, 1 two-button, ...)
    int32_t SITMask = 0;    // input kinds of the transmitter that allow the action
    int32_t Param = 0;      // which time and level fields the action uses (the editor's own bits)
};

// Whether the transmitter's reported input kinds (bits 0-7) allow an action.
inline bool SensSetAllowed(const TSensSet& set, int32_t sensInputType) {
    return (set.SITMask & sensInputType & 0xFF) != 0;
}
