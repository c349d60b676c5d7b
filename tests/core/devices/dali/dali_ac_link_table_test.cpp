// The DALI link table as the model keeps it: presence, record places, writes that grow, create
// and move tables, trimming, and images whose offsets or counts point past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/devices/dali_ac.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

class DaliLinkTable : public ::testing::Test {
protected:
    // Loads an image and makes a model for it.
    TDALIAC& Load(std::vector<uint8_t> image) {
        SetMem6(*device, std::move(image));
        ac = std::make_unique<TDALIAC>(device.get());
        return *ac;
    }
    const std::vector<uint8_t>& Bytes() const { return device->MemType6.Mem; }
    uint16_t Word(size_t at) const { return static_cast<uint16_t>(Bytes()[at] | (Bytes()[at + 1] << 8)); }

    std::unique_ptr<TTOLKElement> device = MakeDaliDevice();
    std::unique_ptr<TDALIAC> ac;
};

TEST_F(DaliLinkTable, SixteenBytesHoldNoTableSeventeenDo) {
    TDALIAC& absent = Load(std::vector<uint8_t>(16, 0));
    EXPECT_EQ(absent.Mem6Status, -1);
    EXPECT_FALSE(absent.HasMem6());
    EXPECT_EQ(absent.Mem6Used, 0);
    EXPECT_EQ(absent.AddCGConfigData(kCGTableConfig, 0, 0x80), 0);
    EXPECT_EQ(device->MemType6.State, msRead);

    TDALIAC& present = Load(std::vector<uint8_t>(17, 0));
    EXPECT_EQ(present.Mem6Status, 0);
    EXPECT_TRUE(present.HasMem6());
    EXPECT_EQ(present.Mem6Used, 16);
    EXPECT_EQ(device->MemType6.DataAllocType, kMemType6);
}

TEST_F(DaliLinkTable, StatusFollowsTheImageState) {
    TDALIAC& m = Load(Mem6Image(32, {}));
    EXPECT_EQ(m.Mem6Status, 0);
    m.ReadFromDevice();
    EXPECT_EQ(device->MemType6.State, msKnown);
    EXPECT_EQ(m.Mem6Status, 1);
    device->MemType6.State = msRead;
    EXPECT_EQ((m.AnalyseMem6(), m.Mem6Status), 2);
    m.WriteToDevice();
    EXPECT_EQ(device->MemType6.State, msToWrite);
    EXPECT_EQ(m.Mem6Status, 4);

    device->MemType6.State = msChange;
    EXPECT_EQ(TDALIAC(device.get()).Mem6Status, 3);  // a fresh model sees an edited image as changed
}

TEST_F(DaliLinkTable, RecordIntoAbsentTableCreatesItBehindThePrecedingOne) {
    // GC at 16 with 4 records (ends at 24), xx at 24 with 2 records, yy at 28 with 1.
    TDALIAC& m = Load(Mem6Image(64, {{8, {16, 3, 0, 0, 24, 1, 28, 0}},
                                      {16, {0xA0, 0, 0xA1, 0, 0xA2, 0, 0xA3, 0}},
                                      {24, {0x11, 0x11, 0x22, 0x22, 0x33, 0x33}}}));
    EXPECT_EQ(m.AddCGConfigData(kCGTableConfig, 5, 0x0085), 34);
    EXPECT_EQ(Bytes()[10], 24);
    EXPECT_EQ(Bytes()[11], 5);
    for (size_t i = 24; i < 34; ++i) EXPECT_EQ(Bytes()[i], 0) << i;
    EXPECT_EQ(Word(34), 0x0085);
    EXPECT_EQ(Bytes()[12], 36);
    EXPECT_EQ(Bytes()[14], 40);
    EXPECT_EQ(Word(36), 0x1111);
    EXPECT_EQ(Word(38), 0x2222);
    EXPECT_EQ(Word(40), 0x3333);
    EXPECT_EQ(Word(22), 0x00A3);  // the GC table stays
    EXPECT_EQ(device->MemType6.State, msChange);
    EXPECT_EQ(m.Mem6Status, 3);
    EXPECT_EQ(m.GetCGConfigData(kCGTableConfig, 5, 0xFFFF), 0x0085u);
}

