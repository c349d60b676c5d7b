/*
 * Tests the view behind the configuration record editor: the rows it builds from a record list,
 * the usage and warning texts, and the commands given on a row. The view works on a list and a
 * device owned by the fixture; CfgRecInfoUpdate turns the list into rows as the mode asks, and has
 * to run again after a change for the rows to follow. The last part covers GetOrAddCfgRec, which
 * finds a record or adds it and, when memory is short, asks the user and opens the editor to free
 * some. A fake editor and prepared answers play the user there.
 */
#include "core/setup/cfg_rec_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "core/setup/cfg_rec_editor.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;

// Holds just the texts these tests compare. The % marks are filled in by the code under test, so
// the texts expected below are these with numbers in place.
constexpr const char* kLanguage = R"(<?xml version="1.0" encoding="utf-8"?>
<Language code="EN">
  <Base><Config><CfgRec>
    <BtnCleanHint>Clean</BtnCleanHint><BtnDeleteHint>Delete</BtnDeleteHint>
    <DataSizeBytes>(%B bytes)</DataSizeBytes><DataSizeRows>(%r rows)</DataSizeRows>
    <UsedMemSize>Used %p</UsedMemSize><FreeMemSize>Free %p%r</FreeMemSize>
    <CfgRecWarning1>Free space needed:</CfgRecWarning1>
    <MemFullTitle>Memory full</MemFullTitle><MemFullCaption>No room.</MemFullCaption>
    <MemFullQuery>Free some?</MemFullQuery>
  </CfgRec></Config></Base>
  <Regli><Config><Curve1N>Curve 1 N</Curve1N><Curve1L>Curve 1 L</Curve1L></Config></Regli>
  <Light><Config><LightCorr><TabName>Correction</TabName></LightCorr></Config></Light>
</Language>)";

// A record of that type and whole length (header length 1) appended to the list.
TTOLKCfgRecord* AddRecord(Head& list, int32_t type, int32_t length) {
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, type, 100);
    // The length given is that of the whole record, so the length byte and the one header byte are
    // taken off to get the data size.
    EXPECT_TRUE(r->SetRecType(type, false, 1, length - 2));
    return r;
}

// Packs both numbers into one, so a whole list compares in one line: 102 is type 1, index 2. This
// stays unambiguous while indexes are below 100.
std::vector<int32_t> TypesAndIndexes(const Head& list) {
    std::vector<int32_t> all;
    for (TTOLKCfgRecord* r = list.get(); r; r = r->Next()) all.push_back(r->GetRecType() * 100 + r->Index);
    return all;
}

class CfgRecUI : public testing::Test {
protected:
    void SetUp() override {
        Ctx().lngDocument = LanguageDocument::FromText(kLanguage);
        device.MemConfig.Mem.assign(100, 0);
    }

    // 100 bytes: a 12-byte type-0 record and two 20-byte curve records.
    void BuildSample() {
        // Together 52 bytes: 12 + 20 + 20.
        AddRecord(list, 0, 12);
        AddRecord(list, 1, 20);
        AddRecord(list, 1, 20);
    }

    // The mode is set before the rows are built because captions and offered commands follow from
    // it. Changing the mode alone leaves the old rows in place.
    void Bind(int32_t mode) {
        ui.iMode = mode;
        ui.SetCfgRec(&list, &device);
        ui.CfgRecInfoUpdate(0);
    }

    TTOLKElement device;
    Head list;
    // Holds pointers to the list and the device, so it is declared after them and destroyed before
    // them.
    TTOLKCfgRecUI ui;
};

TEST_F(CfgRecUI, UsageOfTheUserPartIsRoundedUp) {
    BuildSample();
    Bind(0);
    // 100 bytes less 10 for markers and 12 for the type 0 record, which does not count as the
    // user's.
    EXPECT_EQ(ui.CfgMemUserSize, 78);
    EXPECT_EQ(ui.CfgMemUserUsed, 40);
    // 40 of 78 is 51.3 %, rounded up to 52; one curve record is 20 of 78, 25.6 %, shown as 26. The
    // rows can therefore add up to more or less than the total.
    EXPECT_EQ(ui.UsedPercent(), 52);
    ASSERT_EQ(ui.iCRI.size(), 3u);
    // -1 marks a row without a share, as the type 0 record lies outside the user part.
    EXPECT_EQ(ui.iCRI[0].UsagePerc, -1);
    EXPECT_EQ(ui.iCRI[1].UsagePerc, 26);
    EXPECT_EQ(ui.iCRI[2].UsagePerc, 26);
    // Free for a new record's data: 100 - 10 markers - 1 byte behind them - 52 - 2 = 35 bytes on a
    // device that counts in bytes.
    EXPECT_EQ(ui.CfgMemUserFree, 37);
    EXPECT_EQ(ui.UsageLabelText(), "Used 52 %\rFree 48 % (35 bytes)");
    EXPECT_EQ(ui.iCRI[1].Caption[0], "1-1");
}

