// The button and contact condition editor of the transmitter panel, and the condition boxes,
// converter combo and group codes it shares with the other editors.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "tests/core/setup/sens_editor_panel.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TSensControl;
constexpr C kSixBoxes[] = {C::BSOn1Box, C::BSOff1Box, C::BSOn2Box, C::BSOff2Box, C::BSOn12Box, C::BSOff12Box};

std::vector<C> CheckedBoxes(const EditorPanel& panel) {
    std::vector<C> checked;
    for (C box : kSixBoxes)
        if (panel.Control(box).Checked) checked.push_back(box);
    return checked;
}

TEST_F(SensEditor, ShowChecksTheBoxesAndReportsTheButtons) {
    const struct {
        int32_t sensType;
        uint8_t byte4;
        std::vector<C> checked;
        int32_t sensBtn;
        int32_t sensUniType;
    } cases[] = {
        {0x4F00, 0x0A, {C::BSOn1Box, C::BSOn2Box, C::BSOn12Box}, 0x2A, 1},
        // Inversion reports each item as the other of its pair.
        {0x14F00, 0x1A, {C::BSOn1Box, C::BSOn2Box, C::BSOn12Box}, 0x25, 1},
        {0x4F00, 0x00, {}, 0, 0},
        // Contacts report 240 as input type; the acknowledge bit of the display code stays.
        {0x1003F02, 0x08, {C::BSOn1Box, C::BSOn12Box}, 0x18, 0x1000010},
        {0xCF00, 0x25, {C::BSOff1Box, C::BSOff2Box, C::BSOff12Box}, 24, 0x10},
    };
    for (const auto& c : cases) {
        auto panel = Open(c.sensType, {c.byte4, 0, 0});
        SCOPED_TRACE(testing::Message() << std::hex << c.sensType << " " << int(c.byte4));
        EXPECT_EQ(CheckedBoxes(*panel), c.checked);
        EXPECT_EQ(panel->SensBtn, c.sensBtn);
        EXPECT_EQ(panel->SensUniType, c.sensUniType);
        EXPECT_FALSE(panel->Init);
        EXPECT_TRUE(panel->Frame.Visible);
    }
}

TEST_F(SensEditor, BoxesOfFourButtonsAndTheirCaptions) {
    auto panel = Open(0x4F00, {0x0A, 0, 0});
    // Four buttons in the standard layout: the four single items.
    for (C box : {C::BSOn1Box, C::BSOff1Box, C::BSOn2Box, C::BSOff2Box})
        EXPECT_TRUE(panel->Shown(box) && panel->Control(box).Enabled) << int(box);
    EXPECT_FALSE(panel->Shown(C::BSOn12Box) || panel->Shown(C::BSOff12Box)) << "no either-items on this channel";
    EXPECT_EQ(panel->Control(C::BSOn1Box).Caption, BaseSens("BS/TopLeft"));
    EXPECT_EQ(panel->Control(C::BSOff2Box).Caption, BaseSens("BS/BottomRight"));
    EXPECT_EQ(panel->Control(C::BSOff12Box).Caption, BaseSens("BS/BottomHalf"));
    EXPECT_EQ(panel->Control(C::BSOn1Box).Top, panel->FirstRowTop());
    EXPECT_EQ(panel->Frame.Height, panel->Control(C::BSOff1Box).Bottom() + 10);
    // Bit 14 offers mask and inversion.
    EXPECT_TRUE(panel->Shown(C::BSConvertCombo));
    EXPECT_EQ(panel->Values(C::BSConvertCombo), (std::vector<int32_t>{0, 16}));
    EXPECT_EQ(panel->Control(C::BSConvertCombo).Left, 320);
    EXPECT_EQ(panel->GetSensText(8), BaseSens("BS/TopLeft"));

    // A channel naming "either on" and "either off": the either-off box shows only once the
    // editor is shown.
    auto either = Open(0x3F00, {0x0A, 0, 0}, "Base/Sens/", false);
    EXPECT_TRUE(either->Shown(C::BSOn12Box));
    EXPECT_FALSE(either->Shown(C::BSOff12Box));
    either->Show(0);
    EXPECT_TRUE(either->Shown(C::BSOff12Box));

    // Without a converter offer the combo shows only for a record that already uses one.
    EXPECT_FALSE(Open(0x0F00, {0x0A, 0, 0})->Shown(C::BSConvertCombo));
    EXPECT_EQ(Open(0x0F00, {0x1A, 0, 0})->Values(C::BSConvertCombo), (std::vector<int32_t>{0, 16, 0x20}));
}

