// The DALI application controller of a device: channel maps, DALI channels, assignments of
// groups and short addresses, the power-on word, the configuration shadow and the lamp errors.
#include "core/devices/dali_ac.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/core/devices/dali/dali_ac_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Builds the controller object's 16 bytes. Byte 6 has one bit for each active channel. Byte 7
// holds the channel count in its low bits and the map index in its top two, so map 1 is 0x40. A
// count of 0 gives four channels in the tests below.
std::vector<uint8_t> AcConfig(uint8_t active, uint8_t channelsAndMap) {
    std::vector<uint8_t> c(16, 0);
    c[6] = active;
    c[7] = channelsAndMap;
    return c;
}

// A 16-record GC table at 16 and a 64-record CG table behind it, all empty.
std::vector<uint8_t> FullTables() { return Mem6Image(176, {{8, {16, 0x0F, 48, 0x3F}}}); }

// Writes low byte first and does not check the range, so the image must already reach at + 1.
void PutWord(std::vector<uint8_t>& m, size_t at, uint16_t w) {
    m[at] = static_cast<uint8_t>(w);
    m[at + 1] = static_cast<uint8_t>(w >> 8);
}
// The offsets of PutGroup and PutGear are those of FullTables: 16 group words from 16 end at 48,
// where the gear words start. An image with another layout must use PutWord with its own offsets.
void PutGroup(std::vector<uint8_t>& m, int g, uint16_t w) { PutWord(m, 16 + 2 * static_cast<size_t>(g), w); }
void PutGear(std::vector<uint8_t>& m, int a, uint16_t w) { PutWord(m, 48 + 2 * static_cast<size_t>(a), w); }

// Object 1 gets the controller's first byte, 0x08, so a walk from object 0 stops there and counts
// one application object instead of three. The checks after that edit build new TDALIAC objects,
// so they see the result of a new walk. A shadow state of -1 means that no shadow has been taken
// yet.
TEST(DaliAC, CreationCountsObjectsUpToTheController) {
    auto e = MakeDaliDevice(DaliDeviceSpec().Apps(3));
    TDALIAC ac(e.get());
    EXPECT_EQ(ac.DaliACObject, ACObject(*e));
    EXPECT_EQ(ac.AppObjCount, 3);
    e->ObjectOfIndex(1)->MemConfig[0] = 0x08;  // the first controller ends the walk
    EXPECT_EQ(TDALIAC(e.get()).DaliACObject, e->ObjectOfIndex(1));
    EXPECT_EQ(TDALIAC(e.get()).AppObjCount, 1);
    EXPECT_FALSE(ac.IsDeviceLR);
    EXPECT_EQ(ac.ShadowDaliAcMemState, -1);
    EXPECT_TRUE(ac.IsDaliDevice(2));

    // Without a controller object the element still passes the check at 1 but fails it at 2 and 4.
    // HasDaliACObj takes a null pointer and answers false.
    auto plain = MakeDaliDevice(DaliDeviceSpec().Apps(2).WithAC(false));
    TDALIAC none(plain.get());
    EXPECT_FALSE(TDALIAC::HasDaliACObj(&none));
    EXPECT_FALSE(TDALIAC::HasDaliACObj(nullptr));
    EXPECT_TRUE(none.IsDaliDevice(1));
    EXPECT_FALSE(none.IsDaliDevice(2));
    EXPECT_FALSE(none.IsDaliDevice(4));
}

