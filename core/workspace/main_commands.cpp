#include "core/workspace/main_commands.h"

#include <filesystem>
#include <system_error>

#include "core/app/app_setup_record.h"
#include "core/app/internet_access.h"
#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/route_ids.h"
#include "core/model/settings_choice.h"
#include "core/model/workspace_port.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/default_route_entry.h"
#include "core/workspace/help_files.h"
#include "core/workspace/main_action_rules.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/main_window_shell.h"

TMainCommands::TMainCommands(TMainWindowCore& core, IMainWindowShell& shell) : core_(core), shell_(shell) {
    SetElementState = [&core](TTOLKElement* device, int32_t state, bool autoLogin) {
        return core.RFKernel->SetElementState(device, state, autoLogin);
    };
}

void TMainCommands::ShowInfo(const std::string& text, unsigned flags) const {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, shell_.Caption(), flags));
}

// ---- application settings and project settings ----------------------------------------------

void TMainCommands::MenuFileAppSetupClick() {
    if (!Windows.appSetup) return;
    TAppSetup working = Ctx().appSetup;
    bool kalderuno = false;
    if (Windows.appSetup(working, kalderuno) != mrOk) return;
    const bool languageChanged = working.Language != Ctx().appSetup.Language;
    const bool kalderunoBefore = Ctx().kalderunoMode;
    const bool debugFunctionsBefore = DbgFcnOn();
    if (languageChanged) ShowInfo(LngText(nullptr, "LanguageRestartRequired"), MB_OK | MB_ICONINFORMATION);
    Ctx().appSetup = working;
    if (kalderuno) Ctx().kalderunoMode = true;
    // With the debug functions the new language is used at once; a file that does not load
    // keeps the texts in use, and the choice stays for the next start.
    if (languageChanged && DbgFcnOn()) {
        if (const int32_t loaded = LoadLngFile(working.Language)) Ctx().appSetup.Language = loaded;
    }
    SettingsChosen();
    DeveloperViewsFollow(debugFunctionsBefore);
    TTOLKTreeSetup::DeferredOnChangeSet(&core_.ProjectTreeSetup);
    if (OnAppSetupApplied) OnAppSetupApplied();
    if ((languageChanged || Ctx().kalderunoMode != kalderunoBefore) && OnTextsChanged) OnTextsChanged();
}

// What only the developer functions show goes with them, so that the window is as for a user
// who never had them: the message log, whose page is hidden without the debug mode and could
// not be stopped there, stops and takes its frame and its counter off the status bar; the
// partner mode they switched on, whose menu item is gone with them, ends.
void TMainCommands::DeveloperViewsFollow(bool debugFunctionsBefore) {
    if (!Ctx().appSetup.DbgMode && core_.LogEnabled) {
        core_.LogEnabled = false;
        shell_.SetStatusText(kStatusPanelMessage, "");
        shell_.SetStatusText(kStatusPanelLog, "");
    }
    if (debugFunctionsBefore && !DbgFcnOn()) Ctx().kalderunoMode = false;
}

void TMainCommands::MenuProjectSetupClick() {
    if (!Windows.projectSetup) return;
    const int result = Windows.projectSetup();
    // Group and place edits change the project also when the dialog is closed without OK; an OK
    // marked it changed only when it changed what the project keeps.
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (project ? !project->iSaved : result == mrOk) Ctx().workspacePort().NotifyProjectChanged(0);
}

// ---- help -------------------------------------------------------------------------------------

std::vector<std::string> TMainCommands::HelpFilesUpdate() {
    core_.HelpFiles = FindHelpFiles(Ctx().programFolder, Ctx().workFolder, LngCodeToStr(Ctx().appSetup.Language));
    std::vector<std::string> captions;
    for (size_t i = 0; i < core_.HelpFiles.size() && i < kHelpMenuItems; ++i)
        captions.push_back(HelpFileCaption(core_.HelpFiles[i]));
    return captions;
}

void TMainCommands::MenuNapDocClick(int32_t tag) {
    const int32_t index = tag - 1;
    if (index < 0 || index >= static_cast<int32_t>(core_.HelpFiles.size()) || !Windows.openDocument) return;
    const std::string& path = core_.HelpFiles[static_cast<size_t>(index)];
    std::error_code ec;
    // A manual removed since the menu was filled is quietly not opened.
    if (std::filesystem::is_regular_file(path, ec)) Windows.openDocument(path);
}

void TMainCommands::MenuNapPageClick(const std::string& hint) {
    const size_t bar = hint.find('|');
    OpenUrlGuarded(Ctx().appSetup, bar == std::string::npos ? hint : hint.substr(bar + 1));
}

// ---- developer menu ---------------------------------------------------------------------------

bool TMainCommands::MenuDevLngClick(int32_t languageCode) {
    const int32_t loaded = LoadLngFile(languageCode);
    if (loaded == 0) return false;
    Ctx().appSetup.Language = loaded;
    if (OnTextsChanged) OnTextsChanged();
    return true;
}

void TMainCommands::MenuDevKalderunoModeClick() {
    Ctx().kalderunoMode = !Ctx().kalderunoMode;
    if (OnTextsChanged) OnTextsChanged();
}

void TMainCommands::MenuDevFenraskoModeClick() {
    Ctx().partnerBrandMode = !Ctx().partnerBrandMode;
    if (OnTextsChanged) OnTextsChanged();
}

void TMainCommands::MenuDevUnicodePangramClick() {
    if (!Windows.inputTypedQuery) return;
    // Shows the text in the edit only: whatever is typed is taken whole and kept nowhere.
    Windows.inputTypedQuery("TestUnicode:", "Text z více kódových stránek:", LngText(nullptr, "PangramTest"),
                            [](const std::string&) { return TTypedOutcome(); });
}

void TMainCommands::DebugFirstRouteLabelDblClick() {
    if (!Windows.inputTypedQuery) return;
    TTOLKKernel& session = *core_.RFKernel;
    const std::string text = DefaultRouteEditText(session.DefaultRouteMode, session.DefaultRoute);
    // The route prompt is shared with a device's own route; what the first character selects
    // belongs to the default route alone.
    const std::string prompt =
        LngText(nullptr, "PopupMenu/DefaultRouteModes") + "\n" + LngText(nullptr, "PopupMenu/RouteChangeQuery");
    int32_t mode = session.DefaultRouteMode;
    TTOLKROUTEIDS route = session.DefaultRoute;
    if (!Windows.inputTypedQuery(LngText(nullptr, "PopupMenu/RouteChangeTitle") + " [??????]", prompt, text,
                                 [&mode, &route](const std::string& typed) { return TakeDefaultRoute(typed, mode, route); }))
        return;
    session.DefaultRouteMode = mode;
    session.DefaultRoute = route;
}

void TMainCommands::AddToActionState(TMainActionState& state) const {
    state.appSetupWindow = static_cast<bool>(Windows.appSetup);
    state.projectSetupWindow = static_cast<bool>(Windows.projectSetup);
    state.identificationWindow = static_cast<bool>(Windows.identification);
    state.virtualDevicesWindow = static_cast<bool>(Windows.virtualDevices);
}
