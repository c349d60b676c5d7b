/*
 * Simulates a shutter drive that has no timer of its own: position and tilt are worked out when a
 * state frame arrives, from the time since the previous one. Each frame first advances the motion
 * under the old command, then applies the new one and rebuilds the state bytes. Attach sets the
 * starting time and installs the callback that brings the frames; the callback holds a pointer to
 * the drive, which must therefore stay in place while the object can call it.
 */
#include "tests/sim/sim_shutter_drive.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOpen = 200;

uint8_t Byte(const std::vector<uint8_t>& config, size_t index) { return index < config.size() ? config[index] : 0; }

double TravelMs(const std::vector<uint8_t>& config) { return Byte(config, 5) * 1000.0; }
double TiltMs(const std::vector<uint8_t>& config) { return Byte(config, 4) * 50.0; }

// Moves `value` towards `target` at a full range per `fullMs`, for at most `budgetMs`; the
// milliseconds it took.
double MoveToward(double& value, double target, double fullMs, double budgetMs) {
    // A zero time means an immediate move, and returning here also avoids dividing by it below.
    if (fullMs <= 0) {
        value = target;
        return 0;
    }
    const double need = std::abs(target - value) * fullMs / kOpen;
    if (need <= budgetMs) {
        value = target;
        return need;
    }
    // With a 10000 ms full range and a 2500 ms budget, the value moves 2500 * 200 / 10000 = 50.
    value += (target > value ? 1 : -1) * budgetMs * kOpen / fullMs;
    return budgetMs;
}

}  // namespace

void SimShutterDrive::Attach(SimDeviceObjects::Object& object, int position, int tilt) {
    position_ = position;
    tilt_ = tilt;
    mode_ = Mode::Rest;
    last_ = now_();
    object.state = State(object.config);
    object.drive = [this](SimDeviceObjects::Object& self, const std::vector<uint8_t>& data) { TakeFrame(self, data); };
}

int SimShutterDrive::Position() const { return static_cast<int>(std::lround(position_)); }
int SimShutterDrive::Tilt() const { return static_cast<int>(std::lround(tilt_)); }

void SimShutterDrive::TakeFrame(SimDeviceObjects::Object& object, const std::vector<uint8_t>& data) {
    const uint32_t now = now_();
    Advance(object.config, now);
    if (!data.empty()) Command(object.config, data);
    object.state = State(object.config);
    frames.push_back({now, data, Moving()});
}

void SimShutterDrive::Advance(const std::vector<uint8_t>& config, uint32_t now) {
    // The unsigned difference stays right when the millisecond clock wraps past zero between two
    // frames.
    double dt = static_cast<double>(now - last_);
    last_ = now;
    if (mode_ == Mode::Run) {
        // The cap ends a run at its own time, however late the next frame comes.
        const double budget = std::min(dt, runLeftMs_);
        const double end = direction_ > 0 ? kOpen : 0;
        const double used = MoveToward(tilt_, end, TiltMs(config), budget);
        // The shutter gets only the time the slats left over: of 1000 ms with 400 spent on tilt,
        // 600 move it.
        MoveToward(position_, end, TravelMs(config), budget - used);
        runLeftMs_ -= budget;
        if (runLeftMs_ <= 0 || (tilt_ == end && position_ == end)) mode_ = Mode::Rest;
    } else if (mode_ == Mode::GoTo) {
        dt -= MoveToward(position_, targetPosition_, TravelMs(config), dt);
        // Exact comparison works because MoveToward assigns the target itself on arrival.
        if (position_ == targetPosition_) {
            direction_ = targetTilt_ >= tilt_ ? 1 : -1;
            MoveToward(tilt_, targetTilt_, TiltMs(config), dt);
        }
        if (position_ == targetPosition_ && tilt_ == targetTilt_) mode_ = Mode::Rest;
    }
}

void SimShutterDrive::Command(const std::vector<uint8_t>& config, const std::vector<uint8_t>& data) {
    const uint8_t code = data[0];
    const auto run = [this](int direction, double ms) {
        mode_ = ms > 0 ? Mode::Run : Mode::Rest;
        direction_ = direction;
        runLeftMs_ = ms;
    };
    // Bytes 00 64 hex give 100 * 50 = 5000 ms. Without both bytes the time is 0, and a timed run
    // then leaves the drive at rest.
    const double timeMs = data.size() >= 3 ? ((data[1] << 8) | data[2]) * 50.0 : 0;
    switch (code) {
        case 0x00:
            mode_ = Mode::Rest;
            break;
        case 0x01:
        case 0x11:
            run(code == 0x11 ? 1 : -1, Byte(config, 6) * 50.0);
            break;
        case 0x02:
        case 0x12:
            run(code == 0x12 ? 1 : -1, timeMs);
            break;
        case 0x08:
            // A short command leaves the present motion running.
            if (data.size() < 3) break;
            targetPosition_ = std::min<double>(data[1], kOpen);
            targetTilt_ = std::min<double>(data[2], kOpen);
            direction_ = targetPosition_ >= position_ ? 1 : -1;
            mode_ = Mode::GoTo;
            break;
        default:
            break;
    }
}

std::vector<uint8_t> SimShutterDrive::State(const std::vector<uint8_t>& config) const {
    const uint8_t moving = Moving() ? static_cast<uint8_t>(0x40 | (direction_ > 0 ? 0x10 : 0)) : 0;
    // One second is 20 units of 50 ms: 60 s gives 1200, sent as B0 04 hex.
    const int travel = Byte(config, 5) * 20;
    return {moving,
                                  static_cast<uint8_t>(Position()),
                                  static_cast<uint8_t>(Tilt()),
                                  0,
                                  0,
                                  static_cast<uint8_t>(travel & 0xFF),
                                  static_cast<uint8_t>(travel >> 8),
                                  Byte(config, 4),
                                  static_cast<uint8_t>(Byte(config, 3) & 0x7F)};
}
