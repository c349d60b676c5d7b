/*
 * Decodes service memory images of a device into counters, temperatures, timers and a status
 * report. Device builds an element holding a service image and a base memory image, and a
 * TTOLKServisMem reads both through the element pointer. The tests go from a complete image to
 * short, cut and absent ones, where fallback values take the place of data.
 */
#include "core/model/servis_mem.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/model/element.h"
#include "core/platform/date_time.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Version 1, header of 8 bytes, two application counters, two output timers, then the
// shadow ID and the write timer.
const Bytes kFullImage = {
    0x18, 0x22, 0x55, 0xEC, 0x46, 0xF6, 0x3C, 0x32,  // header: limits 85 -20 70 -10 60 50
    0x0A, 0x00, 0x07, 0x00,                          // 10 cold starts, 7 good starts
    0x2D, 0xFB, 0x1E, 0x00,                          // T1MAX 45, T1MIN -5, T2MAX 30, T2MIN 0
    0x5A, 0x00, 0x00, 0xDC, 0x05, 0x00,              // overheated 90 min, running 1500 min
    0x3B, 0x00, 0x00, 0xFF, 0xFF, 0xFF,              // output timers 59 and the overflow value
    0x0C, 0x00, 0x2C, 0x01,                          // counters 12 and 300
    0xAB, 0xCD, 0x01, 0x2C,                          // shadow ID, write timer 300 s
};

// The default base image of 32 zero bytes counts as holding no service data, so tests that leave
// it out get the report's notice instead of a second data block.
std::unique_ptr<TTOLKElement> Device(Bytes servis, Bytes base = Bytes(32, 0)) {
    auto e = std::make_unique<TTOLKElement>();
    e->MemServis.Mem = std::move(servis);
    e->MemServis.ReadDate = CalendarToDateTime({2026, 3, 4, 5, 6, 7, 0});
    e->MemBase.Mem = std::move(base);
    e->MemBase.ReadDate = CalendarToDateTime({2026, 3, 4, 15, 16, 17, 0});
    return e;
}

}  // namespace

TEST(ServisMem, StatusTextOfAFullImage) {
    Bytes base(32, 0);
    // Values in this copy are stored high byte first: 0x22 0x39 is 8761 hours, one 365-day year
    // and one hour. The counters and timers of the service image are stored low byte first.
    const Bytes copy = {0x80, 0x22, 0x39, 0x00, 0x64, 0x28, 0xF8, 0x23};  // 8761 h run, 100 h hot
    std::copy(copy.begin(), copy.end(), base.begin());
    auto e = Device(kFullImage, base);
    TTOLKServisMem sm(e.get());
    // Used is 32 of 36 bytes because the shadow ID and write timer are not counted: 8 header, 14
    // base, 6 timer and 4 counter bytes. The percentages are 7 of 10 starts and 90 of 1500
    // minutes.
    const std::string golden =
        "SERVISMEM: Size/Used [B]: 36 / 32   read: 04.03.2026 05:06:07\r\n"
        "HEADER: 182255EC46F63C32\r\n"
        "> VER/HSIZE/ACC/AOTC: 1 / 8 / 2 / 2\r\n"
        "> T1URV/T1LRV/T2URV/T2LRV/T1C/T2C [\u00B0C]: 85 / -20 / 70 / -10 / 60 / 50\r\n"
        "BASE: 0A0007002DFB1E005A0000DC0500\r\n"
        "> ColdStart: 10x\r\n"
        "> OKRunStart(after 15min): 7x   (70%)\r\n"
        "> T1MAX/T1MIN: 45 \u00B0C / -5 \u00B0C\r\n"
        "> T2MAX/T2MIN: 30 \u00B0C / 0 \u00B0C\r\n"
        "> OverTemp [min]: 1h30min  (0x00005A)  (6%)\r\n"
        "> DeviceRun [min]: 1d1h0min  (0x0005DC)\r\n"
        "EXTENDED: 3B0000FFFFFF0C002C01ABCD012C\r\n"
        "> ActiveOutput1 [min]: 59min  (0x00003B)\r\n"
        "> ActiveOutput2 [min]: more then 31y335d20h15min!  (0xFFFFFF)\r\n"
        "> AppCounter1: 12x (0x000C)\r\n"
        "> AppCounter2: 300x (0x012C)\r\n"
        "ShadowID_M/ShadowID_L  0xAB / 0xCD\r\n"
        "TimerWriteServiceMemory = 0x012C (5min0s)\r\n"
        "\r\n"
        "\r\n"
        "BASEMEM: Otisk servisnich dat.   read: 04.03.2026 15:16:17\r\n"
        "Data: 802239006428F823\r\n"
        "> DeviceRun [h]: 1y0d1h  (0x2239)\r\n"
        "> OverTemp [h]: 4d4h  (0x0064)  (1%)\r\n"
        "> T1MAX/T1MIN: 40 \u00B0C / -8 \u00B0C\r\n"
        "> T2MAX: 35 \u00B0C\r\n"
        "\r\n";
    EXPECT_EQ(sm.GetStatusString(0), golden);
    EXPECT_EQ(sm.GetStartCounterString(0), "Start:7/10");
}

