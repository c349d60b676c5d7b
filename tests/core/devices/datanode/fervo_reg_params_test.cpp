// The floor-heating regulator's parameters in its relay's configuration: what each track bar reads
// and writes, the texts beside them, and configurations too short for them.
#include "core/devices/datanode/fervo_reg_params.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Relay type, power-on kept, offline after 3600 s, floor limit 25.00 °C, offline -0.50 °C,
// hysteresis 0.50 °C, 1500 W, fallback every 3600 s at 25 % with bit 7 of byte 13 set.
const Bytes kFull = {17, 0x20, 0x00, 0x0E, 0x10, 0x09, 0xC4, 0xFF, 0xCE, 50, 15, 0x0E, 0x10, 0x99, 0x00};

TEST(FervoRegParams, EachBarReadsItsBytesAndShowsItsUnit) {
    const TFervoRegParams p = TFervoRegParams::Of(kFull);
    struct Case {
        TFervoBar bar;
        int32_t value;
        int32_t position;
        const char* text;
    };
    const Case cases[] = {
        {TFervoBar::OfflineTime, 3600, 3600, "3600 s"},
        {TFervoBar::FloorLimit, 2500, 250, "25.0 \u00B0C"},
        {TFervoBar::OfflineTemp, -50, 0, "-0.5 \u00B0C"},  // below the bar: clipped, the value kept
        {TFervoBar::Hysteresis, 50, 5, "0.5 \u00B0C"},
        {TFervoBar::Load, 15, 15, "1500 W"},
        {TFervoBar::FloorErrPeriod, 3600, 60, ""},
        {TFervoBar::DutyCycle, 25, 25, "25 %"},  // bit 7 is no part of the duty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.Value(c.bar), c.value) << static_cast<int>(c.bar);
        EXPECT_EQ(p.Position(c.bar, false), c.position) << static_cast<int>(c.bar);
        EXPECT_EQ(FervoBarText(c.bar, p), c.text) << static_cast<int>(c.bar);
    }
    EXPECT_EQ(p.PwrOn(), true);
    // The offline time starts at 1200 s, or at 60 s in debug mode.
    const TFervoRegParams shortTime = TFervoRegParams::Of({17, 0, 0, 0x00, 0x78});
    EXPECT_EQ(shortTime.Position(TFervoBar::OfflineTime, false), 1200);
    EXPECT_EQ(shortTime.Position(TFervoBar::OfflineTime, true), 120);
}

TEST(FervoRegParams, TemperaturesShowTenthsAndHundredthsOnlyWhenThere) {
    const std::pair<int32_t, const char*> cases[] = {
        {2550, "25.5 \u00B0C"}, {2555, "25.55 \u00B0C"}, {-50, "-0.5 \u00B0C"}, {0, "0.0 \u00B0C"},
        {-5, "-0.05 \u00B0C"},  {2505, "25.05 \u00B0C"}, {-32768, "-327.68 \u00B0C"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(FervoTempText(t), text) << t;
}

TEST(FervoRegParams, AMovedBarWritesItsBytesAndLeavesTheOthers) {
    struct Case {
        TFervoBar bar;
        int32_t position;
        size_t at;
        Bytes bytes;
    };
    const Case cases[] = {
        {TFervoBar::OfflineTime, 7200, 3, {0x1C, 0x20}},
        {TFervoBar::FloorLimit, 250, 5, {0x09, 0xC4}},
        {TFervoBar::OfflineTemp, 1000, 7, {0x27, 0x10}},
        {TFervoBar::Hysteresis, 25, 9, {250}},
        {TFervoBar::Load, 23, 10, {23}},
        {TFervoBar::FloorErrPeriod, 1080, 11, {0xFD, 0x20}},
        {TFervoBar::DutyCycle, 100, 13, {0x80 | 100}},  // bit 7 kept
        {TFervoBar::DutyCycle, 0, 13, {0x80}},
    };
    for (const Case& c : cases) {
        TFervoRegParams p = TFervoRegParams::Of(kFull);
        ASSERT_TRUE(p.SetPosition(c.bar, c.position));
        Bytes config = kFull;
        p.WriteTo(config, true);
        Bytes expected = kFull;
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<long>(c.at));
        EXPECT_EQ(config, expected) << static_cast<int>(c.bar) << " at " << c.position;
    }
}

TEST(FervoRegParams, WritingBackSetsThePowerOnBitAndKeepsBytesBeyondTheCopy) {
    Bytes config = kFull;
    config.insert(config.end(), {0xAB, 0xCD});  // beyond the 15 bytes the regulator uses
    const TFervoRegParams p = TFervoRegParams::Of(config);
    EXPECT_EQ(p.Length(), TFervoRegParams::kMaxBytes);
    p.WriteTo(config, false);
    EXPECT_EQ(config[0], 17) << "the message type is untouched";
    EXPECT_EQ(config[1], 0x00);
    EXPECT_EQ(config[15], 0xAB);
    EXPECT_EQ(config[16], 0xCD);
    p.WriteTo(config, true);
    EXPECT_EQ(config[1], 0x20);
}

TEST(FervoRegParams, AShortConfigurationIsNeverReadOrWrittenPastItsEnd) {
    for (const Bytes& config : {Bytes{17, 0x20, 0x00}, Bytes{17}, Bytes{}}) {
        TFervoRegParams p = TFervoRegParams::Of(config);
        for (int b = 0; b < static_cast<int>(kFervoBarCount); ++b) {
            const auto bar = static_cast<TFervoBar>(b);
            EXPECT_EQ(p.Value(bar), std::nullopt);
            EXPECT_EQ(p.Position(bar, false), std::nullopt);
            EXPECT_FALSE(p.SetPosition(bar, 5)) << "nothing to write into";
            if (bar != TFervoBar::FloorErrPeriod) {
                EXPECT_EQ(FervoBarText(bar, p), "?");
            }
        }
        EXPECT_EQ(p.PwrOn().has_value(), config.size() > 1);
        Bytes written = config;
        p.WriteTo(written, false);
        EXPECT_EQ(written.size(), config.size());
        if (config.size() > 1) {
            EXPECT_EQ(written[1], 0x00);
        }
    }
    // The offline time is there, the floor limit's second byte is not.
    const TFervoRegParams partial = TFervoRegParams::Of({17, 0, 0, 0x0E, 0x10, 0x09});
    EXPECT_EQ(partial.Value(TFervoBar::OfflineTime), 3600);
    EXPECT_EQ(partial.Value(TFervoBar::FloorLimit), std::nullopt);
}

TEST(FervoRegParams, TheFallbackLabelTellsTheDutyTheHeatingTimeAndThePeriod) {
    LoadEnglishWith("");
    const std::string text = FervoFallbackText(nullptr, TFervoRegParams::Of(kFull));
    EXPECT_EQ(text, "Heats 25 % of the time: 15:00 in every 1:00:00");
    // Without the duty byte nothing is made up.
    const std::string partial = FervoFallbackText(nullptr, TFervoRegParams::Of(Bytes(kFull.begin(), kFull.begin() + 13)));
    EXPECT_EQ(partial, "Heats ? of the time: ? in every 1:00:00");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
