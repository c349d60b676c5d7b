/*
 * Feeds raw bus answers to StoreAnswer as slot, opcode, status and data, then reads back the
 * lamp's words. Status 0x20 carries data, 0x10 means silence and 0x40 a collision; the status
 * decides whether a word is replaced or only flagged. Several tests send consecutive answers to
 * one table, so later expectations there depend on the earlier calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"

namespace VORNA_UNITY_ID {

// DALI answers handed to the lamp table: values, pending flags of the paired command, the
// collision count, presence and groups, the dropped DT6 reads and the persistent-variable bits.

namespace {

// The engine takes a raw pointer to the device, so device is declared first: members are built in
// order and destroyed in reverse. L dereferences without a check and needs a slot inside the
// table.
struct Table {
    std::unique_ptr<TTOLKElement> device = MakeDaliDevice();
    TDALISEARCH engine{device.get(), false};
    TDaliLamp& L(int n) { return *engine.Lamp(n); }
};

TEST(DaliLampAnswers, StatusDecidesTheValueAndTheCollisionCount) {
    Table t;
    auto& v = t.L(1).Values;
    v[161] = static_cast<int32_t>(0x07000000) | kDaliValReadRq | 0x1234;
    v[42] = kDaliValWriteRq | 0xFE;  // SET MAX LEVEL pending, read back by QUERY MAX LEVEL
    t.L(1).BWDCollCount = 3;
    t.engine.StoreAnswer(1, 161, 0x40, 0x77);
    EXPECT_EQ(v[161], static_cast<int32_t>(0x07000000) | kDaliValFailed | 0x1234) << "bits 24-31 and 0-15 kept";
    EXPECT_EQ(t.L(1).BWDCollCount, 4);
    EXPECT_EQ(v[42], 0xFE) << "the paired command's flags are cleared";

    v[42] = kDaliValWriteRq | 0xFE;
    // A data answer replaces the whole word: the 0x07 in bits 24-31 and the failed flag both go,
    // and the collision count restarts at 0.
    t.engine.StoreAnswer(1, 161, 0x20, 0xFE);
    EXPECT_EQ(v[161], 0xFE | kDaliValValid);
    EXPECT_EQ(v[42], 0xFE);
    EXPECT_EQ(t.L(1).BWDCollCount, 0);

    t.engine.StoreAnswer(1, 146, 0x10, 0x00);  // QUERY LAMP FAILURE: NO
    EXPECT_EQ(v[146], kDaliValNoAnswer);
    EXPECT_EQ(t.L(1).ConfigState, 0) << "silence is no presence";
    t.engine.StoreAnswer(1, 145, 0x20, 0xFF);
    EXPECT_EQ(t.L(1).ConfigState, 6);
}

TEST(DaliLampAnswers, GroupAnswersAreScanned) {
    Table t;
    // Opcode 192 delivers the low byte and 193 the high byte: 0x80 << 8 | 0x05 gives 0x8005.
    t.engine.StoreAnswer(2, 192, 0x20, 0x05);
    EXPECT_TRUE(t.engine.LampsChanged);
    t.engine.StoreAnswer(2, 193, 0x20, 0x80);
    EXPECT_EQ(t.L(2).GetGroups(true), 0x8005);
    EXPECT_EQ(t.L(2).ConfigState, 3);
    t.engine.LampsChanged = false;
    t.engine.StoreAnswer(3, 192, 0x40, 0x05);
    EXPECT_FALSE(t.engine.LampsChanged) << "a collision is no group answer";
}

TEST(DaliLampAnswers, DeviceTypeOtherThanSixDropsPendingDt6Reads) {
    struct Case {
        int answer;
        bool dropped;
    };
    for (const Case k : {Case{8, true}, Case{0, true}, Case{6, false}, Case{252, false}, Case{254, false}}) {
        Table t;
        auto& v = t.L(4).Values;
        v[238] = kDaliValReadRq;
        // Only a word equal to the bare read request is dropped; this one also holds a value and
        // its valid flag.
        v[240] = kDaliValReadRq | kDaliValValid | 3;
        v[223] = kDaliValReadRq;
        t.engine.StoreAnswer(4, 153, 0x20, k.answer);
        EXPECT_EQ(v[238], k.dropped ? 0 : kDaliValReadRq) << k.answer;
        EXPECT_EQ(v[240], kDaliValReadRq | kDaliValValid | 3) << "a word with more than the request stays";
        EXPECT_EQ(v[223], kDaliValReadRq) << "below the DT6 range";
    }
}

TEST(DaliLampAnswers, SavePersistentVariablesClearsItsBitWhateverTheStatus) {
    Table t;
    // Below, 3 stays silent, 40 collides and 63 answers, so one bit is cleared under each status;
    // the lowest slot still set is reported first.
    for (int n : {3, 40, 63}) t.engine.SetClearPerVarChanged(n, 1);
    EXPECT_EQ(t.engine.GetFirstPerVarChanged(), 3);
    t.engine.StoreAnswer(3, 34, 0x10, 0);
    EXPECT_FALSE(t.engine.SetClearPerVarChanged(3, -1));
    t.engine.StoreAnswer(40, 34, 0x40, 0);
    EXPECT_EQ(t.engine.GetFirstPerVarChanged(), 63);
    EXPECT_TRUE(t.engine.IsPerVarChanged());
    t.engine.StoreAnswer(63, 34, 0x20, 0);
    EXPECT_FALSE(t.engine.IsPerVarChanged());
    EXPECT_EQ(t.engine.GetFirstPerVarChanged(), -1);
    EXPECT_FALSE(t.engine.SetClearPerVarChanged(64, 1)) << "only short addresses have the bit";
    EXPECT_FALSE(t.engine.IsPerVarChanged());
}

TEST(DaliLampAnswers, SlotsAndOpcodesOutsideTheTableAreIgnored) {
    Table t;
    for (int n : {-1, 81, 1000}) t.engine.StoreAnswer(n, 144, 0x20, 1);
    for (int op : {-1, 256}) t.engine.StoreAnswer(1, op, 0x20, 1);
    for (int n = 0; n < kDaliLampCount; ++n) EXPECT_EQ(t.L(n).Values[144], 0) << n;
    // 80 is accepted and 81 was refused above, which pins the upper bound from both sides.
    t.engine.StoreAnswer(80, 144, 0x20, 1);
    EXPECT_EQ(t.L(80).Values[144], 1 | kDaliValValid);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
