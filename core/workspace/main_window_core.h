#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/device_change_watch.h"
#include "core/model/radio_message.h"
#include "core/model/route_ids.h"
#include "core/platform/date_time.h"
#include "core/radio/tolk_kernel.h"
#include "core/radio/z9_frame.h"
#include "core/workspace/dev_similar.h"
#include "core/workspace/device_work_meter.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/elements_process.h"
#include "core/workspace/find_outcome.h"
#include "core/workspace/ident_form_port.h"
#include "core/workspace/links_actions_port.h"
#include "core/workspace/links_group_menu_port.h"
#include "core/workspace/main_action_rules.h"
#include "core/workspace/main_controls.h"
#include "core/workspace/main_transceiver.h"
#include "core/workspace/main_window_sections.h"
#include "core/workspace/main_window_shell.h"
#include "core/workspace/pass_setup_port.h"
#include "core/workspace/project_view_steps.h"
#include "core/workspace/read_all_run.h"
#include "core/workspace/refresh_tick_steps.h"
#include "core/workspace/research_run.h"
#include "core/workspace/tcp_gateway_radio.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_popup_dialogs.h"
#include "core/workspace/tree_popup_port.h"
#include "core/workspace/tree_popup_range_port.h"
#include "core/workspace/tree_setup.h"
#include "core/workspace/tree_tools_port.h"
#include "core/workspace/tree_view_steps.h"
#include "core/workspace/tree_views_port.h"
#include "core/workspace/window_timer.h"

class IniFile;
class TEIOClass;
class TLinkActions;
class TRF868ComDrvThread;
class TRF868ComKernel;
class TRF868SnifferKernel;
class TTOLKElement;
class TTOLKObject;
class TTOLKProjectFile;
class TTOLKTxRec;

// Panels of the main window's status bar.
enum : int {
    kStatusPanelSetup = 0,
    kStatusPanelConnection = 1,
    kStatusPanelMessage = 2,
    kStatusPanelLog = 3,
    kStatusPanelProject = 4,
};

// Mouse buttons of the trees' mouse events.
enum class TTreeMouseButton { Left, Right, Middle };

// Everything of the main window that is not drawing: the state its views share, the three
// radio kernels and their wiring, the four tree setups and filters, the window's sections of
// the settings file, the command line, and the window's two timer ticks. The window shows it
// through IMainWindowShell; tests build it on a fake shell and a driver thread run by hand.
class TMainWindowCore {
public:
    // Creates what the window owns for the run (text cache, main project, kernels, trees) and
    // joins the settings passes. A driver thread given here runs the transceiver's driver
    // steps (tests); without one the kernel starts its own.
    explicit TMainWindowCore(IMainWindowShell& shell, std::unique_ptr<TRF868ComDrvThread> driverThread = nullptr);
    // Frees the devices, kernels and main project in the order that keeps every pointer valid.
    ~TMainWindowCore();
    TMainWindowCore(const TMainWindowCore&) = delete;
    TMainWindowCore& operator=(const TMainWindowCore&) = delete;

    // ---- first show ----
    // The window's settings: the application's part, the kernels' and the window's sections.
    void LoadIni();
    // The project to open shortly after the start, from the command line.
    void ReadCommandLine();
    // Builds the device-type registry and starts both timers.
    void StartTimers();

    // ---- closing ----
    // Whether the window may close: the runs under way stop (the user is told what they leave
    // undone) and the project is saved or not as the user says; cancelled, the window and the
    // runs go on. An open transceiver is then closed after listening ends.
    bool FormCloseQuery();
    // Writes the settings, locks the trees for good and closes the identification window.
    void FormClose();
    // 0 when the settings were written, 1 without a settings file.
    int32_t SaveIni();

    // ---- operations the views call ----
    void UpdateTitle();
    bool GetSpecialKeyState(int vkIndex);
    // The project changed (the project-changed message): marked, and its status shown.
    void WMProjectChanged(int32_t elementId);
    // The window was resized: a full refresh follows on one of the next ticks.
    void FormResize();
    TMainActionState ActionState() const;

