// The tree panels at the first start: wide enough for their nodes' captions, up to a third of
// the window; a width from the settings file is kept.
#include "gui/main/tree_panel_fit.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/main_window_sections.h"
#include "core/workspace/view_modes.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_form.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// An eight-channel switching actuator and a dimmer with a long type name, in the info view.
TDeviceTreeView& ProjectWithLongTypeNames(TMainForm& form) {
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    for (const int32_t id : {0x210001, 0x3A0001, 0x320001}) {
        TTOLKElement* device = project_builder::AddDevice(project, id, 1);
        EXPECT_NE(device, nullptr);
        if (device) device->ZmenaZobrazeni = true;
    }
    TMainWindowCore& core = *form.Core();
    core.RefreshTimerTimer();
    core.SetViewMode(kViewInfo, 0);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    return *form.LeftTreesPanel()->Tree("ProjectTreeView");
}

TEST(TreePanelFit, AtTheFirstStartTheTreeShowsItsCaptionsUpToAThirdOfTheWindow) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TempFolder work;
    Ctx().settingsFileName = work / "VORNA.ini";  // no file yet: nothing stored
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    TDeviceTreeView& tree = ProjectWithLongTypeNames(form);
    const int captions = TreeCaptionsWidth(tree);
    ASSERT_GT(captions, 0);
    const int wanted = std::min(captions, form.width() / 3);
    EXPECT_GT(wanted, TMainWindowLayout().LeftTreesPanelWidth) << "the default width is too narrow for them";
    EXPECT_GE(tree.columnWidth(0), wanted) << "the info page's tree column";
    EXPECT_LE(tree.columnWidth(0), form.width() / 3 + 1);
    EXPECT_EQ(form.MiddlePageControl()->HeldTreesPanelWidth(), tree.columnWidth(0));

    const QPixmap picture = form.grab();
    SaveTestPicture(picture, "first_start_tree_widths.png");

    // Beside another page the panel keeps that width.
    form.Core()->SetViewMode(kViewSearch, 0);
    QApplication::processEvents();
    EXPECT_NEAR(form.LeftTreesPanel()->width(), wanted, 12);
}

TEST(TreePanelFit, AStoredWidthWins) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TempFolder work;
    Ctx().settingsFileName = work / "VORNA.ini";
    TempFolder::WriteFile(Ctx().settingsFileName, "[ProjectTreeSetup]\r\nWidth=150\r\n");
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    TDeviceTreeView& tree = ProjectWithLongTypeNames(form);
    EXPECT_GT(TreeCaptionsWidth(tree), 150);
    EXPECT_EQ(form.MiddlePageControl()->HeldTreesPanelWidth(), 150);
    EXPECT_EQ(tree.columnWidth(0), 150);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
