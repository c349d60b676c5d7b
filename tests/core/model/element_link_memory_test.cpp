/*
 * Checks the link memory of a receiver, which exists twice: as raw bytes in MemTx.Mem and as a
 * list of records that refer to addresses in it. AnalyseTxRecMem classifies the blocks,
 * UpdateTxRecMem and UpdateTxRec bring the list into line with the bytes or with a reply of the
 * device, and NewTxRec and DeleteSens change both sides together. SetTxRecMemState then plans what
 * has to be read or written. Tests place blocks by hand, run one of these steps and compare
 * addresses, lengths and states. The last two span several devices and need the project list
 * installed first.
 */
#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Fills one 16-byte block with rest and then lays head over its start. The caller must keep addr +
// 16 within the image and head within 16 bytes, as neither is checked.
void PutBlock(std::vector<uint8_t>& mem, int addr, std::initializer_list<uint8_t> head, uint8_t rest) {
    for (int i = 0; i < 16; ++i) mem[static_cast<size_t>(addr + i)] = rest;
    int i = 0;
    for (uint8_t b : head) mem[static_cast<size_t>(addr + i++)] = b;
}

std::unique_ptr<TTOLKElement> Receiver(int32_t memLength, int32_t id = 0x9A1230) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = 0;
    e->IDNum = 1;
    e->ObjNum = 4;
    e->CheckObjectCount(true, true, false);
    // An image of 0xFF is wholly free, so a receiver of 64 bytes offers four places and one of
    // 1024 offers 64.
    e->MemTx.Mem.assign(static_cast<size_t>(memLength), 0xFF);
    e->MemTx.Length = memLength;
    e->MemTx.DataAllocType = 1;
    return e;
}

// 128 bytes: a used record at 0, a used 48-byte record at 16, a deletion mark at 64 with
// the in-device marker $02B5, two free blocks at 80 and an empty head at 112.
std::unique_ptr<TTOLKElement> FixtureDevice() {
    auto e = Receiver(128);
    auto& m = e->MemTx.Mem;
    PutBlock(m, 0, {0x55, 0x00, 0x01, 0xB0, 0x0F, 0xFF, 0xFF, 0x01, 0x00}, 0);
    PutBlock(m, 16, {0x55, 0x12, 0x34, 0xB5, 0x0F, 0, 0, 0x03, 0x00}, 0);
    // A first byte of 0x01 marks a block that continues the one before. Two of them stretch the
    // record at 16 to 48 bytes.
    PutBlock(m, 32, {0x01}, 0);
    PutBlock(m, 48, {0x01}, 0);
    // The in-device marker is split: byte 8 holds its high part 0x02 and byte 3 its low part 0xB5.
    PutBlock(m, 64, {0x02, 0x00, 0x00, 0xB5, 0, 0, 0, 0, 0x02}, 0);
    PutBlock(m, 112, {}, 0);
    return e;
}

// The records as "address/length/state" items, in list order.
std::string Records(const TTOLKElement& e) {
    // The state is printed as a number: 1 is trsDELE, 2 trsNEWx and 3 trsREAD.
    std::string s;
    for (const TTOLKTxRec* r = e.FirstTxRec(); r; r = r->Next())
        s += (s.empty() ? "" : " ") + std::to_string(r->Adresa) + "/" + std::to_string(r->Delka) + "/" +
             std::to_string(r->State);
    return s;
}

}  // namespace

