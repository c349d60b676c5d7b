/*
 * Checks the way from the text fields of the message filter to a TTOLKFilter and back. ReadHexList
 * splits a field into hex values and unreadable items, and ApplyMessageFilterFields pairs values
 * with masks by their place and writes them to the filter. It returns an empty text when the edit
 * is applied and a refusal when it is not, and reports unreadable items through the message list.
 * A refused edit leaves the filter's old lists in place. MessageFilterFieldsFrom turns the filter
 * into text again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/view_filter.h"
#include "core/platform/ini_file.h"
#include "core/workspace/message_filter_edit.h"

namespace VORNA_UNITY_ID {

namespace {

// Asks for the ID filter to be on, so if it is off after applying, the apply step decided that.
TMessageFilterFields Ids(const std::string& ids, const std::string& masks) {
    TMessageFilterFields f;
    f.DevID = ids;
    f.DevIDMask = masks;
    f.DevID_Enabled = true;
    return f;
}

TEST(MessageFilterEdit, ListsSplitAtSemicolons) {
    struct Case {
        const char* text;
        size_t values;
        size_t bad;
    };
    // A semicolon at the end adds no item, but one at the start makes the whole text a single bad
    // item, so even its readable numbers are lost.
    const Case cases[] = {{"400000;510000", 2, 0}, {"400000;", 1, 0}, {";400000;510000", 0, 1},
                          {"", 0, 0},              {"5X0000", 0, 1},  {"FF123456", 1, 0}};
    for (const Case& c : cases) {
        const THexListRead r = ReadHexList(c.text, 0xFFFFFF);
        EXPECT_EQ(r.Values.size(), c.values) << c.text;
        EXPECT_EQ(r.Bad.size(), c.bad) << c.text;
    }
    // The second argument is a bit mask for each value: 0xFF123456 & 0xFFFFFF gives 0x123456.
    EXPECT_EQ(ReadHexList("FF123456", 0xFFFFFF).Values.at(0), 0x123456u);  // top byte cleared
    EXPECT_EQ(ReadHexList(";1;2", 0xFF).Bad.at(0), ";1;2");
}

TEST(MessageFilterEdit, TwoPairsAreWrittenAndSurviveTheSettingsFile) {
    TTOLKFilter filter;
    std::vector<std::string> messages;
    EXPECT_EQ(ApplyMessageFilterFields(Ids("400000;510000", "FF0000;FF0000"), filter, messages), "");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(filter.DevID, (std::vector<int32_t>{0x400000, 0x510000}));
    EXPECT_EQ(filter.DevIDMask, (std::vector<int32_t>{0xFF0000, 0xFF0000}));
    EXPECT_TRUE(filter.DevID_Enabled);

    // The file exists in memory only; both directions must use the same section name.
    IniFile ini = IniFile::FromText("");
    filter.SaveToInitFile(ini, "ViewFilter");
    TTOLKFilter back;
    back.LoadFromInitFile(ini, "ViewFilter");
    EXPECT_EQ(back.DevID, filter.DevID);
    EXPECT_EQ(back.DevIDMask, filter.DevIDMask);
    EXPECT_EQ(MessageFilterFieldsFrom(back).DevID, "400000;510000");
}

TEST(MessageFilterEdit, UnreadableOrEmptyListsSwitchTheIdFilterOff) {
    // In both cases IDs and masks end up equally empty, so nothing is refused. The unreadable pair
    // gives one message for each list, the empty pair none.
    for (const auto& [ids, masks] : {std::pair<std::string, std::string>{";400000", ";FF0000"}, {"", ""}}) {
        TTOLKFilter filter;
        // Old entries are put in first, so empty lists afterwards prove that the filter was
        // overwritten and not just left alone.
        filter.DevID = {1};
        filter.DevIDMask = {1};
        std::vector<std::string> messages;
        EXPECT_EQ(ApplyMessageFilterFields(Ids(ids, masks), filter, messages), "");
        EXPECT_FALSE(filter.DevID_Enabled);
        EXPECT_TRUE(filter.DevID.empty());
        EXPECT_EQ(messages.size(), ids.empty() ? 0u : 2u);
    }
}

TEST(MessageFilterEdit, UnreadableItemsAreLeftOutAndTheRestPairedByPlace) {
    struct Case {
        const char* ids;
        const char* masks;
        const char* refusal;
        std::vector<int32_t> devIds;  // what the filter then holds (the old list when refused)
        std::vector<int32_t> devMasks;
        std::vector<std::string> messages;
    };
    // Each case starts from these lists, and the refused ones must still hold them at the end.
    const std::vector<int32_t> oldIds{0x100000};
    const std::vector<int32_t> oldMasks{0xFF0000};
    // A bad ID takes the mask at its place with it, and a surplus mask is dropped without a
    // message. An ID whose mask is missing or unreadable refuses the whole edit: in
    // "400000;510000" with "FF0000;FX0000" the second ID has no mask left. A short item such as
    // 60000 is read as 0x060000.
    const Case cases[] = {
        {"400000;5X0000", "FF0000;FF0000", "", {0x400000}, {0xFF0000}, {"Neplatne ID : 5X0000"}},
        // The mask of a left-out ID goes with it: the next ID keeps its own.
        {"5X0000;510000", "FF0000;FFFF00", "", {0x510000}, {0xFFFF00}, {"Neplatne ID : 5X0000"}},
        {"400000;60000", "FF0000;FF0000", "", {0x400000, 0x060000}, {0xFF0000, 0xFF0000}, {}},
        {"400000", "FF0000;FFFF00", "", {0x400000}, {0xFF0000}, {}},
        // An ID without a mask would drop out of the filter unseen.
        {"400000;510000", "FF0000;FX0000", "Rozdilna delka ID a Masky.", oldIds, oldMasks,
         {"Neplatna maska ID : FX0000"}},
        {"400000;510000", "FF0000", "Rozdilna delka ID a Masky.", oldIds, oldMasks, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ids) + " / " + c.masks);
        TTOLKFilter filter;
        filter.DevID = oldIds;
        filter.DevIDMask = oldMasks;
        std::vector<std::string> messages;
        EXPECT_EQ(ApplyMessageFilterFields(Ids(c.ids, c.masks), filter, messages), c.refusal);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(filter.DevID, c.devIds);
        EXPECT_EQ(filter.DevIDMask, c.devMasks);
        // An empty refusal means the edit was applied. After a refusal the switch must be off,
        // although Ids asked for it to be on.
        EXPECT_EQ(filter.DevID_Enabled, *c.refusal == '\0');
    }
}

TEST(MessageFilterEdit, MessageTypesPairLikeIds) {
    TTOLKFilter filter;
    filter.MsgType = {7};
    filter.MsgTypeMask = {0xFF};
    std::vector<std::string> messages;
    TMessageFilterFields types;
    // Two types with one mask are refused, so the old type 7 stays.
    types.MsgType = "84;90";
    types.MsgTypeMask = "FF";
    types.MsgType_Enabled = true;
    EXPECT_EQ(ApplyMessageFilterFields(types, filter, messages), "Rozdilna delka MsgType a Masky.");
    EXPECT_EQ(filter.MsgType, std::vector<uint8_t>{7});

    // 9G is dropped together with F0, the mask at its place, which leaves 84 with FF and 90 with
    // F8.
    types.MsgType = "84;9G;90";
    types.MsgTypeMask = "FF;F0;F8";
    EXPECT_EQ(ApplyMessageFilterFields(types, filter, messages), "");
    EXPECT_EQ(messages, std::vector<std::string>{"Neplatny MsgType : 9G"});
    EXPECT_EQ(filter.MsgType, (std::vector<uint8_t>{0x84, 0x90}));
    EXPECT_EQ(filter.MsgTypeMask, (std::vector<uint8_t>{0xFF, 0xF8}));
    EXPECT_TRUE(filter.MsgType_Enabled);
    // The text is rebuilt from the filter, so the dropped F0 does not come back.
    EXPECT_EQ(MessageFilterFieldsFrom(filter).MsgTypeMask, "FF;F8");
    // 171 is 10 * 16 + 11, hence AB.
    EXPECT_EQ(CfgiHexLabel(171), "0xAB");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
