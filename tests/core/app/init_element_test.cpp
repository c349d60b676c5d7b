/*
 * Checks the table of device rows from text to look-up: a row is parsed from a comma-separated
 * text, written back in source form, searched by ID and version word, matched against a name
 * filter, and read from row files. The rows form one static linked list shared by the tests, so a
 * test that counts or searches rows first empties it with ClearInitElements or rebuilds it with
 * FillInitElements. The compatibility and file tests also depend on the program context, where
 * they set the debug word, the device services port and the program folder.
 */
#include "core/app/init_element.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/app_setup_record.h"
#include "core/app/device_services.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// ---------------------------------------------------------------- row text

struct RowTextCase {
    const char* name;
    const char* text;
    int classType;
    int32_t mask;
    int32_t bits;
    uint32_t word;  // TempVarVerBuild
    uint32_t min;
    uint32_t max;
    // Stays -1 when the text ends before the seventh field; a field that is there but empty or
    // unreadable gives 0.
    int32_t cmdiMode;
    // The seventh field packs these with cmdiMode, one byte each from the top: $03020104 gives
    // mode 3, idNum 2, objNum 1 and idStep 4.
    int idNum, objNum, idStep;
    int32_t ancestorID;
    // The part of the eighth field after the slash, as in $AE0000/$00000118. At most nine
    // characters of it are read, the $ and eight digits, so $000001189 still gives $118.
    uint32_t ancestorWord;
    const char* typeName;
    const char* description;
    const char* image;
    const char* initData;
};

// A range bound that is empty, unreadable or negative is derived from the variant, the second byte
// of the word: $00C80405 with x,x gives $C80000 to $C8FFFF, and variant 0 gives 0 to $FFFF. When
// the text ends before the bounds, both stay 0. A doubled quote is no escape: the description ends
// at its second quote mark, so in the first row the image becomes b and a quote mark instead of
// pic.
const RowTextCase kRowTexts[] = {
    {"every field", "ectRelay8,$FF8000,$230000,$01000405,$000400,$0004FF,$03020104,$AE0000/$00000118,Key/Name,"
                    "\"a, \"\"b\",pic,;DM3S3$43=..4000;OC0=01;",
     ectRelay8, 0xFF8000, 0x230000, 0x01000405, 0x400, 0x4FF, 3, 2, 1, 4, 0xAE0000, 0x118, "Key/Name", "a, ", "b\"",
     ";DM3S3$43=..4000;OC0=01;"},
    {"quoted description and init data", "ectDimm1,$FF0000,$2A0000,$00C80405,x,x,$00010101,,*,\"P1: 8x, end\",img,;OC0=01;",
     ectDimm1, 0xFF0000, 0x2A0000, 0x00C80405, 0xC80000, 0xC8FFFF, 0, 1, 1, 1, 0, 0, "*", "P1: 8x, end", "img",
     ";OC0=01;"},
    {"unreadable fields take their defaults", "ECTRELAY8,zz,zz,zz,zz,zz,zz,-,,,,",
     ectRelay8, 0xFF0000, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, "", "", "", ""},
    {"fields not reached keep the reset values", "ectDimm1,$FF0000",
     ectDimm1, 0xFF0000, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, "", "", "", ""},
    {"unknown class name", "ectNothing,$FF0000,$230000", ectUnknown, 0xFF0000, 0x230000, 0, 0, 0, -1, 0, 0, 0, 0, 0,
     "", "", "", ""},
    {"negative range values are derived", "ectRelay8,$FF0000,$230000,$00050405,-1,$FFFFFFFF",
     ectRelay8, 0xFF0000, 0x230000, 0x050405, 0x050000, 0x05FFFF, -1, 0, 0, 0, 0, 0, "", "", "", ""},
    {"ancestor slash too early", "ectRelay8,,,,,,,$AE/$118", ectRelay8, 0xFF0000, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0,
     "", "", "", ""},
    {"ancestor word cut at nine characters", "ectRelay8,,,,,,,$AE0000/$000001189,*",
     ectRelay8, 0xFF0000, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0xAE0000, 0x118, "*", "", "", ""},
    {"a ';' before field 12 is no init data", "ectRelay8,,,,,,,,;name,\"d\",i,junk,;OC0=01;",
     ectRelay8, 0xFF0000, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, ";name", "d", "i", ";OC0=01;"},
    {"description without closing quote", "ectRelay8,,,,,,,,*,\"open, text",
     ectRelay8, 0xFF0000, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, "*", "open, text", "", ""},
    {"lone comma after the description", "ectRelay8,,,,,,,,*,\"\",,", ectRelay8, 0xFF0000, 0, 0, 0, 0xFFFF, 0, 0, 0,
     0, 0, 0, "*", "", "", ""},
    {"lone character after the description", "ectRelay8,,,,,,,,*,\"d\",,x", ectRelay8, 0xFF0000, 0, 0, 0, 0xFFFF, 0,
     0, 0, 0, 0, 0, "*", "d", "", ""},
    {"a single comma", ",", ectUnknown, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, "", "", "", ""},
    {"a single quote", "\"", ectUnknown, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, "", "", "", ""},
    {"empty", "", ectUnknown, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, "", "", "", ""},
};

