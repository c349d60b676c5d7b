// The PIR link editor's rules: the timer functions by transmitter kind, what OK writes for each
// function, the LED test and the options that depend on the device.
#include "core/devices/lightreg/luvo2_sens_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/app_mode_flags.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kButtons = 0x0300000F;  // a button transmitter with acknowledgement and security
constexpr int32_t kAnalog = 0x03000040;   // no input kind in bits 0-3
// These are the row numbers of the action group: ActionGroupClick takes them, Selected returns
// them and ItemAvailable is indexed by them, so they have to follow the row order of the model.
constexpr int kExcite = 0, kOff = 1, kTimer = 2, kAddTimer = 3, kLed = 4;

// Each test puts a link record into a device with Link, opens the editor model on it with Open,
// acts on the model as the dialog would, and compares the bytes from Written with the expected
// record. Both standing devices have the same firmware, so a difference between them comes from
// the device type.
class Luvo2SensModelTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    // The debug flag lives in the shared program context, and LedTestRowAndBytes sets it. Left on,
    // it would make the LED row available for new records in whichever test runs next.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }

    // A link from the transmitter to the device's PIR; bytes 7.. replaced when given.
    TTOLKTxRec& Link(TTOLKElementLuvo2& device, const Bytes& from7 = {}) {
        // The record belongs to the device and runs from the fake transmitter's button to object
        // 0. The replacement bytes start with the object bits (7) and the function code (8); nine
        // bytes at most fit, because the record ends at byte 15.
        TTOLKTxRec* rec = device.NewSens(device.ObjectOfIndex(0), button);
        EXPECT_NE(rec, nullptr);
        std::copy(from7.begin(), from7.end(), rec->Data() + 7);
        return *rec;
    }
    static TLuvo2SensModel Open(TTOLKElementLuvo2& device, const TTOLKTxRec& rec, int32_t inputs = kButtons) {
        TLuvo2SensModel m;
        // Prepare takes the stored record first; SensChanged then applies the input kinds of the
        // transmitter, which decide between the button and analog forms of the timer functions. A
        // test may call SensChanged again later to change the transmitter under an open model.
        m.Prepare(device, rec);
        m.SensChanged(inputs, 0x0F);
        return m;
    }
    // Bytes 3 and 7..15 OK writes, as bytes 7..15 with byte 3 in front.
    static Bytes Written(TLuvo2SensModel& m, const TTOLKTxRec& rec) {
        // Write works on a copy, so the stored record stays as it was and can be written or opened
        // again. In the result, index 0 is byte 3 and index n from 1 up is byte n + 6: w[5] is
        // byte 11, the PIR time.
        std::array<uint8_t, 16> d{};
        std::copy_n(rec.Data(), 16, d.begin());
        EXPECT_TRUE(m.Write(d.data()));
        Bytes out{d[3]};
        out.insert(out.end(), d.begin() + 7, d.end());
        return out;
    }

    std::unique_ptr<TTOLKElementLuvo2> r2 = MakeLuvo2Device(0x9E2000, {19}, 520);  // has R2
    std::unique_ptr<TTOLKElementLuvo2> noR2 = MakeLuvo2Device(0x1C0000, {19}, 520);
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    // Points into tx, which owns the object. Members are initialised in declaration order, so tx
    // has to stay above this line.
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

// Checks the premise of the cases below: if the feature table changed for one of these ids, this
// test would fail and explain the other failures.
TEST_F(Luvo2SensModelTest, DevicesOfTheTests) {
    ASSERT_NE(Luvo2Features(r2.get(), lf2R2), 0u);
    ASSERT_EQ(Luvo2Features(noR2.get(), lf2R2), 0u);
}

