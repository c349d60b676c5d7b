/*
 * Reads and changes packed fields in an object's configuration bytes. The setters go through
 * WithBits, which replaces the masked bits and keeps the neighbours sharing the byte; singles are
 * read and written whole at a checked offset.
 */
#include "core/devices/transmitters/tanalog_object_config.h"

#include "core/model/byte_fields.h"

namespace {

uint8_t WithBits(uint8_t byte, uint8_t mask, int32_t bits) {
    // Byte 0x5A with mask 0xF0 and bits 0x30 gives 0x3A; bits outside the mask are dropped.
    return static_cast<uint8_t>((byte & ~mask) | (bits & mask));
}

}  // namespace

TTAnalogObjConfig TTAnalogObjConfig::FromBytes(const std::vector<uint8_t>& MemConfig) {
    TTAnalogObjConfig result;
    result.Bytes = LeadingBytes<kSize>(MemConfig);
    return result;
}

void TTAnalogObjConfig::StoreTo(std::vector<uint8_t>& MemConfig) const {
    StoreLeadingBytes(Bytes, MemConfig);
}

float TTAnalogObjConfig::Single(int32_t offset) const {
    if (offset < 0 || offset + 4 > kSize) return 0;
    return ReadSingleLE(Bytes, static_cast<size_t>(offset));
}

void TTAnalogObjConfig::SetSingle(int32_t offset, float value) {
    if (offset < 0 || offset + 4 > kSize) return;
    WriteSingleLE(Bytes, static_cast<size_t>(offset), value);
}

int32_t TTAnalogObjConfig::TxModeWith(int32_t modeByte) const {
    // Byte 1 supplies the high part of the code: 0x94 there and 0x68 in the mode byte give 0x1408.
    return (At(1) & 0x14) << 8 | (At(modeByte) & 0x0C);
}

void TTAnalogObjConfig::SetTxModeWith(int32_t modeByte, int32_t code) {
    At(1) = WithBits(At(1), 0x14, code >> 8);
    At(modeByte) = WithBits(At(modeByte), 0x0C, code);
}

void TTAnalogValueConfig::SetInputType(int32_t code) {
    At(2) = WithBits(At(2), 0xF7, code);
    // 0x254 puts 0x54 into byte 2 and makes the transform 2; a code such as 0x21 leaves the
    // transform as it was.
    if (code & 0xF00) SetTransform(code >> 8);
}

void TTAnalogValueConfig::SetInverted(bool on) { At(2) = WithBits(At(2), 0x08, on ? 0x08 : 0); }

void TTAnalogValueConfig::SetTransform(int32_t code) { At(3) = WithBits(At(3), 0x0F, code); }

void TTAnalogValueConfig::SetPeriodCode(int32_t code) { At(3) = WithBits(At(3), 0xF0, code << 4); }

// The prefix comes already in bits 5-7, unlike the period codes, which are shifted here.
void TTAnalogValueConfig::SetUnitPrefix(int32_t prefix) { At(9) = WithBits(At(9), 0xE0, prefix); }

void TTAnalogValueConfig::SetUnit(int32_t unit) { At(9) = WithBits(At(9), 0x1F, unit); }

void TTAnalogPercentConfig::SetPeriodCode(int32_t code) { At(2) = WithBits(At(2), 0xF0, code << 4); }
