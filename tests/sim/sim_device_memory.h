#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/sim/radio_air.h"

// One memory as a simulated device holds it.
struct SimMemory {
    std::vector<uint8_t> bytes;
    // Block code the device reports in its state answer.
    uint8_t blockCode = 3;
    // Moves with every write and erase.
    uint16_t change = 0x0100;
    // Writes and erases are answered "record locked" ($8D).
    bool locked = false;
    // Writes and erases are answered "read only" ($8E).
    bool readOnly = false;
};

// The diagnostic data logger of a simulated device, behind its memory 9: a 40-byte header
// (configuration, counters, state, offsets, live values; words least significant byte first)
// followed by the sample ring, which Sample() fills while the logger runs. The program writes
// commands as a 32-byte block at address 0: configuration bytes 0-15 and the command word in
// bytes 16-19; the command runs once the segment holding byte 19 has arrived.
// Where the device's side is not fixed the simulator chooses: start clears the ring and logs
// (state LOG) with the trigger at the ring's start; trigger moves the trigger offset to the write
// offset; stop gives STOP; a word with bits $00FC0000 all set takes the configuration (the ring
// becomes count x sample size bytes, the logger IDLE); $1n000000 sets the debug-output filter;
// $000080xx takes a device template (0 and others: sources $10 $12, 100 ms; 1: PIR1-PIR4,
// 20 ms; 2: DALI state and GPIO; $FF: both temperatures) with 64 samples.
struct SimDiagLogger {
    static constexpr int kHeader = 40;
    // Header bytes 0-15.
    std::array<uint8_t, 16> config{};
    uint8_t state = 0;
    uint16_t results = 0;
    uint16_t writeOffset = 0;
    uint16_t triggerOffset = 0;
    uint32_t age = 0;
    std::array<uint8_t, 8> live{};
    std::vector<uint8_t> ring;
    // The command block as received, and the command words run, in order.
    std::array<uint8_t, 32> command{};
    std::vector<uint32_t> commands;

    SimDiagLogger();
    int SampleSize() const;
    int SampleCount() const { return (config[10] | config[11] << 8) & 0x0FFF; }
    // The live values move on and, while the logger runs, go into the ring as one sample.
    void Sample();
    // The sample recorded `n` samples after the oldest one (the ring's start when not full).
    std::vector<uint8_t> RecordedSample(int n) const;
    // Header and ring as memory 9 holds them.
    std::vector<uint8_t> Image() const;
    void Run(uint32_t word);

private:
    void Configure(const std::array<uint8_t, 16>& bytes);
    uint32_t ticks_ = 0;
};

// The memory side of a simulated device: its memory images and the answers to every
// memory command (state, read, read of the occupied link memory, erase of a link record,
// erase of a memory, write).
//
// Where the device's side is not fixed by the protocol the simulator chooses:
// - in the link memory (7) a 16-byte block of all $FF is free; a read of the occupied space
//   skips free blocks, answers with the address of the next used block, and answers $8F
//   when no used block is left;
// - a link record runs over the following blocks that start with 1; erasing it leaves $FF
//   bytes; erasing a memory leaves $FF in the link memory and zeros elsewhere;
// - the change counter moves with every write and erase;
// - the free size of the state answer is the number of free bytes of the link memory, 0 in
//   other memories;
// - a write answer echoes the segment as the device now holds it;
// - memory 9 is the diagnostic data logger when the device has one (SimDiagLogger);
// - a memory the device does not have is answered "not implemented" ($90), an address
//   outside it "invalid address" ($A0), classes 1 and 6 "not supported" ($B0), an erase
//   without the right confirmation bytes "invalid address".
struct SimDeviceMemories {
    std::array<std::optional<SimMemory>, 10> mems;
    // Memory 9 of a device with a diagnostic data logger (it takes the place of mems[9]).
    std::optional<SimDiagLogger> diagLogger;
    // Link records (by address) the device refuses to erase.
    std::set<int32_t> lockedRecords;
    // Number of coming read and write answers cut short (half their data bytes).
    int shortAnswers = 0;
    // What the device did, in order: "state 2", "read 2 0020", "read used 7 0040",
    // "write 7 0010", "erase record 0030", "erase 4", each followed by " !XX" for an error.
    std::vector<std::string> log;

    SimMemory& Set(int32_t memId, std::vector<uint8_t> bytes, uint8_t blockCode = 3);
    // Answers a memory request (frame bytes 9.. of `plain`); false for other frames.
    bool Answer(const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload);

    // Fills memories 0..8 with typical images of a device with `objects` objects, varied by `seed`.
    void FillTypical(uint32_t seed, int objects);

private:
    void Read(SimMemory& m, int32_t memId, bool used, int32_t addr, int code, uint8_t& status,
              std::vector<uint8_t>& payload);
    void Write(SimMemory& m, const AirMessage& plain, int32_t addr, int code, uint8_t& status,
               std::vector<uint8_t>& payload);
    void EraseRecord(SimMemory& m, int32_t addr, uint8_t& status);
    void AnswerDiagLogger(const AirMessage& plain, int cls, int32_t addr, int code, uint8_t& status,
                          std::vector<uint8_t>& payload);
    uint16_t diagChange_ = 0x0100;
};