TEST_F(CfgRecUI, MemoryWithoutUserPartShowsFullAndNoFreeLine) {
    // With 10 bytes the markers take everything, so the user part is empty and a share of it
    // cannot be computed. The view reports 100 % and drops the free line.
    for (int32_t size : {10, 0}) {
        device.MemConfig.Mem.assign(static_cast<size_t>(size), 0);
        TTOLKCfgRecUI fresh;
        AddRecord(list, 1, 4);
        fresh.SetCfgRec(&list, &device);
        fresh.CfgRecInfoUpdate(0);
        EXPECT_EQ(fresh.UsedPercent(), 100) << size;
        EXPECT_EQ(fresh.UsageLabelText(), "Used 100 %") << size;
        EXPECT_EQ(fresh.iCRI[0].UsagePerc, -1);
    }
}

TEST_F(CfgRecUI, CurveRowsOfALightRegulator) {
    BuildSample();
    TTOLKCfgRecord* last = list->Next()->Next();
    // The data is emptied before Bind, since the captions and commands are worked out when the
    // rows are built.
    last->SetDataLen(0);
    Bind(crmLRxx | crmEditCrv);
    const TTOLKCfgRecInfo& first = ui.iCRI[1];
    const TTOLKCfgRecInfo& lastRow = ui.iCRI[2];
    // A row of a curve is 4 bytes; the 18 data bytes hold 4 whole rows and the remaining 2 are not
    // counted. The curve number comes from the record, which is why the second one reads "Curve 2"
    // though the language text says 1.
    EXPECT_EQ(first.Caption[0], "Curve 1 N / Curve 1 L (4 rows)");
    EXPECT_EQ(first.Cmd[0], criCmdEdit);
    EXPECT_EQ(first.Cmd[1], criCmdClean);
    EXPECT_EQ(first.Hint[1], "Clean");
    EXPECT_EQ(lastRow.Caption[0], "Curve 2 N / Curve 2 L (0 rows)");
    // Delete is offered for the last curve record once it is empty. A record with data is offered
    // cleaning first.
    EXPECT_EQ(lastRow.Cmd[1], criCmdDel);
    EXPECT_EQ(lastRow.ImageResStr[1], "BTN_CANCEL");

    // The same last record with data is cleaned, not deleted; without curve editing no edit.
    last->SetDataLen(4);
    Bind(crmLRxx);
    EXPECT_EQ(ui.iCRI[2].Cmd[1], criCmdClean);
    EXPECT_EQ(ui.iCRI[2].Cmd[0], criCmdNone);
}

TEST_F(CfgRecUI, CorrectionAndOtherRows) {
    AddRecord(list, 2, 10);
    AddRecord(list, 2, 10);
    AddRecord(list, 3, 10);
    Bind(crmLRxx);
    EXPECT_EQ(ui.iCRI[0].Caption[0], "Correction (2 rows)");
    EXPECT_EQ(ui.iCRI[0].Cmd[1], criCmdNone);
    // The last correction record can be deleted while it still holds data, unlike a curve; the one
    // before it offers nothing, so the indexes stay without gaps.
    EXPECT_EQ(ui.iCRI[1].Cmd[1], criCmdDel);
    EXPECT_EQ(ui.iCRI[2].Caption[0], "3-1");
    EXPECT_EQ(ui.iCRI[2].Cmd[1], criCmdNone);
}

