#pragma once
#include "core/workspace/main_window_shell.h"

class QWidget;
class TMainStatusBar;

// The main window as its core sees it: caption, status panels, modifier keys and whether it
// is the active window.
class TMainFormShell final : public IMainWindowShell {
public:
    TMainFormShell(QWidget& window, TMainStatusBar& statusBar) : window_(window), statusBar_(statusBar) {}

    std::string Caption() const override;
    void SetCaption(const std::string& text) override;
    void SetStatusText(int panel, const std::string& text) override;
    bool IsKeyDown(int virtualKey) const override;
    bool MainWindowActive() const override;

private:
    QWidget& window_;
    TMainStatusBar& statusBar_;
};
