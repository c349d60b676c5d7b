#include "gui/main/main_menu_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "gui/main/main_status_bar.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/real_time_transceiver.h"
#include "tests/sim/transceiver_link.h"
#include "tests/support/project_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class MainMenuCommandsTest : public testing::Test {
protected:
    MainMenuCommandsTest() {
        form.show();
        QApplication::processEvents();
    }
    QAction* Action(const char* name) const { return form.Actions()->Action(name); }
    TMainWindowCore& Core() const { return *form.Core(); }
    TMainCommands& Commands() const { return form.MenuCommands()->Commands(); }
    void Online(bool online) {
        Core().ComOpened = online;
        form.UpdateActions();
    }
    TMainForm form;
};

TEST_F(MainMenuCommandsTest, RadioCommandsFollowTheConnectionAndMissingWindowsStayDisabled) {
    const char* online[] = {"MenuKomDownload", "MenuKomUpload", "ToolRead", "ToolWrite", "pmnuWriteAll",
                            "MenuKomReadServis"};
    const char* offline[] = {"MenuKomSetup", "ToolSetup"};
    // Reading service data is offered with the debug functions only.
    Ctx().appModeFlags.DbgFcnEn = 1;
    for (bool connected : {false, true, false}) {
        Online(connected);
        for (const char* name : online) EXPECT_EQ(Action(name)->isEnabled(), connected) << name;
        for (const char* name : offline) EXPECT_EQ(Action(name)->isEnabled(), !connected) << name;
    }
    EXPECT_TRUE(Action("MenuFileAppSetup")->isEnabled());
    EXPECT_TRUE(Action("ToolConnect")->isEnabled());
    EXPECT_TRUE(Action("MenuIdentifikace")->isEnabled()) << "enabled with its window there";
    EXPECT_TRUE(Action("MenuProjectAddVirtual")->isEnabled());
    EXPECT_TRUE(Action("MenuProjectSetup")->isEnabled()) << "enabled with its window there";
}

TEST_F(MainMenuCommandsTest, ReadAllFromTheToolbarMarksEveryProjectDeviceInTurn) {
    std::vector<int32_t> marked;
    Commands().SetElementState = [&](TTOLKElement* device, int32_t state, bool autoLogin) {
        EXPECT_EQ(state, 1);
        EXPECT_TRUE(autoLogin);
        marked.push_back(device->ID);
        return 0;
    };
    TTOLKElements& devices = *TTOLKProjectFile::GetMainProject()->Elements;
    for (int32_t id : {0x2A0010, 0x2A0020, 0x2A0030}) devices.Add(MakeProjectDevice(id, 1));
    Online(true);
    TestCtx().messages->answers = {mrNo, mrYes};
    Action("ToolRead")->trigger();
    EXPECT_TRUE(marked.empty()) << "No reads nothing";
    Action("ToolRead")->trigger();
    EXPECT_EQ(marked, (std::vector<int32_t>{0x2A0010, 0x2A0020, 0x2A0030}));
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_EQ(TestCtx().messages->shown[1].text, LngText(nullptr, "Messages/ReadAllSure"));
}

TEST_F(MainMenuCommandsTest, ManualsFillTheHelpMenu) {
    TempFolder work;
    Ctx().workFolder = work.Path().string();
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf", "f.pdf", "g.pdf"})
        TempFolder::WriteFile(work / (std::string("Doc/") + name), "x");
    EXPECT_FALSE(Action("MenuNapNap")->isVisible());
    form.MenuCommands()->HelpFilesUpdate();
    EXPECT_TRUE(Action("MenuNapNap")->isVisible());
    const char* captions[] = {"a", "b", "c", "d", "e", "f"};
    for (int n = 1; n <= 6; ++n) {
        QAction* item = Action(("MenuNapDoc" + std::to_string(n)).c_str());
        EXPECT_TRUE(item->isVisible() && item->isEnabled()) << n;
        EXPECT_EQ(item->text(), captions[n - 1]);
    }
}

TEST_F(MainMenuCommandsTest, WindowSizeItemsAndModeToggles) {
    Action("MenuNapDev800x600")->trigger();
    EXPECT_EQ(form.width(), 800);
    EXPECT_EQ(form.height(), 560);
    Action("MenuDevKalderunoMode")->trigger();
    EXPECT_TRUE(Ctx().kalderunoMode);
    EXPECT_TRUE(Action("MenuDevKalderunoMode")->isChecked());
    EXPECT_TRUE(Action("MenuFileImportKDCsv")->isVisible());
}

