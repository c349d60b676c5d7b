#pragma once
#include <cstdint>
#include <string>

class TTOLKObject;

// Language text of the status nibble of a dimmer or DALI channel status byte.
std::string DimmChStatusText(uint8_t status, const TTOLKObject* Obj);

// Text of an AC object's state image. Flags: 1 heading, 2 raw bytes, 4 bus state, 8 driver,
// 16 device address, then the lamp errors as 32 per-byte bit lines, 64 addresses or 128 hex.
std::string DaliAcStateStr(const TTOLKObject* Obj, uint32_t flags);
