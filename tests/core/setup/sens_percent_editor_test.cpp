// The percent-value condition editor of the transmitter panel: a range of the levels, a level
// as it is, with an offset or a compare value, the second level, or the contact states.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/setup/sens_panel_view.h"
#include "tests/core/setup/sens_editor_panel.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TSensControl;
using Bytes = std::array<uint8_t, 3>;

// Two levels and four contact items; group 7 the same.
constexpr int32_t kTwoLevels = 0x8F04;
// Bit 15 is missing, so this type has no second level; bits 8 to 11 still give the four contact
// items and the low nibble the group.
constexpr int32_t kOneLevel = 0x0F04;
// Group 7 hides combos that group 4 shows at condition bytes 0x80 and 0xC0, so the table by kind
// needs both groups.
constexpr int32_t kTwoLevels7 = 0x8F07;
// Compliance items of all states offered (bits 20 and 21).
constexpr int32_t kAllStates = 0x308F04;

// The combos that ShownCombos looks at; one missing here would not be compared, and showing it by
// mistake would pass unnoticed.
constexpr C kPercentCombos[] = {C::P0ConvertCombo, C::P0Ch1KorekceCombo, C::P0Ch2KorekceCombo, C::P0Ch1CValCombo,
                                C::P0Ch2CValCombo, C::P0Ch1OffsetCombo,  C::P0Ch2OffsetCombo};

// Returns a set, so a single comparison catches a missing combo as well as one too many.
std::set<C> ShownCombos(const EditorPanel& panel) {
    std::set<C> shown;
    for (C c : kPercentCombos)
        if (panel.Shown(c)) shown.insert(c);
    return shown;
}

std::string P0(const char* item) { return BaseSens(std::string("P0/") + item); }

