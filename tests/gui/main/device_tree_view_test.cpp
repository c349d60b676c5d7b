// The item model and the view over a core device tree.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

#include "core/workspace/tree_tool_panel.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/device_tree_view.h"
#include "tests/core/workspace/tree_test_devices.h"

namespace VORNA_UNITY_ID {

namespace {

using tree_test::NewDevice;
using tree_test::ObjectOf;
using tree_test::ProjectTree;

// Counts the tester's complaints, which it reports as warnings.
class ModelWarnings {
public:
    // The handler is a plain function pointer and cannot carry an object, so the count is static;
    // it starts again at zero here so that an earlier instance's complaints are not carried over.
    ModelWarnings() {
        count_ = 0;
        previous_ = qInstallMessageHandler(&ModelWarnings::Handle);
    }
    ~ModelWarnings() { qInstallMessageHandler(previous_); }
    int Count() const { return count_; }

private:
    // Warnings, criticals and fatals count, debug and info texts do not. ADD_FAILURE does not end
    // the test, so the remaining refreshes still run and one run can show several complaints with
    // their texts.
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            ++count_;
            ADD_FAILURE() << text.toStdString();
        }
    }
    static inline int count_ = 0;
    QtMessageHandler previous_ = nullptr;
};

// The model stays consistent through inserts, removals, renames (order changes), filtering
// in place, a grouping change (reset) and a rebuild after many removals.
TEST(DeviceTreeModel, StaysConsistentThroughEveryKindOfRefresh) {
    // Declared first and so destroyed last: the handler is still in place while the tester, the
    // view and the tree are torn down.
    ModelWarnings warnings;
    ProjectTree t(0x1010);
    TDeviceTreeView view;
    view.Bind(&t.tree);
    // Attached while the tree is still empty, so the tester follows the model from its first
    // insert on. Its warnings go through Qt's message handler and so reach ModelWarnings.
    QAbstractItemModelTester tester(view.Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    view.resize(300, 400);
    view.show();

    std::vector<TTOLKElement*> devices;
    for (int32_t i = 1; i <= 5; ++i) devices.push_back(t.Add(NewDevice(0x9A0000 + i, 2)));
    t.Add(NewDevice(0xBC0001, 1));
    t.Refresh();
    // Six devices under two groups: five IDs begin with 9A, one with BC.
    ASSERT_EQ(view.Model()->rowCount(), 2);
    t.setup.NodeCmd(50, nullptr);
    QApplication::processEvents();

    // Only objects of type 1 pass from here on, so changing an object's ObjType to 2 and
    // refreshing takes its node out.
    t.filter.Enabled = true;
    t.filter.ObjectTypeEnabled = true;
    t.filter.ObjectType[1] = 1;
    devices[1]->Objects->ObjType = 2;
    t.Refresh();  // one object removed
    // Both objects have to go before the device itself does.
    devices[2]->Objects->ObjType = 2;
    ObjectOf(*devices[2], 1)->ObjType = 2;
    t.Refresh();  // a device with its last objects
    // Only the first object comes back, so the device is inserted again with one child instead of
    // two.
    devices[2]->Objects->ObjType = 1;
    t.Refresh();  // back: inserted
    // "!" sorts before digits and letters, which moves the last device to the first row of the
    // first group.
    devices[4]->TreeCacheSetText("!first");
    t.Refresh();  // renamed: the order changes
    EXPECT_EQ(view.Model()->index(0, 0, view.Model()->index(0, 0)).data().toString(), "!first");
    t.Add(NewDevice(0x3A0001, 1));
    t.Refresh();  // a new group
    EXPECT_EQ(view.Model()->rowCount(), 3);
    // With this mask the group level is gone and the devices are the root rows: 5 + 1 + 1 = 7.
    t.setup.SetByHexMask(0x10);
    t.Refresh();  // regrouped: rebuilt
    EXPECT_EQ(view.Model()->rowCount(), 7);
    // No object type is left to pass, so the devices go with their objects.
    t.filter.ObjectType[1] = 0;
    t.Refresh();  // everything filtered out
    EXPECT_EQ(view.Model()->rowCount(), 0);
    QApplication::processEvents();
    EXPECT_EQ(warnings.Count(), 0);
}

// Changes the picture of one object and expects the refresh to find just that node, without a
// layout change or a reset, which would make the view work through all its rows.
TEST(DeviceTreeModel, OneChangedDeviceRepaintsOneRow) {
    ProjectTree t(0x1010);
    TDeviceTreeView view;
    view.Bind(&t.tree);
    TTOLKElement* a = t.Add(NewDevice(0x9A0001, 2));
    t.Add(NewDevice(0x9A0002, 2));
    t.Refresh();
    // The spies start after the first refresh, otherwise the signals of building the tree would be
    // counted too.
    QSignalSpy changed(view.Model(), &QAbstractItemModel::dataChanged);
    QSignalSpy layout(view.Model(), &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(view.Model(), &QAbstractItemModel::modelReset);
    ObjectOf(*a, 1)->TreeCacheSetImage(5, 41, -1);
    t.Refresh();
    ASSERT_EQ(changed.count(), 1);
    // dataChanged carries the top left and the bottom right index; both being the same means one
    // single cell.
    const QModelIndex row = changed.at(0).at(0).toModelIndex();
    EXPECT_EQ(row, changed.at(0).at(1).toModelIndex());
    EXPECT_EQ(view.NodeOf(row)->Data(), ObjectOf(*a, 1));
    EXPECT_EQ(layout.count() + reset.count(), 0);
    EXPECT_FALSE(row.data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST(DeviceTreeView, SelectionExpansionAndScrollingGoBothWays) {
    ProjectTree t(0x1010);
    TDeviceTreeView view;
    view.Bind(&t.tree);
    // At 18 pixels a row, at most six whole rows fit into 120 pixels, so the 21 rows of the group
    // and its devices need scrolling.
    view.resize(300, 120);
    for (int32_t i = 1; i <= 20; ++i) t.Add(NewDevice(0x9A0000 + i, 2));
    t.Refresh();
    view.show();
    QApplication::processEvents();
    TTreeNode* group = t.tree.Root(0);

    // From the core to the view.
    t.setup.NodeCmd(51, group->Item(3));
    // The command has to open the group as well, or item 3 would be current in the view without
    // being seen.
    EXPECT_TRUE(view.isExpanded(view.IndexOf(group)));
    EXPECT_TRUE(view.isExpanded(view.IndexOf(group->Item(3))));
    EXPECT_EQ(view.NodeOf(view.currentIndex()), group->Item(3));
    // Scrolling to item 10 leaves the selection on item 3; it moves only with the search below,
    // whose last argument is true.
    t.tree.SetTopItem(group->Item(10));
    QApplication::processEvents();
    EXPECT_EQ(view.NodeOf(view.indexAt(QPoint(1, 1))), group->Item(10));
    EXPECT_EQ(t.setup.SearchNodeByXY(1, 1, true), group->Item(10));
    EXPECT_EQ(t.tree.Selected(), group->Item(10));

    // From the view to the core.
    view.collapse(view.IndexOf(group->Item(3)));
    // Collapsing in the view has to reach the core's node, which keeps its own expanded state.
    EXPECT_FALSE(group->Item(3)->Expanded());
    view.setCurrentIndex(view.IndexOf(group->Item(5)));
    EXPECT_EQ(t.tree.Selected(), group->Item(5));
    // The first row is the group itself, not its first device.
    view.scrollToTop();
    QApplication::processEvents();
    EXPECT_EQ(t.tree.TopItem(), group);

    // Deleting the selected node leaves no selection behind.
    t.filter.Enabled = true;
    // The FC filter is on with no entry set, so no device passes and the selected item 5 is
    // deleted. Selected() must then be null and not a pointer to the freed node.
    t.filter.FCEnabled = true;
    t.Refresh();
    EXPECT_EQ(t.tree.Selected(), nullptr);
    EXPECT_EQ(view.Model()->rowCount(), 0);
}

// Every row keeps the trees' height of 18 pixels: after a rebuild (a project reopened, a new
// grouping) and after filtering, also when the first row has no picture.
TEST(DeviceTreeView, RowsStayEighteenPixelsHighThroughRebuildsAndFilters) {
    ProjectTree t(0x1010);
    TDeviceTreeView view;
    view.Bind(&t.tree);
    view.resize(300, 300);
    view.show();
    for (int32_t i = 1; i <= 4; ++i) t.Add(NewDevice(0x9A0000 + i, 2));
    t.Refresh();
    // Measures the root rows, which need no expanding to have a rectangle. Pending events run
    // first, so that the layout after the change is done before the heights are read.
    const auto heights = [&view] {
        QApplication::processEvents();
        std::vector<int> h;
        for (int row = 0; row < view.Model()->rowCount(); ++row)
            h.push_back(view.visualRect(view.Model()->index(row, 0)).height());
        return h;
    };
    // The steps build on one another: each change starts from the tree, the mask and the filter
    // that the step before it left.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"as built", [] {}},
        {"regrouped: rebuilt", [&] { t.setup.SetByHexMask(0x10); t.Refresh(); }},
        {"a first row without a picture", [&] {
             // The devices are root rows since the previous step, so this takes the picture from
             // the first row's device; setting the same mask again then rebuilds the tree with
             // that row on top.
             t.tree.Root(0)->Data()->TreeCacheSetImage(-1, -1, -1);
             t.setup.SetByHexMask(0x10);
             t.Refresh();
         }},
        {"filtered", [&] {
             t.filter.Enabled = true;
             t.filter.FCEnabled = true;
             // FC is indexed by the first byte of the ID: 0x9A0001 to 0x9A0004 all pass, so there
             // are rows left to measure.
             t.filter.FC[0x9A] = 1;
             t.Refresh();
         }},
        {"bound again, as for another project", [&] { view.Bind(&t.tree); }},
    };
    for (const auto& step : steps) {
        step.change();
        const std::vector<int> h = heights();
        // Without rows the loop below would check nothing and pass.
        ASSERT_FALSE(h.empty()) << step.what;
        for (int height : h) EXPECT_EQ(height, TDeviceTreeView::kRowHeight) << step.what;
    }
}

// A tool key is reported once it is released, with the shift state it was pressed with.
TEST(DeviceTreeView, ToolKeysActOnRelease) {
    TDeviceTree tree;
    TDeviceTreeView view;
    view.Bind(&tree);
    std::vector<std::pair<int32_t, uint32_t>> keys;
    // Asks about the key alone, with no shift state, so R is a tool key with or without Ctrl.
    view.IsToolKey = [](int32_t key, uint32_t) { return TTOLKTreeSetup::ttpShortcutCheck(key, 0); };
    view.OnToolKey = [&keys](int32_t key, uint32_t shift) { keys.emplace_back(key, shift); };
    QTest::keyClick(&view, Qt::Key_F5);
    QTest::keyClick(&view, Qt::Key_Space, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Down);
    // Ctrl let go before R: still Ctrl+R, as held at the press.
    QTest::keyPress(&view, Qt::Key_R, Qt::ControlModifier);
    // At R's release Ctrl is no longer held, so the shift state has to be remembered from the
    // press.
    QTest::keyRelease(&view, Qt::Key_Control, Qt::NoModifier);
    QTest::keyRelease(&view, Qt::Key_R, Qt::NoModifier);
    // A plain R afterwards is no shortcut's key any more.
    QTest::keyClick(&view, Qt::Key_R);
    // Six strokes give five entries, as Down is no tool key. The last has shift 0: the Ctrl
    // remembered for the stroke before must not stick to the next one.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {
        {vkF5, 0}, {vkSpace, ssShift}, {vkR, ssCtrl}, {vkR, ssCtrl}, {vkR, 0}};
    EXPECT_EQ(keys, expected);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
