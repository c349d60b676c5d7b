#include "core/workspace/main_window_core.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/app/app_setup.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/app/view_filter_settings.h"
#include "core/devices/device_template_list.h"
#include "core/model/brand_values.h"
#include "core/model/diag_counters.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/lng_cache.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/rssi_texts.h"
#include "core/platform/ini_file.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/command_line.h"
#include "core/workspace/link_actions.h"

namespace {

// Grouping of the trees at creation, and the one their settings sections start from.
constexpr uint32_t kTreeMaskAtCreation = 0x10;
constexpr uint32_t kTreeMaskDefault = 0x1010;
constexpr size_t kLngCacheCapacity = 500;
constexpr const char* kSettingsName = "MainForm";
constexpr const char* kComKernelSettingsName = "Setup";
// Before closing an open transceiver the kernel runs a few more steps, so that it leaves
// listening mode on the transceiver side too.
constexpr int kCloseQueryPumps = 4;
constexpr uint32_t kCloseQueryPumpMs = 100;
constexpr int32_t kTreesLockedForGood = 1000;
// A resize brings the full refresh (at Tag 100) about one second later.
constexpr int32_t kResizeRefreshTag = 90;
constexpr int kDiagProjectChanged = 16;
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkAlt = 18;
// Brand slots of the manual, video and product-sheet pages.
constexpr int kFirstPageSlot = 6;
constexpr const char* kExampleProjectFile = "Vzor.z9c";
constexpr const char* kDemoCaseProjectFile = "Vzor_Kufr_CZ.z9c";

bool ProgramFolderHolds(const char* fileName) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(Ctx().programFolder) / fileName, ec);
}

}  // namespace

TMainWindowCore::TMainWindowCore(IMainWindowShell& shell, std::unique_ptr<TRF868ComDrvThread> driverThread)
    : ProjectTreeFilter(laProject, true, true, false),
      LeftTreeFilter(laProject, true, false, false),
      RightTreeFilter(laProject, false, true, false),
      SearchTreeFilter(laSearch, true, true, false),
      ProjectTreeSetup(0, kTreeMaskAtCreation, &ProjectTree),
      LeftTreeSetup(1, kTreeMaskAtCreation, &LeftTree),
      RightTreeSetup(2, kTreeMaskAtCreation, &RightTree),
      SearchTreeSetup(3, kTreeMaskAtCreation, &SearchTree),
      shell_(shell),
      identForm_(std::make_unique<IIdentFormPort>()),
      passSetup_(std::make_unique<IPassSetupPort>()) {
    ProjectTreeSetup.Filter = &ProjectTreeFilter;
    LeftTreeSetup.Filter = &LeftTreeFilter;
    RightTreeSetup.Filter = &RightTreeFilter;
    SearchTreeSetup.Filter = &SearchTreeFilter;
    Ctx().lngCache = std::make_unique<TLngCache>(kLngCacheCapacity);
    TTOLKProjectFile::InitMainProject();
    TreeDevSimilar = std::make_unique<TTOLKDevSimilar>();
    CreateKernels(std::move(driverThread));
    WireKernels();
    Ctx().deviceTemplates.Items.clear();
    JoinSettingsPasses();
}

// The message layer on the communication kernel and the session kernel on the layer.
void TMainWindowCore::CreateKernels(std::unique_ptr<TRF868ComDrvThread> driverThread) {
    KomKernel = std::make_unique<TRF868ComKernel>(std::move(driverThread));
    SnifferKernel = std::make_unique<TRF868SnifferKernel>(KomKernel.get());
    RFKernel = std::make_unique<TTOLKKernel>(Ctx().programFile);
    Ctx().snifferKernel = SnifferKernel.get();
    Ctx().tolkKernel = RFKernel.get();
    Ctx().comKernel = KomKernel.get();
    elementsKernel_ = std::make_unique<TKernelElementsProcess>(*RFKernel, *KomKernel);
    transceiver_ = std::make_unique<TComKernelTransceiver>(*KomKernel);
}

