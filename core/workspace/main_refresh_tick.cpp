// The main window's refresh step, every 100 ms: duty by duty, in the order the window runs
// them, each control written only when what it shows changes.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/app/app_setup.h"
#include "core/app/project_file.h"
#include "core/model/cmdi_state.h"
#include "core/model/diag_counters.h"
#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/modal_busy_counter.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/process_info.h"
#include "core/model/program_context.h"
#include "core/radio/element_work.h"
#include "core/radio/search_params.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/status_texts.h"
#include "core/workspace/tree_tool_panel.h"
#include "core/workspace/view_modes.h"

namespace {

constexpr int kDiagRefreshTicks = 0;
constexpr int kDiagTreeRefreshes = 1;
// Above this the trees are rebuilt whether a device changed or not (about every ten seconds).
constexpr int32_t kFullRefreshAboveTag = 100;
constexpr int32_t kTreeEventLockMax = 10;
// An incompatible transceiver: the kernel runs a little longer, so that the transceiver leaves
// listening mode too, before it is closed.
constexpr int kIncompatiblePumps = 10;
constexpr uint32_t kIncompatiblePumpMs = 10;
constexpr int32_t kSaveImage = 2;
constexpr int32_t kSaveDueImage = 13;
// The work panel's label and progress stay this many ticks after a session.
constexpr int32_t kWorkPanelHoldOff = 5;
// When the progress bar goes, the trees are rebuilt about 0.2 s later.
constexpr int32_t kAfterWorkRefreshTag = 99;
constexpr int32_t kTcpDeviceSearchMask = 0x7FFF;
constexpr uint32_t kMemoryFiguresBit = 0x80000000u;
constexpr size_t kMemoryFiguresGap = 9;
constexpr int kDbgModeDeviceLine = 1;
constexpr int32_t kDeviceLineMode = 3;
// Element state bits of reading: read requested, to read.
constexpr int32_t kReadWork = 0x03;

bool AnyObjectChanged(const TTOLKObject* head) {
    for (const TTOLKObject* o = head; o; o = o->Next())
        if (o->ZmenaZobrazeni) return true;
    return false;
}

// The first device that itself or one of whose objects is to be redrawn.
TTOLKElement* FirstChangedDevice(TTOLKElement* first) {
    for (TTOLKElement* e = first; e; e = e->Dalsi.get())
        if (e->ZmenaZobrazeni || AnyObjectChanged(e->Objects.get()) || AnyObjectChanged(e->LFBObjects.get()) ||
            AnyObjectChanged(e->VirtObjects.get()))
            return e;
    return nullptr;
}

TWorkProgressState ProgressStateOf(TCMDIState state) {
    switch (state) {
        case stCMDIConnect: return TWorkProgressState::Normal;
        case stCMDIOff:
        case stCMDILogin:
        case stCMDILogout: return TWorkProgressState::Paused;
        default: return TWorkProgressState::Error;
    }
}

std::string MemoryFiguresText() {
    std::string text = MemoryFigureText(MemoryInUse());
    try {
        text += std::string(kMemoryFiguresGap, ' ') + MemoryFigureText(ProcessWorkingSetSize());
    } catch (const std::exception&) {
        // Without the process figures the program's own still tell the story.
    }
    return text;
}

}  // namespace

void TMainWindowCore::RefreshTimerTimer() {
    // Off for the step, so that a nested event loop inside it (a question) starts no second step.
    RefreshTimer.Enabled = false;
    ++RefreshTimer.Tag;
    DiagCounterInc(kDiagRefreshTicks);
    // A reply handled since the last look may have changed the project: the saves below see it.
    SessionDeviceLook();
    // The modal-busy counter runs down one step per tick whichever window is active.
    const bool modalBusy = ModalBusyTick(1);
    MainWindowActive = shell_.MainWindowActive() && !modalBusy;
    AppSetupObject().SplashEndTimer(RefreshTimer.Interval);
    ProjectFileDuties();
    AutoSaveDuty();
    const bool accepted = TransceiverCheckDuty();
    TreeEventLockedDuty();
    ViewDuties(accepted);
    // The menus follow the action rules, which the window applies with the controls.
    DeveloperLineDuty();
    StatusTextDuty();
    ChangedDevicesDuty();
    RunViewStep(TickSteps.TreeSearchPanelTick);
    TreeToolbarsDuty(accepted);
    // The runs step first, so that the bar shows the devices done as of this step.
    ReadAllDuty();
    WorkPanelDuty();
    TcpButtonDuty();
    DeveloperFiguresDuty();
    shell_.ShowControls(Controls);
    if (OnRefreshTick) OnRefreshTick();
    RefreshTimer.Enabled = true;
}

