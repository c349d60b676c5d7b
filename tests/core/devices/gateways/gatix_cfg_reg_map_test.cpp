/*
 * Exercises the gateway's register map on plain in-memory objects: resetting it, declaring
 * registers, translating between object numbers and addresses, and judging versions. A slot number
 * in MBCfg is the register address and its Typ the register kind, while MBObj describes, per
 * object type, evenly spaced configuration and data blocks. Tests fill the map through SetMBCfgReg
 * or by direct assignment and read it back through the look-ups. Failed address look-ups answer 0
 * and failed index look-ups -1, so 0 is not usable as a register address.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(GatixCfgRegMapTest, ResetMapKnowsOnlyTheFiveDefaultRegisters) {
    TZ9GatixCfgRegMap map;
    // The map is dirtied first, with kind 1022 at address 40 and five objects of type 3. Without
    // that, the zeros expected below would hold for a map ClearCfgRegMap never touched.
    SetMBCfgReg(map, 40, 2, 1022, "x", true);
    map.MBObj[3].Count = 5;
    ClearCfgRegMap(map, -1);

    const struct {
        int32_t kind, addr;
    } cases[] = {{1000, 90}, {1001, 92}, {1002, 94}, {1003, 96}, {1004, 98}, {1005, 0}, {1022, 0},
                 {1025, 0},  {1050, 0},  {0, 0},     {999, 0},   {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetMBCfgRegAddr(map, c.kind), c.addr) << c.kind;
    EXPECT_EQ(map.MBCfg[98].CfgRegName, "Lock");
    EXPECT_EQ(map.MBCfg[98].CfgSize, 1);
    EXPECT_EQ(map.MBCfg[40].Typ, 0);
    // A reset slot loses its kind but keeps its own number as the address.
    EXPECT_EQ(map.MBCfg[40].CfgAddr, 40);
    EXPECT_EQ(map.AppVariant, -1);
    EXPECT_EQ(map.AppVersionMax, -1);
    EXPECT_TRUE(map.MBObjWrCfg);
    EXPECT_FALSE(map.MBObjRdCfgFull || map.MBObjRdCfgOld || map.MBObjWrState || map.MBObjRdState);
    EXPECT_EQ(map.MBObj[3].Count, 0);
    EXPECT_EQ(map.MBObj[3].Typ, 3);
    EXPECT_EQ(map.MBObj[3].DSObjName, "?");
    EXPECT_EQ(map.GetDSZ9OTUsedMask(0), 0u);
}

// The object count is set to 3 for each type before every case, so a count of 0 afterwards can
// come only from the call under test.
TEST(GatixCfgRegMapTest, ClearResetsTheHeaderOnlyForZeroOrBelowAndObjectsByNumber) {
    TZ9GatixCfgRegMap map;
    const auto fill = [&] {
        map.AppVariant = 12;
        for (int32_t t = 1; t <= kGatixObjTypeMax; ++t) map.MBObj[static_cast<size_t>(t)].Count = 3;
    };
    // -1 clears the header and all types, 0 the header alone, and 5 or 19 just that type. 20
    // changes nothing, whereas 21 clears all types yet keeps the header, so the two values past
    // the last type must not be treated alike.
    const struct {
        int32_t nObj;
        bool header;
        int32_t clearedTypes;  // 0 none, -1 all, else that one
    } cases[] = {{-1, true, -1}, {0, true, 0}, {5, false, 5}, {19, false, 19}, {20, false, 0}, {21, false, -1}};
    for (const auto& c : cases) {
        fill();
        ClearCfgRegMap(map, c.nObj);
        EXPECT_EQ(map.AppVariant, c.header ? -1 : 12) << c.nObj;
        for (int32_t t = 1; t <= kGatixObjTypeMax; ++t) {
            const bool cleared = c.clearedTypes == -1 || c.clearedTypes == t;
            EXPECT_EQ(map.MBObj[static_cast<size_t>(t)].Count, cleared ? 0 : 3) << c.nObj << " type " << t;
        }
    }
}

TEST(GatixCfgRegMapTest, FixedRegistersByKindOrByAddress) {
    TZ9GatixCfgRegMap map;
    // Address -1 asks for the built-in definition of the kind. It supplies address 70, the name
    // and size 2, overriding the name "ignored" and the size 1 passed here.
    SetMBCfgReg(map, -1, 1, 1022, "ignored", false);
    EXPECT_EQ(GetMBCfgRegAddr(map, 1022), 70);
    EXPECT_EQ(map.MBCfg[70].CfgRegName, "Vbatt");
    EXPECT_EQ(map.MBCfg[70].CfgSize, 2);
    EXPECT_TRUE(map.MBCfg[70].ReadOnly);

    // Declared a second time at a lower address: the lower address wins.
    SetMBCfgReg(map, 40, 2, 1022, "", true);
    // Slot 70 still holds kind 1022 as well; the look-up settles the duplicate by address and not
    // by the order of declaration.
    EXPECT_EQ(GetMBCfgRegAddr(map, 1022), 40);

    SetMBCfgReg(map, -1, 1, 1021, "", true);
    EXPECT_EQ(map.MBCfg[93].CfgRegName, "Korvalen_restart");
    EXPECT_FALSE(map.MBCfg[93].ReadOnly);

    // No built-in definition, an address outside 0..99, an address 0 or a size 0: no register.
    SetMBCfgReg(map, -1, 1, 1014, "", true);
    SetMBCfgReg(map, 100, 1, 1030, "", true);
    // The two extremes check that the range is tested before the address is used as an index into
    // the hundred slots.
    SetMBCfgReg(map, INT32_MAX, 1, 1031, "", true);
    SetMBCfgReg(map, INT32_MIN, 1, 1032, "", true);
    SetMBCfgReg(map, 0, 1, 1033, "", true);
    SetMBCfgReg(map, 20, 0, 1034, "", true);
    for (int32_t kind : {1014, 1030, 1031, 1032, 1033, 1034}) EXPECT_EQ(GetMBCfgRegAddr(map, kind), 0) << kind;
}

// Size 3 declares kinds 1050, 1051 and 1052 at addresses 50, 51 and 52 and leaves 1053 at 0. A
// size outside 1 to 11 is taken as 11, which covers 0, negative values and both integer limits.
TEST(GatixCfgRegMapTest, ObjectCountShorthandDeclaresAsManyCountKindsAsItsSize) {
    const struct {
        int32_t size, declared;
    } cases[] = {{1, 1}, {3, 3}, {11, 11}, {0, 11}, {-5, 11}, {12, 11}, {INT32_MAX, 11}, {INT32_MIN, 11}};
    for (const auto& c : cases) {
        TZ9GatixCfgRegMap map;
        SetMBCfgReg(map, -1, c.size, 1025, "", true);
        for (int32_t i = 0; i < 11; ++i) {
            EXPECT_EQ(GetMBCfgRegAddr(map, 1050 + i), i < c.declared ? 50 + i : 0) << c.size << " kind " << 1050 + i;
        }
        // 1061 would be the twelfth count kind; it checks that the largest case stops at address
        // 60.
        EXPECT_EQ(GetMBCfgRegAddr(map, 1061), 0);
    }
    TZ9GatixCfgRegMap map;
    SetMBCfgReg(map, -1, 0, 1025, "", true);
    EXPECT_EQ(map.MBCfg[50].CfgRegName, "number_Z9R8_Relay");
    EXPECT_EQ(map.MBCfg[60].CfgRegName, "number_Z9T_DataInt");
}

// Type 3 with eight objects: configuration blocks from 1000 every 20 registers, data blocks from
// 3000 every 6. Object 7 thus has its configuration at 1000 + 7 * 20 = 1140 and its data at 3000 +
// 7 * 6 = 3042.
TZ9GatixCfgRegMap DimmerMap() { return MapWithType(3, 8, 1000, 20, 3000, 6); }

TEST(GatixCfgRegMapTest, ObjectBlockLookUps) {
    const TZ9GatixCfgRegMap map = DimmerMap();
    EXPECT_EQ(GetMBObjCfgAddr(map, 3, 0), 1000);
    EXPECT_EQ(GetMBObjCfgAddr(map, 3, 7), 1140);
    EXPECT_EQ(GetMBObjCfgAddr(map, 3, 8), 0);
    EXPECT_EQ(GetMBObjCfgAddr(map, 3, -1), 0);
    EXPECT_EQ(GetMBObjDataAddr(map, 3, 7), 3042);
    EXPECT_EQ(GetMBObjDataAddr(map, 3, 8), 0);
    for (int32_t type : {0, 2, 20, -1, INT32_MAX}) {
        EXPECT_EQ(GetMBObjCfgAddr(map, type, 0), 0) << type;
        EXPECT_EQ(GetMBObjIndexByAddr(map, type, 1000), -1) << type;
    }

    // byAddr accepts an address inside a block, byCfgAddr just the block's first register: 1159
    // belongs to object 7 for the former and gives -1 for the latter. 1160 would be object 8 of
    // eight. The table also pins 981 as object 0, in line with -19 / 20 being 0 in integer
    // division, while 980 gives -1.
    const struct {
        int32_t addr, byAddr, byCfgAddr;
    } cases[] = {{1000, 0, 0},  {1019, 0, -1}, {1020, 1, 1},    {1140, 7, 7},           {1159, 7, -1},
                 {1160, -1, -1}, {981, 0, -1},  {980, -1, -1}, {500, -1, -1}, {INT32_MAX, -1, -1},   {INT32_MIN, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetMBObjIndexByAddr(map, 3, c.addr), c.byAddr) << c.addr;
        EXPECT_EQ(GetMBObjIndexByCfgAddr(map, 3, c.addr), c.byCfgAddr) << c.addr;
    }
}

TEST(GatixCfgRegMapTest, LookUpsNeedAPositiveCountOffsetAndStep) {
    // Pointers to members let one loop spoil one field at a time in a fresh map, so each of the
    // three is shown to be enough on its own to stop the look-ups.
    for (auto field : {&TZ9GatixMBECfg::Count, &TZ9GatixMBECfg::ConfigOffset, &TZ9GatixMBECfg::ConfigStep}) {
        for (int32_t bad : {0, -20}) {
            TZ9GatixCfgRegMap map = DimmerMap();
            map.MBObj[3].*field = bad;
            EXPECT_EQ(GetMBObjCfgAddr(map, 3, 0), 0);
            EXPECT_EQ(GetMBObjIndexByAddr(map, 3, 1000), -1);
            EXPECT_EQ(GetMBObjIndexByCfgAddr(map, 3, 1000), -1);
        }
    }
    TZ9GatixCfgRegMap map = DimmerMap();
    // A data step of 0 disables the data address alone; the configuration look-up has its own
    // offset and step and goes on working.
    map.MBObj[3].DataStep = 0;
    EXPECT_EQ(GetMBObjDataAddr(map, 3, 0), 0);
    EXPECT_EQ(GetMBObjCfgAddr(map, 3, 0), 1000);
}

TEST(GatixCfgRegMapTest, HugeOffsetsAndStepsGiveNoAddressInsteadOfOverflowing) {
    TZ9GatixCfgRegMap map = MapWithType(1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX - 1, 1);
    TZ9GatixMBECfg& obj = map.MBObj[1];
    // Object 0 needs no multiplication result above the limit, so INT32_MAX is a valid answer;
    // object 1 would need twice that, and the result is 0 instead of a wrapped address. The data
    // block reaches the limit exactly at object 1.
    EXPECT_EQ(GetMBObjCfgAddr(map, 1, 0), INT32_MAX);
    EXPECT_EQ(GetMBObjCfgAddr(map, 1, 1), 0);
    EXPECT_EQ(GetMBObjCfgAddr(map, 1, INT32_MAX - 1), 0);
    EXPECT_EQ(GetMBObjDataAddr(map, 1, 1), INT32_MAX);
    EXPECT_EQ(GetMBObjDataAddr(map, 1, 2), 0);
    EXPECT_EQ(GetMBObjIndexByAddr(map, 1, INT32_MAX), 0);
    EXPECT_EQ(GetMBObjIndexByCfgAddr(map, 1, INT32_MAX), 0);
    EXPECT_EQ(GetMBObjIndexByAddr(map, 1, INT32_MIN), -1);
    // With step 1, the distance INT32_MIN - INT32_MAX is -4294967295, which cut to 32 bits would
    // be 1 and look like a valid object. The expected -1 therefore needs wider arithmetic.
    obj.ConfigStep = 1;
    EXPECT_EQ(GetMBObjIndexByAddr(map, 1, INT32_MIN), -1);
}

TEST(GatixCfgRegMapTest, ValidityCodesFollowTheSupportedFormats) {
    // The map format decides first: above 3 the code is -1 whatever the other version says. With a
    // supported format, a configuration version above 2023040300 gives 0, and otherwise 1.
    const struct {
        int32_t mapVersion, cfgVersion, code;
    } cases[] = {{0, 0, 1}, {3, 2023040300, 1}, {4, 0, -1}, {3, 2023040301, 0}, {4, 2023040301, -1}};
    for (const auto& c : cases) {
        TZ9GatixCfgRegMap map;
        map.MapVersionMin = c.mapVersion;
        map.MBCfgVersionMin = c.cfgVersion;
        EXPECT_EQ(map.CfgRegMapValidCode(), c.code) << c.mapVersion << "/" << c.cfgVersion;
        EXPECT_EQ(map.MapVersionIsValid(), c.mapVersion <= 3);
        EXPECT_EQ(map.MBCfgVersionIsValid(), c.cfgVersion <= 2023040300);
    }

    TZ9GatixCfgRegMap map;
    map.AppVariant = 12;
    map.AppVersionMin = 10;
    map.AppVersionMax = 19;
    map.MBCfgVersionMin = 2023040301;
    // Both ends of the version range 10 to 19 are included. In range, the answer is the map's own
    // validity code, 0 here because of the newer configuration version, and not a plain yes.
    EXPECT_EQ(map.VarVerValidCode(12, 10), 0);
    EXPECT_EQ(map.VarVerValidCode(12, 19), 0);
    EXPECT_EQ(map.VarVerValidCode(12, 9), -1);
    EXPECT_EQ(map.VarVerValidCode(12, 20), -1);
    EXPECT_EQ(map.VarVerValidCode(13, 15), -1);
}

// Bit n stands for type n and needs a positive Count and a non-zero Typ, so types 5 and 7 drop
// out. Types 1 and 19 give 0x80002. An argument of 0 applies no filter; another value is ANDed in,
// which removes bit 19 in the last check.
TEST(GatixCfgRegMapTest, UsedTypeMaskHasABitPerPresentType) {
    TZ9GatixCfgRegMap map;
    map.MBObj[1].Count = 4;
    map.MBObj[19].Count = 1;
    map.MBObj[5].Count = 2;
    map.MBObj[5].Typ = 0;
    map.MBObj[7].Count = -1;
    EXPECT_EQ(map.GetDSZ9OTUsedMask(0), (1u << 1) | (1u << 19));
    EXPECT_EQ(map.GetDSZ9OTUsedMask(0xFFFFFF & ~(1u << 19)), 1u << 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
