/*
 * Computes the correction pairs of a chosen generator and writes them into the device's correction
 * record. GenerateCorrTable finds or adds the record, settles the value at 100 %, then asks
 * Luvo2CorrPoint for one pair after another. Adding the record and writing points are reported
 * separately, since a record can be added and then receive no points.
 */
#include "core/devices/lightreg/luvo2_corr_table.h"

#include <cmath>

#include "core/model/device_floats.h"
#include "core/model/number_format.h"
#include "core/setup/cfg_rec_editor.h"

namespace {

// A correction as the device keeps it: a positive one in B, a negative one in A.
TLuvo2CorrPoint SignedPoint(double x) {
    if (x > 0) return {0, FloatToWordFloat(x)};
    return {FloatToWordFloat(-x), 0};
}

// The logarithmic dimming curve: percent of full light at level x (1..254).
double DimmingCurvePercent(double x) { return std::exp(std::log(10.0) * ((x - 1) / (253.0 / 3) - 1)); }

}  // namespace

TLuvo2CorrPoint Luvo2CorrPoint(int32_t GenType, double Value, int32_t i) {
    if (i < 0 || i >= kLuvo2CorrPoints) return {0, 0};
    const TLuvo2CorrPoint& def = kLuvo2DefaultCorrTable[static_cast<size_t>(i)];
    switch (GenType) {
    case cgtLinear:
        return SignedPoint(Value * i / 10);
    case cgtExponential:
    case cgtExponential55: {
        // The curve does not reach zero at its start (about 0.1 % or 0.4 %), so output 0 % is set
        // to no correction here.
        if (i == 0) return {0, 0};
        // Both scales end at 254, where the curve gives 100 %; at point 5 they stand at 127 and
        // 154, about 3.1 % and 6.5 %.
        const double x = GenType == cgtExponential ? i * 254.0 / 10 : i * 20.0 + 54;
        return SignedPoint(DimmingCurvePercent(x) * Value / 100);
    }
    case cgtDefault:
        return def;
    case cgtParametric: {
        // A Value of 205.9, half of 411.8, halves each difference of the default table.
        const double f = (WordFloatToFloat(def.B) - WordFloatToFloat(def.A)) / kLuvo2DefaultCorrValue * Value;
        return SignedPoint(f);
    }
    default:
        return {0, 0};
    }
}

TLuvo2CorrGenResult GenerateCorrTable(ICfgRecEditorPort& editor, TTOLKElement* Prvek, TTOLKCfgRecord::Head& CfgRec,
                                      bool IsNewLayout, int32_t GenType, const std::string& Value) {
    TLuvo2CorrGenResult result;
    if (GenType <= 0 || !IsNewLayout) return result;
    const int32_t type = static_cast<int32_t>(kLuvo2CorrRecType & 0xFF);
    const int32_t index = static_cast<int32_t>((kLuvo2CorrRecType >> 8) & 0xFF);
    TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(CfgRec, type, index);
    if (!rec) {
        rec = GetOrAddCfgRec(editor, Prvek, CfgRec, kLuvo2CorrRecMode, kLuvo2CorrRecType);
        result.RecordAdded = rec != nullptr;
    }
    // A type above the last generator still gets the record added, but no points.
    if (!rec || GenType > cgtParametric) return result;
    double v = kLuvo2DefaultCorrValue;
    if (GenType != cgtDefault) {
        v = 0;
        if (!TryStrToFloat(Value.substr(0, Value.find(' ')), v)) v = 0;
    }
    // Written as a negation so that a NaN also ends here.
    if (!(v < -0.001 || v > 0.001)) return result;
    for (int32_t i = 0; i < kLuvo2CorrPoints; ++i) {
        // Points run upwards, so the first that does not fit ends the loop.
        if (rec->GetDataLen() < 4 * i + 4) break;
        const TLuvo2CorrPoint p = Luvo2CorrPoint(GenType, v, i);
        rec->SetData(4 * i, static_cast<uint8_t>(p.A));
        rec->SetData(4 * i + 1, static_cast<uint8_t>(p.A >> 8));
        rec->SetData(4 * i + 2, static_cast<uint8_t>(p.B));
        rec->SetData(4 * i + 3, static_cast<uint8_t>(p.B >> 8));
        rec->Change = true;
        ++result.PointsWritten;
    }
    return result;
}
