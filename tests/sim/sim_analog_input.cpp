#include "tests/sim/sim_analog_input.h"

#include <algorithm>

#include "core/devices/transmitters/tanalog_calibration_data.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/platform/clock.h"

namespace {

constexpr uint8_t kRead = 0x02;
constexpr uint8_t kWrite = 0x0A;
constexpr uint8_t kWriteBit = 0x20;
constexpr uint8_t kBlockBits = 0x18;  // must be clear in a block address
constexpr size_t kBlockSize = 8;
constexpr size_t kControlBlock = 16;
constexpr size_t kControl = 128;
constexpr size_t kMeasDelay = 130;
constexpr uint8_t kStart = 0x80;
constexpr uint8_t kLock = 0x40;
constexpr uint8_t kDataReady = 0x10;
constexpr uint8_t kServiceReply = 0x80;
constexpr uint8_t kCalibrating = 0x40;

size_t BlockOf(uint8_t address) { return static_cast<size_t>((address >> 6) << 3 | (address & 0x07)); }

}  // namespace

void SimAnalogInput::Attach(SimDeviceObjects::Object& object) {
    object.service = [this](SimDeviceObjects::Object& self, uint8_t cmd, const std::vector<uint8_t>& data) {
        return Service(self, cmd, data);
    };
}

void SimAnalogInput::SetRaw(uint16_t uHi, uint16_t uLo, uint16_t uIn, uint16_t ref) {
    const uint16_t words[] = {uHi, uLo, uIn, ref};
    for (size_t i = 0; i < 4; ++i) {
        memory[2 * i] = static_cast<uint8_t>(words[i]);
        memory[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
}

void SimAnalogInput::SetCoefficients(const std::array<uint16_t, 8>& c) {
    for (size_t i = 0; i < c.size(); ++i) {
        memory[64 + 2 * i] = static_cast<uint8_t>(c[i]);
        memory[64 + 2 * i + 1] = static_cast<uint8_t>(c[i] >> 8);
    }
}

uint16_t SimAnalogInput::Word(size_t at) const {
    return at + 1 < memory.size() ? static_cast<uint16_t>(memory[at] | memory[at + 1] << 8) : 0;
}

std::vector<uint8_t> SimAnalogInput::Service(const SimDeviceObjects::Object& object, uint8_t cmd,
                                             const std::vector<uint8_t>& data) {
    if (data.size() < 2 || (data[1] & kBlockBits)) return {};
    const uint8_t address = data[1];
    const size_t block = BlockOf(address);
    const bool write = (address & kWriteBit) != 0;
    if (write ? cmd != kWrite || data.size() < 2 + kBlockSize : cmd != kRead) return {};
    Advance();
    if (write) Write(block, data.data() + 2);
    log.push_back((write ? "write " : "read ") + std::to_string(block));

    // The status byte of the object's state, with calibration running while a measurement is
    // locked or started.
    const uint8_t status = object.state.empty() ? 0 : static_cast<uint8_t>(object.state[0] & 0x3F);
    const bool calibrating = (memory[kControl] & (kStart | kLock)) != 0;
    std::vector<uint8_t> reply{static_cast<uint8_t>(kServiceReply | status | (calibrating ? kCalibrating : 0)),
                               static_cast<uint8_t>(address & ~kWriteBit)};
    const auto at = memory.begin() + static_cast<std::ptrdiff_t>(block * kBlockSize);
    reply.insert(reply.end(), at, at + kBlockSize);
    const auto cut = static_cast<size_t>(cutReplies);
    if (cutReplies >= 0 && cut < reply.size()) reply.resize(cut);
    reply.insert(reply.begin(), static_cast<uint8_t>(reply.size()));
    return reply;
}

void SimAnalogInput::Write(size_t block, const uint8_t* bytes) {
    std::copy_n(bytes, kBlockSize, memory.begin() + static_cast<std::ptrdiff_t>(block * kBlockSize));
    if (block != kControlBlock) return;
    uint8_t& control = memory[kControl];
    memory[kControl + 1] |= stuckSwitches;
    if ((control & kLock) && ignoreLocks > 0) {
        --ignoreLocks;
        control = static_cast<uint8_t>(control & ~kLock);
    }
    measuring_ = (control & kStart) != 0;
    if (measuring_) {
        started_ = now_();
        control = static_cast<uint8_t>(control & ~kDataReady);
    }
}

void SimAnalogInput::Advance() {
    if (!measuring_) return;
    const uint32_t delayMs = static_cast<uint32_t>(Word(kMeasDelay)) * 100;
    if (TickElapsed(now_(), started_) < delayMs) return;
    measuring_ = false;
    memory[kControl] = static_cast<uint8_t>((memory[kControl] & ~kStart) | kDataReady);
}

std::vector<std::unique_ptr<SimAnalogInput>> AttachAnalogInputs(std::vector<SimDeviceObjects::Object>& objects,
                                                                const std::function<uint32_t()>& now) {
    // Raw readings of 5 V with the factory coefficients, U_lo over range; a reference reading
    // of 2005 shows 2.5 V.
    constexpr uint16_t kUHi = 24830;
    constexpr uint16_t kULo = 0xFFFF;
    constexpr uint16_t kUIn = 24824;
    constexpr uint16_t kRef = 2005;
    constexpr uint8_t kVolts = 14;
    constexpr size_t kChannels = kTAnalogChannelCount;
    const std::vector<uint8_t> valueConfig{kTAnalogValueObjType, 0x94, 0x21, 0x30, 0, 0, 0, 0, 0,
                                           kVolts,               0,    0,    0,    0, 0, 0, 0};
    // 0 % at 0 V, 100 % at 10 V (IEEE singles, low byte first).
    const std::vector<uint8_t> percentConfig{kTAnalogPercentObjType, 0x94, 0x30, 0, 0, 0, 0, 0, 0,
                                             0,                      0x20, 0x41, 0, 0, 0, 0, 0};
    // Valid, comparator off, 5.0 V, the input on, 50 %.
    const std::vector<uint8_t> valueState{0x14, 0x40, 0xA0, 0x00, 0x00, kVolts, 0x01, 100, 0, 0};
    std::vector<std::unique_ptr<SimAnalogInput>> inputs;
    for (size_t k = 0; k < objects.size() && k < 2 * kChannels; ++k) {
        SimDeviceObjects::Object& object = objects[k];
        const bool value = k < kChannels;
        const uint8_t type = value ? kTAnalogValueObjType : kTAnalogPercentObjType;
        if (object.config.empty() || (object.config[0] & 0x7F) != type)
            object.config = value ? valueConfig : percentConfig;
        if (!value) continue;
        object.state = valueState;
        auto input = std::make_unique<SimAnalogInput>(now);
        input->SetCoefficients(kTAnalogFactoryCoefficients);
        input->SetRaw(kUHi, kULo, kUIn, kRef);
        input->Attach(object);
        inputs.push_back(std::move(input));
    }
    return inputs;
}
