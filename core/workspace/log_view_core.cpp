/*
 * Ties the grid to the window core and the main project's log. New messages arrive through the
 * core's tick step, the log is looked up afresh at each use because the project can be replaced,
 * and each change runs the hook that tells the drawing side what to refresh.
 */
#include "core/workspace/log_view_core.h"

#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/radio/message_logger.h"
#include "core/workspace/main_window_core.h"

namespace {
constexpr const char* kViewName = "log";

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}
}  // namespace

TLogViewCore::TLogViewCore(TMainWindowCore& core) : Grid(Ctx().viewFilter), core_(core) {
    core_.TickSteps.LogGridAddMessage = [this](TTOLKMessage& msg) { AddMessage(msg); };
    // The grid lets go of the old project's messages; it shows only what arrives afterwards.
    core_.ProjectViewSteps.Add(kViewName, [this] {
        Grid.Clear();
        Run(OnReset);
    }, nullptr);
}

TLogViewCore::~TLogViewCore() {
    // Both registered steps hold this object's pointer, so they are taken back here, and the core
    // must outlive the view.
    core_.TickSteps.LogGridAddMessage = nullptr;
    core_.ProjectViewSteps.Remove(kViewName);
}

TTOLKMessageLogger* TLogViewCore::ProjectLog() const {
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    return project ? project->Log.get() : nullptr;
}

void TLogViewCore::AddMessage(TTOLKMessage& msg) {
    if (Grid.AddMessage(msg)) Run(OnRowsAppended);
}

void TLogViewCore::LogClear() {
    // The rows go first, so that none still points to a message the log has dropped.
    Grid.Clear();
    if (TTOLKMessageLogger* log = ProjectLog()) log->ArrayClear();
    Run(OnReset);
}

bool TLogViewCore::LoggingOn() const { return core_.LogEnabled; }

void TLogViewCore::LogButtonClick(bool transceiverOpen, const std::function<void()>& connect) {
    if (transceiverOpen) {
        // Clearing happens only on the way from off to on; switching off keeps the rows for
        // reading.
        if (!core_.LogEnabled) LogClear();
        core_.LogEnabled = !core_.LogEnabled;
    } else {
        core_.LogEnabled = true;
        if (connect) connect();
    }
    Run(OnButtonsChanged);
}

void TLogViewCore::ToggleRef(size_t row) {
    if (!Grid.ToggleRef(row)) return;
    Run(OnTimeColumnChanged);
    core_.WMProjectChanged(0);
}

bool TLogViewCore::FilterButtonEnabled() const { return filterForm_->Available(); }

void TLogViewCore::LogFilterButtonClick() {
    // Anything but OK leaves the rows and the project's changed state alone.
    if (!filterForm_->Available() || !filterForm_->ShowFilterForm()) return;
    Rebuild();
    core_.WMProjectChanged(0);
}

void TLogViewCore::Rebuild() {
    Grid.Rebuild(ProjectLog());
    Run(OnReset);
}

void TLogViewCore::SetFilterFormPort(std::unique_ptr<ILogFilterFormPort> port) {
    // A null port keeps the present one, so filterForm_ is never null and the other methods use it
    // unchecked.
    if (port) filterForm_ = std::move(port);
    Run(OnButtonsChanged);
}