TEST_F(CfgRecUI, CleanKeepsTheRecordAndDeleteRenumbers) {
    AddRecord(list, 1, 20);
    AddRecord(list, 1, 20);
    AddRecord(list, 1, 20);
    Bind(crmLRxx);
    EXPECT_TRUE(ui.CfgRecCommand(0, criCmdClean));
    EXPECT_EQ(list->GetDataLen(), 0);
    EXPECT_EQ(TypesAndIndexes(list), (std::vector<int32_t>{101, 102, 103}));
    // The rows are rebuilt after the first command so that the next one starts from the current
    // list.
    ui.CfgRecInfoUpdate(0);
    EXPECT_TRUE(ui.CfgRecCommand(1, criCmdDel));
    // Deleting the middle record moves the third up to index 2; the numbers follow the place in
    // the list and do not stay with a record.
    EXPECT_EQ(TypesAndIndexes(list), (std::vector<int32_t>{101, 102}));
    EXPECT_TRUE(ui.ChangeCfgMem);
}

TEST_F(CfgRecUI, CommandsReachTheRecordOfTheRowWhateverIndexItKeeps) {
    // An empty record before it: counting the stored records numbers the second one 1.
    TTOLKCfgRecord* empty = AddRecord(list, 3, 10);
    // With no header and no data only the length byte is left, so iRecLen is 1 and Analyse passes
    // the record over when numbering.
    empty->SetRecType(3, false, 0, 0);
    TTOLKCfgRecord* second = AddRecord(list, 3, 10);
    TTOLKCfgRecord::Analyse(list, &device, 0, 0);
    ASSERT_EQ(second->Index, 1);
    Bind(0);
    // The view counts every record of the type, so it shows 2 where the record itself keeps index
    // 1. The command must therefore go by the row's record and not look one up by either number.
    EXPECT_EQ(ui.iCRI[1].Caption[0], "3-2");
    EXPECT_TRUE(ui.CfgRecCommand(1, criCmdClean));
    EXPECT_EQ(second->GetDataLen(), 0);
    EXPECT_EQ(empty->iRecLen, 1);
}

TEST_F(CfgRecUI, CommandsOnAVanishedRecordOrWithoutEffectChangeNothing) {
    AddRecord(list, 1, 20);
    Bind(crmLRxx | crmEditCrv);
    EXPECT_FALSE(ui.CfgRecCommand(0, criCmdNone));
    EXPECT_FALSE(ui.CfgRecCommand(0, criCmdAdd));
    EXPECT_FALSE(ui.CfgRecCommand(5, criCmdDel));
    TTOLKCfgRecord* only = list.get();
    // The row still stands for the deleted record. The command has to find out that it is no
    // longer in the list before touching it.
    TTOLKCfgRecord::DeleteRec(list, only);
    EXPECT_FALSE(ui.CfgRecCommand(0, criCmdDel));
    EXPECT_FALSE(ui.ChangeCfgMem);
}

TEST_F(CfgRecUI, EditOpensTheCurveOfTheRecordAndCountsOnlyAWrittenCurve) {
    AddRecord(list, 1, 20);
    AddRecord(list, 1, 20);
    Bind(crmLRxx | crmEditCrv);
    std::vector<int32_t> params;
    int32_t answer = 0;
    // Stands in for the curve editor: it notes the curve number it is given and returns the
    // prepared answer, where 0 means that nothing was written.
    ui.EditCurve = [&](TTOLKElement* prvek, Head& head, int32_t param) {
        EXPECT_EQ(prvek, &device);
        EXPECT_EQ(&head, &list);
        params.push_back(param);
        return answer;
    };
    EXPECT_FALSE(ui.CfgRecCommand(1, criCmdEdit));
    EXPECT_FALSE(ui.ChangeCfgMem);
    answer = 1;
    EXPECT_TRUE(ui.CfgRecCommand(1, criCmdEdit));
    // Each record holds two curves, so record 2 starts at curve (2 - 1) * 2 = 2. Both calls ask
    // for the same one.
    EXPECT_EQ(params, (std::vector<int32_t>{2, 2}));
    // Only light regulators edit curves.
    ui.iMode = 0;
    EXPECT_FALSE(ui.CfgRecCommand(0, criCmdEdit));
}

