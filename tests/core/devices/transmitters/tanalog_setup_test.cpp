// What the analog input setup edits without its window: the mask templates of the presets, the
// input-type and transform rules, typed numbers, the states of the state page and what OK
// writes into the element.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_presets.h"
#include "core/devices/transmitters/tanalog_setup.h"
#include "core/devices/transmitters/tanalog_state_view.h"
#include "core/model/cmdi_state.h"
#include "core/model/mask_bytes.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/value_texts.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// An input type holds the input code in its low byte and the transform from bit 8 up: 0x154 is
// input 0x54 with transform 1, 0x254 the same input with transform 2. Codes below 0x100 name no
// transform of their own.
constexpr int32_t kU10V = 0x21;
constexpr int32_t kI20mA = 0x92;
constexpr int32_t kR10k = 0x43;
constexpr int32_t kPT1000 = 0x154;
constexpr int32_t kNI1000 = 0x254;

// Bit 7 of byte 1 switches the channel on, and the low five bits of byte 9 are the unit code, here
// 14. Tests below rely on both.
const Bytes kValueConfig = {0x54, 0x94, 0x21, 0x60, 0x08, 0, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0, 0};
// The last four bytes are the single 10.0 with its low byte first (0x41200000). That is the
// percent top the typed "10" is later compared with.
const Bytes kPercentConfig = {0x58, 0x80, 0x68, 0x0A, 0, 0, 0, 0, 0, 0, 0x20, 0x41};

// A mask is read as pairs of characters, one pair per byte, the first character for the high half.
// Each half is judged alone, so "5x" on 0xA3 replaces the A and keeps the 3.
TEST(WriteMaskBytes, HalfBytesKeptOrWritten) {
    const struct {
        Bytes before;
        const char* mask;
        Bytes after;
        size_t written;
    } cases[] = {
        {{0xA3, 0xA3}, "x5x5", {0xA5, 0xA5}, 2},
        {{0xA3}, "5x", {0x53}, 1},
        {{0xA3}, "xx", {0xA3}, 1},
        {{0xA3}, "XX", {0x00}, 1},      // only a lower-case x keeps
        {{0xA3}, "G1", {0x01}, 1},      // an invalid digit counts 0
        {{0xA3}, "cf", {0xCF}, 1},      // lower-case digits are digits
        {{0xA3, 0xA3}, "123", {0x12, 0xA3}, 1},  // half a pair writes nothing
        {{0xA3}, "1234", {0x12}, 1},    // no further than the bytes
        {{0xA3}, "", {0xA3}, 0},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.before;
        // The result counts the bytes a full pair covered, not those that changed: "xx" leaves
        // 0xA3 as it was and still returns 1.
        EXPECT_EQ(WriteMaskBytes(bytes, c.mask), c.written) << c.mask;
        EXPECT_EQ(bytes, c.after) << c.mask;
    }
}

// Table 1 may have 16 points, but from the ninth on it runs into the space of table 2, which is
// then unusable. Byte 1 is then marked as a continuation with the points past 8 in its low bits: 9
// points give 0x81, 12 give 0x84, 16 give 0x88. The decision rests on the count in byte 0 alone,
// so a stale mark in byte 1 does not block table 2.
TEST(TAnalogCfgMem, TableTwoFollowsTableOnesRealPointCount) {
    const struct {
        uint8_t byte0;
        uint8_t byte1;
        bool usable;
    } cases[] = {
        {8, 0, true},
        {9, 0x81, false},
        {16, 0x88, false},
        {0x48, 0, true},      // bit 6 is no count: 8 points
        {0x44, 0x84, true},   // a continuation mark left over from a longer table: 4 points
        {0x4C, 0x84, false},  // 12 points
        {0x3F, 0, false},     // a count beyond 16 reads as 16
    };
    for (const auto& c : cases) {
        TTAnalogCfgMem mem;
        mem.Bytes[0] = c.byte0;
        mem.Bytes[1] = c.byte1;
        EXPECT_EQ(mem.Table2Usable(), c.usable) << int(c.byte0) << "/" << int(c.byte1);
    }
}

