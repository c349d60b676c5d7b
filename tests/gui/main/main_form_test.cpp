/*
 * Builds the real main form in the test process and checks what a user or the settings file sees
 * of it: start, splash, settings, action rules, project notices and shared listening. Most tests
 * prepare the global program context, construct the form, check IsBuilt(), show it and let the
 * event loop run before they assert. That order matters: the language file is needed by the
 * constructor, while the settings are read on the first show and written on close. The context and
 * the application setup object are shared state, so a value has to be placed there before the step
 * that reads it.
 */
#include "gui/main/main_form.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QWidgetAction>

#include "core/app/app_setup.h"
#include "core/app/init_element.h"
#include "core/devices/device_template_list.h"
#include "core/model/program_context.h"
#include "core/model/element.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/platform/ini_file.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/search_view.h"
#include "gui/app/init_app_form.h"
#include "gui/app/qt_app_shell_port.h"
#include "gui/main/comm_page.h"
#include "gui/main/debug_line.h"
#include "gui/main/ident_form.h"
#include "gui/main/main_menu_commands.h"
#include "gui/main/main_trees.h"
#include "gui/main/search_panel.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_status_bar.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"
#include "gui/main/work_panel.h"
#include "tests/gui/support/event_loop.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(MainForm, OpensTheFrame) {
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.windowTitle().isEmpty());
    EXPECT_FALSE(AppSetupObject().isInitError());
}

TEST(MainForm, WithoutALanguageFileItBuildsNothing) {
    TempFolder emptyProgramFolder;
    // The folder has to be set before the form exists, because the constructor is where a missing
    // language file stops the build.
    Ctx().programFolder = emptyProgramFolder.Path().string();
    TMainForm form;
    EXPECT_FALSE(form.IsBuilt());
    EXPECT_TRUE(AppSetupObject().isInitError());
    // Asserted rather than expected, since the next check indexes shown[0]. Exactly one message
    // may appear for the failed start.
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // The expected text is a literal and not an LngText() lookup, as there is no loaded language
    // file to look it up in. Its English and Czech halves are separated by a bare \r.
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Invalid language file! Start application aborted!\rChyba v souboru s lokalizací textů! Aplikaci nelze "
              "spustit.");
}

// The communication page is there exactly while the debug mode is set, from the first show on.
TEST(MainForm, CommunicationPageFollowsTheDebugModeFromTheFirstShow) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // Set before the form is constructed, and a new form is built in each pass, so the page's
        // first state is tested and not a later switch of the mode.
        Ctx().appSetup.DbgMode = debug;
        TMainForm form;
        ASSERT_TRUE(form.IsBuilt());
        form.show();
        QApplication::processEvents();
        TMiddlePages& pages = *form.MiddlePageControl();
        // isTabVisible() takes an index, so the page is looked up by its widget and the check does
        // not depend on the tab order.
        EXPECT_EQ(pages.isTabVisible(pages.indexOf(pages.KomTab())), debug);
    }
    // The flag lives in the shared context and the last pass left it on.
    Ctx().appSetup.DbgMode = false;
}

TEST(MainForm, FirstShowLoadsSettingsAndClosingWritesThem) {
    TempFolder tmp;
    Ctx().settingsFileName = tmp / "VORNA.ini";
    TempFolder::WriteFile(Ctx().settingsFileName, "[DeviceTemplates]\r\nDTemp0=Template1E00;(a)\r\n");
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    // Still empty after construction although the file already holds a template: loading belongs
    // to the first show, and the check after show() has to see the change.
    EXPECT_TRUE(Ctx().deviceTemplates.Items.empty());
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(Ctx().deviceTemplates.Items, std::vector<std::string>{"Template1E00;(a)"});
    // An exact count, so a change in the number of registered init elements has to be carried over
    // to this line.
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 132) << "the device-type registry is built";
    // The file has no Window section and the resize comes after loading, so 700 and 400 can get
    // into it only through the write on close.
    form.resize(700, 400);
    form.close();
    // Opened after close() to see what was written. The defaults passed to the reads differ from
    // the expected values, so a missing key fails the test.
    const IniFile saved(Ctx().settingsFileName);
    EXPECT_EQ(saved.ReadInteger("Window", "Width", 0), 700);
    EXPECT_EQ(saved.ReadInteger("Window", "Height", 0), 400);
    EXPECT_EQ(saved.ReadString("DeviceTemplates", "DTemp0", ""), "Template1E00;(a)");
}

