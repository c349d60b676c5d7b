#include "core/model/time_codes.h"

#include <gtest/gtest.h>

#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(TimeCodes, TableRunsFromHalfASecondTo105Minutes) {
    const struct {
        int index;
        int32_t tenths;
    } entries[] = {{0, 5},       {1, 10},      {10, 100},    {11, 120},    {12, 150},   {13, 200},
                   {33, 1200},   {34, 1300},   {39, 1800},   {40, 1950},   {63, 5400},  {64, 5700},
                   {85, 12000},  {86, 12600},  {111, 27600}, {112, 28800}, {118, 36000}, {119, 39000},
                   {127, 63000}, {128, 0},     {-1, 0}};
    for (const auto& e : entries) EXPECT_EQ(TimeTableTenths(e.index), e.tenths) << e.index;
    for (int i = 1; i < 128; ++i) EXPECT_GT(TimeTableTenths(i), TimeTableTenths(i - 1)) << i;
}

TEST(TimeCodes, CodeToTenthsByMode) {
    const struct {
        uint8_t code;
        int mode;
        int32_t tenths;
    } cases[] = {
        {1, 0, 10},      {127, 0, 63000}, {0, 0, 77},      {0, 2, 77},       {200, 1, 81000},
        {150, 2, 22},    {150, 0, 650},   {128, 2, 0},     {191, 2, 63},     {192, 2, 57000},
        {255, 2, 630000}, {255, 1, 630000}, {255, 0, 63000}, {150, 3, 6500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeCodeToTenths(c.code, c.mode, 77), c.tenths) << int(c.code) << " mode " << c.mode;
}

TEST(TimeCodes, TenthsToCodePicksExactThenNearestEntry) {
    const struct {
        int64_t tenths;
        int mode;
        uint8_t code;
    } cases[] = {
        {0, 0, 0},        {1000, 0, 29},    {1010, 0, 29},  {1040, 0, 30},   {1025, 0, 30},  // a tie goes up
        {30, 2, 3},       {33, 2, 161},     {33, 0, 3},     {63, 2, 191},    {64, 2, 6},
        {70000, 0, 127},  {700000, 1, 255}, {63000, 1, 127}, {63001, 1, 194}, {630000, 1, 255},
        {66000, 1, 195}, {64400, 1, 194}, {64600, 1, 195},  {60000, 2, 126},  {3, 0, 0},      {8, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TenthsToTimeCode(c.tenths, c.mode), c.code) << c.tenths << " mode " << c.mode;
}

TEST(TimeCodes, EveryCodeComesBackUnchanged) {
    for (int code = 1; code < 256; ++code) {
        for (int mode : {1, 2}) {
            const auto tenths = TimeCodeToTenths(static_cast<uint8_t>(code), mode, 0);
            const auto back = TenthsToTimeCode(tenths, mode);
            // 128 (0 tenths) and the scaled entries below the table's end have a plainer code;
            // half a second is entry 0, whose code reads as "not set".
            if (tenths == 0 || tenths == 5 || (code >= 128 && tenths <= 63000 && !(mode == 2 && code < 192))) continue;
            EXPECT_EQ(TimeCodeToTenths(back, mode, 0), tenths) << code << " mode " << mode;
        }
    }
}

class DurationTexts : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override { Ctx().decimalSeparator = GetParam(); }
    std::string Local(std::string s) const {
        for (auto& ch : s)
            if (ch == '.') ch = GetParam();
        return s;
    }
};

TEST_P(DurationTexts, SecondsToTimeText) {
    const struct {
        double seconds;
        int decimals;
        bool unit;
        const char* text;
    } cases[] = {
        {75.5, 1, false, "1:15.5"},   {3725, 0, false, "1:02:05"}, {9.25, 2, true, "9.25 s"},
        {3725, 2, true, "1:02:05"},   {3600, 1, false, "1:00:00"}, {3605.5, 1, false, "1:00:05.5"},
        {60, 1, true, "1:00"},      {0, 1, true, "0 s"},         {-5, 1, false, "0"},
        {605.25, 2, false, "10:05.25"}, {12.5, 0, false, "13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondsToTimeText(c.seconds, c.decimals, c.unit), Local(c.text)) << c.seconds;
}

TEST_P(DurationTexts, SecondsToText) {
    EXPECT_EQ(SecondsToText(0, 2), "0");
    EXPECT_EQ(SecondsToText(-1, 2), "0");
    EXPECT_EQ(SecondsToText(2.345, 1), Local("2.3"));
    EXPECT_EQ(SecondsToText(12.5, 0), "13");
}

INSTANTIATE_TEST_SUITE_P(Separators, DurationTexts, ::testing::Values('.', ','));

TEST(TimeCodes, TenthsToDurationText) {
    EXPECT_EQ(TenthsToDurationText(36005, true, 5), "1h0m0s500ms");
    EXPECT_EQ(TenthsToDurationText(36005, true, 2), "1h0m");
    EXPECT_EQ(TenthsToDurationText(36005, false, 2), " 1 h 0 m");
    EXPECT_EQ(TenthsToDurationText(864000 + 615, true, 9), "1d0h1m1s500ms");
    EXPECT_EQ(TenthsToDurationText(5, true, 0), "500ms") << "at least one part";
    EXPECT_EQ(TenthsToDurationText(0, true, 5), "");
}

TEST(TimeCodes, StepTimeValueGrowsWithTheValue) {
    const struct {
        uint32_t value;
        uint32_t unit;
        uint32_t up;
        uint32_t down;
    } cases[] = {
        {100, 1, 102, 98}, {10, 1, 11, 9},      {45, 1, 46, 44},     {500, 1, 505, 495},
        {1000, 1, 1005, 975}, {2000, 1, 2010, 1950}, {5000, 1, 5040, 4920}, {1, 1, 2, 0},
        {61, 1, 62, 58},   // rounded down to a multiple of the step
        {300, 10, 310, 290}, {7, 0, 8, 6},  // a zero unit steps by one
    };
    for (const auto& c : cases) {
        uint32_t v = c.value;
        EXPECT_TRUE(StepTimeValue(v, c.unit, true));
        EXPECT_EQ(v, c.up) << c.value << " up";
        v = c.value;
        StepTimeValue(v, c.unit, false);
        EXPECT_EQ(v, c.down) << c.value << " down";
    }
}

TEST(TimeCodes, TimeOfDayInMilliseconds) {
    EXPECT_EQ(TimeToMsOfDay(0.5), 43200000);
    EXPECT_EQ(TimeToMsOfDay(45000.25), 21600000);
    EXPECT_EQ(TimeToMsOfDay(-1.25), 21600000);
    const TDateTime t = SecMsToTime(3725, 1250);
    EXPECT_EQ(TimeToMsOfDay(t), 3726250);
    EXPECT_EQ(SecMsToTime(86399, 999), *EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(SecMsToTime(86399, 1000), 0.0);
}

TEST(TimeCodes, TextToSecondsReadsHoursMinutesAndSeconds) {
    const struct {
        const char* text;
        bool ok;
        double seconds;
    } cases[] = {
        {"1:30", true, 90},  {"2:00:05", true, 7205}, {"45", true, 45},   {"45:", true, 45},
        {"1:30:", true, 90}, {"1:1.5", true, 61.5},   {"a:5", false, 0},  {"", false, 0},
        {":", false, 0},     {"1::2", false, 0},      {"1:2:3:4", false, 0}, {"1:2:x", false, 0},
    };
    for (const auto& c : cases) {
        double seconds = -1;
        EXPECT_EQ(TextToSeconds(c.text, seconds), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(seconds, c.ok ? c.seconds : -1) << c.text;
    }
    Ctx().decimalSeparator = ',';
    double seconds = 0;
    EXPECT_TRUE(TextToSeconds("1:2,5", seconds));
    EXPECT_DOUBLE_EQ(seconds, 62.5);
    EXPECT_TRUE(TextToSeconds("0,5 s", seconds));
    EXPECT_DOUBLE_EQ(seconds, 0.5);
}

// A time below a minute is shown with its unit, and taken back so: with or without the blank,
// in either case; another unit, a unit after an "h:m:s" form, or a unit alone is not a time.
TEST(TimeCodes, TextToSecondsTakesTheUnitTimesAreShownWith) {
    const struct {
        const char* text;
        bool ok;
        double seconds;
    } cases[] = {
        {"10 s", true, 10},   {"10s", true, 10},      {"10.5 S", true, 10.5}, {" 10 s ", true, 10},
        {"-5 s", true, -5},   {"1e1 s", true, 10},    {"s", false, 0},        {"1:30 s", false, 0},
        {"10 sec", false, 0}, {"10 x", false, 0},     {"5 m s", false, 0},    {"10 s s", false, 0},
        {"800 ms", false, 0}, {"2 min", false, 0},
    };
    for (const auto& c : cases) {
        double seconds = -1;
        EXPECT_EQ(TextToSeconds(c.text, seconds), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(seconds, c.ok ? c.seconds : -1) << c.text;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
