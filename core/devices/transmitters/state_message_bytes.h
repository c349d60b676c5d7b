#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// Byte `index` of a channel's last message as the state texts read it: a DataLength of -1
// takes the length from byte 0 (the count that follows it); nothing is read past the bytes
// given, whatever the length says. None when the message is too short for the byte.
std::optional<uint8_t> StateMessageByte(const std::vector<uint8_t>& LastMsgData, int32_t DataLength, int32_t index);
