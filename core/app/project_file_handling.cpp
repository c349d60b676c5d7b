// User-facing handling of the project file: file names and dialogs, the save questions, the
// window-title and status-bar texts, the recent files and autosave.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/app/app_setup.h"
#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/model/main_window_caption.h"
#include "core/model/plain_caption.h"
#include "core/model/modal_busy_counter.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/ini_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProjectExt = ".z9c";
constexpr size_t kRecentCount = 10;

std::string Lower(std::string s) {
    // The cast is needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ExtensionLower(const std::string& name) { return Lower(fs::path(name).extension().string()); }

void FlashMainWindow() {
    // Does nothing without a context or a setup object, so callers need not test for them.
    if (HasCtx() && Ctx().appSetupObject) Ctx().appSetupObject->ShellPort().FlashMainWindow();
}

int AskQuestion(const std::string& text, const std::string& caption, unsigned flags) {
    return Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, caption, flags));
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

struct AutoSaveModeText {
    TAUTOSAVESETUP mode;
    const char* text;
};
// AppIniLoad and AppIniSave both use this table, so a mode is read back from the text it was
// written as. KPFASNone has no entry: it is saved as an empty text, and an empty or unknown text
// loads as it.
constexpr AutoSaveModeText kAutoSaveModeTexts[] = {
    {KPFASWarn, "WARNS"}, {KPFASWarnSA, "WARNSA"}, {KPFASSave, "SAVE"},
    {KPFASSaveAs, "SAVEAS"}, {KPFASShadowTimeStamp, "ASTS"},
};

// Two digits with a leading zero: 1 gives "RecFile01" and 10 gives "RecFile10". Callers count from
// 1, while the array counts from 0.
std::string RecentKey(size_t i) { return "RecFile" + std::to_string(i / 10) + std::to_string(i % 10); }

bool IsFolder(const std::string& path) {
    // With the error code given, a path that cannot be examined counts as no folder instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The user's documents folder: $XDG_DOCUMENTS_DIR, else ~/Documents, else the home folder; empty
// when none of them is there.
std::string DocumentsFolder() {
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    // A relative value is ignored, since it would depend on the current folder.
    if (documents && fs::path(documents).is_absolute() && IsFolder(documents)) return documents;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    const std::string inHome = (fs::path(home) / "Documents").string();
    if (IsFolder(inHome)) return inHome;
    return IsFolder(home) ? std::string(home) : std::string();
}

// Where a dialog without a project name starts: the folder of the last project, else the
// user's documents; never the folder the program happened to be started in.
std::string StartFolder() {
    // An empty first entry has an empty parent path, which IsFolder refuses, so the documents
    // folder is used.
    const std::string last = fs::path(Ctx().recentFiles[0]).parent_path().string();
    return IsFolder(last) ? last : DocumentsFolder();
}

// The file dialog shared by the open and save questions.
FileDialogRequest ProjectDialogRequest(bool save, const std::string& fileName) {
    FileDialogRequest request;
    request.save = save;
    request.defaultExt = "z9c";
    request.filter = TTOLKProjectFile::ProjectFileFilter();
    if (!fileName.empty()) {
        request.initialFolder = fs::path(fileName).parent_path().string();
        request.initialFile = fs::path(fileName).filename().string();
    } else {
        request.initialFolder = StartFolder();
    }
    request.pathMustExist = true;
    // Saving asks before overwriting, while opening demands an existing file; both follow from the
    // one save flag.
    request.overwritePrompt = save;
    request.hideReadOnly = save;
    request.fileMustExist = !save;
    return request;
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request) {
    // The busy counter covers the time the dialog is open, so each enter needs its leave before
    // the result goes back.
    ModalBusyEnter();
    std::optional<std::string> chosen = Ctx().fileDialogPort().Run(request);
    ModalBusyLeave();
    return chosen;
}

}  // namespace

// ---- File names ----

std::string TTOLKProjectFile::ProjectFileFromPath(const std::string& path, bool flag) {
    // Another extension gives an empty text whatever flag is; flag only decides whether a missing
    // project file gives an empty text or the path as it came.
    if (ExtensionLower(path) != kProjectExt) return {};
    return ExpandLongFileName(path, flag);
}

