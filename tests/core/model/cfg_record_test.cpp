/*
 * Exercises the configuration records of a device: single records, the owning linked list they
 * form, and their encoded form in MemConfig. A record is a length byte, a header byte with the
 * type in the high and the header length in the low four bits, further header bytes, then data.
 * Encoding frames the records other than type 0 with two type 7 markers that carry the same stamp,
 * and decoding rebuilds a list from that chain. The room count used for adding must agree with
 * what encoding accepts, so several tests compare the two at the exact byte.
 */
#include "core/model/cfg_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/model/element.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;
using Bytes = std::vector<uint8_t>;

// State starts at 8 so that a test can tell a completed encoding, which leaves 16, from a refused
// one, which leaves 8.
std::unique_ptr<TTOLKElement> DeviceWithConfig(Bytes config) {
    auto e = std::make_unique<TTOLKElement>();
    e->MemConfig.Mem = std::move(config);
    e->MemConfig.State = 8;
    return e;
}

// Appends a record of the type with the given data and header length.
TTOLKCfgRecord* Append(Head& list, int type, int headerLen, const Bytes& data) {
    // The limit of 1000 is far above what the tests add, so it does not interfere here.
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, type, 1000);
    EXPECT_TRUE(r->SetRecType(type, false, headerLen, 0));
    EXPECT_TRUE(r->WriteData(data, static_cast<int32_t>(data.size())));
    return r;
}

std::vector<int> Types(const Head& list) {
    std::vector<int> t;
    for (TTOLKCfgRecord* r = list.get(); r; r = r->Next()) t.push_back(r->GetRecType());
    return t;
}

Bytes Slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }

}  // namespace

TEST(CfgRecord, NewRecordAndLengthArithmetic) {
    TTOLKCfgRecord r;
    EXPECT_EQ(r.iRecLen, 0);
    EXPECT_EQ(r.iHeader, 0x80);
    EXPECT_EQ(r.MemAddr, -1);
    EXPECT_TRUE(r.IsDisabled());

    ASSERT_TRUE(r.SetRecType(0x2A, false, 20, 3));  // type taken modulo 8, header capped at 15
    EXPECT_EQ(r.GetRecType(), 2);
    EXPECT_EQ(r.GetHeaderLen(), 15);
    // The length counts itself, the header and the data: 1 + 15 + 3 = 19. The header length
    // includes the header byte, which leaves 14 bytes for iHeaderData.
    EXPECT_EQ(r.iRecLen, 19);
    EXPECT_EQ(r.iHeaderData.size(), 14u);
    EXPECT_EQ(r.GetDataLen(), 3);
    EXPECT_FALSE(r.IsDisabled());

    ASSERT_TRUE(r.SetHeaderLen(2));
    EXPECT_EQ(r.iHeaderData.size(), 1u);
    EXPECT_EQ(r.iRecLen, 6);
    // Dropping the header drops the data too, so only the length byte is counted and the record
    // reads as disabled.
    ASSERT_TRUE(r.SetHeaderLen(0));
    EXPECT_EQ(r.iRecLen, 1) << "no header leaves a length of 1";
    EXPECT_TRUE(r.IsDisabled());

    r.SetRecDisable(1);
    EXPECT_EQ(r.iHeader & 0x80, 0x80);
    r.SetRecDisable(2);
    EXPECT_EQ(r.iHeader & 0x80, 0);
}

