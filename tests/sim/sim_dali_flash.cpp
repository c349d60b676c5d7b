// The DALI driver's own lamp flashing (features bit 4). Choices of this driver, where the real
// one is not known:
// - A command [E0..FF, 04 (bits 0-5), ...] of 12 bytes flashes the target word (bytes 4-7) with
//   the pattern (bytes 8-11); a shorter one flashes all gear (broadcast) with the default
//   pattern. Either is acknowledged by [DE, 4, count, ack code] and record 0 (flash word, pattern).
// - [DE, 0, 0, 0] (or three bytes) is answered by [DE, cache kind, count, 0] and record 0.
// - The pattern runs in simulated time (Elapse): level A and level B go out at once when their
//   phase comes, the two waits take the pattern's milliseconds each; a count of 0 sends the
//   final level and ends the flashing (flash word 0).
#include "tests/sim/sim_dali_gateway.h"

namespace {
constexpr uint8_t kFlashFeature = 0x10;
constexpr uint8_t kKindFlash = 4;
constexpr uint8_t kStatusCmd = 0xDE;
constexpr uint32_t kDefaultTarget = 0x0AC1FE03;  // broadcast: 10 x OFF / MAX, then MAX
constexpr uint32_t kDefaultPattern = 0x05DC0301;
constexpr uint32_t kPhaseStep = 1u << 22;

uint32_t WordLE(const std::vector<uint8_t>& c, size_t at) {
    return static_cast<uint32_t>(c[at]) | static_cast<uint32_t>(c[at + 1]) << 8 | static_cast<uint32_t>(c[at + 2]) << 16 |
           static_cast<uint32_t>(c[at + 3]) << 24;
}
void PutLE(std::vector<uint8_t>& out, uint32_t w) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> SimDaliGateway::FlashReply(uint8_t code) const {
    std::vector<uint8_t> reply{kStatusCmd, cacheKind, static_cast<uint8_t>(flashState >> 24), code};
    PutLE(reply, flashState);
    PutLE(reply, flashPattern);
    return reply;
}

std::vector<uint8_t> SimDaliGateway::FlashCommand(const std::vector<uint8_t>& c, bool& handled) {
    handled = false;
    if (!(features & kFlashFeature) || c.size() < 3) return {};
    if (c[0] == kStatusCmd && c[1] == 0 && c[2] == 0) {
        handled = true;
        return FlashReply(0);
    }
    if (c[0] < 0xE0 || (c[1] & 0x3F) != 4) return {};
    handled = true;
    if (c.size() >= 12) {
        flashState = WordLE(c, 4);
        flashPattern = WordLE(c, 8);
    } else {
        flashState = kDefaultTarget;
        flashPattern = kDefaultPattern;
    }
    flashBudget_ = 0;
    cacheKind = kKindFlash;
    records[0] = {flashState, flashPattern};
    return FlashReply(c.size() >= 4 ? c[3] : 0);
}

void SimDaliGateway::FlashLevel(uint32_t arc) {
    const auto a = static_cast<uint8_t>((flashState >> 8) & 0xFE);
    switch (arc & 0xFF) {
    case 1: bus.Send(a | 1, 0); break;  // OFF
    case 2: bus.Send(a | 1, 6); break;  // RECALL MIN LEVEL
    case 3: bus.Send(a | 1, 5); break;  // RECALL MAX LEVEL
    default: bus.Send(a, static_cast<uint8_t>(arc)); break;
    }
}

void SimDaliGateway::ElapseFlash(uint32_t ms) {
    if (flashState == 0) return;
    flashBudget_ += ms;
    while (flashState != 0) {
        const uint32_t phase = (flashState >> 22) & 3;
        if ((flashState >> 24) == 0) {
            FlashLevel(flashState);
            flashState = 0;
        } else if (phase == 3 || phase == 1) {
            FlashLevel(phase == 3 ? flashPattern : flashPattern >> 8);
            flashState -= kPhaseStep;
        } else {
            const uint32_t wait = (flashPattern >> 16) & 0x3FFF;
            if (flashBudget_ < wait) break;
            flashBudget_ -= wait;
            flashState -= kPhaseStep;
        }
    }
    if (flashState == 0) flashBudget_ = 0;
    records[0] = {flashState, flashPattern};
}
