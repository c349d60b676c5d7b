/*
 * Fits the coefficients C0-C5 of one input channel to reference points and works out what raw
 * readings give with the device's set and with the new one. ReadDeviceCoefficients has to run
 * first: DeviceSet starts as zeros and is the fallback for a coefficient without candidates.
 * CalcCandidates turns a reference point into candidates by inverting CalcInputValues, and
 * RecalcCoefficients averages them into NewSet, carrying C6 and C7 over from the device. Clearing
 * or loading points does not recalculate, so the caller runs RecalcCoefficients afterwards.
 */
#include "core/devices/transmitters/tanalog_calibration.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/devices/transmitters/tanalog_calibration_data.h"
#include "core/devices/transmitters/tanalog_ref_point_text.h"
#include "core/model/byte_fields.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"

namespace {

// Unsigned arithmetic keeps a product of two 16-bit numbers exact: 65535 * 65535 still fits 32
// bits, where int32_t would overflow.
uint32_t U(int32_t value) { return static_cast<uint32_t>(value); }

int32_t Clip(uint32_t value) { return static_cast<int32_t>(std::min<uint32_t>(value, kTAnalogOverRange)); }

// coefficient * t / d, or over range where the guards say it cannot be computed.
int32_t Ratio(uint32_t coefficient, uint32_t t, int64_t d, uint32_t tLimit, uint32_t coefficientLimit) {
    // The limits keep coefficient * t within 32 bits: at most 81919 * 52427 for R and 75365 *
    // 56987 for Rt. The sign of d is tested before the cast, which would turn a negative divider
    // into a huge one.
    if (d <= 0 || t >= tLimit || coefficient >= coefficientLimit) return kTAnalogOverRange;
    return Clip(coefficient * t / static_cast<uint32_t>(d));
}

// Leaves out readings near both ends of the 16-bit range; the lower limit also rules out a
// division by zero in CalcCandidates.
bool RawInWindow(int64_t raw) { return raw > 16 && raw < 0xFFF0; }

// An integer candidate counts only above 255.
int32_t Kept(uint32_t candidate) { return candidate > 255 ? static_cast<int32_t>(candidate) : 0; }

// A candidate worked out in volts and ohms, rounded; kept only between 256 and 65535.
int32_t KeptRounded(double candidate) {
    // The negated test also turns NaN away before the conversion to an integer. Rounding can reach
    // a limit, as 65534.8 does at 65535, so the range is tested again afterwards.
    if (!(candidate > 256 && candidate < 65535)) return 0;
    const int64_t rounded = DelphiRound(candidate);
    return rounded > 256 && rounded < 65535 ? static_cast<int32_t>(rounded) : 0;
}

// A reference in value units: truncated and clipped to 0..$FFFF.
int32_t ToValueUnits(float value, double unitsPerVolt) {
    const double units = static_cast<double>(value) * unitsPerVolt;
    // Negative values and NaN end as 0. 9.9299 V at 4096 units per volt gives 40672; 20 V would
    // give 81920 and is held at 65535.
    if (!(units > 0)) return 0;
    if (units >= 0xFFFF) return 0xFFFF;
    return static_cast<int32_t>(units);
}

double ValueUnitsPerReference(int32_t kind) {
    switch (kind & 0xF) {
    case apkVoltage: return 4096;
    case apkCurrent: return 2048;
    case apkResistance: return 4;
    default: return 0;
    }
}

bool WithVoltmeter(int32_t kind) { return (kind >> 4 & 0xF) == 1; }

}  // namespace

bool TTAnalogCalibration::HasServiceMem() const {
    return Prvek && CalObject && CalObject->MemSlaveData.size() >= static_cast<size_t>(kServiceMemSize);
}

int32_t TTAnalogCalibration::ReadSlaveValue(int32_t offset, int32_t size) const {
    if (!HasServiceMem() || offset < 0 || size < 0) return -1;
    const std::vector<uint8_t>& mem = CalObject->MemSlaveData;
    const auto length = static_cast<int64_t>(mem.size());
    // Summed in 64 bits because offset + size could overflow int32_t. The test also applies to
    // size 0, so an offset past the end gives -1 and not the length.
    if (static_cast<int64_t>(offset) + size > length) return -1;
    if (size == 0) return static_cast<int32_t>(length);
    if (size > 4) return -1;
    return static_cast<int32_t>(ReadUIntLE(mem, static_cast<size_t>(offset), size));
}

