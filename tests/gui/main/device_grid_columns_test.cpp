// The info and search grids as further columns of the project and search trees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "core/radio/search_params.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/device_grid_rows.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/view_modes.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/main_form.h"
#include "gui/main/main_trees.h"
#include "gui/main/search_panel.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"
#include "tests/support/project_builder.h"

namespace {

QModelIndex FindRow(const QAbstractItemModel& model, const QString& idText, const QModelIndex& parent = {}) {
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 1, parent);
        if (i.data().toString() == idText) return i;
        const QModelIndex below = FindRow(model, idText, model.index(r, 0, parent));
        if (below.isValid()) return below;
    }
    return {};
}

TEST(DeviceGridColumns, InfoColumnsBesideTheProjectTreeOnlyInTheInfoView) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(1100, 600);
    form.show();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* relay = project_builder::AddDevice(project, 0xBC0001, 1);
    ASSERT_NE(relay, nullptr);
    relay->ZmenaZobrazeni = true;
    TMainWindowCore& core = *form.Core();
    core.RefreshTimerTimer();
    core.SetViewMode(kViewInfo, 0);
    QApplication::processEvents();

    TDeviceTreeView* tree = form.LeftTreesPanel()->Tree("ProjectTreeView");
    const QAbstractItemModel& model = *tree->model();
    ASSERT_EQ(model.columnCount(), 1 + kInfoGridColumns);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString().toStdString(), InfoGridHeadings()[0]);
    const QString id = QString::fromStdString(relay->IDhexStr(15));
    const QModelIndex row = FindRow(model, id);
    ASSERT_TRUE(row.isValid()) << "the device's row carries its ID beside its node";
    EXPECT_EQ(row.siblingAtColumn(4).data().toString().toStdString(), relay->Nazev(63, false, false, false));
    EXPECT_FALSE(tree->isColumnHidden(1));
    EXPECT_FALSE(tree->isHeaderHidden());

    const QPixmap picture = form.grab();
    const char* folder = std::getenv("VORNA_PICTURES");
    picture.save((folder ? QString(folder) : QDir::tempPath()) + "/main_window_info_grid.png");

    relay->RssiSet(0, -70, Ctx().clock().Now(), relay->ID);
    EXPECT_EQ(row.siblingAtColumn(3).data(TDeviceTreeModel::kGridValueRole).toUInt(), 0u) << "the row is kept";
    QResizeEvent resized(tree->size() - QSize(40, 40), tree->size());
    QApplication::sendEvent(tree, &resized);
    EXPECT_NE(row.siblingAtColumn(3).data(TDeviceTreeModel::kGridValueRole).toUInt(), 0u)
        << "a resize of the window fills the info grid again";

    core.SetViewMode(kViewSearch, 0);
    QApplication::processEvents();
    EXPECT_TRUE(tree->isColumnHidden(1)) << "the info columns belong to the info view";
}

// A shown main window in the search view with one device found (not in the project).
class SearchViewWindow : public testing::Test {
protected:
    void SetUp() override {
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        ASSERT_TRUE(form.IsBuilt());
        form.resize(1100, 600);
        form.show();
        found = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0x3A0007, 2);
        ASSERT_NE(found, nullptr);
        found->ArrayIdent = laSearch100;
        form.Core()->SetViewMode(kViewSearch, 0);
    }
    TMainForm form;
    TTOLKElement* found = nullptr;
};

TEST_F(SearchViewWindow, SearchColumnsFollowTheSearchTree) {
    TMainWindowCore& core = *form.Core();
    QApplication::processEvents();

    TDeviceTreeView* tree = form.MiddlePageControl()->SearchTreeView();
    const QAbstractItemModel& model = *tree->model();
    ASSERT_EQ(model.columnCount(), 1 + kSearchGridColumns);
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty()) << "header hints";
    const QModelIndex row = FindRow(model, QString::fromStdString(found->IDhexStr(31)));
    ASSERT_TRUE(row.isValid());

    found->RssiSet(0, -70, Ctx().clock().Now(), found->ID);
    EXPECT_EQ(row.siblingAtColumn(3).data(TDeviceTreeModel::kGridValueRole).toUInt(), 0u) << "the row is kept";
    RunViewStep(core.ViewSteps.SearchGridUpdate);
    EXPECT_NE(row.siblingAtColumn(3).data(TDeviceTreeModel::kGridValueRole).toUInt(), 0u) << "refilled";
}

TEST_F(SearchViewWindow, AProjectChangeStopsTheSearchAndLeavesNoRowOfTheOldProject) {
    TMainWindowCore& core = *form.Core();
    TTOLKElement* kept = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0002, 1);
    ASSERT_NE(kept, nullptr);
    kept->ZmenaZobrazeni = true;
    core.RefreshTimerTimer();
    QApplication::processEvents();
    TDeviceTreeView* search = form.MiddlePageControl()->SearchTreeView();
    TDeviceTreeView* project = form.LeftTreesPanel()->Tree("ProjectTreeView");
    ASSERT_TRUE(FindRow(*search->model(), QString::fromStdString(found->IDhexStr(31))).isValid());
    ASSERT_TRUE(FindRow(*project->model(), QString::fromStdString(kept->IDhexStr(15))).isValid());
    TSearchParams& running = core.SnifferKernel->SearchSetup;
    running.SearchRoundCount = 5;
    running.SearchRound = 2;

    core.ViewsDetach(true, false);
    EXPECT_EQ(running.SearchRoundCount, 2) << "the search ends with the round under way";
    EXPECT_EQ(search->model()->rowCount(), 0);
    EXPECT_FALSE(FindRow(*project->model(), QString::fromStdString(kept->IDhexStr(15))).isValid());
    core.ViewsAttach(false, false);
}

