// The texts of a contact input's configuration, against a language whose texts name their
// keys, and every key they compose found in the English file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/devices/transmitters/contact_config.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks the texts that a contact input's configuration word composes through GetString and
// stInputString. The first test installs this small language, whose entries read as their own keys
// or short forms of them, so an expected string shows which keys were picked and in what order.
// The placeholders %I, %NX and %TNC stay in the entries so that their replacement is tested too:
// ByInp[%I] becomes ByInp[IN3]. The second test loads the English file instead and sweeps many
// configuration words for keys it lacks. Both reach the language through the shared context, so it
// has to be in place before a text is asked for.
constexpr const char* kNamingLanguage = R"(<Language code="EN">
<Contact>
  <Config>
    <Mode1>Mode1</Mode1><Mode2>Mode2</Mode2><Mode3>Mode3</Mode3><Mode4>Mode4</Mode4>
    <ControlByInp>ByInp[%I]</ControlByInp><ControlBy2Inp>By2Inp[%I]</ControlBy2Inp>
    <ControlByBtn>ByBtn[%I]</ControlByBtn><ControlBy2Btn>By2Btn[%I]</ControlBy2Btn>
    <InModeNx>InMode[%NX]</InModeNx><NoNcHint>NoNcHint</NoNcHint>
    <Event0>E0</Event0><Event1>E1</Event1><Event2>E2</Event2><Event3>E3</Event3>
    <Event4>E4</Event4><Event5>E5</Event5><Event6>E6</Event6><Event7>E7</Event7>
    <TxTypeAll>All</TxTypeAll><TxTypeAllHint>AllHint</TxTypeAllHint>
    <TxTypeOnlyOff>OnlyOff</TxTypeOnlyOff><TxTypeOnlyOffHint>OnlyOffHint</TxTypeOnlyOffHint>
    <TxTypeOnlyOn>OnlyOn</TxTypeOnlyOn><TxTypeOnlyOnHint>OnlyOnHint</TxTypeOnlyOnHint>
    <TxTypeSpecial>Special</TxTypeSpecial><TxTypeSpecialHint>SpecialHint</TxTypeSpecialHint>
    <TxTypeBtn>TxTypeBtn</TxTypeBtn><TxType2Btn>TxType2Btn</TxType2Btn>
    <CfgColInp>CfgColInp</CfgColInp><CfgColName>CfgColName</CfgColName>
    <InputSetupTitle>InputSetupTitle</InputSetupTitle>
    <FilterParamA>FilterParamA</FilterParamA><FilterLA>FilterLA</FilterLA><Filter>Filter</Filter>
  </Config>
  <State>
    <InputIsOpen>Open</InputIsOpen><InputIsClose>Close</InputIsClose>
    <InputIsVoltageFree>Free</InputIsVoltageFree><InputIsUnderVoltage>Under</InputIsUnderVoltage>
    <stNOpen>stNOpen</stNOpen><stNClose>stNClose</stNClose>
    <stNVoltageFree>stNVoltageFree</stNVoltageFree><stNUnderVoltage>stNUnderVoltage</stNUnderVoltage>
    <makroTNC>TNC</makroTNC><stNormally>Normally%TNC</stNormally><stBtnRelease>Release%TNC</stBtnRelease>
    <stActive>Active%TNC</stActive><stBtnPush>Push%TNC</stBtnPush>
  </State>
</Contact>
<Base><Config>
  <RepeatStableState>RepStable</RepeatStableState><RepeatStableStateHint>RepStableHint</RepeatStableStateHint>
  <Ack>Ack</Ack><AckHint>AckHint</AckHint><TxChState>TxCh</TxChState><TxChStateHint>TxChHint</TxChStateHint>
  <RepeatAbbr>RepAbbr</RepeatAbbr><Repeat>Repeat</Repeat><RepeatLong>RepeatLong</RepeatLong>
  <TxNotSet>TxNotSet</TxNotSet><TxSetup>TxSetup</TxSetup>
  <TimeSettings><Title>TimeTitle</Title></TimeSettings>
