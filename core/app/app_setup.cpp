/*
 * Takes the program from launch to a loaded language, leaving the folders, settings file name and
 * language in the program context for later steps. CreateWorkPath has to run before
 * LoadBaseAppSetup, which opens the file name it builds, and LoadLNG after both, because the saved
 * language is its starting choice. A failed folder, settings or style step goes through
 * CheckInitStep, which reports it and decides whether the start halts. The splash window and the
 * start-time log may both be absent; updating or logging then does nothing, so the steps need no
 * checks of their own.
 */
#include "core/app/app_setup.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/code_page.h"

namespace fs = std::filesystem;

namespace {

// Two ASCII letters packed into one number, the first in the higher byte: 0x45 0x4E is EN, 0x43
// 0x5A is CZ.
constexpr int32_t kLngEnglish = 0x454E;
constexpr int32_t kLngCzech = 0x435A;

// The folder of the program file; the running executable when none was named. Empty
// when it cannot be found.
std::string ProgramFileFolder(const std::string& programFile) {
    std::error_code ec;
    // Both calls take the error code instead of throwing, so a failure here ends as an empty
    // folder.
    fs::path file = programFile.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::absolute(programFile, ec);
    if (ec || file.empty()) return {};
    return file.lexically_normal().parent_path().string();
}

// The user's application-data folder: $XDG_DATA_HOME, else ~/.local/share; empty
// when neither can be told.
std::string ApplicationDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, because it would make the folder depend on the current
    // directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg).lexically_normal().string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share").lexically_normal().string();
    return {};
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The size check keeps the root folder: "/opt/app//" becomes "/opt/app", but "/" stays "/".
std::string StripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

// The headless port is in place from the start, so ShellPort() can be dereferenced before a user
// interface registers its own.
TTOLKAPPSETUP::TTOLKAPPSETUP(TAppSetup& record) : shellPort_(MakeHeadlessAppShellPort()) {
    record.Clear();
    InitMainFormStartSize(MainFormStartSize);
}

// The log goes before the splash, so that SplashEnd finds no log and shows no timing result during
// teardown. The kept settings file is dropped without CloseIniFile, so its compare-and-write step
// does not run here.
TTOLKAPPSETUP::~TTOLKAPPSETUP() {
    saveIniSoubor.reset();
    StartTimeLog.reset();
    SplashEnd();
}

// A null port is ignored, which keeps shellPort_ valid at all times.
void TTOLKAPPSETUP::SetShellPort(std::unique_ptr<IAppShellPort> port) {
    if (port) shellPort_ = std::move(port);
}

// The result means "halt", not "ok": a start step negates it for its own return value. With
// HaltByErr false the error is still shown and kept in ErrString, but the start goes on.
bool TTOLKAPPSETUP::CheckInitStep(bool ok, const std::string& message) {
    if (ok) return false;
    ErrString = message;
    ShowInitError();
    return HaltByErr;
}

void TTOLKAPPSETUP::ShowInitError() { ShowErrorMessage(ErrString); }

void TTOLKAPPSETUP::ShowErrorMessage(const std::string& aErrString) {
    MessageRequest request;
    request.text = aErrString;
    request.icon = MessageIcon::Error;
    request.buttons = mbtClose;
    request.defaultResult = mrClose;
    request.centreOnScreen = true;
    Ctx().messagePort().ShowMessage(request);
}

// Both languages are written out here because this is shown when no language file could be loaded
// to take a text from.
void TTOLKAPPSETUP::ShowErrorMsgLNG() {
    MessageRequest request;
    request.text =
        "Invalid language file! Start application aborted!\rChyba v souboru s lokalizací textů! Aplikaci nelze "
        "spustit.";
    request.centreOnScreen = true;
    Ctx().messagePort().ShowMessage(request);
}

bool TTOLKAPPSETUP::CreateWorkPath() {
    ProgramContext& ctx = Ctx();
    // When the program's folder cannot be found, the value already in the context stays.
    if (std::string folder = ProgramFileFolder(ctx.programFile); !folder.empty()) ctx.programFolder = StripTrailingSeparators(folder);
    const std::string appData = ApplicationDataFolder();
    ctx.workFolder = appData.empty() ? std::string() : (fs::path(appData) / "YRB_VORNA").string();
    if (!ctx.workFolder.empty() && !IsFolder(ctx.workFolder)) {
        // A fresh account may lack the application-data folder itself.
        std::error_code ec;
        // The error code is not looked at; the folder check below decides whether this worked.
        fs::create_directories(ctx.workFolder, ec);
    }
    bool halt = false;
    if (!IsFolder(ctx.workFolder)) {
        // The fallback is set before the error is reported, so that a start that goes on with
        // HaltByErr false has a folder to build the settings name from.
        ctx.workFolder = ctx.programFolder;
        halt = CheckInitStep(false, "Invalid working path!");
    }
    ctx.settingsFileName = ctx.workFolder.empty() ? std::string() : ctx.workFolder + "/" + "VORNA" + ".ini";
    StartTimeLogAdd("CWP fin");
    return !halt;
}

// Needs the file name set by CreateWorkPath; only an empty name counts as an error here. The
// language read may be 0, which LoadLNG resolves later.
bool TTOLKAPPSETUP::LoadBaseAppSetup() {
    ProgramContext& ctx = Ctx();
    bool halt = false;
    if (!ctx.settingsFileName.empty()) {
        const IniFile file(ctx.settingsFileName, ctx.ansiCodePage);
        ctx.appSetup.Language = LngStrToCode(file.ReadString("AppSetup", "Language", ""));
        ctx.appSetup.AccessToInternet = file.ReadString("AppSetup", "AccessToInternet", "");
        LoadMainFormStartSize(MainFormStartSize, &file, ShellPort().Screens());
    } else {
        halt = CheckInitStep(false, "Invalid application config file!\r" + ctx.settingsFileName);
    }
    StartTimeLogAdd("Load Base fin");
    return !halt;
}

// Tries the style named in the settings, then the default one. actStyleName ends up holding what
// was really applied, or nothing after a failure, and the style queries below rely on that.
bool TTOLKAPPSETUP::SetVCLStyle() {
    std::string name = Ctx().appSetup.StyleName;
    bool active = !name.empty() && ShellPort().ApplyStyle(name);
    if (!active) {
        name = GetDefaultStyle();
        active = ShellPort().ApplyStyle(name);
    }
    bool halt = false;
    if (active || name.empty()) {
        actStyleName = name;
    } else {
        actStyleName.clear();
        halt = CheckInitStep(false, "Invalid style configuration!\r" + name);
    }
    StartTimeLogAdd("SetSTYLE fin");
    return !halt;
}

bool TTOLKAPPSETUP::IsVCLStyleUsed() const { return !actStyleName.empty() && actStyleName != GetDefaultStyle(); }

bool TTOLKAPPSETUP::IsDarkMode() const { return actStyleName == "Windows10 SlateGray"; }

bool TTOLKAPPSETUP::LoadLNG(bool withMsg) {
    ProgramContext& ctx = Ctx();
    StartTimeLogAdd("LoadLNG start");
    for (const std::string& param : ctx.commandLineParams) {
        if (!param.starts_with("language=")) continue;
        // The up to three characters after the "=".
        const std::u16string chars = Utf8ToUtf16(param);
        // "language=" is nine characters, so the code starts at index 9; "language=EN" gives "EN",
        // and nothing after the "=" gives an empty text. Cutting in UTF-16 avoids splitting a
        // multi-byte UTF-8 character. The first such parameter wins over the saved language.
        ctx.appSetup.Language = LngStrToCode(Utf16ToUtf8(std::u16string_view(chars).substr(9, 3)));
        break;
    }
    // Code 0 means nothing was chosen. English is preferred when its file exists, then Czech; with
    // neither, the code stays 0.
    if (ctx.appSetup.Language == 0) {
        if (!LngFileName(kLngEnglish).empty()) ctx.appSetup.Language = kLngEnglish;
        else if (!LngFileName(kLngCzech).empty()) ctx.appSetup.Language = kLngCzech;
    }
    SplashSetLng(ctx.appSetup.Language);
    // Kept because the next line overwrites the setting with the language actually loaded, 0 for
    // none. Comparing the two afterwards shows whether another language stood in.
    const int32_t chosen = ctx.appSetup.Language;
    ctx.appSetup.Language = LoadLngFile(ctx.appSetup.Language);
    const bool loaded = ctx.appSetup.Language != 0;
    // A loaded language is what makes isInitError() answer false.
    if (loaded) IniStatus = 1;
    else if (withMsg) ShowErrorMsgLNG();
    if (loaded && chosen != 0 && chosen != ctx.appSetup.Language) ShowLanguageStandsIn(chosen, ctx.appSetup.Language);
    StartTimeLogAdd("LoadLNG fin");
    return loaded;
}

// A chosen language without its file: the program says so (in the language it runs in) and
// which language files it has, instead of running in another language without a word.
void TTOLKAPPSETUP::ShowLanguageStandsIn(int32_t chosen, int32_t loaded) {
    std::string files;
    std::error_code ec;
    const fs::path folder = fs::path(LngFileName(loaded)).parent_path();
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".lng") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting gives the user a stable list such as "CZ, EN".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) files += (files.empty() ? "" : ", ") + name;
    std::string text = LngText(nullptr, "Messages/LanguageFileMissing");
    text = StrReplace(text, "%l", LngCodeToStr(chosen), true);
    text = StrReplace(text, "%u", LngCodeToStr(loaded), true);
    // The file names go in last, so a "%l" or "%u" inside one of them is not replaced.
    text = StrReplace(text, "%s", files, true);
    MessageRequest request;
    request.text = text;
    request.icon = MessageIcon::Warning;
    request.centreOnScreen = true;
    Ctx().messagePort().ShowMessage(request);
}

