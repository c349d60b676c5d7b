/*
 * Tests the application's setup object: its defaults, the work folder, the base settings, the
 * style, the splash with its timing log, and the hint times. The fixture gives the object a fake
 * shell port that records into `shell`, so splash and hint effects are read there, while message
 * boxes are read from the test context. Environment variables, temporary files and context fields
 * supply the input.
 */
#include "core/app/app_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/program_context.h"
#include "tests/core/app/fake_app_shell_port.h"
#include "tests/support/env_guard.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class AppSetupTest : public testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before the move, because the setup object then owns the port.
        // It may be used only while that object keeps the port.
        auto port = std::make_unique<FakeAppShellPort>(shell);
        fakePort = port.get();
        AppSetupObject().SetShellPort(std::move(port));
    }
    FakeShellLog shell;
    FakeAppShellPort* fakePort = nullptr;
};

TEST_F(AppSetupTest, CreateClearsTheRecordAndStartsWithDefaults) {
    TAppSetup record;
    record.Language = 0x454E;
    record.DbgFcnEn = 5;
    record.Service = true;
    // The setup works on the caller's record and clears it, so the values set above must be gone
    // afterwards.
    TTOLKAPPSETUP setup(record);
    EXPECT_EQ(record.Language, 0);
    EXPECT_EQ(record.DbgFcnEn, 0u);
    EXPECT_FALSE(record.Service);
    EXPECT_TRUE(setup.HaltByErr);
    EXPECT_EQ(setup.IniStatus, 0);
    // Status 0 counts as an init error: a new setup has not been initialised yet.
    EXPECT_TRUE(setup.isInitError());
    EXPECT_EQ(setup.MainFormStartSize.iniWidth, 1000);
    EXPECT_EQ(setup.saveIniSoubor, nullptr);
}

TEST_F(AppSetupTest, WorkFolderIsCreatedWithMissingParents) {
    TempFolder tmp;
    // None of the three folders below the temporary one exists, so the whole chain has to be made.
    const std::string dataHome = tmp / "fresh/account/share";
    EnvGuard xdg("XDG_DATA_HOME", dataHome.c_str());
    ASSERT_TRUE(AppSetupObject().CreateWorkPath());
    EXPECT_EQ(Ctx().workFolder, dataHome + "/YRB_VORNA");
    EXPECT_TRUE(std::filesystem::is_directory(Ctx().workFolder));
    EXPECT_EQ(Ctx().settingsFileName, dataHome + "/YRB_VORNA/VORNA.ini");
    EXPECT_EQ(Ctx().programFolder, std::filesystem::path(TestProgramDir()).lexically_normal().string());
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

TEST_F(AppSetupTest, WorkFolderFallsBackToHomeWhenDataHomeIsUnsetOrRelative) {
    TempFolder tmp;
    EnvGuard home("HOME", tmp.Path().c_str());
    // Unset, empty and relative values are all refused as a data home, and each gives .local/share
    // below HOME.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/share"}) {
        EnvGuard data("XDG_DATA_HOME", xdg);
        ASSERT_TRUE(AppSetupObject().CreateWorkPath());
        EXPECT_EQ(Ctx().workFolder, tmp / ".local/share/YRB_VORNA");
    }
}

TEST_F(AppSetupTest, WorkFolderThatCannotBeCreatedStopsTheStart) {
    TempFolder tmp;
    TempFolder::WriteFile(tmp / "file", "x");
    // A regular file stands where a parent folder is needed, so creating the path must fail.
    const std::string dataHome = tmp / "file/share";
    EnvGuard xdg("XDG_DATA_HOME", dataHome.c_str());
    EXPECT_FALSE(AppSetupObject().CreateWorkPath());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const MessageRequest& box = TestCtx().messages->shown[0];
    EXPECT_EQ(box.text, "Invalid working path!");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.buttons, unsigned{mbtClose});
    EXPECT_TRUE(box.centreOnScreen);
    EXPECT_EQ(AppSetupObject().ErrString, "Invalid working path!");
    // After the failure the work folder is the program folder, not the path that could not be
    // made.
    EXPECT_EQ(Ctx().workFolder, Ctx().programFolder);
}

