#pragma once
#include <array>
#include <cstdint>
#include <string>

// The values of the light-sensor page's correction calculation. Roles: [0] a sensor value,
// [1] first sensor (LS1), [2] second sensor (LS2), [3] actual light, [5] and [6] correction
// factors 2 and 3, [7] measured part, [8] own-luminaire part, [9] difference part, [10] the
// chosen sensor value, [11] the reference light the user entered, [12] the computed
// correction, [13] the reference ratio, [14] and [15] shares in percent.
struct TLIGHTCORRREC {
    std::array<float, 16> LightSingle{};
};

// Every value 1.0.
void LightCorrInit(TLIGHTCORRREC& Rec);
// Works the record out from its inputs. Sel >= 0 picks the sensor value; below 0 value [0]
// with Flag and [1] without. Flag also counts the difference of the two sensors in.
void LightCorrCalc(TLIGHTCORRREC& Rec, bool Flag, int32_t Sel);
// Value Index as number text, with its unit when asked; "?" for an index beyond the record.
std::string LightCorrText(const TLIGHTCORRREC& Rec, int32_t Index, bool WithUnit);
