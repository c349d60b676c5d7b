#pragma once
#include <functional>
#include <string>
#include <vector>

class TRF868ComKernel;

// One row of the driver status window: a name and its value.
struct TComDrvStatusRow {
    std::string name;
    std::string value;
    bool operator==(const TComDrvStatusRow&) const = default;
};

// What the driver status window shows of a communication kernel: the thread label, the
// driver-state label, the register label and the 44 rows (drivers, setup string, last
// status, the three switches, monitor, last frame, latency, hardware, slots, registers).
struct TComDrvStatusView {
    std::string threadState;
    std::string drvState;
    std::string sregState;
    std::vector<TComDrvStatusRow> rows;
};

// A short identity of an object of the kernel (thread, driver) for the texts; by default its
// address in hex.
using TComStatusIdentity = std::function<std::string(const void*)>;

TComDrvStatusView ComDrvStatusView(TRF868ComKernel& kernel, const TComStatusIdentity& identity = {});

// Lines of a log box that grows at the top: beyond `max` lines it is cut back to `keep`.
inline constexpr int kStatusLogMaxLines = 150;
inline constexpr int kStatusLogKeepLines = 100;
