// What the variables and template pages do to the data node's record list: counts, adding,
// removing, deleting and cloning without renumbering, the offered variable types and the
// row texts.
#include "core/devices/datanode/datix_rec_list.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_msg_templates.h"
#include "core/devices/datanode/datix_rec_rows.h"
#include "core/devices/datanode/datix_setup_state.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Gives each test a fresh node and a state loaded from it. The functions under test work on
// state.CfgRec, and the limits in state.Caps can be changed after Load to suit a test. The
// template items are built with the fixture, before SetUp loads the language, and tests choose
// from them by number.
class DatixRecList : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        node = DatixSetupNode();  // one template of each kind and one variable
        state.Load(*node);
    }

    // The list's records of a type: length, disabled flag and first data byte (-1 without data).
    std::vector<std::string> Records(int32_t type) const {
        // A record reads as length, e or d, then the first data character: 3eb is an enabled
        // record of 3 bytes whose data starts with b, 2d a disabled one of 2 bytes, with nothing
        // added for the missing data.
        std::vector<std::string> out;
        for (const TTOLKCfgRecord* r = state.CfgRec.get(); r; r = r->Next()) {
            if (r->GetRecType() != type) continue;
            out.push_back(std::to_string(r->iRecLen) + (r->IsDisabled() ? "d" : "e") +
                          (r->iData.empty() ? std::string() : std::string(1, static_cast<char>(r->iData[0]))));
        }
        return out;
    }

    TTOLKCfgRecord* AddTx(char first) {
        bool built = false;
        // The empty template is 2 bytes long, and the one byte written afterwards makes it 3. At
        // the capacity no record comes back, hence the check before writing.
        TTOLKCfgRecord* r = DatixAddMsgTemplate(state, kDatixRecTxMsg, items, kDatixMsgTemplateNone, built);
        EXPECT_TRUE(built);
        if (r) r->WriteData(std::vector<uint8_t>{static_cast<uint8_t>(first)}, 1);
        return r;
    }

    std::unique_ptr<TTOLKElementDatix> node;
    TDatixSetupState state;
    std::vector<ComboListItem> items = DatixMsgTemplateItems(nullptr, true);
};

}  // namespace

TEST_F(DatixRecList, CountsStopAtTheCapacity) {
    EXPECT_EQ(DatixRecCount(state, kDatixRecTxMsg), 1);
    EXPECT_EQ(DatixRecCount(state, kDatixRecVariable), 1);
    // AddRec works on the list itself and gets no limit from Caps, so the list grows to 4
    // templates. The count taken through the state is cut to 2, while the overload with its own
    // limit of 255 shows the real 4.
    for (int i = 0; i < 3; ++i) TTOLKCfgRecord::AddRec(state.CfgRec, kDatixRecTxMsg, 1000);
    EXPECT_EQ(DatixRecCount(state, kDatixRecTxMsg), 2) << "MaxTxMsg is 2";
    EXPECT_EQ(DatixRecCount(state.CfgRec, kDatixRecTxMsg, 255), 4);
    EXPECT_EQ(DatixRecCount(state, kDatixRecCapacity), 0) << "no capacity for the other types";
}

TEST_F(DatixRecList, DeletingKeepsTheNumbersAndCloneReusesTheGap) {
    state.Caps.MaxTxMsg = 5;
    state.ChangeCfgMem = false;
    AddTx('b');
    AddTx('c');
    ASSERT_EQ(Records(kDatixRecTxMsg), (std::vector<std::string>{"3eb", "3eb", "3ec"}));
    EXPECT_TRUE(state.ChangeCfgMem);

    // The middle one stays as a disabled two-byte record: template 3 keeps its number.
    state.ChangeCfgMem = false;
    // Number 2 has a successor, so taking the record out would turn template 3 into template 2. It
    // is emptied and disabled instead, and DatixRecCount still includes it.
    DatixDeleteMsgTemplate(state, TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecTxMsg, 2));
    EXPECT_EQ(Records(kDatixRecTxMsg), (std::vector<std::string>{"3eb", "2d", "3ec"}));
    EXPECT_TRUE(state.ChangeCfgMem);
    EXPECT_EQ(DatixRecCount(state, kDatixRecTxMsg), 3);

    // A clone goes into that gap, not to the end.
    TTOLKCfgRecord* third = TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecTxMsg, 3);
    third->Note = "kept in the program";
    // The clone fills the disabled record in place, so the copy is record 2, the original is still
    // number 3 and the count does not grow.
    TTOLKCfgRecord* copy = DatixCloneMsgTemplate(state, third);
    EXPECT_EQ(copy, TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecTxMsg, 2));
    EXPECT_EQ(Records(kDatixRecTxMsg), (std::vector<std::string>{"3eb", "3ec", "3ec"}));
    EXPECT_EQ(copy->Note, "") << "the note stays with its template";
    // Without a gap the clone is added.
    copy = DatixCloneMsgTemplate(state, third);
    EXPECT_EQ(copy, TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecTxMsg, 4));

    // Deleting the last one removes it.
    DatixDeleteMsgTemplate(state, copy);
    // Nothing followed number 4, so no number can shift; the copy pointer refers to a removed
    // record from here on.
    EXPECT_EQ(Records(kDatixRecTxMsg), (std::vector<std::string>{"3eb", "3ec", "3ec"}));
    // A record from another list is left alone.
    TTOLKCfgRecord stranger;
    DatixDeleteMsgTemplate(state, &stranger);
    EXPECT_EQ(DatixCloneMsgTemplate(state, &stranger), nullptr);
}