TEST(InitElementRowText, FieldsDefaultsQuotesAndAncestor) {
    for (const RowTextCase& c : kRowTexts) {
        SCOPED_TRACE(c.name);
        // The row is compared field by field because the defaults differ: an unreadable mask
        // becomes $FF0000, while unreadable bits become 0.
        const auto row = TTOLKInitElement::CreateByStr(c.text);
        EXPECT_EQ(row->ElementClassType, c.classType);
        EXPECT_EQ(row->IDMask, c.mask);
        EXPECT_EQ(row->IDbits, c.bits);
        EXPECT_EQ(row->TempVarVerBuild(), c.word);
        EXPECT_EQ(row->minVarVerBuild, c.min);
        EXPECT_EQ(row->maxVarVerBuild, c.max);
        EXPECT_EQ(row->CMDIMode, c.cmdiMode);
        EXPECT_EQ(row->IDNum, c.idNum);
        EXPECT_EQ(row->ObjNum, c.objNum);
        EXPECT_EQ(row->IDStep, c.idStep);
        EXPECT_EQ(row->AncestorID, c.ancestorID);
        EXPECT_EQ(row->AncestorTempVarVerBuild, c.ancestorWord);
        EXPECT_EQ(row->TypeName, c.typeName);
        EXPECT_EQ(row->Description, c.description);
        EXPECT_EQ(row->Image, c.image);
        EXPECT_EQ(row->InitDataStr, c.initData);
        EXPECT_FALSE(row->ElementCreatedByID);
    }
}

TEST(InitElementRowText, DerivesVirtualAvailableAndAppendsOnlyWhenAsked) {
    TTOLKInitElement::ClearInitElements();
    const auto loose = TTOLKInitElement::CreateByStr("ectButton4,$FF8000,$4E8000");
    // No field of the text carries this value; it is derived from mask and bits while parsing, by
    // the same rule that the SetVA table below spells out.
    EXPECT_EQ(loose->VirtualAvailable, 0x8001u);
    // The list was emptied above, so 0 shows that CreateByStr leaves its row out of the list.
    // AddByStr parses the same kind of text but appends the row at the end.
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 0);
    TTOLKInitElement* listed = TTOLKInitElement::AddByStr("ectRelay8,$FF0000,$B10000");
    EXPECT_EQ(listed->VirtualAvailable, 0x21u);
    EXPECT_EQ(TTOLKInitElement::LastInitElement(), listed);
}

