// Rules behind the DALI controller's shared controls and its configuration dialog: the power-on
// timer list and word changes, the fields of the configuration bytes, and the state panel's
// layout and cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/devices/dali/dali_ac_state_cells.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/devices/dali_ac_power_on.h"
#include "core/model/memory_image.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks functions that turn controller bytes into list items, texts, edited words and cell
// descriptions, with no window involved. Some take just a code, word or width. The others get a
// TDALIAC built over a fixture device whose configuration, link table or state bytes the test has
// filled by hand. A device has to outlive its model, which is handed a raw pointer, and the link
// table has to be in place before the model is made, because the model evaluates it on
// construction.
class DaliACControls : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing language file shows
    // up once here and not as a series of text mismatches.
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
};

// The accepted codes fit three fields: bits 5-7 give the start level (0, 32 or 224 here), bits 3-4
// the target and bits 0-2 the time. That makes 16 + 24 + 24 = 64 codes.
TEST_F(DaliACControls, TimerListHoldsTheSixtyFourCodesSortedByText) {
    const std::vector<ComboListItem> items = DaliPOnTimerItems();
    ASSERT_EQ(items.size(), 64u);
    std::set<int32_t> codes;
    for (const ComboListItem& item : items) codes.insert(item.data);
    std::set<int32_t> expected;
    // The block 16-31 is shorter than the other two: with start level 0, "keep the level" and "go
    // to 0" would read the same, so 8-15 are left out.
    for (int32_t n = 0; n < 256; ++n)
        if ((n >= 16 && n <= 31) || (n >= 40 && n <= 63) || n >= 232) expected.insert(n);
    EXPECT_EQ(codes, expected);
    // Sorting by text matches sorting by time because numbers are padded to three places; a blank
    // sorts before a digit, so " 15 s" comes before "120 s".
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.text < b.text; }));
    EXPECT_EQ(items.front().text, "  0 s /   0 ->   0");

    struct Case {
        uint8_t code;
        const char* text;
    };
    // Example: 0x35 is 001 10 101 in binary, which reads as level 32, target 0 and time step 5,
    // hence " 60 s /  32 ->   0". In 0x2F the middle bits are 01, so the level stays at 32.
    for (const Case& k : std::vector<Case>{
             {0x1B, " 15 s /   0 -> 254"},
             {0x10, "  0 s /   0 ->   0"},
             {0x28, "  0 s /  32 ->  32"},
             {0x2F, "120 s /  32 ->  32"},
             {0x35, " 60 s /  32 ->   0"},
             {0xEE, " 90 s / 224 -> 224"},
             {0xFF, "120 s / 224 -> 254"},
         }) {
        EXPECT_EQ(DaliPOnTimerText(k.code), k.text) << int(k.code);
    }
}

// An item's data is the mode already shifted to bits 8-9, so it can be merged into the power-on
// word as it is: mode 2 carries 0x200.
TEST_F(DaliACControls, ModeItemsCarryTheWordBits) {
    const std::vector<ComboListItem> items = DaliPOnModeItems(nullptr);
    ASSERT_EQ(items.size(), 4u);
    for (int32_t m = 0; m < 4; ++m) {
        EXPECT_EQ(items[static_cast<size_t>(m)].data, m * 256);
        EXPECT_EQ(items[static_cast<size_t>(m)].text, LngText(nullptr, "DALIAC/DACPONMode" + std::to_string(m)));
        EXPECT_FALSE(items[static_cast<size_t>(m)].text.empty());
    }
}

// The set drops duplicates, so two modes sharing one text would leave fewer than four entries.
TEST_F(DaliACControls, EveryModeReadsDifferently) {
    const std::vector<ComboListItem> items = DaliPOnModeItems(nullptr);
    ASSERT_EQ(items.size(), 4u);
    std::set<std::string> texts;
    for (const ComboListItem& item : items) texts.insert(item.text);
    EXPECT_EQ(texts.size(), 4u) << "a user must tell the four modes apart";
    for (size_t m = 0; m < items.size(); ++m)
        EXPECT_NE(items[m].text.find("Mode " + std::to_string(m)), std::string::npos) << items[m].text;
}

