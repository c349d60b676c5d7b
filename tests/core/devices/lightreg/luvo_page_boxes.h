#pragma once

#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/luvo_regli_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"

// The controls of the first-generation sensor's PIR and regulator pages as the pages hand them
// over for the model's current shadow, for a test to change one of them and click.
inline TLuvoPirBoxes LuvoPirBoxesShown(const TLuvoSetupModel& m) {
    const TLuvoPirView v = LuvoPirView(m);
    TLuvoPirBoxes b;
    b.ModeIndex = v.ModeIndex;
    b.On = v.On;
    b.Off = v.Off;
    b.TMode = v.TMode;
    b.Sensors = v.Sensors;
    b.Tx = v.Tx.Boxes;
    return b;
}

inline TLuvoRegliBoxes LuvoRegliBoxesShown(const TLuvoSetupModel& m) {
    const TLuvoRegliView v = LuvoRegliView(m);
    TLuvoRegliBoxes b;
    b.Period = v.Period;
    b.PwrItem = v.PwrItem;
    b.Step = v.Step;
    b.Hysteresis = v.Hysteresis;
    b.MinPos = v.MinLevel;
    b.OffsetPos = v.OffsetPos;
    b.Ramp1 = v.Ramp1;
    b.Ramp2 = v.Ramp2;
    b.Auto = v.Auto;
    b.Tx = v.Tx.Boxes;
    return b;
}