TEST_F(SensEditor, OddLayoutExchangesOnAndOffUnderInversion) {
    auto mask = Open(0x14F00, {0x0A, 0, 0});
    auto inverted = Open(0x14F00, {0x1A, 0, 0});
    auto evenInverted = Open(0x4F00, {0x1A, 0, 0});
    for (const auto& [on, off] : {std::pair{C::BSOn1Box, C::BSOff1Box}, std::pair{C::BSOn2Box, C::BSOff2Box}}) {
        EXPECT_EQ(inverted->Control(on).Top, mask->Control(off).Top);
        EXPECT_EQ(inverted->Control(off).Top, mask->Control(on).Top);
        EXPECT_EQ(inverted->Control(on).Left, mask->Control(off).Left);
        EXPECT_EQ(evenInverted->Control(on).Top, mask->Control(on).Top) << "an even layout keeps its places";
    }
    EXPECT_EQ(inverted->SensBtn, 0x25);
}

TEST_F(SensEditor, StateBoxOffsetsByLayoutCode) {
    struct Offset {
        int32_t x, y;
        bool operator==(const Offset&) const = default;
    };
    // Column width 150 (300 for code 2), row step 20 (box height 17 + 3); boxes in the order
    // on 1, off 1, on 2, off 2, either on, either off.
    const struct {
        int32_t flags;
        std::array<Offset, 6> offsets;
        int32_t width;
    } cases[] = {
        {0x003F3F, {{{0, 0}, {0, 20}, {160, 0}, {160, 20}, {75, 0}, {75, 20}}}, 150},
        {0x023F3F, {{{0, 0}, {0, 20}, {310, 0}, {310, 20}, {150, 0}, {150, 20}}}, 300},
        {0x043F3F, {{{160, 0}, {0, 0}, {160, 20}, {0, 20}, {160, 10}, {0, 10}}}, 150},
        {0x053F3F, {{{160, 0}, {0, 0}, {160, 20}, {0, 20}, {160, 10}, {0, 10}}}, 150},
        {0x053FBF, {{{0, 0}, {160, 0}, {0, 20}, {160, 20}, {0, 10}, {160, 10}}}, 150},  // odd, exchanged
        {0x043FBF, {{{160, 0}, {0, 0}, {160, 20}, {0, 20}, {160, 10}, {0, 10}}}, 150},  // even: no exchange
        {0x063F3F, {{{0, 0}, {0, 20}, {0, 60}, {0, 80}, {0, 20}, {0, 20}}}, 150},
        {0x083F3F, {{{75, 0}, {75, 40}, {160, 20}, {0, 20}, {0, 20}, {0, 20}}}, 150},
        {0x0A3F3F, {{{0, 0}, {0, 40}, {0, 20}, {0, 40}, {0, 20}, {0, 40}}}, 150},
        {0x3F3F3F, {{{0, 0}, {0, 20}, {160, 0}, {160, 20}, {75, 0}, {75, 20}}}, 150},  // no layout
    };
    EditorPanel panel(channel, record);
    for (const auto& c : cases) {
        const int32_t bottom = panel.ArrangeStateBoxes(100, 50, nullptr, c.flags);
        int32_t lowest = 0;
        for (size_t i = 0; i < 6; ++i) {
            const TSensControlView& v = panel.Control(kSixBoxes[i]);
            EXPECT_EQ((Offset{v.Left - 100, v.Top - 50}), c.offsets[i]) << std::hex << c.flags << " box " << i;
            EXPECT_EQ(v.Width, c.width);
            lowest = std::max(lowest, c.offsets[i].y);
        }
        EXPECT_EQ(bottom, 50 + lowest + 17) << std::hex << c.flags;
        EXPECT_EQ(panel.BSBottom, bottom);
    }

    // Bits 0-5 enable, 8-13 show; zero coordinates take the last origin.
    panel.ArrangeStateBoxes(0, 0, nullptr, 0x0A08);
    EXPECT_TRUE(panel.Control(C::BSOn1Box).Enabled && panel.Shown(C::BSOn1Box));
    EXPECT_TRUE(!panel.Control(C::BSOn2Box).Enabled && panel.Shown(C::BSOn2Box));
    EXPECT_FALSE(panel.Shown(C::BSOff1Box));
    EXPECT_EQ(panel.Control(C::BSOn1Box).Left, 100);
    EXPECT_EQ(panel.Control(C::BSOn1Box).Top, 50);

    // Captions wider than a column widen the columns; hidden boxes do not count.
    panel.captionWidth = [](C box) { return box == C::BSOn1Box ? 200 : box == C::BSOff1Box ? 400 : 90; };
    panel.ArrangeStateBoxes(100, 50, nullptr, 0x0B0F);
    EXPECT_EQ(panel.Control(C::BSOn1Box).Width, 200);
    EXPECT_EQ(panel.Control(C::BSOn2Box).Left, 100 + 210);
    panel.captionWidth = nullptr;

    // Visible group code radio buttons stand in a column right of the boxes.
    panel.Control(C::BSCodeRadio0).Visible = true;
    EXPECT_EQ(panel.ArrangeStateBoxes(10, 50, nullptr, 0x3F3F), 50 + 60 + 17);
    const C radios[] = {C::BSCodeRadio0, C::BSCodeRadio1, C::BSCodeRadio2, C::BSCodeRadio3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panel.Control(radios[i]).Left, 10 + 160 + 150 + 20) << "right of the boxes wherever they stand";
        EXPECT_EQ(panel.Control(radios[i]).Top, 50 + 20 * i);
    }
}

