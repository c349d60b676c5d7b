// The main window and its project file: opening, saving, the recent files, the progress of a
// load or save, the views let go of the project while it is replaced, and dropped files.
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "core/app/app_setup.h"
#include "core/app/project_file.h"
#include "core/model/eio_class.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/route_ids.h"
#include "core/model/settings_choice.h"
#include "core/model/text_helpers.h"
#include "core/radio/diag_log_manager.h"
#include "core/workspace/main_window_core.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewProject = "new";
constexpr const char* kExampleProject = "Vzor.z9c";
constexpr const char* kDemoCaseProject = "Vzor_Kufr_CZ.z9c";
// While the project is replaced no tree may be rebuilt.
constexpr int32_t kTreesLockedForChange = 1000;
// The refresh step after a project change forces a full refresh.
constexpr int32_t kFullRefreshTag = 10000;
// The start-up project opens on this refresh step, about two seconds after the window shows.
constexpr int32_t kAutoOpenTick = 21;
// Progress: small files report every 10 devices, large ones after the first; the panel shows
// after 2 s and is then updated about twenty times over the file.
constexpr int32_t kSmallFileItems = 500;
constexpr int32_t kHiddenStep = 10;
constexpr uint32_t kPanelDelayMs = 2000;
constexpr int32_t kPanelUpdates = 20;
// Line breaks around a file name in a message.
constexpr const char* kAroundName = "\r\r";

bool IsFile(const std::string& name) {
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(name, ec);
}

// The refresh timer off for the operation and back as it was, however it ends.
class RefreshTimerHold {
public:
    explicit RefreshTimerHold(TWindowTimer& timer) : timer_(timer), was_(timer.Enabled) { timer_.Enabled = false; }
    ~RefreshTimerHold() { timer_.Enabled = was_; }
    RefreshTimerHold(const RefreshTimerHold&) = delete;
    RefreshTimerHold& operator=(const RefreshTimerHold&) = delete;

private:
    TWindowTimer& timer_;
    bool was_;
};

// The busy cursor, and optionally the window without input, for the operation.
class BusyWindow {
public:
    BusyWindow(IMainWindowShell& shell, bool disableWindow) : shell_(shell), disabled_(disableWindow) {
        shell_.SetBusyCursor(true);
        if (disabled_) shell_.SetWindowEnabled(false);
    }
    ~BusyWindow() {
        if (disabled_) shell_.SetWindowEnabled(true);
        shell_.SetBusyCursor(false);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    IMainWindowShell& shell_;
    bool disabled_;
};

// Runs the action when the scope ends, an exception passing included.
template <typename F>
class OnScopeEnd {
public:
    explicit OnScopeEnd(F action) : action_(std::move(action)) {}
    ~OnScopeEnd() { action_(); }
    OnScopeEnd(const OnScopeEnd&) = delete;
    OnScopeEnd& operator=(const OnScopeEnd&) = delete;

private:
    F action_;
};

int AskUser(const std::string& text, const std::string& caption, unsigned flags) {
    return Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, caption, flags));
}

std::string WithFileName(const char* key, const std::string& fileName) {
    return StrReplace(LngText(nullptr, key), "%f", kAroundName + fileName + kAroundName, true);
}

int32_t RecentFileCount() {
    int32_t count = 0;
    for (const std::string& name : Ctx().recentFiles) count += name.empty() ? 0 : 1;
    return count;
}

}  // namespace

// ---- opening and saving ------------------------------------------------------------------

