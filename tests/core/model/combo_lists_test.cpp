/*
 * Checks the entries offered in selection lists for times and dimming levels. Each item pairs a
 * display text with a number: times count tenths of a second, levels run from 0 to 200 in half
 * percent steps. Flags choose which special entries appear and whether a base is added to the
 * level data. DimLevelComboData maps a stored value onto the data of an item in a list built with
 * the same flags.
 */
#include "core/model/combo_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/model/level_texts.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

std::vector<int> DataOf(const std::vector<ComboListItem>& items) {
    std::vector<int> data;
    for (const auto& i : items) data.push_back(i.data);
    return data;
}

TEST(TimeCodeComboItems, ListsTheCodesOfTheModeLongestFirst) {
    const auto plain = TimeCodeComboItems(0, "", 0);
    ASSERT_EQ(plain.size(), 127u);
    // 63000 tenths are 6300 seconds, which is 1:45:00.
    EXPECT_EQ(plain.front().data, 63000);
    EXPECT_EQ(plain.front().text, "1:45:00");
    EXPECT_EQ(plain.back().data, 10);
    EXPECT_EQ(plain.back().text, "1.0 s");

    // The long codes overlap the table's longest entries, which are listed once.
    const auto longCodes = TimeCodeComboItems(1, "", 0);
    EXPECT_EQ(longCodes.size(), 63u + 127u - 3u);
    EXPECT_EQ(longCodes.front().data, 600000);
    const auto data = DataOf(longCodes);
    // The set drops repeated values, so equal sizes prove that the three overlapping codes are
    // listed once.
    EXPECT_EQ(std::set<int>(data.begin(), data.end()).size(), data.size());
    EXPECT_TRUE(std::is_sorted(data.rbegin(), data.rend()));

    // Mode 2 adds the direct tenths 6.3 s .. 0.1 s after the table.
    const auto direct = TimeCodeComboItems(2, "", 0);
    // The direct tenths are appended without merging: 10, which ends the table, occurs a second
    // time here.
    ASSERT_EQ(direct.size(), longCodes.size() + 63u);
    EXPECT_EQ(direct[longCodes.size()].data, 63);
    EXPECT_EQ(direct[longCodes.size()].text, "6.3 s");
    EXPECT_EQ(direct.back().data, 1);
}

TEST(TimeCodeComboItems, KeepsToTheMaximumAndEndsWithTheExtraText) {
    const auto items = TimeCodeComboItems(0, "Off", 100);
    // The maximum itself is included: ten codes up to 100, then the extra text with data 0.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items.front().data, 100);
    EXPECT_EQ(items.back().text, "Off");
    EXPECT_EQ(items.back().data, 0);
    EXPECT_EQ(TimeComboText(900), "1:30");
    EXPECT_EQ(TimeComboText(455), "45.5 s");
}

TEST(DimLevelComboItems, BuildsThePlainOffsetAndPowerOnLists) {
    const int all = dlfLevel0 | dlfLevels | dlfReg | dlfAct;
    const auto plain = DimLevelComboItems(all);
    // 201 levels from 200 down to 0, plus the two special entries in front.
    ASSERT_EQ(plain.size(), 203u);
    EXPECT_EQ(plain[0].data, 252);
    EXPECT_EQ(plain[0].text, LevelToText(252, 0));
    EXPECT_EQ(plain[1].text, "ACT");
    EXPECT_EQ(plain[1].data, 254);
    EXPECT_EQ(plain[2].data, 200);
    EXPECT_EQ(plain[2].text, "100 %");
    EXPECT_EQ(plain.back().data, 0);

    const auto offset = DimLevelComboItems(all | dlfOffset);
    ASSERT_EQ(offset.size(), 203u);
    EXPECT_EQ(offset[0].text, "REG");
    // With an offset, the high byte tells the kind and the low byte keeps the plain value: 512 +
    // 252 = 764, 768 + 254 = 1022, and levels become 256 + 200 = 456 and below.
    EXPECT_EQ(offset[0].data, 764);
    EXPECT_EQ(offset[1].data, 1022);
    EXPECT_EQ(offset[2].data, 456);
    EXPECT_EQ(offset.back().data, 256);

    const auto colour = DimLevelComboItems(dlfLevels | 0x80);
    // The list starts at level 200 and falls by one, so position 100 holds level 100.
    EXPECT_EQ(colour[100].text, LevelToText(100, 0x80));

    const auto powerOn = DimLevelComboItems(dlfPwrOnBox | dlfPwrOn200 | dlfPwrOnLevels | dlfReg | dlfLevel0);
    const std::vector<int> head{0, 512, 508, 456, 455};
    const auto powerOnData = DataOf(powerOn);
    EXPECT_EQ(std::vector<int>(powerOnData.begin(), powerOnData.begin() + 5), head);
    EXPECT_EQ(powerOn.back().data, 256);
    // Three leading entries, the levels 456 to 257 and the closing 256 give 204; the head compared
    // above already contains two of the levels.
    EXPECT_EQ(powerOn.size(), 5u + 198u + 1u);

    // Without the level 0 flag the closing level 0 item would repeat the first.
    const auto noZero = DimLevelComboItems(dlfPwrOnLevels);
    EXPECT_EQ(noZero.size(), 200u);
    EXPECT_EQ(noZero.back().data, 257);

    const auto prefixed = DimLevelComboItems(dlfPwrOn200 | dlfPwrOnPrefix);
    ASSERT_EQ(prefixed.size(), 2u);
    EXPECT_NE(prefixed[1].text, "100 %");
    EXPECT_EQ(prefixed[1].text.substr(prefixed[1].text.size() - 6), " 100 %");
}

TEST(DimLevelComboData, MapsTheValueOntoTheItemData) {
    const struct {
        int value;
        int flags;
        int data;
    } cases[] = {
        {100, 0, 100},
        {0x064, dlfOffset, 0},      {0x164, dlfOffset, 0x164}, {0x264, dlfOffset, 764},
        {0x364, dlfOffset, 1022},   {0x064, dlfPwrOnBox, 0},   {0x264, dlfPwrOnBox, 512},
        {0x164, dlfPwrOnBox, 0x164}, {0x064, dlfPwrOn200, 0x064},
    };
    for (const auto& c : cases) EXPECT_EQ(DimLevelComboData(c.value, c.flags), c.data) << c.value << " " << c.flags;
    EXPECT_EQ(DimLevelComboText(0x164, 0), LevelToText(100, 0));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
