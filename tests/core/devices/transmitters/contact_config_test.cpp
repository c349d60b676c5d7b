// One contact input's configuration: decoding, the choices the dialogs offer, tags, shadow
// blocks of a pair and the state and period values.
#include "core/devices/transmitters/contact_config.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/devices/transmitters/element_octin.h"
#include "core/model/object.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TTOLKContactConfig;

// The configuration every input of a new device has: M1, transmission with repetition, period 11.
constexpr uint32_t kFresh = 0x41D4010B;

// The level is 0 for the user, 1 for advanced and 3 for the developer, as the cases below use it.
// Fields not given here keep the defaults of the class.
C Config(uint32_t cfg, int32_t level = 0, int32_t cfg45 = 0) {
    C c;
    c.Cfg0123 = cfg;
    c.Cfg45 = cfg45;
    c.CfgLevel = level;
    return c;
}

// The first four bytes are read with the highest first: 41 D4 01 0B becomes 0x41D4010B, and the
// last two go to Cfg45. In that word bits 8-9 hold the mode (1 is M1), bits 10-11 the send type,
// bits 12-14 the event type and the low seven bits the period, 0x0B = 11.
TEST(ContactConfig, AFreshInputDecodesAsAnM1ContactRepeatingEveryHalfMinute) {
    auto device = MakeProjectDevice<TTOLKElementOctin>(0x860100, 8);
    TTOLKObject* in1 = device->ObjectOfIndex(0);
    ASSERT_NE(in1, nullptr);
    in1->MemConfig = {0x41, 0xD4, 0x01, 0x0B, 0x00, 0x00};
    C c;
    c.St0123 = 5;
    c.CfgLevel = 3;
    c.LoadFromObject(in1, true);
    EXPECT_EQ(c.Cfg0123, kFresh);
    EXPECT_EQ(c.St0123, 0u) << "loading clears the state";
    EXPECT_EQ(c.CfgLevel, 3) << "but keeps the level";
    EXPECT_EQ(c.TXTYPE(), 1);
    EXPECT_EQ(c.STYPE(), 0);
    EXPECT_EQ(c.ICSTYPE(), 0);
    EXPECT_FALSE(c.isNEG());
    EXPECT_TRUE(c.isTXEN());
    EXPECT_TRUE(c.isREPEATTX());
    EXPECT_FALSE(c.isACK());
    EXPECT_EQ(c.TXPERIOD(), 11);
    EXPECT_EQ(c.InputTypeMode(), 0);
    EXPECT_EQ(c.GetTxPeriodString(), "10 min");
    EXPECT_FALSE(c.RequestAdvMode(false));
    // The period text depends on the send type: with type 0 it is "10 min" although the field
    // holds 11, and with type 1 the same 11 gives "~30 s". Type 1 sets bit 10, which turns 010B
    // into 050B in the debug text.
    c.SetSTYPE(1);
    EXPECT_EQ(c.GetTxPeriodString(), "~30 s");
    EXPECT_EQ(c.GetDbgString(), "Cfg0123,45: 41D4050Bh 0000h TT=1 IT=0 ST=1 C1=[REP][T][r][E] Rep=11x2.56=31s");
    c.clearBit(C::kRepeatTx);
    EXPECT_EQ(c.GetTxPeriodString(), "") << "no period without repetition";
}

// A source that does not transmit itself (0x82: the share source bit without the transmit bit
// 0x10) stands for its pair, so loading with true takes both words of the next input, the
// destination. With false the input's own word is loaded.
TEST(ContactConfig, APureShareSourceLoadsItsPairFromTheNextInput) {
    auto device = MakeProjectDevice<TTOLKElementOctin>(0x860100, 8);
    device->ObjectOfIndex(0)->MemConfig = {0x41, 0x82, 0x00, 0x0B, 0, 0};            // SRC only
    device->ObjectOfIndex(1)->MemConfig = {0x41, 0x91, 0x00, 0x0B, 0x12, 0x34};      // DST
    device->ObjectOfIndex(0)->MemState = {0x14, 0x01, 0x00, 0x00};
    C c;
    c.LoadFromObject(device->ObjectOfIndex(0), true);
    EXPECT_EQ(c.Cfg0123, 0x4191000Bu);
    EXPECT_EQ(c.Cfg45, 0x1234);
    c.LoadFromObject(device->ObjectOfIndex(0), false);
    EXPECT_EQ(c.Cfg0123, 0x4182000Bu);
    // The state is the first input's own, its four bytes again read with the highest first. The
    // configuration is that input's 0x4182000B too, not the pair's 0x4191000B, although true is
    // passed.
    EXPECT_TRUE(c.LoadStateFromObject(device->ObjectOfIndex(0), true));
    EXPECT_EQ(c.St0123, 0x14010000u);
    EXPECT_EQ(c.Cfg0123, 0x4182000Bu);
    device->ObjectOfIndex(2)->MemConfig = {0x41, 0x90};
    EXPECT_FALSE(c.LoadStateFromObject(device->ObjectOfIndex(2), true));
    EXPECT_EQ(c.Cfg0123, 0u) << "a configuration too short reads as none";
    c.LoadFromObject(nullptr, true);
    EXPECT_EQ(c.Cfg0123, 0u);
}

