/*
 * Checks how raw diagnostic words become values and texts, first singly and then as the rows of
 * two dimmer memory blocks. The DimmerDiag tests size the device's configuration memory, write
 * words into it and compare the formatted rows. The controller block holds its words low byte
 * first, the radio processor block high byte first. Both row functions return an empty optional
 * when the memory is too short.
 */
#include "core/model/diag_words.h"

#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/radio/dimmer_diag_rows.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The top digit of the kind selects the decoding. Kind 8 is a signed 12-bit number in sixteenths:
// 0x190 is 400, so 25, and 0xFF0 is -16, so -1. Kind 9 is a signed 10-bit number of whole degrees:
// 0x3EC is 1004 - 1024 = -20. Kind F interpolates in the thermistor table: 2200 ohms lies 174 of
// 343 ohms into a five-degree step below 70, which gives 67.46 and the text 67.
TEST(DiagWords, KindsDecodeToValueAndText) {
    const struct {
        int32_t kind;
        int32_t word;
        bool withRaw;
        double value;
        const char* text;
    } cases[] = {
        {0x8000, 0x190, false, 25.0, "25 °C"},
        {0x8123, 0xFF0, false, -1.0, "-1 °C"},  // the kind is in bits 12-15 of AKind
        {0x9000, 0x3EC, false, -20.0, "-20 °C"},
        {0xC000, 0x123, false, 291, "291h"},
        {0xC000, 0xF123, true, 291, "291h(ADC=0123h)"},  // only the 12-bit value counts
        {0xD000, 1500, true, 78, "78 °C(ADC=05DCh)"},
        {0xD000, 0xFFF, false, 127, "127 °C"},  // capped
        {0xE000, 2723, true, 250 * 0.12017729, "30 °C(U=831mV)"},
        {0xF000, 2048, true, 70 - 5.0 * 174 / 343, "67 °C(R=2200)"},
        {0xF000, 2048, false, 70 - 5.0 * 174 / 343, "67 °C"},
    };
    for (const auto& c : cases) {
        double value = -999;
        std::string text;
        DiagWordToStr(c.kind, c.word, value, text, c.withRaw);
        EXPECT_EQ(text, c.text) << std::hex << c.kind << " " << c.word;
        EXPECT_NEAR(value, c.value, 1e-9) << std::hex << c.kind << " " << c.word;
    }
}

TEST(DiagWords, NoValueGivesQuestionMarks) {
    for (const int32_t kind : {0x0000, 0x1000, 0xA000, 0xF000 /* thermistor shorted: R = 0 */}) {
        // The presets show that an undecodable word replaces the text but leaves the caller's
        // value untouched.
        double value = -999;
        std::string text = "old";
        DiagWordToStr(kind, 0, value, text, true);
        EXPECT_EQ(text, "???") << std::hex << kind;
        EXPECT_EQ(value, -999) << std::hex << kind;
    }
}

// The resistance is word * 2200 / (4096 - word), so 2048 gives 2200 and the largest 12-bit word,
// 4095, still divides by 1. Resistance falls as temperature rises: below 671 ohms, the 110 degree
// end, there is no value, while above 157050 ohms the curve is continued.
TEST(DiagWords, ThermistorTable) {
    EXPECT_EQ(ThermistorOhms(2048), 2200);
    EXPECT_EQ(ThermistorOhms(0), 0);
    EXPECT_EQ(ThermistorOhms(4095), 4095 * 2200);
    EXPECT_DOUBLE_EQ(*ThermistorTemperature(10000), 25.0);
    EXPECT_DOUBLE_EQ(*ThermistorTemperature(671), 110.0);
    EXPECT_FALSE(ThermistorTemperature(670).has_value());
    EXPECT_DOUBLE_EQ(*ThermistorTemperature(157050), -30.0);
    EXPECT_LT(*ThermistorTemperature(175199), -30.0);  // beyond the table's cold end: extrapolated
}

class DimmerDiag : public ::testing::Test {
protected:
    // Writes by plain index, so the test must size Mem first.
    void SetWordLE(int offset, int word) {
        device.MemConfig.Mem[offset] = static_cast<uint8_t>(word);
        device.MemConfig.Mem[offset + 1] = static_cast<uint8_t>(word >> 8);
    }
    void SetWordBE(int offset, int word) {
        device.MemConfig.Mem[offset] = static_cast<uint8_t>(word >> 8);
        device.MemConfig.Mem[offset + 1] = static_cast<uint8_t>(word);
    }
    TTOLKElement device;
};