// A change replaces the bits that belong to the control's tag and keeps the rest. For the mode
// that is word & ~0x0300 | value: 0x8112 becomes 0x8012, then 0x8212.
TEST_F(DaliACControls, PowerOnWordChangesByTheControlsTag) {
    struct Case {
        uint32_t word;
        int32_t tag;
        int32_t value;
        // Signed and 64 bits wide, so that -1 cannot be mistaken for a 32-bit word.
        int64_t result;  // -1: ignored
    };
    for (const Case& k : std::vector<Case>{
             {0x8312, kDaliPOnTagTimer, 0x1B, 0x831B},    // the low byte only
             {0x8312, kDaliPOnTagTimer, -1, -1},          // no selection
             {0x8112, kDaliPOnTagMode, 0x200, 0x8212},    // bits 8-9 only
             {0x7F12, kDaliPOnTagMode, 0x000, 0x7C12},
             {0x8312, kDaliPOnTagMode, -3, -1},
             {0x0312, kDaliPOnTagOption, 1, 0x8312},      // the check box is bit 15
             {0x8312, kDaliPOnTagOption, 0, 0x0312},
             {0x8312, kDaliPOnTagLabel, 1, -1},           // not a control that edits
             {0x8312, 0, 1, -1},
         }) {
        const std::optional<uint32_t> r = DaliPOnChanged(k.word, k.tag, k.value);
        if (k.result < 0)
            EXPECT_FALSE(r) << k.tag << " " << k.value;
        else
            EXPECT_EQ(r, std::optional<uint32_t>(static_cast<uint32_t>(k.result))) << k.tag << " " << k.value;
    }
}

// Editing needs index 9 to exist, so 10 bytes are the least that will do and 9 are one short. A
// device without the AC object and a null model are refused as well.
TEST_F(DaliACControls, PowerOnNeedsBothBytesOfTheWord) {
    for (size_t size : {size_t{10}, size_t{16}, size_t{9}, size_t{2}}) {
        auto e = MakeDaliDevice(DaliDeviceSpec().AcCfg(std::vector<uint8_t>(size, 0)));
        TDALIAC ac(e.get());
        EXPECT_EQ(DaliPOnEditable(&ac), size >= 10) << size;
    }
    auto none = MakeDaliDevice(DaliDeviceSpec().WithAC(false));
    TDALIAC ac(none.get());
    EXPECT_FALSE(DaliPOnEditable(&ac));
    EXPECT_FALSE(DaliPOnEditable(nullptr));
}

// Values go in and come out unshifted, and the field's mask decides where they sit. Byte 7 = 0x1B
// is 00 01 1011 in binary: map 0, RepArc 1 and 0x0B in the low four bits.
TEST_F(DaliACControls, FieldsReadAndWriteTheirBitsOnly) {
    std::vector<uint8_t> cfg(16, 0);
    cfg[5] = 0x83;
    cfg[7] = 0x1B;
    auto e = MakeDaliDevice(DaliDeviceSpec().AcCfg(cfg));
    TDALIAC ac(e.get());
    TTOLKObject& obj = *ac.DaliACObject;
    // Set to msRead first, so that the later state checks show what the write itself did.
    obj.MemConfigState = msRead;
    EXPECT_EQ(DaliAcCfgRead(&ac, kDaliAcNoOfInst), 3u);
    EXPECT_EQ(DaliAcCfgRead(&ac, kDaliAcNoOfDD), 0x0Bu);
    EXPECT_EQ(DaliAcCfgRead(&ac, kDaliAcRepArc), 1u);
    EXPECT_EQ(DaliAcCfgRead(&ac, {kDaliAcCfgFlags, 0x40}), 0u);

    // The channel map "Reg0-1;Reg0-2;Reg1-1;Reg1-2;" (index 2) goes into bits 6-7 of byte 7.
    EXPECT_TRUE(DaliAcCfgWrite(&ac, kDaliAcDDMap, 2));
    // 2 << 6 is 0x80, and 0x80 | 0x1B gives 0x9B: the lower six bits survive.
    EXPECT_EQ(obj.MemConfig[7], 0x9B);
    EXPECT_EQ(obj.MemConfigState, 16);
    EXPECT_EQ(ac.GetDDMapIndex(), 2);
    // The value 1 is moved to the mask's position, so 0x83 becomes 0xC3.
    EXPECT_TRUE(DaliAcCfgWrite(&ac, {kDaliAcCfgFlags, 0x40}, 1));
    EXPECT_EQ(obj.MemConfig[5], 0xC3);

    // Writing what the byte holds leaves the configuration as it was read.
    obj.MemConfigState = msRead;
    EXPECT_TRUE(DaliAcCfgWrite(&ac, kDaliAcRepArc, 1));
    EXPECT_EQ(obj.MemConfigState, msRead);
}

