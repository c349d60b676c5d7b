/*
 * Checks the link record, a view of usually 16 bytes that lies in a device's link memory or in
 * data of its own. The tests write raw bytes, then read them through the field getters, or call
 * setters and look at the bytes again. On top of these fields they check filtering, comparison,
 * state handling, and the images and names shown to the user. A common rule runs through them: a
 * field whose bytes are absent reads as a neutral value, and writing it changes nothing.
 */
#include "core/model/link_record.h"

#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A receiving device with `objects` outputs and one link record of 16 bytes at address 0.
struct Receiver {
    explicit Receiver(int objects = 4, std::vector<uint8_t> bytes = std::vector<uint8_t>(16, 0)) {
        device.ID = 0x9A1230;
        device.Platny = true;
        device.ArrayIdent = laReal;
        device.CMDIMode = 0;
        device.IDNum = 1;
        device.ObjNum = static_cast<uint8_t>(objects);
        device.CheckObjectCount(true, true, false);
        // The filler behind the first 16 bytes is 0xFF, not 0, so a read past the end of the
        // record shows up in the result.
        bytes.resize(64, 0xFF);
        device.MemTx.Mem = bytes;
        device.MemTx.Length = 64;
        // The record is added after the memory is in place, because its fields are read from those
        // bytes.
        rec = device.AddTxRec(0, 16, trsREAD, nullptr);
    }
    TTOLKElement device;
    TTOLKTxRec* rec = nullptr;
};

// Fills a record up to 16 bytes with zeros, so a test names just the leading bytes it needs.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> head) {
    std::vector<uint8_t> b(head);
    b.resize(16, 0);
    return b;
}

}  // namespace

// The length is rounded up to blocks of 16, and an empty record still takes one block: length 17
// at address 0 gives 32, length 0 gives 16.
TEST(LinkRecord, NextPlaceIsWholeBlocks) {
    const struct {
        int32_t address, length, next;
    } cases[] = {{32, 48, 80}, {0, 16, 16}, {16, 64, 80}, {0, 17, 32}, {0, 0, 16}};
    for (const auto& c : cases) {
        TTOLKTxRec r;
        r.Adresa = c.address;
        r.Delka = c.length;
        EXPECT_EQ(r.NextAddres(), c.next) << c.address << "/" << c.length;
    }
}

TEST(LinkRecord, FieldsReadAndWriteTheirBits) {
    // Bytes 0 to 2 are the ID, high byte first. Flag byte 0xB1 is enabled (0x80), security (0x20),
    // acknowledge (0x10) and type 1 in the low four bits. Byte 7 is the output mask and byte 8 the
    // function.
    Receiver rx(4, Bytes({0x12, 0x34, 0x56, 0xB1, 0x0F, 0xAB, 0xCD, 0x05, 0x09}));
    TTOLKTxRec& r = *rx.rec;
    EXPECT_EQ(r.GetID(), 0x123456);
    EXPECT_TRUE(r.GetEnabled());
    EXPECT_FALSE(r.GetLocked());
    EXPECT_TRUE(r.GetSecurity());
    EXPECT_TRUE(r.GetAck());
    EXPECT_EQ(r.GetMsgType(), 1);
    // The message type forms the top byte, followed by bytes 4 to 6.
    EXPECT_EQ(r.GetMaskAndConvert(), 0x010FABCDu);
    EXPECT_EQ(r.GetFnc(), 9);
    // Several outputs are given as 256 plus the mask: 0x100 + 0x05. A single output is given as
    // its plain index.
    EXPECT_EQ(r.GetObjIndex(), 0x105);
    r.SetLocked(true);
    r.SetAck(false);
    // 0xB1 + 0x40 for the lock - 0x10 for the acknowledge = 0xE1; the other bits must survive.
    EXPECT_EQ(r.GetFlags(), 0xE1);
    r.SetMsgType(3);
    EXPECT_EQ(r.GetFlags(), 0xE3);
    r.SetMaskAndConvert(0xFF123456);
    EXPECT_EQ(r.GetFlags(), 0xE3) << "byte 3 is left alone";
    EXPECT_EQ(r.GetRecData(4, 0xFF), 0x12u);
    r.SetID(-5);
    EXPECT_EQ(r.GetID(), 0x123456) << "a negative ID is not stored";
    // An index from 0 up becomes a single bit, 1 << 3 = 8. The calls below show the special
    // values: -2 keeps the mask, -1 leaves no output, and 256 plus a mask stores the mask itself.
    r.SetObjIndex(3);
    EXPECT_EQ(r.GetChMask(), 8);
    r.SetObjIndex(-2);
    EXPECT_EQ(r.GetChMask(), 8);
    r.SetObjIndex(-1);
    EXPECT_EQ(r.GetObjIndex(), -1);
    r.SetObjIndex(0x1C3);
    EXPECT_EQ(r.GetChMask(), 0xC3);
    EXPECT_EQ(r.GetRecDataLongWord(4, false, 0xFFFFFFFF), 0x123456C3u);
    // The flag reverses the byte order of the same four bytes.
    EXPECT_EQ(r.GetRecDataLongWord(4, true, 0xFFFFFFFF), 0xC3563412u);
    EXPECT_EQ(r.GetRecDataLongWord(14, false, 0xFFFFFFFF), 0u) << "bytes past 15 count 0";
    // The last byte asked for is 253 + 3 = 256. An 8-bit index would wrap to byte 0, which holds
    // 0x12 here, so the expected 0 rules that out.
    EXPECT_EQ(r.GetRecDataLongWord(253, false, 0xFFFFFFFF), 0u);
}