</Config></Base>
</Language>)";

// Builds a configuration from the packed word, the type byte 0x41 highest. In 0x41D4010B the flags
// byte is 0xD4, byte 2 (mode, send type, event, NC bit) is 0x01 and the lowest byte is 0x0B. The
// state word matters only to the stInputString checks, so the other callers leave it 0.
TTOLKContactConfig Config(uint32_t cfg, uint32_t state = 0) {
    TTOLKContactConfig c;
    c.Cfg0123 = cfg;
    c.St0123 = state;
    return c;
}

// The language document stays in the shared context when this test ends, so a test that needs
// another language has to load its own first.
TEST(ContactConfigTexts, EachGroupComposesItsKeysAndFields) {
    Ctx().lngDocument = LanguageDocument::FromText(kNamingLanguage);
    ASSERT_NE(Ctx().lngDocument, nullptr);
    // For the groups below 0x1000, type is the group plus the zero-based input index: 16 + 2 is
    // group 16 for IN3. The larger types are single bits of the configuration word, for example
    // 0x8000 for NC and 0x100000 for T. sub picks the variant of the text within the group.
    struct Case {
        const char* what;
        uint32_t cfg;
        int32_t type;
        int32_t sub;
        const char* text;
    };
    // Neighbouring rows often differ in one bit, to show what that bit decides. From 0x41D4010B to
    // 0x41D4810B only bit 7 of byte 2 is added, and NO (stNOpen) becomes NC (stNClose). With flag
    // bit 0x01 the input is the destination of a pair, so index 1 names IN1 and IN2 while the same
    // index without the bit names IN2 alone. A trailing \r in an expected text is part of the
    // result, left where a second line would follow.
    const Case cases[] = {
        {"M1 IN3 normally open", 0x41D4010B, 16 + 2, 1, "M1: Mode1 ByInp[IN3] InMode[NO (stNOpen)]"},
        {"M1 NC", 0x41D4810B, 16 + 2, 1, "M1: Mode1 ByInp[IN3] InMode[NC (stNClose)]"},
        {"mode name", 0x4190000B, 16, 0, "M2"},
        {"mode caption", 0x4190030B, 16, 2, "M4: Mode4"},
        {"the input-type group is the mode group", 0x41D4010B, 32 + 2, 3, "M1: Mode1 ByInp[IN3] InMode[NO (stNOpen)]"},
        {"M1 pair", 0x41910100, 16 + 1, 1, "M1: Mode1 By2Inp[IN1-S a IN2-R] InMode[NO (stNOpen)]"},
        {"M2 pair", 0x41910000, 16 + 1, 3, "M2: Mode2 By2Btn[IN1-ON a IN2-OFF] InMode[NO (stNOpen)]"},
        {"M3 button", 0x41906200, 16, 1, "M3: Mode3 ByBtn[IN1] InMode[NO (stNOpen)]"},
        {"mode group, other variant", 0x41906200, 16, 4, ""},
        {"M2 pair destination events", 0x41910000, 48 + 1, 2, "E5 IN1 >> ON\rE5 IN2 >> OFF"},
        {"M2 single button events", 0x41900000, 48 + 1, 2, "E5 IN2 >> ON\r"},
        {"M2 caption", 0x41900000, 48, 0, "E4\rE7"},
        {"M2 event 3", 0x41903000, 48, 2, "E6 IN1 >> ON\r"},
        {"M2 event without text", 0x41901000, 48, 2, ""},
        {"M1 hold on", 0x41901100, 48 + 2, 2, "E3 IN3 >> ON\rE0 IN3 >> OFF"},
        {"M1 hold on caption", 0x41901100, 48 + 2, 0, "HON+OFF"},
        {"M1 pair hold on", 0x41911100, 48 + 3, 2, "E3 IN3 >> ON\rE3 IN4 >> OFF"},
        {"M1 pair hold on caption", 0x41911100, 48 + 3, 0, "HON"},
        {"M3 long press", 0x41907200, 48, 2, "E7 IN1 >> ON\rE4 IN1 >> OFF"},
        {"event, other variant", 0x41901100, 48, 1, ""},
        {"no transmission whatever the send type", 0x41C4050B, 64, 0, "TxNotSet"},
        {"no transmission, long form", 0x41C4050B, 64, 1, "TxNotSet"},
        {"no transmission, first line", 0x41C4050B, 64, 2, "OnlyOff"},
        {"repeated and acknowledged", 0x41DC050B, 64, 0, "OnlyOff\rRepAbbr ~30 s, Ack"},
        {"repeated", 0x41D4050B, 64, 0, "OnlyOff\rRepeat ~30 s"},
        {"long form", 0x41DC050B, 64, 1, "OnlyOff. - OnlyOffHint\rAck. \rRepeatLong"},
        {"first line with hint", 0x41DC0D0B, 64, 3, "Special. - SpecialHint"},
        {"button pair", 0x41910000, 64, 3, "TxType2Btn"},
        {"button, sent", 0x41900000, 64, 0, "TxTypeBtn\r"},
        {"input level", 0x41900000, 1536, 3, "Under"},
        {"input level out of range", 0x41900000, 1536, 4, ""},
        {"input kind", 0x41900000, 1552, 26, "InMode[NO (stNVoltageFree)]"},
        {"input kind pair by NEG", 0x41908000, 1552, 110, "InMode[NC (stNClose)]"},
        {"input kind hint", 0x41900000, 1552, 30, "NoNcHint"},
        {"input kind beyond", 0x41900000, 1552, 32, ""},
        {"M2 destination name", 0x41910000, 1584 + 1, 0, "IN2-OFF"},
        {"M2 source name", 0x41820000, 1584, 0, "IN1-ON"},
        {"M3 destination name", 0x41910200, 1584 + 3, 0, "IN4-R"},
        {"M4 source name", 0x41820300, 1584 + 2, 0, "IN3"},
        {"single input name", 0x41900100, 1584 + 6, 0, "IN7"},
        {"state 5: active NC, open", 0x41900100, 1600, 5, "Active TNC\r - Open"},
        {"state 6", 0x41900100, 1600, 6, "Push\r - Close"},
        {"state 8", 0x41900100, 1600, 8, ""},
        {"column", 0x41900100, 2064, 1, "CfgColInp"},
        {"column 5", 0x41900100, 2064, 5, "CfgColName"},
        {"input dialog caption 1 is a blank", 0x41900100, 2080, 1, " "},
        {"filter", 0x41900100, 2560 + 4, 9, "Filter"},
        {"filter kind", 0x41900100, 2576, 3, "FilterLA"},
        {"time settings", 0x41900100, 2592, 0, "TimeTitle"},
        {"filter parameter", 0x41900100, 2608, 2, "FilterParamA"},
        {"filter parameter 0", 0x41900100, 2608, 0, ""},
        {"transmission box, T clear", 0x41C4050B, 0x100000, 2, "TxCh"},
        {"transmission box, T set", 0x41D4050B, 0x100000, 2, "TxCh"},
        {"transmission box hint, T set", 0x41D4050B, 0x100000, 3, "TxChHint"},
        {"NC box caption", 0x41900000, 0x8000, 2, "NO-NC stNClose"},
        {"NC box set: the normally-open kind it leaves", 0x41908000, 0x8000, 2, "NO-NC stNOpen"},
        {"NC box hint", 0x41908000, 0x8000, 3, "NoNcHint"},
        {"repeat box hint", 0x41900000, 0x40000, 1, "RepStableHint"},
        {"ack box", 0x41900000, 0x80000, 2, "Ack"},
        {"other flag", 0x41900000, 0x200000, 2, ""},
        {"no group", 0x41900000, 100, 0, ""},
    };
    // EXPECT keeps the loop going after a mismatch, so one run reports every wrong row under its
    // own label.
    for (const Case& c : cases) {
        EXPECT_EQ(Config(c.cfg).GetString(c.type, c.sub), c.text) << c.what;
    }
    // Both lines use the same configuration, so the state word alone decides between Normally and
    // Active. They also show both outcomes of %TNC: it vanishes from the first text and becomes a
    // blank and TNC in the second.
    EXPECT_EQ(Config(0x41D4010B).stInputString(), "Normally\r - Open");
    EXPECT_EQ(Config(0x41D4010B, 0x00018100).stInputString(), "Active TNC\r - Open");
}

