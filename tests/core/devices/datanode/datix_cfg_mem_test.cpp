// Record numbering, capacities, template headers and notes of the data node's
// configuration memory.
#include "core/devices/datanode/datix_cfg_mem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/datanode/datix_msg_header.h"
#include "core/devices/datanode/datix_notes.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
using Head = TTOLKCfgRecord::Head;

// An element whose memory is filled with 0xFF and holds no records until a test encodes a list
// into it.
std::unique_ptr<TTOLKElement> Node(size_t memSize = 256) {
    auto e = std::make_unique<TTOLKElement>();
    e->MemConfig.Mem.assign(memSize, 0xFF);
    return e;
}

// The position 1000 lies past the end of these short lists, so the record is appended. The
// returned pointer is not an owner: the record belongs to the list and is gone once it is removed
// from it.
TTOLKCfgRecord* AddTemplate(Head& list, int type, char text) {
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, type, 1000);
    const Bytes data{static_cast<uint8_t>(text)};
    r->WriteData(data, 1);
    return r;
}

// Lists the first data byte of each transmit template in order, with 0 for a disabled one, so a
// gap in the numbering stays visible. Records of other types are skipped.
std::vector<int> TemplateTexts(const Head& list) {
    std::vector<int> t;
    for (TTOLKCfgRecord* r = list.get(); r; r = r->Next())
        if (r->GetRecType() == kDatixRecTxMsg) t.push_back(r->IsDisabled() ? 0 : r->GetData(0, -1));
    return t;
}

}  // namespace

// Memory without a capacity record and a null element both give 255, so a missing value does not
// restrict anything.
TEST(DatixCfgMem, CapacitiesAre255WhereTheDeviceSaysNothing) {
    auto node = Node();
    const TDatixCapacities none = DatixReadCapacities(node.get());
    for (uint8_t cap : {none.MaxTxMsg, none.MaxRxMsg, none.MaxVar, none.MaxFrameLen, none.MaxParam, none.MaxVarLen})
        EXPECT_EQ(cap, 255);
    EXPECT_EQ(DatixReadCapacities(nullptr).MaxVar, 255);

    // A capacity record with three bytes: the other three stay 255.
    Head list;
    TTOLKCfgRecord* caps = TTOLKCfgRecord::AddRec(list, kDatixRecCapacity, 1);
    // The header length counts one byte more than the header data, so 4 makes room for three
    // bytes.
    caps->SetHeaderLen(4);
    caps->SetHeaderData(0, 8);
    caps->SetHeaderData(1, 4);
    caps->SetHeaderData(2, 16);
    AddTemplate(list, kDatixRecTxMsg, 'a');
    ASSERT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, node.get(), 0), 0);
    const TDatixCapacities read = DatixReadCapacities(node.get());
    EXPECT_EQ(read.MaxTxMsg, 8);
    EXPECT_EQ(read.MaxRxMsg, 4);
    EXPECT_EQ(read.MaxVar, 16);
    EXPECT_EQ(read.MaxFrameLen, 255);
    EXPECT_EQ(read.MaxVarLen, 255);
    // MaxOfType picks the capacity by record type and gives 0 for a type that has none.
    EXPECT_EQ(read.MaxOfType(kDatixRecRxMsg), 4);
    EXPECT_EQ(read.MaxOfType(kDatixRecCapacity), 0);
}

// Variables are numbered from 1, so 2 is the one created with type 31. Number 0 and a number past
// the last variable give type 0 instead of failing.
TEST(DatixCfgMem, VariableTypeReadFromMemory) {
    auto node = Node();
    Head list;
    for (int type : {30, 31}) {
        TDatixVariable v = TDatixVariable::New(type);
        v.InitValue = 1;
        ASSERT_TRUE(DatixEncodeVariable(v, *TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000)));
    }
    ASSERT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, node.get(), 0), 0);
    EXPECT_EQ(DatixReadVarType(node.get(), 2), kDatixVarFLOAT) << "flags masked off";
    EXPECT_EQ(DatixReadVarType(node.get(), 3), 0);
    EXPECT_EQ(DatixReadVarType(node.get(), 0), 0);
}