TEST_F(DatixRecList, CloneAndAddStopAtTheCapacity) {
    AddTx('b');  // templates 1 and 2: MaxTxMsg reached
    bool built = true;
    EXPECT_EQ(DatixAddMsgTemplate(state, kDatixRecTxMsg, items, kDatixMsgTemplateNone, built), nullptr);
    EXPECT_FALSE(built);
    // Neither template is disabled, so a clone finds no gap and would need a third record beyond
    // the limit of 2.
    EXPECT_EQ(DatixCloneMsgTemplate(state, TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecTxMsg, 1)), nullptr);
    EXPECT_EQ(Records(kDatixRecTxMsg).size(), 2U);
}

TEST_F(DatixRecList, TemplatesAreBuiltFromTheBuiltInItems) {
    state.Caps.MaxTxMsg = 5;
    bool built = false;
    TTOLKCfgRecord* hello = DatixAddMsgTemplate(state, kDatixRecTxMsg, items, kDatixMsgTemplateHello, built);
    ASSERT_NE(hello, nullptr);
    EXPECT_TRUE(built);
    EXPECT_EQ(std::string(hello->iData.begin(), hello->iData.end()), "Hello World!");
    EXPECT_FALSE(hello->IsDisabled());
    EXPECT_EQ(hello, TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecTxMsg, 2));

    // An item that cannot be applied leaves the empty record in the list.
    TTOLKCfgRecord* failed = DatixAddMsgTemplate(state, kDatixRecTxMsg, items, 4711, built);
    // A result other than null does not mean success: the built flag tells whether the item was
    // applied, and the empty record stays and counts as template 3.
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(built);
    EXPECT_EQ(failed->iRecLen, 2);
    EXPECT_EQ(DatixRecCount(state, kDatixRecTxMsg), 3);
}

TEST_F(DatixRecList, VariablesAreAddedAtTheNextNumberAndRemovedFromTheEnd) {
    DatixSetVariables(*node, {kDatixVarINT32, kDatixVarUINT32, 5, kDatixVarFLOAT});
    state.Load(*node);
    ASSERT_EQ(DatixRecCount(state, kDatixRecVariable), 4);
    EXPECT_EQ(DatixVarTypeOrDefault(state.CfgRec, 4), kDatixVarFLOAT);
    // Variable numbers start at 1, so 0 finds no record and the default type INT32 comes back.
    EXPECT_EQ(DatixVarTypeOrDefault(state.CfgRec, 0), kDatixVarINT32) << "no variable";

    state.Caps.MaxVar = 6;
    TTOLKCfgRecord* added = DatixAddVariable(state, kDatixVarFLOAT);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecVariable, 5));
    EXPECT_FALSE(added->IsDisabled());
    EXPECT_EQ(added->GetHeaderLen(), 2);
    EXPECT_TRUE(added->iData.empty());
    EXPECT_EQ(DatixVarTypeOf(*added), kDatixVarFLOAT);
    EXPECT_TRUE(state.ChangeCfgMem);

    // "-" removes variable 5 again; the others keep their records.
    const TTOLKCfgRecord* fourth = TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecVariable, 4);
    EXPECT_TRUE(DatixRemoveLastVariable(state));
    EXPECT_EQ(DatixRecCount(state, kDatixRecVariable), 4);
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecVariable, 4), fourth);

    // At MaxVar nothing is added.
    state.Caps.MaxVar = 4;
    EXPECT_EQ(DatixAddVariable(state, kDatixVarINT32), nullptr);
    EXPECT_EQ(DatixRecCount(state.CfgRec, kDatixRecVariable, 255), 4);

    for (int i = 0; i < 4; ++i) EXPECT_TRUE(DatixRemoveLastVariable(state));
    EXPECT_FALSE(DatixRemoveLastVariable(state)) << "none left";
}

