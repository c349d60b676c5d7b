#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "tests/sim/sim_device_objects.h"

// One shutter channel of a simulated drive, behind an object of SimDeviceObjects. The commands
// stop (00), step down (01) and up (11), run down (02 hh ll) and up (12 hh ll) for a time in
// 0.05 s, and go to a position and tilt (08 p t) move it at the speeds its configuration gives:
// a full run takes byte 5 seconds, a full tilt byte 4 x 0.05 s (0: at once).
// The device's side is not laid down anywhere; these are the simulator's choices: a run or step
// first turns the slats all the way in its direction and then moves the shutter; going to a
// position moves the shutter first and then turns the slats; a step lasts the step time of
// byte 6. The state holds nine bytes: byte 0 bit 6 moving and bit 4 up, the position and tilt
// (0..200), two zero bytes, and the measured times in 50 ms: the full run (little-endian), the
// full tilt and the tilt dead time of byte 3.
class SimShutterDrive {
public:
    // `now` gives the time in milliseconds (the test's clock).
    explicit SimShutterDrive(std::function<uint32_t()> now) : now_(std::move(now)) {}

    // Takes over the object's state frames; the drive starts at rest at `position` and `tilt`.
    void Attach(SimDeviceObjects::Object& object, int position = 0, int tilt = 0);

    int Position() const;
    int Tilt() const;
    bool Moving() const { return mode_ != Mode::Rest; }

    // Every state frame the drive took: when, its data (empty for a read), and whether the
    // answer said the drive moves.
    struct Frame {
        uint32_t time;
        std::vector<uint8_t> data;
        bool moving;
    };
    std::vector<Frame> frames;

private:
    enum class Mode { Rest, Run, GoTo };
    void TakeFrame(SimDeviceObjects::Object& object, const std::vector<uint8_t>& data);
    void Advance(const std::vector<uint8_t>& config, uint32_t now);
    void Command(const std::vector<uint8_t>& config, const std::vector<uint8_t>& data);
    std::vector<uint8_t> State(const std::vector<uint8_t>& config) const;

    std::function<uint32_t()> now_;
    uint32_t last_ = 0;
    Mode mode_ = Mode::Rest;
    double position_ = 0;  // 0..200
    double tilt_ = 0;
    int direction_ = 0;    // +1 up, -1 down
    double runLeftMs_ = 0;
    double targetPosition_ = 0;
    double targetTilt_ = 0;
};
