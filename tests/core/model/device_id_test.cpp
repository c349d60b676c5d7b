/*
 * Checks the conversion between full and virtual device IDs, the base IDs of ID blocks, family
 * matching, the hex texts and the radio system check. Most tests set ID and counts on a bare
 * TTOLKElement, and those needing objects call CheckObjectCount before using them. HexTexts and
 * the last test also reach data through a fake services port. In the last test the order matters,
 * because its first expectation must run before that port is installed.
 */
#include "core/model/device_id.h"

#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// A virtual ID is the digit C, the family, the block digit and the low byte: 0x9A1234 drops its 2
// and becomes 0xC9A134. The dropped digit is lost, so the way back puts F there and gives
// 0x9A1F34. Only full IDs that already hold F in that place, such as 0x123F45, return unchanged.
TEST(DeviceId, ConversionsRoundTrip) {
    struct Case {
        int32_t full;
        int32_t virt;
        int32_t back;  // full form of the virtual ID (bits 8-11 become $F)
        int32_t family;
    };
    const Case cases[] = {
        {0x9A1234, 0xC9A134, 0x9A1F34, 0x9A},
        {0x000000, 0xC00000, 0x000F00, 0x00},
        {0xFFFFFF, 0xCFFFFF, 0xFFFFFF, 0xFF},
        {0x123F45, 0xC12345, 0x123F45, 0x12},
        {0xE28001, 0xCE2801, 0xE28F01, 0xE2},
        {0x04ABCD, 0xC04ACD, 0x04AFCD, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        EXPECT_FALSE(IsVirtualID(c.full) && c.full != c.virt);
        EXPECT_EQ(ConvertIDtoVirtual(c.full), c.virt);
        EXPECT_TRUE(IsVirtualID(c.virt));
        EXPECT_EQ(ConvertIDtoVirtual(c.virt), c.virt) << "a virtual ID stays as it is";
        EXPECT_EQ(ConvertVirtualIDtoFull(c.virt), c.back);
        EXPECT_EQ(ConvertVirtualIDtoFull(c.back), c.back) << "a full ID stays as it is";
        EXPECT_EQ(FamilyCodeOf(c.virt), c.family);
        EXPECT_EQ(FamilyCodeOf(c.full), c.family);
    }
}

TEST(DeviceId, FamilyCodeOfVirtualElementMasksTheFullForm) {
    TTOLKElement e;
    e.ID = 0xC9A134;
    // The mask is applied to the full form 0x9A1F34, not to the stored 0xC9A134; masking the
    // stored value would give 0xC9.
    EXPECT_EQ(e.GetFC(0xFF0000) >> 16, 0x9A);
    EXPECT_EQ(e.IDwithFC(), 0x9A1F34);
    // Block digit 1 leaves bit 15 clear; the later ID 0x9A9234 has block digit 9, which sets it.
    EXPECT_EQ(e.GetFC(0x8000), 0);
    e.ID = 0x9A9234;
    EXPECT_EQ(e.GetFC(0x8000), 0x8000);  // the sub-type bit
    EXPECT_EQ(e.GetTreeDeviceType(), 0x9A8000u);
}

// The count is rounded up to a power of two and the ID is aligned down to it: 9 becomes 16, so
// 0x12345F gives 0x123450, and 65 becomes 128, so 0x1234FF gives 0x123480. Counts 0 and 1 leave
// the ID alone.
TEST(DeviceId, BaseIDOfBlocks) {
    const struct {
        int32_t id, num, base;
    } cases[] = {{0x123457, 0, 0x123457}, {0x123457, 1, 0x123457}, {0x123457, 2, 0x123456},
                 {0x123457, 3, 0x123454}, {0x123457, 4, 0x123454}, {0x12345F, 5, 0x123458},
                 {0x12345F, 9, 0x123450}, {0x12347F, 17, 0x123460}, {0x12347F, 64, 0x123440},
                 {0x1234FF, 65, 0x123480}, {0x1234FF, 200, 0x123400}};
    for (const auto& c : cases) EXPECT_EQ(BaseID(c.id, c.num), c.base) << c.num;
}

TEST(DeviceId, CheckBaseIDRewritesAndRenumbersObjects) {
    TTOLKElement e;
    e.ID = 0x123457;
    e.IDNum = 4;
    e.ObjNum = 2;
    e.CheckObjectCount(true, true, false);
    // With false the call only reports that the ID is off its base; with true it also moves the ID
    // and renumbers the objects. Four IDs align 0x123457 down to 0x123454, so object 1 gets
    // 0x123455, and a second call finds nothing to do.
    EXPECT_TRUE(e.CheckBaseID(false));
    EXPECT_EQ(e.ID, 0x123457);
    EXPECT_TRUE(e.CheckBaseID(true));
    EXPECT_EQ(e.ID, 0x123454);
    EXPECT_EQ(e.ObjectOfIndex(1)->ID, 0x123455);
    EXPECT_FALSE(e.CheckBaseID(true));
}

TEST(DeviceId, FamilyCompatibility) {
    const struct {
        int32_t own, other;
        bool compatible;
    } cases[] = {
        {0x980001, 0xD80005, true},  {0x980001, 0x990001, false}, {0x9A0001, 0xDA7777, true},
        {0x9E1001, 0x9E7001, true},  {0x9E1001, 0x9F1001, true},  {0x9E1001, 0x9E0001, false},
        {0x9E0001, 0x9E0FFF, true},  {0x9E0001, 0x9E2001, false}, {0xB00001, 0xB80001, true},
        {0xB00001, 0xB10001, false}, {0xE00001, 0xE10002, true},  {0xE00001, 0xE20001, false},
        {0x550001, 0x55FFFF, true},  {0x550001, 0x560001, false}, {0x980001, 0xC98001, true},
    };
    // Families pair by particular rules: 0x98 with 0xD8, 0xB0 with 0xB8, 0xE0 with 0xE1. Within
    // 0x9E the block digit counts too, so 0x9E1001 accepts 0x9E7001 but not 0x9E0001. The virtual
    // 0xC98001 is judged by its family 0x98.
    for (const auto& c : cases) {
        TTOLKElement e;
        e.ID = c.own;
        EXPECT_EQ(e.IsFCCompatible(c.other, false), c.compatible) << std::hex << c.own << " " << c.other;
    }
    TTOLKElement e;
    e.ID = 0x980001;
    // The flag decides whether the element's own ID counts as compatible.
    EXPECT_TRUE(e.IsFCCompatible(0x980001, true));
    EXPECT_FALSE(e.IsFCCompatible(0x980001, false));

    TTOLKElement other;
    other.ID = 0xD80005;
    other.ObjNum = 1;
    other.CheckObjectCount(true, true, false);
    EXPECT_TRUE(e.IsFCCompatibleE(&other, false));
    EXPECT_TRUE(e.IsFCCompatibleE(other.ObjectOfIndex(0), false));
    EXPECT_FALSE(e.IsFCCompatibleE(nullptr, true));
}

TEST(DeviceId, HexTexts) {
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    TTOLKElements list;
    services.project = &list;
    services.names[0x9A1234] = "Hall";

    auto real = std::make_unique<TTOLKElement>();
    real->ID = 0x9A1234;
    real->Platny = true;
    real->ArrayIdent = laReal;
    auto virt = std::make_unique<TTOLKElement>();
    virt->ID = 0xC9A1F4;
    virt->Platny = true;
    virt->ArrayIdent = laVirtual;
    // The link is set on the virtual element alone, yet the searches below find it from both
    // sides. 0xC9A1F4 is not the converted form of 0x9A1234, so the match cannot come from ID
    // conversion.
    virt->RealIDSet(0x9A1234);
    virt->TreeCacheText = "Planned";
    // The list takes ownership, so the raw pointers it returns are used from here on.
    TTOLKElement* r = list.Add(std::move(real));
    TTOLKElement* v = list.Add(std::move(virt));

    EXPECT_EQ(r->IDhexStr(1), "9A1234");
    EXPECT_EQ(r->IDhexStr(0), "");
    // Bit 1 shows the ID itself, 2 the real device of a virtual one, 4 the virtual device of a
    // real one and 0x10 the name. The number of spaces before the bracket differs between these
    // texts and is part of the check.
    EXPECT_EQ(r->IDhexStr(0x10 | 1), "9A1234  (=Hall)");
    EXPECT_EQ(r->IDhexStr(4 | 1), "9A1234 (<<C9A1F4=Planned)");
    EXPECT_EQ(r->IDhexStr(0x14 | 1), "9A1234 (<<C9A1F4=Planned)") << "the name is dropped after a link text";
    EXPECT_EQ(r->IDhexStr(8 | 1), "9A1234") << "mode 8 is for search-list devices";
    EXPECT_EQ(v->IDhexStr(2 | 1), "C9A1F4  (>>9A1234)");
    v->TreeCacheText.clear();
    EXPECT_EQ(r->IDhexStr(4 | 1), "9A1234 (<<C9A1F4)");
    EXPECT_EQ(IDhexStrEx(nullptr, 1), "------");
    EXPECT_EQ(v->SearchAssignedRealElement(), r);
    EXPECT_EQ(r->SearchAssignedVirtualElement(), v);
    EXPECT_EQ(v->SearchAssignedVirtualElement(), nullptr);
}

TEST(DeviceId, RfSystemCompatibilityGoesToTheRegistry) {
    EXPECT_FALSE(IdIsRFSysCompatible(0x9A1234)) << "no registry: nothing is recognised";
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    services.compatibleFamilies = {0x9A};
    EXPECT_TRUE(IdIsRFSysCompatible(0x9A1234));
    EXPECT_FALSE(IdIsRFSysCompatible(0x9B1234));
    // Two calls are recorded, since the first one ran before the port was installed.
    EXPECT_EQ(services.asked.size(), 2u);
}

}  // namespace VORNA_UNITY_ID
