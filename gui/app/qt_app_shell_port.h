#pragma once
#include "core/app/app_shell_port.h"

// The start-up's needs of the windowing system, done with Qt.
class QtAppShellPort final : public IAppShellPort {
public:
    bool ApplyStyle(const std::string& name) override;
    void SetHintTiming(int hintPauseMs, int hintShortPauseMs, int hintHidePauseMs) override;
    TScreenMetrics Screens() const override;
    std::unique_ptr<ISplashWindow> CreateSplash() override;
    void FlashMainWindow() override;
    bool OpenUrl(const std::string& url) override;
};
