#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <optional>
#include <string>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_controls.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/comm_page.h"
#include "gui/main/debug_line.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "gui/main/main_status_bar.h"
#include "gui/main/middle_pages.h"
#include "gui/main/work_panel.h"
#include "tests/core/workspace/fake_main_transceiver.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

struct ActionRow {
    const char* name;
    bool whileOpen;
    bool whileClosed;
};

// What the transceiver's state allows, for actions whose commands exist.
constexpr ActionRow kCommunicationActions[] = {
    {"MenuKomSetup", false, true},     {"ToolSetup", false, true},     {"MenuKomDownload", true, false},
    {"MenuKomReadServis", true, false}, {"MenuKomUpload", true, false}, {"ToolRead", true, false},
    {"ToolWrite", true, false},         {"pmnuWriteAll", true, false},  {"ToolConnect", true, true},
};

class MainFormStatusTest : public testing::Test {
protected:
    void SetUp() override {
        Ctx().appModeFlags.DbgFcnEn = 1;  // the developer line and the service read show
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->IsBuilt());
        form->resize(1100, 600);
        form->show();
        QApplication::processEvents();
        auto port = std::make_unique<FakeMainTransceiver>();
        transceiver = port.get();
        form->Core()->SetTransceiverPort(std::move(port));
        for (const ActionRow& row : kCommunicationActions) form->Actions()->SetCommand(row.name, [] {});
        form->UpdateActions();
    }
    void Status(TDRVSTATE state) { form->Core()->KomKernelStatus(*form->ComKernel(), state, 0); }
    void ExpectActions(bool open) {
        for (const ActionRow& row : kCommunicationActions)
            EXPECT_EQ(form->Actions()->Action(row.name)->isEnabled(), open ? row.whileOpen : row.whileClosed)
                << row.name << (open ? " while open" : " while closed");
    }
    QString Panel(int panel) const { return form->StatusPanels()->PanelText(panel); }

    std::unique_ptr<TMainForm> form;
    FakeMainTransceiver* transceiver = nullptr;
};

TEST_F(MainFormStatusTest, TransceiverStatusSwitchesTheCommandsTheToolbarAndTheStatusBar) {
    ExpectActions(false);
    QAction* connect = form->Actions()->Action("ToolConnect");
    EXPECT_EQ(connect->text().toStdString(), LngText(nullptr, "MainMenu/Communication/Connect"));
    EXPECT_EQ(Panel(kStatusPanelConnection).toStdString(), LngText(nullptr, "StatusBar/Disconnected"));

    transceiver->opened = true;
    transceiver->setupString = "COM /dev/ttyUSB0 SLOW";
    Status(dstOpened);
    ExpectActions(true);
    EXPECT_EQ(connect->text().toStdString(), LngText(nullptr, "MainMenu/Communication/Disconnect"));
    EXPECT_TRUE(form->WorkPanel()->IsShown());
    EXPECT_EQ(Panel(kStatusPanelSetup), "COM /dev/ttyUSB0 SLOW");
    EXPECT_EQ(Panel(kStatusPanelConnection), "0:00:00");

    // A session: its device and progress show in the work panel.
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* device = project_builder::AddDevice(project, 0xBC0001, 1);
    ASSERT_NE(device, nullptr);
    device->CMDIState = stCMDIConnect;
    form->TolkKernel()->LastPrvek = device;
    form->Core()->RefreshTimerTimer();
    TWorkPanel& work = *form->WorkPanel();
    EXPECT_TRUE(RunUntil([&] { return work.WorkLabel()->isVisible(); })) << "the toolbar lays its widget out";
    EXPECT_EQ(work.WorkLabel()->text().toStdString(), LngText(nullptr, "CommWith") + " " + device->Nazev(-1, true, false, false));
    EXPECT_TRUE(work.WorkProgress()->isVisible());
    EXPECT_EQ(work.WorkProgress()->value(), 0) << "a session with no work marked has nothing done to show";
    EXPECT_TRUE(form->DebugLine()->isVisible());
    EXPECT_FALSE(form->DebugLine()->FirstRouteLabel()->text().isEmpty());
    // The memory figures chosen in the developer line's combo.
    form->DebugLine()->ModeCombo()->setCurrentIndex(3);
    form->Core()->RefreshTimerTimer();
    EXPECT_TRUE(form->DebugLine()->ModeLabel()->text().contains(" MB, ")) << form->DebugLine()->ModeLabel()->text().toStdString();
    QApplication::processEvents();
    SaveTestPicture(form->grab(), "main_window_connected.png");
    form->TolkKernel()->LastPrvek = nullptr;

    Status(dstError);
    ExpectActions(false);
    EXPECT_FALSE(form->WorkPanel()->IsShown());
    EXPECT_EQ(connect->text().toStdString(), LngText(nullptr, "MainMenu/Communication/Connect"));
    EXPECT_EQ(Panel(kStatusPanelConnection).toStdString(), LngText(nullptr, "StatusBar/Disconnected"));
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Messages/NoConnect"));
    EXPECT_EQ(transceiver->closes, 1);
}

