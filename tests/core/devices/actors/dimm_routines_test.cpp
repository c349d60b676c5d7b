// What the dimmer dialogs read of a channel and how they show levels, voltages and times.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/actors/dimm_time_lists.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/dimm_levels.h"
#include "core/devices/dimm_objects.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks the helpers that turn channel bytes, level steps and time codes into what the dialogs
// show, mostly by running tables of cases through one function each. Levels count half percents,
// so 200 is full. The voltage texts depend on a kind word, which the tests either build by hand or
// take from a device's channel. The decimal separator is shared program state: a test that expects
// commas sets it itself after the fixture has loaded the English texts.
class DimmRoutines : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
};

// Levels at or below 0 give 0 and levels from 200 up give the maximum. In between the curve is
// steep only near the top: level 100 gives 26 of 800, not 400. Levels 1 and 17 still give 1, so a
// channel that is on does not scale to off.
TEST_F(DimmRoutines, LogarithmicCurve) {
    struct Case {
        int level;
        int max;
        int value;
    };
    const Case cases[] = {
        {0, 800, 0},   {-3, 800, 0},  {1, 800, 1},     {100, 800, 26},  {100, 255, 9},  {199, 800, 773},
        {199, 255, 247}, {200, 800, 800}, {200, 255, 255}, {254, 100, 100}, {18, 100, 1}, {17, 100, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(DimmLogLevelScale(c.level, c.max), c.value) << c.level << "/" << c.max;
}

// Packs the kind word: type in the top byte, family below it, then a byte whose upper two bits are
// `c`, and the display flags in the lowest byte. Kind(3, 0x3F, 1) is 0x033F4002.
uint32_t Kind(uint32_t type, uint32_t family, uint32_t c, uint32_t flags = 2, uint32_t byte2Low = 0) {
    return type << 24 | family << 16 | (c << 6 | byte2Low) << 8 | flags;
}

TEST_F(DimmRoutines, OutputVoltageTexts) {
    Ctx().decimalSeparator = ',';
    struct Case {
        int level;
        uint32_t kind;
        const char* text;
    };
    // The last argument of Kind chooses the parts shown: 1 the percent text, 2 the output part, 4
    // a "=" and 8 a ">>" before the output. So 10 is 8 + 2, the arrow and the voltage without
    // percent, and 0 gives an empty text.
    const Case cases[] = {
        {100, Kind(3, 0x3F, 0), "~5,5 V"},   {200, Kind(3, 0x3F, 0), "10,0 V"},  {200, Kind(3, 0x3F, 1), "10,5 V"},
        {100, Kind(3, 0x3F, 1), "~5,8 V"},   {0, Kind(3, 0x3F, 2), "<0,5 V"},    {1, Kind(3, 0x3F, 3), "1,0 V"},
        {100, Kind(3, 0x3F, 2), "~1,3 V"},   {250, Kind(3, 0x3F, 3), "10,5 V"},  {100, Kind(3, 0x25, 0), "~5,0 V"},
        {100, Kind(3, 0x25, 1), "~5,5 V"},   {100, Kind(3, 0x25, 2), "~0,3 V"},  {200, Kind(3, 0x25, 3), "~10,0 V"},
        {0, Kind(3, 0x25, 0), "~0,0 V"},
        // A colour channel shows its colour temperature; other channels nothing more.
        {200, Kind(4, 0x3B, 3), "Warmest"},  {200, Kind(4, 0x3B, 2), ""},       {100, Kind(3, 0x39, 0), ""},
        // The percent text, and the separators before the output part.
        {100, Kind(3, 0x25, 0, 3), "50,0 %  ~5,0 V"},
        {100, Kind(3, 0x25, 0, 7), "50,0 %  = ~5,0 V"},
        {100, Kind(3, 0x25, 0, 10), ">>   ~5,0 V"},
        {100, Kind(3, 0x25, 0, 1), "50,0 %"},
        {100, Kind(3, 0x25, 0, 0), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DimmLevelVoltText(c.level, c.kind), c.text) << c.level << " kind " << std::hex << c.kind;
}

TEST_F(DimmRoutines, KindWordOfAChannel) {
    ActorDeviceSpec spec;
    spec.id = 0x3F8001;
    spec.channels = {{0x03, 0x80, 0x40, 0x00}, {0x03, 0x80, 0x40}};
    auto dimmer = MakeActorDevice<TTOLKElementDimm1>(spec);
    // The word is put together from configuration byte 0 (0x03), the family 0x3F of the device id,
    // configuration byte 2 (0x40) and the flags passed in (3).
    EXPECT_EQ(DimmObjKind(dimmer->ObjectOfIndex(0), 3), 0x033F4003u);
    EXPECT_EQ(DimmObjKind(dimmer->ObjectOfIndex(1), 3), 0x033F0003u) << "byte 2 only from four bytes";
    // Without an object the flags come back alone, with no type or family.
    EXPECT_EQ(DimmObjKind(nullptr, 0x1234), 0x1234u);
    Ctx().decimalSeparator = ',';
    EXPECT_EQ(DimmLevelVoltText(200, DimmObjKind(dimmer->ObjectOfIndex(0), 2)), "10,5 V");
}

TEST_F(DimmRoutines, ColourChannels) {
    struct Case {
        std::vector<uint8_t> config;
        bool colour;
    };
    // Colour takes type 4 and the top bit of byte 2. The top bit of byte 0 is ignored, so 0x84
    // counts as type 4, and a configuration too short to have byte 2 is no colour channel.
    const Case cases[] = {
        {{0x04, 0x80, 0x80}, true}, {{0x84, 0x80, 0xC0}, true}, {{0x04, 0x80, 0x40}, false},
        {{0x03, 0x80, 0x80}, false}, {{0x04, 0x80}, false},      {{}, false},
    };
    for (const Case& c : cases) {
        TTOLKObject o;
        o.MemConfig = c.config;
        EXPECT_EQ(DimmObjIsColor(&o), c.colour) << testing::PrintToString(c.config);
    }
    EXPECT_FALSE(DimmObjIsColor(nullptr));
}

TEST_F(DimmRoutines, CurrentLevelAndIdentification) {
    struct Case {
        std::vector<uint8_t> state;
        int level;
        const char* ident;
    };
    // While identifying, the level comes from the pair in bytes 3 and 4: the 0x07 state gives 0x14
    // = 20, the 0x27 state 0xC8 = 200. The text names both as 10.0 % and 100 %. In the 0x01 and
    // 0x08 states the level is byte 1.
    const Case cases[] = {
        {{}, 0, ""},
        {{0x00, 0x64, 0x00, 0x14}, 0, ""},
        {{0x01, 0x64, 0x00, 0x14, 0xC8}, 100, ""},
        {{0x07, 0x00, 0x00, 0x14, 0xC8}, 20, "Identification (10.0 %/100 %) "},
        {{0x27, 0x01, 0x00, 0x14, 0xC8, 0x00}, 200, "Identification (10.0 %/100 %) "},
        {{0x08, 0x01, 0x00, 0x14, 0xC8}, 1, ""},
    };
    for (const Case& c : cases) {
        TTOLKObject o;
        o.MemState = c.state;
        EXPECT_EQ(DimmObjActLevel(&o), c.level) << testing::PrintToString(c.state);
        EXPECT_EQ(DimmIdentStatusText(&o), c.ident) << testing::PrintToString(c.state);
    }
    EXPECT_EQ(DimmObjActLevel(nullptr), 0);
    EXPECT_EQ(DimmIdentStatusText(nullptr), "");
}

TEST_F(DimmRoutines, TimeLists) {
    EXPECT_EQ(DimmRampTimeText(0), "<0.5 s");
    EXPECT_EQ(DimmRampTimeText(9), "1:00");
    EXPECT_EQ(DimmRampTimeText(15), "5:00");
    EXPECT_EQ(DimmManualTimeText(0), "(<0.5 s)");
    EXPECT_EQ(DimmManualTimeText(3), "(2 s)");
    EXPECT_EQ(DimmManualTimeText(4), "5 s");
    EXPECT_EQ(DimmFadeTimeText(1), "700 ms");
    EXPECT_EQ(DimmFadeTimeText(15), "90.5 s");
    // Set only now, because the texts above are expected with a decimal point.
    Ctx().decimalSeparator = ',';
    EXPECT_EQ(DimmFadeTimeText(3), "1,4 s");
    // The nearest values outside the codes 0 to 15 give an empty text instead of reading beyond
    // the lists.
    for (const int outside : {-1, 16}) {
        EXPECT_EQ(DimmRampTimeText(outside), "");
        EXPECT_EQ(DimmManualTimeText(outside), "");
        EXPECT_EQ(DimmFadeTimeText(outside), "");
    }
    EXPECT_EQ(DimmFadeTimeText(0), "") << "fade code 0 has no time";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