// Templates are known by their position among records of their type. Removing the middle one would
// turn 'c' from number 3 into number 2, so it stays as a disabled record of length 2 without data
// or note, and that record is encoded to memory as well.
TEST(DatixCfgMem, DeletedTemplateInTheMiddleKeepsTheNumbersBehindIt) {
    auto node = Node();
    Head list;
    AddTemplate(list, kDatixRecTxMsg, 'a');
    TTOLKCfgRecord* second = AddTemplate(list, kDatixRecTxMsg, 'b');
    AddTemplate(list, kDatixRecTxMsg, 'c');
    second->Note = "old";
    DatixDeleteRecord(list, second);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->iRecLen, 2);
    EXPECT_EQ(second->GetHeaderLen(), 1);
    EXPECT_TRUE(second->IsDisabled());
    EXPECT_EQ(second->Note, "");

    ASSERT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, node.get(), 0), 0);
    Head decoded;
    TTOLKCfgRecord::DeCodeCfgMem(decoded, node.get(), 0);
    EXPECT_EQ(TemplateTexts(decoded), (std::vector<int>{'a', 0, 'c'}));
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(decoded, kDatixRecTxMsg, 3)->GetData(0, -1), 'c');
    // The same lookup straight from the memory, without decoding a list, must count the disabled
    // record too.
    EXPECT_EQ(TTOLKCfgRecord::SearchCfgRecAndReadByte(node.get(), 0, kDatixRecTxMsg, 3, 0, -1), 'c');

    // The last one of its type leaves the list.
    TTOLKCfgRecord* third = TTOLKCfgRecord::GetRecOfIndex(decoded, kDatixRecTxMsg, 3);
    // Nothing follows this one that could change its number, so it is really removed and the
    // caller's pointer is set to null. The disabled second record stays, though it is now the
    // last.
    DatixDeleteRecord(decoded, third);
    EXPECT_EQ(third, nullptr);
    EXPECT_EQ(TemplateTexts(decoded), (std::vector<int>{'a', 0}));
}

// Zero bytes at the end of the header are not stored and read back as 0. The send count is byte 3,
// so four bytes are kept and the header length is 1 + 4 = 5. The data length stays 3 while the
// header grows.
TEST(DatixCfgMem, TemplateHeaderStoredUpToItsLastNonZeroByte) {
    TTOLKCfgRecord rec;
    rec.SetRecType(kDatixRecTxMsg, false, 1, 3);
    TDatixMsgHeader header{};
    ASSERT_TRUE(DatixWriteMsgHeader(rec, header));
    EXPECT_EQ(rec.GetHeaderLen(), 1);
    header[dtxSendCount] = 5;
    ASSERT_TRUE(DatixWriteMsgHeader(rec, header));
    EXPECT_EQ(rec.GetHeaderLen(), 5);
    EXPECT_EQ(rec.iHeaderData, (Bytes{0, 0, 0, 5}));
    EXPECT_EQ(rec.GetDataLen(), 3);
    EXPECT_EQ(DatixReadMsgHeader(rec)[dtxPlain], 0) << "a missing byte reads as 0";

    // Bytes past H6 that a device stored are kept.
    header[dtxPlain] = 9;
    // Byte 10 is now the last that is not zero, so eleven bytes are stored and the length is 12.
    header[10] = 0x77;
    ASSERT_TRUE(DatixWriteMsgHeader(rec, header));
    EXPECT_EQ(rec.GetHeaderLen(), 12);
    EXPECT_EQ(DatixReadMsgHeader(rec), header);

    // A receive filter changes its two bytes only.
    TDatixRxFilter filter = TDatixRxFilter::FromRecord(rec);
    EXPECT_TRUE(filter.Always());
    filter.AfterTxMsg2 = 3;
    ASSERT_TRUE(filter.StoreTo(rec));
    EXPECT_EQ(DatixReadMsgHeader(rec)[1], 3);
    EXPECT_EQ(DatixReadMsgHeader(rec)[10], 0x77);
    filter = TDatixRxFilter::FromRecord(rec);
    EXPECT_EQ(filter.AfterTxMsg1, 0);
    EXPECT_EQ(filter.AfterTxMsg2, 3);
    EXPECT_FALSE(filter.Always());

    // A header that would make the record too long is refused.
    TTOLKCfgRecord full;
    // The 252 data bytes and this header of 12 would make 264. The write returns false and leaves
    // the record's header as it was.
    full.SetRecType(kDatixRecTxMsg, false, 1, 252);
    EXPECT_FALSE(DatixWriteMsgHeader(full, header));
    EXPECT_EQ(full.GetHeaderLen(), 1);
}

