#pragma once
#include <memory>
#include <string>

#include "core/app/main_form_start_size.h"

// The splash window shown while the main window is built.
class ISplashWindow {
public:
    virtual ~ISplashWindow() = default;
    virtual void SetLabelText(const std::string& text) = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void MoveTo(int32_t left, int32_t top) = 0;
    virtual void ShowAndRepaint() = 0;
    virtual void Repaint() = 0;
    virtual void Hide() = 0;
};

// What the start-up and the application setup need of the windowing system: styles,
// hint timing, the screens, the splash window and handing links to the desktop.
// The gui registers the Qt implementation; without it a headless one answers.
class IAppShellPort {
public:
    virtual ~IAppShellPort() = default;
    // Makes a named style the active one; "Windows" is the plain system look.
    virtual bool ApplyStyle(const std::string& name) = 0;
    virtual void SetHintTiming(int hintPauseMs, int hintShortPauseMs, int hintHidePauseMs) = 0;
    virtual TScreenMetrics Screens() const = 0;
    // A new splash window, not yet shown; null when none can be made.
    virtual std::unique_ptr<ISplashWindow> CreateSplash() = 0;
    // Draws the user's attention to the main window.
    virtual void FlashMainWindow() = 0;
    // Hands a link to the desktop to open; false when that failed.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// The port used without a user interface: only the plain style, a single 1920 x 1080
// screen, no splash window, and links are not opened.
std::unique_ptr<IAppShellPort> MakeHeadlessAppShellPort();
