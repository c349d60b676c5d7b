// Byte 27's boxes and the repeater setting of a setup dialog, on the engine's shadow.
#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/setup/base_en_rules.h"
#include "core/setup/element_setup.h"
#include "core/setup/retr_choice.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// Each control owns two bits of the byte, and a box is checked at 01: 0x45 is 01 00 01 01, so bits
// 0-1 and 2-3 both read as checked. The search list shows bits 6-7 less one, so 01 is entry 0 and
// 00 is -1, no entry.
TEST(BaseEnRules, BoxesShowAndWriteTheirOwnBits) {
    EXPECT_TRUE(BaseEnManProgChecked(0x45));
    EXPECT_TRUE(BaseEnManControlChecked(0x45));
    EXPECT_EQ(BaseEnSearchIndex(0x45), 0);
    EXPECT_EQ(BaseEnSearchIndex(0x05), -1);
    EXPECT_FALSE(BaseEnManProgChecked(0x0C)) << "11 shows unchecked";
    EXPECT_FALSE(BaseEnManControlChecked(0x02));

    // A click rewrites its own pair and leaves the other bits: unchecking turns 01 into 10, so
    // 0x45 becomes 0x49 for bits 2-3 and 0x46 for bits 0-1.
    EXPECT_EQ(BaseEnCheckClick(0x45, kManProgTag, false), uint8_t{0x49});
    EXPECT_EQ(BaseEnCheckClick(0x49, kManProgTag, true), uint8_t{0x45});
    EXPECT_EQ(BaseEnCheckClick(0x45, kManControlTag, false), uint8_t{0x46});
    EXPECT_EQ(BaseEnCheckClick(0x45, 0, false), std::nullopt) << "a box being set up writes nothing";
    EXPECT_EQ(BaseEnComboClick(0x45, kSearchModeTag, 2), uint8_t{0xC5});
    EXPECT_EQ(BaseEnComboClick(0x45, kSearchModeTag, -1), std::nullopt) << "no entry selected";
    EXPECT_EQ(BaseEnComboClick(0x45, 0, 1), std::nullopt);
}

namespace {

struct RetrRig {
    RetrRig() {
        e.MemBase.Mem.assign(40, 0);
        e.MemBase.State = 8;
        s.SetElement(&e);
        list.Init("factory");
    }
    TTOLKElement e;
    TTOLKElementSetup s;
    TRetrChoice list;
};

}  // namespace

TEST(RetrChoice, ActiveBoxSwitchesAndFillsTheListOnce) {
    RetrRig r;
    TRetrChoice::View v = r.list.Click(r.s, TRetrChoice::Sender::None, false, -1);
    EXPECT_FALSE(v.active);
    EXPECT_FALSE(v.listEnabled);
    EXPECT_EQ(r.list.Entries().size(), 2u) << "value 0 is unknown and inserted after the factory entry";

    RetrRig on;
    // Switching on from 0 sets the top two bits to 01 and also bit 17. That matches the factory
    // entry, so nothing unknown is inserted and the list holds 1 + 6144 entries.
    v = on.list.Click(on.s, TRetrChoice::Sender::ActiveBox, true, -1);
    EXPECT_EQ(on.s.RetrCfgData(), 0x420000);
    EXPECT_TRUE(on.s.ChangeBaseMem);
    EXPECT_TRUE(v.active);
    EXPECT_TRUE(v.listEnabled);
    EXPECT_EQ(v.selected, 0) << "the factory entry";
    ASSERT_EQ(on.list.Entries().size(), 1u + 2048u * 3u);
    const TRetrChoice::Entry& e = on.list.Entries()[1 + 5 * 3 + 2];  // group 5, slot 2
    // 0xA0, 0x10 and 4 make 0xB4, so the entry carries 0x200B4. Its index is 18, since the factory
    // entry comes first and each group takes three places.
    EXPECT_EQ(e.value, (5 << 5) | (2 << 3) | 4 | 0x20000);
    EXPECT_EQ(e.text.rfind("5/", 0), 0u) << e.text;

    // The false passed here does not switch the setting off: that argument counts only when the
    // box is the sender, and the value becomes 0x4200B4.
    v = on.list.Click(on.s, TRetrChoice::Sender::List, false, 1 + 5 * 3 + 2);
    EXPECT_EQ(on.s.RetrCfgData(), 0x420000 | e.value);
    v = on.list.Click(on.s, TRetrChoice::Sender::ActiveBox, false, v.selected);
    // Switching off turns the top two bits from 01 to 10 and keeps the choice: 0x4200B4 becomes
    // 0x8200B4, still entry 18.
    EXPECT_EQ(on.s.RetrCfgData(), 0x820000 | ((5 << 5) | (2 << 3) | 4));
    EXPECT_FALSE(v.active);
    EXPECT_FALSE(v.listEnabled);
    EXPECT_EQ(v.selected, 1 + 5 * 3 + 2);
    v = on.list.Click(on.s, TRetrChoice::Sender::ActiveBox, true, v.selected);
    EXPECT_EQ(on.list.Entries().size(), 1u + 2048u * 3u) << "filled only once";
}