// The key check of the sources sees literal keys only; these texts compose theirs.
// A missing key reads "???", a missing hint an empty text.
TEST(ContactConfigTexts, EveryComposedKeyIsInTheEnglishFile) {
    // Takes the place of the naming language of the test above, in which a key missing from the
    // English file could still be found.
    LoadEnglishWith("");
    // Flag bits and text groups are mixed here, and the loop below tells them apart by size. Group
    // 32 is left out; the table above has it give the same text as group 16.
    const int32_t groups[] = {0x8000, 0x40000, 0x80000, 0x100000, 16, 48, 64, 1536, 1552,
                              1584, 1600, 2064, 2080, 2560, 2576, 2592, 2608};
    // The loops make 4 * 4 * 8 * 4 * 2 = 1024 configuration words, each asked for 17 groups of 22
    // variants. The flag bytes cover an input without any of the low flags (0x80), all four low
    // flags with T clear (0x8F), and a sending pair destination (0x9D) and pair source (0x9E),
    // both acknowledged and repeated.
    for (uint32_t mode = 0; mode < 4; ++mode)
        for (uint32_t send = 0; send < 4; ++send)
            for (uint32_t event = 0; event < 8; ++event)
                for (uint32_t flags : {0x80u, 0x8Fu, 0x9Du, 0x9Eu})
                    for (uint32_t neg : {0u, 0x80u}) {
                        // Mode takes bits 0 and 1, send type bits 2 and 3, the event bits 4 to 6
                        // and NC bit 7. Mode 2, send type 0 and event 6 give 0x62, the M3 button
                        // of the table above. The mode value is not the number in the name: 0 is
                        // M2, 1 is M1, 2 is M3 and 3 is M4.
                        const uint32_t byte2 = mode | (send << 2) | (event << 4) | neg;
                        const TTOLKContactConfig c = Config(0x41000000 | (flags << 16) | (byte2 << 8) | 11);
                        for (int32_t group : groups)
                            for (int32_t sub : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 26, 29, 31, 110,
                                                111, 126}) {
                                // Index 1 is IN2, which has an input before it for the texts of a
                                // pair to name. The flag types carry no input index, and adding 1
                                // would turn them into other values.
                                const std::string text = c.GetString(group < 0x1000 ? group + 1 : group, sub);
                                // ASSERT ends the test at the first missing key, since one missing
                                // key would otherwise be reported for a great many of the
                                // combinations.
                                ASSERT_EQ(text.find("???"), std::string::npos)
                                    << std::hex << c.Cfg0123 << " " << group << " " << std::dec << sub << ": " << text;
                                ASSERT_EQ(text.find("!!!"), std::string::npos) << text;
                                // A missing hint reads as an empty text, not as a marker.
                                if (group >= 0x1000 || group == 1552) {
                                    // Only these groups can be held to this. In others an empty
                                    // text is a proper answer, such as an event without text or an
                                    // input level out of range. Group 1552 is empty from variant
                                    // 32 on in the table above, yet has a text at 110, which is
                                    // why the list of variants jumps from 31 to 110.
                                    ASSERT_FALSE(text.empty()) << group << " " << sub;
                                }
                                // A long text joins title and hint as "OnlyOff. - OnlyOffHint", so
                                // a missing hint leaves ". - " just before a line end. The added
                                // \r lets the same search catch a hint missing at the very end of
                                // the text.
                                ASSERT_EQ((text + "\r").find(". - \r"), std::string::npos) << text;
                            }
                    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