// An unsaved project whose autosave time has come: the save picture says so, and while the
// window is active the autosave mode asks or decides.
void TMainWindowCore::AutoSaveDuty() {
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project || !project->AutoSaveProcess()) {
        Controls.ToolSaveImage = kSaveImage;
        return;
    }
    Controls.ToolSaveImage = kSaveDueImage;
    if (!MainWindowActive) return;
    shell_.ShowControls(Controls);
    const TAUTOSAVESETUP answer = project->AutoSaveQuery(KPFASNone);
    if (answer == KPFASSave || answer == KPFASSaveAs) {
        ProjectSaveQuery(false, answer == KPFASSaveAs, true);
        if (TTOLKProjectFile* saved = TTOLKProjectFile::GetMainProject()) saved->AutoSaveResetTimer();
    }
    Controls.ToolSaveImage = kSaveImage;
}

// An open transceiver whose device ID is not yet known, or known to the registry, is accepted
// and its connection time shown; any other one is closed. True when accepted.
bool TMainWindowCore::TransceiverCheckDuty() {
    if (!transceiver_->Opened()) {
        RFInterfaceReady = false;
        return false;
    }
    const int32_t id = transceiver_->GetDeviceID();
    if (id < 1 || IdIsRFSysCompatible(id)) {
        // A reopen by the driver reports no status change: it is noticed here.
        TakeReopen();
        shell_.SetStatusText(kStatusPanelConnection,
                             ConnectionTimeText(Ctx().clock().Now() - StartTime, transceiver_->IsRadioLocked()));
        RFInterfaceReady = true;
        return true;
    }
    transceiver_->SetSnifferMode(false);
    for (int i = 0; i < kIncompatiblePumps; ++i) transceiver_->Pump(kIncompatiblePumpMs);
    CloseTransceiverWithMessage();
    return false;
}

void TMainWindowCore::CloseTransceiverWithMessage() {
    transceiver_->Close();
    RFInterfaceReady = false;
    Ctx().messagePort().ShowMessage(
        MessageRequestFromFlags(LngText(nullptr, "Messages/NoConnect"), MainWindowCaption(), MB_OK | MB_ICONWARNING));
}

void TMainWindowCore::TreeEventLockedDuty() {
    if (TreeEventLocked == 0) return;
    if (TreeEventLocked > kTreeEventLockMax) TreeEventLocked = kTreeEventLockMax;
    else if (TreeEventLocked < 0) TreeEventLocked = 0;
    else --TreeEventLocked;
}

// The search view's own step, the trees' deferred changes, the links view's tools and the
// radio range display.
void TMainWindowCore::ViewDuties(bool accepted) {
    RunViewStep(TickSteps.SearchFindWait, accepted);
    if (ViewMode == kViewSearch) RunViewStep(TickSteps.SearchViewRefresh, accepted);
    for (TTOLKTreeSetup* setup : {&SearchTreeSetup, &ProjectTreeSetup, &RightTreeSetup, &LeftTreeSetup})
        TreeChangeProcess(setup, false);
    if (ViewMode == kViewLinks && VazbyToolRqUpdate) {
        VazbyToolRqUpdate = false;
        RunViewStep(ViewSteps.VazbyToolRefresh);
    } else if (ViewMode == kViewRange) {
        RunViewStep(ViewSteps.DosahViewUpdate, false);
    }
}

