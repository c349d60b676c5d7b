#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/setup/typed_value.h"
#include "core/workspace/clipboard_port.h"

class TMainWindowCore;
class TTOLKElement;
class TTOLKObject;

// The device tree popup menu's commands on the window's popup context (PopupElement,
// PopupObject, PopupTreeSetup). Reading and writing only mark work for the session kernel;
// a command that changes the project sends the project-changed message.
class TTreePopupCommands {
public:
    explicit TTreePopupCommands(TMainWindowCore& core);

    // ---- one device (tree_popup_commands.cpp) ----
    void StateClick();
    void SetupClick();
    // The placement dialog of the clicked channel, else of the device.
    void PlaceClick();
    void RemoveClick(bool noConfirm);
    // Reconnect, the device's Read, Write and Write all are followed until the session kernel is
    // done with the device, and end with a line that says how it went.
    void ReconnectClick();
    // writeAllEnabled: whether the write-all item was enabled when the menu opened.
    void InitClick(bool writeAllEnabled);
    void ReadAllClick();
    void WriteDirectClick();
    void WriteAllDirectClick();
    // Every device of the clicked branch once: removed (noConfirm: no questions), or marked
    // for writing its changes when it is available.
    void MultiRemoveClick(bool noConfirm);
    // The branch's devices with changes are written as one Write changes.
    void MultiWriteDirectClick();

    // ---- passwords, repeater, ATSO, search, radio interface (tree_popup_device_commands.cpp) ----
    // Enter the password the device has; create or change it; delete it.
    void PassSetClick();
    void PassEditClick();
    void PassDeleteClick();
    void RetrDisableClick();
    void RetrEnabledClick();
    void RetrSetupClick();
    void ATSOClick();
    void ResearchClick();

    // ---- routes and the other views (tree_popup_view_commands.cpp) ----
    // The route of the device: edited in the input box (new and change), or cleared. A text
    // that is not a valid route keeps the route and says so.
    void RouteEditClick();
    void RouteCleanClick();
    // The route through the radio-range slots in front of the device's own slot.
    void RouteSetClick();
    // The radio-range view with the clicked device taken in (with its route for RouteToRange).
    void GoToRFRangeClick(bool withRoute);
    void InfoClick();
    void GoToLinkInClick();
    void GoToLinkOutClick();

    // ---- dialogs built elsewhere (tree_popup_dialog_commands.cpp): nothing while not there ----
    void PriorityClick();
    // The identification window for the channel, or for each channel of the device that has a type.
    void IdentClick();
    void DevicePresetClick();
    void DaliACConfigClick();
    void DaliLampConfigClick();

    // ---- virtual devices and copy tools (tree_popup_copy_commands.cpp) ----
    void RemoveFromVirtClick();
    void AllFromVirtualClick();
    void AssignRealIDBySourceClick(int32_t id);
    void AssignRealIDClick();
    void RemoveRealIDClick();
    void AllToRealClick();
    void SetAsSourceClick(int32_t id);
    void IDToClipboardClick(int32_t id);
    void NameToClipboardClick();
    // Copy tools this version does not offer.
    void NotSupportedClick();

    // The session kernel's marking and password change; tests put recorders in.
    std::function<int32_t(TTOLKElement*, int32_t, bool)> SetElementState;
    std::function<int32_t(TTOLKElement*, const std::string&, const std::string&)> ChangePass;
    // The window's refresh request after a dialog changed the device.
    std::function<void()> RefreshRequest;
    // Takes the text typed into the input box: parses it and says how (TTypedOutcome).
    using TTakeTyped = std::function<TTypedOutcome(const std::string& text)>;
    // The one-line input box of a typed value (caption, prompt, offered text, the take of its
    // answer): a text the take cannot read keeps the box on it with its message. True when OK
    // closed the box after the take read the typed text. None: the route and real-ID boxes do
    // nothing.
    std::function<bool(const std::string& caption, const std::string& prompt, const std::string& text,
                       const TTakeTyped& take)>
        InputTypedQuery;
    std::unique_ptr<IClipboardPort> Clipboard = std::make_unique<IClipboardPort>();

private:
    void ChangeNotice(TTOLKElement* device);
    void ProjectChanged(const TTOLKElement* device);
    // Opens the device's setup or state dialog (Nastaveni with `page`); an OK (1) that changed
    // what the project keeps marks it changed.
    void OpenSetup(TTOLKElement& device, bool online, int32_t page);
    TTOLKElement* Available() const;
    // Each device of the branch once, by its channel for the multi-selection's counter.
    void ForEachOfBranch(int32_t counter, const std::function<void()>& command);
    // The trees' ID of the clicked channel, else of the device; 0 without one.
    int32_t TargetTreeID() const;
    void ReplaceVirtual(TTOLKElement* from, TTOLKElement* to);
    TMainWindowCore& core_;
    // While the branch is written: the devices given something to write.
    std::vector<TTOLKElement*>* writtenBranch_ = nullptr;
};
