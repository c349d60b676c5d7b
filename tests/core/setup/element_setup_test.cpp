// The setup engine's shadows, write-back, value getters and state reading.
#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/object.h"
#include "core/setup/element_setup.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A read device: base memory of `baseLen` bytes, a plain configuration memory, name memory
// of `nameLen` bytes and objects 0..objCount-1 with four configuration bytes each.
std::unique_ptr<TTOLKElement> Device(int32_t baseLen = 40, int32_t nameLen = 288, int32_t objCount = 2) {
    // The fill values double as expected values: each base byte holds its own address, so an
    // untouched byte i still reads i. Every memory starts in state 8, which the tests treat as
    // read and unchanged; an applied change shows as 16.
    auto e = std::make_unique<TTOLKElement>();
    e->ID = 0x123456;
    e->MemBase.Mem.assign(static_cast<size_t>(baseLen), 0);
    for (int32_t i = 0; i < baseLen; ++i) e->MemBase.Mem[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    e->MemBase.State = 8;
    e->MemConfig.Mem = {0x00, 0x00, 0x12, 0x34};
    e->MemConfig.State = 8;
    e->MemOBJName.Mem.assign(static_cast<size_t>(nameLen), 0);
    e->MemOBJName.Length = nameLen;
    e->MemOBJName.State = 8;
    // tail points at the link to fill next, first the element's Objects and then each new object's
    // Dalsi, so the objects are chained in index order without searching for the end.
    std::unique_ptr<TTOLKObject>* tail = &e->Objects;
    for (int32_t i = 0; i < objCount; ++i) {
        *tail = std::make_unique<TTOLKObject>();
        (*tail)->Index = i;
        (*tail)->Parent = e.get();
        (*tail)->MemConfig = {0x10, static_cast<uint8_t>(0x80 | i), 0x02, 0x03};
        (*tail)->MemConfigState = 8;
        (*tail)->MemStateState = 8;
        tail = &(*tail)->Dalsi;
    }
    e->ObjNum = static_cast<uint8_t>(objCount);
    return e;
}

}  // namespace