TEST_F(SensEditor, PercentItemLists) {
    auto panel = Open(kTwoLevels, {0x80, 0, 0});
    EXPECT_EQ(panel->Values(C::P0ConvertCombo), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(panel->Control(C::P0ConvertCombo).Items[1].Text, P0("Convert2"));
    // These texts lie under "Sens/P0/", without the "Base/" that P0 puts in front.
    const std::vector<TSensItem> corrections = {{LngText(nullptr, "Sens/P0/Modify0"), 0},
                                                {LngText(nullptr, "Sens/P0/Modify1"), 1},
                                                {LngText(nullptr, "Sens/P0/Modify2"), 2}};
    EXPECT_EQ(panel->Control(C::P0Ch2KorekceCombo).Items, corrections);

    // Compare values count half percents from 0 to 200, which makes 201 items whose index equals
    // their value: 101 / 2 = 50,5 %.
    for (C combo : {C::P0Ch1CValCombo, C::P0Ch2CValCombo}) {
        const std::vector<TSensItem>& items = panel->Control(combo).Items;
        ASSERT_EQ(items.size(), 201u);
        EXPECT_EQ(items[0], (TSensItem{"0,0 %", 0}));
        EXPECT_EQ(items[101], (TSensItem{"50,5 %", 101}));
        EXPECT_EQ(items[200], (TSensItem{"100,0 %", 200}));
    }
    // Offsets are signed bytes in half percents, listed from the highest down, so index i holds
    // 127 - i as a byte. Index 128 gives -1, stored as 255 and shown as - 0,5 %; index 255 gives
    // -128, stored as 128.
    for (C combo : {C::P0Ch1OffsetCombo, C::P0Ch2OffsetCombo}) {
        const std::vector<TSensItem>& items = panel->Control(combo).Items;
        ASSERT_EQ(items.size(), 256u);
        EXPECT_EQ(items[0], (TSensItem{"+ 63,5 %", 127}));
        EXPECT_EQ(items[127], (TSensItem{"+ 0,0 %", 0}));
        EXPECT_EQ(items[128], (TSensItem{"- 0,5 %", 255}));
        EXPECT_EQ(items[255], (TSensItem{"- 64,0 %", 128}));
    }
    // The literal comma of the percent texts stays whatever the user's separator.
    Ctx().decimalSeparator = '.';
    EXPECT_EQ(Open(kTwoLevels, {0x80, 0, 0})->Control(C::P0Ch1CValCombo).Items[1].Text, "0,5 %");
}

TEST_F(SensEditor, PercentRangeBoxesAndThresholds) {
    // A first byte of 0x00 is the range with no box ticked; the other two bytes are the thresholds
    // in half percents, so 20 reads 10,0 % and 180 reads 90,0 %.
    auto panel = Open(kTwoLevels, {0x00, 20, 180});
    const std::string first = "(" + P0("FirstVal") + ") ";
    const std::string second = "(" + P0("SecondVal") + ") ";
    EXPECT_EQ(panel->Control(C::BSOn1Box).Caption, first + "> 10,0 %");
    EXPECT_EQ(panel->Control(C::BSOff1Box).Caption, first + "<= 10,0 %");
    EXPECT_EQ(panel->Control(C::BSOn2Box).Caption, second + "> 90,0 %");
    EXPECT_EQ(panel->Control(C::BSOff2Box).Caption, second + "<= 90,0 %");
    for (C box : {C::BSOn1Box, C::BSOff1Box, C::BSOn2Box, C::BSOff2Box}) EXPECT_TRUE(panel->Shown(box)) << int(box);
    EXPECT_FALSE(panel->Shown(C::BSOn12Box) || panel->Shown(C::BSOff12Box));
    EXPECT_EQ(panel->Control(C::P0Ch1CValCombo).SelectedValue(), 20);
    EXPECT_EQ(panel->Control(C::P0Ch2CValCombo).SelectedValue(), 180);
    // The range has no radio button of its own: it is the item with value 2 of this combo, under
    // the first level's button.
    EXPECT_EQ(panel->Control(C::P0ConvertCombo).SelectedValue(), 2);
    EXPECT_TRUE(panel->Control(C::P0Ch1Radio).Checked);
    // Mask and inversion (the pairs exchanged).
    EXPECT_EQ(panel->Values(C::BSConvertCombo), (std::vector<int32_t>{0, 16}));
    EXPECT_EQ(panel->Control(C::BSConvertCombo).ItemIndex, 0);
    // Bit 0x10 of the first byte is the inversion and selects the second item, whose value is 16.
    EXPECT_EQ(Open(kTwoLevels, {0x10, 20, 180})->Control(C::BSConvertCombo).ItemIndex, 1);

    // Choosing a threshold rewrites its byte and the boxes' texts.
    panel->Choose(C::P0Ch2CValCombo, 101);
    EXPECT_EQ(panel->Condition(), (Bytes{0x00, 20, 101}));
    EXPECT_EQ(panel->Control(C::BSOn2Box).Caption, second + "> 50,5 %");
}

// Opens one panel per row and compares combos, radio buttons and correction items with it. The
// high nibble picks the kind: 0x90 brings the first level's offset, 0xB0 both offsets, 0xD0 and
// 0xE0 a compare value for the first or the second level.
TEST_F(SensEditor, PercentControlsShownByKind) {
    using S = std::set<C>;
    const C convert = C::P0ConvertCombo, kor1 = C::P0Ch1KorekceCombo, kor2 = C::P0Ch2KorekceCombo;
    const C cval1 = C::P0Ch1CValCombo, cval2 = C::P0Ch2CValCombo, off1 = C::P0Ch1OffsetCombo, off2 = C::P0Ch2OffsetCombo;
    const struct {
        int32_t sensType;
        uint8_t byte4;
        S shown;
        C checked;  // the radio button checked; P0ConvertCombo for none
        std::array<int32_t, 2> corrections;  // items of the correction combos
    } cases[] = {
        {kTwoLevels, 0x00, S{convert, cval1, cval2}, C::P0Ch1Radio, {-1, -1}},
        {kOneLevel, 0x00, S{convert, cval1}, C::P0Ch1Radio, {-1, -1}},
        {kTwoLevels, 0x80, S{convert, kor1, kor2}, C::P0Ch1Radio, {0, 0}},
        {kTwoLevels, 0x90, S{convert, kor1, kor2, off1}, C::P0Ch1Radio, {1, 0}},
        {kTwoLevels, 0xB0, S{convert, kor1, kor2, off1, off2}, C::P0Ch1Radio, {1, 1}},
        {kOneLevel, 0xB0, S{convert, kor1, off1}, C::P0Ch1Radio, {1, 1}},
        {kTwoLevels, 0xC0, S{convert}, C::P0Ch2Radio, {-1, -1}},
        {kTwoLevels, 0xD0, S{convert, kor1, kor2, cval1}, C::P0Ch1Radio, {2, 0}},
        {kTwoLevels, 0xE0, S{convert, kor1, kor2, cval2}, C::P0Ch1Radio, {0, 2}},
        {kTwoLevels7, 0x80, S{}, C::P0Ch1Radio, {0, 0}},
        {kTwoLevels7, 0xC0, S{}, C::P0Ch2Radio, {-1, -1}},
        {kTwoLevels7, 0x90, S{convert, kor1, kor2, off1}, C::P0Ch1Radio, {1, 0}},
        {kTwoLevels, 0x48, S{}, C::P0StateRadio, {-1, -1}},
        {kTwoLevels, 0x20, S{}, C::P0ConvertCombo, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sensType << " " << int(c.byte4));
        auto panel = Open(c.sensType, {c.byte4, 0, 0});
        EXPECT_EQ(ShownCombos(*panel), c.shown);
        // The buttons exclude each other, so the ones not named in the row must be unchecked; in
        // the 0x20 row that holds for all three.
        for (C radio : {C::P0Ch1Radio, C::P0Ch2Radio, C::P0StateRadio})
            EXPECT_EQ(panel->Control(radio).Checked, radio == c.checked) << int(radio);
        // A -1 skips the correction combos. Their items are checked even where a combo is hidden:
        // kOneLevel with 0xB0 expects item 1 in the second combo too.
        if (c.corrections[0] >= 0) {
            EXPECT_EQ(panel->Control(kor1).ItemIndex, c.corrections[0]);
            EXPECT_EQ(panel->Control(kor2).ItemIndex, c.corrections[1]);
            // An offset kind offers no compare value: it is reached through "no correction".
            const size_t items = (c.byte4 & 0xF0) < 0xC0 && c.byte4 != 0x80 ? 2u : 3u;
            // 0x90 and 0xB0 leave two items, while 0x80, 0xD0 and 0xE0 have three; only the first
            // level's combo is counted.
            EXPECT_EQ(panel->Control(kor1).Items.size(), items);
        }
        EXPECT_EQ(panel->Condition()[0], c.byte4) << "showing writes nothing";
    }
    // The second level's combo of a second-level link is shown without a choice.
    auto second = Open(kTwoLevels, {0xC0, 0, 0});
    EXPECT_FALSE(second->Control(C::P0ConvertCombo).Enabled);
    EXPECT_EQ(second->Control(C::P0ConvertCombo).ItemIndex, -1);
}

// Runs through the sixteen high nibbles with a type that lacks bit 15. No control of the second
// level may appear, even where the nibble stands for that level, as 0xC0 does.
TEST_F(SensEditor, PercentWithoutSecondValueShowsNoneOfIt) {
    for (int32_t H = 0; H < 16; ++H) {
        auto panel = Open(kOneLevel, {static_cast<uint8_t>(H << 4), 0, 0});
        SCOPED_TRACE(H);
        for (C c : {C::P0Ch2Radio, C::P0Ch2KorekceCombo, C::P0Ch2CValCombo, C::P0Ch2OffsetCombo})
            EXPECT_FALSE(panel->Shown(c)) << int(c);
        // The range offers only the boxes of the first level (the boxes of contact 2 are the
        // states' business).
        if (H < 2) {
            EXPECT_FALSE(panel->Shown(C::BSOn2Box) || panel->Shown(C::BSOff2Box));
        }
    }
    auto range = Open(kOneLevel, {0x0C, 20, 0});
    EXPECT_TRUE(range->Shown(C::BSOn1Box) && range->Shown(C::BSOff1Box));
    EXPECT_EQ(range->Control(C::BSOn1Box).Width, 300) << "the first level's boxes in a double-width column";
    EXPECT_EQ(range->Control(C::P0Ch1KorekceCombo).Width, range->Control(C::P0ConvertCombo).Width);
}

// Each row opens a new panel, makes one change and compares the first condition byte, so rows do
// not build on each other. Corrections change the high nibble and keep the low one: 0x98 with an
// offset for the second level becomes 0xB8.
TEST_F(SensEditor, PercentChangesOfTheCondition) {
    enum Action { Kor1, Kor2, Radio, Convert, Box, Converter };
    const struct {
        uint8_t byte4;
        Action action;
        // Kor1 and Kor2 take this as an item index, Convert and Converter as an item value, Radio
        // and Box as a TSensControl.
        int32_t what;  // item, value or control
        bool checked;
        uint8_t result;
    } cases[] = {
        {0x80, Kor1, 1, false, 0x90},
        {0x90, Kor2, 1, false, 0xB0},
        {0xB0, Kor1, 0, false, 0xA0},
        {0xA0, Kor2, 0, false, 0x80},
        {0x80, Kor1, 2, false, 0xD0},
        {0xD0, Kor2, 2, false, 0xF0},
        {0xF0, Kor1, 0, false, 0xE0},
        {0xD0, Kor2, 1, false, 0xA0},  // an offset leaves the other level's compare value
        {0x98, Kor2, 1, false, 0xB8},
        // No compare value left: the first level as it is, not the second level.
        {0xD0, Kor1, 0, false, 0x80},
        {0xE3, Kor2, 0, false, 0x83},
        // Offsets on both levels and a low nibble: choosing the offset again keeps the other.
        {0xB5, Kor1, 1, false, 0xB5},
        {0x0C, Radio, int32_t(C::P0Ch1Radio), true, 0x8C},
        {0x87, Radio, int32_t(C::P0Ch2Radio), true, 0xC7},
        {0x00, Radio, int32_t(C::P0StateRadio), true, 0x68},
        {0xF3, Radio, int32_t(C::P0StateRadio), true, 0x68},
        {0x45, Radio, int32_t(C::P0StateRadio), true, 0x68},
        {0x84, Convert, 2, false, 0x04},
        {0x04, Convert, 0, false, 0x84},
        {0x00, Box, int32_t(C::BSOn1Box), true, 0x08},
        {0x0C, Box, int32_t(C::BSOff1Box), false, 0x08},
        {0x0C, Box, int32_t(C::BSOff2Box), true, 0x0D},
        {0x40, Box, int32_t(C::BSOn12Box), true, 0x4A},
        {0x4A, Box, int32_t(C::BSOff12Box), true, 0x4F},
        {0x0C, Converter, 16, false, 0x1C},
        {0x1C, Converter, 0, false, 0x0C},
        {0x48, Converter, 16, false, 0x58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte4) << " action " << c.action << " " << c.what);
        auto panel = Open(kTwoLevels, {c.byte4, 0, 0});
        switch (c.action) {
        case Kor1: panel->ChooseIndex(C::P0Ch1KorekceCombo, c.what); break;
        case Kor2: panel->ChooseIndex(C::P0Ch2KorekceCombo, c.what); break;
        // The level buttons keep the low nibble (0x0C becomes 0x8C, 0x87 becomes 0xC7). The states
        // button starts afresh at 0x68, even from 0x45, which is a states condition already.
        case Radio: panel->ClickRadio(static_cast<C>(c.what)); break;
        case Convert: panel->Choose(C::P0ConvertCombo, c.what); break;
        // Each box owns bits of the low nibble: on 1 is 8, off 1 is 4, on 2 is 2 and off 2 is 1.
        // The paired boxes own two bits, so on 12 sets 0xA and off 12 then adds 5 to make 0xF.
        case Box: panel->Click(static_cast<C>(c.what), c.checked); break;
        // Value 16 sets bit 0x10 and 0 clears it, in the range (0x0C to 0x1C) as in the states
        // (0x48 to 0x58).
        case Converter: panel->Choose(C::BSConvertCombo, c.what); break;
        }
        EXPECT_EQ(panel->Condition()[0], c.result);
    }

    // The value combos write the level's byte.
    auto panel = Open(kTwoLevels, {0xB0, 0, 0});
    // Under 0xB0 both levels have offsets. An item's value goes into the level's own byte, 255 (-
    // 0,5 %) for the first and 127 (+ 63,5 %) for the second, and the kind byte stays.
    panel->Choose(C::P0Ch1OffsetCombo, 255);
    panel->Choose(C::P0Ch2OffsetCombo, 127);
    EXPECT_EQ(panel->Condition(), (Bytes{0xB0, 255, 127}));
    EXPECT_EQ(panel->Control(C::P0Ch1OffsetCombo).ItemIndex, 128);
    panel->ChooseIndex(C::P0Ch1OffsetCombo, -1);
    EXPECT_EQ(panel->Condition(), (Bytes{0xB0, 255, 127})) << "nothing chosen, nothing written";
}

