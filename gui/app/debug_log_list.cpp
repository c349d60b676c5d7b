/*
 * Copies a timing log into a list box, one row per line, and toggles the box between hidden and
 * enlarged on a double click.
 */
#include "gui/app/debug_log_list.h"

#include <QListWidget>

void LogTimeToLB(TDEBUGLOGTIMER& log, QListWidget& aLogList, bool nVisible) {
    if (!log.HasList()) return;
    log.FinishForDisplay();
    aLogList.clear();
    for (const TDEBUGLOGTIMER::LogLine& line : log.Lines()) aLogList.addItem(QString::fromStdString(line.text));
    aLogList.setVisible(nVisible);
    // The handler is connected once per list box.
    if (!aLogList.property("logTimeDblClick").toBool()) {
        // The mark stays on the widget, so refilling the same list does not connect a second
        // handler that would run the toggle twice per double click.
        aLogList.setProperty("logTimeDblClick", true);
        QListWidget* list = &aLogList;
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] { LogTimeLBDblClick(*list); });
    }
}

void LogTimeLBDblClick(QListWidget& list) {
    if (list.height() > 16) {
        list.hide();
        return;
    }
    list.resize(std::max(list.width(), 290), 330);
}