TEST(LinkMemory, BlockClasses) {
    auto e = FixtureDevice();
    const struct {
        // The last digit counts blocks and the one before it gives the kind: 3 used, 1 deleted, 2
        // empty head, 0 free. So 16 gives 0x33 for three blocks and 0x32 when the range ends at
        // 40. Address 20 is taken back to its block, an end of -2 looks at one block only, and an
        // address outside the image gives 0xFF0.
        int32_t addr, end, cls;
    } cases[] = {
        {0, -1, 0x31}, {16, -1, 0x33}, {20, -1, 0x33}, {32, -1, 0x882}, {64, -1, 0x11},
        {80, -1, 2},   {80, -2, 1},    {112, -1, 0x21}, {128, -1, 0xFF0}, {-16, -1, 0xFF0},
        {16, 40, 0x32},
    };
    for (const auto& c : cases) EXPECT_EQ(e->AnalyseTxRecMem(c.addr, c.end), c.cls) << c.addr;
    // The changes that follow stay in the image, but each hits a different block: 90 lies in the
    // one at 80, 115 in the one at 112 and 65 in the one at 64.
    e->MemTx.Mem[90] = 0;
    EXPECT_EQ(e->AnalyseTxRecMem(80, -1), 0x801) << "a block starting with $FF that is not all $FF";
    e->MemTx.Mem[115] = 7;
    EXPECT_EQ(e->AnalyseTxRecMem(112, -1), 0x821);
    e->MemTx.Mem[65] = 1;
    EXPECT_EQ(e->AnalyseTxRecMem(64, -1), 0x31) << "head $02 with a non-zero byte 1 is a used record";
    auto all = Receiver(64);
    EXPECT_EQ(all->AnalyseTxRecMem(0, -1), 4);
}

// A free run is judged up to the end of the range, also inside a block.
TEST(LinkMemory, FreeRunsEndWithTheRange) {
    auto e = FixtureDevice();
    EXPECT_EQ(e->AnalyseTxRecMem(80, 88), 1);
    // The range takes in the block at 80 and half of the one at 96, and the half counts as a free
    // block of its own.
    EXPECT_EQ(e->AnalyseTxRecMem(80, 104), 2);
    e->MemTx.Mem[90] = 0;
    EXPECT_EQ(e->AnalyseTxRecMem(80, 88), 1) << "the byte lies beyond the range";
    EXPECT_EQ(e->AnalyseTxRecMem(80, 104), 0x801);
    e->MemTx.Mem[97] = 0;
    e->MemTx.Mem[90] = 0xFF;
    EXPECT_EQ(e->AnalyseTxRecMem(80, 104), 1) << "the second block is not free within the range";
}

TEST(LinkMemory, ReadImageBecomesRecords) {
    auto e = FixtureDevice();
    // Three records come from eight blocks: two blocks only continue the record at 16, and the
    // free blocks and the empty head yield none.
    EXPECT_EQ(e->UpdateTxRecMem(-2, 0), 3);
    EXPECT_EQ(Records(*e), "0/16/3 16/48/3 64/16/1");
    const TTOLKTxRec* deleted = e->GetTxRecByAddr(64, false, nullptr);
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(deleted->InDevice, 0x02B5);
    EXPECT_EQ(e->GetTxRecByAddr(0, false, nullptr)->InDevice, 0xB0);
    EXPECT_EQ(e->GetTxRecByAddr(70, true, nullptr), nullptr);
    EXPECT_EQ(e->GetTxRecBeforeAddr(64)->Adresa, 16);

    // Reading again after the device erased the second record drops it from the list.
    PutBlock(e->MemTx.Mem, 16, {}, 0xFF);
    // All three blocks of the 48-byte record have to be blanked. A remaining 0x01 at 32 or 48
    // would be classed as a continuation and not as free.
    PutBlock(e->MemTx.Mem, 32, {}, 0xFF);
    PutBlock(e->MemTx.Mem, 48, {}, 0xFF);
    EXPECT_EQ(e->UpdateTxRecMem(-2, 0x4700), 2);
    EXPECT_EQ(Records(*e), "0/16/3 64/16/1");
}

// Runs of free blocks are passed over, but never a free block where a listed record starts:
// a read drops such records wherever they lie behind the run, and keeps the others.
TEST(LinkMemory, ReadDropsRecordsOnFreeBlocksBehindFreeRuns) {
    auto e = Receiver(128);
    auto& m = e->MemTx.Mem;
    PutBlock(m, 96, {0x55, 0x00, 0x01, 0xB0}, 0);
    ASSERT_NE(e->AddTxRec(48, 16, trsREAD, nullptr), nullptr);
    // 72 lies 8 bytes into the free block at 64, so this record stays, while the one at 48 sits
    // exactly on a free block in the middle of the run and has to go.
    ASSERT_NE(e->AddTxRec(72, 16, trsREAD, nullptr), nullptr);
    ASSERT_NE(e->AddTxRec(96, 16, trsREAD, nullptr), nullptr);
    EXPECT_EQ(Records(*e), "48/16/3 72/16/3 96/16/3");
    e->UpdateTxRecMem(-2, 0);
    EXPECT_EQ(Records(*e), "72/16/3 96/16/3") << "the record inside a free block is not at a block start";
}

