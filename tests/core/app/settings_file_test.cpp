/*
 * Drives the settings passes of AppSetupObject() against INI files in a temporary folder and
 * checks both what reaches Ctx() and what lands on disk. A test names the settings file, often
 * fills it with hand-written text, runs the load pass, may change the context, runs the save pass
 * and reads the file through a new IniFile. Setup object and context are shared through global
 * accessors, so values outlive a pass; tests plant stale values or clear them where a load has to
 * prove that it set them. Other owners of settings join the same passes through callbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "core/app/app_setup.h"
#include "core/devices/dali/dali_flash_cfg.h"
#include "core/devices/device_template_list.h"
#include "core/model/program_context.h"
#include "core/platform/ini_file.h"
#include "core/platform/safe_file.h"
#include "tests/core/app/fake_app_shell_port.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

const std::string kFixture = SourceDir() + "/tests/core/app/fixtures/vorna_windows.ini";
const TDaliFlashPattern kDefaultCurrent{0x0AC10003u, 0x05DC0301u};

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        AppSetupObject().SetShellPort(std::make_unique<FakeAppShellPort>(shell));
        Ctx().settingsFileName = tmp / "VORNA.ini";
    }
    void UseFile(const std::string& bytes) { TempFolder::WriteFile(Ctx().settingsFileName, bytes); }
    // A run: start-up reading, the load pass, then the save pass.
    void LoadAll() {
        // A failed ASSERT returns from this helper alone: the load pass is skipped, but the
        // calling test runs on and reports its own mismatches.
        ASSERT_TRUE(AppSetupObject().LoadBaseAppSetup());
        AppSetupObject().RunSettingsLoadPass();
    }
    IniFile Saved() const { return IniFile(Ctx().settingsFileName); }

    FakeShellLog shell;
    TempFolder tmp;
};

TEST_F(SettingsFileTest, WindowsFileRoundTripsItsOwnSectionsAndKeepsTheOthers) {
    UseFile(*ReadWholeFile(kFixture));
    LoadAll();
    const ProgramContext& ctx = Ctx();
    EXPECT_EQ(ctx.appSetup.Language, 0x0100454E);
    EXPECT_EQ(ctx.appSetup.AccessToInternet, "NO");
    const TMainFormStartSize& s = AppSetupObject().MainFormStartSize;
    EXPECT_EQ(s.iniWindowState, wsMaximized);
    EXPECT_EQ(s.iniWidth, 1200);
    EXPECT_EQ(s.iniHeight, 700);
    EXPECT_EQ(s.iniLeft, 40);
    EXPECT_EQ(s.iniTop, 30);
    // The built-ins follow the file's groups even where the file holds one of them already;
    // the default pair becomes current and moves its equal from the file to the head.
    const TDaliFlashPattern own{0x1234ABCDu, 0x0Fu}, b1{0x0AC00003u, 0x05DC0301u}, b2{0x0AC00001u, 0x05DC0302u},
        b3{0xC8C00001u, 0x13880302u};
    EXPECT_EQ(ctx.daliFlashCfg.Current, kDefaultCurrent);
    EXPECT_EQ(ctx.daliFlashCfg.History, (std::vector<TDaliFlashPattern>{kDefaultCurrent, own, b1, b1, b2, b3}));
    EXPECT_EQ(ctx.deviceTemplates.Items,
              (std::vector<std::string>{"Template1E00;(Kuchyň);OC0=01 02 03", "Template1E01;(Obývák);OC1=FF",
                                        "Template1C00;(Sklep);OC2=00"}));

    AppSetupObject().MainFormStartSize.isDefault = false;
    AppSetupObject().RunSettingsSavePass();
    const IniFile saved = Saved();
    const IniFile original(kFixture);
    // The test registers no owner for these sections, so the save has to carry them over
    // untouched. Pairs are compared as vectors, which makes the order of keys count as well as
    // their values.
    for (const char* section : {"RecentFiles", "Setup", "ViewFilter", "InfoGrid"})
        EXPECT_EQ(saved.ReadSectionPairs(section), original.ReadSectionPairs(section)) << section;
    EXPECT_EQ(saved.ReadString("RecentFiles", "RecFile01", ""), "C:\\Projekty\\Dům.z9c");
    EXPECT_EQ(saved.ReadString("AppSetup", "AutoSave", ""), "SAVE");
    EXPECT_EQ(saved.ReadString("AppSetup", "Language", ""), "EN *");
    EXPECT_EQ(saved.ReadString("AppSetup", "AccessToInternet", ""), "NO");
    EXPECT_EQ(saved.ReadSectionPairs("Window"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"State", "1"}, {"Width", "1200"}, {"Height", "700"}, {"Left", "40"}, {"Top", "30"}}));
    // Each pair takes 16 hex digits, two zero-padded words of eight: own, {0x1234ABCD, 0x0F},
    // becomes 1234ABCD0000000F. Six pairs in History give 96 digits, in the same order.
    EXPECT_EQ(saved.ReadString("DALIConfig", "FlashingCfg", ""),
              "0AC1000305DC03011234ABCD0000000F0AC0000305DC03010AC0000305DC03010AC0000105DC0302C8C0000113880302");
    EXPECT_EQ(saved.ReadSectionPairs("DeviceTemplates"),
              (std::vector<std::pair<std::string, std::string>>{{"DTemp0", "Template1E00;(Kuchyň);OC0=01 02 03"},
                                                                {"DTemp1", "Template1E01;(Obývák);OC1=FF"},
                                                                {"DTemp2", "Template1C00;(Sklep);OC2=00"}}));

    // The next run reads back what this one wrote; the built-ins are appended again while
    // the history has room.
    const auto templates = ctx.deviceTemplates.Items;
    // ctx refers to the very object cleared here, hence the copy of the templates taken first.
    // Without these resets the values checked below could be left over from the first load.
    Ctx().daliFlashCfg = {};
    Ctx().deviceTemplates.Items.clear();
    Ctx().appSetup.Language = 0;
    LoadAll();
    EXPECT_EQ(ctx.appSetup.Language, 0x0100454E);
    // The file supplied six pairs with the default already at the head; the three built-ins are
    // added behind them, which makes nine.
    EXPECT_EQ(ctx.daliFlashCfg.History,
              (std::vector<TDaliFlashPattern>{kDefaultCurrent, own, b1, b1, b2, b3, b1, b2, b3}));
    EXPECT_EQ(ctx.deviceTemplates.Items, templates);
}

TEST_F(SettingsFileTest, EveryKeyFallsBackToItsDefault) {
    // Several ways a value can be absent or useless. Bare prefixes such as 0x and $ have no digits
    // to read, and 1e3 is no integer. The last case guards against wrapping: cut to 32 bits,
    // 4294967296 would pass as 0 and -2147483649 as 2147483647.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"missing file", ""},
        {"empty file", "\r\n"},
        {"sections without keys", "[AppSetup]\r\n[Window]\r\n[DALIConfig]\r\n[DeviceTemplates]\r\n"},
        {"unreadable values",
         "[AppSetup]\r\nLanguage=\r\n[Window]\r\nState=max\r\nWidth=1e3\r\nHeight=--5\r\nLeft=0x\r\nTop=$\r\n"
         "[DALIConfig]\r\nFlashingCfg=zz\r\n"},
        {"numbers out of range", "[Window]\r\nWidth=4294967296\r\nHeight=-2147483649\r\nLeft=99999999999999\r\n"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        std::filesystem::remove(Ctx().settingsFileName);
        if (std::string(name) != "missing file") UseFile(text);
        // Stale values go in first: the 0, the empty text and the empty list expected below then
        // show that a load overwrites what it finds no key for.
        Ctx().appSetup.Language = 0x1234;
        Ctx().appSetup.AccessToInternet = "YES";
        Ctx().deviceTemplates.Items = {"old"};
        LoadAll();
        EXPECT_EQ(Ctx().appSetup.Language, 0);
        EXPECT_EQ(Ctx().appSetup.AccessToInternet, "");
        const TMainFormStartSize& s = AppSetupObject().MainFormStartSize;
        EXPECT_EQ(s.iniWindowState, wsNormal);
        EXPECT_EQ(s.iniWidth, 1000);
        EXPECT_EQ(s.iniHeight, 520);
        EXPECT_EQ(s.iniLeft, 20);
        EXPECT_EQ(s.iniTop, 20);
        EXPECT_EQ(Ctx().daliFlashCfg.Current, kDefaultCurrent);
        // The history is not reset between rounds, so finding four pairs each time shows that a
        // load rebuilds the list instead of adding to it.
        EXPECT_EQ(Ctx().daliFlashCfg.History,
                  (std::vector<TDaliFlashPattern>{kDefaultCurrent, {0x0AC00003u, 0x05DC0301u},
                                                  {0x0AC00001u, 0x05DC0302u}, {0xC8C00001u, 0x13880302u}}));
        EXPECT_TRUE(Ctx().deviceTemplates.Items.empty());
    }
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

TEST_F(SettingsFileTest, GarbageNeverStopsTheProgramAndTheSavePassRepairsTheFile) {
    // The seed is fixed and the standard defines the output of mt19937 exactly, so a failing round
    // comes back with the same bytes on the next run.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::string bytes;
        const char* pieces[] = {"[", "]", "=", "\r\n", "\n", "\0", "Window", "DeviceTemplates", "DALIConfig",
                                "Width", "FlashingCfg", "\xFF\xFE", "\xC5", "9999999999"};
        for (int i = 0; i < 400; ++i) {
            if (rng() % 3 == 0) bytes += static_cast<char>(rng() & 0xFF);
            else bytes += std::string(pieces[rng() % std::size(pieces)], round % 2 ? 1 : 2);
        }
        UseFile(bytes);
        LoadAll();
        AppSetupObject().RunSettingsSavePass();
        EXPECT_EQ(AppSetupObject().saveIniSoubor, nullptr);
        const IniFile saved = Saved();
        // A remainder would mean a pair cut in the middle, as each takes 16 digits.
        EXPECT_EQ(saved.ReadString("DALIConfig", "FlashingCfg", "").size() % 16, 0u);
        EXPECT_TRUE(saved.ValueExists("Window", "Width"));
    }
}

TEST_F(SettingsFileTest, TemplatesAreTakenWhateverTheKeyAndWrittenAfresh) {
    // With the 13 characters of "TemplateA203;" in front, the value is 1213 characters long and is
    // cut to 1000 on loading.
    const std::string longBody(1200, 'B');
    // Values count and keys do not, so X and DTemp7 are both taken. The line without an equals
    // sign is skipped, and only the first equals sign splits, which leaves d=e whole.
    UseFile("[DeviceTemplates]\r\nX=TemplateA201;abc\r\nDTemp7=TemplateA202;d=e\r\nno equals sign\r\n"
            "DTemp9=TemplateA203;" + longBody + "\r\n");
    LoadAll();
    ASSERT_EQ(Ctx().deviceTemplates.Items.size(), 3u);
    EXPECT_EQ(Ctx().deviceTemplates.Items[0], "TemplateA201;abc");
    EXPECT_EQ(Ctx().deviceTemplates.Items[1], "TemplateA202;d=e");
    EXPECT_EQ(Ctx().deviceTemplates.Items[2].size(), 1000u);

    // A template deleted from the list does not come back with the next load.
    Ctx().deviceTemplates.Items.erase(Ctx().deviceTemplates.Items.begin() + 2);
    AppSetupObject().RunSettingsSavePass();
    EXPECT_EQ(Saved().ReadSectionPairs("DeviceTemplates"),
              (std::vector<std::pair<std::string, std::string>>{{"DTemp0", "TemplateA201;abc"},
                                                                {"DTemp1", "TemplateA202;d=e"}}));
    Ctx().deviceTemplates.Items.clear();
    AppSetupObject().RunSettingsSavePass();
    EXPECT_FALSE(Saved().SectionExists("DeviceTemplates"));
}

TEST_F(SettingsFileTest, LanguageIsWrittenAsItsTextWithTheSourceMark) {
    struct Case {
        int32_t code;
        const char* text;
    };
    // The low bytes hold the letters in ASCII, 0x45 for E and 0x4E for N; 0x4D, 0x4F and 0x52
    // spell MOR. A 01 in the top byte adds the space and asterisk to the text.
    for (const Case c : {Case{0x0100454E, "EN *"}, Case{0x454E, "EN"}, Case{0x004D4F52, "MOR"}, Case{0, ""}}) {
        Ctx().appSetup.Language = c.code;
        AppSetupObject().RunSettingsSavePass();
        // The default "?" separates a key written with empty text, as code 0 needs, from a key not
        // written at all.
        EXPECT_EQ(Saved().ReadString("AppSetup", "Language", "?"), c.text);
        Ctx().appSetup.Language = 77;
        ASSERT_TRUE(AppSetupObject().LoadBaseAppSetup());
        EXPECT_EQ(Ctx().appSetup.Language, c.code) << c.text;
    }
}

TEST_F(SettingsFileTest, OtherOwnersJoinThePassesInOrderAndAFailureStopsNobody) {
    UseFile("[Setup]\r\nCFGI=77\r\n[Foreign]\r\nKeep=1\r\n");
    std::vector<std::string> calls;
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.ProjectAppIniLoad = [&](IniFile& f, const std::string& section) {
        calls.push_back("project load " + section + " " + f.ReadString(section, "AutoSave", ""));
    };
    setup.ProjectAppIniSave = [&](IniFile& f, const std::string& section) {
        calls.push_back("project save");
        f.WriteString(section, "AutoSave", "ASTS");
    };
    // Nothing in the test catches these exceptions, so each pass has to catch them itself.
    setup.AddSettingsParticipant({"broken", [&](IniFile&) {
                                      calls.push_back("broken load");
                                      throw std::runtime_error("x");
                                  },
                                  [&](IniFile&) {
                                      calls.push_back("broken save");
                                      throw std::runtime_error("x");
                                  }});
    setup.AddSettingsParticipant({"setup", [&](IniFile& f) { calls.push_back("cfgi " + f.ReadString("Setup", "CFGI", "")); },
                                  [&](IniFile& f) {
                                      calls.push_back("cfgi save");
                                      f.WriteInteger("Setup", "CFGI", 78);
                                  }});
    setup.RunSettingsLoadPass();
    setup.RunSettingsSavePass();
    // The project hook runs ahead of the participants, which follow in the order they were added.
    // The first entry ends in a space because the file has no AutoSave yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"project load AppSetup ", "broken load", "cfgi 77", "project save",
                                               "broken save", "cfgi save"}));
    const IniFile saved = Saved();
    EXPECT_EQ(saved.ReadInteger("Setup", "CFGI", 0), 78);
    EXPECT_EQ(saved.ReadString("AppSetup", "AutoSave", ""), "ASTS");
    EXPECT_EQ(saved.ReadString("Foreign", "Keep", ""), "1");
    EXPECT_EQ(setup.saveIniSoubor, nullptr);

    calls.clear();
    // Removal goes by the name given at registration. The second load then sees what the save
    // wrote: ASTS and 78.
    setup.RemoveSettingsParticipant("broken");
    setup.RunSettingsLoadPass();
    EXPECT_EQ(calls, (std::vector<std::string>{"project load AppSetup ASTS", "cfgi 78"}));
}

TEST_F(SettingsFileTest, KeptObjectRules) {
    TTOLKAPPSETUP& setup = AppSetupObject();
    // Given null, the writers turn to the kept file object. None is open yet, so they refuse;
    // after CreateIniFile the same call returns 1.
    EXPECT_EQ(setup.WriteBaseAppSetup(nullptr), 0);
    EXPECT_FALSE(setup.WriteAdvanceAppSetup(nullptr));
    // Without a file, loading on its own answers 0.
    EXPECT_EQ(setup.LoadAdvanceAppSetup(nullptr), 0);
    // A load pass that changes nothing leaves no file behind.
    setup.RunSettingsLoadPass();
    EXPECT_FALSE(std::filesystem::exists(Ctx().settingsFileName));

    ASSERT_NE(setup.CreateIniFile(true), nullptr);
    EXPECT_EQ(setup.WriteBaseAppSetup(nullptr), 1);
    EXPECT_TRUE(setup.CloseIniFile());
    EXPECT_EQ(setup.saveIniSoubor, nullptr);
    EXPECT_TRUE(Saved().ValueExists("Window", "Top"));
    // Reading needs no kept object: it was closed above, and the file on disk is enough for a 1.
    EXPECT_EQ(setup.LoadAdvanceAppSetup(nullptr), 1);

    Ctx().settingsFileName.clear();
    EXPECT_EQ(setup.CreateIniFile(false), nullptr);
    setup.RunSettingsSavePass();  // nothing to write to, nothing breaks
}

TEST_F(SettingsFileTest, AWriteThatFailsLeavesTheOldFileWhole) {
    UseFile("[Window]\r\nWidth=900\r\n");
    std::filesystem::create_directory(tmp / "VORNA.ini.blocker");
    // A folder in place of the file cannot be replaced: the pass goes on and reports nothing.
    Ctx().settingsFileName = tmp / "VORNA.ini.blocker";
    // An exception escaping from here would fail the test, so returning normally is itself part of
    // the check.
    AppSetupObject().RunSettingsSavePass();
    EXPECT_TRUE(std::filesystem::is_directory(Ctx().settingsFileName));
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_EQ(IniFile(tmp / "VORNA.ini").ReadInteger("Window", "Width", 0), 900);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