// A record with neither device nor own data must be usable without a test by the caller: numbers
// read as 0, -1 or -2, writes are dropped, and a filter refuses it with -1.
TEST(LinkRecord, RecordWithoutDataAnswersNeutral) {
    TTOLKTxRec r;
    EXPECT_EQ(r.GetID(), 0);
    EXPECT_EQ(r.GetMsgType(), -1);
    EXPECT_EQ(r.GetFnc(), -1);
    EXPECT_EQ(r.GetObjIndex(), -2);
    EXPECT_FALSE(r.GetEnabled());
    r.SetFnc(5);
    r.SetEnabled(true);
    EXPECT_EQ(r.GetFlags(), 0);
    EXPECT_EQ(r.CheckParam(0, -1, 0x7F), -1);
    EXPECT_EQ(r.GetFunctionName(nullptr, true, true), "!");
    EXPECT_EQ(r.CompareRec(nullptr, 0), 0xFFFF0000u);
}

// The record has to find its bytes through the image and its address at each access. A pointer
// kept from before the resize would dangle once the vector moves its storage.
TEST(LinkRecord, RecordSurvivesAResizeOfItsImage) {
    Receiver rx(4, Bytes({0x12, 0x34, 0x56, 0x80}));
    TTOLKTxRec* r = rx.device.AddTxRec(32, 16, trsREAD, rx.rec);
    rx.device.MemTx.Mem[32] = 0x55;
    // Growing moves the bytes: the record must follow them.
    rx.device.MemTx.Mem.resize(4096, 0xFF);
    rx.device.MemTx.Mem.shrink_to_fit();
    rx.device.MemTx.Mem[33] = 0x66;
    EXPECT_EQ(r->GetID() >> 8, 0x5566);
    // A shorter image no longer holds the record: it answers like a record without data.
    rx.device.MemTx.Mem.resize(40);
    rx.device.MemTx.Mem.shrink_to_fit();
    EXPECT_EQ(r->GetID(), 0);
    EXPECT_EQ(r->GetMsgType(), -1);
    r->SetID(0x111111);
    // The write must not extend the image to make room for the ID.
    EXPECT_EQ(rx.device.MemTx.Mem.size(), 40u);
    EXPECT_EQ(rx.rec->GetID(), 0x123456) << "a record inside the image still reads";
}

// Positions count the set bits of the mask from 1: mask 0x05 has output 0 at position 1 and output
// 2 at position 2. Position 0 asks for the sole output, so it gives null while there are several.
TEST(LinkRecord, ObjectByPosition) {
    Receiver rx(8, Bytes({1, 2, 3, 0x80, 0, 0, 0, 0x05}));
    TTOLKTxRec& r = *rx.rec;
    EXPECT_EQ(r.GetObjIndex(), 261);
    EXPECT_EQ(r.GetObject(0), nullptr);
    EXPECT_EQ(r.GetObject(1), rx.device.ObjectOfIndex(0));
    EXPECT_EQ(r.GetObject(2), rx.device.ObjectOfIndex(2));
    EXPECT_EQ(r.GetObject(3), nullptr);
    r.Data()[7] = 0x08;
    EXPECT_EQ(r.GetObjIndex(), 3);
    EXPECT_EQ(r.GetObject(0), rx.device.ObjectOfIndex(3));
    EXPECT_EQ(r.GetObject(1), rx.device.ObjectOfIndex(3));
    EXPECT_EQ(r.GetObject(2), nullptr);
}

