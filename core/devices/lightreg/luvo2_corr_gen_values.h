#pragma once
#include <string>

#include "core/setup/typed_value.h"

// The values of the correction-table generator: the correction at 100 % output, typed, or in
// measurement mode worked out as the reference light less the measured light. Each typed text is
// taken here: a number beyond what the table can hold is kept as the nearest and said, a text that
// is no number leaves its value missing (kNoValue).
class TLuvo2CorrGenValues {
public:
    // Stands for a value whose text is no number; any value above kValidAbove is a number.
    static constexpr double kNoValue = -65000;
    static constexpr double kValidAbove = -32000;
    // The most light a 16-bit device float holds: the table stores each correction as one, so a
    // larger one would be cut unseen.
    static constexpr double kLightMax = 16380;

    static bool Valid(double value) { return value > kValidAbove; }

    // At opening: the correction offered (the grid's last one; "0" when empty) and the light last
    // measured, offered in measurement mode.
    void Open(const std::string& initValue100, const std::string& actMeasure);
    // Measurement mode from now on: the correction is worked out, none until both lights are there.
    void StartMeasuring();
    bool Measuring() const { return measuring_; }

    // The correction typed, -16380..16380; its text becomes NewValue (the nearest, when kept).
    TTypedOutcome TakeValue(const std::string& text);
    // The lights of measurement mode, 0..16380 lx each.
    TTypedOutcome TakeMeasured(const std::string& text);
    TTypedOutcome TakeReference(const std::string& text);

    double Measured = kNoValue;
    double Reference = kNoValue;
    double Delta = kNoValue;
    // What the dialog returns for the generator: the value's text as the value field shows it.
    std::string NewValue;

private:
    TTypedOutcome TakeLight(const std::string& text, double& light);
    void Compute();
    bool measuring_ = false;
};
