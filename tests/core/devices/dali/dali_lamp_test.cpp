/*
 * Exercises the per-slot lamp record of a DALI gateway on its own, then its round trip through an
 * element, a link table image and a project file. Most tests build a LampChain, pick slots by
 * number and set fields directly. Slots 0 to 63 are short addresses, 64 to 79 groups and 80
 * broadcast; a short address byte is twice the slot number plus one, so slot 5 holds 11. Group
 * masks sit in bits 8 to 23, with Groups as the wanted state and GroupsRead as what the gear
 * reported.
 */
#include "core/devices/dali/dali_lamp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The 81 slots of a gateway, chained as the commissioning engine chains them.
struct LampChain {
    LampChain() {
        TDaliLamp* prev = nullptr;
        for (int i = 0; i < kDaliLampCount; ++i) {
            // A lamp takes its index and links from the predecessor passed in, so the slots have
            // to be made in ascending order.
            lamps.push_back(std::make_unique<TDaliLamp>(prev));
            prev = lamps.back().get();
        }
    }
    TDaliLamp& operator[](size_t i) { return *lamps[i]; }
    // Separate allocations keep PrevLamp and NextLamp valid; lamps stored by value would move when
    // the vector grows.
    std::vector<std::unique_ptr<TDaliLamp>> lamps;
};

// The caller's holder owns the element, so the reference lasts only as long as the holder keeps
// it.
TTOLKElement& Device(std::unique_ptr<TTOLKElement>& holder) {
    holder = std::make_unique<TTOLKElement>();
    return *holder;
}

// Slot 64 + n starts with its own group in bit 8 + n, so slot 79 gives 1 << 23 = 0x800000.
// Broadcast starts with all sixteen group bits set.
TEST(DaliLamp, ChainGivesIndexesAndSlotDefaults) {
    LampChain c;
    EXPECT_EQ(c[0].index, 0);
    EXPECT_EQ(c[0].PrevLamp, nullptr);
    EXPECT_EQ(c[0].NextLamp, &c[1]);
    EXPECT_EQ(c[80].index, 80);
    EXPECT_EQ(c[80].NextLamp, nullptr);
    EXPECT_EQ(c[5].Groups, 0u);
    EXPECT_EQ(c[64].Groups, 0x100u);      // G0
    EXPECT_EQ(c[79].GroupsRead, 0x800000u);  // G15
    EXPECT_EQ(c[80].Groups, 0xFFFF00u);
    c.lamps[40].reset();  // a destroyed lamp leaves its neighbours linked
    EXPECT_EQ(c[39].NextLamp, &c[41]);
    EXPECT_EQ(c[41].PrevLamp, &c[39]);
}

// The mask is unshifted here, bit 0 being group 0. With true the lowest set bit is returned; with
// false a mask of several groups gives 16, which is no group number. An empty mask gives -1 either
// way.
TEST(DaliLamp, Groups2Index) {
    EXPECT_EQ(TDaliLamp::Groups2Index(0x0005, true), 0);
    EXPECT_EQ(TDaliLamp::Groups2Index(0x0005, false), 16);
    EXPECT_EQ(TDaliLamp::Groups2Index(0x0400, false), 10);
    EXPECT_EQ(TDaliLamp::Groups2Index(0x8000, true), 15);
    EXPECT_EQ(TDaliLamp::Groups2Index(0, true), -1);
    EXPECT_EQ(TDaliLamp::Groups2Index(0, false), -1);
}