TEST(InitElementRowText, SourceFormReadsBackAsTheSameRow) {
    // The leading space of the type name belongs to the row and has to survive the round trip; it
    // is dropped only for display, by GetTypeNameStr.
    const auto row = TTOLKInitElement::CreateByStr(
        "ectLuvo2,$FE9000,$9E1000,$02010119,$000000,$01FFFF,$00040404,$9E0000/$00000200, Own name,\"P2: x\",pic,"
        ";DM3S3$A3=..A000;OC0S3$8=0580000000000000;");
    const std::string code = row->GetCodeStr("", false);
    // The quote, plus and quote before the init data close and reopen the source literal. They are
    // not part of the row's text, and a reader of this form has to drop them again.
    EXPECT_EQ(code,
              "ectLuvo2,$FE9000,$9E1000,$02010119,$000000,$01FFFF,$00040404,$9E0000/$00000200, Own name,\"P2: x\",pic,"
              "'+';DM3S3$A3=..A000;OC0S3$8=0580000000000000;");
    const std::string withCall = row->GetCodeStr("{%P}", true);
    // %P in the comment pattern becomes Preset and the top byte of the word, so $02010119 gives
    // Preset2.
    EXPECT_EQ(withCall.rfind("{Preset2} CreateByStr('ectLuvo2,", 0), 0u) << withCall;
    EXPECT_EQ(withCall.substr(withCall.size() - 8), "',True);");
}

TEST(InitElementRowText, LongInitDataIsCutIntoSourceLines) {
    auto row = TTOLKInitElement::CreateByStr("ectRelay8,$FF0000,$230000");
    // Set directly on the row, so the length does not depend on the parser.
    row->InitDataStr = std::string(2000, 'A');
    const std::string code = row->GetCodeStr("", false);
    EXPECT_NE(code.find("' \r\n                +'"), std::string::npos);
    std::string joined;
    // The first quote, plus and quote mark the start of the init data. The later cuts have a space
    // and a line break between quote and plus, so this search cannot hit one of them.
    size_t at = code.find("'+'") + 3;
    for (;;) {
        const size_t next = code.find('\'', at);
        // After the last piece no quote follows and next is npos; substr then clamps the length to
        // the end of the text, so the last piece is joined before the loop ends.
        joined += code.substr(at, next - at);
        if (next == std::string::npos) break;
        // Skips the closing quote, the line break and the indent to the character after the
        // reopening quote. Without this step the source layout would end up in the joined data.
        at = code.find("+'", next) + 2;
    }
    EXPECT_EQ(joined, row->InitDataStr);
}

// ---------------------------------------------------------------- row contents

TEST(InitElementContents, SetVAGetIDStepAndCheckVariant) {
    // A value of -1 asks SetVA to derive the result from mask and bits; other values are taken as
    // given.
    struct VACase { int32_t mask, bits, value; uint32_t expected; };
    // Derived values: a whole family gives $FFFF, but families $B1 and $F8 give $21. Where the
    // mask splits a family at bit 15, the lower half gives $7FFF and the upper half $8001. Given
    // values come back with bit 0 set, so $20 becomes $21 and $7FFE becomes $7FFF, while -2 gives
    // 0.
    const VACase vaCases[] = {
        {0xFF0000, 0x230000, -1, 0xFFFF}, {0xFF8000, 0x4E8000, -1, 0x8001}, {0xFF8000, 0x2C0000, -1, 0x7FFF},
        {0xFF0000, 0xB10000, -1, 0x21},   {0xFF0000, 0xF80000, -1, 0x21},   {0xFF0000, 0xAE0000, -1, 0xFFFF},
        {0xFF0000, 0x230000, 0x7FFE, 0x7FFF}, {0xFF0000, 0x230000, -2, 0}, {0xFF0000, 0x230000, 0x20, 0x21},
    };
    for (const VACase& c : vaCases) {
        TTOLKInitElement row(ectRelay8, c.mask, c.bits, 0, "*");
        EXPECT_EQ(row.SetVA(c.value), c.expected) << std::hex << c.bits << " " << c.value;
    }
    struct StepCase { int idNum, idStep, expected; };
    // With idStep 0 the step is idNum rounded up to a power of two: 3 gives 4, 5 gives 8, 17 gives
    // 32. For 129 the next power, 256, does not fit in a byte, and the result is 1. A step that is
    // set wins over the rounding, so 3 with 16 gives 16.
    const StepCase stepCases[] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {3, 0, 4}, {4, 0, 4}, {5, 0, 8}, {16, 0, 16},
                                  {17, 0, 32}, {128, 0, 128}, {129, 0, 1}, {3, 16, 16}};
    for (const StepCase& c : stepCases) {
        TTOLKInitElement row(ectRelay8, 0xFF0000, 0x230000, 0, "*");
        row.IDNum = static_cast<uint8_t>(c.idNum);
        row.IDStep = static_cast<uint8_t>(c.idStep);
        EXPECT_EQ(row.GetIDStep(), c.expected) << c.idNum << "/" << c.idStep;
    }
    // The word $02050115 holds template 2 and variant 5. CheckVariant takes variant, template,
    // mask and bits in that order, and -1 leaves a criterion out.
    TTOLKInitElement row(ectRelay8, 0xFF8000, 0x2C0000, 0x02050115, "*");
    EXPECT_TRUE(row.CheckVariant(5, 2, -1, -1));
    EXPECT_TRUE(row.CheckVariant(-1, -1, 0xFF0000, 0x2C8000)) << "bit 15 lies outside the given mask";
    // This mask takes in bit 15, which is clear in the row's $2C0000 and set in $2C8000, so the
    // two no longer agree.
    EXPECT_FALSE(row.CheckVariant(-1, -1, 0xFFFFFF, 0x2C8000));
    EXPECT_FALSE(row.CheckVariant(4, -1, -1, -1));
    // Template 0 is a value to compare, not a wildcard like -1, and the row has template 2.
    EXPECT_FALSE(row.CheckVariant(-1, 0, -1, -1));
}