// The only place where the kernels' events are assigned. The layer hands the session's
// replies to the session kernel, which sends its frames through the layer; devices found by
// the search or heard while listening enter the project through the session kernel.
void TMainWindowCore::WireKernels() {
    TRF868SnifferKernel* layer = SnifferKernel.get();
    TTOLKKernel* session = RFKernel.get();
    KomKernel->OnStatus = [this](TRF868ComKernel& sender, TDRVSTATE state, int32_t error) {
        KomKernelStatus(sender, state, error);
    };
    KomKernel->OnTx = [this](TRF868ComKernel& sender, const std::string& packet) { KomKernelTx(sender, packet); };
    KomKernel->OnRx = [this](TRF868ComKernel& sender, const std::string& packet) { KomKernelRx(sender, packet); };
    layer->OnNewMessage = [this](TRF868SnifferKernel& sender, std::unique_ptr<TTOLKMessage>& message) {
        SnifferNewMessage(sender, message);
    };
    layer->OnSearchFound = [this, session](TRF868SnifferKernel* sender, int32_t id, uint8_t rssi, TTOLKMessage* msg,
                                           int32_t type) {
        ResearchRun.Heard(id, ByteToRssi(rssi));
        TTOLKElement* device = session->NewIDProcess(sender, id, rssi, msg, type);
        SearchFoundHeard(sender, id, device, type);
        return device;
    };
    layer->OnRMMessage = [session](TRF868SnifferKernel& sender, TTOLKMessage* msg) { session->ProcessMsg(&sender, msg); };
    session->OnChange = [this](TTOLKKernel& sender, int32_t type, TTOLKElement* device) {
        RFKernelChange(sender, type, device);
    };
    session->OnData = [this](TTOLKKernel& sender, TTOLKElement* device, int32_t result, TTolkRqData& data,
                             int32_t length) { return RFKernelData(sender, device, result, data, length); };
    session->RMSendCmd = [layer](TTOLKMessage* msg) { return layer->RMSendCmd(msg); };
}

void TMainWindowCore::JoinSettingsPasses() {
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.AddSettingsParticipant(ComKernelSettingsParticipant(*KomKernel));
    AddViewFilterSettings(setup);
    TTOLKProjectFile::InstallSettings();
    setup.AddSettingsParticipant(
        {kSettingsName, [this](IniFile& ini) { LoadSections(ini); }, [this](IniFile& ini) { SaveSections(ini); }});
}

TMainWindowCore::~TMainWindowCore() {
    RefreshTimer.Enabled = false;
    ElementsProcessTimer.Enabled = false;
    if (Ctx().appSetupObject) {
        Ctx().appSetupObject->RemoveSettingsParticipant(kSettingsName);
        Ctx().appSetupObject->RemoveSettingsParticipant(kComKernelSettingsName);
    }
    // The trees' nodes hold usage counts on the devices: they go before the devices.
    for (TTOLKTreeSetup* setup : {&ProjectTreeSetup, &LeftTreeSetup, &RightTreeSetup, &SearchTreeSetup})
        setup->TreeClear();
    if (TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject()) {
        if (project->Log) project->Log->ArrayClear();
        if (project->Elements) project->Elements->Clear(acForce);
    }
    // The layer points at the session kernel's pending command: it lets go first.
    SnifferKernel->OnRMMessage = nullptr;
    SnifferKernel->OnSearchFound = nullptr;
    SnifferKernel->OnNewMessage = nullptr;
    SnifferKernel->pRMCmdMsg = nullptr;
    elementsKernel_.reset();
    transceiver_.reset();
    Ctx().tolkKernel = nullptr;
    RFKernel.reset();
    Ctx().snifferKernel = nullptr;
    Ctx().comKernel = nullptr;
    SnifferKernel.reset();
    TTOLKProjectFile::FreeMainProject();
    TreeDevSimilar.reset();
    // Last the transceiver's kernel, which joins its driver thread; nothing of it calls back here.
    KomKernel->OnStatus = nullptr;
    KomKernel->OnTx = nullptr;
    KomKernel->OnRx = nullptr;
    KomKernel.reset();
}