// The active box clicked twice gives back the bytes the dialog opened with, in whatever form the
// device held them, and OK then marks nothing; on the shadow and on a value a dialog keeps.
TEST(RetrChoice, ActiveBoxClickedTwiceGivesBackTheOpenedBytes) {
    for (const int32_t opened : {0x000000, 0x420000, 0x4600B4, 0x8200B4, 0xC30000, 0xFFFFFF}) {
        SCOPED_TRACE(opened);
        RetrRig r;
        // Highest byte first: 0x4600B4 fills bytes 29 to 31 with 46, 00, B4.
        for (int i = 0; i < 3; ++i)
            r.e.MemBase.Mem[static_cast<size_t>(29 + i)] = static_cast<uint8_t>(opened >> (16 - 8 * i));
        r.s.CreateBaseMemShadow();
        const bool active = r.list.Click(r.s, TRetrChoice::Sender::None, false, -1).active;
        TRetrChoice::View v = r.list.Click(r.s, TRetrChoice::Sender::ActiveBox, !active, -1);
        // Without this check the test would also pass if neither click wrote anything.
        EXPECT_NE(r.s.RetrCfgData(), opened);
        v = r.list.Click(r.s, TRetrChoice::Sender::ActiveBox, active, v.selected);
        EXPECT_EQ(v.active, active);
        EXPECT_EQ(r.s.RetrCfgData(), opened);
        r.s.ApplyShadow(0xFFFF);
        EXPECT_EQ(r.e.MemBase.State, 8) << "an OK that changes nothing marks nothing";

        TRetrChoice kept;
        kept.Init("factory");
        int32_t value = opened;
        kept.Click(value, TRetrChoice::Sender::None, false, -1);
        kept.Click(value, TRetrChoice::Sender::ActiveBox, !active, -1);
        kept.Click(value, TRetrChoice::Sender::ActiveBox, active, -1);
        EXPECT_EQ(value, opened);
    }
}

TEST(RetrChoice, UnknownValueInAFilledListIsShownAtPositionOne) {
    RetrRig r;
    r.list.Click(r.s, TRetrChoice::Sender::ActiveBox, true, -1);
    r.s.SetRetrCfgData(0x420007);  // marks of no slot: no entry carries it
    const TRetrChoice::View v = r.list.Click(r.s, TRetrChoice::Sender::None, false, -1);
    // The unknown entry goes in behind the factory entry, so group 0 slot 0 moves from index 1 to
    // 2. Its value is 0x420007 without the 0x400000 bit.
    EXPECT_EQ(v.selected, 1);
    EXPECT_EQ(r.list.Entries()[1].text, "??20007??");
    EXPECT_EQ(r.list.Entries()[1].value, 0x20007);
    EXPECT_EQ(r.list.Entries()[0].value, 0x20000);
    EXPECT_EQ(r.list.Entries().size(), 2u + 2048u * 3u);
}

}  // namespace VORNA_UNITY_ID