// The developer line follows the debug functions; the project tree, whose height changes with
// it, is handed on again. It names the session kernel's default route.
void TMainWindowCore::DeveloperLineDuty() {
    const bool visible = DbgFcnOn();
    if (visible != Controls.DebugLineVisible) {
        Controls.DebugLineVisible = visible;
        TTOLKTreeSetup::DeferredOnChangeSet(&ProjectTreeSetup);
    }
    if (!visible) return;
    const int32_t mode = RFKernel->DefaultRouteMode;
    Controls.DebugFirstRoute = DefaultRouteText(mode, RFKernel->DefaultRoute.GetRouteString(2));
    Controls.DebugFirstRouteRed = DefaultRouteRed(mode);
}

// The last status panel: in the debug mode the state line of the left tree's device, else the
// project's status; then the title.
void TMainWindowCore::StatusTextDuty() {
    std::string text;
    if (GetDbgMode() == kDbgModeDeviceLine) {
        TDeviceTree* left = ActiveLeftTree();
        TTOLKTreeSetup* setup = left ? TreeSetupOf(-1, left) : nullptr;
        if (TTOLKElement* device = setup ? asTTOLKElement(setup->ttpGetSelectedEIO(), true) : nullptr) {
            RFKernel->GetElementInfoString(device, text, kDeviceLineMode);
            if (!text.empty()) text += MainWindowActive ? " [Main]" : " [Modal or Lock]";
        }
    }
    if (text.empty()) {
        if (const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject())
            text = project->GetAppStatusBarProjectName();
    }
    shell_.SetStatusText(kStatusPanelProject, text);
    UpdateTitle();
}

// The trees are rebuilt when a device is to be redrawn (the scan stops at the first) or when
// the tick count calls for a full refresh; the view a project was saved with is applied once.
void TMainWindowCore::ChangedDevicesDuty() {
    bool refresh = false;
    if (RefreshTimer.Tag > kFullRefreshAboveTag) {
        RefreshTimer.Tag = 0;
        refresh = true;
    } else if (TTOLKElement* changed = FirstChangedDevice(RFKernel->PrvniPrvek())) {
        RFKernel->GetElementState(changed, false);
        refresh = true;
    }
    if (!refresh) return;
    DiagCounterInc(kDiagTreeRefreshes);
    RefreshTrees();
    if (TreeUpdateLocked == 0) ApplySavedViewIDs();
}

void TMainWindowCore::ApplySavedViewIDs() {
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project) return;
    const struct {
        TKPFLASTINDEX index;
        TDeviceTree* tree;
    } saved[] = {{KPFlastInfoID, &ProjectTree}, {KPFlastInputID, &LeftTree}, {KPFLastOutputID, &RightTree}};
    for (const auto& s : saved)
        if (const int32_t id = project->GetLastIDValue(s.index, true)) LeftTreeSearchAndSelectID(id, s.tree);
}

// The tool buttons of the current view's trees follow the selection and the transceiver; the
// identification button is down while the window it opened is the active one.
void TMainWindowCore::TreeToolbarsDuty(bool accepted) {
    TDeviceTree* left = ActiveLeftTree();
    for (TDeviceTree* tree : {ActiveRightTree(), left})
        if (TTOLKTreeSetup* setup = tree ? TreeSetupOf(-1, tree) : nullptr)
            setup->ttpAllUpdate(nullptr, true, RFInterfaceReady);
    TTOLKTreeSetup* leftSetup = left ? TreeSetupOf(-1, left) : nullptr;
    if (!leftSetup) return;
    int32_t state = 0;
    if (accepted)
        state = identForm_->IdentFormActive() && identForm_->IdentFormOpenedFromTree() ? ttpVisible | ttpDown
                                                                                        : ttpVisible | ttpEnabled;
    leftSetup->ttpSetToolButton(ttpIdentButton, state, ttpVisible | ttpEnabled | ttpDown);
}

