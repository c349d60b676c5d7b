#pragma once
#include <array>
#include <cstdint>
#include <string>

class TTOLKElement;

// What the older DALI dialog takes from the element's configuration memory.

inline constexpr int32_t kDaliOldChannels = 4;

// Per channel object 0..3 its DALI address byte, OR bit 8 + g for a group address of group g;
// 0 for a channel that is not enabled or when the configuration memory holds 15 bytes or fewer.
std::array<int32_t, kDaliOldChannels> DaliOldChannelAddresses(TTOLKElement& element);
// The group a channel address (as DaliOldChannelAddresses gives it) stands for; -1 for none.
int32_t DaliOldChannelGroup(int32_t channelDA);
// " (G" + group + ")" for a group address, else empty.
std::string DaliOldChannelGroupSuffix(int32_t channelDA);
// The configuration version, bytes 2 (high) and 3; 0 when the memory does not hold byte 3.
int32_t DaliOldConfigVersion(const TTOLKElement& element);
