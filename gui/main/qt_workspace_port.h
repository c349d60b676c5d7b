#pragma once
#include "core/model/workspace_port.h"

class QObject;
class TMainWindowCore;

// The main window as the core reaches it: a project-changed notice is handled at once when
// sent and through the event loop when posted; MainOnline is the window's ready flag.
class QtWorkspacePort final : public IWorkspacePort {
public:
    // receiver: the window whose event loop takes posted notices (they are dropped with it).
    QtWorkspacePort(QObject& receiver, TMainWindowCore& core) : receiver_(receiver), core_(core) {}

    void NotifyProjectChanged(int32_t elementId) override;
    void PostProjectChanged(int32_t elementId) override;
    bool MainOnline() const override;

private:
    QObject& receiver_;
    TMainWindowCore& core_;
};