TEST_F(DaliLinkTable, GroupRecordInFrontOfAConfigTableMovesIt) {
    TDALIAC& m = Load(Mem6Image(40, {{10, {16, 1}}, {16, {0x81, 0, 0x83, 0}}}));
    EXPECT_EQ(m.AddCGConfigData(kCGTableGC, 0, 0x00A0), 16);
    EXPECT_EQ(Bytes()[8], 16);
    EXPECT_EQ(Bytes()[9], 0);
    EXPECT_EQ(Bytes()[10], 18);
    EXPECT_EQ(Word(16), 0x00A0);
    EXPECT_EQ(Word(18), 0x0081);
    EXPECT_EQ(Word(20), 0x0083);
}

TEST_F(DaliLinkTable, RewritingARecordsOwnValueMarksNothing) {
    TDALIAC& m = Load(Mem6Image(40, {{10, {16, 1}}, {16, {0x81, 0, 0x83, 0}}}));
    const std::vector<uint8_t> before = Bytes();
    EXPECT_EQ(m.AddCGConfigData(kCGTableConfig, 1, 0x0083), 18);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(device->MemType6.State, msRead);
    EXPECT_EQ(m.Mem6Status, 0);
}

TEST_F(DaliLinkTable, ValueFoundBehindTheTableIsNoRecordOfIt) {
    // GC holds G0 only; the xx table right behind it happens to hold the value written as G1.
    TDALIAC& m = Load(Mem6Image(40, {{8, {16, 0, 0, 0, 18, 0}}, {16, {0xA0, 0, 0xA1, 0}}}));
    EXPECT_EQ(m.AddCGConfigData(kCGTableGC, 1, 0x00A1), 18);
    EXPECT_EQ(Bytes()[9], 1);
    EXPECT_EQ(Bytes()[12], 20);
    EXPECT_EQ(m.GetCGConfigData(kCGTableGC, 1, 0xFFFF), 0x00A1u);
    EXPECT_EQ(m.GetCGConfigData(kCGTableXX, 0, 0xFFFF), 0x00A1u);
}

TEST_F(DaliLinkTable, GrowingKeepsTheCountBytesHighBits) {
    // CG count byte 0x85: six records; record 6 grows the table and moves xx behind it.
    TDALIAC& m = Load(Mem6Image(48, {{10, {16, 0x85, 28, 0}}, {28, {0x55, 0x55}}}));
    EXPECT_EQ(m.AddCGConfigData(kCGTableConfig, 6, 0x0080), 28);
    EXPECT_EQ(Bytes()[11], 0x86);
    EXPECT_EQ(Bytes()[12], 30);
    EXPECT_EQ(Word(30), 0x5555);
    EXPECT_EQ(m.CGCCount, 7);
}

TEST_F(DaliLinkTable, LastRecordCountsOnlyTheCountBits) {
    // GC count byte 0xC3 is four records, not 0xC4; a fifth record goes in front of CG at 24.
    TDALIAC& m = Load(Mem6Image(48, {{8, {16, 0xC3, 24, 0}}, {24, {0x81, 0}}}));
    EXPECT_EQ(m.GetCGConfigIndex(kCGTableGC, kCGLastRecord), 22);
    EXPECT_EQ(m.GetCGConfigIndex(kCGTableConfig | kCGPlace, 0), 24);
    EXPECT_EQ(m.AddCGConfigData(kCGTableGC, 4, 0x00A4), 24);
    EXPECT_EQ(Bytes()[9], 0xC4);
    EXPECT_EQ(Bytes()[10], 26);
    EXPECT_EQ(Word(26), 0x0081);
}

TEST_F(DaliLinkTable, RecordsThatCannotExistAreRefused) {
    struct Case {
        const char* name;
        int32_t table;
        int32_t record;
    };
    const Case cases[] = {
        {"beyond the 40-byte image", kCGTableConfig, 12},
        {"group 16", kCGTableGC, 16},
        {"short address 64", kCGTableConfig, 64},
        {"negative index", kCGTableConfig, -1},
        {"no table selector", 9, 0},
    };
    for (const Case& c : cases) {
        TDALIAC& m = Load(Mem6Image(40, {{8, {16, 0}}, {16, {0xA0, 0}}}));
        const std::vector<uint8_t> before = Bytes();
        EXPECT_EQ(m.AddCGConfigData(c.table, c.record, 0x0081), 0) << c.name;
        EXPECT_EQ(Bytes(), before) << c.name;
        EXPECT_EQ(device->MemType6.State, msRead) << c.name;
    }
}

