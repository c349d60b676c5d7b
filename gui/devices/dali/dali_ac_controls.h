#pragma once
#include <functional>

class QComboBox;
class QObject;
class QWidget;
class TDALIAC;

// The DALI controller's controls that several setup dialogs share. Each dialog holds its own
// controls; these routines find them by their tags inside the container they are given (three
// levels deep), so any form that holds the tagged controls can use them.

// The power-on controls: a container (tag 100) holding the option check box (97) and the group
// box (99) with the mode combo (90) and the timer combo (80). A form that wants the label (98)
// adds it itself.
QWidget* BuildDaliPowerOnGroup(QWidget* parent);
// Sets up a power-on timer combo (tag 80): its texts line up in columns, and its row keeps its
// place while it is hidden.
void SetupDaliPOnTimerCombo(QComboBox* timer);
// Calls `changed` with the sender whenever one of the container's power-on controls changes.
void ConnectDaliPowerOn(QWidget* aGroupDaliAcCfg, const std::function<void(QObject* sender)>& changed);
// Fills the power-on controls from the controller's power-on word; nothing without container or
// controller. A configuration too short for the word leaves the controls disabled.
void GrDaliAcCfgUpdate(TDALIAC* ac, QWidget* aGroupDaliAcCfg);
// A power-on control changed: writes the new word; true when it did. Ignored while the container
// is being filled.
bool GrDaliAcCfgChange(TDALIAC* ac, QObject* sender, QWidget* aGroupDaliAcCfg);

// The state panel: a panel without layout whose first cell (panel tag 100 with its speed button,
// tag 101) is the template of the 64 cells.
QWidget* BuildDaliStatePanel(QWidget* parent);
// Fills the state panel's 64 short-address cells: laid out anew when its width changed, with
// `aMode` of 100 or more, or the first time; `aQueryState` while a lamp-error scan runs.
void GrDaliAcStateUpdate(TDALIAC* ac, QWidget* aCGErrPanel, int aMode, bool aQueryState);