// SensUniType and SensBtn are read right after opening, so showing a condition must already have
// set them. Bits 24 and 25 of the type come through in the result: 0x300 becomes 0x3000300.
TEST_F(SensEditor, PercentReportsItsInputType) {
    const struct {
        int32_t sensType;
        uint8_t byte4;
        int32_t uniType;
        int32_t btn;
    } cases[] = {
        {kTwoLevels, 0x80, 0x300, 0},
        {kTwoLevels | 0x3000000, 0xD0, 0x3000300, 0},
        {kTwoLevels, 0x0C, 0x20, 0x2C},
        {kTwoLevels, 0x20, 0xF0, 0},
        {kTwoLevels, 0x62, 0x10, 24},
    };
    for (const auto& c : cases) {
        auto panel = Open(c.sensType, {c.byte4, 0, 0});
        EXPECT_EQ(panel->SensUniType, c.uniType) << std::hex << c.sensType << " " << int(c.byte4);
        EXPECT_EQ(panel->SensBtn, c.btn) << std::hex << c.sensType << " " << int(c.byte4);
    }
}

// The warning needs both bits 20 and 21 and a states condition whose mask is not empty, inverted
// or not. 0x48 and 0x51 qualify; 0x40 has no mask, 0x68 already asks for compliance and 0x0C is
// the range.
TEST_F(SensEditor, PercentWarningOfAPlainMaskOnAllStates) {
    const struct {
        int32_t sensType;
        uint8_t byte4;
        bool warned;
    } cases[] = {
        {kAllStates, 0x48, true}, {kAllStates, 0x51, true}, {kAllStates, 0x40, false},
        {kAllStates, 0x68, false}, {kAllStates, 0x0C, false}, {kTwoLevels, 0x48, false},
        {0x108F04, 0x48, false},  // only one of bits 20 and 21
    };
    for (const auto& c : cases) {
        auto panel = Open(c.sensType, {c.byte4, 0, 0});
        EXPECT_EQ(panel->Shown(C::SensUni2Label), c.warned) << std::hex << c.sensType << " " << int(c.byte4);
    }
    auto panel = Open(kAllStates, {0x48, 0, 0});
    const TSensControlView& warning = panel->Control(C::SensUni2Label);
    EXPECT_EQ(warning.Caption, P0("WarnCSAll") + " ");
    EXPECT_TRUE(warning.Bold && warning.Italic);
    EXPECT_EQ(warning.FontColor, kSensWarningColor);
    EXPECT_TRUE(warning.ShowHint);
    EXPECT_EQ(warning.Hint, LngUnescape(P0("WarnCSAllhint"), false));
    EXPECT_NE(warning.Hint.find('\r'), std::string::npos) << "the hint's escapes are undone";
    EXPECT_EQ(warning.Left, panel->Control(C::BSConvertCombo).Left + 20);
    EXPECT_GE(warning.Top, panel->Control(C::BSOff1Box).Bottom()) << "below the boxes";
    EXPECT_GE(panel->Frame.Height, warning.Bottom() + 3) << "inside the frame";
    // All states complying is offered, with the compliance items of the channel.
    EXPECT_EQ(panel->Values(C::BSConvertCombo), (std::vector<int32_t>{0, 16, 0x2F, 0x28, 0x22, 0x25, 0x20}));
    // Item 0x2F carries the compliance bit 0x20 and the mask 0xF. Joined to the states kind 0x40
    // it gives 0x6F, and the old mask 8 is gone.
    panel->Choose(C::BSConvertCombo, 0x2F);
    EXPECT_EQ(panel->Condition()[0], 0x6F) << "the compliance item's mask becomes the condition's";
    EXPECT_FALSE(panel->Shown(C::SensUni2Label));
}

