// The diagnostic records of the simulated gateway's DALI driver. The device side is this
// simulator's choice, where the real driver is not known:
// - [1E, 0, 1, code] for a code D0..DF is answered by [C0, 1E, 01, code] and the record's eight
//   bytes: C0 is a driver status that the program only logs (not DE, the flashing report).
// - Record D0 carries the driver version (major, minor) and in bytes 4-5 the mask of supported
//   records (`diagMask`, little-endian); the others carry steady, plausible readings of a
//   driver on a 3.3 V supply with a 500 ns timer, multi-byte values little-endian.
// - A record named in `diagUnanswered` is answered by [C0, 1E, 00] alone, without a record.
#include "tests/sim/sim_dali_gateway.h"

namespace {
constexpr uint8_t kDiagRead = 0x1E;
constexpr uint8_t kFirst = 0xD0;
constexpr uint8_t kLast = 0xDF;
constexpr uint8_t kStatus = 0xC0;

std::array<uint8_t, 8> Readings(uint8_t code, uint8_t major, uint16_t mask) {
    switch (code) {
    case 0xD0: return {major, 0x02, 0, 0, static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8), 0, 0};
    // CPU 41 C, supply 38 C (its converter word), back on at 70 C, off at 85 C, 12 ms bus low
    case 0xD1: return {41, 38, 0x2B, 0x1A, 70, 85, 12, 0};
    // converter 1 behind a 1:8 divider, bus at 155/256 of VDD 3296 mV, the four bus levels
    case 0xD2: return {1, 128, 155, 206, 5, 150, 140, 160};
    // pins, then the receiver's four levels
    case 0xD3: return {0x58, 0, 0, 0, 3, 200, 190, 210};
    // transmitter: 500 ns clock, 833-tick half bit, delay corrections +10 / -6, high-level +4
    case 0xD4: return {0xF4, 0x01, 0x41, 0x03, 10, 0xFA, 0, 4};
    // receiver: the same clock and half bit, corrections +8 and -3
    case 0xD5: return {0xF4, 0x01, 0x41, 0x03, 8, 0, 0xFD, 0};
    // echo half bits 700 / 900 ticks, two half bits 1400 / 1900
    case 0xD6: return {0xBC, 0x02, 0x84, 0x03, 0x78, 0x05, 0x6C, 0x07};
    // measured delays in ticks, no lost reactions
    case 0xD7: return {24, 12, 30, 16, 28, 14, 0, 0};
    default: return {code, 0, static_cast<uint8_t>(code - kFirst), 0, 0x10, 0x27, 0, 0};
    }
}
}  // namespace

std::vector<uint8_t> SimDaliGateway::DiagCommand(const std::vector<uint8_t>& c, bool& handled) const {
    handled = c.size() == 4 && c[0] == kDiagRead && c[1] == 0 && c[2] == 1 && c[3] >= kFirst && c[3] <= kLast;
    if (!handled) return {};
    const uint8_t code = c[3];
    if ((diagUnanswered >> (code - kFirst)) & 1) return {kStatus, kDiagRead, 0x00};
    std::vector<uint8_t> reply{kStatus, kDiagRead, 0x01, code};
    const std::array<uint8_t, 8> data = Readings(code, driverMajor, diagMask);
    reply.insert(reply.end(), data.begin(), data.end());
    return reply;
}
