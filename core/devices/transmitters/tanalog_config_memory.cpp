/*
 * Reads and edits the table headers, table points and channel parameters in a private copy of the
 * configuration memory. FromBytes takes the copy, and changes reach the memory image only through
 * StoreTo. Point and parameter access goes through PointOffset and ParamOffset, which turn an
 * index into a byte offset or refuse it with -1.
 */
#include "core/devices/transmitters/tanalog_config_memory.h"

#include <algorithm>

#include "core/model/byte_fields.h"

namespace {

constexpr int32_t kHeaderSize = 8;
constexpr int32_t kBlockSize = 72;
constexpr int32_t kPointSize = 6;
constexpr int32_t kPointsPerBlock = 8;
// 8 header bytes and 8 points of 6 bytes put the first block's parameters at 56; their 24 bytes
// end at 80, where the next block starts.
constexpr int32_t kParamsOffset = 0x38;
constexpr int32_t kParamCount = 6;

}  // namespace

TTAnalogCfgMem TTAnalogCfgMem::FromBytes(const std::vector<uint8_t>& Mem) {
    TTAnalogCfgMem result;
    result.Bytes = LeadingBytes<kSize>(Mem);
    return result;
}

void TTAnalogCfgMem::StoreTo(std::vector<uint8_t>& Mem) const {
    StoreLeadingBytes(Bytes, Mem);
}

int32_t TTAnalogCfgMem::TableCount(int32_t t) const {
    if (t < 0 || t > 1) return 0;
    // The mask drops the continuation mark in bit 7 that SetTableHeader sets.
    return Bytes[static_cast<size_t>(t)] & 0x3F;
}

int32_t TTAnalogCfgMem::TableType(int32_t t) const {
    if (t < 0 || t > 1) return 0;
    return Bytes[static_cast<size_t>(4 + t)];
}

void TTAnalogCfgMem::SetTableHeader(int32_t t, int32_t count, int32_t type) {
    if (t < 0 || t > 1) return;
    count = std::clamp(count, 0, t == 0 ? kTable1MaxPoints : kTable2MaxPoints);
    const auto at = static_cast<size_t>(t);
    Bytes[at] = static_cast<uint8_t>(count);
    Bytes[at + 4] = static_cast<uint8_t>(type);
    // Only table 1 can get here, as table 2 is clamped to 8. With 12 points byte 1 becomes 0x84,
    // and TableCount(1) then reads 4.
    if (count > kPointsPerBlock) {
        Bytes[at + 1] = static_cast<uint8_t>((count - kPointsPerBlock) | 0x80);
        Bytes[at + 5] = static_cast<uint8_t>(type);
    }
}

int32_t TTAnalogCfgMem::PointOffset(int32_t t, int32_t i) {
    if (t < 0 || t > 1 || i < 0 || i >= kTable1MaxPoints) return -1;
    // Point 10 of table 1 is at 72 + 12 + 8 = 92, the same bytes as point 2 of table 2. Point 8 of
    // table 2 would be at 152 and is refused below.
    const int32_t offset = (t + i / kPointsPerBlock) * kBlockSize + (i % kPointsPerBlock) * kPointSize + kHeaderSize;
    return offset < kSize ? offset : -1;
}

std::optional<TTAnalogTablePoint> TTAnalogCfgMem::Point(int32_t t, int32_t i) const {
    const int32_t offset = PointOffset(t, i);
    if (offset < 0) return std::nullopt;
    const auto at = static_cast<size_t>(offset);
    return TTAnalogTablePoint{static_cast<uint16_t>(ReadUIntLE(Bytes, at, 2)), ReadSingleLE(Bytes, at + 2)};
}

bool TTAnalogCfgMem::SetPoint(int32_t t, int32_t i, const TTAnalogTablePoint& point) {
    const int32_t offset = PointOffset(t, i);
    if (offset < 0) return false;
    const auto at = static_cast<size_t>(offset);
    WriteUIntLE(Bytes, at, 2, point.X);
    WriteSingleLE(Bytes, at + 2, point.Y);
    return true;
}

int32_t TTAnalogCfgMem::ParamOffset(int32_t channel, int32_t p) {
    if (channel < 0 || channel > 1 || p < 0 || p >= kParamCount) return -1;
    return kParamsOffset + channel * kBlockSize + p * 4;
}

float TTAnalogCfgMem::Param(int32_t channel, int32_t p) const {
    const int32_t offset = ParamOffset(channel, p);
    return offset < 0 ? 0.0f : ReadSingleLE(Bytes, static_cast<size_t>(offset));
}

void TTAnalogCfgMem::SetParam(int32_t channel, int32_t p, float value) {
    if (const int32_t offset = ParamOffset(channel, p); offset >= 0) WriteSingleLE(Bytes, static_cast<size_t>(offset), value);
}
