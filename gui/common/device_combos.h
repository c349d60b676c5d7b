#pragma once
#include <QString>

class QComboBox;
class QLabel;
class QSlider;

// The two standard combo boxes of device values. Each rebuilds its list only when
// what the list depends on changes, so that a dialog may call it on every update.

// Durations of the device time codes, data in tenths of a second. With bit 7 of
// `mode` set, `value` and `max` (when above 0) are time codes of the mode, else
// tenths. A value missing from the list is inserted at position 1. The selected index.
int FillTimeCodeCombo(QComboBox* combo, int mode, const QString& extraText, int max, int value);

// Dimmer levels with their track bar (both optional but the combo box); `flags`
// are the DimLevelComboFlags. The selected index, -2 when not visible.
int FillDimLevelCombo(QComboBox* combo, QSlider* trackBar, QLabel* label, bool visible, bool enabled, int value,
                      int flags);
