/*
 * Checks the diagnostic logger without a device: the tests build memory images by hand and put
 * them straight into the data object. One group checks how header fields and ring bytes become
 * samples, including damaged headers; another checks the cursor that walks the samples as rows and
 * columns; a third covers the texts and the period scale. The last group drives the manager, which
 * keeps one data object per device and lets the kernel's hooks reach only the active one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "core/radio/diag_log_manager.h"
#include "core/radio/diag_log_show.h"
#include "core/radio/diag_log_texts.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// The device diagnostic logger's data (memory 9 image and command block), the manager's list
// and kernel hooks, and the cursor over the samples.

namespace {

// A logger header as the device reports it, followed by a ring of `ring` bytes.
struct Header {
    // The sources sampled, one byte per sample each. The default of two sources and a 200-byte
    // ring makes 100 samples.
    std::vector<uint8_t> sources{0x10, 0x12};
    int period = 100;
    int count = 100;
    int delay = 0;
    int trigger = 0;
    int results = 0;
    int state = 2;
    int ring = 200;
    int write = 0;
    int triggerAt = 0;
    // Bytes the image really holds (default: header and ring).
    int length = -1;
};

// Stores the low 16 bits with the low byte first, the order in which the header keeps its words.
void Word(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Fills an image: each ring byte holds its ring position (mod 256), live values $A0 + i.
void Load(TTolkDiagLogData& d, const Header& h) {
    const int length = h.length >= 0 ? h.length : 40 + h.ring;
    std::vector<uint8_t> b(static_cast<size_t>(length));
    for (size_t i = 40; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i - 40);
    if (b.size() >= 40) {
        std::fill(b.begin(), b.begin() + 40, 0);
        for (size_t i = 0; i < h.sources.size() && i < 8; ++i) b[i] = h.sources[i];
        Word(b, 8, h.period);
        Word(b, 10, h.count);
        b[12] = static_cast<uint8_t>(h.delay);
        b[15] = static_cast<uint8_t>(h.trigger);
        Word(b, 16, h.results);
        b[19] = static_cast<uint8_t>(h.state);
        Word(b, 26, h.ring);
        Word(b, 28, h.write);
        Word(b, 30, h.triggerAt);
        // Live values sit in the last 8 header bytes, apart from the ring, and are marked A0 to A7
        // so that they cannot be mistaken for low ring positions.
        for (size_t i = 0; i < 8; ++i) b[32 + i] = static_cast<uint8_t>(0xA0 + i);
    }
    d.DiagLogMem.Mem = b;
    d.DiagLogMem.Length = length;
    // Marks the whole image as read. Tests of partial reads lower this afterwards.
    d.FinMemSize = length;
}

// Counting stops at the first zero, so 10 12 00 44 45 gives a sample size of 2 although sources
// follow the gap. Sample index -1 asks for the live values, which do not depend on that size.
TEST(DiagLogData, SampleSizeCountsLeadingSources) {
    TTolkDiagLogData d(nullptr);
    Header h;
    h.sources = {0x10, 0x12, 0x00, 0x44, 0x45};
    Load(d, h);
    EXPECT_EQ(d.GetSourceType(-1), 2);
    EXPECT_EQ(d.GetSourceType(3), 0x44) << "the code is there, only not sampled";
    EXPECT_EQ(d.RingSamples(), 100) << "200 ring bytes of 2-byte samples";
    EXPECT_EQ(d.GetSampleValue(0, 3, true), 0) << "a source past the sample size has no samples";
    EXPECT_EQ(d.GetSampleValue(-1, 3, true), 0xA3) << "live values of every channel";
    h.sources = {};
    Load(d, h);
    EXPECT_EQ(d.GetSourceType(-1), 0);
    h.sources = {1, 2, 3, 4, 5, 6, 7, 8};
    Load(d, h);
    EXPECT_EQ(d.GetSourceType(-1), 8);
}

// The start is the write offset if the ring is full (100 results of 2 bytes in 200), otherwise the
// trigger offset. The delay is then taken off in whole samples and the result wrapped into the
// ring: 4 - 5 x 2 = -6 becomes 194, and 1000 becomes 0.
TEST(DiagLogData, RingStartFollowsFullnessTriggerAndDelay) {
    struct Case {
        const char* name;
        int results, write, triggerAt, delay;
        int firstByte;  // ring position of sample 0
    };
    const Case cases[] = {
        {"full: the oldest sample is at the write offset", 100, 60, 10, 0, 60},
        {"not full: from the trigger sample", 50, 60, 10, 0, 10},
        {"a delay moves the start back", 50, 60, 30, 5, 20},
        {"back past the ring's start wraps", 50, 60, 4, 5, 194},
        {"full with a delay", 100, 60, 10, 3, 54},
        {"offsets beyond the ring wrap", 50, 0, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        TTolkDiagLogData d(nullptr);
        Header h;
        h.results = c.results;
        h.write = c.write;
        h.triggerAt = c.triggerAt;
        h.delay = c.delay;
        Load(d, h);
        EXPECT_EQ(d.GetSampleValue(0, 0, true), c.firstByte) << c.name;
        EXPECT_EQ(d.GetSampleValue(0, 1, true), c.firstByte + 1) << c.name;
        EXPECT_EQ(d.GetSampleValue(100, 0, true), c.firstByte) << c.name << ": sample 100 is sample 0 again";
        // The index wraps as well: from start 194, sample 3 lies at 200, which is ring position 0.
        EXPECT_EQ(d.GetSampleValue(3, 0, true), (c.firstByte + 6) % 200) << c.name;
    }
}

TEST(DiagLogData, SamplesOnlyOnceTheWholeRingIsRead) {
    TTolkDiagLogData d(nullptr);
    Header h;
    h.results = 20;
    h.triggerAt = 8;
    Load(d, h);
    // One byte short of the full 240. The third argument decides whether that matters: with true
    // the sample reads as 0, with false the byte is returned anyway. 239 of 240 is 99.6 percent,
    // shown cut down to 99.
    d.FinMemSize = 40 + 199;
    EXPECT_EQ(d.GetSampleValue(0, 0, true), 0);
    EXPECT_EQ(d.GetSampleValue(0, 0, false), 8);
    EXPECT_EQ(d.GetResultCountRead(), 0);
    EXPECT_EQ(d.GetStateString(true), "STOP (Read 99%)");
    d.FinMemSize = 240;
    EXPECT_EQ(d.GetResultCountRead(), 20);
    EXPECT_EQ(d.GetStateString(true), "STOP");
    EXPECT_EQ(d.GetSampleValue(0, 0, true), 8);
}

// A header comes from outside and may claim anything. A ring or sample size of 0 must not be
// divided by, and offsets taken from the header must not lead past the bytes really held.
TEST(DiagLogData, BadHeadersReadAsZeroNeverOutsideTheImage) {
    struct Case {
        const char* name;
        Header h;
    };
    Header zeroRing;
    zeroRing.ring = 0;
    zeroRing.results = 5;
    Header noSources;
    noSources.sources = {};
    noSources.results = 5;
    Header ringPastImage;
    // The header claims 4000 ring bytes while the image holds only 200, so a check against the
    // header alone would let reads run past the end.
    ringPastImage.ring = 4000;
    ringPastImage.length = 240;
    ringPastImage.results = 4000;
    ringPastImage.count = 4000;
    Header shortImage;
    shortImage.length = 16;
    const Case cases[] = {{"ring size 0", zeroRing},
                          {"sample size 0", noSources},
                          {"ring past the image", ringPastImage},
                          {"image shorter than the header", shortImage}};
    for (const Case& c : cases) {
        TTolkDiagLogData d(nullptr);
        Load(d, c.h);
        // Claims far more bytes read than there are, so that the read progress cannot hide the
        // bounds checks: the zeros must come from the checks of the image itself.
        d.FinMemSize = 0xFFFF;
        for (int s = 0; s < 300; s += 7) EXPECT_EQ(d.GetSampleValue(s, 0, true), 0) << c.name;
        EXPECT_EQ(d.GetResultCountRead(), 0) << c.name;
        TTolkDiagLogShow show(&d);
        show.Update();
        EXPECT_EQ(show.ValueRowCount, 0) << c.name;
        for (int r = 0; r < 4; ++r) EXPECT_EQ(show.MoveTo(r, 0) == -1 || show.actValRAWStr == "?", true) << c.name;
    }
    TTolkDiagLogData d(nullptr);
    Load(d, zeroRing);
    EXPECT_EQ(d.RingSamples(), 0);
    // The ring size is 0 here, so the image has just 40 bytes and the four from 38 would need two
    // more.
    EXPECT_EQ(d.GetValue(38, 4), 0u) << "a word running past the end";
    EXPECT_EQ(d.GetValueWord(-1), 0u);
}

// The time is (row - delay) x period, so rows before the trigger are negative: (2 - 5) x 100 =
// -300. A period with FF in its high byte is a synchronised mode, and FF08 counts as 20 ms per
// row, giving 60 for row 3.
TEST(DiagLogShow, RowsAreSpacedByThePeriod) {
    struct Case {
        int period;
        int delay;
        int row;
        int time;
    };
    const Case cases[] = {{0xFF08, 0, 3, 60}, {0x0064, 0, 3, 300}, {0x0064, 5, 2, -300}, {0xFF08, 10, 10, 0}};
    for (const Case& c : cases) {
        TTolkDiagLogData d(nullptr);
        Header h;
        h.period = c.period;
        h.delay = c.delay;
        h.results = 100;
        Load(d, h);
        TTolkDiagLogShow show(&d);
        show.Update();
        ASSERT_EQ(show.MoveTo(c.row, 1), c.row * 100 + 1);
        EXPECT_EQ(show.actTime, c.time) << c.period;
        EXPECT_EQ(show.actTimeStr, std::to_string(c.time));
    }
}

// Three sources in a 30-byte ring make 10 rows, of which 4 are recorded, starting at ring position
// 3. Row 3, column 2 is therefore byte 3 + 3 x 3 + 2 = 14.
TEST(DiagLogShow, WalksTheReadRowsAndMarksTheRest) {
    TTolkDiagLogData d(nullptr);
    Header h;
    h.sources = {0x10, 0x12, 0x30};
    h.ring = 30;
    h.count = 10;
    h.results = 4;
    h.triggerAt = 3;
    Load(d, h);
    TTolkDiagLogShow show(&d);
    show.Update();
    EXPECT_EQ(show.ValueColCount, 3);
    EXPECT_EQ(show.ValueRowMax, 10);
    EXPECT_EQ(show.ValueRowCount, 4);
    // The shift binds tighter than the or: the source code goes into the high byte and the column
    // number into the low one, 0x3002.
    EXPECT_EQ(show.ValueSourceType[2], 2 | 0x30 << 8);
    EXPECT_EQ(show.ValueSourceName[0], "TEMP1 (Cpu) [stC]");
    std::vector<std::string> raw;
    int steps = 0;
    // NextValue goes through the columns of a row and then on to the next row. Rows that were not
    // recorded are visited too, and only the end of the ring gives a negative position.
    for (int at = show.MoveTo(0, 0); at >= 0; at = show.NextValue()) {
        raw.push_back(show.actValRAWStr);
        ++steps;
    }
    EXPECT_EQ(steps, 30) << "every column of every row of the ring";
    EXPECT_EQ(raw[0], "3");
    EXPECT_EQ(raw[11], "14") << "row 3, column 2";
    EXPECT_EQ(raw[12], "?") << "row 4 was not recorded";
    EXPECT_EQ(show.actTimeStr, "!") << "past the ring the cursor is invalid";
    ASSERT_EQ(show.MoveTo(1, 0), 100);
    EXPECT_EQ(show.actValStr, "6");
    EXPECT_EQ(show.NextRow(), 200);
    EXPECT_EQ(show.NextCol(), 201);
    EXPECT_EQ(show.MoveTo(0, 3), -1);
    EXPECT_EQ(show.GetTimeLimit(false), 0);
    // The upper limit is the full 10 rows x 100 ms, not just the 4 rows recorded.
    EXPECT_EQ(show.GetTimeLimit(true), 1000);
}

TEST(DiagLogData, ValueTexts) {
    // The text for 3.20 uses the program's decimal separator, so it is fixed here.
    Ctx().decimalSeparator = '.';
    struct Case {
        int type, value;
        const char* text;
    };
    // Types 0x10 and 0x11 are read as signed bytes, so F6 is -10 and 80 is -128. Type 0x100 gives
    // 1 for the value 4, so it shows whether a value is set rather than its size.
    const Case cases[] = {
        {0x10, 25, "25"},    {0x10, 0xF6, "-10"}, {0x11, 0x80, "-128"}, {0x12, 200, "3.20"},
        {0x40, 0x0A, "0x0A"}, {0x12, 0, "0"}, {0x100, 4, "1"},       {0x1FF, 0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(TTolkDiagLogData::GetSampleValueString(c.type, c.value), c.text) << c.type;
}

// The requirement is 40 + samples x sample size, rounded up to a multiple of 8. A negative count
// or a sample size above 8 leaves just the 40 header bytes. The capacity goes the other way: (240
// - 40) / 2 = 100, and 0 for a sample size outside 1 to 8.
TEST(DiagLogData, MemoryRequirementAndCapacity) {
    TTolkDiagLogData d(nullptr);
    Header h;
    h.length = 240;
    Load(d, h);
    EXPECT_EQ(d.GetMemoryRequirement(3, 3), 56) << "49 rounded up to 8";
    EXPECT_EQ(d.GetMemoryRequirement(100, 2), 240);
    EXPECT_EQ(d.GetMemoryRequirement(-5, 2), 40);
    EXPECT_EQ(d.GetMemoryRequirement(10, 9), 40);
    d.SetConfigValue(0, 0x10);
    d.SetConfigValue(1, 0x11);
    d.SetConfigValue(2, 0x12);
    d.SetConfigValue(10, 7);
    // Here -1 takes the numbers from the command block set just above, whereas for the capacity
    // below it means the image.
    EXPECT_EQ(d.GetMemoryRequirement(-1, -1), 64) << "7 x 3 + 40 = 61 from the configuration";
    EXPECT_EQ(d.GetSampleCapacity(240, 2), 100);
    EXPECT_EQ(d.GetSampleCapacity(-1, -1), 100) << "the image's length and sample size";
    EXPECT_EQ(d.GetSampleCapacity(240, 0), 0);
    EXPECT_EQ(d.GetSampleCapacity(240, 9), 0);
    EXPECT_EQ(d.GetSampleCapacity(40, 2), 0);
}

TEST(DiagLogData, ConfigurationAndCommandWord) {
    TTolkDiagLogData d(nullptr);
    // The sample count has only 12 bits and shares its second byte with the filter in the upper
    // half. Of 0x1234 the count keeps 0x234: 34 goes to byte 10, and A0 with 02 makes A2 in byte
    // 11.
    d.DiagLogCmd[11] = 0xA0;
    d.SetConfigValue(10, 0x1234);
    EXPECT_EQ(d.DiagLogCmd[10], 0x34);
    EXPECT_EQ(d.DiagLogCmd[11], 0xA2) << "the filter bits stay";
    EXPECT_EQ(d.GetConfigValue(10, false), 0x234);
    d.SetConfigValue(8, 0xFF08);
    EXPECT_EQ(d.GetConfigValue(8, false), 0xFF08);
    // The command word fills bytes 16 to 19, lowest byte first.
    d.SetCmdValue(0x12345678);
    EXPECT_EQ(d.DiagLogCmd[16], 0x78);
    EXPECT_EQ(d.DiagLogCmd[19], 0x12);
    EXPECT_EQ(d.GetCmdValue(), 0x12345678u);
    EXPECT_EQ(d.GetConfigString(8, 600), "600 ms");
    EXPECT_EQ(d.GetConfigString(8, 0xFF00), "----");
    EXPECT_EQ(d.GetConfigString(8, 0xFF08), "8 PirTms (cca 20ms)");
    EXPECT_EQ(d.GetConfigString(10, 512), "512x");
    EXPECT_EQ(d.GetConfigString(13, 7), "7");
    EXPECT_EQ(d.GetConfigString(15, 0x33), "(VAL3 < VMin) || (VAL3 > VMax)");
    EXPECT_EQ(d.GetConfigString(3, 0x49), "PIR1-PIR_REF (-128..+127, tj. cca +- 100mV)");
}

// The scale has three step sizes: 1 up to position 100, 10 up to 190 and 500 beyond. Position 150
// is thus 100 + 50 x 10 = 600, and 250 is 1000 + 60 x 500 = 31000. Position 320 stands for the
// synchronised modes.
TEST(DiagLogData, PeriodTrackBar) {
    struct Case {
        int position, period;
    };
    const Case cases[] = {{0, 0}, {50, 50}, {100, 100}, {101, 110}, {150, 600}, {190, 1000},
                          {191, 1500}, {250, 31000}, {318, 65000}, {320, 0xFF08}};
    for (const Case& c : cases) {
        EXPECT_EQ(DiagLogTrackPosToPeriod(c.position), c.period) << c.position;
        EXPECT_EQ(DiagLogPeriodToTrackPos(c.period), c.position) << c.period;
    }
    EXPECT_EQ(DiagLogPeriodToTrackPos(605), 150) << "between steps";
    EXPECT_EQ(DiagLogPeriodToTrackPos(0xFF00), 320) << "every synchronised mode";
    // 1000 + 129 x 500 would be 65500, which is above 0xFF00 and would read as a synchronised
    // mode, so it is held at 0xFEFF.
    EXPECT_EQ(DiagLogTrackPosToPeriod(319), 0xFEFF) << "the last step stays a plain period, not a synchronised mode";
}

TEST(DiagLogTexts, SourcesTriggersAndStates) {
    EXPECT_EQ(DiagLogSourceText(0x85), "ADC: ADCBuff[5]");
    EXPECT_EQ(DiagLogSourceText(0xD2), "ADC_AVG: VDD (proti Uref.)");
    EXPECT_EQ(DiagLogSourceText(0xE5), "ADC_AVG: chann. ADC5");
    EXPECT_EQ(DiagLogSourceText(0x53), "");
    EXPECT_EQ(DiagLogSourceText(0x5B), "DDTTGPIO[3] Max");
    // The upper digit chooses the condition and the lower one the channel, so 0x12 compares VAL2
    // and 0x47 tests VAL7. Channels end at 7, which leaves 0x18 without a text, while 0x7B has one
    // of its own.
    EXPECT_EQ(DiagLogTriggerText(0x12), "(VAL2 < VMin)");
    EXPECT_EQ(DiagLogTriggerText(0x47), "(VAL7 & VMax) == VMin");
    EXPECT_EQ(DiagLogTriggerText(0x18), "");
    EXPECT_EQ(DiagLogTriggerText(0x7B), "DaliDRV STOPBIT (konec ramce)");
    EXPECT_EQ(DiagLogStateName(0), "IDLE");
    EXPECT_EQ(DiagLogStateName(128), "LOG");
    // A state without a name is shown as its hexadecimal number.
    EXPECT_EQ(DiagLogStateName(3), "0x03");
}

// ---- the manager ----

struct ManagerRig {
    TTolkDiagLog log;
    TTOLKElement a, b, c;
    ManagerRig() {
        a.ID = 0x2A0001;
        b.ID = 0x2A0002;
        c.ID = 0x2A0003;
    }
};

// New entries go to the front and all indexes and captions are renumbered, so the first device
// added ends at index 2. Deleting the last entry moves the active one to its neighbour at index 1.
TEST(DiagLogManager, ListIsNewestFirstAndRenumbered) {
    ManagerRig t;
    t.log.DiagLogDataAdd(&t.a);
    t.log.DiagLogDataAdd(&t.b);
    t.log.DiagLogDataSwitchTo(&t.c, true);
    ASSERT_EQ(t.log.Count(), 3);
    EXPECT_EQ(t.log.DLD->Element, &t.c);
    EXPECT_EQ(t.log.DiagLogDataGet(2)->Element, &t.a);
    EXPECT_EQ(t.log.DiagLogDataGet(0)->TabCaption, "(0) 2A0003");
    EXPECT_EQ(t.log.DiagLogDataGet(2)->TabCaption, "(2) 2A0001");
    EXPECT_EQ(t.log.DiagLogDataSwitchTo(&t.a, true)->Index, 2) << "an existing device is not added again";
    EXPECT_EQ(t.log.Count(), 3);
    t.log.DiagLogDataDelete(2);
    EXPECT_EQ(t.log.DLD->Element, &t.b) << "the neighbour becomes active";
    EXPECT_EQ(t.log.DLD->TabCaption, "(1) 2A0002");
    // With false a device that is not in the list is not added, and the caller gets null.
    EXPECT_EQ(t.log.DiagLogDataSwitchTo(&t.a, false), nullptr);
    EXPECT_EQ(t.log.DiagLogDataGet(5), nullptr);
    t.log.DLD->DiagLogMem.Mem = {1, 2, 3, 4, 5, 6, 7, 8};
    TTolkDiagLogData* copy = t.log.DiagLogDataClone(t.log.DLD);
    EXPECT_EQ(copy->DiagLogMem.Mem.size(), 8u);
    EXPECT_EQ(copy->Element, &t.b);
    EXPECT_EQ(t.log.DLD, copy);
    // The clone made three entries again. Index 0 works each time because the rest move up, and
    // after the last one no entry is active.
    t.log.DiagLogDataDelete(0);
    t.log.DiagLogDataDelete(0);
    t.log.DiagLogDataDelete(0);
    EXPECT_EQ(t.log.DLD, nullptr);
    EXPECT_EQ(t.log.SendCommand(0x00800000), -1);
    EXPECT_EQ(t.log.GetMemPtr(&t.a), nullptr);
}

// The kernel asks these hooks for any element. A device that is in the list but not active gets
// null or 0, so nothing is read or written for it.
TEST(DiagLogManager, HooksAnswerOnlyForTheActiveDevice) {
    ManagerRig t;
    TTolkDiagLogData* da = t.log.DiagLogDataAdd(&t.a);
    t.log.DiagLogDataAdd(&t.b);
    t.log.DiagLogDataSwitchTo(&t.a, false);
    EXPECT_EQ(t.log.GetMemPtr(&t.a), &da->DiagLogMem);
    EXPECT_EQ(t.log.GetMemPtr(&t.b), nullptr);
    EXPECT_EQ(t.log.GetMemPtr(nullptr), nullptr);
    t.log.SendCommand(0x00800000);
    EXPECT_EQ(t.log.GetMemState(&t.a), 32);
    EXPECT_EQ(t.log.GetMemState(&t.b), 0);
    // Byte 18 holds bits 16 to 23 of the command word stored from byte 16 on, hence 80 from
    // 0x00800000.
    EXPECT_EQ(t.log.GetCmdByte(&t.a, 18), 0x80);
    EXPECT_EQ(t.log.GetCmdByte(&t.b, 18), 0);
    da->DiagLogCmd[25] = 0x55;
    EXPECT_EQ(t.log.GetCmdByte(&t.a, 25), 0) << "bytes past 24 are written as 0";
    EXPECT_EQ(t.log.GetCmdByte(&t.a, 40), 0);
}

// Low words C001, C003 and C004 select a template in the program that fills the configuration and
// the command word. In the first case the bit added, 0x00010000, is already part of FD; the second
// shows the effect, as 0x80000000 turns 20FE0195 into A0FE0195.
TEST(DiagLogManager, ProgramTemplatesTakeTheEntrysUpperBits) {
    ManagerRig t;
    TTolkDiagLogData* d = t.log.DiagLogDataAdd(&t.a);
    t.log.SendCommand(0x0001C001);
    EXPECT_EQ(d->DiagLogCmd[0], 0x14);
    EXPECT_EQ(d->DiagLogCmd[7], 0x44);
    EXPECT_EQ(d->GetConfigValue(8, false), 100);
    EXPECT_EQ(d->DiagLogCmd[15], 0x71);
    EXPECT_EQ(d->GetCmdValue(), 0x00FD0000u | 0x00010000u) << "the template's word ORed with the entry's bits 16-31";
    t.log.SendCommand(0x8000C003);
    EXPECT_EQ(d->GetConfigValue(8, false), 0xFF08);
    EXPECT_EQ(d->GetCmdValue(), 0x20FE0195u | 0x80000000u);
    t.log.SendCommand(0x0000C004);
    EXPECT_EQ(d->DiagLogCmd[0], 0x40) << "the last template fills nothing";
    EXPECT_EQ(d->GetCmdValue(), 0xA0FE0195u) << "and leaves the word as it was";
    t.log.SendCommand(0x00008002);
    EXPECT_EQ(d->GetCmdValue(), 0x00008002u) << "a device template is a plain word";
    EXPECT_EQ(d->AState, dlaCommandSent);
}

TEST(DiagLogManager, UsedSizeDecidesHowMuchOfMemory9Moves) {
    ManagerRig t;
    // TolkMemUsageSize reaches the manager through the program context. The pointer is cleared at
    // the end because the manager is local to this test and would be left dangling.
    Ctx().diagLog = &t.log;
    TTolkDiagLogData* d = t.log.DiagLogDataAdd(&t.a);
    Header h;
    h.ring = 200;
    Load(*d, h);
    d->DiagLogMem.DataAllocType = 9;
    struct Case {
        const char* name;
        int aState, memState, loggerState;
        int used;
    };
    // A command moves its 32 bytes, a header read takes 40 rounded up to 48, and a sample read
    // takes 40 + 200 = 240. A logger still running would change the ring during the read, so only
    // its header is fetched.
    const Case cases[] = {
        {"a command", dlaCommandSent, 32, 2, 32},
        {"a command being written", dlaCommandSent, 128, 2, 32},
        {"the header", dlaReadHeader, 4, 2, 48},
        {"samples of a stopped logger", dlaReadSamples, 4, 2, 240},
        {"samples of a running logger: the header only", dlaReadSamples, 4, 128, 48},
    };
    for (const Case& c : cases) {
        d->AState = c.aState;
        d->DiagLogMem.State = c.memState;
        d->DiagLogMem.Mem[19] = static_cast<uint8_t>(c.loggerState);
        EXPECT_EQ(TolkMemUsageSize(&d->DiagLogMem), c.used) << c.name;
    }
    // The image is recognised by its address, not its content: an exact copy is not the active
    // device's image and gets the default 40.
    TTOLKMem other = d->DiagLogMem;
    EXPECT_EQ(t.log.DiagLogMemUsageSize(&other), 40) << "another image";
    d->DiagLogMem.Mem.resize(32);
    d->DiagLogMem.State = 4;
    EXPECT_EQ(t.log.DiagLogMemUsageSize(&d->DiagLogMem), 40) << "an image shorter than the header";
    Ctx().diagLog = nullptr;
}

TEST(DiagLogManager, ReadProgressAndProcessing) {
    ManagerRig t;
    TTolkDiagLogData* d = t.log.DiagLogDataAdd(&t.a);
    Header h;
    Load(*d, h);
    d->ConfigToCmd();
    // Makes the command block differ from the header's 0x10, so that the end of the test can show
    // when the configuration is copied over it.
    d->SetConfigValue(0, 0x40);
    t.log.ReadData(0);
    EXPECT_EQ(d->AState, dlaReadSamples);
    EXPECT_EQ(d->FinMemSize, 0);
    EXPECT_EQ(d->DiagLogMem.State, 1);
    // This call takes up the change made by ReadData; only then does the next one report that
    // nothing is new.
    t.log.Processing();
    EXPECT_FALSE(t.log.Processing()) << "nothing new";

    // AAddr is how far the read has come. Progress counts only once the 40-byte header is
    // complete, and a lower address, such as 48 after 64, does not take it back.
    d->DiagLogMem.AAddr = 32;
    t.log.OnMemDataRead(&t.a, &d->DiagLogMem);
    EXPECT_EQ(d->FinMemSize, 0) << "below the header";
    d->DiagLogMem.AAddr = 64;
    t.log.OnMemDataRead(&t.a, &d->DiagLogMem);
    EXPECT_EQ(d->FinMemSize, 64);
    d->DiagLogMem.AAddr = 48;
    t.log.OnMemDataRead(&t.a, &d->DiagLogMem);
    EXPECT_EQ(d->FinMemSize, 64) << "never back";
    d->DiagLogMem.AAddr = 240;
    t.log.OnMemDataRead(&t.b, &d->DiagLogMem);
    EXPECT_EQ(d->FinMemSize, 64) << "another device";
    EXPECT_TRUE(t.log.Processing()) << "a segment arrived";

    // Once the header shows a running logger the ring bytes do not count, so the progress does
    // fall here, from 64 to 40.
    d->DiagLogMem.Mem[19] = 128;
    t.log.OnMemDataRead(&t.a, &d->DiagLogMem);
    EXPECT_EQ(d->FinMemSize, 40) << "a running logger counts its header only";

    EXPECT_EQ(d->DiagLogCmd[0], 0x40);
    // State 8 marks the transfer as finished. Processing then closes the action and copies the
    // configuration; a further call finds nothing to do.
    d->DiagLogMem.State = 8;
    EXPECT_TRUE(t.log.Processing());
    EXPECT_EQ(d->AState, dlaDone);
    EXPECT_EQ(d->DiagLogCmd[0], 0x10) << "the configuration read is taken into the command block";
    EXPECT_FALSE(t.log.Processing());
}

TEST(DiagLogManager, DebugText) {
    ManagerRig t;
    EXPECT_EQ(t.log.GetDebugString(), "[DISABLED] --none--");
    TTolkDiagLogData* d = t.log.DiagLogDataAdd(&t.a);
    Header h;
    h.period = 0xFF08;
    // Sets the filter bits in the top digit above a count of 100. Stored low byte first, 0x9064
    // appears as 6490 in the dump and the period as 08FF, while the readable part shows 100
    // samples of 2 bytes and filter 0x9.
    h.count = 0x9000 | 100;
    Load(*d, h);
    d->SetCmdValue(0x00800000);
    t.log.fEnabled = true;
    const std::string text = t.log.GetDebugString();
    EXPECT_NE(text.find("[ENABLED][0]Dev: 2A0001"), std::string::npos) << text;
    EXPECT_NE(text.find("D=10120000 00000000 08FF6490"), std::string::npos) << text;
    EXPECT_NE(text.find("ST:20ms(SYNC=8), 100x2B, "), std::string::npos) << text;
    EXPECT_NE(text.find("DiagLogCmd:0x00800000"), std::string::npos) << text;
    EXPECT_NE(text.find("dbgUSART2filter(0x9):[DIAGLOG][reserva]"), std::string::npos) << text;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
