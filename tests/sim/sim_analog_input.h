#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/sim/sim_device_objects.h"

struct SimDeviceMemories;

// One channel of a simulated analog input transmitter: the 256-byte service memory behind
// the channel's value object, in 32 blocks of 8 bytes. A command 02 FE aa reads block aa (bits
// 6-7 the block div 8, bits 0-2 the block mod 8) and 0A FE aa+20 and 8 bytes write it; both
// are answered with a state of ten bytes: the status byte with bit 7 set, the block address
// and the block as stored. Bytes 128-135 (measurement control, setup, delays) read back as
// written; a START (bit 7 of byte 128) ends MEASDELAY (word 130) tenths of a second later
// with START cleared and DATAREADY (bit 4) set. The raw readings of block 0 are what the test
// sets. How a real device measures, locks and times all this is not laid down anywhere; these
// are the simulator's choices.
class SimAnalogInput {
public:
    static constexpr size_t kMemorySize = 256;

    // `now` gives the time in milliseconds (the test's clock).
    explicit SimAnalogInput(std::function<uint32_t()> now) : now_(std::move(now)) {}

    // Takes over the object's service commands.
    void Attach(SimDeviceObjects::Object& object);

    // The raw readings U_hi, U_lo, U_in and the reference reading (block 0).
    void SetRaw(uint16_t uHi, uint16_t uLo, uint16_t uIn, uint16_t ref);
    // Coefficients C0-C7 (blocks 8 and 9).
    void SetCoefficients(const std::array<uint16_t, 8>& c);
    uint16_t Word(size_t at) const;

    std::array<uint8_t, kMemorySize> memory{};
    // Measurement setups whose LOCK the device leaves unreported (kept 0 in byte 128).
    int ignoreLocks = 0;
    // Switch bits of the setup byte (129) stuck on whatever a setup writes.
    uint8_t stuckSwitches = 0;
    // Replies cut to this many data bytes; -1 whole.
    int cutReplies = -1;
    // What the device did: "read 16", "write 8".
    std::vector<std::string> log;

    // The channel's state follows its input from here on: every state read (a read without
    // data) first moves the input one step along its ramp and then states the value as the
    // channel's configuration (`value`, `percent`) and the device's configuration memory
    // (memory 1 of `memories`: parameter numbers and tables) convert it. Commands with data
    // leave the state as it is.
    void FollowInput(SimDeviceObjects::Object& value, const SimDeviceObjects::Object& percent,
                     const SimDeviceMemories& memories, size_t channel);
    // The voltage on the input, moved by state reads between kLowVolts and kHighVolts in steps
    // of kStepVolts; it holds still while the service memory is in use (from a service
    // command until kHoldMs after the last one), so a calibration sees a steady input.
    double inputVolts = 5.0;
    static constexpr double kLowVolts = 3.0;
    static constexpr double kHighVolts = 7.0;
    static constexpr double kStepVolts = 0.1;
    static constexpr uint32_t kHoldMs = 60000;
    // Sets the input and its raw readings (U_hi, U_in) in block 0.
    void SetInput(double volts);
    // The ten state bytes of the channel for the input as it stands.
    std::vector<uint8_t> State(const std::vector<uint8_t>& valueConfig, const std::vector<uint8_t>& percentConfig,
                               const std::vector<uint8_t>& configMemory, size_t channel);

private:
    std::vector<uint8_t> Service(const SimDeviceObjects::Object& object, uint8_t cmd, const std::vector<uint8_t>& data);
    void Write(size_t block, const uint8_t* bytes);
    void Advance();

    std::function<uint32_t()> now_;
    bool measuring_ = false;
    uint32_t started_ = 0;
    bool serviced_ = false;
    uint32_t lastService_ = 0;
    double stepVolts_ = kStepVolts;
    // Comparator output between the levels (it keeps its side until a level is crossed).
    bool compareOn_ = false;
};

// The configuration memory (memory 1) of a simulated analog input transmitter: no tables, and
// both channels with the parameter numbers of a 0-10 V input (the setup's preset).
std::vector<uint8_t> SimAnalogConfigMemory();

// What an analog input transmitter's channel k reports as it leaves the factory: its value
// object's configuration (a 0-10 V input sending its value in volts every 30 s) and its percent
// object's (0 % at 0 V, 100 % at 10 V).
struct SimAnalogChannelConfigs {
    std::vector<uint8_t> value;
    std::vector<uint8_t> percent;
};
SimAnalogChannelConfigs SimAnalogChannelConfig();

// The channels of an analog input transmitter in an installation (channel k: value object k,
// percent object k + 2). The registry row gives its objects no such configurations; each
// channel becomes a 0-10 V input sending its value in volts every 30 s and its percentage of
// 0-10 V, and its value object gets a service memory holding the factory coefficients and the
// readings of about 5 V on the input, with a 2.5 V reference (the simulator's choices).
// Memory 1 of `memories` gets the device's configuration memory (SimAnalogConfigMemory) when
// the registry row leaves it blank, and the value objects' states follow their inputs.
std::vector<std::unique_ptr<SimAnalogInput>> AttachAnalogInputs(std::vector<SimDeviceObjects::Object>& objects,
                                                                SimDeviceMemories& memories,
                                                                const std::function<uint32_t()>& now);