TEST(InitElementContents, TransmitterInitialConfiguration) {
    TTOLKInitElement one(ectButton4, 0xFF0000, 0x460000, 0, "*");
    // The words are taken up to the first 0: the second is 0, so the third is ignored and one
    // object remains.
    one.GenerateTxInit(0x62D0000C, 0, 0x11111111, 0);
    EXPECT_EQ(one.InitDataStr, ";OC0=62D0000C;DM3S3$43=..4000;");
    EXPECT_EQ(one.IDNum, 1);
    EXPECT_EQ(one.ObjNum, 1);

    TTOLKInitElement gate(ectSbcgate, 0xFF0000, 0x100000, 0, "*");
    // Three words give three objects, OC0 to OC2. For this class each is written with six digits,
    // without its last byte: $4DD80D00 becomes 4DD80D, where the button above keeps all eight.
    gate.GenerateTxInit(0x4DD80D00, 0x68D00100, 0x5CD00700, 0);
    EXPECT_EQ(gate.InitDataStr, ";OC0=4DD80D;OC1=68D001;OC2=5CD007;DM3S3$83=..8000;");
    EXPECT_EQ(gate.ObjNum, 3);

    TTOLKInitElement none(ectButton4, 0xFF0000, 0x460000, 0, "*");
    // A 0 in first place ends the list at once, even though the second word is given. The init
    // data stays empty and IDNum 0, but CMDIMode still ends up as 3.
    none.GenerateTxInit(0, 0x62D0000C, 0, 0);
    EXPECT_EQ(none.InitDataStr, "");
    EXPECT_EQ(none.IDNum, 0);
    EXPECT_EQ(none.CMDIMode, 3);
    EXPECT_EQ(none.maxVarVerBuild, 0xFFFFu);
}

// ---------------------------------------------------------------- look-up