// The second half of a block (as an 8-byte read segment brings it) is no record of its own: it
// stands for its block, and the record there keeps its place and length.
TEST(LinkMemory, HalfBlockAddressStandsForItsBlock) {
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "records listed" : "no records yet");
        auto e = FixtureDevice();
        if (listed) e->UpdateTxRecMem(-2, 0);
        const struct {
            int32_t addr, recordAt;
        } halves[] = {{8, 0}, {24, 16}, {40, 16}, {72, 64}};
        for (const auto& h : halves) {
            // 40 falls into the block at 32, which itself continues the record at 16, so the
            // search goes back two steps. Without a list, these calls have to create the records,
            // and both ways must end in the same list.
            const TTOLKTxRec* r = e->UpdateTxRec(h.addr, -1, false, 0x6708, nullptr);
            ASSERT_NE(r, nullptr) << h.addr;
            EXPECT_EQ(r->Adresa, h.recordAt) << h.addr;
        }
        EXPECT_EQ(Records(*e), "0/16/3 16/48/3 64/16/1");
    }
}

TEST(LinkMemory, OrphanContinuationJoinsTheRecordBefore) {
    auto e = Receiver(64);
    PutBlock(e->MemTx.Mem, 0, {0x55, 0, 1, 0x80}, 0);
    // The record is listed while the next block is still free, so it starts with a length of 16.
    // The continuation block written afterwards has no owner until UpdateTxRec lengthens this
    // record.
    ASSERT_NE(e->AddTxRec(0, 16, trsREAD, nullptr), nullptr);
    PutBlock(e->MemTx.Mem, 16, {0x01}, 0);
    TTOLKTxRec* r = e->UpdateTxRec(16, -1, false, 0, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Adresa, 0);
    EXPECT_EQ(r->Delka, 32);
    EXPECT_EQ(e->AddTxRec(16, 16, trsREAD, nullptr), nullptr) << "a continuation block is no record place";
}

TEST(LinkMemory, AllocationUntilFull) {
    auto e = Receiver(1024);
    for (int32_t i = 0; i < 64; ++i) {
        TTOLKTxRec* r = e->NewTxRec(16, 0x550000 + i);
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(r->Adresa, i * 16);
        EXPECT_EQ(r->State, trsNEWx);
        EXPECT_EQ(r->GetID(), 0x550000 + i);
    }
    EXPECT_EQ(e->NewTxRec(16, 0x55FFFF), nullptr);
    // A freed place in the middle is found again; a larger record needs a large enough gap.
    EXPECT_EQ(e->DeleteSens(e->GetTxRecByAddr(160, false, nullptr), false, false, false), 0);
    EXPECT_EQ(e->NewTxRec(32, 1), nullptr);
    EXPECT_EQ(e->NewTxRec(16, 1)->Adresa, 160);
}

TEST(LinkMemory, NewRecordReusesDeletedPlaces) {
    auto e = FixtureDevice();
    e->UpdateTxRecMem(-2, 0);
    TTOLKTxRec* r = e->NewTxRec(16, 0x660001);
    ASSERT_NE(r, nullptr);
    // The deleted place at 64 is taken before the free blocks at 80. The 32-byte record then needs
    // both of those, its second block being marked 0x01, and the empty head at 112 is the last
    // place left.
    EXPECT_EQ(r->Adresa, 64);
    EXPECT_EQ(r->State, trsNEWx);
    EXPECT_EQ(r->InDevice, 0x02B5) << "the place is still held by the device";
    EXPECT_EQ(e->NewTxRec(32, 0x660002)->Adresa, 80);
    EXPECT_EQ(e->MemTx.Mem[96], 1);
    EXPECT_EQ(e->NewTxRec(16, 0x660003)->Adresa, 112);
    EXPECT_EQ(e->NewTxRec(16, 0x660004), nullptr);
}

