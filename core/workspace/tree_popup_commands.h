#pragma once
#include <cstdint>
#include <functional>
#include <string>

class TMainWindowCore;
class TTOLKElement;

// The device tree popup menu's single-device commands on the window's popup context. Reading
// and writing only mark work for the session kernel.
class TTreePopupCommands {
public:
    explicit TTreePopupCommands(TMainWindowCore& core);

    void StateClick();
    void SetupClick();
    void RemoveClick(bool noConfirm);
    void ReconnectClick();
    // writeAllEnabled: whether the write-all item was enabled when the menu opened.
    void InitClick(bool writeAllEnabled);
    void ReadAllClick();
    void WriteDirectClick();
    void WriteAllDirectClick();
    // The route of the device: edited in the input box (new and change), or cleared. A text
    // that is not a valid route keeps the route and says so.
    void RouteEditClick();
    void RouteCleanClick();

    // The session kernel's marking; tests put a recorder in.
    std::function<int32_t(TTOLKElement*, int32_t, bool)> SetElementState;
    // The window's refresh request after a dialog changed the device.
    std::function<void()> RefreshRequest;
    // The one-line input box (caption, prompt, value); none: the route items do nothing.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> InputQuery;

private:
    void ChangeNotice(TTOLKElement* device);
    TTOLKElement* Available() const;
    TMainWindowCore& core_;
};
