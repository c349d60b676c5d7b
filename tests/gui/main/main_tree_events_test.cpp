// The main window's trees follow the pages, take the user's clicks, tool buttons and drops
// to the window core, and the program's drag-copy cursor is registered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "gui/common/program_cursors.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_form.h"
#include "gui/main/main_trees.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"
#include "gui/main/tree_tool_panel.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// What the trees opened, by name.
class RecordingTreePorts final : public ITreePopupPort, public ITreeToolsPort, public IIdentFormPort {
public:
    explicit RecordingTreePorts(std::vector<std::string>& log) : log_(log) {}
    void PopupTreeMenu() override { log_.push_back("popup"); }
    void ShowQuickSearch(TTOLKTreeSetup& setup) override { log_.push_back("quick search " + std::to_string(setup.TreeIndex)); }
    void ShowIdentForm(TTOLKObject*, int32_t flags) override { log_.push_back("ident " + std::to_string(flags)); }

private:
    // A reference to the fixture's vector, so the separate recorders append to one list and the
    // order of calls across the three ports can be checked. The vector must outlive every
    // recorder.
    std::vector<std::string>& log_;
};

// Shows a real main window over a project with two devices, and swaps the core's outgoing ports
// for recorders so that tests can check what a click or button asked for.
class MainTreeEvents : public testing::Test {
protected:
    void SetUp() override {
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        form = std::make_unique<TMainForm>();
        // A fatal failure in SetUp skips the test body but still runs TearDown, so a window that
        // was not built is not used by any test.
        ASSERT_TRUE(form->IsBuilt());
        form->resize(1000, 640);
        form->show();
        QApplication::processEvents();
        core = form->Core();
        TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
        first = project_builder::AddDevice(project, 0xBC0001, 1);
        second = project_builder::AddDevice(project, 0xBC0011, 2);
        ASSERT_TRUE(first && second);
        // Channels of a known type with a link memory, as read from the devices (the outputs
        // tree lists them).
        for (TTOLKElement* e : {first, second}) {
            e->MemTx.Mem.assign(256, 0xFF);
            e->MemTx.Length = 256;
            // With every channel given the same type, any two of them match, which the drag test
            // requires of its source and target.
            for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->ObjType = 1;
            e->TreeCacheUpdate(-1);
        }
        core->RefreshTrees();
        core->ProjectTreeSetup.NodeCmd(50, nullptr);
        // Each setter takes a unique_ptr, so one recorder cannot serve all three ports; each port
        // gets its own object writing to the shared log.
        core->SetTreePopupPort(std::make_unique<RecordingTreePorts>(opened));
        core->SetTreeToolsPort(std::make_unique<RecordingTreePorts>(opened));
        core->SetIdentFormPort(std::make_unique<RecordingTreePorts>(opened));
        projectView = form->LeftTreesPanel()->Tree("ProjectTreeView");
    }
    void TearDown() override {
        if (form) form->close();
        // Members are destroyed in reverse order, so `opened` would go before `form`. Resetting
        // the form here takes the window down while the log still exists.
        form.reset();
    }
    // The middle of a node's row in the view's viewport.
    QPoint PointOf(TDeviceTreeView& view, const TEIOClass* data) {
        for (TTreeNode* n = view.Tree()->GetFirstNode(); n; n = n->GetNext())
            if (n->Data() == data) {
                // Scrolling moves the rows, so it has to come before the rectangle is read. The
                // point returned holds only until the view scrolls again.
                view.scrollTo(view.IndexOf(n));
                return view.visualRect(view.IndexOf(n)).center();
            }
        // A fatal assertion needs a void function, so a missing node is recorded as a failure and
        // the test goes on with the point (0, 0).
        ADD_FAILURE() << "no node";
        return {};
    }

    std::unique_ptr<TMainForm> form;
    // Borrowed from the form, as nothing here deletes it; not to be used after the form is reset.
    TMainWindowCore* core = nullptr;
    TTOLKElement* first = nullptr;
    TTOLKElement* second = nullptr;
    TDeviceTreeView* projectView = nullptr;
    std::vector<std::string> opened;
};

TEST_F(MainTreeEvents, EachPageShowsItsTrees) {
    TMiddlePages& middle = *form->MiddlePageControl();
    TTreesPanel& left = *form->LeftTreesPanel();
    TTreesPanel& right = *form->RightTreesPanel();
    EXPECT_EQ(core->ViewMode, 1) << "the info page at the first show";
    middle.setCurrentWidget(middle.VazbyTab());
    QApplication::processEvents();
    EXPECT_EQ(core->ViewMode, 2);
    EXPECT_TRUE(left.Tree("LeftTreeView")->isVisible());
    EXPECT_FALSE(left.Tree("ProjectTreeView")->isVisible());
    EXPECT_TRUE(right.isVisible());
    EXPECT_TRUE(right.Tree("RightTreeView")->isVisible());
    EXPECT_FALSE(left.BottomPanel()->isVisible());
    EXPECT_EQ(left.TopPanel()->Tag(), 1100) << "the inputs tree owns the shared panel";
    EXPECT_GT(right.Tree("RightTreeView")->model()->rowCount(), 0) << "the outputs tree is filled";
    CheckPicture(*form, "main_window_links_view.png");

    middle.setCurrentWidget(middle.SearchTab());
    EXPECT_EQ(core->ViewMode, 8);
    EXPECT_TRUE(left.Tree("ProjectTreeView")->isVisible());
    EXPECT_FALSE(right.isVisible());
    // The other direction: here the mode is set in the core and the page control has to follow.
    core->SetViewMode(9, 0);
    EXPECT_EQ(middle.currentWidget(), middle.DosahTab()) << "the page follows the view";
    middle.setCurrentWidget(middle.InfoTab());
    EXPECT_EQ(core->ViewMode, 1);
    EXPECT_EQ(left.TopPanel()->Tag(), 1000);
    QApplication::processEvents();
    // QRect::right() is left + width - 1, so in a parent 1000 pixels wide a page reaching the edge
    // gives 999.
    EXPECT_EQ(middle.geometry().right(), right.parentWidget()->width() - 1) << "the pages take the right panel's place";
    CheckPicture(*form, "main_window_info_view.png");
}

