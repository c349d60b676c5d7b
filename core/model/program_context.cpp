#include "core/model/program_context.h"

#include <cstdio>
#include <cstdlib>

// The context is built and torn down by the composition root (core/program/); what is here
// needs nothing above the device model.

namespace {

ProgramContext* g_current = nullptr;

}  // namespace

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