TEST(InitElementSearch, CandidateOrder) {
    // Rows left by other tests would compete in the search and change the winners, so the list
    // must hold just the five below. Their order matters too, because a later row beats an earlier
    // one of equal rank.
    TTOLKInitElement::ClearInitElements();
    // Rows of family $23 (template / variant / range).
    TTOLKInitElement* plain = TTOLKInitElement::AddByStr("ectRelay8,$FF0000,$230000,$00000405,$000000,$00FFFF");
    TTOLKInitElement* preset2 = TTOLKInitElement::AddByStr("ectRelay8,$FF0000,$230000,$02000405,$000000,$00FFFF");
    TTOLKInitElement* variant5 = TTOLKInitElement::AddByStr("ectRelay8,$FF0000,$230000,$00050405,$050000,$05FFFF");
    // Its own variant is 1, but the range runs up to $05FFFF and so holds words of variant 5 as
    // well.
    TTOLKInitElement* wide2 = TTOLKInitElement::AddByStr("ectRelay8,$FF0000,$230000,$02010405,$000000,$05FFFF");
    // Covers only $0400 to $04FF. Added last, it beats the plain row for $0405, while $0300 falls
    // outside it and goes to the plain row.
    TTOLKInitElement* narrow = TTOLKInitElement::AddByStr("ectRelay8,$FF0000,$230000,$00000400,$000400,$0004FF");

    struct Case { const char* what; int32_t id; uint32_t word; TTOLKInitElement* expected; };
    // The range is tested against the word without its template byte: $02050405 gives $050405,
    // which lies in wide2's range but above the $00FFFF where preset2 ends. For $00060405 no range
    // holds $060405, so the search goes on with the variant dropped, and $0405 finds narrow.
    const Case cases[] = {
        {"template 0, variant 0: the later plain row of the same slot", 0x231234, 0x00000405, narrow},
        {"template 2 in range of both: candidate 1 is the variant match", 0x231234, 0x02000405, preset2},
        {"template 2, variant 5: the template row whose range holds it (candidate 2)", 0x231234, 0x02050405, wide2},
        {"template 7: plain rows (candidate 3)", 0x231234, 0x07000405, narrow},
        {"template 7, variant 5: the variant row in range (candidate 3)", 0x231234, 0x07050405, variant5},
        {"variant 6 no row knows: variant-0 rows by version and build (candidate 4)", 0x231234, 0x00060405, narrow},
        {"variant 6 and template 2: candidate 4 before 5", 0x231234, 0x02060405, preset2},
        {"virtual ID is looked up by its full form", ConvertIDtoVirtual(0x231234), 0x00000300, plain},
    };
    for (const Case& c : cases) {
        // A new parameter for each case, because SearchInit writes the row and class it found back
        // into it; a reused one could pass on an old result.
        TTOLKInitParam param;
        param.ID = c.id;
        param.TempVarVerBuild = c.word;
        EXPECT_EQ(TTOLKInitElement::SearchInit(param, true), c.expected) << c.what;
        EXPECT_EQ(param.InitClass, c.expected) << c.what;
        EXPECT_EQ(param.ElementClassType, ectRelay8) << c.what;
    }
    TTOLKInitParam foreign;
    foreign.ID = ConvertIDtoVirtual(0x2F0000);
    EXPECT_EQ(TTOLKInitElement::SearchInit(foreign, true), nullptr) << "no fallback for a virtual ID";
    // The searches, the failed one included, have added nothing to the list.
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 5);
}

TEST(InitElementSearch, CompatibilityRule) {
    struct Case { int32_t id; uint32_t dbg; bool expected; };
    // The debug word can admit an ID: $408000 passes with $20 but not with 0 or $01, whereas
    // $B21234 is refused even with $20. In families $90 and $91 the border lies between $88FF and
    // $8900. A virtual ID is judged by the ID it stands for, so the one made from $F01234 is
    // refused.
    const Case cases[] = {
        {0x230000, 0, true},   {0xB21234, 0, false},  {0xB21234, 0x20, false}, {0xF11234, 0, false},
        {0xF01234, 0x21, false}, {0xA81234, 0, false}, {0xBB0000, 0, false},  {0xA40000, 0, true},
        {0x408000, 0, false},  {0x408000, 0x20, true}, {0x408000, 0x01, false}, {0x908000, 0, true},
        {0x9088FF, 0, true},   {0x908900, 0, false},  {0x9188FF, 0, true},    {0x918900, 0, false},
        {ConvertIDtoVirtual(0x231234), 0, true},      {ConvertIDtoVirtual(0xF01234), 0, false},
    };
    for (const Case& c : cases) {
        // The rule reads the debug word from the context, so it is set for each case, also where
        // it is 0, to clear the value of the case before.
        Ctx().appSetup.DbgFcnEn = c.dbg;
        EXPECT_EQ(TTOLKInitElement::IdIsRFSysCompatible(c.id), c.expected) << std::hex << c.id << " dbg " << c.dbg;
    }
}

