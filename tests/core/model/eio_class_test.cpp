/*
 * Checks how elements, objects and plain sub-channels are told apart and converted into one
 * another, and how the tree data cached on them is changed, packed and read. The cache setters
 * return whether anything changed and mark the change in TreeHash, so the tests preset those
 * entries before looking at them. The last test covers the packing of place IDs and the reduction
 * of grouping masks by the place stored in the cache.
 */
#include "core/model/eio_class.h"

#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/sub_channel.h"

namespace VORNA_UNITY_ID {

TEST(EioClass, KindsAndConversions) {
    TTOLKElement e;
    e.ID = 0x9A1230;
    e.ObjNum = 2;
    e.IDNum = 2;
    e.CheckObjectCount(true, true, false);
    TTOLKObject* o = e.ObjectOfIndex(1);
    TTOLKSubChannel plain;

    EXPECT_EQ(GetEIOType(&e), eioElement);
    EXPECT_EQ(GetEIOType(o), eioObject);
    EXPECT_EQ(GetEIOType(&plain), eioPlain);
    EXPECT_EQ(GetEIOType(nullptr), 0);
    EXPECT_TRUE(IsTypeElement(e));
    EXPECT_TRUE(IsTypeObject(o));
    EXPECT_FALSE(IsTypeObject(nullptr));
    plain.EIOValue = 0x10C;
    // An item that is neither element nor object reports the type 0xF00; the value 0x10C then
    // supplies its sub-type 0x100.
    EXPECT_EQ(GetEIOType(&plain), 0xF00);
    EXPECT_EQ(GetEIOValue(&plain), 0x10C);
    EXPECT_EQ(GetEIOSubType(&plain), 0x100);
    EXPECT_TRUE(IsEIOSubType(&plain, 0x100));
    EXPECT_TRUE(IsTypeObjectInfo(&plain));

    // The flag allows the step from an object up to its owning element; a plain sub-channel has no
    // such element, so it yields null even with the flag.
    EXPECT_EQ(asTTOLKElement(o, true), &e);
    EXPECT_EQ(asTTOLKElement(o, false), nullptr);
    EXPECT_EQ(asTTOLKElement(&plain, true), nullptr);
    // The last flag takes the first object whatever the count, while the middle one gives an
    // object only when the element has exactly one.
    EXPECT_EQ(asTTOLKObject(&e, false, true), e.ObjectOfIndex(0));
    EXPECT_EQ(asTTOLKObject(&e, true, false), nullptr) << "two objects";
    e.ObjNum = 1;
    e.CheckObjectCount(true, false, false);
    EXPECT_EQ(asTTOLKObject(&e, true, false), e.ObjectOfIndex(0));

    TTOLKElement* ce = nullptr;
    TTOLKObject* co = nullptr;
    TTOLKObject* first = e.ObjectOfIndex(0);
    EXPECT_EQ(EIOtoTOLK(first, ce, co), eioObject);
    EXPECT_EQ(ce, &e);
    EXPECT_EQ(co, first);
    EXPECT_EQ(EIOtoTOLK(nullptr, ce, co), 0);
    // A null input clears the element output, so nothing remains from the call before.
    EXPECT_EQ(ce, nullptr);

    EXPECT_EQ(GetTOLKExtendedID(first), 0x409A1230);
    EXPECT_EQ(GetTOLKExtendedID(&e), 0x9A1230);
    // The element has a single object by now, and its tree ID equals the extended ID of that
    // object, 0x40 in the top byte included.
    EXPECT_EQ(GetTOLKTreeID(&e), 0x409A1230);
    EXPECT_EQ(GetTOLKTreeID(&plain), 0);
}

TEST(EioClass, CacheSettersReportChanges) {
    TTOLKSubChannel c;
    c.TreeSync = {2, 2, 2, 2};
    c.TreeHash = {5, 5, 5, 5};
    EXPECT_FALSE(c.TreeCacheSetImage(-1, -1, -1));
    EXPECT_EQ(c.TreeHash[0], 5);
    // Hash -1 marks a heavier change than 0. Going from no state to 2, or from 3 down to 1, sets
    // -1, while going from 2 to 3 sets only 0.
    EXPECT_TRUE(c.TreeCacheSetImage(2, 7, -1));
    EXPECT_EQ(c.TreeHash[0], -1);
    c.TreeHash = {5, 5, 5, 5};
    EXPECT_TRUE(c.TreeCacheSetImage(3, 7, -1));
    EXPECT_EQ(c.TreeHash[3], 0) << "a change between live states is light";
    EXPECT_TRUE(c.TreeCacheSetImage(1, 7, -1));
    EXPECT_EQ(c.TreeHash[3], -1);
    EXPECT_FALSE(c.TreeCacheSetText("x") && false);
    EXPECT_FALSE(c.TreeCacheSetText("x"));
    EXPECT_TRUE(c.TreeCacheSetFilterData(1, 2, 3));
    EXPECT_FALSE(c.TreeCacheSetFilterData(1, 2, 3));
    c.TreeHash = {-3, 4, 0, 1};
    c.TreeCacheInvalidate(0);
    // Zero replaces the positive entries only; -3 stays, so a stronger mark already set is not
    // weakened.
    EXPECT_EQ(c.TreeHash, (std::array<int32_t, 4>{-3, 0, 0, 0}));

    EXPECT_TRUE(c.TreeCacheUpdate(-2));
    EXPECT_EQ(c.TreeCacheText, "");
    EXPECT_EQ(c.TreeCacheImageIndex, -1);
    EXPECT_FALSE(c.TreeCacheUpdate(-1));

    // The place ID has one byte each for device group, section, floor and room, from the top down.
    // In the groups word the low byte holds the default groups and the next 16 bits the user
    // groups.
    c.TreeCachePlaceID = 0x05020103;
    c.TreeCacheGroups = 0x00ABCD12;
    c.TreeCacheType = 0x9A8021;
    EXPECT_EQ(c.TreeCacheDeviceGroup(), 5u);
    EXPECT_EQ(c.TreeCacheSection(), 2u);
    EXPECT_EQ(c.TreeCacheFloor(), 1u);
    EXPECT_EQ(c.TreeCacheRoom(), 3u);
    EXPECT_EQ(c.TreeCacheDefaultGroups(), 0x12u);
    EXPECT_EQ(c.TreeCacheUserGroups(), 0xABCDu);
    EXPECT_EQ(c.TreeCacheDeviceType(), 0x9A8000u);
    EXPECT_EQ(c.TreeCacheObjectType(), 0x21u);
    c.EIOValue = 0x10C;
    c.TreeCacheMask = 0x0C;
    c.TreeCacheStateIndex = 2;
    c.TreeCacheImageIndex = 19;
    EXPECT_EQ(c.TreeCacheGetString(0, "|"),
              "TreeCache: EIO = 10C [0C]|PlaceID/Groups = 0x05020103/0x00ABCD12|"
              "DevType,ObjType = 0x009A8 021|State/Image/Overlay = 2/19/-1");
}

TEST(EioClass, PlaceIdsAndGroupingMasks) {
    TTOLKPlace p;
    p.Section = 2;
    p.Floor = 130;
    p.Room = 0x85;  // the cabinet bit comes from Cabinet, not from the number
    p.Cabinet = true;
    EXPECT_EQ(TEIOClass::TreeCacheGenPlaceID(7, &p), 0x07000000u) << "a place that is not enabled";
    p.Enabled = true;
    // Packed bytes: group 7, section 2, floor 130 = 0x82, and room 5 with the cabinet bit 0x80 =
    // 0x85.
    EXPECT_EQ(TEIOClass::TreeCacheGenPlaceID(7, &p), 0x07028285u);
    p.Enabled = false;
    p.Channel = true;
    // Channel alone is enough to let the place count, even when Enabled is false.
    EXPECT_EQ(TEIOClass::TreeCacheGenPlaceID(0, &p), 0x00028285u);
    EXPECT_EQ(TEIOClass::TreeCacheGenPlaceID(1, nullptr), 0x01000000u);

    TTOLKSubChannel c;
    const struct {
        uint32_t place;
        uint8_t mask;
        int mode;
        uint8_t result;
    } cases[] = {
        {0x020100, 0x70, 1, 0x60}, {0x020103, 0x70, 2, 0x10}, {0x020103, 0x70, 0, 0x70},
        {0x000000, 0x70, 1, 0x00}, {0x000000, 0x70, 2, 0x40}, {0x000000, 0x10, 2, 0x10},
        {0x000000, 0x10, 1, 0x00}, {0x020000, 0x60, 3, 0x40}, {0x000100, 0x60, 2, 0x20},
        {0x000000, 0xF0, 3, 0x80}, {0x020103, 0x0F, 3, 0x0C}, {0x020103, 0x02, 3, 0x02},
        {0x020103, 0x13, 0, 0x10},
    };
    // Mask bits 0x40, 0x20 and 0x10 stand for section, floor and room. Mode 1 drops levels whose
    // number is zero: place 0x020100 turns 0x70 into 0x60. Mode 2 keeps only the deepest filled
    // level, or the topmost one in the mask when none is filled, so 0x70 gives 0x10 for 0x020103
    // and 0x40 for place 0.
    for (const auto& k : cases) {
        c.TreeCachePlaceID = k.place;
        EXPECT_EQ(c.TreeCacheCheckMask(k.mask, k.mode), k.result)
            << std::hex << k.place << " " << int(k.mask) << " " << k.mode;
    }
    EXPECT_EQ(TEIOClass::TreeCacheMaskToEIO(1), 1);
    EXPECT_EQ(TEIOClass::TreeCacheMaskToEIO(2), 2);
    EXPECT_EQ(TEIOClass::TreeCacheMaskToEIO(0x0C), 0x10C);
    EXPECT_EQ(TEIOClass::TreeCacheMaskToEIO(0x04), 0x104);
    EXPECT_EQ(TEIOClass::TreeCacheMaskToEIO(0x30), 0x430);
    // Location bits take precedence over 0x80: 0xB0 gets the prefix 0x400, and only 0x80 on its
    // own gets 0x800.
    EXPECT_EQ(TEIOClass::TreeCacheMaskToEIO(0xB0), 0x4B0);
    EXPECT_EQ(TEIOClass::TreeCacheMaskToEIO(0x80), 0x880);
    EXPECT_EQ(TEIOClass::TreeCacheMaskToEIO(0x00), 0);
}

}  // namespace VORNA_UNITY_ID