// ---- settings ---------------------------------------------------------------------------

void TMainWindowCore::LoadIni() {
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.StartTimeLogAdd("MFLoadIni - start");
    setup.RunSettingsLoadPass();
    RecentFilesUpdate({});
    setup.StartTimeLogAdd("MFLoadIni - fin");
}

int32_t TMainWindowCore::SaveIni() {
    if (Ctx().settingsFileName.empty()) return 1;
    AppSetupObject().RunSettingsSavePass();
    return 0;
}

void TMainWindowCore::LoadSections(IniFile& ini) {
    LoadMainWindowLayout(ini, Layout);
    ProjectTreeSetup.LoadFromIniFile(ini, "ProjectTreeSetup", kTreeMaskDefault);
    LeftTreeSetup.LoadFromIniFile(ini, "LeftTreeSetup", kTreeMaskDefault);
    RightTreeSetup.LoadFromIniFile(ini, "RightTreeSetup", kTreeMaskDefault);
    SnifferKernel->SetCFGI(LoadNetworkIdentifier(ini));
}

void TMainWindowCore::SaveSections(IniFile& ini) {
    // Written back as stored, so an automatic identifier stays the same from run to run.
    SaveNetworkIdentifier(ini, SnifferKernel->CFGI());
    SaveMainWindowLayout(ini, Layout);
    ProjectTreeSetup.SaveToIniFile(ini, "ProjectTreeSetup");
    LeftTreeSetup.SaveToIniFile(ini, "LeftTreeSetup");
    RightTreeSetup.SaveToIniFile(ini, "RightTreeSetup");
}

// ---- first show and closing ---------------------------------------------------------------

void TMainWindowCore::ReadCommandLine() {
    if (!AutoOpenProjectFile.empty()) return;
    AutoOpenProjectFile = AutoOpenFromCommandLine(Ctx().commandLineParams);
    autoOpenComplaint_ = AutoOpenComplaint(Ctx().commandLineParams);
}

void TMainWindowCore::StartTimers() {
    TTOLKInitElement::FillInitElements();
    RefreshTimer.Enabled = true;
    ElementsProcessTimer.Enabled = true;
}

bool TMainWindowCore::FormCloseQuery() {
    // While the user decides, no device gets a new session: what the questions say is left is
    // what a save writes. The runs go on when the window stays.
    const bool processing = std::exchange(ElementsProcessTimer.Enabled, false);
    // The runs under way first, then unsaved changes: cancelled, or a save that failed, keeps
    // the window open.
    if (!CloseStopsRunsQuery() || ProjectSaveQuery(true, false) == mrCancel) {
        ElementsProcessTimer.Enabled = processing;
        return false;
    }
    // The runs end here: the close of the transceiver stops none of them, which would say
    // Connect goes on with them.
    for (TReadAllRun* run : {&ReadAllRun, &WriteRun, &WriteAllRun, &TakeInRun, &ResumeRun}) run->Start({});
    DeviceRuns.clear();
    if (KomKernel->Opened()) {
        KomKernel->GoSnifferMode = false;
        for (int i = 0; i < kCloseQueryPumps; ++i) KomKernel->ProcessTimer(kCloseQueryPumpMs);
        KomKernel->Close();
    }
    return true;
}