// Every named input type has a preset whose value template names that type, and each preset,
// read as values, gives the ranges, levels and units the installer expects of the type.
TEST(TAnalogPresets, ReadAsValues) {
    // For the plain voltage, current and resistance rows the comparator levels lie 5 % of the top
    // on either side of mid-range: a top of 20 mA gives 10 - 1 = 9 and 10 + 1 = 11. The
    // temperature sensors have levels of their own and an inverted comparator.
    const struct {
        int32_t type;
        float percentTop;
        float hysteresis;
        float low;
        float high;
        const char* unit;
        int32_t txMode;
        int32_t period;
        bool inverted;
    } cases[] = {
        {0, 100, 1, 0, 0, "", atmNone, 6, false},
        {0x21, 10, 0.5f, 4.5f, 5.5f, "V", atmSync, 6, false},
        {0x31, 3, 0.1f, 1.35f, 1.65f, "V", atmSync, 6, false},
        {0x43, 10000, 100, 4500, 5500, "\u03A9", atmSync, 6, false},
        {0x54, 2000, 100, 900, 1100, "\u03A9", atmSync, 6, false},
        {0x92, 20, 1, 9, 11, "mA", atmSync, 6, false},
        {kTAnalogTestInputType, 10, 0.5f, 4.5f, 5.5f, "V", atmSync, 1, false},
        {kPT1000, 100, 0.5f, 3, 5, "\u00B0C", atmSync, 6, true},
        {kNI1000, 100, 0.5f, 3, 5, "\u00B0C", atmSync, 6, true},
    };
    // Makes the test fail when an input type is added without a row here. Only the number of types
    // is compared, not their codes.
    ASSERT_EQ(std::size(cases), TAnalogInputTypes().size());
    for (const auto& c : cases) {
        TTAnalogSetup setup;
        // Objects 0 and 1 are the value objects of the two channels, 2 and 3 their percent
        // objects. The type byte gets 0xD4 rather than the 0x54 of a usual value object, so a
        // preset that overwrote it would show.
        for (int32_t i = 0; i < 4; ++i) setup.Shadow.ObjConfig[static_cast<size_t>(i)].Bytes[0] = i < 2 ? 0xD4 : 0x58;
        const auto untouched = setup.Shadow.ObjConfig[0].Bytes;
        // The type must be chosen first, because ApplyPreset takes no type and looks up the row of
        // the one the channel holds.
        setup.ChooseInputType(1, c.type);
        ASSERT_TRUE(setup.ApplyPreset(1)) << c.type;
        const TTAnalogValueConfig value = setup.Value(1);
        EXPECT_EQ(value.Bytes[0], 0xD4) << "the object type byte is kept";
        EXPECT_EQ(value.InputType(), c.type);
        // The transform is checked through the type's upper bits, so a plain input such as 0x92
        // must come out with transform 0.
        EXPECT_EQ(value.Transform(), c.type >> 8);
        EXPECT_EQ(value.Inverted(), c.inverted) << c.type;
        EXPECT_EQ(value.TxMode(), c.txMode) << c.type;
        EXPECT_EQ(value.PeriodCode(), c.period) << c.type;
        EXPECT_EQ(UnitCodeToStr(value.UnitByte(), kUnitTextUnit | kUnitTextPrefix), c.unit) << c.type;
        const TTAnalogPercentConfig percent = setup.Percent(1);
        EXPECT_EQ(percent.Low(), 0);
        EXPECT_EQ(percent.Top(), c.percentTop) << c.type;
        EXPECT_EQ(percent.TxMode(), atmNone);
        EXPECT_EQ(percent.PeriodCode(), 6);
        EXPECT_EQ(percent.Bytes[3], 0x0A);
        EXPECT_EQ(setup.Number(1, anMultiplierA), 1);
        EXPECT_EQ(setup.Number(1, anAddendB), 0);
        EXPECT_EQ(setup.Number(1, anHysteresis), c.hysteresis) << c.type;
        EXPECT_EQ(setup.Number(1, anCmpLow), c.low) << c.type;
        EXPECT_EQ(setup.Number(1, anCmpHigh), c.high) << c.type;
        EXPECT_EQ(setup.Shadow.CfgMem.Param(1, apReserved), 0);
        EXPECT_EQ(setup.Shadow.ObjConfig[0].Bytes, untouched) << "channel 0 is left alone";
        // Channel 1 has just received a multiplier of 1, so a 0 here proves that the parameters of
        // the two channels are addressed separately in the shared configuration memory.
        EXPECT_EQ(setup.Shadow.CfgMem.Param(0, apMultiplierA), 0);
        // A preset for channel 1 marks its value object 1 and its percent object 1 + 2 = 3, and
        // nothing of channel 0.
        EXPECT_EQ(setup.ChangeObjConfig, (std::array<bool, 4>{false, true, false, true}));
        EXPECT_TRUE(setup.Shadow.ChangeCfgMem);
    }
    EXPECT_FALSE(TAnalogPresetOf(0x22));
    TTAnalogSetup other;
    // The type itself can be set without having a preset; only ApplyPreset refuses, and it must do
    // so before it marks the configuration memory as changed.
    other.ChooseInputType(0, 0x22);
    EXPECT_FALSE(other.ApplyPreset(0)) << "a type without a row has no preset";
    EXPECT_FALSE(other.Shadow.ChangeCfgMem);
}

