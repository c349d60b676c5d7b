// The data node's link editor without its controls: the constant kinds, the actions a
// transmitter allows, the node's lists, and what the working state makes of byte 15.
#include "core/devices/datanode/datix_sens_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/model/program_context.h"
#include "tests/core/devices/datanode/datix_sens_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// One typed text and what the parser must make of it; a row with read false also demands that the
// output variable keeps its former value.
struct ConstCase {
    TDatixConstKind kind;
    int32_t fw;
    const char* text;
    bool read;
    uint32_t bits;  // when read
};

TEST(DatixSensConstant, TypedTextsGiveTheStoredBitsWithinTheKindsRange) {
    // The parser takes its decimal separator from this context, so "1.5" reads here while the
    // Float32 row "1,5" is refused.
    Ctx().decimalSeparator = '.';
    using K = TDatixConstKind;
    // Decimal input out of range saturates, but hex after # is taken as raw bits and refused when
    // it has too many digits. Fixed16 changes scale with the firmware: 274 stores 128ths, so 1.5
    // becomes 192 and 300 (38400) stops at 0x7FFF; 275 stores hundredths, so 1.5 becomes 150.
    // Bytes4 fills from the high byte and pads with zeros, so "AB" gives 0x41420000, and its hex
    // needs whole pairs of digits.
    const ConstCase cases[] = {
        {K::Int16, 280, "-40000", true, 0x8000},
        {K::Int16, 280, "40000", true, 0x7FFF},
        {K::Int16, 280, "#1234", true, 0x1234},
        {K::Int16, 280, " -5 ", true, 0xFFFB},
        {K::Int16, 280, "99999999999999999999999", true, 0x7FFF},
        {K::Int16, 280, "#12345", false, 0},
        {K::Int16, 280, "", false, 0},
        {K::Int16, 280, "abc", false, 0},
        {K::Int16, 280, "1.5", false, 0},
        {K::Int16, 280, "#", false, 0},
        {K::Fixed16, 274, "1.5", true, 192},
        {K::Fixed16, 275, "1.5", true, 150},
        {K::Fixed16, 274, "-1", true, 0xFF80},
        {K::Fixed16, 274, "300", true, 0x7FFF},
        {K::Fixed16, 275, "-1e300", true, 0x8000},
        {K::Fixed16, 275, "0.005", true, 0},  // half a unit rounds to even
        {K::Fixed16, 275, "x", false, 0},
        {K::Int32, 280, "-5", true, 0xFFFFFFFB},
        {K::Int32, 280, "#DEADBEEF", true, 0xDEADBEEF},
        {K::Int32, 280, "-99999999999", true, 0x80000000},
        {K::Int32, 280, "#123456789", false, 0},
        {K::Float32, 280, "1.5", true, 0x3FC00000},
        {K::Float32, 280, "-1e39", true, 0xFF7FFFFF},
        {K::Float32, 280, "#7F800000", true, 0x7F800000},
        {K::Float32, 280, "1,5", false, 0},
        {K::Bytes4, 280, "AB", true, 0x41420000},
        {K::Bytes4, 280, "#41424344", true, 0x41424344},
        {K::Bytes4, 280, "#41", true, 0x41000000},
        {K::Bytes4, 280, "", true, 0},
        {K::Bytes4, 280, "ABCDE", false, 0},
        {K::Bytes4, 280, "#414", false, 0},
        {K::Bytes4, 280, "#4142434445", false, 0},
        {K::None, 280, "1", false, 0},
    };
    for (const ConstCase& c : cases) {
        // The filler matches none of the expected bit patterns, so a refused text that still wrote
        // to the output would show up below.
        uint32_t value = 0xA5A5A5A5;
        EXPECT_EQ(DatixConstFromText(c.kind, c.fw, c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.bits : 0xA5A5A5A5) << c.text;
    }
}

// A typed constant: taken, kept at the nearest value of its kind and said with the kind's range,
// or not read (the value untouched).
TEST(DatixSensConstant, TypedConstantsAreTakenKeptOrLeftUnread) {
    LoadEnglishWith("");
    Ctx().decimalSeparator = '.';
    using K = TDatixConstKind;
    struct Case {
        K kind;
        int32_t fw;
        const char* text;
        TTypedTake take;
        uint32_t bits;       // afterwards; 0xA5A5A5A5 untouched
        const char* range;   // of a kept value: "(min to max): it keeps value"
    };
    // Kept depends on the rounded stored value, not on reaching the limit: at firmware 274, 255.99
    // * 128 = 32766.72 rounds to 32767, which still fits and is Taken, while 300 gives 38400 and
    // is Kept. An Int32 typed exactly at its maximum is Taken as well. A Float32 beyond its range
    // stops at the largest finite value rather than at infinity.
    const Case cases[] = {
        {K::Int16, 280, "-5", TTypedTake::Taken, 0xFFFB, ""},
        {K::Int16, 280, "-40000", TTypedTake::Kept, 0x8000, "(-32768 to 32767): it keeps -32768"},
        {K::Int16, 280, "99999999", TTypedTake::Kept, 0x7FFF, "(-32768 to 32767): it keeps 32767"},
        {K::Int16, 280, "abc", TTypedTake::Unreadable, 0xA5A5A5A5, ""},
        {K::Int16, 280, "#12345", TTypedTake::Unreadable, 0xA5A5A5A5, ""},
        {K::Fixed16, 274, "255.99", TTypedTake::Taken, 0x7FFF, ""},
        {K::Fixed16, 274, "300", TTypedTake::Kept, 0x7FFF, "(-256.00 to 255.99): it keeps 255.99"},
        {K::Fixed16, 275, "-1e300", TTypedTake::Kept, 0x8000, "(-327.68 to 327.67): it keeps -327.68"},
        {K::Int32, 280, "-99999999999", TTypedTake::Kept, 0x80000000, "(-2147483648 to 2147483647)"},
        {K::Int32, 280, "2147483647", TTypedTake::Taken, 0x7FFFFFFF, ""},
        {K::Float32, 280, "-1e39", TTypedTake::Kept, 0xFF7FFFFF, "it keeps -3.4028235E38"},
        {K::Float32, 280, "1.5", TTypedTake::Taken, 0x3FC00000, ""},
        {K::Bytes4, 280, "ABCD", TTypedTake::Taken, 0x41424344, ""},
        {K::Bytes4, 280, "ABCDE", TTypedTake::Unreadable, 0xA5A5A5A5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t value = 0xA5A5A5A5;
        const TTypedOutcome outcome = DatixTakeConstText(c.kind, c.fw, c.text, value);
        EXPECT_EQ(outcome.Take, c.take);
        EXPECT_EQ(value, c.bits);
        if (c.take == TTypedTake::Kept) {
            // Some rows give just a part of the expected message, so this searches for a substring
            // instead of comparing the whole text.
            EXPECT_NE(outcome.Text.find(c.range), std::string::npos) << outcome.Text;
            // The text to show must come from the clamped bits, so that the edit agrees with what
            // is stored rather than with what was typed.
            EXPECT_EQ(outcome.Shown, DatixConstToText(c.kind, c.fw, c.bits));
        }
        if (c.take == TTypedTake::Unreadable) {
            // A match of rfind at position 0 is a starts-with test: the message has to open by
            // quoting the refused text.
            EXPECT_EQ(outcome.Text.rfind("\"" + std::string(c.text) + "\" is no value", 0), 0u) << outcome.Text;
        }
    }
}

TEST(DatixSensConstant, StoredBitsShowByKindWithTheirHex) {
    // The comma makes the shown fractions differ from those of the tests above, which proves that
    // formatting follows the context's separator too.
    Ctx().decimalSeparator = ',';
    using K = TDatixConstKind;
    struct Case {
        K kind;
        int32_t fw;
        uint32_t bits;
        const char* text;
        const char* hex;
    };
    // 0xFF9C is -100 as a signed 16-bit value, hence -1,00 in hundredths. The Float32 pattern
    // 0x7FC00000 is a NaN with no decimal form, so it shows as hex, which the parser can read
    // back. Bytes 41 42 00 43 show as "AB" because the text ends at the zero; the hex column still
    // has the last byte.
    const Case cases[] = {
        {K::Int16, 280, 0x8000, "-32768", "#8000"},
        {K::Fixed16, 274, 192, "1,50", "#00C0"},
        {K::Fixed16, 275, 0xFF9C, "-1,00", "#FF9C"},
        {K::Int32, 280, 0xFFFFFFFF, "-1", "#FFFFFFFF"},
        {K::Float32, 280, 0x3FC00000, "1,5", "#3FC00000"},
        {K::Float32, 280, 0x7FC00000, "#7FC00000", "#7FC00000"},
        {K::Bytes4, 280, 0x41420043, "AB", "#41420043"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatixConstToText(c.kind, c.fw, c.bits), c.text);
        EXPECT_EQ(DatixConstHexText(c.kind, c.bits), c.hex);
        uint32_t back = 0;
        // What the edit shows reads back to the same bits (data bytes only up to the first zero).
        if (c.kind != K::Bytes4) {
            EXPECT_TRUE(DatixConstFromText(c.kind, c.fw, DatixConstToText(c.kind, c.fw, c.bits), back));
            EXPECT_EQ(back, c.bits) << c.text;
        }
    }
    // The context outlives this test, so the separator is put back. The checks above are EXPECTs,
    // which do not return early, so a failed row still reaches this line.
    Ctx().decimalSeparator = '.';
}

TEST(DatixSensSets, ActionsFollowTheTransmittersInputType) {
    struct Case {
        int32_t inputType;
        int32_t transmitterId;
        // For example 0x7E1 is rows 0 and 5 to 10, 0x7E7 adds rows 1 and 2, and 0x7C1 is 0x7E1
        // without row 5.
        uint32_t enabledItems;  // bit n: radio row n
        uint8_t fncOfRow5;      // the $83 variant in force, 0 none
        int32_t paramOfRow5;
    };
    const Case cases[] = {
        {0x01, 0x410000, 0x7E7, 0x83, 0x609},   // kind 1 is not in the on/off rows ($EE, $E)
        {0x02, 0x410000, 0x7FF, 0x83, 0x609},
        {0x100, 0x410000, 0x7E1, 0x83, 0x609},
        {0x200, 0x410000, 0x7E1, 0x83, 0x60D},  // value size and selector kept
        {0x800, 0x410000, 0x7E1, 0x83, 0x609},
        {0x1000, 0x410000, 0x7C1, 0, 0},
        {0x02, 0x040000, 0x7E1, 0x83, 0x609},   // this transmitter counts as kind $10
        {0x7F00FFFF, 0x410000, 0x7FF, 0x83, 0x609},
    };
    for (const Case& c : cases) {
        // The transmitter can override the reported input type, so the type is settled first and
        // the rows are looked up with the result. That is why 0x02 enables 0x7FF for one
        // transmitter and 0x7E1 for the other.
        const int32_t type = DatixSensInputType(c.inputType, c.transmitterId);
        uint32_t enabled = 0;
        for (int item = 0; item < kDatixSensItems; ++item)
            if (DatixSensSetOfItem(item, type)) enabled |= 1u << item;
        EXPECT_EQ(enabled, c.enabledItems) << std::hex << c.inputType;
        const TSensSet* row5 = DatixSensSetOfItem(5, type);
        // A row that the type does not allow has no set, as row 5 with input type 0x1000; the null
        // is mapped to 0 to match the table.
        EXPECT_EQ(row5 ? row5->FNC : 0, c.fncOfRow5) << std::hex << c.inputType;
        EXPECT_EQ(row5 ? row5->Param : 0, c.paramOfRow5) << std::hex << c.inputType;
    }
    // The override replaces the low part with 0x10 and leaves the top byte 0x01 as it was.
    EXPECT_EQ(DatixSensInputType(0x0100000F, 0x040000), 0x01000010);
}

class DatixSensModelTest : public DatixSensTest {
protected:
    // Brings a model to the state the tests start from: the record is loaded first, then the input
    // type is reported. Later edits act on the model's shadow copy of the record.
    TDatixSensModel Loaded(TTOLKElementDatix& node, TTOLKTxRec& rec) {
        TDatixSensModel m;
        m.Load(node, rec);
        m.SensChanged(0x030000FF, 0xF);
        return m;
    }
    static std::vector<std::string> Texts(const TDatixSensListView& v) {
        std::vector<std::string> t;
        for (const ComboListItem& i : v.Items) t.push_back(i.text);
        return t;
    }
    // The data values are what the change handlers take, so their order and gaps matter as much as
    // the texts.
    static std::vector<int> Values(const TDatixSensListView& v) {
        std::vector<int> d;
        for (const ComboListItem& i : v.Items) d.push_back(i.data);
        return d;
    }
};

TEST_F(DatixSensModelTest, ListsNameVariablesAndTemplatesAsTheNodeHoldsThem) {
    auto node = Node({0x0102, 3, true});
    // The tail starts at record byte 8: 0x84 is the function in byte 8, and the closing 1 lands in
    // byte 15 as the variable number.
    TTOLKTxRec* rec = Link(*node, {0x84, 0, 0, 0, 0, 0, 0, 1});
    TDatixSensModel m = Loaded(*node, *rec);
    EXPECT_EQ(Texts(m.VariableView), (std::vector<std::string>{"(no variable)", "1 - Level (INT32 (signed 32-bit))",
                                                                "2 - Counter (UINT32 (unsigned 32-bit))",
                                                                "(3) - (not defined)"}));
    ASSERT_GE(m.MsgOnView.Items.size(), 5u);
    EXPECT_EQ(m.MsgOnView.Items[1].text, "1 -  [ON]");
    EXPECT_EQ(m.MsgOnView.Items[2].text, "2 - switch off [OFF]");
    // Variable n is offered as message 128 - n, so 1 to 3 become 127 to 125, listed after the
    // templates. Firmware 0x0102 is 258, the first to have them; the node below at 0x0101 (257)
    // gets templates alone.
    EXPECT_EQ(Values(m.MsgOnView), (std::vector<int>{0, 1, 2, 3, 127, 126, 125})) << "variables as 128 - I from 258";
    EXPECT_EQ(m.MsgOnView.Items[4].text, "Variable 1 - Level (INT32 (signed 32-bit))");

    auto old = Node({0x0101, 3, true});
    TDatixSensModel o = Loaded(*old, *Link(*old, {0x80}));
    EXPECT_EQ(Values(o.MsgOnView), (std::vector<int>{0, 1, 2, 3}));

    // Without the capacity record nothing is offered; what the record names still shows.
    auto bare = Node({0x0118, 4, false});
    // The fixture still writes the records of variable 1 and template 2 here, but without the
    // capacity record they count as undefined. The link names both, so each gets a bracketed entry
    // instead of vanishing from its list.
    TDatixSensModel b = Loaded(*bare, *Link(*bare, {0x84, 2, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Values(b.VariableView), (std::vector<int>{0, 1}));
    EXPECT_EQ(Texts(b.VariableView)[1], "(1) - (not defined)");
    EXPECT_EQ(Values(b.MsgOnView), (std::vector<int>{0, 2}));
    EXPECT_EQ(Texts(b.MsgOnView)[1], "(2) - (no template)");
}

TEST_F(DatixSensModelTest, UnknownFunctionOpensWithoutActionAndOkOff) {
    auto node = Node();
    // No action row carries function 0x86, so there is no current set to read; clicking row 0
    // supplies one, and with it OK becomes available.
    TDatixSensModel m = Loaded(*node, *Link(*node, {0x86}));
    EXPECT_EQ(m.SelectedItem, -1);
    EXPECT_EQ(m.CurSensSet, nullptr);
    EXPECT_FALSE(m.OKEnabled);
    EXPECT_FALSE(m.MsgOnView.Visible);
    m.ActionGroupClick(0);
    EXPECT_TRUE(m.OKEnabled);
    EXPECT_EQ(m.CurSensSet->FNC, 0x80);
}

TEST_F(DatixSensModelTest, Byte15HoldsOnlyTheVariablesTheActionCanName) {
    auto node = Node({0x0118, 40, true});
    TTOLKTxRec* rec = Link(*node, {0x83});
    TDatixSensModel m = Loaded(*node, *rec);
    EXPECT_EQ(m.VariableView.Items.back().data, 31) << "no constant: bits 0-4";
    m.ActionGroupClick(6);  // $84
    // With a constant the variable number has bits 0-5, up to 63, so here the node's capacity of
    // 40 is the limit instead of the field's width.
    EXPECT_EQ(m.VariableView.Items.back().data, 40);
    m.VariableChange(40);
    EXPECT_EQ(m.ShadowTxRec[15], 40);
    // Subtract and add use bit 5 of byte 15 for rotate, which leaves them variables up to 31.
    // Variable 40 is 0x28 and needs that bit, so both operations are barred.
    EXPECT_EQ(m.OperationView.DisabledValues, (std::vector<int32_t>{kDatixOpSub, kDatixOpAdd}));
    m.OperationChange(kDatixOpSub);
    EXPECT_EQ(m.ShadowTxRec[15], 40) << "subtract cannot name variable 40";
    m.OperationChange(kDatixOpInit);
    // The operation sits in the top two bits: 0x40 for initialise plus 0x28 for the variable gives
    // 0x68.
    EXPECT_EQ(m.ShadowTxRec[15], 64 + 40);
    EXPECT_TRUE(m.OKEnabled);

    // Back to an action without a constant: variable 40 shows, but OK cannot write it.
    m.ActionGroupClick(5);
    EXPECT_EQ(m.VariableView.Selected, 40 & 0x3F);
    // The list would end at 31 for this action; the number already held is appended so that the
    // user sees what blocks OK.
    EXPECT_EQ(m.VariableView.Items.back().data, 40);
    EXPECT_FALSE(m.OKEnabled);
    m.VariableChange(2);
    EXPECT_TRUE(m.OKEnabled);

    // Rotate belongs to subtract and add and never becomes a variable bit.
    m.ActionGroupClick(6);
    m.OperationChange(kDatixOpAdd);
    m.RotateChange(true);
    EXPECT_EQ(m.ShadowTxRec[15], 0xC0 | 0x20 | 2);
    m.OperationChange(kDatixOpSub);
    EXPECT_EQ(m.ShadowTxRec[15], 0x80 | 0x20 | 2);
    m.OperationChange(kDatixOpSet);
    // Set has neither operation bits nor rotate. A leftover 0x20 would turn 2 into 0x22, which
    // reads as variable 34.
    EXPECT_EQ(m.ShadowTxRec[15], 2);
}

TEST_F(DatixSensModelTest, EnumeratedVariableStepsAndATextVariableTakesOnlySet) {
    auto node = Node({0x0113, 4, true});  // firmware 275
    TDatixSensModel m = Loaded(*node, *Link(*node, {0x85, 0, 0, 0, 0, 0x01, 0x00, 0x80 | 1}));
    EXPECT_EQ(m.OperationView.Items[2].text, "Previous value");
    EXPECT_EQ(m.OperationView.Items[3].text, "Next value");
    // The record's bytes 13 and 14 hold 0x0100, yet the constant becomes 100, which is 1.00 at
    // this firmware's scale. Stepping through an enumeration moves by one value, so the constant
    // is fixed and its edit is shown but disabled.
    EXPECT_EQ(m.ShadowFixVal32, 100u) << "one unit of hundredths";
    EXPECT_FALSE(m.ConstEnabled);
    EXPECT_TRUE(m.ConstVisible);
    EXPECT_EQ(m.ConstText, "1.00");
    m.VariableChange(2);
    EXPECT_EQ(m.OperationView.Items[2].text, "Subtract");
    // Variable 2 has no enumeration, so the same operation is a plain subtraction again and its
    // constant can be typed.
    EXPECT_TRUE(m.ConstEnabled);
    m.OperationChange(kDatixOpInit);
    EXPECT_FALSE(m.ConstVisible);
    EXPECT_FALSE(m.RotateBox.Visible);

    // Variable 3 is not defined: only "set", unless the record holds another operation.
    m.VariableChange(3);
    EXPECT_FALSE(m.OperationView.Enabled);
    EXPECT_FALSE(m.ConstRed);
    // 0xC3 is add (0xC0) on variable 3. The held operation stays selected and the list stays
    // enabled so that the user can leave it, with the constant marked red.
    TDatixSensModel t = Loaded(*node, *Link(*node, {0x84, 0, 0, 0, 0, 0, 5, 0xC3}));
    EXPECT_TRUE(t.OperationView.Enabled);
    EXPECT_TRUE(t.ConstRed);
    EXPECT_EQ(t.OperationView.Selected, kDatixOpAdd);
    EXPECT_TRUE(t.RotateBox.Visible);
}

TEST_F(DatixSensModelTest, HoldActionsShortFlagsAndTheStopEntry) {
    auto node = Node();
    // Bytes 9 and 13 carry a message number with a flag in bit 7: 0x82 is on message 2 and 0x81 is
    // off message 1, both flagged, which gives the short-message value 3.
    TDatixSensModel m = Loaded(*node, *Link(*node, {0x8C, 0x82, 5, 3, 7, 0x81, 0, 0}));
    EXPECT_EQ(m.ShadowMsgIdOn, 2);
    EXPECT_EQ(m.ShadowMsgIdOff, 1);
    EXPECT_EQ(m.ShadowShortMsgUse, 3);
    EXPECT_TRUE(m.ShortView.Visible);
    EXPECT_EQ(m.MsgOnView.Caption, "Hold message");
    EXPECT_EQ(m.MsgOffView.Caption, "After-hold message");
    // The stop entry has the on message's own number as its value, so 2 moves up behind 0 and is
    // not repeated among the templates.
    EXPECT_EQ(Values(m.MsgOffView), (std::vector<int>{0, 2, 1, 3, 127, 126, 125, 124}));
    EXPECT_EQ(Texts(m.MsgOffView)[1], "Stop message 2");
    // Choosing 2 here picks the stop entry, since 2 is the current on message; the link between
    // the two must survive the next change.
    m.MsgOffChange(2);
    m.MsgOnChange(3);
    EXPECT_EQ(m.ShadowMsgIdOff, 3) << "the off message followed the on message it stopped";
    m.ShortChange(0);
    // Starting from zeros shows that Write itself puts out bytes 11 and 12, which no edit touched.
    // Bytes 9 and 13 come out as plain 3 because ShortChange(0) cleared both flags.
    uint8_t data[16] = {};
    m.Write(data);
    EXPECT_EQ(data[9], 3);
    EXPECT_EQ(data[13], 3);
    EXPECT_EQ(data[11], 3);
    EXPECT_EQ(data[12], 7);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
