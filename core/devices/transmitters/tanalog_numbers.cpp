/*
 * Works out which numbers a channel's setup fields may hold and fits typed text into such a range.
 * The channel's value configuration picks the path: the input's full scale as it is, the line
 * through A and B, or the Y values of a table; where none of these gives a bound, the output limit
 * stands. The field ranges are derived from that output range, and the typed number is then
 * clamped to the range the caller passes in. The shadow is read and never changed.
 */
#include "core/devices/transmitters/tanalog_numbers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_object_config.h"
#include "core/devices/transmitters/tanalog_setup_shadow.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kChannels = kTAnalogChannelCount;
constexpr int32_t kPrecision = 8;

// With a negative A the converted full scale is the lower end: A = -2, B = 10 and a full scale of
// 5 give 10 and 0, ordered to 0..10.
TTAnalogNumberRange Ordered(double a, double b) { return {std::min(a, b), std::max(a, b)}; }

// Within the output limit, so that a single holds both ends.
TTAnalogNumberRange Limited(TTAnalogNumberRange r) {
    // Clamping both ends to the same limits keeps Min at or below Max, which std::clamp needs of
    // the range later.
    r.Min = std::clamp(r.Min, -kTAnalogOutputLimit, kTAnalogOutputLimit);
    r.Max = std::clamp(r.Max, -kTAnalogOutputLimit, kTAnalogOutputLimit);
    return r;
}

// The input's measuring range in its unit; none for an input without a known quantity.
std::optional<double> InputFullScale(int32_t inputType) {
    const TTAnalogRawScale scale = TAnalogRawScale(inputType);
    if (scale.UnitsPerCount <= 0) return std::nullopt;
    return scale.FullScale * scale.UnitsPerCount;
}

// The outputs a table gives: its points' Y, the device holding the first and the last beyond them.
std::optional<TTAnalogNumberRange> TableRange(const TTAnalogCfgMem& mem, int32_t table) {
    // Stays empty when the table has no points; the caller then falls back to the output limit.
    std::optional<TTAnalogNumberRange> range;
    for (int32_t i = 0; i < mem.TableCount(table); ++i) {
        const std::optional<TTAnalogTablePoint> point = mem.Point(table, i);
        if (!point) break;
        const double y = point->Y;
        range = range ? TTAnalogNumberRange{std::min(range->Min, y), std::max(range->Max, y)} : TTAnalogNumberRange{y, y};
    }
    return range;
}

std::string Shown(double value) { return SingleToEditText(static_cast<float>(value), kPrecision); }

}  // namespace

TTAnalogNumberRange TAnalogOutputRange(const TTAnalogSetupShadow& shadow, int32_t ch) {
    if (ch < 0 || ch >= kChannels) return {};
    const TTAnalogValueConfig value(shadow.ObjConfig[static_cast<size_t>(ch)]);
    const std::optional<double> fullScale = InputFullScale(value.InputType());
    switch (value.Transform()) {
    case atrNone:
        if (fullScale) return Limited({0, *fullScale});
        break;
    case atrFunction:
        if (fullScale) {
            const double a = shadow.CfgMem.Param(ch, apMultiplierA);
            const double b = shadow.CfgMem.Param(ch, apAddendB);
            return Limited(Ordered(b, a * *fullScale + b));
        }
        break;
    case atrTable1:
    case atrTable2:
        // The difference is the table's index, 0 for atrTable1.
        if (const std::optional<TTAnalogNumberRange> table = TableRange(shadow.CfgMem, value.Transform() - atrTable1))
            return Limited(*table);
        break;
    default: break;
    }
    return {};
}

// Its cases must stay in step with those of TAnalogOutputRange that read CfgMem.
bool TAnalogOutputRangeReadsConfigMemory(const TTAnalogSetupShadow& shadow, int32_t ch) {
    if (ch < 0 || ch >= kChannels) return false;
    switch (TTAnalogValueConfig(shadow.ObjConfig[static_cast<size_t>(ch)]).Transform()) {
    case atrFunction:
    case atrTable1:
    case atrTable2: return true;
    default: return false;
    }
}

TTAnalogNumberRange TAnalogNumberRange(const TTAnalogSetupShadow& shadow, int32_t ch, TTAnalogNumber n) {
    const TTAnalogNumberRange output = TAnalogOutputRange(shadow, ch);
    const double span = output.Max - output.Min;
    switch (n) {
    // An output of 4..20 has a span of 16: the correction gets -16..16 and the hysteresis 0..16.
    // An unbounded output has a span of 20000000, which Limited cuts back to 10000000.
    case anCorrection: return Limited({-span, span});
    case anHysteresis: return Limited({0, span});
    case anCmpLow:
    case anCmpHigh:
    case anPercLow:
    case anPercTop: return output;
    default: return {};
    }
}

float TAnalogNumberHeld(double typed, const TTAnalogNumberRange& range) {
    // Clamped before the cast, so that the narrowing starts from a value a single can hold.
    return static_cast<float>(std::clamp(typed, range.Min, range.Max));
}

TTypedOutcome TakeTAnalogNumber(std::string_view text, const TTAnalogNumberRange& range, float& value) {
    double typed = 0;
    if (!TryStrToFloat(text, typed)) return TypedNotRead(text, false);
    const double nearest = std::clamp(typed, range.Min, range.Max);
    value = TAnalogNumberHeld(typed, range);
    if (nearest != typed) return TypedKept(text, Shown(range.Min), Shown(range.Max), Shown(value));
    // The device keeps a single: a number with more digits than it holds is said, not rounded unseen.
    double held = 0;
    // Compared through the shown text: 0.1 held as a single and widened again no longer equals the
    // typed 0.1.
    if (TryStrToFloat(Shown(value), held) && held == typed) return {};
    return {TTypedTake::Kept,
            StrReplace(StrReplace(LngText(nullptr, "TANALOG/Analog/Config/NumberRounded"), "%2", Shown(value), true), "%1",
                       text, true)};
}
