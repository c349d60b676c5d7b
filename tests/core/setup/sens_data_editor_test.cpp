// The data-byte condition editor of the transmitter panel: any message, a byte compared with a
// value, or bits of a byte tested against a mask.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/core/setup/sens_editor_panel.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TSensControl;
using Bytes = std::array<uint8_t, 3>;

// Four data bytes; group 9 counts them from 1 after the header, group 14 from 0.
constexpr int32_t kData9 = 0x40009;
// The 4 above the low 16 bits sets the number of bytes: group 9 then offers indexes 0 to 4, with 0
// as the header, and group 14 offers 0 to 3.
constexpr int32_t kData14 = 0x4000E;
// Byte 2 is named "Flow" and its bit 1 "Flag" under this path.
const std::string kPath = "Test/Sens/";

// A condition of three 0xFF bytes stands for any message, so there is no byte, value or box to
// edit and just the three radios are shown.
TEST_F(SensEditor, NewDataLinkShowsAnyMessageOnly) {
    auto panel = Open(kData9, {0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(panel->Control(C::P0Ch1Radio).Checked);
    EXPECT_FALSE(panel->Control(C::P0Ch2Radio).Checked || panel->Control(C::P0StateRadio).Checked);
    for (C radio : {C::P0Ch1Radio, C::P0Ch2Radio, C::P0StateRadio}) EXPECT_TRUE(panel->Shown(radio));
    for (C c : {C::P0ConvertCombo, C::P0Ch1KorekceCombo, C::SensUni1Label, C::SensUni2Label, C::BSConvertCombo,
                C::BSOn1Box, C::BSOff1Box, C::BSOn2Box, C::BSOff2Box, C::BSOn12Box, C::BSOff12Box})
        EXPECT_FALSE(panel->Shown(c)) << int(c);
    EXPECT_EQ(panel->SensUniType, 0x2000);
    EXPECT_EQ(panel->SensBtn, 0);
    // Opening the panel must leave the record as it was; the bytes may change on a user's action,
    // not while the controls are being filled.
    EXPECT_EQ(panel->Condition(), (Bytes{0xFF, 0xFF, 0xFF})) << "showing writes nothing";
}

// Leaving any message needs a complete starting condition. Byte 4 becomes 0x0C, the bits of the
// equal box (8) and the not-equal box (4), byte 5 the first data byte, and byte 6 the value 0. The
// first data byte is 1 in group 9, where 0 is the header, and 0 in group 14, yet both are
// captioned B1.
TEST_F(SensEditor, CompareRadioStartsAnEqualOrNotEqualCondition) {
    for (const auto& [sensType, firstByte] : {std::pair{kData9, 1}, std::pair{kData14, 0}}) {
        auto panel = Open(sensType, {0xFF, 0xFF, 0xFF});
        panel->ClickRadio(C::P0Ch2Radio);
        EXPECT_EQ(panel->Condition(), (Bytes{0x0C, static_cast<uint8_t>(firstByte), 0})) << sensType;
        EXPECT_TRUE(panel->Control(C::BSOn1Box).Checked && panel->Control(C::BSOff1Box).Checked);
        EXPECT_FALSE(panel->Control(C::BSOn2Box).Checked || panel->Control(C::BSOff2Box).Checked);
        EXPECT_EQ(panel->Control(C::BSOn1Box).Caption, "B1 == 0");
        EXPECT_EQ(panel->Control(C::BSOff1Box).Caption, "B1 <> 0");
        EXPECT_EQ(panel->Control(C::BSOn2Box).Caption, "B1 > 0");
        EXPECT_EQ(panel->Control(C::BSOff2Box).Caption, "B1 <= 0");
        EXPECT_EQ(panel->Control(C::P0ConvertCombo).SelectedValue(), firstByte);
        const TSensControlView& values = panel->Control(C::P0Ch1KorekceCombo);
        ASSERT_EQ(values.Items.size(), 256u);
        EXPECT_EQ(values.Items[171].Text, "171 (0xAB)");
        EXPECT_EQ(values.SelectedValue(), 0);
        EXPECT_TRUE(panel->Shown(C::SensUni2Label));
        EXPECT_EQ(panel->Control(C::SensUni2Label).Caption, BaseSens("DATA/ComparisonValue"));
        // 16 is 0x10, the inversion bit of byte 4, so the selected value can be combined with the
        // rest of the byte directly.
        EXPECT_EQ(panel->Values(C::BSConvertCombo), (std::vector<int32_t>{0, 16}));
        EXPECT_EQ(panel->SensBtn, 0x2C);
    }
}

// The lists hold raw indexes while their captions count from B1, so the item at index 1 in group
// 14 carries the same B2 name as index 2 in group 9.
TEST_F(SensEditor, ByteRangeAndByteNames) {
    auto panel = Open(kData9, {0xFF, 0xFF, 0xFF}, kPath);
    EXPECT_EQ(panel->Values(C::P0ConvertCombo), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(panel->Control(C::P0ConvertCombo).Items[0].Text, "H - " + BaseSens("DATA/DataHeader"));
    EXPECT_EQ(panel->Control(C::P0ConvertCombo).Items[2].Text, "B2 - Flow");
    auto counted = Open(kData14, {0xFF, 0xFF, 0xFF}, kPath);
    EXPECT_EQ(counted->Values(C::P0ConvertCombo), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(counted->Control(C::P0ConvertCombo).Items[1].Text, "B2 - Flow");

    // The upper limit comes from the bits above 16 and the lower one from the bits above 8.
    // 0x050209 gives 2 to 5, and in 0x051F09 the lower limit 31 is cut down to the upper limit 5.
    // A count of 0x3F ends at 18 in group 9 and 19 in group 14, unless the 0x4000 bit is set,
    // which lets group 9 run to 63.
    const struct {
        int32_t sensType, min, max;
    } ranges[] = {{0x3F0009, 0, 18}, {0x3F4009, 0, 63}, {0x3F000E, 0, 19}, {0x051F09, 5, 5}, {0x050209, 2, 5}};
    for (const auto& r : ranges) {
        auto p = Open(r.sensType, {0xFF, 0xFF, 0xFF}, kPath, false);
        EXPECT_EQ(p->DataCntMin, r.min) << std::hex << r.sensType;
        EXPECT_EQ(p->DataCntMax, r.max) << std::hex << r.sensType;
    }

    const struct {
        int32_t index;
        bool full;
        std::string text;
    } names[] = {{-1, true, "!!!"}, {0, true, "H - " + BaseSens("DATA/DataHeader")}, {0, false, "H"},
                 {2, true, "B2 - Flow"}, {2, false, "B2"}, {3, true, "B3"}};
    for (const auto& n : names) EXPECT_EQ(panel->DataByteName(n.index, n.full), n.text) << n.index;
    EXPECT_EQ(counted->DataByteName(1, true), "B2 - Flow");
    // Group 0 has no data bytes to name, so even a path with byte names gives a question mark.
    EXPECT_EQ(Open(0x4F00, {0, 0, 0}, kPath, false)->DataByteName(1, true), "?");

    // In bit mode the value carries the byte index above the mask: 0x202 is mask 0x02 on byte 2,
    // hence B2.1 and its name Flag. 0x203 tests two bits, so no single bit name fits and the mask
    // stands alone.
    const struct {
        int32_t value;
        bool bitMode, withNames;
        std::string text;
    } values[] = {{5, false, false, "5"},
                  {0xAB, false, true, "171 (0xAB)"},
                  {0x202, true, true, "00000010b - B2.1 - Flag"},
                  {0x201, true, true, "00000001b - B2.0"},
                  {0x203, true, true, "00000011b"},
                  {0x202, true, false, "00000010b"}};
    for (const auto& v : values) EXPECT_EQ(panel->DataValueText(v.value, v.bitMode, v.withNames), v.text) << v.value;
}

// The list starts with the eight single bits, with their names, followed by all masks from 1 to
// 255. A single-bit mask is therefore listed twice: mask 2 is at index 1 with its name and at
// index 9 without.
TEST_F(SensEditor, BitTestListsTheNamedBitsFirst) {
    auto panel = Open(kData9, {0x28, 2, 0x02}, kPath);
    EXPECT_TRUE(panel->Control(C::P0StateRadio).Checked);
    const TSensControlView& values = panel->Control(C::P0Ch1KorekceCombo);
    ASSERT_EQ(values.Items.size(), 8u + 255u);
    const std::vector<int32_t> all = panel->Values(C::P0Ch1KorekceCombo);
    EXPECT_EQ(std::vector<int32_t>(all.begin(), all.begin() + 9), (std::vector<int32_t>{1, 2, 4, 8, 16, 32, 64, 128, 1}));
    EXPECT_EQ(values.Items[1].Text, "00000010b - B2.1 - Flag");
    EXPECT_EQ(values.Items[9].Text, "00000010b");
    EXPECT_EQ(values.ItemIndex, 1) << "the first item of the mask";
    EXPECT_EQ(panel->Control(C::SensUni2Label).Caption, BaseSens("DATA/BitsForTesting"));
    // The first pair of boxes asks whether any tested bit is set, the second compares the tested
    // bits with all ones. With a one-bit mask the two questions agree; they differ once the mask
    // has more bits.
    EXPECT_EQ(panel->Control(C::BSOn1Box).Caption, "(B2 and 00000010b) > 0 ");
    EXPECT_EQ(panel->Control(C::BSOff1Box).Caption, "(B2 and 00000010b) == 0 ");
    EXPECT_EQ(panel->Control(C::BSOn2Box).Caption, "B2 == xxxxxx1xb");
    EXPECT_EQ(panel->Control(C::BSOff2Box).Caption, "B2 <> xxxxxx1xb");

    // Another byte: the bit items take its names.
    panel->Choose(C::P0ConvertCombo, 3);
    EXPECT_EQ(panel->Condition(), (Bytes{0x28, 3, 0x02}));
    EXPECT_EQ(panel->Control(C::P0Ch1KorekceCombo).Items[1].Text, "00000010b - B3.1");
    // 0x81 has two bits, so it is found among the plain masks, at index 136.
    panel->Choose(C::P0Ch1KorekceCombo, 0x81);
    EXPECT_EQ(panel->Condition(), (Bytes{0x28, 3, 0x81}));
}

// Inversion leaves the box bit in the record alone: byte 4 goes from 0x08 to 0x18 and still holds
// 8. The on and off boxes trade places on screen instead, and SensBtn reports 4 where the plain
// condition reports 8.
TEST_F(SensEditor, InvertedDataKindsExchangeTheBoxes) {
    // Both editable kinds are covered, 0x00 for the comparison and 0x20 for the bit test.
    for (const uint8_t kind : {0x00, 0x20}) {
        auto plain = Open(kData9, {static_cast<uint8_t>(kind | 0x08), 1, 0});
        auto inverted = Open(kData9, {static_cast<uint8_t>(kind | 0x18), 1, 0});
        for (const auto& [on, off] : {std::pair{C::BSOn1Box, C::BSOff1Box}, std::pair{C::BSOn2Box, C::BSOff2Box}}) {
            EXPECT_EQ(inverted->Control(on).Top, plain->Control(off).Top) << int(kind);
            EXPECT_EQ(inverted->Control(on).Left, plain->Control(off).Left) << int(kind);
        }
        EXPECT_EQ(inverted->Control(C::BSConvertCombo).SelectedValue(), 16);
        EXPECT_EQ(inverted->SensBtn, 0x14) << "the item reported as the other of its pair";
        EXPECT_EQ(plain->SensBtn, 0x18);
        EXPECT_EQ(plain->Control(C::BSConvertCombo).SelectedValue(), 0);
    }
}

// Follows one condition through a series of edits, each building on the last, so the steps cannot
// be reordered. Byte 4 is made of the kind, the inversion bit 0x10 and the box bits 8, 4, 2 and 1.
TEST_F(SensEditor, DataChangesRewriteTheCondition) {
    auto panel = Open(kData9, {0x0C, 1, 5});
    panel->Choose(C::P0Ch1KorekceCombo, 7);
    EXPECT_EQ(panel->Condition(), (Bytes{0x0C, 1, 7}));
    // Unchecking takes 4 from 0x0C and checking adds 2, which leaves 0x0A.
    panel->Click(C::BSOff1Box, false);
    panel->Click(C::BSOn2Box, true);
    EXPECT_EQ(panel->Condition(), (Bytes{0x0A, 1, 7}));
    panel->Choose(C::BSConvertCombo, 16);
    EXPECT_EQ(panel->Condition(), (Bytes{0x1A, 1, 7}));
    // Choosing a value keeps the inversion.
    panel->Choose(C::P0Ch1KorekceCombo, 9);
    EXPECT_EQ(panel->Condition(), (Bytes{0x1A, 1, 9}));
    // The inversion is taken off before the kind changes, so the next steps show the kind bit 0x20
    // coming and going by itself.
    panel->Choose(C::BSConvertCombo, 0);
    EXPECT_EQ(panel->Condition(), (Bytes{0x0A, 1, 9}));
    // Between the kinds the editor edits, the items and the byte stay.
    panel->ClickRadio(C::P0StateRadio);
    EXPECT_EQ(panel->Condition(), (Bytes{0x2A, 1, 9}));
    panel->ClickRadio(C::P0Ch2Radio);
    EXPECT_EQ(panel->Condition(), (Bytes{0x0A, 1, 9}));
    panel->ClickRadio(C::P0Ch1Radio);
    EXPECT_EQ(panel->Condition(), (Bytes{0xFF, 0xFF, 0xFF}));
    // Any message has overwritten the boxes and the value, so nothing is carried over. A bit test
    // starts with mask 0xFF, where a comparison starts with 0.
    panel->ClickRadio(C::P0StateRadio);
    EXPECT_EQ(panel->Condition(), (Bytes{0x2C, 1, 0xFF}));

    // A kind the editor does not edit hides its controls and starts afresh.
    auto foreign = Open(kData14, {0x5A, 3, 3});
    EXPECT_FALSE(foreign->Shown(C::P0ConvertCombo) || foreign->Shown(C::P0Ch1KorekceCombo));
    EXPECT_FALSE(foreign->Shown(C::BSOn1Box));
    EXPECT_EQ(foreign->SensUniType, 0);
    foreign->Choose(C::BSConvertCombo, 16);
    EXPECT_EQ(foreign->Condition(), (Bytes{0x5A, 3, 3})) << "no converter on this kind";
    foreign->ClickRadio(C::P0Ch2Radio);
    EXPECT_EQ(foreign->Condition(), (Bytes{0x0C, 0, 0}));
}

// The two groups differ in what SetSensType returns, the code itself or -1, but both end with a
// visible frame and no editor. Open is told not to show the panel so that the results of both
// calls can be checked here.
TEST_F(SensEditor, GroupsWithoutEditorShowTheFrameOnly) {
    auto states = Open(0x0D, {0, 0, 0}, "Base/Sens/", false);
    EXPECT_EQ(states->SetSensType(0x0D, "Base/Sens/"), 0x0D);
    EXPECT_EQ(states->Show(0), 0);
    EXPECT_TRUE(states->Frame.Visible);
    EXPECT_EQ(states->Frame.Height, 60);
    // The host is 4 higher than the frame, as it is when the group height is set directly.
    EXPECT_EQ(states->Frame.HostHeight, 64);
    auto none = Open(0x08, {0, 0, 0}, "Base/Sens/", false);
    EXPECT_EQ(none->SetSensType(0x08, "Base/Sens/"), -1);
    EXPECT_EQ(none->Show(0), 0);
    EXPECT_TRUE(none->Frame.Visible);
    for (const auto* panel : {states.get(), none.get()})
        for (size_t i = 0; i < kSensControlCount; ++i) {
            const auto c = static_cast<C>(i);
            EXPECT_EQ(panel->Shown(c), c == C::SensLabel) << "only the title: control " << i;
        }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
