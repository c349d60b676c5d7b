/*
 * Holds the table that drives the calibration's reference steps and looks entries up by point kind
 * or by protocol state. It also checks a typed reference against an entry's range.
 */
#include "core/devices/transmitters/tanalog_ref_types.h"

#include <array>

#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/model/number_format.h"

namespace {

constexpr std::array<TTAnalogRefType, 5> kRefTypes{{
    {apkVoltage, 256, 1, false, false, 0x0040, 1, 0.5, 12, 0, 0, avUIn},
    {apkCurrent, 512, 2, true, false, 0x8040, 2, 1, 22, 0, 0, avIIn},
    {apkResistance, 768, 3, false, true, 0x4040, 3, 100, 12000, 0, 0, avR},
    {apkResistance | apkVoltmeter, 1024, 3, false, true, 0x4040, 19, 100, 12000, 0.2, 10, avR},
    {apkCurrent | apkVoltmeter, 1280, 2, true, false, 0x8040, 2, 1, 22, 0.1, 3.2, avIIn},
}};

}  // namespace

std::span<const TTAnalogRefType> TAnalogRefTypes() { return kRefTypes; }

const TTAnalogRefType* TAnalogRefTypeOfKind(int32_t kind) {
    for (const TTAnalogRefType& t : kRefTypes)
        if (t.Kind == kind) return &t;
    return nullptr;
}

const TTAnalogRefType* TAnalogRefTypeOfState(int32_t state) {
    // The start states lie 256 apart, so the groups of four never overlap: 513 belongs to the
    // entry starting at 512.
    for (const TTAnalogRefType& t : kRefTypes)
        if (state >= t.StartState && state <= t.StartState + 3) return &t;
    return nullptr;
}

float TAnalogReadReference(std::string_view text, double min, double max) {
    double value = 0;
    // -1 can mark a failure because the table's ranges all begin above 0; the negated test also
    // turns away a NaN.
    if (!TryStrToFloat(text, value) || !(value >= min && value <= max)) return -1;
    return static_cast<float>(value);
}