TEST(MainForm, CommunicationSetupJoinsTheSettingsPasses) {
    TempFolder tmp;
    Ctx().settingsFileName = tmp / "VORNA.ini";
    // Three kinds of communication setting in one section: the current setup string, the first
    // history entry and CFGI. Only the first is changed below, so the other two show that saving
    // carries over what was loaded.
    TempFolder::WriteFile(Ctx().settingsFileName,
                          "[Setup]\r\nComDrvSetup=COM /dev/ttyUSB0 SLOW\r\nComDrvSetupHistory0=COM 3\r\nCFGI=9\r\n");
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    ASSERT_NE(form.ComKernel(), nullptr);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.ComKernel()->GetSetupString(), "COM /dev/ttyUSB0 SLOW");
    // Replaces the live string after loading. The checks after close expect the new string in
    // ComDrvSetup but still "COM 3" as the first history entry, so setting a string this way does
    // not push the old one to the front.
    form.ComKernel()->SetSetupString("TCP 10.0.0.17:9600,hall");
    form.close();
    const IniFile saved(Ctx().settingsFileName);
    EXPECT_EQ(saved.ReadString("Setup", "ComDrvSetup", ""), "TCP 10.0.0.17:9600,hall");
    EXPECT_EQ(saved.ReadString("Setup", "ComDrvSetupHistory0", ""), "COM 3");
    EXPECT_EQ(saved.ReadInteger("Setup", "CFGI", 0), 9);
}

TEST(MainForm, SessionKernelSendsThroughTheMessageLayerAndRunsOnItsClock) {
    // Declared before the form and therefore destroyed after it, so the pointer given to Login()
    // stays valid as long as the session kernel exists.
    TTOLKElement element;
    element.Platny = true;
    element.ArrayIdent = 2;
    element.ID = 0x2A0011;
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    TTOLKKernel* session = form.TolkKernel();
    TRF868SnifferKernel* layer = form.SnifferKernel();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(layer, nullptr);

    session->Login(&element, true);
    // Compares addresses: the message layer points at the session's own LastCmdMsg and holds no
    // copy of it, so that message has to stay in place while it is pending.
    EXPECT_EQ(layer->pRMCmdMsg, &session->LastCmdMsg) << "the login frame went to the message layer";
    EXPECT_EQ(session->LastCMDAtt, 1);
    // The transceiver is closed: the session clock sends the frame again.
    for (int i = 0; i < 100 && session->LastCMDAtt < 2; ++i) {
        // The session clock runs from the event loop, so events must be processed for it to fire.
        // A hundred passes with a 10 ms sleep give it at least a second, and a clock that never
        // fires ends in a failed check instead of a hang.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    EXPECT_EQ(session->LastCMDAtt, 2);

    // A reply handed over by the message layer reaches the session.
    TTOLKMessage reply;
    // Comes before the assignments, as a reset after them would wipe the fields the test sets.
    ResetTolkMessage(reply);
    reply.DecodeState = kMsgReplied;
    reply.MsgType = 0x91;
    // The reply carries the ID of the element that is logging in, and MsgData[1] repeats the
    // MsgType value.
    reply.DevID = element.ID;
    reply.MsgData[0] = 9;
    reply.MsgData[1] = 0x91;
    reply.MsgData[8] = 0x10;
    // The handler is called directly below, in place of a frame received by radio, so the form
    // must already have connected it to the session.
    ASSERT_TRUE(layer->OnRMMessage);
    layer->OnRMMessage(*layer, &reply);
    EXPECT_EQ(element.CMDIState, stCMDIConnect);
}

}  // namespace

// ---- the window as a user first sees it -------------------------------------------------

