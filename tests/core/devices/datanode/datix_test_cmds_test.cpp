// The data node's test commands as the session kernel sends them from an object's command
// buffer, and the bytes a typed new value becomes.
#include "core/devices/datanode/datix_test_cmds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/datanode/datix_var_values.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"

namespace VORNA_UNITY_ID {

namespace {

std::string Hex(const std::vector<uint8_t>& bytes) { return BytesToHexAnsiAll(bytes, " "); }

std::vector<uint8_t> Value(int32_t type, const char* text) { return DatixNewValue(type, text).Bytes; }

TEST(DatixTestCmds, CommandTable) {
    const std::vector<uint8_t> frame = {0x01, 0x02};
    const std::vector<uint8_t> long_(25, 0x41);
    struct Case {
        const char* what;
        TDatixCmd cmd;
        const char* hex;
    } cases[] = {
        {"relay on", DatixCmdRelay(true), "01 1F"},
        {"relay off", DatixCmdRelay(false), "01 0F"},
        {"state read", DatixCmdStateRead(), "00"},
        {"read variable 7", DatixCmdReadVar(7), "02 FE 07"},
        {"INT32 variable 3 = -2", DatixCmdWriteVar(3, kDatixVarINT32, Value(kDatixVarINT32, "-2")),
         "0A 1E 00 FF FF FF 03 FF FF FF FE"},
        {"4-character text variable 2 = AB", DatixCmdWriteVar(2, 4, Value(4, "AB")), "08 02 00 FF FF FF 02 41 42"},
        {"MSGID variable 1 = 7 sends its 4 bytes", DatixCmdWriteVar(1, kDatixVarMSGID, Value(kDatixVarMSGID, "7")),
         "0A 1D 00 FF FF FF 01 00 00 00 07"},
        {"template 4 as configured", DatixCmdSendTemplate(4, kDatixSendByCfg, kDatixSendByCfg, kDatixSendByCfg),
         "05 20 04 FF FF FF"},
        {"template 1, no delay, twice, 0.5 s", DatixCmdSendTemplate(1, 0, 1, 5), "05 20 01 00 01 05"},
        {"frame as data on 0x0112", DatixCmdSendFrame(frame, true, DatixFrameMode(2001)), "08 A2 40 64 00 05 00 01 02"},
        {"frame with macros on 0x0112", DatixCmdSendFrame(frame, true, DatixFrameMode(2004)), "08 A2 40 64 00 05 40 01 02"},
        {"frame for the test maker", DatixCmdSendFrame(frame, true, DatixFrameMode(2006)), "08 A2 40 64 00 05 60 01 02"},
        {"frame before 0x0112", DatixCmdSendFrame(frame, false, 0), "03 82 01 02"},
        {"reset counters", DatixCmdResetCounters(), "06 A0 0C 00 00 00 00"},
        {"stop all sending", DatixCmdStopSending(), "06 A0 20 00 00 00 00"},
        {"flush buffer", DatixCmdFlush(), "06 A0 10 00 00 00 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(c.cmd), c.hex) << c.what;

    // At most 19 bytes travel; nothing to send gives no command.
    EXPECT_EQ(DatixCmdSendFrame(long_, false, 0).size(), 2u + kDatixCmdMaxData);
    EXPECT_EQ(DatixCmdSendFrame(long_, false, 0)[1], 0x80 + kDatixCmdMaxData);
    EXPECT_EQ(DatixCmdWriteVar(1, 19, long_).size(), 7u + kDatixCmdMaxData);
    EXPECT_TRUE(DatixCmdSendFrame({}, true, 0).empty());
    EXPECT_TRUE(DatixCmdWriteVar(1, 4, {}).empty());
}

TEST(DatixTestCmds, ACommandIsNeverWrittenOverAnUnfinishedOne) {
    TTOLKObject o;
    o.MemStateState = 8;
    ASSERT_TRUE(DatixPutCommand(o, DatixCmdRelay(true)));
    EXPECT_EQ(o.MemStateState, 64);
    EXPECT_EQ(Hex(o.CMD), "01 1F");
    // Pending, to be sent (the kernel's own follow-up read) or sent: the buffer stays.
    for (const int32_t state : {64, 32, 128}) {
        o.MemStateState = state;
        EXPECT_FALSE(DatixPutCommand(o, DatixCmdRelay(false))) << state;
        EXPECT_EQ(Hex(o.CMD), "01 1F") << state;
        EXPECT_EQ(o.MemStateState, state);
    }
    // A read asked for or under way is overtaken: the command's answer is a state as well.
    o.MemStateState = 4;
    EXPECT_TRUE(DatixPutCommand(o, DatixCmdStateRead()));
    o.MemStateState = 8;
    EXPECT_FALSE(DatixPutCommand(o, {}));
}

TEST(DatixTestCmds, NewValueBytesAndWhatATypeCannotHold) {
    struct Case {
        int32_t type;
        const char* text;
        const char* hex;
        bool fits;
    } cases[] = {
        {kDatixVarINT32, "-2", "FF FF FF FE", true},
        {kDatixVarINT32, "#7FFFFFFF", "7F FF FF FF", true},
        {kDatixVarINT32, "3000000000", "7F FF FF FF", false},  // clamped by the reading, refused
        {kDatixVarINT32, "abc", "00 00 00 00", false},         // kind 0's preset stands in
        {kDatixVarINT32, "", "00 00 00 00", false},
        {kDatixVarUINT32, "4294967295", "FF FF FF FF", true},
        {kDatixVarUINT32, "-1", "00 00 00 00", false},
        {kDatixVarMSGID, "255", "00 00 00 FF", true},
        {kDatixVarMSGID, "300", "00 00 00 FF", false},
        {kDatixVarFLOAT, "1.5", "3F C0 00 00", true},
        {kDatixVarFLOAT, "#3FC00000", "3F C0 00 00", true},
        {kDatixVarFLOAT, "1e39", "00 00 00 00", false},
        {3, "AB", "41 42", true},
        {3, "ABCDE", "41 42 43", true},              // cut to the type's length
        {4, "A\\r\\x01", "41 0D 01", true},          // escapes undone
        {4, "\xE2\x82\xAC", "80", true},             // the euro sign in windows-1250
        {4, "\xE2\x98\x83", "3F", false},            // a snowman the code page lacks
        {4, "a?", "61 3F", true},                    // a typed question mark is a character
        {0, "1", "", false},
        {25, "1", "", false},
    };
    for (const Case& c : cases) {
        const TDatixNewValue v = DatixNewValue(c.type, c.text);
        EXPECT_EQ(Hex(v.Bytes), c.hex) << c.type << " " << c.text;
        EXPECT_EQ(v.Fits, c.fits) << c.type << " " << c.text;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
