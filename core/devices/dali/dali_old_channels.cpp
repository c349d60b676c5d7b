/*
 * Reads the channel addresses and the version for the older DALI dialog straight from the
 * element's configuration bytes. The channel objects are walked in step with the address bytes,
 * and a group address is widened by one bit per group. The group helpers look only at the low
 * byte, so they also accept such a widened value.
 */
#include "core/devices/dali/dali_old_channels.h"

#include "core/model/element.h"
#include "core/model/object.h"

namespace {
constexpr size_t kAddressedCfgBytes = 16;
constexpr size_t kFirstAddressByte = 9;
constexpr uint8_t kChannelEnabled = 0x80;
constexpr int32_t kGroupBit0 = 0x100;
bool IsGroupAddress(int32_t b) { return b >= 0x80 && b <= 0x9F; }
}  // namespace

std::array<int32_t, kDaliOldChannels> DaliOldChannelAddresses(TTOLKElement& element) {
    std::array<int32_t, kDaliOldChannels> da{};
    const std::vector<uint8_t>& cfg = element.MemConfig.Mem;
    if (cfg.size() < kAddressedCfgBytes) return da;
    int32_t channel = 0;
    for (TTOLKObject* o = element.Objects.get(); o && channel < kDaliOldChannels; o = o->Next(), ++channel) {
        if (o->MemConfig.size() <= 2 || !(o->MemConfig[1] & kChannelEnabled)) continue;
        // The address bytes are 9, 11, 13 and 15, hence the minimum of 16. A skipped channel still
        // advances the index, so later objects keep their own byte.
        const int32_t b = cfg[kFirstAddressByte + 2 * static_cast<size_t>(channel)];
        // Byte 0x86 is group 3 and becomes 0x886.
        da[static_cast<size_t>(channel)] = IsGroupAddress(b) ? b | kGroupBit0 << ((b >> 1) & 0x0F) : b;
    }
    return da;
}

int32_t DaliOldChannelGroup(int32_t channelDA) {
    const int32_t b = channelDA & 0xFF;
    return IsGroupAddress(b) ? (b >> 1) & 0x0F : -1;
}

std::string DaliOldChannelGroupSuffix(int32_t channelDA) {
    const int32_t g = DaliOldChannelGroup(channelDA);
    return g < 0 ? std::string() : " (G" + std::to_string(g) + ")";
}

int32_t DaliOldConfigVersion(const TTOLKElement& element) {
    const std::vector<uint8_t>& cfg = element.MemConfig.Mem;
    if (cfg.size() < 4) return 0;
    return cfg[2] << 8 | cfg[3];
}
