// The addressing of an output channel's gear, as the driver answers it on the channel's object:
// [FE, 92, B0 | channel bits, mode] gives every gear without a short address, one per progress
// query [FE, S, 0, 0], the lowest free short address and the group of each channel named
// (channel n: group n), as PROGRAM SHORT ADDRESS and ADD TO GROUP would, kept as saved. Every
// reply is the channel's state: byte 0 with bit 4 (a driver reply), byte 1 the channel's level,
// then r0 r1 r2: 8S (S the query's counter, 80 for the command), the short address given last
// (FF none) and the progress, counting from 1 at the start and up by one per gear addressed;
// once no gear is left A0, the last address and the number of gear addressed. A poll of the
// channel (FE alone), with which the session kernel fetches a DALI channel's driver reply,
// repeats the last reply. The simulator's choices: a real driver times its steps itself.
#include <algorithm>

#include "tests/sim/radio_air.h"
#include "tests/sim/sim_dali_gateway.h"

namespace {

constexpr uint8_t kDriverCmd = 0xFE;
constexpr uint8_t kAddressCmd = 0x92;
constexpr uint8_t kChannelBits = 0xB0;
constexpr uint8_t kRunning = 0x80;
constexpr uint8_t kDone = 0xA0;
constexpr uint8_t kDriverReply = 0x10;
constexpr uint8_t kNoAddress = 0xFF;
constexpr int kAddresses = 64;


}  // namespace

std::vector<uint8_t> SimDaliGateway::ChannelReply(uint8_t object, uint8_t r0, uint8_t r1, uint8_t r2) const {
    const uint8_t level = channelLevel ? channelLevel(object) : 0;
    return {kDriverReply, level, r0, r1, r2};
}

std::optional<std::vector<uint8_t>> SimDaliGateway::ChannelCommand(uint8_t object, const std::vector<uint8_t>& data) {
    const auto channel = std::find(channelObjects.begin(), channelObjects.end(), object);
    if (channel == channelObjects.end() || data.empty() || data[0] != kDriverCmd) return std::nullopt;
    Addressing& a = addressing_;
    // The session kernel fetches a driver reply of a DALI channel with a poll (FE alone): the
    // channel's last addressing reply again.
    if (data.size() == 1) {
        if (a.lastReply.empty() || a.object != object || (object == objectIndex && !a.running)) return std::nullopt;
        return a.lastReply;
    }
    if (data.size() < 4) return std::nullopt;
    std::optional<std::vector<uint8_t>> reply = ChannelStep(object, data);
    if (reply) a.lastReply = *reply;
    return reply;
}

std::optional<std::vector<uint8_t>> SimDaliGateway::ChannelStep(uint8_t object, const std::vector<uint8_t>& data) {
    Addressing& a = addressing_;
    if (data[1] == kAddressCmd && (data[2] & 0xF0) == kChannelBits) {
        channelCommands.push_back(AirMessageHex(AirMessage(data.begin() + 1, data.end())));
        a = Addressing{};
        a.running = true;
        a.object = object;
        for (int n = 0; n < 4; ++n)
            if (data[2] & (1 << n)) a.groups = static_cast<uint16_t>(a.groups | (1u << n));
        for (size_t i = 0; i < bus.gear.size(); ++i)
            if (bus.gear[i].live.shortAddr >= kAddresses) a.waiting.push_back(i);
        return ChannelReply(object, kRunning, kNoAddress, 1);
    }
    const bool query = data[1] <= 0x0F && data[2] == 0 && data[3] == 0;
    if (!query) return std::nullopt;
    // The older gateway's driver sits behind its first channel: a query there that belongs to
    // no addressing is the driver's own.
    if (!(a.running && a.object == object) && object == objectIndex) return std::nullopt;
    channelCommands.push_back(AirMessageHex(AirMessage(data.begin() + 1, data.end())));
    if (!a.running || a.object != object) return ChannelReply(object, kDone, a.lastShort, a.given);
    if (a.waiting.empty()) {
        a.running = false;
        return ChannelReply(object, kDone, a.lastShort, a.given);
    }
    SimDaliGear& gear = bus.gear[a.waiting.front()];
    a.waiting.erase(a.waiting.begin());
    int free = 0;
    while (free < kAddresses && std::any_of(bus.gear.begin(), bus.gear.end(),
                                            [free](const SimDaliGear& g) { return g.live.shortAddr == free; }))
        ++free;
    if (free < kAddresses) {
        gear.live.shortAddr = gear.saved.shortAddr = static_cast<uint8_t>(free);
        gear.live.groups = gear.saved.groups = static_cast<uint16_t>(gear.live.groups | a.groups);
        a.lastShort = static_cast<uint8_t>(free);
        ++a.given;
    }
    return ChannelReply(object, static_cast<uint8_t>(kRunning | data[1]), a.lastShort, static_cast<uint8_t>(a.given + 1));
}

std::vector<uint8_t> SimDaliGateway::ChannelService(uint8_t object, const std::vector<uint8_t>& data) {
    const std::optional<std::vector<uint8_t>> state = ChannelCommand(object, data);
    if (!state) return {};
    std::vector<uint8_t> reply{static_cast<uint8_t>(state->size())};
    reply.insert(reply.end(), state->begin(), state->end());
    return reply;
}
