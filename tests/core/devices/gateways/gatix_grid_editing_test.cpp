/*
 * Checks address selection and the copy menu of the gateway's object grids against small grids and
 * a map built in memory. Rows are counted from 1, row 0 being the header, so grid row 2 is
 * Rows[1]. The address tests take a list for one row and look entries up by text or by
 * configuration block, while the key-step test works on bare list indices. The menu test passes
 * the tags of the menu items on to the text functions, so what is shown and what is copied are
 * both checked.
 */
#include "core/devices/gateways/gatix_grid_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_object_grids.h"
#include "core/model/element.h"
#include "core/model/object.h"

namespace VORNA_UNITY_ID {

namespace {

// Ten relay objects: data addresses 1000, 1002, ... 1018, configuration blocks 100, 102, ...
TZ9GatixCfgRegMap RelayMap() {
    TZ9GatixCfgRegMap map;
    // The n-th object from 0 pairs data address 1000 + 2n with block 100 + 2n, so 1004 belongs to
    // block 104.
    map.MBObj[1] = {1, 1, "Relay", 10, 100, 2, 1000, 2, 0, 0};
    return map;
}

// Rows named by their texts, with the addresses given ("" for none).
GatixObjectGrid RelayGrid(const std::vector<std::string>& addresses) {
    GatixObjectGrid grid(GatixGridKind::Relay);
    // Cleared so that row 1 is the first address given, whatever the constructor put in.
    grid.Rows.clear();
    for (const std::string& addr : addresses) {
        GatixGridRow row;
        // The size is read before the row is added, so the names start at "Relay 1".
        row.Text = "Relay " + std::to_string(grid.Rows.size() + 1);
        row.Addr = addr;
        grid.Rows.push_back(row);
    }
    return grid;
}

std::vector<std::string> Texts(const std::vector<GatixListItem>& items) {
    std::vector<std::string> texts;
    for (const GatixListItem& item : items) texts.push_back(item.Text);
    return texts;
}

TEST(GatixAddressList, OffersTheAddressesNoOtherRowShowsAndTheRowsOwn) {
    const GatixObjectGrid grid = RelayGrid({"1000", "1004", ""});
    // Row 3 has no address of its own: "-" and the ten addresses less 1000 and 1004 make nine
    // entries.
    const auto third = GatixAddressList(grid, 3, RelayMap());
    ASSERT_TRUE(third);
    EXPECT_EQ(Texts(*third), (std::vector<std::string>{"-", "1002", "1006", "1008", "1010", "1012", "1014", "1016",
                                                       "1018"}));
    EXPECT_EQ((*third)[1], (GatixListItem{"1002", 102})) << "each address carries its configuration block";

    const auto second = GatixAddressList(grid, 2, RelayMap());
    ASSERT_TRUE(second);
    // Row 2 keeps its own 1004 and loses only 1000, which leaves "-" and nine addresses.
    EXPECT_EQ(second->size(), 10u);
    // The same entry must be found by its text (false) and by its block (true).
    const int32_t own = GatixListIndexOf(*second, false, 0, "1004");
    ASSERT_GE(own, 0);
    EXPECT_EQ((*second)[static_cast<size_t>(own)].Object, 104);
    EXPECT_EQ(GatixListIndexOf(*second, true, 104, ""), own);
}

TEST(GatixAddressList, ARowThatStandsForNothingOrIsNoDataRowHasNoList) {
    GatixObjectGrid grid = RelayGrid({"1000", ""});
    grid.Rows[1].Text.clear();
    EXPECT_FALSE(GatixAddressList(grid, 2, RelayMap())) << "no text and no project object";
    EXPECT_FALSE(GatixAddressList(grid, 0, RelayMap())) << "the header row";
    EXPECT_FALSE(GatixAddressList(grid, 3, RelayMap())) << "beyond the rows";
    TTOLKElement device;
    grid.Rows[1].Prvek = &device;
    EXPECT_TRUE(GatixAddressList(grid, 2, RelayMap())) << "a project device without a name";
}

TEST(GatixAddressList, KeyStepsPreselectWithinTheList) {
    struct Case {
        // c is the current index, -1 for a row without an address. The list has 10 items, so 9 is
        // the last index and 0 is "-". Plain addition would turn -1 and "+" into 0, yet 1 is
        // expected.
        int32_t c, step, expected;
        const char* why;
    };
    const Case cases[] = {
        {-1, 1, 1, "\"+\" on a row without an address: the first address, not \"-\""},
        {-1, -1, -1, "\"-\" on a row without an address: nothing"},
        {-1, 0, -1, "F2 on a row without an address: nothing"},
        {3, 1, 4, "the next address"},
        {3, -1, 2, "the previous item"},
        {9, 1, 9, "the last item stays"},
        {0, -1, 0, "\"-\" stays"},
        {1, -1, 0, "back to \"-\""},
    };
    for (const Case& k : cases) EXPECT_EQ(GatixListStep(k.c, 10, k.step, 1), k.expected) << k.why;
}

TEST(GatixGridCopyMenu, ItemsCopyTheRowsIdAndCode) {
    GatixObjectGrid grid(GatixGridKind::Button);
    grid.Rows.clear();
    TTOLKElement device;
    device.ObjNum = 1;
    device.CheckObjectCount(true, true, false);
    device.Objects->ID = 0x400F10;
    GatixGridRow project;
    project.Kanal = device.Objects.get();
    // The top byte 04 is not part of the ID shown: the captions expect 400F10, which is 4198160 in
    // decimal.
    project.Value = 0x04400F10;
    project.Code = 0x0012;
    // No Kanal is set here, so the menu has only the slot value to go by and hides the code item.
    GatixGridRow orphan;
    orphan.Value = 0x00123456;
    grid.Rows = {project, orphan};

    const GatixCopyMenu first = GatixGridCopyMenu(&grid, 1, "copy");
    EXPECT_EQ(first.Id.Caption, "1: ID #400F10 ( copy )");
    EXPECT_EQ(first.IdDec.Caption, "1: ID 4198160 ( copy )");
    EXPECT_EQ(first.Code.Caption, "1: CODE #0012 ( copy )");
    EXPECT_TRUE(first.Id.Enabled && first.IdDec.Enabled && first.Code.Enabled && first.Code.Visible);
    EXPECT_EQ(GatixCopyCodeText(first.Code.Tag), "#0012");
    EXPECT_EQ(GatixCopyIdText(first.Id.Tag), "#400F10");
    EXPECT_EQ(GatixCopyIdDecText(first.IdDec.Tag), "4198160");

    const GatixCopyMenu second = GatixGridCopyMenu(&grid, 2, "copy");
    EXPECT_EQ(second.Id.Tag, 0x00123456) << "an orphan copies its slot value";
    EXPECT_FALSE(second.Code.Visible);

    const GatixCopyMenu header = GatixGridCopyMenu(&grid, 0, "copy");
    EXPECT_EQ(header.Id.Caption, "0: ID #000000 ( copy )");
    EXPECT_FALSE(header.Id.Enabled || header.IdDec.Enabled || header.Code.Visible);

    const GatixCopyMenu otherPage = GatixGridCopyMenu(nullptr, 1, "copy");
    EXPECT_EQ(otherPage.Id.Caption, "-");
    EXPECT_FALSE(otherPage.Id.Enabled || otherPage.IdDec.Enabled || otherPage.Code.Enabled || otherPage.Code.Visible);

    // Six digits are the least width, not the greatest: 0 gives #000000 in the header's caption,
    // while this value needs seven.
    EXPECT_EQ(GatixCopyIdText(0x082A0F13), "#82A0F13") << "never cut to six digits";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