    // ---- timers ----
    // One refresh step (main_refresh_tick.cpp): the splash's delay, the start-up project,
    // autosave, the transceiver check, the trees of changed devices, menus, status bar, work
    // panel and developer line; then re-enabled. Also called for an immediate refresh.
    void RefreshTimerTimer();
    void ElementsProcessTimerTimer();
    // The session kernel works with a device, or a project device still waits for it with
    // read or write work.
    bool SessionWorkPending();
    // The runs under way over devices: Read all, Write changes, Write all, the reading of devices
    // taken into the project, and the work resumed when the transceiver is connected again; and
    // the commands on one device (its Read, Write, Write all, Reconnect). Their progress and
    // their end are told on the status bar, their end in the text log too.
    TReadAllRun ReadAllRun{TDeviceRunKind::ReadAll};
    TReadAllRun WriteRun{TDeviceRunKind::WriteChanges};
    TReadAllRun WriteAllRun{TDeviceRunKind::WriteAll};
    TReadAllRun TakeInRun{TDeviceRunKind::TakeIn};
    TReadAllRun ResumeRun{TDeviceRunKind::Resume};
    std::vector<TReadAllRun> DeviceRuns;
    // How far the session kernel is with its device, for the runs' progress and the work
    // panel's bar; followed at each refresh step.
    TDeviceWorkMeter WorkMeter;
    // A command on one device is followed to its end (one under way on it is forgotten); with a
    // reason key the device is given no work and the command ends failed for that reason.
    void StartDeviceRun(TDeviceRunKind kind, TTOLKElement& device, const char* failedForKey = nullptr);
    // Whether a run over devices (not a device's command) follows the device.
    bool RunFollows(const TTOLKElement& device) const;
    // Work left on the device that its session will now do by itself (its password was given
    // or is to be changed) is followed to its end line as the device's Read (its Write when
    // only writing waits), unless a run follows the device already or the transceiver is closed.
    void FollowDeviceWork(TTOLKElement& device);
    // A line that tells how a command ended: on the status bar and in the text log.
    void TellLine(const std::string& line);
    // "Search the device again" of the tree menu: the search over the device's route starts (or
    // the status bar says why not); its progress and its answer follow on the status bar.
    void ResearchStart(TTOLKElement& device);
    TResearchRun ResearchRun;

    // ---- handlers of the kernels' events (main_kernel_events.cpp; wired at creation) ----
    void KomKernelStatus(TRF868ComKernel& sender, TDRVSTATE newState, int32_t errCode);
    void KomKernelTx(TRF868ComKernel& sender, const std::string& packet);
    void KomKernelRx(TRF868ComKernel& sender, const std::string& packet);
    // Takes the message over by moving it out; left as it is, the message layer frees it.
    void SnifferNewMessage(TRF868SnifferKernel& sender, std::unique_ptr<TTOLKMessage>& message);
    void RFKernelChange(TTOLKKernel& sender, int32_t changeType, TTOLKElement* device);
    int32_t RFKernelData(TTOLKKernel& sender, TTOLKElement* device, int32_t result, TTolkRqData& data,
                         int32_t length);
    // Marks the project changed when the device of the session came to hold something else
    // the project keeps; the kernel's events, the refresh step and the saves look.
    void SessionDeviceLook();
    // Double-click on the toolbar: the transceiver's status window, for developers.
    void ToolBar1DblClick();
    // The transceiver as the refresh step and the status handler see it (tests give a fake).
    void SetTransceiverPort(std::unique_ptr<IMainTransceiver> port);
    IMainTransceiver& Transceiver() { return *transceiver_; }
    // What the toolbar, work panel and developer line show; the window applies it after each
    // refresh step and status change.
    TMainControls Controls;
    // The later views' duties in the refresh step.
    TRefreshTickSteps TickSteps;
    // The mask of the developer line's figure choice ($80000000: memory figures).
    uint32_t DebugModeMask = 255;
    // The transceiver is open as its last status change said: the communication commands follow it.
    bool ComOpened = false;

    // Refills the setup's tree from the project's device list with its own filter (nothing
    // while the trees are locked).
    void RefreshTreeSetup(TTOLKTreeSetup& setup);

