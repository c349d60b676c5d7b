// The key list of the IP gateway's keyboard emulators: rows from the element and the map,
// adding, deleting, typing and applying.
#include "core/devices/gateways/gatix_keyboard_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/devices/gateways/element_pcb.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/sub_channel.h"
#include "core/setup/typed_value.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"
#include "tests/support/english_language.h"

namespace VORNA_UNITY_ID {

namespace {

using Cells = std::array<std::string, 5>;

// Data registers start at 3000 in steps of 2, so the emulators with codes 0, 1 and 2 get 3000,
// 3002 and 3004.
TZ9GatixCfgRegMap ThreeEmulators() { return MapWithType(kGatixKeyboardObjType, 3, 0, 0, 3000, 2); }

TEST(GatixKeyboardKeys, AMapGivesItsEmulatorsRowsBesideTheStoredKeys) {
    auto gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    gate->ObjectOfIndex(1)->SetSubChannel(7, 0x0168, "Stair");
    GatixKeyboardKeys keys;
    keys.FillFromObject(gate->ObjectOfIndex(1));
    ASSERT_EQ(keys.Rows.size(), 1u);
    EXPECT_EQ(keys.Cells(0), (Cells{"7", "#0007", "4", "Stair", ""}));

    // Key 7 is already in the list, so the three emulator rows are appended behind it: code 0
    // becomes row 1 and code 2 becomes row 3. Rows are therefore addressed by position and not by
    // key code.
    keys.UpdateKeyboardRows(ThreeEmulators());
    ASSERT_EQ(keys.Rows.size(), 4u);
    EXPECT_EQ(keys.Cells(0)[4], "-") << "key 7 has no emulator";
    EXPECT_EQ(keys.Cells(1), (Cells{"0", "#0000", "4", "Z9EKBD_1", "3000"}));
    EXPECT_EQ(keys.Cells(3), (Cells{"2", "#0002", "4", "Z9EKBD_3", "3004"}));
    EXPECT_EQ(keys.Rows[1].Type, kGatixKey4Buttons);
    // With the Modbus flag set, a row whose code has an emulator in the map cannot be deleted. Key
    // 7 lies beyond the codes 0 to 2 and may go, while row 1 is code 0 and must stay. Without the
    // flag the map does not protect it.
    EXPECT_TRUE(keys.Deletable(0, true, ThreeEmulators()));
    EXPECT_FALSE(keys.Deletable(1, true, ThreeEmulators()));
    EXPECT_TRUE(keys.Deletable(1, false, ThreeEmulators()));
    // Row 3 holds code 2, so its address is 3000 + 2 * 2 = 3004. The two other results differ on
    // purpose: -1 means Modbus without an emulator for that code, 0 means the Modbus flag is off.
    EXPECT_EQ(keys.DataAddress(3, true, ThreeEmulators()), 3004);
    EXPECT_EQ(keys.DataAddress(0, true, ThreeEmulators()), -1);
    EXPECT_EQ(keys.DataAddress(3, false, ThreeEmulators()), 0);

    // Another map keeps the rows and renews only their addresses.
    keys.Rows[1].Desc = "Hall";
    // The smaller map has one emulator at 5000. Code 0 takes the new address, code 1 loses its
    // address and shows "-", and no row is removed, so a typed description such as "Hall" survives
    // a change of map.
    keys.UpdateKeyboardRows(MapWithType(kGatixKeyboardObjType, 1, 0, 0, 5000, 4));
    ASSERT_EQ(keys.Rows.size(), 4u);
    EXPECT_EQ(keys.Cells(1)[3], "Hall");
    EXPECT_EQ(keys.Cells(1)[4], "5000");
    EXPECT_EQ(keys.Cells(2)[4], "-");
}

TEST(GatixKeyboardKeys, AddTakesANumberUpToTheModesMaximumOrChoosesTheRowWithTheCode) {
    std::string error;
    Ctx().lngDocument = EnglishLanguageFile(error);
    ASSERT_NE(Ctx().lngDocument, nullptr) << error;
    // The highest code is 19 with Modbus and 65535 without. A number outside the range is pulled
    // to the nearest limit and reported as Kept, so 300 becomes 19 and -1 becomes 0. Text that is
    // not wholly a number, apart from blanks around it, leaves the code at 7.
    const struct {
        const char* typed;
        bool modbus;
        TTypedTake take;
        int32_t code;  // afterwards; 7 before
    } typed[] = {
        {"12", true, TTypedTake::Taken, 12},        {" 19 ", true, TTypedTake::Taken, 19},
        {"300", true, TTypedTake::Kept, 19},        {"300", false, TTypedTake::Taken, 300},
        {"70000", false, TTypedTake::Kept, 65535},  {"-1", false, TTypedTake::Kept, 0},
        {"", false, TTypedTake::Unreadable, 7},     {"x", false, TTypedTake::Unreadable, 7},
        {"12a", true, TTypedTake::Unreadable, 7},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(std::string(t.typed) + (t.modbus ? " (Modbus)" : ""));
        int32_t code = 7;
        const TTypedOutcome outcome = GatixKeyboardKeys::TakeCode(t.typed, t.modbus, code);
        EXPECT_EQ(outcome.Take, t.take);
        EXPECT_EQ(code, t.code);
        if (t.take == TTypedTake::Kept) {
            EXPECT_EQ(outcome.Shown, std::to_string(t.code));
        }
    }

    GatixKeyboardKeys keys;
    keys.UpdateKeyboardRows(ThreeEmulators());
    // Add is given no map, and code 19 lies beyond the three emulators. The address shown is 8019
    // and not the 3000 + 2 * 19 = 3038 that the map's step would give.
    const GatixKeyboardKeys::AddResult added = keys.Add(19, "Key");
    EXPECT_TRUE(added.added);
    EXPECT_EQ(added.row, 3u);
    EXPECT_EQ(keys.Cells(3), (Cells{"19", "#0013", "4", "Key 19", "8019"}));
    // Code 1 is already in row 1, so nothing is appended and the result points at that row for the
    // caller to select. The list keeps its four rows and no code appears twice.
    const GatixKeyboardKeys::AddResult again = keys.Add(1, "Key");
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.row, 1u);
    EXPECT_EQ(keys.Rows.size(), 4u);
    const GatixKeyboardKeys::AddResult free = keys.Add(65535, "");
    EXPECT_EQ(keys.Rows[free.row].Code, 65535);
    EXPECT_EQ(keys.Rows[free.row].Desc, "") << "no name, no code appended";
}

TEST(GatixKeyboardKeys, DeleteMovesTheRowsUpAndKeepsASelection) {
    GatixKeyboardKeys keys;
    keys.UpdateKeyboardRows(ThreeEmulators());
    // Codes 0, 1, 2 lose the 1, so code 2 moves up to index 1 and the selection stays there.
    // Deleting index 1 again removes the last row, and the selection falls back to 0. An emptied
    // list has no selection.
    EXPECT_EQ(keys.Delete(1), std::optional<size_t>(1));
    EXPECT_EQ(keys.Rows[1].Code, 2);
    EXPECT_EQ(keys.Delete(1), std::optional<size_t>(0)) << "the new last row";
    EXPECT_EQ(keys.Delete(0), std::nullopt);
    EXPECT_TRUE(keys.Rows.empty());
}

TEST(GatixKeyboardKeys, TypeChangesKeepTheHighByte) {
    GatixKeyboardKeys keys;
    keys.Rows.push_back({5, 0x0168, "A", ""});
    EXPECT_EQ(GatixKeyboardKeys::TypeItem(0x0168), 3);
    // Item 1 replaces just the low byte, 0x68 with 0x6A, and the 0x01 above it survives. A low
    // byte that belongs to no item, as in 0x0100, gives -1.
    keys.SetType(0, 1);
    EXPECT_EQ(keys.Rows[0].Type, 0x016A);
    EXPECT_EQ(keys.Cells(0)[2], "2");
    EXPECT_EQ(GatixKeyboardKeys::TypeItem(0x0169), 0);
    EXPECT_EQ(GatixKeyboardKeys::TypeItem(0x0100), -1);
    EXPECT_EQ(GatixKeyboardKeys::ButtonsText(kGatixKey3Buttons), "3");
}

TEST(GatixKeyboardKeys, ApplyWritesTheKeysInCodeOrderAndNeedsObject1) {
    auto gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    gate->ObjectOfIndex(1)->SetSubChannel(40, 105, "gone");
    GatixKeyboardKeys keys;
    // The rows are deliberately out of code order, and one has code -1. Apply leaves that one out,
    // sorts the others to 2 and 9, and replaces the old key 40 instead of merging with it.
    keys.Rows = {{9, 106, "B", ""}, {-1, 104, "", ""}, {2, 105, "A", ""}};
    ASSERT_TRUE(keys.Apply(*gate));
    const TTOLKSubChannel* first = gate->ObjectOfIndex(1)->SubChannel.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Code, 2);
    EXPECT_EQ(first->Text(), "A");
    ASSERT_NE(first->Next(), nullptr);
    EXPECT_EQ(first->Next()->Code, 9);
    EXPECT_EQ(first->Next()->Value(), 106);
    EXPECT_EQ(first->Next()->Next(), nullptr);

    // A gateway with one object has no object 1 to hold the keys. Apply then returns false and
    // leaves object 0 with its own sub-channel.
    auto bare = MakeGateway<TTOLKElementPCB>(0xE01231, 1);
    bare->ObjectOfIndex(0)->SetSubChannel(91, 12, "Variant: 12");
    EXPECT_FALSE(keys.Apply(*bare));
    EXPECT_EQ(bare->ObjectOfIndex(0)->SubChannel->Code, 91) << "nothing changed";
}

TEST(GatixKeyboardKeys, TheDataWordCarriesTheStateBitsAndTheInitialMessage) {
    EXPECT_EQ(GatixEkbdWord({{true, false, false, true}, true}), 0x19);
    EXPECT_EQ(GatixEkbdWord({{false, true, true, false}, false}), 0x06);
    // Bits runs from the highest state bit down: the low half of 0x1A is 1010 and reads as true,
    // false, true, false, so Bits[0] is 0x08 and Bits[3] is 0x01. Init is 0x10. The two words
    // above use symmetric patterns, so they do not fix this order.
    const GatixEkbdState state = GatixEkbdStateOf(0x1A);
    EXPECT_EQ(state.Bits, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_TRUE(state.Init);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
