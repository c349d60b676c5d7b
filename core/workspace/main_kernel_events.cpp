// The main window's handlers of the radio kernels' events: the transceiver's status and raw
// traffic, heard messages, and the session kernel's changes and data.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/radio_message.h"
#include "core/radio/com_kernel.h"
#include "core/radio/element_work.h"
#include "core/radio/message_logger.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/session_failure_line.h"
#include "core/workspace/transceiver_failure_text.h"

namespace {

constexpr int32_t kConnectImage = 9;
constexpr int32_t kDisconnectImage = 8;
// Messages of these types are offered to the identification window.
constexpr uint8_t kIdentMessageTypesBelow = 15;
// Bit of the debug functions that lets the toolbar open the driver's status window.
constexpr uint32_t kDbgFcnDriverStatus = 4;
// The session kernel's change of a device's session (login, end).
constexpr int32_t kSessionChange = 1;
// The element state rule's resume of an interrupted session.
constexpr int32_t kResumeState = 0xFFFF;
// A device's answer to a search; listening reports the messages of other types.
constexpr int32_t kSearchReply = 0x85;
// The driver's code of a connection lost while it was open.
constexpr int32_t kConnectionLost = -5;

}  // namespace

void TMainWindowCore::KomKernelStatus(TRF868ComKernel& sender, TDRVSTATE newState, int32_t errCode) {
    switch (newState) {
        case dstOpened: {
            const bool connectedBefore = ComOpened;
            ComOpened = true;
            connectionEndSaid_ = false;
            RFInterfaceReady = true;
            Controls.ToolConnectImage = kDisconnectImage;
            Controls.ToolConnectCaption = LngText(nullptr, "MainMenu/Communication/Disconnect");
            Controls.WorkPanelVisible = true;
            transceiver_->SetSnifferMode(true);
            // The connection's time runs from its opening. The kernel's own reopen starts it
            // again and says so; a report of a connection that stayed open leaves it running.
            const bool connected = !TakeReopen() && !connectedBefore;
            if (connected) StartTime = Ctx().clock().Now();
            connectionEndLine_ = false;
            // A step that runs already, or a project being read, refreshes later by itself.
            if (RefreshTimer.Enabled) RefreshTimerTimer();
            shell_.SetStatusText(kStatusPanelSetup, transceiver_->GetSetupString());
            // A failure said before this connection is over.
            if (connected) shell_.SetStatusText(kStatusPanelLog, "");
            ResumeAfterConnect();
            break;
        }
        case dstClosed:
        case dstError: {
            // The close of the kernel's own reopen ends no connection: the runs go on after it.
            const bool reopening = newState == dstClosed && transceiver_->Reopening();
            // The end of a connection (a close or failure reported while none was open ends
            // nothing) cuts the session under way; the runs it stops are said once for it.
            const bool ending = !reopening && !std::exchange(connectionEndSaid_, true);
            if (ending) CutSessionUnderWay();
            std::vector<TReadAllRun*> stopped;
            if (ending) stopped = RunsStopped();
            // A reopen counts from here: one before this close is no news to a later Connect.
            reopensSeen_ = transceiver_->Reopens();
            ClearRunProgressLine();
            ComOpened = false;
            RFInterfaceReady = false;
            Controls.ToolConnectImage = kConnectImage;
            Controls.ToolConnectCaption = LngText(nullptr, "MainMenu/Communication/Connect");
            Controls.WorkPanelVisible = false;
            shell_.SetStatusText(kStatusPanelSetup, transceiver_->GetSetupString());
            shell_.SetStatusText(kStatusPanelConnection, LngText(nullptr, "StatusBar/Disconnected"));
            shell_.ShowControls(Controls);
            // A lost connection's message names the run it stopped; each other run says its stop.
            const TReadAllRun* named = newState == dstError && errCode == kConnectionLost && !stopped.empty()
                                           ? stopped.front()
                                           : nullptr;
            // Taken before the close ends what was going on.
            std::vector<std::string> lines;
            for (const TReadAllRun* run : stopped)
                if (run != named) lines.push_back(run->StopLine(*elementsKernel_));
            // Whatever the error, the connection ends and the window goes on offline, saying why.
            if (newState == dstError) {
                const std::string text =
                    TransceiverFailureText(TransceiverFailureNow(sender, errCode, named, *elementsKernel_));
                // A loss, or a failure that stopped a run, is kept in the text log too. Said
                // before the close, which runs the window a while: the status bar never shows
                // Disconnected beside what was under way.
                if (errCode == kConnectionLost || !stopped.empty()) shell_.AddTrafficLine(text);
                for (const std::string& line : lines) shell_.AddTrafficLine(line);
                shell_.SetStatusText(kStatusPanelLog, text);
                connectionEndLine_ = true;
                transceiver_->Close();
                RFInterfaceReady = false;
                Ctx().messagePort().ShowMessage(
                    MessageRequestFromFlags(text, MainWindowCaption(), MB_OK | MB_ICONWARNING));
            } else if (!lines.empty()) {
                for (const std::string& line : lines) shell_.AddTrafficLine(line);
                shell_.SetStatusText(kStatusPanelLog, lines.front());
                connectionEndLine_ = true;
            }
            break;
        }
        default:
            return;
    }
    shell_.ShowControls(Controls);
}

