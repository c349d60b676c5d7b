#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/model/device_registry_port.h"
#include "core/model/device_services_port.h"
#include "core/model/file_dialog_port.h"
#include "core/model/message_port.h"
#include "core/model/popup_obj_cmd.h"
#include "core/model/project_places_port.h"
#include "core/model/sens_panel.h"
#include "core/model/sens_panel_port.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/view_filter.h"
#include "core/model/workspace_port.h"
#include "core/platform/clock.h"
#include "core/platform/pump_port.h"

struct TAppModeFlags;
struct TAppSetup;
struct TDaliFlashCfgRec;
struct TDeviceTemplateList;
class TTOLKAPPSETUP;
class TTOLKInitElement;
class LanguageDocument;
class TLngCache;
class TTOLKProjectFile;
class TRF868SnifferKernel;
class TRF868ComKernel;
class TTOLKKernel;
class TDeviceNameList;
class TDeviceImageCatalogue;
class TTolkDiagLog;

// Program-wide state: the settings record, the paths, the ports through which
// the core reaches the user and the clock, and the counters. `main` creates one
// for the run, each test gets a fresh one; code reaches the installed one with Ctx().
//
// This header sits on the device model's floor: it holds by value only what the model needs.
// State that belongs to a higher subsystem is held through forward-declared pointers or
// references, so a change to that subsystem's headers does not rebuild the program. The
// constructor and destructor, which see those types whole, are the composition root
// (core/program/program_context_root.cpp).
class ProgramContext {
    // Owner of the higher subsystems' state held here by value; declared first so that the
    // references below are bound to it.
    struct HigherState;
    std::unique_ptr<HigherState> higher_;

public:
    ProgramContext();
    ~ProgramContext();
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    // Application settings record (the application frame's), and the same record as the
    // device model reads it.
    TAppSetup& appSetup;
    TAppModeFlags& appModeFlags;

    // The application setup; created with the context, freed by `main` at the end of the run.
    std::unique_ptr<TTOLKAPPSETUP> appSetupObject;
    // The program file as started (empty: the running executable) and the command-line
    // parameters after it.
    std::string programFile;
    std::vector<std::string> commandLineParams;
    // DALI lamp-flashing pattern in use and its history.
    TDaliFlashCfgRec& daliFlashCfg;
    // Device templates of the setup dialogs.
    TDeviceTemplateList& deviceTemplates;
    // Rows of the device-type registry in build order: the first row, each row owning the next.
    std::unique_ptr<TTOLKInitElement> initElements;

    // Folder of the program file, the per-user work folder and the settings file, without
    // trailing separators; set at start-up.
    std::string programFolder;
    std::string workFolder;
    std::string settingsFileName;

    // Decimal separator of numbers typed into edits and shown in texts (user's locale).
    char decimalSeparator = '.';
    // Stands in for the system ANSI code page of legacy 8-bit texts.
    std::string ansiCodePage = "windows-1250";

    // Diagnostic activity counters and the modal-busy counter.
    std::array<int32_t, 32> diagCounters{};
    int32_t modalBusy = 0;
    // Device ID of the connected transceiver, -1 while unknown; written by the communication kernel.
    int32_t RFInterfaceDevID = -1;
    // The diagnostic-log manager; owned by the session kernel that created it, null without one.
    TTolkDiagLog* diagLog = nullptr;
    // Filter of the message view, and the extra commands of the object context menu that
    // the selected object's device offers.
    TTOLKFilter viewFilter;
    TTOLKPopupObjCmd popupObjCmd;
    // Key of the radio payload cipher as 32 lower-case hexadecimal characters; every caller
    // sets it right before enciphering or deciphering.
    std::string msgKeyText;

    // Time to the next autosave of the open project, for the counter text; empty without a project.
    std::function<std::string(bool)> autoSaveTimeString;

