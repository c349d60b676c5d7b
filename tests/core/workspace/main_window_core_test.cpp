/*
 * Runs the main window's core against a fake window shell, with a transceiver driver thread that
 * starts only on request and a settings file in a temporary folder. The fixture builds a new core
 * for each test, and the tests call its load, save, timer and close steps directly. Settings go
 * from the file through LoadIni into the core's layout and tree setups, and SaveIni takes them
 * back to the file, where Saved reads them. The core also registers itself in global state, namely
 * Ctx(), the main project and AppSetupObject(), so one core has to be gone before the next is
 * built.
 */
#include "core/workspace/main_window_core.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/app_setup.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/modal_busy_counter.h"
#include "core/model/program_context.h"
#include "core/platform/ini_file.h"
#include "core/radio/com_drv_thread.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/core/app/fake_app_shell_port.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Counts the close calls in an int owned by the test. The core takes ownership of the port itself,
// so the test reads its own int instead of reaching into the core.
class CountingIdentForm final : public IIdentFormPort {
public:
    explicit CountingIdentForm(int& closes) : closes_(closes) {}
    void CloseIdentForm() override { ++closes_; }

private:
    int& closes_;
};

class MainWindowCoreTest : public testing::Test {
protected:
    // The settings path is pointed into the temporary folder before the core is built, so that the
    // core works on the test's file from the start.
    void SetUp() override {
        Ctx().settingsFileName = tmp / "VORNA.ini";
        Build();
    }
    // A core whose transceiver driver thread runs only when a test asks.
    void Build() {
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
    }
    // The reset has to come first. Assigning the new core straight over the old one would
    // construct it while the old one is still alive, and both use the same global kernel pointers
    // and main project.
    void Rebuild() {
        core.reset();
        Build();
    }
    void UseFile(const std::string& text) { TempFolder::WriteFile(Ctx().settingsFileName, text); }
    // Opens the file again at each call, so call it after the save whose result is to be checked.
    IniFile Saved() const { return IniFile(Ctx().settingsFileName); }

    // The core is declared last and therefore destroyed first, while the shell it was given and
    // the temporary folder still exist.
    TempFolder tmp;
    FakeWindowShell shell;
    std::unique_ptr<TMainWindowCore> core;
};

TEST_F(MainWindowCoreTest, CreationWiresTheKernelsAndBuildsTheTrees) {
    // Ctx() only points to the kernels; the core owns them.
    EXPECT_EQ(Ctx().snifferKernel, core->SnifferKernel.get());
    EXPECT_EQ(Ctx().tolkKernel, core->RFKernel.get());
    ASSERT_NE(TTOLKProjectFile::GetMainProject(), nullptr);
    ASSERT_NE(Ctx().lngCache, nullptr);
    // These three checks show that the callbacks are set, not what they do.
    EXPECT_TRUE(core->KomKernel->OnStatus && core->KomKernel->OnTx && core->KomKernel->OnRx);
    EXPECT_TRUE(core->SnifferKernel->OnNewMessage && core->SnifferKernel->OnRMMessage &&
                core->SnifferKernel->OnSearchFound);
    EXPECT_TRUE(core->RFKernel->OnChange && core->RFKernel->OnData && core->RFKernel->RMSendCmd);
    TTolkRqData data{};
    EXPECT_EQ(core->RFKernel->OnData(*core->RFKernel, nullptr, 0, data, 0), -1) << "the kernel keeps every reply";

    // Holds references, so that each row looks at the live core's own setup and filter and not at
    // a copy; the other members are the expected values.
    struct Tree {
        const TTOLKTreeSetup& setup;
        const TTOLKTreeFilter& filter;
        int32_t index, lists;
        bool inputs, outputs;
    };
    // The project and search trees take both directions, the left tree inputs only and the right
    // tree outputs only. The list numbers 15 (bits 0 to 3) and 0x700 (bits 8 to 10) have no bit in
    // common.
    const Tree trees[] = {{core->ProjectTreeSetup, core->ProjectTreeFilter, 0, 15, true, true},
                          {core->LeftTreeSetup, core->LeftTreeFilter, 1, 15, true, false},
                          {core->RightTreeSetup, core->RightTreeFilter, 2, 15, false, true},
                          {core->SearchTreeSetup, core->SearchTreeFilter, 3, 0x700, true, true}};
    for (const Tree& t : trees) {
        SCOPED_TRACE(t.index);
        EXPECT_EQ(t.setup.TreeIndex, t.index);
        EXPECT_EQ(t.setup.LevelMask[0], kTreeLevelDevice) << "devices at the root until the settings say more";
        EXPECT_EQ(t.filter.ArrayIdent, t.lists);
        EXPECT_EQ(t.filter.Inputs, t.inputs);
        EXPECT_EQ(t.filter.Outputs, t.outputs);
        EXPECT_FALSE(t.filter.DisableObjects);
    }
    // Construction leaves both timers off; StartTimers switches them on.
    EXPECT_FALSE(core->RFInterfaceReady);
    EXPECT_FALSE(core->RefreshTimer.Enabled);
    EXPECT_FALSE(core->ElementsProcessTimer.Enabled);
    EXPECT_FALSE(Ctx().kalderunoMode);
    EXPECT_FALSE(Ctx().partnerBrandMode);
}