// Six bytes end at index 5, so the flag in that byte can still be read (0x40 & 0x40 gives 1),
// while the fields further back are refused.
TEST_F(DaliACControls, ShortConfigurationRefusesTheBytesItLacks) {
    auto e = MakeDaliDevice(DaliDeviceSpec().AcCfg({0x08, 0x00, 0x01, 0x80, 0x04, 0x40}));
    TDALIAC ac(e.get());
    TTOLKObject& obj = *ac.DaliACObject;
    obj.MemConfigState = msRead;
    const std::vector<uint8_t> before = obj.MemConfig;
    EXPECT_EQ(DaliAcCfgRead(&ac, {kDaliAcCfgFlags, 0x40}), 1u);
    for (TDaliAcCfgField f : {TDaliAcCfgField{kDaliAcCfgDDActive, 0x01}, kDaliAcDDMap, kDaliAcRepArc, kDaliAcNoOfDD}) {
        EXPECT_FALSE(DaliAcCfgRead(&ac, f)) << f.byte;
        EXPECT_FALSE(DaliAcCfgWrite(&ac, f, 1)) << f.byte;
    }
    // A refused write must neither lengthen the configuration nor mark it as changed, or a short
    // device would be sent bytes it does not have.
    EXPECT_EQ(obj.MemConfig, before);
    EXPECT_EQ(obj.MemConfigState, msRead);

    // With no AC object there are no configuration bytes at all, so even a field in a low byte is
    // refused.
    auto none = MakeDaliDevice(DaliDeviceSpec().WithAC(false));
    TDALIAC noAc(none.get());
    EXPECT_FALSE(DaliAcCfgRead(&noAc, kDaliAcNoOfInst));
    EXPECT_FALSE(DaliAcCfgWrite(&noAc, kDaliAcNoOfInst, 1));
}

// Selections have to go through an item's data, not its index. Mode item n from 1 on carries 0x7F
// + n, and address item n carries 2 * (n - 1), so item 8 is A7 with 14. "Mask" comes first
// although its value, 255, is the highest.
TEST_F(DaliACControls, ComboItemsOfTheControllersOwnSettings) {
    const std::vector<ComboListItem> modes = DaliAcOpModeItems();
    ASSERT_EQ(modes.size(), 129u);
    EXPECT_EQ(modes[0].text, "0x00 standard mode");
    EXPECT_EQ(modes[0].data, 0);
    EXPECT_EQ(modes[1].text, "0x80 - manufacturer specific mode");
    EXPECT_EQ(modes[1].data, 0x80);
    EXPECT_EQ(modes.back().text, "0xFF - manufacturer specific mode");
    EXPECT_EQ(modes.back().data, 0xFF);

    const std::vector<ComboListItem> addrs = DaliAcShortAddrItems();
    ASSERT_EQ(addrs.size(), 65u);
    EXPECT_EQ(addrs[0].text, "Mask");
    EXPECT_EQ(addrs[0].data, 255);
    EXPECT_EQ(addrs[8].text, "0x 0E - A7");
    EXPECT_EQ(addrs[8].data, 14);
    EXPECT_EQ(addrs.back().text, "0x 7E - A63");
    EXPECT_EQ(addrs.back().data, 126);
    EXPECT_EQ(DaliAcDDMapTexts().at(2), "Reg0-1;Reg0-2;Reg1-1;Reg1-2;");
    EXPECT_EQ(DaliAcRepArcTexts().at(3), "3 = Turbo mode");
}

// The rows fit one formula: 17 pixels go to margins and gaps, and the rest is divided by the
// column count, rounded down. Ten, eight or five columns are taken, the largest count that leaves
// cells at least 56 wide. Width 576 leaves 559, too little for ten, so eight cells of 559 / 8 = 69
// result.
TEST_F(DaliACControls, StatePanelLayoutByWidth) {
    struct Case {
        int32_t clientWidth;
        TDaliStateLayout layout;
    };
    for (const Case& k : std::vector<Case>{
             {577, {10, 56}},
             {600, {10, 58}},
             {576, {8, 69}},
             {465, {8, 56}},
             {297, {5, 56}},
             {200, {3, 61}},  // fewer than five cells fit: as many as do
             {73, {1, 56}},
             {60, {1, 43}},   // narrower than one cell: one column all the same
             {18, {1, 1}},
             {17, {0, 0}},    // no width left: nothing is drawn
             {0, {0, 0}},
             {-5, {0, 0}},
         }) {
        EXPECT_EQ(DaliStateLayout(k.clientWidth), k.layout) << k.clientWidth;
    }
    const TDaliStateLayout eight = DaliStateLayout(465);
    // Cells run row by row from a margin of 4 with a gap of 1, so the steps are 56 + 1 across and
    // 20 + 1 down. Index 9 in eight columns is row 1, column 1.
    EXPECT_EQ(DaliStateCellPos(0, eight, 20), (TDaliStatePoint{4, 4}));
    EXPECT_EQ(DaliStateCellPos(9, eight, 20), (TDaliStatePoint{4 + 57, 4 + 21}));
    EXPECT_EQ(DaliStateCellPos(63, eight, 20), (TDaliStatePoint{4 + 7 * 57, 4 + 7 * 21}));
    // A layout without columns offers nothing to divide the index by, so the default point comes
    // back.
    EXPECT_EQ(DaliStateCellPos(5, DaliStateLayout(0), 20), (TDaliStatePoint{}));
}

