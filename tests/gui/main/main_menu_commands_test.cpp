/*
 * Runs the main window's menu, toolbar and keyboard commands as a user does, and checks which
 * command runs, when it is enabled and how it can be reached. Each test gets its own shown form,
 * finds actions by name in the action table and reaches the state and commands behind them through
 * the form's core and command objects. Most tests only set the connection flag, while two open a
 * real connection to a simulated transceiver. A change to the core or the shared context reaches
 * the actions when they are updated, so tests that set such values directly call for an update
 * before they check.
 */
#include "gui/main/main_menu_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <map>

#include <memory>
#include <set>
#include <string>
#include <utility>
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
#include "tests/sim/loopback_listener.h"
#include "tests/sim/transceiver_link.h"
#include "tests/support/project_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The form is a member and so is already constructed when the constructor shows it. Processing
// events there finishes the work of the first show before the test body starts.
class MainMenuCommandsTest : public testing::Test {
protected:
    MainMenuCommandsTest() {
        form.show();
        QApplication::processEvents();
    }
    QAction* Action(const char* name) const { return form.Actions()->Action(name); }
    TMainWindowCore& Core() const { return *form.Core(); }
    TMainCommands& Commands() const { return form.MenuCommands()->Commands(); }
    // Sets the flag only and opens no port. UpdateActions() has to follow, because the enabled
    // states are computed from the flag and not bound to it.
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
    // The third pass returns to offline, to show that the commands are disabled again after they
    // have been enabled and not just at the start.
    for (bool connected : {false, true, false}) {
        Online(connected);
        for (const char* name : online) EXPECT_EQ(Action(name)->isEnabled(), connected) << name;
        for (const char* name : offline) EXPECT_EQ(Action(name)->isEnabled(), !connected) << name;
    }
    // The last pass left the connection off, so these are checked as commands that need no
    // transceiver.
    EXPECT_TRUE(Action("MenuFileAppSetup")->isEnabled());
    EXPECT_TRUE(Action("ToolConnect")->isEnabled());
    EXPECT_TRUE(Action("MenuIdentifikace")->isEnabled()) << "enabled with its window there";
    EXPECT_TRUE(Action("MenuProjectAddVirtual")->isEnabled());
    EXPECT_TRUE(Action("MenuProjectSetup")->isEnabled()) << "enabled with its window there";
}

TEST_F(MainMenuCommandsTest, ReadAllFromTheToolbarMarksEveryProjectDeviceInTurn) {
    std::vector<int32_t> marked;
    // Takes the place of the real command, so no radio is needed and the order of the calls can be
    // recorded. Returning 0 lets the run go on to the next device.
    Commands().SetElementState = [&](TTOLKElement* device, int32_t state, bool autoLogin) {
        EXPECT_EQ(state, 1);
        EXPECT_TRUE(autoLogin);
        marked.push_back(device->ID);
        return 0;
    };
    TTOLKElements& devices = *TTOLKProjectFile::GetMainProject()->Elements;
    for (int32_t id : {0x2A0010, 0x2A0020, 0x2A0030}) devices.Add(MakeProjectDevice(id, 1));
    Online(true);
    // The answers are used up in order: the first trigger gets No and must mark nothing, the
    // second gets Yes and marks all three devices in list order.
    TestCtx().messages->answers = {mrNo, mrYes};
    Action("ToolRead")->trigger();
    EXPECT_TRUE(marked.empty()) << "No reads nothing";
    Action("ToolRead")->trigger();
    EXPECT_EQ(marked, (std::vector<int32_t>{0x2A0010, 0x2A0020, 0x2A0030}));
    // Each trigger asks once, so there are two questions. Asserted because the next line reads the
    // second one.
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_EQ(TestCtx().messages->shown[1].text, LngText(nullptr, "Messages/ReadAllSure"));
}

TEST_F(MainMenuCommandsTest, ManualsFillTheHelpMenu) {
    TempFolder work;
    Ctx().workFolder = work.Path().string();
    // Seven manuals for six menu items: the surplus file must not disturb the first six.
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf", "f.pdf", "g.pdf"})
        TempFolder::WriteFile(work / (std::string("Doc/") + name), "x");
    EXPECT_FALSE(Action("MenuNapNap")->isVisible());
    // The work folder was set after the form had been built, so the list of manuals has to be read
    // again before the menu can show them.
    form.MenuCommands()->HelpFilesUpdate();
    EXPECT_TRUE(Action("MenuNapNap")->isVisible());
    // The captions are the file names without their extension, in alphabetical order.
    const char* captions[] = {"a", "b", "c", "d", "e", "f"};
    for (int n = 1; n <= 6; ++n) {
        QAction* item = Action(("MenuNapDoc" + std::to_string(n)).c_str());
        EXPECT_TRUE(item->isVisible() && item->isEnabled()) << n;
        EXPECT_EQ(item->text(), captions[n - 1]);
    }
}

