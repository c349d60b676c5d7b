// The info and search grids as further columns of the project and search trees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QToolButton>
#include <QToolTip>


#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "core/radio/search_params.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/device_grid_rows.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/main_window_sections.h"
#include "core/workspace/tree_view_steps.h"
#include "core/workspace/view_modes.h"
#include "gui/main/device_grid_columns.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/main_form.h"
#include "gui/main/main_trees.h"
#include "gui/main/search_panel.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/project_builder.h"

namespace VORNA_UNITY_ID {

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

// A relay taken into the shown window's project, with the info view open on it.
TTOLKElement* RelayInTheInfoView(TMainForm& form) {
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* relay = project_builder::AddDevice(project, 0xBC0001, 1);
    if (!relay) return nullptr;
    relay->ZmenaZobrazeni = true;
    form.Core()->RefreshTimerTimer();
    form.Core()->SetViewMode(kViewInfo, 0);
    QApplication::processEvents();
    return relay;
}

TEST(DeviceGridColumns, InfoColumnsBesideTheProjectTreeOnlyInTheInfoView) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(1100, 600);
    form.show();
    TTOLKElement* relay = RelayInTheInfoView(form);
    ASSERT_NE(relay, nullptr);
    TMainWindowCore& core = *form.Core();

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
    TMiddlePages& middle = *form.MiddlePageControl();
    TTreesPanel& left = *form.LeftTreesPanel();
    EXPECT_TRUE(middle.InfoTab()->isAncestorOf(tree)) << "the project tree with its columns fills the info page";
    EXPECT_TRUE(tree->isVisible());
    EXPECT_GT(tree->width(), middle.InfoTab()->width() * 9 / 10);
    EXPECT_GT(tree->columnWidth(0), 100) << "the tree column keeps the panel's width";

    const QPixmap picture = form.grab();
    SaveTestPicture(picture, "main_window_info_grid.png");

    relay->RssiSet(0, -70, Ctx().clock().Now(), relay->ID);
    EXPECT_EQ(row.siblingAtColumn(3).data(TDeviceTreeModel::kGridValueRole).toUInt(), 0u) << "the row is kept";
    QResizeEvent resized(tree->size() - QSize(40, 40), tree->size());
    QApplication::sendEvent(tree, &resized);
    EXPECT_NE(row.siblingAtColumn(3).data(TDeviceTreeModel::kGridValueRole).toUInt(), 0u)
        << "a resize of the window fills the info grid again";

    core.SetViewMode(kViewSearch, 0);
    QApplication::processEvents();
    EXPECT_TRUE(tree->isColumnHidden(1)) << "the info columns belong to the info view";
    EXPECT_FALSE(middle.InfoTab()->isAncestorOf(tree));
    EXPECT_EQ(left.parentWidget()->objectName(), "LeftSplitter") << "back beside the pages";
    EXPECT_TRUE(left.isVisible());
    EXPECT_NEAR(left.width(), core.Layout.LeftTreesPanelWidth, 12) << "with the width it had there";
    core.SetViewMode(kViewInfo, 0);
    QApplication::processEvents();
    EXPECT_TRUE(middle.InfoTab()->isAncestorOf(tree)) << "and into the info page again";
}

TEST(DeviceGridColumns, ColumnWidthsComeFromAndGoBackToTheSettings) {
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(1100, 600);
    form.show();
    QApplication::processEvents();
    TMainWindowCore& core = *form.Core();
    TDeviceTreeView* info = form.LeftTreesPanel()->Tree("ProjectTreeView");
    TDeviceTreeView* search = form.MiddlePageControl()->SearchTreeView();
    const TMainWindowLayout defaults;
    EXPECT_GE(info->columnWidth(1), defaults.InfoGrid[0]) << "the settings file's default of [InfoGrid] ColID";
    EXPECT_EQ(search->columnWidth(4), defaults.SearchGrid[3]);

    core.Layout.InfoGrid[1] = 177;
    core.Layout.SearchGrid[2] = 133;
    core.Layout.InfoGrid[2] = 5;
    form.Trees()->ApplyGridWidths();
    EXPECT_EQ(info->columnWidth(2), 177);
    EXPECT_EQ(search->columnWidth(3), 133);
    const QString heading = info->model()->headerData(3, Qt::Horizontal).toString();
    EXPECT_GT(info->columnWidth(3), info->header()->fontMetrics().horizontalAdvance(heading))
        << "a stored width never cuts the heading";

    info->header()->resizeSection(5, 222);
    search->header()->resizeSection(1, 91);
    EXPECT_EQ(core.Layout.InfoGrid[4], 222) << "the user's width goes back to the settings";
    EXPECT_EQ(core.Layout.SearchGrid[0], 91);
    const int32_t lastKept = core.Layout.InfoGrid[kInfoGridColumns - 1];
    info->header()->resizeSection(kInfoGridColumns, lastKept + 300);
    EXPECT_EQ(core.Layout.InfoGrid[kInfoGridColumns - 1], lastKept) << "the last column stretches with the view";
    core.SetViewMode(kViewSearch, 0);
    QApplication::processEvents();
    EXPECT_EQ(core.Layout.InfoGrid[4], 222) << "hidden columns keep their widths";
}