TEST_F(AppSetupTest, BaseSettingsNeedASettingsFileName) {
    // An empty name is an error with a message, unlike a named file that doesn't exist, which
    // loads as empty settings in the next test.
    Ctx().settingsFileName.clear();
    EXPECT_FALSE(AppSetupObject().LoadBaseAppSetup());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Invalid application config file!\r");
}

TEST_F(AppSetupTest, BaseSettingsReadLanguageAccessAndClampedGeometry) {
    TempFolder tmp;
    Ctx().settingsFileName = tmp / "VORNA.ini";
    TempFolder::WriteFile(Ctx().settingsFileName,
                          "[AppSetup]\r\nLanguage=en *\r\nAccessToInternet=YES\r\n"
                          "[Window]\r\nState=1\r\nWidth=3000\r\nHeight=2000\r\nLeft=500\r\nTop=500\r\n");
    ASSERT_TRUE(AppSetupObject().LoadBaseAppSetup());
    // 0x45 and 0x4E are the letters E and N, so lower case in the file is accepted; the mark after
    // them shows up as 0x01000000.
    EXPECT_EQ(Ctx().appSetup.Language, 0x0100454E);
    EXPECT_EQ(Ctx().appSetup.AccessToInternet, "YES");
    const TMainFormStartSize& s = AppSetupObject().MainFormStartSize;
    EXPECT_EQ(s.iniWindowState, wsMaximized);
    // 3000 x 2000 is cut to 1920 x 1080. A window of that size leaves no room for an offset, so
    // 500 becomes 0 for both left and top.
    EXPECT_EQ(s.iniWidth, 1920);
    EXPECT_EQ(s.iniHeight, 1080);
    EXPECT_EQ(s.iniLeft, 0);
    EXPECT_EQ(s.iniTop, 0);

    // A missing file reads as empty.
    Ctx().settingsFileName = tmp / "none.ini";
    ASSERT_TRUE(AppSetupObject().LoadBaseAppSetup());
    EXPECT_EQ(Ctx().appSetup.Language, 0);
    EXPECT_EQ(AppSetupObject().MainFormStartSize.iniWidth, 1000);
}

TEST_F(AppSetupTest, StyleFallsBackToThePlainLook) {
    struct Case {
        const char* styleName;
        const char* applied;
    };
    // An empty or unknown name quietly becomes "Windows". Only "Fusion" is applied as named, and
    // so only it counts as a used style.
    for (const Case c : {Case{"", "Windows"}, Case{"Fusion", "Fusion"}, Case{"Windows10 SlateGray", "Windows"}}) {
        SCOPED_TRACE(c.styleName);
        Ctx().appSetup.StyleName = c.styleName;
        EXPECT_TRUE(AppSetupObject().SetVCLStyle());
        EXPECT_EQ(AppSetupObject().actStyleName, c.applied);
        EXPECT_EQ(AppSetupObject().IsVCLStyleUsed(), std::string(c.applied) != "Windows");
        EXPECT_FALSE(AppSetupObject().IsDarkMode());
    }
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    // With no style known, the fallback fails too. The message therefore names "Windows", the last
    // one tried, and no active style remains.
    fakePort->knownStyles.clear();
    Ctx().appSetup.StyleName = "Odd";
    EXPECT_FALSE(AppSetupObject().SetVCLStyle());
    EXPECT_EQ(AppSetupObject().actStyleName, "");
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Invalid style configuration!\rWindows");
}