std::string TTOLKProjectFile::ExpandLongFileName(const std::string& path, bool emptyIfMissing) {
    // File names keep their case on this system: the long form is the absolute path as stored.
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return emptyIfMissing ? std::string() : path;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
    // Resolving also follows symbolic links. If it fails, the caller gets back the path it passed
    // in.
    return ec ? path : canonical.string();
}

std::string TTOLKProjectFile::ProjectFileWithExt(const std::string& name) {
    // The extension is compared without regard to case and is appended, never exchanged:
    // "Plan.Z9C" stays as it is, while "plan.v2" becomes "plan.v2.z9c".
    if (ExtensionLower(name) == kProjectExt) return name;
    return name + kProjectExt;
}

std::string TTOLKProjectFile::ProjectFileFilter() { return "VORNA Tamrel project files|*.z9c"; }

std::string TTOLKProjectFile::FileOpenQuery(const std::string& initFileName) {
    // A cancelled dialog gives an empty text.
    return RunFileDialog(ProjectDialogRequest(false, initFileName)).value_or(std::string());
}

// ---- Recent files ----

int32_t TTOLKProjectFile::AddRecentFileName(const std::string& newFile) {
    std::array<std::string, 10>& recent = Ctx().recentFiles;
    const std::string wanted = Lower(newFile);
    // Starting at the last slot means a name not found pushes out the oldest entry. A name found
    // at k moves only the entries before it.
    size_t i = kRecentCount - 1;
    for (size_t k = 0; k < kRecentCount; ++k)
        if (Lower(recent[k]) == wanted) {
            i = k;
            break;
        }
    if (i != 0) {
        // Copying runs from the back so that no entry is overwritten before it has moved. With A,
        // B, C in the list, adding B gives B, A, C. A name already first skips this and keeps its
        // stored spelling.
        for (size_t k = i; k > 0; --k) recent[k] = recent[k - 1];
        recent[0] = newFile;
    }
    return static_cast<int32_t>(std::count_if(recent.begin(), recent.end(), [](const std::string& s) { return !s.empty(); }));
}

int32_t TTOLKProjectFile::RemoveRecentFileName(const std::string& file) {
    std::array<std::string, 10>& recent = Ctx().recentFiles;
    const std::string gone = Lower(file);
    // The stable partition keeps the order of the remaining files and collects the matches at the
    // end, where the fill blanks them. An empty name removes nothing.
    const auto kept = std::stable_partition(recent.begin(), recent.end(),
                                            [&gone](const std::string& s) { return gone.empty() || Lower(s) != gone; });
    std::fill(kept, recent.end(), std::string());
    return static_cast<int32_t>(std::count_if(recent.begin(), recent.end(), [](const std::string& s) { return !s.empty(); }));
}

std::string TTOLKProjectFile::GetRecentFileName(int32_t i) {
    // Positions count from 1. Anything lower reads the first entry, and anything above 10 gives an
    // empty text.
    if (i < 1) i = 1;
    if (i > static_cast<int32_t>(kRecentCount)) return {};
    return Ctx().recentFiles[static_cast<size_t>(i - 1)];
}

void TTOLKProjectFile::AppIniLoad(IniFile& IniSoubor, const std::string& aSection) {
    const std::string section = aSection.empty() ? "AppSetup" : aSection;
    const std::string mode = IniSoubor.ReadString(section, "AutoSave", "");
    // Resetting the mode first makes a text without a match mean no autosave instead of leaving
    // the earlier mode in force.
    Ctx().autoSaveMode = KPFASNone;
    for (const AutoSaveModeText& m : kAutoSaveModeTexts)
        if (mode == m.text) Ctx().autoSaveMode = m.mode;
    const int32_t period = IniSoubor.ReadInteger(section, "AutoSavePeriod", 30);
    // The period is in minutes. A missing key gives 30, but a stored value below 1 gives 10.
    Ctx().autoSavePeriod = period < 1 ? 10 : period;
    // The recent files have a fixed section, so aSection affects only the two autosave keys.
    for (size_t i = 1; i <= kRecentCount; ++i) Ctx().recentFiles[i - 1] = IniSoubor.ReadString("RecentFiles", RecentKey(i), "");
}

