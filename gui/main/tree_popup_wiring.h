#pragma once

class TMainCommands;
class TMainWindowCore;
class TTreePopupMenu;

// Puts the built commands on the device tree popup menu's items.
void WireTreePopupCommands(TTreePopupMenu& menu, TMainWindowCore& core, TMainCommands& commands);
