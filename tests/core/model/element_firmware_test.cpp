/*
 * Checks how an element turns the bytes of its base memory into firmware flags, version numbers
 * and counts of IDs and objects. GetFWParams does the main work: it returns the flags and also
 * stores them, with version, variant and the setup masks, in the element, where the later queries
 * and texts find them. The tests change single bytes or attach memories, ask again with a forced
 * recalculation and compare whole masks, so an extra flag fails as surely as an absent one.
 */
#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/list_membership.h"

namespace VORNA_UNITY_ID {

namespace {

// A real project device whose base memory says: firmware variant, version, protocol and capability byte.
std::unique_ptr<TTOLKElement> Device(uint8_t protocol, uint8_t capability, bool withLinkMemory = false) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = 0x9A1234;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = 0;
    // Byte 12 is the capability byte, 13 the variant, 14 and 15 the version with the high byte
    // first, here 0x0217, and 16 the protocol.
    e->MemBase.Mem[12] = capability;
    e->MemBase.Mem[13] = 3;
    e->MemBase.Mem[14] = 0x02;
    e->MemBase.Mem[15] = 0x17;
    e->MemBase.Mem[16] = protocol;
    if (withLinkMemory) TOLKMEM(&e->MemTx).Init(7, 256, -1, 0);
    return e;
}

}  // namespace

