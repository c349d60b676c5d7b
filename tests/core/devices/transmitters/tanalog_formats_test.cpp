// The byte formats of the analog input transmitter: object configurations, the configuration
// memory with its tables and parameter numbers, the codes and their texts, and the state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_object_config.h"
#include "core/devices/transmitters/tanalog_state.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Walks one 17-byte value configuration through read, edit and store, so the expected bytes at the
// end depend on each setter touching only its own bits. Byte 2 holds the type with the inversion
// in bit 3, and byte 3 the period in its high nibble and the transform in its low one.
TEST(TAnalogObjConfig, ValueConfigurationFields) {
    // The 0-10 V preset: enabled, synchronous, period 1:00, V; then bytes the dialogs only carry.
    std::vector<uint8_t> mem = {0x54, 0x94, 0x21, 0x60, 0x08, 0, 0, 0xC0, 0x3F, 0x0E, 0, 0, 0, 0, 0, 0, 0x5A, 0xA5, 0x77};
    TTAnalogValueConfig c(TTAnalogObjConfig::FromBytes(mem));
    EXPECT_EQ(c.ObjectType(), 0x54);
    EXPECT_TRUE(c.ChannelOffered());
    EXPECT_EQ(c.InputType(), 0x21);
    EXPECT_FALSE(c.Inverted());
    EXPECT_EQ(c.Transform(), atrNone);
    EXPECT_EQ(c.PeriodCode(), 6);
    EXPECT_EQ(c.TxMode(), atmSync);
    EXPECT_TRUE(c.HysteresisApplies());
    // The single is little-endian at bytes 5 to 8: 00 00 C0 3F is 0x3FC00000, that is 1.5.
    EXPECT_EQ(c.Correction(), 1.5f);
    EXPECT_EQ(c.UnitPrefix(), 0);
    EXPECT_EQ(c.Unit(), 0x0E);

    // The code carries the transform above its low byte: 0x254 puts 0x54 into byte 2 and 2 into
    // the low nibble of byte 3. A type read back is composed the same way.
    c.SetInputType(0x254);  // NI1000 fixes its transform
    c.SetInverted(true);
    c.SetPeriodCode(15);
    c.SetTxMode(atmStatic);
    c.SetCorrection(-0.25f);
    c.SetUnitPrefix(0x40);
    EXPECT_EQ(c.InputType(), 0x254);
    EXPECT_EQ(c.Transform(), atrNI1000);
    EXPECT_TRUE(c.Inverted());
    EXPECT_EQ(c.PeriodCode(), 15);
    EXPECT_EQ(c.TxMode(), atmStatic);
    EXPECT_FALSE(c.HysteresisApplies()) << "not while sending periodically only";
    EXPECT_EQ(c.Unit(), 0x0E);
    EXPECT_EQ(c.UnitByte(), 0x4E);

    c.SetInputType(0x31);  // a type without transform leaves the transform alone
    EXPECT_EQ(c.Transform(), atrNI1000);
    // Asked for 0x31 but reads 0x231, because the transform left in byte 3 is still part of the
    // code. Code comparing types must allow for that upper digit.
    EXPECT_EQ(c.InputType(), 0x231);
    EXPECT_TRUE(c.Inverted()) << "bit 3 belongs to the comparator";

    c.StoreTo(mem);
    // Byte 2 is 0x31 with the inversion bit 0x08, so 0x39; byte 3 is period 15 and transform 2, so
    // 0xF2; byte 9 is prefix 0x40 with unit 0x0E. 0x5A is byte 16, the last one inside the format.
    EXPECT_EQ(mem, (std::vector<uint8_t>{0x54, 0x94, 0x39, 0xF2, 0x04, 0, 0, 0x80, 0xBE, 0x4E, 0, 0, 0, 0, 0, 0, 0x5A,
                                         0xA5, 0x77}))
        << "bytes beyond the first 17 stay";
}