// Loads a file that holds only a few keys, so that read values and defaults are checked side by
// side, then changes the layout, saves it and loads it into a second core.
TEST_F(MainWindowCoreTest, WindowSectionsRoundTripWithDefaultsAndLeaveOtherSections) {
    // The project tree's section carries the width of the left panel, and the right panel has no
    // key here and stays at 210. With no grouping keys the project tree gets the default $1010,
    // with FC at the root; FC=0 takes that level out of the left tree, which leaves the device at
    // its root.
    UseFile(
        "[Foreign]\r\nKeep=yes\r\n[InfoGrid]\r\nColID=99\r\n[VazbyZpetGrid]\r\nCol2=200\r\n"
        "[LeftTreeSetup]\r\nFC=0\r\n[ProjectTreeSetup]\r\nWidth=333\r\n[LogGrid]\r\nColWidth_5=222\r\n");
    // The file holds a width for log column 5 only, so the other columns must keep what is set
    // here before the load.
    core->Layout.LogGrid = {30, 60, 60, 50, 60, 160, 30, 30, 120};
    core->LoadIni();
    EXPECT_EQ(core->Layout.InfoGrid[0], 99);
    EXPECT_EQ(core->Layout.InfoGrid[11], 245) << "a missing key keeps its default";
    EXPECT_EQ(core->Layout.SearchGrid[3], 280);
    EXPECT_EQ(core->Layout.VazbyZpetGrid[2], 200);
    EXPECT_EQ(core->Layout.VazbyZpetGridWidth[2], 200) << "each read width is remembered";
    EXPECT_EQ(core->Layout.LeftTreesPanelWidth, 333);
    EXPECT_EQ(core->Layout.RightTreesPanelWidth, 210);
    EXPECT_EQ(core->Layout.LogGrid[5], 222);
    EXPECT_EQ(core->Layout.LogGrid[0], 30);
    EXPECT_EQ(core->ProjectTreeSetup.LevelMask[0], kTreeLevelFC) << "the default grouping $1010";
    EXPECT_EQ(core->LeftTreeSetup.LevelMask[0], kTreeLevelDevice);
    EXPECT_EQ(core->SearchTreeSetup.LevelMask[0], kTreeLevelDevice) << "the search tree's setup is not stored";

    // The user collapses two reverse-links columns and widens another.
    core->Layout.VazbyZpetGrid[2] = 0;
    // Widths 0 and 1 both count as collapsed, so the save writes the remembered widths 200 and 300
    // instead. Column 3 had no key in the file, so its 300 is the default remembered at load. 150
    // is a real width and is saved as it is.
    core->Layout.VazbyZpetGrid[3] = 1;
    core->Layout.VazbyZpetGrid[4] = 150;
    core->Layout.VazbyGrid[1] = 77;
    core->RightTreeSetup.SetByHexMask(0x00011010);  // room, type, device
    EXPECT_EQ(core->SaveIni(), 0);
    const IniFile saved = Saved();
    EXPECT_EQ(saved.ReadString("Foreign", "Keep", ""), "yes");
    EXPECT_EQ(saved.ReadInteger("VazbyZpetGrid", "Col2", 0), 200) << "collapsed: the last real width";
    EXPECT_EQ(saved.ReadInteger("VazbyZpetGrid", "Col3", 0), 300);
    EXPECT_EQ(saved.ReadInteger("VazbyZpetGrid", "Col4", 0), 150);
    EXPECT_EQ(saved.ReadInteger("InfoGrid", "ColGroups", 0), 245);
    EXPECT_EQ(saved.ReadInteger("RightTreeSetup", "Width", 0), 210);
    EXPECT_EQ(saved.ReadInteger("RightTreeSetup", "Room", -1), 1);
    EXPECT_FALSE(saved.SectionExists("SearchTreeSetup"));
    EXPECT_TRUE(saved.ValueExists("Setup", "ComDrvSetup")) << "the kernel's own keys beside CFGI";

    // The next run reads back what this one wrote.
    const TMainWindowLayout written = core->Layout;
    // The layout is copied beforehand because rebuilding destroys the core that holds it.
    Rebuild();
    // The new core needs its log widths set again before the load, just as the first one did.
    core->Layout.LogGrid = {30, 60, 60, 50, 60, 160, 30, 30, 120};
    core->LoadIni();
    EXPECT_EQ(core->Layout.InfoGrid, written.InfoGrid);
    EXPECT_EQ(core->Layout.VazbyGrid, written.VazbyGrid);
    // Compared with literal widths because columns 2 and 3 come back open: they were collapsed to
    // 0 and 1, but the file holds 200 and 300.
    EXPECT_EQ(core->Layout.VazbyZpetGrid, (std::array<int32_t, 6>{25, 120, 200, 300, 150, 64}));
    EXPECT_EQ(core->Layout.LogGrid, written.LogGrid);
    EXPECT_EQ(core->Layout.LeftTreesPanelWidth, 333);
    // Each hex digit of 0x00011010 that is set becomes one level, from the left: digits 4, 3 and
    // 1, counted from 0 at the right, give 1<<4 = 0x10, 1<<3 = 0x08 and 1<<1 = 0x02. The remaining
    // six entries must be zero.
    EXPECT_EQ(core->RightTreeSetup.LevelMask, (std::array<uint8_t, 9>{0x10, 0x08, 0x02}));
}