TEST(TAnalogSetupRules, InputTypesAndTheirTransforms) {
    TTAnalogSetup setup;
    setup.Shadow.ObjConfig[0] = TTAnalogObjConfig::FromBytes(kValueConfig);
    // The invert bit shares the configuration with the input type, so choosing a type has to write
    // around it.
    setup.Shadow.ObjConfig[0].Bytes[2] |= 0x08;  // inverted comparator
    setup.ChooseInputType(0, kPT1000);
    EXPECT_EQ(setup.Value(0).Transform(), atrPT1000);
    EXPECT_TRUE(setup.TransformFixed(0));
    EXPECT_TRUE(setup.Value(0).Inverted()) << "the invert bit is no part of the type";
    EXPECT_TRUE(setup.TransformOffered(0, atrNI1000));
    // The type 0x21 brings no transform, so the one already set is kept only if it suits the new
    // input. PT1000 does not suit a voltage and falls back to none.
    setup.ChooseInputType(0, kU10V);
    EXPECT_EQ(setup.Value(0).Transform(), atrNone) << "a voltage has no PT1000 characteristic";
    EXPECT_FALSE(setup.TransformFixed(0));
    EXPECT_FALSE(setup.TransformOffered(0, atrPT1000));
    EXPECT_FALSE(setup.TransformOffered(0, atrNI1000));
    EXPECT_TRUE(setup.TransformOffered(0, atrFunction));
    // A chosen table sits in the same bits as a fixed transform; the list must stay open so the
    // user can choose another conversion again.
    for (const int32_t table : {atrTable1, atrTable2, atrFunction}) {
        setup.ChooseTransform(0, table);
        EXPECT_FALSE(setup.TransformFixed(0)) << table;
    }
    // The sensor type sets its own transform first; the table chosen afterwards replaces it and so
    // releases the list.
    setup.ChooseInputType(0, kPT1000);
    setup.ChooseTransform(0, atrTable1);
    EXPECT_FALSE(setup.TransformFixed(0)) << "a resistance converted by a table";
    setup.ChooseInputType(0, kU10V);

    // NI1000 comes with its transform in the type, while 0x43 names none. The second choice
    // therefore shows that a transform is carried over from one resistance input to another.
    setup.ChooseInputType(0, kNI1000);
    setup.ChooseInputType(0, kR10k);
    EXPECT_EQ(setup.Value(0).Transform(), atrNI1000) << "a resistance keeps its transform";
    setup.ChooseTransform(0, atrTable1);
    setup.ChooseInputType(0, kI20mA);
    EXPECT_EQ(setup.Value(0).Transform(), atrTable1) << "a table suits a current";
    // InputType() reports the transform along with the input code, so after a table is chosen the
    // result is no longer the bare 0x92.
    EXPECT_EQ(setup.Value(0).InputType(), kI20mA | atrTable1 << 8);

    // A ninth point in table 1 takes the space of table 2. Both channels read the same
    // configuration memory, so both lose the offer.
    setup.Shadow.CfgMem.Bytes[0] = 9;
    EXPECT_FALSE(setup.TransformOffered(0, atrTable2));
    EXPECT_FALSE(setup.TransformOffered(1, atrTable2)) << "the rule holds for both channels";
    setup.Shadow.CfgMem.Bytes[0] = 8;
    EXPECT_TRUE(setup.TransformOffered(1, atrTable2));
}