TEST_F(MainFormStatusTest, ALongDeveloperLineIsCutRatherThanWidenTheWindowPastTheScreen) {
    const int width = form->width();
    TMainControls controls;
    controls.DebugLineVisible = true;
    controls.DebugFirstRoute = "route";
    controls.DebugModeText = std::string(400, 'X');
    form->DebugLine()->Apply(controls);
    // The whole line on hovering (before the window's refresh timer puts its own figures there).
    EXPECT_EQ(form->DebugLine()->ModeLabel()->toolTip().toStdString(), controls.DebugModeText);
    form->DebugLine()->InfoTopLabel()->setText(QString(400, 'Y') + " | TreeCache: EIO = 002 [00]");
    QApplication::processEvents();
    // The window manager keeps a window at least as wide as its contents ask.
    EXPECT_LT(form->centralWidget()->minimumSizeHint().width(), 1000);
    EXPECT_EQ(form->width(), width);
}

// The line a command ends with is shown whole as far as the window has room: its panel grows past
// its 300 pixels; a line longer than the room ends in "..." and is whole in the tooltip, and the
// window keeps its width.
TEST_F(MainFormStatusTest, TheCommandsLineIsShownWholeAsFarAsTheWindowHasRoom) {
    const int width = form->width();
    TMainStatusBar& status = *form->StatusPanels();
    QLabel& panel = *status.Panel(kStatusPanelLog);
    const std::string line = "Read 230201 failed: Memory not read: basic settings (its answers came back short)";
    status.SetPanelText(kStatusPanelLog, line);
    EXPECT_TRUE(RunUntil([&] { return panel.width() > 300; })) << panel.width();
    EXPECT_EQ(panel.text().toStdString(), line) << "whole";
    EXPECT_EQ(panel.toolTip().toStdString(), line);

    const std::string longer = LngText(nullptr, "Messages/ConnectionLostReadAll") + " " + std::string(200, 'x');
    status.SetPanelText(kStatusPanelLog, longer);
    EXPECT_TRUE(RunUntil([&] { return panel.text().endsWith(QChar(0x2026)); })) << panel.text().toStdString();
    EXPECT_EQ(form->width(), width) << "the window keeps its width";
    EXPECT_EQ(panel.toolTip().toStdString(), longer);
    EXPECT_EQ(status.PanelText(kStatusPanelLog).toStdString(), longer) << "the panel keeps the whole line";

    status.SetPanelText(kStatusPanelLog, "Read all: devices read 5, failed 0");
    EXPECT_TRUE(RunUntil([&] { return panel.text() == "Read all: devices read 5, failed 0"; })) << panel.text().toStdString();
}