TEST_F(DatixRecList, OfferedTypesFollowTheLongestValue) {
    const auto types = [&](int32_t maxVarLen) {
        std::vector<int> out;
        for (const ComboListItem& item : DatixVarTypeItems(node.get(), maxVarLen)) out.push_back(item.data);
        return out;
    };
    // A type is offered when its value fits the limit. A limit of 2 bytes leaves MSGID and the
    // texts of 1 and 2 characters; 4 bytes add the other three number types and the longer texts.
    // The number types come first, in the order 30, 31, 29, 28.
    EXPECT_EQ(types(2), (std::vector<int>{29, 1, 2}));
    EXPECT_EQ(types(4), (std::vector<int>{30, 31, 29, 28, 1, 2, 3, 4}));
    EXPECT_EQ(types(0), (std::vector<int>{}));
    EXPECT_EQ(types(255).size(), 23U);
    const std::vector<ComboListItem> items = DatixVarTypeItems(node.get(), 3);
    EXPECT_EQ(items[0].text, "MSGID (message number)") << "the 4-byte numbers do not fit 3 bytes";
}

TEST_F(DatixRecList, TypesWithoutANameAreNotOffered) {
    // A limit of 2 would normally offer types 29, 1 and 2. This document gives type 29 an empty
    // name and leaves type 2 out, which must have the same effect. SetUp loads the English texts
    // again for the next test.
    Ctx().lngDocument = LanguageDocument::FromText(
        R"(<Language code="EN"><DATIX><ObjData><Variables><VarType1>Char</VarType1><VarType29></VarType29>)"
        R"(</Variables></ObjData></DATIX></Language>)");
    ASSERT_NE(Ctx().lngDocument, nullptr);
    std::vector<int> offered;
    for (const ComboListItem& item : DatixVarTypeItems(node.get(), 2)) offered.push_back(item.data);
    EXPECT_EQ(offered, (std::vector<int>{1})) << "MSGID has an empty name, the two-character text none";
}

TEST_F(DatixRecList, RowTexts) {
    // Names are stored in this code page, so it has to be set before the first variable is
    // encoded.
    Ctx().ansiCodePage = "windows-1250";
    const std::vector<ComboListItem> types = DatixVarTypeItems(node.get(), 4);
    TTOLKCfgRecord::Head list;
    // Encodes a variable into a new record of the local list, which owns it. Fields not set here,
    // such as the limits, keep what New gives them, which is where 0 and 2147483647 in the first
    // row come from.
    const auto variable = [&](int type, const std::string& name, std::vector<uint32_t> values, uint32_t init) {
        TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000);
        TDatixVariable v = TDatixVariable::New(type);
        v.Enum = std::move(values);
        v.Name = name;
        v.InitValue = init;
        EXPECT_TRUE(DatixEncodeVariable(v, *r));
        return r;
    };
    using Row = std::array<std::string, 4>;
    EXPECT_EQ(DatixVarRow(*variable(kDatixVarINT32, "Teplota kotle", {}, 5), 1, types),
              (Row{"1", "INT32 (signed 32-bit)", "5 / 0 / 2147483647", "Teplota kotle"}));
    // With a value list the third column shows the start value and the list; without one it shows
    // the start value and the two limits.
    EXPECT_EQ(DatixVarRow(*variable(kDatixVarUINT32, "Mode", {1, 2, 7}, 2), 2, types),
              (Row{"2", "UINT32 (unsigned 32-bit)", "2 [1; 2; 7; ]", "Mode"}));
    // A Czech name is stored as windows-1250 bytes and shown as it was typed.
    TTOLKCfgRecord* czech = variable(3, "Žluťoučký", {}, 0);
    EXPECT_EQ(std::string(czech->iData.begin(), czech->iData.end()), "\x8Elu\x9Dou\xE8k\xFD");
    EXPECT_EQ(DatixVarRow(*czech, 3, types), (Row{"3", "Text (3 characters)", "", "Žluťoučký"}));
    // A type the node cannot hold shows its number.
    EXPECT_EQ(DatixVarRow(*variable(12, "", {}, 0), 4, types)[1], "12");

    TTOLKCfgRecord* msg = TTOLKCfgRecord::AddRec(list, kDatixRecTxMsg, 1000);
    msg->WriteData(std::vector<uint8_t>{'O', 'K', '\r'}, 3);
    msg->Note = "Reply";
    // The carriage return is shown as a backslash and an r, which keeps the row on one line.
    EXPECT_EQ(DatixMsgRow(*msg, 1, nullptr), (Row{"1", "Enabled", "OK\\r", "Reply"}));
    msg->SetRecDisable(1);
    EXPECT_EQ(DatixMsgRow(*msg, 1, nullptr)[1], "Disabled");
}

}  // namespace VORNA_UNITY_ID