TEST_F(AppSetupTest, SplashIsCentredOnTheSavedWindowAndEndsOnTheSecondTick) {
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.MainFormStartSize.iniLeft = 100;
    setup.MainFormStartSize.iniTop = 50;
    // Odd sizes show that the halves are rounded down: 1001 gives 500 and 521 gives 260, so the
    // splash lands at left 450 and top 235.
    setup.MainFormStartSize.iniWidth = 1001;
    setup.MainFormStartSize.iniHeight = 521;
    Ctx().appSetup.Language = 0x435A;
    setup.SplashStart();
    EXPECT_EQ(setup.SplashDelay, 200);
    EXPECT_TRUE(shell.splashVisible);
    EXPECT_EQ(shell.splashText, "Spouštění aplikace...");
    EXPECT_EQ(shell.splashLeft, 100 + 500 - 150);
    EXPECT_EQ(shell.splashTop, 50 + 260 - 75);

    // An unknown language leaves just the dots; the text changes while the splash stays up.
    setup.SplashSetLng(0);
    EXPECT_EQ(shell.splashText, "...");
    setup.SplashSetLng(0x454E);
    EXPECT_EQ(shell.splashText, "Application launching, please wait.");

    // Each tick takes its time off the delay of 200: the first leaves 100 and a living splash, the
    // second reaches 0 and frees it.
    setup.SplashEndTimer(100);
    EXPECT_TRUE(shell.splashAlive);
    EXPECT_EQ(setup.SplashDelay, 100);
    setup.SplashEndTimer(100);
    EXPECT_FALSE(shell.splashAlive);
    EXPECT_EQ(setup.InitAppForm, nullptr);
    EXPECT_EQ(setup.SplashDelay, 0);
    setup.SplashEndTimer(100);  // nothing left to end
    EXPECT_EQ(shell.splashesMade, 1);
}

TEST_F(AppSetupTest, StartTimeLogRecordsTheStepsAndShowsThemWhenTheSplashEnds) {
    TTOLKAPPSETUP& setup = AppSetupObject();
    // Before the log is enabled, adding a step neither creates a log nor keeps the text.
    setup.StartTimeLogAdd("ignored while off");
    EXPECT_EQ(setup.StartTimeLog, nullptr);
    setup.StartTimeLogEnable();
    setup.SplashStart();
    // The test clock moves only when told, so the step logged at the end reads exactly 200 ms,
    // both in total and since the step before.
    TestCtx().clock->Advance(200);
    setup.SplashEnd();
    // Ending the splash shows the log in one box and frees it.
    EXPECT_EQ(setup.StartTimeLog, nullptr);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const std::string& text = TestCtx().messages->shown[0].text;
    EXPECT_TRUE(text.starts_with("Start aplikace\r\n"));
    for (const char* step : {"Splash - Start", "Splash - Created", "Splash - Showing", "[200 ms] +200 ms >> Splash free",
                             ">> Hotovo"})
        EXPECT_NE(text.find(step), std::string::npos) << step;
}

TEST_F(AppSetupTest, HintTimingAndTheLanguageErrorBox) {
    AppSetupObject().ReinitAppHint();
    EXPECT_EQ(shell.hintPause, 500);
    EXPECT_EQ(shell.hintShortPause, 50);
    EXPECT_EQ(shell.hintHidePause, 5000);
    // The language file is what failed here, so the box carries its text in both languages instead
    // of looking it up.
    AppSetupObject().ShowErrorMsgLNG();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Invalid language file! Start application aborted!\rChyba v souboru s lokalizací textů! Aplikaci nelze "
              "spustit.");
    EXPECT_EQ(TestCtx().messages->shown[0].icon, MessageIcon::None);
}

TEST_F(AppSetupTest, FreeingTheSetupEndsTheSplash) {
    // The splash is left running on purpose: destroying the object has to end it without a call of
    // SplashEnd.
    AppSetupObject().SplashStart();
    EXPECT_TRUE(shell.splashAlive);
    // The port lives in the object, so the log it writes must outlive it: only the splash is checked.
    Ctx().appSetupObject.reset();
    EXPECT_FALSE(shell.splashAlive);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