// A long communication line pushes the work panel into the toolbar's overflow; once the line is
// gone, the panel with the TCP state button comes back into the toolbar.
TEST_F(MainFormStatusTest, TheTcpStateButtonReturnsToTheToolbarAfterALongCommunicationLine) {
    TWorkPanel& work = *form->WorkPanel();
    TMainControls busy;
    busy.WorkPanelVisible = true;
    busy.WorkLabelVisible = true;
    busy.WorkProgressVisible = true;
    busy.WorkLabel = "Communication with 1C0101 (Four-channel presence and light regulator) " + std::string(60, '.');
    // The window's refresh tick would put the core's own controls (no TCP button without a
    // gateway's pipe) over these on a busy machine; the panel is driven here by itself.
    form->Core()->RefreshTimer.Enabled = false;
    work.Apply(busy);
    ASSERT_TRUE(RunUntil([&] { return !work.isVisible(); })) << "the long line goes into the overflow";
    TMainControls idle;
    idle.WorkPanelVisible = true;
    idle.TcpButtonVisible = true;
    idle.TcpButtonCaption = "123456: radio suspended";
    work.Apply(idle);
    EXPECT_TRUE(RunUntil([&] { return work.TcpActiveButton()->isVisible(); })) << "left in the toolbar's overflow";
}

TEST_F(MainFormStatusTest, TrafficLinesAndTheToolbarDoubleClick) {
    form->ComKernel()->OnTx(*form->ComKernel(), "*0A12");
    form->ComKernel()->OnRx(*form->ComKernel(), "#0B34");
    EXPECT_EQ(form->MiddlePageControl()->KomTab()->TextLog()->toPlainText(), "FromPC *0A12\nToPC #0B34");

    QToolBar& toolBar = *form->Actions()->ToolBar();
    QTest::mouseDClick(&toolBar, Qt::LeftButton, {}, QPoint(toolBar.width() - 5, toolBar.height() / 2));
    EXPECT_FALSE(form->ComKernel()->ComDrvStatusVisible) << "bit 2 of the debug functions is off";
    Ctx().appModeFlags.DbgFcnEn = 5;
    QTest::mouseDClick(&toolBar, Qt::LeftButton, {}, QPoint(toolBar.width() - 5, toolBar.height() / 2));
    EXPECT_TRUE(form->ComKernel()->ComDrvStatusVisible);
}

// The connection ends while a run's progress is on the status bar: the kernel's own reopen (the
// run goes on after it) takes the progress away with it, and a loss puts its message there before
// the transceiver is closed, so that "Disconnected" never stands beside a line of work that is over.
TEST_F(MainFormStatusTest, TheRunsProgressNeverStandsBesideDisconnected) {
    TMainWindowCore& core = *form->Core();
    // The steps are taken by hand: the run stays as the test sets it.
    core.RefreshTimer.Enabled = false;
    const std::string disconnected = LngText(nullptr, "StatusBar/Disconnected");
    transceiver->opened = true;
    Status(dstOpened);
    TTOLKElement* device = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0001, 1);
    ASSERT_NE(device, nullptr);
    core.ReadAllRun.Start({device});
    const std::optional<std::string> progress = core.ReadAllRun.ProgressChange();
    ASSERT_TRUE(progress.has_value());
    // As the refresh step puts it.
    form->StatusPanels()->SetPanelText(kStatusPanelLog, *progress);

    transceiver->reopening = true;
    Status(dstClosed);
    EXPECT_EQ(Panel(kStatusPanelConnection).toStdString(), disconnected);
    EXPECT_EQ(Panel(kStatusPanelLog), "") << "the progress goes while the kernel opens the connection again";
    EXPECT_TRUE(core.ReadAllRun.Running()) << "the reopen stops no run";
    transceiver->reopening = false;
    Status(dstOpened);
    form->StatusPanels()->SetPanelText(kStatusPanelLog, *progress);

    std::string whileClosing;
    transceiver->onClose = [&] {
        whileClosing = Panel(kStatusPanelLog).toStdString();
        EXPECT_EQ(Panel(kStatusPanelConnection).toStdString(), disconnected);
    };
    core.KomKernelStatus(*form->ComKernel(), dstError, -5);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(whileClosing, TestCtx().messages->shown[0].text) << "the loss is on the bar before the close";
    EXPECT_EQ(Panel(kStatusPanelLog).toStdString(), TestCtx().messages->shown[0].text);
    transceiver->onClose = nullptr;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