int32_t TTAnalogCalibration::ReadDeviceCoefficients() {
    if (!HasServiceMem()) return -1;
    for (int32_t i = 0; i < kTAnalogCoefficientCount; ++i)
        CalibData.DeviceSet[static_cast<size_t>(i)] = ReadSlaveValue(kCoefficientsOffset + 2 * i, 2);
    for (int32_t i = 0; i < 4; ++i) CalibData.Raw[static_cast<size_t>(i)] = ReadSlaveValue(2 * i, 2);
    CalibData.ValuesDevice = CalcInputValues(CalibData.Raw, CalibData.DeviceSet);
    CalibData.ValuesNew = CalcInputValues(CalibData.Raw, CalibData.NewSet);
    return 0;
}

std::optional<double> TTAnalogCalibration::ReferenceVoltage() const {
    const int32_t reading = ReadSlaveValue(6, 2);
    if (reading <= 0) return std::nullopt;
    // The integer division drops the fraction before scaling: a reading of 4096 gives 4095, about
    // 1.2237 V. A larger reading means a lower voltage.
    return static_cast<double>(0xFFFFFFu / static_cast<uint32_t>(reading)) * 0.00029882812;
}

TTAnalogValues TTAnalogCalibration::CalcInputValues(const TTAnalogRaw& raw, const TTAnalogCoefficients& c) const {
    const uint32_t hi = U(raw[arUHi]);
    const uint32_t lo = U(raw[arULo]);
    const uint32_t in = U(raw[arUIn]);
    const auto k = [&c](size_t i) { return U(c[i]); };
    TTAnalogValues v{};
    v[avUIn] = Clip(in * k(0) >> 16);
    v[avULo] = Clip(lo * k(3) >> 16);
    // C0, C2 and C3 act as fractions of 65536: raw U_hi 49273 with C2 54073 gives 40654, which is
    // 9.925 V.
    v[avUHi] = Clip(hi * k(2) >> 16);
    v[avIIn] = Clip(UlowOnInput ? lo * k(1) >> 15 : in * k(1) >> 13);
    // The differences are signed: a divider at or below the other reading is over range.
    v[avR] = Ratio(k(4), in * k(0) >> 15, int64_t{v[avUHi]} - v[avUIn], 0x14000, 0xCCCC);
    // U_lo counts 1/16384 V, so >> 2 brings it to the 1/4096 V of U_hi before subtracting.
    v[avRt] = Ratio(k(5), lo * k(3) >> 16, int64_t{v[avUHi]} - (v[avULo] >> 2), 0x12666, 0xDE9C);
    return v;
}