TEST(TAnalogSetupRules, TypedNumbers) {
    // The separator belongs to the shared test context, so it is set here instead of relying on
    // what an earlier test left.
    Ctx().decimalSeparator = ',';
    TTAnalogSetup setup;
    setup.Shadow.ObjConfig[0] = TTAnalogObjConfig::FromBytes(kValueConfig);
    setup.Shadow.ObjConfig[2] = TTAnalogObjConfig::FromBytes(kPercentConfig);
    float value = 0;
    // ReadNumber only compares the text with the held value; it is TakeNumber that stores and
    // marks a change.
    EXPECT_EQ(setup.ReadNumber(0, anPercTop, "10", value), TTAnalogNumberRead::Same);
    EXPECT_EQ(setup.ReadNumber(0, anPercTop, "10,5", value), TTAnalogNumberRead::Different);
    EXPECT_EQ(setup.ReadNumber(0, anPercTop, "10.5", value), TTAnalogNumberRead::Unreadable)
        << "the user's separator only";
    EXPECT_EQ(setup.TakeNumber(0, anCorrection, "abc").Take, TTypedTake::Unreadable);
    EXPECT_EQ(setup.ChangeObjConfig, (std::array<bool, 4>{})) << "an unreadable number changes nothing";
    // Taken means the text was accepted, not that something changed. The change flags tell that
    // separately.
    EXPECT_EQ(setup.TakeNumber(0, anPercTop, "10").Take, TTypedTake::Taken);
    EXPECT_EQ(setup.ChangeObjConfig, (std::array<bool, 4>{})) << "the value it had changes nothing";

    EXPECT_EQ(setup.TakeNumber(0, anCorrection, "-0,25").Take, TTypedTake::Taken);
    // -0.25, like 7.5 below, is exact in binary, so comparing for equality needs no tolerance.
    EXPECT_EQ(setup.Value(0).Correction(), -0.25f);
    EXPECT_TRUE(setup.ChangeObjConfig[0]);
    EXPECT_EQ(setup.TakeNumber(0, anPercLow, "2").Take, TTypedTake::Taken);
    EXPECT_EQ(setup.Percent(0).Low(), 2);
    // The percent range of channel 0 lives in object 2, so that flag is set and not the one of the
    // value object.
    EXPECT_TRUE(setup.ChangeObjConfig[2]);
    EXPECT_EQ(setup.TakeNumber(0, anCmpHigh, "7,5").Take, TTypedTake::Taken);
    // The comparator levels are kept in the configuration memory rather than in an object, hence
    // the different change flag.
    EXPECT_EQ(setup.Shadow.CfgMem.Param(0, apCmpHigh), 7.5f);
    EXPECT_TRUE(setup.Shadow.ChangeCfgMem);

    // Without the linear function the typed multiplier is dropped. The same call after
    // ChooseTransform stores it.
    setup.TakeNumber(0, anMultiplierA, "3");
    EXPECT_EQ(setup.Number(0, anMultiplierA), 0) << "A counts only for the linear function";
    setup.ChooseTransform(0, atrFunction);
    setup.TakeNumber(0, anMultiplierA, "3");
    EXPECT_EQ(setup.Number(0, anMultiplierA), 3);
}

