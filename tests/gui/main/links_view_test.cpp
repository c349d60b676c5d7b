// The links page lists the records of the receiver selected in the outputs tree.
#include "gui/main/links_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <memory>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/link_action_rules.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/links_view_rules.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/main_window_sections.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/links_popup_menu.h"
#include "gui/main/main_form.h"
#include "gui/main/middle_pages.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Walks the whole tree in its own order and compares data pointers, so it finds a node by
// identity, not by address or caption. It returns null when the item is not listed, so callers
// assert the result before they use it.
TTreeNode* NodeOf(TDeviceTree& tree, const TEIOClass* data) {
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (n->Data() == data) return n;
    return nullptr;
}

// A 64-block link memory in rx holding one read link from tx's first channel.
void GiveOneReadLink(TTOLKElement& rx, TTOLKElement& tx) {
    // The memory is 64 blocks of 16 bytes. All start as 0xFF and only the first is then cleared
    // and filled in, so the page must count one used block of 64.
    rx.MemTx.Mem.assign(64 * 16, 0xFF);
    rx.MemTx.Length = 64 * 16;
    auto& m = rx.MemTx.Mem;
    std::fill(m.begin(), m.begin() + 16, uint8_t{0});
    // The sender's ID goes in with its highest byte first: an ID of 0xBC0001 would be stored as
    // 0xBC, 0x00, 0x01.
    const int32_t txID = tx.ObjectOfIndex(0)->ID;
    m[0] = static_cast<uint8_t>(txID >> 16);
    m[1] = static_cast<uint8_t>(txID >> 8);
    m[2] = static_cast<uint8_t>(txID);
    m[3] = 0x82;
    m[7] = 0x01;
    // The bytes must be complete before this call, because the record list is brought up to date
    // from them and the next line dereferences its first entry. The state is set afterwards so
    // that it holds whatever the update left there.
    rx.UpdateTxRecMem(-2, 0);
    rx.FirstTxRec()->State = trsREAD;
}

// The main window as a user first sees it, with the device services the links page asks.
std::unique_ptr<TMainForm> ShownMainForm() {
    // The context takes ownership of the services. They are installed before the window is
    // constructed, so whatever asks for them from then on finds them.
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    auto form = std::make_unique<TMainForm>();
    form->resize(1000, 640);
    form->show();
    // Lets the pending show and layout events run, since the tests go on to check visibility and
    // use row positions.
    QApplication::processEvents();
    return form;
}

// Goes from project data to the screen: two devices are added straight to the project, the
// receiver is selected on the links page, and the grid and the usage bar must then reflect its
// link memory. Afterwards a flag is toggled on the record itself, without the menu, to check that
// the project learns of it.
TEST(LinksView, SelectingAReceiverFillsTheGridAndAToggleChangesTheProject) {
    const std::unique_ptr<TMainForm> shown = ShownMainForm();
    ASSERT_TRUE(shown->IsBuilt());
    TMainForm& form = *shown;
    TMainWindowCore& core = *form.Core();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* tx = project_builder::AddDevice(project, 0xBC0001, 1);
    TTOLKElement* rx = project_builder::AddDevice(project, 0xBC0011, 2);
    ASSERT_TRUE(tx && rx);
    GiveOneReadLink(*rx, *tx);
    for (TTOLKObject* o = rx->Objects.get(); o; o = o->Next()) o->ObjType = 1;
    // The devices were added behind the window's back, so the trees have to be refreshed before a
    // node can be looked up in them.
    core.RefreshTrees();
    form.MiddlePageControl()->setCurrentWidget(form.MiddlePageControl()->VazbyTab());
    QApplication::processEvents();
    // Confirms that the page switch took effect before the active tree is asked for.
    ASSERT_EQ(core.ViewMode, 2);

    TDeviceTree* right = core.ActiveRightTree();
    ASSERT_NE(right, nullptr);
    TTreeNode* node = NodeOf(*right, rx);
    ASSERT_NE(node, nullptr);
    right->Select(node);
    // Select is called on the tree object, not through a mouse click, so the test runs the
    // selection change handler itself to fill the page.
    core.TreeChangeProcess(&core.RightTreeSetup, true);
    QApplication::processEvents();

    auto* grid = form.findChild<QTableWidget*>("VazbyGrid");
    auto* bar = form.findChild<QProgressBar*>("VazbyUsedProgress");
    ASSERT_TRUE(grid && bar);
    EXPECT_TRUE(grid->isVisible());
    // 1024 bytes at 16 per block give the maximum of 64; the blocks still full of 0xFF do not
    // count as used, which leaves 1.
    EXPECT_EQ(bar->maximum(), 64);
    EXPECT_EQ(bar->value(), 1);
    // Fatal on purpose: without a row, item(0, 0) would be null and the next check would
    // dereference it.
    ASSERT_GE(grid->rowCount(), 1) << "the receiver's record is listed";
    EXPECT_EQ(grid->item(0, 0)->text(), "1");

    // Set to saved first, so that a false value afterwards can only come from the toggle.
    project.iSaved = true;
    VazbyToggleRecordFlag(*rx->FirstTxRec(), TLinksRecordFlag::Locked);
    EXPECT_FALSE(project.iSaved) << "the toggle marks the project changed";
    form.close();
}

