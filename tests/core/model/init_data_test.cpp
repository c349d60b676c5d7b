/*
 * Checks how a device is written out as a chain of text records and how such a chain is applied to
 * a device. The main test goes from device to text, into a fresh device and back to the same text.
 * The others apply hand-written chains to look at one rule each: where writing stops, how
 * fragments merge, how the walk over records continues, and where names and places land in the
 * name memory. A last test feeds random chains and checks the size limits.
 */
#include "core/model/init_data.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/model/element.h"

namespace VORNA_UNITY_ID {

namespace {

// ObjNum comes first, because CheckObjectCount brings the object list in line with it; only then
// does ObjectOfIndex have something to return.
void SetObjects(TTOLKElement& e, uint8_t count) {
    e.ObjNum = count;
    e.CheckObjectCount(true, true, false);
}

// A device with a base memory, an unread configuration memory, a names memory, a read but empty
// scene memory, a link memory, two objects (one with sub-channel entries) and a value store.
void FillDevice(TTOLKElement& e) {
    // The low three bits of the size code are the data size and the rest is the length: 0x2B gives
    // 40 bytes with a data size of 3.
    TOLKMEM(&e.MemBase).Init(kMemBase, 0x2B, 0, msRead);
    const uint8_t head[] = {0x50, 0x38, 0, 0, 0, 0, 0, 0xFF};
    std::copy(std::begin(head), std::end(head), e.MemBase.Mem.begin());
    e.MemBase.Mem[14] = 4;
    e.MemBase.Mem[15] = 5;
    e.MemBase.Mem[24] = 1;
    e.MemBase.Mem[25] = 2;
    // State 0 means not read, so this memory must be missing from the text even though it holds a
    // byte.
    TOLKMEM(&e.MemConfig).Init(kMemConfig, 8, 0, 0);
    e.MemConfig.Mem[0] = 0x77;
    TOLKMEM(&e.MemOBJName).Init(kMemOBJName, 0x43, 0, msRead);
    // Read, but of length 0: this one gives no record either.
    TOLKMEM(&e.MemScene).Init(kMemScene, 0, 0, msRead);
    TOLKMEM(&e.MemTx).Init(kMemTx, 0x201, 1, msRead);
    std::fill(e.MemTx.Mem.begin(), e.MemTx.Mem.end(), 0xFF);

    SetObjects(e, 2);
    TTOLKObject* o0 = e.ObjectOfIndex(0);
    o0->MemConfig = {0x01, 0x80};
    o0->MemConfigState = msRead;
    TTOLKObject* o1 = e.ObjectOfIndex(1);
    o1->MemConfig = {0x0A, 0x00, 0x00, 0x05};
    o1->MemConfigState = msChange;
    o1->SetSubChannel(1, 0x17, "Žluť");
    o1->SetSubChannel(3, 0, "");
    e.CfgPlus.SetValue(-2, 0x123456, "RD");
    // The semicolon is deliberate. Values travel as hex, here 613B62, so a separator inside a
    // value cannot end its record.
    e.CfgPlus.SetValue(7, 0, "a;b");
}

// Each run is written as a count and a byte: "..0500" is five zeros and ".200FF" is 512 times FF.
// The first record adds up to 40 bytes, with 04 05 at 14 and 01 02 at 24. Each object's
// sub-channels follow its configuration, and the value store comes last.
const char* const kDeviceText =
    ";DM0S3$2B=5038..0500FF..06000405..08000102..0E00"
    ";DM3S3$43=..4000"
    ";DM7S3^1$201=.200FF"
    ";OC0S3$2=0180"
    ";OC1S4$4=0A000005;SC1s01^17=C5BD6C75C5A5;SC1s03="
    ";CP0sFFFFE^123456=5244;CP0s07=613B62;";

TEST(InitData, WholeDeviceRoundTrip) {
    TTOLKElement device;
    FillDevice(device);
    TTOLKInitData read("", &device);
    read.ReadFromElement(kInitReadAllMems);
    EXPECT_EQ(read.InitDataStr, kDeviceText);

    TTOLKElement fresh;
    // The prefix has no closing semicolon, as the one that opens the device text ends ON2 too. ON2
    // must stand before the object records, which need existing objects to go into.
    TTOLKInitData write(std::string(";CM3=;IN2=;ON2=") + kDeviceText, &fresh);
    write.WriteToElement(kInitWriteNoLinks);
    EXPECT_EQ(fresh.CMDIMode, 3);
    EXPECT_EQ(fresh.IDNum, 2);
    ASSERT_EQ(fresh.ObjNum, 2);
    EXPECT_EQ(fresh.MemBase.Length, 40);
    EXPECT_EQ(fresh.MemBase.DataSize, 3);
    EXPECT_EQ(fresh.MemTx.DataAllocType, 1);
    EXPECT_EQ(fresh.ObjectOfIndex(1)->ObjType, 0x0A);
    EXPECT_EQ(fresh.ObjectOfIndex(1)->MemConfigState, msChange);
    EXPECT_EQ(fresh.CfgPlus.GetText(7), "a;b");
    EXPECT_EQ(fresh.CfgPlus.GetValue(-2), 0x123456);

    // Writing out the filled device again compares everything the text carries, beyond the fields
    // checked one by one above.
    TTOLKInitData again("", &fresh);
    again.ReadFromElement(kInitReadAllMems);
    EXPECT_EQ(again.InitDataStr, kDeviceText);

    TTOLKInitData objectsOnly("", &device);
    // The flags hold one bit per memory, counted up from kInitReadMem0. Objects are written
    // whichever memories are chosen, so only the beginning is compared.
    objectsOnly.ReadFromElement(kInitReadMem0 << kMemTx);
    EXPECT_EQ(objectsOnly.InitDataStr.rfind(";DM7S3^1$201=.200FF;OC0", 0), 0u) << "only the memory asked for";
}

// With no flags each object still gives its configuration record; "S-" stands for state 0 and "$0"
// for a size of 0.
TEST(InitData, ObjectsWithoutExtrasGiveConfigurationsOnly) {
    TTOLKElement device;
    SetObjects(device, 2);
    TTOLKInitData read("", &device);
    read.ReadFromElement(0);
    EXPECT_EQ(read.InitDataStr, ";OC0S-$0=;OC1S-$0=;");
}

// Records before the bad one stay applied and nothing after it is: CM1 takes effect, CM2 does not.
TEST(InitData, WriteStopsAtTheFirstBadRecord) {
    struct Case {
        const char* name;
        const char* text;
    };
    // A memory ends at 65536 bytes. 0x10008 and 0x10001 exceed that as sizes, two bytes from FFFF
    // on run one past it, and 17 runs of 4095 make 69615.
    const Case cases[] = {
        {"empty record", ";CM1=;;CM2=;"},
        {"no record", ";CM1=;x;CM2=;"},
        {"memory beyond any device", ";CM1=;DM0$10008=00;CM2=;"},
        {"configuration beyond any device", ";CM1=;ON1=;OC0$10001=00;CM2=;"},
        {"data beyond any device", ";CM1=;FM0:FFFF=0000;CM2=;"},
        {"data part too large", ";CM1=;FM0=.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00"
                                ".FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00;CM2=;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTOLKElement device;
        TTOLKInitData w(c.text, &device);
        w.WriteToElement(kInitWriteNoLinks);
        EXPECT_EQ(device.CMDIMode, 1);
        EXPECT_EQ(device.MemBase.ByteCount(), 32) << "the base memory is untouched";
        // Only the case with ON1 creates an object, so the others have none to ask for its
        // configuration.
        EXPECT_EQ(device.ObjectOfIndex(0) ? device.ObjectOfIndex(0)->MemConfig.size() : 0u, 0u);
    }
}

TEST(InitData, RecordsIntoMemoriesAndObjects) {
    TTOLKElement device;
    SetObjects(device, 1);
    // The order matters: DM3 stores 01 02, then FM3 replaces the low digit of byte 1 and makes it
    // 07. In the same way OC0 sets three bytes beginning with 21 before FO0 puts C3 at byte 1. FO5
    // and SC4 name objects this device does not have.
    TTOLKInitData w(";DM3S3$43=0102;VV0=000405;FM3:1=x7;DM9=01;OS0S3=55AA;OC0s20$3=21;FO0:1=C3;FO5=01;TR0S3=..10FF;"
                    "SC4s01=41;",
                    &device);
    w.WriteToElement(kInitWriteNoLinks);
    EXPECT_EQ(device.MemOBJName.ByteCount(), 64) << "size code 0x43";
    EXPECT_EQ(device.MemOBJName.Length, 64);
    EXPECT_EQ(device.MemOBJName.DataSize, 3);
    EXPECT_EQ(device.MemOBJName.State, msRead);
    EXPECT_EQ(device.MemOBJName.Mem[1], 0x07) << "fragment merged under its mask";
    EXPECT_EQ(device.MemBase.ByteCount(), 32) << "VV writes into the base memory without shrinking it";
    EXPECT_EQ(device.MemBase.Mem[14], 4);
    EXPECT_EQ(device.MemBase.Mem[15], 5);
    const TTOLKObject* o = device.ObjectOfIndex(0);
    EXPECT_EQ(o->MemState, (std::vector<uint8_t>{0x55, 0xAA}));
    EXPECT_EQ(o->MemStateState, msRead);
    EXPECT_EQ(o->MemConfig, (std::vector<uint8_t>{0x21, 0xC3, 0x00}));
    EXPECT_EQ(o->MemConfigState, 0x20);
    EXPECT_EQ(o->ObjType, 0x21);
    EXPECT_EQ(o->SubChannel, nullptr) << "no object 4";
    EXPECT_EQ(device.MemTx.ByteCount(), 0) << "link records are left alone";
}

// Passing true starts at the first record and false goes on to the next. Behind the last one the
// type is 0 and the index is back at -1.
TEST(InitData, DecodeWalkFollowsTheText) {
    TTOLKInitData d(";IN2=;ON3=;CM1=;", nullptr);
    EXPECT_EQ(d.DecodeNextRec(true), irtIN);
    EXPECT_EQ(d.DecodeNextRec(false), irtON);
    EXPECT_EQ(d.recIndex, 3);
    // The new second record is one character shorter, so a remembered text position would miss the
    // start of CM1; the record number 2, counted from 0, still finds it.
    d.InitDataStr = ";IN2=;XY=;CM1=;";  // changed under the walk: found again by number
    EXPECT_EQ(d.DecodeNextRec(false), irtCM);
    EXPECT_EQ(d.decodeIndex, 2);
    EXPECT_EQ(d.DecodeNextRec(false), 0);
    EXPECT_EQ(d.recIndex, -1);
    EXPECT_EQ(d.DecodeNextRec(true), irtIN);
    d.WriteToElement(0);  // no device: nothing happens
    d.ReadFromElement(0);
    EXPECT_EQ(d.InitDataStr, ";IN2=;XY=;CM1=;");
}

}  // namespace

namespace {

// A valid, configurable device with one object and a name memory of 64 bytes: 32 for the device's
// own label, then 32 for object 0.
struct NamesDevice {
    NamesDevice() {
        e.Platny = true;
        e.CMDIMode = 0;
        e.ObjNum = 1;
        e.CheckObjectCount(true, true, false);
        TOLKMEM(&e.MemOBJName).Init(kMemOBJName, 0x43, 0, msRead);
    }
    void Write(const std::string& text) {
        TTOLKInitData w(text, &e);
        w.WriteToElement(kInitWriteNoLinks);
    }
    // The iterators are not checked, so from + count must stay within the 64 bytes.
    std::vector<uint8_t> Bytes(size_t from, size_t count) const {
        return {e.MemOBJName.Mem.begin() + static_cast<std::ptrdiff_t>(from),
                e.MemOBJName.Mem.begin() + static_cast<std::ptrdiff_t>(from + count)};
    }
    TTOLKElement e;
};

// E is the first byte of a label: 0 when the record has no index, 32 for object 0. Byte E holds
// flags, and they decide where the text begins.
TEST(InitData, NamesAndPlacesIntoTheNameMemory) {
    NamesDevice d;
    d.Write(";NA^2=EE414243;");
    EXPECT_EQ(d.e.MemOBJName.Mem[0], 0x02) << "code-page flag set";
    EXPECT_EQ(d.Bytes(1, 5), (std::vector<uint8_t>{0xEE, 'A', 'B', 'C', 0}))
        << "the code page at E + 1 and the name from E + 2";
    EXPECT_EQ(d.e.MemOBJName.State, msChange);

    // Set back so that a later change of state can only come from the next write.
    d.e.MemOBJName.State = msRead;
    d.Write(";PL0^20=01020304050607FF;");
    EXPECT_EQ(d.e.MemOBJName.Mem[32] & 0x20, 0x20);
    EXPECT_EQ(d.Bytes(33, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 0})) << "never beyond E + 7";
    // The place flag 20 is still set from the record before, so the name starts at E + 8, which is
    // byte 40, and the place keeps its seven bytes.
    d.Write(";NA0=5A;");
    EXPECT_EQ(d.Bytes(38, 3), (std::vector<uint8_t>{6, 7, 'Z'})) << "a name behind the place";

