#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The first 17 configuration bytes of an object of the analog input transmitter, as the
// setup dialog carries them; every bit the accessors do not name is kept as it was.
class TTAnalogObjConfig {
public:
    static constexpr int32_t kSize = 17;

    TTAnalogObjConfig() = default;
    // The first 17 bytes of an object's configuration; zero where it is shorter.
    static TTAnalogObjConfig FromBytes(const std::vector<uint8_t>& MemConfig);
    // Writes the bytes back, never beyond the configuration's length.
    void StoreTo(std::vector<uint8_t>& MemConfig) const;

    // IEEE single, little-endian, at a byte offset that leaves room for it (else 0 / nothing).
    float Single(int32_t offset) const;
    void SetSingle(int32_t offset, float value);

    std::array<uint8_t, kSize> Bytes{};

protected:
    // Transmission mode code of byte 1 and a mode byte (bits 2-3).
    int32_t TxModeWith(int32_t modeByte) const;
    void SetTxModeWith(int32_t modeByte, int32_t code);
    uint8_t& At(int32_t index) { return Bytes[static_cast<size_t>(index)]; }
    uint8_t At(int32_t index) const { return Bytes[static_cast<size_t>(index)]; }
};

// Configuration of a channel's value object (object type 84).
class TTAnalogValueConfig : public TTAnalogObjConfig {
public:
    TTAnalogValueConfig() = default;
    explicit TTAnalogValueConfig(const TTAnalogObjConfig& config) : TTAnalogObjConfig(config) {}

    int32_t ObjectType() const { return At(0) & 0x7F; }
    // The setup dialog offers the channel only when byte 0 is not 0 and byte 1 bit 7 is set.
    bool ChannelOffered() const { return At(0) != 0 && (At(1) & 0x80) != 0; }

    // Byte 2 without bit 3, and the transform nibble of byte 3 as bits 8-11.
    int32_t InputType() const { return (At(2) & 0xF7) | (At(3) & 0x0F) << 8; }
    // Bits 0-7 (but bit 3) go into byte 2; bits 8-11, when set, become the transform.
    void SetInputType(int32_t code);
    bool Inverted() const { return (At(2) & 0x08) != 0; }
    void SetInverted(bool on);
    int32_t Transform() const { return At(3) & 0x0F; }
    void SetTransform(int32_t code);
    int32_t PeriodCode() const { return At(3) >> 4; }
    void SetPeriodCode(int32_t code);
    int32_t TxMode() const { return TxModeWith(4); }
    void SetTxMode(int32_t code) { SetTxModeWith(4, code); }
    // The change hysteresis applies in the asynchronous and synchronous modes.
    bool HysteresisApplies() const { return (At(1) & 0x10) != 0 && (At(4) & 0x04) == 0; }
    float Correction() const { return Single(5); }
    void SetCorrection(float value) { SetSingle(5, value); }
    // Unit byte: decimal prefix code in bits 5-7, unit code in bits 0-4.
    int32_t UnitByte() const { return At(9); }
    int32_t UnitPrefix() const { return At(9) & 0xE0; }
    int32_t Unit() const { return At(9) & 0x1F; }
    void SetUnitPrefix(int32_t prefix);
    void SetUnit(int32_t unit);
};

// Configuration of a channel's percent object (object type 88).
class TTAnalogPercentConfig : public TTAnalogObjConfig {
public:
    TTAnalogPercentConfig() = default;
    explicit TTAnalogPercentConfig(const TTAnalogObjConfig& config) : TTAnalogObjConfig(config) {}

    int32_t TxMode() const { return TxModeWith(2); }
    void SetTxMode(int32_t code) { SetTxModeWith(2, code); }
    int32_t PeriodCode() const { return At(2) >> 4; }
    void SetPeriodCode(int32_t code);
    // Output values that give 0 % and 100 %.
    float Low() const { return Single(4); }
    void SetLow(float value) { SetSingle(4, value); }
    float Top() const { return Single(8); }
    void SetTop(float value) { SetSingle(8, value); }
};