// Each word pairs two application channels of one DALI channel: 0x80 plus a number in the low
// byte, 0xC0 plus a number in the high byte. With map 1, 0xC180 joins 0 and 1 on channel 0, and
// 0xC382 joins 2 and 3 on channel 1. Map 2 pairs 0 with 2 and 1 with 3. A word of 0 means that the
// device has no such channel under that map.
TEST(DaliAC, ChannelMapsByFamilyAndFirmware) {
    struct Case {
        int32_t id;
        int32_t fw;
        uint8_t map;
        std::vector<uint32_t> words;  // channels 0..3
        bool dt8;
    };
    // The second and third rows differ in firmware alone: at 0x515 the map index is ignored, the
    // high bytes are gone and DT8 is off.
    const Case cases[] = {
        {0x3B0000, 0x516, 0, {0xC080, 0xC181, 0xC282, 0xC383}, true},
        {0x3B0000, 0x516, 1, {0xC180, 0xC382, 0, 0}, true},
        {0x3B0000, 0x515, 1, {0x80, 0x81, 0x82, 0x83}, false},
        {0x3A0000, 0x600, 2, {0xC280, 0xC381, 0, 0}, false},
        {0x320000, 0x516, 0, {0x80, 0x81, 0x82, 0x83}, false},
        {0x390000, 0x516, 0, {0xC080, 0xC181, 0, 0}, false},
        {0x330000, 0x516, 2, {0xC280, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        auto e = MakeDaliDevice(DaliDeviceSpec().Id(c.id).Fw(c.fw).AcCfg(AcConfig(0x0F, static_cast<uint8_t>(c.map << 6))));
        TDALIAC ac(e.get());
        for (int32_t d = 0; d < 4; ++d)
            EXPECT_EQ(ac.GetDimmAppCh(d, 0), c.words[static_cast<size_t>(d)]) << std::hex << c.id << " map " << int(c.map) << " ch " << d;
        EXPECT_EQ(ac.IsDeviceWithDT8, c.dt8) << std::hex << c.id;
    }

    // The first object's type byte is set before TDALIAC is built, since the checks read what the
    // constructor worked out from it.
    auto lr = MakeDaliDevice(DaliDeviceSpec().Apps(1));
    lr->Objects->MemConfig[0] = 20;
    TDALIAC ac(lr.get());
    EXPECT_TRUE(ac.IsDeviceLR);
    EXPECT_EQ(ac.DaliACDDMap[1][2], 0x92);
}

// Map 1 puts application channels 0 and 1 on DALI channel 0, and 2 and 3 on channel 1. 0x81 is not
// in the map as such, only as 0xC1, so it is found just when the second argument is true. 0x01
// lacks bit 7 and is refused either way.
TEST(DaliAC, ChannelOfAnApplicationChannel) {
    auto e = MakeDaliDevice(DaliDeviceSpec().Id(0x3B0000).Fw(0x516).AcCfg(AcConfig(0x0F, 0x40)));
    TDALIAC ac(e.get());
    EXPECT_EQ(ac.GetDimmOfAppCh(0xC1, false), 0);
    EXPECT_EQ(ac.GetDimmOfAppCh(0x81, false), -1);
    EXPECT_EQ(ac.GetDimmOfAppCh(0x81, true), 0);
    EXPECT_EQ(ac.GetDimmOfAppCh(0x82, false), 1);
    EXPECT_EQ(ac.GetDimmOfAppCh(0x01, true), -1);
    EXPECT_EQ(ac.GetDimmAppCh(1, 1), 0x82u);
    EXPECT_EQ(ac.GetDimmAppCh(1, 2), 0xC3u);
    EXPECT_EQ(ac.GetDimmAppCh(1, 3), 0xC300u);
    // In these masks the 0x80 channels use bits 0 up and the 0xC0 channels bits 16 up. Channel 0
    // has 0x80 and 0xC1, which gives bit 0 and bit 17, or 0x020001. The reverse call turns bits 2
    // and 19 into channel 1, mask 0x2.
    EXPECT_EQ(ac.GetDimmAppChMask(0, false), 0x020001u);
    EXPECT_EQ(ac.GetDimmAppChMaskAll(false), 0x0A0005u);
    EXPECT_EQ(ac.GetDimmMaskOfAppChMask(0x080004), 0x2u);
    // The 1 passed in is kept in the result: 0x93 adds bit 8 + 3 = 11, while 0x88 adds nothing.
    EXPECT_EQ(TDALIAC::AppChToMask(0x93, 1), 0x0801u);
    EXPECT_EQ(TDALIAC::AppChToMask(0x88, 1), 1u);
}

// The active mask 0x0B has a gap at channel 2, so the count of active channels is 2: it stops at
// the first inactive one. CompareDDActive returns two differences with the wanted mask: the high
// byte has wanted but inactive channels, 0x07 & ~0x0B = 0x04, and the low byte active but unwanted
// ones, 0x0B & ~0x07 = 0x08.
TEST(DaliAC, ActiveChannels) {
    auto e = MakeDaliDevice(DaliDeviceSpec().AcCfg(AcConfig(0x0B, 0x00)));
    TTOLKObject* obj = ACObject(*e);
    obj->MemConfigState = msRead;
    TDALIAC ac(e.get());
    EXPECT_EQ(ac.GetNumOfDDimm(), 4);
    EXPECT_EQ(ac.GetNumOfDDActive(), 2);
    EXPECT_EQ(ac.CompareDDActive(0x07), 0x0408u);

    EXPECT_EQ(ac.SetDDActive(0, 1), 1);  // already active, still marked
    EXPECT_EQ(obj->MemConfigState, 16);
    EXPECT_EQ(obj->MemConfig[6], 0x0B);
    // The state goes back to msRead before a call that must not write, because a write leaves 16
    // there and would hide the difference.
    obj->MemConfigState = msRead;
    EXPECT_EQ(ac.SetDDActive(4, 1), 0);
    EXPECT_EQ(obj->MemConfigState, msRead);

    ac.SetNumOfDDActive(3);
    EXPECT_EQ(obj->MemConfig[6], 0x07);
    EXPECT_TRUE(ac.IsValidDDIndex(2, true));
    EXPECT_FALSE(ac.IsValidDDIndex(3, true));

    obj->MemConfigState = msRead;
    ac.SetDDMap(0);  // same map: nothing to write
    EXPECT_EQ(obj->MemConfigState, msRead);
    // An index past the last map is limited to 3, not masked: 9 & 3 would give 1.
    ac.SetDDMap(9);
    EXPECT_EQ(ac.GetDDMapIndex(), 3);

    auto single = MakeDaliDevice(DaliDeviceSpec().Id(0x9E3000).AcCfg(AcConfig(0x0B, 0x00)));
    TDALIAC one(single.get());  // a device of this kind serves one channel whatever it has
    EXPECT_EQ(one.GetNumOfDDimm(), 4);
    EXPECT_EQ(one.GetNumOfDDimmFix(), 1);
    EXPECT_EQ(one.CompareDDActive(0x00), 0x01u);
    EXPECT_FALSE(one.IsValidDDIndex(1, false));

    obj->MemConfig[7] = 0x0C;  // twelve channels claimed: only eight exist
    EXPECT_EQ(ac.GetNumOfDDimm(), 8);
    EXPECT_EQ(ac.SetDDActive(7, 1), 1);
    EXPECT_EQ(ac.SetDDActive(8, 1), 0);
}

// A result packs up to four command addresses, the first in the lowest byte, with 0xFF in unused
// places. Group g is 0x80 + 2g and short address a is 2a, so G1, G4 and A3 give 0x82, 0x88 and
// 0x06. Groups come before gear. With the last argument true only the first one is returned.
TEST(DaliAC, GroupsAndAddressesOfAMaster) {
    std::vector<uint8_t> m = FullTables();
    const uint16_t master = 0x05A3;  // remote master 2, its channel 3
    PutGroup(m, 1, master);
    PutGroup(m, 4, master | 0x40);  // the lock bit does not tell masters apart
    PutGroup(m, 6, master & 0xFF7F);  // not valid
    PutGear(m, 3, master);
    auto e = MakeDaliDevice();
    SetMem6(*e, m);
    TDALIAC ac(e.get());
    EXPECT_EQ(ac.GetAssignedCmdAddr(master, 0, false), 0xFF068882u);
    EXPECT_EQ(ac.GetAssignedCmdAddr(master, 0, true), 0xFFFFFF82u);
    EXPECT_EQ(ac.GetAssignedCmdAddr(0x5A4, 0xA1, false), 0xFFFFFFFFu);

    // A10, 2 * 10 = 0x14, takes the last free place; A11 and A12 no longer fit.
    for (int a = 10; a < 13; ++a) PutGear(m, a, master);
    SetMem6(*e, m);
    EXPECT_EQ(ac.GetAssignedCmdAddr(master, 0, false), 0x14068882u);  // four at most
}

// The tables here are small: four group records at 16 and eight gear records at 24, hence PutWord
// with explicit offsets. The new list replaces the old one: G2 is released, G3 gets the master's
// word 0xA1, and the direct assignment of A5 is cleared from 0xE1 to 0xC0.
TEST(DaliAC, ChangingAMastersGroups) {
    std::vector<uint8_t> m = Mem6Image(80, {{8, {16, 3, 24, 7}}});
    PutWord(m, 16 + 4, 0x00A1);   // G2
    PutWord(m, 24 + 10, 0x00E1);  // A5 direct, locked
    auto e = MakeDaliDevice();
    SetMem6(*e, m);
    TDALIAC ac(e.get());
    // G3 and G20 (0xA8): the table has no group 20.
    EXPECT_EQ(ac.ChangeAssignedCmdAddr(0xA1, 0xFFFFA886, false), 0xFFFFFF86u);
    EXPECT_EQ(ac.GetCGConfigData(kCGTableGC, 2, 0xFFFF), 0u);
    EXPECT_EQ(ac.GetCGConfigData(kCGTableGC, 3, 0xFFFF), 0xA1u);
    EXPECT_EQ(ac.GetCGConfigData(kCGTableConfig, 5, 0xFFFF), 0xC0u);  // known and locked stay
    // Byte 9 holds the last group index, 3 at the start. Growing the table to reach G20 would need
    // at least 0x14, which has bit 4 set.
    EXPECT_EQ(e->MemType6.Mem[9] & 0x30, 0);

    // Channel 1 has the local ID 0xA1, so this changes the same master by its channel number. G5
    // is 0x80 + 2 * 5 = 0x8A, and 0xFFFFFFFF as the group leaves the channel with none.
    EXPECT_EQ(ac.ChangeAssignedGroup(1, 5, false), 0xFFFFFF8Au);
    EXPECT_EQ(ac.ChangeAssignedGroup(1, 0xFFFFFFFF, false), 0xFFFFFFFFu);
}

// Groups for the channels without one are counted on from channel 0's G14: channel 1 gets G15, or
// 0x9E, and channel 3 would need G17 and stays without. The table keeps its 16 records, yet all
// four asked channels become active.
TEST(DaliAC, MissingGroupsComeFromChannelZeroAndStopAtG15) {
    std::vector<uint8_t> m = FullTables();
    PutGroup(m, 14, 0x00A0);
    auto e = MakeDaliDevice(DaliDeviceSpec().AcCfg(AcConfig(0x01, 0x00)));
    SetMem6(*e, m);
    TDALIAC ac(e.get());
    EXPECT_EQ(ac.CheckAssignedCmdAddr(0x0F, false), -1);
    EXPECT_EQ(ac.GetAssignedCmdAddr(0, 0xA1, true), 0xFFFFFF9Eu);
    EXPECT_EQ(ac.GetAssignedCmdAddr(0, 0xA3, false), 0xFFFFFFFFu);
    EXPECT_EQ(e->MemType6.Mem[9], 0x0F);
    EXPECT_EQ(ac.GCCount, 16);
    EXPECT_EQ(ACObject(*e)->MemConfig[6], 0x0F);

    // With true the active mask becomes exactly the one asked for, so channels 0, 2 and 3 are
    // switched off.
    ac.CheckAssignedCmdAddr(0x02, true);
    EXPECT_EQ(ACObject(*e)->MemConfig[6], 0x02);
}

// Only channel 0 is active. Addresses are command addresses, so 2 is A1 and 0x84 is G2.
TEST(DaliAC, LocalChannelOfAnAddress) {
    std::vector<uint8_t> m = FullTables();
    PutGear(m, 0, 0x00A1);  // A0 direct on channel 1
    PutGear(m, 1, 0x0085);  // A1 through G2
    PutGroup(m, 2, 0x00A0);
    PutGear(m, 2, 0x01A0);  // A2 on a remote master
    PutGear(m, 3, 0x0021);  // A3 unknown
    auto e = MakeDaliDevice(DaliDeviceSpec().AcCfg(AcConfig(0x01, 0x00)));
    SetMem6(*e, m);
    TDALIAC ac(e.get());
    struct Case {
        int32_t addr;
        bool asLocalID;
        bool onlyEnabled;
        int32_t expected;
    };
    // Not found is -1 when a channel is asked for but 0 when a local ID is, as the rows for A0
    // show. A1 leads to channel 0 through G2's record. 0xA0 would be G16, past the table, and 300
    // does not fit in a byte.
    const Case cases[] = {
        {0, false, false, 1}, {0, true, false, 0xA1}, {0, false, true, -1}, {0, true, true, 0},
        {2, false, true, 0},  {0x84, false, false, 0}, {4, false, false, -1}, {6, false, false, -1},
        {0xA0, false, false, -1}, {300, false, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ac.GetLocalIDbyAddr(c.addr, c.asLocalID, c.onlyEnabled), c.expected) << c.addr << c.asLocalID << c.onlyEnabled;
    // With true only gear on an active local channel counts, which is A1. With false the remote A2
    // and A0 on the inactive channel count as well, but not A3, whose bit 7 is clear.
    EXPECT_EQ(ac.GetNumOfKnownCG(true), 1);
    EXPECT_EQ(ac.GetNumOfKnownCG(false), 3);

    // Channel 0: active, on G2, level of object 0 whose configuration byte 1 has bit 7.
    EXPECT_EQ(ac.GetDimmConfig(0, 0), 0xC0000484u);
    // The top byte is 0x40 plus the channel number, with 0x80 added when the channel is active:
    // 0x41 here, 0xC2 for channel 2 once it is active. The low byte is the command address, and
    // 0xFE stands for none because 0x00 is A0.
    EXPECT_EQ(ac.GetDimmConfig(1, 0), 0x41000000u);  // on A0
    EXPECT_EQ(ac.GetDimmConfig(2, 0), 0x420000FEu);  // no command address
    ACObject(*e)->MemConfig[6] = 0x05;
    EXPECT_EQ(ac.GetDimmConfig(2, 1), 0xC20000FFu);
    ACObject(*e)->MemConfig[6] = 0x01;
    EXPECT_EQ(ac.GetDimmConfig(1, 1), 0u);
    e->ObjectOfIndex(1)->MemConfig[1] = 0;
    EXPECT_EQ(ac.GetDimmConfig(1, 2), 0u);
    EXPECT_EQ(ac.GetDimmConfig(4, 0), 0u);
}

// Two channels exist, so channel 2 has no default group. With true the default is 64 higher, 1 +
// 64 = 65. For 0x320000 the defaults start at G4, so channel 1 has G5 and G5 leads back to channel
// 1.
TEST(DaliAC, DefaultGroups) {
    auto e = MakeDaliDevice(DaliDeviceSpec().AcCfg(AcConfig(0x03, 0x02)));
    SetMem6(*e, FullTables());
    TDALIAC ac(e.get());
    EXPECT_EQ(ac.DefaultAssignedGroup(1, false), 1);
    EXPECT_EQ(ac.DefaultAssignedGroup(1, true), 65);
    EXPECT_EQ(ac.DefaultAssignedGroup(2, false), -1);
    EXPECT_EQ(ac.DefaultAssignedDDimm(1), 1);
    EXPECT_EQ(ac.DefaultAssignedDDimm(2), -2);
    EXPECT_TRUE(ac.ChangeAssignedGroupAvailable(1, false));
    ac.ChangeAssignedGroup(1, 1, false);
    EXPECT_FALSE(ac.ChangeAssignedGroupAvailable(1, false));  // already there

    auto f32 = MakeDaliDevice(DaliDeviceSpec().Id(0x320000).AcCfg(AcConfig(0x03, 0x02)));
    TDALIAC ac32(f32.get());
    EXPECT_EQ(ac32.DefaultAssignedGroup(1, false), 5);
    EXPECT_EQ(ac32.DefaultAssignedDDimm(5), 1);
    EXPECT_TRUE(ac32.ChangeAssignedGroupAvailable(9, false));
    EXPECT_FALSE(ac32.ChangeAssignedGroupAvailable(9, true));
}

// Without a controller object each channel has two bytes in the element's memory, from byte 8 + 2
// * channel: the active flag, then the command address. Channel 1 is at 10 and 11, with 0x86 for
// G3. The inactive channel 2 is reported without its address, and a search for A4 among enabled
// channels finds nothing.
TEST(DaliAC, ChannelsKeptInTheElementConfiguration) {
    std::vector<uint8_t> cfg(16, 0);
    cfg[10] = 0x80;  // channel 1 active on G3
    cfg[11] = 0x86;
    cfg[13] = 0x08;  // channel 2 inactive on A4
    auto e = MakeDaliDevice(DaliDeviceSpec().WithAC(false).ElementCfg(cfg));
    TDALIAC ac(e.get());
    EXPECT_EQ(ac.GetAssignedCmdAddr(0, 0xA1, true), 0xFFFFFF86u);
    EXPECT_EQ(ac.GetAssignedCmdAddr(0, 0xA2, true), 0xFFFFFFFFu);
    EXPECT_TRUE(ac.IsDDActive(1));
    EXPECT_FALSE(ac.IsDDActive(2));
    EXPECT_EQ(ac.GetLocalIDbyAddr(0x86, false, true), 1);
    EXPECT_EQ(ac.GetLocalIDbyAddr(0x08, false, true), -1);
    EXPECT_EQ(ac.GetDimmOfAppCh(0x83, false), 3);
    EXPECT_EQ(ac.GetDimmAppCh(2, 0), 0x82u);
    EXPECT_EQ(ac.GetPOnConfig(), 0u);
    EXPECT_EQ(ac.CheckAssignedCmdAddr(0xFF, true), -1);
    EXPECT_EQ(ac.GetDaliDrvVersion(), 0);
}

// The power-on word lies low byte first in bytes 8 and 9. The shadow starts with its length, 16,
// and restoring writes back just that many bytes and the recorded state, so byte 19 of the longer
// memory keeps its 0x77.
TEST(DaliAC, PowerOnWordAndShadow) {
    auto e = MakeDaliDevice();
    TTOLKObject* obj = ACObject(*e);
    obj->MemConfigState = msRead;
    TDALIAC ac(e.get());
    ac.ShadowDaliAcCfgCreate();
    EXPECT_EQ(ac.ShadowDaliAcMemState, msRead);
    EXPECT_EQ(ac.ShadowDaliAcCfg[0], 16);

    ac.SetPOnConfig(0x8123);
    EXPECT_EQ(obj->MemConfig[8], 0x23);
    EXPECT_EQ(obj->MemConfig[9], 0x81);
    EXPECT_EQ(ac.GetPOnConfig(), 0x8123u);
    EXPECT_EQ(obj->MemConfigState, 16);

    obj->MemConfig.resize(20, 0x77);  // a read since the shadow was taken made it longer
    ac.ShadowDaliAcCfgRestore();
    EXPECT_EQ(ac.GetPOnConfig(), 0u);
    EXPECT_EQ(obj->MemConfigState, msRead);
    EXPECT_EQ(obj->MemConfig[0], 0x08);
    EXPECT_EQ(obj->MemConfig[19], 0x77);

    obj->MemConfigState = 0;
    ac.ShadowDaliAcCfgCreate();
    ac.SetPOnConfig(0x0101);
    ac.ShadowDaliAcCfgRestore();  // no state recorded: nothing to go back to
    EXPECT_EQ(ac.GetPOnConfig(), 0x0101u);
}

// A0 to A9 alternate between channels 0 and 1, both active. The state image has eight bytes, with
// the error bits from byte 6 on, eight addresses to a byte: 0x01 there marks A0, and 0x82 in byte
// 7 marks A9 and A15.
class DaliLampErrors : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> m = FullTables();
        for (int a = 0; a < 10; ++a) PutGear(m, a, static_cast<uint16_t>(0xA0 + a % 2));
        PutGear(m, 10, 0x00A2);  // on an inactive channel
        SetMem6(*device, m);
        obj = ACObject(*device);
        obj->MemState = {0, 0, 0, 0, 0, 0, 0x01, 0x82};
        obj->MemStateTime = 46000.5;
        obj->MemStateState = msRead;
        ac = std::make_unique<TDALIAC>(device.get());
    }
    // Bytes 2 and 3 are the driver version, 6.05. Members are initialized in the order of
    // declaration, so this must stand before device, which is built from it. Destruction runs
    // backwards, so ac goes before the element it was given by raw pointer.
    std::vector<uint8_t> driver = {0, 0, 0x06, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::unique_ptr<TTOLKElement> device = MakeDaliDevice(DaliDeviceSpec().AcCfg(AcConfig(0x03, 0x02)).ElementCfg(driver));
    TTOLKObject* obj = nullptr;
    std::unique_ptr<TDALIAC> ac;
};

// A channel of -1 puts the mask of active channels, 0x03, into the command. The expected times fit
// 4400 plus 400 for each gear: 8400 for the 10 known ones and 30000 for 64. A return of 0 means
// that no scan was started. Each start leaves the state at 64, so the test sets msRead again
// before the next one.
TEST_F(DaliLampErrors, ScanCommandAndItsDuration) {
    EXPECT_EQ(ac->GetNumOfKnownCG(true), 10);
    EXPECT_EQ(ac->cmdCGErrStart(-1, 0), 8400);
    EXPECT_EQ(obj->CMD, (std::vector<uint8_t>{8, 0x80, 0x03, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(obj->MemStateState, 64);
    EXPECT_EQ(ac->cmdCGErrStart(0, 64), 0);  // the last state read is not complete
    obj->MemStateState = msRead;
    EXPECT_EQ(ac->cmdCGErrStart(0, 64), 30000);
    EXPECT_EQ(obj->CMD, (std::vector<uint8_t>{8, 0x80, 0x00, 64, 0, 0, 0, 0, 0}));
    obj->MemStateState = msRead;
    EXPECT_EQ(ac->cmdCGErrStart(0, 0x80), 4800);
    obj->MemStateState = msRead;
    device->MemConfig.Mem[3] = 0x04;  // driver 6.04
    EXPECT_EQ(ac->cmdCGErrStart(-1, 0), 0);
}

// The answers are 1 for an error, 0 for none and -1 when the image cannot tell. An address past
// the end of a valid image gives 0, not -1.
TEST_F(DaliLampErrors, ErrorBitsOfTheStateImage) {
    EXPECT_TRUE(ac->stIsRead(true));
    EXPECT_EQ(ac->stCGErr(0), 1);
    EXPECT_EQ(ac->stCGErr(9), 1);
    EXPECT_EQ(ac->stCGErr(15), 1);
    EXPECT_EQ(ac->stCGErr(1), 0);
    EXPECT_EQ(ac->stCGErr(20), 0);  // beyond the state image
    EXPECT_EQ(ac->stCGErr(64), 0);

    obj->MemState[0] = 0x10;  // only the base state is valid
    EXPECT_TRUE(ac->stIsRead(false));
    EXPECT_EQ(ac->stCGErr(0), -1);
    // Seven bytes are too short for a valid state, so even the set bits in byte 6 are not used.
    obj->MemState = {0, 0, 0, 0, 0, 0, 0xFF};
    obj->MemStateTime = 46000.5;
    EXPECT_FALSE(ac->stIsRead(false));
    EXPECT_EQ(ac->stCGErr(0), -1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
