// The main window's status bar when the connection ends under a run: the run's progress goes
// with it at once, so that "Disconnected" never stands beside a line of work that is over.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/main_form.h"
#include "gui/main/main_status_bar.h"
#include "tests/core/workspace/fake_main_transceiver.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The kernel's own reopen (the run goes on after it) and a loss, each reported while the run's
// progress is on the status bar: what the bar shows beside "Disconnected", also while the lost
// transceiver is being closed.
TEST(MainFormRunStop, TheRunsProgressNeverStandsBesideDisconnected) {
    auto form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->IsBuilt());
    form->show();
    QApplication::processEvents();
    auto port = std::make_unique<FakeMainTransceiver>();
    FakeMainTransceiver& transceiver = *port;
    TMainWindowCore& core = *form->Core();
    core.SetTransceiverPort(std::move(port));
    // The steps are taken by hand: the run stays as the test sets it.
    core.RefreshTimer.Enabled = false;
    TMainStatusBar& bar = *form->StatusPanels();
    const auto panel = [&](int i) { return bar.PanelText(i).toStdString(); };
    const std::string disconnected = LngText(nullptr, "StatusBar/Disconnected");

    transceiver.opened = true;
    core.KomKernelStatus(*form->ComKernel(), dstOpened, 0);
    TTOLKElement* device = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0001, 1);
    ASSERT_NE(device, nullptr);
    core.ReadAllRun.Start({device});
    const std::optional<std::string> progress = core.ReadAllRun.ProgressChange();
    ASSERT_TRUE(progress.has_value());
    // As the refresh step puts it.
    bar.SetPanelText(kStatusPanelLog, *progress);

    transceiver.reopening = true;
    core.KomKernelStatus(*form->ComKernel(), dstClosed, 0);
    EXPECT_EQ(panel(kStatusPanelConnection), disconnected);
    EXPECT_EQ(panel(kStatusPanelLog), "") << "the progress goes while the kernel opens the connection again";
    EXPECT_TRUE(core.ReadAllRun.Running()) << "the reopen stops no run";
    transceiver.reopening = false;
    core.KomKernelStatus(*form->ComKernel(), dstOpened, 0);
    bar.SetPanelText(kStatusPanelLog, *progress);

    std::string whileClosing;
    transceiver.onClose = [&] {
        whileClosing = panel(kStatusPanelLog);
        EXPECT_EQ(panel(kStatusPanelConnection), disconnected);
    };
    core.KomKernelStatus(*form->ComKernel(), dstError, -5);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(whileClosing, TestCtx().messages->shown[0].text) << "the loss is on the bar before the close";
    EXPECT_EQ(panel(kStatusPanelLog), TestCtx().messages->shown[0].text);
    transceiver.onClose = nullptr;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
