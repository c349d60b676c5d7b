// The communication setup button's history menu in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "core/app/device_services.h"
#include "core/model/message_port.h"
#include "core/radio/com_kernel.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "gui/main/main_status_bar.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Lets a test compare a whole menu, order and separators included, with a plain list in which "|"
// stands for a separator; the test then follows one chosen entry to the kernel and the status bar.
QStringList Captions(const QMenu& menu) {
    QStringList list;
    for (const QAction* a : menu.actions()) list.append(a->isSeparator() ? QString("|") : a->text());
    return list;
}

TEST(SetupHistoryPopup, OpeningListsTheSetupsAndAChosenOneBecomesTheSetup) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    TRF868ComKernel& kernel = *form.Core()->KomKernel;
    // The current setup is put in place first and the history replaced afterwards, so the history
    // holds exactly one known entry.
    kernel.ChangeSetupString("TCP 10.0.0.9:9500", false, false);
    kernel.DrvSetupHistory = {"COM7"};
    QMenu* menu = form.Actions()->Menu("DrvSetupPopupMenu");
    ASSERT_NE(menu, nullptr);

    // Emitting the signal runs the filling code without opening a menu on screen.
    emit menu->aboutToShow();
    EXPECT_EQ(Captions(*menu), QStringList({"TCP 10.0.0.9:9500", "COM7", "|"})) << "current setup first";
    emit menu->aboutToShow();
    EXPECT_EQ(menu->actions().size(), 3) << "filled anew, not added to";

    // The answer is queued beforehand because trigger() runs the connected handler before it
    // returns. Index 1 is the history entry, just below the current setup.
    TestCtx().messages->answers.push_back(mrYes);
    menu->actions()[1]->trigger();
    EXPECT_EQ(kernel.GetSetupString(), "COM7");
    EXPECT_EQ(form.StatusPanels()->PanelText(kStatusPanelSetup).toStdString(), "COM7");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
