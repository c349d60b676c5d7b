#pragma once
#include <string>

// What the window core asks of the window that shows it. The defaults do nothing, for
// runs without a window.
class IMainWindowShell {
public:
    virtual ~IMainWindowShell() = default;
    virtual std::string Caption() const { return {}; }
    virtual void SetCaption(const std::string& /*text*/) {}
    // Panels of the status bar: 0 setup string, 1 connection time, 2 last message, 3 log view, 4 project.
    virtual void SetStatusText(int /*panel*/, const std::string& /*text*/) {}
    // Whether a key (Windows virtual-key code: 16 Shift, 17 Ctrl, 18 Alt) is held now.
    virtual bool IsKeyDown(int /*virtualKey*/) const { return false; }
    // The main window or the identification window is the active window.
    virtual bool MainWindowActive() const { return false; }
};