TEST(ServisMem, ShortOrMissingImages) {
    // Four bytes cannot hold the announced header of 8, so the image is treated as absent and the
    // counters read -1.
    auto e = Device(Bytes{0x18, 0x22, 0, 0});
    TTOLKServisMem sm(e.get());
    EXPECT_EQ(sm.Update(), 0);
    EXPECT_EQ(sm.GetStatusString(0),
              "Pamet SERVIS neni dostupna!\r\n\r\n\r\nPamet BASEMEM neobsahuje servisni data.\r\n");
    EXPECT_EQ(sm.GetStartCounterString(0), "Start:-1/-1");

    TTOLKServisMem none(nullptr);
    EXPECT_EQ(none.Update(), 0);
    EXPECT_EQ(none.GetStatusString(0).substr(0, 27), "Pamet SERVIS neni dostupna!");
}

TEST(ServisMem, ShortHeaderReadsDefaultLimitsAndCutImageReadsNothing) {
    // Header of 2 bytes, three output timers announced but the image ends inside the first.
    auto e = Device(Bytes{0x12, 0x03, 1, 0, 2, 0, 0xF6, 5, 6, 7, 1, 0, 0, 2, 0, 0, 9});
    TTOLKServisMem sm(e.get());
    // The announced data would take 2 + 14 + 9 = 25 bytes, so the used size is limited to the 17
    // present.
    EXPECT_EQ(sm.Update(), 17);
    EXPECT_EQ(sm.UsedSize, 17);
    std::vector<int> limits;
    // A 2-byte header has no room for the six limits, so each selector returns its own default.
    for (int sel = -1002; sel >= -1007; --sel) limits.push_back(sm.GetTemperature(sel));
    EXPECT_EQ(limits, (std::vector<int>{127, -128, 127, -128, -128, -128}));
    EXPECT_EQ(sm.GetCounter(-1009), 1);
    // Selectors name a field, not its place: -1012 finds T1MAX at offset 6 here, behind the short
    // header and two 2-byte counters. Its 0xF6 is -10 as a signed byte.
    EXPECT_EQ(sm.GetTemperature(-1012), -10);
    EXPECT_EQ(sm.GetTimer(-1021), 2);
    // A timer that is announced but cut off reads -1, while one that was never announced reads 0.
    // Callers cannot treat the two alike.
    EXPECT_EQ(sm.GetTimer(-2000), -1) << "past the end";
    EXPECT_EQ(sm.GetTimer(-2003), 0) << "beyond the announced timers";
    EXPECT_EQ(sm.GetCounter(-3000), -1) << "no counters announced";
    EXPECT_EQ(sm.GetTemperature(-1500), 0);
    EXPECT_EQ(sm.GetCounter(-5), -1);
    const std::string text = sm.GetStatusString(0);
    // The report still lists the announced third timer, with the -1 of a failed read.
    EXPECT_NE(text.find("> ActiveOutput3 [min]: -1min"), std::string::npos) << text;
    EXPECT_EQ(text.find("ShadowID"), std::string::npos);
}

TEST(ServisMem, ValueTexts) {
    // The text conversions work from their arguments, so no element is needed.
    TTOLKServisMem sm(nullptr);
    EXPECT_EQ(sm.Timer2Str(1500, 1), "1d1h0min");
    EXPECT_EQ(sm.Timer2Str(59, 1), "59min");
    // A year counts as 365 days, or 525600 minutes.
    EXPECT_EQ(sm.Timer2Str(525600 + 12 * 1440 + 3 * 60 + 7, 1), "1y12d3h7min");
    // The largest 24-bit value means the timer has overflowed, so the text says "more then"
    // instead of giving an exact time.
    EXPECT_EQ(sm.Timer2Str(0xFFFFFF, 3), "more then 31y335d20h15min! ");
    EXPECT_EQ(sm.Timer2Str(75, 0x10 | 0x20 | 4), "75 min (0x00004B)");
    EXPECT_EQ(TTOLKServisMem::TimerH2Str(8761, 1), "1y0d1h");
    EXPECT_EQ(TTOLKServisMem::TimerH2Str(0xFFFF, 1), "more then 7y175d15h!");
    EXPECT_EQ(TTOLKServisMem::TimerH2Str(30, 0x10 | 0x20), "30 hod");
    EXPECT_EQ(sm.Temperature2Str(0xF6, 1), "-10");
    EXPECT_EQ(sm.Temperature2Str(0xF6, 7), "-10 \u00B0C (0xF6)");
    EXPECT_EQ(sm.Counter2Str(12, 7), "12x (0x000C)");
}

}  // namespace VORNA_UNITY_ID