// The last argument is a filter: its low seven bits list the accepted states as 1 << state, the
// higher bits switch on further tests. The answer is -1 for a refused record, 0 for an accepted
// one without more to tell, output + 1 for a matching output, and 256 to 258 for special
// functions.
TEST(LinkRecord, CheckParamFilters) {
    Receiver rx(4);
    TTOLKTxRec& r = *rx.rec;
    uint8_t* d = r.Data();
    const int32_t allStates = 0x7F;
    // A retranslation record for $123450 that masks the low ID bits 1 and 2.
    d[0] = 0x12; d[1] = 0x34; d[2] = 0x50; d[3] = 0x80; d[8] = 1; d[15] = 0x06;
    // Byte 15 holds the ID bits that must agree: 0x123451 xor 0x123450 = 1, and 1 & 0x06 = 0, so
    // it matches. With 0x123452 the result is 2 & 0x06 = 2, a mismatch.
    EXPECT_EQ(r.CheckParam(0x123451, -1, allStates | 0x100), 0) << "differs in bit 0 only";
    EXPECT_EQ(r.CheckParam(0x123452, -1, allStates | 0x100), -1) << "differs in a masked bit";
    EXPECT_EQ(r.CheckParam(0x123451, -1, allStates | 0x100 | 0x4000), 256);
    EXPECT_EQ(r.CheckParam(0x123450, -1, 1 << trsEDIT), -1) << "state not accepted";
    // A plain record on outputs 0 and 2.
    d[8] = 0; d[7] = 0x05;
    // Output 2 is in mask 0x05, so the answer is 2 + 1 = 3. Output 1 is not, which gives 0 and not
    // a refusal.
    EXPECT_EQ(r.CheckParam(0x123450, 2, allStates | 0x100 | 0x200), 3);
    EXPECT_EQ(r.CheckParam(0x123450, 1, allStates | 0x200), 0);
    EXPECT_EQ(r.CheckParam(0x123450, 2, allStates), 0) << "without $200 the output is not tested";
    EXPECT_EQ(r.CheckParam(0, -1, allStates | 0x800), -1) << "plain records refused";
    d[3] = 0x00;
    EXPECT_EQ(r.CheckParam(0, -1, allStates | 0x400), -1) << "only enabled records";
    // Priority and variable functions.
    d[3] = 0x80; d[8] = 7;
    EXPECT_EQ(r.CheckParam(0, -1, allStates | 0x1000), 257);
    d[8] = 12;
    EXPECT_EQ(r.CheckParam(0, -1, allStates | 0x2000), 258);
    EXPECT_EQ(r.CheckParam(0, 0, allStates | 0x200), 1);
    // An object link record counts as function 0 and names its output in byte 5.
    d[3] = 0x8F; d[8] = 7; d[5] = 0x03; d[7] = 0;
    // Byte 8 still holds 7 but is not used as the function here, which is why the priority bit
    // 0x1000 gives no 257 below.
    EXPECT_EQ(r.GetFnc(), 512);
    EXPECT_EQ(r.CheckParam(0, -1, allStates | 0x800 | 0x1000), 0);
    // Byte 5 is an output index, not a mask: 3 means output 3 and gives 3 + 1 = 4.
    EXPECT_EQ(r.CheckParam(0, 3, allStates | 0x200), 4);
    EXPECT_EQ(r.CheckOutIndex(4), 0) << "beyond the device's objects";
}