int32_t TMainWindowCore::ProjectOpen(const std::string& fileName, bool askForFile, bool clearName) {
    std::string name = fileName;
    if (name == kNewProject) {
        name.clear();
        askForFile = false;
        clearName = true;
    } else if (!IsFile(name)) {
        askForFile = true;
    }
    if (ProjectSaveQuery(true, false) == mrCancel) return -1;
    if (askForFile) {
        name = TTOLKProjectFile::FileOpenQuery(name);
        if (name.empty()) return 0;
    }
    const bool refreshWas = RefreshTimer.Enabled;
    const BusyWindow busy(shell_, true);
    RefreshTimer.Enabled = false;
    // However the rest ends, a failed load and an exception included, the views show the main
    // project again.
    const OnScopeEnd attach([&] {
        shell_.SetWindowEnabled(true);
        RefreshTimer.Enabled = refreshWas;
        ViewsAttach(true, true);
    });
    auto project = std::make_unique<TTOLKProjectFile>();
    if (!name.empty()) {
        const int32_t loaded = project->LoadFromFile(
            name, [this](TTOLKProjectFile& p, TEIOClass* e, int32_t i) { return FileProgress(p, e, i); });
        // The reader has said what was wrong; the open project and its views stay.
        if (loaded != kPFLoadOk) return 0;
    }
    if (clearName) project->ClearProjectFileName();
    shell_.SetWindowEnabled(true);
    ProjectSetAsMain(true, std::move(project));
    return 1;
}

int32_t TMainWindowCore::ProjectSaveQuery(bool beforeDiscard, bool saveAs, bool autoSave) {
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project) return mrNo;
    // A reply handled since the last look is asked about like any other change.
    SessionDeviceLook();
    const RefreshTimerHold hold(RefreshTimer);
    const int32_t answer = project->FileSaveQuery(beforeDiscard, saveAs, autoSave);
    if (answer != mrYes) return answer;
    // A save that failed is a cancel: nothing may be discarded or closed over it.
    if (ProjectSave(project->resultString) < 0) return mrCancel;
    RecentFilesUpdate(project->resultString);
    shell_.SetStatusText(kStatusPanelProject, project->GetAppStatusBarProjectName());
    return mrYes;
}

int32_t TMainWindowCore::ProjectSave(const std::string& fileName) {
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project) return -1;
    // What the save writes is no change after it.
    SessionDeviceLook();
    const RefreshTimerHold hold(RefreshTimer);
    const BusyWindow busy(shell_, true);
    project->LastViewUpdate(ViewMode, ProjectTreeSetup.ttpGetSelectedEIO(), LeftTreeSetup.ttpGetSelectedEIO(),
                            RightTreeSetup.ttpGetSelectedEIO());
    const int32_t written = project->SaveToFile(
        fileName, [this](TTOLKProjectFile& p, TEIOClass* e, int32_t i) { return FileProgress(p, e, i); });
    if (written < 0) return -1;
    // Only a file that was written is offered again.
    RecentFilesUpdate(fileName);
    return 1;
}

void TMainWindowCore::ProjectSetAsMain(bool detachFirst, std::unique_ptr<TTOLKProjectFile> project) {
    if (detachFirst) ViewsDetach(true, false);
    if (!project) project = std::make_unique<TTOLKProjectFile>();
    RecentFilesUpdate(project->iProjectFileName);
    // The session kernel works on a device of the old project and would touch it on its next
    // step: the session ends before the project goes.
    if (RFKernel->GetLastPrvek()) RFKernel->ClearLastPrvek(stCMDIOff);
    TTOLKProjectFile::SetAsMainProject(std::move(project), true);
}

int32_t TMainWindowCore::RecentFilesUpdate(const std::string& fileName) {
    // A project without a file has nothing to offer; adding its empty name would push the
    // oldest file out.
    const int32_t count = fileName.empty() ? RecentFileCount() : TTOLKProjectFile::AddRecentFileName(fileName);
    if (!fileName.empty()) SettingsChosen();
    shell_.SetRecentFiles(Ctx().recentFiles);
    return count;
}

// ---- the views around a project change ---------------------------------------------------

