#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The lamp-error scan of a simulated DALI controller, kept apart from any one device so that
// every simulated device with a DALI bus can run it. The controller takes the scan command
// [80, mask, a0, a1, a2, a3, 0, 0] (mask: the DALI channels to scan; a0..a3: the advanced
// command, low byte first) and, once the scan's time has run, its state bytes 6..13 mark every
// scanned gear whose lamp failed (bit i of the 64 for short address Ai); the marks of gear it did
// not scan stay as they were.
// Simulator choices: the scan covers the gear of the masked channels; an advanced command whose
// low byte e is 1..0x7F covers besides them the short addresses A0..A(e-1) whatever channel
// serves them (0x40: all 64). Every scan takes 2000 ms, well within the least time the program
// waits for one (4400 ms from when it queued the command, which takes its time to arrive): the
// program's wait counts the gear its link table knows, which need not be those on the bus.
struct SimDaliScanLamp {
    uint8_t shortAddr = 0xFF;  // 0..63; gear without a short address is not scanned
    uint8_t channels = 0;      // bit d: DALI channel d serves it
    bool failed = false;       // its lamp failed
};

class SimDaliLampErrorScan {
public:
    using Marks = std::array<uint8_t, 8>;

    // The scan of a command's data; none for any other command.
    static std::optional<SimDaliLampErrorScan> FromCommand(const std::vector<uint8_t>& data);

    bool Covers(const SimDaliScanLamp& lamp) const;
    static uint32_t DurationMs();
    // The state bytes 6..13 once the scan is done, from those before it.
    Marks After(const std::vector<SimDaliScanLamp>& lamps, const Marks& before) const;

    uint8_t mask = 0;
    uint32_t advCmd = 0;
};

// A scan as it runs on a controller's clock: started by its command, done when its time is up.
class SimDaliLampErrorScanner {
public:
    // Starts the scan of the command (a scan that runs is replaced); false for any other command.
    bool Start(const std::vector<uint8_t>& data);
    // Lets `ms` pass; when the scan's time is up its marks replace the state bytes, from the
    // lamps as they are then. True when the scan ended now.
    bool Elapse(uint32_t ms, const std::vector<SimDaliScanLamp>& lamps);
    bool Running() const { return scan_.has_value(); }
    uint32_t LeftMs() const { return left_; }
    const SimDaliLampErrorScan::Marks& Marks() const { return marks_; }
    SimDaliLampErrorScan::Marks& Marks() { return marks_; }

private:
    std::optional<SimDaliLampErrorScan> scan_;
    uint32_t left_ = 0;
    SimDaliLampErrorScan::Marks marks_{};
};