// A choice is refused or accepted by the mode, the input type and the level together. The word
// built here is 0x41899514: NEG is 0x8000, A is 0x80000, the pair destination 0x10000, and the
// period is 20 so that a reset to 11 can be seen.
TEST(ContactConfig, ChoicesAreOfferedOnlyAtTheirLevel) {
    // M1 with NEG and A set, a pair destination, event type 1 and a send type.
    const uint32_t m1 = 0x41000000 | C::kExists | C::kNeg | C::kAck | C::kShareDst | 0x1000 | 0x400 | 0x100 | 20;
    struct Case {
        const char* what;
        uint32_t cfg;
        int32_t level;
        int32_t choice;
        // Zero can stand for a refusal because an accepted configuration carries the object type
        // 0x41 in its top byte.
        uint32_t expected;  // 0: not available
    };
    // The choice's second hexadecimal digit from the right is its group: 1 mode, 2 input type, 3
    // event, 4 send type; larger values are the flag bit to toggle. The option is a menu position,
    // not the field's value: send type option 1 stores 2 (0x800) and option 2 stores 1 (0x400),
    // while event option 0 of M3 buttons stores 6. A change of mode drops the pair, the event and
    // the send type, and sets the period to 11.
    const Case cases[] = {
        {"M3 without the advanced level", m1, 0, 0x12, 0},
        {"M3 advanced: start values, NEG and A kept", m1, 1, 0x12,
         0x41000000 | C::kExists | C::kNeg | C::kAck | C::kTxEn | C::kRepeatTx | 0x200 | 11},
        {"M4 advanced only", m1, 1, 0x13, 0},
        {"M4 developer", m1, 3, 0x13, 0x41000000 | C::kExists | C::kNeg | C::kAck | 0x140000 | 0x300 | 11},
        {"M2", m1, 0, 0x10, 0x41000000 | C::kExists | C::kNeg | C::kAck | C::kTxEn | 11},
        {"the same mode keeps everything", m1, 0, 0x11, m1},
        {"group 1 option 4", m1, 3, 0x14, 0},
        {"M1 input type 1 is not offered", m1, 3, 0x21, 0},
        {"M1 single contact clears the pair and the event", m1, 0, 0x20, m1 & ~C::kShareDst & ~0x7000u},
        {"M2 two buttons", 0x41900000 | C::kShareSrc, 0, 0x21, 0x41900000 | C::kShareDst},
        {"M3 one button: event 6", 0x41900200, 0, 0x22, 0x41906200},
        {"M3 two contacts", 0x41906200, 0, 0x21, 0x41910200},
        {"event of M1 two contacts, option 1 at user level", m1 & ~0x7000u, 0, 0x31, m1},
        {"event of M1 one contact, option 1 needs advanced", 0x41900100, 0, 0x31, 0},
        {"event of M1 one contact, option 2 advanced", 0x41900100, 1, 0x32, 0x41902100},
        {"event of M1 one contact, option 3", 0x41900100, 3, 0x33, 0},
        {"event of a button, option 3 advanced", 0x41900000, 1, 0x33, 0x41907000},
        {"event of M3 buttons, option 0 is 6", 0x41907200, 0, 0x30, 0x41906200},
        {"send type of M2 only 0", 0x41900400, 0, 0x41, 0},
        {"send type option 1 is ON only", 0x41900100, 0, 0x41, 0x41900900},
        {"send type option 2 is OFF only", 0x41900100, 0, 0x42, 0x41900500},
        {"send type special needs developer", 0x41900100, 1, 0x43, 0},
        {"send type special developer", 0x41900100, 3, 0x43, 0x41900D00},
        {"NEG toggles", 0x41900100, 0, 0x8000, 0x41908100},
        {"T toggles", 0x41900100, 0, 0x100000, 0x41800100},
        {"REP toggles", 0x41900100, 0, 0x40000, 0x41940100},
        {"A toggles", 0x41980100, 0, 0x80000, 0x41900100},
        {"other flag", 0x41900100, 3, 0x10000, 0},
        {"copy only", 0x41900100, 0, 0, 0x41900100},
        {"group 0 option 1", 0x41900100, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C source = Config(c.cfg, c.level, 0x55);
        source.St0123 = 0x01000000;
        C copy;
        // The object called receives the changed copy and the source is only read from. The
        // returned tag is the new configuration word itself; for a refused choice only the tag is
        // checked.
        const int32_t tag = copy.CopyAndCreateTag(source, c.choice);
        EXPECT_EQ(static_cast<uint32_t>(tag), c.expected);
        if (c.expected != 0) {
            EXPECT_EQ(copy.Cfg0123, c.expected);
            EXPECT_EQ(copy.St0123, 0x01000000u) << "the copy keeps every field";
            EXPECT_EQ(copy.CfgLevel, c.level);
        }
    }
}

// One integer carries either word and its sign tells which. A configuration starts with 0x41, so
// its tag is positive; an extension tag is negative with the word in its low 16 bits.
TEST(ContactConfig, TagsCarryEitherTheConfigurationOrTheExtensionWord) {
    C c = Config(0x41D4310B, 0, 0x1234);
    const int32_t cfgTag = c.AsTag(false);
    const int32_t extTag = c.AsTag(true);
    EXPECT_EQ(cfgTag, 0x41D4310B);
    EXPECT_LT(extTag, 0);
    EXPECT_EQ(extTag & 0xFFFF, 0x1234);

    // InitByTag replaces the whole content: the word that the tag does not carry becomes 0,
    // whatever was loaded before.
    C back;
    back.InitByTag(extTag);
    EXPECT_EQ(back.Cfg0123, 0u);
    EXPECT_EQ(back.Cfg45, 0x1234);
    back.InitByTag(cfgTag);
    EXPECT_EQ(back.Cfg0123, 0x41D4310Bu);
    EXPECT_EQ(back.Cfg45, 0);

    // SetByTag: bits 23-31 stay; event types 0 and 1 have no extension word.
    struct Case {
        int32_t tag;
        uint32_t cfg;
        int32_t cfg45;
    };
    // Bits 0-22 come from the tag and the rest from the old word. For 0x0014210B, the 0x41800000
    // left of 0x41D4310B gives 0x4194210B, so bit 22, which was set, is lost. A negative tag
    // leaves the configuration as it was.
    const Case cases[] = {
        {0x0014210B, 0x4194210B, 0x1234},   // event type 2 keeps it
        {0x0014110B, 0x4194110B, 0},        // event type 1 clears it
        {0x7F14010B, 0x4194010B, 0},        // event type 0; high bits of the tag ignored
        {static_cast<int32_t>(0x80009876), 0x41D4310B, 0x9876},  // negative: the word only
    };
    for (const Case& k : cases) {
        C d = Config(0x41D4310B, 0, 0x1234);
        d.SetByTag(k.tag);
        EXPECT_EQ(d.Cfg0123, k.cfg) << std::hex << k.tag;
        EXPECT_EQ(d.Cfg45, k.cfg45) << std::hex << k.tag;
    }
    // 0x0B and 0x0F differ only in bit 2, which the mask leaves out. The next two lines show the
    // extension word: its difference counts with a mask of 0 and is ignored with a full mask.
    EXPECT_TRUE(Config(0x41D4310B).IsEq(Config(0x41D4310F), 0xFFFFFFF0));
    EXPECT_FALSE(Config(0x41D4310B, 0, 1).IsEq(Config(0x41D4310B, 0, 2), 0));
    EXPECT_TRUE(Config(0x41D4310B, 0, 1).IsEq(Config(0x41D4310B, 0, 2), 0xFFFFFFFF));
}

// Setting and clearing work on the lower 24 bits only, so the type byte 0x41 survives even a mask
// of all ones. Field setters cut a value to the field's width instead of limiting it: 128 becomes
// 0 in seven bits, and -1 becomes 7 in three.
TEST(ContactConfig, BitAccessNeverTouchesTheObjectType) {
    C c = Config(kFresh);
    c.clearBit(0xFFFFFFFF);
    EXPECT_EQ(c.Cfg0123, 0x41000000u);
    c.setBit(0xFFFFFFFF);
    EXPECT_EQ(c.Cfg0123, 0x41FFFFFFu);
    c.setTXPERIOD(128);
    EXPECT_EQ(c.TXPERIOD(), 0) << "a developer period of 128 does not fit the 7-bit field";
    c.SetICSType(-1);
    EXPECT_EQ(c.ICSTYPE(), 7);
}

// A shadow block starts with the number of bytes that follow, then the object type, three
// configuration bytes and the extension word. The destination's 0x99 is exists, transmit, A and
// destination; the source's 0x8A keeps exists and A, swaps destination for source and loses
// transmit, so only one input of the pair sends.
TEST(ContactConfig, APairIsSavedAsDestinationAndShareSource) {
    // M2 two buttons, acknowledged, with an extension word.
    C pair = Config(0x41000000 | C::kExists | C::kTxEn | C::kAck | C::kShareDst | 0x0B, 0, 0xABCD);
    std::array<uint8_t, 32> dst{};
    std::array<uint8_t, 32> src{};
    dst[0] = src[0] = 6;
    dst[1] = src[1] = 0x41;
    EXPECT_TRUE(pair.SaveToShadowObjConfig(dst, false));
    EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + 7), (std::vector<uint8_t>{6, 0x41, 0x99, 0x00, 0x0B, 0xAB, 0xCD}));
    // Saving as a source changes the object itself as well, as the checks below show, so a copy is
    // used and `pair` stays the destination.
    C source = pair;
    EXPECT_FALSE(source.SaveToShadowObjConfig(src, true));
    EXPECT_EQ(std::vector<uint8_t>(src.begin(), src.begin() + 7), (std::vector<uint8_t>{6, 0x41, 0x8A, 0x00, 0x0B, 0xAB, 0xCD}));
    EXPECT_TRUE(source.isSHARESRC());
    EXPECT_FALSE(source.isSHAREDST());
    EXPECT_FALSE(source.isTXEN());

    C loaded;
    // The result is true for the source's block and false for the destination's.
    EXPECT_TRUE(loaded.LoadFromShadowObjConfig(src));
    EXPECT_EQ(loaded.Cfg0123, source.Cfg0123);
    EXPECT_EQ(loaded.Cfg45, 0xABCD);
    EXPECT_FALSE(loaded.LoadFromShadowObjConfig(dst));

    // A single input written over a former destination dissolves the pair.
    C single = Config(0x4190000B);
    // The result is true because the block still held a destination before this write. The caller
    // can tell from it that a pair has ended; the second save finds a single input there and gives
    // false.
    EXPECT_TRUE(single.SaveToShadowObjConfig(dst, false));
    EXPECT_FALSE(single.SaveToShadowObjConfig(dst, false)) << "the block no longer holds a destination";
    std::array<uint8_t, 4> tooShort{3, 0x41, 0x91, 0};
    EXPECT_TRUE(single.SaveToShadowObjConfig(tooShort, false));
    EXPECT_EQ(tooShort[2], 0x91) << "a block too short is left as it is";
}