// The device the session kernel talks to, with its progress; label and bar stay a few ticks
// after the session, and their going brings a refresh of the trees soon after.
void TMainWindowCore::WorkPanelDuty() {
    TMainControls& c = Controls;
    TTOLKElement* device = RFKernel->GetLastPrvek();
    if (device) {
        c.WorkPanelTag = kWorkPanelHoldOff;
        c.WorkLabel = LngText(nullptr, "CommWith") + " " + device->Nazev(-1, true, false, false);
        c.WorkProgressState = ProgressStateOf(device->CMDIState);
    }
    if (c.WorkPanelTag < 1) {
        c.WorkProgressPosition = 0;
        c.WorkLabel.clear();
        c.WorkLabelVisible = false;
        if (c.WorkProgressVisible) RefreshTimer.Tag = kAfterWorkRefreshTag;
        c.WorkProgressVisible = false;
        return;
    }
    --c.WorkPanelTag;
    c.WorkProgressPosition = WorkBarNow();
    c.WorkProgressVisible = true;
    c.WorkLabelVisible = true;
    c.TcpButtonTag = 0;
}

// The bar moves with the work: over the run that follows the device (its devices done and
// the share of the one under way), or, between a run's devices, over what the run has done; a
// session outside any run fills it by the share of its device's work. A full bar says that
// everything is done, never only that a session is open.
int32_t TMainWindowCore::WorkBarNow() const {
    const TReadAllRun* overDevices = nullptr;
    for (const TReadAllRun* run : {&ReadAllRun, &WriteRun, &WriteAllRun, &TakeInRun, &ResumeRun}) {
        if (!run->Running()) continue;
        if (run->Follows(WorkMeter.Device())) return run->BarPosition(WorkMeter);
        if (!overDevices) overDevices = run;
    }
    for (const TReadAllRun& run : DeviceRuns)
        if (run.Running() && run.Follows(WorkMeter.Device())) return run.BarPosition(WorkMeter);
    if (overDevices) return overDevices->BarPosition(WorkMeter);
    return WorkMeter.InSession() ? WorkBarPosition(WorkMeter.Share(), 1) : 0;
}

void TMainWindowCore::ReadAllDuty() {
    WorkMeter.Follow(RFKernel->GetSessionProgress());
    for (TReadAllRun* run : {&ReadAllRun, &WriteRun, &WriteAllRun, &TakeInRun, &ResumeRun}) DeviceRunDuty(*run);
    std::erase_if(DeviceRuns, [this](TReadAllRun& run) { return DeviceRunDuty(run); });
    ResearchDuty();
}

void TMainWindowCore::ResearchStart(TTOLKElement& device) {
    const bool started = SnifferKernel->SearchStartByElement(&device) > 0;
    shell_.SetStatusText(kStatusPanelLog, ResearchRun.Start(device.ID, device.Nazev(-1, false, false, false), started));
}

// A device searched for again: how far the search is, then whether it answered.
void TMainWindowCore::ResearchDuty() {
    if (!ResearchRun.Running()) return;
    const TSearchParams& search = SnifferKernel->SearchSetup;
    if (const std::optional<std::string> end = ResearchRun.Step(search)) {
        shell_.AddTrafficLine(*end);
        shell_.SetStatusText(kStatusPanelLog, *end);
        return;
    }
    shell_.SetStatusText(kStatusPanelLog, ResearchRun.ProgressText(search));
}

// While a run goes on, how far it is on the status bar (when it gets further: a line put there
// meanwhile stays till then). At its end one line there, and in the text log each device that
// failed and why, then that line. A run that ends after the transceiver went leaves the status
// bar to the line that said the end of the connection (the loss, the run's stop), if one did.
bool TMainWindowCore::DeviceRunDuty(TReadAllRun& run) {
    if (!run.Running()) return true;
    const std::optional<TReadAllResult> result = run.Step(*elementsKernel_);
    if (!result) {
        if (run.Running() && elementsKernel_->Opened())
            if (const std::optional<std::string> progress = run.ProgressChange(&WorkMeter))
                shell_.SetStatusText(kStatusPanelLog, *progress);
        return !run.Running();
    }
    const std::string summary = result->Summary();
    for (const std::string& failure : result->failures) shell_.AddTrafficLine(failure);
    if (!IsDeviceCommand(result->kind))
        for (const std::string& line : result->waiting) shell_.AddTrafficLine(line);
    shell_.AddTrafficLine(summary);
    if (!result->transceiverClosed || !connectionEndLine_) shell_.SetStatusText(kStatusPanelLog, summary);
    return true;
}