TEST_F(SearchViewWindow, ATreeNodeDroppedOnTheSearchAreaBecomesItsRepeater) {
    TMainWindowCore& core = *form.Core();
    TTOLKElement* first = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0002, 1);
    TTOLKElement* second = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0003, 1);
    ASSERT_TRUE(first && second);
    first->ZmenaZobrazeni = second->ZmenaZobrazeni = true;
    core.RefreshTimerTimer();
    QApplication::processEvents();
    TSearchPanel& panel = *form.Trees()->SearchPanel();
    TDeviceTreeView* project = form.LeftTreesPanel()->Tree("ProjectTreeView");
    TDeviceTreeView* search = form.MiddlePageControl()->SearchTreeView();
    const auto select = [](TDeviceTreeView* tree, const TTOLKElement* device, const std::string& id) {
        tree->setCurrentIndex(FindRow(*tree->model(), QString::fromStdString(id)).siblingAtColumn(0));
        ASSERT_EQ(asTTOLKElement(tree->Tree()->Selected()->Data(), true), device);
    };

    select(project, first, first->IDhexStr(15));
    EXPECT_TRUE(panel.RouteDrop(project, false, false)) << "a drag over is accepted";
    EXPECT_EQ(core.SearchRoute.GetRouteID(0, 0), 0) << "but changes nothing";
    EXPECT_TRUE(panel.RouteDrop(project, false, true));
    select(search, found, found->IDhexStr(31));
    EXPECT_TRUE(panel.RouteDrop(search, true, true)) << "Shift appends";
    EXPECT_EQ(core.SearchRoute.GetRouteID(0, 0), first->ID);
    EXPECT_EQ(core.SearchRoute.GetRouteID(1, 0), found->ID);
    select(project, second, second->IDhexStr(15));
    EXPECT_TRUE(panel.RouteDrop(project, false, true)) << "without Shift the route starts anew";
    EXPECT_EQ(core.SearchRoute.GetRouteID(0, 0), second->ID);
    EXPECT_EQ(core.SearchRoute.GetRouteID(1, 0), 0);
    EXPECT_FALSE(panel.RouteDrop(&panel, false, true)) << "only tree nodes are taken";
}

TEST_F(SearchViewWindow, AClickOnAGridCellSelectsTheNodeAndAHeadingDoubleClickFitsItsColumn) {
    QApplication::processEvents();
    TDeviceTreeView* search = form.MiddlePageControl()->SearchTreeView();
    const QModelIndex note = FindRow(*search->model(), QString::fromStdString(found->IDhexStr(31))).siblingAtColumn(4);
    ASSERT_TRUE(note.isValid());
    search->scrollTo(note);
    const QRect cell = search->visualRect(note);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(search->viewport(), Qt::LeftButton, {}, cell.center());
    const TTreeNode* selected = search->Tree()->Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(asTTOLKElement(selected->Data(), true), found);

    search->setColumnWidth(2, 4);
    emit search->header()->sectionDoubleClicked(2);
    EXPECT_GT(search->columnWidth(2), 4);
}

TEST_F(SearchViewWindow, TheAddButtonTakesAFoundDeviceIntoTheProject) {
    TMainWindowCore& core = *form.Core();
    TSearchPanel* panel = form.Trees()->SearchPanel();
    ASSERT_NE(panel, nullptr);
    core.RefreshTimerTimer();
    QApplication::processEvents();
    EXPECT_TRUE(panel->FindButton()->isVisible());
    EXPECT_FALSE(panel->FindButton()->isEnabled()) << "offline";
    EXPECT_FALSE(panel->StopButton()->isVisible());
    EXPECT_FALSE(panel->RouteEdit()->text().isEmpty());

    TDeviceTreeView* search = form.MiddlePageControl()->SearchTreeView();
    const QModelIndex row = FindRow(*search->model(), QString::fromStdString(found->IDhexStr(31)));
    ASSERT_TRUE(row.isValid());
    search->setCurrentIndex(row.siblingAtColumn(0));
    core.RefreshTimerTimer();
    EXPECT_TRUE(panel->AddButton()->isEnabled());

    const QPixmap picture = form.grab();
    const char* folder = std::getenv("VORNA_PICTURES");
    picture.save((folder ? QString(folder) : QDir::tempPath()) + "/main_window_search.png");

    panel->AddButton()->click();
    EXPECT_TRUE(found->IsInArray(laProject));
    TDeviceTreeView* tree = form.LeftTreesPanel()->Tree("ProjectTreeView");
    const TTreeNode* selected = tree->Tree()->Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(asTTOLKElement(selected->Data(), true), found) << "the project tree selects it";
}

}  // namespace
