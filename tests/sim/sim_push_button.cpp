/*
 * Puts each button press on the air as a run of identical messages a fixed gap apart, sent by a
 * node attached to the air from construction to destruction.
 */
#include "tests/sim/sim_push_button.h"

namespace {

// Copies of one press follow each other this many ms apart.
constexpr uint32_t kCopyGapMs = 20;

}  // namespace

SimPushButton::SimPushButton(RadioAir& air, int32_t id) : air_(air), id_(id) { air_.Attach(*this); }

SimPushButton::~SimPushButton() { air_.Detach(*this); }

void SimPushButton::Press() {
    // The counter wraps after eight presses: the second press in group 1 gives 11 hex.
    const auto counter = static_cast<uint8_t>((presses_++ & 0x07) << 4);
    const AirMessage message = {6,
                                static_cast<uint8_t>(counter | (group & 0x0F)),
                                control,
                                static_cast<uint8_t>(id_ >> 16),
                                static_cast<uint8_t>(id_ >> 8),
                                static_cast<uint8_t>(id_),
                                button};
    for (int k = 0; k < copies; ++k) air_.TransmitLater(id_, message, static_cast<uint32_t>(k) * kCopyGapMs);
}