// The key is -100 minus the slot number: slot 5 is stored under -105, slot 80 under -180.
TEST(DaliLamp, StoredUnderItsKeyWithStateAndGroups) {
    std::unique_ptr<TTOLKElement> holder;
    TTOLKElement& e = Device(holder);
    LampChain c;
    TDaliLamp& lamp = c[5];
    lamp.ShortAddr = 11;
    lamp.GroupsRead = lamp.Groups = 0x100 | 0x20000;  // groups 0 and 9
    lamp.ConfigState = 3;
    lamp.Name = "Hall";
    EXPECT_EQ(lamp.SaveDataToElement(&e), 0);
    ASSERT_NE(e.CfgPlus.Find(-105), nullptr);
    // Low byte 0x0B is the address, 0x0201 the groups 0 and 9 in place, and the top byte 0x33
    // carries state 3 in both digits.
    EXPECT_EQ(e.CfgPlus.GetValueDefNC(-105, 0), 0x3302010B);
    EXPECT_EQ(e.CfgPlus.GetTextNC(-105), "Hall");

    // Valid answers follow the name after a tab, as two hex digits of opcode and two of value:
    // opcode 0x99 with 6 becomes 9906.
    lamp.Values[0x99] = 6 | kDaliValValid;
    lamp.Values[0xA0] = 254 | kDaliValValid;
    lamp.Values[0x90] = 7 | kDaliValNoAnswer;  // not a valid answer: not stored
    lamp.SaveDataToElement(&e);
    EXPECT_EQ(e.CfgPlus.GetTextNC(-105), "Hall\t #STATE=9906A0FE");

    // A free slot removes its entry.
    lamp.ShortAddr = 0;
    // Address 0 marks a free slot. Saving must then delete the earlier entry as well, or the next
    // load would bring the lamp back.
    EXPECT_EQ(lamp.SaveDataToElement(&e), -1);
    EXPECT_EQ(e.CfgPlus.Find(-105), nullptr);
    EXPECT_EQ(c[80].CacheKey(), -180);
}

TEST(DaliLamp, LoadsOlderAndCurrentStates) {
    struct Case {
        uint32_t bits24to30;
        int expectedState;
    };
    // A nonzero upper digit is the state, so 0x43 loads as 4. With an upper digit of 0 the lower
    // one counts, so 0x03 loads as 3.
    for (const Case& k : {Case{0x00, 0}, Case{0x01, 1}, Case{0x03, 3}, Case{0x11, 1}, Case{0x33, 3}, Case{0x43, 4},
                          Case{0x61, 6}, Case{0x71, 7}}) {
        SCOPED_TRACE(k.bits24to30);
        std::unique_ptr<TTOLKElement> holder;
        TTOLKElement& e = Device(holder);
        // The top byte stays at or below 0x71, so the word is positive and cannot be confused with
        // the -1 returned for a slot without an entry.
        const auto value = static_cast<int32_t>(k.bits24to30 << 24 | 0x020100 | 0x0B);
        e.CfgPlus.SetValue(-105, value, "Hall");
        LampChain c;
        EXPECT_EQ(c[5].LoadDataFromElement(&e), value);
        EXPECT_EQ(c[5].ConfigState, k.expectedState);
        EXPECT_EQ(c[5].ShortAddr, 11);
        EXPECT_EQ(c[5].GroupsRead, 0x020100u);
        EXPECT_EQ(c[5].Groups, 0x020100u);
        EXPECT_EQ(c[5].Name, "Hall");
        EXPECT_EQ(c[6].LoadDataFromElement(&e), -1);
    }
}

