/*
 * Exercises the engine's mirror of 64 driver records, indexes 0 to 63, both through its accessors
 * and through replies in the driver's byte layout. The fixture packs a record code and two words
 * into a reply, places it in the DALI object and lets ProcessDriverReply unpack it, after which
 * the tests read the records back. The code selects the unpacking: one full record, two low words,
 * eight top bytes or a set of 64 flags. Records and read position carry over from step to step, so
 * the steps of a test depend on their order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"

namespace VORNA_UNITY_ID {

// The mirror of the driver's record cache: kinds and cleared records, and the records that
// twelve-byte driver replies carry under their record codes.

namespace {

using Bytes = std::vector<uint8_t>;

// The engine works on a raw pointer to the device, so the device is declared first: it is built
// before the engine and destroyed after it.
struct Mirror {
    std::unique_ptr<TTOLKElement> device = MakeDaliDevice();
    TDALISEARCH engine{device.get(), false};
    // A status reply of the driver carrying a record.
    void Record(uint8_t code, uint32_t low, uint32_t high) {
        // The record code sits in byte 3 and the two words follow with the low byte first, twelve
        // bytes in all. 0xE0C60103 goes in as 03 01 C6 E0.
        Bytes r{0xC0, 0x00, 0x00, code};
        for (uint32_t w : {low, high})
            for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(w >> (8 * i)));
        engine.DaliACObject->MemStateState = 8;
        engine.DaliACObject->MemSlaveState = r;
        engine.ProcessDriverReply(true);
    }
};

TEST(DaliRecordCache, KindsClearTheirRecords) {
    Mirror m;
    EXPECT_EQ(m.engine.RCType, 0);
    EXPECT_EQ(m.engine.SetRCType(1, 0), 1);
    EXPECT_EQ(m.engine.RCGetDataLow(10), 0xFFFFFFFFu) << "an empty search record";
    m.engine.RCSetData(10, 0x05123456, 0);
    m.engine.RCRecRead = 20;
    EXPECT_EQ(m.engine.SetRCType(1, 0), 1);
    EXPECT_EQ(m.engine.RCGetDataLow(10), 0x05123456u) << "the same kind keeps its records";
    // Returns kind 2 without the 0x80 bit. Record 15 turns from the search kind's 0xFFFFFFFF to 0
    // while record 10 survives, and the read position moves to 15.
    EXPECT_EQ(m.engine.SetRCType(0x82, 15), 2);
    EXPECT_EQ(m.engine.RCGetDataLow(10), 0x05123456u);
    EXPECT_EQ(m.engine.RCGetDataLow(15), 0u);
    EXPECT_EQ(m.engine.RCRecRead, 15);
    EXPECT_EQ(m.engine.SetRCType(3, 0), 3);
    EXPECT_EQ(m.engine.RCGetDataLow(10), 0u);
    EXPECT_EQ(m.engine.RCRecRead, 0);
    // Kind 1 would fill cleared records with 0xFFFFFFFF, so the 0 still found in record 63 shows
    // that nothing was refilled.
    EXPECT_EQ(m.engine.SetRCType(0x81, 200), 1) << "an index beyond the records clears none";
    EXPECT_EQ(m.engine.RCGetDataLow(63), 0u);
}

TEST(DaliRecordCache, RecordRepliesFillTheMirror) {
    Mirror m;
    m.Record(5, 0xE0C60103, 0xFEFE5519);
    EXPECT_EQ(m.engine.RCGetDataLow(5), 0xE0C60103u);
    EXPECT_EQ(m.engine.RCGetDataHigh(5), 0xFEFE5519u);
    EXPECT_EQ(m.engine.RCRecRead, 6);
    EXPECT_EQ(m.engine.RCLastRec, 5);

    m.Record(64 + 5, 0x11111111, 0x22222222);  // low words of records 5 and 6
    EXPECT_EQ(m.engine.RCGetDataLow(5), 0x11111111u);
    EXPECT_EQ(m.engine.RCGetDataHigh(5), 0xFEFE5519u);
    EXPECT_EQ(m.engine.RCGetDataLow(6), 0x22222222u);
    EXPECT_EQ(m.engine.RCRecRead, 6);

    // The words are taken byte by byte from the low end: 11 goes to record 4, 22 to record 5, up
    // to 88 for record 11. Only bits 24 to 31 change, so record 5 turns from 0x11111111 into
    // 0x22111111.
    m.Record(128 + 4, 0x44332211, 0x88776655);  // top bytes of records 4..11
    EXPECT_EQ(m.engine.RCGetDataLow(4), 0x11000000u);
    EXPECT_EQ(m.engine.RCGetDataLow(5), 0x22111111u);
    EXPECT_EQ(m.engine.RCGetDataLow(11), 0x88000000u);
    EXPECT_EQ(m.engine.RCGetDataLow(12), 0u);

    // Bits count from the low word: 0x00000002 is bit 1, and the top bit of the high word is 32 +
    // 31 = 63. Another code or a bit number past 63 reads as not set.
    m.Record(0xF8, 0x00000002, 0x80000000);
    EXPECT_TRUE(m.engine.RCSpecCheckBit(0xF8, 1));
    EXPECT_TRUE(m.engine.RCSpecCheckBit(0xF8, 63));
    EXPECT_FALSE(m.engine.RCSpecCheckBit(0xF8, 2));
    EXPECT_FALSE(m.engine.RCSpecCheckBit(0xF1, 1));
    EXPECT_FALSE(m.engine.RCSpecCheckBit(0xF8, 64));
    m.engine.RCSpecClear();
    EXPECT_FALSE(m.engine.RCSpecCheckBit(0xF8, 1));
}

TEST(DaliRecordCache, RecordCodesAtTheEndStayInsideTheMirror) {
    Mirror m;
    m.engine.SetRCType(2, 0);
    // A marker, set after SetRCType because that call can move the read position itself.
    m.engine.RCRecRead = 7;
    m.engine.RCSetData(63, 0xAAAAAAAA, 0xBBBBBBBB);
    m.Record(127, 0x12345678, 0x9ABCDEF0);  // records 63 and 64: only 63 exists
    EXPECT_EQ(m.engine.RCGetDataLow(63), 0x12345678u);
    EXPECT_EQ(m.engine.RCGetDataHigh(63), 0xBBBBBBBBu);
    EXPECT_EQ(m.engine.RCRecRead, 7) << "the field behind the mirror is untouched";
    EXPECT_EQ(m.engine.RCLastRec, 127);
    // The code is 190. Byte 01 goes to record 62 and the first FF to record 63, turning 0x12345678
    // into 0xFF345678; the other six bytes have no record and are dropped.
    m.Record(128 + 62, 0xFFFFFF01, 0xFFFFFFFF);  // top bytes of 62..69: stops after 63
    EXPECT_EQ(m.engine.RCGetDataLow(62) >> 24, 0x01u);
    EXPECT_EQ(m.engine.RCGetDataLow(63), 0xFF345678u);
    EXPECT_EQ(m.engine.RCRecRead, 7);
    // Writes outside 0 to 63 are ignored and reads there give 0.
    m.engine.RCSetData(64, 1, 1);
    m.engine.RCSetData(-1, 1, 1);
    EXPECT_EQ(m.engine.RCGetDataLow(64), 0u);
    EXPECT_EQ(m.engine.RCGetDataHigh(-1), 0u);
    EXPECT_EQ(m.engine.RCRecRead, 7);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