// The marker packs what the device holds into one number, function byte 8 above flag byte 3: 0x02
// and 0xB5 give 0x02B5. An erased or zeroed place and a missing image give -1.
TEST(LinkRecord, InDeviceMarker) {
    const struct {
        std::vector<uint8_t> bytes;
        int32_t marker;
    } cases[] = {
        {std::vector<uint8_t>(16, 0xFF), -1},
        {std::vector<uint8_t>(16, 0x00), -1},
        {Bytes({0x01, 0x33, 0x44, 0x55}), 0},
        {Bytes({0x9A, 0x00, 0x01, 0xB5, 0, 0, 0, 0, 0x02}), 0x02B5},
    };
    for (const auto& c : cases) EXPECT_EQ(TTOLKTxRec::CreateInDeviceValue(&c.bytes, 0), c.marker);
    EXPECT_EQ(TTOLKTxRec::CreateInDeviceValue(nullptr, 0), -1);
    std::vector<uint8_t> place(16, 0);
    TTOLKTxRec::RestoreInDeviceValue(&place, 0, 0x02B5);
    EXPECT_EQ(place[3], 0xB5);
    EXPECT_EQ(place[8], 0x02);
    // A marker of -1 carries no bytes to restore, so the place keeps its old content.
    TTOLKTxRec::RestoreInDeviceValue(&place, 0, -1);
    EXPECT_EQ(place[3], 0xB5);

    TTOLKTxRec r;
    r.SetOwnData(Bytes({0x9A, 0, 1, 0xC0, 0, 0, 0, 0, 0x01}));
    // -2 takes the marker from the record's own bytes: function 0x01 and flags 0xC0 give 0x01C0,
    // whose bit 0x40 is the lock.
    r.SetInDevice(-2);
    EXPECT_EQ(r.InDevice, 0x01C0);
    EXPECT_TRUE(r.ExistInDevice());
    EXPECT_TRUE(r.IsLockInDevice());
    r.SetInDevice(-3);
    EXPECT_EQ(r.InDevice, 0x01C0);
    r.ClearInDevice();
    EXPECT_FALSE(r.ExistInDevice());
    r.State = trsREAD;
    // A record in the read state counts as present even though its marker was cleared.
    EXPECT_TRUE(r.ExistInDevice());
}

TEST(LinkRecord, StatesAndChange) {
    // Both tables are indexed by the state number, so a change to the state constants must be
    // followed here.
    const int32_t memState[] = {msRead, msChange, msChange, msRead, msChange, msToWrite, msToWrite};
    const bool occupied[] = {false, false, true, true, true, true, false};
    TTOLKTxRec r;
    for (int32_t s = 0; s <= 6; ++s) {
        r.State = s;
        EXPECT_EQ(r.GetStateAsMemState(), memState[s]) << s;
        EXPECT_EQ(r.RecIsOccupied(false), occupied[s]) << s;
        // With true, a place whose record is deleted or waits to be erased still counts as
        // occupied.
        EXPECT_EQ(r.RecIsOccupied(true), occupied[s] || s == trsDELE || s == trsTOER) << s;
    }
    r.State = 9;
    EXPECT_EQ(r.GetStateAsMemState(), 0);
    // Without a device the call reports false, yet the state still changes; -1 stands for trsEDIT.
    EXPECT_FALSE(r.SetChanged(-1, 0)) << "no owner";
    EXPECT_EQ(r.State, trsEDIT);

    Receiver rx;
    // With a device the change also reaches its link memory state and its display flag, and the
    // second argument becomes the ID.
    EXPECT_TRUE(rx.rec->SetChanged(trsNEWx, 0x40000));
    EXPECT_EQ(rx.rec->State, trsNEWx);
    EXPECT_EQ(rx.rec->GetID(), 0x40000);
    EXPECT_EQ(rx.device.MemTx.State, msChange);
    EXPECT_TRUE(rx.device.ZmenaZobrazeni);
}

TEST(LinkRecord, CompareRec) {
    TTOLKTxRec a;
    a.SetOwnData(Bytes({0x9A, 0x00, 0x01, 0xB1, 0x0F, 0x12, 0x34, 0x03, 0x05, 1, 2, 3}));
    // The low half has one bit per comparison that agrees, the high half one per comparison that
    // differs. Equal records set the 14 low bits and none above.
    EXPECT_EQ(a.CompareRec(&a, 0), 0x3FFFu) << "every comparison agrees with itself";
    TTOLKTxRec b;
    b.SetOwnData(Bytes({0x9A, 0x00, 0x01, 0xF1, 0x0F, 0x12, 0x35, 0x02, 0x05, 1, 2, 4}));
    const uint32_t c = a.CompareRec(&b, 0);
    EXPECT_EQ(c & 0x108, 0x100u) << "byte 6 differs: not the same trigger for type 1";
    // The second record differs in the lock bit, byte 6, the output mask and the last parameter.
    // The function is the same, so its bit 0x1000 is not among the differences.
    EXPECT_EQ(c >> 16, 0x0040u | 0x0008 | 0x0200 | 0x0400 | 0x2000);
    TTOLKTxRec empty;
    EXPECT_EQ(a.CompareRec(&empty, 0) & 0x30000000u, 0x30000000u) << "function and parameters without data";
}