void TTOLKProjectFile::AppIniSave(IniFile& IniSoubor, const std::string& aSection) {
    const std::string section = aSection.empty() ? "AppSetup" : aSection;
    std::string mode;
    for (const AutoSaveModeText& m : kAutoSaveModeTexts)
        if (Ctx().autoSaveMode == m.mode) mode = m.text;
    IniSoubor.WriteString(section, "AutoSave", mode);
    IniSoubor.WriteInteger(section, "AutoSavePeriod", Ctx().autoSavePeriod);
    for (size_t i = 1; i <= kRecentCount; ++i) IniSoubor.WriteString("RecentFiles", RecentKey(i), Ctx().recentFiles[i - 1]);
}

void TTOLKProjectFile::InstallSettings() {
    TTOLKAPPSETUP& setup = AppSetupObject();
    // The hooks are called with the section chosen by the settings pass and hand it on to the
    // static load and save.
    setup.ProjectAppIniLoad = [](IniFile& file, const std::string& section) { AppIniLoad(file, section); };
    setup.ProjectAppIniSave = [](IniFile& file, const std::string& section) { AppIniSave(file, section); };
}

// ---- Autosave settings in the setup dialog ----

TAutoSaveSetupGroup TTOLKProjectFile::AutoSaveSetupToGr() {
    TAutoSaveSetupGroup group;
    group.modeLabel = LngText(nullptr, "ApplicationSetup/PFAutoSave");
    const std::string save = Quoted(LngPlainCaption(LngText(nullptr, "MainMenu/File/Save")));
    const std::string saveAs = Quoted(LngPlainCaption(LngText(nullptr, "MainMenu/File/SaveAs")));
    const std::string prompt = LngText(nullptr, "ApplicationSetup/PFAutoSavePromptToSave");
    const std::string doSave = LngText(nullptr, "ApplicationSetup/PFAutoSaveDoSave");
    group.modeItems = {{LngText(nullptr, "ApplicationSetup/PFAutoSaveNone"), KPFASNone},
                       {StrReplace(prompt, "%s", save, true), KPFASWarn},
                       {StrReplace(prompt, "%s", saveAs, true), KPFASWarnSA},
                       {StrReplace(doSave, "%s", save, true), KPFASSave},
                       {StrReplace(doSave, "%s", saveAs, true), KPFASSaveAs}};
    // The index stays -1 for a mode without an item, as with KPFASShadowTimeStamp, so nothing is
    // shown as selected.
    for (size_t i = 0; i < group.modeItems.size(); ++i)
        if (group.modeItems[i].second == Ctx().autoSaveMode) group.modeIndex = static_cast<int>(i);
    group.timeLabel = LngText(nullptr, "ApplicationSetup/PFAutoSaveTime");
    group.timeHint = LngText(nullptr, "ApplicationSetup/PFAutoSaveTimeHint");
    const int32_t period = Ctx().autoSavePeriod;
    for (const int32_t minutes : {60, 30, 10}) group.timeItems.emplace_back(LngMinutesText(minutes, true), minutes);
    // A period outside the three standard ones gets its own item, so the combo can still show it:
    // 45 is added after 60, 30 and 10 and selected at index 3.
    if (period != 60 && period != 30 && period != 10) group.timeItems.emplace_back(LngMinutesText(period, true), period);
    for (size_t i = 0; i < group.timeItems.size(); ++i)
        if (group.timeItems[i].second == period) group.timeIndex = static_cast<int>(i);
    return group;
}

bool TTOLKProjectFile::AutoSaveSetupFromGr(std::optional<int32_t> selectedMode, std::optional<int32_t> selectedPeriod) {
    // With no mode selected, or one out of range, both settings stay as they were.
    if (!selectedMode || *selectedMode < KPFASNone || *selectedMode > KPFASShadowTimeStamp) return false;
    const bool changed = Ctx().autoSaveMode != *selectedMode;
    Ctx().autoSaveMode = *selectedMode;
    // The period is taken only together with an active mode and from 10 minutes up; otherwise the
    // old one stays. The return value tells nothing about a changed period.
    if (*selectedMode != KPFASNone && selectedPeriod && *selectedPeriod >= 10) Ctx().autoSavePeriod = *selectedPeriod;
    return changed;
}

