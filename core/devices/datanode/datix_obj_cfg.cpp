/*
 * Holds a data object's configuration bytes in a fixed array, where bit fields are read and
 * changed before being written back. Bits and SetBits do the shifting and masking on top of the
 * range-checked Byte and SetByte. FromObject fills the array and StoreTo is the step that reaches
 * the object, so edits stay local until it runs. The free functions turn table indices into times
 * and lay preset bytes over the array.
 */
#include "core/devices/datanode/datix_obj_cfg.h"

#include <algorithm>

#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace {

using PresetBytes = std::array<uint8_t, kDatixPresetBytes>;

constexpr PresetBytes kPreset128 = {0x18, 0x80, 0x30, 0x50, 0x82, 0x00, 0x01,
                                    0x00, 0x3A, 0x0A, 0x00, 0x00, 0xFF, 0x00};
constexpr PresetBytes kPreset129 = {0x18, 0x9C, 0x00, 0x40, 0x52, 0x02, 0x03,
                                    0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00};
constexpr PresetBytes kPreset130 = {0x18, 0x9C, 0x00, 0xB0, 0xA2, 0x40, 0x03,
                                    0x00, 0x3A, 0x0D, 0x00, 0x00, 0xFF, 0xFC};

// An index outside the 16 entries gives 0, which the two time functions below turn into a time of
// 0.
int32_t TableEntry(const std::array<int32_t, 16>& table, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(index)] : 0;
}

}  // namespace

TDatixObjCfg TDatixObjCfg::FromObject(const TTOLKObject& obj) {
    TDatixObjCfg cfg;
    // Length keeps the object's full size even when that is above the 30 bytes copied, so code
    // using it as a count into Bytes must clamp it first.
    cfg.Length = static_cast<int32_t>(obj.MemConfig.size());
    const size_t n = std::min(obj.MemConfig.size(), cfg.Bytes.size());
    std::copy_n(obj.MemConfig.begin(), n, cfg.Bytes.begin());
    return cfg;
}

void TDatixObjCfg::StoreTo(TTOLKObject& obj) const {
    const size_t n = std::min(obj.MemConfig.size(), Bytes.size());
    std::copy_n(Bytes.begin(), n, obj.MemConfig.begin());
    obj.MemConfigState = msChange;
}

uint8_t TDatixObjCfg::Byte(int32_t index) const {
    return index >= 0 && index < kMaxBytes ? Bytes[static_cast<size_t>(index)] : 0;
}

void TDatixObjCfg::SetByte(int32_t index, uint8_t value) {
    if (index >= 0 && index < kMaxBytes) Bytes[static_cast<size_t>(index)] = value;
}

int32_t TDatixObjCfg::Bits(int32_t index, int32_t shift, int32_t width) const {
    return (Byte(index) >> shift) & ((1 << width) - 1);
}

// A value wider than the field loses its upper bits. For example, index 2, shift 4, width 4, value
// 3 on byte 0x18: the mask is 0xF0, 0x08 is kept, and 0x38 is stored.
void TDatixObjCfg::SetBits(int32_t index, int32_t shift, int32_t width, int32_t value) {
    const int32_t mask = ((1 << width) - 1) << shift;
    SetByte(index, static_cast<uint8_t>((Byte(index) & ~mask) | ((value << shift) & mask)));
}

bool TDatixObjCfg::TxOn() const { return (Byte(1) & 0x90) == 0x90; }

void TDatixObjCfg::SetTxOn(bool on) {
    if (on) SetByte(1, static_cast<uint8_t>(Byte(1) | 0x90));
    else SetBits(1, 4, 1, 0);
}

void TDatixObjCfg::SetWordFormat(int32_t format) {
    SetParityOn((format & 2) != 0);
    SetNineBit((format & 4) != 0);
}

int32_t TDatixObjCfg::TxSourceVariable() const {
    const int32_t s = TxSource();
    return s >= 1 && s < kDatixTxSourceTemplate ? s : 0;
}

// Source 131 names template 3. Source 128 itself names neither a variable nor a template, so both
// functions return 0 for it.
int32_t TDatixObjCfg::TxSourceTemplate() const {
    const int32_t s = TxSource();
    return s > kDatixTxSourceTemplate ? s - kDatixTxSourceTemplate : 0;
}

int32_t TDatixObjCfg::CrcWord(int32_t highIndex) const {
    if (!Crc16()) return Byte(highIndex + 1);
    return (Byte(highIndex) << 8) | Byte(highIndex + 1);
}

// The width is taken from the Crc16 bit at the time of the call, so SetCrc16 must run first or the
// high byte of a 16-bit value is dropped.
void TDatixObjCfg::SetCrcWord(int32_t highIndex, int32_t value) {
    if (Crc16()) SetByte(highIndex, static_cast<uint8_t>(value >> 8));
    SetByte(highIndex + 1, static_cast<uint8_t>(value));
}

double DatixBitTimeUs(int32_t baudRate) { return baudRate > 0 ? 1000000.0 / baudRate : 1000.0; }

// Index 4 (entry 30) at 9600 baud gives 30 x 104.17, about 3125 microseconds; index 12 gives 10000
// at every rate.
double DatixIdleTimeUs(int32_t idleIndex, int32_t baudRate) {
    const int32_t entry = TableEntry(kDatixIdleTimes, idleIndex);
    return entry <= kDatixRelativeTimeMax ? entry * DatixBitTimeUs(baudRate) : entry;
}

// Index 8 (entry 150) after an idle time of 3125 microseconds gives 4687.5.
double DatixTxBreakUs(int32_t breakIndex, double idleTimeUs) {
    const int32_t entry = TableEntry(kDatixTxBreaks, breakIndex);
    return entry <= kDatixRelativeTimeMax ? entry * idleTimeUs / 100.0 : entry;
}

std::optional<PresetBytes> DatixProtocolPreset(int32_t preset) {
    switch (preset) {
        case 128: return kPreset128;
        case 129: return kPreset129;
        case 130: return kPreset130;
        default: return std::nullopt;
    }
}

bool DatixApplyProtocolPreset(TDatixObjCfg& cfg, int32_t preset) {
    const std::optional<PresetBytes> bytes = DatixProtocolPreset(preset);
    if (!bytes) return false;
    std::copy(bytes->begin(), bytes->end(), cfg.Bytes.begin());
    return true;
}