TEST_F(SensEditor, ConverterItemsAndSelection) {
    const std::string compliance = BaseSens("BS/Compliance");
    const std::string prefix = compliance + " >> " + BaseSens("BS/When") + " ";
    const struct {
        int32_t sensType;
        int32_t A;
        uint8_t byte4;
        std::vector<int32_t> codes;
        int32_t selected;
        int32_t width;
    } cases[] = {
        {0x4F00, 0x02, 0, {0, 16}, 0, 150},
        {0x4F00, 0x12, 0, {0, 16}, 1, 150},
        {0x4F00, 0x01, 0, {0}, 0, 150},
        {0xCF00, 0x23, 0x28, {0, 16, 0x20}, 2, 150},
        // All compliance items: every state, the on items, either off, the unknown state.
        {0xCF00, 0x2F, 0x28, {0, 16, 0x2F, 0x28, 0x22, 0x25, 0x20}, 3, 300},
        {0xCF00, 0x2F, 0x24, {0, 16, 0x2F, 0x28, 0x22, 0x25, 0x20}, 6, 300},
        // The channel's own items, either-items where it names them.
        {0x3F00, 0x07, 0, {0, 16, 0x2A, 0x25, 0x20}, 0, 300},
        {0x0F00, 0x07, 0, {0, 16, 0x28, 0x22, 0x24, 0x21, 0x20}, 0, 300},
        {0x0F00, 0x3B, 0, {0, 16, 0x20}, -1, 300},  // item 3 is not there
        {0x0F00, 0x00, 0, {0, 0, 0}, 0, 100},        // no offer: the first items stay, hidden
    };
    for (const auto& c : cases) {
        auto panel = Open(c.sensType, {c.byte4, 0, 0}, "Base/Sens/", false);
        const int32_t next = panel->FillConvertCombo(200, 70, nullptr, c.A);
        SCOPED_TRACE(testing::Message() << std::hex << c.sensType << " A " << c.A);
        EXPECT_EQ(panel->Values(C::BSConvertCombo), c.codes);
        EXPECT_EQ(panel->Control(C::BSConvertCombo).ItemIndex, c.selected);
        EXPECT_EQ(panel->Control(C::BSConvertCombo).Width, c.width);
        EXPECT_EQ(next, (c.A & 0xF) ? 70 + 21 + 3 : 70);
    }

    auto panel = Open(0xCF00, {0x28, 0, 0}, "Base/Sens/", false);
    panel->FillConvertCombo(200, 70, nullptr, 0x2F);
    const auto& items = panel->Control(C::BSConvertCombo).Items;
    EXPECT_EQ(items[3].Text, prefix + BaseSens("BS/TopLeft"));
    EXPECT_EQ(items[6].Text, compliance + " >> " + BaseSens("BS/UnknownCompliance"));
    // The same offer keeps the items; only the selection follows.
    panel->Control(C::BSConvertCombo).Items[0].Text = "kept";
    panel->FillConvertCombo(0, 0, nullptr, 0x0F);
    EXPECT_EQ(items[0].Text, "kept");
    EXPECT_EQ(panel->Control(C::BSConvertCombo).ItemIndex, 0);
    EXPECT_EQ(panel->Control(C::BSConvertCombo).Left, 200) << "zero coordinates: the last place";
}