void TMainWindowCore::ResumeAfterConnect() {
    // The devices with work left take their sessions by themselves (the one whose session the
    // close cut among them); those no run follows yet are followed, so that the work is seen to
    // go on and to end.
    for (TTOLKElement* e = RFKernel->PrvniPrvek(); e; e = e->Dalsi.get()) {
        if (e->CMDIMode == cmdiTxOnly || !e->IsInArray(laReal) || SessionRefused(e->CMDIState) || RunFollows(*e))
            continue;
        if ((RFKernel->GetElementState(e, false) & kWorkToLogIn) != 0) ResumeRun.Add(e);
    }
}

void TMainWindowCore::CutSessionUnderWay() {
    TTOLKElement* cut = RFKernel->GetLastPrvek();
    if (!cut) return;
    // What it was reading or writing is marked to be done again; the session ends without a
    // failure of the device's own (one its transfers met stays said). The refresh step its end
    // brings waits: the runs the close stopped are said first, their devices counted as left.
    RFKernel->SetElementState(cut, kResumeState, false);
    const bool refreshing = std::exchange(RefreshTimer.Enabled, false);
    RFKernel->ClearLastPrvek(stCMDIOff);
    RefreshTimer.Enabled = refreshing;
}

void TMainWindowCore::ClearRunProgressLine() {
    const std::string shown = shell_.StatusText(kStatusPanelLog);
    if (shown.empty()) return;
    bool progress = false;
    for (const TReadAllRun* run : {&ReadAllRun, &WriteRun, &WriteAllRun, &TakeInRun, &ResumeRun})
        progress = progress || run->ShownProgress() == shown;
    for (const TReadAllRun& run : DeviceRuns) progress = progress || run.ShownProgress() == shown;
    if (progress) shell_.SetStatusText(kStatusPanelLog, "");
}

bool TMainWindowCore::TakeReopen() {
    const uint32_t reopens = transceiver_->Reopens();
    if (reopens == reopensSeen_) return false;
    reopensSeen_ = reopens;
    StartTime = Ctx().clock().Now();
    const std::string line = LngText(nullptr, "StatusBar/Reopened");
    shell_.AddTrafficLine(line);
    shell_.SetStatusText(kStatusPanelLog, line);
    return true;
}

void TMainWindowCore::KomKernelTx(TRF868ComKernel& /*sender*/, const std::string& packet) {
    shell_.AddTrafficLine("FromPC " + packet);
}

void TMainWindowCore::KomKernelRx(TRF868ComKernel& /*sender*/, const std::string& packet) {
    shell_.AddTrafficLine("ToPC " + packet);
}

std::vector<TReadAllRun*> TMainWindowCore::RunsStopped() {
    std::vector<TReadAllRun*> stopped;
    for (TReadAllRun* run : {&ReadAllRun, &WriteRun, &WriteAllRun, &TakeInRun, &ResumeRun})
        if (run->Running() && run->NotDone(*elementsKernel_) > 0) stopped.push_back(run);
    return stopped;
}