// A code is the negative of 1000, 2000 or 3000 by record type plus the record's number, so
// variable 12 is -3012. Record types without notes give 0.
TEST(DatixCfgMem, NotesLiveOnTheDataChannelUnderTheirCodes) {
    EXPECT_EQ(DatixNoteCode(kDatixRecTxMsg, 2), -1002);
    EXPECT_EQ(DatixNoteCode(kDatixRecRxMsg, 1), -2001);
    EXPECT_EQ(DatixNoteCode(kDatixRecVariable, 12), -3012);
    EXPECT_EQ(DatixNoteCode(kDatixRecCapacity, 1), 0);

    Head list;
    AddTemplate(list, kDatixRecTxMsg, 'a')->Note = "Start";
    AddTemplate(list, kDatixRecTxMsg, 'b');
    AddTemplate(list, kDatixRecTxMsg, 'c')->Note = "beyond the capacity";
    TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000)->Note = "Teplota °C";
    TDatixCapacities caps;
    caps.MaxTxMsg = 2;

    TTOLKObject data;
    data.ObjType = 24;
    // Leftovers that storing has to sort out: -1002 belongs to a template that has no note now,
    // -3005 to a variable that does not exist, and both must go. Channel 5 is not a note code and
    // must stay.
    data.SetSubChannel(-1002, kDatixRecTxMsg, "stale");
    data.SetSubChannel(-3005, kDatixRecVariable, "no such variable");
    data.SetSubChannel(5, 0, "not a note");
    DatixStoreNotes(data, list, caps);
    EXPECT_EQ(TTOLKSubChannel::Find(data.SubChannel, -1001)->Text(), "Start");
    EXPECT_EQ(TTOLKSubChannel::Find(data.SubChannel, -1001)->ObjType, kDatixRecTxMsg);
    EXPECT_EQ(TTOLKSubChannel::Find(data.SubChannel, -1002), nullptr);
    EXPECT_EQ(TTOLKSubChannel::Find(data.SubChannel, -1003), nullptr);
    EXPECT_EQ(TTOLKSubChannel::Find(data.SubChannel, -3001)->Text(), "Teplota °C");
    EXPECT_EQ(TTOLKSubChannel::Find(data.SubChannel, -3005), nullptr);
    EXPECT_NE(TTOLKSubChannel::Find(data.SubChannel, 5), nullptr);

    // Every note is overwritten first, so that what loading does can be seen: a stored note comes
    // back, a missing one empties the field, and a record beyond the capacity keeps its "x".
    for (TTOLKCfgRecord* r = list.get(); r; r = r->Next()) r->Note = "x";
    DatixLoadNotes(data, list, caps);
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecTxMsg, 1)->Note, "Start");
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecTxMsg, 2)->Note, "");
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecTxMsg, 3)->Note, "x") << "beyond the capacity";
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecVariable, 1)->Note, "Teplota °C");
}

}  // namespace VORNA_UNITY_ID
