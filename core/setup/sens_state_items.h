#pragma once
#include <cstdint>

// The contact-state items of a condition. A four-bit mask holds on 1, off 1, on 2 and off 2
// (for push buttons: top left, bottom left, top right, bottom right); widened to six bits it
// also holds "either on" and "either off". The six check boxes of the panel use the same bits.
inline constexpr uint32_t kCSOn1 = 0x08;
inline constexpr uint32_t kCSOff1 = 0x04;
inline constexpr uint32_t kCSOn2 = 0x02;
inline constexpr uint32_t kCSOff2 = 0x01;
inline constexpr uint32_t kCSOff12 = 0x10;
inline constexpr uint32_t kCSOn12 = 0x20;
// What the either-items stand for in the four-bit mask.
inline constexpr uint32_t kCSBothOn = kCSOn1 | kCSOn2;
inline constexpr uint32_t kCSBothOff = kCSOff1 | kCSOff2;

// The four-bit mask widened to six bits.
inline constexpr uint32_t WidenStateMask(uint32_t mask) {
    uint32_t S = mask & 0x0F;
    if (mask & kCSBothOn) S |= kCSOn12;
    if (mask & kCSBothOff) S |= kCSOff12;
    return S;
}

// Exchanges the items of each contact (on 1 with off 1, on 2 with off 2): an inverted mask.
inline constexpr uint32_t SwapStatePairs(uint32_t mask) { return ((mask * 2) & 0xA) | ((mask / 2) & 0x5); }