// What a typed number field holds follows from the channel's input and conversion: the levels
// and the percent range lie within what the output can be, the correction moves it by at most
// its span, the hysteresis is a change up to the span.
TEST(TAnalogSetupRules, TypedNumbersStayWithinWhatTheirFieldHolds) {
    // Held is the number the field has after the call. For Kept that is the nearest allowed one,
    // not the previous one. Said is checked only where a row gives a text.
    struct Case {
        const char* what;
        int32_t inputType;
        int32_t transform;
        TTAnalogNumber number;
        const char* typed;
        TTypedTake take;
        float held;
        const char* said;
    };
    // Table 1 of three points whose outputs run from -20 to 80.
    const auto table = [](TTAnalogCfgMem& mem) {
        mem.SetTableHeader(0, 3, 0x21);
        mem.SetPoint(0, 0, {0, 10});
        // The lowest output sits on the middle point, so the range can't be taken from the first
        // and last point: it would come out as 10 to 80 instead of -20 to 80.
        mem.SetPoint(0, 1, {100, -20});
        mem.SetPoint(0, 2, {200, 80});
    };
    // With A = 2 and B = 1 an input of 0 to 11 V gives 2 * 0 + 1 = 1 up to 2 * 11 + 1 = 23, so 24
    // is held as 23 and 0,5 as 1. A correction may go 11 either way, so -12 becomes -11. Singles
    // near 1234567 are 0.125 apart, which turns 1234567,89 into 1234567.875.
    const Case cases[] = {
        {"a 0-10 V input reads up to 11 V", 0x21, atrNone, anCmpLow, "99999999", TTypedTake::Kept, 11,
         "\"99999999\" is outside what this field holds (0 to 11): it keeps 11."},
        {"no negative voltage", 0x21, atrNone, anCmpHigh, "-5", TTypedTake::Kept, 0, nullptr},
        {"within the input", 0x21, atrNone, anPercTop, "10,5", TTypedTake::Taken, 10.5f, nullptr},
        {"a correction moves both ways", 0x21, atrNone, anCorrection, "-5", TTypedTake::Taken, -5, nullptr},
        {"by at most the span", 0x21, atrNone, anCorrection, "-12", TTypedTake::Kept, -11, nullptr},
        {"a change is never negative", 0x21, atrNone, anHysteresis, "-1", TTypedTake::Kept, 0, nullptr},
        {"a current up to 30 mA", 0x92, atrNone, anPercTop, "31", TTypedTake::Kept, 30, nullptr},
        {"a resistance up to 10 kOhm", 0x43, atrNone, anCmpHigh, "10000", TTypedTake::Taken, 10000, nullptr},
        {"A * 0-11 V + B", 0x21, atrFunction, anCmpHigh, "23", TTypedTake::Taken, 23, nullptr},
        {"beyond A * 11 V + B", 0x21, atrFunction, anCmpHigh, "24", TTypedTake::Kept, 23, nullptr},
        {"below B", 0x21, atrFunction, anCmpLow, "0,5", TTypedTake::Kept, 1, nullptr},
        {"the table's outputs", 0x21, atrTable1, anPercLow, "-20", TTypedTake::Taken, -20, nullptr},
        {"beyond the table's outputs", 0x21, atrTable1, anPercTop, "100", TTypedTake::Kept, 80, nullptr},
        {"an empty table tells nothing", 0x21, atrTable2, anPercTop, "100", TTypedTake::Taken, 100, nullptr},
        {"a sensor's degrees are not told", kPT1000, atrPT1000, anCmpLow, "-40", TTypedTake::Taken, -40, nullptr},
        {"A has the output limit", kPT1000, atrFunction, anMultiplierA, "99999999", TTypedTake::Kept, 1e7f, nullptr},
        {"more digits than a single keeps", kPT1000, atrPT1000, anCmpLow, "1234567,89", TTypedTake::Kept, 1234567.875f,
         "\"1234567,89\" has more digits than the device keeps: it keeps 1234567,9."},
        {"letters", 0x21, atrNone, anCmpLow, "abc", TTypedTake::Unreadable, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadEnglishWith("");
        Ctx().decimalSeparator = ',';
        TTAnalogSetup setup;
        setup.Shadow.ObjConfig[0] = TTAnalogObjConfig::FromBytes(kValueConfig);
        setup.Shadow.ObjConfig[2] = TTAnalogObjConfig::FromBytes(kPercentConfig);
        setup.ChooseInputType(0, c.inputType);
        setup.ChooseTransform(0, c.transform);
        // A, B and table 1 are filled for every case, even where the transform ignores them, and
        // before TakeNumber, because the allowed range is worked out from them at that moment.
        setup.Shadow.CfgMem.SetParam(0, apMultiplierA, 2);
        setup.Shadow.CfgMem.SetParam(0, apAddendB, 1);
        table(setup.Shadow.CfgMem);
        const TTypedOutcome outcome = setup.TakeNumber(0, c.number, c.typed);
        EXPECT_EQ(outcome.Take, c.take) << outcome.Text;
        // An unreadable text yields no number, so the 0 in that row has no meaning and is not
        // compared.
        if (c.take != TTypedTake::Unreadable) {
            EXPECT_EQ(setup.Number(0, c.number), c.held);
        }
        if (c.said) {
            EXPECT_EQ(outcome.Text, c.said);
        }
    }
}

TEST(TAnalogSetupRules, ThePendingEditWaitsFiveSeconds) {
    TTAnalogSetup setup;
    setup.NumberEdited(1, anHysteresis, 1000);
    // The later edit also replaces the first one: a single edit is pending, and it is the one
    // reported when the time is up.
    setup.NumberEdited(1, anCmpLow, 3000);  // the timer starts again
    // The first edit alone would have been due at 6000. The second moves that to 3000 + 5000 =
    // 8000, and 7999 is one tick short.
    EXPECT_FALSE(setup.ApplyStep(7999));
    const auto due = setup.ApplyStep(8000);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->Channel, 1);
    EXPECT_EQ(due->Number, anCmpLow);
    EXPECT_FALSE(setup.Pending());
    // 0xFFFFF000 plus 5000 (0x1388) wraps to 0x388. At 0xFFFFFFFF only 4095 ticks have passed,
    // although that value is larger than the due time, so elapsed time must be compared, not the
    // raw tick values.
    setup.NumberEdited(0, anCorrection, 0xFFFFF000u);  // due across the wrap of the tick counter
    EXPECT_FALSE(setup.ApplyStep(0xFFFFFFFFu));
    EXPECT_TRUE(setup.ApplyStep(0x388u));
}

