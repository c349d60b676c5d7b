/*
 * Answers for the windowing system when no user interface is present, with fixed results and no
 * side effects; callers must accept a null splash and a refusal of styles other than "Windows".
 */
#include "core/app/app_shell_port.h"

namespace {

class HeadlessAppShellPort final : public IAppShellPort {
public:
    bool ApplyStyle(const std::string& name) override { return name == "Windows"; }
    void SetHintTiming(int, int, int) override {}
    TScreenMetrics Screens() const override { return TScreenMetrics{}; }
    std::unique_ptr<ISplashWindow> CreateSplash() override { return nullptr; }
    void FlashMainWindow() override {}
    bool OpenUrl(const std::string&) override { return false; }
};

}  // namespace

std::unique_ptr<IAppShellPort> MakeHeadlessAppShellPort() { return std::make_unique<HeadlessAppShellPort>(); }
