#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "core/workspace/log_filter_port.h"
#include "core/workspace/log_grid.h"

class TMainWindowCore;
class TTOLKMessageLogger;

// The message log view without its drawing: the grid's rows over the main project's message
// log, clearing, the log switch, references and the filter rebuild. It registers its steps on
// the window core (the row step of a new message, emptying before a project is replaced); the
// drawing side listens to the hooks.
class TLogViewCore {
public:
    explicit TLogViewCore(TMainWindowCore& core);
    ~TLogViewCore();
    TLogViewCore(const TLogViewCore&) = delete;
    TLogViewCore& operator=(const TLogViewCore&) = delete;

    TLogGrid Grid;

    // Empties the grid and the main project's message log.
    void LogClear();
    bool LoggingOn() const;
    // The log button: with the transceiver open logging is toggled (switching on clears first);
    // with it closed logging is switched on and `connect` runs.
    void LogButtonClick(bool transceiverOpen, const std::function<void()>& connect);
    // Space or a double click on a data row: its reference mark toggled, the project changed.
    void ToggleRef(size_t row);
    // The filter button: the dialog, and on OK the grid rebuilt from the main project's log.
    bool FilterButtonEnabled() const;
    void LogFilterButtonClick();
    // The grid rebuilt from the main project's message log.
    void Rebuild();
    void SetFilterFormPort(std::unique_ptr<ILogFilterFormPort> port);

    // What the drawing side follows: rows appended at the end, the rows replaced, the time
    // column recomputed.
    std::function<void()> OnRowsAppended;
    std::function<void()> OnReset;
    std::function<void()> OnTimeColumnChanged;
    // The log switch changed or the filter dialog came or went: the buttons follow.
    std::function<void()> OnButtonsChanged;

private:
    void AddMessage(TTOLKMessage& msg);
    TTOLKMessageLogger* ProjectLog() const;

    TMainWindowCore& core_;
    std::unique_ptr<ILogFilterFormPort> filterForm_ = std::make_unique<ILogFilterFormPort>();
};