// A mode is spread over two bytes: bits 0x14 of byte 1 and bits 0x0C of a mode byte, which is byte
// 4 in a value configuration but byte 2 in a percent one. The last row, 0xEB and 0xF3, sets all
// the other bits and none of these, so it reads as code 0 and must come through a write unchanged.
TEST(TAnalogObjConfig, TransmissionModeCodes) {
    const struct {
        uint8_t byte1;
        uint8_t modeByte;
        int32_t code;
    } cases[] = {{0x80, 0x08, atmNone}, {0x94, 0x00, atmAsync}, {0x94, 0x08, atmSync}, {0x94, 0x04, atmStatic},
                 {0xEB, 0xF3, 0}};
    for (const auto& c : cases) {
        TTAnalogValueConfig value;
        value.Bytes[1] = c.byte1;
        value.Bytes[4] = c.modeByte;
        EXPECT_EQ(value.TxMode(), c.code) << std::hex << int(c.byte1) << " " << int(c.modeByte);
        TTAnalogPercentConfig percent;
        percent.Bytes[1] = c.byte1;
        percent.Bytes[2] = c.modeByte;
        EXPECT_EQ(percent.TxMode(), c.code);
        // Writing the code back changes only its bits.
        percent.SetTxMode(atmNone);
        // The mode was moved to atmNone just before, so this write has to restore the bits itself
        // for the rows with another mode.
        percent.SetTxMode(c.code);
        EXPECT_EQ(percent.Bytes[1], c.byte1);
        EXPECT_EQ(percent.Bytes[2], c.modeByte);
    }
}

// The percent format shares byte 2 between period and mode: 0x68 is period 6 over mode bits 0x08.
// Its limits are little-endian singles at bytes 4 and 8.
TEST(TAnalogObjConfig, PercentConfigurationAndShortConfigurations) {
    std::vector<uint8_t> mem = {0x58, 0x80, 0x68, 0x0A, 0, 0, 0, 0, 0, 0, 0x20, 0x41};
    TTAnalogPercentConfig p(TTAnalogObjConfig::FromBytes(mem));
    EXPECT_EQ(p.TxMode(), atmNone);
    EXPECT_EQ(p.PeriodCode(), 6);
    EXPECT_EQ(p.Low(), 0.0f);
    EXPECT_EQ(p.Top(), 10.0f);
    EXPECT_EQ(p.Bytes[16], 0) << "zero beyond a shorter configuration";
    p.SetTop(100.0f);
    p.SetPeriodCode(0);
    // Sets a byte the 12-byte configuration does not have, to show that storing neither appends it
    // nor grows the vector.
    p.Bytes[15] = 0x99;
    p.StoreTo(mem);
    EXPECT_EQ(mem.size(), 12u) << "never written beyond the configuration";
    EXPECT_EQ(mem, (std::vector<uint8_t>{0x58, 0x80, 0x08, 0x0A, 0, 0, 0, 0, 0, 0, 0xC8, 0x42}));

    // Bytes 14 to 17 would be needed and the last is 16. Byte 15 is 0x99 by now, so a partly read
    // single would not come out as zero.
    EXPECT_EQ(p.Single(14), 0.0f) << "no single across the end";
    TTAnalogValueConfig none;
    EXPECT_FALSE(none.ChannelOffered());
    none.Bytes[1] = 0x80;
    EXPECT_FALSE(none.ChannelOffered()) << "byte 0 must name the object";
    none.Bytes[0] = 0x54;
    none.Bytes[1] = 0x14;
    EXPECT_FALSE(none.ChannelOffered()) << "bit 7 of byte 1 enables the channel";
}

// A point takes 6 bytes, a 16-bit X and a single Y. Each 72-byte block, the first at 8, holds
// eight points (48 bytes) and then one channel's six parameter numbers (24 bytes). Point 7 of
// table 1 is thus at 8 + 42 = 50, while point 8 skips the numbers and starts the second block at
// 80, where table 2 also begins.
TEST(TAnalogCfgMem, TablePointsLieWhereTheOffsetRuleSays) {
    const struct {
        int32_t t;
        int32_t i;
        int32_t offset;
    } cases[] = {{0, 0, 8},   {0, 7, 50},  {0, 8, 80},  {0, 11, 98}, {0, 15, 122}, {0, 16, -1},
                 {1, 0, 80},  {1, 7, 122}, {1, 8, -1},  {0, -1, -1}, {2, 0, -1}};
    for (const auto& c : cases) EXPECT_EQ(TTAnalogCfgMem::PointOffset(c.t, c.i), c.offset) << c.t << "/" << c.i;
}