TEST(ElementFirmware, FlagsFromBaseMemoryFixtures) {
    const uint32_t base = fwProject | fwDS | fwVersionKnown | fwRetr;
    const struct {
        const char* name;
        // Bit 0x80 makes the capability byte count. With 0x00, protocol 9 alone brings fwDest,
        // fwUSMAV and fwUSMDataVariant; with 0x80 these disappear unless their own bits are set,
        // while the priority flags and fwUSMP0Code still follow from the protocol.
        uint8_t protocol, capability;
        bool link;
        uint32_t flags;
    } cases[] = {
        {"old protocol, no capability byte", 7, 0x00, false, base},
        {"protocol 8", 8, 0x00, false, base | fwPriority | fwDest | fwUSMAV | fwUSMP0Code},
        {"protocol 9", 9, 0x00, false,
         base | fwPriority | fwPriorityS | fwDest | fwUSMAV | fwUSMP0Code | fwUSMDataVariant},
        {"capability byte with nothing set", 9, 0x80, false, base | fwPriority | fwPriorityS | fwUSMP0Code},
        {"capability byte, all bits", 9, 0xFF, false,
         base | fwPriority | fwPriorityS | fwDest | fwDestCMD | fwATSO | fwPriorityM | fwUSMP0new | fwUSMAV |
             fwUSMAVnew | fwUSMP0Code | fwUSMDataVariant | fwRetrExt | fwUSMPOn},
        {"USMPOn needs protocol 9", 8, 0x84, false, base | fwPriority | fwUSMP0Code | fwRetrExt},
        {"link memory", 7, 0x00, true, base | fwUSMTX | fwTXMem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Device(c.protocol, c.capability, c.link);
        EXPECT_EQ(e->GetFWParams(true), c.flags);
        EXPECT_EQ(e->FWAbleFnc, c.flags);
        EXPECT_EQ(e->FWVer, 0x0217);
        EXPECT_EQ(e->FWVar, 3);
    }
}

TEST(ElementFirmware, ServiceMemoryDiagLogAndSetupFlags) {
    auto e = Device(11, 0x80);
    e->MemBase.Mem[0] = 0x80;
    e->MemBase.Mem[11] = 0xA0;
    uint32_t f = e->GetFWParams(true);
    EXPECT_TRUE(f & fwServisMem);
    EXPECT_TRUE(f & fwDiagLog);
    // 0xA0 and 0x80 differ in bit 0x20, so that bit of byte 11 decides about fwDiagLog here.
    e->MemBase.Mem[11] = 0x80;
    EXPECT_FALSE(e->GetFWParams(true) & fwDiagLog);
    e->MemBase.Mem[0] = 0;
    // Byte 0 no longer announces a service memory, but an attached image is enough for the flag.
    TOLKMEM(&e->MemServis).Init(8, 16, -1, 0);
    EXPECT_TRUE(e->GetFWParams(true) & fwServisMem);

    EXPECT_EQ(e->FWAbleSetup, 0x414u | 0x20u);
    EXPECT_EQ(e->FWAblePNEdit, 0xFFFFu);
    TOLKMEM(&e->MemConfig).Init(1, 16, -1, 0);
    TOLKMEM(&e->MemLowBat).Init(5, 16, -1, 0);
    TOLKMEM(&e->MemType6).Init(6, 16, -1, 0);
    TOLKMEM(&e->MemTx).Init(7, 16, -1, 0);
    // Bit 0x40 needs 0x80 beside it to be taken into account. The four memories and this bit
    // together bring five more setup bits; as only the sum is compared, the test does not show
    // which one causes which.
    e->MemBase.Mem[12] = 0xC0;  // ATSO
    e->GetFWParams(true);
    EXPECT_EQ(e->FWAbleSetup, 0x414u | 0x20u | 0x40u | 0x1000u | 0x2000u | 0x4000u | 0x8000u);
}

TEST(ElementFirmware, TransmitOnlyVirtualAndUnreadDevices) {
    auto e = Device(9, 0xFF);
    // For such a device the base memory is ignored although its bytes are there, so the version
    // stays 0 and no protocol flags appear.
    e->CMDIMode = 3;
    e->ArrayIdent = laVirtual;
    EXPECT_EQ(e->GetFWParams(true), fwProject | fwVirtual | fwTxOnly);
    EXPECT_EQ(e->FWVer, 0);
    EXPECT_EQ(e->FWAbleSetup, 0x410u);
    EXPECT_EQ(e->FWAblePNEdit, 0x5555u);

    auto unread = Device(9, 0xFF);
    unread->ArrayIdent = laSearch200;
    TOLKMEM(&unread->MemBase).Init(0, 16, -1, 0);
    EXPECT_EQ(unread->GetFWParams(true), fwDS);

    auto shortLength = Device(9, 0xFF);
    // The reported length counts, not the bytes held. Sixteen bytes end just before byte 16, the
    // protocol, so neither version nor capabilities are taken over.
    shortLength->MemBase.Length = 16;  // bytes held but the device reported only 16
    EXPECT_EQ(shortLength->GetFWParams(true), fwProject | fwDS);
}

TEST(ElementFirmware, CachedUnlessVersionUnknown) {
    auto e = Device(9, 0x80);
    const uint32_t first = e->GetFWParams(true);
    e->MemBase.Mem[12] = 0x90;
    EXPECT_EQ(e->GetFWParams(false), first) << "cached while a version is known";
    EXPECT_NE(e->GetFWParams(true), first);

    // A version of 0 means that nothing is known yet, so even a call with false calculates again
    // and the planted value is replaced.
    e->FWVer = 0;
    e->FWAbleFnc = 0x12345;
    EXPECT_NE(e->GetFWParams(false), 0x12345u) << "without a version the flags are recomputed";
}

TEST(ElementFirmware, ParamTestsAndTexts) {
    TTOLKElement e;
    e.FWAbleFnc = 0x100;
    // The second argument is the value expected under the mask, and 0 stands for the whole mask.
    // Flags of 0x100 under the mask 0x10100 leave 0x100, which fails the first test and passes the
    // second; with both bits set it is the other way round.
    EXPECT_FALSE(e.IsFWParam(0x10100, 0));
    EXPECT_TRUE(e.IsFWParam(0x10100, 0x100));
    e.FWAbleFnc = 0x10100;
    EXPECT_TRUE(e.IsFWParam(0x10100, 0));
    EXPECT_FALSE(e.IsFWParam(0x10100, 0x100));

    EXPECT_EQ(TTOLKElement::FWString(0, 0x0217, 0), "FW: 2.17");
    // Digits are printed in hexadecimal: 0x0A05 becomes "A.5" without the zero, while the build
    // 0x0105 keeps it as "1.05". A variant or build of 0 is left out.
    EXPECT_EQ(TTOLKElement::FWString(3, 0x0A05, 0x0105), "FW: A.5 var:3 (1.05)");
    EXPECT_EQ(TTOLKElement::FWString(0, 0x0100, 0x0300), "FW: 1.0 (3)");

    // 0x86 is the valid bit with 0x04 and 0x02. The first adds "Retr+" and, from protocol 9 on,
    // "USMPOn"; the second adds the two USMAV entries. The list keeps its comma and space after
    // the last entry.
    auto d = Device(9, 0x86);
    EXPECT_EQ(d->GetFWParamsString(true, true, false), "FW: 2.17 var:3");
    EXPECT_EQ(d->GetFWParamsString(true, true, true),
              "FW: 2.17 var:3\rProject, DS, Retr+, Priority+S, USMP0Code, USMAV, USMAVnew, USMPOn, ");
    // The variant 3 stands above the two version bytes, which gives 0x030217.
    EXPECT_EQ(d->GetFWVarVerBuild(false, 0xFFFFFF), 0x030217u);
}

TEST(ElementFirmware, MessageTypeCompatibility) {
    TTOLKElement e;
    e.FWAbleFnc = 0x10100;
    for (int t = 0; t <= 4; ++t) EXPECT_TRUE(e.IsUSMCompatibleMsgType(t)) << t;
    EXPECT_FALSE(e.IsUSMCompatibleMsgType(5));
    EXPECT_FALSE(e.IsUSMCompatibleMsgType(8));
    EXPECT_FALSE(e.IsUSMCompatibleMsgType(15));
    // The union is 0x350100, which still lacks 0x1000, the bit that type 13 needs.
    e.FWAbleFnc = 0x210100 | 0x50100 | 0x110100;
    for (int t : {5, 6, 7, 9, 14}) EXPECT_TRUE(e.IsUSMCompatibleMsgType(t)) << t;
    EXPECT_FALSE(e.IsUSMCompatibleMsgType(13));
    e.FWAbleFnc = 0x11100;
    EXPECT_TRUE(e.IsUSMCompatibleMsgType(13));
}

TEST(ElementFirmware, IdAndObjectCountsFromBaseMemory) {
    const struct {
        // The top byte of the ID selects the rule for the counts. For 0x9A the values 40 and 12
        // are cut to 16 and 8, for 0x0A they pass unchanged, and for 0x30 both fives become 1.
        // With 0xF8, zero objects are raised to 1.
        int32_t id;
        uint8_t ids, objs;
        int expIds, expObjs;
    } cases[] = {
        {0x301234, 5, 5, 1, 1},  {0x351234, 5, 5, 1, 1},  {0x321234, 5, 5, 5, 5},  {0xE21234, 1, 1, 4, 4},
        {0xF81234, 9, 0, 2, 1},  {0xF81234, 9, 3, 2, 3},  {0xF91234, 9, 9, 2, 1},  {0xAC1234, 9, 9, 2, 2},
        {0xEE1234, 9, 9, 3, 3},  {0x9A1234, 40, 12, 16, 8}, {0x0A1234, 40, 12, 40, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TTOLKElement e;
        e.ID = c.id;
        e.MemBase.Mem[24] = c.ids;
        e.MemBase.Mem[25] = c.objs;
        e.BaseMemNumbersUpdate();
        EXPECT_EQ(e.IDNum, c.expIds);
        EXPECT_EQ(e.ObjNum, c.expObjs);
        EXPECT_EQ(e.CheckObjectCount(false, false, false), c.expObjs) << "objects follow the count";
    }
    TTOLKElement shortBase;
    // Twenty-four bytes end just before the two counts, so nothing is taken over and ObjNum stays
    // 0.
    TOLKMEM(&shortBase.MemBase).Init(0, 24, -1, 0);
    shortBase.BaseMemNumbersUpdate();
    EXPECT_EQ(shortBase.ObjNum, 0);
}

}  // namespace VORNA_UNITY_ID
