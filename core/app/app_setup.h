#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app_setup_record.h"
#include "core/app/app_shell_port.h"
#include "core/app/main_form_start_size.h"
#include "core/model/debug_log_timer.h"
#include "core/model/settings_participant.h"
#include "core/platform/ini_file.h"

// The application setup: the start of the program (work folder, settings file name,
// base settings, style, language, splash window) and the settings-file passes.
class TTOLKAPPSETUP {
public:
    // Clears the settings record it serves.
    explicit TTOLKAPPSETUP(TAppSetup& record);
    ~TTOLKAPPSETUP();
    TTOLKAPPSETUP(const TTOLKAPPSETUP&) = delete;
    TTOLKAPPSETUP& operator=(const TTOLKAPPSETUP&) = delete;

    std::string actStyleName;
    std::unique_ptr<IniFile> saveIniSoubor;
    int32_t IniStatus = 0;
    std::unique_ptr<ISplashWindow> InitAppForm;
    int32_t SplashDelay = 0;
    std::string ErrString;
    bool HaltByErr = true;
    TMainFormStartSize MainFormStartSize;
    std::unique_ptr<TDEBUGLOGTIMER> StartTimeLog;

    IAppShellPort& ShellPort() { return *shellPort_; }
    void SetShellPort(std::unique_ptr<IAppShellPort> port);

    // Start steps. Each returns false when a start error was reported and the program
    // must end with exit code 1.
    bool CreateWorkPath();
    bool LoadBaseAppSetup();
    bool SetVCLStyle();
    static std::string GetDefaultStyle() { return "Windows"; }
    bool IsVCLStyleUsed() const;
    bool IsDarkMode() const;
    // Decides and loads the language; true when a language file was loaded. A chosen language
    // whose file is missing is said, with the language files there are.
    bool LoadLNG(bool withMsg);
    bool isInitError() const { return IniStatus < 1; }
    void ReinitAppHint();
    void ShowErrorMessage(const std::string& aErrString);
    void ShowErrorMsgLNG();
    void ShowLanguageStandsIn(int32_t chosen, int32_t loaded);
    // Nothing when ok (false); otherwise reports the message and answers HaltByErr.
    bool CheckInitStep(bool ok, const std::string& message);

    // Splash window.
    void SplashStart();
    void SplashSetLng(int32_t lngCode);
    void SplashUpdate();
    void SplashProgress(int nValue, const std::string& nText);
    void SplashEnd();
    void SplashEndTimer(int32_t aTime);

    // Start-time log; off unless enabled.
    void StartTimeLogEnable();
    void StartTimeLogAdd(const std::string& aLogStr);
    void StartTimeLogEnd(bool bShowResult);

    // Settings file.
    IniFile* CreateIniFile(bool bForWrite);
    bool CloseIniFile();
    int LoadAdvanceAppSetup(IniFile* IniSoubor);
    int WriteBaseAppSetup(IniFile* IniSoubor);
    bool WriteAdvanceAppSetup(IniFile* IniSoubor);

    // Owners of further sections join the passes here, in the order they are added.
    void AddSettingsParticipant(TSettingsParticipant participant);
    void RemoveSettingsParticipant(const std::string& name);
    // The [AppSetup] keys of the project files (autosave, recent files); read and written
    // inside the application's own part of the passes, with the section name.
    std::function<void(IniFile&, const std::string&)> ProjectAppIniLoad;
    std::function<void(IniFile&, const std::string&)> ProjectAppIniSave;

    // The load pass of the main window's first show and the save pass of its closing.
    void RunSettingsLoadPass();
    void RunSettingsSavePass();
    // A choice the user made explicitly (the transceiver and its address, the program settings,
    // a project opened or saved, a template): the save pass runs now, so that a crash or a kill
    // cannot lose it. Nothing before the load pass, which would write the defaults over the file.
    void SaveChosenSettings();

private:
    void ShowInitError();

    std::unique_ptr<IAppShellPort> shellPort_;
    std::vector<TSettingsParticipant> participants_;
    std::string keptIniText_;  // the kept file's text as read, to write it only when changed
    bool loaded_ = false;      // the load pass ran
};

// The application setup of the installed program context.
TTOLKAPPSETUP& AppSetupObject();