TEST(LinkRecord, FcnImageIndexes) {
    Receiver rx;
    TTOLKTxRec& r = *rx.rec;
    uint8_t* d = r.Data();
    // Starts at -1, so the 0 expected below must have been written by the call.
    int32_t color = -1;
    d[3] = 0x80; d[8] = 0;
    EXPECT_EQ(r.GetFcnImageIndex(color), 0x10006u);
    EXPECT_EQ(color, 0);
    d[3] = 0x4D;  // disabled, locked destination record
    EXPECT_EQ(r.GetFcnImageIndex(color), (0x10000u + 15u) | 0x400u | 0x3000000u);
    EXPECT_EQ(color, 0xC0C0C0);
    d[3] = 0x8D;  // enabled destination without acknowledge
    // This variant gives a small colour number, where GetFcnImageIndex gives a colour value such
    // as 0xC0C0C0.
    r.GetFcnImageIndex2(color);
    EXPECT_EQ(color, 5);
    d[3] = 0x80; d[8] = 1; d[9] = 0x42;  // retranslation whose owner does not retranslate
    r.State = trsEDIT;
    EXPECT_EQ(r.GetFcnImageIndex2(color), 0x20008u);
    EXPECT_EQ(color, 4);
    r.State = trsDELE;
    r.GetFcnImageIndex(color);
    EXPECT_EQ(color, 0xC0C0FF);
    EXPECT_EQ(TTOLKTxRec::GetBkColor(10), 0xA0B0FF);
    EXPECT_EQ(TTOLKTxRec::GetBkColor(-3), 0);
}

TEST(LinkRecord, OutputsName) {
    Receiver rx(3, Bytes({1, 2, 3, 0x80, 0, 0, 0, 0x05}));
    rx.device.ObjectOfIndex(0)->TreeCacheText = "Lamp";
    rx.device.ObjectOfIndex(0)->MemConfig = {0, 0x80};
    rx.device.ObjectOfIndex(2)->TreeCacheText = "Fan";
    // Mask 0x05 names outputs 0 and 2. Output 0 has 0x80 in configuration byte 1 and stands plain;
    // output 2 lacks it and is put in parentheses.
    EXPECT_EQ(rx.rec->GetOutputsName(-1, true), "Lamp, (Fan)");
    EXPECT_EQ(rx.rec->GetOutputsName(2, true), "(Fan)");
    // Output 1 exists but is not in the mask, so it gives "-", unlike the empty text for function
    // 7 below.
    EXPECT_EQ(rx.rec->GetOutputsName(1, true), "-");
    rx.rec->Data()[8] = 7;
    EXPECT_EQ(rx.rec->GetOutputsName(-1, true), "");
}

// A record cut short (an address rounded to 8, a damaged project file) lies at the end of the
// image: its fixed fields read as absent, never the bytes behind its end (ASan sees those).
TEST(LinkRecord, ShortRecordAtTheImageEndIsNeverReadPastItsEnd) {
    // The lengths lie around the ends of the fields: the ID needs 3 bytes, the type 4, the output
    // mask 8 and the function 9.
    for (const int length : {1, 2, 3, 7, 8, 12}) {
        SCOPED_TRACE(length);
        TTOLKTxRec r;
        r.SetOwnData(std::vector<uint8_t>(static_cast<size_t>(length), 0x9A));
        EXPECT_EQ(r.GetID(), length >= 3 ? 0x9A9A9A : 0);
        EXPECT_EQ(r.GetMsgType(), length >= 4 ? 0x0A : -1);
        EXPECT_EQ(r.GetFnc(), length >= 9 ? 0x9A : -1);
        EXPECT_EQ(r.GetObjIndex(), length >= 8 ? 0x9A + 256 : -2);
        // The setters run on each length too; those whose bytes are absent must not write behind
        // the end.
        r.SetID(0x123456);
        r.SetFnc(1);  // a retranslation: its match with other IDs looks at byte 15
        r.SetMaskAndConvert(0xFFFFFF);
        r.SetObjIndex(3);
        EXPECT_EQ(r.CheckParam(0x123457, 1, 0x7FFF), -1);
        EXPECT_EQ(r.CompareRec(&r, 0) & 0x2000u, 0u) << "no parameters to compare";
        int32_t colour = 0;
        // The result is not compared; the call only has to stay within the short data.
        r.GetFcnImageIndex2(colour);
    }
}

}  // namespace VORNA_UNITY_ID
