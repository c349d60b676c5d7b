#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/setup/typed_value.h"

struct TAppSetup;
struct TMainActionState;
class IMainWindowShell;
class TMainWindowCore;
class TReadAllRun;
class TTOLKElement;

// Windows the commands open and that other parts of the program provide. An empty slot is a
// window not built yet: its command does nothing and its menu item stays disabled.
struct TMainCommandWindows {
    // The application setup dialog on a working copy of the settings; mrOk when it closed with
    // OK. kalderunoMode is set when the service box asked for the Kalderuno partner mode.
    std::function<int(TAppSetup& working, bool& kalderunoMode)> appSetup;
    // The project settings dialog of the main project; 1 when it closed with OK.
    std::function<int()> projectSetup;
    // The identification window opened for listening to device states.
    std::function<void()> identification;
    // The virtual device dialog, modally.
    std::function<void()> virtualDevices;
    // The memory editor on bytes that start at baseAddress; mrOk when the user took the edit.
    std::function<int(std::vector<uint8_t>& bytes, int32_t baseAddress, bool exportEnabled)> memoryEditor;
    // A device's diagnostic log window.
    std::function<void(TTOLKElement& device)> diagLog;
    // The device-row composer for a device, modally.
    std::function<void(TTOLKElement& device)> rowComposer;
    // The modal text window (debug message window).
    std::function<void(const std::string& text, const std::string& caption)> debugMessage;
    // A one-line question of a typed value (caption, prompt, offered text, the take of its
    // answer): a text the take cannot read keeps the question on it with its message. True when
    // OK closed it after the take read the typed text.
    using TTakeTyped = std::function<TTypedOutcome(const std::string& text)>;
    std::function<bool(const std::string& caption, const std::string& prompt, const std::string& text,
                       const TTakeTyped& take)>
        inputTypedQuery;
    // Hands a file to the desktop to open.
    std::function<void(const std::string& path)> openDocument;
};

// The commands of the main window's menus, toolbar and developer line, and the service and
// developer items of the device trees' popup menu. Radio commands only mark devices for the
// session kernel, which works through them one at a time while the element-processing timer
// hands them over.
class TMainCommands {
public:
    TMainCommands(TMainWindowCore& core, IMainWindowShell& shell);

    TMainCommandWindows Windows;
    // Marks a device for the session kernel (state, automatic login); the window's session
    // kernel unless a test puts another in.
    std::function<int32_t(TTOLKElement*, int32_t, bool)> SetElementState;

    // ---- communication (main_commands_radio.cpp) ----
    // Read everything, after the user agreed.
    void MenuKomDownloadClick();
    // Write what was changed, without a question.
    void MenuKomUploadClick();
    // Write everything writable, after the user agreed.
    void ToolWriteAllClick();
    // Base and service memories read before are read again, after the user agreed.
    void MenuKomReadServisClick();
    // Closes an open transceiver (listening ends first), else opens it.
    void ToolConnectClick();
    // The communication setup window with the network identifier handed in and taken back.
    void MenuKomSetupClick();
    // A device dragged from a tree onto the setup button: whether it brings a network address.
    static bool ToolSetupAccepts(TTOLKElement* device);
    // Its TCP setup string becomes the transceiver's after the user's confirmation.
    void ToolSetupDragDrop(TTOLKElement* device);

    // ---- application, help and developer items (main_commands.cpp) ----
    void MenuFileAppSetupClick();
    void MenuProjectSetupClick();
    // Fills the window core's manual list; the captions of the manual items, at most six.
    std::vector<std::string> HelpFilesUpdate();
    // A manual item (tag 1 to 6) opens its manual when the file is still there.
    void MenuNapDocClick(int32_t tag);
    // A web page item's hint holds the address after its first "|".
    void MenuNapPageClick(const std::string& hint);
    // Loads a language at once (the source variant with bit 24); false when none loaded.
    bool MenuDevLngClick(int32_t languageCode);
    void MenuDevKalderunoModeClick();
    void MenuDevFenraskoModeClick();
    void MenuDevUnicodePangramClick();
    // Edits the session kernel's default route.
    void DebugFirstRouteLabelDblClick();

    // ---- the trees' popup menu (main_commands_service.cpp); all act on the popup's device
    //      or object and do nothing without them ----
    // Memory editor on memory ID tag (0..8) of the device, or with -1 on the object's configuration.
    void TreePServiceEditClick(int32_t tag);
    void DevelopGetElementServisPopupClick();
    void DevelopReadServisMemPopupClick();
    void DevelopDiagLogShowPopupClick();
    void DevelopGetFWParamsPopupClick();
    void DevelopGetTreeCachePopupClick();
    void DevelopGetElementStatusPopupClick();
    void DevelopCreateInitElementPopupClick();

    // Which of the windows above exist, for the menus' rules.
    void AddToActionState(TMainActionState& state) const;
    // Called after a setting that changes texts or menus (language, modes) took effect.
    std::function<void()> OnTextsChanged;
    // Called after the application settings were taken over (the communication page follows
    // the debug mode).
    std::function<void()> OnAppSetupApplied;

private:
    // Each remote-controllable device of the project, in list order.
    void ForEachRemoteDevice(const std::function<void(TTOLKElement&)>& action) const;
    // The run over the marked devices starts, with the devices that could not be given any work
    // counted as failed; with none at all it ends at once with its line.
    void StartRun(TReadAllRun& run, std::vector<TTOLKElement*> marked, const std::vector<TTOLKElement*>& failed = {});
    int Ask(const std::string& text) const;
    // After the application settings changed: the message log ends with the debug mode that
    // shows its page, the partner mode with the debug functions that were on before.
    void DeveloperViewsFollow(bool debugFunctionsBefore);
    void ShowInfo(const std::string& text, unsigned flags) const;

    TMainWindowCore& core_;
    IMainWindowShell& shell_;
};
