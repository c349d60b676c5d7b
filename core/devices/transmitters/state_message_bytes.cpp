/*
 * Reads one byte of a message, or none when the index falls outside both the stated length and the
 * bytes present.
 */
#include "core/devices/transmitters/state_message_bytes.h"

#include <algorithm>

std::optional<uint8_t> StateMessageByte(const std::vector<uint8_t>& LastMsgData, int32_t DataLength, int32_t index) {
    // The count leaves out byte 0 itself, hence the 1: a count of 3 means four bytes.
    if (DataLength == -1) DataLength = LastMsgData.empty() ? 0 : LastMsgData[0] + 1;
    const auto given = static_cast<int64_t>(LastMsgData.size());
    const int64_t length = std::min<int64_t>(DataLength, given);
    if (index < 0 || index >= length) return std::nullopt;
    return LastMsgData[static_cast<size_t>(index)];
}
