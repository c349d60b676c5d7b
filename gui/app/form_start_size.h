#pragma once
#include "core/app/main_form_start_size.h"

class QWidget;

// Puts the saved geometry on a window (its state only with withState).
void ApplyMainFormStartSize(TMainFormStartSize& start, QWidget& form, bool withState);
// Takes the window's geometry into the saved one.
void StoreMainFormStartSize(TMainFormStartSize& start, const QWidget& form);
