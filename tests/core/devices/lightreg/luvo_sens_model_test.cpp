// The first-generation PIR link editor's rules: which function OK writes by transmitter kind and
// options, what opening and switching actions do to the time and the conditions, the switch lists
// of older sensors, typed and stepped times, and the links-debug message.
#include "core/devices/lightreg/luvo_sens_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "core/setup/typed_value.h"
#include "tests/core/devices/lightreg/luvo_link_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kAnalog = 0x03000040;  // no input kind in bits 0-3
// These are positions in the action group, not function codes. On writing, kExcite becomes 0x60,
// kOff 0x61, kTimer 0x62 or 0x63, and kAddTimer 0x64 or 0x65.
constexpr int kExcite = 0, kOff = 1, kTimer = 2, kAddTimer = 3;

// The tests open a model on a link record, click as a user would and compare the bytes that
// Written returns, which start at byte 6: w[2] is the function in byte 8, w[3] byte 9 with the
// action in its upper nibble and the switch lists in its lower one, w[4] the conditions and w[5]
// the time. ShadowTxRec[11] is the same byte as w[5].
class LuvoSensModelTest : public LuvoLinkFixture<TLuvoSensModel> {
protected:
    // The flag is cleared even after a failed ASSERT; left on, it would make Write show messages
    // in later tests.
    void TearDown() override { Ctx().appModeFlags.VazbyDebug = false; }
    // A link from the button to the sensor's PIR.
    TTOLKTxRec& Link(const Bytes& from7 = {}) { return LinkTo(0, from7); }
};

TEST_F(LuvoSensModelTest, NewLinkOpensAsExciteAndTheTimerStartsAt900Seconds) {
    TTOLKTxRec& rec = Link();
    TLuvoSensModel m = Open(rec);
    EXPECT_EQ(m.Selected, kExcite);
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_FALSE(m.TimeEnabled);
    EXPECT_EQ(m.TimeText, "");
    EXPECT_EQ(m.OutputName, "Motion");
    EXPECT_EQ(Written(m, rec), (Bytes{0x80, 0x01, 0x60, 0xC0, 0x00, 0x00, 0, 0, 0, 0})) << "EXCITE as it was";

    m.ActionGroupClick(kTimer);
    // The record held time 0 under EXCITE, so the timer brings its own start value: code 75 is 900
    // seconds, shown as 15:00.
    EXPECT_EQ(m.ShadowTxRec[11], 75);
    EXPECT_TRUE(m.TimeEnabled);
    EXPECT_EQ(m.TimeText, "15:00");
    EXPECT_EQ(m.TimeCaptionKey, "RxPir/Control/Time");
    m.ActionGroupClick(kAddTimer);
    EXPECT_EQ(m.TimeCaptionKey, "RxPir/Control/AddTime");
    EXPECT_EQ(m.ShadowTxRec[11], 75) << "the time stays from one timer to the other";
}

TEST_F(LuvoSensModelTest, UnknownFunctionOpensWithoutActionUntilOneIsChosen) {
    // 0x66 belongs to none of the four actions, so the model selects nothing and does not guess a
    // near one.
    TTOLKTxRec& rec = Link({0x01, 0x66, 0xE0, 0x00, 30});
    TLuvoSensModel m = Open(rec);
    EXPECT_EQ(m.Selected, -1);
    EXPECT_EQ(m.CurSensSet, -1);
    EXPECT_FALSE(m.OKEnabled);
    std::array<uint8_t, 16> d{};
    // Write reports the refusal by its return value, so a caller has to check it before using the
    // buffer.
    EXPECT_FALSE(m.Write(d.data())) << "nothing is written without an action";
    m.ActionGroupClick(kTimer);
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_EQ(Written(m, rec)[2], 0x62);
}

