/*
 * Unpacks a value object's state bytes and recognizes service memory blocks.
 */
#include "core/devices/transmitters/tanalog_state.h"

#include "core/model/byte_fields.h"

std::optional<TTAnalogState> TTAnalogState::Decode(std::span<const uint8_t> MemState) {
    if (MemState.size() < kMinLength) return std::nullopt;
    TTAnalogState state;
    const uint8_t flags = MemState[0];
    const int32_t comparator = flags >> 2 & 3;
    // Codes 0 and 3 both become acUndefined. Flags $18 give comparator 2, on, and validity 1,
    // valid.
    state.Comparator = comparator == 1 ? acOff : comparator == 2 ? acOn : acUndefined;
    state.Valid = (flags >> 4 & 3) == 1;
    state.Calibrating = (flags & 0x40) != 0;
    state.Value = ReadSingleBE(MemState, 1);
    state.Unit = MemState[5];
    state.InputOff = (MemState[6] & 0x0F) == 0;
    state.PercentHalves = MemState[7];
    return state;
}

// Decode does not test bit 7 itself.
bool IsTAnalogServiceBlock(std::span<const uint8_t> reply) { return reply.size() >= 10 && (reply[0] & 0x80) != 0; }