// A heard message: offered to the identification window; while the log is on, the project's
// log takes it over and the caller's reference becomes null, else it stays with the caller.
void TMainWindowCore::SnifferNewMessage(TRF868SnifferKernel& /*sender*/, std::unique_ptr<TTOLKMessage>& message) {
    if (!message) return;
    if (identForm_->IdentFormActive() && message->MsgType < kIdentMessageTypesBelow)
        identForm_->IdentFormAddMessage(*message, RFKernel->HledejID(message->DevID), 0);
    message->TimeRef = false;
    if (!LogEnabled) return;
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project || !project->Log) return;
    TTOLKMessage& logged = *message;
    project->Log->AddMessage(std::move(message));
    RunViewStep(TickSteps.LogGridAddMessage, logged);
    const std::string index = std::to_string(logged.Index);
    shell_.SetStatusText(kStatusPanelMessage, index);
    // Until the next refresh step puts the project's title back.
    SetApplicationTitle("TOLK Sniffer (" + index + ")");
    WMProjectChanged(0);
}

// A device the session kernel changed is redrawn on the next step; without a device the
// current view's trees are rebuilt now. A session that just ended with a memory left unread
// is told in the text log, one that ended with a refused password on the status bar too; those
// of a run over devices are told together at its end. Only the end of a session the kernel held
// counts: a command's notice of a device it marked tells nothing of a failure told before.
void TMainWindowCore::RFKernelChange(TTOLKKernel& sender, int32_t changeType, TTOLKElement* device) {
    // What came before this notice is told first, then the kernel's device is the one watched.
    SessionDeviceLook();
    sessionWatch_.Watch(sender.GetLastPrvek());
    const bool sessionEnded = device && changeType == kSessionChange && device->ID == sessionDeviceID_ &&
                              sender.GetLastPrvek() != device;
    if (changeType == kSessionChange) sessionDeviceID_ = sender.GetLastPrvek() ? sender.GetLastPrvek()->ID : 0;
    const bool ended = sessionEnded && !RunFollows(*device) &&
                       std::ranges::none_of(DeviceRuns, [device](const TReadAllRun& run) { return run.Follows(device); });
    if (ended && TransferFailed(device->CMDIState)) shell_.AddTrafficLine(SessionFailureLine(*device));
    // A password the device refused is said on the status bar as well: the user has to give
    // the right one (the device's menu, Password).
    if (ended && device->CMDIState == stCMDIBadPass) {
        const std::string line = SessionFailureLine(*device);
        shell_.AddTrafficLine(line);
        shell_.SetStatusText(kStatusPanelLog, line);
    }
    if (device) device->ZmenaZobrazeni = true;
    else RefreshTrees();
    if (RefreshTimer.Enabled) RefreshTimerTimer();
}

// -1: the session kernel handles every reply itself, after this. What the reply changes is seen
// by the next look (the kernel's next event or the refresh step): a reply marks the project
// changed only when the device then holds something else the project keeps, so a state read or
// a read that brought back the same bytes leaves a saved project saved.
int32_t TMainWindowCore::RFKernelData(TTOLKKernel& /*sender*/, TTOLKElement* device, int32_t /*result*/,
                                      TTolkRqData& /*data*/, int32_t /*length*/) {
    SessionDeviceLook();
    if (!device) WMProjectChanged(0);
    else sessionWatch_.Watch(device);
    return -1;
}

void TMainWindowCore::SessionDeviceLook() {
    if (sessionWatch_.Look())
        if (const TTOLKElement* device = sessionWatch_.Watched()) WMProjectChanged(device->ID);
}

void TMainWindowCore::ToolBar1DblClick() {
    if (!DbgFcnTest(kDbgFcnDriverStatus)) return;
    KomKernel->ComDrvStatusVisible = true;
    if (IComDrvStatusWindow* window = KomKernel->ComDrvStatusForm()) window->Refresh(*KomKernel);
}

void TMainWindowCore::SearchFoundHeard(const TRF868SnifferKernel* sender, int32_t id, const TTOLKElement* device,
                                       int32_t type) {
    if (!FindOutcome.Active()) return;
    if (sender) {
        if (type == kSearchReply) FindOutcome.Heard(id, device);
        return;
    }
    shell_.SetStatusText(kStatusPanelLog, FindOutcome.End(SearchTreeFilter));
}