bool TMainWindowCore::CloseStopsRunsQuery() {
    const auto linesLeft = [this] {
        std::string lines;
        const auto add = [&](const TReadAllRun& run) {
            if (!run.Running()) return;
            if (const std::string line = run.CloseLine(*elementsKernel_); !line.empty()) lines += line + "\n";
        };
        for (const TReadAllRun* run : {&ReadAllRun, &WriteRun, &WriteAllRun, &TakeInRun, &ResumeRun}) add(*run);
        for (const TReadAllRun& run : DeviceRuns) add(run);
        return lines;
    };
    if (linesLeft().empty()) return true;
    // The session under way ends now, its device's work marked to be done again, so that what
    // is said holds until the answer; the window kept, that work goes on.
    CutSessionUnderWay();
    const std::string text = LngGetTextRepl(nullptr, "Messages/CloseStopsWork", "%l", "\n\n" + linesLeft() + "\n");
    const MessageRequest question =
        MessageRequestFromFlags(text, MainWindowCaption(), MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    return Ctx().messagePort().ShowMessage(question) == mrOk;
}

void TMainWindowCore::FormClose() {
    SaveIni();
    TreeUpdateLocked = kTreesLockedForGood;
    identForm_->CloseIdentForm();
}

void TMainWindowCore::SetIdentFormPort(std::unique_ptr<IIdentFormPort> port) {
    if (port) identForm_ = std::move(port);
}

void TMainWindowCore::SetTransceiverPort(std::unique_ptr<IMainTransceiver> port) {
    if (port) transceiver_ = std::move(port);
}

void TMainWindowCore::SetPassSetupPort(std::unique_ptr<IPassSetupPort> port) {
    if (port) passSetup_ = std::move(port);
}

// ---- operations ----------------------------------------------------------------------------

void TMainWindowCore::UpdateTitle() {
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    const std::string title = (project ? project->GetAppTitleProjectName() : std::string()) + ProductTitleText(true);
    if (shell_.Caption() != title) shell_.SetCaption(title);
    SetApplicationTitle(title);
}

void TMainWindowCore::SetApplicationTitle(const std::string& title) {
    if (applicationTitle_ == title) return;
    applicationTitle_ = title;
    shell_.SetApplicationTitle(title);
}

bool TMainWindowCore::GetSpecialKeyState(int vkIndex) {
    CtrlDown = shell_.IsKeyDown(kVkControl);
    AltDown = shell_.IsKeyDown(kVkAlt);
    ShiftDown = shell_.IsKeyDown(kVkShift);
    return shell_.IsKeyDown(vkIndex);
}

void TMainWindowCore::WMProjectChanged(int32_t /*elementId*/) {
    if (TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject()) {
        project->SetChanged();
        shell_.SetStatusText(kStatusPanelProject, project->GetAppStatusBarProjectName());
    }
    DiagCounterInc(kDiagProjectChanged);
}

void TMainWindowCore::FormResize() { RefreshTimer.Tag = kResizeRefreshTag; }

TMainActionState TMainWindowCore::ActionState() const {
    TMainActionState state;
    state.mainOnline = RFInterfaceReady;
    state.transceiverOpen = ComOpened;
    state.debugFunctions = DbgFcnOn();
    state.kalderunoMode = Ctx().kalderunoMode;
    state.partnerBrandMode = Ctx().partnerBrandMode;
    state.helpFileCount = static_cast<int32_t>(HelpFiles.size());
    state.exampleProject = ProgramFolderHolds(kExampleProjectFile);
    state.demoCaseProject = ProgramFolderHolds(kDemoCaseProjectFile);
    for (size_t i = 0; i < state.pageAddress.size(); ++i)
        state.pageAddress[i] = !BrandValueText(kFirstPageSlot + static_cast<int>(i), false).empty();
    for (size_t i = 0; i < state.recentFiles.size(); ++i) state.recentFiles[i] = !Ctx().recentFiles[i].empty();
    return state;
}

// ---- timers --------------------------------------------------------------------------------

void TMainWindowCore::ElementsProcessTimerTimer() { ElementsProcessTick(ElementsProcessTimer, *elementsKernel_); }

bool TMainWindowCore::SessionWorkPending() { return ElementsWorkPending(*elementsKernel_); }