    void SetIdentFormPort(std::unique_ptr<IIdentFormPort> port);
    void SetPassSetupPort(std::unique_ptr<IPassSetupPort> port);
    // Asks for the password a device has (setMode) or a new one for it; clearBadPass lets a
    // refused login try again. True when a password was stored or a change requested.
    bool ElementPasswordEdit(TTOLKElement* element, bool setMode, bool clearBadPass);
    // Called at the end of each refresh step, before the timer is enabled again.
    std::function<void()> OnRefreshTick;

    // ---- project files (main_project_files.cpp) ----
    // Opens a project file; "new" opens an empty project without asking and without a name,
    // and an empty name or one of no existing file asks for a file (from that file's folder).
    // -1 when the save question was cancelled, 0 when nothing was opened (no file chosen, or
    // the file did not load: the open project stays), 1 when the main project was replaced.
    int32_t ProjectOpen(const std::string& fileName, bool askForFile, bool clearName);
    // The save question before a discard (Yes, No, Cancel) or a plain save, with the save
    // dialog when a name is needed or saveAs is set, then the save: 6 saved, 7 not saved,
    // 2 cancelled or not written (the project stays unsaved). An autosave asks nothing before
    // writing over the file it has.
    int32_t ProjectSaveQuery(bool beforeDiscard, bool saveAs, bool autoSave = false);
    // Writes the main project with its view values: 1, or -1 when it could not be written
    // (reported; the file on disk is as it was).
    int32_t ProjectSave(const std::string& fileName);
    // The project (without one a new empty one) becomes the main project; the session with a
    // device of the old project ends, and the old project is freed.
    void ProjectSetAsMain(bool detachFirst, std::unique_ptr<TTOLKProjectFile> project);
    // The file at the head of the recent files (an empty name changes nothing), and their
    // menu rebuilt; the number of recent files.
    int32_t RecentFilesUpdate(const std::string& fileName);
    // Before the main project is replaced: the trees hidden and emptied, the views' steps run,
    // and nothing left pointing into the project. After: the views shown again.
    void ViewsDetach(bool stopRefresh, bool saveView);
    void ViewsAttach(bool startRefresh, bool restoreViewMode);
    // The progress callback of a load or a save; the number of items after which it wants to
    // be called again, -1 at the end.
    int32_t FileProgress(TTOLKProjectFile& project, TEIOClass* element, int32_t count);
    // The file commands. A recent-file item carries its entry number (1 to 10).
    void MenuFileNewClick();
    void MenuFileOpenClick();
    void MenuFileOpenRecentFileClick(int32_t tag);
    void MenuFileSaveClick();
    void MenuFileSaveAsClick();
    // The example project, or the demonstration case project, when the program folder holds it.
    void MenuNapVzorClick(bool demoCase);
    // Files dropped on the window (whole names): a project file among them is opened once the
    // user confirms it; without any, an error names the last file.
    void WMDropFiles(const std::vector<std::string>& fileNames);
    // What the views do around a project change.
    TProjectViewSteps ProjectViewSteps;
    // ---- the device trees of the window: view modes (main_view_mode.cpp), refills and
    //      selections (main_tree_fill.cpp), tree events (main_tree_events.cpp), drag and drop
    //      (main_tree_drag.cpp), adding and removing devices (main_project_elements.cpp) ----
    // Switches the view mode (0 and 10 become 1) and the links direction (bit 0 of Reverse):
    // shows its page, trees and panels and refills them. Nothing when both stay as they are.
    void SetViewMode(int32_t Mode, int32_t Reverse);
    // The links view's leading marks: the inputs tree's (">>>") turns to the links of the
    // transmitters selected there, the outputs tree's ("<<<") to those of the receiver.
    void LeftTreeMasterPanelClick();
    void RightTreeMasterPanelClick();
    // The user chose the middle page of a view mode.
    void MiddlePageControlChange(int32_t pageMode);
    // The tree that leads the current view on the left (project or inputs tree) and on the
    // right (outputs tree); null when the view has none.
    TDeviceTree* ActiveLeftTree();
    TDeviceTree* ActiveRightTree();
    // The setup of tree index Index (0 project .. 3 search), or with a negative index the one
    // whose tree is View; null when none.
    TTOLKTreeSetup* TreeSetupOf(int32_t Index, const TDeviceTree* View);
    // The setup of a tool button's tree from the button's group tag; Tag becomes its command.
    TTOLKTreeSetup* TreeSetupOfSender(int32_t senderGroupTag, int32_t& Tag);
    // The kind of a node's data, -1 without node or data.
    static int32_t NodeEIOType(const TTreeNode* Node);
    // Selects the node at a point when its data is a device, or also a channel with ChannelsToo.
    void SelectNodeAt(TDeviceTree& View, bool ChannelsToo, int32_t X, int32_t Y);
    // Selects the node of a device or channel (channel addresses and $4xxxxxxx device IDs
    // too) in Tree, or without one in the current view's left tree; its index, -1 for none.
    int32_t LeftTreeSearchAndSelectID(int32_t ID, TDeviceTree* Tree);
    // Refills one tree from the devices from FirstDevice (none: empties it); skipped while the
    // same tree refills or the trees are locked.
    void FillTree(TDeviceTree* View, TTOLKTreeSetup& Setup, TTOLKElement* FirstDevice, TTOLKTreeFilter* Filter);
    // Refills one of the four trees and hands on the changes that depend on it.
    void RebuildTree(TDeviceTree* View);
    // Refills the trees of the current view and clears every device's display-changed mark.
    void RefreshTrees();
    // Hands a tree's pending selection change (or, with Force, its selection) to the view beside it.
    void TreeChangeProcess(TTOLKTreeSetup* Setup, bool Force);
    // Tree events: selection change, expand or collapse, double click, key release (Windows
    // key code and shift bits), mouse release at a point of the tree, tool button clicks.
    void TreeViewChange(TTOLKTreeSetup& Setup);
    void TreeViewExpCol(TTOLKTreeSetup& Setup, TTreeNode* Node);
    void TreeViewDblClick(TTOLKTreeSetup& Setup);
    void TreeViewKeyUp(TTOLKTreeSetup& Setup, int32_t& Key, uint32_t Shift);
    // Ctrl+R and Ctrl+W on the tree's selected device or channel: the popup menu's Read and
    // Write changes, with their end lines.
    void TreeKeyReadWrite(TTOLKTreeSetup& Setup, bool read);
    // The popup menu's Read or Write changes on a device or channel (the links view's write of
    // an edited link too), with their end lines; nothing while the transceiver is not ready.
    void DeviceReadWrite(TEIOClass* eio, bool read);
    void TreeViewMouseUp(TTOLKTreeSetup& Setup, TTreeMouseButton Button, int32_t X, int32_t Y);
    void TreeToolEIOCmdClick(int32_t senderGroupTag);
    void TreeToolCmdClick(int32_t senderGroupTag);
    // Whether a drag from Source may drop at X, Y of the tree Sender; with Drop the drop is done.
    bool TreeDragDropProcess(const TDragControl& Sender, const TDragControl& Source, bool Drop, int32_t X, int32_t Y);
    // The drop on the project or inputs tree (the search's and identification window's add buttons).
    void LeftTreeViewDragDrop(const TDragControl& Sender, const TDragControl& Source, int32_t X, int32_t Y);
    // The drag control of one of the window's trees.
    TDragControl DragControlOf(TDeviceTree& tree);
    // Makes a found or dropped device a device of the project (marked for reading, selected,
    // a transmit-only device placed at once unless Shift is held).
    void AddElementToProject(TTOLKElement* element);
    // Removes a device from the project when it agrees (not during its session; asked unless
    // noConfirm); the caller's reference becomes null when it went. Returns 0.
    int32_t RemoveElementFromProject(TTOLKElement*& element, bool noConfirm);
    // The search ends after the round under way.
    void SearchStopButtonClick();
    // What the Find under way heard; the search view begins it, its end tells it on the
    // status bar.
    TFindOutcome FindOutcome;
    // The window lets go of every device of the session list that is no longer valid.
    void ForgetFreedDevices();
    void SetTreeViewsPort(std::unique_ptr<ITreeViewsPort> port);
    ITreeViewsPort& TreeViews() { return *treeViews_; }
    void SetTreePopupPort(std::unique_ptr<ITreePopupPort> port);
    ITreePopupPort& TreePopup() { return *treePopup_; }
    void SetLinksGroupMenuPort(std::unique_ptr<ILinksGroupMenuPort> port);
    void SetTreeToolsPort(std::unique_ptr<ITreeToolsPort> port);
    // The views beside the trees register their fills here.
    TTreeViewSteps ViewSteps;