// Bit 23 of the type brings the code edit, bits 22 and 23 together the code radio buttons. The
// edit takes a row, so the rows below start lower; the buttons sit beside the boxes and move
// nothing.
TEST_F(SensEditor, PercentGroupCodeControlsPushTheRowsDown) {
    auto edit = Open(0x808F07, {0x80, 0x01, 0x2C});
    EXPECT_TRUE(edit->Shown(C::BSCodeEdit));
    // The code lies in the last two bytes, high byte first: 0x012C is 300.
    EXPECT_EQ(edit->Control(C::BSCodeEdit).Caption, "300");
    const int32_t top = edit->FirstRowTop() + edit->Control(C::BSCodeLabel).Height + 10;
    for (C radio : {C::P0Ch1Radio, C::P0Ch2Radio, C::P0StateRadio}) EXPECT_EQ(edit->Control(radio).Top, top);
    EXPECT_EQ(edit->Control(C::P0ConvertCombo).Top, edit->Control(C::P0StateRadio).Bottom() + 3);
    EXPECT_GT(edit->Control(C::P0ConvertCombo).Top, edit->Control(C::BSCodeEdit).Bottom());
    // A leading # makes the text hexadecimal, so 1F is stored as 0x00, 0x1F and the kind byte
    // stays.
    edit->Type(C::BSCodeEdit, "#1F");
    EXPECT_EQ(edit->Condition(), (Bytes{0x80, 0x00, 0x1F}));

    auto radios = Open(0xC08F07, {0x80, 0, 2}, "Base/Sens/", false);
    EXPECT_EQ(radios->Control(C::P0Ch1Radio).Top, radios->FirstRowTop()) << "radio buttons of codes take no row";
    // The button's Tag is the code it stands for; clicking it stores 7 in the low code byte.
    radios->Control(C::BSCodeRadio1).Tag = 7;
    radios->Show(0);
    radios->ClickRadio(C::BSCodeRadio1);
    EXPECT_EQ(radios->Condition(), (Bytes{0x80, 0, 7}));
    EXPECT_TRUE(radios->Control(C::P0Ch1Radio).Checked) << "a choice apart from the kind's";
    EXPECT_TRUE(radios->Control(C::BSCodeRadio1).Checked);
    EXPECT_GE(radios->Control(C::BSCodeRadio0).Left, radios->Control(C::BSOn2Box).Right() + 20) << "right of the boxes";
    radios->ClickRadio(C::P0StateRadio);
    // Changing the kind starts the states at 0x68 but must not touch the code in the other two
    // bytes.
    EXPECT_EQ(radios->Condition(), (Bytes{0x68, 0, 7}));
    EXPECT_TRUE(radios->Control(C::BSCodeRadio1).Checked);
}

