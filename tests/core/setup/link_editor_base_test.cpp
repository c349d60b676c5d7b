// The shared parts of the link editors: typed times read as exact decimals, the link flags with
// the transmitter's acknowledgement and security support, and the order of OK.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_apply.h"
#include "core/setup/link_editor_flags.h"
#include "core/setup/link_editor_times.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

// Drives the link editor helpers with small tables of input and expected result. Typed text
// becomes whole nanoseconds through ReadTypedSeconds, and tenths are cut from that integer, so no
// binary rounding enters. The flag tests load a byte into check boxes, apply what the transmitter
// supports and store the byte back. The apply tests pass callbacks that log their names into a
// shared step list, which lets them check the order of OK as well as the record's bytes and state.
constexpr int64_t kSecond = TTypedSeconds::kNanosPerSecond;

// Both readers get each text, so a syntax accepted by one and refused by the other fails here.
// Colon parts fold from the left: "1:2:3.5" is (1 * 60 + 2) * 60 + 3.5 = 3723.5 seconds.
TEST(LinkEditorTimes, TypedTextsAreReadExactlyWithTheSyntaxOfTextToSeconds) {
    struct Case {
        const char* text;
        int64_t nanos;
        bool exact;
    };
    const Case cases[] = {
        {"1.04", 1'040'000'000, true},
        {"0.3", 300'000'000, true},
        {"1:30", 90 * kSecond, true},
        {"1:2:3.5", 3723 * kSecond + kSecond / 2, true},
        {"1:", 1 * kSecond, true},
        {"-1:30", -30 * kSecond, true},   // each part added after the one before times 60
        {" 0.15 ", 150'000'000, true},
        {"+2", 2 * kSecond, true},
        {"1e2", 100 * kSecond, true},
        {"2.5E-1", 250'000'000, true},
        {".5", kSecond / 2, true},
        {"5.", 5 * kSecond, true},
        {"0.0000000019", 1, false},  // below a nanosecond: dropped towards zero
        {"1e30", TTypedSeconds::kLimitNanos, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TTypedSeconds value;
        ASSERT_TRUE(ReadTypedSeconds(c.text, value));
        EXPECT_EQ(value.Nanos, c.nanos);
        EXPECT_EQ(value.Exact, c.exact);
        double seconds = 0;
        ASSERT_TRUE(TextToSeconds(c.text, seconds)) << "the same texts are read";
        // "1e30" is held at kLimitNanos by the exact reader but not by the double, so the two are
        // compared below 1e9 seconds.
        if (std::abs(seconds) < 1e9) {
            EXPECT_NEAR(static_cast<double>(value.Nanos) / kSecond, seconds, 1e-9);
        }
    }
    for (const char* bad : {"", "a:5", "1:2:3:4", "1,5", "1..5", "1e", "--1", "+-1", "0x10", "inf", "1:a"}) {
        SCOPED_TRACE(bad);
        // The 7 is a marker: a refused text must leave the caller's value as it was, not zeroed or
        // half parsed.
        TTypedSeconds value{7, true};
        double seconds = 0;
        EXPECT_FALSE(ReadTypedSeconds(bad, value));
        EXPECT_EQ(value.Nanos, 7) << "unchanged";
        EXPECT_FALSE(TextToSeconds(bad, seconds));
    }
}

// A time typed with its unit keeps its exact value: "0.3 s" is three tenths, and digits below a
// nanosecond still mark the value as not exact.
TEST(LinkEditorTimes, ATimeWithItsUnitIsReadExactly) {
    const struct {
        const char* text;
        int64_t nanos;
        bool exact;
    } cases[] = {
        {"0.3 s", 300'000'000, true},
        {"0.3s", 300'000'000, true},
        {"90 S", 90 * kSecond, true},
        {"0.0000000015 s", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTypedSeconds value;
        ASSERT_TRUE(ReadTypedSeconds(c.text, value));
        EXPECT_EQ(value.Nanos, c.nanos);
        EXPECT_EQ(value.Exact, c.exact);
    }
    // A unit goes with a plain number; combined with the colon form it is refused, and the old
    // value stays.
    TTypedSeconds value{7, true};
    EXPECT_FALSE(ReadTypedSeconds("1:30 s", value));
    EXPECT_EQ(value.Nanos, 7);
}

// Tenths come from integer division of the nanoseconds: "0.3" is 300,000,000 / 100,000,000 = 3,
// where a division of doubles followed by truncation would give 2.
TEST(LinkEditorTimes, TenthsAreTruncatedExactlyAtTheirEdges) {
    // The lambda returns a value, so it has to use EXPECT_TRUE; the ASSERT macros compile only in
    // functions returning void.
    const auto tenths = [](const char* text) {
        TTypedSeconds v;
        EXPECT_TRUE(ReadTypedSeconds(text, v)) << text;
        return v;
    };
    // In binary floating point 0.3 / 0.1 is 2.9999999999999996 and 1.04 - 1 is 0.040000000000000036.
    EXPECT_EQ(tenths("0.3").Tenths(), 3);
    EXPECT_EQ(tenths("0.15").Tenths(), 1);
    EXPECT_EQ(tenths("0.7").Tenths(), 7);
    EXPECT_EQ(tenths("1.04").Nanos - tenths("1").Nanos, 40'000'000);
    EXPECT_EQ(tenths("-0.19").Tenths(), -1) << "towards zero";
    // TypedTenths also limits the result to 0 up to the given maximum: -50 tenths become 0, and
    // 999,999,990 tenths become 0xFFFFFE.
    EXPECT_EQ(TypedTenths(tenths("-5"), 0xFFFE), 0);
    EXPECT_EQ(TypedTenths(tenths("99999999"), 0xFFFFFE), 0xFFFFFE);
    EXPECT_EQ(TypedTenths(tenths("1e30"), 0xFFFE), 0xFFFE);
    // 65534 equals 0xFFFE, so this value reaches the limit without being cut.
    EXPECT_EQ(TypedTenths(tenths("6553.4"), 0xFFFE), 65534);
}

// The separator lives in the shared program context, so it is put back at the end for the tests
// that follow. The checks are EXPECT, since a failing ASSERT would return before the restore. With
// a comma set, "1:2,5" is 62.5 seconds and the point is no longer read.
TEST(LinkEditorTimes, TheLocalesDecimalSeparatorIsUsed) {
    const char saved = Ctx().decimalSeparator;
    Ctx().decimalSeparator = ',';
    TTypedSeconds v;
    EXPECT_TRUE(ReadTypedSeconds("1:2,5", v));
    EXPECT_EQ(v.Nanos, 62 * kSecond + kSecond / 2);
    EXPECT_FALSE(ReadTypedSeconds("2.5", v));
    Ctx().decimalSeparator = saved;
}

// An unsupported flag that is set stays visible but disabled, so the user can see it; one that is
// clear is hidden. SensSupport needs the loaded check marks to tell the two apart, hence Load
// comes first.
TEST(LinkEditorFlags, TransmitterSupportShowsEnablesOrHidesTheBoxes) {
    struct Case {
        bool checked;
        bool supported;
        bool visible;
        bool enabled;
    };
    const Case cases[] = {
        {false, true, true, true}, {true, true, true, true}, {true, false, true, false}, {false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.checked << c.supported);
        TLinkEditorFlags f;
        // 0x30 sets bits 4 and 5, the acknowledgement and security flags, so both boxes start
        // alike.
        f.Load(c.checked ? 0x30 : 0x00);
        f.SensSupport(c.supported ? (kSensSupportsAck | kSensSupportsSecurity) : 0);
        for (const TLinkFlagBox* b : {&f.ACKBox, &f.SecurityBox}) {
            EXPECT_EQ(b->Visible, c.visible);
            EXPECT_EQ(b->Enabled, c.enabled);
            EXPECT_EQ(b->Checked, c.checked);
        }
    }
    TLinkEditorFlags f;
    f.Load(0xF5);
    f.SensSupport(kSensSupportsAck);  // security unsupported, checked: shown disabled
    EXPECT_TRUE(f.EnableBox.Checked && f.LockBox.Checked);
    EXPECT_EQ(f.Store(0x05, TLinkFlagWrite::AsTheyStand), 0xF5) << "as they stand, low nibble kept";
    EXPECT_EQ(f.Store(0x05, TLinkFlagWrite::ClearDisabled), 0xD5) << "the disabled security box clears bit 5";
    f.LockBox.Checked = false;
    f.ACKBox.Checked = false;
    // The low nibble comes from the argument, the high one from the boxes: enable (0x80) and
    // security (0x20) are still checked, lock (0x40) and acknowledgement (0x10) are not, giving
    // 0xA0 | 0x0F. The disabled security box counts because the boxes are taken as they stand.
    EXPECT_EQ(f.Store(0xFF, TLinkFlagWrite::AsTheyStand), 0xAF);
}

// Starts each test with a record of 16 known bytes in state trsREAD and a fake transmitter. Byte 0
// begins as zero and byte 8 as 0x20, so a write by the transmitter or by the family step shows up.
class LinkEditorApplyTest : public testing::Test {
protected:
    void SetUp() override {
        record.SetOwnData({0, 0, 0, 0x0C, 0, 0, 0, 0x01, 0x20, 0, 0, 0, 0, 0, 0, 0});
        record.State = trsREAD;
    }
    std::vector<uint8_t> Bytes() const { return {record.Data(), record.Data() + 16}; }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKTxRec record;
    std::vector<std::string> steps;
    // Stands in for reading the typed values; the argument decides whether that step succeeds.
    std::function<bool()> read(bool ok) {
        return [this, ok] {
            steps.push_back("read");
            return ok;
        };
    }
    // Byte 0 holds 0x41 once the transmitter has written its number, so the logged name shows
    // whether this step ran after it. Changing byte 8 from 0x20 to 0x26 makes a real difference to
    // the record.
    std::function<void(uint8_t*)> family() {
        return [this](uint8_t* d) {
            steps.push_back(d[0] == 0x41 ? "family after transmitter" : "family");
            d[8] = 0x26;
        };
    }
};

TEST_F(LinkEditorApplyTest, TypedValuesFirstThenTransmitterThenFamilyAndStateFour) {
    EXPECT_EQ(LinkEditorApply(record, tx->ObjectOfIndex(1), read(true), family()), TLinkApplyResult::Applied);
    EXPECT_EQ(steps, (std::vector<std::string>{"read", "family after transmitter"}));
    EXPECT_EQ(record.State, trsEDIT);
    EXPECT_EQ(Bytes()[2], 0x01) << "the transmitter's object";
    EXPECT_EQ(Bytes()[8], 0x26);
}

// OK over the bytes as they stood marks nothing to be written; a new record confirmed is one to write.
TEST_F(LinkEditorApplyTest, AnApplyThatChangesNoByteLeavesTheState) {
    const std::vector<uint8_t> before = Bytes();
    // Writes the value byte 8 already has, so the callback runs but the bytes compare equal.
    const auto same = [](uint8_t* d) { d[8] = 0x20; };
    EXPECT_EQ(LinkEditorApply(record, nullptr, read(true), same), TLinkApplyResult::Applied);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(record.State, trsREAD);
    // The same unchanged bytes now lead to trsEDIT, because the outcome depends on the earlier
    // state too.
    record.State = trsNEWx;
    EXPECT_EQ(LinkEditorApply(record, nullptr, read(true), same), TLinkApplyResult::Applied);
    EXPECT_EQ(record.State, trsEDIT);
}

// Goes through the failures in the order they can occur: bad typed value, refusing transmitter,
// record without data. The typed values are read in all three cases, while the family step never
// runs. The step list is cleared in between so each check sees its own run.
TEST_F(LinkEditorApplyTest, AFailureStopsBeforeAnyByteIsWritten) {
    const std::vector<uint8_t> before = Bytes();
    EXPECT_EQ(LinkEditorApply(record, tx->ObjectOfIndex(1), read(false), family()), TLinkApplyResult::TypedValueBad);
    EXPECT_EQ(steps, std::vector<std::string>{"read"});
    EXPECT_EQ(tx->written, 0);

    steps.clear();
    tx->Refuse = true;
    EXPECT_EQ(LinkEditorApply(record, tx->ObjectOfIndex(1), read(true), family()),
              TLinkApplyResult::TransmitterRefused);
    EXPECT_EQ(steps, std::vector<std::string>{"read"});
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(record.State, trsREAD);

    TTOLKTxRec empty;
    steps.clear();
    EXPECT_EQ(LinkEditorApply(empty, nullptr, read(true), family()), TLinkApplyResult::NoRecordData);
    EXPECT_EQ(steps, std::vector<std::string>{"read"});
    EXPECT_NE(empty.State, trsEDIT) << "nothing written is no change";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