TEST_F(MainMenuCommandsTest, FunctionKeysOpenTheFileMenuAtTheirItem) {
    QMenu* file = form.Actions()->Menu("MenuFile");
    struct Case {
        const char* key;
        const char* item;
    };
    const Case cases[] = {{"actKeyF2", "MenuFileSave"}, {"actKeyF3", "MenuFileOpen"}};
    for (const Case& c : cases) {
        Action(c.key)->trigger();
        EXPECT_EQ(form.menuBar()->activeAction(), file->menuAction()) << c.key;
        EXPECT_EQ(file->activeAction(), Action(c.item)) << c.key;
        file->hide();
        form.menuBar()->setActiveAction(nullptr);
    }
    // Without a recent file the recent-files item is disabled, and Ctrl+L opens nothing.
    Action("actMenuRecentOpen")->trigger();
    EXPECT_EQ(file->activeAction(), nullptr);
}

// The window's own kernels and a transceiver simulator on a pseudo-terminal, in real time.
TEST_F(MainMenuCommandsTest, ConnectAndDisconnectTheTransceiver) {
    UseRealTimeTransceiver(0x12);
    TransceiverLink link(TransceiverLink::Kind::Pty);
    ASSERT_TRUE(link.Valid());
    link.StartBackground();
    TRF868ComKernel& transceiver = *form.ComKernel();
    transceiver.SetSetupString(link.SetupString());

    QAction* connect = Action("ToolConnect");
    connect->trigger();
    // The button comes back with the transceiver's status.
    ASSERT_TRUE(RunUntil([&] { return transceiver.Opened() && connect->isEnabled(); }));
    const TMainStatusBar& status = *form.StatusPanels();
    const QString disconnected = QString::fromStdString(LngText(nullptr, "StatusBar/Disconnected"));
    EXPECT_TRUE(RunUntil([&] { return status.PanelText(kStatusPanelConnection) != disconnected; }))
        << "the connection time follows";
    EXPECT_EQ(connect->text().toStdString(), LngText(nullptr, "MainMenu/Communication/Disconnect"));
    EXPECT_TRUE(Action("ToolRead")->isEnabled());
    EXPECT_FALSE(Action("ToolSetup")->isEnabled());
    EXPECT_TRUE(transceiver.GoSnifferMode);

    connect->trigger();
    EXPECT_TRUE(RunUntil([&] { return !transceiver.Opened() && connect->isEnabled(); }));
    EXPECT_FALSE(transceiver.GoSnifferMode) << "listening ends before the close";
    EXPECT_EQ(status.PanelText(kStatusPanelConnection), disconnected);
    EXPECT_EQ(status.PanelText(kStatusPanelSetup).toStdString(), link.SetupString());
    EXPECT_EQ(connect->text().toStdString(), LngText(nullptr, "MainMenu/Communication/Connect"));
    EXPECT_FALSE(Action("ToolRead")->isEnabled());
    EXPECT_TRUE(Action("ToolSetup")->isEnabled());
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    link.StopBackground();
}

// Connect to an interface that refuses, then choose a listening one from the setup button's
// arrow list and connect at once, as a person does: it connects, and nothing tells of a
// refusal any more.
TEST_F(MainMenuCommandsTest, InterfaceChosenFromTheListConnectsAtOnceAfterARefusal) {
    UseRealTimeTransceiver(0x12);
    TransceiverLink link(TransceiverLink::Kind::Tcp);
    ASSERT_TRUE(link.Valid());
    link.StartBackground();
    TRF868ComKernel& transceiver = *form.ComKernel();
    const std::string refusing = "TCP 127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    transceiver.SetSetupString(refusing);
    transceiver.DrvSetupHistory = {link.SetupString()};

    QAction* connect = Action("ToolConnect");
    connect->trigger();
    auto& shown = TestCtx().messages->shown;
    ASSERT_TRUE(RunUntil([&] { return !shown.empty() && connect->isEnabled(); }));
    const std::string refusal = shown.back().text;
    EXPECT_NE(refusal.find("127.0.0.1:"), std::string::npos) << refusal;

    QMenu* list = form.Actions()->Menu("DrvSetupPopupMenu");
    ASSERT_NE(list, nullptr);
    emit list->aboutToShow();
    QAction* listening = nullptr;
    for (QAction* item : list->actions())
        if (item->text().toStdString() == link.SetupString()) listening = item;
    ASSERT_NE(listening, nullptr) << "the list offers the interface used before";
    shown.clear();
    TestCtx().messages->answers = {mrYes};
    listening->trigger();
    EXPECT_EQ(transceiver.GetSetupString(), link.SetupString());
    connect->trigger();
    ASSERT_TRUE(RunUntil([&] { return transceiver.Opened() && connect->isEnabled(); }));
    ASSERT_EQ(shown.size(), 1u) << "only the question whether to change the interface";
    EXPECT_EQ(shown[0].buttons, mbtYes | mbtNo);
    EXPECT_EQ(link.Connections(), 1);
    connect->trigger();
    EXPECT_TRUE(RunUntil([&] { return !transceiver.Opened() && connect->isEnabled(); }));
    link.StopBackground();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
