// Ctrl+F over a tree opens the quick search; a chosen result selects its node as the tree stands.
#include "gui/main/quick_search_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_form.h"
#include "gui/main/tree_panels.h"
#include "gui/main/tree_tool_panel.h"
#include "tests/support/project_builder.h"

namespace VORNA_UNITY_ID {

namespace {

class QuickSearchPanelTest : public testing::Test {
protected:
    void SetUp() override {
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->IsBuilt());
        form->resize(1000, 640);
        form->show();
        QApplication::processEvents();
        TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
        first = project_builder::AddDevice(project, 0xBC0001, 1);
        second = project_builder::AddDevice(project, 0xBC0011, 2);
        ASSERT_TRUE(first && second);
        form->Core()->RefreshTrees();
        form->Core()->ProjectTreeSetup.NodeCmd(50, nullptr);
        projectView = form->LeftTreesPanel()->Tree("ProjectTreeView");
        ASSERT_NE(projectView, nullptr);
    }
    void TearDown() override {
        if (form) form->close();
        form.reset();
    }
    TQuickSearchPanel* OpenPanel() {
        projectView->setFocus();
        // The tree's search tool button (33), where Ctrl+F in the tree leads too.
        TTreeToolPanel& tools = *form->LeftTreesPanel()->TopPanel();
        if (tools.OnToolClick) tools.OnToolClick(1033);
        QApplication::processEvents();
        return form->findChild<TQuickSearchPanel*>("TreeSearchPanel");
    }

    std::unique_ptr<TMainForm> form;
    TTOLKElement* first = nullptr;
    TTOLKElement* second = nullptr;
    TDeviceTreeView* projectView = nullptr;
};

TEST_F(QuickSearchPanelTest, CtrlFTwoWordsAndEnterSelectTheDevice) {
    TQuickSearchPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    QTest::keyClicks(panel->Edit(), "[bc00 11]");
    // The device and, where a channel carries the device's ID, that channel.
    int deviceRow = -1;
    for (int i = 0; i < panel->Search().ResultCount(); ++i)
        if (panel->Search().Result(i).Data == second) deviceRow = i;
    ASSERT_GE(deviceRow, 0);
    EXPECT_LE(panel->Search().ResultCount(), 2);
    panel->List()->setCurrentRow(deviceRow);
    panel->Edit()->setFocus();
    EXPECT_TRUE(panel->List()->isVisible());
    EXPECT_TRUE(panel->StatusBar()->text().startsWith("Found ")) << panel->StatusBar()->text().toStdString();

    // The same text in another case does not refilter.
    EXPECT_FALSE(const_cast<TQuickSearch&>(panel->Search()).Filter("[BC00 11]"));

    // The tree is rebuilt under the open panel: the device is still found.
    form->Core()->RebuildTree(projectView->Tree());
    QTest::keyClick(panel->Edit(), Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_NE(projectView->Tree()->Selected(), nullptr);
    EXPECT_EQ(projectView->Tree()->Selected()->Data(), second);
    EXPECT_EQ(form->Core()->TreeEventLocked, 2);
}

TEST_F(QuickSearchPanelTest, NoResultHidesTheListAndTheFocusLossClosesAfterTwoTicks) {
    // The window's own refresh timer ticks the panel too; on a loaded machine it would count a
    // tick between ours, so here only the test ticks.
    form->Core()->TickSteps.TreeSearchPanelTick = nullptr;
    TQuickSearchPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->Edit(), "nothing like this");
    EXPECT_EQ(panel->Search().ResultCount(), 0);
    EXPECT_FALSE(panel->List()->isVisible());
    EXPECT_TRUE(panel->StatusBar()->text().startsWith("Found 0 of "));
    projectView->setFocus();
    QApplication::processEvents();
    panel->Tick();
    panel->Tick();
    EXPECT_TRUE(panel->isVisible());
    panel->Tick();
    EXPECT_FALSE(panel->isVisible());
}

// Keys meant for the search never rename a device. Ctrl+F in the tree, a text that finds
// nothing and Return: the panel stays over the tree's first rows with the text, its line marked
// as the search by the search's picture; the tree opens no editor and every name stays. Typed
// into the tree itself, the same keys and F2 open no editor either.
TEST_F(QuickSearchPanelTest, KeysMeantForTheSearchRenameNoDevice) {
    form->Core()->TickSteps.TreeSearchPanelTick = nullptr;
    const auto names = [this] {
        return std::vector<std::string>{first->Nazev(-1, false, false, false), second->Nazev(-1, false, false, false)};
    };
    const std::vector<std::string> before = names();
    // An item editor is a line edit within the view.
    const auto editing = [this] { return !projectView->findChildren<QLineEdit*>().isEmpty(); };
    projectView->setFocus();
    TDeviceTree& tree = *projectView->Tree();
    for (TTreeNode* node = tree.GetFirstNode(); node; node = node->GetNext())
        if (node->Data() == first) tree.Select(node);
    ASSERT_NE(tree.Selected(), nullptr);

    // A refresh step enables the tree's tools, the search that Ctrl+F clicks among them.
    form->Core()->RefreshTimerTimer();
    QTest::keyClick(projectView, Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    auto* panel = form->findChild<TQuickSearchPanel*>("TreeSearchPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible()) << "Ctrl+F opens the search";
    QWidget* typedInto = QApplication::focusWidget();
    ASSERT_EQ(typedInto, panel->Edit());
    QTest::keyClicks(typedInto, "240101");
    QTest::keyClick(typedInto, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(panel->Search().ResultCount(), 0);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Edit()->text(), "240101");
    const auto* picture = panel->findChild<QLabel*>("TreeSearchPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible() && !picture->pixmap().isNull()) << "the line shows the search's picture";
    EXPECT_FALSE(editing());
    EXPECT_EQ(names(), before);

    QTest::keyClick(panel->Edit(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(projectView->hasFocus());
    QTest::keyClicks(projectView, "240101");
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(projectView, key);
        QApplication::processEvents();
        EXPECT_FALSE(editing()) << key;
    }
    EXPECT_EQ(names(), before);
}

TEST_F(QuickSearchPanelTest, TwentyFiveResultsShowTenRowsAndUpFromTheSecondRowReturnsToTheEdit) {
    form->Core()->TickSteps.TreeSearchPanelTick = nullptr;
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    for (int32_t i = 0; i < 25; ++i) ASSERT_TRUE(project_builder::AddDevice(project, 0xBC0100 + i, 3 + i));
    form->Core()->RefreshTrees();
    form->Core()->ProjectTreeSetup.NodeCmd(50, nullptr);
    TQuickSearchPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->Edit(), "[bc01");
    ASSERT_GE(panel->Search().ResultCount(), 25);
    EXPECT_EQ(panel->List()->count(), panel->Search().ResultCount());
    const int row = panel->List()->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    EXPECT_EQ(panel->List()->viewport()->height() / row, 10) << "ten rows, the rest scrolls";
    EXPECT_TRUE(panel->List()->verticalScrollBar()->isVisible() ||
                panel->List()->verticalScrollBar()->maximum() > 0);

    // Down in the edit moves to the second result and into the list; Up there lands on the
    // first result and, on its release, back in the edit.
    QTest::keyClick(panel->Edit(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(panel->List()->currentRow(), 1);
    ASSERT_TRUE(panel->List()->hasFocus());
    QTest::keyClick(panel->List(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(panel->List()->currentRow(), 0);
    EXPECT_TRUE(panel->Edit()->hasFocus());
    EXPECT_TRUE(panel->isVisible());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
