// The lamp editor's shadows on the engine's lamp table: what it shows for a lamp, the address
// move and replacement it hands to the engine, group, name and lock, and that nothing changes
// before "Set".
#include "core/devices/dali/dali_lamp_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/devices/dali/dali_groups_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr uint32_t G(int n) { return 1u << n; }

TEST(DaliLampEdit, APendingMoveShowsTheOldAddressAndLocksTheAddress) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    TDaliLamp& lamp = rig.Gear(7, G(2), 4, "Desk");
    lamp.OldShortAddr = 0x0B;  // coming from A5
    TDaliLampEdit edit(*rig.engine, 7, 0x04000000);
    EXPECT_EQ(edit.FormShow(), TDaliLampEdit::TFocus::Address);
    EXPECT_EQ(edit.AddressText(), "A5");
    EXPECT_FALSE(edit.EditSAAble);
    EXPECT_TRUE(edit.AddressChangeVisible());
    EXPECT_EQ(edit.shadowNewSAIndex, 7);
    // The own slot is in the list as the chosen one; a gear is known there: replace shows, disabled.
    ASSERT_FALSE(edit.ComboItems().empty());
    EXPECT_EQ(edit.ComboItems().size(), 64u);
    EXPECT_TRUE(edit.ReplaceVisible());
    EXPECT_FALSE(edit.ReplaceEnabled());
    EXPECT_EQ(edit.shadowName, "Desk");
    EXPECT_EQ(edit.shadowGroup, G(2));
    EXPECT_EQ(edit.Caption(), "Setup for control gear A7");
    // "Set" sends no address change for it.
    edit.Apply(false);
    EXPECT_EQ(lamp.OldShortAddr, 0x0B);
    EXPECT_EQ(lamp.ShortAddr, 15);
}

TEST(DaliLampEdit, WhatTheOpeningCommandShows) {
    struct Case {
        uint32_t cmd;
        TDaliLampEdit::TFocus focus;
        bool groups;
        bool address;
    };
    const Case cases[] = {
        {0x06000000, TDaliLampEdit::TFocus::Name, false, false},
        {0x07000000, TDaliLampEdit::TFocus::Name, true, false},
        {0x04000000, TDaliLampEdit::TFocus::Address, true, true},
        {0x05000000, TDaliLampEdit::TFocus::Address, true, true},
        {0x24000005, TDaliLampEdit::TFocus::Name, false, false},
    };
    for (const Case& c : cases) {
        DaliGroupsRig rig(1, 0x01, {{0, 0}});
        rig.Gear(3, G(1));
        TDaliLampEdit edit(*rig.engine, 3, c.cmd);
        EXPECT_EQ(edit.FormShow(), c.focus) << std::hex << c.cmd;
        EXPECT_EQ(edit.showGroups, c.groups) << std::hex << c.cmd;
        EXPECT_EQ(edit.AddressChangeVisible(), c.address) << std::hex << c.cmd;
        EXPECT_EQ(edit.AddressText(), "A3");
        // Every other address is offered, the own one not.
        EXPECT_EQ(edit.ComboItems().size(), 63u);
        EXPECT_EQ(edit.ComboItems()[3].index, 4);
        EXPECT_EQ(edit.ComboItems()[3].text, "A4 : ");
    }
}

TEST(DaliLampEdit, ChoosingAnAddressWhereAGearIsKnownOffersReplace) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    rig.Gear(0, G(5), 3, "Old");
    rig.Gear(4, G(1), 3, "New");
    TDaliLampEdit edit(*rig.engine, 4, 0x04000000);
    edit.FormShow();
    EXPECT_FALSE(edit.ReplaceVisible());
    EXPECT_EQ(edit.WarningText(), "  ");
    edit.ChooseAddress(0);
    EXPECT_TRUE(edit.ReplaceVisible());
    EXPECT_TRUE(edit.ReplaceEnabled());
    EXPECT_EQ(edit.shadowNewSAIndex2, 1);
    EXPECT_EQ(edit.WarningText(), "CG A0 >> A1  ");
    edit.ReplaceClick();
    EXPECT_EQ(edit.shadowNewSAType, 2);
    EXPECT_EQ(edit.shadowName, "Old");
    EXPECT_EQ(edit.shadowGroup, G(5));
    EXPECT_EQ(edit.WarningText(), "CG A0 >> A1 and clear name  ");
    // A free address: no gear to move away, nothing to replace.
    edit.ChooseAddress(9);
    EXPECT_FALSE(edit.ReplaceVisible());
    EXPECT_EQ(edit.shadowNewSAIndex2, -1);
    EXPECT_EQ(edit.WarningText(), "  ");
}