TEST_F(DimmerDiag, ControllerBlock) {
    device.MemConfig.Mem.assign(32, 0);
    device.MemConfig.State = 8;
    SetWordLE(0, 53333);
    SetWordLE(2, 26666);
    SetWordLE(4, 2048);
    SetWordLE(6, 4095);
    SetWordLE(8, 600);
    SetWordLE(10, 0x8001);
    SetWordLE(12, 255);
    SetWordLE(14, 7);
    SetWordLE(16, 2048);
    SetWordLE(24, 5);
    SetWordLE(28, 0x35D1);
    SetWordLE(30, 0x0123);
    const auto block = DimmControllerDiagRows(device);
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->Rows.size(), 16u);
    EXPECT_EQ(block->StateBits, 0x8001);
    const auto& r = block->Rows;
    EXPECT_EQ(r[0].Address, "0x00");
    EXPECT_EQ(r[0].Raw, "0xD055");
    EXPECT_EQ(r[0].Name, "Perioda");
    // The two time rows agree with 0.375 µs per count: 53333 counts are 19.9999 ms, cut rather
    // than rounded to 19,999. The second word, 26666, is just under half of that period, hence 99
    // % and not 100.
    EXPECT_EQ(r[0].Value, "19,999 ms (50,0 Hz)");
    EXPECT_EQ(r[0].Description, "Aktuálně používaná perioda sítě");
    EXPECT_EQ(r[1].Value, "9,999 ms (~99 %)");
    EXPECT_EQ(r[2].Value, "67 °C(R=2200)");
    EXPECT_EQ(r[3].Value, "394 VDC");
    EXPECT_EQ(r[4].Value, "17 °C");
    EXPECT_EQ(r[6].Value, "255 (1,0 %)");
    EXPECT_EQ(r[7].Value, "7 ???");
    EXPECT_EQ(r[8].Value, "67 °C");
    EXPECT_EQ(r[9].Value, "???");
    EXPECT_EQ(r[12].Value, "5 ");
    EXPECT_EQ(r[13].Value, "?");
    // In 0x35D1 the digit 5 is the Up count and 3 the Down count; the low byte 0xD1 has four bits
    // set, one for each of the four words listed. A zero word shows +LIN instead of +LOG.
    EXPECT_EQ(r[14].Value, "Up:5, Down:3, DC:UROVEN,PRIDA,STOP,+LOG");
    EXPECT_EQ(r[15].Address, "0x1E");
    EXPECT_EQ(r[15].Name, "Verze FW");
    // The low digit is the minor number and the rest the major one: 0x0123 splits into 0x12 = 18
    // and 3.
    EXPECT_EQ(r[15].Value, "18,3");
}

TEST_F(DimmerDiag, ControllerZeroWordsAndUnreadMemory) {
    device.MemConfig.Mem.assign(40, 0);
    // The added 16 in State is what puts the question mark after the addresses.
    device.MemConfig.State = 8 | 16;
    const auto block = DimmControllerDiagRows(device);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->Rows[0].Address, "0x00 ?");
    // A zero period has no frequency, and the next row leaves out its percentage for the same
    // reason.
    EXPECT_EQ(block->Rows[0].Value, "0,000 ms (? Hz)");
    EXPECT_EQ(block->Rows[1].Value, "0,000 ms");
    EXPECT_EQ(block->Rows[4].Value, " ???");
    EXPECT_EQ(block->Rows[14].Value, "Up:0, Down:0, DC:+LIN");
    // Sixteen words need 32 bytes; 40 were accepted above, 31 are one too few.
    device.MemConfig.Mem.resize(31);
    EXPECT_FALSE(DimmControllerDiagRows(device).has_value());
}

TEST_F(DimmerDiag, RadioProcessorBlock) {
    device.MemConfig.Mem.assign(7, 0);
    EXPECT_FALSE(DimmRadioCpuDiagRows(device).has_value());
    device.MemConfig.Mem.assign(8, 0);
    device.MemConfig.State = 8;
    SetWordBE(0, 0x0D55);
    SetWordBE(2, 0x8000);
    SetWordBE(4, 2723);
    SetWordBE(6, 2048 * 16);
    auto block = DimmRadioCpuDiagRows(device);
    // This word carries its 12-bit reading in the upper bits; shifted down by four it is 2048
    // again, the 67 °C of the thermistor cases.
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->Rows.size(), 4u);
    EXPECT_FALSE(block->StateBits.has_value());
    EXPECT_EQ(block->Rows[0].Raw, "0x0D55");
    EXPECT_EQ(block->Rows[0].Value, "3,1 V");
    EXPECT_EQ(block->Rows[1].Value, "20,5 V (13,14 x 1562 mV)");
    EXPECT_EQ(block->Rows[2].Value, "30 °C");
    EXPECT_EQ(block->Rows[3].Address, "0x06");
    EXPECT_EQ(block->Rows[3].Value, "67 °C");
    SetWordBE(0, 0);  // a supply below 3 V counts as 3.3 V
    block = DimmRadioCpuDiagRows(device);
    // 0x8000 is half of the 16-bit range, so 3300 mV gives 1650 mV, and 13.14 times that is 21.68
    // V, cut to 21,6.
    EXPECT_EQ(block->Rows[1].Value, "21,6 V (13,14 x 1650 mV)");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