TEST_F(CfgRecUI, HiddenTypesAndTheNumberingOfShownRows) {
    AddRecord(list, 0, 12);
    AddRecord(list, 3, 10);
    AddRecord(list, 7, 6);
    AddRecord(list, 3, 10);
    Bind(0);
    std::vector<int32_t> tags;
    for (const TTOLKCfgRecInfo& row : ui.iCRI) tags.push_back(row.TagIndex);
    // Types 0 and 7 are hidden and get -1, and the shown rows are numbered from 0 without gaps.
    // RowOfTagIndex goes the other way: shown row 1 is row 3 of the list.
    EXPECT_EQ(tags, (std::vector<int32_t>{-1, 0, -1, 1}));
    EXPECT_EQ(ui.RowOfTagIndex(1), 3);
    EXPECT_EQ(ui.RowOfTagIndex(2), -1);
    ui.showAllRec = true;
    ui.CfgRecInfoUpdate(0);
    tags.clear();
    for (const TTOLKCfgRecInfo& row : ui.iCRI) tags.push_back(row.TagIndex);
    EXPECT_EQ(tags, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(ui.iCRI[0].Caption[0], "DEVICE DEFINE");
    EXPECT_EQ(ui.iCRI[2].Caption[0], "MEM_CONSIST");
}

TEST_F(CfgRecUI, EmptyListHasNoRows) {
    AddRecord(list, 3, 10);
    Bind(0);
    // The rows built by Bind describe records that are now gone, so the update must drop them.
    list.reset();
    EXPECT_EQ(ui.CfgRecInfoUpdate(0), 0);
    EXPECT_TRUE(ui.iCRI.empty());
}

TEST_F(CfgRecUI, TextsByNumber) {
    EXPECT_EQ(TTOLKCfgRecUI::getText(101, 12, "> "), "> (12 bytes)");
    EXPECT_EQ(TTOLKCfgRecUI::getText(102, 12, "> "), "> (3 rows)");
    EXPECT_EQ(TTOLKCfgRecUI::getText(55, 12, "> "), "> ");
    // Number 0 drops even the prefix, while an unknown number such as 55 returns the prefix alone.
    EXPECT_EQ(TTOLKCfgRecUI::getText(0, 12, "> "), "");
    // Sizes: rows on regulators and dimmers for free space, curves and tables; bytes elsewhere for free space only.
    ui.iMode = crmDIMM2;
    EXPECT_EQ(ui.getDataLenStr(2, 8, ""), "(2 rows)");
    EXPECT_EQ(ui.getDataLenStr(3, 8, ""), "");
    EXPECT_EQ(ui.getDataLenStr(0, 8, ""), "");
    ui.iMode = 0;
    EXPECT_EQ(ui.getDataLenStr(-1, 8, ""), "(8 bytes)");
    EXPECT_EQ(ui.getDataLenStr(1, 8, ""), "");
}

TEST_F(CfgRecUI, RequestCarriesTheFullSize) {
    BuildSample();
    // The mode has seven bits for the size, so 200 arrives there as 72; iRqFreeSize carries the
    // full number beside it and wins unless it is -1.
    ui.iMode = (1 << crmWarningShift) | ((200 & 0x7F) << crmRqFreeSizeShift);
    ui.iRqFreeSize = 200;
    ui.SetCfgRec(&list, &device);
    ui.CfgRecInfoUpdate(0);
    EXPECT_TRUE(ui.WarningUpdate());
    EXPECT_EQ(ui.RqFreeSize(), 200);
    // 200 of the 78 user bytes is 256.4 %, cut to 256, whereas usage is rounded up. The byte count
    // leaves out the new record's own 2 bytes.
    EXPECT_EQ(ui.WarningString, "Free space needed:\r256 %  (198 bytes)");
    // Without the full size the mode's seven bits count.
    ui.iRqFreeSize = -1;
    ui.iMode = (1 << crmWarningShift) | (46 << crmRqFreeSizeShift);
    ui.WarningUpdate();
    EXPECT_EQ(ui.WarningString, "Free space needed:\r58 %  (44 bytes)");
    ui.iMode = 3 << crmWarningShift;
    EXPECT_TRUE(ui.WarningUpdate());
    // A warning type without a text of its own shows its number, so the call still returns true.
    EXPECT_EQ(ui.WarningString, "?3?");
    ui.iMode = 0;
    EXPECT_FALSE(ui.WarningUpdate());
}

// ---- opening the editor, and asking for room ----

class FakeEditor final : public ICfgRecEditorPort {
public:
    bool ShowCfgRecEditor(TTOLKElement*, Head& list, int32_t Mode, int32_t RqFreeSize) override {
        modes.push_back(Mode);
        sizes.push_back(RqFreeSize);
        // Lets a test change the list while the editor is "open", as a user would. When it is not
        // set, the editor closes with nothing freed.
        if (onShow) onShow(list);
        return true;
    }
    std::vector<int32_t> modes;
    std::vector<int32_t> sizes;
    std::function<void(Head&)> onShow;
};

class GetOrAdd : public CfgRecUI {
protected:
    // 100 bytes: 11 for encoding, 79 in two records of type 3, 10 free.
    void FillMemory() {
        AddRecord(list, 3, 50);
        AddRecord(list, 3, 29);
    }
    FakeEditor editor;
};

TEST_F(GetOrAdd, EmptyListOrNoDeviceOpensNothing) {
    EXPECT_FALSE(ShowCfgRecEditor(editor, &device, list, 0));
    AddRecord(list, 3, 10);
    EXPECT_FALSE(ShowCfgRecEditor(editor, nullptr, list, 0));
    EXPECT_TRUE(editor.modes.empty());
    EXPECT_TRUE(ShowCfgRecEditor(editor, &device, list, crmLRxx));
    // The curve edit bit is added by ShowCfgRecEditor for light regulators; the caller passed only
    // crmLRxx.
    EXPECT_EQ(editor.modes, (std::vector<int32_t>{crmLRxx | crmEditCrv}));
}

TEST_F(GetOrAdd, FoundOrAddedWithoutAsking) {
    FillMemory();
    // The last argument packs three bytes: length, index and type. 0x000203 asks for type 3, index
    // 2, and 0x080102 for type 2, index 1, with 8 bytes if it must be added, which fits into the
    // 10 free.
    EXPECT_EQ(GetOrAddCfgRec(editor, &device, list, 0, 0x000203), list->Next());
    TTOLKCfgRecord* added = GetOrAddCfgRec(editor, &device, list, 0, 0x080102);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->iRecLen, 8);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

TEST_F(GetOrAdd, DecliningLeavesTheListAsItWas) {
    FillMemory();
    TestCtx().messages->answers = {mrNo};
    // 0x2E is 46 bytes against 10 free, so the user is asked before anything is changed.
    EXPECT_EQ(GetOrAddCfgRec(editor, &device, list, 0, 0x2E0102), nullptr);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "No room.\rFree some?");
    EXPECT_EQ(TestCtx().messages->shown[0].caption, "Memory full");
    EXPECT_TRUE(editor.modes.empty());
    EXPECT_EQ(TypesAndIndexes(list), (std::vector<int32_t>{301, 302}));
}

