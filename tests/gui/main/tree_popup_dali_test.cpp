// The DALI submenu of a gateway in the project tree opens the DALI configuration dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "gui/devices/dali/dali_cfg_form.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_form.h"
#include "gui/main/tree_panels.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace {

// Adds a DALI gateway to the project, right-clicks its node with a simulated mouse and follows the
// lamps item into the configuration dialog. The click has to set PopupElement before the menu
// items mean anything, and the dialog's checks run in a callback while the item is being
// triggered.
TEST(TreePopupDali, TheLampsItemOfAGatewayOpensTheDaliDialog) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    auto form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->IsBuilt());
    form->resize(1000, 640);
    form->show();
    QApplication::processEvents();
    TMainWindowCore* core = form->Core();
    std::unique_ptr<TTOLKElement> made = MakeDaliDevice(DaliDeviceSpec{}.Id(0x3A0101));
    made->ArrayIdent = 2;  // a real device of the project
    // Add takes the ownership; the returned pointer is kept to find the tree node and to compare
    // with PopupElement and the dialog's Prvek.
    TTOLKElement* gateway = TTOLKProjectFile::GetMainProject()->Elements->Add(std::move(made));
    core->RefreshTrees();
    core->ProjectTreeSetup.NodeCmd(50, nullptr);
    TDeviceTreeView* view = form->LeftTreesPanel()->Tree("ProjectTreeView");
    QPoint at;
    // Scrolling comes before measuring, because visualRect is in viewport coordinates and changes
    // with the scroll position. If no node matches, the point stays null and QTest clicks the
    // middle of the viewport, which the PopupElement check below then exposes.
    for (TTreeNode* n = view->Tree()->GetFirstNode(); n; n = n->GetNext())
        if (n->Data() == gateway) {
            view->scrollTo(view->IndexOf(n));
            at = view->visualRect(view->IndexOf(n)).center();
        }
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    QApplication::processEvents();
    ASSERT_EQ(core->PopupElement, gateway);

    auto* menu = form->findChild<QMenu*>("TreePopupMenu");
    ASSERT_NE(menu, nullptr);
    QAction* dali = menu->findChild<QAction*>("TreePopupDaliMenu");
    QAction* lamps = menu->findChild<QAction*>("TreePopupDaliLampConfig");
    ASSERT_NE(lamps, nullptr);
    EXPECT_TRUE(dali->isVisible());
    EXPECT_TRUE(dali->isEnabled());
    EXPECT_TRUE(lamps->isVisible());
    EXPECT_TRUE(lamps->isEnabled());
    EXPECT_EQ(lamps->text().toStdString(), LngText(nullptr, "Dimm/Config/D2SearchBtn"));
    // Proves that the callback ran; without it, a dialog that did not open would skip the checks
    // inside it unnoticed.
    bool opened = false;
    // Has to be registered before trigger(), since the dialog opens and is dealt with inside that
    // call.
    WhenTheDialogOpens<TDaliCfgForm>([&](TDaliCfgForm& dialog) {
        opened = true;
        EXPECT_EQ(dialog.Prvek, gateway);
        EXPECT_FALSE(dialog.Online) << "no transceiver is connected";
        EXPECT_NE(dialog.DaliSearch(), nullptr);
    });
    menu->hide();
    lamps->trigger();
    EXPECT_TRUE(opened);
    form->close();
}

}  // namespace
