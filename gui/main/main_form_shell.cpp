/*
 * Carries the core's requests about caption, status panels and controls to the main window and its
 * status bar, turning standard strings into Qt ones and back. Key and active-window questions go
 * to the Qt application object instead, and nothing is cached, so an answer is the state at the
 * moment of the call.
 */
#include "gui/main/main_form_shell.h"

#include <QApplication>
#include <QWidget>

#include "gui/main/main_form.h"
#include "gui/main/main_status_bar.h"

namespace {

constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkAlt = 18;

}  // namespace

std::string TMainFormShell::Caption() const { return window_.windowTitle().toStdString(); }

void TMainFormShell::SetCaption(const std::string& text) { window_.setWindowTitle(QString::fromStdString(text)); }

void TMainFormShell::SetStatusText(int panel, const std::string& text) { statusBar_.SetPanelText(panel, text); }

std::string TMainFormShell::StatusText(int panel) const { return statusBar_.PanelText(panel).toStdString(); }

// Only the modifier keys can be asked of the window system at any moment.
bool TMainFormShell::IsKeyDown(int virtualKey) const {
    // Asks the window system directly; keyboardModifiers() would give the state as of the last
    // event handled.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
        case kVkShift: return held.testFlag(Qt::ShiftModifier);
        case kVkControl: return held.testFlag(Qt::ControlModifier);
        case kVkAlt: return held.testFlag(Qt::AltModifier);
        default: return false;
    }
}

// False also while one of the program's own dialogs is the active window.
bool TMainFormShell::MainWindowActive() const { return QApplication::activeWindow() == &window_; }

void TMainFormShell::ShowControls(const TMainControls& controls) { window_.ApplyControls(controls); }

void TMainFormShell::AddTrafficLine(const std::string& line) { window_.AddTrafficLine(line); }
