#pragma once
#include "core/workspace/tree_popup_state.h"

class TMainWindowCore;

// The popup context as the window holds it before an opening: the clicked node, the
// transceiver and mode flags, the copy source validated anew (a source that is gone is
// forgotten) and the radio-range view's slots when that view registered them.
TTreePopupContext TreePopupContextOf(TMainWindowCore& core);

// Registers the popup's step with the window's project change: the popup context and the
// copy source let go of the old project's devices.
void AddTreePopupViewSteps(TMainWindowCore& core);
