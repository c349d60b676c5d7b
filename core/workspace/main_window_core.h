#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/radio_message.h"
#include "core/model/route_ids.h"
#include "core/platform/date_time.h"
#include "core/radio/tolk_kernel.h"
#include "core/radio/z9_frame.h"
#include "core/workspace/dev_similar.h"
#include "core/workspace/elements_process.h"
#include "core/workspace/ident_form_port.h"
#include "core/workspace/main_action_rules.h"
#include "core/workspace/main_window_sections.h"
#include "core/workspace/main_window_shell.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_setup.h"
#include "core/workspace/window_timer.h"

class IniFile;
class TEIOClass;
class TRF868ComDrvThread;
class TRF868ComKernel;
class TRF868SnifferKernel;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// Panels of the main window's status bar.
enum : int {
    kStatusPanelSetup = 0,
    kStatusPanelConnection = 1,
    kStatusPanelMessage = 2,
    kStatusPanelLog = 3,
    kStatusPanelProject = 4,
};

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
    // Whether the window may close; an open transceiver is then closed after listening ends.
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
    // One refresh step: the splash's delay, the window's periodic duties, then re-enabled.
    void RefreshTimerTimer();
    void ElementsProcessTimerTimer();

    // ---- handlers of the kernels' events (wired at creation; the views add their work) ----
    void KomKernelStatus(TRF868ComKernel& sender, TDRVSTATE newState, int32_t errCode);
    void KomKernelTx(TRF868ComKernel& sender, const std::string& packet);
    void KomKernelRx(TRF868ComKernel& sender, const std::string& packet);
    // Takes the message over by moving it out; left as it is, the message layer frees it.
    void SnifferNewMessage(TRF868SnifferKernel& sender, std::unique_ptr<TTOLKMessage>& message);
    void RFKernelChange(TTOLKKernel& sender, int32_t changeType, TTOLKElement* device);
    int32_t RFKernelData(TTOLKKernel& sender, TTOLKElement* device, int32_t result, TTolkRqData& data,
                         int32_t length);

    void SetIdentFormPort(std::unique_ptr<IIdentFormPort> port);
    // Called at the end of each refresh step, before the timer is enabled again.
    std::function<void()> OnRefreshTick;

    // ---- fields of the window ----
    std::string AutoOpenProjectFile;
    int32_t TreeUpdateLocked = 0;
    int32_t TreeEventLocked = 0;
    std::vector<std::string> HelpFiles;
    bool LogEnabled = false;
    TDateTime StartTime = 0;
    // The filters are created before the setups that name them.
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
    // The radio range view.
    bool DosahIsRun = false;
    TTOLKElement* DosahInputSelected = nullptr;
    bool DosahInputWithRoute = false;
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
    void LoadSections(IniFile& ini);
    void SaveSections(IniFile& ini);

    IMainWindowShell& shell_;
    std::unique_ptr<IIdentFormPort> identForm_;
    std::unique_ptr<IElementsProcessKernel> elementsKernel_;
};
