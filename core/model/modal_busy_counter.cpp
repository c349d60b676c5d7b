/*
 * Enter and Leave move one shared counter by 10000 and Tick runs it down, so ticks alone also
 * bring a busy period to its end.
 */
#include "core/model/modal_busy_counter.h"

#include "core/model/program_context.h"

namespace {
constexpr int32_t kModalStep = 10000;
}

void ModalBusyEnter() {
    auto& c = Ctx().modalBusy;
    c = static_cast<int32_t>(static_cast<int64_t>(c) + kModalStep);
}

void ModalBusyLeave() {
    auto& c = Ctx().modalBusy;
    // Ticks may have used up part of the step already, so the counter stops at zero.
    c = c >= kModalStep ? c - kModalStep : 0;
}

bool ModalBusyTick(int32_t step) {
    auto& c = Ctx().modalBusy;
    if (step < c) {
        c = static_cast<int32_t>(static_cast<int64_t>(c) - step);
        return true;
    }
    c = 0;
    return false;
}
