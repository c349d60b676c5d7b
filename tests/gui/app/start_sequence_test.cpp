/*
 * Runs the whole program start inside the test process, with the user data folder redirected to a
 * temp folder through XDG_DATA_HOME. RunOnce drives one start to its end with timers and returns
 * what it saw; the tests then compare that with the messages shown, the settings file and the
 * setup object left in the context. The runs share the global context, so each test arranges the
 * environment before it calls RunOnce.
 */
#include "gui/app/start_sequence.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "core/app/app_setup.h"
#include "core/model/program_context.h"
#include "core/platform/ini_file.h"
#include "gui/main/main_form.h"
#include "tests/support/env_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The cast goes by the Qt meta-object, so splash and other top-level windows are passed over. A
// main form that exists but is not shown yet counts as absent, which lets the caller simply poll
// again.
TMainForm* VisibleMainForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TMainForm*>(w); form && form->isVisible()) return form;
    return nullptr;
}

// The starting values mean "not observed": -1 is no exit code that the tests expect, and
// mainFormSize stays an invalid size when no main window appeared.
struct RunResult {
    int exitCode = -1;
    bool splashSeen = false;
    bool splashGoneWhileRunning = false;
    QSize mainFormSize;
};

// Runs the program as `main` does; once the splash has come and gone the main window is
// closed as a user would. A watchdog closes everything should the run hang.
RunResult RunOnce() {
    RunResult result;
    // A run frees the setup object at its end, so a second run in the same test needs a new one.
    if (!Ctx().appSetupObject) Ctx().appSetupObject = std::make_unique<TTOLKAPPSETUP>(Ctx().appSetup);
    QTimer poll;
    poll.setInterval(10);
    // Polls because RunProgram blocks below. Without a setup object the run has not set up or has
    // already ended; with InitAppForm set the splash is still there, so the main window must not
    // be closed yet.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Ctx().appSetupObject) return;
        if (Ctx().appSetupObject->InitAppForm) {
            result.splashSeen = true;
            return;
        }
        TMainForm* form = VisibleMainForm();
        if (!form) return;
        result.splashGoneWhileRunning = true;
        result.mainFormSize = form->size();
        // Stopped before the close, so that no later tick can close the form again or overwrite
        // the recorded size.
        poll.stop();
        form->close();
    });
    poll.start();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::quit();
    });
    // Closing the windows and quitting ends a hung loop after 15 s, so that the test reports a
    // failure instead of blocking the test program. Both timers are locals and end with this
    // function, so neither can fire into a later run.
    watchdog.start(15000);
    result.exitCode = RunProgram(*qApp);
    return result;
}

// None of the folders in the path exist at first, so the start has to create the whole chain
// before the settings file can be written.
TEST(StartSequence, FreshAccountShowsTheSplashAndLeavesSettingsTheNextStartReads) {
    TempFolder tmp;
    const std::string dataHome = tmp / "not/yet/there/share";
    EnvGuard xdg("XDG_DATA_HOME", dataHome.c_str());
    const std::string iniName = dataHome + "/YRB_VORNA/VORNA.ini";

    const RunResult first = RunOnce();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_TRUE(first.splashSeen);
    EXPECT_TRUE(first.splashGoneWhileRunning);
    EXPECT_EQ(Ctx().appSetupObject, nullptr);  // freed at the end of the run
    ASSERT_TRUE(std::filesystem::exists(iniName));
    IniFile ini(iniName);
    EXPECT_EQ(ini.ReadString("AppSetup", "Language", ""), "EN");
    EXPECT_TRUE(ini.ValueExists("Window", "Width"));
    EXPECT_EQ(ini.ReadString("DALIConfig", "FlashingCfg", "").substr(0, 16), "0AC1000305DC0301");
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    // The next start reads the file back: a size set there is the window's size.
    ini.WriteInteger("Window", "Width", 777);
    ini.WriteInteger("Window", "Height", 555);
    ini.WriteString("Foreign", "Keep", "yes");
    // The second run reads the settings from disk, so the changes must be written out before it
    // starts.
    ASSERT_TRUE(ini.UpdateFile());
    const RunResult second = RunOnce();
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.mainFormSize, QSize(777, 555));
    // The program writes its settings again when it ends; a section it does not know must come
    // through that unchanged. The file is read afresh, as the earlier object holds the old state.
    EXPECT_EQ(IniFile(iniName).ReadString("Foreign", "Keep", ""), "yes");
}

// The data path leads through a plain file, so creating the folder fails whatever rights the test
// runs with. The start then ends before the splash, with a single message and no main window.
TEST(StartSequence, WorkFolderThatCannotBeCreatedEndsWithCodeOne) {
    TempFolder tmp;
    TempFolder::WriteFile(tmp / "plain_file", "x");
    const std::string dataHome = tmp / "plain_file/share";
    EnvGuard xdg("XDG_DATA_HOME", dataHome.c_str());
    const RunResult run = RunOnce();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.splashSeen);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Invalid working path!");
    EXPECT_EQ(VisibleMainForm(), nullptr);
}

// A missing language file gives the general error alone; a malformed one is first reported by
// name, and the general error follows. Both texts carry Czech and English, since no language could
// be loaded to choose between them.
TEST(StartSequence, WithoutAUsableLanguageFileTheLoopNeverRuns) {
    struct Case {
        const char* name;
        const char* enFile;  // nullptr: no language file at all
        std::vector<std::string> messages;
    };
    const std::string lngError =
        "Invalid language file! Start application aborted!\rChyba v souboru s lokalizací textů! Aplikaci nelze "
        "spustit.";
    const std::vector<Case> cases = {
        {"no language file", nullptr, {lngError}},
        {"broken language file", "<Language><MainForm>", {"Neplatný obsah souboru \"EN.lng\"!\rInvalid file \"EN.lng\"!", lngError}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        EnvGuard xdg("XDG_DATA_HOME", (tmp / "share").c_str());
        // The program file lies in a folder of its own, with the language files beside it or not.
        Ctx().programFile = tmp / "bin/vorna";
        if (c.enFile) TempFolder::WriteFile(tmp / "bin/lang/EN.lng", c.enFile);
        // Both cases write to the same message list, so the first one's messages must go before
        // the second is judged.
        TestCtx().messages->shown.clear();
        const RunResult run = RunOnce();
        EXPECT_EQ(run.exitCode, 1) << "a start without texts is a failed start";
        EXPECT_FALSE(run.splashGoneWhileRunning);
        EXPECT_EQ(Ctx().appSetupObject, nullptr);
        std::vector<std::string> shown;
        for (const MessageRequest& m : TestCtx().messages->shown) shown.push_back(m.text);
        EXPECT_EQ(shown, c.messages);
        // A start that fails this early must not leave a settings file behind.
        EXPECT_FALSE(std::filesystem::exists(tmp / "share/YRB_VORNA/VORNA.ini"));
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
