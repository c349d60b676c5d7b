// What the first-generation sensor's state page makes of the PIR and regulator state bytes.
#include "core/devices/lightreg/luvo_state_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/device_floats.h"
#include "core/model/number_format.h"
#include "core/model/time_codes.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds raw state bytes to the two decoders of the state page and compares the texts, flags and
// bar positions they return. The PIR decoder fills a grid of captions and values, searched here by
// caption. The regulator decoder fills named fields and also takes the slave's version, which
// decides which switch controls appear. Both refuse a state that is too short and mark the view as
// not shown or not valid. The answer for a missing caption differs from "?", which a present row
// shows when its value is unknown.
std::string Row(const TLuvoPirStateView& v, const std::string& caption) {
    for (const auto& [c, value] : v.GridRows)
        if (c == caption) return value;
    return "<none>";
}

TEST(LuvoStateViewTest, PirStateBitsTrimmersAndFailures) {
    // Byte 1 is 0x65 = 0110 0101. Its low three bits give PIR_S0 to PIR_S2 as 1, 0, 1, bits 4-6
    // give EPIR0 to EPIR2 as 0, 1, 1, and bit 7 is the light sensor's failure. Bytes 2 and 4 are
    // the two trimmers.
    const TLuvoPirStateView v = LuvoPirStateView({0x88, 0x65, 21, 169, 220});
    ASSERT_TRUE(v.Shown);
    EXPECT_EQ(v.DebugText, "Pir.State[]= 88 65 15 A9 DC");
    EXPECT_EQ(Row(v, "PIR - BPIR"), "1");
    EXPECT_EQ(Row(v, "PIR - PIR_S"), "1");
    EXPECT_EQ(Row(v, "PIR - PIR_S0"), "1");
    EXPECT_EQ(Row(v, "PIR - PIR_S1"), "0");
    EXPECT_EQ(Row(v, "PIR - PIR_S2"), "1");
    EXPECT_EQ(Row(v, "PIR - EPIR0"), "0");
    EXPECT_EQ(Row(v, "PIR - EPIR1"), "1");
    EXPECT_EQ(Row(v, "PIR - EPIR2"), "1");
    EXPECT_EQ(Row(v, "PIR - NOSEN"), "0");
    EXPECT_EQ(Row(v, "PIR - Trimer TIME"), "21  (0-127)");
    EXPECT_EQ(Row(v, "PIR - Trimer MODE"), "220  (0-255)");
    EXPECT_EQ(Row(v, "PIR - Time to OFF"), "?") << "five bytes carry no time";
    EXPECT_FALSE(v.BarVisible);
    EXPECT_FALSE(v.PirErr[0]);
    EXPECT_TRUE(v.PirErr[1]);
    EXPECT_TRUE(v.PirErr[2]);
    EXPECT_FALSE(v.LightErr);
    EXPECT_TRUE(LuvoPirStateView({0, 0x80, 0, 0, 0}).LightErr);
    EXPECT_FALSE(LuvoPirStateView({0, 0xFF, 0, 0}).Shown) << "four bytes are not shown";
}

// The sixth byte is a time code. With bit 7 set, the low 7 bits pick the table entry and the time
// is ten times as long: 200 - 128 = 72.
TEST(LuvoStateViewTest, PirTimeToOffAndItsBar) {
    struct Case {
        uint8_t code;
        std::string row;
        bool bar;
        int32_t pos;
        std::string hint;
    };
    // The table gives tenths of a second. Ten times that entry is therefore the same number read
    // as whole seconds, and no division is needed here.
    const std::string longTime = FloatToStrGeneral(TimeTableTenths(72), 15);
    for (const Case& c : {Case{0, "0 ==> OFF ", false, 0, ""}, Case{21, "21 ==> 60 s", true, 21, "~ 60 s"},
                          Case{65, "65 ==> " + FloatToStrGeneral(TimeTableTenths(65) / 10.0, 15) + " s", true, 65, ""},
                          Case{200, "200 ==> " + longTime + " s", true, kLuvoPirBarMax, "~ " + longTime + " s"}}) {
        const TLuvoPirStateView v = LuvoPirStateView({0x08, 0x08, 21, 169, 220, c.code});
        EXPECT_EQ(Row(v, "PIR - Time to OFF"), c.row) << int{c.code};
        EXPECT_EQ(v.BarVisible, c.bar) << int{c.code};
        // With code 0 the bar is hidden, so its position and hint carry no meaning and are not
        // compared.
        if (!c.bar) continue;
        EXPECT_EQ(v.BarPos, c.pos) << int{c.code};
        // An empty hint in a case means that the hint is not compared, not that it is expected to
        // be empty.
        if (!c.hint.empty()) {
            EXPECT_EQ(v.BarHint, c.hint) << int{c.code};
        }
    }
    EXPECT_DOUBLE_EQ(LuvoStateSeconds(200), TimeTableTenths(72)) << "the entry of 72 times ten, in seconds";
}