// A zero in [Setup] counts as not set and lets [LogCFG] decide. Automatic identifiers are
// negative, from -254 to -1, so they can be told from configured ones and still be stored and read
// back.
TEST_F(MainWindowCoreTest, NetworkIdentifierFromSetupElseLogCfgElseAutomaticAndWrittenBackAsItIs) {
    struct Case {
        const char* name;
        const char* file;
        int32_t expected;  // 0: automatic
    };
    const Case cases[] = {
        {"from [Setup]", "[Setup]\r\nCFGI=9\r\n[LogCFG]\r\nCFGI=7\r\n", 9},
        {"[Setup] 0: from [LogCFG]", "[Setup]\r\nCFGI=0\r\n[LogCFG]\r\nCFGI=7\r\n", 7},
        {"an automatic one kept from the last run", "[Setup]\r\nCFGI=-17\r\n", -17},
        {"neither: automatic", "[AppSetup]\r\nLanguage=EN\r\n", 0},
        {"no file at all: automatic", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one core and one path. Without the removal, the case with no file would
        // find the identifier saved by the case before it.
        std::filesystem::remove(Ctx().settingsFileName);
        if (c.file) UseFile(c.file);
        core->LoadIni();
        const int32_t cfgi = core->SnifferKernel->CFGI();
        if (c.expected != 0) EXPECT_EQ(cfgi, c.expected);
        else EXPECT_TRUE(cfgi >= -254 && cfgi <= -1) << cfgi;
        // An automatic identifier is saved with its sign, which is what lets the next run keep it,
        // as in the -17 case.
        core->SaveIni();
        const IniFile saved = Saved();
        EXPECT_EQ(saved.ReadInteger("Setup", "CFGI", 0), cfgi);
        if (c.file && std::string(c.file).find("LogCFG") != std::string::npos) {
            EXPECT_EQ(saved.ReadInteger("LogCFG", "CFGI", 0), 7) << "read only";
        }
    }
    // The range check and the count of 254 different values together prove that the whole range is
    // reached. The number of draws is this high because 254 even draws would leave more than a
    // third of the values unseen, while 3000 give about twelve for each.
    std::set<int32_t> drawn;
    for (int i = 0; i < 3000; ++i) {
        const int32_t cfgi = LoadNetworkIdentifier(IniFile::FromText(""));
        ASSERT_TRUE(cfgi >= -254 && cfgi <= -1) << cfgi;
        drawn.insert(cfgi);
    }
    EXPECT_EQ(drawn.size(), 254u) << "every automatic value can come up";
}

TEST_F(MainWindowCoreTest, TitleModifierKeysAndProjectChangedNotice) {
    core->UpdateTitle();
    EXPECT_EQ(shell.caption, "VORNA Tamrel");
    core->UpdateTitle();
    EXPECT_EQ(shell.captionsSet, 1) << "set only when it differs";

    // The counter is compared with its earlier value, so the check does not depend on what was
    // counted before.
    const int32_t changesBefore = Ctx().diagCounters[16];
    core->WMProjectChanged(0x123456);
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    // The notice marks the project as unsaved, and the title built afterwards starts with a star.
    EXPECT_FALSE(project->iSaved);
    EXPECT_EQ(shell.status[kStatusPanelProject], project->GetAppStatusBarProjectName());
    EXPECT_EQ(Ctx().diagCounters[16], changesBefore + 1);
    core->UpdateTitle();
    EXPECT_EQ(shell.caption, project->GetAppTitleProjectName() + "VORNA Tamrel");
    EXPECT_EQ(shell.caption.front(), '*');

    // 16, 17 and 18 are the Windows virtual key codes of Shift, Ctrl and Alt. Asking for one key
    // refreshes all three flags: AltDown is right although only 16 was asked for.
    shell.keysDown = {16, 18};
    EXPECT_TRUE(core->GetSpecialKeyState(16));
    EXPECT_TRUE(core->ShiftDown);
    EXPECT_TRUE(core->AltDown);
    EXPECT_FALSE(core->CtrlDown);
    EXPECT_FALSE(core->GetSpecialKeyState(17));
}

// Calls the timer step by hand, so the test decides how many steps run and waits for no real
// timer.
TEST_F(MainWindowCoreTest, RefreshStepEndsTheSplashAndIsOffWhileItRuns) {
    FakeShellLog log;
    // AppSetupObject() owns the splash, so the test sees its end only through the log, where
    // splashAlive turns false.
    AppSetupObject().InitAppForm = std::make_unique<FakeSplash>(log);
    AppSetupObject().SplashDelay = 200;
    core->StartTimers();
    EXPECT_TRUE(core->RefreshTimer.Enabled);
    EXPECT_TRUE(core->ElementsProcessTimer.Enabled);
    EXPECT_GT(TTOLKInitElement::InitElementCount(), 0) << "the device-type registry is built";
    // Starts as true so that the check below also fails if the step never calls OnRefreshTick.
    bool enabledInside = true;
    core->OnRefreshTick = [&] { enabledInside = core->RefreshTimer.Enabled; };
    const int32_t ticksBefore = Ctx().diagCounters[0];

    core->RefreshTimerTimer();
    EXPECT_FALSE(enabledInside) << "a nested loop inside the step starts no second step";
    EXPECT_TRUE(core->RefreshTimer.Enabled);
    EXPECT_EQ(core->RefreshTimer.Tag, 1);
    EXPECT_EQ(Ctx().diagCounters[0], ticksBefore + 1);
    EXPECT_TRUE(log.splashAlive);
    EXPECT_TRUE(core->MainWindowActive);

    // The busy state is entered before the step because MainWindowActive is worked out during it.
    // Each enter needs its leave, or the count would stay raised for code that runs later.
    ModalBusyEnter();
    core->RefreshTimerTimer();
    EXPECT_FALSE(log.splashAlive) << "the splash ends on the second step";
    EXPECT_FALSE(core->MainWindowActive) << "a modal dialog is busy";
    ModalBusyLeave();

    // A resize puts Tag at 90 at once, though only two steps have run.
    core->FormResize();
    EXPECT_EQ(core->RefreshTimer.Tag, 90);
}

// Follows the order of a real close: the query first, then FormClose, which saves the settings,
// raises the tree lock and closes the identification form through its port.
TEST_F(MainWindowCoreTest, ClosingWritesTheSettingsLocksTheTreesAndClosesIdentification) {
    int identCloses = 0;
    core->SetIdentFormPort(std::make_unique<CountingIdentForm>(identCloses));
    EXPECT_TRUE(core->FormCloseQuery()) << "a closed transceiver needs nothing";
    core->FormClose();
    EXPECT_EQ(core->TreeUpdateLocked, 1000);
    EXPECT_EQ(identCloses, 1);
    EXPECT_TRUE(Saved().ValueExists("InfoGrid", "ColID"));

    // SaveIni returns 0 when it has written and 1 when there is no path to write to.
    Ctx().settingsFileName.clear();
    EXPECT_EQ(core->SaveIni(), 1) << "no settings file: nothing written";
}

// Destroys the core in the middle of a login, when the kernels are linked to each other and the
// project holds a device and log entries.
TEST_F(MainWindowCoreTest, DestructionDuringASessionLeavesNothingBehind) {
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    // StartTimers is not called in this test, so the device-type registry is filled by hand before
    // a device is added.
    TTOLKInitElement::FillInitElements();
    TTOLKElement* device = project_builder::AddDevice(project, 0xBC0011, 1);
    ASSERT_NE(device, nullptr);
    project_builder::AddLog(project, 3);
    core->RFKernel->Login(device, true);
    // The login leaves the sniffer kernel with a raw pointer into the other kernel's LastCmdMsg.
    // Tearing down must not follow that pointer once its target is gone.
    ASSERT_EQ(core->SnifferKernel->pRMCmdMsg, &core->RFKernel->LastCmdMsg);
    // From here on the project is no longer the main one, so neither project nor device is used
    // below.
    core.reset();
    EXPECT_EQ(Ctx().snifferKernel, nullptr);
    EXPECT_EQ(Ctx().tolkKernel, nullptr);
    EXPECT_EQ(TTOLKProjectFile::GetMainProject(), nullptr);
    // The window's and the kernel's settings participants left with them.
    AppSetupObject().RunSettingsLoadPass();
    // AppSetupObject() outlives the core, so a participant left behind would run here on a
    // destroyed object. The missing [InfoGrid], which the window writes when it saves, shows that
    // its participant did not run.
    AppSetupObject().RunSettingsSavePass();
    EXPECT_FALSE(Saved().SectionExists("InfoGrid"));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