TEST_F(MainTreeEvents, ShiftDragOfAChannelOntoAnotherCopiesItsConfiguration) {
    TTOLKObject* from = first->ObjectOfIndex(0);
    TTOLKObject* to = second->ObjectOfIndex(1);
    ASSERT_TRUE(from && to);
    ASSERT_EQ(from->ObjType, to->ObjType);
    // Source and target differ in the last two bytes, so the final comparison can hold only if the
    // bytes were really copied.
    from->MemConfig = {0x01, 0x80, 0x5A, 0x10};
    from->MemConfigState = 8;
    to->MemConfig = {0x01, 0x80, 0x00, 0x00};
    projectView->setCurrentIndex(projectView->IndexOf(core->ProjectTree.Selected()));
    const QPoint source = PointOf(*projectView, from);
    QTest::mouseClick(projectView->viewport(), Qt::LeftButton, {}, source);
    // DragDecision is given a view and a point but no source node, so the source channel must
    // already be selected.
    ASSERT_EQ(core->ProjectTree.Selected()->Data(), from);
    // Taken only after the click, because finding this row may scroll the view and make the source
    // point stale.
    const QPoint target = PointOf(*projectView, to);

    EXPECT_FALSE(projectView->DragDecision(projectView, target, false)) << "without Shift: no links to copy";
    // Shift stays down across both calls and is released afterwards, so that it does not carry
    // over into later steps.
    QTest::keyPress(form->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(projectView->DragDecision(projectView, target, false));
    // The answer has to be waiting before the call with true, since the question is raised inside
    // it. The calls with false raise none, as the single recorded message shows.
    TestCtx().messages->answers = {mrYes};
    EXPECT_TRUE(projectView->DragDecision(projectView, target, true));
    QTest::keyRelease(form->windowHandle(), Qt::Key_Shift);
    EXPECT_EQ(to->MemConfig, from->MemConfig);
    // The target ends at 16, not at the source's 8: the state is not copied along with the bytes.
    EXPECT_EQ(to->MemConfigState, 16);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // The caption names device and channel on each side: 0xBC0001 with index 0 as source, 0xBC0011
    // with index 1 as target.
    EXPECT_NE(TestCtx().messages->shown[0].caption.find("(BC0001/0 >> BC0011/1)"), std::string::npos);
}

TEST_F(MainTreeEvents, ClicksAndToolButtonsReachTheCore) {
    const QPoint device = PointOf(*projectView, second);
    QTest::mouseClick(projectView->viewport(), Qt::RightButton, {}, device);
    EXPECT_EQ(opened, std::vector<std::string>{"popup"});
    EXPECT_EQ(core->PopupElement, second);
    EXPECT_EQ(core->PopupTreeSetup, &core->ProjectTreeSetup);

    TTreeToolPanel& panel = *form->LeftTreesPanel()->TopPanel();
    ASSERT_TRUE(panel.OnToolClick);
    panel.OnToolClick(1033);
    panel.OnToolClick(1034);
    // The log is not cleared between steps, so the earlier popup still leads the list.
    EXPECT_EQ(opened, (std::vector<std::string>{"popup", "quick search 0", "ident 292"}));

    // A double click on a channel clicks the setup button.
    std::vector<int32_t> clicked;
    // Replacing the handler cuts the core off from the buttons, so the clicks below are only
    // counted.
    panel.OnToolClick = [&clicked](int32_t groupTag) { clicked.push_back(groupTag); };
    const QPoint channel = PointOf(*projectView, second->ObjectOfIndex(0));
    // A plain click comes first, as with a real mouse. The single entry expected below shows that
    // it triggers no button itself.
    QTest::mouseClick(projectView->viewport(), Qt::LeftButton, {}, channel);
    QTest::mouseDClick(projectView->viewport(), Qt::LeftButton, {}, channel);
    EXPECT_EQ(clicked, std::vector<int32_t>{1022});
}

TEST(ProgramCursors, TheDragCopyCursorIsNumberMinus23) {
    const TProgramCursors cursors;
    const QCursor* dragCopy = cursors.Cursor(-23);
    ASSERT_NE(dragCopy, nullptr);
    EXPECT_FALSE(dragCopy->pixmap().isNull());
    EXPECT_EQ(dragCopy->hotSpot(), QPoint(0, 0));
    // A neighbouring number without a cursor gives null, not some default.
    EXPECT_EQ(cursors.Cursor(-22), nullptr);
    // The picture is written only when the variable is set; a normal run leaves no file behind.
    if (const char* folder = std::getenv("VORNA_PICTURES"))
        dragCopy->pixmap().scaled(128, 128).save(QString(folder) + "/drag_copy_cursor.png");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