TEST(ElementSetup, ValueGettersReadBothByteOrdersAndRefuseOutside) {
    auto e = Device();
    TTOLKElementSetup s;
    s.SetElement(e.get());
    struct Case {
        int32_t address, count, mask, expected;
    };
    // With memory 00 00 12 34, a positive count reads high byte first and a negative count low
    // byte first. Count 0 returns the bytes left from the address, 4 at address 0 and 0 at address
    // 4, and ignores the mask. A 2-byte read at 3 would pass the end and gives the default, while
    // count 9 is still expected to return the whole four bytes, 0x1234.
    const Case cases[] = {
        {2, 2, 0xFFFF, 0x1234}, {2, -2, 0xFFFF, 0x3412}, {3, 2, 0xFFFF, -1}, {0, 0, 0, 4},
        {2, 2, 0x00FF, 0x34},   {-1, 1, 0xFF, -1},       {0, 9, -1, 0x1234}, {4, 0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.GetCfgMemValue(c.address, c.count, c.mask, -1), c.expected) << c.address << "," << c.count;

    // Object 1's shadow block: address 0 is its configuration byte 0.
    EXPECT_EQ(s.GetObjCfgValue(1, 0, 2, 0xFFFF, -1), 0x1081);
    // Object 1 holds 10 81 02 03. Count 0 again asks for the size, here the four configuration
    // bytes without the length byte that heads the block.
    EXPECT_EQ(s.GetObjCfgValue(1, 0, 0, 0, -1), 4);
    EXPECT_EQ(s.GetObjCfgValue(1, 3, 2, 0xFFFF, -1), -1);
    // The default is -7 here, so a refused object index can't be mistaken for a hard-coded -1.
    EXPECT_EQ(s.GetObjCfgValue(8, 0, 1, 0xFF, -7), -7);
    EXPECT_EQ(s.GetObjCfgValue(-1, 0, 1, 0xFF, -7), -7);
}

TEST(ElementSetup, BaseBytePropertiesMarkOnlyRealChanges) {
    auto e = Device();
    TTOLKElementSetup s;
    s.SetElement(e.get());
    // Base byte 28 already holds 28 from the fill, so this setter call must leave the change flag
    // down.
    s.SetBM28DeviceGroup(28);
    EXPECT_FALSE(s.ChangeBaseMem) << "the value it already had";
    // Three-byte properties are stored high byte first: 0x420000 becomes 42 00 00 in bytes 29 to
    // 31. The next property, 0x010203, follows the same order, which puts 0x02 in byte 33.
    s.SetRetrCfgData(0x420000);
    EXPECT_EQ(s.ShadowBaseMem[29], 0x42);
    EXPECT_EQ(s.ShadowBaseMem[30], 0x00);
    EXPECT_EQ(s.ShadowBaseMem[31], 0x00);
    EXPECT_EQ(s.RetrCfgData(), 0x420000);
    s.SetATSOCfgData(0x010203);
    EXPECT_EQ(s.ATSOCfgData(), 0x010203);
    // Address 40 is one past the last shadowed byte, so the read yields 0. The flag checked after
    // the write below was already raised by the two setters above.
    EXPECT_EQ(s.BMGetByte(40), 0);
    s.BMSetByte(40, 7);
    EXPECT_TRUE(s.ChangeBaseMem);
    s.ApplyShadow(0xFFFF);
    EXPECT_EQ(e->MemBase.Mem[29], 0x42);
    EXPECT_EQ(e->MemBase.Mem[33], 0x02);
    EXPECT_EQ(e->MemBase.State, 16);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST(ElementSetup, ApplyWritesOnlyTheUserBytesThatExist) {
    struct Case {
        int32_t baseLen;
        int32_t lastWritten;  // -1: nothing
    };
    // Only bytes from 27 up to the end of the image may be written: 27 to 39 for length 40, 27 to
    // 31 for length 32. Lengths 24 and 27 both end before the first writable byte, so nothing
    // changes there.
    for (const Case c : {Case{40, 39}, Case{32, 31}, Case{24, -1}, Case{27, -1}}) {
        auto e = Device(c.baseLen);
        TTOLKElementSetup s;
        s.SetElement(e.get());
        // Writing the array directly bypasses BMSetByte and its change flag, so ApplyShadow has to
        // find these differences by comparing. 0xEE lies outside the fill's 0 to 39 and can't
        // match an old byte by chance.
        for (int32_t i = 0; i < 40; ++i) s.ShadowBaseMem[static_cast<size_t>(i)] = 0xEE;
        s.ApplyShadow(0xFFFFFF);
        ASSERT_EQ(e->MemBase.ByteCount(), c.baseLen) << "the image keeps its length";
        for (int32_t i = 0; i < c.baseLen; ++i) {
            const bool written = i >= 27 && i <= c.lastWritten;
            EXPECT_EQ(e->MemBase.Mem[static_cast<size_t>(i)], written ? 0xEE : i) << c.baseLen << " byte " << i;
        }
        EXPECT_EQ(e->MemBase.State, c.lastWritten < 0 ? 8 : 16) << c.baseLen;
    }
    auto shortBase = Device(24);
    TTOLKElementSetup s;
    s.SetElement(shortBase.get());
    // BMSetByte raises the change flag even for a byte that is never written back. That is why the
    // state becomes 16 here, while the direct array writes on the same 24-byte image left it at 8.
    s.BMSetByte(5, 0x99);
    s.ApplyShadow(0xFFFFFF);
    EXPECT_EQ(shortBase->MemBase.Mem[5], 5) << "bytes below 27 are never written";
    EXPECT_EQ(shortBase->MemBase.State, 16) << "but the change still marks the memory";
}

TEST(ElementSetup, ConfigurationIsWrittenOnlyByTheFlagOfItsKind) {
    struct Case {
        int32_t allocType;
        bool raw, rec;
        bool written;
    };
    // Allocation type 0 listens to the raw flag and type 300 to the record flag. The first and
    // last cases raise only the flag of the other kind, so the edited shadow byte must stay out of
    // the memory.
    const Case cases[] = {{0, false, true, false}, {0, true, false, true}, {300, true, false, false}};
    for (const Case& c : cases) {
        auto e = Device();
        e->MemConfig.DataAllocType = c.allocType;
        TTOLKElementSetup s;
        s.SetElement(e.get());
        s.ShadowCfgMem[0] = 0x55;
        s.ChangeCfgMem = c.raw;
        s.ChangeCfgRec = c.rec;
        s.ApplyShadow(0xFFFF);
        EXPECT_EQ(e->MemConfig.Mem[0], c.written ? 0x55 : 0x00) << c.allocType;
        EXPECT_EQ(e->MemConfig.State, c.written ? 16 : 8) << c.allocType;
    }
}

TEST(ElementSetup, RecordListThatDoesNotFitAppliesNothing) {
    // 16 bytes: 10 for the markers, 1 behind them, 5 for records.
    for (const int32_t recordData : {3, 4}) {
        SCOPED_TRACE(recordData);
        auto e = Device();
        e->MemConfig.Mem.assign(16, 0xEE);
        e->MemConfig.DataAllocType = 300;
        TTOLKElementSetup s;
        s.SetElement(e.get());
        // A record costs two bytes besides its data: 3 data bytes make 5 and just fill the record
        // space, 4 make 6 and overflow it.
        TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(s.CfgRec, 1, 100);
        ASSERT_TRUE(r->SetDataLen(recordData));
        s.ChangeCfgRec = true;
        // This unrelated base edit shows that the apply is all or nothing: when the record list is
        // refused, byte 30 must keep its 30 too.
        s.BMSetByte(30, 0x99);
        const bool fits = recordData == 3;
        EXPECT_EQ(s.ApplyShadow(0xFFFF), fits);
        EXPECT_EQ(e->MemConfig.State, fits ? 16 : 8);
        EXPECT_EQ(e->MemConfig.Mem[0], fits ? 6 : 0xEE) << "the marker, then the record";
        EXPECT_EQ(e->MemBase.Mem[30], fits ? 0x99 : 30) << "a refused OK applies nothing";
        EXPECT_EQ(s.ApplyCfgMem(), fits) << "the step alone leaves the memory unmarked too";
        EXPECT_EQ(e->MemConfig.State, fits ? 16 : 8);
    }
}

TEST(ElementSetup, NameSlotsFollowTheNameMemoryLength) {
    struct Case {
        int32_t nameLen;
        int32_t names;
    };
    // Each name takes 32 bytes and at most nine exist, for indexes -1 to 7. 64 bytes give 2 names;
    // 400 would give 12 but is capped at 9. NameSlotLimit is the last usable index, so adding 2
    // turns it into a count, and an empty memory yields -2.
    for (const Case c : {Case{64, 2}, Case{32, 1}, Case{0, 0}, Case{288, 9}, Case{400, 9}}) {
        auto e = Device(40, c.nameLen, 8);
        // The name must be stored before SetElement, which takes the shadows. Name 0 is the second
        // slot, hence the need for 64 bytes.
        if (c.nameLen >= 64) e->NastavNazev(0, "Hall");
        TTOLKElementSetup s;
        s.SetElement(e.get());
        EXPECT_EQ(s.NameSlotLimit() + 2, c.names) << c.nameLen;
        if (c.nameLen >= 64) {
            EXPECT_EQ(s.ShadowNameAt(0), "Hall");
        }
        // All nine shadow names are edited and flagged whatever the memory length, so ApplyShadow
        // alone must drop those without a slot.
        for (int32_t i = -1; i <= 7; ++i) {
            s.ShadowNameAt(i) = "N" + std::to_string(i);
            s.ChangeNameAt(i) = true;
        }
        const auto before = e->MemOBJName.Mem;
        s.ApplyShadow(0xFFFF);
        if (c.names > 0) {
            EXPECT_EQ(e->Nazev(-1, false, false, false), "N-1");
        }
        if (c.names > 1) {
            EXPECT_EQ(e->Nazev(c.names - 2, false, false, false), "N" + std::to_string(c.names - 2));
        }
        if (c.names == 0) {
            EXPECT_EQ(e->MemOBJName.Mem, before);
        }
        EXPECT_EQ(e->MemOBJName.ByteCount(), c.nameLen) << "names beyond the memory are never applied";
    }
}

TEST(ElementSetup, NameEditsTakeOnlyNameTags) {
    auto e = Device();
    TTOLKElementSetup s;
    s.SetElement(e.get());
    // A tag is 1000 plus the name index: 999 is name -1 and 1007 is name 7, so 998 and 1008 fall
    // just outside. The return value says whether the tag was a name tag, not whether the text
    // changed.
    EXPECT_TRUE(s.NameEdited(999, "Device"));
    EXPECT_TRUE(s.ChangeNameAt(-1));
    EXPECT_TRUE(s.NameEdited(1003, ""));
    EXPECT_FALSE(s.ChangeNameAt(3)) << "the same text is no change";
    EXPECT_FALSE(s.NameEdited(1008, "x"));
    EXPECT_FALSE(s.NameEdited(998, "x"));
}

TEST(ElementSetup, ObjectBlocksFollowTheObjectsOwnIndexAndBytes) {
    auto e = Device();
    TTOLKObject* o1 = e->ObjectOfIndex(1);
    o1->MemConfig.assign(40, 0x01);
    TTOLKElementSetup s;
    s.SetElement(e.get());
    // Byte 0 of a shadow block holds the length, so configuration byte n sits at n + 1. The
    // 40-byte configuration is cut to 31, and its byte 31 must survive the apply untouched.
    EXPECT_EQ(s.ShadowObjConfig[1][0], 31) << "at most 31 bytes are shadowed";
    s.ShadowObjConfig[1][31] = 0x77;  // configuration byte 30
    s.ShadowObjConfig[0][1] = 0x10;   // unchanged value
    s.ApplyShadow(0xFFFF);
    EXPECT_EQ(o1->MemConfig[30], 0x77);
    EXPECT_EQ(o1->MemConfig[31], 0x01);
    EXPECT_EQ(o1->MemConfigState, 16);
    EXPECT_TRUE(s.ChangeObjConfig[1]);
    EXPECT_FALSE(s.ChangeObjConfig[0]);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, 8);

    // An object found through another index still lands in its own block.
    o1->MemConfig[0] = 0x42;
    // The index argument says 5 but the object's own Index is 1. Block 1 is refreshed and block 5
    // stays empty.
    s.CreateShadowObj(5, o1);
    EXPECT_EQ(s.ShadowObjConfig[1][1], 0x42);
    EXPECT_EQ(s.ShadowObjConfig[5][0], 0);
}

TEST(ElementSetup, DifferenceIsStickyAndSeesUnreadMemories) {
    auto read = Device();
    TTOLKElementSetup s;
    s.SetElement(read.get());
    EXPECT_FALSE(s.CheckDifferentCfgInDevice());
    // Only two objects exist, yet a raised flag at index 7 is enough to report a difference.
    // Lowering it again doesn't help, because the result is latched until CreateShadow.
    s.ChangeObjConfig[7] = true;
    EXPECT_TRUE(s.CheckDifferentCfgInDevice());
    s.ChangeObjConfig[7] = false;
    EXPECT_TRUE(s.CheckDifferentCfgInDevice()) << "sticky until the shadows are taken again";
    s.CreateShadow(0xFFFFFF);
    EXPECT_FALSE(s.CheckDifferentCfgInDevice());

    struct Case {
        const char* what;
        void (*spoil)(TTOLKElement&);
    };
    // Each case moves one memory out of state 8 before the shadows are taken. The contents are
    // equal, so the state alone must cause the reported difference.
    const Case unread[] = {
        {"base", [](TTOLKElement& e) { e.MemBase.State = 1; }},
        {"configuration", [](TTOLKElement& e) { e.MemConfig.State = 16; }},
        {"object", [](TTOLKElement& e) { e.ObjectOfIndex(1)->MemConfigState = 0; }},
    };
    for (const Case& c : unread) {
        auto e = Device();
        c.spoil(*e);
        TTOLKElementSetup t;
        t.SetElement(e.get());
        EXPECT_TRUE(t.CheckDifferentCfgInDevice()) << c.what;
    }
    auto emptyCfg = Device();
    emptyCfg->MemConfig.Mem.clear();
    emptyCfg->MemConfig.State = 0;
    TTOLKElementSetup t;
    t.SetElement(emptyCfg.get());
    EXPECT_FALSE(t.CheckDifferentCfgInDevice()) << "an empty configuration memory is not compared";
}

TEST(ElementSetup, WithoutElementNothingHappens) {
    TTOLKElementSetup s;
    EXPECT_EQ(s.Prvek(), nullptr);
    EXPECT_EQ(s.StartObjIndex, -1);
    // These edits leave something pending, so ApplyShadow has to cope with a missing element
    // rather than merely find nothing to do.
    s.ShadowBaseMem[30] = 1;
    s.ChangeNameAt(-1) = true;
    s.ApplyShadow(0xFFFF);
    EXPECT_EQ(s.LngSetupText(1), "?");
    EXPECT_EQ(s.LngSetupText(0x10000), "?");
    EXPECT_EQ(s.LngSetupText(0), "");
    EXPECT_EQ(s.LngSetupText(105), "");
    EXPECT_EQ(s.ReadObjState(0x3FFF, true), 0);
}

TEST(ElementSetupStates, ReadingOfflineChangesNothing) {
    auto e = Device(40, 288, 3);
    TTOLKElementSetup s;
    s.SetElementExt(e.get(), false, 2);
    EXPECT_EQ(s.StartObjIndex, 2);
    EXPECT_EQ(s.ObjStateInit(0), 200);
    EXPECT_EQ(s.ObjStateInit(-5), -1);
    EXPECT_EQ(s.ObjExistAndEn, 0x7);
    s.ReadObjState(0x3FFF, true);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, 8);
    EXPECT_EQ(s.ObjStateIsOld, -1);
    const int32_t r = s.ObjStateProcess();
    // The low byte of the result carries one bit per existing, enabled object: three objects give
    // 0x7.
    EXPECT_EQ(r & 0xFF, 0x7);
    EXPECT_EQ(r & 0x70FF0000, 1 << 29) << "offline: no online bits, states old";
    EXPECT_EQ(SetupStateLook(r), TSetupStateLook::Old);
}

