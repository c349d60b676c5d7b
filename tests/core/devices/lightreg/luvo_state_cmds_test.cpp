// The manual regulator command of the first-generation sensor's state page: the combo values, the
// control group's edits and spins, and the bytes of the composed and the fixed commands.
#include "core/devices/lightreg/luvo_state_cmds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/time_codes.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Supplies the 13-byte regulator command that the cases edit, view and compose, and whose fixed
// variants they compare. Byte 0 counts the 12 bytes after it, bytes 2 and 5 come from the combos,
// and byte 8 is the action byte. The values are the lux code in byte 6, the output in half percent
// in byte 7, and the low and normal times in bytes 10 and 11. The action byte governs the rest:
// typed values are accepted only where it makes use of them.
TLuvoRegliCmd Initial() { return {12, 1, 24, 197, 0, 48, 185, 160, 0, 0, 15, 12, 0}; }

TEST(LuvoStateCmdsTest, ComboItemsGiveTheirHexDigitsAndNoSelectionTheDefaults) {
    TLuvoRegliCmd cmd = Initial();
    LuvoControlCodes(cmd, "0x90 = SLAVE", "0x11 = Short OFF2");
    EXPECT_EQ(cmd[5], 0x90);
    EXPECT_EQ(cmd[2], 0x11);
    LuvoControlCodes(cmd, "", "");
    EXPECT_EQ(cmd[5], 0x30);
    EXPECT_EQ(cmd[2], 0x18);
    // The fallback of -1 equals no two-digit hex value, so an item that could not be read would
    // fail here instead of passing by chance.
    for (const std::string& item : LuvoFcItems()) EXPECT_EQ(LuvoComboValue(item, -1), std::stoi(item.substr(2, 2), nullptr, 16)) << item;
    EXPECT_EQ(LuvoComboValue("0xZZ = ?", 0x30), 0x30);
}

TEST(LuvoStateCmdsTest, TheUntouchedCommandIsSentWhole) {
    const TLuvoRegliCmd cmd = Initial();
    const TLuvoControlView v = LuvoControlView(cmd);
    EXPECT_EQ(v.Mode, 0);
    EXPECT_FALSE(v.UseLevel);
    EXPECT_EQ(v.NormalAction, 0);
    EXPECT_EQ(LuvoComposedCmd(cmd), (Bytes{12, 1, 0x18, 0xC5, 0, 0x30, 185, 160, 0, 0, 15, 12, 0}));
}

TEST(LuvoStateCmdsTest, CombosBoxAndBarMakeTheActionByte) {
    TLuvoRegliCmd cmd = Initial();
    LuvoControlSet(cmd, 4, true, 3, 1, 200);
    // Bits 6-7 hold the normal action, bits 4-5 the low action, bit 3 the use of the level and
    // bits 0-2 the mode: 192 + 16 + 8 + 4 = 220.
    EXPECT_EQ(cmd[8], (3 << 6) + (1 << 4) + 4 + 8);
    EXPECT_EQ(cmd[6], 200);
    const TLuvoControlView v = LuvoControlView(cmd);
    EXPECT_EQ(v.Mode, 4);
    EXPECT_TRUE(v.UseLevel);
    EXPECT_EQ(v.NormalAction, 3);
    EXPECT_EQ(v.LowAction, 1);
    // The initial output entry 160 counts half percents, which gives 80.0.
    EXPECT_EQ(v.OutText, "80.0");
}

