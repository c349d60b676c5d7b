#pragma once

class QComboBox;
class QLabel;

// The autosave controls of the application setup dialog: a label and a combo box each for the
// mode and the period. The combo items carry the mode and the minutes as item data.

// Fills the labels, the time label's hint and both combo boxes from the settings.
void AutoSaveSetupToGr(QLabel* aModeLabel, QLabel* aTimeLabel, QComboBox* aModeCombo, QComboBox* aTimeCombo);
// Takes the selected mode and period into the settings (nothing without a selected mode);
// true when the mode changed.
bool AutoSaveSetupFromGr(QLabel* aModeLabel, QLabel* aTimeLabel, QComboBox* aModeCombo, QComboBox* aTimeCombo);
