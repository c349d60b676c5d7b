/*
 * Checks how the main window core opens, saves, replaces and closes project files, with fakes
 * standing in for the window, the file dialogs and the message boxes. A typical test writes real
 * project files to a temporary folder, queues the user's answers, calls a core method, and then
 * compares the main project, the recorded messages and requests, the recent files list and the
 * state of the fake window. The main project is shared global state that an open may replace, so
 * pointers into it hold only until the next successful open. Refresh steps are driven by calling
 * the timer handler directly, and the last test runs the core's own kernels against a simulated
 * device.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_setup.h"
#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/safe_file.h"
#include "core/radio/com_drv_thread.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/app/fake_app_shell_port.h"
#include "tests/core/radio/session_rig.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace fs = std::filesystem;

namespace {

// Asks for the main project afresh at each call, because a successful open puts another object in
// its place; a pointer kept from before serves only for comparing addresses.
TTOLKProjectFile* Main() { return TTOLKProjectFile::GetMainProject(); }

int32_t DeviceCount(const TTOLKProjectFile& project) { return project.Elements->Count(0xFF); }

// Gives the tests a core wired to fakes and the helpers to prepare a project, queue answers and
// check the window afterwards.
class ProjectFilesTest : public testing::Test {
protected:
    // The language comes first because the tests compare message texts with LngText and with
    // literal English sentences. The ports and the init elements are in place before the core is
    // built, and the core comes last.
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        dialogs = &InstallFakeFileDialogs();
        // The session kernel and the trees find the devices in the main project, whichever it is.
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        AppSetupObject().SetShellPort(std::make_unique<FakeAppShellPort>(shellLog));
        TTOLKInitElement::FillInitElements();
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
    }

    // A project of `devices` relays written to the folder; its whole name.
    std::string WriteProject(const std::string& name, int devices) const {
        // The project is a local one and never becomes the main project, so writing a file leaves
        // the open project alone. IDs count up from 0xBC0011: with 40 devices the last is 0xBC0011
        // + 39 = 0xBC0038, which the progress test relies on.
        TTOLKProjectFile project;
        for (int i = 0; i < devices; ++i)
            project_builder::AddDevice(project, 0xBC0011 + i, static_cast<uint32_t>(i + 1));
        const std::string path = tmp / name;
        // The name may contain subfolders, as in "elsewhere/old.z9c". They must exist before the
        // save, which does not create a missing folder.
        fs::create_directories(fs::path(path).parent_path());
        // An EXPECT and not an ASSERT, since the fatal form can only be used in a function that
        // returns nothing.
        EXPECT_EQ(project.SaveToFile(path), 0);
        return path;
    }
    // The main project replaced by one with a device that has unsaved changes.
    TTOLKElement* ChangedProject() {
        // The device belongs to the project, whose ownership passes on to the core. The pointer
        // returned stays good through that move, but only while this project remains the main one.
        auto project = std::make_unique<TTOLKProjectFile>();
        TTOLKElement* device = project_builder::AddDevice(*project, 0xBC0021, 7);
        project->SetChanged();
        core->ProjectSetAsMain(true, std::move(project));
        // ProjectSetAsMain is called directly here, outside ProjectOpen, so the views have to be
        // attached by hand. The first argument asks for the refresh timer to be started, which
        // ExpectWindowBack later looks for.
        core->ViewsAttach(true, false);
        return device;
    }
    // Returned by reference so that a test can clear the list before the step it examines;
    // otherwise messages of earlier steps would count too.
    std::vector<MessageRequest>& Shown() { return TestCtx().messages->shown; }
    // Replaces the whole queue, so answers left unused by an earlier step do not leak into the
    // next one. They are given in the order of the questions.
    void Answer(std::vector<int> answers) { TestCtx().messages->answers = std::move(answers); }

    // The window is back to normal after an operation, whatever it gave.
    void ExpectWindowBack() const {
        // A depth and not a flag: each start of the busy cursor needs its own end, and a missing
        // one leaves the value above zero.
        EXPECT_EQ(shell.busyDepth, 0) << "busy cursor restored";
        EXPECT_TRUE(shell.windowEnabled);
        EXPECT_TRUE(shell.treesVisible);
        // Detaching the views raises this lock to 1000, and attaching them brings it back to 0. A
        // value left above zero would mean an operation that ended without attaching.
        EXPECT_EQ(core->TreeUpdateLocked, 0);
        EXPECT_TRUE(core->RefreshTimer.Enabled);
    }

    // Members are destroyed in reverse order, so the core goes first, while the shell it works on
    // and the folder still exist. Keep core as the last member.
    TempFolder tmp;
    FakeShellLog shellLog;
    FakeWindowShell shell;
    // Not owned here; SetUp takes the address of the installed fake.
    FakeFileDialogs* dialogs = nullptr;
    std::unique_ptr<TMainWindowCore> core;
};

TEST_F(ProjectFilesTest, NewAsksForNoFileAndGivesAnEmptyProjectWithoutAName) {
    // A file already in the list makes it visible if opening a nameless project pushed anything in
    // front of it.
    Ctx().recentFiles[0] = "/p/a.z9c";
    const TTOLKProjectFile* before = Main();
    // "new" is a reserved word here, not a file name. ProjectOpen gives 1 when the project was
    // replaced, 0 when the file could not be loaded, and -1 when the old project stays because of
    // Cancel or a failed save.
    EXPECT_EQ(core->ProjectOpen("new", true, false), 1);
    EXPECT_TRUE(dialogs->requests.empty());
    EXPECT_NE(Main(), before);
    EXPECT_TRUE(Main()->iProjectFileName.empty());
    EXPECT_EQ(Main()->GetSavedStatus(), 0) << "nothing to save until something changes";
    EXPECT_EQ(DeviceCount(*Main()), 0);
    EXPECT_TRUE(Shown().empty()) << "an unchanged project is discarded without a question";
    EXPECT_EQ(Ctx().recentFiles[0], "/p/a.z9c");
    EXPECT_EQ(Ctx().recentFiles[1], "") << "a project without a file pushes no empty entry in front";
    EXPECT_EQ(shell.recentFiles, Ctx().recentFiles);
    ExpectWindowBack();
    EXPECT_EQ(core->RefreshTimer.Tag, 10000) << "the next step forces a full refresh";

    // File New is the same, and so is the start-up project "new".
    const TTOLKProjectFile* second = Main();
    core->MenuFileNewClick();
    EXPECT_NE(Main(), second);
    EXPECT_TRUE(dialogs->requests.empty());
}

// Runs the three answers to the save question through ProjectOpen, then a plain save without any
// question about discarding.
TEST_F(ProjectFilesTest, TheSaveQuestionBeforeADiscardDecidesWhatHappens) {
    struct Case {
        const char* name;
        int answer;
        int32_t opened;
        bool written;
    };
    const Case cases[] = {
        {"Yes: saved under the name chosen, recent files updated, then replaced", mrYes, 1, true},
        {"No: replaced without saving", mrNo, 1, false},
        {"Cancel: nothing happens", mrCancel, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTOLKElement* device = ChangedProject();
        TTOLKProjectFile* before = Main();
        // The name has no extension on purpose: the file is expected under target + ".z9c", so the
        // save has to add it. The answer's number keeps the names of the cases apart.
        const std::string target = tmp / (std::string("saved_") + std::to_string(c.answer));
        Shown().clear();
        Answer({c.answer});
        // A file name is ready in all three cases, also for No and Cancel, so a save that should
        // not happen would leave a file for the exists check to find.
        dialogs->answers = {target};
        EXPECT_EQ(core->ProjectOpen("new", false, true), c.opened);
        ASSERT_FALSE(Shown().empty());
        EXPECT_EQ(Shown()[0].text, LngText(nullptr, "Messages/SaveChanges"));
        EXPECT_EQ(Shown()[0].buttons, static_cast<unsigned>(mbtYes | mbtNo | mbtCancel));
        EXPECT_EQ(fs::exists(target + ".z9c"), c.written);
        if (c.written) {
            EXPECT_EQ(Ctx().recentFiles[0], target + ".z9c");
            EXPECT_EQ(shell.recentFiles[0], target + ".z9c");
            // Reading the file back into a separate project shows that the device really reached
            // the disk, without touching the main project.
            TTOLKProjectFile reread;
            EXPECT_EQ(reread.LoadFromFile(target + ".z9c"), kPFLoadOk);
            EXPECT_EQ(DeviceCount(reread), 1);
        }
        // After Cancel it must be the same object with the same device, still marked unsaved, not
        // merely a project that looks equal.
        if (c.opened == -1) {
            EXPECT_EQ(Main(), before);
            EXPECT_EQ(Main()->Elements->FirstElement(), device);
            EXPECT_FALSE(Main()->iSaved);
        } else {
            EXPECT_TRUE(Main()->IsNewProject());
        }
        ExpectWindowBack();
    }

    // A plain save of a project without a name asks for one and shows the saved status.
    ChangedProject();
    // This name already has its extension, and the project name must come out the same, with no
    // second ".z9c" added.
    dialogs->answers = {tmp / "plain.z9c"};
    dialogs->requests.clear();
    core->MenuFileSaveClick();
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_TRUE(dialogs->requests[0].save);
    EXPECT_TRUE(Main()->iSaved);
    EXPECT_EQ(Main()->iProjectFileName, tmp / "plain.z9c");
    EXPECT_EQ(shell.status[kStatusPanelProject], Main()->GetAppStatusBarProjectName());
    // The slash binds tighter than the plus, so the two spaces are put in front of the complete
    // path.
    EXPECT_EQ(Main()->GetAppStatusBarProjectName(), "  " + tmp / "plain.z9c");
}

TEST_F(ProjectFilesTest, ARecentFileThatVanishedOpensTheDialogAtItsFolder) {
    const std::string gone = (tmp.Path() / "moved" / "old.z9c").string();
    // The file is never created, and neither is its folder "moved"; the dialog must still be given
    // both parts of the old path.
    Ctx().recentFiles[0] = gone;
    const TTOLKProjectFile* before = Main();
    TestCtx().messages->answers = {mrYes};  // look for it
    // Menu items count from 1, so item 1 is recentFiles[0]. The fake dialog has no answer queued
    // and therefore behaves as if the user chose nothing.
    core->MenuFileOpenRecentFileClick(1);
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_FALSE(dialogs->requests[0].save);
    EXPECT_EQ(dialogs->requests[0].initialFolder, (tmp.Path() / "moved").string());
    EXPECT_EQ(dialogs->requests[0].initialFile, "old.z9c");
    EXPECT_EQ(Main(), before) << "no file chosen: nothing changes";

    // The user picks the file where it is now.
    const std::string now = WriteProject("elsewhere/old.z9c", 2);
    dialogs->answers = {now};
    TestCtx().messages->answers = {mrYes};
    core->MenuFileOpenRecentFileClick(1);
    EXPECT_EQ(Main()->iProjectFileName, now);
    EXPECT_EQ(DeviceCount(*Main()), 2);
    // The file found goes on top as a new entry. The vanished name is not replaced by it but moves
    // down to second place.
    EXPECT_EQ(Ctx().recentFiles[0], now);
    EXPECT_EQ(Ctx().recentFiles[1], gone);
    ExpectWindowBack();
}

// A recent file that is gone is said so, by name, before anything else: Yes looks for it (the
// open dialog at its folder), No drops it from the list, Cancel leaves everything as it is.
TEST_F(ProjectFilesTest, ARecentFileThatIsGoneIsSaidAndCanBeDroppedFromTheList) {
    // One file that exists and one that does not, so that dropping the missing one can be told
    // from emptying the list.
    const std::string kept = WriteProject("kept.z9c", 1);
    const std::string gone = (tmp.Path() / "moved" / "old.z9c").string();
    struct Case {
        const char* what;
        int answer;
        size_t dialogs;
        std::vector<std::string> recent;  // the first two entries afterwards
    };
    const Case cases[] = {
        {"cancel", mrCancel, 0, {gone, kept}},
        {"look for it", mrYes, 1, {gone, kept}},
        {"drop it", mrNo, 0, {kept, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is set up again for each answer because No changes it.
        Ctx().recentFiles = {};
        Ctx().recentFiles[0] = gone;
        Ctx().recentFiles[1] = kept;
        dialogs->requests.clear();
        TestCtx().messages->shown.clear();
        TestCtx().messages->answers = {c.answer};
        const TTOLKProjectFile* before = Main();
        core->MenuFileOpenRecentFileClick(1);
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_NE(TestCtx().messages->shown[0].text.find(gone), std::string::npos) << "names the file";
        // Only Yes leads to the open dialog. No file is queued for it, so the main project stays
        // the same there as well.
        EXPECT_EQ(dialogs->requests.size(), c.dialogs);
        EXPECT_EQ(Main(), before);
        // Only the first two of the ten entries are compared. After No the kept file moves up from
        // second place to first, and the second place becomes empty.
        EXPECT_EQ(std::vector<std::string>(Ctx().recentFiles.begin(), Ctx().recentFiles.begin() + 2), c.recent);
        if (c.answer == mrNo) {
            EXPECT_EQ(shell.recentFiles, Ctx().recentFiles) << "the menu follows";
        }
    }
    // A file that is there opens without a word.
    TestCtx().messages->shown.clear();
    // Relies on "drop it" being the last case: it leaves the existing file as item 1. A case added
    // after it would change what this click opens.
    core->MenuFileOpenRecentFileClick(1);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_EQ(Main()->iProjectFileName, kept);
}

// Opening an example must cut its tie to the file in the program folder, so that a later save
// cannot land on it.
TEST_F(ProjectFilesTest, AnExampleProjectOpensWithoutANameSoSavingAsksForOne) {
    // A folder apart from tmp, holding nothing but the one example copied into it; the other
    // example project is missing from it.
    TempFolder programFolder;
    Ctx().programFolder = programFolder.Path().string();
    const std::string example = WriteProject("Vzor.z9c", 3);
    fs::copy_file(example, programFolder / "Vzor.z9c");
    const TTOLKProjectFile* before = Main();
    core->MenuNapVzorClick(true);
    EXPECT_EQ(Main(), before) << "no demonstration case project in the program folder";
    EXPECT_TRUE(dialogs->requests.empty());

    // The same handler with the other flag value finds Vzor.z9c. Compared with a plain new
    // project, whose saved status is 0, this one counts as changed from the start.
    core->MenuNapVzorClick(false);
    EXPECT_NE(Main(), before);
    EXPECT_EQ(DeviceCount(*Main()), 3);
    EXPECT_TRUE(Main()->iProjectFileName.empty());
    EXPECT_EQ(Main()->GetSavedStatus(), 5) << "new and changed";
    EXPECT_EQ(Ctx().recentFiles[0], "") << "the example is no recent file";

    // No name is queued for the dialog, so the save ends without a file and the project stays
    // unsaved.
    core->MenuFileSaveClick();
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_TRUE(dialogs->requests[0].save) << "the example is never overwritten";
    EXPECT_FALSE(Main()->iSaved);
}

// Calls FileProgress by hand with a manual clock. Its result is the number of devices until the
// next wanted call: 0 asks for no more calls, and -1 answers the closing one.
TEST_F(ProjectFilesTest, ProgressStepsThePanelAndItsTexts) {
    TTOLKProjectFile project;
    TTOLKElement device;
    device.ID = 0x3A0102;
    ManualClock& clock = *TestCtx().clock;
    // Makes the first call of an operation: no device and a count of 0. The total is passed in
    // resultInt, and the start tick is taken from the manual clock so that elapsed time is exact.
    const auto start = [&](int32_t total) {
        project.resultInt = total;
        project.startTick = clock.TickMs();
        return core->FileProgress(project, nullptr, 0);
    };
    // The border lies between 500 and 501 devices. A total of 0 falls on the small side and also
    // gives 10.
    EXPECT_EQ(start(500), 10) << "a small file reports every 10 devices";
    EXPECT_EQ(start(501), 1) << "a large one after the first";
    EXPECT_EQ(start(0), 10);

    // Begins a new operation, so the two seconds are counted from this tick.
    start(501);
    clock.Advance(2000);
    EXPECT_EQ(core->FileProgress(project, &device, 10), 10);
    EXPECT_FALSE(shell.panelVisible) << "not within two seconds";
    clock.Advance(1);
    // At 2001 ms the panel appears and the interval becomes a twentieth of the total: 501 / 20 =
    // 25 in whole numbers. The caption is cut, not rounded: 20 of 501 is 3.99, shown as 3 %.
    EXPECT_EQ(core->FileProgress(project, &device, 20), 501 / 20);
    EXPECT_TRUE(shell.panelVisible);
    EXPECT_FALSE(shell.panelDetail) << "the detail line is for developers";
    EXPECT_EQ(shell.panelCaption, "3 %");
    EXPECT_EQ(core->FileProgress(project, &device, 501), 25);
    EXPECT_EQ(shell.panelCaption, "100 %");
    EXPECT_EQ(shell.panelShown, 1) << "shown once";
    // A missing device with a count above 0 marks the end, while a missing device with a count of
    // 0 marks the start. The end hides the panel.
    EXPECT_EQ(core->FileProgress(project, nullptr, 501), -1) << "the last call";
    EXPECT_FALSE(shell.panelVisible);

    // With the debug functions the panel shows at once, with its detail line.
    Ctx().appModeFlags.DbgFcnEn = 1;
    start(40);
    clock.Advance(7);
    // The interval is 40 / 20 = 2 and the share 10 / 40 = 25 %. The detail text holds the ID in
    // hexadecimal, the count, the total and the 7 ms that have passed.
    EXPECT_EQ(core->FileProgress(project, &device, 10), 2);
    EXPECT_TRUE(shell.panelVisible);
    EXPECT_TRUE(shell.panelDetail);
    EXPECT_EQ(shell.panelCaption, "25 %");
    EXPECT_EQ(shell.panelDetailText, "3A0102  10 / 40   7");
    start(0);
    // With a total of 0 the interval is 0 / 20 = 0, and the share has to be settled without
    // dividing by the total.
    EXPECT_EQ(core->FileProgress(project, &device, 3), 0);
    EXPECT_EQ(shell.panelCaption, "100 %") << "no total counts as done";

    // A panel left behind goes on the next refresh step.
    core->RefreshTimerTimer();
    EXPECT_FALSE(shell.panelVisible);
}

TEST_F(ProjectFilesTest, RealLoadAndSaveCallTheProgressAndEndHidden) {
    // The debug functions lift the two second wait; a load this short would otherwise show no
    // panel to examine.
    Ctx().appModeFlags.DbgFcnEn = 1;
    const std::string file = WriteProject("forty.z9c", 40);
    EXPECT_EQ(core->ProjectOpen(file, false, false), 1);
    EXPECT_EQ(shell.panelShown, 1);
    EXPECT_FALSE(shell.panelVisible) << "the last call hid it";
    // The count given with the last device is 39, not 40, and 39 * 100 / 40 = 97.5 is cut to 97.
    // The closing call hides the panel but leaves its last texts readable.
    EXPECT_EQ(shell.panelCaption, "97 %");
    // The first 15 characters end right after the total; what follows is the elapsed time, which
    // the comparison leaves out.
    EXPECT_EQ(shell.panelDetailText.substr(0, 15), "BC0038  39 / 40") << "the last device read";
    Main()->SetChanged();
    EXPECT_EQ(core->ProjectSaveQuery(false, false), mrYes);
    // The counter adds up over both operations: one showing for the load and one for the save.
    EXPECT_EQ(shell.panelShown, 2);
    EXPECT_FALSE(shell.panelVisible);
    EXPECT_TRUE(Main()->iSaved);

    // Fewer than twenty devices: the panel asks for no more calls and is left to the next
    // refresh step.
    const std::string small = WriteProject("twelve.z9c", 12);
    EXPECT_EQ(core->ProjectOpen(small, false, false), 1);
    // 12 / 20 gives an interval of 0, so no closing call arrives to hide the panel.
    EXPECT_TRUE(shell.panelVisible);
    core->RefreshTimerTimer();
    EXPECT_FALSE(shell.panelVisible);
}

TEST_F(ProjectFilesTest, TheTenRecentItemsFollowTheListAfterEveryOpenAndSave) {
    std::vector<std::string> files;
    // Eleven files for ten places, so the last open has to push one out. They hold no devices,
    // since only their names matter here.
    for (int i = 1; i <= 11; ++i) files.push_back(WriteProject("f" + std::to_string(i) + ".z9c", 0));
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(core->ProjectOpen(files[static_cast<size_t>(i)], false, false), 1);
        EXPECT_EQ(shell.recentFiles, Ctx().recentFiles) << "after opening " << i + 1;
    }
    EXPECT_EQ(Ctx().recentFiles[0], files[10]);
    // After the loop the list runs from files[10] down to files[1]; files[0], opened first, is the
    // one that fell out.
    EXPECT_EQ(Ctx().recentFiles[9], files[1]) << "the eleventh dropped the oldest";
    for (bool held : core->ActionState().recentFiles) EXPECT_TRUE(held);

    // Opening one of them again moves it to the top without a copy.
    core->MenuFileOpenRecentFileClick(5);
    EXPECT_EQ(Ctx().recentFiles[0], files[6]);
    EXPECT_EQ(Ctx().recentFiles[1], files[10]);
    EXPECT_EQ(shell.recentFiles, Ctx().recentFiles);

    // Save As puts the new name on top.
    dialogs->answers = {tmp / "copy.z9c"};
    // With the second argument true the save asks for a name although the project already has one.
    EXPECT_EQ(core->ProjectSaveQuery(false, true), mrYes);
    EXPECT_EQ(shell.recentFiles[0], tmp / "copy.z9c");
    EXPECT_EQ(shell.recentFiles, Ctx().recentFiles);

    // The menu of an empty list: no item, the submenu off.
    Ctx().recentFiles = {};
    // Called without a file, it adds no entry and only passes the emptied list on to the window.
    core->RecentFilesUpdate({});
    const TMainActionState state = core->ActionState();
    EXPECT_FALSE(MainActionRules::WithRecentFiles(state));
    EXPECT_EQ(shell.recentFiles, Ctx().recentFiles);
}

// Dropping files asks about each project file in turn until one is opened or Cancel ends the
// round. Files of other kinds are skipped without a question.
TEST_F(ProjectFilesTest, DroppedFilesAreConfirmedOneByOne) {
    const std::string a = WriteProject("a.z9c", 1);
    // The extension in capitals must be recognised as a project file as well.
    const std::string b = WriteProject("b.Z9C", 2);
    const std::string text = (tmp / "readme.txt");
    TempFolder::WriteFile(text, "not a project");
    // A project in a deep folder: its whole name counts.
    std::string deep = tmp.Path().string();
    while (deep.size() < 300) deep += "/folder_of_a_long_path";
    // WriteProject puts the temporary folder in front by itself, so that part and the slash after
    // it are cut off again here.
    const std::string deepFile = WriteProject(deep.substr(tmp.Path().string().size() + 1) + "/deep.z9c", 3);
    ASSERT_GT(deepFile.size(), 300u);

    struct Case {
        const char* name;
        std::vector<std::string> dropped;
        std::vector<int> answers;
        std::string opened;  // empty: none
        std::vector<std::string> titles;
        bool error;
    };
    const std::string title = LngText(nullptr, "Messages/ProjectLoadConfirmTitle");
    // Builds the expected caption by filling %n with the position, or with nothing when the
    // caption carries no position.
    const auto titled = [&](const std::string& n) { return StrReplace(title, "%n", n, true); };
    // The position counts all dropped files, not just projects: with a text file first, the
    // project is asked about as (2/2). A single file and the error message have no position. In
    // the last case neither name ends in the project extension, and only the last of them is
    // named.
    const Case cases[] = {
        {"two: No, then Yes opens the second", {a, b}, {mrNo, mrYes}, b, {titled("(1/2)"), titled("(2/2)")}, false},
        {"two: Cancel opens nothing and shows no error", {a, b}, {mrCancel}, "", {titled("(1/2)")}, false},
        {"a project among other files", {text, a}, {mrYes}, a, {titled("(2/2)")}, false},
        {"one: No opens nothing", {a}, {mrNo}, "", {titled("")}, false},
        {"one of 300 characters: Yes opens it", {deepFile}, {mrYes}, deepFile, {titled("")}, false},
        {"only other files: the error names the last", {a + ".bak", text}, {}, "", {titled("")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an unchanged project, so replacing it raises no save question that
        // would mix with the messages counted below.
        core->ProjectOpen("new", false, true);
        const TTOLKProjectFile* before = Main();
        Shown().clear();
        Answer(c.answers);
        core->WMDropFiles(c.dropped);
        ASSERT_EQ(Shown().size(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i) EXPECT_EQ(Shown()[i].caption, c.titles[i]);
        if (c.error) {
            EXPECT_EQ(Shown()[0].icon, MessageIcon::Error);
            EXPECT_NE(Shown()[0].text.find("\r\r" + text + "\r\r"), std::string::npos) << Shown()[0].text;
        } else {
            // Cancel is offered as soon as more than one file was dropped, even if only one of
            // them is a project; for a single file No already means the same.
            const unsigned buttons = c.dropped.size() > 1 ? (mbtYes | mbtNo | mbtCancel) : (mbtYes | mbtNo);
            for (const MessageRequest& asked : Shown()) {
                EXPECT_EQ(asked.buttons, buttons);
                EXPECT_EQ(asked.icon, MessageIcon::Question);
            }
        }
        if (c.opened.empty()) {
            EXPECT_EQ(Main(), before);
        } else {
            EXPECT_EQ(Main()->iProjectFileName, c.opened);
            // The name stands between two pairs of carriage returns, and finding it with both
            // pairs proves that it was not shortened, not even at 300 characters.
            EXPECT_NE(Shown().back().text.find("\r\r" + c.opened + "\r\r"), std::string::npos);
        }
    }
    // The count runs over all cases: 2 questions in the first and 1 in each of the next four make
    // 6. The error message of the last case adds no flash.
    EXPECT_EQ(shellLog.flashes, 6) << "the window flashes before each question";
}

TEST_F(ProjectFilesTest, ABrokenProjectFileLeavesTheOpenProjectAndItsViews) {
    const std::string good = WriteProject("good.z9c", 3);
    ASSERT_EQ(core->ProjectOpen(good, false, false), 1);
    TTOLKProjectFile* project = Main();
    TTOLKElement* device = project->Elements->FirstElement();
    // Fills the tree before the attempts, so that an emptied or rebuilt tree would show up in the
    // node count.
    core->RefreshTreeSetup(core->ProjectTreeSetup);
    const int32_t nodes = core->ProjectTree.Count();
    ASSERT_GT(nodes, 0);
    core->PopupElement = device;
    int detaches = 0;
    int attaches = 0;
    // Counts how often the views are told to let go of the project and to take it up again.
    core->ProjectViewSteps.Add("counting", [&] { ++detaches; }, [&] { ++attaches; });

    const std::string whole = *ReadWholeFile(good);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The garbage is given with its length because it contains zero bytes; as a plain C string it
    // would end at the first of them.
    const Case cases[] = {
        {"truncated XML", whole.substr(0, whole.size() / 2)},
        {"binary garbage", std::string("\x00\xFF\x13\x89PK\x03\x04\x00\x00\xFE\xFD", 11)},
        {"another document", "<?xml version=\"1.0\"?><Settings><Data/></Settings>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = tmp / "bad.z9c";
        TempFolder::WriteFile(bad, c.bytes);
        Shown().clear();
        EXPECT_EQ(core->ProjectOpen(bad, false, false), 0);
        // The same object with the same name and devices: the new file is read completely before
        // anything of the open project is given up.
        EXPECT_EQ(Main(), project);
        EXPECT_EQ(Main()->iProjectFileName, good);
        EXPECT_EQ(DeviceCount(*Main()), 3);
        EXPECT_EQ(core->ProjectTree.Count(), nodes) << "the trees were never emptied";
        EXPECT_EQ(core->PopupElement, device);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].text, StrReplace(LngText(nullptr, "Messages/ProjectLoadError"), "%f", bad, true));
        EXPECT_EQ(Ctx().recentFiles[0], good) << "a file that did not load is no recent file";
        ExpectWindowBack();
    }
    // Four failed attempts give four attach calls and no detach. An attach step must therefore
    // cope with running again without a detach before it.
    EXPECT_EQ(detaches, 0);
    EXPECT_EQ(attaches, 4) << "the views are attached again after each attempt";
    EXPECT_EQ(ReadWholeFile(good), whole);
}

// Fills the places where the core remembers a device, replaces the project, and checks that each
// of them was cleared. A new pointer to a device kept in the core belongs in this test too.
TEST_F(ProjectFilesTest, DetachedViewsHoldNothingOfTheOldProject) {
    const std::string file = WriteProject("three.z9c", 3);
    ASSERT_EQ(core->ProjectOpen(file, false, false), 1);
    TTOLKProjectFile* old = Main();
    TTOLKElement* device = old->Elements->FirstElement();
    for (TTOLKTreeSetup* setup : {&core->ProjectTreeSetup, &core->LeftTreeSetup, &core->RightTreeSetup})
        core->RefreshTreeSetup(*setup);
    ASSERT_GT(core->ProjectTree.Count(), 0);
    core->ProjectTree.Select(core->ProjectTree.GetFirstNode());
    core->PopupElement = device;
    core->PopupObject = device->Objects.get();
    core->iTreeCopySourceID = device->ID;
    core->iTreeCopySourceElement = device;
    core->VazbyInputSelected = device;
    core->VazbyOutputSelected = device;
    core->DosahInputSelected = device;
    core->TreeDevSimilar->SourceElement = device;
    // A view mode other than the usual one, so that the attach has something to restore in the
    // window.
    core->ViewMode = 2;

    // Steps run in the order the views added them: detaching while the old project is the
    // main one and its trees are empty, attaching once the new one is in place.
    std::vector<std::string> order;
    core->ProjectViewSteps.Add("first", [&] {
        order.push_back("detach first");
        EXPECT_EQ(Main(), old);
        EXPECT_TRUE(core->ProjectTree.Empty());
        EXPECT_EQ(core->PopupElement, nullptr);
    }, [&] { order.push_back("attach first"); });
    core->ProjectViewSteps.Add("second", [&] { order.push_back("detach second"); }, [&] {
        order.push_back("attach second");
        EXPECT_NE(Main(), old);
        EXPECT_EQ(core->TreeUpdateLocked, 0);
    });
    // Removed again before the open, so its name must not turn up in the order. It also has no
    // attach function, only a detach.
    core->ProjectViewSteps.Add("gone", [&] { order.push_back("detach gone"); }, {});
    core->ProjectViewSteps.Remove("gone");

    EXPECT_EQ(core->ProjectOpen("new", false, true), 1);
    // All detach steps run before the first attach step, and both rounds go in the order of
    // adding, not in reverse.
    EXPECT_EQ(order, (std::vector<std::string>{"detach first", "detach second", "attach first", "attach second"}));
    for (const TDeviceTree* tree : {&core->ProjectTree, &core->LeftTree, &core->RightTree, &core->SearchTree})
        EXPECT_TRUE(tree->Empty());
    EXPECT_EQ(core->PopupElement, nullptr);
    EXPECT_EQ(core->PopupObject, nullptr);
    EXPECT_EQ(core->iTreeCopySourceID, 0);
    EXPECT_EQ(core->iTreeCopySourceElement, nullptr);
    EXPECT_EQ(core->VazbyInputSelected, nullptr);
    EXPECT_EQ(core->VazbyOutputSelected, nullptr);
    EXPECT_EQ(core->DosahInputSelected, nullptr);
    EXPECT_EQ(core->TreeDevSimilar->SourceElement, nullptr);
    EXPECT_EQ(shell.treesViewMode, 2) << "the links view shows its inputs tree again";

    // Detaching with the view saved keeps the view mode and the selection in the project.
    core->ProjectViewSteps.Remove("first");
    core->ProjectViewSteps.Remove("second");
    core->ProjectOpen(file, false, false);
    core->RefreshTreeSetup(core->ProjectTreeSetup);
    core->ProjectTree.Select(core->ProjectTree.GetFirstNode());
    core->ViewMode = 9;
    // Unlike in an open, the main project stays in place here, so what the detach stored in it can
    // be read directly.
    core->ViewsDetach(true, true);
    EXPECT_FALSE(core->RefreshTimer.Enabled);
    EXPECT_EQ(core->TreeUpdateLocked, 1000);
    EXPECT_FALSE(shell.treesVisible);
    EXPECT_EQ(Main()->lastViewMode, 9);
    // Taken from the node selected above; without a selection there would be nothing to remember.
    EXPECT_NE(Main()->lastInfoID, 0);
    core->ViewsAttach(false, false);
    EXPECT_FALSE(core->RefreshTimer.Enabled) << "started only when asked";
    EXPECT_TRUE(shell.treesVisible);

    // A project saved in the radio range view shows that view when it is opened again.
    EXPECT_EQ(core->ProjectSave(file), 1);
    // Moves away from mode 9 first, so that finding it again after the open can only come from the
    // file.
    core->SetViewMode(1, 0);
    ASSERT_EQ(core->ProjectOpen(file, false, false), 1);
    EXPECT_EQ(core->ViewMode, 9);
}

TEST_F(ProjectFilesTest, ASaveThatFailsKeepsTheWindowOpenAndTheProjectUnsaved) {
    const std::string file = WriteProject("blocked.z9c", 2);
    const std::string before = *ReadWholeFile(file);
    ASSERT_EQ(core->ProjectOpen(file, false, false), 1);
    Main()->SetChanged();
    // A folder where the temporary file must go.
    fs::create_directory(AtomicWriteTempName(file));
    Answer({mrYes, mrYes});
    // False keeps the window open. The two answers go to the save question and the overwrite
    // question; the third message only reports the error.
    EXPECT_FALSE(core->FormCloseQuery());
    ASSERT_EQ(Shown().size(), 3u) << "save changes, overwrite, the error";
    EXPECT_EQ(Shown()[2].text, "The project could not be saved to " + file +
                                   ": a folder of that name is in the way. It stays open and unsaved; the file on "
                                   "disk was left as it was.");
    EXPECT_FALSE(Main()->iSaved);
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(shell.busyDepth, 0);
    EXPECT_TRUE(shell.windowEnabled);

    // Nor is the project replaced over a failed save.
    const TTOLKProjectFile* project = Main();
    // The queue is filled again because the close above used both answers. The failed save gives
    // the same -1 as a Cancel, so the caller leaves the old project in place.
    Answer({mrYes, mrYes});
    EXPECT_EQ(core->ProjectOpen("new", false, true), -1);
    EXPECT_EQ(Main(), project);

    // Cancel keeps the window open too; No lets it close.
    Answer({mrCancel});
    EXPECT_FALSE(core->FormCloseQuery());
    Answer({mrNo});
    EXPECT_TRUE(core->FormCloseQuery());
}

// Closing a changed project that has a file asks, after Yes to saving the changes, before it
// writes over that file, whether the file was opened at the start or first saved meanwhile; the
// question names the file and is true of both.
TEST_F(ProjectFilesTest, ClosingAChangedProjectAsksBeforeOverwritingItsFile) {
    // Both ways lead to a project with one device and a file of its own; from there on the cases
    // share the same steps.
    struct Case {
        const char* name;
        bool openedAtStart;
    };
    const Case cases[] = {{"opened at the start of the session", true}, {"first saved during the session", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        if (c.openedAtStart) {
            file = WriteProject("opened.z9c", 1);
            ASSERT_EQ(core->ProjectOpen(file, false, false), 1);
        } else {
            // The project has no name yet, so the save takes one from the dialog; the target does
            // not exist, and so there is nothing to ask about.
            ChangedProject();
            file = tmp / "fresh.z9c";
            dialogs->answers = {file};
            Shown().clear();
            core->MenuFileSaveClick();
            ASSERT_TRUE(Main()->iSaved);
            EXPECT_TRUE(Shown().empty()) << "a new file is written without asking";
        }
        // The second device is what tells the new content from the old when the file is read back:
        // 2 devices instead of 1.
        project_builder::AddDevice(*Main(), 0xBC0031, 9);
        Main()->SetChanged();
        Shown().clear();
        Answer({mrYes, mrYes});
        EXPECT_TRUE(core->FormCloseQuery());
        ASSERT_EQ(Shown().size(), 2u) << "save the changes, overwrite";
        EXPECT_EQ(Shown()[1].caption, "Save project");
        // The question shows just the file name, without its folder.
        EXPECT_EQ(Shown()[1].text,
                  "Overwrite the project file " + fs::path(file).filename().string() +
                      "? No lets you choose another file.");
        EXPECT_TRUE(Main()->iSaved);
        TTOLKProjectFile reread;
        ASSERT_EQ(reread.LoadFromFile(file), kPFLoadOk);
        EXPECT_EQ(DeviceCount(reread), 2) << "the change was written over the file";
    }
}

// A save that cannot be written says why in the program's words and keeps the project open,
// unsaved, under the name it had.
TEST_F(ProjectFilesTest, ASaveThatCannotBeWrittenSaysWhy) {
    const std::string file = WriteProject("site.z9c", 1);
    ASSERT_EQ(core->ProjectOpen(file, false, false), 1);
    const std::string name = Main()->iProjectFileName;
    // An ordinary file that one case uses as if it were a folder in the path.
    TempFolder::WriteFile(tmp / "a file", "x");
    struct Case {
        const char* name;
        std::string target;
        std::string reason;
        bool rootWrites;  // a user who may write anywhere is not stopped by it
    };
    std::vector<Case> cases = {
        {"a folder that does not exist", tmp / "gone/site.z9c", "the folder " + (tmp / "gone") + " does not exist",
         false},
        {"a file in place of the folder", tmp / "a file/site.z9c",
         "a part of the folder " + (tmp / "a file") + " is a file, not a folder", false},
        {"a folder that may not be written in", tmp / "locked/site.z9c",
         "there is no permission to write in the folder " + (tmp / "locked"), true},
    };
    fs::create_directory(tmp / "locked");
    // Reading and entering stay allowed, so the folder is found and only creating a file in it
    // fails.
    fs::permissions(tmp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this case is left out. GTEST_SKIP would end the whole test, and with it the cases
        // that do work for root.
        if (c.rootWrites && root) {
            std::cout << "[ SKIPPED  ] " << c.name << ": the tests run as root, whom permissions do not stop\n";
            continue;
        }
        Main()->SetChanged();
        Shown().clear();
        EXPECT_EQ(core->ProjectSave(c.target), -1);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].text, "The project could not be saved to " + c.target + ": " + c.reason +
                                       ". It stays open and unsaved; the file on disk was left as it was.");
        EXPECT_FALSE(Main()->iSaved);
        // The target becomes the project's name only after a successful save, so a later plain
        // save still goes to the old file.
        EXPECT_EQ(Main()->iProjectFileName, name);
        EXPECT_FALSE(fs::exists(c.target));
    }
    // Gives the owner full rights again, so that the folder can be written in and cleared as
    // usual.
    fs::permissions(tmp / "locked", fs::perms::owner_all);
}

TEST_F(ProjectFilesTest, TheStartUpProjectOpensOnceOnTheTwentyFirstStep) {
    AppSetupObject().InitAppForm = std::make_unique<FakeSplash>(shellLog);
    // Long enough that the splash does not end by its own delay during the steps below; if it
    // goes, the open ended it.
    AppSetupObject().SplashDelay = 100000;
    core->StartTimers();
    core->AutoOpenProjectFile = "new";
    const TTOLKProjectFile* first = Main();
    // Twenty steps must leave the project alone. The resize at the third step checks that the wait
    // has a count of its own and does not follow the timer's.
    for (int tick = 1; tick <= 20; ++tick) {
        core->RefreshTimerTimer();
        // The first resize of the window moves the timer's own count far on.
        if (tick == 3) core->FormResize();
    }
    EXPECT_EQ(Main(), first) << "not before the 21st step";
    core->RefreshTimerTimer();
    EXPECT_NE(Main(), first);
    EXPECT_TRUE(core->AutoOpenProjectFile.empty());
    const TTOLKProjectFile* opened = Main();
    // The name was cleared when the project opened, so further steps find nothing left to open.
    for (int tick = 0; tick < 30; ++tick) core->RefreshTimerTimer();
    EXPECT_EQ(Main(), opened) << "exactly once";
    EXPECT_TRUE(core->RefreshTimer.Enabled);
    EXPECT_TRUE(shellLog.splashAlive) << "File New leaves the splash to its own time";

    // A project named on the command line ends the splash and opens without a dialog.
    const std::string file = WriteProject("start.z9c", 1);
    core->AutoOpenProjectFile = file;
    // The waiting steps are already over, so a name set now is taken up at the very next step.
    core->RefreshTimerTimer();
    EXPECT_EQ(Main()->iProjectFileName, file);
    EXPECT_FALSE(shellLog.splashAlive);
    EXPECT_TRUE(dialogs->requests.empty());
    EXPECT_TRUE(core->AutoOpenProjectFile.empty());
}

// A folder, a text file, a damaged project or a project file the program may not read, named on
// the command line: the window starts with a new project, and a message says why the one named
// was not opened (for a damaged project the words File -> Open gives).
TEST_F(ProjectFilesTest, AStartUpFileThatCannotBeOpenedIsSaidAndANewProjectStarts) {
    const std::string folder = tmp / "site";
    fs::create_directory(folder);
    const std::string text = tmp / "notes.txt";
    TempFolder::WriteFile(text, "not a project\n");
    const std::string damaged = tmp / "damaged.z9c";
    // Well-formed at the start and cut off inside an element, so it is refused by the reading and
    // not by its extension.
    TempFolder::WriteFile(damaged, "<?xml version=\"1.0\"?>\n<Data><ProgramInfo><ProgramName>");
    const std::string unreadable = WriteProject("locked.z9c", 1);
    // The file is valid and loses its rights only after it has been written, so permission is the
    // only thing that stops the open.
    fs::permissions(unreadable, fs::perms::none);
    struct Case {
        std::string param;
        std::string said;
    };
    std::vector<Case> cases = {
        {folder, folder + " is a folder, not a project file (*.z9c); a new project was started instead."},
        {text, text + " is not a project file (*.z9c); a new project was started instead."},
        {damaged, "The project file " + damaged + " cannot be read; it is damaged or not a project file."}};
    if (::geteuid() != 0)
        cases.push_back({unreadable, "The project file " + unreadable + " cannot be read: there is no permission to read the file."});
    else
        std::cout << "[ SKIPPED  ] the unreadable file: the tests run as root, whom permissions do not stop\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        // A new core for each parameter, so that the wait for the start-up project begins from
        // zero again.
        core = std::make_unique<TMainWindowCore>(shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        // Without a main project left over, finding one after the steps proves that the start-up
        // created it. The previous core is already gone at this point.
        TTOLKProjectFile::FreeMainProject();
        Shown().clear();
        Ctx().commandLineParams = {c.param};
        core->ReadCommandLine();
        core->StartTimers();
        // 25 steps reach past the 21st, at which the start-up project is opened.
        for (int tick = 0; tick < 25; ++tick) core->RefreshTimerTimer();
        ASSERT_NE(Main(), nullptr) << "the window goes on with a new project";
        EXPECT_TRUE(Main()->iProjectFileName.empty());
        ASSERT_FALSE(Shown().empty());
        // The last message is the one compared, so others shown before it do not matter.
        EXPECT_EQ(Shown().back().text, c.said);
    }
    fs::permissions(unreadable, fs::perms::owner_all);
    Ctx().commandLineParams.clear();
}

// The window's own kernels in a session with a simulated device over a pseudo-terminal.
TEST(ProjectFilesSession, AProjectOpenedDuringASessionEndsTheSessionFirst) {
    // The registry accepts the transceiver, as in the program (the refresh step checks it).
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    // The order of these three matters: the rig refers to kernels owned by the core, and the core
    // uses the shell. Going out of scope in reverse order ends the rig first and the shell last.
    FakeWindowShell shell;
    std::unique_ptr<TMainWindowCore> core;
    // The rig creates the communication thread and hands it over here, so the core can only be
    // built at this point. It returns the core's kernels, and the session then runs on them and
    // not on ones made by the rig.
    SessionRig t(TransceiverLink::Kind::Pty, [&](std::unique_ptr<TRF868ComDrvThread> thread) {
        core = std::make_unique<TMainWindowCore>(shell, std::move(thread));
        return SessionRig::Kernels{*core->KomKernel, *core->SnifferKernel, *core->RFKernel};
    });
    // The ID is that of the simulated device, so the requests get replies. The project takes
    // ownership, and callers use the pointer that Add returns.
    const auto addDevice = [](TTOLKProjectFile& project) {
        auto element = std::make_unique<TTOLKElement>();
        element->Platny = true;
        element->ArrayIdent = 2;
        element->ID = SessionRig::kDevice;
        element->CMDIMode = cmdiNormal;
        return project.Elements->Add(std::move(element));
    };
    t.device.EnableMemories();
    t.device.memory.FillTypical(3, 2);
    ASSERT_TRUE(t.Open());
    TTOLKElement* device = addDevice(*Main());
    core->RFKernel->SetElementState(device, 1, true);
    // Waits for the connection to be under way and then runs on a little, so that the replacement
    // falls into the middle of the reading.
    ASSERT_TRUE(t.RunUntil([&] { return device->CMDIState == stCMDIConnect; }));
    t.Run(300);
    ASSERT_EQ(core->RFKernel->GetLastPrvek(), device) << "still reading";

    // Closing with Cancel keeps the window and the connection.
    Main()->SetChanged();
    TestCtx().messages->answers = {mrCancel};
    EXPECT_FALSE(core->FormCloseQuery());
    EXPECT_TRUE(core->KomKernel->Opened());

    // No discards the changes, so the old project and its device go while the kernel is busy with
    // that device.
    TestCtx().messages->answers = {mrNo};
    ASSERT_EQ(core->ProjectOpen("new", false, true), 1);
    EXPECT_TRUE(t.Idle()) << "the session ended with the old project";
    t.Run(3000);  // the session's clock and the device's late replies find no freed device
    EXPECT_TRUE(t.Idle());

    // The kernel works on with a device of the new project.
    TTOLKElement* again = addDevice(*Main());
    core->RFKernel->SetElementState(again, 1, true);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }, 60000));
    EXPECT_EQ(again->GetMemP(0)->State, 8);
    // Comparing the bytes with the simulated memory shows that the reading really ran to its end
    // after the interrupted one, not merely that the session became idle.
    EXPECT_EQ(again->GetMemP(0)->Mem, t.device.memory.mems[0]->bytes);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
