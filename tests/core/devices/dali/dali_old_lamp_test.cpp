/*
 * Checks the older dialog's lamp records from storage to display: reset, the cache entry shared
 * with the newer lamps, the channel addresses, the group lists, the lamp tree and the engine's
 * record handling. Records 0 to 63 are lamps, 64 to 79 groups and 80 broadcast, and group g is bit
 * 8 + g in a record's masks. Cache tests write through one kind of record and read through
 * another, so they fix the stored format itself. The list tests work on plain records without a
 * device.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_channels.h"
#include "core/devices/dali/dali_old_engine.h"
#include "core/devices/dali/dali_old_lamp.h"
#include "core/devices/dali/dali_old_lamp_views.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// The older DALI dialog's lamp records: their cache entry beside the newer lamps, the channel
// addresses from the configuration memory, and what the group lists and the lamp tree show.

namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<TTOLKElement> OlderGateway(Bytes config) {
    return MakeDaliDevice(DaliDeviceSpec{}.Id(0x380000).Apps(2).WithAC(false).ElementCfg(std::move(config)));
}

// The channels' address bytes lie two apart, at 9 and 11. The length of 16 matters: the address
// test shows that 15 bytes are refused as a whole, even though both positions would still exist.
Bytes ChannelConfig(uint8_t address0, uint8_t address1) {
    Bytes cfg(16, 0);
    cfg[9] = address0;
    cfg[11] = address1;
    return cfg;
}

// An ordinary lamp is cleared completely, while a group record gets back its own bit, 0x100 << 5 =
// 0x2000 for group 5, and broadcast gets all sixteen bits 8-23. Both masks are set alike, so a
// fresh record has no pending change.
TEST(DaliOldLamp, ResetKeepsTheMembershipOfGroupsAndBroadcast) {
    TDaliOldLamp lamp;
    lamp.ShortAddr = 5;
    lamp.State = 3;
    lamp.Name = "x";
    lamp.Values[3] = 7;
    lamp.Reset(2);
    EXPECT_EQ(lamp.ShortAddr, 0);
    EXPECT_EQ(lamp.State, 0);
    EXPECT_TRUE(lamp.Name.empty());
    EXPECT_EQ(lamp.Values[3], 0);
    EXPECT_EQ(lamp.GroupsRead, 0u);
    lamp.Reset(64 + 5);
    EXPECT_EQ(lamp.Groups, 0x100u << 5);
    EXPECT_EQ(lamp.GroupsRead, 0x100u << 5);
    lamp.Reset(80);
    EXPECT_EQ(lamp.Groups, 0xFFFF00u);
}

// Both dialogs use the same entry, key -(100 + n), so each must read what the other wrote. What is
// saved is the known state: the groups read, not the wanted ones, and answers marked valid, not
// open requests.
TEST(DaliOldLamp, CacheEntryRoundTripsWithTheNewerLamps) {
    auto device = OlderGateway({});
    TDaliOldLamp old;
    old.Reset(4);
    old.ShortAddr = 9;
    old.State = TDaliOldLamp::kStateFound;
    old.GroupsRead = 0x0A00;
    old.Groups = 0x0B00;  // pending changes are not saved
    old.Name = "Kitchen";
    old.Values[161] = 200 | kDaliValValid;
    old.Values[162] = 5 | kDaliValReadRq;  // no answer known: not saved
    old.SaveToCache(*device);

    TDaliLamp newer(nullptr);
    newer.index = 4;
    ASSERT_GE(newer.LoadDataFromElement(device.get()), 0);
    EXPECT_EQ(newer.ShortAddr, 9);
    EXPECT_EQ(newer.Name, "Kitchen");
    EXPECT_EQ(newer.GroupsRead, 0x0A00u);
    EXPECT_EQ(newer.State(), 3);
    EXPECT_EQ(newer.Values[161], 200 | kDaliValValid);
    EXPECT_EQ(newer.Values[162], 0);

    // Written by the newer lamps (state in bits 24-27 and 28-30), read here.
    newer.index = 6;
    // The object still carries what it loaded as lamp 4, so each field is overwritten and the
    // values are cleared; otherwise the answer for 161 would end up in entry 6 too.
    newer.ShortAddr = 13;
    newer.ConfigState = 1;
    newer.GroupsRead = newer.Groups = 0x8000;
    newer.Name = "Hall";
    newer.Values.fill(0);
    newer.Values[153] = 6 | kDaliValValid;
    newer.SaveDataToElement(device.get());
    TDaliOldLamp back;
    back.Reset(6);
    ASSERT_TRUE(back.LoadFromCache(*device));
    EXPECT_EQ(back.ShortAddr, 13);
    EXPECT_EQ(back.State, TDaliOldLamp::kStateLost);
    EXPECT_EQ(back.Groups, 0x8000u);
    EXPECT_EQ(back.GroupsRead, 0x8000u);
    EXPECT_EQ(back.Name, "Hall");
    EXPECT_EQ(back.Values[153], 6 | kDaliValValid);

    // A lamp without address has its entry deleted.
    back.ShortAddr = 0;
    back.SaveToCache(*device);
    EXPECT_EQ(device->CfgPlus.Find(-106), nullptr);
}

TEST(DaliOldLamp, CacheTextWithoutMarkerIsAllName) {
    auto device = OlderGateway({});
    // Hex-like digits at the end of a name stay part of it unless the marker precedes them. In the
    // last text the pair A1 C8 is taken as code and answer, then zz is no hex number and parsing
    // stops, so the 01 after it is dropped while the name and the first answer are kept.
    const std::string cases[] = {"Desk 0402", "Desk\t #STATE=", "", "A\t #STATE=A1C8zz01"};
    const std::string names[] = {"Desk 0402", "Desk", "", "A"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        device->CfgPlus.SetValue(-100, 0x03000101, cases[i]);
        TDaliOldLamp lamp;
        lamp.Reset(0);
        ASSERT_TRUE(lamp.LoadFromCache(*device));
        EXPECT_EQ(lamp.Name, names[i]) << i;
        EXPECT_EQ(lamp.State, 3);
        EXPECT_EQ(lamp.Groups, 0x0100u);
        EXPECT_EQ(lamp.Values[0xA1], i == 3 ? 0xC8 | kDaliValValid : 0) << "a broken pair ends the values";
    }
}

TEST(DaliOldChannels, AddressesFromTheConfigurationMemory) {
    struct Case {
        Bytes config;
        bool channel1Enabled;
        int32_t da0, da1;
    };
    // Even bytes from 0x80 to 0x9E are group addresses, with the group at (byte - 0x80) / 2, and
    // the group's bit is added above the byte: 0x84 is group 2 and gives 0x84 | 0x400. 0xA0 lies
    // just past the range. A disabled second channel yields 0 whatever its byte says.
    const Case cases[] = {
        {ChannelConfig(0x80, 0x9E), true, 0x80 | 0x100, 0x9E | (0x100 << 15)},
        {ChannelConfig(0x84, 0x9E), false, 0x84 | (0x100 << 2), 0},
        {ChannelConfig(0x05, 0xA0), true, 0x05, 0xA0},  // not group addresses: unchanged
        {Bytes(15, 0x80), true, 0, 0},                   // too short a memory
    };
    for (const Case& c : cases) {
        auto device = OlderGateway(c.config);
        TTOLKObject* second = device->Objects->Next();
        ASSERT_NE(second, nullptr);
        second->MemConfig[1] = c.channel1Enabled ? 0x80 : 0x00;
        const auto da = DaliOldChannelAddresses(*device);
        EXPECT_EQ(da[0], c.da0);
        EXPECT_EQ(da[1], c.da1);
        EXPECT_EQ(da[2], 0);
        EXPECT_EQ(da[3], 0);
    }
    EXPECT_EQ(DaliOldChannelGroupSuffix(0x82 | 0x200), " (G1)");
    EXPECT_EQ(DaliOldChannelGroupSuffix(0x05), "");
    EXPECT_EQ(DaliOldChannelGroup(0), -1);
}

struct DaliOldLists : ::testing::Test {
    TDaliOldLamps lamps{};
    // Channel 1 on group 1, channel 2 on group 4, channel 3 on a short address, channel 4 none.
    std::array<int32_t, kDaliOldChannels> da{0x82 | 0x200, 0x88 | 0x1000, 0x07, 0};
    // Resetting by number gives the group and broadcast records their own bits, which zeroed
    // records would lack.
    void SetUp() override {
        for (int32_t n = 0; n < 81; ++n) lamps[static_cast<size_t>(n)].Reset(n);
    }
    // Sets both masks alike, so a test that wants a pending change must alter Groups afterwards
    // through the returned reference.
    TDaliOldLamp& Put(int32_t n, uint32_t groups, int32_t state = 3, std::string name = "") {
        TDaliOldLamp& l = lamps[static_cast<size_t>(n)];
        l.ShortAddr = static_cast<uint8_t>(2 * n + 1);
        l.State = state;
        l.Groups = l.GroupsRead = groups;
        l.Name = std::move(name);
        return l;
    }
    std::vector<int32_t> Members(int32_t list) const {
        std::vector<int32_t> out;
        for (const TDaliOldListItem& i : DaliOldGroupListItems(lamps, da, list)) out.push_back(i.lamp);
        return out;
    }
};

TEST_F(DaliOldLists, ItemTextsAndPendingChanges) {
    TDaliOldLamp& kitchen = Put(3, 0x0200 | 0x0800, 3, "Kitchen");
    const auto items = DaliOldGroupListItems(lamps, da, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (TDaliOldListItem{3, "! Kitchen ( G1 G3 )"}));
    // Only the wanted mask loses group 1: Groups is now 0x0800 against 0x0A00 read. The text gains
    // its star from that difference, and the lamp leaves the list of channel 1 before anything is
    // sent.
    kitchen.Groups &= ~0x0200u;
    EXPECT_EQ(DaliOldListItemText(kitchen), "*  Kitchen ( G3 )");
    EXPECT_TRUE(DaliOldGroupListItems(lamps, da, 0).empty()) << "the list shows the wanted groups";

    TDaliOldLamp& lost = Put(5, 0x1000, 1);
    EXPECT_EQ(DaliOldListItemText(lost), " ? " + LngText(nullptr, "DALIConfig/LampNo") + " 5 ( G4 )");
}

// Lists 0 to 3 belong to the channels and the fifth gathers lamps whose groups match no channel.
// Lamp 2 lands there although it has a group, because group 6 is not used by a channel.
TEST_F(DaliOldLists, MembershipOfTheFiveLists) {
    Put(0, 0x0200);           // channel 1
    Put(1, 0x1000 | 0x0200);  // channels 1 and 2
    Put(2, 0x4000);           // group 6: no channel's
    Put(4, 0);                // no group
    lamps[4 + 1].Groups = 0x0200;  // a record without address is in no list
    EXPECT_EQ(Members(0), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Members(1), (std::vector<int32_t>{1}));
    EXPECT_EQ(Members(2), (std::vector<int32_t>{2, 4})) << "a channel on a short address shows the unassigned";
    EXPECT_TRUE(Members(3).empty()) << "a channel without address shows nothing";
    EXPECT_EQ(Members(kDaliOldUnassignedList), (std::vector<int32_t>{2, 4}));
}

TEST_F(DaliOldLists, LampTreeNodes) {
    Put(1, 0x0200, 3, "Desk");
    Put(2, 0x0200 | 0x8000, 1);
    lamps[2].Groups = 0x0200;  // pending
    Put(3, 0);
    Put(9, 0x0200, 0);  // unknown address
    const std::array<std::string, kDaliOldChannels> names{"Office", "Hall", "", ""};
    const std::vector<TDaliOldTreeNode> nodes = DaliOldLampTree(lamps, da, names);
    const std::string lampLabel = LngTextDef(nullptr, "DALIConfig/LampNo", "Lamp ");
    // One interface, 16 groups, then four lamp nodes: lamp 1 under group 1, lamp 2 under groups 1
    // and 7, lamp 3 under the root. The tree places lamps by GroupsRead, so lamp 2 stays under
    // group 7 although its removal is pending. The other 64 - 3 = 61 addresses follow, lamp 9
    // among them.
    ASSERT_EQ(nodes.size(), 1u + 16u + 4u + 61u) << "every address but the three lamps' is free or unknown";
    EXPECT_EQ(nodes[0], (TDaliOldTreeNode{-1, 0xFF, "Interface", kDaliOldImgInterface}));
    EXPECT_EQ(nodes[1], (TDaliOldTreeNode{0xFF, 0x81, "G0 Group", kDaliOldImgGroupEmpty}));
    EXPECT_EQ(nodes[2], (TDaliOldTreeNode{0xFF, 0x83, "G1 Office", kDaliOldImgGroupUsed}));
    EXPECT_EQ(nodes[5].text, "G4 Hall");
    EXPECT_EQ(nodes[8].image, kDaliOldImgGroupUsed) << "group 7 read by lamp 2";
    EXPECT_EQ(nodes[17], (TDaliOldTreeNode{0x83, 3, "A1 Desk ( )", kDaliOldImgLamp}));
    EXPECT_EQ(nodes[18], (TDaliOldTreeNode{0x83, 5, "*A2 " + lampLabel + " 2 ( )", kDaliOldImgLamp}));
    EXPECT_EQ(nodes[19].parent, 0x8F);
    EXPECT_EQ(nodes[20], (TDaliOldTreeNode{0xFF, 7, "A3 " + lampLabel + " 3 ( )", kDaliOldImgLamp}));
    // The free and unknown addresses follow under the root, in address order: each can be chosen.
    std::vector<int32_t> free;
    for (size_t i = 21; i < nodes.size(); ++i) {
        const int32_t n = (nodes[i].data - 1) / 2;
        EXPECT_EQ(nodes[i], (TDaliOldTreeNode{0xFF, 2 * n + 1, "(A" + std::to_string(n) + " Ballast)", kDaliOldImgUnknown}));
        free.push_back(n);
    }
    // Addresses 0 and 4..63: free, and 9 a record in state unknown.
    std::vector<int32_t> expected{0};
    for (int32_t n = 4; n < 64; ++n) expected.push_back(n);
    EXPECT_EQ(free, expected);
}

TEST(DaliOldEngineRecords, AddressBytesOfTheTreeAndTheResetMenu) {
    // Odd bytes below 0x80 give (byte - 1) / 2, and group bytes from 0x81 give 64 + (byte - 0x81)
    // / 2, so 0x85 is 66. Even bytes are refused, as is 0xA3, which would be a group 17.
    EXPECT_EQ(TDaliOldEngine::RecordOfAddressByte(0x0B), 5);
    EXPECT_EQ(TDaliOldEngine::RecordOfAddressByte(0x85), 66);
    EXPECT_EQ(TDaliOldEngine::RecordOfAddressByte(0xFF), 80);
    EXPECT_EQ(TDaliOldEngine::RecordOfAddressByte(0x0A), -1);
    EXPECT_EQ(TDaliOldEngine::RecordOfAddressByte(0xA3), -1);

    auto device = OlderGateway({});
    TDaliOldEngine e(device.get(), true);
    for (int32_t n : {1, 2, 3}) {
        TDaliOldLamp& l = e.Lamps[static_cast<size_t>(n)];
        l.ShortAddr = static_cast<uint8_t>(2 * n + 1);
        l.State = 3;
        l.Name = "L" + std::to_string(n);
        l.GroupsRead = l.Groups = n == 3 ? 0x0400 : 0x0200;
        l.Values[160] = 9 | kDaliValValid;
    }
    // The reset forgets answers and groups, which no longer hold after a DALI RESET, but keeps
    // what identifies the lamp. The command joins address byte 0x83 and RESET, 0x20, into 0x8320.
    e.ResetLampsAndSend(0x83);  // group 1: lamps 1 and 2
    for (int32_t n : {1, 2}) {
        const TDaliOldLamp& l = *e.Lamp(n);
        EXPECT_EQ(l.ShortAddr, 2 * n + 1);
        EXPECT_EQ(l.Name, "L" + std::to_string(n));
        EXPECT_EQ(l.State, 3);
        EXPECT_EQ(l.Values[160], 0);
        EXPECT_EQ(l.GroupsRead, 0u);
    }
    EXPECT_EQ(e.Lamp(3)->Values[160], 9 | kDaliValValid);
    EXPECT_EQ(e.AState, TDaliOldEngine::kSingleCmd);
    EXPECT_EQ(e.NewRqDaliCmd, 0x8320);
}

// The first engine is destroyed before the second is built, so whatever the second one knows came
// from the device's cache during construction. Lamp 33 has no address and comes back empty.
TEST(DaliOldEngineRecords, OkSavesLampsAndNextOpeningLoadsThem) {
    auto device = OlderGateway({});
    {
        TDaliOldEngine e(device.get(), false);
        e.FillTestRecords();
        e.Lamp(2)->Name = "Two";
        e.SaveToCache();
    }
    TDaliOldEngine again(device.get(), false);
    EXPECT_EQ(again.Lamp(2)->ShortAddr, 5);
    EXPECT_EQ(again.Lamp(2)->Name, "Two");
    EXPECT_EQ(again.Lamp(32)->GroupsRead, 32u << 8);
    EXPECT_EQ(again.Lamp(33)->ShortAddr, 0);
    EXPECT_EQ(again.Lamp(64)->Groups, 0x100u) << "group records keep their own group";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
