#pragma once
#include <array>
#include <cstdint>
#include <string>

struct TMainControls;

// What the window core asks of the window that shows it. The defaults do nothing, for
// runs without a window.
class IMainWindowShell {
public:
    virtual ~IMainWindowShell() = default;
    virtual std::string Caption() const { return {}; }
    virtual void SetCaption(const std::string& /*text*/) {}
    // Panels of the status bar: 0 setup string, 1 connection time, 2 last message, 3 log view and
    // the end of a read-all run, 4 project.
    virtual void SetStatusText(int /*panel*/, const std::string& /*text*/) {}
    // What a panel shows now (a window may put a line there by itself).
    virtual std::string StatusText(int /*panel*/) const { return {}; }
    // Whether a key (Windows virtual-key code: 16 Shift, 17 Ctrl, 18 Alt) is held now.
    virtual bool IsKeyDown(int /*virtualKey*/) const { return false; }
    // The main window or the identification window is the active window.
    virtual bool MainWindowActive() const { return false; }
    // The application's own title (the task bar's), apart from the window caption.
    virtual void SetApplicationTitle(const std::string& /*text*/) {}

    // ---- refresh step and transceiver status ----
    // The toolbar, work panel and developer line as the core wants them.
    virtual void ShowControls(const TMainControls& /*controls*/) {}
    // A line of the text log on the communication page: raw transceiver traffic, and the devices
    // a read-all run could not read.
    virtual void AddTrafficLine(const std::string& /*line*/) {}

    // ---- project files: loads and saves, the recent files, the trees around a project change ----
    // The busy cursor, in pairs (true, then false); pairs may nest.
    virtual void SetBusyCursor(bool /*busy*/) {}
    // The window takes input (false while a project is read or written).
    virtual void SetWindowEnabled(bool /*enabled*/) {}
    // Hides the project, inputs and outputs trees; or shows the one of the view mode on the
    // left (the inputs tree in the links view, else the project tree), the outputs tree and
    // the search tree.
    virtual void SetTreesVisible(bool /*visible*/, int32_t /*viewMode*/) {}
    // The captions of the ten recent-file items (entry 1 first; empty: the item is hidden).
    virtual void SetRecentFiles(const std::array<std::string, 10>& /*names*/) {}
    // The progress panel of a load or save: centred in the window at its fixed size, with
    // its detail line or without; its texts, repainted at once.
    virtual bool FileProcessPanelVisible() const { return false; }
    virtual void FileProcessPanelShow(bool /*withDetail*/) {}
    virtual void FileProcessPanelHide() {}
    virtual void FileProcessPanelUpdate(const std::string& /*caption*/, const std::string& /*detail*/) {}
};