TEST_F(GetOrAdd, FreeingRoomInTheEditorAddsTheRecord) {
    FillMemory();
    TestCtx().messages->answers = {mrYes};
    editor.onShow = [](Head& head) {
        TTOLKCfgRecord* first = head.get();
        TTOLKCfgRecord::DeleteRec(head, first);  // 50 bytes freed
    };
    // Deleting the first record raises the free space from 10 to 60 bytes, enough for 46, so the
    // record is added without a second question.
    TTOLKCfgRecord* added = GetOrAddCfgRec(editor, &device, list, crmLRxx | 0x5000, 0x2E0102);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetRecType(), 2);
    EXPECT_EQ(added->Index, 1);
    EXPECT_EQ(added->iRecLen, 46);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    // Warning type 1 replaces the caller's, the curve edit bit follows the regulator bit.
    EXPECT_EQ(editor.modes, (std::vector<int32_t>{crmLRxx | crmEditCrv | 0x1000 | (46 << 24)}));
    EXPECT_EQ(editor.sizes, (std::vector<int32_t>{46}));
}

TEST_F(GetOrAdd, LargeRequestIsNotCutToSevenBits) {
    device.MemConfig.Mem.assign(300, 0);
    AddRecord(list, 3, 200);
    TestCtx().messages->answers = {mrYes, mrNo};
    // 300 - 11 - 200 leaves 89 bytes free, too few for 200. The editor frees nothing, so the
    // question comes again until the second answer declines; without that "no" it would be asked
    // on.
    EXPECT_EQ(GetOrAddCfgRec(editor, &device, list, 0, 0xC80102), nullptr);
    EXPECT_EQ(editor.sizes, (std::vector<int32_t>{200}));
    TTOLKCfgRecUI view;
    view.iMode = editor.modes.at(0);
    view.iRqFreeSize = editor.sizes.at(0);
    EXPECT_EQ(view.RqFreeSize(), 200);
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
