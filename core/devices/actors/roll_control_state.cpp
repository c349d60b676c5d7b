/*
 * Turns a press of a manual shutter button into the bytes of a command: the code alone for a stop
 * or a step, and the code with two more bytes for a run or a move to a target.
 */
#include "core/devices/actors/roll_control_state.h"

namespace {

// The command codes of the manual buttons.
constexpr uint8_t kCmdStop = 0x00;
constexpr uint8_t kCmdStepDown = 0x01;
constexpr uint8_t kCmdStepUp = 0x11;
constexpr uint8_t kCmdRunDown = 0x02;
constexpr uint8_t kCmdRunUp = 0x12;
constexpr uint8_t kCmdGoTo = 0x08;

}  // namespace

std::vector<uint8_t> TRollControlState::CommandBytes(TRollButton button, uint16_t goTimer, uint8_t pos, uint8_t incl) {
    // The run time goes high byte first: 1800 ticks of 0.05 s (90 s) are 0x0708, put in as 07 08.
    const auto hi = static_cast<uint8_t>(goTimer >> 8);
    const auto lo = static_cast<uint8_t>(goTimer & 0xFF);
    switch (button) {
        case TRollButton::GoStop:
            return {kCmdStop};
        case TRollButton::StepDown:
            return {kCmdStepDown};
        case TRollButton::StepUp:
            return {kCmdStepUp};
        case TRollButton::GoDown:
            return {kCmdRunDown, hi, lo};
        case TRollButton::GoUp:
            return {kCmdRunUp, hi, lo};
        case TRollButton::GoPos:
            return {kCmdGoTo, pos, incl};
        case TRollButton::ReadState:
            break;
    }
    return {};
}