// What OK writes for each function, by transmitter kind, long-off option and device.
TEST_F(Luvo2SensModelTest, FunctionsByTransmitterAndOptions) {
    struct Case {
        const char* name;
        bool withR2;
        int32_t inputs;
        int item;
        bool longOff;
        int offTime;  // suppression code chosen, -1 none
        uint8_t fnc, byte9, byte10;
    };
    // Byte 10 combines long off in bit 1 with the suppression code from bit 2 up: code 7 with long
    // off gives 0x02 | 0x1C = 0x1E. Long off also raises the function code by one, 0x62 to 0x63
    // and 0x64 to 0x65, but an analog transmitter stays at 0x62 even when it is requested. Without
    // R2 a chosen code 9 is not written.
    const Case cases[] = {
        {"button timer", true, kButtons, kTimer, false, -1, 0x62, 0xE0, 0x00},
        {"button timer long off", true, kButtons, kTimer, true, 7, 0x63, 0xE0, 0x02 | 7 << 2},
        {"analog timer", true, kAnalog, kTimer, true, -1, 0x62, 0xE0, 0x00},
        {"analog add timer", true, kAnalog, kAddTimer, false, -1, 0x64, 0xF0, 0x00},
        {"button add timer long off", true, kButtons, kAddTimer, true, 3, 0x65, 0xF0, 0x02 | 3 << 2},
        {"button add timer long off no R2", false, kButtons, kAddTimer, true, -1, 0x65, 0xF0, 0x02},
        {"excite", true, kButtons, kExcite, false, -1, 0x60, 0xC0, 0x00},
        {"off with R2", true, kButtons, kOff, false, 9, 0x61, 0xD0, 9 << 2},
        {"off without R2", false, kButtons, kOff, false, 9, 0x61, 0xD0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTOLKElementLuvo2& dev = c.withR2 ? *r2 : *noR2;
        // A new record and model for each case, so that no choice carries over from the case
        // before.
        TTOLKTxRec& rec = Link(dev);
        TLuvo2SensModel m = Open(dev, rec, c.inputs);
        m.ActionGroupClick(c.item);
        // The order matters: for a timer the suppression time becomes visible only after long off
        // is ticked, so the time is chosen last.
        if (c.longOff) m.LongOffChange(true);
        if (c.offTime >= 0) {
            // The suppression time is offered to OFF on either device (LIGHT2 or R2).
            EXPECT_TRUE(m.OffTimeVisible);
            m.OffTimeChange(c.offTime);
        }
        // Write refuses while OK is disabled, so the byte checks below would only see the
        // unchanged record.
        ASSERT_TRUE(m.OKEnabled);
        const Bytes w = Written(m, rec);
        EXPECT_EQ(w[1], 1) << "the PIR object's bit";
        EXPECT_EQ(w[2], c.fnc);
        EXPECT_EQ(w[3], c.byte9);
        EXPECT_EQ(w[4], c.byte10);
        EXPECT_EQ(w[5], c.item == kTimer || c.item == kAddTimer ? 75 : 0) << "PIR time only where used";
    }
}

TEST_F(Luvo2SensModelTest, ButtonTimerOffersLongOffAnalogDoesNot) {
    TTOLKTxRec& rec = Link(*r2);
    TLuvo2SensModel m = Open(*r2, rec, kButtons);
    m.ActionGroupClick(kTimer);
    // With buttons the model holds the long-off action 0x63 as soon as the timer is chosen, even
    // with the box clear. Write still gives 0x62 until the box is ticked, as the first case of the
    // table above shows.
    EXPECT_EQ(TLuvo2SensModel::Actions()[static_cast<size_t>(m.CurSensSet)].FNC, 0x63);
    EXPECT_TRUE(m.LongOffBox.Enabled);
    EXPECT_FALSE(m.OffTimeVisible) << "suppression only with long off ticked";
    m.LongOffChange(true);
    EXPECT_TRUE(m.OffTimeVisible);
    // Changing the transmitter under an open model keeps the timer row but swaps its action for
    // the analog one, which has no long off although the box was ticked before.
    m.SensChanged(kAnalog, 0);
    EXPECT_EQ(TLuvo2SensModel::Actions()[static_cast<size_t>(m.CurSensSet)].FNC, 0x62);
    EXPECT_FALSE(m.LongOffBox.Enabled);
    EXPECT_EQ(m.TimeCaptionKey, "RxPir/Control/Time");
    m.ActionGroupClick(kAddTimer);
    EXPECT_EQ(m.TimeCaptionKey, "RxPir/Control/AddTime");
}

TEST_F(Luvo2SensModelTest, NewRecordOpensAsExciteAndTheTimerStartsAt75) {
    TTOLKTxRec& rec = Link(*r2);
    TLuvo2SensModel m = Open(*r2, rec);
    EXPECT_EQ(m.Selected, kExcite);
    EXPECT_FALSE(m.PirTimeEnabled);
    m.ActionGroupClick(kTimer);
    EXPECT_EQ(m.ShadowTxRec[11], 75);
    EXPECT_EQ(m.PirTime, 75);
    m.PirTimeChange(21);
    m.ActionGroupClick(kExcite);
    EXPECT_EQ(m.ShadowTxRec[11], 0) << "EXCITE uses no timer";
    // A stored timer keeps its bit 7 when the time changes.
    TTOLKTxRec& stored = Link(*r2, {0x01, 0x62, 0xE0, 0x00, 0x80 | 30});
    // The stored byte is 0x9E: bit 7 plus the time 30 in the low seven bits. Changing the time to
    // 21 must give 0x95, not 0x15.
    TLuvo2SensModel s = Open(*r2, stored);
    EXPECT_EQ(s.PirTime, 30);
    s.PirTimeChange(21);
    EXPECT_EQ(Written(s, stored)[5], 0x80 | 21);
}

TEST_F(Luvo2SensModelTest, LedTestRowAndBytes) {
    // A stored LED test on an R2 device with firmware 514 shows the row without debug functions.
    auto dev = MakeLuvo2Device(0x9E2000, {19}, 514);
    // Time and pattern are stored low byte first: 0x2C, 0x01 is 0x012C = 300 s, and 0x40, 0x0F,
    // 0x19 is the pattern 0x190F40.
    TTOLKTxRec& rec = Link(*dev, {0x01, 0x6F, 0xFB, 0x2C, 0x01, 0x40, 0x0F, 0x19, 0x00});
    TLuvo2SensModel m = Open(*dev, rec);
    EXPECT_TRUE(m.ItemAvailable[kLed]);
    EXPECT_EQ(m.Selected, kLed);
    EXPECT_TRUE(m.LedVisible);
    EXPECT_FALSE(m.PirTimeVisible);
    EXPECT_EQ(m.LedTime, 300);
    EXPECT_EQ(m.LedTimeItems.back().text, "300 s") << "an unlisted time is added";
    EXPECT_EQ(m.LedPattern, 0x190F40);
    EXPECT_EQ(m.LedPatternItems.size(), 3u) << "a listed pattern is not added";
    // 600 is 0x0258 and is written as 0x58, 0x02; the pattern 0x19800F becomes 0x0F, 0x80, 0x19.
    m.LedTimeChange(600);
    m.LedPatternChange(0x19800F);
    EXPECT_EQ(Written(m, rec), (Bytes{0x80, 0x01, 0x6F, 0xFB, 0x58, 0x02, 0x0F, 0x80, 0x19, 0x00}));
    // Time 0 clears the pattern as well: everything from byte 10 to byte 15 is written as zero,
    // although a pattern is still chosen.
    m.LedTimeChange(0);
    const Bytes off = Written(m, rec);
    EXPECT_EQ(Bytes(off.begin() + 4, off.end()), (Bytes{0, 0, 0, 0, 0, 0}));

    // An unlisted pattern is added in hex.
    TTOLKTxRec& odd = Link(*dev, {0x01, 0x6F, 0xFB, 0xFF, 0xFF, 0x21, 0x43, 0x65, 0x00});
    TLuvo2SensModel o = Open(*dev, odd);
    EXPECT_EQ(o.LedPatternItems.back().text, "0x654321");
    EXPECT_EQ(o.LedTimeItems.size(), 3u) << "0xFFFF is listed (for ever)";

    // The row: not on an older firmware, not without R2, and on a new record only with debug functions.
    EXPECT_FALSE(Open(*MakeLuvo2Device(0x9E2000, {19}, 513), rec).ItemAvailable[kLed]);
    // This device has firmware 520, new enough for the row, so only the missing R2 hides it, even
    // for a stored LED test.
    EXPECT_FALSE(Open(*noR2, rec).ItemAvailable[kLed]);
    TTOLKTxRec& fresh = Link(*dev);
    EXPECT_FALSE(Open(*dev, fresh).ItemAvailable[kLed]);
    Ctx().appModeFlags.DbgFcnEn = 1;
    EXPECT_TRUE(Open(*dev, fresh).ItemAvailable[kLed]);
}

TEST_F(Luvo2SensModelTest, FlagsOutputAndValidity) {
    TTOLKTxRec& rec = Link(*r2, {0x01, 0x60, 0xC0});
    // Replaces the high nibble of byte 3 with 0x80 (enabled) and 0x20 (security) and keeps the low
    // nibble.
    rec.Data()[3] = static_cast<uint8_t>((rec.Data()[3] & 0x0F) | 0xA0);  // enabled, security
    TLuvo2SensModel m = Open(*r2, rec, 0x0000000F);                        // no security support
    // The box shows the stored bit but cannot be operated, because this transmitter has no
    // security support. Writing drops the bit by itself, 0xA0 becoming 0x80.
    EXPECT_TRUE(m.Flags.SecurityBox.Visible);
    EXPECT_FALSE(m.Flags.SecurityBox.Enabled);
    EXPECT_TRUE(m.Flags.SecurityBox.Checked);
    EXPECT_EQ(Written(m, rec)[0] & 0xF0, 0x80) << "OK clears the security bit";

    m.OutputClick(false);
    EXPECT_TRUE(m.Output.Checked) << "the output box cannot be cleared";
    EXPECT_TRUE(m.OKEnabled);
    // Only a stored record can have the output unticked, here through a zero object byte, since a
    // click cannot clear it. OK stays disabled and Write returns false.
    TTOLKTxRec& none = Link(*r2, {0x00, 0x60, 0xC0});
    TLuvo2SensModel n = Open(*r2, none);
    EXPECT_FALSE(n.OKEnabled) << "output not ticked";
    std::array<uint8_t, 16> d{};
    EXPECT_FALSE(n.Write(d.data()));
    TTOLKTxRec& unknown = Link(*r2, {0x01, 0x6A, 0x00});
    EXPECT_FALSE(Open(*r2, unknown).OKEnabled) << "no action selected";
}

TEST_F(Luvo2SensModelTest, RegulatorInfluenceLists) {
    // Byte 9 carries the function's own value in the high nibble, the PIR action in bits 2 and 3
    // and the offset in bits 0 and 1. 0xC9 therefore reads as action 2 and offset 1, and choosing
    // 1 and 2 writes 0xC6.
    TTOLKTxRec& rec = Link(*r2, {0x01, 0x60, 0xC0 | 0x08 | 0x01});
    TLuvo2SensModel m = Open(*r2, rec);
    EXPECT_EQ(m.PirAction, 2);
    EXPECT_EQ(m.Offset, 1);
    EXPECT_TRUE(m.PirActionVisible);
    EXPECT_FALSE(m.OffsetVisible && m.VerzeSlave <= 66 && m.Offset == 0);
    m.PirActionChange(1);
    m.OffsetChange(2);
    EXPECT_EQ(Written(m, rec)[3], 0xC0 | 0x04 | 0x02);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