// TIMER and ADDTIMER by transmitter kind and long-off option.
TEST_F(LuvoSensModelTest, TimerFunctionsByTransmitterAndLongOff) {
    struct Case {
        const char* name;
        int32_t inputs;
        int item;
        bool longOff;
        uint8_t fnc, byte9, byte10;
        bool longOffOffered;
    };
    // Long off raises the function by one, 0x62 to 0x63 or 0x64 to 0x65, and sets bit 1 of byte
    // 10. The analog rows ask for it too, and the model must ignore the request because that
    // transmitter is not offered the option.
    const Case cases[] = {
        {"button timer long off", kButtons, kTimer, true, 0x63, 0xE0, 0x02, true},
        {"button timer", kButtons, kTimer, false, 0x62, 0xE0, 0x00, true},
        {"analog timer", kAnalog, kTimer, true, 0x62, 0xE0, 0x00, false},
        {"button added time long off", kButtons, kAddTimer, true, 0x65, 0xF0, 0x02, true},
        {"button added time", kButtons, kAddTimer, false, 0x64, 0xF0, 0x00, true},
        {"analog added time", kAnalog, kAddTimer, true, 0x64, 0xF0, 0x00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A light condition left from EXCITE never reaches a timer.
        TTOLKTxRec& rec = Link({0x01, 0x60, 0xC0, 0x01, 0x00});
        // The record opens with bit 0 of byte 10, the light condition, set; the expected 0x00 and
        // 0x02 show that the timer drops it.
        TLuvoSensModel m = Open(rec, c.inputs);
        m.ActionGroupClick(c.item);
        EXPECT_EQ(m.LongOffBox.Enabled, c.longOffOffered);
        m.LongOffChange(c.longOff);
        const Bytes w = Written(m, rec);
        EXPECT_EQ(w[2], c.fnc);
        EXPECT_EQ(w[3], c.byte9);
        EXPECT_EQ(w[4], c.byte10);
        EXPECT_EQ(w[5], 75);
    }
}

TEST_F(LuvoSensModelTest, OffClearsTheTimeAndBothConditions) {
    // Byte 10 holds both conditions (0x03) and byte 9 the switch bits 5. After OFF, byte 9 is
    // 0xD5: the upper nibble follows the action and the 5 stays.
    TTOLKTxRec& rec = Link({0x01, 0x63, 0xE5, 0x03, 30, 0x11, 0x22, 0x33, 0x44});
    TLuvoSensModel m = Open(rec);
    EXPECT_EQ(m.Selected, kTimer);
    m.ActionGroupClick(kOff);
    EXPECT_FALSE(m.PirLightBox.Enabled);
    EXPECT_FALSE(m.LongOffBox.Enabled);
    EXPECT_EQ(Written(m, rec), (Bytes{0x80, 0x01, 0x61, 0xD5, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44}))
        << "the switch bits and bytes 12-15 stay";

    // Back to the timer: the remembered time and long off return.
    m.ActionGroupClick(kTimer);
    // OFF zeroed these bytes in the written record, so the model has to keep the time and the
    // long-off choice apart from them for 30 to come back and not the start value 75.
    EXPECT_EQ(m.ShadowTxRec[11], 30);
    EXPECT_TRUE(m.LongOffBox.Checked);
}

TEST_F(LuvoSensModelTest, ExciteKeepsTheLightConditionAndDropsLongOff) {
    // Byte 10 starts with the long-off bit alone (0x02), so the written 0x01 shows both that bit
    // dropped and the light condition set.
    TTOLKTxRec& rec = Link({0x01, 0x60, 0xC0, 0x02, 0x00});
    TLuvoSensModel m = Open(rec);
    EXPECT_TRUE(m.PirLightBox.Enabled);
    m.PirLightChange(true);
    const Bytes w = Written(m, rec);
    EXPECT_EQ(w[4], 0x01);
}

// The PIR-control and offset lists of a sensor up to firmware 66 show only when the record uses them.
TEST_F(LuvoSensModelTest, SwitchListsOfOlderSensors) {
    struct Case {
        int slave;
        uint8_t byte9;
        bool pirVisible, offsetVisible;
        int pir, offset;
    };
    // The PIR action is in bits 2-3 of byte 9 and the offset in bits 0-1: 0xC8 is action 2, 0xC1
    // is offset 1. 0xCE holds action value 3, which has no item and shows as 0, while its offset 2
    // is still read. From firmware 67 on both lists show even when unused.
    const Case cases[] = {
        {0x21, 0xC0, false, false, 0, 0}, {66, 0xC0, false, false, 0, 0}, {0x21, 0xC8, true, false, 2, 0},
        {0x21, 0xC1, false, true, 0, 1},  {67, 0xC0, true, true, 0, 0},   {67, 0xCE, true, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slave * 256 + c.byte9);
        device->MemConfig.Mem[30] = static_cast<uint8_t>(c.slave);
        TTOLKTxRec& rec = Link({0x01, 0x60, c.byte9});
        const TLuvoSensModel m = Open(rec);
        EXPECT_EQ(m.VerzeSlave, c.slave);
        EXPECT_EQ(m.PirActionVisible, c.pirVisible);
        EXPECT_EQ(m.OffsetVisible, c.offsetVisible);
        EXPECT_EQ(m.PirAction, c.pir) << "0x0C is no item: it shows as no influence";
        EXPECT_EQ(m.Offset, c.offset);
    }
    // With 30 bytes the last index is 29, so the version byte is gone and must be reported as -1,
    // not read past the end.
    device->MemConfig.Mem.resize(30);
    EXPECT_EQ(Open(Link()).VerzeSlave, -1) << "without configuration byte 30 the version is unknown";
    EXPECT_EQ(Open(Link()).VerzeMaster, -1);
}

TEST_F(LuvoSensModelTest, SwitchListsWriteTheLowNibbleOfByte9) {
    TTOLKTxRec& rec = Link({0x01, 0x62, 0xE0, 0x00, 40});
    TLuvoSensModel m = Open(rec);
    m.PirActionChange(2);
    m.OffsetChange(1);
    // Action 2 in bits 2-3 is 8, and offset 1 makes it 9; below, action 1 with offset 0 is 4. The
    // timer's 0xE0 is kept both times.
    EXPECT_EQ(Written(m, rec)[3], 0xE9);
    m.PirActionChange(1);
    m.OffsetChange(0);
    EXPECT_EQ(Written(m, rec)[3], 0xE4);
}

// A typed time takes the first code whose time reaches it; one beyond the codes 5..127 keeps the
// nearest and says so with the field's range; a text that is no time leaves the byte.
TEST_F(LuvoSensModelTest, TypedAndSteppedTimes) {
    using T = TTypedTake;
    struct Case {
        const char* text;
        TTypedTake take;
        int32_t byte11;
        const char* said;  // a part of what is said, or nothing
    };
    // Codes round up: 900 seconds is code 75, so 901 takes 76. The eleven-digit text is larger
    // than a 32-bit integer holds and must still end at code 127 without wrapping. Unreadable
    // texts leave the starting code 40.
    const Case cases[] = {
        {"100", T::Taken, 0x80 | 29, ""},
        {"1:00:00", T::Taken, 0x80 | 118, ""},
        {"901", T::Taken, 0x80 | 76, ""},
        {"1:45:00", T::Taken, 0x80 | 127, ""},
        {"0.2", T::Kept, 0x80 | 5, "(5.0 to 1:45:00): it keeps 5.0."},
        {"-5", T::Kept, 0x80 | 5, "\"-5\" is outside"},
        {"99999", T::Kept, 0x80 | 127, "it keeps 1:45:00."},
        {"99999999999", T::Kept, 0x80 | 127, "it keeps 1:45:00."},
        {"abc", T::Unreadable, 0x80 | 40, "\"abc\" is not a time"},
        {"", T::Unreadable, 0x80 | 40, "is not a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TTOLKTxRec& rec = Link({0x01, 0x62, 0xE0, 0x00, 0x80 | 40});
        TLuvoSensModel m = Open(rec);
        const TTypedOutcome outcome = m.TakeTime(c.text);
        EXPECT_EQ(outcome.Take, c.take);
        EXPECT_NE(outcome.Text.find(c.said), std::string::npos) << outcome.Text;
        EXPECT_EQ(outcome.Text.empty(), c.take == T::Taken);
        EXPECT_EQ(m.ShadowTxRec[11], c.byte11) << "bit 7 is kept";
        if (c.take == T::Kept) {
            EXPECT_EQ(outcome.Shown, m.TimeText) << "the field shows the kept time";
        }
    }

    TTOLKTxRec& rec = Link({0x01, 0x62, 0xE0, 0x00, 6});
    TLuvoSensModel m = Open(rec);
    // The first step goes from 6 to 5 and the next two must stay there, because the spin keeps to
    // the same codes 5 to 127 as typing.
    for (int i = 0; i < 3; ++i) m.TimeSpin(false);
    EXPECT_EQ(m.ShadowTxRec[11], 5);
    m.ShadowTxRec[11] = 126;
    for (int i = 0; i < 3; ++i) m.TimeSpin(true);
    EXPECT_EQ(m.ShadowTxRec[11], 127);
    m.ActionGroupClick(kExcite);
    // EXCITE has no time, so the text is not even judged: the same abc that is unreadable under a
    // timer gives Taken here, and the byte stays 0.
    EXPECT_EQ(m.TakeTime("abc").Take, TTypedTake::Taken) << "no time applies: nothing is taken";
    EXPECT_EQ(m.ShadowTxRec[11], 0);
}

TEST_F(LuvoSensModelTest, TheOutputCannotBeCleared) {
    // Byte 7 is 0, a link to no output. The first click sets the output and makes the link
    // writable; the second must not undo it.
    TTOLKTxRec& rec = Link({0x00, 0x60, 0xC0});
    TLuvoSensModel m = Open(rec);
    EXPECT_FALSE(m.Output.Checked);
    EXPECT_FALSE(m.OKEnabled) << "a link to no output cannot be written";
    m.OutputClick();
    EXPECT_TRUE(m.Output.Checked);
    m.OutputClick();
    EXPECT_TRUE(m.Output.Checked);
    EXPECT_EQ(Written(m, rec)[1], 0x01);
}

TEST_F(LuvoSensModelTest, LinksDebugShowsTheWrittenRecord) {
    TTOLKTxRec& rec = Link();
    TLuvoSensModel m = Open(rec);
    // This write with the flag off is the counterpart: it must leave the message list empty.
    Written(m, rec);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    Ctx().appModeFlags.VazbyDebug = true;
    std::array<uint8_t, 16> d{};
    // The whole record is copied because the message lists all 16 bytes, including those before
    // byte 6 that Written does not return.
    std::copy_n(rec.Data(), 16, d.begin());
    ASSERT_TRUE(m.Write(d.data()));
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    std::string expected = "TxRec[]= ";
    for (uint8_t b : d) {
        static const char* hex = "0123456789ABCDEF";
        expected += {hex[b >> 4], hex[b & 15], ' '};
    }
    EXPECT_EQ(TestCtx().messages->shown[0].text, expected);
    // The prefix is 9 characters and each byte takes 3, so byte 7 starts at 9 + 21 = 30, and 15
    // characters cover bytes 7 to 11.
    EXPECT_EQ(expected.substr(9 + 7 * 3, 15), "01 60 C0 00 00 ");
}

// The second argument is the lowest code allowed: 0 seconds gives code 0 when it is 0 and code 5
// when it is 5. Times beyond the last code, such as 1e9, stay at 127, so the result does not spill
// into bit 7. Code 0 is half a second, not zero.
TEST(LuvoTimeCodes, FirstCodeThatReachesTheSeconds) {
    EXPECT_EQ(LuvoTimeCodeOf(0, 0), 0);
    EXPECT_EQ(LuvoTimeCodeOf(0, 5), 5);
    EXPECT_EQ(LuvoTimeCodeOf(900, 0), 75);
    EXPECT_EQ(LuvoTimeCodeOf(901, 0), 76);
    EXPECT_EQ(LuvoTimeCodeOf(6300, 0), 127);
    EXPECT_EQ(LuvoTimeCodeOf(1e9, 0), 127);
    EXPECT_EQ(LuvoTimeCodeText(0x80 | 75), "15:00") << "bit 7 is no part of the time";
    EXPECT_EQ(LuvoTimeCodeText(0), "0.5");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
