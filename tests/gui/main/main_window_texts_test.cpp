// The main window's captions come from the language file, at first show and after a forced
// language; the device-copy page's link grids are laid out by their modes.
#include "gui/main/main_window_texts_apply.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>

#include <memory>
#include <string>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tx_rec_display.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "gui/main/tx_rec_grid.h"
#include "tests/support/link_test_devices.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Google Test builds a new fixture object for each test, so every test works on its own window,
// already shown and with its first events handled. That matters because the tests change captions,
// column widths and grid contents.
class MainWindowTextsTest : public testing::Test {
protected:
    MainWindowTextsTest() {
        form.show();
        QApplication::processEvents();
    }
    QAction* Action(const char* name) const { return form.Actions()->Action(name); }
    // The grid is found by its object name, so LogGrid must stay the name of a QTableView in the
    // window. The text is read from the model, which needs no painted header.
    QString LogHeading(int column) const {
        const auto* grid = form.findChild<QTableView*>("LogGrid");
        return grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    TMainForm form;
};

TEST_F(MainWindowTextsTest, EveryControlOfTheTableIsInTheWindow) {
    ASSERT_TRUE(form.IsBuilt());
    // The call returns the names of the controls it could not find. Comparing with an empty list,
    // rather than asking whether it is empty, makes a failure print those names.
    EXPECT_EQ(ApplyMainWindowTexts(form), std::vector<std::string>{}) << "controls named by the table but missing";
    EXPECT_EQ(Action("ToolWrite")->text().toStdString(), LngText(nullptr, "MainMenu/Communication/WriteChanges"));
    // The hint is put together from a translated part and a fixed shortcut, so the expected text
    // is built the same way, down to the five spaces between them.
    EXPECT_EQ(form.findChild<QWidget*>("LeftTreeToolStateButton")->toolTip().toStdString(),
              LngText(nullptr, "TreePanel/StateButton") + "     (F5)");
}

TEST_F(MainWindowTextsTest, FallbackKeysAndDefaultsOfATinyLanguageFile) {
    // This document holds a single text, Write. ToolWrite normally reads WriteChanges, as the test
    // above shows, so here it has to fall back to the Write key.
    Ctx().lngDocument = LanguageDocument::FromText(R"(<?xml version="1.0" encoding="utf-8"?>
<Language code="EN"><MainMenu><Communication><Write>Zapsat</Write></Communication></MainMenu></Language>)");
    ASSERT_NE(Ctx().lngDocument, nullptr);
    form.LngTextsUpdate();
    EXPECT_EQ(Action("ToolWrite")->text(), "Zapsat");
    EXPECT_EQ(Action("pmnuWriteAll")->text(), "Zapsat");
    // Neither menu has a text in this document, so both must show their built-in English defaults
    // instead of an empty title.
    EXPECT_EQ(form.findChild<QMenu*>("TreePopupRouteMenu")->title(), "Route to device");
    EXPECT_EQ(form.findChild<QMenu*>("TreePopupGoTo")->title(), "Show ...");
}

TEST_F(MainWindowTextsTest, ExampleProjectItemFollowsItsFile) {
    TempFolder program;
    Ctx().programFolder = program.Path().string();
    form.LngTextsUpdate();
    // The folder exists but is still empty, so the item has nothing to open and stays hidden.
    EXPECT_FALSE(Action("MenuNapVzor")->isVisible());
    // The content is no real project: the item depends on the file being there, not on what it
    // holds. The menu notices the file only at the next LngTextsUpdate.
    TempFolder::WriteFile(program / "Vzor.z9c", "x");
    form.LngTextsUpdate();
    EXPECT_TRUE(Action("MenuNapVzor")->isVisible());
    EXPECT_FALSE(Action("MenuNapVzorKufr")->isVisible());
}

TEST_F(MainWindowTextsTest, LogHeadingsFollowAForcedLanguage) {
    // First show keeps the fixed headings.
    const char* const fixed[] = {"No.", "Cas Rx", "Delta", "MsgType", "ID"};
    for (int column = 0; column <= 4; ++column) EXPECT_EQ(LogHeading(column), fixed[column]);
    // Kept only to compare addresses. It must not be read after the trigger, because the language
    // change replaces the document.
    const LanguageDocument* before = LngDocument();
    Action("MenuDevLngEN")->trigger();
    // The document was replaced; nothing of the window may read the old one.
    EXPECT_NE(LngDocument(), before);
    // Starts at column 1, because column 0 keeps its fixed heading "No." in every language.
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(LogHeading(column).toStdString(), LngText(nullptr, "LogTab/Col" + std::to_string(column)));
    EXPECT_EQ(LogHeading(0), "No.");
    // The views refresh on the new document.
    form.Core()->RefreshTimerTimer();
    QApplication::processEvents();
    EXPECT_EQ(Action("ToolConnect")->text().toStdString(), LngText(nullptr, "MainMenu/Communication/Connect"));
}

TEST_F(MainWindowTextsTest, ABrokenLanguageFileKeepsTheTextsInUse) {
    TempFolder program;
    // Neither element is closed, so the XML is not well formed and the load must fail. The file
    // sits in lang under the program folder, which is where the English command looks once
    // programFolder points there.
    TempFolder::WriteFile(program / "lang/EN.lng", "<Language code=\"EN\"><MainMenu>");
    Ctx().programFolder = program.Path().string();
    const LanguageDocument* before = LngDocument();
    // The messages are counted before the command, so the check below asks for exactly one new
    // message whatever was shown earlier.
    const size_t shown = TestCtx().messages->shown.size();
    // A menu action, a tab and a grid heading are sampled, since a half-applied language could
    // change one kind of caption and leave the others.
    const QString write = Action("ToolWrite")->text();
    const QString tab = form.findChild<QTabWidget*>("MiddlePageControl")->tabText(0);
    const QString heading = LogHeading(1);
    Action("MenuDevLngEN")->trigger();
    EXPECT_EQ(TestCtx().messages->shown.size(), shown + 1);
    // The same address means that the old document was never swapped out, not merely that an equal
    // one was loaded.
    EXPECT_EQ(LngDocument(), before);
    EXPECT_EQ(Action("ToolWrite")->text(), write);
    EXPECT_EQ(form.findChild<QTabWidget*>("MiddlePageControl")->tabText(0), tab);
    EXPECT_EQ(LogHeading(1), heading);
}

// ---- the device-copy page's link grids ---------------------------------------------------

std::vector<QString> Headings(const TTxRecGrid& grid) {
    // Every column needs a header item, since each text is read without a check for null.
    std::vector<QString> texts;
    for (int c = 0; c < grid.columnCount(); ++c) texts.push_back(grid.horizontalHeaderItem(c)->text());
    return texts;
}

TEST_F(MainWindowTextsTest, DeviceCopyGridsAreLaidOutByTheirModes) {
    TTxRecGrid& in = *form.DevCopyLinksInGrid();
    TTxRecGrid& out = *form.DevCopyLinksOutGrid();
    const QString txObject = QString::fromStdString(LngText(nullptr, "ControlTab/Col1"));
    const QString receiver = QString::fromStdString(LngText(nullptr, "ControlTab/Col5"));
    // The outgoing grid has one column more, the receiver in column 6. The first columns line up,
    // so the transmitter object is column 2 in both grids.
    ASSERT_EQ(in.columnCount(), 6);
    ASSERT_EQ(out.columnCount(), 7);
    EXPECT_EQ(Headings(in)[2], txObject);
    EXPECT_EQ(Headings(out)[2], txObject);
    EXPECT_EQ(Headings(out)[6], receiver);
    EXPECT_EQ(in.columnWidth(4), 300);  // the function column

    // Hiding the transmitter-object column and showing it again brings its width back.
    in.setColumnWidth(2, 180);
    // The added bit 0x200 hides column 2 without removing it, so the later columns keep their
    // numbers. The width runs 180, 0, 180: GridInit has to remember it while the column is hidden.
    in.GridInit(TTOLKTxRecGridSetup::kModeDevCopyIn | 0x200, -1, true, true);
    EXPECT_EQ(in.columnWidth(2), 0);
    in.GridInit(TTOLKTxRecGridSetup::kModeDevCopyIn, -1, true, true);
    EXPECT_EQ(in.columnWidth(2), 180);
}

TEST_F(MainWindowTextsTest, DeviceCopyGridShowsAChainOfDisplays) {
    TTOLKElements& devices = *TTOLKProjectFile::GetMainProject()->Elements;
    TTOLKElement* rx = devices.Add(link_test_devices::Device<TTOLKElement>(0x9A0001, {{0}}));
    // The link memory has room for 64 addresses. Records take 16 each, so those at 16 and 48 have
    // the indexes 1 and 3, which the grid shows as 2 and 4.
    link_test_devices::SetLinkMemory(*rx, 64);
    link_test_devices::PutRecord(*rx, 16, 0x551230, 0x82, 0x01, 0);
    link_test_devices::PutRecord(*rx, 48, 0x551231, 0x82, 0x01, 0);
    rx->UpdateTxRecMem(-2, 0);

    TTxRecGrid& in = *form.DevCopyLinksInGrid();
    auto chain = std::make_unique<TTOLKTxRecDisplay>(rx->GetTxRecByAddr(16, false, nullptr), nullptr);
    chain->Next = std::make_unique<TTOLKTxRecDisplay>(rx->GetTxRecByAddr(48, false, nullptr), nullptr);
    // Taken before the chain is moved into the grid. The display itself does not move, so the
    // pointer stays good until the next GridUpdate replaces the chain.
    TTOLKTxRecDisplay* second = chain->Next.get();
    in.GridUpdate(std::move(chain));
    ASSERT_EQ(in.rowCount(), 2);
    // The header column shows record index + 1 in this grid.
    EXPECT_EQ(in.item(0, 0)->text(), "2");
    EXPECT_EQ(in.item(1, 0)->text(), "4");
    EXPECT_EQ(in.item(1, 2)->text(), "?");  // a transmitter the project does not hold
    // These lookups count the heading as row 0, so grid row 2 is the table's row 1 and holds the
    // second display. Row 0 therefore gives null.
    EXPECT_EQ(in.GetGridTxRecDisplay(2), second);
    EXPECT_EQ(in.GetGridTxRec(2), rx->GetTxRecByAddr(48, false, nullptr));
    EXPECT_EQ(in.GetGridTxRecDisplay(0), nullptr);

    // An empty chain leaves one empty row, and the old displays are no longer handed out.
    in.GridUpdate(nullptr);
    EXPECT_EQ(in.rowCount(), 1);
    // The remaining row is bare: it has no cell items at all, so code reading its cells must
    // expect null.
    EXPECT_EQ(in.item(0, 0), nullptr);
    EXPECT_EQ(in.GetGridTxRecDisplay(1), nullptr);
    EXPECT_EQ(in.GetGridTxRec(1), nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
