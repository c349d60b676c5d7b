/*
 * Checks the texts shown for a data node's variables and transmit headers: names of types,
 * variable numbers with their names, and header values with units. The functions take their words
 * from a small language document placed in the program context, and the variables from a record
 * list each test fills through the real encoder. Node and document are built anew for each test,
 * and one test drops them to see what is left without words.
 */
#include "core/devices/datanode/datix_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The gaps are deliberate: VarType5 is empty, and types 19, 20 and 30 have no entry, so the
// fallbacks of the type names can be seen.
constexpr const char* kLanguage = R"(<?xml version="1.0" encoding="utf-8"?>
<Language code="EN"><DATIX><ObjData>
  <Variables>
    <VarType1>Char</VarType1><VarType5></VarType5><VarTypeStringN>Text (% chars)</VarTypeStringN>
    <VarType28>UINT32</VarType28><VarType29>MSGID</VarType29><VarType31>FLOAT</VarType31>
  </Variables>
  <Msgs><TxH0>Count</TxH0><TxH2>Delay</TxH2><TxH3>Sends</TxH3><MakroDefault>Default</MakroDefault></Msgs>
  <Control>
    <MsgSendDelay>Send delay</MsgSendDelay><MsgSendDelayNone>None</MsgSendDelayNone>
    <MsgSendByCfg>By template</MsgSendByCfg><ValueIndexNoDef>undefined</ValueIndexNoDef>
  </Control>
  <Config><TxSourceNone>No source</TxSourceNone></Config>
</ObjData></DATIX></Language>)";

class DatixTexts : public ::testing::Test {
protected:
    void SetUp() override {
        Ctx().lngDocument = LanguageDocument::FromText(kLanguage);
        ASSERT_NE(Ctx().lngDocument, nullptr);
        // The node gets a plain pointer to the document the context owns, which is why the test
        // that drops both resets the node first.
        node = std::make_unique<TTOLKElement>(Ctx().lngDocument.get());
    }

    TTOLKCfgRecord* AddVariable(int type, const std::string& name, std::vector<uint32_t> values = {}) {
        TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000);
        TDatixVariable v = TDatixVariable::New(type);
        v.Enum = std::move(values);
        v.Name = name;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(DatixEncodeVariable(v, *r));
        return r;
    }

    std::unique_ptr<TTOLKElement> node;
    TTOLKCfgRecord::Head list;
};

}  // namespace

TEST_F(DatixTexts, TypeNames) {
    EXPECT_EQ(DatixVarTypeName(node.get(), 28), "UINT32");
    EXPECT_EQ(DatixVarTypeName(nullptr, 31), "FLOAT");
    EXPECT_EQ(DatixVarTypeName(node.get(), 1), "Char");
    // An empty entry counts like a missing one: the pattern for texts is used, with the type
    // number in place of "%". Type 19 still falls under it, while 20 does not and shows "?".
    EXPECT_EQ(DatixVarTypeName(node.get(), 5), "Text (5 chars)") << "empty text";
    EXPECT_EQ(DatixVarTypeName(node.get(), 19), "Text (19 chars)") << "no text";
    EXPECT_EQ(DatixVarTypeName(node.get(), 30), "?");
    EXPECT_EQ(DatixVarTypeName(node.get(), 20), "?");
}

TEST_F(DatixTexts, VariableNumberTexts) {
    AddVariable(31, "Teplota");
    AddVariable(29, "Zpráva", {1, 2});
    TTOLKCfgRecord* first = TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecVariable, 1);

    EXPECT_EQ(DatixValueIndexText(first, 1, kDatixIndexTxSource), "1 - Teplota (FLOAT)");
    // A negative number is looked up in the list, -2 finding the second variable, while the
    // positive one above comes with its record already found.
    EXPECT_EQ(DatixValueIndexText(list.get(), -2, kDatixIndexTxSource), "2 - Zpráva (MSGID)");
    EXPECT_EQ(DatixValueIndexText(list.get(), -2, kDatixIndexMacro), ":2 - Zpráva (MSGID)");
    EXPECT_EQ(DatixValueIndexText(list.get(), -2, 0), "2 - Zpráva");
    EXPECT_EQ(DatixValueIndexText(list.get(), -3, kDatixIndexTxSource), "3 - undefined");
    EXPECT_EQ(DatixValueIndexText(nullptr, 7, kDatixIndexMacro), ":7 - undefined");
    EXPECT_EQ(DatixValueIndexText(nullptr, 7, 3), "7 - undefined");
    // The smallest int32 has no positive counterpart in 32 bits, so its digits show that the sign
    // is removed without overflow.
    EXPECT_EQ(DatixValueIndexText(nullptr, -2147483647 - 1, 0), "2147483648 - undefined");

    EXPECT_EQ(DatixValueIndexText(nullptr, 0, kDatixIndexTxSource), "No source");
    EXPECT_EQ(DatixValueIndexText(nullptr, 0, kDatixIndexMacro), "Default");
    EXPECT_EQ(DatixValueIndexText(nullptr, 0, 0), "-");
    node.reset();
    Ctx().lngDocument.reset();
    EXPECT_EQ(DatixValueIndexText(nullptr, 0, kDatixIndexMacro), "") << "no text is no default";
}

TEST_F(DatixTexts, TransmitHeaderValues) {
    struct Case {
        int field;
        int value;
        bool forControl;
        const char* text;
    };
    // Fields 0 and 3 show one more than the stored value, so 255 gives "256 x". Fields 2, 4 and 5
    // count tenths of a second, 15 giving "1.5 s". The value -1 asks for the heading. For a
    // control 255 means "By template" in fields 2 to 4, but stays 25.5 s in field 5. An unknown
    // field or a value outside the range gives "?".
    const Case cases[] = {
        {0, -1, false, "Count"},       {0, 0, false, "1 x"},         {0, 255, true, "256 x"},
        {1, 0, false, "-"},            {1, 7, false, "7 ms"},        {2, -1, false, "Delay"},
        {2, -1, true, "Send delay"},   {2, 0, true, "None"},         {2, 15, false, "1.5 s"},
        {2, 255, false, "25.5 s"},     {2, 255, true, "By template"}, {3, 4, false, "5 x"},
        {3, 255, false, "(255)"},      {3, 255, true, "By template"}, {4, 0, false, "-"},
        {4, 254, true, "25.4 s"},      {4, 255, true, "By template"}, {5, 3, false, "0.3 s"},
        {5, 255, true, "25.5 s"},      {6, 3, false, "?"},           {0, 256, false, "?"},
        {1, -2, false, "?"},
    };
    Ctx().decimalSeparator = ',';  // the point of "1.5 s" is literal
    for (const Case& c : cases)
        EXPECT_EQ(DatixTxHeaderValueText(node.get(), c.field, c.value, c.forControl), c.text)
            << "field " << c.field << " value " << c.value << (c.forControl ? " for control" : "");
}

}  // namespace VORNA_UNITY_ID