    // ---- fields of the window ----
    std::string AutoOpenProjectFile;
    int32_t TreeUpdateLocked = 0;
    int32_t TreeEventLocked = 0;
    std::vector<std::string> HelpFiles;
    bool LogEnabled = false;
    TDateTime StartTime = 0;
    // The trees and filters are created before the setups that name them.
    TDeviceTree ProjectTree;
    TDeviceTree LeftTree;
    TDeviceTree RightTree;
    TDeviceTree SearchTree;
    TTOLKTreeFilter ProjectTreeFilter;
    TTOLKTreeFilter LeftTreeFilter;
    TTOLKTreeFilter RightTreeFilter;
    TTOLKTreeFilter SearchTreeFilter;
    TTOLKTreeSetup ProjectTreeSetup;
    TTOLKTreeSetup LeftTreeSetup;
    TTOLKTreeSetup RightTreeSetup;
    TTOLKTreeSetup SearchTreeSetup;
    TTOLKROUTEIDS SearchRoute;
    // What the last tree popup menu was opened on; none owned.
    TTOLKElement* PopupElement = nullptr;
    TTOLKObject* PopupObject = nullptr;
    TTOLKTreeSetup* PopupTreeSetup = nullptr;
    // Source chosen for copying settings between devices; not owned.
    int32_t iTreeCopySourceID = 0;
    TTOLKElement* iTreeCopySourceElement = nullptr;
    TTOLKObject* iTreeCopySourceObject = nullptr;
    std::unique_ptr<TTOLKDevSimilar> TreeDevSimilar;
    // 1 info, 2 links, 7 communication log, 8 search, 9 radio range.
    int32_t ViewMode = 0;
    // The links view: selections (not owned), the reverse direction, the record to select at
    // the next fill, a pending tool update, the blanks before function texts.
    TEIOClass* VazbyInputSelected = nullptr;
    TEIOClass* VazbyOutputSelected = nullptr;
    TEIOClass* VazbyPopupInputSelected = nullptr;
    TEIOClass* VazbyPopupOutputSelected = nullptr;
    TTOLKTxRec* VazbyPopupTxRecSelected = nullptr;
    int32_t VazbyIndexSelected = -1;
    bool VazbyZpet = false;
    bool VazbyToolRqUpdate = false;
    std::string VazbyPrefixString;
    // The links view's commands (new, edit, delete, clone, copy, move ...); the window creates
    // it with its dialogs.
    std::unique_ptr<TLinkActions> LinkActions;
    // The link action routine the view's commands run; empty until connected.
    TVazbyAkcePort VazbyAkce;
    // The radio range view.
    bool DosahIsRun = false;
    TTOLKElement* DosahInputSelected = nullptr;
    bool DosahInputWithRoute = false;
    // What the tree popup menu asks of the radio range view (filled by that view).
    TTreePopupRangePort TreePopupRange;
    // The dialogs of the tree popup menu built elsewhere (filled by them).
    TTreePopupDialogs TreePopupDialogs;
    // The tree quick search.
    std::string TreeSearchKeyWord;
    std::unique_ptr<TRF868ComKernel> KomKernel;
    std::unique_ptr<TRF868SnifferKernel> SnifferKernel;
    std::unique_ptr<TTOLKKernel> RFKernel;
    bool CtrlDown = false;
    bool AltDown = false;
    bool ShiftDown = false;
    // The transceiver is open and accepted (what the rest of the program reads as MainOnline).
    bool RFInterfaceReady = false;
    // The main window counted as active at the last refresh step.
    bool MainWindowActive = false;
    TWindowTimer RefreshTimer;
    TWindowTimer ElementsProcessTimer;
    TMainWindowLayout Layout;

private:
    void CreateKernels(std::unique_ptr<TRF868ComDrvThread> driverThread);
    void WireKernels();
    void JoinSettingsPasses();
    // With runs under way that closing would stop, the user is told what they leave undone
    // and asked; the session under way ends first. False: the window stays.
    bool CloseStopsRunsQuery();
    void LoadSections(IniFile& ini);
    void SaveSections(IniFile& ini);