// GetSensText is asked with box masks from the low nibble and with negative indexes for the
// choices above the boxes. An index that has no caption in the current kind gives an empty string.
TEST_F(SensEditor, PercentConditionCaptions) {
    auto panel = Open(kTwoLevels, {0x04, 20, 180});
    const std::string on1 = panel->Control(C::BSOn1Box).Caption;
    const std::string off2 = panel->Control(C::BSOff2Box).Caption;
    const std::string on2 = panel->Control(C::BSOn2Box).Caption;
    EXPECT_EQ(on1, "(" + P0("FirstVal") + ") > 10,0 %");
    // The missing half comes from the condition (off 1 there: the first level's on 1 item).
    EXPECT_EQ(panel->GetSensText(2), on1 + " & " + on2);
    // 9 is on 1 with off 2 (8 + 1), one box of each level, so neither half has to come from the
    // condition.
    EXPECT_EQ(panel->GetSensText(9), on1 + " & " + off2);
    // 3 is on 2 with off 2 (2 + 1), both boxes of one level, which gives no caption.
    EXPECT_EQ(panel->GetSensText(3), "");
    EXPECT_EQ(panel->GetSensText(-1), P0("Convert2"));
    EXPECT_EQ(panel->GetSensText(-2), "");
    EXPECT_EQ(panel->GetSensText(16), "");
    // The inverted range reads each index with its pairs exchanged.
    auto inverted = Open(kTwoLevels, {0x14, 20, 180});
    // Index 2 gave on 2 in the plain range; the inversion exchanges it with 1, so the second half
    // now reads off 2.
    EXPECT_EQ(inverted->GetSensText(2), on1 + " & " + off2);

    auto level = Open(kTwoLevels, {0xC0, 0, 0});
    EXPECT_EQ(level->GetSensText(-1), P0("State"));
    EXPECT_EQ(level->GetSensText(-2), P0("SecondVal"));
    EXPECT_EQ(level->GetSensText(-3), P0("FirstVal"));
    auto states = Open(kTwoLevels, {0x48, 0, 0});
    EXPECT_EQ(states->GetSensText(-1), P0("State"));
    EXPECT_EQ(states->GetSensText(-3), "");
    EXPECT_EQ(states->GetSensText(8), P0("CSOn1"));
    EXPECT_EQ(states->GetSensText(-4), "");
}