TEST_F(SensEditor, ConverterCodeOfTheSelection) {
    auto panel = Open(0x0F00, {0, 0, 0}, "Base/Sens/", false);
    // The combo as created carries no codes: an item's place gives it.
    const struct {
        int32_t index, mask, code;
    } cases[] = {{0, 0x30, 0}, {1, 0x30, 16}, {2, 0x30, 0x20}, {2, 0x10, 0}, {-1, 0x30, -1}};
    for (const auto& c : cases) {
        panel->Control(C::BSConvertCombo).ItemIndex = c.index;
        EXPECT_EQ(panel->ConvertComboCode(c.mask), c.code) << c.index;
    }
    panel->FillConvertCombo(200, 70, nullptr, 0x2F);
    panel->Control(C::BSConvertCombo).ItemIndex = 3;
    EXPECT_EQ(panel->ConvertComboCode(0xFF), 0x28);
}

TEST_F(SensEditor, ParseGroupCode) {
    const struct {
        const char* text;
        std::optional<int32_t> code;  // nothing: no digits, nothing is stored
    } cases[] = {{"#1F", 31},          {"70000", 65535},   {"abc", std::nullopt}, {"", std::nullopt},
                 {"$FF", 255},         {"12345", 12345},   {"$ff", std::nullopt}, {"1a2", 12},
                 {"#FFFFF", 65535},    {"x#1F", 1},        {"99999999999", 65535}, {"#", std::nullopt},
                 {"0", 0}};
    for (const auto& c : cases) EXPECT_EQ(TUniSensGrafika::ParseGroupCode(c.text), c.code) << c.text;
}

TEST_F(SensEditor, ComboCodeSelectorRestrictsTheItems) {
    auto panel = Open(0x400F01, {0x0F, 0, 0}, "Base/Sens/", false);
    panel->Control(C::BSCodeCombo).Items = {{"five", 5}, {"seven, on 1 only", (105 << 16) | 7}};
    panel->Show(0);
    EXPECT_TRUE(panel->Shown(C::BSCodeCombo) && panel->Shown(C::BSCodeLabel));
    EXPECT_FALSE(panel->Shown(C::BSCodeEdit));
    EXPECT_EQ(panel->Control(C::BSOn1Box).Top, panel->FirstRowTop() + 25) << "the boxes make room for the code";
    // A code the family does not offer is added as an item of its own.
    EXPECT_EQ(panel->Values(C::BSCodeCombo), (std::vector<int32_t>{5, (105 << 16) | 7, 0}));
    EXPECT_EQ(panel->Control(C::BSCodeCombo).ItemIndex, 2);
    EXPECT_EQ(panel->Control(C::BSCodeCombo).Items[2].Text, "0 <==  [0][0][0][0]");

    panel->Choose(C::BSCodeCombo, (105 << 16) | 7);
    EXPECT_EQ(panel->Condition(), (std::array<uint8_t, 3>{0x0F, 0, 7}));
    EXPECT_EQ(panel->Control(C::BSCodeLabel).Hint, "7 <==  [0][0][0][7]");
    EXPECT_TRUE(panel->Control(C::BSOn1Box).Enabled);
    for (C box : {C::BSOff1Box, C::BSOn2Box, C::BSOff2Box}) EXPECT_FALSE(panel->Control(box).Enabled) << int(box);
    // The next change drops what the code does not allow.
    panel->Choose(C::BSCodeCombo, (105 << 16) | 7);
    EXPECT_EQ(panel->Condition(), (std::array<uint8_t, 3>{0x08, 0, 7}));
    panel->Choose(C::BSCodeCombo, 5);
    EXPECT_TRUE(panel->Control(C::BSOff1Box).Enabled) << "a code without selector allows every item";
}

