// The serial settings of the data channel as the settings page shows and writes them: the bits
// of each list, the check sum edits, the baud and time texts, the protocol list and presets.
#include "core/devices/datanode/datix_channel_cfg.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/model/language.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Loads the English texts before each test, so expected labels can be looked up by key with T
// instead of being spelled out here.
class DatixChannelCfg : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    static std::string T(const std::string& key) { return LngText(nullptr, key); }
};

}  // namespace

// Each row presets one byte of a blank configuration, writes one list value and compares the whole
// byte, so a write that spills into neighbouring bits fails as well as one that misses its own.
TEST_F(DatixChannelCfg, EachListWritesItsOwnBits) {
    struct Case {
        TDatixChannelList list;
        int32_t value;
        int32_t byte;
        uint8_t before, after;
    };
    // The before values show which bits must survive. Baud 9 goes into the high four bits of byte
    // 2, so 0x0F becomes 0x9F. StartDelim 2 goes into bits 6 and 7 of byte 3 (2 << 6 = 0x80), so
    // 0x3F becomes 0xBF. DataBits 0 clears only bit 1, so 0xFF becomes 0xFD.
    const Case cases[] = {
        {TDatixChannelList::Baud, 9, 2, 0x0F, 0x9F},
        {TDatixChannelList::DataBits, 6, 2, 0x01, 0x03},  // with byte 3 bit 2, below
        {TDatixChannelList::DataBits, 0, 2, 0xFF, 0xFD},
        {TDatixChannelList::Parity, 3, 2, 0xF2, 0xF3},
        {TDatixChannelList::Parity, 0, 2, 0xF3, 0xF2},
        {TDatixChannelList::StopBits, 3, 2, 0x00, 0x0C},
        {TDatixChannelList::HandShake, 2, 3, 0xFC, 0xFE},
        {TDatixChannelList::BitOrder, 1, 3, 0x00, 0x08},
        {TDatixChannelList::ByteOrder, 1, 5, 0x00, 0x10},
        {TDatixChannelList::StartDelim, 2, 3, 0x3F, 0xBF},
        {TDatixChannelList::EndDelim, 3, 3, 0xC0, 0xF0},
        {TDatixChannelList::StartChar, 0x3A, 8, 0x00, 0x3A},
        {TDatixChannelList::EndChar, 0xFF, 9, 0x00, 0xFF},
        {TDatixChannelList::Idle, 5, 4, 0xF0, 0xF5},
        {TDatixChannelList::TxBreak, 8, 4, 0x0F, 0x8F},
        {TDatixChannelList::CrcType, 4, 5, 0xF0, 0xF4},
        {TDatixChannelList::CrcBits, 1, 5, 0x00, 0x40},
        {TDatixChannelList::CrcForm, 1, 5, 0x00, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "list " << static_cast<int>(c.list) << " value " << c.value);
        // A new configuration for each row keeps bits set by an earlier row out of the comparison.
        TDatixObjCfg cfg;
        cfg.SetByte(c.byte, c.before);
        DatixChannelListChange(cfg, c.list, c.value, true);
        EXPECT_EQ(cfg.Byte(c.byte), c.after);
    }
    // DataBits 6 touches two bytes: the table checks bit 1 of byte 2, and this checks bit 2 of
    // byte 3, which the single-byte rows cannot see.
    TDatixObjCfg cfg;
    DatixChannelListChange(cfg, TDatixChannelList::DataBits, 6, true);
    EXPECT_EQ(cfg.Byte(3), 0x04) << "eight data bits and parity need the nine-bit word";
    // The last argument says whether the firmware knows the byte order. With false the call leaves
    // byte 5 as it was, while the same value with true sets 0x10 in the table above.
    DatixChannelListChange(cfg, TDatixChannelList::ByteOrder, 1, false);
    EXPECT_EQ(cfg.Byte(5), 0x00) << "byte order only from firmware 0x0112";
}