// The input type index adds 1 for NC, 2 for a button and 4 for a pair. M2 inputs are buttons and
// M1 inputs contacts, while in M3 and M4 the event type decides: 6 and 7 mean a button. So
// 0x4191F300, M4 with NC, a pair and event 7, gives 1 + 2 + 4 = 7.
TEST(ContactConfig, InputTypesAndEventIndexesFollowModeAndPair) {
    struct Case {
        uint32_t cfg;
        int32_t typeIndex;
        int32_t typeMode;
        int32_t eventIndex;
    };
    const Case cases[] = {
        {0x41900000, 2, 2, 4},                 // M2 button, event 0
        {0x41913000, 6, 3, 5},                 // M2 pair, event 3
        {0x41909000, 3, 2, -1},                // M2 NC, event 1 has no text
        {0x41900100, 0, 0, 8},                 // M1 contact
        {0x41912100, 4, 1, 17},                // M1 pair, event 2
        {0x41906200, 2, 6, 14},                // M3 button
        {0x4191F300, 7, 7, 21},                // M4 NC button pair, event 7
        {0x41914200, 4, 5, 19},                // M3 pair, event 4
    };
    for (const Case& k : cases) {
        const C c = Config(k.cfg);
        EXPECT_EQ(c.InputTypeIndex(), k.typeIndex) << std::hex << k.cfg;
        EXPECT_EQ(c.InputTypeMode(), k.typeMode) << std::hex << k.cfg;
        EXPECT_EQ(c.ICSTypeIndex(), k.eventIndex) << std::hex << k.cfg;
    }
    // Changing the input kind of a state mode resets the event type.
    C m3 = Config(0x41902200);
    // Type 7 is an NC button pair, so the single contact gains NEG and the destination flag, and
    // its event goes from 2 to 6, the first button event. The result is true when more than NC
    // changes, hence false for the step from 7 to 6.
    EXPECT_TRUE(m3.SetInputType(7, false));
    EXPECT_TRUE(m3.isNEG());
    EXPECT_TRUE(m3.isSHAREDST());
    EXPECT_EQ(m3.ICSTYPE(), 6);
    EXPECT_FALSE(m3.SetInputType(6, false)) << "only NC differs";
    EXPECT_FALSE(m3.isNEG());
    C m2 = Config(0x41920000);
    // The input was a share source; becoming a button pair removes that flag. Repeating the call
    // changes nothing, so it gives false.
    EXPECT_TRUE(m2.SetInputType(6, true));
    EXPECT_FALSE(m2.isSHARESRC());
    EXPECT_FALSE(m2.SetInputType(6, true));
}