// A device taken into the project whose channels are not read yet stands in both trees of the
// links page by itself, its row saying to read it first; the project tree lists its channels.
TEST(LinksView, AnUnreadDeviceIsListedWithTheHintToReadItFirst) {
    const std::unique_ptr<TMainForm> shown = ShownMainForm();
    ASSERT_TRUE(shown->IsBuilt());
    TMainForm& form = *shown;
    TMainWindowCore& core = *form.Core();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* unread = project_builder::AddDevice(project, 0xBC0021, 3);
    ASSERT_NE(unread, nullptr);
    ASSERT_TRUE(unread->IsRCAvailable());
    // Unread has to hold everywhere it is recorded: the link memory, the state of each device
    // memory, the configuration of each channel and the device's own last state. GetMemP may
    // return null for an ID, hence the check in the loop.
    unread->MemTx.Mem.clear();
    unread->MemTx.Length = 0;
    for (int32_t id = 0; id < 16; ++id)
        if (TTOLKMem* m = unread->GetMemP(id)) m->State = 0;
    for (TTOLKObject* o = unread->Objects.get(); o; o = o->Next()) {
        o->MemConfig.clear();
        o->MemConfigState = 0;
    }
    unread->LastElementState = 0;
    // Runs after everything is cleared and before the trees are refreshed, so that they are
    // rebuilt from the unread state.
    unread->TreeCacheUpdate(-1);
    core.RefreshTrees();
    form.MiddlePageControl()->setCurrentWidget(form.MiddlePageControl()->VazbyTab());
    QApplication::processEvents();
    ASSERT_EQ(core.ViewMode, 2);

    // Both trees of the page must pass the same checks; the trace names the one that failed.
    for (const char* name : {"LeftTreeView", "RightTreeView"}) {
        SCOPED_TRACE(name);
        TDeviceTreeView* view = form.findChild<TDeviceTreeView*>(name);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        TTreeNode* node = NodeOf(*view->Model()->Tree(), unread);
        ASSERT_NE(node, nullptr) << "the unread device is listed";
        // On this page the device stands alone without channels, unlike in the project tree
        // checked at the end.
        EXPECT_FALSE(node->HasChildren());
        const QModelIndex index = view->Model()->IndexOf(node);
        // Only the end of the caption is compared, as the hint follows the device's own text.
        EXPECT_TRUE(view->Model()->data(index, Qt::DisplayRole).toString().endsWith("(read the device first)"))
            << view->Model()->data(index, Qt::DisplayRole).toString().toStdString();
        EXPECT_EQ(view->Model()->data(index, Qt::ToolTipRole).toString(), "Memories not read yet: read the device");
        // Resting the mouse on the row shows it.
        const QRect row = view->visualRect(index);
        // The event carries the position twice, in viewport and in screen coordinates. It goes to
        // the viewport because that is where an item view receives its mouse and help events, and
        // sendEvent returns only after it is handled, so the tip can be checked at once.
        QHelpEvent help(QEvent::ToolTip, row.center(), view->viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(view->viewport(), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), "Memories not read yet: read the device");
        // The tooltip is shared by the whole application, so it is dismissed before the next tree
        // is probed.
        QToolTip::hideText();
    }
    TDeviceTreeView* projectView = form.findChild<TDeviceTreeView*>("ProjectTreeView");
    ASSERT_NE(projectView, nullptr);
    // Looks for the first channel object, not the device, so finding it proves that channels are
    // listed here.
    TTreeNode* inProject = NodeOf(*projectView->Model()->Tree(), unread->Objects.get());
    EXPECT_NE(inProject, nullptr) << "the project tree shows its channels";
    form.close();
}

