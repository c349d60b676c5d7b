#pragma once
#include <cstdint>

// What the core asks of the main window. The defaults do nothing, for runs without a window.
class IWorkspacePort {
public:
    virtual ~IWorkspacePort() = default;
    // The project changed (elementId the device concerned, 0 none): handled before the call returns.
    virtual void NotifyProjectChanged(int32_t /*elementId*/) {}
    // The same notice, queued and handled later by the window's event loop.
    virtual void PostProjectChanged(int32_t /*elementId*/) {}
    // True while the transceiver is open and its device ID known: radio work may be offered.
    virtual bool MainOnline() const { return false; }
};