// Follows one picture on one panel while boxes appear under it and go again. The steps build on
// each other, so their order matters.
TEST_F(SensEditor, PictureStaysClearOfTheSecondContactsBoxes) {
    TempFolder folder;
    const std::string picture = (folder.Path() / "device.bmp").string();
    TempFolder::WriteFile(picture, "BM");
    auto panel = Open(kTwoLevels, {0x80, 0, 0});
    // A reference, so the checks below see the control as it is after each step.
    const TSensControlView& img = panel->Control(C::SensImg);
    ASSERT_EQ(panel->LoadPicture(picture, 100), 1);
    EXPECT_TRUE(img.Visible) << "no boxes shown";
    panel->Choose(C::P0ConvertCombo, 2);
    // The comparison of edges below means something only if the box is really shown.
    ASSERT_TRUE(panel->Shown(C::BSOn2Box));
    EXPECT_GT(panel->Control(C::BSOn2Box).Right(), img.Left);
    EXPECT_FALSE(img.Visible) << "the range's boxes of the second level reach under it";
    panel->HostResized(610, panel->Frame.HostHeight);
    EXPECT_FALSE(img.Visible) << "nor does a resize bring it back over them";
    // Choosing the first level leaves the range, so its boxes go and the picture has room again.
    panel->ClickRadio(C::P0Ch1Radio);
    EXPECT_TRUE(img.Visible);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
