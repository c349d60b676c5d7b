// Texts of regulator levels and automatic times, and the lists the regulator dialogs offer.
#include "core/devices/lightreg/regli_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

class RegliTexts : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    static std::string Lng(const std::string& key) { return LngText(nullptr, key); }
};

// Reduces a list to its codes, so that one comparison checks order, count and values together.
std::vector<int> Data(const std::vector<ComboListItem>& items) {
    std::vector<int> data;
    for (const auto& item : items) data.push_back(item.data);
    return data;
}

// Both ends count, and plus is added to each code: 0xFE to 0xC3 with 0x300 appends the 60 codes
// 0x3FE to 0x3C3, highest first.
void AppendRange(std::vector<int>& data, int from, int downTo, int plus) {
    for (int code = from; code >= downTo; --code) data.push_back(code + plus);
}

TEST_F(RegliTexts, TimeCodesWithAndWithoutTheLongCodeFlags) {
    struct Case {
        int value, flags;
        bool ext;
        std::string text;
    };
    const std::string permanently = Lng("Regli/Config/TimePermanently");
    // Without Ext the low seven bits are the code, so 200 becomes entry 72. Bit 0x80 turns the top
    // code into a "more than" text: 127 without Ext, 255 with Ext and bit 0x20.
    const Case cases[] = {
        {0, 0, false, "- s"},
        {21, 0, false, "1 min"},
        {118, 0, false, "1 h"},
        {10, 0, false, "10 s"},
        {127, 0, false, "1:45:00"},
        {127, 0x80, false, "> 1:40:00"},
        {127, 0xA0, true, "1:45:00"},  // the whole byte is the code: 127 is an ordinary entry
        {127, 0xA0, false, "> 1:40:00"},  // without Ext bit 5 counts as clear
        {255, 0x20, true, permanently},
        {255, 0xA0, true, "> 16:40:00"},
        {255, 0, false, "1:45:00"},  // only the low seven bits without Ext
        {200, 0, false, "13:30"},    // entry 72 (810 s)
        {200, 0x20, true, "2:15:00"},  // entry 72 times ten
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegliTimeText(c.value, c.flags, c.ext), c.text) << c.value << " flags " << c.flags << " ext " << c.ext;
}

TEST_F(RegliTexts, SetChoicesOfTimeLists) {
    // With flags 0x13 the text follows the value's low two bits: 0x02 ends in binary 10 and gives
    // text 2, 0x7F ends in 11 and gives text 3.
    EXPECT_EQ(RegliTimeText(0x02, 0x13, false), Lng("Regli/Control/SetXXXTime2"));
    EXPECT_EQ(RegliTimeText(0x7F, 0x13, false), Lng("Regli/Control/SetXXXTime3"));
    // Here the selector sits in bits 8-9, so the low byte 5 does not show. 0xAA holds the pair 10
    // four times and reads as 2, as a single pair would.
    EXPECT_EQ(RegliTimeText(0x0005, 0x0300, false), Lng("Regli/Control/SetXXXTime0"));
    EXPECT_EQ(RegliTimeText(0x0105, 0x0300, false), Lng("Regli/Control/SetXXXTime1"));
    EXPECT_EQ(RegliTimeText(0xAA05, 0xAA00, false), Lng("Regli/Control/SetXXXTime2"));
    // Both selector bits: the time itself.
    EXPECT_EQ(RegliTimeText(0x030A, 0x0300, false), "10 s");
}

TEST_F(RegliTexts, OutputLevelsAndCurves) {
    // A code is a base, plus two for each regulator after the first, plus one for the second kind:
    // 215 is 208 + 2 * 3 + 1, so regulator 4 and Out2; 233 is 232 + 1, so curve 1, lowext.
    EXPECT_EQ(RegliOutLevelText(208, true), "[1] " + Lng("Regli/State/Out1"));
    EXPECT_EQ(RegliOutLevelText(215, true), "[4] " + Lng("Regli/State/Out2"));
    EXPECT_EQ(RegliOutLevelText(218, true), "Curve 2 - normal");
    EXPECT_EQ(RegliOutLevelText(223, true), "Curve 4 - low");
    EXPECT_EQ(RegliOutLevelText(233, true), "Curve 1 - lowext");
    EXPECT_EQ(RegliOutLevelText(200, true), "100 %");
    EXPECT_EQ(RegliOutLevelText(224, true), RegliOutLevelText(224, false));
    EXPECT_NE(RegliOutLevelText(208, false), RegliOutLevelText(208, true));
}

TEST_F(RegliTexts, StoredLevelsByKind) {
    // The second argument picks where the kind is read from the first: 1 takes bits 4-5, 2 takes
    // bits 6-7. With 0 the level 100 gives a dash, and with 3 a percent text.
    EXPECT_EQ(RegliLevelText(0xFF, 0, 100, 0), "-");
    EXPECT_EQ(RegliLevelText(0x00, 1, 0x80, 0), "64 lx");        // kind 0 from bits 4-5
    EXPECT_EQ(RegliLevelText(0x10, 1, 5, 0), "Curve 3 - low");  // kind 1: curve 5 div 2 + 1
    EXPECT_EQ(RegliLevelText(0x20, 1, 100, 0), LevelToPercentText(100));
    EXPECT_EQ(RegliLevelText(0x30, 1, 77, 0), "77");
    EXPECT_EQ(RegliLevelText(0x80, 2, 216, lf2R29), "Curve 1 - normal");  // kind 2 from bits 6-7
    EXPECT_EQ(RegliLevelText(0x80, 2, 216, 0), RegliOutLevelText(216, false));
    EXPECT_EQ(RegliLevelText(0x00, 3, 100, 0), LevelToPercentText(100));
}