TEST(TAnalogStateView, TenByteStates) {
    LoadEnglishWith("");
    // Valid, comparator on, 12.5 mA, the input on, 50.5 %.
    const Bytes on = {0x18, 0x41, 0x48, 0x00, 0x00, 0xCF, 0x01, 101, 0, 0};
    TTAnalogStateView v = TAnalogStateView(on, nullptr);
    EXPECT_EQ(v.Value, "12.5 mA");
    EXPECT_EQ(v.Comparator, "On");
    EXPECT_EQ(v.Percent, "50.5 %");
    EXPECT_EQ(v.Bar, 101);
    EXPECT_EQ(v.Status, "Valid value");
    EXPECT_TRUE(v.Valid);

    // Bits 2 and 3 of byte 0 are 10 for the comparator On above, 01 for Off here, and 11 or 00
    // where it is undefined. In the first row byte 6 is 0, and the switched-off input decides the
    // status.
    const struct {
        Bytes state;
        const char* comparator;
        const char* status;
    } cases[] = {
        {{0x14, 0, 0, 0, 0, 14, 0x00, 0, 0, 0}, "Off", "Input switched off"},
        {{0x5C, 0, 0, 0, 0, 14, 0x01, 0, 0, 0}, "Undefined", "Calibration running"},
        {{0x20, 0, 0, 0, 0, 14, 0x01, 0, 0, 0}, "Undefined", "Invalid value"},
    };
    for (const auto& c : cases) {
        v = TAnalogStateView(c.state, nullptr);
        EXPECT_EQ(v.Comparator, c.comparator);
        EXPECT_EQ(v.Status, c.status);
        EXPECT_FALSE(v.Valid) << c.status;
    }
    // Eight bytes are too few for a ten-byte state, so placeholders appear instead of a value read
    // from part of the data.
    v = TAnalogStateView(Bytes(8, 0x14), nullptr);
    EXPECT_EQ(v.Value, "-");
    EXPECT_EQ(v.Percent, "? %");
    EXPECT_EQ(v.Status, "-");
    EXPECT_FALSE(v.Valid);

    // Channels count from 0 in the code and from 1 in the caption. The flag adds the raw state
    // bytes in hex, however many there are.
    EXPECT_EQ(TAnalogStateCaption(1, on, false, nullptr), "State of channel 2");
    EXPECT_EQ(TAnalogStateCaption(0, Bytes{0x14, 0x41}, true, nullptr), "State of channel 1     (obj.state: 14 41)");
}