TEST_F(DaliLinkTable, TablePushedPastTheImageEndIsDropped) {
    // xx at 34 (4 bytes) in a 40-byte image; GC record 8 needs 16 more bytes.
    TDALIAC& m = Load(Mem6Image(40, {{8, {16, 0, 0, 0, 34, 1}}, {16, {0xA0, 0}}, {34, {1, 2, 3, 4}}}));
    EXPECT_EQ(m.AddCGConfigData(kCGTableGC, 8, 0x00A8), 32);
    EXPECT_EQ(Bytes().size(), 40u);
    EXPECT_EQ(Bytes()[12], 0);
    EXPECT_EQ(m.xxAddr, 0);
    EXPECT_EQ(Word(32), 0x00A8);
    EXPECT_EQ(m.GCCount, 9);
}

TEST_F(DaliLinkTable, TrimmingRemovesEmptiedTablesAndClosesTheGaps) {
    // GC 2 records (last empty), CG 3 records with only A0 set, xx one record.
    TDALIAC& m = Load(Mem6Image(40, {{8, {16, 1, 20, 0x42, 26, 0}},
                                      {16, {0xA0, 0, 0, 0}},
                                      {20, {0x81, 0, 0, 0, 0, 0}},
                                      {26, {0x55, 0x55}}}));
    ASSERT_EQ(m.AddCGConfigData(kCGTableConfig, 0, 0), 20);
    const std::vector<uint8_t> before = Bytes();
    device->MemType6.State = msRead;
    m.AnalyseMem6();
    m.Mem6Status = 0;
    EXPECT_EQ(m.OptimalizationMem6(true), -4);  // only a changed image is trimmed on request
    EXPECT_EQ(Bytes(), before);

    EXPECT_EQ(m.OptimalizationMem6(false), -4);
    EXPECT_EQ(Bytes()[8], 16);
    EXPECT_EQ(Bytes()[9], 0);
    EXPECT_EQ(Bytes()[10], 0);
    EXPECT_EQ(Bytes()[11], 0x40);
    EXPECT_EQ(Bytes()[12], 18);
    EXPECT_EQ(Word(18), 0x5555);
    for (size_t i = 20; i < 40; ++i) EXPECT_EQ(Bytes()[i], 0) << i;
    EXPECT_EQ(device->MemType6.State, msChange);
    EXPECT_EQ(m.OptimalizationMem6(false), 0);
}

TEST_F(DaliLinkTable, OffsetsAndCountsPastTheEndGiveNeutralAnswers) {
    // GC points beyond the image, CG at 30 claims 64 records in 40 bytes.
    TDALIAC& m = Load(Mem6Image(40, {{8, {200, 0x0F, 30, 0x3F}}, {30, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0}}}));
    EXPECT_EQ(m.GCAddr, 0);
    EXPECT_EQ(m.GetCGConfigData(kCGTableGC, 0, 0xFFFF), 0u);
    EXPECT_EQ(m.AddCGConfigData(kCGTableGC, 0, 0x00A0), 0);
    EXPECT_EQ(m.GetCGConfigData(kCGTableConfig, 4, 0xFFFF), 5u);
    EXPECT_EQ(m.GetCGConfigData(kCGTableConfig, 5, 0xFFFF), 0u);
    EXPECT_EQ(m.AddCGConfigData(kCGTableConfig, 2, 0x0083), 34);
    EXPECT_EQ(m.AddCGConfigData(kCGTableConfig, 10, 0x0083), 0);
    EXPECT_EQ(m.AddCGConfigData(kCGTableXX, 0, 0x0001), 0);  // it would start behind CG's end
    for (int32_t a = 0; a < 64; ++a) m.GetLocalIDbyAddr(2 * a, false, false);
    EXPECT_EQ(m.GetAssignedCmdAddr(0x1A0, 0xA0, false), 0xFFFFFFFFu);
    m.OptimalizationMem6(false);
    EXPECT_EQ(Bytes().size(), 40u);
}

TEST_F(DaliLinkTable, LinkIDAndKnownGear) {
    TDALIAC& m = Load(Mem6Image(32, {{4, {0x78, 0x56, 0x34, 0x12}}, {10, {16, 3}}, {16, {0x80, 0, 0x21, 0, 0xC0, 0, 0x7F, 0}}}));
    EXPECT_EQ(m.GetDaliLinkID(), 0x12345678u);
    EXPECT_EQ(m.GetNumOfKnownCG(false), 2);
    EXPECT_EQ(Load(std::vector<uint8_t>(16, 0xFF)).GetDaliLinkID(), 0u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