void TTOLKAPPSETUP::ReinitAppHint() { ShellPort().SetHintTiming(500, 50, 5000); }

void TTOLKAPPSETUP::SplashStart() {
    StartTimeLogAdd("Splash - Start");
    SplashDelay = 200;
    InitAppForm = ShellPort().CreateSplash();
    StartTimeLogAdd("Splash - Created");
    SplashSetLng(Ctx().appSetup.Language);
    // Clamped before the centring below, so the splash is placed over the position the main window
    // will be given.
    ClampMainFormStartSize(MainFormStartSize, ShellPort().Screens());
    if (InitAppForm) {
        const TMainFormStartSize& s = MainFormStartSize;
        // Centres the splash on the main window's start rectangle: left 100, width 800 and a
        // splash 400 wide give 100 + 400 - 200 = 300. The 64-bit sum keeps extreme saved positions
        // from overflowing.
        const int64_t left = int64_t{s.iniLeft} + s.iniWidth / 2 - InitAppForm->Width() / 2;
        const int64_t top = int64_t{s.iniTop} + s.iniHeight / 2 - InitAppForm->Height() / 2;
        InitAppForm->MoveTo(static_cast<int32_t>(left), static_cast<int32_t>(top));
        InitAppForm->ShowAndRepaint();
    }
    StartTimeLogAdd("Splash - Showing");
}

