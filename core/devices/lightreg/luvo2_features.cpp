/*
 * Works out what a regulator device offers from its ID and firmware numbers. Luvo2Features walks a
 * rule table, builds a word from the first rule that fits, lets that rule's adjuster correct it
 * for firmware or variant, and masks the result. Nothing is cached, so each call reads the device
 * again. Luvo2FeatureNames turns such a word into readable text.
 */
#include "core/devices/lightreg/luvo2_features.h"

#include <array>
#include <string_view>

#include "core/model/element.h"

namespace {

// The position in this array is the bit number, so it must stay parallel to the lf2 constants; an
// empty name keeps the place of an unnamed or unused bit.
constexpr std::array<std::string_view, 32> kFeatureNames = {
    "PIREN0", "EN1",      "EN2",   "PIRTM", "TRIM",     "T1T3",    "PON", "TC",
    "PIR1",   "RL",       "BM39",  "LCORRNEW", "LIGHT2", "LCS",    "LCORROLD", "CORRSUN",
    "PGM",    "",         "",      "",      "",         "",        "",    "",
    "1xLR",   "",         "4xLR",  "DALIAC", "R1",      "R2",      "R29", "",
};

// What the firmware generation alone offers, by the firmware version.
uint32_t FirmwareBaseWord(int32_t fwVer) {
    // From version 265 on, lf2LCORRNEW replaces lf2LCORROLD; from 296 on, lf2R29 is added.
    if (fwVer < 265) return 0x24005061;
    if (fwVer <= 295) return 0x24001861;
    return 0x64001861;
}

using Adjust = void (*)(uint32_t& word, const TTOLKElement& device);

// Luvo2Features calls the adjuster without a null check, so a rule with nothing to correct needs
// this one.
void NoAdjust(uint32_t&, const TTOLKElement&) {}

void LcsNeedsFw16(uint32_t& word, const TTOLKElement& device) {
    if (device.FWVer < 16) word &= ~lf2LCS;
}

void LcsThenNoPir(uint32_t& word, const TTOLKElement& device) {
    LcsNeedsFw16(word, device);
    // Clears the eight lowest features, lf2PIREN0 to lf2TC, including those the base word brought
    // in: 0x24003861 becomes 0x24003800.
    word &= ~0xFFu;
}

void NoCorrSunOnVariant101(uint32_t& word, const TTOLKElement& device) {
    // The limit is exclusive: version 306 of variant 101 keeps the feature, 307 loses it.
    if (device.FWVer > 306 && device.FWVar == 101) word &= ~lf2CORRSUN;
}

void LcsAndCorrSun(uint32_t& word, const TTOLKElement& device) {
    LcsNeedsFw16(word, device);
    NoCorrSunOnVariant101(word, device);
}

void LcsAndBit17(uint32_t& word, const TTOLKElement& device) {
    LcsNeedsFw16(word, device);
    word |= lf2Bit17;
}

// The odd 4096-ID blocks of these families are the one-regulator variant.
void OneRegulatorBlocks(uint32_t& word, const TTOLKElement& device) {
    const int32_t block = device.IDwithFC() & 0xFFF000;
    const int32_t family = block & 0xFF0000;
    // ID 0x9E1234 lies in block 0x9E1000 and counts as one regulator; block 0x9E9000 has bit
    // 0x8000 set and keeps lf2FourLR. The 0x0707 devices share this adjuster but fail the family
    // test, so they gain only lf2Bit17.
    if ((family == 0x9E0000 || family == 0x9F0000) && (block & 0x1000) != 0 && (block & 0x8000) == 0) {
        word &= ~lf2FourLR;
        word |= lf2OneLR;
    }
    word |= lf2Bit17;
}

void CorrSunOnlyOnVariant103(uint32_t& word, const TTOLKElement& device) {
    if (device.FWVar != 103) word &= ~lf2CORRSUN;
}

void SingleRegulatorD4(uint32_t& word, const TTOLKElement& device) {
    CorrSunOnlyOnVariant103(word, device);
    // The base word always brings lf2FourLR, so it has to be removed here. The family is marked by
    // lf2Bit25, and lf2OneLR stays clear.
    word &= ~lf2FourLR;
    word |= lf2Bit25;
}

void PirTimeFromFw2(uint32_t& word, const TTOLKElement& device) {
    // The rules using this adjuster leave lf2PIRTM out of their bits, so the second firmware
    // version alone decides it.
    if (device.FW2Ver >= 0x430) word |= lf2PIRTM;
}

// One row: the device's full ID ANDed with idMask equals idValue. The word is the firmware
// base word (withBase) ORed with bits, then adjusted. The first matching row counts; a new
// variant is one more row.
struct FeatureRule {
    int32_t idMask;
    // Must have no bit outside idMask, or the rule can never match.
    int32_t idValue;
    bool withBase;
    uint32_t bits;
    Adjust adjust;
};

// Leaves out the lowest ID byte, so one value covers 256 IDs; kFamily covers 65536.
constexpr int32_t kExact = 0xFFFF00;
constexpr int32_t kFamily = 0xFF0000;

// Since the first match wins, a wide mask placed above a narrower one of the same family would
// hide it. IDs outside the listed blocks, such as 0xDB8000, match no rule and get word 0.
constexpr std::array kFeatureRules = {
    FeatureRule{kExact, 0x070000, true, 0x1B09B, LcsNeedsFw16},
    FeatureRule{kExact, 0x070100, true, 0x3000, LcsThenNoPir},
    FeatureRule{kExact, 0x070600, true, 0x3000, LcsThenNoPir},
    FeatureRule{kFamily, 0x9D0000, true, 0x3000, LcsThenNoPir},
    FeatureRule{kExact, 0x070200, true, 0x1B099, LcsAndCorrSun},
    FeatureRule{kExact, 0x070400, true, 0x1B099, LcsAndCorrSun},
    FeatureRule{kFamily, 0x980000, true, 0x1B099, LcsAndCorrSun},
    FeatureRule{kFamily, 0x990000, true, 0x1B099, LcsAndCorrSun},
    FeatureRule{kFamily, 0x9A0000, true, 0x1B099, LcsAndCorrSun},
    FeatureRule{kFamily, 0xD80000, true, 0x1B099, LcsAndCorrSun},
    FeatureRule{kFamily, 0xDA0000, true, 0x1B099, LcsAndCorrSun},
    FeatureRule{kExact, 0x070300, true, 0x3007, LcsAndBit17},
    FeatureRule{kExact, 0x070500, true, 0x3007, LcsAndBit17},
    FeatureRule{kFamily, 0x9B0000, true, 0x3007, LcsAndBit17},
    FeatureRule{kFamily, 0x9C0000, true, 0x3007, LcsAndBit17},
    FeatureRule{kExact, 0x070700, true, 0x3007 | lf2DALIAC, OneRegulatorBlocks},
    FeatureRule{kFamily, 0x9E0000, true, 0x3007 | lf2DALIAC, OneRegulatorBlocks},
    FeatureRule{kFamily, 0x9F0000, true, 0x3007 | lf2DALIAC, OneRegulatorBlocks},
    FeatureRule{kFamily, 0x920000, true, 0x1B099 | lf2DALIAC, NoCorrSunOnVariant101},
    FeatureRule{kFamily, 0x930000, true, 0x1B099 | lf2DALIAC, CorrSunOnlyOnVariant103},
    FeatureRule{kFamily, 0xD40000, true, 0x1B099, SingleRegulatorD4},
    FeatureRule{kFamily, 0x940000, false, 0x110101F1, PirTimeFromFw2},
    FeatureRule{kFamily, 0x950000, false, 0x110101F1, PirTimeFromFw2},
    FeatureRule{kFamily, 0x960000, false, 0x110101FB, NoAdjust},
    FeatureRule{kFamily, 0x970000, false, 0x11010171, NoAdjust},
    FeatureRule{0xFFF000, 0x1C0000, false, 0x21E57, NoAdjust},
    FeatureRule{0xFFF000, 0x1C4000, false, 0x21E57, NoAdjust},
    FeatureRule{0xFFF000, 0x1C8000, false, 0x21E57, NoAdjust},
    FeatureRule{0xFFF000, 0x1CC000, false, 0x21E57, NoAdjust},
    FeatureRule{0xFF8000, 0xDB0000, false, 0x23867, NoAdjust},
};

}  // namespace

