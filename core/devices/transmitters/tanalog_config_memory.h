#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A point of a conversion table: raw input X and output Y.
struct TTAnalogTablePoint {
    uint16_t X = 0;
    float Y = 0;
    bool operator==(const TTAnalogTablePoint&) const = default;
};

// The six parameter numbers of a channel, in their order.
enum TTAnalogParam : int32_t {
    apMultiplierA = 0,
    apAddendB = 1,
    apHysteresis = 2,
    apCmpLow = 3,
    apCmpHigh = 4,
    apReserved = 5,
};

// The configuration memory of the analog input transmitter (memory 1): an 8-byte header with
// the point counts and input types of the two conversion tables, and two blocks of 72 bytes,
// each 8 table points of 6 bytes followed by the six parameter numbers of one channel.
// Table 1 continues into block 1 beyond 8 points, where table 2 lives.
class TTAnalogCfgMem {
public:
    static constexpr int32_t kSize = 152;
    static constexpr int32_t kTable1MaxPoints = 16;
    static constexpr int32_t kTable2MaxPoints = 8;

    TTAnalogCfgMem() = default;
    // The first 152 bytes of the memory image; zero beyond its length.
    static TTAnalogCfgMem FromBytes(const std::vector<uint8_t>& Mem);
    // Writes the bytes back, never beyond the image's length.
    void StoreTo(std::vector<uint8_t>& Mem) const;

    // Points counted in the header of table t (0 table 1, 1 table 2); 0 for another t.
    int32_t TableCount(int32_t t) const;
    // Input type code (low byte) the table was entered for.
    int32_t TableType(int32_t t) const;
    // Table 2 is free only while table 1 holds 8 points or fewer, counted as the table editor
    // counts them (bits 0-5 of byte 0, at most 16): bit 6 is no count.
    bool Table2Usable() const { return TableCount(0) <= kTable2MaxPoints; }
    // Header of a table of `count` points (at most 16 for table 1, 8 for table 2) entered for
    // input type `type`; a table 1 beyond 8 points marks its continuation in table 2's bytes.
    void SetTableHeader(int32_t t, int32_t count, int32_t type);

    // Offset of point i of table t; -1 for a point that does not exist (offset 152 or more).
    static int32_t PointOffset(int32_t t, int32_t i);
    std::optional<TTAnalogTablePoint> Point(int32_t t, int32_t i) const;
    // False (nothing written) for a point that does not exist.
    bool SetPoint(int32_t t, int32_t i, const TTAnalogTablePoint& point);

    // Parameter number p of channel 0 or 1; 0 / nothing for another channel or number.
    float Param(int32_t channel, int32_t p) const;
    void SetParam(int32_t channel, int32_t p, float value);
    // Offset of parameter number p of channel 0 or 1; -1 for another channel or number.
    static int32_t ParamOffset(int32_t channel, int32_t p);

    std::array<uint8_t, kSize> Bytes{};
};
