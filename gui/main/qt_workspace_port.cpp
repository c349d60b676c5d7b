/*
 * Hands project changes to the window core, at once or through the event loop, and reports its
 * ready flag.
 */
#include "gui/main/qt_workspace_port.h"

#include <QMetaObject>
#include <QObject>

#include "core/workspace/main_window_core.h"

void QtWorkspacePort::NotifyProjectChanged(int32_t elementId) { core_.WMProjectChanged(elementId); }

void QtWorkspacePort::PostProjectChanged(int32_t elementId) {
    // The call runs later, so it carries the pointer and the id, not this port.
    TMainWindowCore* core = &core_;
    QMetaObject::invokeMethod(&receiver_, [core, elementId] { core->WMProjectChanged(elementId); },
                              Qt::QueuedConnection);
}

bool QtWorkspacePort::MainOnline() const { return core_.RFInterfaceReady; }