TEST_F(SensEditor, TypedAndRadioGroupCodes) {
    auto typed = Open(0x800F01, {0x0F, 0x12, 0x34});
    EXPECT_EQ(typed->Control(C::BSCodeEdit).Caption, std::to_string(0x1234));
    EXPECT_TRUE(typed->Shown(C::BSCodeEdit) && !typed->Shown(C::BSCodeCombo));
    const struct {
        const char* text;
        uint8_t b5, b6;
        const char* shown;  // while typing
        const char* left;   // once the user leaves the edit: the code stored
    } typing[] = {{"#1F", 0, 0x1F, "#1F", "#1F"},
                  {"70000", 0xFF, 0xFF, "70000", "65535"},
                  // Without digits nothing is stored: the edit shows the stored code at once,
                  // or when left while it may still become a number.
                  {"abc", 0xFF, 0xFF, "65535", "65535"},
                  {"", 0xFF, 0xFF, "", "65535"},
                  {"$", 0xFF, 0xFF, "$", "65535"},
                  {"0", 0, 0, "0", "0"}};
    for (const auto& t : typing) {
        typed->Type(C::BSCodeEdit, t.text);
        EXPECT_EQ(typed->Condition(), (std::array<uint8_t, 3>{0x0F, t.b5, t.b6})) << t.text;
        EXPECT_EQ(typed->Control(C::BSCodeEdit).Caption, t.shown) << t.text;
        typed->Leave(C::BSCodeEdit);
        EXPECT_EQ(typed->Control(C::BSCodeEdit).Caption, t.left) << t.text;
    }

    auto radios = Open(0xC04F01, {0x0F, 0, 3}, "Base/Sens/", false);
    const C codeRadios[] = {C::BSCodeRadio0, C::BSCodeRadio1, C::BSCodeRadio2, C::BSCodeRadio3};
    for (int i = 0; i < 4; ++i) radios->Control(codeRadios[i]).Tag = i + 1;
    radios->Show(0);
    EXPECT_FALSE(radios->Shown(C::BSCodeLabel)) << "the radio buttons speak for themselves";
    EXPECT_EQ(radios->Control(C::BSOn1Box).Top, radios->FirstRowTop());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(radios->Shown(codeRadios[i]));
        EXPECT_EQ(radios->Control(codeRadios[i]).Checked, i == 2);
        EXPECT_EQ(radios->Control(codeRadios[i]).Left, 10 + 330) << "a column right of the boxes";
    }
    EXPECT_EQ(radios->Control(C::BSConvertCombo).Left, 10 + 330 + 200 + 10) << "the converter moves right of them";
    radios->ClickRadio(C::BSCodeRadio3);
    EXPECT_EQ(radios->Condition(), (std::array<uint8_t, 3>{0x0F, 0, 4}));
    EXPECT_TRUE(radios->Control(C::BSCodeRadio3).Checked);
    EXPECT_FALSE(radios->Control(C::BSCodeRadio2).Checked);
}

TEST_F(SensEditor, ComplianceKeepsTheMask) {
    auto panel = Open(0xCF00, {0x0A, 0, 0});
    EXPECT_EQ(panel->Values(C::BSConvertCombo), (std::vector<int32_t>{0, 16, 0x20}));
    panel->Choose(C::BSConvertCombo, 0x20);
    EXPECT_EQ(panel->Condition()[0], 0x2A);
    EXPECT_EQ(panel->Control(C::BSConvertCombo).SelectedValue(), 0x20);
    EXPECT_EQ(CheckedBoxes(*panel), (std::vector<C>{C::BSOn1Box, C::BSOn2Box, C::BSOn12Box}));
    EXPECT_EQ(panel->SensBtn, 24);
    panel->Choose(C::BSConvertCombo, 16);
    EXPECT_EQ(panel->Condition()[0], 0x1A);
    EXPECT_EQ(panel->SensBtn, 0x25);
    panel->Control(C::BSConvertCombo).ItemIndex = -1;
    panel->ControlChanged(C::BSConvertCombo);
    EXPECT_EQ(panel->Condition()[0], 0x1A) << "nothing chosen changes nothing";
}

TEST_F(SensEditor, EveryChangeRewritesTheCopyAndIsRaised) {
    std::vector<int32_t> buttons;
    device->SensOnChange = [&](void*, int32_t, int32_t btn, TUniSensGrafika*) { buttons.push_back(btn); };
    // Two buttons ($C00): the record's items for buttons the channel lacks go at the first change.
    auto panel = Open(0x0C00, {0x0F, 0, 0});
    EXPECT_FALSE(panel->Shown(C::BSOn2Box));
    panel->Click(C::BSOn1Box, false);
    EXPECT_EQ(panel->Condition()[0], 0x04);
    panel->Click(C::BSOn1Box, true);
    EXPECT_EQ(panel->Condition()[0], 0x0C);
    panel->Click(C::BSOff1Box, false);
    EXPECT_EQ(panel->Condition()[0], 0x08);
    EXPECT_EQ(buttons, (std::vector<int32_t>{0x4F, 0x14, 0x2C, 0x18})) << "the show and each change";

    // Until the panel is shown, nothing the controls do reaches the copy.
    auto hidden = Open(0x4F00, {0x0A, 0, 0}, "Base/Sens/", false);
    hidden->Click(C::BSOn1Box, false);
    hidden->Choose(C::BSConvertCombo, 16);
    EXPECT_EQ(hidden->Condition(), (std::array<uint8_t, 3>{0x0A, 0, 0}));
}

TEST_F(SensEditor, ComplianceCaptionIsTheConditionsMaskOnly) {
    auto panel = Open(0xCF00, {0x25, 0, 0});
    for (int32_t index = 0; index < 16; ++index)
        EXPECT_EQ(panel->GetSensText(index), index == 8 ? BaseSens("BS/BottomHalf") : "") << index;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
