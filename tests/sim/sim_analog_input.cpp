/*
 * Simulates the analog inputs of a device: a block memory for calibration access and a moving
 * voltage that shows in the object states. Service requests read and write eight-byte blocks, and
 * a write to the control block can start a measurement, which finishes once its delay has passed
 * on the injected clock. State reads move the voltage one step and compute the channel's output
 * from its configuration, but the voltage rests for a while after a service request.
 * AttachAnalogInputs ties this together and must fill the configuration memory before the channels
 * start to follow their input.
 */
#include "tests/sim/sim_analog_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/devices/transmitters/tanalog_calibration_data.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_object_config.h"
#include "core/devices/transmitters/tanalog_presets.h"
#include "core/model/mask_bytes.h"
#include "core/platform/clock.h"
#include "tests/sim/sim_device_memory.h"

namespace {

constexpr uint8_t kRead = 0x02;
constexpr uint8_t kWrite = 0x0A;
// Set in the address of a write and cleared again in the address the reply carries.
constexpr uint8_t kWriteBit = 0x20;
constexpr uint8_t kBlockBits = 0x18;  // must be clear in a block address
constexpr size_t kBlockSize = 8;
constexpr size_t kControlBlock = 16;
// First byte of block 16 (16 * 8 = 128). The delay word at 130 lies in the same block, so one
// write can set the delay and start the measurement.
constexpr size_t kControl = 128;
constexpr size_t kMeasDelay = 130;
constexpr uint8_t kStart = 0x80;
constexpr uint8_t kLock = 0x40;
constexpr uint8_t kDataReady = 0x10;
constexpr uint8_t kServiceReply = 0x80;
constexpr uint8_t kCalibrating = 0x40;

// Bits 6-7 and 0-2 of the address form the block number, 0 to 31: address 0x80 gives 2 << 3 = 16,
// the control block, and 0xA0 is a write to the same block.
size_t BlockOf(uint8_t address) { return static_cast<size_t>((address >> 6) << 3 | (address & 0x07)); }

// Raw counts of U_hi and U_in per volt on the input, as the factory coefficients read them.
constexpr double kUHiPerVolt = 24830 / 5.0;
constexpr double kUInPerVolt = 24824 / 5.0;
// Each channel's parameters follow the last at a distance of 72 bytes: channel 0 at 56, channel 1
// at 128.
constexpr size_t kParamsOffset = 0x38;
constexpr size_t kParamsBlock = 72;
constexpr uint8_t kValid = 0x10;
constexpr uint8_t kCompareOff = 0x04;
constexpr uint8_t kCompareOn = 0x08;
constexpr uint8_t kInputOn = 0x01;

// What the input's voltage stands for in the quantity of an input type. The simulated input
// is one voltage; a current input reads 2 mA per volt, a high-range resistance 1000 ohms per
// volt and a low-range one 800 ohms plus 40 per volt, so a PT1000 or NI1000 sits near 0 deg C
// (the simulator's choices).
double Quantity(int32_t inputType, double volts) {
    switch (inputType & 0x07) {
        case aqCurrent: return volts * 2;
        case aqResistanceHigh: return volts * 1000;
        // 5 V gives 800 + 200 = 1000 ohms, which the PT1000 and NI1000 lines turn into 0 degrees.
        case aqResistanceLow: return 800 + volts * 40;
        default: return volts;
    }
}

// The output of a conversion table at a raw reading: straight lines between its points, the
// end points' outputs beyond them (the simulator's choice).
double FromTable(const TTAnalogCfgMem& mem, int32_t t, double raw) {
    // The second table counts as empty while the top bit of configuration byte 1 is set.
    const int32_t count = t == 0 ? mem.TableCount(0) : ((mem.Bytes[1] & 0x80) ? 0 : mem.TableCount(1));
    std::vector<TTAnalogTablePoint> points;
    for (int32_t i = 0; i < count; ++i)
        if (const auto p = mem.Point(t, i)) points.push_back(*p);
    // Without points the reading passes through unconverted.
    if (points.empty()) return raw;
    // The search below takes the first point at or above the reading, which is right only with X
    // ascending.
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.X < b.X; });
    if (raw <= points.front().X) return points.front().Y;
    for (size_t i = 1; i < points.size(); ++i) {
        if (raw > points[i].X) continue;
        const double span = points[i].X - points[i - 1].X;
        // Between (0, 0) and (100, 50) a reading of 40 gives f = 0.4 and the output 20.
        const double f = span > 0 ? (raw - points[i - 1].X) / span : 1;
        return points[i - 1].Y + f * (points[i].Y - points[i - 1].Y);
    }
    return points.back().Y;
}