TEST(CfgRecord, ValuesInsideAndOutsideTheRecord) {
    TTOLKCfgRecord r;
    ASSERT_TRUE(r.SetRecType(1, false, 5, 6));
    // The second argument selects big-endian order. Reading the same four bytes back with false
    // therefore gives the reversed 0x44332211.
    r.SetDataInt(1, true, 0x11223344);
    EXPECT_EQ(r.iData, (Bytes{0, 0x11, 0x22, 0x33, 0x44, 0}));
    EXPECT_EQ(r.GetDataInt(1, false, -7), 0x44332211);
    // Four bytes from offset 3 would need seven, and the record holds six; a partial write would
    // show up in byte 5.
    r.SetDataInt(3, true, 1);  // would pass the end: nothing happens
    EXPECT_EQ(r.GetData(5, -1), 0);
    EXPECT_EQ(r.GetDataInt(3, true, -7), -7);
    EXPECT_EQ(r.GetData(6, -1), -1);
    EXPECT_EQ(r.GetData(-1, -1), -1);

    r.SetHeaderDataInt(0, false, 0x01020304);
    EXPECT_EQ(r.iHeaderData, (Bytes{4, 3, 2, 1}));
    r.SetHeaderData(4, 9);  // header length 5 holds four header data bytes
    EXPECT_EQ(r.GetHeaderData(4, -3), -3);
    EXPECT_EQ(r.GetHeaderDataInt(1, true, -3), -3);
}

TEST(CfgRecord, StringsKeepEarlierBytesAndSkipTables) {
    TTOLKCfgRecord r;
    ASSERT_TRUE(r.SetRecType(1, false, 1, 0));
    ASSERT_TRUE(r.WriteData(Bytes{2, 0xAA, 0xBB, 0xCC, 0xDD}, 5));
    // Writing at offset 5 keeps the five earlier bytes and makes the data 5 + 3 = 8 long, without
    // a terminator. The record is then 1 + 1 + 8 = 10 bytes.
    ASSERT_TRUE(r.WriteString("Hi\xc3\xa1", 5));  // "á" is one byte in the 8-bit code page
    EXPECT_EQ(r.iData.size(), 8u);
    EXPECT_EQ(r.iData[7], 0xE1);
    EXPECT_EQ(r.iRecLen, 10);
    // A table of two entries of two bytes sits in front of the text.
    EXPECT_EQ(r.ReadString(-2), "Hi\xc3\xa1");
    EXPECT_EQ(r.ReadString(6), "i\xc3\xa1");
    EXPECT_EQ(r.ReadString(40), "");

    TTOLKCfgRecord z;
    // Taken as a count, 'A' (65) with entries of three bytes would put the text at 196, far past
    // the three bytes present.
    ASSERT_TRUE(z.WriteData(Bytes{'A', 0, 'B'}, 3));
    EXPECT_EQ(z.ReadString(-3), "A\\0B") << "a first byte that is no table size starts at 0";
}

TEST(CfgRecord, TextForms) {
    struct Case {
        Bytes data;
        TTOLKCFGRECSTYPE form;
        bool makro;
        std::string text;
    };
    // In these cases the automatic form gives text for printable characters with CR and LF, and
    // hex as soon as a zero or a high byte occurs. With makro set, the hex form keeps a format
    // sequence readable, so 25 33 64 becomes %3d while its neighbours stay hex.
    const std::vector<Case> cases = {
        {{'A', 'B', 0x0D, 0x0A}, TOLKcrsAUTO, false, "AB\\r\\n"},
        {{0x41, 0x00}, TOLKcrsAUTO, false, "41 00"},
        {{'a', 'b'}, TOLKcrsAUTO, false, "ab"},
        {{'a', 0xC8}, TOLKcrsAUTO, false, "61 C8"},
        {{'A', 0, 'B'}, TOLKcrsASCII, false, "A\\0B"},
        {{8, 9, 11, 12, '\\', 0, 0x1F, 0xFF, 'z'}, TOLKcrsASCIIwithESCAPE, false, "\\b\\t\\v\\f\\\\\\x00\\x1F\\xFFz"},
        {{0x41, 0x42, 0x25, 0x33, 0x64, 0x0A}, TOLKcrsHEX, true, "41 42 %3d 0A"},
        {{0x41, 0x42, 0x25, 0x33, 0x64, 0x0A}, TOLKcrsHEX, false, "41 42 25 33 64 0A"},
        {{0x25, 0x2E, 0x32, 0x25, 0x01}, TOLKcrsHEX, true, "%.2% 01"},
        {{0x25, 0x31, 0x00, 0x02}, TOLKcrsHEX, true, "%1\\0 02"},
        {{}, TOLKcrsHEX, true, ""},
    };
    for (const Case& c : cases) {
        TTOLKCfgRecord r;
        ASSERT_TRUE(r.WriteData(c.data, static_cast<int32_t>(c.data.size())));
        EXPECT_EQ(r.ReadStringEx(c.form, c.makro), c.text) << c.text;
    }
}

