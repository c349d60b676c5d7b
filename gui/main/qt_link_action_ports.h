#pragma once

class QWidget;
class TLinkActions;

// The link dialogs of the link actions, shown over the main window.
void SetQtLinkActionPorts(TLinkActions& actions, QWidget& window);