TEST_F(RegliTexts, LevelListOffersRegulatorItemsOnlyWithR29) {
    std::vector<ComboListItem> box{{"old", 999}};
    // Bit 0 of the mask empties the list first: 0x0E leaves the old item in front, 0x0F and 0x05
    // do not. Bit 2 brings the outputs, as 0x05 gives just 209 and 208.
    FillRegliLevelCombo(box, 0x0E, lf2FourLR);
    ASSERT_EQ(box.size(), 202u);  // nothing cleared, the 201 percent items added
    EXPECT_EQ(box[1].data, 200);
    EXPECT_EQ(box[1].text, "100 %");
    EXPECT_EQ(box.back().data, 0);

    FillRegliLevelCombo(box, 0x0F, lf2R29 | lf2FourLR);
    std::vector<int> expected;
    // Highest regulator first. In both curve rows the even code, normal, precedes the odd one,
    // low; in the outputs the odd code leads. Three rows of eight put 100 % at index 24.
    for (int r = 3; r >= 0; --r) expected.insert(expected.end(), {232 + 2 * r, 233 + 2 * r});
    for (int r = 3; r >= 0; --r) expected.insert(expected.end(), {216 + 2 * r, 217 + 2 * r});
    for (int r = 3; r >= 0; --r) expected.insert(expected.end(), {209 + 2 * r, 208 + 2 * r});
    AppendRange(expected, 200, 0, 0);
    EXPECT_EQ(Data(box), expected);
    EXPECT_EQ(box[0].text, "Curve 4 - normalext");
    EXPECT_EQ(box[24].text, "100 %");

    FillRegliLevelCombo(box, 0x05, lf2R29 | lf2OneLR);
    EXPECT_EQ(Data(box), (std::vector<int>{209, 208}));
}

TEST_F(RegliTexts, TimeListWithAndWithoutTheExtendedCodes) {
    std::vector<ComboListItem> box{{"old", 999}};
    FillRegliTimeCombo(box, 0x370, true);
    // Time items carry both selector bits, 0x300, by which RegliTimeText tells a time from a
    // choice; the choices 2, 1 and 0 close the list with an empty low byte. Times end at 0x0A
    // here, but at 0 for the mask 0x1C below.
    std::vector<int> expected{0x3FF};
    AppendRange(expected, 0xFE, 0xC3, 0x300);
    AppendRange(expected, 0x7F, 0x0A, 0x300);
    expected.insert(expected.end(), {0x200, 0x100, 0});
    EXPECT_EQ(Data(box), expected);
    EXPECT_EQ(box.front().text, Lng("Regli/Config/TimePermanently"));
    EXPECT_EQ(box[expected.size() - 3].text, Lng("Regli/Control/SetXXXTime2"));
    EXPECT_EQ(box.back().text, Lng("Regli/Control/SetXXXTime0"));

    FillRegliTimeCombo(box, 0x370, false);
    expected.clear();
    AppendRange(expected, 0x7F, 0x0A, 0x300);
    expected.insert(expected.end(), {0x200, 0x100, 0});
    EXPECT_EQ(Data(box), expected);

    FillRegliTimeCombo(box, 0x1C, false);  // no selector bits: no "set" items
    expected.clear();
    AppendRange(expected, 127, 0, 0);
    EXPECT_EQ(Data(box), expected);
    EXPECT_EQ(box.back().text, "- s");
}

TEST_F(RegliTexts, CopiedTimeListTakesTheTargetSelectorBits) {
    std::vector<ComboListItem> source;
    FillRegliTimeCombo(source, 0x370, true);
    const std::vector<ComboListItem> copy = CopyRegliTimeCombo(source, 0xC070);
    ASSERT_EQ(copy.size(), source.size());
    // The selector pair moves from bits 8-9 to bits 14-15 while the low byte stays: 0x3FF becomes
    // 0xC0FF, 0x200 becomes 0x8000.
    EXPECT_EQ(copy.front().data, 0xC0FF);
    EXPECT_EQ(copy.front().text, source.front().text);
    EXPECT_EQ(Data(copy).back(), 0);
    EXPECT_EQ(copy[copy.size() - 3].data, 0x8000);
    EXPECT_EQ(copy[copy.size() - 2].data, 0x4000);
    // Upper bytes outside the three groups stay; a mask without selector bits copies as is.
    const std::vector<ComboListItem> odd{{"a", 0x0605}, {"b", 0x5505}};
    // 0x55 is the pair 01 in each position, so under 0xC000 just its top pair is left, 0x40; 0x06
    // mixes the pairs 01 and 10 and is copied unchanged.
    EXPECT_EQ(Data(CopyRegliTimeCombo(odd, 0xC000)), (std::vector<int>{0x0605, 0x4005}));
    EXPECT_EQ(Data(CopyRegliTimeCombo(odd, 0x00FF)), (std::vector<int>{0x0605, 0x5505}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
