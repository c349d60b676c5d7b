#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "core/platform/pump_port.h"

// Records every message the core shows and answers from a queue (then with the default button).
class RecordingMessagePort final : public IMessagePort {
public:
    int ShowMessage(const MessageRequest& request) override {
        shown.push_back(request);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return request.defaultResult;
    }
    std::vector<MessageRequest> shown;
    std::vector<int> answers;
};

// Advances the manual clock instead of waiting; a test may add work to run while "waiting".
class ManualPump final : public IPumpPort {
public:
    explicit ManualPump(ManualClock& clock) : clock_(clock) {}
    void PumpFor(uint32_t ms) override {
        pumped += ms;
        if (onPump) onPump(ms);
        else clock_.Advance(ms);
    }
    uint64_t pumped = 0;
    std::function<void(uint32_t)> onPump;

private:
    ManualClock& clock_;
};

// The context every test runs in: a manual clock, a recording message port, a
// manual pump, a fixed random seed, "." as decimal separator and windows-1250.
struct TestContext {
    ManualClock* clock = nullptr;
    RecordingMessagePort* messages = nullptr;
    ManualPump* pump = nullptr;
};

// The fakes of the context installed for the running test.
TestContext& TestCtx();
