#pragma once

class QWidget;

// The value of a control, by its exact class: combo box or list widget the selected
// index, or its item data with `useData` when something is selected; slider the
// position, times the tag with `useData`; check box or radio button 1 or 0, or the
// tag with `useData` when checked; label, push or tool button or panel 1, or the tag
// with `useData`; anything else -1.
int GetControlValue(const QWidget* control, bool useData);

// The selected item data of a combo box, or the position of a slider or scroll bar,
// when it lies in 0..255; `defaultValue` otherwise and for other controls.
int GetControlByteValue(const QWidget* control, int defaultValue);
