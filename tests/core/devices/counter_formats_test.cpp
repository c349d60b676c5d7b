// The pulse counter's bytes: the set-counter command, ratios and their texts, states, the
// conversion of typed values into counts, the changes the setup controls make in a
// configuration, the templates, and how the setup writes back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/counter_formats.h"
#include "core/devices/counter_setup_rows.h"
#include "core/devices/transmitters/counter_templates.h"
#include "core/model/memory_image.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/value_texts.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Takes ints so that literals and uint8_t elements such as base.Mem[29] can share one braced list
// without narrowing errors; each value is cut to its low eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// The count goes out most significant byte first, followed by its bitwise complement: 1000 is 00
// 00 03 E8 and its complement FF FF FC 17. The leading 0x0A is the number of bytes after it, ten.
TEST(CounterFormats, SetCounterCommandCarriesCountAndComplement) {
    const auto cmd = CounterSetCommand(1000);
    EXPECT_EQ(std::vector<uint8_t>(cmd.begin(), cmd.end()),
              Bytes({0x0A, 0xC0, 0x00, 0x00, 0x00, 0x03, 0xE8, 0xFF, 0xFF, 0xFC, 0x17}));
    // The session kernel puts the length in front of a state command's data itself.
    EXPECT_EQ(CounterSetCommandBuffer(1000), Bytes({0xC0, 0x00, 0x00, 0x00, 0x03, 0xE8, 0xFF, 0xFF, 0xFC, 0x17}));
    // The top of the count's range, where the complement becomes all zeros.
    EXPECT_EQ(CounterSetCommandBuffer(0xFFFFFFFF), Bytes({0xC0, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

// The ratio is a single in bytes 3 to 6 of the configuration. Bytes 00 00 7A C4 read as
// 0xC47A0000, which is -1000. All four bytes must be present: a six-byte configuration lacks the
// last one, so writing leaves it untouched and reading gives 0.
TEST(CounterFormats, RatioBytesAndTexts) {
    std::vector<uint8_t> cfg = Bytes({0x55, 0xD4, 0xE5, 0x00, 0x00, 0x7A, 0xC4, 0x34, 0x03});
    EXPECT_EQ(CounterRatio(cfg), -1000.0F);
    SetCounterRatio(cfg, 1.0F);
    EXPECT_EQ(cfg, Bytes({0x55, 0xD4, 0xE5, 0x00, 0x00, 0x80, 0x3F, 0x34, 0x03})) << "least significant first";
    std::vector<uint8_t> shortCfg = Bytes({0x55, 0xD4, 0xE5, 0x00, 0x00, 0x7A});
    SetCounterRatio(shortCfg, 2.0F);
    EXPECT_EQ(shortCfg, Bytes({0x55, 0xD4, 0xE5, 0x00, 0x00, 0x7A})) << "no room, nothing written";
    EXPECT_EQ(CounterRatio(shortCfg), 0.0F);

    // The sign tells which side of the colon the number stands on: negative is pulses per unit ("4
    // : 1"), positive is units per pulse ("1 : 10"). Zero falls on the positive side.
    const struct {
        float ratio;
        const char* text;
    } cases[] = {{-1000.0F, "1000 : 1"}, {-4.0F, "4 : 1"}, {1.0F, "1 : 1"}, {10.0F, "1 : 10"},
                 {0.5F, "1 : 0.5"},      {0.0F, "1 : 0"}, {-2.5F, "2.5 : 1"}};
    for (const auto& c : cases) EXPECT_EQ(CounterRatioText(c.ratio), c.text) << c.ratio;
    // The decimal separator is taken from the shared context at the time of the call, so the same
    // ratio changes its text with it.
    Ctx().decimalSeparator = ',';
    EXPECT_EQ(CounterRatioText(-2.5F), "2,5 : 1");
}

// A typed ratio is taken, refused as no ratio (the old one stays), or beyond the single's range
// kept as the nearest ratio a configuration holds, shown as the list shows it.
TEST(CounterFormats, TypedRatios) {
    LoadEnglishWith("");
    constexpr TTypedTake kTaken = TTypedTake::Taken;
    constexpr TTypedTake kNoRatio = TTypedTake::Unreadable;
    constexpr float kMax = std::numeric_limits<float>::max();
    const struct {
        const char* text;
        TTypedTake take;
        float ratio;
    } cases[] = {
        {"2:1", kTaken, -2.0F},         {"1:2", kTaken, 2.0F},        {"5", kTaken, -5.0F},
        {" 1 : 1 ", kTaken, 1.0F},      {"1000 : 1", kTaken, -1000.0F}, {"1:0.25", kTaken, -4.0F},
        {"0.25:1", kTaken, 4.0F},       {"4:", kTaken, -4.0F},        {":4", kTaken, 4.0F},
        {"abc", kNoRatio, 7.0F},        {"2:x", kNoRatio, 7.0F},      {"1:2:3", kNoRatio, 7.0F},
        {"0:1", kNoRatio, 7.0F},        {"1:0", kNoRatio, 7.0F},      {"0", kNoRatio, 7.0F},
        {"", kNoRatio, 7.0F},           {"  ", kNoRatio, 7.0F},       {"-2:1", kNoRatio, 7.0F},
        {"1e39", TTypedTake::Kept, -kMax}, {"1:1e39", TTypedTake::Kept, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 7 matches no accepted case, so finding it afterwards proves that a refused entry did not
        // touch the caller's ratio.
        float ratio = 7.0F;
        const TTypedOutcome outcome = TakeCounterRatio(c.text, ratio);
        EXPECT_EQ(outcome.Take, c.take) << outcome.Text;
        EXPECT_EQ(ratio, c.ratio);
        // A refusal must quote the entry exactly as typed, including blanks.
        if (c.take == kNoRatio) {
            EXPECT_NE(outcome.Text.find(std::string("\"") + c.text + "\""), std::string::npos) << outcome.Text;
        }
        // An entry beyond the single's range, such as 1e39, is replaced by the largest finite
        // single with its sign, and the message must name the ratio that was really kept.
        if (c.take == TTypedTake::Kept) {
            EXPECT_EQ(outcome.Shown, CounterRatioText(c.ratio));
            EXPECT_NE(outcome.Text.find(outcome.Shown), std::string::npos) << outcome.Text;
        }
    }
}

// A state needs ten bytes: flags, four bytes of quantity, the unit code, then four bytes of count.
// Unlike the ratio in the configuration, these numbers come most significant byte first. In the
// flags 0x40 marks the quantity as valid, and bits 0x0C give the level: 0x04 passive, 0x08 active,
// both together none.
TEST(CounterFormats, StatesAndTheirTexts) {
    EXPECT_FALSE(DecodeCounterState(Bytes({0x44, 0, 0, 0, 0, 0, 0, 0, 0})));
    const auto plain = DecodeCounterState(Bytes({0x44, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x00, 0x03, 0xE8}));
    // Stops the test on an empty result, since the lines below dereference it.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Level, TCounterLevel::Passive);
    EXPECT_TRUE(plain->QuantityValid);
    EXPECT_EQ(plain->Count, 1000u);
    EXPECT_EQ(CounterQuantityText(*plain), "1000 " + UnitCodeToStr(0, kUnitTextUnit | kUnitTextPrefix));
    // 2.5 kWh after 2500 pulses.
    const auto converted = DecodeCounterState(Bytes({0x08, 0x40, 0x20, 0x00, 0x00, 0x34, 0x00, 0x00, 0x09, 0xC4}));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->Level, TCounterLevel::Active);
    EXPECT_FALSE(converted->QuantityValid);
    EXPECT_EQ(converted->Count, 2500u);
    // The quantity bytes 40 20 00 00 are the single 2.5. The text is still formed although the
    // valid flag is clear, so a caller that cares has to check QuantityValid itself.
    EXPECT_EQ(CounterQuantityText(*converted), FloatToAutoStrFine(2.5) + " " + UnitCodeToStr(0x34, kUnitTextUnit | kUnitTextPrefix));
    EXPECT_EQ(DecodeCounterState(Bytes({0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0}))->Level, TCounterLevel::None);
}

// A count or quantity typed for the set command: taken, no number (nothing to send), or kept as
// the nearest count the counter holds, shown as the prompt shows it.
TEST(CounterFormats, TypedValuesBecomeCountsOrAreKept) {
    LoadEnglishWith("");
    constexpr TTypedTake kTaken = TTypedTake::Taken;
    constexpr TTypedTake kNotRead = TTypedTake::Unreadable;
    constexpr TTypedTake kKept = TTypedTake::Kept;
    const struct {
        const char* entry;
        float ratio;
        bool converting;
        TTypedTake take;
        uint32_t count;  // 77 stands for none: the count given in stays
        const char* shown;
    } cases[] = {
        {"10", -4.0F, true, kTaken, 40u, ""},  // 4 pulses per unit
        {"2.5", -1000.0F, true, kTaken, 2500u, ""},
        {"0.3", 0.1F, true, kTaken, 3u, ""},  // as the device computes it, a single
        {"3", 2.0F, true, kKept, 2u, "4"},    // 1.5 pulses, halves to even
        {"2.5004", -1000.0F, true, kKept, 2500u, "2.5"},
        {"10", 0.0F, true, kNotRead, 77u, ""},  // ratio 0 would reset the meter
        {"10", std::numeric_limits<float>::quiet_NaN(), true, kNotRead, 77u, ""},
        {"-1", -4.0F, true, kKept, 0u, "0"},
        {"x", -4.0F, true, kNotRead, 77u, ""},
        {"5000000000", 1.0F, true, kKept, 4294967295u, "4.2949673E9"},
        {"12", 1.0F, false, kTaken, 12u, ""},
        {" +12 ", 1.0F, false, kTaken, 12u, ""},
        {"12.6", 1.0F, false, kKept, 13u, "13"},
        {"4294967295", 1.0F, false, kTaken, 4294967295u, ""},
        {"4294967296", 1.0F, false, kKept, 4294967295u, "4294967295"},
        {"-1", 1.0F, false, kKept, 0u, "0"},
        {"", 1.0F, false, kNotRead, 77u, ""},
        {"1,5", 1.0F, false, kNotRead, 77u, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Must match the table's stand-by value 77, so that an unreadable entry is seen to leave
        // the count as it was.
        uint32_t count = 77;
        const TTypedOutcome outcome = TakeCounterEntry(c.entry, c.ratio, c.converting, count);
        EXPECT_EQ(outcome.Take, c.take) << outcome.Text;
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(outcome.Shown, c.shown);
        if (c.take != kTaken) {
            EXPECT_NE(outcome.Text.find(c.entry), std::string::npos) << outcome.Text;
        }
    }
    // The way back from count to quantity: 2500 counts at -1000 are divided to 2.5, 3 counts at 2
    // are multiplied to 6, and with conversion off the count is returned unchanged.
    EXPECT_DOUBLE_EQ(CounterQuantityOfCount(2500, -1000.0F, true), 2.5);
    EXPECT_DOUBLE_EQ(CounterQuantityOfCount(3, 2.0F, true), 6.0);
    EXPECT_DOUBLE_EQ(CounterQuantityOfCount(3, 2.0F, false), 3.0);
}

// The first argument is the object index: its own input can be shorted or open, while the other
// input appears as ON or OFF. Only the low four bits name a condition, and each name ends with a
// comma, the last one too.
TEST(CounterFormats, ConditionFlagsNameOwnAndOtherInput) {
    EXPECT_EQ(CounterConditionFlags(0, 0x0F), "IN1=short,IN1=open,IN2=ON,IN2=OFF,");
    EXPECT_EQ(CounterConditionFlags(1, 0x0F), "IN2=short,IN2=open,IN1=ON,IN1=OFF,");
    EXPECT_EQ(CounterConditionFlags(1, 0xF0), "");
}

// A nine-byte object configuration with ratio 1 and unit code 0, whose mode F is then put into
// bits 2 to 5 of byte 2. The remaining bits of that byte stay at 0x01.
TCounterRow Row(int32_t F) {
    TCounterRow row = TCounterRow::Of(Bytes({0x55, 0x94, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x0C}));
    row.SetMode(F);
    return row;
}

// In the counting modes F is made of parts: bits 2 and 3 are the gate, bit 1 tells mode 6 from
// mode 4, and bit 0 is the output. So 9 (gate 8, output 1) switched to mode 6 becomes 11, keeping
// gate and output. Choosing mode 1 replaces the whole value. A mode of -1 or a gate of 0 changes
// nothing.
TEST(CounterSetupRows, ControlsChangeTheirBits) {
    const struct {
        int32_t F;
        int32_t control;
        int32_t v;
        int32_t newF;
    } modes[] = {
        {1, ccMode, 6, 6},  {1, ccMode, 4, 4},   {9, ccMode, 6, 11}, {11, ccMode, 4, 9}, {9, ccMode, 1, 1},
        {9, ccMode, -1, 9}, {4, ccGate, 12, 12}, {13, ccGate, 4, 5}, {4, ccGate, 0, 4},  {4, ccOutput, 1, 5},
        {5, ccOutput, 0, 4},
    };
    for (const auto& c : modes) {
        TCounterRow row = Row(c.F);
        ApplyCounterControl(row, c.control, c.v, false);
        EXPECT_EQ(row.Mode(), c.newF) << c.F << "/" << c.control << "/" << c.v;
        // Mask 0xC3 leaves out the four mode bits, so this catches a mode change spilling into its
        // neighbours in byte 2.
        EXPECT_EQ(row.At(2) & 0xC3, 0x01) << "the other bits stay";
    }
    TCounterRow row = Row(9);
    // Prefix and unit share byte 7, and setting one must keep the other: 0x20 and 0x14 combine to
    // 0x34.
    ApplyCounterControl(row, ccPrefix, 0x20, false);
    ApplyCounterControl(row, ccUnit, 0x14, false);
    EXPECT_EQ(row.At(7), 0x34);
    // One choice is spread over two bytes: 0x10 of the value switches transmission on in byte 1,
    // and its top two bits become the spacing in byte 2. Choosing 0 clears just the 0x10, turning
    // 0x94 into 0x84.
    ApplyCounterControl(row, ccTransmission, 0x90, false);
    EXPECT_EQ(row.At(1), 0x94);
    EXPECT_EQ(row.At(2) & 0xC0, 0x80);
    ApplyCounterControl(row, ccTransmission, 0, false);
    EXPECT_EQ(row.At(1), 0x84);
    EXPECT_EQ(row.At(2) & 0xC0, 0x80) << "the spacing stays for later";
    // Check boxes pass their state in the last argument, with -1 as the value. Clearing repeat
    // removes 0x04 and setting acknowledge adds 0x08, so byte 1 goes from 0x84 to 0x88.
    ApplyCounterControl(row, ccRepeat, -1, false);
    ApplyCounterControl(row, ccAck, -1, true);
    EXPECT_EQ(row.At(1), 0x88);
    EXPECT_EQ(row.Mode(), 9);
}

TEST(CounterSetupRows, ViewOfLockedAndUnlockedObjects) {
    // Mode 9 is split into what the controls show: mode 4, gate 8 and output 1.
    const TCounterObjView counting = CounterObjView(0, Row(9), 0);
    EXPECT_EQ(counting.Mode.Data, 4);
    EXPECT_EQ(counting.Gate.Data, 8);
    EXPECT_EQ(counting.GateInput, 2);
    EXPECT_EQ(counting.Output.Data, 1);
    EXPECT_TRUE(counting.Ratio.Visible && counting.Ratio.Enabled);
    EXPECT_EQ(counting.RatioValue, 1.0F);
    EXPECT_EQ(counting.Transmission.Data, 0x10) << "E and transmission set, spacing 0";
    EXPECT_TRUE(counting.TxBoxesVisible && counting.Repeat && !counting.Ack);

    // Lock bits 0x06 are given here; gate and output come out disabled while mode and unit remain
    // open to change.
    const TCounterObjView other = CounterObjView(1, Row(14), 0x06);
    EXPECT_EQ(other.Mode.Data, 6);
    EXPECT_EQ(other.GateInput, 2) << "object 1 counting IN1 is gated by IN2";
    EXPECT_TRUE(other.Mode.Enabled);
    EXPECT_FALSE(other.Gate.Enabled);
    EXPECT_FALSE(other.Output.Enabled);
    EXPECT_FALSE(other.Ratio.Visible) << "the count is sent: no ratio";
    EXPECT_TRUE(other.Unit.Enabled);

    // Outside the counting modes the counting controls stay in place but blank: data -1, disabled,
    // still visible.
    const TCounterObjView contact = CounterObjView(0, Row(1), 0);
    EXPECT_EQ(contact.Mode.Data, 1);
    for (const TCounterComboView* v : {&contact.Gate, &contact.Output, &contact.Ratio, &contact.Prefix, &contact.Unit}) {
        EXPECT_EQ(v->Data, -1);
        EXPECT_FALSE(v->Enabled);
        EXPECT_TRUE(v->Visible);
    }
    // Each object has its own four lock bits above the low byte. Object 1 uses the topmost four,
    // so 0x0F40 gives it 0 although the four bits below are all set.
    EXPECT_EQ(CounterLockBits(0xFF31, 0), 0xF);
    EXPECT_EQ(CounterLockBits(0x0F40, 1), 0);
}

TEST(CounterSetupRows, TemplatesFillTheRowsAsFarAsTheyReach) {
    // The second row has just five bytes, to show that a template is cut to the row's length
    // rather than making it longer.
    TCounterRows rows = {Row(1), TCounterRow::Of(Bytes({0x55, 0x00, 0x00, 0x00, 0x00}))};
    ApplyCounterTemplate(rows, *CounterTemplateOfId(0x31));
    EXPECT_EQ(rows[0].Bytes(), Bytes({0x55, 0xD4, 0xE5, 0x00, 0x00, 0x7A, 0xC4, 0x34, 0x03}));
    // The template brings its own mode: 0xE5 holds 9 in bits 2 to 5, replacing the 1 the row
    // started with.
    EXPECT_EQ(rows[0].Mode(), 9);
    EXPECT_EQ(rows[1].Bytes(), Bytes({0x55, 0xD4, 0xFD, 0x00, 0x00})) << "only length - 1 bytes";
    // An id without a template gives a null pointer, so the result has to be checked before it is
    // dereferenced unless the id is known to exist.
    EXPECT_EQ(CounterTemplateOfId(0), nullptr);
    EXPECT_EQ(CounterTemplateOfId(0x32), nullptr);
    EXPECT_TRUE(CounterTemplateOfId(0xFF)->Factory);
    EXPECT_EQ(CounterRatio(TCounterRow::Of(Bytes({0x55, 0xD4, 0xD5, 0x00, 0x00, 0x7A, 0xC5, 0x16, 0x03})).Bytes()),
              -4000.0F);
}

TEST(CounterSetupRows, WritingBackKeepsBytesBeyondTheRow) {
    TTOLKObject o;
    o.MemConfig.assign(20, 0xEE);
    o.MemConfig[0] = 0x55;
    TCounterRow row = TCounterRow::Of(o.MemConfig);
    // The row takes at most 15 of the object's 20 bytes, so writing back has to merge into the
    // existing configuration instead of replacing it.
    ASSERT_EQ(row.Length, 15);
    row.SetMode(6);
    WriteCounterRow(o, row);
    EXPECT_EQ(o.MemConfig.size(), 20u);
    // 0xEE & 0xC3 is 0xC2, and mode 6 shifted by two is 0x18, which gives 0xDA: only the mode bits
    // differ from the old byte.
    EXPECT_EQ(o.MemConfig[2], (0xEE & 0xC3) | 6 << 2);
    EXPECT_EQ(std::vector<uint8_t>(o.MemConfig.begin() + 15, o.MemConfig.end()), std::vector<uint8_t>(5, 0xEE));
    EXPECT_EQ(o.MemConfigState, msChange);
}

TEST(CounterSetupRows, BaseBytesOfTheSetup) {
    TTOLKMem base;
    base.Mem.assign(40, 0);
    base.Length = 40;
    base.Mem[29] = 0x42;
    base.Mem[30] = 0x12;
    base.Mem[31] = 0x34;
    base.Mem[38] = 0x31;
    base.Mem[39] = 0xFF;
    // The two values are stored in opposite byte orders: bytes 29 to 31 most significant first (42
    // 12 34 is 0x421234), bytes 38 and 39 least significant first (31 FF is 0xFF31).
    EXPECT_EQ(ReadRetrCfgData(base), 0x421234);
    EXPECT_EQ(ReadCounterWizard(base), 0xFF31);
    WriteCounterBase(base, false, true, 1, 0x820021, 0x0F40, false);
    // Manual control off already reads as off in the zero bits: they stay.
    EXPECT_EQ(base.Mem[27], 0x84) << "control off, programming on, search item 1";
    EXPECT_EQ(Bytes({base.Mem[29], base.Mem[30], base.Mem[31], base.Mem[38], base.Mem[39]}),
              Bytes({0x82, 0x00, 0x21, 0x40, 0x0F}));
    // Writing also marks the base memory as changed, as WriteCounterRow does for an object's
    // configuration.
    EXPECT_EQ(base.State, msChange);

    TTOLKMem shortBase;
    // The image ends at byte 29, so of the three bytes of 0x420000 only the first has room, and
    // the pair at 38 and 39 has none. What fits is written and the rest is dropped without
    // enlarging the image.
    shortBase.Mem.assign(30, 0);
    shortBase.Length = 30;
    WriteCounterBase(shortBase, true, true, 0, 0x420000, 0xFF01, false);
    EXPECT_EQ(shortBase.Mem.size(), 30u) << "bytes beyond the image are not written";
    EXPECT_EQ(shortBase.Mem[29], 0x42);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
