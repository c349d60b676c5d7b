// The light-sensor page's correction arithmetic and its value texts.
#include "core/devices/lightreg/light_corr.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

namespace {

TEST(LightCorr, InitSetsEveryValueToOne) {
    TLIGHTCORRREC rec;
    LightCorrInit(rec);
    for (float v : rec.LightSingle) EXPECT_EQ(v, 1.0f);
}

TEST(LightCorr, ProposesTheCorrectionInStepsOf128th) {
    TLIGHTCORRREC rec;
    LightCorrInit(rec);
    auto& v = rec.LightSingle;
    v[0] = 250;   // the sensor
    v[1] = 300;   // LS1
    v[2] = 260;   // LS2
    v[3] = 500;   // actual light
    v[5] = 0.5f;  // factor 2
    v[6] = 1.25f; // factor 3
    v[11] = 400;  // the reference the user measured
    LightCorrCalc(rec, true, -1);
    EXPECT_EQ(v[10], 250) << "with the flag the sensor value [0] is chosen";
    EXPECT_FLOAT_EQ(v[12], 205.0f / 128) << "400 / 250 = 1.6 = 204.8 / 128";
    EXPECT_FLOAT_EQ(v[7], 312.5f);
    EXPECT_FLOAT_EQ(v[9], -20.0f) << "-|300 - 260| x 0.5";
    EXPECT_FLOAT_EQ(v[8], 500 + 20 - 312.5f);
    EXPECT_FLOAT_EQ(v[14], 207.5f * 100 / 500);
    EXPECT_FLOAT_EQ(v[15], 4.0f);
    EXPECT_FLOAT_EQ(v[13], 0.8f);

    // Without the flag LS1 is measured and the sensors' difference does not count.
    LightCorrCalc(rec, false, -1);
    EXPECT_EQ(v[10], 300);
    EXPECT_EQ(v[9], 0);
    EXPECT_FLOAT_EQ(v[12], 171.0f / 128) << "400 / 300 x 128 = 170.67";
    // An explicit choice wins; a sensor value of 1 or less proposes factor 3 itself.
    v[2] = 0.5f;
    LightCorrCalc(rec, true, 2);
    EXPECT_EQ(v[10], 0.5f);
    EXPECT_EQ(v[12], 1.25f);
    // No actual light: no shares, the ratio is factor 3.
    v[3] = 0;
    LightCorrCalc(rec, false, -1);
    EXPECT_EQ(v[14], 0);
    EXPECT_EQ(v[15], 0);
    EXPECT_EQ(v[13], 1.25f);
}

TEST(LightCorr, TextsCarryTheUnitOfTheirRole) {
    TLIGHTCORRREC rec;
    LightCorrInit(rec);
    rec.LightSingle[11] = 400;
    rec.LightSingle[12] = 1.6f;
    rec.LightSingle[14] = 41.5f;
    struct Case {
        int32_t index;
        bool unit;
        const char* text;
    };
    for (const Case c : {Case{11, true, "400.00 lx"}, Case{11, false, "400.00"}, Case{12, true, "1.6000 x"},
                         Case{13, true, "1.00000 x"}, Case{14, true, "41.500 %"}, Case{15, true, "1.00000 %"},
                         Case{16, true, "?"}, Case{-1, false, "?"}})
        EXPECT_EQ(LightCorrText(rec, c.index, c.unit), c.text) << c.index;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