// The channel's output value for the input: its quantity, converted as the transform says.
// The temperature characteristics are taken as straight lines (the simulator's choice).
double Output(const TTAnalogValueConfig& config, const TTAnalogCfgMem& mem, int32_t channel, double volts) {
    const double x = Quantity(config.InputType(), volts);
    const auto param = [&](TTAnalogParam p) { return static_cast<double>(mem.Param(channel, p)); };
    const double units = TAnalogRawScale(config.InputType()).UnitsPerCount;
    double y = x;
    switch (config.Transform()) {
        // 1385 ohms gives 0.385 / 0.00385 = 100 degrees.
        case atrPT1000: y = (x / 1000 - 1) / 0.00385; break;
        case atrNI1000: y = (x / 1000 - 1) / 0.00618; break;
        case atrFunction: y = param(apMultiplierA) * x + param(apAddendB); break;
        case atrTable1:
        // The tables are indexed in raw counts, so the quantity is divided by the units per count;
        // without a scale it is used as it is.
        case atrTable2: y = FromTable(mem, config.Transform() - atrTable1, units > 0 ? x / units : x); break;
        default: break;
    }
    // The correction is added last, after any transform, and also when there is none.
    return y + config.Correction();
}

}  // namespace

// The handler keeps a pointer to this input, so the input must outlive the object's use of it and
// must not be moved.
void SimAnalogInput::Attach(SimDeviceObjects::Object& object) {
    object.service = [this](SimDeviceObjects::Object& self, uint8_t cmd, const std::vector<uint8_t>& data) {
        return Service(self, cmd, data);
    };
}

