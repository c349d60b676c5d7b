#include "core/model/program_context.h"

#include "core/app/app_setup.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"

#include <cstdio>
#include <cstdlib>

#include "core/model/language_document.h"
#include "core/model/lng_cache.h"
#include "core/radio/device_name_list.h"

namespace {

ProgramContext* g_current = nullptr;

// Without a user interface a message cannot be answered: it is written to the
// error stream and answered with its default button.
class StderrMessagePort final : public IMessagePort {
public:
    int ShowMessage(const MessageRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return request.defaultResult;
    }
};

// Without an event loop there is nothing to run while waiting.
class NoPump final : public IPumpPort {
public:
    void PumpFor(uint32_t) override {}
};

}  // namespace

ProgramContext::ProgramContext()
    : clock_(std::make_unique<RealClock>()),
      messagePort_(std::make_unique<StderrMessagePort>()),
      pumpPort_(std::make_unique<NoPump>()),
      rng_(std::random_device{}()) {
    appSetupObject = std::make_unique<TTOLKAPPSETUP>(appSetup);
}

ProgramContext::~ProgramContext() {
    // The project's devices go first, while the rest of the context still stands.
    mainProject.reset();
}

void ProgramContext::SetClock(std::unique_ptr<IClock> clock) {
    if (clock) clock_ = std::move(clock);
}

void ProgramContext::SetMessagePort(std::unique_ptr<IMessagePort> port) {
    if (port) messagePort_ = std::move(port);
}

void ProgramContext::SetPumpPort(std::unique_ptr<IPumpPort> port) {
    if (port) pumpPort_ = std::move(port);
}

uint32_t ProgramContext::Random(uint32_t range) {
    if (range == 0) return 0;
    return std::uniform_int_distribution<uint32_t>(0, range - 1)(rng_);
}

ProgramContext& Ctx() {
    if (!g_current) {
        std::fputs("internal error: no program context installed\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool HasCtx() { return g_current != nullptr; }

ProgramContextScope::ProgramContextScope(ProgramContext& context) : previous_(g_current) {
    g_current = &context;
}

ProgramContextScope::~ProgramContextScope() { g_current = previous_; }
