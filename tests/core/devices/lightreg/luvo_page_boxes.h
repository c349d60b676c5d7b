#pragma once

#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/luvo_regli_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"

// The controls of the first-generation sensor's PIR and regulator pages as the pages hand them
// over for the model's current shadow, for a test to change one of them and click.
inline TLuvoPirBoxes LuvoPirBoxesShown(const TLuvoSetupModel& m) { return LuvoPirBoxesOf(LuvoPirView(m)); }

inline TLuvoRegliBoxes LuvoRegliBoxesShown(const TLuvoSetupModel& m) { return LuvoRegliBoxesOf(LuvoRegliView(m)); }
