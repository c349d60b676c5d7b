/*
 * Checks how a device's capability word is built from its ID and firmware, and how such a word is
 * turned into bracketed names. The table tests pass their rows through one helper, which fills a
 * new device and asks for the unmasked word, so a surplus bit fails a case just as a missing one
 * does. Many expected words are a base word chosen by firmware with bits added or removed by ID
 * family; others are fixed words. The mask, the missing device and the names are tested
 * separately.
 */
#include "core/devices/lightreg/luvo2_features.h"

#include <gtest/gtest.h>

#include "core/devices/lightreg/element_luvo2.h"

namespace VORNA_UNITY_ID {

namespace {

struct FeatureCase {
    int32_t id;
    int32_t fwVer;
    int32_t fwVar;
    int32_t fw2Ver;
    uint32_t word;
};

// The full mask lets every bit through, and a new device per call keeps one row's settings out of
// the next.
uint32_t FeaturesOf(const FeatureCase& c) {
    TTOLKElementLuvo2 device;
    device.ID = c.id;
    device.FWVer = c.fwVer;
    device.FWVar = c.fwVar;
    device.FW2Ver = c.fw2Ver;
    return Luvo2Features(&device, 0xFFFFFFFF);
}

// Each boundary is tested on both sides. From 265 on, bit 14 (LCORROLD) gives way to bit 11
// (LCORRNEW); from 296 on, bit 30 (R29) joins.
TEST(Luvo2Features, FirmwareVersionSwitchesTheBaseWordAtItsThreeBoundaries) {
    // Family 0x9B adds PIREN0, EN1, EN2, LIGHT2, LCS and bit 17 to the base word.
    const uint32_t extra = 0x3007 | lf2Bit17;
    const FeatureCase cases[] = {
        {0x9B0100, 264, 0, 0, 0x24005061 | extra},
        {0x9B0100, 265, 0, 0, 0x24001861 | extra},
        {0x9B0100, 295, 0, 0, 0x24001861 | extra},
        {0x9B0100, 296, 0, 0, 0x64001861 | extra},
    };
    for (const FeatureCase& c : cases) EXPECT_EQ(FeaturesOf(c), c.word) << "FWVer " << c.fwVer;
}

TEST(Luvo2Features, VariantRulesOfTheIdRanges) {
    // Traced for 0x9E3456: 0x24001861 | 0x3007 is 0x24003867, DALIAC (bit 27) and bit 17 make it
    // 0x2C023867, and the one-regulator variant sets bit 24 and clears bit 26, which gives
    // 0x29023867.
    const FeatureCase cases[] = {
        // Odd 4096-ID blocks of 0x9E/0x9F are the one-regulator variant.
        {0x9E3456, 275, 0, 0, (0x24001861 | 0x3007 | lf2DALIAC | lf2Bit17 | lf2OneLR) & ~lf2FourLR},
        {0x9E2456, 275, 0, 0, 0x24001861 | 0x3007 | lf2DALIAC | lf2Bit17},
        // PIRTM of families 0x94/0x95 follows the second firmware version.
        {0x940100, 300, 0, 0x42F, 0x110101F1},
        {0x940100, 300, 0, 0x430, 0x110101F1 | lf2PIRTM},
        // Only four 4096-ID blocks of 0x1C count.
        {0x1C2000, 300, 0, 0, 0},
        {0x1C4010, 300, 0, 0, 0x21E57},
        {0xDB7F00, 0, 0, 0, 0x23867},
        {0xDB8000, 0, 0, 0, 0},
        // LCS needs firmware 16; 0x070100 clears the PIR bits 0..7.
        {0x070100, 15, 0, 0, (0x24005061 | 0x1000) & ~0xFFu},
        // CORRSUN of the 0x98 family goes on variant 101 after firmware 306.
        {0x980100, 307, 101, 0, (0x64001861 | 0x1B099) & ~lf2CORRSUN},
        {0x980100, 307, 100, 0, 0x64001861 | 0x1B099},
        {0xD40100, 300, 103, 0, (0x64001861 | 0x1B099 | lf2Bit25) & ~lf2FourLR},
        {0x123400, 300, 0, 0, 0},
    };
    for (const FeatureCase& c : cases)
        EXPECT_EQ(FeaturesOf(c), c.word) << std::hex << "ID " << c.id << " got " << FeaturesOf(c);
}

// One case per row of the capability table, with the row's own rules switched both ways.
TEST(Luvo2Features, EveryRowOfTheTable) {
    constexpr uint32_t F = 0x24001861;    // firmware 275
    constexpr uint32_t F29 = 0x64001861;  // firmware from 296
    // Rows with firmware 0 expect a fixed word, with no firmware base in it. Rows with firmware 15
    // lack LCS. In the 0x93 rows variant 101 drops CORRSUN already at firmware 275, while 0xDA
    // keeps it at 306. The last two IDs belong to no row and give 0.
    const FeatureCase cases[] = {
        {0x070000, 275, 0, 0, F | 0x1B09B},
        {0x070012, 15, 0, 0, 0x24005061 | (0x1B09B & ~lf2LCS)},
        {0x070100, 275, 0, 0, (F | 0x3000) & ~0xFFu},
        {0x070600, 275, 0, 0, (F | 0x3000) & ~0xFFu},
        {0x9D1234, 275, 0, 0, (F | 0x3000) & ~0xFFu},
        {0x070200, 275, 0, 0, F | 0x1B099},
        {0x070400, 15, 0, 0, 0x24005061 | (0x1B099 & ~lf2LCS)},
        {0x990000, 275, 0, 0, F | 0x1B099},
        {0x9A8000, 275, 0, 0, F | 0x1B099},
        {0xD80100, 307, 101, 0, (F29 | 0x1B099) & ~lf2CORRSUN},
        {0xDA0100, 306, 101, 0, F29 | 0x1B099},
        {0x070300, 275, 0, 0, F | 0x3007 | lf2Bit17},
        {0x070500, 15, 0, 0, 0x24005061 | 0x1007 | lf2Bit17},
        {0x9C0000, 275, 0, 0, F | 0x3007 | lf2Bit17},
        {0x070700, 275, 0, 0, F | 0x3007 | lf2DALIAC | lf2Bit17},
        {0x9E9000, 275, 0, 0, F | 0x3007 | lf2DALIAC | lf2Bit17},  // 0x9E9000 is no one-regulator block
        {0x9F7FFF, 275, 0, 0, (F | 0x3007 | lf2DALIAC | lf2Bit17 | lf2OneLR) & ~lf2FourLR},
        {0x9F6000, 275, 0, 0, F | 0x3007 | lf2DALIAC | lf2Bit17},
        {0x920000, 307, 101, 0, (F29 | 0x1B099 | lf2DALIAC) & ~lf2CORRSUN},
        {0x920000, 307, 103, 0, F29 | 0x1B099 | lf2DALIAC},
        {0x930000, 275, 103, 0, F | 0x1B099 | lf2DALIAC},
        {0x930000, 275, 101, 0, (F | 0x1B099 | lf2DALIAC) & ~lf2CORRSUN},
        {0xD40100, 300, 101, 0, (F29 | 0x1B099 | lf2Bit25) & ~(lf2FourLR | lf2CORRSUN)},
        {0x950000, 0, 0, 0x430, 0x110101F1 | lf2PIRTM},
        {0x950000, 0, 0, 0x42F, 0x110101F1},
        {0x960000, 0, 0, 0, 0x110101FB},
        {0x970000, 0, 0, 0, 0x11010171},
        {0x1C0FFF, 0, 0, 0, 0x21E57},
        {0x1C8000, 0, 0, 0, 0x21E57},
        {0x1CCABC, 0, 0, 0, 0x21E57},
        {0x1C1000, 0, 0, 0, 0},
        {0xDB0000, 0, 0, 0, 0x23867},
        {0x070800, 275, 0, 0, 0},
        {0x910000, 275, 0, 0, 0},
    };
    for (const FeatureCase& c : cases)
        EXPECT_EQ(FeaturesOf(c), c.word) << std::hex << "ID " << c.id << " got " << FeaturesOf(c);
}

TEST(Luvo2Features, MaskAndMissingDevice) {
    TTOLKElementLuvo2 device;
    device.ID = 0x9E2456;
    device.FWVer = 275;
    // Firmware 275 is below 296, so the device lacks R29 and only R2 passes the mask.
    EXPECT_EQ(Luvo2Features(&device, lf2R2 | lf2R29), lf2R2);
    EXPECT_EQ(Luvo2Features(nullptr, 0xFFFFFFFF), 0u);
}

TEST(Luvo2Features, NamesInBitOrderWithUnnamedBitsEmpty) {
    EXPECT_EQ(Luvo2FeatureNames(0), "");
    // A set bit adds one pair of brackets, empty when it has no name; a clear bit adds nothing. So
    // bit 17 shows as [] while the gaps between the other bits leave no trace.
    EXPECT_EQ(Luvo2FeatureNames(lf2PIREN0 | lf2Bit17 | lf2OneLR | lf2R29), "[PIREN0][][1xLR][R29]");
    EXPECT_EQ(Luvo2FeatureNames(0x80000000u | lf2PGM), "[PGM][]");
    // All 32 bits give 32 pairs, which pins the position of each name.
    EXPECT_EQ(Luvo2FeatureNames(0xFFFFFFFFu),
              "[PIREN0][EN1][EN2][PIRTM][TRIM][T1T3][PON][TC][PIR1][RL][BM39][LCORRNEW][LIGHT2][LCS][LCORROLD]"
              "[CORRSUN][PGM][][][][][][][][1xLR][][4xLR][DALIAC][R1][R2][R29][]");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