TEST(DaliLamp, CacheTextIsReadTolerantly) {
    struct Case {
        const char* text;
        const char* name;
        std::vector<std::pair<int, int>> values;  // opcode, value
    };
    const std::vector<Case> cases{
        {"Hall\t #STATE=99069", "Hall", {{0x99, 6}}},              // a cut group is dropped
        {"Hall\t #STATE=9906A0FE", "Hall", {{0x99, 6}, {0xA0, 254}}},
        {"Hall\t #STATE=99XY A0FE", "Hall", {}},                  // a broken group ends the values
        {"Hall\t #STATE=9906#0FE", "Hall", {{0x99, 6}}},           // no prefix characters inside
        {"Hall\t #STATE=", "Hall", {}},
        {"Plain name #STATE=9906", "Plain name #STATE=9906", {}},  // no tab: all of it is the name
        {"", "", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::unique_ptr<TTOLKElement> holder;
        TTOLKElement& e = Device(holder);
        e.CfgPlus.SetValue(-101, 0x33000103, k.text);
        LampChain c;
        c[1].LoadDataFromElement(&e);
        EXPECT_EQ(c[1].Name, k.name);
        // Counting the valid flags over the whole array also catches a value stored under an
        // opcode the text does not name.
        int valid = 0;
        for (int v : c[1].Values) valid += (v & kDaliValValid) ? 1 : 0;
        EXPECT_EQ(valid, static_cast<int>(k.values.size()));
        for (const auto& [op, value] : k.values) EXPECT_EQ(c[1].Values[static_cast<size_t>(op)], value | kDaliValValid);
    }
}

// Follows ConfigState through a scan: 0 becomes 6 when gear answers and 3 once its groups are in.
// A new scan turns 3 into 7, and if nothing answers the end of the scan leaves 1, which the
// following scan turns into 2.
TEST(DaliLamp, ScanEvents) {
    LampChain c;
    TDaliLamp& lamp = c[3];
    lamp.ScanStarted();
    EXPECT_EQ(lamp.ConfigState, 0);
    lamp.ScanPresent();
    EXPECT_EQ(lamp.ConfigState, 6);
    EXPECT_TRUE(lamp.NewLamp);
    EXPECT_EQ(lamp.ShortAddr, 7);
    // The two arguments are the low and high group halves, -1 meaning not delivered. The high half
    // completes the read, so only then are the wanted groups copied from those read and the state
    // settled.
    lamp.ScanGroups(0x05, -1);  // groups 0-7 alone change only what was read
    EXPECT_EQ(lamp.GroupsRead, 0x500u);
    EXPECT_EQ(lamp.Groups, 0u);
    EXPECT_EQ(lamp.ConfigState, 6);
    lamp.ScanGroups(-1, 0x02);
    EXPECT_EQ(lamp.GroupsRead, 0x20500u);
    EXPECT_EQ(lamp.Groups, 0x20500u);
    EXPECT_EQ(lamp.ConfigState, 3);

    lamp.ScanStarted();
    EXPECT_EQ(lamp.ConfigState, 7);
    EXPECT_EQ(lamp.State(), 1);
    lamp.ScanFin();  // not found again
    EXPECT_EQ(lamp.ConfigState, 1);
    lamp.ScanStarted();
    EXPECT_EQ(lamp.ConfigState, 2);

    TDaliLamp& unread = c[4];
    unread.ScanPresent();
    unread.BWDCollCount = 1;
    unread.ScanFin();  // groups never read
    EXPECT_EQ(unread.ConfigState, 3);
    // Gear that answered but gave no groups is kept as present, with 10 added to its error count:
    // 1 becomes 11.
    EXPECT_EQ(unread.BWDCollCount, 11);

    // Slot 70 is a group, not gear, so scan events must leave its state, count and address alone.
    c[70].ConfigState = 6;
    c[70].ScanFin();
    c[70].ScanPresent();
    EXPECT_EQ(c[70].ConfigState, 6);
    EXPECT_EQ(c[70].BWDCollCount, 0);
    EXPECT_EQ(c[70].ShortAddr, 0);
}

TEST(DaliLamp, StateAnalyse) {
    LampChain c;
    TDaliLamp& lamp = c[2];
    lamp.ConfigState = 3;
    lamp.Groups = lamp.GroupsRead = 0x800;  // group 3
    EXPECT_EQ(lamp.StateAnalyse(false), 3);
    // Bit 7 makes the entry valid, bit 0 marks a group link and bits 1 to 4 hold the group: 0x87
    // is group 3, 0x85 is group 2. An entry that disagrees with the lamp's groups gives state 5.
    lamp.MB2Sync(0x87, true);  // gateway: group 3
    EXPECT_EQ(lamp.StateAnalyse(false), 3);
    lamp.MB2Sync(0x85, true);  // gateway: group 2
    EXPECT_EQ(lamp.StateAnalyse(false), 5);
    lamp.MB2Sync(0x85, false);  // the device keeps no entries
    EXPECT_EQ(lamp.MB2CGConfig, 0);
    EXPECT_EQ(lamp.StateAnalyse(false), 3);
    lamp.Groups = 0x1000;
    EXPECT_EQ(lamp.StateAnalyse(false), 4);
    lamp.Groups = lamp.GroupsRead;
    // With the groups equal again, the pending address change alone keeps the state at 4. The gear
    // still answers at the old address, so that is the active one.
    lamp.OldShortAddr = 21;
    EXPECT_EQ(lamp.StateAnalyse(true), 4);
    EXPECT_EQ(lamp.ConfigState, 4);
    EXPECT_EQ(lamp.GetActiveShortAddress(), 21);

    TDaliLamp& free = c[9];
    EXPECT_EQ(free.StateAnalyse(true), 0);
    // A valid gateway entry for a slot without a lamp raises its state from 0 to 1.
    free.MB2Sync(0x80, true);
    EXPECT_EQ(free.StateAnalyse(true), 1);
    EXPECT_EQ(free.GetActiveShortAddress(), 0);
}

TEST(DaliLamp, GatewayEntries) {
    LampChain c;
    TDaliLamp& lamp = c[1];
    struct Case {
        uint16_t cfg;
        uint32_t groups;
    };
    // 0xA7 fails because bit 5 is set, 0x07 because bit 7 is clear, and 0x86 because bit 0 is
    // clear.
    for (const Case& k : {Case{0x87, 0x8}, Case{0x9F, 0x8000}, Case{0xA7, 0}, Case{0x07, 0}, Case{0x86, 0}}) {
        lamp.MB2CGConfig = k.cfg;
        EXPECT_EQ(lamp.MB2CGC2Groups(), k.groups) << k.cfg;
    }
    lamp.MB2CGConfig = 0x07;
    EXPECT_EQ(lamp.MB2CGCNewData(), 0x07);  // not new: kept
    lamp.NewLamp = true;
    lamp.Groups = 0x10400;  // groups 2 and 8
    // One entry can name one group, so the lowest wanted one is taken: 0x80 | 2 << 1 | 1 = 0x85.
    EXPECT_EQ(lamp.MB2CGCNewData(), 0x85);
    lamp.Groups = 0;
    EXPECT_EQ(lamp.MB2CGCNewData(), 0x80);
    lamp.MB2CGConfig = 0x89;
    EXPECT_EQ(lamp.MB2CGCNewData(), 0x89);  // a valid entry is kept
}

TEST(DaliLamp, DeviceTypeGroupsAndNames) {
    LampChain c;
    TDaliLamp& lamp = c[7];
    // Answers 252, 254 and 255 are read as type 6 and 253 as type 8; ordinary type numbers pass
    // through unchanged.
    for (const auto& [answer, type] : std::vector<std::pair<int, int>>{{252, 6}, {253, 8}, {254, 6}, {255, 6}, {6, 6}, {1, 1}}) {
        lamp.Values[153] = answer | kDaliValValid;
        EXPECT_EQ(lamp.GetDeviceType(), type) << answer;
    }
    lamp.Groups = 0x20500;
    lamp.GroupsRead = 0x100;
    EXPECT_EQ(lamp.GetGroups(false), 0x205);
    EXPECT_EQ(lamp.GetGroups(true), 0x1);

    std::string text;
    lamp.GetName(true, true, text);
    EXPECT_EQ(text, "A7 : (A7)");
    // 25 is the address byte of A12, so the name shows the slot's address followed by the one the
    // gear still has.
    lamp.OldShortAddr = 25;
    lamp.GetName(true, false, text);
    EXPECT_EQ(text, "A7<<A12 : ");
    lamp.NewLamp = true;
    lamp.SetName("Desk");
    EXPECT_FALSE(lamp.NewLamp);
    lamp.GetName(false, true, text);
    EXPECT_EQ(text, "Desk");
}

TEST(DaliLamp, HintString) {
    LampChain c;
    TDaliLamp& lamp = c[7];
    lamp.Name = "Desk";
    lamp.ConfigState = 4;
    lamp.OldShortAddr = 25;
    lamp.BWDCollCount = 2;
    lamp.Groups = 0x500;   // G0,G2
    lamp.GroupsRead = 0x100;
    lamp.ACHasMB2 = true;
    lamp.MB2CGConfig = 0x81;  // G0
    std::string text;
    // The bits choose the parts and the second argument joins them. An exclamation mark follows a
    // group list that differs from the wanted groups, here G0 against G0,G2.
    lamp.GetHintString(1 | 2 | 4 | 8 | 32 | 64, "|", text);
    EXPECT_EQ(text,
              "A7 Desk: Present, changed.\r|Status: Present, changed.|Short address: A7<<A12|Read error! (2)"
              "|Group: G0,G2|Group in CG: G0!|Group in AC: G0!");
    lamp.OldShortAddr = 0;
    lamp.BWDCollCount = 0;
    lamp.GroupsRead = lamp.Groups;
    lamp.GetHintString(4 | 32, "\n", text);
    EXPECT_EQ(text, "Desk\r\nGroup: G0,G2");
    EXPECT_EQ(TDaliLamp::StateGridText(7), "7-SCAN VALID");
    EXPECT_EQ(TDaliLamp::StateGridText(8), "");
}

TEST(DaliLamp, ResetMoveAndClear) {
    LampChain c;
    TDaliLamp& src = c[3];
    src.ShortAddr = 7;
    src.ConfigState = 5;
    src.Name = "Old";
    src.Groups = 0x300;
    src.GroupsRead = 0x100;
    src.MB2CGConfig = 0x81;
    src.LockShort = true;
    src.Values[5] = 9 | kDaliValValid;
    // The first flag carries the name and the second the wanted groups. The target keeps its own
    // address 21 and remembers 7 as the old one, because the gear has not been readdressed yet.
    src.LampDataMove(&c[10], true, false, true);
    const TDaliLamp& dst = c[10];
    EXPECT_EQ(dst.ShortAddr, 21);
    EXPECT_EQ(dst.OldShortAddr, 7);
    EXPECT_EQ(dst.ConfigState, 5);
    EXPECT_EQ(dst.Name, "Old");
    EXPECT_EQ(dst.GroupsRead, 0x100u);
    EXPECT_EQ(dst.Groups, 0u);  // groups stay behind
    EXPECT_EQ(dst.MB2CGConfig, 0);
    EXPECT_TRUE(dst.LockShort);
    EXPECT_EQ(dst.Values[5], 9 | kDaliValValid);
    EXPECT_EQ(src.ShortAddr, 255);
    EXPECT_EQ(src.ConfigState, 0);
    EXPECT_EQ(src.Name, "");

    c[10].LampDataMove(&c[11], false, true, false);  // a pending move is carried on
    // The old address stays 7 and does not become 21, since no gear ever answered at the slot in
    // between.
    EXPECT_EQ(c[11].OldShortAddr, 7);
    EXPECT_EQ(c[11].Name, "");

    c[11].LampReset();
    EXPECT_EQ(c[11].ConfigState, 3);
    EXPECT_EQ(c[11].Groups, 0u);
    EXPECT_EQ(c[11].Values[5], 0);
    EXPECT_EQ(c[11].ShortAddr, 23);
    // Resetting a group slot restores its built-in group but leaves its state, unlike the address
    // slot above, which goes to 3.
    c[64].Groups = 0;
    c[64].ConfigState = 1;
    c[64].LampReset();
    EXPECT_EQ(c[64].Groups, 0x100u);
    EXPECT_EQ(c[64].ConfigState, 1);
}

// Records are two bytes, low byte first, and the header gives each table's start and last index.
// Slot 9 reads offset 24 + 2 * 9 = 42 and slot 67, group 3, reads 16 + 2 * 3 = 22.
TEST(DaliLamp, TakesItsLinkTableRecord) {
    // GC table at 16 (groups 0..3), CG table at 24 (addresses 0..9).
    std::vector<uint8_t> m = Mem6Image(64, {{8, {16, 3, 24, 9}}, {16 + 2 * 3, {0xA1}}, {24 + 2 * 9, {0x87, 0x01}}});
    auto e = MakeDaliDevice();
    SetMem6(*e, m);
    TDALIAC ac(e.get());
    ASSERT_TRUE(ac.HasMem6());
    LampChain c;
    ac.LampMB2Sync(&c[9], -1);
    EXPECT_TRUE(c[9].ACHasMB2);
    EXPECT_EQ(c[9].MB2CGConfig, 0x0187);
    ac.LampMB2Sync(&c[67], -1);
    EXPECT_EQ(c[67].MB2CGConfig, 0xA1);
    ac.LampMB2Sync(&c[0], 67);  // another slot's record
    EXPECT_EQ(c[0].MB2CGConfig, 0xA1);
    // A missing record clears the entry but still reports that the device has a table; a device
    // without tables clears both.
    ac.LampMB2Sync(&c[12], -1);  // beyond the table
    EXPECT_TRUE(c[12].ACHasMB2);
    EXPECT_EQ(c[12].MB2CGConfig, 0);
    c[80].MB2CGConfig = 0x55;
    ac.LampMB2Sync(&c[80], -1);  // broadcast has no record
    EXPECT_EQ(c[80].MB2CGConfig, 0x55);
    EXPECT_FALSE(c[80].ACHasMB2);
    ac.LampMB2Sync(nullptr, 3);

    SetMem6(*e, std::vector<uint8_t>(16, 0));  // the device keeps no table
    TDALIAC none(e.get());
    c[9].MB2CGConfig = 0x87;
    none.LampMB2Sync(&c[9], -1);
    EXPECT_FALSE(c[9].ACHasMB2);
    EXPECT_EQ(c[9].MB2CGConfig, 0);
}

// Loads the texts and element definitions before a project is built, and gives each test its own
// folder.
class DaliLampProject : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp.Path().string();
        TTOLKInitElement::FillInitElements();
    }
    TempFolder tmp;
};

