#pragma once
#include "core/model/debug_log_timer.h"

class QListWidget;

// Shows a timing log in a list box; a double click folds the list box or opens it wide.
void LogTimeToLB(TDEBUGLOGTIMER& log, QListWidget& aLogList, bool nVisible);
void LogTimeLBDblClick(QListWidget& list);