// Builds the ten bytes the decoder needs: the mode, two outputs and the dimming level in half
// percent, the normal and low time codes, the measured light as a 24-bit float with the most
// significant byte first, and the wanted light as a one-byte code.
Bytes Regli(uint8_t b0, uint8_t b4 = 0, uint8_t b5 = 0) {
    Bytes s{b0, 120, 41, 60, b4, b5};
    const uint32_t f = FloatToFloat24(388);
    s.insert(s.end(), {static_cast<uint8_t>(f >> 16), static_cast<uint8_t>(f >> 8), static_cast<uint8_t>(f), 169});
    return s;
}

TEST(LuvoStateViewTest, RegulatorModesLevelsAndValues) {
    // 0x46 has 6 in bits 0-2, which is automatic at level 2. The outputs 120 and 41 are half
    // percents, hence 60.0 and 20.5, and time code 0 shows as a dash.
    TLuvoRegliStateView v = LuvoRegliStateView(Regli(0x46, 21, 0), 70);
    ASSERT_TRUE(v.Valid);
    EXPECT_TRUE(v.Presence);
    EXPECT_FALSE(v.LightHigh);
    EXPECT_FALSE(v.Dimm);
    EXPECT_TRUE(v.Automatic);
    EXPECT_EQ(v.Level, 2);
    EXPECT_EQ(v.Out1Text, "60.0 %");
    EXPECT_EQ(v.Out2Text, "20.5 %");
    EXPECT_EQ(v.NormalTime, "60 s");
    EXPECT_EQ(v.LowTime, "- s");
    EXPECT_TRUE(v.WantedVisible);
    EXPECT_EQ(v.WantedText, ByteFloatToStr(169) + " lx");
    EXPECT_EQ(v.LuxText, Float24ToStr(FloatToFloat24(388)) + " lx") << "bytes 6-8, most significant first";
    // The bar works in one-byte light codes. These two checks pin it to the lowest code whose
    // value reaches 388, since the code below falls short.
    EXPECT_GE(ByteFloatToFloat(v.LuxBar), 388.0);
    EXPECT_LT(ByteFloatToFloat(v.LuxBar - 1), 388.0);

    v = LuvoRegliStateView(Regli(0x23), 70);
    EXPECT_TRUE(v.Dimm) << "bits 0-2 = 3";
    EXPECT_FALSE(v.Automatic);
    EXPECT_FALSE(v.WantedVisible);
    EXPECT_TRUE(v.LightHigh);
    EXPECT_EQ(v.DimmText, "30.0 %");

    v = LuvoRegliStateView(Regli(0x00), 70);
    EXPECT_FALSE(v.Automatic);
    EXPECT_EQ(v.Level, 0);
    EXPECT_FALSE(v.WantedVisible) << "off: no wanted level";
}

// Bit 7 of byte 4 disables PIR regulation and bit 7 of byte 5 the offset; the low bits do not
// count, as 0x05 shows. Version 66 shows the box and the offset buttons only in the disabled state
// and offers no PIR buttons. Version 67 shows them in either state and offers the PIR button that
// reverses the current one.
TEST(LuvoStateViewTest, SwitchControlsFollowTheStateBitsAndTheFirmware) {
    struct Case {
        uint8_t b4, b5;
        int32_t slave;
        bool box, disableBtn, enableBtn, offsetDisabled, offsetBtns;
    };
    for (const Case& c : {Case{0x00, 0x00, 66, false, false, false, false, false},
                          Case{0x80, 0x80, 66, true, false, false, true, true},
                          Case{0x00, 0x00, 67, true, true, false, false, true},
                          Case{0x80, 0x05, 67, true, false, true, false, true}}) {
        const TLuvoRegliStateView v = LuvoRegliStateView(Regli(0x04, c.b4, c.b5), c.slave);
        EXPECT_EQ(v.PirRegDisabled, c.b4 >= 0x80);
        EXPECT_EQ(v.PirRegBoxVisible, c.box) << c.slave << " " << int{c.b4};
        EXPECT_EQ(v.PirRegDisableButton, c.disableBtn) << c.slave << " " << int{c.b4};
        EXPECT_EQ(v.PirRegEnableButton, c.enableBtn) << c.slave << " " << int{c.b4};
        EXPECT_EQ(v.OffsetDisabled, c.offsetDisabled) << c.slave << " " << int{c.b5};
        EXPECT_EQ(v.OffsetButtons, c.offsetBtns) << c.slave << " " << int{c.b5};
    }
}

TEST(LuvoStateViewTest, ARegulatorStateOfNineBytesIsNotDecoded) {
    Bytes s = Regli(0x46);
    // Cuts off the last byte, the wanted light. One missing byte makes the whole state invalid
    // rather than partly decoded.
    s.resize(9);
    const TLuvoRegliStateView v = LuvoRegliStateView(s, 70);
    EXPECT_FALSE(v.Valid);
    EXPECT_EQ(v.DebugText, "Regli.State[]= ??");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