TEST_F(MainMenuCommandsTest, WindowSizeItemsAndModeToggles) {
    // The sizes checked are those of the window's inside, as width() and height() leave out the
    // frame. The item gives 800 by 560 there.
    Action("MenuNapDev800x600")->trigger();
    EXPECT_EQ(form.width(), 800);
    EXPECT_EQ(form.height(), 560);
    // The trigger turns the mode on, and the check mark and the import item follow without an
    // explicit update from the test.
    Action("MenuDevKalderunoMode")->trigger();
    EXPECT_TRUE(Ctx().kalderunoMode);
    EXPECT_TRUE(Action("MenuDevKalderunoMode")->isChecked());
    EXPECT_TRUE(Action("MenuFileImportKDCsv")->isVisible());
}

// Keys go where a person's keys go: to the open menu, else to the window.
class MainMenuKeysTest : public MainMenuCommandsTest {
protected:
    // Press() falls back on the active window, so the form has to be active before the first key
    // is sent.
    MainMenuKeysTest() {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Runs before the base class destroys the form, so no menu is still open when its owner goes
    // away.
    ~MainMenuKeysTest() override { CloseMenus(); }
    // An open popup gets the key first, as it would from a real keyboard. The assertion in here
    // leaves only Press() itself, so the calling test goes on after a failure.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    // Null when nothing is open, and also when the open popup is not a menu.
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    void CloseMenus() {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // The menu bar can keep a title active after its menu has closed. Clearing it makes the
        // next key start from a neutral window.
        form.menuBar()->setActiveAction(nullptr);
        QApplication::processEvents();
    }
    QMenu* Menu(const char* name) const { return form.Actions()->Menu(name); }
    // Every action a person reaches from the menu bar, through the submenus.
    std::set<QAction*> MenuBarActions() const {
        // Collects hidden and disabled actions too, since the question is whether an action has a
        // place in a menu and not whether it can be used right now.
        std::set<QAction*> reached;
        const QList<QAction*> titles = form.menuBar()->actions();
        std::vector<QAction*> open(titles.begin(), titles.end());
        while (!open.empty()) {
            QAction* action = open.back();
            open.pop_back();
            // insert() reports whether the action is new, so one that sits in several menus is
            // followed once and the loop ends even if menus refer to each other.
            if (action->isSeparator() || !reached.insert(action).second || !action->menu()) continue;
            for (QAction* item : action->menu()->actions()) open.push_back(item);
        }
        return reached;
    }
};

TEST_F(MainMenuKeysTest, F10AndTheMenuLettersOpenTheMenus) {
    Press(Qt::Key_F10);
    ASSERT_EQ(OpenMenu(), Menu("MenuFile")) << "F10 opens the first menu";
    EXPECT_EQ(form.menuBar()->activeAction(), Action("MenuFile"));
    // Goes to the open File menu, which passes the arrow on to the menu bar, and the neighbouring
    // menu opens in its place.
    Press(Qt::Key_Right);
    EXPECT_EQ(OpenMenu(), Menu("MenuProject")) << "the arrows go on along the menu bar";
    Press(Qt::Key_Right);
    ASSERT_EQ(OpenMenu(), Menu("MenuKomunikace"));
    EXPECT_EQ(OpenMenu()->activeAction(), Action("MenuKomSetup")) << "a menu the arrows reach opens at its first item";
    // Two steps down from MenuKomSetup lead to ToolConnect, the same action object that the
    // toolbar shows.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(OpenMenu()->activeAction(), Action("ToolConnect")) << "the toolbar's own connect";
    CloseMenus();

    struct Case {
        Qt::Key letter;
        const char* menu;
    };
    // The letters come from the menu captions, so this table holds for the language the test runs
    // in and has to follow a change of those captions.
    const Case cases[] = {{Qt::Key_F, "MenuFile"},
                          {Qt::Key_P, "MenuProject"},
                          {Qt::Key_C, "MenuKomunikace"},
                          {Qt::Key_H, "MenuNapoveda"}};
    for (const Case& c : cases) {
        Press(c.letter, Qt::AltModifier);
        EXPECT_EQ(OpenMenu(), Menu(c.menu)) << c.menu;
        CloseMenus();
    }
    // In the open menu an item's letter runs it: Alt+C, W writes the changes.
    std::vector<int32_t> marked;
    Commands().SetElementState = [&](TTOLKElement* device, int32_t state, bool) {
        marked.push_back(state);
        EXPECT_EQ(device->ID, 0x2A0010);
        return 0;
    };
    TTOLKProjectFile::GetMainProject()->Elements->Add(MakeProjectDevice(0x2A0010, 1));
    // The item's letter works only while the item is enabled, so the connection flag is set before
    // the menu is opened.
    Online(true);
    Press(Qt::Key_C, Qt::AltModifier);
    Press(Qt::Key_W);
    // Writing marks the device with state 32, where reading uses 1. A single entry shows that the
    // letter ran the command once.
    EXPECT_EQ(marked, std::vector<int32_t>{32});
    EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(MainMenuKeysTest, FunctionKeysOpenTheFileMenuAtTheirItem) {
    QMenu* file = Menu("MenuFile");
    struct Case {
        int key;
        const char* item;
    };
    const Case cases[] = {{Qt::Key_F2, "MenuFileSave"}, {Qt::Key_F3, "MenuFileOpen"}};
    for (const Case& c : cases) {
        Press(c.key);
        EXPECT_EQ(OpenMenu(), file) << c.item;
        // The key does not run the command; it opens File with the item selected, so it still
        // takes Enter to save or open.
        EXPECT_EQ(file->activeAction(), Action(c.item));
        // Enter runs the item the key went to: here Save's question is not wanted, Escape leaves.
        CloseMenus();
    }
    // The Import item that the Kalderuno mode shows does not move F2 off Save.
    Action("MenuDevKalderunoMode")->trigger();
    Press(Qt::Key_F2);
    EXPECT_EQ(file->activeAction(), Action("MenuFileSave"));
    CloseMenus();

    // Without a recent file the recent-files item is disabled, and Ctrl+L opens nothing.
    Press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(OpenMenu(), nullptr);
    // With one, Ctrl+L opens the recent files at the first.
    TempFolder work;
    Ctx().recentFiles[0] = work / "hall.z9c";
    // Captions first and then the update: the recent-files item becomes enabled only when the
    // actions are computed again with an entry present.
    form.SetRecentFileCaptions(Ctx().recentFiles);
    form.UpdateActions();
    Press(Qt::Key_L, Qt::ControlModifier);
    // Two menus are open now. File has the recent-files item active, and the list that belongs to
    // it is the popup on top, which is what OpenMenu() returns.
    EXPECT_EQ(file->activeAction(), Action("MenuFileOpenRecentFiles"));
    ASSERT_EQ(OpenMenu(), Menu("MenuFileOpenRecentFiles"));
    EXPECT_EQ(OpenMenu()->activeAction(), Action("MenuFileOpenRecentFile1"));
    // The list is part of the shared context and the file in it was never created, so the entry is
    // removed again.
    Ctx().recentFiles[0].clear();
}

// The toolbar takes no Tab stop: each of its commands is in a menu, as the same action or as
// the menu item the toolbar button stands for (same command, same rule).
TEST_F(MainMenuKeysTest, EveryToolbarCommandIsInAMenu) {
    // Only buttons whose menu item is a separate action are listed. A button missing here, such as
    // ToolConnect, must itself be found in a menu.
    const std::map<std::string, std::string> menuItemFor = {{"ToolOpen", "MenuFileOpen"},
                                                            {"ToolSave", "MenuFileSave"},
                                                            {"ToolSetup", "MenuKomSetup"},
                                                            {"ToolRead", "MenuKomDownload"},
                                                            {"ToolWrite", "MenuKomUpload"}};
    const std::set<QAction*> reached = MenuBarActions();
    std::vector<std::pair<QAction*, QAction*>> twins;
    int commands = 0;
    for (QAction* tool : form.Actions()->ToolBar()->actions()) {
        // Separators, and the work panel that shows what the radio does.
        if (tool->isSeparator() || qobject_cast<QWidgetAction*>(tool)) continue;
        ++commands;
        const std::string name = tool->objectName().toStdString();
        const auto twin = menuItemFor.find(name);
        QAction* item = twin == menuItemFor.end() ? tool : Action(twin->second.c_str());
        EXPECT_TRUE(reached.contains(item)) << name << " is in no menu";
        // Kept for the second half of the test, where both actions of a pair must be enabled and
        // disabled together.
        if (item != tool) twins.emplace_back(tool, item);
        // What the button drops down is in a menu too.
        auto* button = qobject_cast<QToolButton*>(form.Actions()->ToolBar()->widgetForAction(tool));
        if (QMenu* list = button ? button->menu() : nullptr) {
            // The list counts as reachable if it is a submenu itself or if every one of its items
            // is found in some menu.
            EXPECT_TRUE(reached.contains(list->menuAction()) ||
                        std::ranges::all_of(list->actions(), [&](QAction* a) { return reached.contains(a); }))
                << name << "'s list is in no menu";
        }
    }
    // The exact number shows that the loop really saw the buttons, and it makes a new button come
    // past this test.
    EXPECT_EQ(commands, 6);
    Ctx().appModeFlags.DbgFcnEn = 1;
    for (bool connected : {false, true}) {
        Online(connected);
        for (const auto& [tool, item] : twins)
            EXPECT_EQ(tool->isEnabled(), item->isEnabled()) << tool->objectName().toStdString() << connected;
        // The drop-down list of interfaces follows its button, so it cannot be used to change the
        // interface while connected.
        EXPECT_EQ(Action("DrvSetupPopupMenu")->isEnabled(), Action("ToolSetup")->isEnabled());
    }
}

// Each menu title has its letter, every item of File has one too (the user guide promises them),
// and no two items a person sees in one menu share one, in each state that shows other items or
// captions.
TEST_F(MainMenuKeysTest, MenuLettersAreUniqueInEachMenu) {
    TempFolder work;
    Ctx().workFolder = work.Path().string();
    // A manual, the Kalderuno mode and the debug functions together bring up items that are
    // normally hidden, so their letters are compared as well.
    TempFolder::WriteFile(work / "Doc/manual_EN.pdf", "x");
    form.MenuCommands()->HelpFilesUpdate();
    Action("MenuDevKalderunoMode")->trigger();
    Ctx().appModeFlags.DbgFcnEn = 1;
    for (bool connected : {false, true}) {
        Online(connected);
        // Captions can change with the connection, as Connect does to Disconnect, so the texts are
        // renewed in each state before the letters are collected.
        form.LngTextsUpdate();
        for (QAction* title : form.menuBar()->actions()) {
            const std::string name = title->objectName().toStdString();
            // The developer menu keeps its fixed caption.
            if (name != "MenuDevelop") {
                // mnemonic() turns a caption such as "&File" into Alt+F and gives an empty
                // sequence when no letter is marked.
                EXPECT_FALSE(QKeySequence::mnemonic(title->text()).isEmpty()) << name;
            }
        }
        // The menu bar is treated as one more menu, so the titles may not share a letter either.
        std::vector<QWidget*> menus = {form.menuBar()};
        for (QAction* action : MenuBarActions())
            if (action->menu()) menus.push_back(action->menu());
        for (QWidget* menu : menus) {
            std::map<int, QString> letters;
            for (QAction* item : menu->actions()) {
                // A hidden item cannot clash with what the user sees, so its letter is not
                // counted.
                if (!item->isVisible() || item->isSeparator()) continue;
                const QKeySequence letter = QKeySequence::mnemonic(item->text());
                if (menu->objectName() == "MenuFile") {
                    EXPECT_FALSE(letter.isEmpty()) << item->objectName().toStdString();
                }
                if (letter.isEmpty()) continue;
                // emplace() keeps the first entry for a letter. With "&Save" and "Re&set" both
                // give Alt+S, the second call reports false and the iterator still names the first
                // item for the message.
                const auto [it, fresh] = letters.emplace(letter[0].toCombined(), item->text());
                EXPECT_TRUE(fresh) << menu->objectName().toStdString() << ": " << item->text().toStdString() << " and "
                                   << it->second.toStdString();
            }
        }
    }
}

// The window's own kernels and a transceiver simulator on a pseudo-terminal, in real time.
TEST_F(MainMenuCommandsTest, ConnectAndDisconnectTheTransceiver) {
    UseRealTimeTransceiver(0x12);
    TransceiverLink link(TransceiverLink::Kind::Pty);
    ASSERT_TRUE(link.Valid());
    // The simulator has to answer while the test waits in the event loop, so it runs in the
    // background from before the connect until the end of the test.
    link.StartBackground();
    TRF868ComKernel& transceiver = *form.ComKernel();
    // Set before the trigger, because the connect uses the setup string the kernel holds at that
    // moment.
    transceiver.SetSetupString(link.SetupString());

    QAction* connect = Action("ToolConnect");
    connect->trigger();
    // The button comes back with the transceiver's status.
    ASSERT_TRUE(RunUntil([&] { return transceiver.Opened() && connect->isEnabled(); }));
    const TMainStatusBar& status = *form.StatusPanels();
    const QString disconnected = QString::fromStdString(LngText(nullptr, "StatusBar/Disconnected"));
    // Waits until the text is no longer the disconnected one and does not compare it with a fixed
    // text, as a running time changes.
    EXPECT_TRUE(RunUntil([&] { return status.PanelText(kStatusPanelConnection) != disconnected; }))
        << "the connection time follows";
    EXPECT_EQ(connect->text().toStdString(), LngText(nullptr, "MainMenu/Communication/Disconnect"));
    EXPECT_TRUE(Action("ToolRead")->isEnabled());
    EXPECT_FALSE(Action("ToolSetup")->isEnabled());
    EXPECT_TRUE(transceiver.GoSnifferMode);

    // The same action now disconnects, and again the test waits for both the closed port and the
    // usable button.
    connect->trigger();
    EXPECT_TRUE(RunUntil([&] { return !transceiver.Opened() && connect->isEnabled(); }));
    EXPECT_FALSE(transceiver.GoSnifferMode) << "listening ends before the close";
    EXPECT_EQ(status.PanelText(kStatusPanelConnection), disconnected);
    EXPECT_EQ(status.PanelText(kStatusPanelSetup).toStdString(), link.SetupString());
    EXPECT_EQ(connect->text().toStdString(), LngText(nullptr, "MainMenu/Communication/Connect"));
    EXPECT_FALSE(Action("ToolRead")->isEnabled());
    EXPECT_TRUE(Action("ToolSetup")->isEnabled());
    // Neither the connect nor the disconnect may have raised a message.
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
    const RefusingLoopbackPort nobody;
    // An address where the connection is refused, so the first attempt fails in a predictable way.
    const std::string refusing = "TCP 127.0.0.1:" + std::to_string(nobody.Port());
    transceiver.SetSetupString(refusing);
    // The drop-down list is filled from this history, so the listening interface becomes a choice
    // without being the current one.
    transceiver.DrvSetupHistory = {link.SetupString()};

    QAction* connect = Action("ToolConnect");
    connect->trigger();
    // A reference to the live list, so that clearing it and counting it later act on the messages
    // the form really adds.
    auto& shown = TestCtx().messages->shown;
    ASSERT_TRUE(RunUntil([&] { return !shown.empty() && connect->isEnabled(); }));
    const std::string refusal = shown.back().text;
    EXPECT_NE(refusal.find("127.0.0.1:"), std::string::npos) << refusal;

    QMenu* list = form.Actions()->Menu("DrvSetupPopupMenu");
    ASSERT_NE(list, nullptr);
    // The list is filled when it is about to open. It is never shown on screen here, so the signal
    // is sent by hand before its items are searched.
    emit list->aboutToShow();
    QAction* listening = nullptr;
    for (QAction* item : list->actions())
        if (item->text().toStdString() == link.SetupString()) listening = item;
    ASSERT_NE(listening, nullptr) << "the list offers the interface used before";
    // Drops the refusal already seen, so the count of one further down covers only what is shown
    // from the choice onwards.
    shown.clear();
    // Answers the question whether to change the interface. It has to be queued before the
    // trigger, which asks it straight away.
    TestCtx().messages->answers = {mrYes};
    listening->trigger();
    EXPECT_EQ(transceiver.GetSetupString(), link.SetupString());
    connect->trigger();
    ASSERT_TRUE(RunUntil([&] { return transceiver.Opened() && connect->isEnabled(); }));
    // A late message from the refused attempt would make this two, so the single entry shows that
    // the first failure left nothing behind.
    ASSERT_EQ(shown.size(), 1u) << "only the question whether to change the interface";
    EXPECT_EQ(shown[0].buttons, mbtYes | mbtNo);
    // One connection in total: the refused attempt went elsewhere, and choosing the interface did
    // not open a second one besides the connect.
    EXPECT_EQ(link.Connections(), 1);
    connect->trigger();
    EXPECT_TRUE(RunUntil([&] { return !transceiver.Opened() && connect->isEnabled(); }));
    link.StopBackground();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