uint32_t Luvo2Features(const TTOLKElement* Prvek, uint32_t Mask) {
    // A result of 0 can mean no device, no matching rule, or none of the masked features.
    if (!Prvek) return 0;
    const int32_t id = Prvek->IDwithFC() & 0xFFFF00;
    for (const FeatureRule& rule : kFeatureRules) {
        if ((id & rule.idMask) != rule.idValue) continue;
        // For family 0x9B with firmware 270, 0x24001861 | 0x3007 gives 0x24003867, and the
        // adjuster's lf2Bit17 makes it 0x24023867.
        uint32_t word = (rule.withBase ? FirmwareBaseWord(Prvek->FWVer) : 0) | rule.bits;
        rule.adjust(word, *Prvek);
        // The mask comes last, so the adjusters work on the full word whatever the caller asks
        // for.
        return word & Mask;
    }
    return 0;
}

std::string Luvo2FeatureNames(uint32_t Features) {
    std::string names;
    for (size_t bit = 0; bit < kFeatureNames.size(); ++bit) {
        // 0x24020000 has bits 17, 26 and 29 set and gives "[][4xLR][R2]".
        if ((Features >> bit) & 1u) {
            names += '[';
            names += kFeatureNames[bit];
            names += ']';
        }
    }
    return names;
}