TEST(TAnalogCfgMem, TableOneOfTwelvePointsTakesTableTwosBlock) {
    std::vector<uint8_t> mem(160, 0xEE);
    TTAnalogCfgMem cfg = TTAnalogCfgMem::FromBytes(mem);
    cfg.SetTableHeader(0, 12, 0x54);
    for (int32_t i = 0; i < 12; ++i)
        ASSERT_TRUE(cfg.SetPoint(0, i, {static_cast<uint16_t>(1000 * (i + 1)), 0.5f * static_cast<float>(i)}));
    EXPECT_FALSE(cfg.SetPoint(1, 8, {1, 1})) << "a ninth point of table 2 does not exist";
    EXPECT_EQ(cfg.TableCount(0), 12);
    EXPECT_EQ(cfg.TableCount(1), 4);
    // 0x80 marks the block as the continuation of table 1, and the low part counts the points that
    // spilled over: 12 - 8 = 4.
    EXPECT_EQ(cfg.Bytes[1], 0x84);
    EXPECT_EQ(cfg.TableType(0), 0x54);
    EXPECT_EQ(cfg.TableType(1), 0x54);
    EXPECT_FALSE(cfg.Table2Usable());
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(cfg.Point(1, i), cfg.Point(0, 8 + i)) << "one and the same point";
    // Y is compared with itself, so only the untouched X is really checked here.
    EXPECT_EQ(cfg.Point(1, 4), (TTAnalogTablePoint{0xEEEE, cfg.Point(1, 4)->Y})) << "beyond the table: as it was";
    EXPECT_FALSE(cfg.Point(1, 8));
    // Block 0: X 1000 little-endian, then 0.0f; block 1 starts at 80 with point 8.
    EXPECT_EQ(std::vector<uint8_t>(cfg.Bytes.begin() + 8, cfg.Bytes.begin() + 14),
              (std::vector<uint8_t>{0xE8, 0x03, 0, 0, 0, 0}));
    // Point 8 has X 9000, which is 0x2328, and Y 0.5 * 8 = 4.0, which is 0x40800000, both low byte
    // first.
    EXPECT_EQ(std::vector<uint8_t>(cfg.Bytes.begin() + 80, cfg.Bytes.begin() + 86),
              (std::vector<uint8_t>{0x28, 0x23, 0, 0, 0x80, 0x40}));
    EXPECT_EQ(cfg.Bytes[2], 0xEE) << "header bytes 2, 3, 6 and 7 are kept";
    EXPECT_EQ(cfg.Bytes[7], 0xEE);

    cfg.StoreTo(mem);
    EXPECT_EQ(mem.size(), 160u);
    EXPECT_EQ(mem[152], 0xEE) << "only the 152 bytes of the format";
    std::vector<uint8_t> shortMem(100, 0);
    cfg.StoreTo(shortMem);
    EXPECT_EQ(shortMem.size(), 100u);
    EXPECT_EQ(shortMem[80], 0x28);
}

TEST(TAnalogCfgMem, TableHeaders) {
    TTAnalogCfgMem cfg;
    cfg.Bytes[1] = 0x83;
    cfg.Bytes[5] = 0x21;
    cfg.SetTableHeader(0, 6, 0x31);
    EXPECT_EQ(cfg.Bytes[1], 0x83) << "a short table 1 leaves the continuation bytes as they were";
    EXPECT_EQ(cfg.Bytes[5], 0x21);
    // Byte 1 still carries the 0x80 mark, yet table 2 is usable: the mark alone does not decide it
    // when table 1 has only six points.
    EXPECT_TRUE(cfg.Table2Usable());
    cfg.SetTableHeader(1, 12, 0x92);
    EXPECT_EQ(cfg.TableCount(1), 8) << "table 2 holds at most 8 points";
    EXPECT_EQ(cfg.Bytes[2], 0);
    EXPECT_EQ(cfg.TableType(1), 0x92);
    cfg.SetTableHeader(0, 40, 0x21);
    EXPECT_EQ(cfg.TableCount(0), 16);
    // The count 40 is first limited to 16, which leaves 8 points for the second block: 0x80 with
    // 8.
    EXPECT_EQ(cfg.Bytes[1], 0x88);
    cfg.SetTableHeader(0, -3, 0x21);
    EXPECT_EQ(cfg.TableCount(0), 0);
}

