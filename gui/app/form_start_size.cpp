/*
 * Carries size, position and state between a Qt window and the saved geometry. The core functions
 * of the same names work on plain numbers and the list of screens, while the code here translates
 * the window states and applies a minimum size.
 */
#include "gui/app/form_start_size.h"

#include <QWidget>

#include "core/app/app_setup.h"

namespace {

// Smallest window the saved geometry may give, so that a damaged file cannot leave
// the window too small to be found.
constexpr int kMinWidth = 200;
constexpr int kMinHeight = 150;

// Qt can set both flags at once; a maximized window that is then minimized counts as minimized.
TWindowState StateOf(const QWidget& form) {
    if (form.windowState() & Qt::WindowMinimized) return wsMinimized;
    if (form.windowState() & Qt::WindowMaximized) return wsMaximized;
    return wsNormal;
}

}  // namespace

void ApplyMainFormStartSize(TMainFormStartSize& start, QWidget& form, bool withState) {
    const TFormGeometry g =
        ApplyMainFormStartSize(start, AppSetupObject().ShellPort().Screens(), withState, StateOf(form));
    form.resize(std::max(g.width, kMinWidth), std::max(g.height, kMinHeight));
    form.move(g.left, g.top);
    if (withState) {
        // Both flags are cleared and only maximized is set again, so a saved minimized state opens
        // the window normally.
        Qt::WindowStates states = form.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (g.state == wsMaximized) states |= Qt::WindowMaximized;
        form.setWindowState(states);
    }
}

void StoreMainFormStartSize(TMainFormStartSize& start, const QWidget& form) {
    StoreMainFormStartSize(start, TFormGeometry{StateOf(form), form.width(), form.height(), form.x(), form.y()});
}