// ---- Status texts ----

int32_t TTOLKProjectFile::GetSavedStatus() const {
    // A nameless project gives 0 when unchanged and 5 when changed. A named one gives 1 or 2 when
    // saved and 3 or 4 when changed, the higher of each pair while iAfterOpen is set.
    if (iProjectFileName.empty()) return iSaved ? 0 : 5;
    if (iSaved) return iAfterOpen ? 2 : 1;
    return iAfterOpen ? 4 : 3;
}

std::string TTOLKProjectFile::GetAppTitleProjectName() const {
    std::string text;
    if (!iProjectFileName.empty()) {
        // For a changed "plan.z9c" the result is "*plan - ", ready for more text after it. A
        // nameless unchanged project adds nothing.
        text = fs::path(iProjectFileName).stem().string();
        if (!iSaved) text.insert(text.begin(), '*');
        text += " - ";
    } else if (!iSaved) {
        text = "*(";
        text += LngPlainCaption(LngText(nullptr, "MainMenu/File/New"));
        text += ") - ";
    }
    return text;
}

std::string TTOLKProjectFile::GetAppStatusBarProjectName() const {
    if (iSaved) return "  " + iProjectFileName;
    // The countdown, when autosave is on, stands before the asterisk and the file name.
    return AutoSaveTimeString(false) + "* " + iProjectFileName;
}

// ---- Save question ----

int32_t TTOLKProjectFile::FileSaveQuery(bool beforeClean, bool saveAsRq, bool autoSave) {
    // Returns mrYes to save under resultString, mrNo to go on without saving, or mrCancel to stop;
    // it writes nothing itself. The timer restarts here and after each dialog, so the time a
    // question stays open does not count towards the next autosave.
    AutoSaveResetTimer();
    resultString = iProjectFileName;
    int32_t result = mrYes;
    if (beforeClean) {
        // Before clearing, a saved project needs no question and gives mrNo. Without beforeClean
        // the result starts as mrYes, even for a saved project.
        if (iSaved) {
            result = mrNo;
        } else {
            FlashMainWindow();
            const int answer = AskQuestion(LngText(nullptr, "Messages/SaveChanges"), MainWindowCaption(),
                                           MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == mrYes) {
                result = mrYes;
                // Setting this makes the overwrite question below appear for a named file that
                // exists, even if it was not opened in this session.
                if (!iProjectFileName.empty()) iAfterOpen = true;
            } else {
                result = answer == mrNo ? mrNo : mrCancel;
            }
        }
    }
    AutoSaveResetTimer();
    if (result == mrCancel) return result;
    bool saveAs = saveAsRq;
    // A project without a name has nowhere to be written, so the file dialog is needed even for an
    // autosave.
    if (result == mrYes && iProjectFileName.empty()) saveAs = true;
    std::error_code ec;
    // The error code keeps a failed existence test from throwing; it then counts as no file and no
    // overwrite question is asked.
    if (result == mrYes && !saveAs && !autoSave && fs::exists(iProjectFileName, ec) && iAfterOpen) {
        FlashMainWindow();
        const std::string text = StrReplace(LngText(nullptr, "Messages/ReSaveConfirmText"), "%f",
                                            fs::path(iProjectFileName).filename().string(), true);
        const int answer = AskQuestion(text, LngText(nullptr, "Messages/ReSaveConfirmTitle"), MB_YESNO | MB_ICONQUESTION);
        AutoSaveResetTimer();
        // Refusing to overwrite does not cancel the save but leads on to the file dialog for
        // another name.
        saveAs = answer != mrYes;
    }
    if (result == mrYes && saveAs) {
        // An empty choice opens the dialog again, while closing it without a choice cancels the
        // whole save. A chosen name gets the project extension if it lacks it.
        do {
            const std::optional<std::string> chosen = RunFileDialog(ProjectDialogRequest(true, iProjectFileName));
            AutoSaveResetTimer();
            if (!chosen) return mrCancel;
            resultString = chosen->empty() ? std::string() : ProjectFileWithExt(*chosen);
        } while (resultString.empty());
    }
    return result;
}

