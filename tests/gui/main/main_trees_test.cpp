// The main window shows the project's devices in its trees and drives their tool panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/main_form.h"
#include "gui/main/tree_panels.h"
#include "gui/main/tree_tool_panel.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/project_builder.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(MainTrees, TheProjectTreeShowsTheDevicesGroupedByType) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(900, 600);
    form.show();
    QApplication::processEvents();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    const struct {
        int32_t id;
        const char* name;
    } devices[] = {{0xBC0001, "Hall lights"}, {0xBC0002, "Kitchen relay"}, {0x3A0001, "Living room dimmer"}};
    for (const auto& d : devices) {
        TTOLKElement* e = project_builder::AddDevice(project, d.id, 1);
        ASSERT_NE(e, nullptr);
        // Named as an installer would; the changed device is redrawn at the next refresh.
        std::fill(e->MemOBJName.Mem.begin(), e->MemOBJName.Mem.end(), 0);
        e->NastavNazev(-1, d.name);
        e->ZmenaZobrazeni = true;
    }
    // The trees group devices by type, as the settings give them when the window starts.
    form.Core()->ProjectTreeSetup.SetByHexMask(0x1010);
    form.Core()->RefreshTimerTimer();

    TDeviceTreeView* tree = form.LeftTreesPanel()->Tree("ProjectTreeView");
    const QAbstractItemModel& model = *tree->model();
    ASSERT_EQ(model.rowCount(), 2) << "one group per device type";
    // The groups stand in the order of their type names.
    const bool dimmersFirst = model.index(0, 0, model.index(0, 0)).data().toString().contains("Living room dimmer");
    const QModelIndex dimmers = model.index(dimmersFirst ? 0 : 1, 0);
    const QModelIndex relays = model.index(dimmersFirst ? 1 : 0, 0);
    EXPECT_EQ(model.rowCount(dimmers), 1);
    EXPECT_EQ(model.rowCount(relays), 2);
    EXPECT_GT(model.rowCount(model.index(0, 0, relays)), 0) << "the channels below each device";
    EXPECT_FALSE(dimmers.data().toString().isEmpty());
    EXPECT_FALSE(model.index(0, 0, relays).data().toString().isEmpty());

    // The project tree owns the left panel: its buttons follow the selection.
    TTreeToolPanel& panel = *form.LeftTreesPanel()->TopPanel();
    EXPECT_EQ(panel.Tag(), 1000);
    EXPECT_FALSE(panel.Button(21)->isEnabled()) << "nothing selected";
    form.Core()->ProjectTreeSetup.NodeCmd(50, nullptr);
    tree->setCurrentIndex(model.index(0, 0, model.index(0, 0, relays)));
    form.Core()->RefreshTimerTimer();
    EXPECT_TRUE(panel.Button(21)->isEnabled());
    EXPECT_TRUE(panel.Button(22)->isEnabled());
    QApplication::processEvents();

    const QPixmap picture = form.grab();
    EXPECT_FALSE(picture.isNull());
    SaveTestPicture(picture, "main_window_trees.png");

    // F5 on a channel clicks the state button.
    std::vector<int32_t> clicked;
    panel.OnToolClick = [&clicked](int32_t groupTag) { clicked.push_back(groupTag); };
    QSignalSpy stateClicks(panel.Button(21), &QToolButton::clicked);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F5);
    EXPECT_EQ(stateClicks.count(), 1);
    EXPECT_EQ(clicked, std::vector<int32_t>{1021});
    QTest::keyClick(tree, Qt::Key_F7);
    EXPECT_EQ(clicked, (std::vector<int32_t>{1021, 1023}));
    form.close();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