// A7 served by active channel 0 (through its own record), A3 known but served by the inactive
// channel 1, A4 unknown; the controller's state reports a lamp error on A3.
struct StateDevice {
    // The link table and the lamp are stored in the device before the model is built over it; the
    // state bytes come last, since they are reached through the model's DaliACObject.
    StateDevice() {
        std::vector<uint8_t> acCfg(16, 0);
        acCfg[6] = 0x01;
        e = MakeDaliDevice(DaliDeviceSpec().AcCfg(acCfg));
        // Bytes 10 and 11 place the address table at 48 and give its count less one: 0x3F means 64
        // two-byte records, which end exactly at 176.
        std::vector<uint8_t> m = Mem6Image(176, {{10, {48, 0x3F}}});
        // The record's position is the short address, its value the channel: 0xA0 is channel 0,
        // 0xA1 channel 1.
        m[48 + 2 * 7] = 0xA0;
        m[48 + 2 * 3] = 0xA1;
        SetMem6(*e, m);
        e->NastavNazev(0, "Hall");
        TDaliLamp lamp(nullptr);
        lamp.index = 7;
        // A short address is stored doubled, so A7 is 0x0E.
        lamp.ShortAddr = 0x0E;
        lamp.SetName("Desk");
        lamp.SaveDataToElement(e.get());
        ac = std::make_unique<TDALIAC>(e.get());
        TTOLKObject& obj = *ac->DaliACObject;
        // The lamp error bits start at byte 6, one per address, lowest bit first: 0x08 is bit 3,
        // thus A3.
        obj.MemState = {0x0E, 0, 6, 0, 0xFF, 0x80, 0x08, 0, 0, 0, 0, 0, 0, 0};
        obj.MemStateTime = 46000.5;
        obj.MemStateState = msRead;
    }
    // Declared before the model, so it is destroyed after it.
    std::unique_ptr<TTOLKElement> e;
    std::unique_ptr<TDALIAC> ac;
};

// Three addresses cover the cases: served by an active channel, known but served by an inactive
// one, and unknown. Inactive counts as no channel here, so A3 gets -1 and the neutral colour.
TEST_F(DaliACControls, StateCellsByChannelAndLampError) {
    StateDevice d;
    const TDaliStateCell served = DaliStateCell(*d.ac, 7, false);
    EXPECT_EQ(served.channel, 0);
    EXPECT_TRUE(served.enabled);
    EXPECT_FALSE(served.panelColour);
    EXPECT_EQ(served.colour, TDALIAC::GrGetDimmChColor(0));
    EXPECT_EQ(served.caption, "A7");
    EXPECT_EQ(served.glyph, TDaliStateGlyph::Ok);
    EXPECT_EQ(served.hint, "Desk\r\r<- A7 <- AC0 <- Hall");

    const TDaliStateCell known = DaliStateCell(*d.ac, 3, false);
    EXPECT_EQ(known.channel, -1);
    EXPECT_FALSE(known.enabled);
    EXPECT_EQ(known.colour, TDALIAC::GrGetDimmChColor(8));
    EXPECT_EQ(known.caption, "A3");
    EXPECT_EQ(known.glyph, TDaliStateGlyph::Err);  // an error marks every cell
    EXPECT_EQ(known.hint, "");

    const TDaliStateCell unknown = DaliStateCell(*d.ac, 4, false);
    EXPECT_TRUE(unknown.panelColour);
    EXPECT_EQ(unknown.caption, "(A4)");
    EXPECT_EQ(unknown.glyph, TDaliStateGlyph::None);

    // While a scan runs, or before the state is read, nothing is final.
    EXPECT_EQ(DaliStateCell(*d.ac, 7, true).glyph, TDaliStateGlyph::Unknown);
    // A3's error is hidden during the scan too; as no active channel serves it, it shows no glyph
    // where A7 shows Unknown.
    EXPECT_EQ(DaliStateCell(*d.ac, 3, true).glyph, TDaliStateGlyph::None);
    // Lamp keys run downwards with the index, so lamp 7 lies 7 below the key of a default lamp.
    // The same model then gives a new hint, which shows that the name is looked up on each call.
    d.e->CfgPlus.Delete(TDaliLamp(nullptr).CacheKey() - 7);
    EXPECT_EQ(DaliStateCell(*d.ac, 7, false).hint, "(A7)\r\r<- A7 <- AC0 <- Hall");  // a lamp without a name
    // The state bytes stay as they were; leaving msRead is enough to turn Ok into Unknown.
    d.ac->DaliACObject->MemStateState = 2;
    EXPECT_EQ(DaliStateCell(*d.ac, 7, false).glyph, TDaliStateGlyph::Unknown);
    EXPECT_STREQ(DaliStateGlyphName(TDaliStateGlyph::Err), "STIMG_ERR");
    EXPECT_STREQ(DaliStateGlyphName(TDaliStateGlyph::None), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