void TTAnalogCalibration::CalcCandidates(TTAnalogTestPoint& point, const TTAnalogCoefficients& c) const {
    point.Candidates.fill(0);
    point.RefUsed.fill(-1);
    auto& cand = point.Candidates;
    auto& used = point.RefUsed;
    const int64_t ref = point.Ref;
    const int64_t ref2 = point.Ref2;
    const int64_t hi = point.Raw[arUHi];
    const int64_t lo = point.Raw[arULo];
    const int64_t in = point.Raw[arUIn];
    const uint32_t r = U(point.Ref);
    const uint32_t r2 = U(point.Ref2);
    const int32_t quantity = point.Kind & 0xF;

    if (quantity == apkVoltage && ref > 256 && ref < 0xB000) {
        // Only with every switch off and the voltage range selected.
        const bool plain = (point.Setup & 0xC7) == 1;
        if (RawInWindow(in) && plain) {
            used[0] = point.Ref;
            // Inverts in * C0 >> 16: Ref 40672 with raw U_in 49431 gives 53924.
            cand[0] = Kept(r * 65537u / U(point.Raw[arUIn]));
        }
        if (RawInWindow(hi) && plain) {
            used[2] = point.Ref;
            cand[2] = Kept(r * 65537u / U(point.Raw[arUHi]));
        }
        // Ref counts 1/4096 V but U_lo 1/16384 V, hence the factor 4 below; the limit 0x4000 keeps
        // 4 * Ref within 16 bits and its product with 65537 within 32.
        if (RawInWindow(lo) && plain && ref < 0x4000) {
            used[3] = 4 * point.Ref;
            cand[3] = Kept(4 * r * 65537u / U(point.Raw[arULo]));
        }
    }
    // Runs after the voltage branch, so for a point with both references the entries set here
    // replace those set there.
    if (WithVoltmeter(point.Kind) && ref2 > 4 && ref2 < 0xFFFF) {
        // About Ref2 / 4 * 65537, since Ref2 counts 1/16384 V while C0 and C2 work at 1/4096 V.
        // 1.076 V is 17629 and gives 288837943; divided by raw U_in 5330 that is a C0 of 54190.
        const uint32_t scaled = (r2 << 14) + (r2 >> 2);
        if (RawInWindow(in)) {
            used[0] = point.Ref2 >> 2;
            cand[0] = Kept(scaled / U(point.Raw[arUIn]));
        }
        if ((point.Setup & 0x40) == 0 && RawInWindow(hi) && ref2 > 0x8000) {
            used[2] = point.Ref2 >> 2;
            cand[2] = Kept(scaled / U(point.Raw[arUHi]));
        }
        if (RawInWindow(lo) && ref2 < 0xD000) {
            used[3] = point.Ref2;
            cand[3] = Kept(r2 * 65537u / U(point.Raw[arULo]));
        }
    }
    if (quantity == apkCurrent) {
        // Only with the load switched in and the current range selected.
        const bool loaded = (point.Setup & 0xE7) == 0x82;
        // Each branch undoes the shift CalcInputValues uses for its input, 15 for U_lo and 13 for
        // U_in; the two places have to change together.
        if (UlowOnInput) {
            if (ref > 16 && ref < 0xFF000) {
                used[1] = point.Ref;
                if (RawInWindow(lo) && loaded) cand[1] = Kept(((r << 15) + (r >> 1)) / U(point.Raw[arULo]));
            }
        } else if (ref > 256 && ref < 0xC000) {
            used[1] = point.Ref;
            if (in > 16 && in < 0x3FFF && loaded) cand[1] = Kept(((r << 13) + (r >> 3)) / U(point.Raw[arUIn]));
        }
    }
    if (quantity == apkResistance) {
        const double uHi = (U(point.Raw[arUHi]) * U(c[2]) >> 16) / 4096.0;
        const double uIn = (U(point.Raw[arUIn]) * U(c[0]) >> 16) / 4096.0;
        const double uLo = (U(point.Raw[arULo]) * U(c[3]) >> 16) / 16384.0;
        const double ohms = static_cast<double>(ref) * 0.25;
        if (ohms > 100 && uHi > 8 && uIn > 0.2 && uIn < uHi) {
            used[4] = point.Ref;
            cand[4] = KeptRounded((uHi - uIn) * ohms / (2 * uIn) / 0.25);
        }
        // Ref counts 0.25 Ω, so this is a quarter of the resistance, which answers the four times
        // finer U_lo in the Rt formula. For 1000 Ω it is 250, and uHi 10.526 with uLo 1.076 then
        // gives a C5 of 35130.
        const double ohmsLow = static_cast<double>(ref) * 0.0625;
        if (ohmsLow > 100 && ohmsLow < 4096 && uHi > 8 && uLo > 0.2 && uLo < 3.2 && uLo < uHi) {
            used[5] = 4 * point.Ref;
            cand[5] = KeptRounded((uHi - uLo) * ohmsLow / uLo / 0.0625);
        }
    }
}

void TTAnalogCalibration::RecalcCoefficients() {
    TTAnalogCoefficients set = CalibData.NewSet;
    std::array<int64_t, 6> sum{};
    std::array<int64_t, 6> count{};
    const auto counts = [](int32_t candidate) { return candidate > 0 && candidate < 0xFFFF; };
    const auto settle = [&](size_t m) { set[m] = count[m] ? static_cast<int32_t>(sum[m] / count[m]) : CalibData.DeviceSet[m]; };

    for (TTAnalogTestPoint& p : TestPoints) {
        if (!p.Used()) continue;
        CalcCandidates(p, set);
        for (size_t m = 0; m < 4; ++m) {
            if (!counts(p.Candidates[m])) continue;
            sum[m] += p.Candidates[m];
            ++count[m];
        }
    }
    // The resistance candidates are worked out with C0-C3 as they will be: those without a
    // candidate of their own take the device's value before, not after.
    for (size_t m = 0; m < 4; ++m) settle(m);
    for (TTAnalogTestPoint& p : TestPoints) {
        if (!p.Used()) continue;
        CalcCandidates(p, set);
        if (counts(p.Candidates[4])) {
            sum[4] += p.Candidates[4];
            ++count[4];
        }
        if (counts(p.Candidates[5])) {
            // Points in the middle of the low range weigh twice.
            const int64_t weight = p.Raw[arULo] > 0x3A00 && p.Raw[arULo] < 0xA000 ? 2 : 1;
            // Sum and count take the same weight: 35000 twice and 35300 once give 105300 / 3 =
            // 35100.
            sum[5] += weight * p.Candidates[5];
            count[5] += weight;
        }
    }
    settle(4);
    settle(5);
    set[6] = CalibData.DeviceSet[6];
    set[7] = CalibData.DeviceSet[7];
    CalibData.NewSet = set;

    // Cleared slots are included: their kind of -1 matches no branch of CalcCandidates, so they
    // end without candidates.
    for (TTAnalogTestPoint& p : TestPoints) {
        CalcCandidates(p, set);
        p.ValuesNew = CalcInputValues(p.Raw, set);
        p.ValuesDevice = CalcInputValues(p.Raw, CalibData.DeviceSet);
    }
}