TEST(ContactConfig, AdvancedModeIsRequestedForWhatTheUserLevelCannotShow) {
    struct Case {
        uint32_t cfg;
        int32_t cfg45;
        bool request;
    };
    // The level is 0 in each row. Against the fresh input, these ask for the advanced mode: M3,
    // NC, event 1 of a single contact, send type 3, a send type in M2, and an extension word that
    // is not 0. Send type 1 in M1 does not.
    const Case cases[] = {
        {kFresh, 0, false},          {0x41D4020B, 0, true},   {0x41D4810B, 0, true}, {0x41D4110B, 0, true},
        {0x41D4050B, 0, false},      {0x41D40D0B, 0, true},   {0x41D4040B, 0, true}, {kFresh, 1, true},
    };
    for (const Case& k : cases) {
        C c = Config(k.cfg, 0, k.cfg45);
        // The request comes first because isAdv is expected to report its outcome.
        EXPECT_EQ(c.RequestAdvMode(true), k.request) << std::hex << k.cfg;
        EXPECT_EQ(c.isAdv(), k.request);
    }
}

TEST(ContactConfig, StateValuesAndTrackBar) {
    C c = Config(0x41D4010B);
    EXPECT_EQ(c.stInputImgIndex(), 0) << "without a state: the input type";
    // The top byte 0x18 is the state, 0x10000 the active bit and 0x8000 NC. An active NC input
    // counts as not true, so the two checks below differ.
    c.St0123 = 0x18018100;  // state 24, active, NC, bits 8-9 set
    EXPECT_EQ(c.stInputImgIndex(), 5);
    EXPECT_TRUE(c.stIsActiveInput());
    EXPECT_FALSE(c.stIsInputTrue());
    EXPECT_EQ(c.stObjStateString(), "ON1");
    EXPECT_TRUE(c.stObjActive());
    c.St0123 = 0x04004000;
    EXPECT_EQ(c.stInputImgIndex(), 2);
    EXPECT_FALSE(c.stObjActive()) << "low bits 4";
    EXPECT_EQ(c.stObjStateString(), "4");
    // The state's text depends on the configured mode as well, so M2 states are checked on an
    // object of their own. A state without a text gives an empty string, not its number as the M1
    // object gives for 4.
    C m2 = Config(0x4190000B);
    m2.St0123 = 0x28000000;
    EXPECT_EQ(m2.stObjStateString(), " Hold ON");
    m2.St0123 = 0x21000000;
    EXPECT_EQ(m2.stObjStateString(), "");

    EXPECT_EQ(c.GetNAColor(true, 1), 0x8080FFu);
    EXPECT_EQ(c.GetNAColor(false, 0), 0x80FF80u);
    EXPECT_EQ(c.GetNAColor(true, 10), 0x0000FFu);
    EXPECT_EQ(c.GetNAColor(true, 3), 0xC0C0C0u);

    // The period field of this input is 11, which is also the minimum, so a position of 117 can
    // only come from send type 0.
    TTxPeriodTrack t = c.TxPeriodToTrackBar(true);
    EXPECT_EQ(t.Min, 11);
    EXPECT_EQ(t.Max, 117);
    EXPECT_EQ(t.Position, 117) << "send type 0 stands at the maximum";
    EXPECT_EQ(t.Hint, "10 min");
    EXPECT_TRUE(t.Result);
    // With send type 1 the position is the field itself, 0x0B = 11, within the wider range from 3
    // to 128.
    C dev = Config(0x4190050B, 3);
    t = dev.TxPeriodToTrackBar(false);
    EXPECT_EQ(t.Max, 128);
    EXPECT_EQ(t.Min, 3);
    EXPECT_EQ(t.Position, 11);
    EXPECT_TRUE(t.Result);
    EXPECT_FALSE(dev.TxPeriodToTrackBar(true).Result);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