// ---- Autosave ----

void TTOLKProjectFile::AutoSaveResetTimer() { iLastAutoSave = HasCtx() ? Ctx().clock().Now() : 0; }

int32_t TTOLKProjectFile::AutoSaveTimer() const {
    // Times count in days, so the difference times 86400 gives seconds.
    const double seconds = (Ctx().clock().Now() - iLastAutoSave) * 86400.0;
    // Rounding away the last representable fraction keeps whole seconds whole.
    return static_cast<int32_t>(std::floor(seconds + 1e-6));
}

std::string TTOLKProjectFile::AutoSaveTimeString(bool bDebug) const {
    const int32_t period = Ctx().autoSavePeriod * 60;
    const int32_t timer = AutoSaveTimer();
    // Negative while time is left: with a period of 30 minutes and 1700 seconds gone it is 1700 -
    // 1800 = -100.
    const int32_t s = timer - period;
    if (bDebug) {
        if (s >= -1) return "-GO-";
        // Delphi div truncates toward zero, as C++ does.
        std::string text = "{";
        // Subtracting 59 before the truncating division rounds the minutes left up: -100 gives
        // -159 / 60 = -2, shown as "{-2 min}". From -99 on, seconds are shown.
        text += s < -99 ? std::to_string((s - 59) / 60) + " min}" : std::to_string(s) + " s}";
        return text;
    }
    if (Ctx().autoSaveMode == KPFASNone) return {};
    std::string text = "(";
    // With 100 seconds left the text is "(1m40s) ", with 45 left "(45s) ". From one second before
    // the end it is "(!) ".
    if (s < -1) {
        const int32_t r = period - timer;
        text += r < 60 ? std::to_string(r) + "s" : std::to_string(r / 60) + "m" + std::to_string(r % 60) + "s";
    } else {
        text += "!";
    }
    return text + ") ";
}

bool TTOLKProjectFile::AutoSaveProcess() {
    if (iSaved) {
        // Restarting the timer on each call while the project is saved makes the period run from
        // about the first unsaved change, not from the last save.
        AutoSaveResetTimer();
        return false;
    }
    // The time must be exceeded, not just reached: a period of 30 minutes is due at 1801 seconds,
    // not at 1800.
    return Ctx().autoSaveMode != KPFASNone && AutoSaveTimer() > Ctx().autoSavePeriod * 60;
}

// Turns the configured mode into an action: KPFASSave, KPFASSaveAs or KPFASNone. The two warning
// modes ask first, and the argument is ignored in favour of the mode in the context. The caller
// does the saving.
TAUTOSAVESETUP TTOLKProjectFile::AutoSaveQuery(TAUTOSAVESETUP /*aMode*/) {
    AutoSaveResetTimer();
    TAUTOSAVESETUP result = KPFASNone;
    if (!iSaved) {
        const auto ask = [](const char* menuKey) {
            FlashMainWindow();
            const std::string text = LngText(nullptr, "ApplicationSetup/PFAutoSave") + "\r\r" +
                                     StrReplace(LngText(nullptr, "Messages/AutoSaveConfirmText"), "%a",
                                                Quoted(LngPlainCaption(LngText(nullptr, menuKey))), true);
            return AskQuestion(text, MainWindowCaption(), MB_YESNO | MB_ICONQUESTION) == mrYes;
        };
        switch (static_cast<TAUTOSAVESETUP>(Ctx().autoSaveMode)) {
            case KPFASWarn: result = ask("MainMenu/File/Save") ? KPFASSave : KPFASNone; break;
            case KPFASWarnSA: result = ask("MainMenu/File/SaveAs") ? KPFASSaveAs : KPFASNone; break;
            case KPFASSave: result = KPFASSave; break;
            case KPFASSaveAs: result = KPFASSaveAs; break;
            // A mode without a case, such as KPFASShadowTimeStamp, asks nothing and leads to no
            // save.
            default: result = KPFASNone; break;
        }
    }
    // Restarted once more because a question may have been open for long; after a refusal the next
    // one comes a full period later.
    AutoSaveResetTimer();
    return result;
}
