/*
 * Turns the texts of the generator dialog into numbers and keeps the correction in step with them.
 * A typed correction goes through TakeValue; the two lights go through TakeLight, which stores the
 * number and then calls Compute. Until StartMeasuring has run, Compute returns at once and a typed
 * correction stands; afterwards a change of either light replaces both Delta and NewValue.
 */
#include "core/devices/lightreg/luvo2_corr_gen_values.h"

#include <algorithm>
#include <string_view>

#include "core/model/number_format.h"

namespace {

bool Blank(std::string_view text) {
    // The cast matters where char is signed: bytes of accented letters would be negative and count
    // as blank.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

double NumberOr(const std::string& text, double none) {
    double value = 0;
    return TryStrToFloat(text, value) ? value : none;
}

// A number for a field of min..max: held as typed, or as the nearest end and said.
TTypedOutcome TakeInRange(const std::string& text, double min, double max, double& value) {
    double typed = 0;
    if (!TryStrToFloat(text, typed)) {
        value = TLuvo2CorrGenValues::kNoValue;
        return TypedNotRead(text, false);
    }
    value = std::clamp(typed, min, max);
    // Exact comparison works because clamp returns the typed number itself inside the range; 20000
    // becomes 16380 and is reported.
    if (value == typed) return {};
    return TypedKept(text, FloatToAutoStrFine(min), FloatToAutoStrFine(max), FloatToAutoStrFine(value));
}

}  // namespace

void TLuvo2CorrGenValues::Open(const std::string& initValue100, const std::string& actMeasure) {
    NewValue = initValue100.empty() ? "0" : initValue100;
    Delta = NumberOr(NewValue, kNoValue);
    Measured = NumberOr(actMeasure, kNoValue);
    Reference = kNoValue;
}

void TLuvo2CorrGenValues::StartMeasuring() {
    measuring_ = true;
    Compute();
}

TTypedOutcome TLuvo2CorrGenValues::TakeValue(const std::string& text) {
    // An empty field gives no value and has nothing to say: OK waits for one.
    if (Blank(text)) {
        NewValue = text;
        Delta = kNoValue;
        return {};
    }
    const TTypedOutcome outcome = TakeInRange(text, -kLightMax, kLightMax, Delta);
    // A text that is no number stays in NewValue as typed, so validity must be read from Delta.
    NewValue = outcome.Take == TTypedTake::Kept ? outcome.Shown : text;
    return outcome;
}

TTypedOutcome TLuvo2CorrGenValues::TakeLight(const std::string& text, double& light) {
    TTypedOutcome outcome;
    if (Blank(text)) light = kNoValue;
    else outcome = TakeInRange(text, 0, kLightMax, light);
    Compute();
    return outcome;
}

TTypedOutcome TLuvo2CorrGenValues::TakeMeasured(const std::string& text) { return TakeLight(text, Measured); }

TTypedOutcome TLuvo2CorrGenValues::TakeReference(const std::string& text) { return TakeLight(text, Reference); }

void TLuvo2CorrGenValues::Compute() {
    if (!measuring_) return;
    // The sentinel must not enter the subtraction: 500 - (-65000) = 65500 would pass Valid.
    const bool both = Valid(Reference) && Valid(Measured);
    Delta = both ? Reference - Measured : kNoValue;
    NewValue = both ? FloatToAutoStrFine(Delta) : std::string();
}