// Follows a typed check sum through three steps: the text is parsed to a number, the number is
// limited to the width and stored, and the stored bytes are shown as text again.
TEST_F(DatixChannelCfg, CheckSumEdits) {
    struct Case {
        const char* text;
        bool crc16;
        std::optional<int64_t> value;  // nothing: no number
    };
    // Short hex texts are filled with zeros on the right up to the width: "0x8" gives 0x8000 for
    // 16 bits and 0x80 for 8. Longer ones are not cut here, so "0xA001" stays 0xA001 even for 8
    // bits. Decimal texts are taken as they are, minus sign included, and one too large for 64
    // bits ends at INT64_MAX.
    const Case cases[] = {
        {"0x8", true, 0x8000},     {"0x8", false, 0x80},      {"0x1021", true, 0x1021}, {"0X12345", true, 0x12345},
        {"0xA001", false, 0xA001}, {"0x", true, 0},           {"0xZZ", true, {}},       {"4129", true, 4129},
        {" 7 ", false, 7},         {"abc", true, {}},         {"", false, {}},          {"zz", false, {}},
        {"-5", false, -5},         {"0x-5", true, {}},        {"99999999999999999999", true, INT64_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(DatixParseCrcText(c.text, c.crc16), c.value) << c.text << " " << c.crc16;

    TDatixObjCfg cfg;
    // The width has to be set before a text is applied, because it decides how short hex is filled
    // up, how many bytes are written and how many digits are shown.
    cfg.SetCrc16(true);
    // With true the value lands in bytes 10 and 11, with false in bytes 12 and 13, high byte
    // first: 0x8000 is stored as 0x80, 0x00.
    DatixApplyCrcText(cfg, true, "0x8");
    EXPECT_EQ(cfg.Byte(10), 0x80);
    EXPECT_EQ(cfg.Byte(11), 0x00);
    EXPECT_EQ(DatixCrcText(cfg, true), "0x8000");
    DatixApplyCrcText(cfg, false, "0xFFFF");
    EXPECT_EQ(DatixCrcText(cfg, false), "0xFFFF");

    // Narrowing the width after 0xFFFF was stored leaves 0xFF in the high byte, which makes it
    // visible that the next write does not reach byte 12. "0x3" is filled up to 0x30 and goes into
    // byte 13 alone.
    cfg.SetCrc16(false);
    DatixApplyCrcText(cfg, false, "0x3");
    EXPECT_EQ(cfg.Byte(12), 0xFF) << "8 bits write only the low byte";
    EXPECT_EQ(cfg.Byte(13), 0x30);
    EXPECT_EQ(DatixCrcText(cfg, false), "0x30");

    // A text that is no number changes nothing and is said; a value the width cannot hold keeps
    // the nearest it can, said too.
    EXPECT_EQ(DatixApplyCrcText(cfg, false, "zz").Take, TTypedTake::Unreadable);
    EXPECT_EQ(DatixCrcText(cfg, false), "0x30");
    struct Fit {
        const char* text;
        bool crc16;
        const char* shown;
        TTypedTake take;
    };
    // The limits are 0 to 0xFF and 0 to 0xFFFF. "0xA001" parses to 40961, which is over 255, so
    // 0xFF is stored and reported as Kept; "-5" ends at 0. The limits themselves, 255 and 65535,
    // fit and are reported as Taken.
    const Fit fits[] = {
        {"0xA001", false, "0xFF", TTypedTake::Kept},     {"300", false, "0xFF", TTypedTake::Kept},
        {"-5", false, "0x00", TTypedTake::Kept},         {"255", false, "0xFF", TTypedTake::Taken},
        {"0X12345", true, "0xFFFF", TTypedTake::Kept},   {"99999999", true, "0xFFFF", TTypedTake::Kept},
        {"65535", true, "0xFFFF", TTypedTake::Taken},    {"0", true, "0x0000", TTypedTake::Taken},
    };
    for (const Fit& f : fits) {
        // The rows share one configuration, so each sets its own width before the text is applied.
        cfg.SetCrc16(f.crc16);
        EXPECT_EQ(DatixApplyCrcText(cfg, true, f.text).Take, f.take) << f.text;
        EXPECT_EQ(DatixCrcText(cfg, true), f.shown) << f.text;
    }
}

TEST_F(DatixChannelCfg, BaudAndTimeTexts) {
    // A blank splits off the thousands of 9600 and 115200, but 1000 stays in one piece. An empty
    // unit leaves no blank at the end.
    EXPECT_EQ(DatixBaudText(115200, "Bd"), "115 200 Bd");
    EXPECT_EQ(DatixBaudText(9600, ""), "9 600");
    EXPECT_EQ(DatixBaudText(1000, ""), "1000");
    EXPECT_EQ(DatixBaudText(0, ""), "0");

    // Times in microseconds get one decimal. Times in milliseconds keep three significant digits:
    // 1,04, then 12.5, then 150.
    EXPECT_EQ(DatixTimeText(104.1666, ','), "104,2 \xC2\xB5s");
    EXPECT_EQ(DatixTimeText(1041.666, ','), "1,04 ms");
    EXPECT_EQ(DatixTimeText(12500, '.'), "12.5 ms");
    EXPECT_EQ(DatixTimeText(150000, '.'), "150 ms");

    // Entry 2 stands for 10 bit times: 10 * 1000000 / 9600 = 1041.67 us, shown as 1,04 ms. Entry
    // 12 is a fixed time that does not follow the rate, and 16 is past the end of the list.
    EXPECT_EQ(DatixIdleItemText(2, 9600, ','), "10*b (1,04 ms)");
    EXPECT_EQ(DatixIdleItemText(0, 0, '.'), "1*b (1.00 ms)") << "a rate of 0 counts 1000 us a bit";
    EXPECT_EQ(DatixIdleItemText(12, 9600, '.'), "10 ms");
    EXPECT_EQ(DatixIdleItemText(16, 9600, '.'), "?");
    // The break entries are percentages of the idle time, so that is worked out first: 150 % of
    // 1041.67 us is 1562.5 us, shown as 1,56 ms. Entry 15 is a fixed time instead.
    const double idle = DatixIdleTimeUs(2, 9600);
    EXPECT_EQ(DatixTxBreakItemText(8, idle, ','), "150 % (1,56 ms)");
    EXPECT_EQ(DatixTxBreakItemText(0, idle, ','), "0 % (0,0 \xC2\xB5s)");
    EXPECT_EQ(DatixTxBreakItemText(15, idle, ','), "500 ms");
}

TEST_F(DatixChannelCfg, ProtocolList) {
    const std::string custom = T("ObjData/Config/ProtocolCS"), factory = T("ObjData/Config/ProtocolFactory");
    const std::string changed = T("DATIX/ObjData/Config/ProtocolChanged"),
                      unknown = T("DATIX/ObjData/Config/ProtocolUnknown");
    // An extraValue of -1 means that the list has just its two standing entries.
    struct Case {
        int32_t byte14;
        int32_t selected;
        std::string extraText;
        int32_t extraValue;
    };
    // Bytes 0x00 and 0x80 select the standing entries. Another value gets a third entry whose data
    // has bit 7 set: 0x05 becomes 0x05 | 0x80 = 0x85, and because the bit was clear in the byte
    // its text also says that the settings were changed.
    const Case cases[] = {
        {0x00, 0, "", -1},
        {0x80, 1, "", -1},
        {0x05, 2, changed + " " + unknown, 0x85},
        {0x81, 2, unknown, 0x81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte14);
        const TDatixProtocolList list = DatixProtocolItems(c.byte14, nullptr);
        EXPECT_EQ(list.selected, c.selected);
        // Stops the test before the first two items are indexed if the list is too short.
        ASSERT_GE(list.items.size(), 2u);
        EXPECT_EQ(list.items[0].text, custom);
        EXPECT_EQ(list.items[1].data, 128);
        EXPECT_EQ(list.items.size(), c.extraValue < 0 ? 2u : 3u);
        if (c.extraValue >= 0) {
            EXPECT_EQ(list.items[2].text, c.extraText);
            EXPECT_EQ(list.items[2].data, c.extraValue);
        }
    }
}

TEST_F(DatixChannelCfg, PresetsWriteTheirBytesAndNameThemselves) {
    TDatixObjCfg cfg;
    // The pattern 0x55 and a length of 16 make it visible which bytes, and whether the length, a
    // preset leaves alone.
    cfg.Length = 16;
    cfg.Bytes.fill(0x55);
    // Has to succeed before the preset is dereferenced on the next line.
    ASSERT_TRUE(DatixApplyProtocol(cfg, 129));
    const std::array<uint8_t, 14> preset = *DatixProtocolPreset(129);
    // The preset covers bytes 0 to 13, its own key 129 (0x81) goes into byte 14, and byte 15 keeps
    // the pattern.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(cfg.Byte(i), preset[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(cfg.Byte(14), 0x81);
    EXPECT_EQ(cfg.Byte(15), 0x55);
    EXPECT_EQ(cfg.Length, 16);
    EXPECT_TRUE(cfg.Locked());

    // A key without a preset is refused and writes nothing, so the bytes still equal those of a
    // new configuration.
    TDatixObjCfg other;
    EXPECT_FALSE(DatixApplyProtocol(other, 0));
    EXPECT_FALSE(DatixApplyProtocol(other, 0x85));
    EXPECT_EQ(other.Bytes, TDatixObjCfg{}.Bytes);
}

}  // namespace VORNA_UNITY_ID