TEST_F(DaliLampProject, LampTableComesBackThroughSaveAndLoad) {
    TTOLKProjectFile project;
    project.Clear();
    TTOLKElement* dimmer = project_builder::AddDevice(project, 0x3A0002, 2);
    ASSERT_TRUE(dimmer);
    {
        LampChain c;
        // Three slots get an address. The others keep 0 and write no entry, which is why exactly
        // three come back.
        c[0].ShortAddr = 1;
        c[0].ConfigState = 3;
        // The name contains characters with a meaning in markup, so it shows whether saving and
        // loading keep them intact.
        c[0].Name = "Hall <A&B>";
        c[0].Values[0x99] = 6 | kDaliValValid;
        c[0].Values[0xA0] = 0xFE | kDaliValValid;
        c[63].ShortAddr = 127;
        c[63].ConfigState = 4;
        c[63].OldShortAddr = 9;
        c[63].GroupsRead = c[63].Groups = 0x8001'00;
        c[64].ShortAddr = 129;
        for (auto& l : c.lamps) l->SaveDataToElement(dimmer);
    }
    Ctx().SeedRandom(1234);
    ASSERT_EQ(project.SaveToFile(tmp / "dali.z9c"), 0);

    TTOLKProjectFile loaded;
    ASSERT_EQ(loaded.LoadFromFile(tmp / "dali.z9c"), kPFLoadOk);
    TTOLKElement* back = loaded.Elements->SearchElementID(0x3A0002, -1, false);
    ASSERT_TRUE(back);
    LampChain c;
    int present = 0;
    for (auto& l : c.lamps) present += l->LoadDataFromElement(back) != -1 ? 1 : 0;
    EXPECT_EQ(present, 3);
    EXPECT_EQ(c[0].Name, "Hall <A&B>");
    EXPECT_EQ(c[0].ConfigState, 3);
    EXPECT_EQ(c[0].Values[0x99], 6 | kDaliValValid);
    EXPECT_EQ(c[0].Values[0xA0], 0xFE | kDaliValValid);
    EXPECT_EQ(c[63].ShortAddr, 127);
    EXPECT_EQ(c[63].ConfigState, 4);
    EXPECT_EQ(c[63].Groups, 0x800100u);
    EXPECT_EQ(c[64].ShortAddr, 129);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