    // Project files (main_project_files.cpp): the progress panel left behind and the start-up
    // project, on each refresh step; the view references into the project dropped.
    void ProjectFileDuties();
    void DropProjectReferences();
    // The refresh step's duties (main_refresh_tick.cpp), in their order.
    void AutoSaveDuty();
    bool TransceiverCheckDuty();
    void TreeEventLockedDuty();
    void ViewDuties(bool accepted);
    void DeveloperLineDuty();
    void StatusTextDuty();
    void ChangedDevicesDuty();
    void TreeToolbarsDuty(bool accepted);
    void WorkPanelDuty();
    int32_t WorkBarNow() const;
    void ReadAllDuty();
    // True when the run ended.
    bool DeviceRunDuty(TReadAllRun& run);
    // The transceiver is open again: the work left on the devices goes on, and is followed.
    void ResumeAfterConnect();
    // True when the kernel reopened the connection since last seen: its time starts again and
    // the reopen is said.
    bool TakeReopen();
    // The runs over devices that the end of the connection stops now: under way, with devices
    // not done yet.
    std::vector<TReadAllRun*> RunsStopped();
    // The end of the connection cut the session under way: it ends, the device not failed, and
    // what it was reading or writing is to be done again once connected.
    void CutSessionUnderWay();
    // A run's progress on the status bar is over when the connection ends: it goes.
    void ClearRunProgressLine();
    void ResearchDuty();
    // A device answered the search (sender set), or the search ended (no sender).
    void SearchFoundHeard(const TRF868SnifferKernel* sender, int32_t id, const TTOLKElement* device, int32_t type);
    void TcpButtonDuty();
    void DeveloperFiguresDuty();
    void ApplySavedViewIDs();
    // The transceiver closed for being incompatible or in error: the user is told.
    void CloseTransceiverWithMessage();
    // The application's title (the task bar's), set only when it differs.
    void SetApplicationTitle(const std::string& title);
    std::string applicationTitle_;
    // Refresh steps counted for the start-up project, which opens on the 21st: the timer's Tag
    // is moved by a resize and by the views.
    int32_t autoOpenTicks_ = 0;
    // Why the file named on the command line was not opened; said when the new project opens.
    std::string autoOpenComplaint_;
    // A line that tells the end of the connection (a run it stopped, a loss, a failure) holds
    // the status bar: a run that ends after it leaves it there. Cleared when the transceiver is open.
    bool connectionEndLine_ = false;
    // The kernel's count of its own reopens as last seen here.
    uint32_t reopensSeen_ = 0;
    // The end of the last connection was handled (the runs it stopped said): set at each close
    // or failure reported, cleared when the transceiver is open.
    bool connectionEndSaid_ = true;
    // The device the session kernel held at its last change notice (its ID; 0 none): a notice
    // for it once the kernel let it go is the end of its session.
    int32_t sessionDeviceID_ = 0;
    // What the device of the session kernel holds for the project, so that a reply marks the
    // project changed only when it changed what the project keeps.
    TDeviceChangeWatch sessionWatch_;
    // Whether the transceiver over TCP is a gateway's radio part, suspended meanwhile.
    TTcpGatewayRadio tcpGatewayRadio_;

    IMainWindowShell& shell_;
    std::unique_ptr<IIdentFormPort> identForm_;
    std::unique_ptr<IPassSetupPort> passSetup_;
    std::unique_ptr<IElementsProcessKernel> elementsKernel_;
    std::unique_ptr<IMainTransceiver> transceiver_;
    // The device trees' ports.
    std::unique_ptr<ITreeViewsPort> treeViews_ = std::make_unique<ITreeViewsPort>();
    std::unique_ptr<ITreePopupPort> treePopup_ = std::make_unique<ITreePopupPort>();
    std::unique_ptr<ILinksGroupMenuPort> linksGroupMenu_ = std::make_unique<ILinksGroupMenuPort>();
    std::unique_ptr<ITreeToolsPort> treeTools_ = std::make_unique<ITreeToolsPort>();
    void ShowViewTrees();
    void FillViewTrees();
    void FillAndUpdate(TTOLKTreeSetup& setup);
    void EmptySearchTree();
    bool DropFromSearch(bool Drop);
    bool DropWithinTree(const TDragControl& Sender, bool Drop, int32_t X, int32_t Y);
};