void TMainWindowCore::ViewsDetach(bool stopRefresh, bool saveView) {
    if (stopRefresh) RefreshTimer.Enabled = false;
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (saveView && project)
        project->LastViewUpdate(ViewMode, ProjectTreeSetup.ttpGetSelectedEIO(), LeftTreeSetup.ttpGetSelectedEIO(),
                                RightTreeSetup.ttpGetSelectedEIO());
    TreeUpdateLocked = kTreesLockedForChange;
    shell_.SetTreesVisible(false, ViewMode);
    // The trees' nodes hold usage counts on the devices; the search tree's too.
    for (TTOLKTreeSetup* setup : {&ProjectTreeSetup, &LeftTreeSetup, &RightTreeSetup, &SearchTreeSetup}) {
        setup->TreeClear();
        setup->tmsFree();
    }
    DropProjectReferences();
    ProjectViewSteps.RunDetach();
    identForm_->CloseIdentForm();
}

void TMainWindowCore::DropProjectReferences() {
    PopupElement = nullptr;
    PopupObject = nullptr;
    iTreeCopySourceID = 0;
    iTreeCopySourceElement = nullptr;
    iTreeCopySourceObject = nullptr;
    VazbyInputSelected = nullptr;
    VazbyOutputSelected = nullptr;
    VazbyPopupInputSelected = nullptr;
    VazbyPopupOutputSelected = nullptr;
    VazbyPopupTxRecSelected = nullptr;
    DosahInputSelected = nullptr;
    if (TreeDevSimilar) TreeDevSimilar->Init();
    // The project's devices go with the project; the diagnostic log keeps none of them.
    if (Ctx().diagLog)
        for (TTOLKElement* e = RFKernel->PrvniPrvek(); e; e = e->Dalsi.get())
            if (e->IsInArray(laProject)) Ctx().diagLog->DiagLogDataForget(e);
}

void TMainWindowCore::ViewsAttach(bool startRefresh, bool restoreViewMode) {
    shell_.SetTreesVisible(true, ViewMode);
    TreeUpdateLocked = 0;
    ProjectViewSteps.RunAttach();
    if (restoreViewMode) {
        TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
        // Read once: a project opened again shows its own view.
        const int32_t mode = project ? project->GetLastIDValue(KPFlastViewMode, true) : 1;
        if (mode != ViewMode) SetViewMode(mode, VazbyZpet ? 1 : 0);
    }
    RefreshTimer.Tag = kFullRefreshTag;
    if (startRefresh) RefreshTimer.Enabled = true;
}

// ---- progress ----------------------------------------------------------------------------

int32_t TMainWindowCore::FileProgress(TTOLKProjectFile& project, TEIOClass* element, int32_t count) {
    const int32_t total = project.resultInt;
    if (!element) {
        if (count == 0) return total <= kSmallFileItems ? kHiddenStep : 1;
        shell_.FileProcessPanelHide();
        return -1;
    }
    const uint32_t elapsed = Ctx().clock().TickMs() - project.startTick;
    const bool debug = DbgFcnOn();
    if (!shell_.FileProcessPanelVisible() && (elapsed > kPanelDelayMs || debug)) shell_.FileProcessPanelShow(debug);
    if (!shell_.FileProcessPanelVisible()) return kHiddenStep;
    const int64_t percent = total > 0 ? int64_t{count} * 100 / total : 100;
    std::string detail;
    if (debug)
        detail = FormatTolkID(GetTOLKExtendedID(element)) + "  " + std::to_string(count) + " / " +
                 std::to_string(total) + "   " + std::to_string(elapsed);
    shell_.FileProcessPanelUpdate(std::to_string(percent) + " %", detail);
    return total / kPanelUpdates;
}

// ---- commands ----------------------------------------------------------------------------

void TMainWindowCore::MenuFileNewClick() { ProjectOpen(kNewProject, false, true); }