TEST(LinkMemory, DeletedRecordIsSplitWhenReused) {
    auto e = Receiver(64);
    PutBlock(e->MemTx.Mem, 0, {0x02, 0, 0, 0xB5}, 0);
    PutBlock(e->MemTx.Mem, 16, {0x01}, 0);
    e->UpdateTxRecMem(-2, 0);
    ASSERT_EQ(Records(*e), "0/32/1");
    TTOLKTxRec* r = e->NewTxRec(16, 0x770001);
    ASSERT_NE(r, nullptr);
    // The new record takes the first half only. The second half, until now a continuation, must
    // become a deleted record of its own, or it would be read as part of the new one.
    EXPECT_EQ(Records(*e), "0/16/2 16/16/1");
    EXPECT_EQ(e->MemTx.Mem[16], 0x02) << "the second block carries its own deletion mark";
    EXPECT_EQ(e->AnalyseTxRecMem(16, -1), 0x11);
    EXPECT_EQ(e->AnalyseTxRecMem(0, -1), 0x31);
}

TEST(LinkMemory, DeleteSens) {
    auto e = FixtureDevice();
    e->UpdateTxRecMem(-2, 0);
    // This one takes over the deleted place at 64, which the device still holds, and the next one
    // gets the free block at 80. That is why the same deletion gives 1 here and 0 there.
    TTOLKTxRec* fresh = e->NewTxRec(16, 0x660001);
    TTOLKTxRec* placed = e->NewTxRec(16, 0x660002);
    ASSERT_EQ(placed->Adresa, 80);
    EXPECT_EQ(e->DeleteSens(placed, false, false, false), 0) << "a new record not in the device is removed";
    EXPECT_EQ(e->GetTxRecByAddr(80, false, nullptr), nullptr);
    EXPECT_EQ(e->MemTx.Mem[80], 0xFF);
    EXPECT_EQ(e->DeleteSens(fresh, false, false, false), 1) << "its place is still in the device";

    TTOLKTxRec* first = e->GetTxRecByAddr(0, false, nullptr);
    EXPECT_EQ(e->DeleteSens(first, false, false, false), 1);
    EXPECT_EQ(first->State, trsDELE);
    // The deletion mark is 0x02 with two zero bytes. Byte 3 keeps 0xB0 from the deleted record, so
    // the mark still tells what the device holds at this place.
    const std::vector<uint8_t> mark(e->MemTx.Mem.begin(), e->MemTx.Mem.begin() + 9);
    EXPECT_EQ(mark, (std::vector<uint8_t>{0x02, 0, 0, 0xB0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(e->DeleteSens(nullptr, true, true, true), -2);
}

TEST(LinkMemory, LockedRecordNeedsConfirmation) {
    auto e = FixtureDevice();
    e->UpdateTxRecMem(-2, 0);
    TTOLKTxRec* r = e->GetTxRecByAddr(16, false, nullptr);
    r->SetLocked(true);
    EXPECT_EQ(e->DeleteSens(r, false, false, false), -1);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    // The answers are used up in order. Without the third argument the locked record is refused
    // silently; with it the user is asked, and only the second answer, mrYes, deletes the record.
    TestCtx().messages->answers = {mrNo, mrYes};
    EXPECT_EQ(e->DeleteSens(r, false, true, false), -1);
    EXPECT_EQ(e->DeleteSens(r, false, true, false), 1);
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_EQ(e->DeleteSens(e->GetTxRecByAddr(0, false, nullptr), true, false, false), 1);
}

TEST(LinkMemory, WritePlan) {
    auto e = Receiver(1024);
    e->NewTxRec(16, 0x550000);
    e->NewTxRec(16, 0x550001);
    e->NewTxRec(32, 0x550002);
    // Turns the new records into read ones, as if the device already held them. Otherwise deleting
    // one would just remove it and leave no erase to plan.
    e->UpdateTxRecMem(-2, 0);  // as read back from the device
    e->MemTx.ReadDate = 46000.5;
    ASSERT_EQ(Records(*e), "0/16/3 16/16/3 32/32/3");
    EXPECT_EQ(e->SetTxRecMemState(32, 0), msRead) << "nothing to write";
    EXPECT_EQ(e->TxMemStrategy, tmsNone);

    TTOLKTxRec* edited = e->GetTxRecByAddr(16, false, nullptr);
    edited->SetChanged(-1, 0);
    TTOLKTxRec* added = e->NewTxRec(32, 0x560000);
    ASSERT_EQ(added->Adresa, 64);
    TTOLKTxRec* deleted = e->GetTxRecByAddr(32, false, nullptr);
    EXPECT_EQ(e->DeleteSens(deleted, false, false, false), 1);
    // The plan is made record by record: edited and new ones are to be written, deleted ones to be
    // erased, and the untouched record at 0 keeps its state.
    EXPECT_EQ(e->SetTxRecMemState(32, 0), msRead | msToWrite);
    EXPECT_EQ(e->TxMemStrategy, tmsS2RecWrite);
    EXPECT_EQ(edited->State, trsTOWR);
    EXPECT_EQ(added->State, trsTOWR);
    EXPECT_EQ(deleted->State, trsTOER);
    EXPECT_EQ(deleted->Delka, 32) << "a deleted record is erased as a whole";
    EXPECT_EQ(e->GetTxRecByAddr(0, false, nullptr)->State, trsREAD);

    // The device confirms each write and erase.
    EXPECT_EQ(e->UpdateTxRec(16, -1, false, 0xE780, nullptr), edited);
    EXPECT_EQ(edited->State, trsEDIT);
    e->UpdateTxRec(32, -1, false, 0xE780, nullptr);
    EXPECT_EQ(deleted->State, trsDELE);

    // Reading again gives the records back; a whole-memory write keeps what is read.
    EXPECT_EQ(e->SetTxRecMemState(1, 0), msRead | msChange);
    EXPECT_EQ(e->TxMemStrategy, tmsS2AllRead);
    EXPECT_EQ(e->MemTx.State, msPresent);
    // Now the image goes out as one range up to 1024, so the records keep their edited and deleted
    // states instead of getting requests of their own.
    e->SetTxRecMemState(64, 0);
    EXPECT_EQ(e->TxMemStrategy, tmsS4AllWrite);
    EXPECT_EQ(e->MemTx.State, msToWrite);
    EXPECT_EQ(e->MemTx.AEndAddr, 1024);
    EXPECT_EQ(edited->State, trsEDIT);
    EXPECT_EQ(added->State, trsEDIT);
    EXPECT_EQ(deleted->State, trsDELE);
    e->MemTx.State = msWriting;
    e->SetTxRecMemState(0xFFFF, 0);
    EXPECT_EQ(e->MemTx.State, msToWrite) << "an aborted write is to be written again";
    e->SetTxRecMemState(16, 0);
    EXPECT_EQ(e->GetTxRecByAddr(0, false, nullptr)->State, trsEDIT) << "a changed memory is written whole";
}

// Write everything leaves a link memory alone that the program never read (only asked to
// read): its image is not the device's, and nothing is to be written.
TEST(LinkMemory, WriteEverythingSkipsALinkMemoryNeverRead) {
    struct Case {
        const char* what;
        int32_t state;
        // A read date shows that the image once came from the device. With the same state
        // msPresent, a date of 0 leaves the memory alone and 46000.5 has it written. A changed
        // memory is written even without a date.
        double readDate;
        int32_t stateAfter;
    };
    const Case cases[] = {
        {"never asked for", 0, 0, 0},
        {"read requested", msPresent, 0, msPresent},
        {"being read", msReading, 0, msReading},
        {"read", msRead, 46000.5, msToWrite},
        {"read once, read again requested", msPresent, 46000.5, msToWrite},
        {"changed", msChange, 0, msToWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Receiver(128);
        e->MemTx.State = c.state;
        e->MemTx.ReadDate = c.readDate;
        e->SetTxRecMemState(msWrite, 0);
        EXPECT_EQ(e->MemTx.State, c.stateAfter);
        EXPECT_EQ(e->TxMemStrategy, c.stateAfter == msToWrite ? tmsS4AllWrite : tmsNone);
    }
}

TEST(LinkMemory, EraseAndLockReplies) {
    auto e = FixtureDevice();
    e->UpdateTxRecMem(-2, 0);
    TTOLKTxRec* r = e->GetTxRecByAddr(0, false, nullptr);
    // The request is set by hand to start from a pending erase. The first reply reports a lock, so
    // the erase stays pending, the block gets its deletion mark and bit 0x40 is set in byte 3.
    r->State = trsTOER;
    e->UpdateTxRec(0, -1, false, 0x878D, nullptr);
    EXPECT_EQ(r->State, trsTOER);
    EXPECT_TRUE(r->IsLockInDevice());
    EXPECT_EQ(e->MemTx.Mem[0], 0x02);
    EXPECT_EQ(e->MemTx.Mem[3] & 0x40, 0x40);
    // The second reply reports the erase as done: the block is blanked and the record leaves the
    // list. From here on it is looked up by address, and r is not used again.
    EXPECT_EQ(e->UpdateTxRec(0, -1, true, 0x8700, nullptr)->Adresa, 16) << "erased: the successor";
    EXPECT_EQ(e->MemTx.Mem[0], 0xFF);
    EXPECT_EQ(e->GetTxRecByAddr(0, false, nullptr), nullptr);
}

TEST(LinkMemory, NewRetrAndPriAndClone) {
    auto e = Receiver(64);
    TTOLKObject* own = e->AddLFBObject(0x040000, 97, 0x8008FFFF);
    ASSERT_NE(own, nullptr);
    TTOLKTxRec* retr = e->NewRetr(own);
    ASSERT_NE(retr, nullptr);
    EXPECT_EQ(retr->GetID(), 0x040000);
    EXPECT_EQ(retr->GetFlags() & 0xF0, 0x80);
    EXPECT_EQ(retr->GetFnc(), 1);
    EXPECT_EQ(retr->GetChMask(), 0);
    TTOLKTxRec* pri = e->NewPri(own);
    EXPECT_EQ(pri->GetFnc(), 7);
    EXPECT_EQ(pri->GetChMask(), 0xFF);
    // The copy takes over function 7 from its source and gets the new ID. Without a source, an ID
    // of 0 is refused and a real one gives a plain enabled record.
    TTOLKTxRec* clone = e->NewCloneSens(pri, 0x123456, 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetID(), 0x123456);
    EXPECT_EQ(clone->GetFnc(), 7);
    EXPECT_EQ(clone->State, trsEDIT);
    EXPECT_EQ(e->NewCloneSens(nullptr, 0, 0), nullptr);
    TTOLKTxRec* plain = e->NewCloneSens(nullptr, 0x222222, 0);
    EXPECT_TRUE(plain->GetEnabled());
    // The four records made above fill the 64 bytes. The refused clone took no place, or the plain
    // one would have failed already.
    EXPECT_EQ(e->NewRetr(own), nullptr) << "memory full";
}

TEST(LinkMemory, OutputLinkAble) {
    auto e = Receiver(64);
    // Objects 0 and 2 get type 25, objects 1 and 3 type 8, and none of them qualifies. The results
    // then follow one change at a time: -9 without a link record, -8 with one, and the object
    // index 2 once that object has type 3.
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->ObjType = o->Index % 2 ? 8 : 25;
    EXPECT_EQ(e->OutputLinkAble(nullptr, 4), -9);
    e->NewTxRec(16, 0x123456);
    EXPECT_EQ(e->OutputLinkAble(nullptr, 4), -8);
    e->ObjectOfIndex(2)->ObjType = 3;
    EXPECT_EQ(e->OutputLinkAble(nullptr, 4), 2);
    EXPECT_EQ(e->OutputLinkAble(e->ObjectOfIndex(1), 4), 2) << "a non-qualifying object restarts the scan";
    EXPECT_EQ(e->OutputLinkAble(e->ObjectOfIndex(1), 0), -8);
    // Everything else still allows a link, so -10 shows that an empty memory is detected ahead of
    // the other conditions.
    e->MemTx.Mem.clear();
    EXPECT_EQ(e->OutputLinkAble(nullptr, 4), -10);
}

TEST(LinkMemory, SearchWalksTheWholeProject) {
    TTOLKElements list;
    auto& services = InstallFakeDeviceServices();
    services.project = &list;
    // The first device has 10,500 records of other transmitters before the one sought.
    auto big = Receiver(16 * 10600, 0x9A0001);
    for (int i = 0; i < 10500; ++i) PutBlock(big->MemTx.Mem, i * 16, {0x55, 0x00, 0x01, 0x80}, 0);
    // The sought record lies at 168000, past the range of a 16-bit address, behind 10,500 others
    // that the search has to pass without giving up.
    PutBlock(big->MemTx.Mem, 10500 * 16, {0x12, 0x34, 0x56, 0x80}, 0);
    big->UpdateTxRecMem(-2, 0);
    TTOLKElement* first = list.Add(std::move(big));
    auto searchOnly = Receiver(64, 0x9A0002);
    searchOnly->ArrayIdent = laSearch200;
    PutBlock(searchOnly->MemTx.Mem, 0, {0x12, 0x34, 0x56, 0x80}, 0);
    searchOnly->UpdateTxRecMem(-2, 0);
    list.Add(std::move(searchOnly));
    auto second = Receiver(64, 0x9A0003);
    PutBlock(second->MemTx.Mem, 0, {0x02, 0x00, 0x00, 0x80}, 0);
    PutBlock(second->MemTx.Mem, 16, {0x12, 0x34, 0x56, 0x80}, 0);
    second->UpdateTxRecMem(-2, 0);
    TTOLKElement* last = list.Add(std::move(second));

    TTOLKTxRec* hit = list.SearchTxRecWithID(0x123456, nullptr, laProject);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Prvek, first);
    EXPECT_EQ(hit->Adresa, 10500 * 16);
    // Passing the last hit continues behind it and into the next device; a null start searches
    // from the beginning. The list type decides which devices take part.
    hit = list.SearchTxRecWithID(0x123456, hit, laProject);
    ASSERT_NE(hit, nullptr) << "the search-list device is skipped, the deleted record too";
    EXPECT_EQ(hit->Prvek, last);
    EXPECT_EQ(hit->Adresa, 16);
    EXPECT_EQ(list.SearchTxRecWithID(0x123456, hit, laProject), nullptr);
    EXPECT_EQ(list.SearchTxRecWithID(0x123456, nullptr, laSearch)->Prvek->ID, 0x9A0002);
}

TEST(LinkMemory, ObjectLinkIsDeletedWithItsPair) {
    TTOLKElements list;
    InstallFakeDeviceServices().project = &list;
    TTOLKElement* a = list.Add(Receiver(64, 0x9A0010));
    TTOLKElement* b = list.Add(Receiver(64, 0x9A0020));
    // A's output 1 follows B's output 2 and the other way round.
    PutBlock(a->MemTx.Mem, 0, {0x9A, 0x00, 0x21, 0x8F, 0x01, 0x02}, 0);
    PutBlock(b->MemTx.Mem, 0, {0x9A, 0x00, 0x33, 0x8F, 0x02, 0x01}, 0);  // another device's pair
    // The mirror of A's record: it names A's ID, and bytes 4 and 5 are swapped. The record at 0
    // has the same two bytes but another ID, so it must survive the deletion.
    PutBlock(b->MemTx.Mem, 16, {0x9A, 0x00, 0x10, 0x8F, 0x02, 0x01}, 0);
    a->UpdateTxRecMem(-2, 0);
    b->UpdateTxRecMem(-2, 0);
    b->IDNum = 2;  // B's objects carry the IDs $9A0020 and $9A0021
    b->CheckObjectCount(true, true, false);
    // The last argument asks for the partner as well. A's record names 0x9A0021, so B's objects
    // need their IDs before this call for the partner to be found.
    EXPECT_EQ(a->DeleteSens(a->FirstTxRec(), false, false, true), 1);
    EXPECT_EQ(Records(*a), "0/16/1");
    EXPECT_EQ(Records(*b), "0/16/3 16/16/1");
}

}  // namespace VORNA_UNITY_ID