// The real window on the links page: a push button's object selected in the inputs tree, a
// relay with one record from it selected in the outputs tree (its first output marked as the
// link target), and a recorder on the link action port.
class LinksViewWindow : public ::testing::Test {
protected:
    // One call of the link action port with its arguments as passed. The pointers are not owned,
    // and record is null when a new link is asked for.
    struct TCall {
        uint32_t action;
        TEIOClass* input;
        TTOLKTxRec* record;
        TEIOClass* output;
    };

    // Builds the project, opens the links page and selects both ends of the link, in that order,
    // because each step needs the one before. A failed ASSERT here skips the test body but not
    // TearDown.
    void SetUp() override {
        form = ShownMainForm();
        ASSERT_TRUE(form->IsBuilt());
        core = form->Core();
        // The view on its own: each test connects a recording routine when it needs one.
        core->VazbyAkce = {};
        project = TTOLKProjectFile::GetMainProject();
        tx = project_builder::AddDevice(*project, 0x400001, 1);  // a push button
        rx = project_builder::AddDevice(*project, 0xBC0011, 2);  // a relay
        ASSERT_TRUE(tx && rx);
        GiveOneReadLink(*rx, *tx);
        for (TTOLKObject* o = rx->Objects.get(); o; o = o->Next()) {
            o->ObjType = 1;
            // Byte 1 is written next, so a shorter configuration is first grown to two bytes.
            // Channel 0 then gets 0x80 and the others 0.
            if (o->MemConfig.size() < 2) o->MemConfig.resize(2);
            o->MemConfig[1] = static_cast<uint8_t>(o->Index == 0 ? 0x80 : 0);
        }
        core->RefreshTrees();
        form->MiddlePageControl()->setCurrentWidget(form->MiddlePageControl()->VazbyTab());
        QApplication::processEvents();
        ASSERT_EQ(core->ViewMode, 2);
        // Refreshed again now that the links page is current. Nodes are looked up only after this,
        // so none from an earlier build is used.
        core->RefreshTrees();
        // The input is a channel of the sender, while the output selected below is the whole
        // receiver; the tests expect exactly these two pointers in the recorded calls.
        TTreeNode* in = NodeOf(*core->ActiveLeftTree(), tx->ObjectOfIndex(0));
        ASSERT_NE(in, nullptr);
        core->ActiveLeftTree()->Select(in);
        core->TreeChangeProcess(&core->LeftTreeSetup, true);
        QApplication::processEvents();
        TTreeNode* out = NodeOf(*core->ActiveRightTree(), rx);
        ASSERT_NE(out, nullptr);
        core->ActiveRightTree()->Select(out);
        core->TreeChangeProcess(&core->RightTreeSetup, true);
        QApplication::processEvents();
        grid = form->findChild<QTableWidget*>("VazbyGrid");
        popup = form->findChild<TLinksPopupMenu*>("VazbyPopupMenu");
        view = form->findChild<TLinksView*>("VazbyView");
        ASSERT_TRUE(grid && popup && view);
        ASSERT_EQ(grid->rowCount(), 1);
    }

    // Also runs after a SetUp that stopped early, when either pointer may still be null.
    void TearDown() override {
        if (popup) popup->close();
        if (form) form->close();
    }

    void ConnectPort() {
        core->VazbyAkce = [this](uint32_t action, TEIOClass* input, TTOLKTxRec* record, TEIOClass* output) {
            calls.push_back({action, input, record, output});
        };
        // The buttons were set up while no routine was connected, so they are refreshed to take
        // the new one into account.
        view->ToolRefresh(false);
    }

