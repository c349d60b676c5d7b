/*
 * Each test starts an engine rig, seeds lamp slots and drives them with packed command words or
 * action numbers, then checks the lamp table and, where gear records matter, the gateway entry
 * beside it. A command word carries its type in the top byte and its arguments below. Short
 * address bytes are slot * 2 + 1, so A5 is 0x0B; group g is bit 8 + g of a lamp's mask and g * 2 +
 * 1 in the low bits of a gateway entry. The gear table has to be in the device before Start, and
 * MB2ToLamps must run after later changes to bring the lamps up to date.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/dali/dali_flash_cfg.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/program_context.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/core/devices/dali/dali_engine_rig.h"

namespace VORNA_UNITY_ID {

// The lamp commands on the engine's lamp table: free slots, address moves and replaces with the
// gateway's gear table kept in step, groups, erasing lost lamps, what the write-back has to do,
// the table-wide actions and the dialogs the commands open.

namespace {

// Records what the commands asked of the dialogs; Ctrl is held as the test says.
struct FakeLampDialogs final : IDaliLampDialogs {
    bool ctrl = false;
    struct Editor {
        TTOLKObject* object;
        int32_t lamp;
        uint32_t cmd;
    };
    std::vector<Editor> editors;
    int flashDialogs = 0;
    bool IsCtrlDown() const override { return ctrl; }
    // The engine argument is ignored; the object pointer is recorded just for comparison and is
    // not owned.
    void ShowLampEditor(TTOLKObject* object, TDALISEARCH&, int32_t lamp, uint32_t cmd) override {
        editors.push_back({object, lamp, cmd});
    }
    // The comma operator counts the call first and then returns 1.
    int32_t ShowFlashCfgDialog() override { return ++flashDialogs, 1; }
};

// Fills a slot as settled gear: state 3 and its own address byte, for example 5 * 2 + 1 = 0x0B.
// Wanted and read groups start equal, so no group change is pending until a test alters one of
// them. OldShortAddr is left alone, so a pending move has to be set separately.
void Present(TDaliLamp& lamp, const std::string& name = {}, uint32_t groups = 0) {
    lamp.ShortAddr = static_cast<uint8_t>(lamp.index * 2 + 1);
    lamp.ConfigState = 3;
    lamp.Name = name;
    lamp.Groups = lamp.GroupsRead = groups;
}

// Gear table of the gateway at 16 with records A0..A9: A5 in group 0, A7 in group 1.
std::vector<uint8_t> GearTable() { return Mem6Image(48, {{10, {16, 9}}, {16 + 10, {0x81, 0}}, {16 + 14, {0x83, 0}}}); }

TEST(DaliLampCommands, FreeLampIndexTakesTheRecommendedSlotWhenItIsFree) {
    struct Case {
        const char* name;
        void (*prepare)(TDALISEARCH&);
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"slot 10 free", [](TDALISEARCH&) {}, 10},
        {"slot 10 holds a gear", [](TDALISEARCH& e) { Present(*e.Lamp(10)); }, 0},
        {"a gear still moves away from A10",
         [](TDALISEARCH& e) {
             Present(*e.Lamp(20));
             e.Lamp(20)->OldShortAddr = 0x15;
         },
         0},
        {"only a lamp in state 0 points at A10",
         [](TDALISEARCH& e) { e.Lamp(20)->OldShortAddr = 0x15; }, 10},
        {"slot 0 taken as well: never slot 1, the ignored address",
         [](TDALISEARCH& e) {
             Present(*e.Lamp(10));
             Present(*e.Lamp(0));
         },
         2},
    };
    for (const Case& c : cases) {
        // A fresh rig per case keeps gear placed by one prepare step from occupying slots in the
        // next.
        DaliEngineRig rig;
        TDALISEARCH& e = rig.Start();
        c.prepare(e);
        // 0x15 is the byte of the recommended A10 (10 * 2 + 1 = 21) and 0x03 that of the ignored
        // A1.
        EXPECT_EQ(e.GetFreeLampIndex(0x15, 0x03), c.expected) << c.name;
    }
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    EXPECT_EQ(e.GetFreeLampIndex(0x14, 0x03), 0) << "not a short address byte: slot 0 first";
    // Filling slots 0 to 63 is enough for -1: the slots from 64 up belong to no short address and
    // are not offered.
    for (int32_t n = 0; n < 64; ++n) Present(*e.Lamp(n));
    EXPECT_EQ(e.GetFreeLampIndex(0x15, 0x03), -1);
}

// Slot 5's gear moves onto slot 7, which holds another gear: that gear goes to a free slot first.
TEST(DaliLampCommands, MoveAndReplaceOntoAnOccupiedSlot) {
    for (const uint32_t type : {0x04000000u, 0x05000000u}) {
        SCOPED_TRACE(type >> 24);
        DaliEngineRig rig;
        SetMem6(*rig.device, GearTable());
        TDALISEARCH& e = rig.Start();
        Present(*e.Lamp(5), "Desk", 0x0100);
        Present(*e.Lamp(7), "Hall", 0x0200);
        // A marker value on slot 5; finding it in slot 7 later proves that the read values travel
        // with the gear in both command types.
        e.Lamp(5)->Values[161] = 200 | kDaliValValid;
        e.MB2ToLamps();
        ASSERT_EQ(e.Lamp(7)->MB2CGConfig, 0x83);
        // Target A7, recommended free address A9.
        EXPECT_EQ(e.LampConfigCmd(5, type | 0x13 << 8 | 0x0F), -1);

        const TDaliLamp& moved = *e.Lamp(9);
        EXPECT_EQ(moved.ShortAddr, 0x13);
        EXPECT_EQ(moved.OldShortAddr, 0x0F) << "the displaced gear still answers at A7";
        EXPECT_EQ(moved.Groups, 0x0200u);
        EXPECT_EQ(moved.Name, type == 0x04000000u ? "Hall" : "");
        EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, 9, 0xFFFF), 0x83u) << "its gateway entry went along";

        const TDaliLamp& slot7 = *e.Lamp(7);
        EXPECT_EQ(slot7.ShortAddr, 0x0F);
        // The gear has its new slot in the table but still answers at A5 on the bus, so the old
        // byte is kept and the state is 4, change pending.
        EXPECT_EQ(slot7.OldShortAddr, 0x0B);
        EXPECT_EQ(slot7.ConfigState, 4);
        EXPECT_EQ(slot7.Values[161], 200 | kDaliValValid);
        if (type == 0x04000000u) {
            EXPECT_EQ(slot7.Name, "Desk");
            EXPECT_EQ(slot7.Groups, 0x0100u);
            // A move carries the entry of A5 (0x81, group 0) to A7; the replace branch below
            // leaves 0x83 (group 1) there, matching the groups the slot keeps.
            EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, 7, 0xFFFF), 0x81u);
        } else {
            EXPECT_EQ(slot7.Name, "Hall") << "a replace keeps the slot's name";
            EXPECT_EQ(slot7.Groups, 0x0200u) << "and its wanted groups";
            EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, 7, 0xFFFF), 0x83u);
        }
        const TDaliLamp& slot5 = *e.Lamp(5);
        EXPECT_EQ(slot5.ShortAddr, 255);
        EXPECT_EQ(slot5.ConfigState, 0);
        EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, 5, 0xFFFF), 0u);
        EXPECT_TRUE(e.LampsChanged);

        // The three states encode an order: the gear at A7 must take A9 before the one from A5
        // takes A7, otherwise two gears would share an address.
        EXPECT_EQ(e.GetLampSAState(7), 3) << "its own gear moves away first";
        EXPECT_EQ(e.GetLampSAState(9), 2);
        EXPECT_EQ(e.GetLampSAState(5), 4) << "vacated, its gear moves away";
    }
}

TEST(DaliLampCommands, MovesThatChangeNothingOrOpenTheEditor) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    FakeLampDialogs dialogs;
    e.LampDialogs = &dialogs;
    Present(*e.Lamp(5), "Desk");
    e.LampConfigCmd(5, 0x0400000B);
    EXPECT_EQ(e.Lamp(5)->ShortAddr, 0x0B) << "a move onto its own slot keeps the gear";
    EXPECT_EQ(e.Lamp(5)->Name, "Desk");
    // 0x81 >> 1 is 64, a slot that does exist in the table, so a target taken without checking for
    // a short address byte would land there.
    e.LampConfigCmd(5, 0x04000081);
    EXPECT_EQ(e.Lamp(64)->ShortAddr, 0) << "a group address byte is no target";
    EXPECT_TRUE(dialogs.editors.empty());

    // Move and replace words whose low byte is no short address byte (0x00, 0x10) open the editor.
    // The 0x06 and 0x07 words open it even for slot 6, which holds no gear. Slot 64 is refused, so
    // five commands leave four records.
    e.LampConfigCmd(5, 0x04000000);
    e.LampConfigCmd(5, 0x05000010);
    e.LampConfigCmd(6, 0x06000000);
    e.LampConfigCmd(6, 0x07000000);
    e.LampConfigCmd(64, 0x07000000);
    ASSERT_EQ(dialogs.editors.size(), 4u);
    EXPECT_EQ(dialogs.editors[0].object, e.DaliACObject);
    EXPECT_EQ(dialogs.editors[1].cmd, 0x05000010u);
    EXPECT_EQ(dialogs.editors[3].lamp, 6);
    EXPECT_EQ(dialogs.editors[3].cmd, 0x07000000u);
    e.LampDialogs = nullptr;
    e.LampConfigCmd(6, 0x07000000);  // without dialogs nothing opens
}

TEST(DaliLampCommands, GroupsAreSetFromTheirSourceAndTheGatewayEntryFollows) {
    struct Case {
        const char* name;
        uint32_t cmd;
        // Expected wanted mask, with group g at bit 8 + g: the single group 9 gives bit 17,
        // 0x020000.
        uint32_t groups;
        // Expected gateway entry: 0xC0 for known and locked, plus g * 2 + 1 for the lowest wanted
        // group. The mask with groups 9 and 10 gives 0xC0 + 19 = 0xD3; without a group 0xC0
        // remains.
        uint32_t entry;
    };
    // Lamp 5: wanted group 3, read groups 0 and 2, gateway entry: known, locked, group 0.
    const std::vector<Case> cases = {
        {"mask", 0x02000000 | 0x0600u << 8, 0x060000, 0xD3},
        {"empty mask", 0x02000000, 0, 0xC0},
        {"single group", 0x03000009, 0x020000, 0xD3},
        {"from the wanted groups", 0x03000081, 0x000800, 0xC7},
        {"from the gear", 0x03000082, 0x000500, 0xC1},
        {"from the gateway", 0x03000083, 0x000100, 0xC1},
        {"a group above 15 refuses", 0x03000010, 0x000800, 0xC1},
    };
    for (const Case& c : cases) {
        DaliEngineRig rig;
        SetMem6(*rig.device, GearTable());
        TDALISEARCH& e = rig.Start();
        // Sets the locked entry 0xC1 for A5, where the gear table has 0x81, so the cases can show
        // that the lock bit survives a group change.
        e.DaliACMB2->AddCGConfigData(kCGTableConfig, 5, 0xC1);
        TDaliLamp& lamp = *e.Lamp(5);
        Present(lamp);
        e.MB2ToLamps();
        // Wanted, read and gateway groups all differ here, so the resulting mask tells which
        // source the command used.
        lamp.Groups = 0x0800;
        lamp.GroupsRead = 0x0500;
        e.LampConfigCmd(5, c.cmd);
        EXPECT_EQ(lamp.Groups, c.groups) << c.name;
        EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, 5, 0xFFFF), c.entry) << c.name;
        EXPECT_EQ(lamp.MB2CGConfig, c.entry) << c.name << ": the lamp took its entry";
    }
}

TEST(DaliLampCommands, EraseClearsOnlyLostLampsAndTheirGatewayEntries) {
    DaliEngineRig rig;
    SetMem6(*rig.device, GearTable());
    TDALISEARCH& e = rig.Start();
    // A5 (group 0) and A7 (group 1) come from the gateway table; A5 is lost, A7 present, A2 scanning.
    Present(*e.Lamp(7), "Hall", 0x0200);
    e.Lamp(5)->ConfigState = 1;
    e.Lamp(5)->Name = "Gone";
    Present(*e.Lamp(2));
    // State 7 is cleared along with the lost state 1. Present gave this slot address byte 0x05, so
    // the 0 expected below shows that it was really reset.
    e.Lamp(2)->ConfigState = 7;
    e.ControlAction(10);
    EXPECT_EQ(e.Lamp(5)->ConfigState, 0);
    EXPECT_EQ(e.Lamp(5)->Name, "");
    EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, 5, 0xFFFF), 0u);
    EXPECT_EQ(e.Lamp(2)->ShortAddr, 0);
    EXPECT_EQ(e.Lamp(7)->ConfigState, 3);
    EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, 7, 0xFFFF), 0x83u);
    EXPECT_EQ(e.LampsLost, 0);
    EXPECT_EQ(e.LampsValid, 1);
}

TEST(DaliLampCommands, DiscardAndRepairGroups) {
    DaliEngineRig rig;
    SetMem6(*rig.device, GearTable());
    TDALISEARCH& e = rig.Start();
    // A5: the gateway keeps group 0, the gear is in group 4 and so is the wanted group: a collision.
    TDaliLamp& a5 = *e.Lamp(5);
    // Group 4 is bit 12, 0x1000. Wanted and read groups agree, so the conflict lies with the
    // gateway alone and the state is 5, not 4.
    a5.Groups = a5.GroupsRead = 0x1000;
    // A9: group 2 wanted and kept in the gateway, the gear not in it yet.
    TDaliLamp& a9 = *e.Lamp(9);
    Present(a9);
    a9.Groups = 0x0400;
    e.DaliACMB2->AddCGConfigData(kCGTableConfig, 9, 0x85);
    e.MB2ToLamps();
    ASSERT_EQ(a5.ConfigState, 5);
    ASSERT_EQ(a9.ConfigState, 4);

    // Action 13 settles collisions in favour of the lamp's group: 0x80 + 4 * 2 + 1 = 0x89. A9 is
    // in state 4 and must stay as it is.
    e.ControlAction(13);
    EXPECT_EQ(a5.ConfigState, 3);
    EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, 5, 0xFFFF), 0x89u) << "group 4 into the gateway";
    EXPECT_EQ(a9.Groups, 0x0400u) << "a lamp without collision keeps its wanted groups";

    // Action 12 takes the wanted groups back to what the gear reported, none for A9. That ends the
    // pending change but leaves the gateway's group 2 without a match, so A9 is now the one
    // collision counted; A5 was settled by the action before.
    e.ControlAction(12);
    EXPECT_EQ(a9.Groups, 0u);
    EXPECT_EQ(a9.ConfigState, 5) << "the gateway still keeps group 2";
    EXPECT_EQ(e.LampsChange, 0);
    EXPECT_EQ(e.LampsColission, 1);
}

TEST(DaliLampCommands, LampSAStateTellsTheWriteBackWhatToDo) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    Present(*e.Lamp(1));
    Present(*e.Lamp(2), "", 0x0100);
    e.Lamp(2)->GroupsRead = 0;
    Present(*e.Lamp(3));
    // 0x41 is A32 (32 * 2 + 1 = 65), so this one pending move shows up in two slots: 3 has an
    // address to write, and 32, otherwise empty, reports gear leaving.
    e.Lamp(3)->OldShortAddr = 0x41;
    e.Lamp(4)->ShortAddr = 255;
    EXPECT_EQ(e.GetLampSAState(0), -1) << "free";
    EXPECT_EQ(e.GetLampSAState(1), 0);
    EXPECT_EQ(e.GetLampSAState(2), 1);
    EXPECT_EQ(e.GetLampSAState(3), 2);
    EXPECT_EQ(e.GetLampSAState(4), 4);
    EXPECT_EQ(e.GetLampSAState(32), 4) << "its gear moves to A3";
    EXPECT_EQ(e.GetLampSAState(64), -1);
}

TEST(DaliLampCommands, SwitchAndFlashCommandsBecomeFlashWords) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    FakeLampDialogs dialogs;
    e.LampDialogs = &dialogs;
    // The newest pattern as a pair of words; flash commands take it from here, while level-only
    // commands build their own.
    Ctx().daliFlashCfg.History = {{0x0AC10003, 0x05DC0301}};
    Present(*e.Lamp(5));
    struct Case {
        const char* name;
        uint32_t cmd;
        // Expected target word: the address byte with bit 0 cleared (0x0B becomes 0x0A) sits in
        // bits 8-15 and the final level in the low byte. The pattern's 0x0AC10003 thus becomes
        // 0x0AC10A03.
        uint32_t target;
        uint32_t pattern;
    };
    const std::vector<Case> cases = {
        {"level 0x80", 0x20000080, 0x00C00A80, 0x8080},
        {"RECALL MAX LEVEL", 0x24000005, 0x00C00A03, 0x0303},
        {"flash with the pattern", 0x41000000, 0x0AC10A03, 0x05DC0301},
        {"level only", 0x40000002, 0x00C00A02, 0x0202},
        {"final level given", 0x42000001, 0x0AC10A01, 0x05DC0301},
    };
    for (const Case& c : cases) {
        // Reset in every round, since 1024 left over from the previous case would hide a command
        // that was not accepted.
        e.AState = 1;
        e.SearchCFG = 0x46;
        e.LampConfigCmd(5, c.cmd);
        EXPECT_EQ(e.AState, 1024) << c.name;
        EXPECT_EQ(e.RCFlashData[1], c.target) << c.name;
        EXPECT_EQ(e.RCFlashData[2], c.pattern) << c.name;
    }
    // This sees the last round, a 0x42 flash command, which leaves the value set at the start of
    // that round untouched.
    EXPECT_EQ(e.SearchCFG, 0x46) << "only the switch commands clear the search configuration";

    e.AState = 1;
    dialogs.ctrl = true;
    e.LampConfigCmd(5, 0x41000000);
    EXPECT_EQ(dialogs.flashDialogs, 1);
    EXPECT_EQ(e.AState, 1) << "with Ctrl held the pattern dialog opens instead";
    dialogs.ctrl = false;
    e.LampConfigCmd(6, 0x41000000);
    e.LampConfigCmd(6, 0x20000080);
    EXPECT_EQ(e.AState, 1) << "a slot without gear has nothing to flash";
}

// The groups page and the lamp page hand their words without an advance word.
TEST(DaliLampCommands, FlashCommandWithoutAdvanceWordReadsItsOwnType) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    Ctx().daliFlashCfg.History = {{0x0AC10003, 0x05DC0301}};
    e.AState = 1;
    // Neither 0 nor -1 is a command, so the current state 1 comes back unchanged.
    EXPECT_EQ(e.RCFLASHCmd(0, 0), 1);
    EXPECT_EQ(e.RCFLASHCmd(-1, 0), 1);
    // OFF to A5 (address byte 0x0B): a level-only flash word with the final level OFF.
    EXPECT_EQ(e.RCFLASHCmd(0x40000000 | 5 << 16 | 0x0B << 8, 0), 1024);
    EXPECT_EQ(e.RCFlashData[1], 0x00C00A01u);
    // Blink A5 with the pattern.
    e.RCFLASHCmd(0x41000000 | 5 << 16 | 0x0B << 8 | 0x05, 0);
    EXPECT_EQ(e.RCFlashData[1], 0x0AC10A03u);
    // SAVE PERSISTENT VARIABLES to A5 from the lamp page: a plain single command.
    EXPECT_EQ(e.RCFLASHCmd(0x0A << 8 | 290, 0), 256);
    EXPECT_EQ(e.NewRqDaliCmd, 0x0B22);
    // Codes 1, 2 and 3 become the commands OFF (0), RECALL MIN LEVEL (6) and RECALL MAX LEVEL (5)
    // and keep the address byte. 200 is a direct level, so bit 0 of the address is cleared: 0x0B00
    // becomes 0x0AC8.
    EXPECT_EQ(TDALISEARCH::ConvertARCtoFWD(1, 0x0B22), 0x0B00);
    EXPECT_EQ(TDALISEARCH::ConvertARCtoFWD(2, 0xFF00), 0xFF06);
    EXPECT_EQ(TDALISEARCH::ConvertARCtoFWD(3, 0x8300), 0x8305);
    EXPECT_EQ(TDALISEARCH::ConvertARCtoFWD(200, 0x0B00), 0x0AC8);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
