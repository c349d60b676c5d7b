/*
 * Splits the actual light into a measured part, a sensor-difference part and the remainder, and
 * derives a correction factor from the entered reference light; the inputs and results share one
 * array, so later steps read what earlier ones wrote.
 */
#include "core/devices/lightreg/light_corr.h"

#include <cmath>

#include "core/model/number_format.h"

void LightCorrInit(TLIGHTCORRREC& Rec) { Rec.LightSingle.fill(1.0f); }

void LightCorrCalc(TLIGHTCORRREC& Rec, bool Flag, int32_t Sel) {
    auto& v = Rec.LightSingle;
    float s = Flag ? v[0] : v[1];
    if (Sel >= 0 && Sel < static_cast<int32_t>(v.size())) s = v[static_cast<size_t>(Sel)];
    v[10] = s;
    // The device takes the correction in steps of 1/128.
    v[12] = s > 1 ? static_cast<float>(static_cast<double>(DelphiRound(static_cast<double>(v[11]) / s * 128)) / 128)
                  : v[6];
    v[7] = v[6] * s;
    v[9] = Flag ? -std::fabs(v[1] - v[2]) * v[5] : 0.0f;
    v[8] = v[3] - v[9] - v[7];
    if (v[3] > 0) {
        v[14] = v[8] * 100 / v[3];
        v[15] = std::fabs(v[9] * 100 / v[3]);
        v[13] = v[11] / v[3];
    } else {
        v[14] = 0;
        v[15] = 0;
        v[13] = v[6];
    }
}

std::string LightCorrText(const TLIGHTCORRREC& Rec, int32_t Index, bool WithUnit) {
    if (Index < 0 || Index > 15) return "?";
    std::string s = FloatToAutoStrFine(Rec.LightSingle[static_cast<size_t>(Index)]);
    if (WithUnit) s += Index <= 11 ? " lx" : Index <= 13 ? " x" : " %";
    return s;
}