int32_t TTAnalogCalibration::AddRefPoint(int32_t kind, int32_t setup, const TTAnalogRaw& raw, float ref2Value,
                                         float refValue) {
    const auto free = std::find_if(TestPoints.begin(), TestPoints.end(), [](const TTAnalogTestPoint& p) { return p.Kind < 1; });
    if (free == TestPoints.end()) return -1;
    TTAnalogTestPoint& p = *free;
    p = TTAnalogTestPoint{};
    p.Kind = kind;
    p.RefValue = refValue;
    p.Ref = ToValueUnits(refValue, ValueUnitsPerReference(kind));
    p.Ref2 = WithVoltmeter(kind) ? ToValueUnits(ref2Value, 16384) : 0;
    p.Setup = setup;
    p.Raw = raw;
    CalcCandidates(p, CalibData.NewSet);
    RecalcCoefficients();
    return static_cast<int32_t>(free - TestPoints.begin()) + 1;
}

void TTAnalogCalibration::ClearRefPoint(int32_t point) {
    if (point < 1 || point > kTAnalogPointCount) return;
    TestPoints[static_cast<size_t>(point - 1)] = TTAnalogTestPoint{};
}

void TTAnalogCalibration::SaveRefPoints() {
    if (!CalObject) return;
    for (int32_t n = 1; n <= kTAnalogPointCount; ++n) {
        const TTAnalogTestPoint& p = TestPoints[static_cast<size_t>(n - 1)];
        if (!p.Used()) {
            CalObject->DeleteSubChannel(-n);
            continue;
        }
        const TTAnalogRefPointValues values{p.Kind,           p.Ref,            p.Ref2,           p.Setup,
                                            p.Raw[arUHi], p.Raw[arULo], p.Raw[arUIn], p.Raw[arRef]};
        CalObject->SetSubChannel(-n, p.Kind, TAnalogRefPointText(values));
    }
}

void TTAnalogCalibration::LoadRefPoints() {
    // Done before the object is tested, so slots end up free without an object and where a text
    // cannot be read.
    TestPoints.fill(TTAnalogTestPoint{});
    if (!CalObject) return;
    for (int32_t n = 1; n <= kTAnalogPointCount; ++n) {
        const TTOLKSubChannel* sub = TTOLKSubChannel::Find(CalObject->SubChannel, -n);
        if (!sub) continue;
        const std::optional<TTAnalogRefPointValues> values = TAnalogReadRefPointText(sub->Popis);
        if (!values) continue;
        TTAnalogTestPoint& p = TestPoints[static_cast<size_t>(n - 1)];
        const TTAnalogRefPointValues& v = *values;
        p.Kind = v[0];
        p.Ref = v[1];
        p.Ref2 = v[2];
        p.Setup = v[3];
        p.Raw = {v[4], v[5], v[6], v[7]};
    }
}

void TTAnalogCalibration::LoadFactoryCoefficients() {
    if (!HasServiceMem()) return;
    // DeviceSet does not follow by itself; ReadDeviceCoefficients has to run before calculations
    // use these coefficients.
    const std::span<uint8_t> mem(CalObject->MemSlaveData);
    for (size_t i = 0; i < kTAnalogFactoryCoefficients.size(); ++i)
        WriteUIntLE(mem, kCoefficientsOffset + 2 * i, 2, kTAnalogFactoryCoefficients[i]);
}

void TTAnalogCalibration::AddDemoPoints() {
    // AddRefPoint takes the voltmeter reading before the main reference. The thirteen points need
    // as many free slots; those that find none are dropped.
    for (const TTAnalogDemoPoint& d : TAnalogDemoPoints())
        AddRefPoint(d.Kind, d.Setup, {d.UHi, d.ULo, d.UIn, 0}, d.SecondReference, d.Reference);
}

std::string TAnalogDeviationText(double value, double reference) {
    if (!(value > 0) || !(reference > 0)) return {};
    // A thousandth of the reference is a tenth of a percent: 9.96 against 10 gives -4 and the text
    // "-0,4".
    const double tenths = (value - reference) * 1000 / reference;
    // Far beyond any reading: no text rather than a number that does not fit.
    if (!(std::fabs(tenths) < 1e15)) return {};
    const int64_t p = DelphiRound(tenths);
    const int64_t magnitude = p < 0 ? -p : p;
    // The sign is written separately because -4 / 10 is 0 and would lose it.
    return (p < 0 ? "-" : "") + std::to_string(magnitude / 10) + "," + std::to_string(magnitude % 10);
}