// The texts come in the order output, lux, normal time, low time. The return value names a field
// that could not be read, while the readable ones are still taken.
TEST(LuvoStateCmdsTest, TypedValuesAreTakenOnlyWhereTheirActionUsesThem) {
    TLuvoRegliCmd cmd = Initial();
    // Bit 7 of the low time's entry is a flag beside the 7-bit time code. It is set here to show
    // that typing a time does not clear it.
    cmd[10] = 0x80 | 15;
    LuvoControlApply(cmd, {"55", "400", "60", "60"});
    EXPECT_EQ(cmd, [] { TLuvoRegliCmd c = Initial(); c[10] = 0x80 | 15; return c; }()) << "nothing in use";

    LuvoControlSet(cmd, 1, true, 3, 3, cmd[6]);
    EXPECT_EQ(LuvoControlApply(cmd, {"55.3", "x", "60", "1:00"}), TLuvoControlField::Lux) << "said, not dropped";
    // 55.3 % is 110.6 half percents, rounded to 111.
    EXPECT_EQ(cmd[7], 111);
    EXPECT_EQ(cmd[6], 185) << "no number: unchanged";
    EXPECT_EQ(TimeTableTenths(cmd[11]), 600);
    // "60" and "1:00" are the same time, so both entries end with the same code and differ only in
    // bit 7.
    EXPECT_EQ(cmd[10], 0x80 | cmd[11]) << "bit 7 kept";

    struct Case {
        std::string out;
        int32_t level;
    };
    // The output is limited to 0 to 100 %, which is 0 to 200 in half percents: 150 gives 200 and
    // -3 gives 0.
    for (const Case& c : {Case{"-3", 0}, Case{"150", 200}, Case{"100", 200}, Case{"0", 0}}) {
        LuvoControlApply(cmd, {c.out, "", "", ""});
        EXPECT_EQ(cmd[7], c.level) << c.out;
    }
    LuvoControlApply(cmd, {"", "100000000", "", ""});
    EXPECT_EQ(cmd[6], 248) << "above every code";
    const TLuvoRegliCmd before = cmd;
    EXPECT_EQ(LuvoControlApply(cmd, {"50", "400", "soon", "10 s"}), TLuvoControlField::NormalTime);
    EXPECT_EQ(cmd[11], before[11]) << "the time that cannot be read keeps its entry";
    EXPECT_EQ(TimeTableTenths(cmd[10] & 0x7F), 100) << "the unit is read";
}

// A step at the end of a range changes nothing. Time entries step only in their low 7 bits:
// stepping 0x80 down as a plain number would give 0x7F, losing the flag and jumping from code 0 to
// 127.
TEST(LuvoStateCmdsTest, SpinsStayInTheirRanges) {
    struct Case {
        TLuvoControlField field;
        size_t entry;
        int32_t from;
        bool up;
        int32_t to;
    };
    for (const Case& c : {Case{TLuvoControlField::Out, 7, 200, true, 200}, Case{TLuvoControlField::Out, 7, 0, false, 0},
                          Case{TLuvoControlField::Lux, 6, 16, false, 16}, Case{TLuvoControlField::Lux, 6, 248, true, 248},
                          Case{TLuvoControlField::Lux, 6, 100, true, 101},
                          Case{TLuvoControlField::LowTime, 10, 0x80 | 127, true, 0x80 | 127},
                          Case{TLuvoControlField::NormalTime, 11, 0x80, false, 0x80},
                          Case{TLuvoControlField::NormalTime, 11, 0x85, true, 0x86}}) {
        TLuvoRegliCmd cmd = Initial();
        cmd[c.entry] = c.from;
        LuvoControlStep(cmd, c.field, c.up);
        EXPECT_EQ(cmd[c.entry], c.to) << c.entry << " from " << c.from;
    }
}

// The function byte is byte 5. The bytes after it are zero, so no level, output or time goes along
// with a switch command.
TEST(LuvoStateCmdsTest, SwitchCommandsDifferOnlyInTheFunctionByte) {
    struct Case {
        TLuvoSwitch which;
        uint8_t fc;
    };
    for (const Case& c : {Case{TLuvoSwitch::PirRegOff, 0x38}, Case{TLuvoSwitch::PirRegOn, 0x34},
                          Case{TLuvoSwitch::OffsetOn, 0x31}, Case{TLuvoSwitch::OffsetOff, 0x32}})
        EXPECT_EQ(LuvoSwitchCmd(c.which), (Bytes{12, 1, 0x18, 0xC5, 0, c.fc, 0, 0, 0, 0, 0, 0, 0})) << int{c.fc};
}

}  // namespace

}  // namespace VORNA_UNITY_ID
