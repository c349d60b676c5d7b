/*
 * Finds the name and behaviour flags of a DALI special command by its address byte in a constant
 * table. The result points into that table, so it stays valid and must not be freed.
 */
#include "core/devices/dali/dali_addressing_commands.h"

#include <array>

#include "core/devices/dali/dali_frame_classify.h"

namespace {

// Keep the size equal to the number of rows: a missing row would leave a zeroed entry with a null
// name that matches address byte 0.
constexpr std::array<TDaliSpecialCmd, 18> kSpecialCmds{{
    {0xA1, "TERMINATE", 0},
    {0xA3, "DTR0", kDaliFwdSpecData},
    {0xA5, "INITIALISE", kDaliFwdSpecData | kDaliFwdTwice},
    {0xA7, "RANDOMISE", kDaliFwdTwice},
    {0xA9, "COMPARE", kDaliFwdAnswer | kDaliFwdYesNo},
    {0xAB, "WITHDRAW", 0},
    {0xAD, "PING", 0},
    {0xB1, "SEARCHADDRH", kDaliFwdSpecData},
    {0xB3, "SEARCHADDRM", kDaliFwdSpecData},
    {0xB5, "SEARCHADDRL", kDaliFwdSpecData},
    {0xB7, "PROGRAM SHORT ADDRESS", kDaliFwdSpecData},
    {0xB9, "VERIFY SHORT ADDRESS", kDaliFwdSpecData | kDaliFwdAnswer | kDaliFwdYesNo},
    {0xBB, "QUERY SHORT ADDRESS", kDaliFwdAnswer},
    {0xC1, "ENABLED DEVICE TYPE", kDaliFwdSpecData},
    {0xC3, "DTR1", kDaliFwdSpecData},
    {0xC5, "DTR2", kDaliFwdSpecData},
    {0xC7, "WRITE MEMORY LOCATION", kDaliFwdSpecData | kDaliFwdAnswer},
    {0xC9, "WRITE MEMORY LOCATION - NO REPLY", kDaliFwdSpecData},
}};

}  // namespace

const TDaliSpecialCmd* DaliFindSpecialCmd(uint32_t addressByte) {
    // Compares the full 32-bit value, so pass the address byte alone, not a whole frame.
    for (const TDaliSpecialCmd& cmd : kSpecialCmds)
        if (cmd.addressByte == addressByte) return &cmd;
    return nullptr;
}
