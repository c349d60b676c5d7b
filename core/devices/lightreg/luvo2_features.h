#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;

// The capability word of a second-generation regulator device: one bit per feature the
// firmware and the hardware variant offer. The device keeps the same layout in its own
// feature word (configuration header bytes 24..27).
enum : uint32_t {
    lf2PIREN0 = 1u << 0,
    lf2EN1 = 1u << 1,
    lf2EN2 = 1u << 2,
    lf2PIRTM = 1u << 3,
    lf2TRIM = 1u << 4,
    lf2T1T3 = 1u << 5,
    lf2PON = 1u << 6,
    lf2TC = 1u << 7,
    lf2PIR1 = 1u << 8,
    lf2RL = 1u << 9,
    lf2BM39 = 1u << 10,
    lf2LCORRNEW = 1u << 11,
    lf2LIGHT2 = 1u << 12,
    lf2LCS = 1u << 13,
    lf2LCORROLD = 1u << 14,
    lf2CORRSUN = 1u << 15,
    lf2PGM = 1u << 16,
    lf2Bit17 = 1u << 17,  // unnamed, set for some variants
    lf2OneLR = 1u << 24,  // one regulator ("1xLR")
    lf2Bit25 = 1u << 25,  // unnamed, set for some variants
    lf2FourLR = 1u << 26, // four regulators ("4xLR")
    lf2DALIAC = 1u << 27, // DALI application controller behind the regulators
    lf2R1 = 1u << 28,
    lf2R2 = 1u << 29,
    lf2R29 = 1u << 30,
};

// The capability word of the device ANDed with mask; 0 for nullptr.
uint32_t Luvo2Features(const TTOLKElement* Prvek, uint32_t Mask);
// The names of the set bits in bit order, each in brackets ("[]" for an unnamed bit); empty for 0.
std::string Luvo2FeatureNames(uint32_t Features);
