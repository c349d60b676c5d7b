#pragma once
#include "core/workspace/main_window_core.h"
#include "gui/main/main_form.h"
#include "tests/gui/support/event_loop.h"

// A shown main window opens its start-up project on a later refresh tick: about two seconds in,
// much later on a busy machine. A test that works on the project waits for it, or the start-up
// project would replace the test's own half-way. Whether it opened within the budget, which
// stands far above those two seconds.
inline bool WaitForStartUpProject(TMainForm& form, int limitMs = 30000) {
    return RunUntil([&] { return form.Core()->AutoOpenProjectFile.empty(); }, limitMs);
}
