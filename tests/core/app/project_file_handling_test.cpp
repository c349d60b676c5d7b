/*
 * Exercises the parts of TTOLKProjectFile that meet the user, the settings and the clock: the
 * recent file list, autosave, the save and open questions, and the title texts. Message boxes,
 * file dialogs, the shell and the clock are fakes, so a test first queues the answers, then calls
 * the query, then reads what the fakes recorded. State is spread over the project object (saved
 * flag, file name), the global Ctx() (autosave mode and period, recent files) and the fakes.
 * Records and elapsed time add up within a test, so a later step either clears them or counts on
 * from the earlier value.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_setup.h"
#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/platform/ini_file.h"
#include "tests/core/app/fake_app_shell_port.h"
#include "tests/support/env_guard.h"
#include "tests/support/fake_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Shared set-up for the tests below. The dialogs pointer only borrows the installed fake, while
// the shell log is owned here and handed to the fake port, so that a test can read what the port
// noted.
class ProjectFileHandling : public testing::Test {
protected:
    void SetUp() override {
        // The tests compare whole English sentences, so the language has to be in place first. A
        // failed ASSERT in SetUp keeps the test body from running against the wrong texts.
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        dialogs = &InstallFakeFileDialogs();
        AppSetupObject().SetShellPort(std::make_unique<FakeAppShellPort>(shell));
    }
    // Places are numbered from 1 in GetRecentFileName but from 0 in the returned vector, so
    // Recent()[3] is place 4.
    std::vector<std::string> Recent() const {
        std::vector<std::string> r;
        for (int i = 1; i <= 10; ++i) r.push_back(TTOLKProjectFile::GetRecentFileName(i));
        return r;
    }
    std::vector<MessageRequest>& Shown() { return TestCtx().messages->shown; }

    FakeFileDialogs* dialogs = nullptr;
    FakeShellLog shell;
    TempFolder tmp;
};

TEST_F(ProjectFileHandling, RecentFilesMoveToTheTop) {
    // Added from f10 down to f1, because the newest name goes on top: f1 comes last and ends at
    // place 1.
    for (int i = 10; i >= 1; --i) TTOLKProjectFile::AddRecentFileName("/p/f" + std::to_string(i) + ".z9c");
    EXPECT_EQ(Recent()[0], "/p/f1.z9c");
    EXPECT_EQ(Recent()[3], "/p/f4.z9c");
    // The match ignores letter case: f4 is taken out of place 4 and comes back on top in its new
    // spelling, f1 to f3 move down one place, and f5 to f10 stay where they are.
    EXPECT_EQ(TTOLKProjectFile::AddRecentFileName("/P/F4.Z9C"), 10);
    EXPECT_EQ(Recent(), (std::vector<std::string>{"/P/F4.Z9C", "/p/f1.z9c", "/p/f2.z9c", "/p/f3.z9c", "/p/f5.z9c",
                                                  "/p/f6.z9c", "/p/f7.z9c", "/p/f8.z9c", "/p/f9.z9c", "/p/f10.z9c"}));
    // This name differs from the top entry in case alone, so nothing moves and the stored spelling
    // is not replaced. Compare the step before, where an entry further down did take the new
    // spelling.
    TTOLKProjectFile::AddRecentFileName("/p/F4.z9c");
    EXPECT_EQ(Recent()[0], "/P/F4.Z9C") << "the first entry keeps its letter case";
    TTOLKProjectFile::AddRecentFileName("/p/new.z9c");
    EXPECT_EQ(Recent()[0], "/p/new.z9c");
    EXPECT_EQ(Recent()[9], "/p/f9.z9c") << "the tenth entry dropped out";
    // Place 0 reads the same entry as place 1, and a place past the tenth gives an empty name
    // instead of failing.
    EXPECT_EQ(TTOLKProjectFile::GetRecentFileName(0), "/p/new.z9c");
    EXPECT_EQ(TTOLKProjectFile::GetRecentFileName(11), "");
}

TEST_F(ProjectFileHandling, SettingsKeysOfAutosaveAndRecentFiles) {
    const std::string name = tmp / "VORNA.ini";
    // Two values that must not be taken as they stand: the lower-case mode word matches no mode,
    // and the period of -5 is raised to the minimum of 10.
    TempFolder::WriteFile(name, "[AppSetup]\nAutoSave=save\nAutoSavePeriod=-5\n[RecentFiles]\nRecFile01=/a.z9c\nRecFile10=/j.z9c\n");
    IniFile ini(name);
    TTOLKProjectFile::AppIniLoad(ini);
    EXPECT_EQ(Ctx().autoSaveMode, KPFASNone) << "modes are compared case-sensitively";
    EXPECT_EQ(Ctx().autoSavePeriod, 10);
    EXPECT_EQ(Recent()[0], "/a.z9c");
    EXPECT_EQ(Recent()[9], "/j.z9c");

    // Each pair is checked in both directions through the same file: text to mode on loading, then
    // mode back to the same text on saving.
    for (const auto& [text, mode] : std::vector<std::pair<std::string, int32_t>>{
             {"WARNS", KPFASWarn}, {"WARNSA", KPFASWarnSA}, {"SAVE", KPFASSave}, {"SAVEAS", KPFASSaveAs},
             {"ASTS", KPFASShadowTimeStamp}, {"", KPFASNone}}) {
        ini.WriteString("AppSetup", "AutoSave", text);
        TTOLKProjectFile::AppIniLoad(ini);
        EXPECT_EQ(Ctx().autoSaveMode, mode) << text;
        TTOLKProjectFile::AppIniSave(ini);
        // The "?" default would show up if the key were missing, which tells a missing key from
        // one written without text.
        EXPECT_EQ(ini.ReadString("AppSetup", "AutoSave", "?"), text);
    }
    ini.WriteString("AppSetup", "AutoSavePeriod", "0");
    TTOLKProjectFile::AppIniLoad(ini);
    EXPECT_EQ(Ctx().autoSavePeriod, 10);
    // A missing key and a bad value end differently: the 0 above was lifted to the minimum of 10,
    // while no key at all gives the default of 30.
    ini.EraseSection("AppSetup");
    TTOLKProjectFile::AppIniLoad(ini);
    EXPECT_EQ(Ctx().autoSavePeriod, 30);
    TTOLKProjectFile::AppIniSave(ini);
    EXPECT_EQ(ini.ReadSection("RecentFiles").size(), 10u) << "every key is written";
    EXPECT_EQ(ini.ReadString("RecentFiles", "RecFile02", "?"), "");
}

TEST_F(ProjectFileHandling, SettingsPassesCarryTheProjectKeys) {
    Ctx().settingsFileName = tmp / "VORNA.ini";
    TempFolder::WriteFile(Ctx().settingsFileName, "[AppSetup]\nAutoSave=WARNSA\nAutoSavePeriod=45\n[RecentFiles]\nRecFile01=/x.z9c\n");
    // Has to come before the passes: the passes belong to the application setup object, and this
    // call is what ties the project's keys to them.
    TTOLKProjectFile::InstallSettings();
    AppSetupObject().RunSettingsLoadPass();
    EXPECT_EQ(Ctx().autoSaveMode, KPFASWarnSA);
    EXPECT_EQ(Ctx().autoSavePeriod, 45);
    EXPECT_EQ(Recent()[0], "/x.z9c");
    // Changes the list between loading and saving, so the file can only come out right if the save
    // pass writes the current list: /y on top, /x pushed to place 2.
    TTOLKProjectFile::AddRecentFileName("/y.z9c");
    AppSetupObject().RunSettingsSavePass();
    IniFile saved(Ctx().settingsFileName);
    EXPECT_EQ(saved.ReadString("RecentFiles", "RecFile01", ""), "/y.z9c");
    EXPECT_EQ(saved.ReadString("RecentFiles", "RecFile02", ""), "/x.z9c");
    EXPECT_EQ(saved.ReadString("AppSetup", "AutoSave", ""), "WARNSA");
}

TEST_F(ProjectFileHandling, AutosaveCountdownOnTheClock) {
    TTOLKProjectFile project;
    Ctx().autoSavePeriod = 10;
    Ctx().autoSaveMode = KPFASWarn;
    // Starts the countdown at the fake clock's present time; the steps below are measured from
    // here.
    project.AutoSaveResetTimer();
    EXPECT_EQ(project.AutoSaveTimeString(false), "(10m0s) ");
    EXPECT_EQ(project.AutoSaveTimeString(true), "{-10 min}");
    // One move of the clock and the two texts expected after it. The moves add up from row to row.
    struct Step {
        uint32_t advanceMs;
        std::string normal;
        std::string debug;
    };
    // With a period of 600 s the elapsed time runs through 517, 595, 598, 598.999 and 599 s. Whole
    // elapsed seconds are subtracted, which leaves 83, 5, 2 and 2. At 599 s, with 1 left, the text
    // already turns into the due mark, and it stays so a minute later.
    const Step steps[] = {
        {(600 - 83) * 1000, "(1m23s) ", "{-83 s}"},
        {78 * 1000, "(5s) ", "{-5 s}"},
        {3 * 1000, "(2s) ", "{-2 s}"},
        {999, "(2s) ", "{-2 s}"},  // whole seconds, truncated
        {1, "(!) ", "-GO-"},
        {60 * 1000, "(!) ", "-GO-"},
    };
    for (const Step& s : steps) {
        TestCtx().clock->Advance(s.advanceMs);
        EXPECT_EQ(project.AutoSaveTimeString(false), s.normal);
        EXPECT_EQ(project.AutoSaveTimeString(true), s.debug);
    }
    Ctx().autoSaveMode = KPFASNone;
    EXPECT_EQ(project.AutoSaveTimeString(false), "");

    // The counter text of the debug line follows the main project.
    EXPECT_EQ(Ctx().autoSaveTimeString, nullptr);
    TTOLKProjectFile::InitMainProject();
    ASSERT_TRUE(Ctx().autoSaveTimeString);
    // The clock is far past 600 s by now, yet the full period shows, because the main project is a
    // new object with its own countdown. The debug text also appears with the mode at KPFASNone,
    // where the normal text is empty.
    EXPECT_EQ(Ctx().autoSaveTimeString(true), "{-10 min}");
}

TEST_F(ProjectFileHandling, AutosaveIsDueOnlyForAnUnsavedProjectPastItsPeriod) {
    TTOLKProjectFile project;
    Ctx().autoSavePeriod = 10;
    Ctx().autoSaveMode = KPFASSave;
    // Past the period, but the project is unchanged, so the call returns false and restarts the
    // clock. Without that restart the next 600 s would make 1201 s and the check after them would
    // already be true.
    TestCtx().clock->Advance(601 * 1000);
    EXPECT_FALSE(project.AutoSaveProcess()) << "saved: the clock restarts";
    project.SetChanged();
    TestCtx().clock->Advance(600 * 1000);
    EXPECT_FALSE(project.AutoSaveProcess());
    // Exactly 600 s was not yet due; 601 s is. The limit itself still counts as inside the period.
    TestCtx().clock->Advance(1000);
    EXPECT_TRUE(project.AutoSaveProcess());
    Ctx().autoSaveMode = KPFASNone;
    EXPECT_FALSE(project.AutoSaveProcess());

    // The answers are the buttons the fake message box returns in turn, and questions is how many
    // boxes must have been shown.
    struct Case {
        int32_t mode;
        std::vector<int> answers;
        TAUTOSAVESETUP expected;
        size_t questions;
    };
    // The two reminding modes turn a Yes into the matching save mode and a No into KPFASNone. The
    // two silent modes return themselves without a question, and the shadow time stamp leads to no
    // save here.
    const Case cases[] = {
        {KPFASWarn, {mrYes}, KPFASSave, 1},      {KPFASWarn, {mrNo}, KPFASNone, 1},
        {KPFASWarnSA, {mrYes}, KPFASSaveAs, 1},  {KPFASSave, {}, KPFASSave, 0},
        {KPFASSaveAs, {}, KPFASSaveAs, 0},       {KPFASShadowTimeStamp, {}, KPFASNone, 0},
    };
    for (const Case& c : cases) {
        Ctx().autoSaveMode = c.mode;
        Shown().clear();
        TestCtx().messages->answers = c.answers;
        // Moves the clock off zero first. The round before left the timer at 0, so without this
        // step the check for a restarted clock would pass even if nothing restarted it.
        TestCtx().clock->Advance(5000);
        EXPECT_EQ(project.AutoSaveQuery(KPFASNone), c.expected) << c.mode;
        EXPECT_EQ(Shown().size(), c.questions) << c.mode;
        EXPECT_EQ(project.AutoSaveTimer(), 0) << "the question restarts the clock";
    }
    Shown().clear();
    // The queries in the table used the same shell log, so the count starts afresh before the
    // single query that is measured.
    shell.flashes = 0;
    Ctx().autoSaveMode = KPFASWarnSA;
    TestCtx().messages->answers = {mrYes};
    project.AutoSaveQuery(KPFASNone);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text,
              "Autosave of the project\r\rThe project has not been saved for a while. Run \"Save as...\" now?");
    EXPECT_EQ(Shown()[0].caption, "VORNA Tamrel");
    EXPECT_EQ(shell.flashes, 1);
    project.iSaved = true;
    Ctx().autoSaveMode = KPFASSave;
    // A saved project outweighs both the mode and the value passed in: the answer is KPFASNone.
    EXPECT_EQ(project.AutoSaveQuery(KPFASSave), KPFASNone);
}

TEST_F(ProjectFileHandling, SaveQuestionBeforeReplacingAProject) {
    const std::string file = tmp / "house.z9c";
    TempFolder::WriteFile(file, "<Data/>");
    TTOLKProjectFile project;
    // With the first argument true, an unchanged project ends here with mrNo. The next test passes
    // false for an equally unchanged project and does get the dialog.
    EXPECT_EQ(project.FileSaveQuery(true, false), mrNo) << "saved: nothing to ask";
    EXPECT_TRUE(Shown().empty());

    project.iProjectFileName = file;
    project.SetChanged();
    // Yes to save, then No to overwriting the opened file: the save dialog decides.
    TestCtx().messages->answers = {mrYes, mrNo};
    dialogs->answers = {tmp / "other"};
    EXPECT_EQ(project.FileSaveQuery(true, false), mrYes);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1].text, "Overwrite the project file house.z9c? No lets you choose another file.");
    // The dialog returned a name without an extension; the query adds it before storing the path
    // in resultString, which the caller reads after mrYes.
    EXPECT_EQ(project.resultString, tmp / "other.z9c");
    ASSERT_EQ(dialogs->requests.size(), 1u);
    const FileDialogRequest& r = dialogs->requests[0];
    EXPECT_TRUE(r.save && r.overwritePrompt && r.hideReadOnly && r.pathMustExist);
    EXPECT_EQ(r.defaultExt, "z9c");
    EXPECT_EQ(r.filter, "VORNA Tamrel project files|*.z9c");
    EXPECT_EQ(r.initialFile, "house.z9c");
    EXPECT_GE(dialogs->busyWhileOpen[0], 10000) << "the modal-busy counter is up while the dialog is open";
    // The counter must come back to zero once the query returns, not just rise while the dialog is
    // open.
    EXPECT_EQ(Ctx().modalBusy, 0);

    // Yes and Yes: saved under the old name without a dialog.
    Shown().clear();
    TestCtx().messages->answers = {mrYes, mrYes};
    EXPECT_EQ(project.FileSaveQuery(true, false), mrYes);
    EXPECT_EQ(project.resultString, file);
    EXPECT_EQ(dialogs->requests.size(), 1u);

    // No: do not save; Cancel: stop.
    TestCtx().messages->answers = {mrNo};
    EXPECT_EQ(project.FileSaveQuery(true, false), mrNo);
    TestCtx().messages->answers = {mrCancel};
    EXPECT_EQ(project.FileSaveQuery(true, false), mrCancel);
}

TEST_F(ProjectFileHandling, SaveDialogForANewProjectOrSaveAs) {
    TTOLKProjectFile project;
    // A new project always goes through the dialog; an empty name asks again, a cancel stops.
    dialogs->answers = {std::string(), tmp / "a.Z9C"};
    EXPECT_EQ(project.FileSaveQuery(false, false), mrYes);
    // The upper-case extension counts as the right one, so no second one is added and the spelling
    // stays as typed.
    EXPECT_EQ(project.resultString, tmp / "a.Z9C");
    EXPECT_EQ(dialogs->requests.size(), 2u);
    EXPECT_EQ(dialogs->requests[0].initialFile, "");
    // An empty optional stands for a cancelled dialog, unlike the empty string above, which made
    // the dialog open again.
    dialogs->answers = {std::nullopt};
    EXPECT_EQ(project.FileSaveQuery(false, true), mrCancel);
    // No file b.z9c is ever created here: having a name is enough to skip the dialog, whether or
    // not the file exists.
    project.iProjectFileName = tmp / "b.z9c";
    EXPECT_EQ(project.FileSaveQuery(false, false), mrYes) << "an existing name needs no dialog";
    EXPECT_EQ(project.resultString, tmp / "b.z9c");
}

TEST_F(ProjectFileHandling, OpenDialogAndFileNames) {
    // One answer is used up per dialog: the first call gets the path, the second a cancel, which
    // comes back as an empty string.
    dialogs->answers = {tmp / "x.z9c", std::nullopt};
    EXPECT_EQ(TTOLKProjectFile::FileOpenQuery("/some/where/old.z9c"), tmp / "x.z9c");
    const FileDialogRequest& r = dialogs->requests[0];
    EXPECT_FALSE(r.save);
    EXPECT_TRUE(r.fileMustExist && r.pathMustExist);
    EXPECT_EQ(r.initialFolder, "/some/where");
    EXPECT_EQ(r.initialFile, "old.z9c");
    EXPECT_EQ(TTOLKProjectFile::FileOpenQuery(""), "");

    EXPECT_EQ(TTOLKProjectFile::ProjectFileWithExt("a"), "a.z9c");
    EXPECT_EQ(TTOLKProjectFile::ProjectFileWithExt("a.Z9C"), "a.Z9C");
    // Only the ending of the whole name counts, so the inner .z9c does not stop the extension from
    // being added.
    EXPECT_EQ(TTOLKProjectFile::ProjectFileWithExt("a.z9c.bak"), "a.z9c.bak.z9c");
    const std::string file = tmp / "p.z9c";
    TempFolder::WriteFile(file, "x");
    // The "./" is folded away, so the result compares equal to the plain path. The flag asks for
    // the file to exist: a missing file is refused with true and accepted with false, but a wrong
    // extension is refused even with false.
    EXPECT_EQ(TTOLKProjectFile::ProjectFileFromPath(tmp / "./p.z9c", true), file);
    EXPECT_EQ(TTOLKProjectFile::ProjectFileFromPath(tmp / "none.z9c", true), "");
    EXPECT_EQ(TTOLKProjectFile::ProjectFileFromPath(tmp / "none.z9c", false), tmp / "none.z9c");
    EXPECT_EQ(TTOLKProjectFile::ProjectFileFromPath(tmp / "p.txt", false), "");
}

// Without a project name, Open and Save as start in the last project's folder, else in the
// user's documents, else in the home folder: never in whatever folder the program was started in.
TEST_F(ProjectFileHandling, DialogsWithoutANameStartInTheLastProjectsFolderOrTheDocuments) {
    const std::string home = tmp / "home";
    const std::string last = tmp / "jobs";
    TempFolder::WriteFile(last + "/last.z9c", "x");
    std::filesystem::create_directories(home);
    // Points the home folder into the temporary folder and takes the desktop's documents setting
    // out of play, so the expected folders do not depend on the machine running the test.
    const EnvGuard homeGuard("HOME", home.c_str());
    const EnvGuard documentsGuard("XDG_DOCUMENTS_DIR", nullptr);
    // One starting situation: the top recent file, whether Documents exists under the home folder,
    // and the folder both dialogs must open in.
    struct Case {
        const char* what;
        std::string recent;
        bool documentsFolder;
        std::string expected;
    };
    const Case cases[] = {
        {"last project", last + "/last.z9c", true, last},
        {"last project's folder gone", tmp / "gone/old.z9c", true, home + "/Documents"},
        {"no last project", "", true, home + "/Documents"},
        {"no documents folder", "", false, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ctx().recentFiles[0] = c.recent;
        // The rounds share one home folder, so Documents is created or removed each time instead
        // of being left from the round before.
        if (c.documentsFolder) std::filesystem::create_directories(home + "/Documents");
        else std::filesystem::remove_all(home + "/Documents");
        // Empties the record so that request 0 is this round's open dialog and request 1 its save
        // dialog.
        dialogs->requests.clear();
        dialogs->answers = {std::nullopt};
        EXPECT_EQ(TTOLKProjectFile::FileOpenQuery(""), "");
        TTOLKProjectFile project;
        dialogs->answers = {std::nullopt};
        EXPECT_EQ(project.FileSaveQuery(false, true), mrCancel);
        ASSERT_EQ(dialogs->requests.size(), 2u);
        EXPECT_EQ(dialogs->requests[0].initialFolder, c.expected) << "open";
        EXPECT_EQ(dialogs->requests[1].initialFolder, c.expected) << "save as";
    }
    const EnvGuard xdgGuard("XDG_DOCUMENTS_DIR", last.c_str());
    // Both the variable and the last project could lead to the same folder, so the recent entry is
    // cleared to leave the variable as the only source.
    Ctx().recentFiles[0].clear();
    dialogs->answers = {std::nullopt};
    TTOLKProjectFile::FileOpenQuery("");
    EXPECT_EQ(dialogs->requests.back().initialFolder, last) << "the documents folder the desktop names";
}

TEST_F(ProjectFileHandling, TitleAndStatusTexts) {
    TTOLKProjectFile project;
    Ctx().autoSaveMode = KPFASSave;
    Ctx().autoSavePeriod = 10;
    // The status follows the name and the flags: 0 new and untouched, 5 new and changed, 3 named
    // and changed, 4 the same after opening, 2 named and saved. The last check keeps iAfterOpen
    // set, so the saved flag wins over it.
    EXPECT_EQ(project.GetSavedStatus(), 0);
    EXPECT_EQ(project.GetAppTitleProjectName(), "");
    project.SetChanged();
    EXPECT_EQ(project.GetSavedStatus(), 5);
    EXPECT_EQ(project.GetAppTitleProjectName(), "*(New project) - ");
    project.iProjectFileName = "/data/house.z9c";
    EXPECT_EQ(project.GetSavedStatus(), 3);
    EXPECT_EQ(project.GetAppTitleProjectName(), "*house - ");
    EXPECT_EQ(project.GetAppStatusBarProjectName(), "(10m0s) * /data/house.z9c");
    project.iAfterOpen = true;
    EXPECT_EQ(project.GetSavedStatus(), 4);
    project.iSaved = true;
    EXPECT_EQ(project.GetSavedStatus(), 2);
    // Once saved, the countdown and the star are both gone, though the autosave mode is still on;
    // two spaces stand before the path.
    EXPECT_EQ(project.GetAppStatusBarProjectName(), "  /data/house.z9c");
    EXPECT_EQ(project.GetAppTitleProjectName(), "house - ");
}

}  // namespace

namespace {

TEST_F(ProjectFileHandling, AutosaveControlsOfTheSetupDialog) {
    Ctx().autoSaveMode = KPFASWarnSA;
    Ctx().autoSavePeriod = 45;
    const TAutoSaveSetupGroup g = TTOLKProjectFile::AutoSaveSetupToGr();
    EXPECT_EQ(g.modeLabel, "Autosave of the project");
    ASSERT_EQ(g.modeItems.size(), 5u) << "the shadow time stamp is not offered";
    EXPECT_EQ(g.modeItems[2], (std::pair<std::string, int32_t>{"Remind me, then \"Save as...\"", KPFASWarnSA}));
    EXPECT_EQ(g.modeItems[3], (std::pair<std::string, int32_t>{"\"Save\" without asking", KPFASSave}));
    EXPECT_EQ(g.modeIndex, 2);
    ASSERT_EQ(g.timeItems.size(), 4u);
    EXPECT_EQ(g.timeItems[0], (std::pair<std::string, int32_t>{"60 minutes", 60}));
    // 45 is not one of the three fixed periods, so it is added as a fourth item and selected;
    // otherwise the dialog could not show the current setting. With 30, which is among the fixed
    // ones, the list stays at three.
    EXPECT_EQ(g.timeItems[3].second, 45);
    EXPECT_EQ(g.timeIndex, 3);
    Ctx().autoSavePeriod = 30;
    EXPECT_EQ(TTOLKProjectFile::AutoSaveSetupToGr().timeItems.size(), 3u);

    EXPECT_FALSE(TTOLKProjectFile::AutoSaveSetupFromGr(std::nullopt, 10)) << "no mode selected: nothing changes";
    EXPECT_EQ(Ctx().autoSaveMode, KPFASWarnSA);
    EXPECT_TRUE(TTOLKProjectFile::AutoSaveSetupFromGr(KPFASSave, 60));
    EXPECT_EQ(Ctx().autoSavePeriod, 60);
    // The return value tells whether anything changed. Here the mode is already KPFASSave and 5 is
    // refused, so neither does, and the period stays at 60.
    EXPECT_FALSE(TTOLKProjectFile::AutoSaveSetupFromGr(KPFASSave, 5)) << "same mode; a period below 10 is not taken";
    EXPECT_EQ(Ctx().autoSavePeriod, 60);
    EXPECT_TRUE(TTOLKProjectFile::AutoSaveSetupFromGr(KPFASNone, 10));
    EXPECT_EQ(Ctx().autoSavePeriod, 60) << "switched off: the period stays";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
