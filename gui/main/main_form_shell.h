/*
 * Lets the core drive and question the main window through an interface that uses standard and
 * core types rather than Qt widgets. The calls go through to the form or its status bar, and the
 * shell keeps no state beyond the two references.
 */
#pragma once
#include "core/workspace/main_window_shell.h"

class TMainForm;
class TMainStatusBar;

// The main window as its core sees it: caption, status panels, modifier keys and whether it
// is the active window.
class TMainFormShell final : public IMainWindowShell {
public:
    TMainFormShell(TMainForm& window, TMainStatusBar& statusBar) : window_(window), statusBar_(statusBar) {}

    std::string Caption() const override;
    void SetCaption(const std::string& text) override;
    void SetStatusText(int panel, const std::string& text) override;
    std::string StatusText(int panel) const override;
    bool IsKeyDown(int virtualKey) const override;
    bool MainWindowActive() const override;
    void ShowControls(const TMainControls& controls) override;
    void AddTrafficLine(const std::string& line) override;

    // Project files (main_form_files.cpp).
    void SetBusyCursor(bool busy) override;
    void SetWindowEnabled(bool enabled) override;
    void SetTreesVisible(bool visible, int32_t viewMode) override;
    void SetRecentFiles(const std::array<std::string, 10>& names) override;
    // The four panel calls use the form's progress panel, which is null until
    // TMainForm::WireProjectFiles has made it.
    bool FileProcessPanelVisible() const override;
    void FileProcessPanelShow(bool withDetail) override;
    void FileProcessPanelHide() override;
    void FileProcessPanelUpdate(const std::string& caption, const std::string& detail) override;

private:
    // Neither is owned, and both must outlive the shell.
    TMainForm& window_;
    TMainStatusBar& statusBar_;
};
