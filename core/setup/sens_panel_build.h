#pragma once
#include "core/model/sens_panel.h"

class TUniSensGrafika;

// Gives a new transmitter panel what its family handed over, in the order the editors need it:
// the group codes (the editor selects among them), the display code, the picture, the unit
// (the condition captions quote it), then shows it.
void BuildSensPanel(TUniSensGrafika& panel, const TSensPanelSetup& setup);