TEST(CfgRecord, RecordNeverOutgrowsItsLengthByte) {
    TTOLKCfgRecord r;
    // 1 + 1 + 252 gives 254, the largest length accepted; 255 cannot be used because 0xFF in the
    // length position ends the chain when decoding.
    ASSERT_TRUE(r.SetRecType(1, false, 1, 252));
    EXPECT_EQ(r.iRecLen, 254);
    const Bytes before = r.iData;

    EXPECT_FALSE(r.SetDataLen(253));
    EXPECT_FALSE(r.SetHeaderLen(3));
    EXPECT_FALSE(r.WriteData(Bytes(300, 7), 300));
    EXPECT_FALSE(r.WriteString(std::string(10, 'x'), 250));
    // 1 + 15 + 239 is 255, one too many, although header and data length are each acceptable
    // alone.
    EXPECT_FALSE(r.SetRecType(1, false, 15, 239));
    EXPECT_EQ(r.iRecLen, 254);
    EXPECT_EQ(r.GetHeaderLen(), 1);
    EXPECT_EQ(r.iData, before) << "a refused change leaves the record as it was";

    Head list;
    // The packed word holds type, index, size and header length from the lowest byte up. Here 1 +
    // 5 + 250 = 256 exceeds the limit, so memory room does not matter.
    EXPECT_EQ(TTOLKCfgRecord::TryAddRec(list, 1u | (1u << 8) | (250u << 16) | (5u << 24), 4096), nullptr);
    EXPECT_FALSE(list);
}

TEST(CfgRecordList, AddAndIndexRecords) {
    Head list;
    ASSERT_NE(TTOLKCfgRecord::AddRec(list, 3, 0), nullptr) << "an empty list always takes the record";
    // The last argument limits the records of one type, not bytes: with a limit of 2 the second
    // record of type 3 is accepted and a third refused.
    TTOLKCfgRecord* second = TTOLKCfgRecord::AddRec(list, 3, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Index, 2);
    EXPECT_EQ(second->iRecLen, 2);
    EXPECT_EQ(second->GetHeaderLen(), 1);
    EXPECT_FALSE(second->IsDisabled());
    EXPECT_EQ(TTOLKCfgRecord::AddRec(list, 3, 2), nullptr);
    EXPECT_EQ(Types(list), (std::vector<int>{3, 3}));

    // Indexes count from 1 within a type; 0 also yields the first record of that type.
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, 3, 0), list.get());
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, 3, 2), second);
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, 3, 3), nullptr);
    EXPECT_EQ(list->GetNextSameTypeRec(), second);

    // Type 5 has no records yet, so disabled ones with index 1 and 2 are created first to keep the
    // numbering without gaps.
    TTOLKCfgRecord* third = TTOLKCfgRecord::AddRecIndex(list, 5, 3, 100);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Index, 3);
    EXPECT_FALSE(third->IsDisabled());
    EXPECT_TRUE(TTOLKCfgRecord::GetRecOfIndex(list, 5, 1)->IsDisabled());
    EXPECT_TRUE(TTOLKCfgRecord::GetRecOfIndex(list, 5, 2)->IsDisabled());
    EXPECT_EQ(TTOLKCfgRecord::AddRecIndex(list, 5, 2, 100), TTOLKCfgRecord::GetRecOfIndex(list, 5, 2));
    // The limit stops this after two fillers of type 6, which stay in the list although the call
    // returns null.
    EXPECT_EQ(TTOLKCfgRecord::AddRecIndex(list, 6, 4, 2), nullptr);
    // Seven records of two bytes remain (two of type 3, three of type 5, two of type 6), so 100 -
    // 10 - 1 - 14 = 75 bytes are free.
    EXPECT_EQ(TTOLKCfgRecord::GetUnusedBytes(list, 100), 100 - 10 - 1 - 7 * 2) << "markers and the byte behind them";
}

