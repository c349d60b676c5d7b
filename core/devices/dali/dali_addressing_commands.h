#pragma once
#include <cstdint>

// The special commands of IEC 62386-102: address bytes 0xA1..0xC9 with bit 0 set.
struct TDaliSpecialCmd {
    uint8_t addressByte;
    const char* name;
    uint32_t flags;  // kDaliFwd* flags beyond the special-command kind; SpecData: shows its data byte
};

// The special command of an address byte, nullptr for an address byte that names none.
const TDaliSpecialCmd* DaliFindSpecialCmd(uint32_t addressByte);