// Number p of channel ch lies at 0x38 + 72 * ch + 4 * p. The loop uses p as an index into the
// expected values, so the numbering must run from 0 to 5 in the order of the preset.
TEST(TAnalogCfgMem, ParameterNumbersOfEachChannel) {
    // The PT1000 preset of channel 1: A 1, B 0, hysteresis 0.5, comparator 3 and 5.
    TTAnalogCfgMem cfg;
    const uint8_t preset[] = {0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0x3F,
                              0, 0, 0x40, 0x40, 0, 0, 0xA0, 0x40, 0, 0, 0, 0};
    std::memcpy(cfg.Bytes.data() + 0x38 + 72, preset, sizeof preset);
    const float expected[] = {1.0f, 0.0f, 0.5f, 3.0f, 5.0f, 0.0f};
    for (int32_t p = apMultiplierA; p <= apReserved; ++p) {
        EXPECT_EQ(cfg.Param(1, p), expected[p]) << p;
        EXPECT_EQ(cfg.Param(0, p), 0.0f);
    }
    cfg.SetParam(0, apCmpHigh, 11.0f);
    // Number 4 of channel 0 is at 0x38 + 16 = 0x48, and 11.0 is 0x41300000.
    EXPECT_EQ(std::vector<uint8_t>(cfg.Bytes.begin() + 0x48, cfg.Bytes.begin() + 0x4C),
              (std::vector<uint8_t>{0x00, 0x00, 0x30, 0x41}));
    cfg.SetParam(2, apMultiplierA, 7.0f);
    // By the offset rule a seventh number would land at 80, on the first point of table 2, hence
    // the refusal.
    cfg.SetParam(0, 6, 7.0f);
    EXPECT_EQ(cfg.Param(2, apMultiplierA), 0.0f);
    EXPECT_EQ(cfg.Bytes[151], 0) << "nothing written for a channel or number that does not exist";
}

// Unlike the configuration, the state carries its single high byte first: 41 AC 00 00 is 21.5. The
// percent byte counts halves, so 87 is 43.5.
TEST(TAnalogState, AStateFromTheDevice) {
    // Comparator on, value valid, 21.5 °C, input on, 43.5 %.
    const std::vector<uint8_t> state = {0x18, 0x41, 0xAC, 0x00, 0x00, 0x04, 0x01, 87, 0x12, 0x34};
    const auto s = TTAnalogState::Decode(state);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Comparator, acOn);
    EXPECT_TRUE(s->Valid);
    EXPECT_FALSE(s->Calibrating);
    EXPECT_EQ(s->Value, 21.5f);
    EXPECT_EQ(s->Unit, 0x04);
    EXPECT_FALSE(s->InputOff);
    EXPECT_DOUBLE_EQ(s->Percent(), 43.5);

    // Comparator bits 0x08 (on) and 0x04 (off) are undefined when both or neither are set. The
    // bits above them are read as one value, not singly: 0x30 contains the 0x10 of a valid state
    // and is still not valid, and 0x60 is calibrating.
    const struct {
        uint8_t flags;
        uint8_t input;
        int32_t comparator;
        bool valid;
        bool calibrating;
        bool off;
    } cases[] = {{0x04, 0x10, acOff, false, false, true},
                 {0x0C, 0x0F, acUndefined, false, false, false},
                 {0x60, 0x02, acUndefined, false, true, false},
                 {0x30, 0x01, acUndefined, false, false, false}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = state;
        bytes[0] = c.flags;
        bytes[6] = c.input;
        const auto d = TTAnalogState::Decode(bytes);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Comparator, c.comparator) << std::hex << int(c.flags);
        EXPECT_EQ(d->Valid, c.valid) << std::hex << int(c.flags);
        EXPECT_EQ(d->Calibrating, c.calibrating);
        EXPECT_EQ(d->InputOff, c.off);
    }
    // Eight bytes would cover all the fields checked above, but a state this short is refused
    // whole.
    EXPECT_FALSE(TTAnalogState::Decode(std::vector<uint8_t>(state.begin(), state.begin() + 8)));
}