// Fills bytes 0 to 7, the whole of block 0, low byte first; Word reads them back in the same
// order.
void SimAnalogInput::SetRaw(uint16_t uHi, uint16_t uLo, uint16_t uIn, uint16_t ref) {
    const uint16_t words[] = {uHi, uLo, uIn, ref};
    for (size_t i = 0; i < 4; ++i) {
        memory[2 * i] = static_cast<uint8_t>(words[i]);
        memory[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
}

// Fills bytes 64 to 79, which are blocks 8 and 9.
void SimAnalogInput::SetCoefficients(const std::array<uint16_t, 8>& c) {
    for (size_t i = 0; i < c.size(); ++i) {
        memory[64 + 2 * i] = static_cast<uint8_t>(c[i]);
        memory[64 + 2 * i + 1] = static_cast<uint8_t>(c[i] >> 8);
    }
}

uint16_t SimAnalogInput::Word(size_t at) const {
    return at + 1 < memory.size() ? static_cast<uint16_t>(memory[at] | memory[at + 1] << 8) : 0;
}

// Answers one block request with a length byte, a status byte, the address and the block's eight
// bytes. A write is answered with the block as it stands afterwards, so the caller sees what was
// really stored. A malformed request gets an empty reply and changes nothing.
std::vector<uint8_t> SimAnalogInput::Service(const SimDeviceObjects::Object& object, uint8_t cmd,
                                             const std::vector<uint8_t>& data) {
    if (data.size() < 2 || (data[1] & kBlockBits)) return {};
    const uint8_t address = data[1];
    const size_t block = BlockOf(address);
    const bool write = (address & kWriteBit) != 0;
    // The write bit and the command must agree, and a write needs all eight data bytes, ten with
    // the two in front.
    if (write ? cmd != kWrite || data.size() < 2 + kBlockSize : cmd != kRead) return {};
    // Must come before the block is read or written, so that a measurement whose time has passed
    // shows as finished in this very reply.
    Advance();
    // The time of this request keeps the simulated voltage still for a while, see FollowInput.
    serviced_ = true;
    lastService_ = now_();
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
    // Cut before the length byte goes in front, so a shortened reply still states its own length
    // correctly. A negative `cutReplies` leaves all ten bytes.
    const auto cut = static_cast<size_t>(cutReplies);
    if (cutReplies >= 0 && cut < reply.size()) reply.resize(cut);
    reply.insert(reply.begin(), static_cast<uint8_t>(reply.size()));
    return reply;
}

// Stores a block; only the control block has side effects, and they work on the bytes just stored.
// The caller has limited the block number to 31.
void SimAnalogInput::Write(size_t block, const uint8_t* bytes) {
    std::copy_n(bytes, kBlockSize, memory.begin() + static_cast<std::ptrdiff_t>(block * kBlockSize));
    if (block != kControlBlock) return;
    uint8_t& control = memory[kControl];
    // These bits stay on whatever is written, so a test can imitate switches that don't go off.
    memory[kControl + 1] |= stuckSwitches;
    // The next `ignoreLocks` writes that ask for a lock are stored with the lock bit cleared, and
    // the reply shows that.
    if ((control & kLock) && ignoreLocks > 0) {
        --ignoreLocks;
        control = static_cast<uint8_t>(control & ~kLock);
    }
    // A control write without the start bit also abandons a measurement that is still running.
    measuring_ = (control & kStart) != 0;
    if (measuring_) {
        started_ = now_();
        // Data from the measurement before must not pass for the new one's, so ready is cleared
        // until Advance sets it.
        control = static_cast<uint8_t>(control & ~kDataReady);
    }
}

// Finishes a running measurement once its time is up. There is no timer: it happens when the next
// service request comes in. The delay word counts tenths of a second, so 5 means 500 ms.
void SimAnalogInput::Advance() {
    if (!measuring_) return;
    const uint32_t delayMs = static_cast<uint32_t>(Word(kMeasDelay)) * 100;
    if (TickElapsed(now_(), started_) < delayMs) return;
    measuring_ = false;
    // Start goes off and ready comes on together; the lock bit stays as the program wrote it.
    memory[kControl] = static_cast<uint8_t>((memory[kControl] & ~kStart) | kDataReady);
}

void SimAnalogInput::SetInput(double volts) {
    inputVolts = volts;
    // Limits a reading to 16 bits: 14 V would be 69524 counts of U_hi and is stored as 65535
    // instead of wrapping round.
    const auto raw = [](double counts) { return static_cast<uint16_t>(std::clamp(std::lround(counts), 0L, 0xFFFFL)); };
    // U_lo (bytes 2-3) and the reference (bytes 6-7) are written back unchanged, as they don't
    // follow the voltage here.
    SetRaw(raw(volts * kUHiPerVolt), Word(2), raw(volts * kUInPerVolt), Word(6));
}

// Builds the ten state bytes of a value object from its own configuration, that of its percent
// object and the device's configuration memory. It isn't a pure reading: the comparator remembers
// its last position between calls.
std::vector<uint8_t> SimAnalogInput::State(const std::vector<uint8_t>& valueConfig,
                                           const std::vector<uint8_t>& percentConfig,
                                           const std::vector<uint8_t>& configMemory, size_t channel) {
    const TTAnalogValueConfig value{TTAnalogObjConfig::FromBytes(valueConfig)};
    const TTAnalogPercentConfig percent{TTAnalogObjConfig::FromBytes(percentConfig)};
    const TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(configMemory);
    const auto ch = static_cast<int32_t>(channel);
    std::vector<uint8_t> state(10, 0);
    const bool calibrating = (memory[kControl] & (kStart | kLock)) != 0;
    if (calibrating) state[0] |= kCalibrating;
    // A channel without an input type measures nothing: the input is off, the value not valid.
    if ((value.InputType() & 0xFF) == 0) return state;
    const double y = Output(value, mem, ch, inputVolts);
    // Between the two thresholds the comparator keeps its position. With 3 and 7, a rise from 2 to
    // 5 leaves it off, 7 switches it on, and a fall back to 5 leaves it on.
    if (y >= mem.Param(ch, apCmpHigh)) compareOn_ = true;
    else if (y <= mem.Param(ch, apCmpLow)) compareOn_ = false;
    // Exactly one of the two comparator bits is set; inversion swaps them in the state without
    // touching the remembered position.
    state[0] |= static_cast<uint8_t>(kValid | (compareOn_ != value.Inverted() ? kCompareOn : kCompareOff));
    // The value goes out as an IEEE single, high byte first: 5.0 becomes 40 A0 00 00.
    const float single = static_cast<float>(y);
    uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    for (size_t i = 0; i < 4; ++i) state[1 + i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
    state[5] = static_cast<uint8_t>(value.UnitByte());
    state[6] = kInputOn;
    const double span = static_cast<double>(percent.Top()) - percent.Low();
    // Bounds that coincide would divide by zero, so the share is then 0.
    const double share = span != 0 ? (y - percent.Low()) / span : 0;
    // Half percents from 0 to 200: 5 V between 0 and 10 gives 0.5 * 200 = 100, which is 50 %.
    state[7] = static_cast<uint8_t>(std::lround(std::clamp(share, 0.0, 1.0) * 200));
    return state;
}

// Sets the state at once and again at each drive without data. The handler holds references to the
// percent object and the memories, so neither may move or go away while the value object is in
// use; growing the vector of objects would break it.
void SimAnalogInput::FollowInput(SimDeviceObjects::Object& value, const SimDeviceObjects::Object& percent,
                                 const SimDeviceMemories& memories, size_t channel) {
    const auto state = [this, &percent, &memories, channel](SimDeviceObjects::Object& self) {
        // Configuration and memory are read anew each time, so a change made to them shows in the
        // next state.
        const std::optional<SimMemory>& mem1 = memories.mems[1];
        self.state = State(self.config, percent.config, mem1 ? mem1->bytes : std::vector<uint8_t>{}, channel);
    };
    state(value);
    value.drive = [this, state](SimDeviceObjects::Object& self, const std::vector<uint8_t>& data) {
        if (!data.empty()) return;
        // While a calibration talks to the input the voltage must hold still, or its successive
        // readings would not belong together. The stepping resumes `kHoldMs` after the last
        // request.
        const bool held = serviced_ && TickElapsed(now_(), lastService_) < kHoldMs;
        if (!held) {
            // Turns round before a step would leave the range. The small tolerance keeps rounding
            // from turning it one step short of a limit.
            if (inputVolts + stepVolts_ > kHighVolts + 1e-9 || inputVolts + stepVolts_ < kLowVolts - 1e-9)
                stepVolts_ = -stepVolts_;
            // On the step grid, so the levels are met exactly rather than missed by rounding.
            SetInput(std::round((inputVolts + stepVolts_) / kStepVolts) * kStepVolts);
        }
        state(self);
    };
}

// The unit code of volts.
constexpr uint8_t kSimAnalogVolts = 14;

// Gives each channel the same parameters, those of the preset for input type 0x21; the rest of the
// memory stays as its type initializes it.
std::vector<uint8_t> SimAnalogConfigMemory() {
    TTAnalogCfgMem mem;
    const TTAnalogPreset* volts = TAnalogPresetOf(0x21);
    for (size_t k = 0; volts && k < kTAnalogChannelCount; ++k)
        WriteMaskBytes(std::span<uint8_t>(mem.Bytes).subspan(kParamsOffset + kParamsBlock * k, 24), volts->Params);
    return {mem.Bytes.begin(), mem.Bytes.end()};
}

SimAnalogChannelConfigs SimAnalogChannelConfig() {
    SimAnalogChannelConfigs configs;
    configs.value = {kTAnalogValueObjType, 0x94, 0x21, 0x30, 0, 0, 0, 0, 0, kSimAnalogVolts, 0, 0, 0, 0, 0, 0, 0};
    // 0 % at 0 V, 100 % at 10 V (IEEE singles, low byte first).
    configs.percent = {kTAnalogPercentObjType, 0x94, 0x30, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x41, 0, 0, 0, 0, 0};
    return configs;
}

// Expects the value objects first and the percent objects after them, one of each per channel. The
// returned inputs are referred to by the objects' handlers, so the caller must keep them as long
// as the objects.
std::vector<std::unique_ptr<SimAnalogInput>> AttachAnalogInputs(std::vector<SimDeviceObjects::Object>& objects,
                                                                SimDeviceMemories& memories,
                                                                const std::function<uint32_t()>& now) {
    // Raw readings of 5 V with the factory coefficients, U_lo over range; a reference reading
    // of 2005 shows 2.5 V.
    constexpr uint16_t kUHi = 24830;
    constexpr uint16_t kULo = 0xFFFF;
    constexpr uint16_t kUIn = 24824;
    constexpr uint16_t kRef = 2005;
    constexpr size_t kChannels = kTAnalogChannelCount;
    const SimAnalogChannelConfigs configs = SimAnalogChannelConfig();
    const std::vector<uint8_t>& valueConfig = configs.value;
    const std::vector<uint8_t>& percentConfig = configs.percent;
    // Valid, comparator off, 5.0 V, the input on, 50 %.
    const std::vector<uint8_t> valueState{0x14, 0x40, 0xA0, 0x00, 0x00, kSimAnalogVolts, 0x01, 100, 0, 0};
    std::vector<std::unique_ptr<SimAnalogInput>> inputs;
    for (size_t k = 0; k < objects.size() && k < 2 * kChannels; ++k) {
        SimDeviceObjects::Object& object = objects[k];
        const bool value = k < kChannels;
        const uint8_t type = value ? kTAnalogValueObjType : kTAnalogPercentObjType;
        // A configuration that already has the right type, its top bit aside, is kept, so a test
        // can bring its own.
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
    // A configuration memory the registry row leaves blank (or short) gets the device's layout.
    std::optional<SimMemory>& held = memories.mems[1];
    const bool blank = !held || held->bytes.size() < static_cast<size_t>(TTAnalogCfgMem::kSize) ||
                       std::all_of(held->bytes.begin(), held->bytes.end(), [](uint8_t b) { return b == 0; });
    if (blank) {
        std::vector<uint8_t> image = SimAnalogConfigMemory();
        // A larger blank memory keeps its size: the layout fills the front and zeros the rest.
        if (held && held->bytes.size() > image.size()) image.resize(held->bytes.size(), 0);
        memories.Set(1, std::move(image), held ? held->blockCode : uint8_t{3});
    }
    // Runs only now because FollowInput computes a first state from the memory set above. Input k
    // belongs to object k, as each value object got one in order; a value object without a percent
    // partner keeps its fixed 5 V state.
    for (size_t k = 0; k < inputs.size() && k + kChannels < objects.size(); ++k)
        inputs[k]->FollowInput(objects[k], objects[k + kChannels], memories, k);
    return inputs;
}