    // The main project (made by the main window, null before) and what the project files
    // share for the run: the ten most recent project files (index 0 the most recent), the
    // autosave mode (TAUTOSAVESETUP) and period in minutes, and the place clipboard (its place
    // and group words, both 0 when empty).
    std::unique_ptr<TTOLKProjectFile> mainProject;
    std::array<std::string, 10> recentFiles;
    int32_t autoSaveMode = 0;
    int32_t autoSavePeriod = 30;
    uint32_t placeClipboardPlace = 0;
    uint32_t placeClipboardGroups = 0;
    // Partner-brand mode (developer menu): a cleared project gets the partner's place setup.
    bool partnerBrandMode = false;
    // Kalderuno mode (developer menu, service entry of the settings): the import menu is shown.
    // Like the partner-brand mode it is off at start and never stored.
    bool kalderunoMode = false;
    // The message layer of the main window, which decodes restored log lines, and the session
    // kernel on it; null while there is none. Not owned.
    TRF868SnifferKernel* snifferKernel = nullptr;
    TTOLKKernel* tolkKernel = nullptr;
    // The main window's communication kernel (the transceiver connection); null while there
    // is none. Not owned.
    TRF868ComKernel* comKernel = nullptr;
    // The program file's version ("%d.%d.%d.%d"), taken when the main window is first shown.
    std::string exeVersionText;

    // The program's language document (nullptr until one is loaded), the tree
    // texts' cache (created by the main window) and the special percent texts,
    // looked up at their first use.
    std::unique_ptr<LanguageDocument> lngDocument;
    std::unique_ptr<TLngCache> lngCache;
    std::optional<std::array<std::string, 5>> lngPercentTexts;

    // Readable names of device IDs; created on first use.
    std::unique_ptr<TDeviceNameList> deviceNameList;
    // The device pictures of the picture folders; created on first use.
    std::unique_ptr<TDeviceImageCatalogue> deviceImages;

    IClock& clock() { return *clock_; }
    IMessagePort& messagePort() { return *messagePort_; }
    IPumpPort& pumpPort() { return *pumpPort_; }
    void SetClock(std::unique_ptr<IClock> clock);
    void SetMessagePort(std::unique_ptr<IMessagePort> port);
    void SetPumpPort(std::unique_ptr<IPumpPort> port);

    // Services of the main window and of later parts of the device model; the defaults do nothing.
    IWorkspacePort& workspacePort() { return *workspacePort_; }
    IDeviceServicesPort& deviceServicesPort() { return *deviceServicesPort_; }
    void SetWorkspacePort(std::unique_ptr<IWorkspacePort> port);
    void SetDeviceServicesPort(std::unique_ptr<IDeviceServicesPort> port);
    // The device-type registry as the radio layer asks it for new devices (the registry itself).
    IDeviceRegistryPort& deviceRegistryPort() { return *deviceRegistryPort_; }
    // The open and save dialogs for files; the default cancels every dialog.
    IFileDialogPort& fileDialogPort() { return *fileDialogPort_; }
    void SetFileDialogPort(std::unique_ptr<IFileDialogPort> port);
    IProjectPlacesPort& projectPlacesPort() { return *projectPlacesPort_; }
    void SetProjectPlacesPort(std::unique_ptr<IProjectPlacesPort> port);
    // Builds the transmitter panels of the link dialogs (the setup framework's gui).
    ISensPanelPort& sensPanelPort() { return *sensPanelPort_; }
    void SetSensPanelPort(std::unique_ptr<ISensPanelPort> port);

    // The device families' settings dialogs by element class type (filled by the gui).
    TSettingsDialogRegistry settingsDialogs;
    // Words the input condition of a link record for the element's base behaviour; the
    // composition root registers the setup framework's wording.
    TSensInputText sensInputText;

    // Uniform random number in 0..range-1 (0 when range is 0).
    uint32_t Random(uint32_t range);
    void SeedRandom(uint32_t seed) { rng_.seed(seed); }

private:
    std::unique_ptr<IClock> clock_;
    std::unique_ptr<IMessagePort> messagePort_;
    std::unique_ptr<IPumpPort> pumpPort_;
    std::unique_ptr<IWorkspacePort> workspacePort_;
    std::unique_ptr<IDeviceServicesPort> deviceServicesPort_;
    std::unique_ptr<IDeviceRegistryPort> deviceRegistryPort_;
    std::unique_ptr<IFileDialogPort> fileDialogPort_;
    std::unique_ptr<IProjectPlacesPort> projectPlacesPort_;
    std::unique_ptr<ISensPanelPort> sensPanelPort_;
    std::mt19937 rng_;
};

// The installed program context. Calling it while none is installed is a programming error.
ProgramContext& Ctx();
bool HasCtx();

// Installs a context for the lifetime of the scope and restores the previous one after.
class ProgramContextScope {
public:
    explicit ProgramContextScope(ProgramContext& context);
    ~ProgramContextScope();
    ProgramContextScope(const ProgramContextScope&) = delete;
    ProgramContextScope& operator=(const ProgramContextScope&) = delete;

private:
    ProgramContext* previous_;
};
