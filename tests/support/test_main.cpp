/*
 * Surrounds each test with a new program context: a listener builds it with its fakes before the
 * test and drops it afterwards. The context owns the fakes, so pointers from TestCtx hold only
 * during that test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace {

std::unique_ptr<ProgramContext> g_context;
std::unique_ptr<ProgramContextScope> g_scope;
TestContext g_fakes;

// Gives every test a fresh program context, so no test sees another's state.
class FreshContextPerTest final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        g_context = std::make_unique<ProgramContext>();
        auto clock = std::make_unique<ManualClock>();
        auto messages = std::make_unique<RecordingMessagePort>();
        auto pump = std::make_unique<ManualPump>(*clock);
        // Must come before the moves below, which leave these pointers null.
        g_fakes = TestContext{clock.get(), messages.get(), pump.get()};
        g_context->SetClock(std::move(clock));
        g_context->SetMessagePort(std::move(messages));
        g_context->SetPumpPort(std::move(pump));
        g_context->SeedRandom(12345);
        g_context->decimalSeparator = '.';
        g_context->ansiCodePage = "windows-1250";
        g_context->programFolder = TestProgramDir();
        g_scope = std::make_unique<ProgramContextScope>(*g_context);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // The scope was made from the context, so it ends first.
        g_scope.reset();
        g_context.reset();
        g_fakes = TestContext{};
    }
};

}  // namespace

TestContext& TestCtx() { return g_fakes; }

void InstallFreshContextPerTest() {
    // GoogleTest owns and deletes the listener; it calls OnTestStart before constructing the
    // fixture, so SetUp already has the context.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshContextPerTest);
}