// Called from SplashStart with the saved language and again from LoadLNG once the choice is
// settled; code 0 shows only dots.
void TTOLKAPPSETUP::SplashSetLng(int32_t lngCode) {
    if (!InitAppForm) return;
    if (lngCode == 0) InitAppForm->SetLabelText("...");
    else if (lngCode == kLngCzech) InitAppForm->SetLabelText("Spouštění aplikace...");
    else InitAppForm->SetLabelText("Application launching, please wait.");
}

void TTOLKAPPSETUP::SplashUpdate() {
    if (InitAppForm) InitAppForm->Repaint();
}

void TTOLKAPPSETUP::SplashProgress(int /*nValue*/, const std::string& /*nText*/) { SplashUpdate(); }

// Safe to repeat: once the window is gone, a second call returns at once. Ending the splash also
// ends the start-time log and shows its result, so later log calls do nothing.
void TTOLKAPPSETUP::SplashEnd() {
    if (!InitAppForm) return;
    SplashDelay = 0;
    InitAppForm->Hide();
    InitAppForm.reset();
    StartTimeLogAdd("Splash free");
    StartTimeLogEnd(true);
}

void TTOLKAPPSETUP::SplashEndTimer(int32_t aTime) {
    if (!InitAppForm) return;
    StartTimeLogAdd("SplashEndTimer");
    // Counts the delay down by the time passed. From 200 with steps of 50 it goes 150, 100, 50,
    // and the fourth call closes the splash because 50 is not below 50.
    if (aTime < SplashDelay) SplashDelay -= aTime;
    else SplashEnd();
}

// A log that is already running is kept and only has its time restarted.
void TTOLKAPPSETUP::StartTimeLogEnable() {
    if (!StartTimeLog) StartTimeLog = std::make_unique<TDEBUGLOGTIMER>();
    StartTimeLog->ReinitLogTime();
}

void TTOLKAPPSETUP::StartTimeLogAdd(const std::string& aLogStr) {
    if (StartTimeLog) StartTimeLog->LogTime(aLogStr, false);
}

void TTOLKAPPSETUP::StartTimeLogEnd(bool bShowResult) {
    if (!StartTimeLog) return;
    StartTimeLog->LogTimeFin("");
    // Without showing the result the log object stays, and further entries can still be added.
    if (bShowResult) {
        StartTimeLog->LogTimeShowMessage("Start aplikace", 0);
        StartTimeLog.reset();
    }
}

// The context's pointer is not checked, so the setup object must be installed before the first
// call.
TTOLKAPPSETUP& AppSetupObject() { return *Ctx().appSetupObject; }
