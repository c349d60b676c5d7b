/*
 * Checks the texts and colours of a message log row. Two helpers build messages by hand, and
 * LogRowTexts turns each into column strings that the tests compare character by character, the
 * blanks between the parts included. Numbered makes the source of each digit pair visible: the
 * byte at index i holds A0 + i, so "A7A8" stands for bytes 7 and 8. The colour test needs only a
 * message type or group number.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "core/model/radio_message.h"
#include "core/workspace/log_row_texts.h"

namespace VORNA_UNITY_ID {

namespace {

// A message whose data bytes 0.. are given (byte 0 the count n).
TTOLKMessage Msg(uint8_t type, std::initializer_list<uint8_t> data) {
    // The list must be no longer than MsgData, since i simply runs along with it.
    TTOLKMessage m;
    m.MsgType = type;
    size_t i = 0;
    for (uint8_t b : data) m.MsgData[i++] = b;
    return m;
}

// Bytes i = 0..50 hold i + 0xA0 (wrapping), byte 0 the count n, byte 2 the flags.
TTOLKMessage Numbered(uint8_t type, uint8_t n, uint8_t flags) {
    TTOLKMessage m;
    m.MsgType = type;
    for (size_t i = 0; i < m.MsgData.size(); ++i) m.MsgData[i] = static_cast<uint8_t>(0xA0 + i);
    // Set after the fill, which would otherwise leave A0 as the count and A2 as the flags.
    m.MsgData[0] = n;
    m.MsgData[2] = flags;
    return m;
}

TEST(LogRowTexts, DeviceMessageWithDataKindTwentyListsItsDataBytesButTheLastFour) {
    TTOLKMessage m = Numbered(0x05, 12, 0x28);
    m.Index = 17;
    m.Time = 61234;
    m.RSSI = -71;
    m.LQI = 200;
    const TLogRowTexts c = LogRowTexts(m);
    EXPECT_EQ(c[0], "17");
    // 61234 ms is 1 min, 1 s and 234 ms.
    EXPECT_EQ(c[1], "1:01,234");
    EXPECT_EQ(c[2], "-");
    EXPECT_EQ(c[3], "05");
    EXPECT_EQ(c[4], "A3A4A5") << "no repeater part, no flag text";
    // Byte 1 and the flags run together as A128, then comes byte 6, then bytes 7 to n - 4: with n
    // = 12 that ends at byte 8.
    EXPECT_EQ(c[5], "A128  A6  A7A8");
    EXPECT_EQ(c[6], "-71");
    EXPECT_EQ(c[7], "200");
    EXPECT_EQ(c[8], "");
}

TEST(LogRowTexts, DeviceMessageColumnsByKindRepeatersAndFlags) {
    struct Case {
        uint8_t flags;
        std::string col4;
        std::string col5;
    };
    // n = 12; repeater bytes 11, 22, 33.
    for (const Case& c : {
             // The low two bits of the flags give the number of repeaters shown: 0x1B & 3 = 3,
             // 0x2A & 3 = 2, 0x38 & 3 = 0.
             Case{0x38, "A3A4A5", "A138  A6  A7A8A9AAABAC"},                // kind $30: B(7..n)
             Case{0x09, "A3A4A5 > 11", "A109  A6  "},                       // kind 0: no data
             Case{0x1B, "A3A4A5 > 112233", "A11B  A6  "},                   // three repeaters
             Case{0x2A, "A3A4A5 > 1122", "A12A  A6  A7A8"},                 // two repeaters
             Case{0xC0, "A3A4A5 - INI,RQACK,ERR", "A1C0  A6  "},            // every flag
             Case{0x40, "A3A4A5 - RQACK,ERR", "A140  A6  "},
             Case{0x88, "A3A4A5 - INI", "A188  A6  "},
             Case{0x48, "A3A4A5 - ERR", "A148  A6  "},
         }) {
        TTOLKMessage m = Numbered(0x02, 12, c.flags);
        // All three are filled in every case, so the flags alone decide how many column 4 lists.
        m.RetrData = {0x11, 0x22, 0x33};
        const TLogRowTexts t = LogRowTexts(m);
        EXPECT_EQ(t[4], c.col4) << std::hex << int(c.flags);
        EXPECT_EQ(t[5], c.col5) << std::hex << int(c.flags);
    }
    EXPECT_EQ(LogFlagText(0x08), "");
}

TEST(LogRowTexts, ManagementTypes) {
    struct Case {
        uint8_t type;
        std::string col4;
        std::string col5;
    };
    for (const Case& c : {
             Case{0x84, "A2", "A3A4A5A6A7A8A9AA"},
             Case{0x86, "A2 / A3A4A5", "A6A7A8A9AA"},
             Case{0x88, "A2A3A4 -> A5A6A7", "A8  A9  AA"},
             Case{0x9E, "A2 / A3A4A5", "A6  A7A8  A9AA"},
             Case{0xC0, "", "A2A3A4A5A6A7A8A9AA"},
             Case{0x40, "", "A2A3A4A5A6A7A8A9AA"},
         }) {
        // Flags 0xA2 equal the fill value of byte 2, so the numbering stays unbroken; n = 10 ends
        // it at AA.
        const TLogRowTexts t = LogRowTexts(Numbered(c.type, 10, 0xA2));
        EXPECT_EQ(t[3].size(), 2u);
        EXPECT_EQ(t[4], c.col4) << std::hex << int(c.type);
        EXPECT_EQ(t[5], c.col5) << std::hex << int(c.type);
    }
    // The example of the type $88 row: "H2H3H4 -> H5H6H7".
    const TTOLKMessage link = Msg(0x88, {9, 0x88, 0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF, 0x01, 0x02});
    EXPECT_EQ(LogRowTexts(link)[4], "123456 -> ABCDEF");
    // With n = 9 byte 9 is the last one, so the third part is empty and the text ends in the
    // separator's two blanks.
    EXPECT_EQ(LogRowTexts(link)[5], "01  02  ");
}

// A garbled message claiming 200 bytes: the texts stop at the record's last byte (50).
TEST(LogRowTexts, CountPastTheRecordReadsNothingBeyondIt) {
    for (uint8_t type : {0x03, 0x84, 0x86, 0x8A, 0x95, 0xF0}) {
        TTOLKMessage m = Numbered(type, 200, 0x38);
        const TLogRowTexts t = LogRowTexts(m);
        const std::string last = "D2";  // byte 50
        // The text needs at least two characters here: with fewer the start position wraps and
        // substr throws.
        EXPECT_EQ(t[5].substr(t[5].size() - 2), last) << std::hex << int(type);
    }
    // This type lists from byte 2, so bytes 2 to 50 give 49 pairs of digits without blanks.
    EXPECT_EQ(LogRowTexts(Numbered(0xF0, 200, 0)).at(5).size(), 49u * 2);
    // Kind $20 with n below 4 lists nothing.
    EXPECT_EQ(LogRowTexts(Numbered(0x05, 2, 0x28))[5], "A128  A6  ");
}

TEST(LogRowTexts, RowColours) {
    // Each type here is even and its odd neighbour in the next line has the other colour; 0x88 is
    // even too but has a colour of its own.
    for (uint8_t t : {0x84, 0x86, 0x90, 0x92, 0xBE}) EXPECT_EQ(LogRowColour(t), std::optional<uint32_t>(0x3E3EFF)) << int(t);
    for (uint8_t t : {0x85, 0x87, 0x91, 0x93, 0xBF}) EXPECT_EQ(LogRowColour(t), std::optional<uint32_t>(0x3EFF3E)) << int(t);
    // An empty optional means no colour of its own, which differs from a colour of value 0.
    for (uint8_t t : {3, 7, 12, 0x10, 0x83, 0xC0, 0xFF}) EXPECT_FALSE(LogRowColour(t)) << int(t) << ": window colour";
    EXPECT_EQ(LogRowColour(0), std::optional<uint32_t>(159 | 255 << 8 | 159 << 16));
    EXPECT_EQ(LogRowColour(0x88), std::optional<uint32_t>(0 | 170 << 8 | 255 << 16));
    EXPECT_EQ(LogGroupColour(2), std::optional<uint32_t>(0x0000FF));
    EXPECT_EQ(LogGroupColour(6), std::optional<uint32_t>(255 | 160 << 8));
    EXPECT_FALSE(LogGroupColour(0));
    EXPECT_FALSE(LogGroupColour(7));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
