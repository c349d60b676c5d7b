#pragma once

class QMenu;
class IMainWindowShell;
class TMainWindowCore;

// Fills the communication setup button's menu each time it opens: the last connection setups,
// a separator, the TCP setups of project devices. Choosing one makes it the kernel's setup
// (asking first) and shows it in the status bar.
void InstallSetupHistoryPopup(QMenu& menu, TMainWindowCore& core, IMainWindowShell& shell);
