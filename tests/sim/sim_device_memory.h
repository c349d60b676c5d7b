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
// - a memory the device does not have is answered "not implemented" ($90), an address
//   outside it "invalid address" ($A0), classes 1 and 6 "not supported" ($B0), an erase
//   without the right confirmation bytes "invalid address".
struct SimDeviceMemories {
    std::array<std::optional<SimMemory>, 10> mems;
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
};