TEST(ElementSetupStates, OnlineReadQueuesOneCombinedCommandAndFollowsCompletion) {
    auto e = Device(40, 288, 4);
    // Device sets the top bit of configuration byte 1 to mark an object as in use. Clearing it
    // drops object 2 from the mask, leaving 1011 binary, 0xB.
    e->ObjectOfIndex(2)->MemConfig[1] = 0x00;  // not in use
    e->ObjectOfIndex(3)->MemStateState = 32;   // a command is queued
    TTOLKElementSetup s;
    s.SetElementExt(e.get(), true, -1);
    e->FWAbleFnc |= fwMultiObjCmd;
    e->ObjMultiState = 8;
    s.ObjStateInit(0);
    EXPECT_EQ(s.ObjExistAndEn, 0xB);
    e->CMDIState = stCMDILost;
    TestCtx().clock->Advance(1000);
    s.ReadObjState(0x3FFF, true);
    EXPECT_EQ(e->CMDIState, stCMDIOff);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, 1);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemStateState, 1);
    EXPECT_EQ(e->ObjectOfIndex(2)->MemStateState, 8) << "not in use";
    EXPECT_EQ(e->ObjectOfIndex(3)->MemStateState, 32) << "busy objects are not re-read";
    EXPECT_EQ(e->GetCmdForObjectString(true, true, false).find("00") != std::string::npos, true);
    EXPECT_EQ(s.ObjStateReadTime[0], TestCtx().clock->Now());

    int32_t r = s.ObjStateProcess();
    EXPECT_EQ(r & (1 << 16), 1 << 16);
    EXPECT_EQ(r & (1 << 19), 0) << "state 32 clears bit 16 + i";
    EXPECT_EQ(r & (1 << 28), 0) << "reads outstanding";
    EXPECT_EQ(SetupStateLook(r), TSetupStateLook::Old);

    // Setting state 8 by hand stands for the replies arriving. Object 3 stays in state 32, and bit
    // 28 is still expected, so a queued command doesn't hold back the all-read bit.
    e->ObjectOfIndex(0)->MemStateState = 8;
    e->ObjectOfIndex(1)->MemStateState = 8;
    TestCtx().clock->Advance(500);
    r = s.ObjStateProcess();
    EXPECT_EQ(r & (7 << 28), 1 << 28) << "all read, fresh, equal";
    EXPECT_EQ(s.ObjStateReadStable[1], 1);
    EXPECT_EQ(s.ObjStateReadTime[1], TestCtx().clock->Now());
    EXPECT_EQ(SetupStateLook(r), TSetupStateLook::Plain);
    EXPECT_TRUE(s.ObjStateIsRead(0));
    EXPECT_FALSE(s.ObjStateIsRead(2));

    // A shadow edit that was never applied is enough to turn the look from Plain to Different.
    s.SetBM28DeviceGroup(0x99);
    r = s.ObjStateProcess();
    EXPECT_EQ(SetupStateLook(r), TSetupStateLook::Different);
    EXPECT_EQ(SetupStateWarningKey(SetupStateLook(r)), "State/DifferentSettings");
}

TEST(ElementSetupStates, SingleReadsWhileTheMultiCommandIsBusy) {
    auto e = Device(40, 288, 2);
    TTOLKElementSetup s;
    s.SetElementExt(e.get(), true, -1);
    e->FWAbleFnc |= fwMultiObjCmd;
    // State 1 means a combined command is already under way, so object 0 has to be queued by
    // itself even though the firmware flag allows combining. Object 1 is outside the mask 0x1 and
    // keeps its state.
    e->ObjMultiState = 1;
    s.ObjStateInit(0);
    s.ReadObjState(0x1, false);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, 1);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemStateState, 8);
    EXPECT_EQ(e->ObjMultiState, 1) << "nothing combined";
    EXPECT_TRUE(e->ObjMultiCmdCache.empty());
}

}  // namespace VORNA_UNITY_ID