TEST(CfgRecordList, DeleteRenumbersTheFollowingRecordsOfItsType) {
    Head list;
    for (int t : {2, 4, 2, 2}) TTOLKCfgRecord::AddRec(list, t, 100);
    TTOLKCfgRecord* victim = TTOLKCfgRecord::GetRecOfIndex(list, 2, 2);
    TTOLKCfgRecord* last = TTOLKCfgRecord::GetRecOfIndex(list, 2, 3);
    ASSERT_EQ(last->Index, 3);
    // The caller's pointer is taken by reference and cleared, since the record is destroyed.
    // Pointers to other records, such as last, stay valid because the list only relinks them.
    TTOLKCfgRecord::DeleteRec(list, victim);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(last->Index, 2);
    EXPECT_EQ(Types(list), (std::vector<int>{2, 4, 2}));

    TTOLKCfgRecord stranger;
    TTOLKCfgRecord* outside = &stranger;
    TTOLKCfgRecord::DeleteRec(list, outside);
    EXPECT_EQ(outside, &stranger) << "a record outside the list is left alone";

    TTOLKCfgRecord* head = list.get();
    // Removing the first record moves ownership of the rest into the list head itself.
    TTOLKCfgRecord::DeleteRec(list, head);
    EXPECT_EQ(Types(list), (std::vector<int>{4, 2}));
    TTOLKCfgRecord::Clear(list);
    EXPECT_FALSE(list);
}

TEST(CfgRecordList, TryAddRecNeedsRoom) {
    // Memory sizes count 11 bytes for encoding: the two markers and the byte behind them.
    Head list;
    EXPECT_EQ(TTOLKCfgRecord::TryAddRec(list, 0x0001, 12), nullptr);
    TTOLKCfgRecord* small = TTOLKCfgRecord::TryAddRec(list, 0x0001, 13);
    ASSERT_NE(small, nullptr) << "size 0, header 0: two bytes";
    EXPECT_EQ(small->iRecLen, 2);
    // Two bytes in use, two wanted and 11 for encoding make 15, so 14 is one short.
    EXPECT_EQ(TTOLKCfgRecord::TryAddRec(list, 0x0001, 14), nullptr);

    // Whole record length 6 in the size field; header length 0 means one header byte.
    TTOLKCfgRecord* sized = TTOLKCfgRecord::TryAddRec(list, 0x060201, 100);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->Index, 2);
    EXPECT_EQ(sized->iRecLen, 6);
    EXPECT_EQ(sized->GetDataLen(), 4);
    // Header length 3 and 5 data bytes need 9 bytes; 8 are in use.
    EXPECT_EQ(TTOLKCfgRecord::TryAddRec(list, 0x03050102u, 27), nullptr);
    TTOLKCfgRecord* headed = TTOLKCfgRecord::TryAddRec(list, 0x03050102u, 28);
    ASSERT_NE(headed, nullptr);
    EXPECT_EQ(headed->iRecLen, 9);
    EXPECT_EQ(headed->GetHeaderLen(), 3);

    // Index 3 of a type without records brings two disabled ones before it: 6 bytes, 17 in use.
    const std::vector<int> before = Types(list);
    // Room is checked for the record and its fillers together before anything is added, so a
    // refusal leaves no fillers behind, unlike AddRecIndex.
    EXPECT_EQ(TTOLKCfgRecord::TryAddRec(list, 0x0303, 11 + 17 + 5), nullptr);
    EXPECT_EQ(Types(list), before);
    TTOLKCfgRecord* third = TTOLKCfgRecord::TryAddRec(list, 0x0303, 11 + 17 + 6);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Index, 3);
    EXPECT_EQ(TTOLKCfgRecord::GetUnusedBytes(list, 11 + 17 + 6), 0);
}