TEST(DaliLampEdit, MovingOntoAKnownGearSendsTheMoveThenAppliesToTheNewSlot) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    for (int32_t n = 0; n < 9; ++n) rig.Gear(n, G(1), 3, "L" + std::to_string(n));
    TDaliLampEdit edit(*rig.engine, 2, 0x04000000);
    edit.FormShow();
    edit.ChooseAddress(5);
    EXPECT_EQ(edit.shadowNewSAIndex2, 9);
    edit.GroupClick(1);
    edit.GroupClick(3);  // G3 after G1: only G3
    EXPECT_EQ(edit.shadowGroup, G(3));
    edit.SetName("Hall");
    edit.Apply(true);
    // The word 0x0400130B: A5 as the target, A9 (0x100 + 9 << 9) for the gear that was there.
    const TDALISEARCH& e = *rig.engine;
    EXPECT_EQ(e.Lamp(9)->OldShortAddr, 0x0B);
    EXPECT_EQ(e.Lamp(9)->Name, "L5");
    EXPECT_EQ(e.Lamp(5)->OldShortAddr, 0x05);
    EXPECT_EQ(e.Lamp(5)->Groups, G(3) << 8);
    EXPECT_EQ(e.Lamp(5)->Name, "Hall");
    EXPECT_TRUE(e.Lamp(5)->LockShort);
    EXPECT_EQ(e.Lamp(2)->ShortAddr, 255);
    EXPECT_TRUE(e.LampsChanged);
}

TEST(DaliLampEdit, SetWithFlagAlwaysLocks) {
    for (bool lockedBefore : {false, true}) {
        DaliGroupsRig rig(1, 0x01, {{0, 0}});
        TDaliLamp& lamp = rig.Gear(6, G(0));
        lamp.LockShort = lockedBefore;
        TDaliLampEdit edit(*rig.engine, 6, 0x07000000);
        edit.FormShow();
        EXPECT_EQ(edit.SetWithFlagVisible(), !lockedBefore);
        edit.ToggleLock();
        edit.Apply(true);
        EXPECT_TRUE(lamp.LockShort) << lockedBefore;
    }
}

TEST(DaliLampEdit, NothingChangesBeforeSetAndNamesAreCutWhereTyped) {
    DaliGroupsRig rig(1, 0x01, {{0, 0}});
    TDaliLamp& lamp = rig.Gear(6, G(0), 3, "Stair");
    TDaliLampEdit edit(*rig.engine, 6, 0x07000000);
    edit.FormShow();
    edit.SetName("Landing");
    edit.GroupClick(4);
    edit.ToggleLock();
    edit.OfferAddressChange();
    edit.ChooseAddress(12);
    EXPECT_EQ(lamp.Name, "Stair");
    EXPECT_EQ(lamp.Groups, G(0) << 8);
    EXPECT_FALSE(lamp.LockShort);
    EXPECT_EQ(rig.engine->Lamp(12)->OldShortAddr, 0);
    EXPECT_FALSE(rig.engine->LampsChanged);

    const std::string longName(40, 'x');
    edit.SetName(longName);
    EXPECT_EQ(edit.shadowName, std::string(TDaliLampEdit::kNameLength, 'x'));
    // Never half a character: 31 letters and a character of two UTF-16 units.
    edit.SetName(std::string(31, 'a') + "\xF0\x9F\x92\xA1" + "b");
    EXPECT_EQ(edit.shadowName, std::string(31, 'a'));
    // A longer stored name keeps its length.
    lamp.Name = longName;
    EXPECT_EQ(edit.NameLength(), 40);
    edit.SetName(longName);
    EXPECT_EQ(edit.shadowName, longName);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
