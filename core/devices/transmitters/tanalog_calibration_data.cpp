/*
 * Holds thirteen fixed reference points and hands them out as one read-only span. The voltage rows
 * yield candidates for C0 and C2, the resistance rows for C0 and C3-C5. A raw U_lo of 65535 lies
 * outside the accepted window, so such a row adds nothing to C3.
 */
#include "core/devices/transmitters/tanalog_calibration_data.h"

namespace {

// Three voltages, then resistances with the voltage across them.
constexpr std::array<TTAnalogDemoPoint, 13> kDemoPoints{{
    {0x01, 0x01, 9.9299f, 0.0f, 49273, 65535, 49431},
    {0x01, 0x01, 6.8398f, 0.0f, 33956, 65535, 34068},
    {0x01, 0x01, 5.0898f, 0.0f, 25276, 65535, 25361},
    {0x13, 0x43, 690.0f, 0.764f, 52255, 15274, 3784},
    {0x13, 0x43, 800.0f, 0.877f, 52251, 17522, 4344},
    {0x13, 0x43, 1000.0f, 1.076f, 52257, 21492, 5330},
    {0x13, 0x43, 1010.0f, 1.09f, 52264, 21739, 5390},
    {0x13, 0x43, 1930.0f, 1.917f, 52256, 38263, 9494},
    {0x13, 0x43, 1960.0f, 1.941f, 52265, 38760, 9618},
    {0x13, 0x43, 2000.0f, 1.972f, 52268, 39411, 9779},
    {0x13, 0x43, 4800.0f, 3.815f, 52283, 65535, 19059},
    {0x13, 0x43, 6400.0f, 4.595f, 52282, 65535, 22933},
    {0x13, 0x43, 10000.0f, 5.915f, 52287, 65535, 29389},
}};

}  // namespace

std::span<const TTAnalogDemoPoint> TAnalogDemoPoints() { return kDemoPoints; }