TEST(TAnalogStateView, AutoReadEveryTenSeconds) {
    TTAnalogAutoRead autoRead;
    // The caption shows whole seconds plus one: 10000 gives 10 + 1 = 11, and 9800 gives 9 + 1 =
    // 10.
    EXPECT_EQ(autoRead.Caption(true), "Auto read (11)");
    EXPECT_FALSE(autoRead.Step(false));
    EXPECT_EQ(autoRead.Tag, 10000) << "unticked, the countdown stands";
    int steps = 0;
    while (!autoRead.Step(true)) ++steps;
    // At 200 a step, fifty steps bring 10000 to exactly 0, which does not fire yet. The next one
    // goes below 0, fires and restores 10000; the loop does not count it.
    EXPECT_EQ(steps, 50) << "fires on the step that takes it below 0";
    EXPECT_EQ(autoRead.Tag, 10000);
    autoRead.Step(true);
    EXPECT_EQ(autoRead.Caption(true), "Auto read (10)");
    EXPECT_EQ(autoRead.Caption(false), "Auto read");
}

// Builds a device as it looks after a complete read: two value objects, two percent objects,
// configuration and base memory, all marked msRead. Any other mark after Write therefore comes
// from the setup.
class TAnalogSetupWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        e = MakeProjectDevice<TTOLKElementTANALOG>(0x8C0100, 4);
        e->ElementClassType = ectTAnalog;
        for (int32_t i = 0; i < 4; ++i) {
            TTOLKObject* o = e->ObjectOfIndex(i);
            o->MemConfig = i < 2 ? kValueConfig : kPercentConfig;
            o->ObjType = o->MemConfig[0];
            o->MemConfigState = msRead;
        }
        // The memory is longer than the 152 bytes the setup edits and filled with a non-zero
        // pattern, so a write beyond its end or a lost tail would show.
        e->MemConfig.Mem.assign(160, 0xEE);
        e->MemConfig.State = msRead;
        e->MemBase.Mem.assign(40, 0);
        // The top two bits hold the visibility as the list index plus one: 0x46 >> 6 is 1, so item
        // 0 is selected.
        e->MemBase.Mem[27] = 0x46;  // programming on, control bits 10, visible permanently
        e->MemBase.Mem[29] = 0x82;
        e->MemBase.State = msRead;
    }
    std::unique_ptr<TTOLKElementTANALOG> e;
};

TEST_F(TAnalogSetupWriteTest, UnchangedWritesNothingButTheRedrawFlag) {
    TTAnalogSetup setup;
    setup.Load(*e);
    EXPECT_EQ(setup.OfferedChannels(), (std::vector<int32_t>{0, 1}));
    // Cleared first, so the check after Write shows that Write itself sets it, even with nothing
    // else to store.
    e->ZmenaZobrazeni = false;
    setup.Write(*e);
    EXPECT_TRUE(e->ZmenaZobrazeni);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(e->ObjectOfIndex(i)->MemConfigState, msRead) << i;
    EXPECT_EQ(e->MemConfig.State, msRead);
    EXPECT_EQ(e->MemBase.State, msRead);
}

// Edits that came back to what the device holds, and choices made again, mark nothing.
TEST_F(TAnalogSetupWriteTest, EditsBackToTheDevicesValuesWriteNothing) {
    // The fixture does not set the state of the name memory, so it is compared with its value from
    // before the edits.
    const int32_t names = e->MemOBJName.State;
    // The hysteresis is typed back to 0 below, so the memory has to hold 0 at that place instead
    // of the fill pattern.
    e->MemConfig.Mem.assign(TTAnalogCfgMem::kSize, 0);
    TTAnalogSetup setup;
    setup.Load(*e);
    setup.ChooseUnit(0, 4);
    setup.ChooseUnit(0, kValueConfig[9] & 0x1F);
    setup.ChoosePercentPeriod(1, setup.Percent(1).PeriodCode());
    setup.TakeNumber(0, anHysteresis, "2");
    setup.TakeNumber(0, anHysteresis, "0");
    setup.NameEdited(0, "");
    // Selects the entry the device already has, so ConfigClick runs as a real choice but results
    // in the same base byte.
    setup.Page.SearchItem = (e->MemBase.Mem[27] >> 6) - 1;
    setup.Page.ConfigClick();
    setup.Write(*e);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(e->ObjectOfIndex(i)->MemConfigState, msRead) << i;
    EXPECT_EQ(e->MemConfig.State, msRead);
    EXPECT_EQ(e->MemBase.State, msRead);
    EXPECT_EQ(e->MemOBJName.State, names);
}

