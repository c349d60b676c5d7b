#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class TTOLKElement;
class TTOLKObject;

// The calibration of one channel of the analog input transmitter: the correction coefficients
// C0-C7 kept in the service memory of the channel's value object, the values its raw
// readings give with them, up to 16 reference points and the new coefficients computed from
// them. The points are kept in the object's sub-channels -1 to -16.

// Computed values, by index.
enum TTAnalogValueIndex : int32_t {
    avUIn = 0,   // 1/4096 V
    avIIn = 1,   // 1/2048 mA
    avUHi = 2,   // 1/4096 V
    avULo = 3,   // 1/16384 V
    avR = 4,     // 0.25 Ω
    avRt = 5,    // 0.0625 Ω
};
inline constexpr int32_t kTAnalogValueCount = 6;
inline constexpr int32_t kTAnalogCoefficientCount = 8;
inline constexpr int32_t kTAnalogPointCount = 16;
// The over-range value of a computed value.
inline constexpr int32_t kTAnalogOverRange = 0xFFFF;

using TTAnalogCoefficients = std::array<int32_t, kTAnalogCoefficientCount>;
using TTAnalogValues = std::array<int32_t, kTAnalogValueCount>;

// Raw readings of the converter in service-memory order: U_hi, U_lo, U_in and the reference.
enum TTAnalogRawIndex : int32_t { arUHi = 0, arULo = 1, arUIn = 2, arRef = 3 };
using TTAnalogRaw = std::array<int32_t, 4>;

// Point kinds (bits 0-3), with bit 4 when a voltmeter reading was taken as well.
enum TTAnalogPointKind : int32_t {
    apkVoltage = 1,
    apkCurrent = 2,
    apkResistance = 3,
    apkVoltmeter = 0x10,
};

struct TTAnalogTestPoint {
    int32_t Kind = -1;     // 0 or below: a free slot
    float RefValue = 0;    // the reference as entered (V, mA or Ω)
    int32_t Ref = 0;       // the reference in value units, 0..$FFFF
    int32_t Ref2 = 0;      // the voltmeter reading at 1/16384 V, 0..$FFFF
    int32_t Setup = 0;     // measurement setup byte (service memory 129) of the point
    TTAnalogRaw Raw{};
    TTAnalogValues ValuesNew{};
    TTAnalogValues ValuesDevice{};
    std::array<int32_t, 6> Candidates{};  // C0-C5 derived from the point, 0 none
    std::array<int32_t, 6> RefUsed{-1, -1, -1, -1, -1, -1};  // in value units, -1 none

    bool Used() const { return Kind > 0; }
};

struct TTAnalogCalibData {
    TTAnalogCoefficients DeviceSet{};
    TTAnalogCoefficients NewSet{};
    TTAnalogRaw Raw{};  // the current readings (the reference reading is not used)
    TTAnalogValues ValuesDevice{};
    TTAnalogValues ValuesNew{};
};

class TTAnalogCalibration {
public:
    static constexpr int32_t kServiceMemSize = 256;
    static constexpr int32_t kCoefficientsOffset = 64;

    TTAnalogCalibration(TTOLKElement* element, TTOLKObject* object) : Prvek(element), CalObject(object) {}

    // 1..4 bytes of the service memory, little-endian; size 0 its length; -1 without a service
    // memory of 256 bytes, past its end or for another size.
    int32_t ReadSlaveValue(int32_t offset, int32_t size) const;
    // The device set and the current readings from the service memory, the current values with
    // both sets; -1 (nothing changed) without a service memory.
    int32_t ReadDeviceCoefficients();
    // Voltage of the raw reference reading; none while it is 0 or there is no service memory.
    std::optional<double> ReferenceVoltage() const;

    // The six values of raw readings with a coefficient set; each at most $FFFF, R and Rt $FFFF
    // where they cannot be computed.
    TTAnalogValues CalcInputValues(const TTAnalogRaw& raw, const TTAnalogCoefficients& c) const;
    // The candidates a point gives for C0-C5 with a coefficient set, and their references.
    void CalcCandidates(TTAnalogTestPoint& point, const TTAnalogCoefficients& c) const;
    // The new set from all points (a coefficient without candidates keeps the device's value),
    // then each point's candidates and values.
    void RecalcCoefficients();

    // Stores a point in the first free slot and recomputes; its number (1..16), or -1 when all
    // are used. The references are given in V, mA or Ω.
    int32_t AddRefPoint(int32_t kind, int32_t setup, const TTAnalogRaw& raw, float ref2Value, float refValue);
    // Frees the slot of point 1..16.
    void ClearRefPoint(int32_t point);
    // Sub-channel -n of the object holds point n; a free slot's sub-channel is deleted.
    void SaveRefPoints();
    // The points of the object's sub-channels; the entered reference itself is not kept.
    void LoadRefPoints();

    // The factory coefficients into the device set's bytes of the service memory (the local
    // image only).
    void LoadFactoryCoefficients();
    // The demonstration points, added one after another.
    void AddDemoPoints();

    TTOLKElement* Prvek = nullptr;
    TTOLKObject* CalObject = nullptr;
    TTAnalogCalibData CalibData;
    std::array<TTAnalogTestPoint, kTAnalogPointCount> TestPoints;
    // "Ulow je na vstupu": the current flows through the U_lo input (else through U_in).
    bool UlowOnInput = true;
    float TestInputRefFloat = 0;
    float TestInputRefFloat2 = 0;

private:
    bool HasServiceMem() const;
};

// Deviation of a value from a reference, both above 0, in percent with one decimal and ","
// ("-0,4"); empty otherwise.
std::string TAnalogDeviationText(double value, double reference);