// A service block is told by its length and by the top bit of its first byte; the 0x80 in the
// later bytes of the plain one does not count.
TEST(TAnalogState, ServiceBlocksAreNoStates) {
    EXPECT_TRUE(IsTAnalogServiceBlock(std::vector<uint8_t>(10, 0x80)));
    EXPECT_FALSE(IsTAnalogServiceBlock(std::vector<uint8_t>(9, 0x80)));
    std::vector<uint8_t> plain(10, 0x80);
    plain[0] = 0x7F;
    EXPECT_FALSE(IsTAnalogServiceBlock(plain));
    EXPECT_FALSE(IsTAnalogServiceBlock({}));
}

class TAnalogCodes : public ::testing::Test {
protected:
    // Texts come from the loaded language, so it must be in place before each test of this
    // fixture.
    void SetUp() override { LoadEnglishWith(""); }
};

TEST_F(TAnalogCodes, EveryNamedCodeHasItsText) {
    for (const auto list : {TAnalogInputTypes(), TAnalogTransforms(), TAnalogTxModes()}) {
        for (const TTAnalogCodeName& entry : list) {
            const std::string text = TAnalogCodeText(list, entry.Code, nullptr);
            EXPECT_FALSE(text.empty()) << entry.Code;
            // Entries without a key have a fixed text, so there is no key to compare. For the
            // others, getting the key itself back means the language lacks it.
            if (entry.Key) {
                EXPECT_NE(text, entry.Key) << "missing from the language: " << entry.Key;
            }
        }
    }
    EXPECT_EQ(TAnalogCodeText(TAnalogInputTypes(), kTAnalogTestInputType, nullptr), " Testovací režim - vše připojeno");
    EXPECT_EQ(TAnalogCodeText(TAnalogInputTypes(), 0x22, nullptr), "");
    EXPECT_EQ(TAnalogInputTypes().size(), 9u);
    EXPECT_EQ(TAnalogTransforms().size(), 6u);
    // Pins the position in the list as well as the code.
    EXPECT_EQ(TAnalogTxModes()[1].Code, atmAsync);
}

// Needs no language, hence no fixture. Period codes run from 0 to 15, as they fit a nibble, and
// short times are padded with a space to the width of 15:00.
TEST(TAnalogCodesPlain, PeriodsAndRawScales) {
    EXPECT_EQ(TAnalogPeriodText(0), "5 s");
    EXPECT_EQ(TAnalogPeriodText(6), " 1:00");
    EXPECT_EQ(TAnalogPeriodText(12), " 6:40");
    EXPECT_EQ(TAnalogPeriodText(15), "15:00");
    EXPECT_EQ(TAnalogPeriodText(16), "");
    EXPECT_EQ(TAnalogPeriodText(-1), "");

    // Full scale times units per count gives the top of the range: 0xB000 / 4096 = 11 for 0x21,
    // and 48000 * 0.0625 = 3000 for 0x154. Types without a scale give 0 units and the whole 16-bit
    // range, so callers must not divide by the units unchecked.
    const struct {
        int32_t inputType;
        double unitsPerCount;
        int32_t fullScale;
    } cases[] = {{0x21, 1.0 / 4096, 0xB000}, {0x92, 1.0 / 2048, 61440}, {0x43, 0.25, 40000},
                 {0x154, 0.0625, 48000},     {0, 0, 0xFFFF},            {0x07, 0, 0xFFFF}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TAnalogRawScale(c.inputType).UnitsPerCount, c.unitsPerCount) << c.inputType;
        EXPECT_EQ(TAnalogRawScale(c.inputType).FullScale, c.fullScale) << c.inputType;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