    d.Write(";PN0^0=4142;");
    EXPECT_EQ(d.e.MemOBJName.Mem[32], 0);
    EXPECT_EQ(d.Bytes(33, 3), (std::vector<uint8_t>{'A', 'B', 0})) << "the byte behind the data is cleared";
    // Thirty-two bytes from E + 1 on would reach byte 32, the flags of the next label; the last
    // one is dropped.
    d.Write(";PN^0=..2041;");
    EXPECT_EQ(d.Bytes(31, 2), (std::vector<uint8_t>{'A', 0})) << "never beyond E + 31";

    d.e.MemOBJName.State = msRead;
    d.Write(";NA1=41;PN1=41;PL1^20=01;");
    EXPECT_EQ(d.e.MemOBJName.State, msRead) << "no label 1 on a device with one object";
    d.e.CMDIMode = 3;
    d.Write(";NA=41;");
    EXPECT_EQ(d.e.MemOBJName.State, msRead) << "a device that cannot be configured keeps its state";
}

}  // namespace

namespace {

TEST(InitData, ArbitraryTextsNeverHurt) {
    // Texts of record characters in random order: whatever they decode to is applied within bounds.
    const std::string alphabet = ";;;;=~..xX0123456789ABCDEFabSsGINQY^$:-DMFOCPVTRN";
    // The fixed seed gives the same texts on each run with the same standard library, so a failing
    // text can be found again.
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 80);
    for (int i = 0; i < 3000; ++i) {
        std::string text = ";";
        for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
        TTOLKElement device;
        // Without these two settings the records for names and places might be passed over, and
        // their bounds would go untested.
        device.Platny = true;
        device.CMDIMode = 0;
        TTOLKInitData w(text, &device);
        // Flag 0 lets link records through as well, which the other tests hold back. Short texts
        // can still ask for much, as ".FFF00" alone unfolds to 4095 bytes.
        w.WriteToElement(0);
        for (int32_t id = 0; id <= kMemTx; ++id) EXPECT_LE(device.GetMemP(id)->ByteCount(), kInitRecMaxBytes) << text;
        for (const TTOLKObject* o = device.Objects.get(); o; o = o->Next())
            EXPECT_LE(o->MemConfig.size() + o->MemState.size(), 2u * kInitRecMaxBytes) << text;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