TEST_F(TAnalogSetupWriteTest, AChangedObjectWritesTheConfigurationMemoryToo) {
    TTAnalogSetup setup;
    setup.Load(*e);
    // Byte 151 is the last of the 152, so this shows that Load copies the block to its end.
    EXPECT_EQ(setup.Shadow.CfgMem.Bytes[151], 0xEE);
    setup.ChooseUnit(1, 4);
    setup.Write(*e);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msChange);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[9], 0x04);
    // The object's configuration must keep its 17 bytes; writing back must not change its length.
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig.size(), kValueConfig.size());
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead);
    EXPECT_EQ(e->ObjectOfIndex(3)->MemConfigState, msRead);
    // No parameter was edited here. The changed object alone causes the configuration memory to be
    // marked for writing as well.
    EXPECT_EQ(e->MemConfig.State, msChange);
    EXPECT_EQ(e->MemConfig.Mem.size(), 160u);
    EXPECT_EQ(e->MemConfig.Mem[152], 0xEE) << "beyond the 152 bytes nothing is touched";
    EXPECT_EQ(e->MemBase.State, msRead);
}

TEST_F(TAnalogSetupWriteTest, NamesAndBaseBytes) {
    // Clears the bit that switches channel 1 on (0x94 becomes 0x14). It has to happen before Load,
    // which takes the copy that OfferedChannels looks at.
    e->ObjectOfIndex(1)->MemConfig[1] &= 0x7F;
    TTAnalogSetup setup;
    setup.Load(*e);
    EXPECT_EQ(setup.OfferedChannels(), (std::vector<int32_t>{0})) << "channel 2 is switched off";
    setup.NameEdited(0, "Tank level");
    // Item 2 is stored as 3 in the top two bits: 0xC0 plus the kept 0x06 gives the 0xC6 expected
    // below.
    setup.Page.SearchItem = 2;
    setup.Page.ConfigClick();
    setup.Write(*e);
    EXPECT_EQ(e->Nazev(0, false, false, false), "Tank level");
    // Object 2 has no name of its own yet, so the device builds one from the name of its value
    // object and a suffix.
    EXPECT_EQ(e->Nazev(2, false, false, false), "Tank level - Percentage");
    // Once the percent object has its own name, a second Write must leave it alone. The base class
    // method is called below to get past the made-up name and see the stored one.
    e->NastavNazev(2, "x");
    setup.Write(*e);
    // The dialog never stores the made-up name of a percent object.
    EXPECT_EQ(e->TTOLKElement::Nazev(2, false, false, false), "x");
    EXPECT_EQ(e->MemBase.Mem[27], 0xC6) << "invisible; control bits kept, programming on";
    EXPECT_EQ(e->MemBase.State, msChange);
    EXPECT_EQ(e->MemBase.Mem[29], 0x82);
    EXPECT_EQ(e->MemBase.Mem[30], 0);
    EXPECT_EQ(e->MemBase.Mem[31], 0);
}

TEST(TAnalogStateRead, ObjectsAskedAndAStuckSessionReset) {
    auto e = MakeProjectDevice<TTOLKElementTANALOG>(0x8C0100, 4);
    for (const TCMDIState before : {stCMDILost, stCMDIActiveMenu, stCMDIConnect}) {
        e->CMDIState = before;
        // Any value other than 1 would do; it makes the request visible, and it is set again each
        // round because the device is reused.
        for (int32_t i = 0; i < 4; ++i) e->ObjectOfIndex(i)->MemStateState = 8;
        RequestTAnalogStates(*e);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(e->ObjectOfIndex(i)->MemStateState, 1);
        // An established connection is left as it is, while the lost and the active menu state
        // both go back to off.
        EXPECT_EQ(e->CMDIState, before == stCMDIConnect ? stCMDIConnect : stCMDIOff) << before;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