    // Computes the expected flags from the current selection of both trees, so both must have one.
    // A null record asks what is allowed where no record lies.
    int32_t Flags(TTOLKTxRec* record) {
        return GetLinkActionFlags(core->ActiveLeftTree()->Selected()->Data(),
                                  core->ActiveRightTree()->Selected()->Data(), record, false);
    }

    QPoint RowCentre(int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); }
    // A point of the viewport below the data rows.
    QPoint EmptyPart() { return QPoint(RowCentre(0).x(), grid->viewport()->height() - 5); }

    std::unique_ptr<TMainForm> form;
    TMainWindowCore* core = nullptr;
    TTOLKProjectFile* project = nullptr;
    TTOLKElement* tx = nullptr;
    TTOLKElement* rx = nullptr;
    QTableWidget* grid = nullptr;
    TLinksPopupMenu* popup = nullptr;
    TLinksView* view = nullptr;
    std::vector<TCall> calls;
};

TEST_F(LinksViewWindow, RightClickShowsExactlyTheItemsItsFlagsAllow) {
    TTOLKTxRec* rec = rx->FirstTxRec();
    const int32_t flags = Flags(rec);
    ASSERT_TRUE(flags & lafEdit) << LinkActionFlagsToStr(flags);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, RowCentre(0));
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Tag(), flags);
    int shown = 0;
    // Relies on MoveDown being the last item; one added after it would not be checked here.
    for (int i = 0; i <= static_cast<int>(TLinksPopupItem::MoveDown); ++i) {
        const auto item = static_cast<TLinksPopupItem>(i);
        QAction* a = popup->Item(item);
        ASSERT_NE(a, nullptr) << i;
        EXPECT_EQ(a->isVisible(), VazbyPopupItemVisible(item, flags, rec)) << i;
        shown += a->isVisible();
    }
    EXPECT_GT(shown, 3);
    for (QAction* a : popup->findChildren<QAction*>()) {
        if (a->isSeparator()) continue;
        EXPECT_NE(a->text(), "???") << a->objectName().toStdString() << ": a caption key is missing";
    }
    EXPECT_FALSE(popup->Item(TLinksPopupItem::Edit)->isEnabled()) << "no link action routine yet";
    EXPECT_TRUE(popup->Item(TLinksPopupItem::Locked)->isEnabled()) << "the toggles need none";
    EXPECT_FALSE(view->findChild<QPushButton*>("VazbyEditButton")->isEnabled());
    popup->close();

    ConnectPort();
    EXPECT_TRUE(view->findChild<QPushButton*>("VazbyEditButton")->isEnabled());
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, RowCentre(0));
    ASSERT_TRUE(popup->Item(TLinksPopupItem::Edit)->isEnabled());
    // Triggering the item must reach the port exactly once, with the action, the selected ends and
    // the record under the click.
    popup->Item(TLinksPopupItem::Edit)->trigger();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].action, static_cast<uint32_t>(lafEdit));
    EXPECT_EQ(calls[0].input, tx->ObjectOfIndex(0));
    EXPECT_EQ(calls[0].record, rec);
    EXPECT_EQ(calls[0].output, rx);
}

TEST_F(LinksViewWindow, PopupToggleMarksTheProjectChangedAndKeepsTheRow) {
    project->iSaved = true;
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, RowCentre(0));
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->Item(TLinksPopupItem::Locked)->isChecked());
    popup->Item(TLinksPopupItem::Locked)->trigger();
    TTOLKTxRec* rec = rx->FirstTxRec();
    EXPECT_TRUE(rec->GetLocked());
    EXPECT_EQ(rec->State, trsEDIT);
    EXPECT_FALSE(project->iSaved);
    EXPECT_EQ(grid->currentRow(), 0);
    popup->close();
    // The menu is opened a second time because the check mark has to follow the record's new flag.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, RowCentre(0));
    EXPECT_TRUE(popup->Item(TLinksPopupItem::Locked)->isChecked());
}

