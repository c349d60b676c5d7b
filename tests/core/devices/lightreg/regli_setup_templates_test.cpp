// Settings templates of the presence and light regulators: the text built from the shadows, what
// applying a text writes (and what it leaves), and storing templates family by family.
#include "core/devices/lightreg/regli_setup_templates.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/devices/device_template_list.h"

namespace VORNA_UNITY_ID {

namespace {

using Small = std::array<uint8_t, 16>;
using Reg = std::array<uint8_t, 32>;

TEST(RegliSetupTemplates, TextTakesEachShadowAsFarAsItsLengthAndItsSize) {
    Small pir{};
    pir[0] = 3;
    pir[1] = 0x43;
    pir[2] = 0x8A;
    pir[3] = 0x05;
    pir[4] = 0xEE;  // beyond the length
    Small light{};  // length 0: no bytes
    Reg reg{};
    reg[0] = 40;    // a configuration longer than the shadow: its 31 bytes, no more
    for (size_t i = 1; i < reg.size(); ++i) reg[i] = static_cast<uint8_t>(i);
    const std::string text = RegliTemplateText("Office", pir, light, reg);
    std::string regHex;
    for (int i = 1; i <= 31; ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", i);
        regHex += two;
    }
    EXPECT_EQ(text, "(Office);OC0=438A05;OC1=;OC2=" + regHex + ";");

    Small longPir;
    longPir.fill(0xAB);
    longPir[0] = 20;  // a 20-byte PIR configuration saves the 15 bytes its shadow holds
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += "AB";
    EXPECT_EQ(RegliTemplateText("", longPir, light, Reg{}), "();OC0=" + fifteen + ";OC1=;OC2=;");
}

TEST(RegliSetupTemplates, ApplyingWritesOnlyWhatParsesAndStopsAtTheShadowsEnd) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint8_t> pir;    // expected bytes 0..4 of the PIR shadow
        std::vector<uint8_t> light;  // expected bytes 0..4 of the light shadow
        TRegliTemplateApplied applied;
    };
    const Case cases[] = {
        {"both written", "(x);OC0=0102;OC1=A0B0C0;", {9, 1, 2, 0x33, 0x33}, {9, 0xA0, 0xB0, 0xC0, 0x33}, {true, true, false}},
        {"no OC1 keeps the light", "(x);OC0=01;", {9, 1, 0x33, 0x33, 0x33}, {9, 0x33, 0x33, 0x33, 0x33}, {true, false, false}},
        {"a pair that is no hex number keeps its byte", "OC0=01ZZ03;", {9, 1, 0x33, 3, 0x33}, {9, 0x33, 0x33, 0x33, 0x33},
         {true, false, false}},
        {"unknown keys and parts without = are skipped", "junk;OC9=FFFF;=12;OC1=7;", {9, 0x33, 0x33, 0x33, 0x33},
         {9, 0x33, 0x33, 0x33, 0x33}, {false, true, false}},
        {"lower-case digits count", "OC1=ab", {9, 0x33, 0x33, 0x33, 0x33}, {9, 0xAB, 0x33, 0x33, 0x33}, {false, true, false}},
    };
    for (const Case& c : cases) {
        Small pir, light;
        Reg reg;
        pir.fill(0x33);
        light.fill(0x33);
        reg.fill(0x33);
        pir[0] = light[0] = reg[0] = 9;
        const TRegliTemplateApplied applied = RegliApplyTemplate(c.text, pir, light, reg);
        EXPECT_EQ(std::vector<uint8_t>(pir.begin(), pir.begin() + 5), c.pir) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(light.begin(), light.begin() + 5), c.light) << c.name;
        EXPECT_EQ(applied.Pir, c.applied.Pir) << c.name;
        EXPECT_EQ(applied.Light, c.applied.Light) << c.name;
        EXPECT_EQ(applied.Regulator, c.applied.Regulator) << c.name;
        EXPECT_EQ(reg, [] {
            Reg r;
            r.fill(0x33);
            r[0] = 9;
            return r;
        }()) << c.name;
    }
}

TEST(RegliSetupTemplates, LongValuesFillTheShadowAndNothingBeyond) {
    // A 40-byte OC0 value and a 40-byte OC2 value: the PIR shadow takes 15, the regulator 31.
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "5A";
    struct Guarded {
        Small pir{};
        Reg reg{};
        std::array<uint8_t, 8> guard{};
    } g;
    Small light{};
    const TRegliTemplateApplied applied = RegliApplyTemplate("OC0=" + forty + ";OC2=" + forty + ";", g.pir, light, g.reg);
    EXPECT_TRUE(applied.Pir);
    EXPECT_TRUE(applied.Regulator);
    EXPECT_EQ(g.pir[0], 0) << "the length byte stays";
    for (size_t i = 1; i < g.pir.size(); ++i) EXPECT_EQ(g.pir[i], 0x5A) << i;
    for (size_t i = 1; i < g.reg.size(); ++i) EXPECT_EQ(g.reg[i], 0x5A) << i;
    EXPECT_EQ(g.guard, (std::array<uint8_t, 8>{}));
}

TEST(RegliSetupTemplates, StoringNumbersTheFamilyAnewAndKeepsTheOthersBehind) {
    TDeviceTemplateList list;
    list.Items = {"Template1101;(a);OC0=;", "Template0703;(old);OC0=01;", "Template1102;(b);OC0=;"};
    RegliStoreTemplate(list, 0x07, "(first);OC0=02;");
    RegliStoreTemplate(list, 0x07, "(second);OC0=03;");
    EXPECT_EQ(list.Items, (std::vector<std::string>{"Template0701;(second);OC0=03;", "Template0702;(first);OC0=02;",
                                                    "Template0703;(old);OC0=01;", "Template1101;(a);OC0=;",
                                                    "Template1102;(b);OC0=;"}));
    EXPECT_EQ(RegliTemplateTexts(list, 0x07),
              (std::vector<std::string>{"(second);OC0=03;", "(first);OC0=02;", "(old);OC0=01;"}));
    EXPECT_EQ(RegliTemplateTexts(list, 0x12), std::vector<std::string>{});
    EXPECT_EQ(RegliTemplateFamily(0x07A1B2), 0x07);
}

TEST(RegliSetupTemplates, TheListNamesATemplateByItsDescriptionNotItsBytes) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"(My setting);OC0=4380;OC1=5300;OC2=1480;", "My setting"},
        {"(Hall (north));OC0=01;", "Hall (north)"},  // brackets inside the description stay
        {"(a;b);OC0=01;", "a;b"},
        {"();OC0=01;", "();OC0=01;"},           // nothing to name it by: the whole text
        {"(cut off by the 1000 characters", "(cut off by the 1000 characters"},
        {"OC0=01;", "OC0=01;"},
    };
    for (const auto& c : cases) EXPECT_EQ(RegliTemplateDescription(c.text), c.shown) << c.text;
}

TEST(RegliSetupTemplates, TheListShowsAtMost1000CharactersOfATemplate) {
    // Counted in characters, not bytes: a description of two-byte letters keeps whole letters.
    const auto letters = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "\u010D";  // c with caron
        return text;
    };
    TDeviceTemplateList list;
    list.Items = {"Template0701;(" + letters(1200) + ");OC0=02;", "Template0702;(short);"};
    EXPECT_EQ(RegliTemplateTexts(list, 0x07), (std::vector<std::string>{"(" + letters(999), "(short);"}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