void TMainWindowCore::MenuFileOpenClick() {
    if (AutoOpenProjectFile.empty()) {
        ProjectOpen({}, true, false);
        return;
    }
    AppSetupObject().SplashEnd();
    ProjectOpen(std::exchange(AutoOpenProjectFile, {}), false, false);
    // The file could not be read (the reader said why): the window goes on with a new project
    // rather than with none.
    if (!TTOLKProjectFile::GetMainProject()) MenuFileNewClick();
}

void TMainWindowCore::MenuFileOpenRecentFileClick(int32_t tag) {
    const std::string name = TTOLKProjectFile::GetRecentFileName(tag);
    // A file that is gone is said so: the user looks for it (the open dialog at its folder) or
    // drops it from the list.
    if (!name.empty() && !IsFile(name)) {
        const int answer = AskUser(StrReplace(WithFileName("Messages/RecentFileMissing", name), "\\n", "\n", true),
                                   LngText(nullptr, "Messages/RecentFileMissingTitle"), MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == mrNo) {
            TTOLKProjectFile::RemoveRecentFileName(name);
            RecentFilesUpdate({});
        }
        if (answer != mrYes) return;
    }
    ProjectOpen(name, false, false);
}

void TMainWindowCore::MenuFileSaveClick() { ProjectSaveQuery(false, false); }

void TMainWindowCore::MenuFileSaveAsClick() { ProjectSaveQuery(false, true); }

void TMainWindowCore::MenuNapVzorClick(bool demoCase) {
    const std::string name = (fs::path(Ctx().programFolder) / (demoCase ? kDemoCaseProject : kExampleProject)).string();
    if (IsFile(name)) ProjectOpen(name, false, true);
}

// ---- refresh duties ------------------------------------------------------------------------

void TMainWindowCore::ProjectFileDuties() {
    // A load that ended without its last progress call leaves no panel behind.
    if (shell_.FileProcessPanelVisible()) shell_.FileProcessPanelHide();
    if (autoOpenTicks_ < kAutoOpenTick) ++autoOpenTicks_;
    if (AutoOpenProjectFile.empty() || autoOpenTicks_ < kAutoOpenTick) return;
    if (AutoOpenProjectFile == kNewProject) {
        AutoOpenProjectFile.clear();
        MenuFileNewClick();
        if (const std::string complaint = std::exchange(autoOpenComplaint_, {}); !complaint.empty())
            Ctx().messagePort().ShowMessage(
                MessageRequestFromFlags(complaint, MainWindowCaption(), MB_OK | MB_ICONWARNING));
    } else {
        MenuFileOpenClick();
    }
}

// ---- dropped files -------------------------------------------------------------------------

void TMainWindowCore::WMDropFiles(const std::vector<std::string>& fileNames) {
    const size_t count = fileNames.size();
    const bool several = count > 1;
    int32_t projects = 0;
    std::string taken;
    for (size_t i = 0; i < count; ++i) {
        const std::string project = TTOLKProjectFile::ProjectFileFromPath(fileNames[i], true);
        if (project.empty()) continue;
        ++projects;
        AppSetupObject().ShellPort().FlashMainWindow();
        const std::string position =
            several ? "(" + std::to_string(i + 1) + "/" + std::to_string(count) + ")" : std::string();
        const std::string title = StrReplace(LngText(nullptr, "Messages/ProjectLoadConfirmTitle"), "%n", position, true);
        const int answer = AskUser(WithFileName("Messages/ProjectLoadConfirm", project), title,
                                   (several ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION);
        if (answer == mrYes) taken = project;
        if (answer != mrNo || !several) break;
    }
    if (!taken.empty()) ProjectOpen(taken, false, false);
    if (projects == 0 && count > 0) {
        const std::string title = StrReplace(LngText(nullptr, "Messages/ProjectLoadConfirmTitle"), "%n", "", true);
        AskUser(WithFileName("Messages/InvalidProjectFileType", fileNames.back()), title, MB_OK | MB_ICONHAND);
    }
}