TEST_F(LinksViewWindow, DropsFromTheInputsTree) {
    ConnectPort();
    auto* leftView = form->findChild<TDeviceTreeView*>("LeftTreeView");
    auto* rightView = form->findChild<TDeviceTreeView*>("RightTreeView");
    ASSERT_TRUE(leftView && rightView);
    // The last two arguments are the Shift key and whether this is the drop itself or only a drag
    // over.
    EXPECT_FALSE(view->DragDrop(*grid, rightView, RowCentre(0), false, false)) << "the outputs tree is no source";
    EXPECT_FALSE(view->DragDrop(*grid, grid, RowCentre(0), false, false));
    ASSERT_TRUE(view->DragDrop(*grid, leftView, RowCentre(0), false, false));
    EXPECT_TRUE(calls.empty()) << "a drag over does nothing";

    const int32_t emptyFlags = Flags(nullptr);
    ASSERT_TRUE(emptyFlags & lafNewTx) << LinkActionFlagsToStr(emptyFlags);
    ASSERT_TRUE(view->DragDrop(*grid, leftView, EmptyPart(), false, true));
    ASSERT_EQ(calls.size(), 1u) << "an empty part creates the link at once";
    EXPECT_EQ(calls[0].action, static_cast<uint32_t>(lafNewTx));
    EXPECT_EQ(calls[0].record, nullptr);
    EXPECT_EQ(calls[0].input, tx->ObjectOfIndex(0));
    EXPECT_EQ(calls[0].output, rx);
    EXPECT_FALSE(popup->isVisible());

    const int32_t recFlags = Flags(rx->FirstTxRec());
    // The wider mask adds 0x6000000, bits 25 and 26. The record must allow at least one of them,
    // or the menu would get the same tag with and without Shift.
    ASSERT_NE(recFlags & 0x67E0000, recFlags & 0x7E0000) << "Shift must matter here: " << LinkActionFlagsToStr(recFlags);
    ASSERT_TRUE(view->DragDrop(*grid, leftView, RowCentre(0), false, true));
    EXPECT_TRUE(popup->isVisible()) << "a record under the drop opens the menu";
    EXPECT_EQ(popup->Tag(), recFlags & 0x7E0000);
    popup->close();
    ASSERT_TRUE(view->DragDrop(*grid, leftView, RowCentre(0), true, true));
    EXPECT_EQ(popup->Tag(), recFlags & 0x67E0000) << "Shift adds retransmission and priority";
    popup->close();
    // Still the one call from the empty part: opening the menu over a record performs no action by
    // itself.
    EXPECT_EQ(calls.size(), 1u);
}

// Tries the key three times: with Ctrl but no transceiver, with the transceiver but no Ctrl, and
// with both. Only the last may change the state.
TEST_F(LinksViewWindow, CtrlWWritesAnEditedRecordOnlyWithTheTransceiverReady) {
    TTOLKTxRec* rec = rx->FirstTxRec();
    rec->State = trsEDIT;
    grid->setFocus();
    grid->selectRow(0);
    core->RFInterfaceReady = false;
    QTest::keyClick(grid, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(rec->State, trsEDIT);
    core->RFInterfaceReady = true;
    QTest::keyClick(grid, Qt::Key_W);
    EXPECT_EQ(rec->State, trsEDIT) << "W alone writes nothing";
    QTest::keyClick(grid, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(rec->State, trsTOWR) << "the record is marked for writing";
    core->RFInterfaceReady = false;
}

}  // namespace

namespace {

TEST_F(LinksViewWindow, ColumnWidthsGoToTheSettingsAndAHiddenColumnKeepsItsWidth) {
    TMainWindowLayout layout;
    layout.VazbyGrid = {30, 111, 112, 113, 114};
    layout.VazbyZpetGridWidth = {31, 121, 122, 123, 124, 125};
    view->ApplyWidths(layout);
    EXPECT_EQ(grid->columnWidth(2), 112);
    auto* zpet = form->findChild<QTableWidget*>("VazbyZpetGrid");
    ASSERT_NE(zpet, nullptr);
    zpet->setColumnHidden(1, true);
    // A fresh layout, so the values checked below can only come from StoreWidths.
    TMainWindowLayout stored;
    view->StoreWidths(stored);
    EXPECT_EQ(stored.VazbyGrid[1], 111);
    // Qt reports a width of 0 for a hidden column, so the 121 applied above is stored as 0, while
    // its visible neighbour keeps 122.
    EXPECT_EQ(stored.VazbyZpetGrid[1], 0) << "a hidden column counts as narrowed";
    EXPECT_EQ(stored.VazbyZpetGrid[2], 122);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
