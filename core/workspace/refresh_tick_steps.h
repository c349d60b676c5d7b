#pragma once
#include <functional>

struct TTOLKMessage;

// The refresh step's duties of views that are built apart from the window, as they register
// them on the window core. A step no view registered is skipped.
struct TRefreshTickSteps {
    // Search view, while it is shown: route text, find, stop and listen buttons, progress of
    // a running search. accepted: the transceiver is open and compatible.
    std::function<void(bool accepted)> SearchViewRefresh;
    // Search view, whichever view is shown: a Find waiting for the session kernel's work.
    std::function<void(bool accepted)> SearchFindWait;
    // Tree quick search panel: one tick of its hold-off while it is shown without focus.
    std::function<void()> TreeSearchPanelTick;
    // Message log view: a message the log just took; shown as a row when it passes the view
    // filter, with the time differences recomputed.
    std::function<void(TTOLKMessage& message)> LogGridAddMessage;
};
