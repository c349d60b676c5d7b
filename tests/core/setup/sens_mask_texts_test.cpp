/*
 * Checks how a button or contact mask becomes a list of names joined by commas. BSBtMaskDesc takes
 * the group from the low byte of the display code and the button layout from its upper bits, so
 * one mask has different names on different devices. CSMaskDesc words the same masks for the
 * converter. Names are looked up under the given path first, then in the base texts, and a layout
 * without names gives a question mark.
 */
#include <gtest/gtest.h>

#include "core/setup/uni_sens_grafika.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

using SensMaskTexts = SensTexts;

std::string Bs(const char* item) { return BaseSens(std::string("BS/") + item); }

// The mask bits are 8, 4, 2 and 1 from the first field to the last, so 9 on four fields is top
// left and bottom right. Neighbouring bits can merge into one name: 12 is the left half there, but
// Both on a pair.
TEST_F(SensMaskTexts, ButtonsByLayout) {
    const struct {
        int32_t sensType, mask;
        std::string text;
    } cases[] = {
        {0x0F00, 9, Bs("TopLeft") + "," + Bs("BottomRight")},  // four fields
        {0x0F00, 0, Bs("None")},
        {0x0F00, 0x18, Bs("TopLeft")},  // above 15: a mixed mask
        {0x030F00, 12, Bs("LeftHalf")},
        {0x0800, 4, Bs("AllButtons")},  // one button
        {0x0800, 8, Bs("Single")},
        {0x080100, 1, Bs("AllButtons")},
        {0x0300, 12, Bs("Both")},  // a pair
        {0x0C00, 6, Bs("TopRight") + "," + Bs("Bottom")},
        {0x1A00, 7, Bs("Down") + "," + Bs("Stop")},  // up, down, stop
        {0x1A00, 1, Bs("Stop")},
        {0x040300, 8, Bs("Right")},  // turned
        {0x040300, 2, Bs("BottomRight")},
        {0x050F00, 10, Bs("RightHalf")},
        {0x051A00, 6, Bs("BottomRight") + "," + Bs("TopLeft")},
        {0x080F00, 3, Bs("Right") + "," + Bs("Left")},  // cross
        {0x090300, 4, Bs("Bottom")},
        {0x060F00, 6, Bs("Vertical3") + "," + Bs("Vertical2")},  // four in a column
        {0x070800, 3, Bs("Vertical34")},
        {0x0A0F00, 10, Bs("Vertical1") + "," + Bs("Vertical2")},  // three in a column
        {0x0B0F00, 5, Bs("Vertical3")},
        {0x0A0F00, 9, Bs("Vertical1") + "," + Bs("Vertical3")},
        {0x0C0F00, 9, "?"},
        {0x3F0F00, 9, "?"},
        {0x3F0F02, 9, "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUniSensGrafika::BSBtMaskDesc(c.sensType, c.mask, "Base/Sens/"), c.text)
            << std::hex << c.sensType << " mask " << c.mask;
    // Mask 0 is included on purpose: a layout without names gives a question mark even where a
    // known one would say None.
    for (int32_t group = 0; group <= 3; ++group)
        for (int32_t mask = 0; mask <= 15; ++mask)
            EXPECT_EQ(TUniSensGrafika::BSBtMaskDesc(0x3F0F00 | group, mask, "Base/Sens/"), "?") << group << "/" << mask;
}

// The bits are on 1 (8), off 1 (4), on 2 (2) and off 2 (1). Code bit 0x2000 merges the two on
// states and 0x1000 the two off states: mask 0xA is a single name with 0x2F03 and two names with
// 0x0F03. An empty mask gives an empty text, not None as for buttons.
TEST_F(SensMaskTexts, ContactStatesByGroup) {
    auto item = [](const std::string& family, const char* name) { return BaseSens(family + name); };
    const struct {
        int32_t sensType, mask;
        std::string text;
    } cases[] = {
        {0x0F02, 9, item("BS/", "CSOn1") + "," + item("BS/", "CSOff2")},
        {0x2F03, 0xA, item("BS/", "CSOn12")},
        {0x0F03, 0xA, item("BS/", "CSOn1") + "," + item("BS/", "CSOn2")},
        {0x1F04, 0x5, item("P0/", "CSOff12")},
        {0x0F07, 0xC, item("P0/", "CSOn1") + "," + item("P0/", "CSOff1")},
        {0x0F06, 0x3, item("AV/", "CSOn2") + "," + item("AV/", "CSOff2")},
        {0x3F05, 0xF, item("AV/", "CSOn12") + "," + item("AV/", "CSOff12")},
        {0x0F09, 0x8, item("BS/", "CSOn1")},
        {0x0F02, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUniSensGrafika::BSBtMaskDesc(c.sensType, c.mask, "Base/Sens/"), c.text)
            << std::hex << c.sensType << " mask " << c.mask;
}

TEST_F(SensMaskTexts, ConverterItemsDifferForColumns) {
    // Without the last argument the column of four falls back to the corner names, so mask 6 reads
    // differently than in BSBtMaskDesc; the layout of three has no such names and gives a question
    // mark.
    EXPECT_EQ(TUniSensGrafika::CSMaskDesc(0x060F00, 6, "Base/Sens/", false), Bs("TopRight") + "," + Bs("BottomLeft"));
    EXPECT_EQ(TUniSensGrafika::CSMaskDesc(0x060F00, 12, "Base/Sens/", true), Bs("Vertical12"));
    EXPECT_EQ(TUniSensGrafika::CSMaskDesc(0x0A0F00, 8, "Base/Sens/", false), "?");
    EXPECT_EQ(TUniSensGrafika::CSMaskDesc(0x0A0F02, 8, "Base/Sens/", false), "?");
    EXPECT_EQ(TUniSensGrafika::CSMaskDesc(0x0F00, 9, "Base/Sens/", true),
              TUniSensGrafika::BSBtMaskDesc(0x0F00, 9, "Base/Sens/"));
    EXPECT_EQ(TUniSensGrafika::CSMaskDesc(0x3F0F00, 9, "Base/Sens/", false), "?");
}

// The added family has a text for the top left key alone, so one result mixes both sources: 8 is
// taken from the family and 1 falls back to the base texts.
TEST_F(SensMaskTexts, FamilyTextsComeFirst) {
    LoadEnglishWith("<Fam><Sens><BS><TopLeft>Upper left key</TopLeft></BS></Sens></Fam>");
    EXPECT_EQ(TUniSensGrafika::BSBtMaskDesc(0x0F00, 9, "Fam/Sens/"), "Upper left key," + Bs("BottomRight"));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