TEST(CfgRecordMemory, DecodesTheChainUpToItsEnd) {
    // The chain reads as a record of 5 bytes, a marker of 6 and a marker of 4, then a zero length
    // that ends it. The first marker's header bytes 0F 00 give that end, 5 + 6 + 4 = 15, in
    // little-endian order.
    auto e = DeviceWithConfig({0x05, 0x11, 0xAA, 0xBB, 0xCC, 0x06, 0x73, 0x0F, 0x00, 0x34, 0x12, 0x04, 0x71, 0x34,
                               0x12, 0x00});
    Head list;
    ASSERT_EQ(TTOLKCfgRecord::DeCodeCfgMem(list, e.get(), 0), 3);
    TTOLKCfgRecord* r = list.get();
    EXPECT_EQ(r->GetRecType(), 1);
    EXPECT_EQ(r->GetHeaderLen(), 1);
    EXPECT_EQ(r->iData, (Bytes{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(r->MemAddr, 0);
    EXPECT_EQ(r->Index, 1);
    TTOLKCfgRecord* marker = r->Next();
    EXPECT_EQ(marker->GetRecType(), 7);
    EXPECT_EQ(marker->iHeaderData, (Bytes{0x0F, 0x00}));
    EXPECT_EQ(marker->iData, (Bytes{0x34, 0x12}));
    EXPECT_EQ(marker->MemAddr, 5);
    TTOLKCfgRecord* end = marker->Next();
    EXPECT_EQ(end->GetRecType(), 7);
    EXPECT_EQ(end->Index, 2);
    EXPECT_EQ(end->iData, (Bytes{0x34, 0x12}));
    EXPECT_EQ(end->Next(), nullptr);

    // Without a device the list is emptied as well, so no records of an earlier decoding survive.
    EXPECT_EQ(TTOLKCfgRecord::DeCodeCfgMem(list, nullptr, 0), 0);
    EXPECT_FALSE(list);
}

TEST(CfgRecordMemory, DecodingHostileImagesStaysInside) {
    struct Case {
        const char* what;
        Bytes mem;
        int records;
    };
    // A record counts only if another byte follows it, so one that reaches the last byte is
    // dropped. A bad header length skips just that record, because its length byte still tells
    // where the next begins; a length of 1 moves on by one byte.
    const std::vector<Case> cases = {
        {"record running to the last byte", {0x04, 0x11, 1, 2}, 0},
        {"length past the end", {0xF0, 0x11, 1, 2, 0}, 0},
        {"length 1 is skipped", {0x01, 0x03, 0x11, 9, 0}, 1},
        {"header longer than the record is passed over", {0x03, 0x1F, 0, 0x02, 0x21, 0}, 1},
        {"header length 0 is passed over", {0x03, 0x10, 0, 0x02, 0x21, 0}, 1},
        {"0xFF ends", {0xFF, 0x02, 0x11, 0}, 0},
        {"empty memory", {}, 0},
    };
    for (const Case& c : cases) {
        auto e = DeviceWithConfig(c.mem);
        Head list;
        EXPECT_EQ(TTOLKCfgRecord::DeCodeCfgMem(list, e.get(), 0), c.records) << c.what;
    }
    auto e = DeviceWithConfig({0x02, 0x11, 0});
    Head list;
    EXPECT_EQ(TTOLKCfgRecord::DeCodeCfgMem(list, e.get(), 9), 0) << "a base past the end";
    EXPECT_EQ(TTOLKCfgRecord::DeCodeCfgMem(list, e.get(), -1), 0) << "a base before the start";
    EXPECT_EQ(TTOLKCfgRecord::DeCodeCfgMem(list, e.get(), 0), 1);
}

TEST(CfgRecordMemory, EncodesRecordsMarkersAndZeros) {
    auto e = DeviceWithConfig(Bytes(32, 0xEE));
    Head list;
    Append(list, 2, 1, {0x21, 0x22});
    Append(list, 0, 1, {0x01});
    Append(list, 7, 1, {9, 9});  // a marker read earlier is not written again
    // Type 0 goes in front of the first marker although it was appended second: 3 + 6 + 4 + 4 =
    // 17, which is also the end stored in that marker.
    ASSERT_EQ(TTOLKCfgRecord::EnCodeCfgMem(list, e.get(), 0), 17);
    const Bytes& m = e->MemConfig.Mem;
    EXPECT_EQ(Slice(m, 0, 3), (Bytes{0x03, 0x01, 0x01}));
    EXPECT_EQ(Slice(m, 3, 4), (Bytes{0x06, 0x73, 17, 0}));
    EXPECT_EQ(Slice(m, 9, 4), (Bytes{0x04, 0x21, 0x21, 0x22}));
    EXPECT_EQ(Slice(m, 13, 2), (Bytes{0x04, 0x71}));
    EXPECT_EQ(Slice(m, 7, 2), Slice(m, 15, 2)) << "the same stamp in both markers";
    // Everything behind the chain is cleared, so none of the old 0xEE bytes can be decoded as a
    // record.
    EXPECT_EQ(Slice(m, 17, 15), Bytes(15, 0));
    EXPECT_EQ(e->MemConfig.State, 16);

    // Read back, the list holds the two records and the two markers.
    Head again;
    ASSERT_EQ(TTOLKCfgRecord::DeCodeCfgMem(again, e.get(), 0), 4);
    EXPECT_EQ(Types(again), (std::vector<int>{0, 7, 2, 7}));
    // Analyse reports the bytes from the end of the chain on, including the zero that terminates
    // it.
    EXPECT_EQ(TTOLKCfgRecord::Analyse(again, e.get(), 0, 0), 32 - 17);
}

TEST(CfgRecordMemory, StampIsDrawnAnewEachTime) {
    auto e = DeviceWithConfig(Bytes(32, 0));
    Head list;
    Append(list, 1, 1, {});
    std::vector<Bytes> stamps;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(TTOLKCfgRecord::EnCodeCfgMem(list, e.get(), 0), 12);
        stamps.push_back(Slice(e->MemConfig.Mem, 4, 2));
    }
    // Two successive stamps may be equal by chance; the test fails only if four in a row are the
    // same.
    EXPECT_TRUE(stamps[0] != stamps[1] || stamps[1] != stamps[2] || stamps[2] != stamps[3]);
}

TEST(CfgRecordMemory, TooSmallMemoryIsLeftUntouched) {
    // Records of 4 and 3 bytes, markers of 10 and the closing zero need 18 bytes, one more than
    // there is. The check must come before the first write, or a refused call would leave a
    // damaged image.
    auto e = DeviceWithConfig(Bytes(17, 0xEE));
    Head list;
    Append(list, 2, 1, {0x21, 0x22});
    Append(list, 0, 1, {0x01});
    EXPECT_EQ(TTOLKCfgRecord::EnCodeCfgMem(list, e.get(), 0), -1);
    EXPECT_EQ(e->MemConfig.Mem, Bytes(17, 0xEE));
    EXPECT_EQ(e->MemConfig.State, 8);
    EXPECT_EQ(TTOLKCfgRecord::Analyse(list, e.get(), 0, 0), 0);
    EXPECT_EQ(TTOLKCfgRecord::Analyse(list, nullptr, 0, 0), -1);
    EXPECT_EQ(TTOLKCfgRecord::EnCodeCfgMem(list, nullptr, 0), -1);
}

TEST(CfgRecordMemory, EncodingRefusesExactlyWhatTheRoomCountRefuses) {
    // Records of 5 and 4 bytes behind base 2; the memory from one byte short to one spare.
    for (const int32_t memLen : {2 + 9 + 10, 2 + 9 + 11, 2 + 9 + 12}) {
        SCOPED_TRACE(memLen);
        auto e = DeviceWithConfig(Bytes(static_cast<size_t>(memLen), 0xEE));
        Head list;
        Append(list, 1, 1, {1, 2, 3});
        Append(list, 3, 2, {4});
        Append(list, 7, 1, {});  // a marker read earlier takes no room
        const int32_t unused = TTOLKCfgRecord::GetUnusedBytes(list, memLen, 2);
        EXPECT_EQ(unused, memLen - 2 - 9 - 11);
        const int32_t end = TTOLKCfgRecord::EnCodeCfgMem(list, e.get(), 2);
        if (unused < 0) {
            EXPECT_EQ(end, -1);
            EXPECT_EQ(e->MemConfig.Mem, Bytes(static_cast<size_t>(memLen), 0xEE)) << "refused whole";
            EXPECT_EQ(e->MemConfig.State, 8);
            continue;
        }
        EXPECT_EQ(end, 2 + 9 + 10);
        Head back;
        EXPECT_EQ(TTOLKCfgRecord::DeCodeCfgMem(back, e.get(), 2), 4) << "both records and both markers";
        EXPECT_EQ(Types(back), (std::vector<int>{7, 1, 3, 7}));
    }
}

TEST(CfgRecordMemory, InconsistentRecordIsWrittenAtItsStatedLength) {
    // A record whose parts say more than its length byte must not shift the chain.
    auto e = DeviceWithConfig(Bytes(24, 0));
    Head list;
    TTOLKCfgRecord* r = Append(list, 1, 1, {1, 2, 3});
    // The data now has four bytes while iRecLen still says 5 in total, which leaves room for
    // three. Encoding cuts the fourth; writing it would make the decoder take the 4 for the next
    // record's length.
    r->iData.push_back(4);  // changed behind the setters' back
    Append(list, 1, 1, {5});
    ASSERT_EQ(TTOLKCfgRecord::EnCodeCfgMem(list, e.get(), 0), 6 + 5 + 3 + 4);
    Head back;
    ASSERT_EQ(TTOLKCfgRecord::DeCodeCfgMem(back, e.get(), 0), 4);
    EXPECT_EQ(back->Next()->iData, (Bytes{1, 2, 3}));
    EXPECT_EQ(back->Next()->Next()->iData, (Bytes{5}));
}

TEST(CfgRecordMemory, SearchReadsOneRecordFromTheMemory) {
    // Record by record the image holds type 0 at 0, a marker at 3, type 2 at 9 and 13, and the
    // closing marker at 19. In the second record of type 2, header byte 0x23 means header length
    // 3, so 41 42 belong to the header and 43 44 are data.
    auto e = DeviceWithConfig({0x03, 0x01, 0x10, 0x06, 0x73, 0x19, 0x00, 0x00, 0x00, 0x04, 0x21, 0x31,
                               0x32, 0x06, 0x23, 0x41, 0x42, 0x43, 0x44, 0x04, 0x71, 0x00, 0x00, 0x00, 0x00});
    TTOLKCfgRecord::Head second = TTOLKCfgRecord::SearchCfgRec(e.get(), 0, 2, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Index, 2);
    EXPECT_EQ(second->MemAddr, 13);
    EXPECT_EQ(second->iHeaderData, (Bytes{0x41, 0x42}));
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRec(e.get(), 0, 2, 0)->MemAddr, 9);
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRec(e.get(), 0, 2, 3), nullptr);
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRecAndReadHeaderByte(e.get(), 0, 2, 2, 1, -1), 0x42);
    // Offset 2 lies behind the two header data bytes, so the default is returned and not the first
    // data byte, 0x43.
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRecAndReadHeaderByte(e.get(), 0, 2, 2, 2, -1), -1);
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRecAndReadByte(e.get(), 0, 2, 2, 1, -1), 0x44);
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRecAndReadByte(e.get(), 0, 2, 2, 2, -1), -1);
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRecAndReadByte(e.get(), 0, 0, 1, 0, -1), 0x10);
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRecAndReadByte(nullptr, 0, 0, 1, 0, -1), -1);
}

// Each record owns the next, so plain nested destruction of 200000 records would use one level of
// stack per record and could overflow it. Reaching SUCCEED is the actual check.
TEST(CfgRecordList, LongChainIsFreedWithoutDeepRecursion) {
    Head list;
    TTOLKCfgRecord* tail = nullptr;
    for (int i = 0; i < 200000; ++i) {
        auto r = std::make_unique<TTOLKCfgRecord>();
        TTOLKCfgRecord* raw = r.get();
        // Ownership moves into the chain, so a raw pointer keeps track of the tail and each append
        // takes constant time.
        if (tail) tail->Dalsi = std::move(r);
        else list = std::move(r);
        tail = raw;
    }
    list.reset();
    SUCCEED();
}

}  // namespace VORNA_UNITY_ID