namespace {

// Doubles, because the centre of an odd size falls between two pixels.
struct Centre {
    double x, y;
};

Centre CentreOf(const QWidget& w) { return {w.x() + w.width() / 2.0, w.y() + w.height() / 2.0}; }

// With the start size used below, left 37 and width 611 give x = 37 + 305.5 = 342.5, and top 21
// and height 403 give y = 21 + 201.5 = 222.5.
Centre CentreOf(const TMainFormStartSize& s) { return {s.iniLeft + s.iniWidth / 2.0, s.iniTop + s.iniHeight / 2.0}; }

TEST(MainFormSplash, CentredOnTheStoredWindowWhateverItsLabelSays) {
    struct Case {
        int32_t language;
        const char* text;
    };
    // The texts differ a lot in length. A splash that grew from its left edge to fit a longer one
    // would move its centre, which is what the position checks catch.
    const Case cases[] = {
        {0, "..."},
        {0x435A, "Spouštění aplikace..."},
        {0x454E, "Application launching, please wait."},
    };
    TTOLKAPPSETUP& setup = AppSetupObject();
    // The port has to be in place before SplashStart(), which leaves the form in InitAppForm. The
    // cast further down confirms that it is the Qt form.
    setup.SetShellPort(std::make_unique<QtAppShellPort>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setup.MainFormStartSize.iniLeft = 37;
        setup.MainFormStartSize.iniTop = 21;
        setup.MainFormStartSize.iniWidth = 611;
        setup.MainFormStartSize.iniHeight = 403;
        Ctx().appSetup.Language = c.language;
        setup.SplashStart();
        auto* splash = dynamic_cast<TInitAppForm*>(setup.InitAppForm.get());
        ASSERT_NE(splash, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(splash->MainLabel->text().toStdString(), c.text);
        EXPECT_TRUE(splash->isVisible());
        EXPECT_GE(splash->height(), 121) << "the logo panel's height at least";
        const Centre wanted = CentreOf(setup.MainFormStartSize);
        // Widgets sit on whole pixels, so a splash of even width can only reach 342 or 343 for a
        // wanted centre of 342.5. One pixel of tolerance covers that rounding.
        EXPECT_NEAR(CentreOf(*splash).x, wanted.x, 1.0);
        EXPECT_NEAR(CentreOf(*splash).y, wanted.y, 1.0);
        // The language is decided while the splash shows: its text changes, its place does not.
        for (const Case& later : cases) {
            // Each starting language is followed by all three, its own included, which makes nine
            // changes in total. The wanted centre is the one taken before the first change.
            setup.SplashSetLng(later.language);
            QApplication::processEvents();
            EXPECT_EQ(splash->MainLabel->text().toStdString(), later.text);
            EXPECT_NEAR(CentreOf(*splash).x, wanted.x, 1.0);
            EXPECT_NEAR(CentreOf(*splash).y, wanted.y, 1.0);
        }
        // Ends this splash so that the next pass opens a new one with its own starting language.
        setup.SplashEnd();
    }
}

TEST(MainForm, StartsAsAUserSeesItAndKeepsItsSectionsAcrossRuns) {
    TempFolder work;
    Ctx().settingsFileName = work / "VORNA.ini";
    // Two values the window must pick up, and a Foreign section that it does not use but has to
    // leave in the file when it saves.
    TempFolder::WriteFile(Ctx().settingsFileName,
                          "[ProjectTreeSetup]\r\nWidth=260\r\n[LogGrid]\r\nColWidth_8=200\r\n[Foreign]\r\nKeep=1\r\n");
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.SetShellPort(std::make_unique<QtAppShellPort>());
    // Started before the form, as in a real start, because the form's refresh steps are what
    // should end it.
    setup.SplashStart();
    ASSERT_NE(setup.InitAppForm, nullptr);
    {
        // The inner block destroys the first form before the second one is created, so the second
        // start can take its values only from the settings file and the context.
        TMainForm form;
        ASSERT_TRUE(form.IsBuilt());
        form.show();
        // Showing the form does not end the splash at once. The refresh steps do, and they need
        // the event loop, so the test waits for the condition.
        EXPECT_TRUE(RunUntil([&] { return setup.InitAppForm == nullptr; })) << "the splash is gone";
        EXPECT_GE(Ctx().diagCounters[0], 2) << "on the second refresh step";
        EXPECT_TRUE(form.Core()->RefreshTimer.Enabled);
        EXPECT_TRUE(form.Core()->ElementsProcessTimer.Enabled);
        EXPECT_EQ(form.Core()->AutoOpenProjectFile, "new");
        EXPECT_EQ(form.windowTitle().toStdString(), "VORNA Tamrel");
        EXPECT_EQ(Ctx().exeVersionText, "1.0.0.1");

        // Five status panels; the first shows the transceiver's setup string.
        const TMainStatusBar& status = *form.StatusPanels();
        // The first four panels have fixed widths. The fifth has only a lower bound, and an index
        // past the last panel gives null.
        const int widths[] = {140, 100, 100, 300};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(status.Panel(i)->width(), widths[i]) << "panel " << i;
        EXPECT_GE(status.Panel(4)->width(), 50);
        EXPECT_EQ(status.Panel(5), nullptr);
        EXPECT_EQ(status.PanelText(kStatusPanelSetup).toStdString(), form.ComKernel()->GetSetupString());

        // No action the user can reach does nothing: every enabled one is the table's and has
        // its command (the toolbar's own show/hide action aside).
        for (QAction* action : form.findChildren<QAction*>()) {
            // Leaves out what is no command by itself: submenu titles, separators and holders of
            // embedded widgets.
            if (action->menu() || action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
            if (!action->isEnabled() || !action->isVisible()) continue;
            if (action == form.Actions()->ToolBar()->toggleViewAction()) continue;
            const std::string name = action->objectName().toStdString();
            // Looks the action up by its object name and expects the same pointer back. An action
            // made outside the table has no entry under its name, or another object's, and fails
            // here.
            EXPECT_EQ(form.Actions()->Action(name), action) << name << " is not from the action table";
            EXPECT_TRUE(form.Actions()->HasCommand(name)) << name << " is enabled without a command";
        }

        // The pages: info shown, the device copy page never, the log tab on the communication page.
        const TMiddlePages& pages = *form.MiddlePageControl();
        EXPECT_EQ(pages.currentWidget(), pages.InfoTab());
        EXPECT_FALSE(pages.isTabVisible(pages.indexOf(pages.DevCopyTab())));
        const TCommPage& kom = *pages.KomTab();
        EXPECT_EQ(kom.PageControl()->currentWidget()->objectName(), "LogTab");
        const QAbstractItemModel& log = *kom.LogGrid()->model();
        // Asserted because the checks that follow use column indexes up to 8.
        ASSERT_EQ(log.columnCount(), 9);
        EXPECT_EQ(log.headerData(1, Qt::Horizontal).toString(), "Cas Rx") << "the fixed heading until a forced language";
        EXPECT_EQ(log.headerData(8, Qt::Horizontal).toString(), "Popis");
        // The settings file gives a width for column 8 only, so this is a default width.
        EXPECT_EQ(kom.LogGrid()->columnWidth(5), 160);
        // The first widths were drawn for a smaller font: an ID and a receive time still fit.
        const QFontMetrics metrics = kom.LogGrid()->fontMetrics();
        EXPECT_GT(kom.LogGrid()->columnWidth(4), metrics.horizontalAdvance("400101"));
        EXPECT_GT(kom.LogGrid()->columnWidth(1), metrics.horizontalAdvance("00:00:00,000"));
        EXPECT_EQ(kom.LogGrid()->columnWidth(8), 200) << "from the settings";
        EXPECT_NE(kom.TextLog(), nullptr);
        // In the info view the tree panel fills the info page and keeps its width for the others.
        EXPECT_TRUE(pages.InfoTab()->isAncestorOf(form.LeftTreesPanel()));
        // The held width comes from ProjectTreeSetup in the file. The panel's real width is
        // different at this point, since it fills the info page.
        EXPECT_EQ(pages.HeldTreesPanelWidth(), 260);
        EXPECT_FALSE(form.RightTreesPanel()->isVisible());
        EXPECT_TRUE(form.LeftTreesPanel()->Tree("ProjectTreeView")->isVisible());
        EXPECT_FALSE(form.LeftTreesPanel()->Tree("LeftTreeView")->isVisible());
        EXPECT_NE(pages.SearchTreeView(), nullptr);
        EXPECT_EQ(form.DebugLine()->ModeCombo()->count(), 4);
        EXPECT_EQ(form.DebugLine()->SelectedMask(), 255);
        EXPECT_FALSE(form.DebugLine()->isVisible()) << "debug functions are off";
        EXPECT_FALSE(form.WorkPanel()->IsShown()) << "the transceiver is closed";

        // The user narrows a log column and widens the tree panel beside the search page, then
        // closes the window.
        kom.LogGrid()->setColumnWidth(3, 77);
        // Leaving the info page puts the tree panel back beside the pages at its held width. The
        // layout needs the event loop before the width can be read.
        form.MiddlePageControl()->setCurrentWidget(pages.SearchTab());
        QApplication::processEvents();
        EXPECT_EQ(form.LeftTreesPanel()->width(), 260);
        auto* splitter = form.findChild<QSplitter*>("LeftSplitter");
        ASSERT_NE(splitter, nullptr);
        const QList<int> sizes = splitter->sizes();
        // The total stays the same, for example {260, 440} becomes {300, 400}. QSplitter spreads
        // any difference over its parts in proportion, and then the panel would not end up at
        // exactly 300.
        splitter->setSizes({300, sizes[0] + sizes[1] - 300});
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Core()->TreeUpdateLocked, 1000);
    }
    // ColWidth_3 and the tree width are the user's changes, while ColWidth_8 is the loaded value
    // written back. RightTreeSetup was not in the file, so its 210 is a default that gets saved
    // too.
    const IniFile saved(Ctx().settingsFileName);
    EXPECT_EQ(saved.ReadInteger("LogGrid", "ColWidth_3", 0), 77);
    EXPECT_EQ(saved.ReadInteger("LogGrid", "ColWidth_8", 0), 200);
    EXPECT_EQ(saved.ReadInteger("ProjectTreeSetup", "Width", 0), 300);
    EXPECT_EQ(saved.ReadInteger("RightTreeSetup", "Width", 0), 210);
    EXPECT_GE(saved.ReadInteger("InfoGrid", "ColID", 0), 70) << "its default, or wider when the heading needs it";
    EXPECT_EQ(saved.ReadInteger("ProjectTreeSetup", "FC", -1), 1);
    // The key survives only if saving updates the existing file and does not replace it with the
    // window's own sections.
    EXPECT_EQ(saved.ReadString("Foreign", "Keep", ""), "1");

    // The next start reads them back.
    TMainForm again;
    // Stands for the next run: the context still names the same settings file, and the 300 and 77
    // left by the first form must come back from it.
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.MiddlePageControl()->HeldTreesPanelWidth(), 300);
    EXPECT_EQ(again.MiddlePageControl()->KomTab()->LogGrid()->columnWidth(3), 77);
    // Compared with the saved value and not a literal, as the test's own file never set CFGI.
    EXPECT_EQ(again.SnifferKernel()->CFGI(), saved.ReadInteger("Setup", "CFGI", 0));
}

TEST(MainForm, ProjectChangedNoticesFromTheCoreReachTheWindow) {
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    QApplication::processEvents();
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    ASSERT_NE(project, nullptr);
    // Counter 16 goes up with every project notice the window handles. It is compared with its
    // value here, since showing the form may already have counted some.
    const int32_t before = Ctx().diagCounters[16];

    // Delivered during the call: the counter is checked below without running the event loop,
    // unlike the posted notice that follows.
    TTOLKProjectFile::SendMessageDataChange(nullptr);
    EXPECT_FALSE(project->iSaved);
    EXPECT_EQ(form.StatusPanels()->PanelText(kStatusPanelProject).toStdString(),
              project->GetAppStatusBarProjectName());
    EXPECT_EQ(Ctx().diagCounters[16], before + 1);

    Ctx().workspacePort().PostProjectChanged(0);
    EXPECT_EQ(Ctx().diagCounters[16], before + 1) << "a posted notice waits for the event loop";
    QApplication::processEvents();
    EXPECT_EQ(Ctx().diagCounters[16], before + 2);

    EXPECT_FALSE(Ctx().workspacePort().MainOnline());
    // The port answers from the core's current flag, so the change shows at once and no update
    // call is needed.
    form.Core()->RFInterfaceReady = true;
    EXPECT_TRUE(Ctx().workspacePort().MainOnline());
}

TEST(MainForm, NoticesAfterTheWindowIsGoneGoNowhere) {
    {
        TMainForm form;
        ASSERT_TRUE(form.IsBuilt());
        // Left undelivered on purpose: the block ends and the form is destroyed while the notice
        // is still waiting.
        Ctx().workspacePort().PostProjectChanged(0);
    }
    const int32_t before = Ctx().diagCounters[16];
    QApplication::processEvents();
    // The direct path is tried as well as the queued one. With no window both must leave the
    // counter alone, and MainOnline() has to answer false.
    Ctx().workspacePort().NotifyProjectChanged(0);
    EXPECT_EQ(Ctx().diagCounters[16], before);
    EXPECT_FALSE(Ctx().workspacePort().MainOnline());
}

// While the identification window listens, the search view's Listen leaves the listen mode the
// window uses alone and shows its listen-all; once the window is closed, Listen is the view's again.
TEST(MainForm, TheSearchViewsListenLeavesTheIdentificationWindowsListeningAlone) {
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.show();
    QApplication::processEvents();
    TRF868SnifferKernel& sniffer = *form.SnifferKernel();
    TSearchView& search = form.Trees()->SearchPanel()->View();

    form.MenuCommands()->Commands().Windows.identification();
    // Looked up as a child of the main form, which shows that the command created the window under
    // it.
    auto* ident = form.findChild<TIdentForm*>();
    ASSERT_NE(ident, nullptr);
    ASSERT_TRUE(ident->isVisible());
    // As the window's "all" tab with state messages sets it.
    sniffer.SearchListenMode = true;
    sniffer.SearchListenAll = true;
    search.SearchListenButtonClick(false, true);
    EXPECT_TRUE(sniffer.SearchListenMode) << "the window's listening stays on";
    EXPECT_TRUE(sniffer.SearchListenAll);
    // Controls() is brought up to date by Refresh(), so the view has to be refreshed before its
    // button and check mark are read.
    search.Refresh(true);
    EXPECT_FALSE(search.Controls().ListenEnabled);
    EXPECT_TRUE(search.Controls().ListenAllFromKernel);
    EXPECT_TRUE(search.Controls().ListenAllChecked);

    ident->close();
    QApplication::processEvents();
    EXPECT_FALSE(sniffer.SearchListenMode) << "the window takes its listening along";
    search.Refresh(true);
    EXPECT_TRUE(search.Controls().ListenEnabled);
    // The same call works as a toggle once the button belongs to the view again: the first click
    // starts listening and the second stops it.
    search.SearchListenButtonClick(false, true);
    EXPECT_TRUE(sniffer.SearchListenMode);
    search.SearchListenButtonClick(false, true);
    EXPECT_FALSE(sniffer.SearchListenMode);
}

TEST(MainFormActions, EveryKeyIsInTheLanguageFileAndTheRulesDecideWhatShows) {
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    for (const TMainActionRow& row : MainActionRows()) {
        for (const char* key : {row.lngKey, row.altKey, row.hintKey}) {
            if (key) {
                EXPECT_NE(LngText(nullptr, key), "???") << key;
            }
        }
        if (row.name) {
            EXPECT_NE(form.Actions()->Action(row.name), nullptr) << row.name;
        }
        // No item is offered that does nothing when chosen.
        if (row.name && row.kind == TMainActionKind::Item) {
            EXPECT_TRUE(form.Actions()->HasCommand(row.name)) << row.name << " has no command";
        }
    }
    TMainActions& actions = *form.Actions();
    const auto visible = [&](const char* name) { return actions.Action(name)->isVisible(); };

    // A default state has every mode off and no files, which makes it the baseline for the hidden
    // items below.
    actions.UpdateActions(TMainActionState{});
    EXPECT_FALSE(visible("MenuDevelop"));
    EXPECT_FALSE(visible("MenuKomReadServis"));
    EXPECT_FALSE(visible("MenuFileImport"));
    EXPECT_FALSE(visible("MenuNapNap")) << "no manuals";
    EXPECT_FALSE(visible("MenuNapVzor")) << "no example project in the program folder";
    EXPECT_FALSE(visible("MenuNapManualPage"));
    EXPECT_TRUE(actions.Action("MenuFileClose")->isEnabled());
    EXPECT_TRUE(actions.Action("MenuFileNew")->isEnabled()) << "a command and a rule that allows it";
    EXPECT_FALSE(actions.Action("MenuProjectSetup")->isEnabled()) << "its rule keeps it off in this state";
    EXPECT_FALSE(actions.Action("MenuFileOpenRecentFiles")->isEnabled()) << "no recent file";
    EXPECT_TRUE(actions.Action("MenuFile")->isEnabled());

    TMainActionState state;
    state.debugFunctions = true;
    state.kalderunoMode = true;
    // Two manuals show the second document item but not the third, which tests the limit on both
    // sides.
    state.helpFileCount = 2;
    state.exampleProject = true;
    actions.UpdateActions(state);
    EXPECT_TRUE(visible("MenuDevelop"));
    EXPECT_TRUE(visible("MenuKomReadServis"));
    EXPECT_TRUE(visible("MenuFileImport"));
    EXPECT_TRUE(visible("MenuFileImportKDCsv"));
    EXPECT_TRUE(actions.Action("MenuDevKalderunoMode")->isChecked());
    EXPECT_FALSE(actions.Action("MenuDevFenraskoMode")->isChecked());
    EXPECT_TRUE(visible("MenuNapNap"));
    EXPECT_TRUE(visible("MenuNapDoc2"));
    EXPECT_FALSE(visible("MenuNapDoc3"));
    EXPECT_TRUE(visible("MenuNapVzor"));
    EXPECT_TRUE(actions.Action("MenuDevKalderunoMode")->isEnabled()) << "shown, with its command";
    // The developers' name-file sync has no file to sync with here: it is not offered at all.
    EXPECT_EQ(actions.Action("MenuDevNameSyncFromF"), nullptr);
    EXPECT_EQ(actions.Action("MenuDevNameSyncToF"), nullptr);

    // A command alone does not enable an action its rule keeps off.
    int runs = 0;
    // Gives the action a command while the state still describes a closed transceiver. Being
    // enabled takes both a command and a rule that allows it, so it has to stay disabled.
    actions.SetCommand("MenuKomDownload", [&] { ++runs; });
    actions.UpdateActions(state);
    EXPECT_FALSE(actions.Action("MenuKomDownload")->isEnabled()) << "the transceiver is closed";
    EXPECT_TRUE(actions.HasCommand("MenuKomDownload"));

    EXPECT_EQ(actions.Action("ToolWrite")->text().toStdString(),
              LngTextAlt(nullptr, "MainMenu/Communication/WriteChanges", "MainMenu/Communication/Write"));
    EXPECT_EQ(actions.Action("MenuFileSave")->shortcut(), QKeySequence("Ctrl+S"));

    // Exit closes the window.
    form.show();
    QApplication::processEvents();
    bool closed = false;
    // Connected before the trigger, because the command runs inside trigger() and the signal comes
    // before it returns.
    QObject::connect(&form, &TMainForm::Closed, [&] { closed = true; });
    actions.Action("MenuFileClose")->trigger();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