TEST(InitElementSearch, TheProgramsServicesAnswerByTheRule) {
    // Has to come before the port is set: the free function only passes the question to the
    // context's device services, and the same ID is accepted once they are there.
    EXPECT_FALSE(IdIsRFSysCompatible(0x230000)) << "without the program's services nothing is recognised";
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    EXPECT_TRUE(IdIsRFSysCompatible(0x230000));
    EXPECT_FALSE(IdIsRFSysCompatible(0xB21234));
}

TEST(InitElementNames, ClassTypeNamesGroupsAndFilter) {
    EXPECT_EQ(TTOLKInitElement::ElementClassTypeToStr(ectRelay8, false), "ectRelay8");
    EXPECT_EQ(TTOLKInitElement::ElementClassTypeToStr(ectOctin, true), "31=ectOctin");
    // A number without a class name is written bare, without the equals sign.
    EXPECT_EQ(TTOLKInitElement::ElementClassTypeToStr(40, true), "40");
    for (int ect = 0; ect < kElementClassTypeCount; ++ect)
        EXPECT_EQ(TTOLKInitElement::StrToElementClassType(TTOLKInitElement::ElementClassTypeToStr(ect, false)), ect);
    EXPECT_EQ(TTOLKInitElement::StrToElementClassType("ECTDIMM1"), ectDimm1);
    EXPECT_EQ(TTOLKInitElement::GetTypeNameGroup(ectLuvo2), 77);
    EXPECT_EQ(TTOLKInitElement::GetTypeNameGroup(ectDyadAcc), 29);
    EXPECT_EQ(TTOLKInitElement::GetTypeNameGroup(ectUniSens), 1);

    const auto relay = TTOLKInitElement::CreateByStr("ectRelay8,$FF0000,$230000,,,,,, Relay one channel");
    const auto node = TTOLKInitElement::CreateByStr("ectLuvo2,$FF8000,$9C0000,,,,,, Light node");
    struct Case { const char* filter; int relay; int node; };
    // After # the filter is read as leading hex digits of the ID and respects the row's mask: the
    // node covers $9C0000 to $9C7FFF, so #9C7 matches and #9C8 does not. Other filters look for
    // their letters in order but not side by side, ignoring case and spaces: lno is found in Light
    // node, nol is not. Text from the equals sign on is ignored, but with nothing before it the
    // filter matches neither row, unlike an empty one.
    const Case cases[] = {
        {"", 1, 1},        {"#", 1, 1},      {"#9", -1, 1},  {"#2", 1, -1},   {"#23", 1, -1},
        {"#9C8", -1, -1},  {"#9C7", -1, 1},  {"#G", -1, -1}, {"rel", 1, -1},  {"R E L", 1, -1},
        {"lno", -1, 1},    {"nol", -1, -1},  {"rel=xyz", 1, -1}, {"=x", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(relay->CheckFilterStr(c.filter), c.relay) << c.filter;
        EXPECT_EQ(node->CheckFilterStr(c.filter), c.node) << c.filter;
    }
    EXPECT_EQ(relay->GetTypeNameStr(), "Relay one channel");

    // Family names when the row names no type (no family texts in the test's language).
    EXPECT_EQ(TTOLKInitElement::CreateByStr("ectButton4,$FF8000,$4E8000,,,,,,*")->GetTypeNameStr().rfind("(4E8", 0), 0u);
    // Without a type name the ID family is shown, with V and the variant when the word has one:
    // $00050405 gives 23V5.
    EXPECT_EQ(TTOLKInitElement::CreateByStr("ectRelay8,$FF0000,$230000,$00050405")->GetTypeNameStr(), "(23V5)");
    EXPECT_EQ(TTOLKInitElement::CreateByStr("ectRelay8,$FF0000,$230000,,,,,,*")->CheckFilterStr("23"), 1);
    // A type field holding a text key is shown as the language text of that key, not as the key
    // itself.
    EXPECT_EQ(TTOLKInitElement::CreateByStr("ectGlazoRF,$FF000F,$B40003,,,,,,TGlazo/Info/DeviceTypeDef3")
                  ->GetTypeNameStr(),
              LngText(nullptr, "TGlazo/Info/DeviceTypeDef3"));
}

// ---------------------------------------------------------------- row files

class InitElementFiles : public ::testing::Test {
protected:
    // The program looks for its row files relative to this folder, so each test sees only files it
    // has written itself.
    void SetUp() override { Ctx().programFolder = folder.Path().string(); }
    TempFolder folder;
};

TEST_F(InitElementFiles, LinesNeedBothMarkersAndNoApostropheComma) {
    TTOLKInitElement::ClearInitElements();
    // Four of the six lines count. The fourth is passed over because an apostrophe and comma stand
    // inside its text, the fifth because no comment in braces precedes the call. Text before the
    // brace or after the end marker does no harm, and the last line needs no line break.
    TempFolder::WriteFile(folder / "rows.txt",
                          "{a} CreateByStr('ectRelay8,$FF0000,$230000,$00000405,$000000,$00FFFF',true);\r\n"
                          "  garbage before {b} CreateByStr('ectRelay8,$FF0000,$210000',true); // tail\n"
                          "{c} CreateByStr('ectRelay8,$FF0000,$220000',True);\n"
                          "{d} CreateByStr('ectRelay8,$FF0000,$240000,,,,,,*,\"it',s\"',true);\n"
                          "CreateByStr('ectRelay8,$FF0000,$250000',true);\n"
                          "{e} CreateByStr('ectRelay8,$FF0000,$260000,,,,,, N\xE1zev',true);");
    EXPECT_EQ(TTOLKInitElement::FillInitElementsFromFile(folder / "rows.txt"), 4);
    ASSERT_EQ(TTOLKInitElement::InitElementCount(), 4);
    const TTOLKInitElement* first = TTOLKInitElement::FirstInitElement();
    EXPECT_EQ(first->IDbits, 0x230000);
    EXPECT_EQ(first->maxVarVerBuild, 0xFFFFu);
    // Dalsi links to the next row, so the list keeps the order of the file.
    EXPECT_EQ(first->Dalsi->IDbits, 0x210000);
    EXPECT_EQ(first->Dalsi->Dalsi->IDbits, 0x220000) << "the end marker in any case";
    // The single byte $E1 becomes the two UTF-8 bytes $C3 $A1.
    EXPECT_EQ(TTOLKInitElement::LastInitElement()->TypeName, " N\xC3\xA1zev") << "read in the system code page";
}

TEST_F(InitElementFiles, DeveloperRowTextReadsBackFromARowFile) {
    TTOLKInitElement::ClearInitElements();
    auto row = TTOLKInitElement::CreateByStr(
        "ectLuvo2,$FE9000,$9E1000,$02010119,$000000,$01FFFF,$00040404,$9E0000/$00000200, Own name,\"P2: x\",pic");
    // The reader has to return these 1500 characters whole, wherever GetCodeStr cuts them into
    // source lines.
    row->InitDataStr = ";DM3S3$A3=..A000;" + std::string(1500, 'A') + ";";
    // The braces in the pattern are needed: the reader takes a call only when a comment in braces
    // stands before it.
    TempFolder::WriteFile(folder / "rows.txt", row->GetCodeStr("{%D %T %P %F}", true) + "\r\n");
    ASSERT_EQ(TTOLKInitElement::FillInitElementsFromFile(folder / "rows.txt"), 1);
    const TTOLKInitElement* back = TTOLKInitElement::FirstInitElement();
    // The source form holds the row's text fields, so one comparison covers them together.
    EXPECT_EQ(back->GetCodeStr("", false), row->GetCodeStr("", false));
    EXPECT_EQ(back->InitDataStr, row->InitDataStr);
}

TEST_F(InitElementFiles, ProgramFileReplacesABuiltInRowAndNamesAreLoaded) {
    struct NameListPort final : IDeviceServicesPort {
        int32_t LoadDeviceNameList(const std::string& FileName) override {
            loaded.push_back(FileName);
            return 0;
        }
        std::vector<std::string> loaded;
    };
    auto port = std::make_unique<NameListPort>();
    // Taken before the move, since the context owns the port afterwards and the local pointer is
    // empty.
    NameListPort& names = *port;
    Ctx().SetDeviceServicesPort(std::move(port));

    TTOLKInitElement::FillInitElements();
    // The built-in rows alone, as the folder holds no row file yet.
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 132);
    TTOLKInitParam param;
    param.ID = 0x230010;
    param.TempVarVerBuild = 0x405;
    const TTOLKInitElement* builtIn = TTOLKInitElement::SearchInit(param, false);
    ASSERT_NE(builtIn, nullptr);

    TempFolder::WriteFile(folder / "RFDevices.Inits",
                          "{x} CreateByStr('ectRelay8,$FF0000,$230000,$00000405,$000000,$00FFFF,$00010101,,"
                          " Mine,\"\",,;OC0=01;',true);\n");
    TTOLKInitElement::FillInitElements();
    // One more than before and not twice as many: each fill starts a new list, and the file's row
    // is appended while the built-in one stays. It wins the search below because it is the later
    // of two rows for the same slot.
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 133);
    const TTOLKInitElement* replaced = TTOLKInitElement::SearchInit(param, false);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetTypeNameStr(), "Mine");
    EXPECT_EQ(replaced, TTOLKInitElement::LastInitElement());
    // One load for each of the two fills.
    EXPECT_EQ(names.loaded, (std::vector<std::string>{"local", "local"}));
}

