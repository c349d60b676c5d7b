/*
 * Turns a scan command into a choice of gear and, once a fixed simulated time has passed, into
 * updated failure marks. FromCommand decodes the command, Covers picks the gear, and After merges
 * their lamp states into the earlier marks. The scanner holds at most one running scan: Start arms
 * it and Elapse finishes it.
 */
#include "tests/sim/sim_dali_lamp_error_scan.h"

namespace {

constexpr uint8_t kScanCommand = 0x80;
constexpr size_t kCommandBytes = 8;
constexpr uint32_t kDurationMs = 2000;
constexpr uint32_t kQuick = 0x80;
constexpr uint8_t kAddresses = 64;

}  // namespace

std::optional<SimDaliLampErrorScan> SimDaliLampErrorScan::FromCommand(const std::vector<uint8_t>& data) {
    if (data.size() < kCommandBytes || data[0] != kScanCommand) return std::nullopt;
    SimDaliLampErrorScan scan;
    scan.mask = data[1];
    scan.advCmd = static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8 |
                  static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24;
    return scan;
}

bool SimDaliLampErrorScan::Covers(const SimDaliScanLamp& lamp) const {
    // Also keeps After within its eight mark bytes, as an address of FF would index byte 31.
    if (lamp.shortAddr >= kAddresses) return false;
    const uint32_t e = advCmd & 0xFF;
    // With e = 10 hex, A0 to A15 are covered too; 0 and values from 80 hex add none.
    return (lamp.channels & mask) != 0 || (e > 0 && e < kQuick && lamp.shortAddr < e);
}

uint32_t SimDaliLampErrorScan::DurationMs() { return kDurationMs; }

SimDaliLampErrorScan::Marks SimDaliLampErrorScan::After(const std::vector<SimDaliScanLamp>& lamps,
                                                        const Marks& before) const {
    Marks marks = before;
    for (const SimDaliScanLamp& lamp : lamps) {
        if (!Covers(lamp)) continue;
        // A10 is bit 2 of byte 1; a working lamp clears its old mark.
        uint8_t& byte = marks[lamp.shortAddr / 8];
        const auto bit = static_cast<uint8_t>(1u << (lamp.shortAddr % 8));
        byte = static_cast<uint8_t>(lamp.failed ? byte | bit : byte & ~bit);
    }
    return marks;
}

bool SimDaliLampErrorScanner::Start(const std::vector<uint8_t>& data) {
    std::optional<SimDaliLampErrorScan> scan = SimDaliLampErrorScan::FromCommand(data);
    if (!scan) return false;
    scan_ = scan;
    left_ = SimDaliLampErrorScan::DurationMs();
    return true;
}

bool SimDaliLampErrorScanner::Elapse(uint32_t ms, const std::vector<SimDaliScanLamp>& lamps) {
    if (!scan_) return false;
    // Time equal to the rest ends the scan, and any excess is dropped.
    if (ms < left_) {
        left_ -= ms;
        return false;
    }
    marks_ = scan_->After(lamps, marks_);
    scan_.reset();
    left_ = 0;
    return true;
}