void TMainWindowCore::StartDeviceRun(TDeviceRunKind kind, TTOLKElement& device, const char* failedForKey) {
    std::erase_if(DeviceRuns, [&](const TReadAllRun& run) { return run.Kind() == kind && run.Follows(&device); });
    TReadAllRun& run = DeviceRuns.emplace_back(kind);
    if (failedForKey) run.AddFailed(&device, failedForKey);
    else run.Add(&device);
    // The end of the command is told; until then the line of an earlier one goes.
    shell_.SetStatusText(kStatusPanelLog, "");
}

void TMainWindowCore::TellLine(const std::string& line) {
    shell_.AddTrafficLine(line);
    shell_.SetStatusText(kStatusPanelLog, line);
}

bool TMainWindowCore::RunFollows(const TTOLKElement& device) const {
    for (const TReadAllRun* run : {&ReadAllRun, &WriteRun, &WriteAllRun, &TakeInRun, &ResumeRun})
        if (run->Follows(&device)) return true;
    return false;
}

void TMainWindowCore::FollowDeviceWork(TTOLKElement& device) {
    if (!transceiver_->Opened() || SessionRefused(device.CMDIState) || RunFollows(device) ||
        std::ranges::any_of(DeviceRuns, [&device](const TReadAllRun& run) { return run.Follows(&device); }))
        return;
    const int32_t work = RFKernel->GetElementState(&device, false) & kWorkToLogIn;
    if (work == 0) return;
    // Its line tells all the session does: the reading that waited, the changes that wait.
    TDeviceRunKind kind = TDeviceRunKind::WriteDevice;
    if ((work & kReadWork) != 0)
        kind = HasWritesPending(work) ? TDeviceRunKind::ReadWriteDevice : TDeviceRunKind::ReadDevice;
    StartDeviceRun(kind, device);
}

// A transceiver reached through a gateway's TCP pipe suspends the gateway's radio part: the
// button says so, and the panel grows more conspicuous the longer it lasts. A network
// transceiver of its own suspends nothing: a working connection shows no warning.
void TMainWindowCore::TcpButtonDuty() {
    TMainControls& c = Controls;
    const int32_t id = transceiver_->GetActiveTCPdevID();
    if (c.WorkProgressVisible || !tcpGatewayRadio_.Suspended(id)) {
        c.TcpButtonVisible = false;
        c.WorkPanelColour = TWorkPanelColour::ButtonFace;
        return;
    }
    if (!c.TcpButtonVisible) c.TcpButtonTag = 0;
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    TTOLKElement* device =
        project && project->Elements ? project->Elements->SearchElementID(id, kTcpDeviceSearchMask, false) : nullptr;
    TTcpButtonTexts texts = TcpButtonTexts(id, device, transceiver_->GetSetupString());
    c.TcpButtonCaption = std::move(texts.caption);
    c.TcpButtonHint = std::move(texts.hint);
    c.TcpButtonVisible = true;
    ++c.TcpButtonTag;
    c.WorkPanelColour = TcpPanelColour(c.TcpButtonTag);
}

// The developer line's figures: memory, or the diagnostic counters the chosen mask selects.
void TMainWindowCore::DeveloperFiguresDuty() {
    if (!Controls.DebugLineVisible) return;
    Controls.DebugModeText =
        (DebugModeMask & kMemoryFiguresBit) ? MemoryFiguresText() : DiagCountersText(DebugModeMask);
}