TEST_F(InitElementFiles, UnreadableRowFileKeepsTheBuiltInRows) {
    // A folder with the name of the row file: the path exists but cannot be read as a file.
    std::filesystem::create_directories(folder / "RFDevices.Inits");
    // Makes sure the program does find the path; otherwise the count below would only repeat the
    // case without a file.
    ASSERT_FALSE(TTOLKInitElement::GetInitFileName(1, true).empty());
    TTOLKInitElement::FillInitElements();
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 132);
}

TEST_F(InitElementFiles, DeveloperFileOnlyBelowAPaExeFolder) {
    // Number 0 is the developer file, 1 the program's own file, and 2 names none. With true as
    // second argument a path is returned only if it exists, which is why file 1 has a name at
    // first and none two lines later.
    EXPECT_EQ(TTOLKInitElement::GetInitFileName(0, false), "");
    EXPECT_EQ(TTOLKInitElement::GetInitFileName(2, false), "");
    EXPECT_EQ(TTOLKInitElement::GetInitFileName(1, false), folder / "RFDevices.Inits");
    EXPECT_EQ(TTOLKInitElement::GetInitFileName(1, true), "");

    Ctx().programFolder = (folder.Path() / "PA" / "EXE" / "bin").string();
    // The developer file is found by replacing EXE and what follows it in the program folder with
    // Z9CORE.
    const std::string developer = folder / "PA/Z9CORE/TOLKDevices.Inits";
    EXPECT_EQ(TTOLKInitElement::GetInitFileName(0, false), developer);
    TempFolder::WriteFile(developer, "{x} CreateByStr('ectRelay8,$FF0000,$2F0000,$00000400,,,,,*',true);\n"
                                     "{y} CreateByStr('ectRelay8,$FF0000,$2F0000,$00000400,,,,,*',true);\n");
    TTOLKInitElement::FillInitElements();
    // 132 built-in rows and both rows of the file: equal rows are not merged.
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 134);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