TEST(DeviceGridColumns, ColumnsOfIdsAndSignalsFitTheirTextInTheGridsFont) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    TTOLKElement* relay = RelayInTheInfoView(form);
    ASSERT_NE(relay, nullptr);
    // Heard directly and at the device, both at full strength: the widest usual signal text.
    relay->RssiSet(0, -40, Ctx().clock().Now(), relay->ID);
    relay->RssiSet(2, -40, Ctx().clock().Now(), relay->ID);
    TMainWindowCore& core = *form.Core();
    core.ViewSteps.InfoGridUpdate();
    TDeviceTreeView* tree = form.LeftTreesPanel()->Tree("ProjectTreeView");
    const QModelIndex row = FindRow(*tree->model(), QString::fromStdString(relay->IDhexStr(15)));
    ASSERT_TRUE(row.isValid());
    const QString signal = row.siblingAtColumn(3).data().toString();
    ASSERT_FALSE(signal.trimmed().isEmpty()) << "the signal cell shows the two values";

    // Even narrower widths from the settings file give way to the texts.
    core.Layout.InfoGrid[0] = 10;
    core.Layout.InfoGrid[2] = 10;
    core.Layout.SearchGrid[0] = 10;
    form.Trees()->ApplyGridWidths();
    const QFontMetrics metrics = tree->fontMetrics();
    EXPECT_GT(tree->columnWidth(1), metrics.horizontalAdvance(row.siblingAtColumn(1).data().toString()));
    EXPECT_GT(tree->columnWidth(3), metrics.horizontalAdvance(signal)) << signal.toStdString();
    EXPECT_GT(tree->columnWidth(3), metrics.horizontalAdvance("      100%;100%;"));
    const TDeviceTreeView* search = form.MiddlePageControl()->SearchTreeView();
    EXPECT_GT(search->columnWidth(1), search->fontMetrics().horizontalAdvance("FFFFFF"));
    EXPECT_EQ(tree->columnWidth(5), core.Layout.InfoGrid[4]) << "a column of names keeps its width";
}

TEST(DeviceGridColumns, HeadingIconsAndCountedRefreshes) {
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    QApplication::processEvents();
    TMainWindowCore& core = *form.Core();
    const QAbstractItemModel& info = *form.LeftTreesPanel()->Tree("ProjectTreeView")->model();
    const QAbstractItemModel& search = *form.MiddlePageControl()->SearchTreeView()->model();
    const auto hasIcon = [](const QAbstractItemModel& model, int column) {
        return !model.headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull();
    };
    for (int c = 1; c <= kInfoGridColumns; ++c)
        EXPECT_EQ(hasIcon(info, c), c == 2 || c == 3 || c == 7) << "info column " << c - 1;
    for (int c = 1; c <= kSearchGridColumns; ++c)
        EXPECT_EQ(hasIcon(search, c), c == 2 || c == 3 || c == 6) << "search column " << c - 1;
    for (int image : {1, 5, 9}) EXPECT_FALSE(GridHeaderIcon(image).isNull()) << image;
    EXPECT_TRUE(GridHeaderIcon(2).isNull());

    const int32_t infoBefore = Ctx().diagCounters[5];
    const int32_t searchBefore = Ctx().diagCounters[8];
    RunViewStep(core.ViewSteps.InfoGridUpdate);
    RunViewStep(core.ViewSteps.SearchGridUpdate);
    EXPECT_EQ(Ctx().diagCounters[5], infoBefore + 1);
    EXPECT_EQ(Ctx().diagCounters[8], searchBefore + 1);
    EXPECT_GE(Ctx().diagCounters[18], 0) << "milliseconds of the last info refresh";
    core.TreeUpdateLocked = 1;
    RunViewStep(core.ViewSteps.InfoGridUpdate);
    EXPECT_EQ(Ctx().diagCounters[5], infoBefore + 1) << "locked tree updates refresh nothing";
    core.TreeUpdateLocked = 0;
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

TEST_F(SearchViewWindow, AHeadingHintShowsAtOnceUnderThePointer) {
    QApplication::processEvents();
    TDeviceTreeView* search = form.MiddlePageControl()->SearchTreeView();
    QHeaderView& header = *search->header();
    ASSERT_TRUE(header.isVisible());
    const auto moveTo = [&header](int section) {
        const QPoint at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2, header.height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, header.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(header.viewport(), &move);
    };
    moveTo(3);
    EXPECT_TRUE(QToolTip::isVisible()) << "no pause before the hint";
    EXPECT_EQ(QToolTip::text().toStdString(), SearchGridHeaderHints()[2]);
    moveTo(5);
    EXPECT_EQ(QToolTip::text().toStdString(), SearchGridHeaderHints()[4]);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(header.viewport(), &leave);
    for (int i = 0; i < 40 && QToolTip::isVisible(); ++i) QTest::qWait(50);
    EXPECT_FALSE(QToolTip::isVisible()) << "gone with the pointer";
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
    SaveTestPicture(picture, "main_window_search.png");

    panel->AddButton()->click();
    EXPECT_TRUE(found->IsInArray(laProject));
    TDeviceTreeView* tree = form.LeftTreesPanel()->Tree("ProjectTreeView");
    const TTreeNode* selected = tree->Tree()->Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(asTTOLKElement(selected->Data(), true), found) << "the project tree selects it";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
