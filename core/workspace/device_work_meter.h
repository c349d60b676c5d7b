#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/radio/session_progress.h"

class TTOLKElement;

// The work panel's bar runs from 0 to this.
inline constexpr int32_t kWorkBarMax = 99;

// The bar's position for `doneDevices` (whole devices done and the share of the one under way)
// of `devices`; it stands full only when every device is done.
int32_t WorkBarPosition(double doneDevices, size_t devices);

// Follows the session kernel's device from one refresh step to the next and tells how far its
// work is, so that a long read or write shows it goes on while the radio answers: a share of
// the device's work that only grows while the device is worked (its parts settled, and of the
// memory under way the bytes done), and a line of what is done now ("230201: 35 %, memory 3,
// 96 of 512 bytes"). One meter serves every run and the work panel.
class TDeviceWorkMeter {
public:
    // What the session kernel says at this step.
    void Follow(const TSessionProgress& progress);
    // The device of the session followed last (kept after it ends, until another begins).
    const TTOLKElement* Device() const { return device_; }
    // The kernel works with that device now.
    bool InSession() const { return now_.device != nullptr; }
    // Share of the device's work done, from 0 to below 1: the device counts as done only when
    // its session is over.
    double Share() const { return share_; }
    // What is done with the device now; empty when no session is under way.
    std::string StepText() const;

private:
    TSessionProgress now_;
    const TTOLKElement* device_ = nullptr;
    // The most parts the device had left while followed: the whole of its work.
    int32_t mostParts_ = 0;
    // The device's session ended with nothing left: its next session is new work.
    bool finished_ = false;
    double share_ = 0;
};
